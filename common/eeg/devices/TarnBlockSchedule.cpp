#include "common/eeg/devices/TarnBlockSchedule.h"

#include <algorithm>

void TarnBlockSchedule::Start(qint64 now)
{
    m_Start = now;
    m_Blocks = 0;
    m_LastArrival = now;
    // The start is the window's first read until later reads push it out: the first read holds
    // its blocks at one instant, and only the time since the start tells that a gap among them
    // had room for the blocks it lost.
    m_Origins[0] = now;
    m_OriginCount = 1;
    m_NextOrigin = 1;
}

TarnBlockSchedule::Verdict TarnBlockSchedule::Classify(quint8 counter, quint8 prevCounter, bool sameBlock,
                                                       qint64 arrival) const
{
    // Only a block of this stream stands in or is repeated.
    if (m_Blocks == 0)
        return {};
    const int lost = quint8(counter - prevCounter - 1);
    if (lost == 0)
        return {};
    if (counter == prevCounter)
        return {sameBlock ? Step::RepeatDropped : Step::RepeatTaken};
    // The schedule rather than the last block's arrival: a block that came late, in a burst after
    // a stall, leaves the time it was late for to the blocks lost after it.
    if (Origin() + (m_Blocks + lost) * BlockMs > arrival + ArrivalJitterMs)
        return {Step::CountRestarted};
    // A second bound, on the time since the start: a headset that sent blocks faster than their
    // time cannot make the recording run ahead of it, which would shift every marker.
    const qint64 room = (arrival - m_Start) / FastestBlockMs + StandInSlackBlocks - m_Blocks;
    return {Step::Lost, lost, int(qBound<qint64>(0, room, lost))};
}

void TarnBlockSchedule::Received(qint64 arrival)
{
    const qint64 origin = arrival - m_Blocks * BlockMs;
    if (arrival == m_LastArrival) {
        qint64& read = m_Origins[(m_NextOrigin + WindowReads - 1) % WindowReads];
        read = std::min(read, origin);
    } else {
        m_Origins[m_NextOrigin] = origin;
        m_NextOrigin = (m_NextOrigin + 1) % WindowReads;
        m_OriginCount = std::min(m_OriginCount + 1, WindowReads);
    }
    ++m_Blocks;
    m_LastArrival = arrival;
}

void TarnBlockSchedule::StoodIn()
{
    ++m_Blocks;
}

qint64 TarnBlockSchedule::Origin() const
{
    return *std::min_element(m_Origins.cbegin(), m_Origins.cbegin() + m_OriginCount);
}

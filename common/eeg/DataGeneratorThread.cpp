/*
 * Produces fake AlertX24 packets on a thread of its own at a fixed period. They fill a
 * mutex-guarded buffer that the owner drains with TakeSamples.
 */
#include "common/eeg/DataGeneratorThread.h"

#include <QDateTime>
#include <QMutexLocker>
#include <QRandomGenerator>

#include <cmath>

// The counter is shared by every generator, so two running generators interleave their counter
// values.
std::atomic<quint32> DataGeneratorThread::s_PacketCounter{0};

// The period is in milliseconds: 250 Hz gives 4, and a rate of 0 or less gives 1000.
DataGeneratorThread::DataGeneratorThread(int rate, QObject* parent)
    : QThread(parent)
    , m_Period(rate > 0 ? qRound(1000.0 / rate) : 1000)
{
}

DataGeneratorThread::~DataGeneratorThread()
{
    requestInterruption();
    wait();
}

QVector<AlertX24Packet> DataGeneratorThread::TakeSamples()
{
    QVector<AlertX24Packet> taken;
    QMutexLocker lock(&m_BufferMutex);
    // The swap under the lock hands over the whole buffer and leaves it empty for the next
    // packets.
    taken.swap(m_Buffer);
    return taken;
}

void DataGeneratorThread::run()
{
    QRandomGenerator* random = QRandomGenerator::global();
    // The stop request is tested once per period, so deleting the generator waits at most
    // one period.
    while (!isInterruptionRequested()) {
        // Rates above 2000 Hz round to a period of 0, so the sleep is kept at 1 ms at least.
        msleep(static_cast<unsigned long>(qMax(1, m_Period)));
        AlertX24Packet packet;
        // fetch_add returns the value before the increment, so the first packet carries 0.
        const quint32 counter = s_PacketCounter.fetch_add(1);
        packet.words[0] = float(counter);
        const QTime now = QDateTime::currentDateTime().time();
        packet.words[1] = float(now.msecsSinceStartOfDay());
        packet.words[2] = float(now.hour());
        packet.words[3] = float(now.minute());
        packet.words[4] = float(now.second());
        packet.words[5] = float(now.msec());
        packet.words[6] = 27.0f;
        for (int axis = 0; axis < 3; ++axis)
            packet.words[static_cast<size_t>(AlertX24Packet::FirstTiltWord + axis)] = float(random->bounded(100));
        // One full sine every 360 packets.
        packet.words[AlertX24Packet::FirstChannelWord] = float(100.0 * std::sin((counter + 1.0) * M_PI / 180.0));
        // bounded(200) gives 0 to 199, so channels after the first get -100 to 99.
        for (int c = 1; c < AlertX24Packet::ChannelCount; ++c)
            packet.words[static_cast<size_t>(AlertX24Packet::FirstChannelWord + c)] = float(random->bounded(200) - 100);
        // The lock is held only for the append, not during the sleep.
        QMutexLocker lock(&m_BufferMutex);
        m_Buffer.append(packet);
    }
}

#pragma once

#include <QtGlobal>

#include <array>

// When the Tarn stream's blocks can have come at the earliest, from its start command and the
// arrivals of its recent blocks, and so what a data packet's counter says of the blocks before
// it. Owned by TarnDevice; times are milliseconds on the device's monotonic clock.
class TarnBlockSchedule
{
public:
    // Every block holds 0.1 s at every rate.
    static constexpr int BlockMs = 100;
    // How much earlier than its place in the schedule a block may arrive and still hold it: half a
    // block, so that a link's jitter moves an arrival within its own slot, never into the next.
    static constexpr int ArrivalJitterMs = BlockMs / 2;
    // The last reads that brought blocks place the schedule, each by its last block, the one that
    // waited least; the start counts as the first. A headset clock 1 % off moves 25 reads of one
    // block each by a quarter of a block, so the schedule keeps the headset's own pace over hours,
    // and one of them will have come without the link's delay. Reads rather than blocks or time:
    // a stall, and the burst after it in one read, move the window by one.
    static constexpr int WindowReads = 25;
    // The blocks a stream may run ahead of its time since the start before a gap in its counters
    // is given fewer stand-ins than it claims: a second's worth.
    static constexpr int StandInSlackBlocks = 10;
    // A block's time on the fastest headset clock that the bound on the time since the start
    // allows for: twice the 1 % a clock may be fast, so that a fast headset's real losses are
    // still stood in for after hours.
    static constexpr int FastestBlockMs = BlockMs - 2;

    enum class Step {
        // The next block, or the first of the stream.
        Next,
        // The last counter again on the same block: sent twice, nothing lost.
        RepeatDropped,
        // The last counter again on another block: a headset that did not count it.
        RepeatTaken,
        // A counter that stepped back, or jumped further than the time since the last blocks
        // holds: it tells of no loss, and the count goes on from it.
        CountRestarted,
        // `lost` blocks lost on the way before this one; the last block stands in for `standIns`.
        Lost,
    };
    struct Verdict
    {
        Step step = Step::Next;
        int lost = 0;
        int standIns = 0;
    };

    // A start command at `now`: the blocks are counted from 0 again, none due before `now`.
    void Start(qint64 now);
    // What a packet with `counter` is, in a read that arrived at `arrival`, after a last block
    // handed on with `prevCounter`; `sameBlock` says whether its block is that last one.
    Verdict Classify(quint8 counter, quint8 prevCounter, bool sameBlock, qint64 arrival) const;
    // A block received in a read that arrived at `arrival` is handed on; blocks of one read share
    // its arrival.
    void Received(qint64 arrival);
    // The last block is handed on once more, in place of a lost one.
    void StoodIn();

    // Since the start: the blocks handed on, stand-ins included.
    qint64 Blocks() const { return m_Blocks; }
    // The read of the last block received, or the start.
    qint64 LastArrival() const { return m_LastArrival; }

private:
    // The least, over the window, of a block's arrival less its place in the stream times a
    // block's time: block n is due no earlier than this plus n blocks' time.
    qint64 Origin() const;

    qint64 m_Start = 0;
    qint64 m_Blocks = 0;
    qint64 m_LastArrival = 0;
    // The least origin of each read in the window, oldest overwritten first; the start is the
    // first read, and a read at the start's instant joins it.
    std::array<qint64, WindowReads> m_Origins{};
    int m_OriginCount = 1;
    int m_NextOrigin = 1;
};

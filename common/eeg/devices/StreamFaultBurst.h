#pragma once

#include <QElapsedTimer>
#include <QtGlobal>

// Decides which faults of a stream reader's resynchronisation are logged line by line. A broken
// headset or a wrong device on the address sends thousands of false packet starts a second, and
// a line for each costs more than checking them: the first few of a burst are logged in full,
// the rest only counted, and a line gives their count when the burst ends and at most once a
// second while it lasts. A burst lasts until a packet is accepted or the stream starts again.
// Owned by the reader, one per kind of packet it searches for.
class StreamFaultBurst
{
public:
    static constexpr int LinesPerBurst = 8;
    static constexpr int SummaryIntervalMs = 1000;

    // `what` names the packets in the summary line: "<what> validation failed N more times,
    // M bytes skipped".
    explicit StreamFaultBurst(const char* what);

    // A fault that skipped `skipped` bytes: true when it is to be logged in full, false when it
    // is only counted.
    bool Admit(int skipped);
    // At the end of a poll: the summary line, when faults were counted and a second has passed
    // since the burst's last line.
    void Poll();
    // A packet was accepted, or the stream starts again: what was counted is logged, and the
    // next fault begins a new burst.
    void End();

private:
    void Summarise();

    const char* m_What;
    int m_Logged = 0;
    int m_Counted = 0;
    qint64 m_CountedBytes = 0;
    QElapsedTimer m_SinceLine;
};

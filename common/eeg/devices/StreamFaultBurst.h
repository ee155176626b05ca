#pragma once

#include <QtGlobal>

// Decides which faults of a stream reader's resynchronisation are logged line by line. A broken
// headset or a wrong device on the address sends thousands of false packet starts a second, and
// a line for each costs more than checking them: the first few of a burst are logged in full,
// the rest only counted, and one line per poll gives their count. A burst lasts until a packet
// is accepted. Owned by the reader, one per kind of packet it searches for.
class StreamFaultBurst
{
public:
    static constexpr int LinesPerBurst = 8;

    // A fault that skipped `skipped` bytes: true when it is to be logged in full, false when it
    // was counted for the poll's summary.
    bool Admit(int skipped);
    // A packet was accepted (or the stream started again): the next fault begins a new burst.
    void End();
    // At the end of a poll: logs "<what> validation failed N more times, M bytes skipped" for
    // the faults counted in it, if any.
    void Summarise(const char* what);

private:
    int m_Logged = 0;
    int m_Counted = 0;
    qint64 m_CountedBytes = 0;
};

#pragma once

#include <QElapsedTimer>
#include <QtGlobal>

// Milliseconds between successive main ticks. Each interval is read off one running clock
// rather than a clock restarted at every tick, so the fractions of a millisecond are not
// dropped tick after tick: the intervals add up to the time that really passed, and a flash
// cycle timed by summing them lasts as long as it should.
class TickMeter
{
public:
    void start()
    {
        m_Clock.start();
        m_LastMs = 0;
    }

    // The whole milliseconds since the previous tick (or the start).
    int tick() { return tickAt(m_Clock.nsecsElapsed()); }

    // The same for a tick at `nowNs` nanoseconds after the start.
    int tickAt(qint64 nowNs)
    {
        const qint64 nowMs = nowNs / 1000000;
        const qint64 interval = nowMs - m_LastMs;
        m_LastMs = nowMs;
        return int(interval);
    }

private:
    QElapsedTimer m_Clock;
    qint64 m_LastMs = 0;
};

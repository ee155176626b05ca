#pragma once

#include <QtGlobal>

// The main tick's timeline: tick k is due at start + k * period on a monotonic clock, and
// the timer is armed anew at each tick for the next due time, so the ticks do not drift
// however long each one runs; ticks missed during a stall are skipped, not made up.
// Times are nanoseconds of the window's monotonic clock; the timeline starts on a whole
// millisecond, so the due times are whole milliseconds of that clock too.
class TickSchedule
{
public:
    explicit TickSchedule(int periodMs)
        : m_PeriodNs(qint64(periodMs) * NsPerMs)
    {
    }

    void start(qint64 nowNs) { m_StartNs = nowNs - nowNs % NsPerMs; }

    // The latest due time at or before `nowNs`, in milliseconds of the clock.
    qint64 dueMs(qint64 nowNs) const { return latestDueNs(nowNs) / NsPerMs; }

    // How far `nowNs` is past the latest due time.
    qint64 latenessNs(qint64 nowNs) const { return nowNs - latestDueNs(nowNs); }

    // How long from `nowNs` until the next due time after it.
    qint64 untilNextNs(qint64 nowNs) const { return latestDueNs(nowNs) + m_PeriodNs - nowNs; }

    // The whole milliseconds to arm a timer with at `nowNs` so that it fires at the next due
    // time, never before it.
    int delayMs(qint64 nowNs) const { return int((untilNextNs(nowNs) + NsPerMs - 1) / NsPerMs); }

private:
    static constexpr qint64 NsPerMs = 1000000;

    qint64 latestDueNs(qint64 nowNs) const
    {
        if (nowNs <= m_StartNs)
            return m_StartNs;
        return m_StartNs + (nowNs - m_StartNs) / m_PeriodNs * m_PeriodNs;
    }

    qint64 m_PeriodNs;
    qint64 m_StartNs = 0;
};

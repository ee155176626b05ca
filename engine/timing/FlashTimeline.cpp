/*
 * Steps a run of flashes along fixed onset times: setTiming and restart reset where the run is
 * anchored, and step moves the onset index forward or reports whether the current flash is lit.
 */
#include "engine/timing/FlashTimeline.h"

void FlashTimeline::setTiming(qint64 flashMs, qint64 periodMs)
{
    if (flashMs == m_FlashMs && periodMs == m_PeriodMs)
        return;
    if (running() && periodMs != m_PeriodMs) {
        // The onset now showing becomes onset 0, so the later onsets are timed from it at the new
        // period.
        m_FirstOnsetMs = onsetMs();
        m_OnsetIndex = 0;
    }
    m_FlashMs = flashMs;
    m_PeriodMs = periodMs;
}

void FlashTimeline::restart()
{
    m_FirstOnsetMs = -1;
    m_OnsetIndex = 0;
}

FlashTimeline::Step FlashTimeline::step(qint64 nowMs)
{
    if (m_FlashMs <= 0 || m_PeriodMs <= 0) {
        restart();
        return Dark;
    }
    if (!running()) {
        m_FirstOnsetMs = nowMs;
        m_OnsetLatenessMs = 0;
        return Onset;
    }
    if (nowMs < m_FirstOnsetMs + (m_OnsetIndex + 1) * m_PeriodMs)
        return nowMs >= onsetMs() + m_FlashMs ? Dark : Lit;
    // The onset due last; the ones before it in a stall are not made up.
    const qint64 next = qMax(m_OnsetIndex + 1, (nowMs - m_FirstOnsetMs) / m_PeriodMs);
    // With period 100, first onset 0, index 2 and now 530, next is 5: onsets 3 and 4 count as
    // skipped, and lateness is 30.
    m_SkippedOnsets += next - m_OnsetIndex - 1;
    m_OnsetIndex = next;
    m_OnsetLatenessMs = nowMs - onsetMs();
    return Onset;
}

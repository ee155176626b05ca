/*
 * Logs a burst's faults past the first LinesPerBurst only as a count, in one summary line.
 */
#include "common/eeg/devices/StreamFaultBurst.h"

#include <QDebug>

StreamFaultBurst::StreamFaultBurst(const char* what)
    : m_What(what)
{
}

bool StreamFaultBurst::Admit(int skipped)
{
    if (m_Logged < LinesPerBurst) {
        ++m_Logged;
        // Each full line restarts the timer, so Poll's summary waits a second after the burst's
        // last line.
        m_SinceLine.start();
        return true;
    }
    ++m_Counted;
    m_CountedBytes += skipped;
    return false;
}

void StreamFaultBurst::Poll()
{
    if (m_Counted > 0 && m_SinceLine.hasExpired(SummaryIntervalMs))
        Summarise();
}

void StreamFaultBurst::End()
{
    if (m_Counted > 0)
        Summarise();
    // The next fault is logged in full again.
    m_Logged = 0;
}

void StreamFaultBurst::Summarise()
{
    qDebug("%s validation failed %d more times, %lld bytes skipped", m_What, m_Counted, m_CountedBytes);
    m_Counted = 0;
    m_CountedBytes = 0;
    m_SinceLine.start();
}

#include "common/eeg/devices/StreamFaultBurst.h"

#include <QDebug>

bool StreamFaultBurst::Admit(int skipped)
{
    if (m_Logged < LinesPerBurst) {
        ++m_Logged;
        return true;
    }
    ++m_Counted;
    m_CountedBytes += skipped;
    return false;
}

void StreamFaultBurst::End()
{
    m_Logged = 0;
}

void StreamFaultBurst::Summarise(const char* what)
{
    if (m_Counted == 0)
        return;
    qDebug("%s validation failed %d more times, %lld bytes skipped", what, m_Counted, m_CountedBytes);
    m_Counted = 0;
    m_CountedBytes = 0;
}

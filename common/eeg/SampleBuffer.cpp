#include "common/eeg/SampleBuffer.h"

#include <QMutexLocker>

void SampleBuffer::setEpochLength(int rows)
{
    m_EpochLength = qMax(1, rows);
    QMutexLocker lock(&m_Mutex);
    if (m_Rows.size() > capacity())
        m_Rows.erase(m_Rows.begin(), m_Rows.begin() + (m_Rows.size() - capacity()));
}

void SampleBuffer::append(const QList<SampleRow>& rows)
{
    QMutexLocker lock(&m_Mutex);
    const int limit = capacity();
    // A batch larger than the buffer only leaves its newest rows.
    const int skip = qMax(0, rows.size() - limit);
    for (int i = skip; i < rows.size(); ++i)
        m_Rows.append(rows.at(i));
    if (m_Rows.size() > limit)
        m_Rows.erase(m_Rows.begin(), m_Rows.begin() + (m_Rows.size() - limit));
}

void SampleBuffer::clear()
{
    QMutexLocker lock(&m_Mutex);
    m_Rows.clear();
}

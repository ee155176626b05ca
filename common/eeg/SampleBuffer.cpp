/*
 * Keeps at most three epoch lengths of rows visible. Old rows are hidden by moving m_First and are
 * erased only in occasional compactions.
 */
#include "common/eeg/SampleBuffer.h"

#include <QMutexLocker>

void SampleBuffer::setEpochLength(int rows)
{
    m_EpochLength = qMax(1, rows);
    QMutexLocker lock(&m_Mutex);
    // A shorter epoch length hides the rows beyond the new capacity at once.
    m_First = qMax(m_First, m_Rows.size() - capacity());
}

void SampleBuffer::append(SampleRowSpan rows)
{
    QMutexLocker lock(&m_Mutex);
    const int limit = capacity();
    // A batch larger than the buffer only leaves its newest rows.
    const int skip = qMax(0, rows.size() - limit);
    const int incoming = rows.size() - skip;
    const int held = m_Rows.size() - m_First;
    // For example, with a capacity of 6000, 6000 rows held and 1000 incoming, m_First moves ahead
    // by 1000.
    m_First += qMax(0, held + incoming - limit);
    // Compaction happens once storage would pass 12000 rows, erasing every hidden row in one move.
    if (m_Rows.size() + incoming > 2 * limit) {
        m_Rows.erase(m_Rows.begin(), m_Rows.begin() + m_First);
        m_First = 0;
    }
    if (m_Rows.capacity() < 2 * limit)
        m_Rows.reserve(2 * limit);
    for (int i = skip; i < rows.size(); ++i)
        m_Rows.append(rows.at(i));
}

void SampleBuffer::clear()
{
    QMutexLocker lock(&m_Mutex);
    m_Rows.clear();
    m_First = 0;
}

#include "common/eeg/devices/StreamBuffer.h"

#include <algorithm>

void StreamBuffer::Append(const QByteArray& bytes)
{
    if (m_Offset > 0 && m_Offset >= m_Bytes.size() / 2) {
        m_Bytes.remove(0, m_Offset);
        m_Offset = 0;
    }
    m_Bytes.append(bytes);
}

void StreamBuffer::Clear()
{
    m_Bytes.clear();
    m_Offset = 0;
}

QByteArray StreamBuffer::Front(int count) const
{
    return QByteArray(Data(), std::clamp(count, 0, Size()));
}

void StreamBuffer::Consume(int count)
{
    m_Offset += std::clamp(count, 0, Size());
    if (m_Offset == m_Bytes.size())
        Clear();
}

int StreamBuffer::DropBefore(const QByteArray& marker, int keep)
{
    keep = std::max(keep, 0);
    if (Size() <= keep)
        return 0;
    const int lastStart = m_Bytes.size() - keep; // dropping stops here at the latest
    int found = marker.isEmpty() ? m_Offset : m_Bytes.indexOf(marker, m_Offset);
    if (found < 0 || found > lastStart)
        found = lastStart;
    const int dropped = found - m_Offset;
    Consume(dropped);
    return dropped;
}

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
    m_Position += Size();
    m_Bytes.clear();
    m_Offset = 0;
}

QByteArray StreamBuffer::Front(int count) const
{
    return QByteArray(Data(), std::clamp(count, 0, Size()));
}

void StreamBuffer::Consume(int count)
{
    count = std::clamp(count, 0, Size());
    m_Offset += count;
    m_Position += count;
    if (m_Offset == m_Bytes.size())
        Clear();
}

int StreamBuffer::DropBefore(const QByteArray& marker, int keep)
{
    keep = std::max(keep, 0);
    if (Size() <= keep)
        return 0;
    const int lastStart = m_Bytes.size() - keep; // dropping stops here at the latest
    // Only where a marker could still start is searched, so that no byte that stays is searched
    // again at the next call, however small the pieces the stream comes in.
    const char* begin = m_Bytes.constData() + m_Offset;
    const char* end = m_Bytes.constData() + std::min(m_Bytes.size(), lastStart + marker.size());
    const char* at = std::search(begin, end, marker.constBegin(), marker.constEnd());
    int found = at == end ? lastStart : int(at - m_Bytes.constData());
    found = std::min(found, lastStart);
    const int dropped = found - m_Offset;
    Consume(dropped);
    return dropped;
}

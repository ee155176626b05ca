#include "common/eeg/devices/TarnStreamBuffer.h"

#include "common/eeg/devices/TarnPacket.h"

#include <QtEndian>

#include <algorithm>

namespace {

const QByteArray& magicBytes()
{
    static const QByteArray bytes = [] {
        QByteArray out(TarnPacket::MagicSize, '\0');
        qToLittleEndian<quint32>(TarnPacket::Magic, out.data());
        return out;
    }();
    return bytes;
}

} // namespace

void TarnStreamBuffer::Append(const QByteArray& bytes)
{
    if (m_Offset > 0 && m_Offset >= m_Bytes.size() / 2) {
        m_Bytes.remove(0, m_Offset);
        m_Offset = 0;
    }
    m_Bytes.append(bytes);
}

void TarnStreamBuffer::Clear()
{
    m_Bytes.clear();
    m_Offset = 0;
}

bool TarnStreamBuffer::StartsWithMagic() const
{
    return TarnPacket::StartsWithMagic(Data(), Size());
}

QByteArray TarnStreamBuffer::Front(int count) const
{
    return QByteArray(Data(), std::clamp(count, 0, Size()));
}

void TarnStreamBuffer::Consume(int count)
{
    m_Offset += std::clamp(count, 0, Size());
    if (m_Offset == m_Bytes.size())
        Clear();
}

int TarnStreamBuffer::Resynchronise(int packetLength)
{
    if (IsEmpty())
        return 0;
    const int start = m_Offset;
    ++m_Offset;
    // Bytes are dropped while a whole packet stays behind them, and no further than the magic.
    const int lastStart = m_Bytes.size() - std::max(packetLength, 1);
    if (m_Offset <= lastStart) {
        int magic = m_Bytes.indexOf(magicBytes(), m_Offset);
        if (magic < 0 || magic > lastStart)
            magic = lastStart + 1;
        m_Offset = magic;
    }
    const int skipped = m_Offset - start;
    if (m_Offset == m_Bytes.size())
        Clear();
    return skipped;
}

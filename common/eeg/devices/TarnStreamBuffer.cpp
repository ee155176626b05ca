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

bool TarnStreamBuffer::StartsWithMagic() const
{
    return TarnPacket::StartsWithMagic(Data(), Size());
}

int TarnStreamBuffer::Resynchronise(int packetLength)
{
    if (IsEmpty())
        return 0;
    Consume(1);
    // Bytes are dropped while a whole packet stays behind them, and no further than the magic.
    return 1 + DropBefore(magicBytes(), std::max(packetLength, 1) - 1);
}

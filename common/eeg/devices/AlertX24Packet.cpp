/*
 * Converts packets between the library's 136-byte little-endian layout and AlertX24Packet, copying
 * each float's bits unchanged.
 */
#include "common/eeg/devices/AlertX24Packet.h"

#include <QtEndian>

#include <cstring>

QVector<AlertX24Packet> AlertX24Packet::Read(const void* bytes, int count)
{
    QVector<AlertX24Packet> packets;
    // Null bytes or a count below one give an empty list; otherwise count × 136 bytes must be
    // readable.
    if (!bytes || count < 1)
        return packets;
    packets.resize(count);
    const auto* in = static_cast<const uchar*>(bytes);
    for (AlertX24Packet& packet : packets) {
        for (float& word : packet.words) {
            const quint32 bits = qFromLittleEndian<quint32>(in);
            std::memcpy(&word, &bits, sizeof word);
            in += 4;
        }
    }
    return packets;
}

void AlertX24Packet::Write(char* out) const
{
    for (const float word : words) {
        quint32 bits = 0;
        std::memcpy(&bits, &word, sizeof bits);
        // `out` needs room for 136 bytes.
        qToLittleEndian<quint32>(bits, out);
        out += 4;
    }
}

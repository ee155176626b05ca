#include "common/eeg/devices/TarnCrc32.h"

#include <array>

namespace {

constexpr quint32 Polynomial = 0x04C11DB7u;

// Register after shifting a nibble n (in the top four bits) through four polynomial steps.
constexpr std::array<quint32, 16> makeNibbleTable()
{
    std::array<quint32, 16> table{};
    for (quint32 n = 0; n < 16; ++n) {
        quint32 crc = n << 28;
        for (int bit = 0; bit < 4; ++bit)
            crc = (crc & 0x80000000u) ? (crc << 1) ^ Polynomial : crc << 1;
        table[n] = crc;
    }
    return table;
}

constexpr std::array<quint32, 16> NibbleTable = makeNibbleTable();

} // namespace

quint32 TarnCrc32::Compute(const char* data, qsizetype length)
{
    quint32 crc = 0xFFFFFFFFu;
    for (qsizetype i = 0; i < length; ++i) {
        crc ^= static_cast<quint8>(data[i]);
        // The byte is a whole 32-bit word to the headset, so all 32 bits are shifted out.
        for (int step = 0; step < 8; ++step)
            crc = (crc << 4) ^ NibbleTable[crc >> 28];
    }
    return crc;
}

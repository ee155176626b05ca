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

// The register after a whole byte-word: all 32 bits shifted out through the polynomial.
quint32 shiftWord(quint32 crc)
{
    for (int step = 0; step < 8; ++step)
        crc = (crc << 4) ^ NibbleTable[crc >> 28];
    return crc;
}

quint32 shiftWords(quint32 crc, int count)
{
    for (int i = 0; i < count; ++i)
        crc = shiftWord(crc);
    return crc;
}

} // namespace

quint32 TarnCrc32::Compute(const char* data, qsizetype length)
{
    quint32 crc = 0xFFFFFFFFu;
    for (qsizetype i = 0; i < length; ++i) {
        // The byte is a whole 32-bit word to the headset, so all 32 bits are shifted out.
        crc = shiftWord(crc ^ static_cast<quint8>(data[i]));
    }
    return crc;
}

// The register is linear in its start value and in each byte: after n bytes it is the start
// value shifted n words, XORed with each byte shifted by the words that follow it, one included.
void TarnCrc32Window::Start(qint64 position, const char* data, int length)
{
    if (length != m_Length) {
        m_Length = length;
        m_StartPart = shiftWords(0xFFFFFFFFu, length);
        std::array<quint32, 8> bits{};
        for (int bit = 0; bit < 8; ++bit)
            bits[size_t(bit)] = shiftWords(1u << bit, length);
        for (int byte = 0; byte < 256; ++byte) {
            quint32 share = 0;
            for (int bit = 0; bit < 8; ++bit)
                if (byte & (1 << bit))
                    share ^= bits[size_t(bit)];
            m_Leaving[size_t(byte)] = share;
        }
        m_Window.assign(size_t(length), '\0');
    }
    m_Position = position;
    m_Sum = 0;
    for (int i = 0; i < length; ++i) {
        m_Sum = shiftWord(m_Sum ^ static_cast<quint8>(data[i]));
        m_Window[size_t((position + i) % length)] = data[i];
    }
}

quint32 TarnCrc32Window::Compute(qint64 position, const char* data, int length)
{
    if (length <= 0)
        return 0xFFFFFFFFu;
    // Carried forward only over less than a window; a longer step costs no more when started
    // afresh, and a step back cannot be carried.
    if (length != m_Length || position < m_Position || position - m_Position > length) {
        Start(position, data, length);
    } else {
        for (qint64 p = m_Position; p < position; ++p) {
            const size_t slot = size_t(p % length);
            const quint8 leaving = static_cast<quint8>(m_Window[slot]);
            const char entering = data[p + length - position];
            m_Sum = shiftWord(m_Sum ^ m_Leaving[leaving] ^ static_cast<quint8>(entering));
            m_Window[slot] = entering;
        }
        m_Position = position;
    }
    return m_Sum ^ m_StartPart;
}

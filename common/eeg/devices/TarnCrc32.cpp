#include "common/eeg/devices/TarnCrc32.h"

#include <QtAlgorithms>

#include <algorithm>
#include <array>

namespace {

constexpr quint32 Polynomial = 0x04C11DB7u;

// Each byte of the register shifted out through 32 polynomial steps, one table per byte place:
// a whole word then takes four look-ups instead of 32 steps.
constexpr std::array<std::array<quint32, 256>, 4> makeWordTables()
{
    std::array<std::array<quint32, 256>, 4> tables{};
    for (int place = 0; place < 4; ++place) {
        for (quint32 b = 0; b < 256; ++b) {
            quint32 crc = b << (8 * place);
            for (int bit = 0; bit < 32; ++bit)
                crc = (crc & 0x80000000u) ? (crc << 1) ^ Polynomial : crc << 1;
            tables[size_t(place)][b] = crc;
        }
    }
    return tables;
}

constexpr std::array<std::array<quint32, 256>, 4> WordTables = makeWordTables();

// The fuzzer's comparison tracing has nothing to learn from table arithmetic, and four traced
// look-ups per byte of the stream were the largest share of the reader's time under it.
#if defined(__clang__)
#define TARN_CRC_UNTRACED __attribute__((no_sanitize("coverage")))
#else
#define TARN_CRC_UNTRACED
#endif

// The register after a whole byte-word: all 32 bits shifted out through the polynomial.
// Every index is a byte, so the look-ups go through plain pointers rather than checked subscripts.
TARN_CRC_UNTRACED quint32 shiftWord(quint32 crc)
{
    const quint32* byte3 = WordTables[3].data();
    const quint32* byte2 = WordTables[2].data();
    const quint32* byte1 = WordTables[1].data();
    const quint32* byte0 = WordTables[0].data();
    return byte3[crc >> 24] ^ byte2[(crc >> 16) & 0xFF] ^ byte1[(crc >> 8) & 0xFF] ^ byte0[crc & 0xFF];
}

// a times b modulo the polynomial, both as polynomials over GF(2) of degree below 32.
quint32 multiply(quint32 a, quint32 b)
{
    quint32 product = 0;
    for (int bit = 31; bit >= 0; --bit) {
        product = (product & 0x80000000u) ? (product << 1) ^ Polynomial : product << 1;
        if (b & (1u << bit))
            product ^= a;
    }
    return product;
}

// x^(32 words) modulo the polynomial: what shifting a register by that many words multiplies it by.
quint32 powerOfX(int words)
{
    quint32 result = 1;
    quint32 square = shiftWord(1); // x^32
    for (; words > 0; words >>= 1) {
        if (words & 1)
            result = multiply(result, square);
        square = multiply(square, square);
    }
    return result;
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
// Shifting by n words multiplies by x^(32 n) modulo the polynomial, found in log n steps.
void TarnCrc32Window::Start(qint64 position, const char* data, int length)
{
    if (length != m_Length) {
        m_Length = length;
        const quint32 shift = powerOfX(length);
        m_StartPart = multiply(0xFFFFFFFFu, shift);
        // Linear in the byte: eight products, one per bit, and every other entry an XOR of them.
        std::array<quint32, 8> bitShares{};
        for (int bit = 0; bit < 8; ++bit)
            bitShares[size_t(bit)] = multiply(1u << bit, shift);
        m_Leaving[0] = 0;
        for (int byte = 1; byte < 256; ++byte) {
            const uint lowBit = qCountTrailingZeroBits(quint32(byte));
            m_Leaving[size_t(byte)] = m_Leaving[size_t(byte & (byte - 1))] ^ bitShares[size_t(lowBit)];
        }
        m_Window.assign(size_t(length), '\0');
    }
    m_Position = position;
    m_Sum = 0;
    for (int i = 0; i < length; ++i)
        m_Sum = shiftWord(m_Sum ^ static_cast<quint8>(data[i]));
    // Byte p of the stream goes to slot p modulo the length.
    const int head = int(position % length);
    std::copy(data, data + length - head, m_Window.begin() + head);
    std::copy(data + length - head, data + length, m_Window.begin());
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
        size_t slot = size_t(m_Position % length);
        const char* entering = data + length - (position - m_Position);
        const quint32* leavingShare = m_Leaving.data();
        char* window = m_Window.data();
        for (qint64 p = m_Position; p < position; ++p, ++entering) {
            const quint8 leaving = static_cast<quint8>(window[slot]);
            m_Sum = shiftWord(m_Sum ^ leavingShare[leaving] ^ static_cast<quint8>(*entering));
            window[slot] = *entering;
            if (++slot == size_t(length))
                slot = 0;
        }
        m_Position = position;
    }
    return m_Sum ^ m_StartPart;
}

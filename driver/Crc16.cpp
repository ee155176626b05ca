#include "Crc16.h"

#include "ByteRing.h"

#include <array>

namespace qzd {

namespace {

constexpr std::array<uint16_t, 256> MakeTable()
{
    std::array<uint16_t, 256> table{};
    for (int i = 0; i < 256; ++i) {
        uint16_t crc = uint16_t(i << 8);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x8000) ? uint16_t((crc << 1) ^ 0x1021) : uint16_t(crc << 1);
        table[size_t(i)] = crc;
    }
    return table;
}

constexpr std::array<uint16_t, 256> kTable = MakeTable();

// a times b modulo the polynomial, both as polynomials over GF(2) of degree below 16.
uint16_t Multiply(uint16_t a, uint16_t b)
{
    uint16_t product = 0;
    for (int bit = 15; bit >= 0; --bit) {
        product = (product & 0x8000) ? uint16_t((product << 1) ^ 0x1021) : uint16_t(product << 1);
        if (b & (1u << bit))
            product ^= a;
    }
    return product;
}

// x^(8 bytes) modulo the polynomial: what shifting a register by that many bytes multiplies it by.
uint16_t PowerOfX(uint32_t bytes)
{
    uint16_t result = 1;
    uint16_t square = 0x100; // x^8
    for (; bytes > 0; bytes >>= 1) {
        if (bytes & 1)
            result = Multiply(result, square);
        square = Multiply(square, square);
    }
    return result;
}

} // namespace

uint16_t QZDCrc16(uint16_t initial, const void* data, size_t length)
{
    const auto* bytes = static_cast<const uint8_t*>(data);
    uint16_t crc = initial;
    for (size_t i = 0; i < length; ++i)
        crc = uint16_t((crc << 8) ^ kTable[((crc >> 8) ^ bytes[i]) & 0xFF]);
    return crc;
}

// The register is linear in its start value and in each byte: after n bytes it is the start
// value shifted n bytes on, XORed with each byte shifted by the bytes that follow it, one included.
uint16_t Crc16Window::Compute(const ByteRing& ring, uint32_t length)
{
    if (length == 0)
        return 0xFFFF;
    const uint64_t position = ring.Position();
    if (length != m_length) {
        // Shifting by n bytes multiplies by x^(8 n) modulo the polynomial, found in log n steps.
        m_length = length;
        const uint16_t shift = PowerOfX(length);
        m_startPart = Multiply(0xFFFF, shift);
        m_leaving[0] = 0;
        for (int byte = 1; byte < 256; ++byte) {
            const int low = byte & -byte;
            m_leaving[byte] = uint16_t(m_leaving[byte ^ low] ^ Multiply(uint16_t(low << 8), shift));
        }
        m_window.assign(length, 0);
        m_position = position + length + 1; // no window yet
    }
    // Carried forward only over at most a window; a longer step costs no more when started
    // afresh, and a step back cannot be carried.
    if (position < m_position || position - m_position > length) {
        m_bytes.resize(length);
        ring.Peek(0, m_bytes.data(), length);
        m_sum = 0;
        for (uint32_t i = 0; i < length; ++i) {
            m_sum = QZDCrc16(m_sum, &m_bytes[i], 1);
            m_window[size_t((position + i) % length)] = m_bytes[i];
        }
    } else if (position > m_position) {
        const uint32_t step = uint32_t(position - m_position);
        m_bytes.resize(step);
        ring.Peek(length - step, m_bytes.data(), step);
        for (uint32_t i = 0; i < step; ++i) {
            const size_t slot = size_t((m_position + i) % length);
            m_sum = QZDCrc16(uint16_t(m_sum ^ m_leaving[m_window[slot]]), &m_bytes[i], 1);
            m_window[slot] = m_bytes[i];
        }
    }
    m_position = position;
    return uint16_t(m_sum ^ m_startPart);
}

} // namespace qzd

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
        m_length = length;
        const std::vector<uint8_t> zeros(length, 0);
        m_startPart = QZDCrc16(0xFFFF, zeros.data(), length);
        uint16_t bits[8];
        for (int bit = 0; bit < 8; ++bit)
            bits[bit] = QZDCrc16(uint16_t(0x100 << bit), zeros.data(), length);
        for (int byte = 0; byte < 256; ++byte) {
            uint16_t share = 0;
            for (int bit = 0; bit < 8; ++bit)
                if (byte & (1 << bit))
                    share ^= bits[bit];
            m_leaving[byte] = share;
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

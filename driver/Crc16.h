#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace qzd {

// CRC-16/CCITT-FALSE (polynomial 0x1021, MSB first, no reflection, no final XOR), continued from
// `initial`; start a new one with 0xFFFF. Guards packets and the amplifier's memory areas.
uint16_t QZDCrc16(uint16_t initial, const void* data, size_t length);

class ByteRing;

// The CRC (from 0xFFFF) of a window of fixed length that moves forward through the ring's
// stream. The parser checks packet starts a few bytes apart whose windows overlap almost
// wholly, so the CRC is carried along byte by byte (the leaving byte's share taken out, the
// entering byte's put in) instead of computed again over the whole length. Owned by the parser.
class Crc16Window
{
public:
    // The CRC of the ring's first `length` bytes, which must be held.
    uint16_t Compute(const ByteRing& ring, uint32_t length);

private:
    uint64_t m_position = 0;
    uint32_t m_length = 0;
    uint16_t m_sum = 0;       // the bytes' share of the register, without the start value's
    uint16_t m_startPart = 0; // the start value's share after `m_length` bytes
    uint16_t m_leaving[256] = {}; // a byte's share after `m_length` more bytes
    std::vector<uint8_t> m_window; // byte p of the stream at p modulo the length
    std::vector<uint8_t> m_bytes;  // the bytes read from the ring for one step
};

} // namespace qzd

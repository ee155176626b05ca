#pragma once

#include <cstddef>
#include <cstdint>

namespace qzd {

// CRC-16/CCITT-FALSE (polynomial 0x1021, MSB first, no reflection, no final XOR), continued from
// `initial`; start a new one with 0xFFFF. Guards packets and the amplifier's memory areas.
uint16_t QZDCrc16(uint16_t initial, const void* data, size_t length);

} // namespace qzd

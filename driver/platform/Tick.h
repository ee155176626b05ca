#pragma once

#include <cstdint>

namespace qzd {

// Milliseconds on a monotonic clock from an arbitrary start; wraps like a 32-bit tick count.
uint32_t TickCount();

} // namespace qzd

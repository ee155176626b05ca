/*
 * Reads the monotonic clock in whole milliseconds and keeps the low 32 bits, so the count wraps.
 */
#include "platform/Tick.h"

#include <time.h>

namespace qzd {

uint32_t TickCount()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const uint64_t ms = uint64_t(now.tv_sec) * 1000u + uint64_t(now.tv_nsec) / 1000000u;
    return uint32_t(ms);
}

} // namespace qzd

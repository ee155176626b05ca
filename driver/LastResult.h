#pragma once

#include <atomic>
#include <cstdint>

namespace qzd {

// The result of the last compatibility or filter-create call: -1 on entry, then the call's
// result. Kept for applications of the older interface; nothing in the library reads it.
inline std::atomic<int32_t> g_lastResult{-1};

} // namespace qzd

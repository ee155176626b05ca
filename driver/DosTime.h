#pragma once

#include "QZDKTV.h"

#include <cstdint>

namespace qzd {

// The amplifier's records keep dates in the DOS (FAT) format: years 1980 to 2107, seconds in
// 2-second steps, no milliseconds.

// False, with nothing written, for a field out of range (month, day of that month, hour, minute,
// second, millisecond) or a year the format cannot hold. The day of the week is not looked at.
bool ToDosDateTime(const SYSTEMTIME& time, uint16_t* dosDate, uint16_t* dosTime);
// The date and time with the day of the week filled and 0 ms; false, with out untouched, for a
// month, day, hour, minute or second that no clock shows.
bool FromDosDateTime(uint16_t dosDate, uint16_t dosTime, SYSTEMTIME* out);

} // namespace qzd

#pragma once

#include <cstddef>
#include <cstdint>

namespace qzd {

// The amplifier firmware that the library uploads to an amplifier found with only its boot code
// running; sent unchanged, never interpreted. The build embeds the file QZDKTV_FIRMWARE names.
const uint8_t* FirmwareImage();
size_t FirmwareImageSize();
// True when the build had no firmware file and carries a stand-in of the same size, which only
// the simulated amplifier takes.
bool FirmwareIsPlaceholder();

} // namespace qzd

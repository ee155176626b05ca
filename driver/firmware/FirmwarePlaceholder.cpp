// The stand-in for the amplifier firmware when the build names no firmware file: of the real
// image's size, so that an upload runs its full course on the simulated amplifier.
#include "firmware/FirmwareImage.h"

#include <array>

namespace qzd {

namespace {

constexpr size_t kSize = 38824;
constexpr char kNotice[] = "QZDKTV firmware placeholder: not amplifier firmware";

constexpr std::array<uint8_t, kSize> MakePlaceholder()
{
    std::array<uint8_t, kSize> image{};
    uint32_t state = 0x2545F491u;
    for (size_t i = 0; i < kSize; ++i) {
        state = state * 1664525u + 1013904223u;
        image[i] = i + 1 < sizeof kNotice ? uint8_t(kNotice[i]) : uint8_t(state >> 24);
    }
    return image;
}

constexpr std::array<uint8_t, kSize> kImage = MakePlaceholder();

} // namespace

const uint8_t* FirmwareImage()
{
    return kImage.data();
}

size_t FirmwareImageSize()
{
    return kImage.size();
}

bool FirmwareIsPlaceholder()
{
    return true;
}

} // namespace qzd

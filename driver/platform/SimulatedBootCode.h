#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace qzd {

// The boot code of a simulated amplifier: it takes a firmware upload on command 512 (an empty
// packet to begin, the image in 512-byte chunks, 512 zero bytes to end), checking the chunk
// sequence and the image size. Used under its amplifier's lock.
class SimulatedBootCode
{
public:
    enum class Outcome { NoReply, Reply, Accepted };

    explicit SimulatedBootCode(size_t imageSize) : m_imageSize(imageSize) {}

    // One command 512: the begin and an accepted end are answered; the end is Accepted when
    // every chunk came in order and the image has its size.
    Outcome Take(const std::vector<uint8_t>& payload);
    // The image bytes of the last upload.
    const std::vector<uint8_t>& Image() const { return m_image; }

private:
    const size_t m_imageSize;
    bool m_started = false;
    bool m_broken = false;
    std::vector<uint8_t> m_image;
};

} // namespace qzd

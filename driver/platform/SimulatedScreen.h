#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <vector>

namespace qzd {

// One picture that reached the simulated amplifier's screen, turned back into the layout the
// library draws (rows from the top, leftmost pixel in the top bit, lit = 1).
struct SimulatedScreenImage
{
    uint16_t modeWord = 0;
    std::array<uint8_t, 2048> image{};
    // When its last chunk arrived.
    std::chrono::steady_clock::time_point shownAt;
};

// The simulated amplifier's screen: it collects a mode-word packet and the sixteen chunks after
// it, as the real screen does, and keeps every complete picture. An upload cut short or out of
// order is counted as broken, not shown. Used under the amplifier's lock.
class SimulatedScreen
{
public:
    static constexpr uint16_t kModeCommand = 18;
    static constexpr uint16_t kChunkCommand = 25;
    static constexpr int kChunks = 16;
    static constexpr int kChunkBytes = 128;

    // Every valid packet the amplifier receives; only the screen's two commands matter.
    void OnPacket(uint16_t type, const std::vector<uint8_t>& payload);

    const std::vector<SimulatedScreenImage>& Images() const { return m_images; }
    int BrokenUploads() const { return m_broken; }

private:
    bool m_collecting = false;
    uint16_t m_modeWord = 0;
    std::vector<uint8_t> m_transmitted;
    std::vector<SimulatedScreenImage> m_images;
    int m_broken = 0;
};

} // namespace qzd

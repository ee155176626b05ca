#include "SimulatedScreen.h"

#include <cstddef>

namespace qzd {

namespace {

// The screen scans the transmitted bits in reverse: the last bit sent is the top-left pixel.
void Untransmit(const std::vector<uint8_t>& transmitted, std::array<uint8_t, 2048>& image)
{
    image.fill(0);
    const size_t bits = transmitted.size() * 8;
    for (size_t n = 0; n < bits; ++n) {
        // Bit n of the sent sequence, taking each little-endian word from its low bit up.
        const size_t word = n / 16;
        const int bit = int(n % 16);
        const uint16_t value = uint16_t(transmitted[2 * word] | (transmitted[2 * word + 1] << 8));
        if (!(value & (1u << bit)))
            continue;
        // The same order over the image, read backwards.
        const size_t m = bits - 1 - n;
        const size_t imageWord = m / 16;
        const int imageBit = int(m % 16);
        const size_t byte = 2 * imageWord + (imageBit >= 8 ? 1 : 0);
        image[byte] = uint8_t(image[byte] | (1u << (imageBit % 8)));
    }
}

} // namespace

void SimulatedScreen::OnPacket(uint16_t type, const std::vector<uint8_t>& payload)
{
    if (type == kModeCommand) {
        if (m_collecting)
            ++m_broken;
        m_collecting = payload.size() == 2;
        if (!m_collecting) {
            ++m_broken;
            return;
        }
        m_modeWord = uint16_t(payload[0] | (payload[1] << 8));
        m_transmitted.clear();
        return;
    }
    if (type != kChunkCommand)
        return;
    if (!m_collecting || payload.size() != size_t(kChunkBytes)) {
        m_collecting = false;
        ++m_broken;
        return;
    }
    m_transmitted.insert(m_transmitted.end(), payload.begin(), payload.end());
    if (m_transmitted.size() < size_t(kChunks * kChunkBytes))
        return;
    SimulatedScreenImage shown;
    shown.modeWord = m_modeWord;
    shown.shownAt = std::chrono::steady_clock::now();
    Untransmit(m_transmitted, shown.image);
    m_images.push_back(shown);
    m_collecting = false;
}

} // namespace qzd

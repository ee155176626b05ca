#include "platform/SimulatedBootCode.h"

#include <algorithm>

namespace qzd {

SimulatedBootCode::Outcome SimulatedBootCode::Take(const std::vector<uint8_t>& payload)
{
    if (payload.empty()) {
        m_started = true;
        m_broken = false;
        m_image.clear();
        return Outcome::Reply;
    }
    if (!m_started || m_broken)
        return Outcome::NoReply;
    if (m_image.size() < m_imageSize) {
        // A chunk: 512 bytes, or what is left of the image (a packet carries an even length, so
        // an odd remainder comes with one byte of padding).
        const size_t expected = std::min<size_t>(512, m_imageSize - m_image.size());
        if (payload.size() != expected && payload.size() != expected + (expected & 1))
            m_broken = true;
        else
            m_image.insert(m_image.end(), payload.begin(), payload.begin() + long(expected));
        return Outcome::NoReply;
    }
    m_started = false;
    const bool end = payload.size() == 512 && std::all_of(payload.begin(), payload.end(), [](uint8_t b) { return b == 0; });
    return end ? Outcome::Accepted : Outcome::NoReply;
}

} // namespace qzd

/*
 * Keeps the ring as a write index and a count of held bytes, so the oldest byte always lies m_used
 * bytes behind m_write (ReadPosition), and m_position counts every byte that left through Read,
 * Clear or Reset. Each public member takes m_lock; ReadPosition takes none and is called only with
 * it held. A copy that crosses the end of the data area is split into two memcpy calls, the second
 * of zero length when nothing wraps.
 */
#include "ByteRing.h"

#include <algorithm>
#include <cstring>

namespace qzd {

// A block of 1060 bytes gives 1024 bytes of data; a block of 36 or less gives none.
ByteRing::ByteRing(uint32_t blockSize)
    : m_capacity(blockSize > kHeaderSize ? blockSize - kHeaderSize : 0)
{
    // At least one byte is allocated, so m_data is never null even with no room.
    m_data.reset(new uint8_t[m_capacity ? m_capacity : 1]);
}

void ByteRing::Reset()
{
    std::lock_guard<std::mutex> guard(m_lock);
    // With capacity 0, Free is 0 and every later Write returns 0; the dropped bytes still advance
    // the position.
    m_capacity = 0;
    m_position += m_used;
    m_used = 0;
    m_write = 0;
}

uint32_t ByteRing::Capacity() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_capacity;
}

uint32_t ByteRing::Used() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_used;
}

uint32_t ByteRing::Free() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_capacity - m_used;
}

uint64_t ByteRing::Position() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_position;
}

void ByteRing::Clear()
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_position += m_used;
    m_used = 0;
    m_write = 0;
}

uint32_t ByteRing::ReadPosition() const
{
    // With capacity 8, m_write 2 and 5 bytes held, the oldest byte lies at 2 + 8 - 5 = 5.
    return m_write >= m_used ? m_write - m_used : m_write + m_capacity - m_used;
}

uint32_t ByteRing::Write(const void* data, uint32_t n)
{
    std::lock_guard<std::mutex> guard(m_lock);
    n = std::min(n, m_capacity - m_used);
    if (n == 0 || !data)
        return 0;
    const auto* bytes = static_cast<const uint8_t*>(data);
    const uint32_t first = std::min(n, m_capacity - m_write);
    std::memcpy(m_data.get() + m_write, bytes, first);
    std::memcpy(m_data.get(), bytes + first, n - first);
    // With capacity 8, m_write 6 and n 4, two bytes go to 6..7 and two to 0..1, and m_write
    // becomes 10 - 8 = 2.
    m_write += n;
    if (m_write >= m_capacity)
        m_write -= m_capacity;
    m_used += n;
    return n;
}

uint32_t ByteRing::Read(void* out, uint32_t n)
{
    std::lock_guard<std::mutex> guard(m_lock);
    n = std::min(n, m_used);
    if (n == 0)
        return 0;
    if (out) {
        const uint32_t start = ReadPosition();
        const uint32_t first = std::min(n, m_capacity - start);
        auto* bytes = static_cast<uint8_t*>(out);
        std::memcpy(bytes, m_data.get() + start, first);
        std::memcpy(bytes + first, m_data.get(), n - first);
    }
    m_used -= n;
    m_position += n;
    return n;
}

uint32_t ByteRing::Peek(uint32_t offset, void* out, uint32_t n) const
{
    std::lock_guard<std::mutex> guard(m_lock);
    // An offset past the held bytes copies nothing.
    if (m_used < offset)
        return 0;
    n = std::min(n, m_used - offset);
    if (n == 0 || !out)
        return 0;
    uint32_t start = ReadPosition() + offset;
    // offset is at most m_used, so start passes the end at most once and one subtraction brings it
    // back.
    if (start >= m_capacity)
        start -= m_capacity;
    const uint32_t first = std::min(n, m_capacity - start);
    auto* bytes = static_cast<uint8_t*>(out);
    std::memcpy(bytes, m_data.get() + start, first);
    std::memcpy(bytes + first, m_data.get(), n - first);
    return n;
}

} // namespace qzd

/*
 * Collects one reply chunk by chunk into a single growing, NUL-terminated block under a byte
 * limit, and releases it between replies.
 */
#include "common/services/ReplyBuffer.h"

#include <QDebug>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

void ReplyBuffer::Free()
{
    std::free(m_Data);
    m_Data = nullptr;
    m_Size = 0;
    m_Capacity = 0;
}

size_t ReplyBuffer::Append(const char* data, size_t size, size_t count)
{
    // A size times count that would wrap size_t is refused like an oversized reply.
    if (count != 0 && size > SIZE_MAX / count)
        return 0;
    const size_t n = size * count;
    // Ordered so nothing wraps: with a limit of 100, m_Size 90 and n 20, 90 > 80 refuses the
    // chunk.
    if (n > m_Limit || m_Size > m_Limit - n) {
        qDebug("reply refused: larger than %zu bytes\n", m_Limit);
        return 0;
    }
    // One byte more than the data, for the NUL written after it.
    const size_t needed = m_Size + n + 1;
    if (needed > m_Capacity) {
        // Capacity 100 with 150 needed gives 200, capped at the limit plus the NUL byte.
        const size_t grown = std::min(std::max(needed, m_Capacity * 2), m_Limit + 1);
        char* block = static_cast<char*>(std::realloc(m_Data, std::max(grown, needed)));
        // On failure the old block and its bytes stay as they were.
        if (!block) {
            qDebug("not enough memory (realloc returned NULL)\n");
            return 0;
        }
        m_Data = block;
        m_Capacity = std::max(grown, needed);
    }
    if (n)
        std::memcpy(m_Data + m_Size, data, n);
    m_Size += n;
    m_Data[m_Size] = '\0';
    return n;
}

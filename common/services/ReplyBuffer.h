#pragma once

#include <cstddef>

// Receive buffer of one curl handle: the reply bytes, always followed by a NUL byte.
// Owned by a WebServiceTransport, filled by its write callback and freed after each reply.
struct ReplyBuffer
{
    char* m_Data = nullptr;
    size_t m_Size = 0;
    // Allocated bytes; grown geometrically so that large replies are not copied per chunk.
    size_t m_Capacity = 0;
    // Replies beyond this are refused so that a faulty or hostile peer cannot exhaust memory.
    size_t m_Limit = 64u * 1024u * 1024u;

    void Free();
    // Takes size * count bytes as libcurl's write callback does; returns the bytes taken, 0
    // when the reply would pass the limit or no memory is left.
    size_t Append(const char* data, size_t size, size_t count);
};

#pragma once

#include <cstdint>
#include <memory>
#include <mutex>

namespace qzd {

// First-in first-out byte buffer with its own lock: a reader thread writes while an export
// thread reads. Bytes that do not fit are dropped. Its block counts a 36-byte header, so the
// data area holds the block size less 36.
class ByteRing
{
public:
    static constexpr uint32_t kHeaderSize = 36;

    explicit ByteRing(uint32_t blockSize);

    // Empties the ring and leaves it without room; used when its owner is destroyed.
    void Reset();
    uint32_t Capacity() const;
    uint32_t Used() const;
    uint32_t Free() const;
    void Clear();
    // Returns the number of bytes written: n cut to the free room; 0 for null data.
    uint32_t Write(const void* data, uint32_t n);
    // Takes the n oldest bytes (fewer if fewer are held); a null target discards them.
    uint32_t Read(void* out, uint32_t n);
    // Where the oldest held byte lies in all that was ever written: bytes taken or cleared
    // count, so a position names one byte for the ring's life.
    uint64_t Position() const;
    // Copies n bytes starting `offset` bytes behind the oldest one, without taking them.
    uint32_t Peek(uint32_t offset, void* out, uint32_t n) const;

private:
    uint32_t ReadPosition() const;

    // Used and Free are read under the lock too: a thread sanitizer run shows no race then,
    // and the cost is nothing beside a copy.
    mutable std::mutex m_lock;
    std::unique_ptr<uint8_t[]> m_data;
    uint32_t m_capacity = 0;
    uint32_t m_used = 0;
    uint32_t m_write = 0;
    uint64_t m_position = 0;
};

} // namespace qzd

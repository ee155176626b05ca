#pragma once

#include <cstdint>

namespace qzd {

// One opened amplifier interface: each call is one request of the amplifier's driver.
// Reads return at once with what has arrived; a written packet reaches the amplifier whole,
// and writes from several threads never interleave.
class Transport
{
public:
    virtual ~Transport() = default;

    // The 18-byte USB device descriptor.
    virtual bool DeviceDescriptor(uint8_t out[18]) = 0;
    virtual bool OpenStream(uint32_t& handle) = 0;
    virtual bool CloseStream(uint32_t handle) = 0;
    // Up to `size` bytes (at most 64 KiB) of the amplifier's outgoing stream, possibly none.
    virtual bool ReadStream(uint32_t handle, uint8_t* buffer, int size, int& returned) = 0;
    virtual bool StreamStatus(uint32_t handle, uint32_t counters[2]) = 0;
    virtual bool WritePacket(const uint8_t* bytes, int length) = 0;
};

} // namespace qzd

#pragma once

#include "common/eeg/devices/StreamBuffer.h"

// The Tarn headset's stream: a StreamBuffer that knows the packets' magic. Owned by TarnDevice.
class TarnStreamBuffer : public StreamBuffer
{
public:
    bool StartsWithMagic() const;

    // Drops the first byte, then bytes up to the next magic, as long as at least
    // `packetLength` bytes stay buffered. Returns the number of bytes dropped.
    int Resynchronise(int packetLength);
};

// The amplifier's byte stream as the driver's reader thread hands it to the parser: packets
// found after junk, across reads of any size and behind bad CRCs, and a reply handed on to the
// command that awaits it. The first two bytes name the awaited reply type, the third the size
// of each read; the rest is the stream.

#include "QzdDevice.h"
#include "platform/SimulatedBus.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Built once: the parser's ring is 3 MiB. An empty bus, so no amplifier answers.
    static qzd::SimulatedBus bus;
    static qzd::CQZD device(bus);
    if (size < 3)
        return 0;
    device.PacketRing().Clear();
    device.ArmReply(uint16_t(data[0] | (data[1] << 8)));
    const size_t chunk = size_t(data[2]) + 1;
    for (size_t at = 3; at < size; at += chunk)
        device.OnData(data + at, int(std::min(chunk, size - at)));
    uint8_t reply[qzd::CQZD::kMaxPayload];
    int length = 0;
    device.WaitReply(reply, int(sizeof reply), &length, 0);
    return 0;
}

// The amplifier's sample stream as the reader thread hands it over during an acquisition: type-3
// frames of every rate code, 50 kHz frames and data-state packets, of any length, decoded into
// the frame ring and handed out as records. Byte 0 is the data mode, byte 1 the rate code, byte 2
// the model, byte 3 the size of each read, bytes 4 to 51 the 24 configured channel numbers and
// their 24 references; the rest is the stream. The decoders are also run on the stream itself,
// for every model, with calibration offsets at the ends of their range.

#include "QzdDevice.h"
#include "SampleDecoder.h"
#include "ModelTables.h"
#include "platform/SimulatedBus.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

constexpr size_t kHeader = 52;

void Require(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Built once: its rings are 3 MiB each. An empty bus; its model stays unread (255).
    static qzd::SimulatedBus bus;
    static qzd::CQZD device(bus);
    static std::vector<uint8_t> out(64 * 1024);
    if (size < kHeader)
        return 0;
    QZDChannelConfig config{};
    const int mode = data[0] & 3;
    config.rateCode = data[1];
    const int model = data[2] % 5 == 4 ? 255 : data[2] % 5;
    for (int i = 0; i < 24; ++i) {
        config.channels[i] = data[4 + i];
        config.references[i] = data[28 + i];
    }
    const uint8_t* stream = data + kHeader;
    const size_t length = size - kHeader;

    Require(device.SetDataMode(mode, &config) == 0);
    device.PacketRing().Clear();
    const size_t chunk = size_t(data[3]) + 1;
    for (size_t at = 0; at < length; at += chunk)
        device.OnData(stream + at, int(std::min(chunk, length - at)));
    const int taken = device.ReadData(out.data(), int(out.size()));
    const int record = qzd::models::RecordBytes(mode, 255);
    Require(taken >= 0 && taken <= int(out.size()));
    Require(record == 0 ? taken == 0 : taken % record == 0);

    QZDCalibration calibration{};
    for (int k = 0; k < 48; ++k) {
        calibration.channelOffsets[k] = k % 2 ? INT32_MIN : INT32_MAX;
        calibration.impedanceOffsets[k] = INT32_MIN;
    }
    for (int a = 0; a < 4; ++a)
        calibration.auxOffsets[a] = INT32_MIN + a;
    qzd::DecodeSetup setup;
    setup.rateCode = config.rateCode;
    setup.model = model;
    std::copy(config.channels, config.channels + 24, setup.channels);
    std::copy(config.references, config.references + 24, setup.references);
    setup.calibration = &calibration;
    qzd::CounterState counters;
    int32_t frame[qzd::kFrameWords];
    if (qzd::DecodeEegFrame(stream, int(length), setup, counters, frame)) {
        uint8_t written[qzd::kFrameBytes + 4];
        for (int m : {0, 2, 3}) {
            const int bytes = qzd::models::RecordBytes(m, model);
            Require(bytes >= 0 && bytes <= qzd::kFrameBytes);
            if (bytes > 0)
                qzd::WriteRecord(m, model, frame, written);
        }
    }
    int32_t records[qzd::k50kHzGroups][qzd::k50kHzWords];
    qzd::Decode50kHzFrame(stream, int(length), setup, counters, records);
    return 0;
}

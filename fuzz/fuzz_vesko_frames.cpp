// Frames of the Vesko headset's four streams as the stream workers hand them on: VeskoDevice
// turns them into sample maps and impedance reports and, while recording, fills gaps in their
// stamps, queues them and packs them into BDF records.
//
// The first byte sets the data mode, whether the device records and whether an impedance report
// is asked for; then come frames, each a type byte (10-13 the four streams, others foreign), a
// sample count and a value count per sample, followed by each sample's little-endian double
// stamp and float values.

#include "fuzz/FuzzSupport.h"

#include "common/eeg/VexoEegDevice.h"
#include "common/eeg/devices/VeskoDevice.h"
#include "common/platform/StreamNetwork.h"

#include <QTemporaryDir>
#include <QtEndian>

#include <cstring>
#include <memory>

namespace {

class FrameDevice : public VeskoDevice
{
public:
    using VeskoDevice::VeskoDevice;
    // Running as after a start, without stream workers.
    void Run(int mode)
    {
        m_DataMode = mode;
        m_IsConnected = true;
        m_IsStarted = true;
    }
    void Feed(CStreamHandle::STREAM_TYPE type, std::vector<std::vector<float>> frame, std::vector<double> stamps)
    {
        OnFrameReceived(type, std::move(frame), std::move(stamps));
    }
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSupport::Quiet();
    FuzzSupport::EnsureApplication();
    StreamNetwork::SetCurrent(std::make_shared<NoStreamNetwork>());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    static QTemporaryDir dir;
    const quint8 setup = data[0];
    VexoEegDevice facade;
    FrameDevice device(&facade);
    device.Run(setup & 3);
    if (setup & 4)
        device.StartRecord(dir.filePath(QStringLiteral("fuzz.bdf")), QStringLiteral("fuzz"));
    if (setup & 8)
        device.StartImpedanceCheck({0, 1, 24, int(setup >> 4)});

    size_t at = 1;
    while (at + 3 <= size) {
        const auto type = CStreamHandle::STREAM_TYPE(data[at] % 20);
        const int samples = data[at + 1];
        const int width = data[at + 2] % 41;
        at += 3;
        std::vector<std::vector<float>> frame;
        std::vector<double> stamps;
        for (int s = 0; s < samples && at + 8 + size_t(width) * 4 <= size; ++s) {
            stamps.push_back(qFromLittleEndian<double>(data + at));
            at += 8;
            std::vector<float> values(static_cast<size_t>(width));
            for (int v = 0; v < width; ++v, at += 4)
                values[size_t(v)] = qFromLittleEndian<float>(data + at);
            frame.push_back(std::move(values));
        }
        if (frame.empty())
            break;
        device.Feed(type, std::move(frame), std::move(stamps));
    }
    device.Stop();
    return 0;
}

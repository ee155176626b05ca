// The Kovrelina headset's serial stream: what a poll reads goes to KovrelinaDevice::Receive,
// which splits it into checksummed packets, decodes the EEG and battery packets and records.
//
// The first byte sets the size of the reads, the data mode, the rate and whether a recording
// runs (it is stopped at the end, so the last record is padded and written); the rest is the
// stream.

#include "fuzz/FuzzSupport.h"

#include "common/eeg/VexoEegDevice.h"
#include "common/eeg/devices/KovrelinaDevice.h"

#include <QTemporaryDir>

namespace {

// Opens the stream as a connected device would, without a port.
class StartedDevice : public KovrelinaDevice
{
public:
    using KovrelinaDevice::KovrelinaDevice;
    void Begin(int rate)
    {
        m_IsConnected = true;
        m_IsStarted = true;
        SetSampleRate(rate);
    }
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSupport::Quiet();
    FuzzSupport::EnsureApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const quint8 setup = data[0];
    const QByteArray stream = FuzzSupport::Bytes(data + 1, size - 1);
    static const int ReadSizes[] = {1, 3, 36, 117, 512, 4096, 65536, 1 << 20};
    const int readSize = ReadSizes[setup & 7];
    static const int Rates[] = {1000, 500, 250, 300};
    const int rate = Rates[(setup >> 3) & 3];
    const int mode = 1 + ((setup >> 5) & 1) + ((setup >> 6) & 1) * 2; // 1, 2 or 3 (and 4: none)
    const bool record = setup & 0x80;

    static QTemporaryDir folder;
    VexoEegDevice facade;
    StartedDevice device(&facade);
    device.Begin(rate);
    device.SetDataMode(mode > 3 ? 0 : mode);
    if (record)
        device.StartRecord(folder.filePath(QStringLiteral("fuzz.bdf")), QStringLiteral("fuzz"));
    for (int offset = 0; offset < stream.size(); offset += readSize)
        device.Receive(stream.mid(offset, readSize));
    device.StopRecord();
    return 0;
}

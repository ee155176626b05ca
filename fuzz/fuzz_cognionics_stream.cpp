// The Cognionics headset's serial stream: what the port delivers goes to
// CognionicsDevice::Receive, which splits it at the sync bytes, decodes every packet (channels,
// battery, trigger, impedance) and records.
//
// The first byte sets the size of the reads, whether an impedance check runs and whether a
// recording runs (stopped at the end, so the last record is padded and written); the rest is
// the stream.

#include "fuzz/FuzzSupport.h"

#include "common/eeg/VexoEegDevice.h"
#include "common/eeg/devices/CognionicsDevice.h"

#include <QTemporaryDir>

namespace {

// No ports: the device never opens one here.
class NoPorts : public SerialPortCatalogue
{
public:
    QList<SerialPortEntry> AvailablePorts() const override { return {}; }
};

// Opens the stream as a connected device would, without a port.
class StartedDevice : public CognionicsDevice
{
public:
    using CognionicsDevice::CognionicsDevice;
    void Begin()
    {
        m_IsConnected = true;
        m_IsStarted = true;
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
    static const int ReadSizes[] = {1, 7, 111, 112, 512, 4096, 65536, 1 << 20};
    const int readSize = ReadSizes[setup & 7];
    const bool record = setup & 0x80;

    static QTemporaryDir folder;
    VexoEegDevice facade;
    StartedDevice device(&facade, std::make_shared<NoPorts>());
    device.Begin();
    if (record)
        device.StartRecord(folder.filePath(QStringLiteral("fuzz.bdf")), QStringLiteral("fuzz"));
    // The check cannot start without an open port; the mask is what the packets meet.
    if (setup & 0x40)
        device.StartImpedanceCheck({0, 1, 5, 31});
    for (int offset = 0; offset < stream.size(); offset += readSize)
        device.Receive(stream.mid(offset, readSize));
    device.StopRecord();
    return 0;
}

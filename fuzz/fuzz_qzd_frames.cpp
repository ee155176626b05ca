// What the QZD devices read from the driver library: each poll's bytes from QZDGetData go
// through the frame decoders of the 48- and 24-channel models and the 50 kHz mode, into the
// sample maps, the averages and, while recording, the BDF records.
//
// The first byte sets the model, the rate, the data mode bits, the size of the reads and
// whether a recording runs; the rest is what the driver hands over, read by read. The driver
// library is a stand-in here that serves those bytes.

#include "fuzz/FuzzSupport.h"

#include "common/eeg/VexoEegDevice.h"
#include "common/eeg/devices/QZD24Device.h"
#include "common/eeg/devices/QZD52Device.h"
#include "common/platform/DynamicLibrary.h"

#include <QHash>
#include <QTemporaryDir>

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

QByteArray g_Input;
int g_Position = 0;
int g_ReadSize = 0;
// fakeProperty reports this as the first two properties, so the device sees the rate that the
// setup byte picked.
float g_Rate = 1000;

// One amplifier, found at index 0 with id 5; any other index gets 0.
int __stdcall fakeCount() { return 1; }
int __stdcall fakeId(int index) { return index == 0 ? 5 : 0; }
int __stdcall fakeId1(int) { return 0; }
int __stdcall fakeId2(int, int) { return 0; }
int __stdcall fakeBitmap(int, HBITMAP) { return 0; }
int __stdcall fakeInfo(int, QZDInformation*) { return 0; }
int __stdcall fakeCaps(int, QZDCapabilities*) { return 0; }
int __stdcall fakeIntOut(int, int*) { return 0; }
int __stdcall fakeImpedance(int, int*, int) { return -2; }
int __stdcall fakeGetUser(int, void*, int, int*) { return 0; }
int __stdcall fakeSetUser(int, const void*, int, int*) { return 0; }
int __stdcall fakeSetMode(int, int, const QZDChannelConfig*) { return 0; }
int __stdcall fakeProperty(int, float* out)
{
    // Six floats are copied, so the caller's buffer must hold at least six.
    const float properties[6] = {g_Rate, g_Rate, 4.8828125e-8f, 2.9802325e-7f, 0.8192f, 5.0f};
    std::memcpy(out, properties, sizeof properties);
    return 0;
}
int __stdcall fakeData(int, void* buffer, int bytes)
{
    // Serves the smallest of the caller's buffer, the read size and what remains. For example, 100
    // bytes left, read size 23 and a 4096-byte buffer give 23. Once the input is spent it returns
    // 0.
    const int n = std::min({bytes, g_ReadSize, int(g_Input.size()) - g_Position});
    if (n <= 0)
        return 0;
    std::memcpy(buffer, g_Input.constData() + g_Position, size_t(n));
    g_Position += n;
    return n;
}

class StandInLibrary : public DynamicLibrary
{
public:
    bool Load(const QString&) override { return true; }
    bool IsLoaded() const override { return true; }
    QString ErrorString() const override { return QString(); }
    void* Resolve(const char* symbol) override
    {
        // Built on the first lookup and shared by every run. Each entry maps one export name to a
        // function of the signature the driver calls it with.
        static const QHash<QByteArray, void*> table = {
            {"QZDGetCount", reinterpret_cast<void*>(&fakeCount)},
            {"QZDGetId", reinterpret_cast<void*>(&fakeId)},
            {"QZDOpen", reinterpret_cast<void*>(&fakeId1)},
            {"QZDClose", reinterpret_cast<void*>(&fakeId1)},
            {"QZDStart", reinterpret_cast<void*>(&fakeId1)},
            {"QZDStop", reinterpret_cast<void*>(&fakeId1)},
            {"QZDGetData", reinterpret_cast<void*>(&fakeData)},
            {"QZDGetInformation", reinterpret_cast<void*>(&fakeInfo)},
            {"QZDGetProperty", reinterpret_cast<void*>(&fakeProperty)},
            {"QZDGetPossibility", reinterpret_cast<void*>(&fakeCaps)},
            {"QZDStartImpedance", reinterpret_cast<void*>(&fakeId1)},
            {"QZDStopImpedance", reinterpret_cast<void*>(&fakeId1)},
            {"QZDGetImpedance", reinterpret_cast<void*>(&fakeImpedance)},
            {"QZDStartTest", reinterpret_cast<void*>(&fakeId2)},
            {"QZDStopTest", reinterpret_cast<void*>(&fakeId1)},
            {"QZDSetOut", reinterpret_cast<void*>(&fakeId2)},
            {"QZDSetDisplayMode", reinterpret_cast<void*>(&fakeId2)},
            {"QZDSetBitmap", reinterpret_cast<void*>(&fakeBitmap)},
            {"QZDSaveBitmap", reinterpret_cast<void*>(&fakeBitmap)},
            {"QZDGetContrast", reinterpret_cast<void*>(&fakeIntOut)},
            {"QZDSetContrast", reinterpret_cast<void*>(&fakeId2)},
            {"QZDGetUserData", reinterpret_cast<void*>(&fakeGetUser)},
            {"QZDSetUserData", reinterpret_cast<void*>(&fakeSetUser)},
            {"QZDGetDataMode", reinterpret_cast<void*>(&fakeIntOut)},
            {"QZDSetDataMode", reinterpret_cast<void*>(&fakeSetMode)},
        };
        // A name not in the table gives nullptr.
        return table.value(QByteArray(symbol), nullptr);
    }
};

// Opens the data modes' bits to the input.
template <class Device>
class OpenDevice : public Device
{
public:
    using Device::Device;
    // Sets the mode bits on the member before the device connects, with no call through the
    // driver.
    void SetDataMode(int mode) { this->m_DataMode = mode; }
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSupport::Quiet();
    FuzzSupport::EnsureApplication();
    // Installed before any device is built, so every library the devices load here resolves to the
    // table above.
    DynamicLibrary::SetFactory([] { return std::make_unique<StandInLibrary>(); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const quint8 setup = data[0];
    // The globals outlive a run, so input and position are reset before the device can read.
    g_Input = FuzzSupport::Bytes(data + 1, size - 1);
    g_Position = 0;
    static const int ReadSizes[] = {1, 23, 24, 104, 216, 500, 4096, 1 << 20};
    // Bits 2-4 pick the read size. For example, setup 0x0C gives index 3, so 104 bytes per call.
    g_ReadSize = ReadSizes[(setup >> 2) & 7];
    // Small rates keep the recorded records small; 50 kHz takes the 4-channel frames.
    static const int Rates[] = {125, 250, 50000, 1000};
    // Bits 5-6 pick the rate. For example, setup 0x40 gives index 2, so 50000.
    const int rate = Rates[(setup >> 5) & 3];
    g_Rate = float(rate);
    const bool recording = setup & 0x80;

    VexoEegDevice facade;
    std::unique_ptr<QZDDevice> device;
    // Bit 0 picks the model: 1 is the 24-channel device, 0 the 52.
    if (setup & 1) {
        auto open = std::make_unique<OpenDevice<QZD24Device>>(&facade);
        // Bit 1 gives mode 1 or 3: (setup >> 1) & 1 is 0 or 1, times 2, plus 1.
        open->SetDataMode(1 + ((setup >> 1) & 1) * 2);
        device = std::move(open);
    } else {
        auto open = std::make_unique<OpenDevice<QZD52Device>>(&facade);
        open->SetDataMode(1 + ((setup >> 1) & 1) * 2);
        device = std::move(open);
    }
    // A failed connect ends the run before any data is served.
    if (!device->ConnectToPort(0))
        return 0;
    device->SetSampleRate(rate);
    // Created once, so every recording across runs writes the same path.
    static QTemporaryDir dir;
    if (recording)
        device->StartRecord(dir.filePath(QStringLiteral("fuzz.bdf")), QStringLiteral("fuzz"));
    // Polls until all input has been served or the device stops; a device that stops early leaves
    // the rest unread.
    while (g_Position < g_Input.size() && device->IsStarted())
        device->UpdateData();
    // Both run whether or not a recording was started.
    device->StopRecord();
    device->Stop();
    return 0;
}

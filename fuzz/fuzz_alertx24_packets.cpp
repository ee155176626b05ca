// The AlertX24 headset's packets as its library hands them to a poll: AlertX24Device::UpdateData
// reads them into sample maps, averages and, while recording, packs them into EDF records.
//
// The first byte sets the data mode, whether the poll records and how the count is told (the
// packets there, zero, a negative count or a null pointer); the rest is cut into polls of up
// to 2600 packets (the second byte sets the size), each handed out as the library would.

#include "fuzz/FuzzSupport.h"

#include "common/eeg/VexoEegDevice.h"
#include "common/eeg/devices/AlertX24Device.h"
#include "common/eeg/devices/AlertX24Packet.h"
#include "common/platform/DynamicLibrary.h"

#include <QTemporaryDir>

#include <cstring>
#include <memory>

namespace {

QByteArray g_Poll;
int g_Count = 0;
bool g_Null = false;

int GetDeviceInfo(void*, int)
{
    return 1;
}
int Zero()
{
    return 0;
}
int One()
{
    return 1;
}
int Mode(int)
{
    return 1;
}
int Firmware(int, char*)
{
    return 0;
}
const void* GetData(int* count)
{
    *count = g_Count;
    return g_Null ? nullptr : g_Poll.constData();
}
int Battery(float)
{
    return 50;
}
int Impedances(int, int**)
{
    return 0;
}

class Library : public DynamicLibrary
{
public:
    bool Load(const QString&) override { return true; }
    bool IsLoaded() const override { return true; }
    void* Resolve(const char* symbol) override
    {
        const QByteArray name(symbol);
        if (name == "BAlertGetDeviceInfo")
            return reinterpret_cast<void*>(&GetDeviceInfo);
        if (name == "BAlertStopImpedance")
            return reinterpret_cast<void*>(&Mode);
        if (name == "BAlertGetFirmwareVer")
            return reinterpret_cast<void*>(&Firmware);
        if (name == "BAlertGetData")
            return reinterpret_cast<void*>(&GetData);
        if (name == "BAlertStartAcquisition")
            return reinterpret_cast<void*>(&One);
        if (name == "BAlertGetBatteryPercentage")
            return reinterpret_cast<void*>(&Battery);
        if (name == "BAlertFlexMeasureImpedances")
            return reinterpret_cast<void*>(&Impedances);
        return reinterpret_cast<void*>(&Zero);
    }
    QString ErrorString() const override { return QString(); }
};

class ModeDevice : public AlertX24Device
{
public:
    using AlertX24Device::AlertX24Device;
    void SetMode(int mode) { m_DataMode = mode; }
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSupport::Quiet();
    FuzzSupport::EnsureApplication();
    DynamicLibrary::SetFactory([] { return std::unique_ptr<DynamicLibrary>(new Library); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    static QTemporaryDir dir;
    const quint8 setup = data[0];
    const int pollPackets = 1 + (int(data[1]) * 2600) / 255;
    const QByteArray input = FuzzSupport::Bytes(data + 2, size - 2);

    VexoEegDevice facade;
    ModeDevice device(&facade, 24);
    device.SetMode(1 + (setup & 3) % 3);
    if (!device.Start())
        return 0;
    const bool record = setup & 4;
    if (record)
        device.StartRecord(dir.filePath(QStringLiteral("fuzz.edf")), QStringLiteral("fuzz"));
    const int countMode = (setup >> 3) & 3;
    const int all = input.size() / AlertX24Packet::Size;
    for (int first = 0; first <= all; first += pollPackets) {
        const int packets = qMin(pollPackets, all - first);
        g_Poll = input.mid(first * AlertX24Packet::Size, packets * AlertX24Packet::Size);
        g_Null = countMode == 3;
        g_Count = countMode == 0 ? packets : countMode == 1 ? 0 : countMode == 2 ? -packets - 1 : packets;
        device.UpdateData();
        if (packets == 0)
            break;
    }
    device.Stop();
    return 0;
}

/*
 * Stands in for the headset's vendor library in tests. The constructor installs a DynamicLibrary
 * factory whose Library hands out the plain functions below by symbol name. Those functions reach
 * the live FakeAlertX24Library through the file-wide g_Instance. Each call is logged in `calls`,
 * and the answers come from the fake's settings and queued polls. GetData rebuilds `current` on
 * every call, so the pointer it returns stays valid only until the next poll. The fake must be
 * constructed before the device loads the library, and it must outlive every call into it.
 */
#include "support/FakeAlertX24Library.h"

#include "common/eeg/devices/AlertX24Library.h"
#include "common/platform/DynamicLibrary.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <type_traits>

namespace {

FakeAlertX24Library* g_Instance = nullptr;

// Logging is skipped when no fake is alive, so a stray call after teardown leaves no record.
void Record(const char* name, const QVariantList& arguments = {})
{
    if (g_Instance)
        g_Instance->calls.append({QString::fromLatin1(name), arguments});
}

// Reports whether every byte is zero. A size of 0 gives true, because all_of over an empty range
// is true.
bool AllZero(const void* bytes, int size)
{
    const auto* p = static_cast<const char*>(bytes);
    return std::all_of(p, p + size, [](char c) { return c == 0; });
}

// The first logged argument tells whether the caller handed in a zeroed block. The second is the
// channel count it asked for.
int GetDeviceInfo(void* info, int channels)
{
    // Reading the whole block lets the sanitizer catch a shorter one.
    Record("BAlertGetDeviceInfo", {AllZero(info, AlertX24Library::DeviceInfoSize), channels});
    // The whole DeviceInfoSize block is overwritten, so the caller always sees bytes written by
    // the library.
    std::memset(info, 0x5A, AlertX24Library::DeviceInfoSize);
    return g_Instance->deviceInfoResult;
}

int CheckImpedances()
{
    Record("BAlertCheckImpedances");
    return 1;
}

int StopImpedance(int mode)
{
    Record("BAlertStopImpedance", {mode});
    return 1;
}

// The logged flag shows whether the caller zeroed the whole firmware buffer before the call.
int GetFirmwareVer(int mode, char* buffer)
{
    Record("BAlertGetFirmwareVer", {mode, AllZero(buffer, AlertX24Library::FirmwareBufferSize)});
    const QByteArray& text = g_Instance->firmware;
    // Copies at most FirmwareBufferSize bytes and adds no terminator. With the default "X24 fw
    // 2.1", 10 bytes are copied, and the rest of the buffer keeps what the caller put there, so a
    // zeroed buffer stays terminated.
    std::memcpy(buffer, text.constData(), size_t(std::min(text.size(), AlertX24Library::FirmwareBufferSize)));
    return g_Instance->firmwareResult;
}

int CloseSession()
{
    Record("BAlertCloseSession");
    return 1;
}

// Each call consumes one queued Poll.
const void* GetData(int* count)
{
    Record("BAlertGetData");
    FakeAlertX24Library& fake = *g_Instance;
    // When nothing is queued, the count is 0 but the pointer is still non-null: it points at one
    // zeroed packet.
    if (fake.polls.isEmpty()) {
        *count = 0;
        fake.current = QByteArray(AlertX24Packet::Size, '\0');
        return fake.current.constData();
    }
    const FakeAlertX24Library::Poll poll = fake.polls.takeFirst();
    // The packets are laid out back to back, so two queued packets give a buffer of 2 ×
    // AlertX24Packet::Size bytes and a count of 2.
    fake.current = QByteArray(poll.packets.size() * AlertX24Packet::Size, '\0');
    for (int i = 0; i < poll.packets.size(); ++i)
        poll.packets.at(i).Write(fake.current.data() + i * AlertX24Packet::Size);
    *count = poll.count ? *poll.count : poll.packets.size();
    // The count has already been written, so a poll can report packets while returning no pointer.
    if (poll.nullPointer)
        return nullptr;
    return fake.current.constData();
}

int WaitForData()
{
    Record("BAlertWaitForData");
    return 1;
}

int StartAcquisition()
{
    Record("BAlertStartAcquisition");
    return g_Instance->startResult;
}

int StopAcquisition()
{
    Record("BAlertStopAcquisition");
    return 1;
}

// The mode is a float to match the device's bound function type. The answer is the `battery`
// setting as is.
int GetBatteryPercentage(float mode)
{
    Record("BAlertGetBatteryPercentage", {mode});
    return g_Instance->battery;
}

// A null out-pointer returns 0 and leaves the impedance settings unread.
int FlexMeasureImpedances(int mode, int** values)
{
    Record("BAlertFlexMeasureImpedances", {mode, values != nullptr});
    if (!values)
        return 0;
    *values = g_Instance->impedanceNull ? nullptr : g_Instance->impedances.data();
    return g_Instance->impedanceResult;
}

// The DynamicLibrary that the installed factory creates. It works only while a fake is alive.
class Library : public DynamicLibrary
{
public:
    // Every load attempt is logged with its name, even one that fails because of `loadFails`.
    bool Load(const QString& name) override
    {
        if (!g_Instance)
            return false;
        g_Instance->loaded.append(name);
        m_Loaded = !g_Instance->loadFails;
        return m_Loaded;
    }
    bool IsLoaded() const override { return m_Loaded; }
    // Every resolve request is logged, including unknown and `missing` names. The `missing` check
    // runs before the table, so it can hide any real function.
    void* Resolve(const char* symbol) override
    {
        if (!g_Instance || !m_Loaded)
            return nullptr;
        const QString name = QString::fromLatin1(symbol);
        g_Instance->resolved.append(name);
        if (g_Instance->missing.contains(name))
            return nullptr;
        // The table is built once, on the first resolve that gets past the checks above, and is
        // shared by all Library objects.
        static const std::map<QString, void*> functions = {
            {"BAlertGetDeviceInfo", reinterpret_cast<void*>(&GetDeviceInfo)},
            {"BAlertCheckImpedances", reinterpret_cast<void*>(&CheckImpedances)},
            {"BAlertStopImpedance", reinterpret_cast<void*>(&StopImpedance)},
            {"BAlertGetFirmwareVer", reinterpret_cast<void*>(&GetFirmwareVer)},
            {"BAlertCloseSession", reinterpret_cast<void*>(&CloseSession)},
            {"BAlertGetData", reinterpret_cast<void*>(&GetData)},
            {"BAlertWaitForData", reinterpret_cast<void*>(&WaitForData)},
            {"BAlertStartAcquisition", reinterpret_cast<void*>(&StartAcquisition)},
            {"BAlertStopAcquisition", reinterpret_cast<void*>(&StopAcquisition)},
            {"BAlertGetBatteryPercentage", reinterpret_cast<void*>(&GetBatteryPercentage)},
            {"BAlertFlexMeasureImpedances", reinterpret_cast<void*>(&FlexMeasureImpedances)},
        };
        const auto found = functions.find(name);
        return found == functions.end() ? nullptr : found->second;
    }
    // The error text depends only on the last Load result.
    QString ErrorString() const override { return m_Loaded ? QString() : QStringLiteral("no such library"); }

private:
    bool m_Loaded = false;
};

// The fake's functions must have the types the device binds.
static_assert(std::is_same<decltype(&GetData), AlertX24Library::GetDataFunction>::value, "GetData type");
static_assert(std::is_same<decltype(&FlexMeasureImpedances), AlertX24Library::FlexMeasureImpedancesFunction>::value,
              "FlexMeasureImpedances type");
static_assert(std::is_same<decltype(&GetBatteryPercentage), AlertX24Library::GetBatteryPercentageFunction>::value,
              "GetBatteryPercentage type");
static_assert(std::is_same<decltype(&GetFirmwareVer), AlertX24Library::GetFirmwareVerFunction>::value,
              "GetFirmwareVer type");
static_assert(std::is_same<decltype(&GetDeviceInfo), AlertX24Library::GetDeviceInfoFunction>::value,
              "GetDeviceInfo type");

} // namespace

// Every DynamicLibrary created from now on is a fake Library. A second fake would take over
// g_Instance, and destroying the first would then clear it.
FakeAlertX24Library::FakeAlertX24Library()
{
    g_Instance = this;
    DynamicLibrary::SetFactory([] { return std::unique_ptr<DynamicLibrary>(new Library); });
}

// The factory is cleared before g_Instance, so no new Library can be made while the fake is being
// torn down.
FakeAlertX24Library::~FakeAlertX24Library()
{
    DynamicLibrary::SetFactory({});
    g_Instance = nullptr;
}

FakeAlertX24Library* FakeAlertX24Library::Instance()
{
    return g_Instance;
}

// Example: MakePacket(100, 5) puts 105 in channel 5 and 5 in the timestamp word. The three tilt
// words are always 10, 20 and 30.
AlertX24Packet FakeAlertX24Library::MakePacket(float base, float timestamp)
{
    AlertX24Packet packet;
    packet.words[AlertX24Packet::TimestampWord] = timestamp;
    for (int c = 0; c < AlertX24Packet::ChannelCount; ++c)
        packet.words[static_cast<size_t>(AlertX24Packet::FirstChannelWord + c)] = base + float(c);
    for (int axis = 0; axis < 3; ++axis)
        packet.words[static_cast<size_t>(AlertX24Packet::FirstTiltWord + axis)] = float(10 * (axis + 1));
    return packet;
}

// Names come back in the order the calls were made, with repeats kept.
QStringList FakeAlertX24Library::callNames() const
{
    QStringList names;
    for (const Call& call : calls)
        names.append(call.name);
    return names;
}

// An exact, case-sensitive name match, in call order.
QList<FakeAlertX24Library::Call> FakeAlertX24Library::callsOf(const QString& name) const
{
    QList<Call> found;
    for (const Call& call : calls)
        if (call.name == name)
            found.append(call);
    return found;
}

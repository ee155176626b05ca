#include "DriverLibrary.h"
#include "DriverTest.h"
#include "QzdDevice.h"
#include "firmware/FirmwareImage.h"
#include "platform/ProcessLock.h"
#include "platform/SimulatedBus.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

using qzd::CQZD;
using qzd::DriverLibrary;
using qzd::SimulatedAmplifier;
using qzd::SimulatedAmplifierMemory;
using qzd::SimulatedBus;
using Area = qzd::SimulatedAmplifierMemory::Area;

namespace {

// A library on a simulated bus that the test attaches amplifiers to; it rescans when told.
struct Library
{
    SimulatedBus* bus = nullptr;
    std::unique_ptr<DriverLibrary> library;

    Library()
    {
        auto owned = std::make_unique<SimulatedBus>();
        bus = owned.get();
        library = std::make_unique<DriverLibrary>(std::move(owned));
    }

    template <typename Op>
    auto On(int index, Op op)
    {
        return library->WithDevice(library->IdAt(index), [&](CQZD& d) { op(d); return 0; });
    }
};

std::vector<qzd::SimulatedPacket> OfType(const std::vector<qzd::SimulatedPacket>& packets, uint16_t type)
{
    std::vector<qzd::SimulatedPacket> found;
    for (const auto& packet : packets) {
        if (packet.valid && packet.type == type)
            found.push_back(packet);
    }
    return found;
}

// What an amplifier running its firmware shows once it is listed.
void CheckBroughtUp(Library& lib, int model)
{
    lib.On(0, [&](CQZD& d) {
        CHECK_EQ(d.Model(), model);
        CHECK_EQ(d.Capabilities().auxChannels, model == 0 ? 0 : 4);
        const QZDInformation information = d.CachedInformation();
        CHECK_EQ(information.value1, SimulatedAmplifierMemory::kProductionValue1);
        CHECK_EQ(information.value2, SimulatedAmplifierMemory::kProductionValue2);
        CHECK_EQ(information.productionDate.wYear, uint16_t(2024));
        const QZDCalibration calibration = d.Calibration();
        CHECK_EQ(calibration.channelOffsets[0], SimulatedAmplifierMemory::CalibrationWord(7));
        CHECK_EQ(calibration.impedanceOffsets[47], SimulatedAmplifierMemory::CalibrationWord(158));
        // The bring-up leaves the amplifier free for the applications.
        CHECK(!d.IsOpen());
    });
}

} // namespace

DRIVER_TEST(placeholderImageHasTheFirmwaresSize)
{
    CHECK_EQ(qzd::FirmwareImageSize(), size_t(38824));
    CHECK(qzd::FirmwareImage() != nullptr);
}

DRIVER_TEST(bootModeAmplifierTakesTheFirmwareAndIsListedWhenBack)
{
    Library lib;
    const std::string path = drivertest::UniquePath("boot");
    auto amplifier = lib.bus->Attach(path, 1);
    amplifier->SetBootMode(true);
    const auto start = std::chrono::steady_clock::now();
    lib.library->Rescan();
    // The rescan waited for the restart, and the amplifier in its boot code was never listed.
    CHECK(std::chrono::steady_clock::now() - start >= std::chrono::milliseconds(CQZD::kRestartWaitMs));
    CHECK_EQ(lib.library->Count(), 0);
    CHECK(amplifier->Path() != path);

    const auto uploads = OfType(amplifier->Received(), 512);
    CHECK_EQ(uploads.size(), size_t(78));
    CHECK(uploads.front().payload.empty());
    for (size_t i = 1; i <= 75; ++i)
        CHECK_EQ(uploads[i].payload.size(), size_t(512));
    CHECK_EQ(uploads[76].payload.size(), size_t(424));
    CHECK(uploads.back().payload == std::vector<uint8_t>(512, 0));
    // The image went unchanged, in order.
    const std::vector<uint8_t> image(qzd::FirmwareImage(), qzd::FirmwareImage() + qzd::FirmwareImageSize());
    CHECK(amplifier->UploadedImage() == image);
    // Nothing but the upload went to the boot code.
    CHECK_EQ(OfType(amplifier->Received(), 256).size(), size_t(0));

    // Back with its firmware on a new interface: read and listed at a later rescan.
    const size_t before = amplifier->Received().size();
    CHECK_WITHIN(5000, (lib.library->Rescan(), lib.library->Count() == 1));
    CHECK(lib.library->WithDevice(lib.library->IdAt(0), [&](CQZD& d) { return int(d.Path() == amplifier->Path()); }) == 1);
    CheckBroughtUp(lib, 1);
    const std::vector<qzd::SimulatedPacket> all = amplifier->Received();
    const std::vector<qzd::SimulatedPacket> second(all.begin() + long(before), all.end());
    // The running firmware ignored the start of an upload, so no image bytes went to it.
    const auto uploadsAgain = OfType(second, 512);
    CHECK_EQ(uploadsAgain.size(), size_t(1));
    CHECK(uploadsAgain[0].payload.empty());
}

DRIVER_TEST(amplifierRunningItsFirmwareIsReadAndListed)
{
    for (int model : {0, 1, 2, 3}) {
        drivertest::Row row("model " + std::to_string(model));
        Library lib;
        auto amplifier = lib.bus->Attach(drivertest::UniquePath("running"), model);
        lib.library->Rescan();
        CHECK_EQ(lib.library->Count(), 1);
        CheckBroughtUp(lib, model);
        const auto received = amplifier->Received();
        CHECK(!received.empty());
        CHECK_EQ(received[0].type, uint16_t(512));
        CHECK(received[0].payload.empty());
        CHECK_EQ(OfType(received, 512).size(), size_t(1));
        CHECK_EQ(OfType(received, 22).size(), size_t(1));
    }
}

DRIVER_TEST(failedReadsAtBringUpLeaveTheDefaults)
{
    Library lib;
    auto amplifier = lib.bus->Attach(drivertest::UniquePath("blank"), 2);
    amplifier->SetNoReply(22);
    amplifier->WithMemory([](SimulatedAmplifierMemory& m) {
        m.Blank(Area::Production);
        m.Corrupt(Area::Calibration);
    });
    lib.library->Rescan();
    CHECK_EQ(lib.library->Count(), 1);
    lib.On(0, [](CQZD& d) {
        CHECK_EQ(d.Model(), 255);
        const QZDCapabilities zero{};
        const QZDCapabilities block = d.Capabilities();
        CHECK(std::memcmp(&block, &zero, sizeof zero) == 0);
        const QZDInformation information = d.CachedInformation();
        CHECK_EQ(information.value1, 255u);
        CHECK_EQ(information.value2, 0u);
        const QZDCalibration calibration = d.Calibration();
        const QZDCalibration clear{};
        CHECK(std::memcmp(&calibration, &clear, sizeof clear) == 0);
        // Names follow model 0 until a model is read.
        char name[8] = {};
        CHECK_EQ(d.GetChannelName(23, name), 0);
        CHECK_EQ(std::string(name), std::string("Po4"));
        CHECK_EQ(d.GetChannelName(24, name), -3);
    });
}

DRIVER_TEST(amplifierHeldElsewhereIsListedUnread)
{
    Library lib;
    const std::string path = drivertest::UniquePath("held");
    auto amplifier = lib.bus->Attach(path, 1);
    auto holder = qzd::ProcessLock::Acquire(path);
    CHECK(holder != nullptr);
    lib.library->Rescan();
    CHECK_EQ(lib.library->Count(), 1);
    CHECK(amplifier->Received().empty());
    lib.On(0, [](CQZD& d) { CHECK_EQ(d.Model(), 255); });
    // Opening waits out its retries, then gives up.
    const int id = lib.library->IdAt(0);
    auto start = std::chrono::steady_clock::now();
    CHECK_EQ(lib.library->Open(id), -2);
    CHECK(std::chrono::steady_clock::now() - start >= std::chrono::milliseconds(DriverLibrary::kOpenPatienceMs));
    holder.reset();
    CHECK_EQ(lib.library->Open(id), 0);
    // An id that names no amplifier answers at once, without retries.
    start = std::chrono::steady_clock::now();
    CHECK_EQ(lib.library->Open(id + 1), -1);
    CHECK(std::chrono::steady_clock::now() - start < std::chrono::milliseconds(DriverLibrary::kOpenRetryMs));
}

DRIVER_TEST(uploadWithoutItsEndAcknowledgedFails)
{
    SimulatedBus bus;
    const std::string path = drivertest::UniquePath("short");
    auto amplifier = bus.Attach(path);
    amplifier->SetBootMode(true);
    CQZD qzd(bus);
    qzd.CUsbDevice::Init(path.c_str());
    CHECK_EQ(qzd.Open(), 0);
    // An image shorter than the amplifier expects: the end packet is taken as image, unanswered.
    CHECK_EQ(qzd.UploadFirmware(qzd::FirmwareImage(), 1000), -2);
    CHECK(amplifier->Present());
    CHECK_EQ(amplifier->Path(), path);
    // The whole image after a new start is taken.
    CHECK_EQ(qzd.UploadFirmware(qzd::FirmwareImage(), int(qzd::FirmwareImageSize())), 0);
}

DRIVER_TEST(environmentSettingSetsUpBootModeModelMemoryAndHang)
{
    auto bus = SimulatedBus::FromSetting("amp:boot,amp:nomodel:blank=production:corrupt=user:failwrites=1,"
                                         "amp:blank=nowhere,amp:boot=1,amp:hangafter=0,amp:hangafter=soon");
    const std::vector<std::string> paths = bus->InterfacePaths();
    CHECK_EQ(paths.size(), size_t(3));
    auto boot = bus->Find(paths[0]);
    auto damaged = bus->Find(paths[1]);
    CHECK(boot && damaged);
    CHECK(boot->BootMode());
    CHECK(!damaged->BootMode());
    // The damaged one: no model answer, a blank production area, a corrupted user area and
    // memory that takes one write chunk only.
    damaged->WithMemory([](SimulatedAmplifierMemory& m) {
        const std::vector<uint8_t> production = m.Read(0x6BFB, 14);
        CHECK(std::all_of(production.begin(), production.end(), [](uint8_t b) { return b == 0xFF; }));
        const std::vector<uint8_t> user = m.Read(0x73FB, 1028);
        CHECK(SimulatedAmplifier::Crc(user.data(), 1026) != uint16_t(user[1026] | (user[1027] << 8)));
    });
    CQZD qzd(*bus);
    qzd.CUsbDevice::Init(paths[1].c_str());
    CHECK_EQ(qzd.Open(), 0);
    const std::vector<uint8_t> bytes(600, 1);
    CHECK_EQ(qzd.WriteMemory(0x1000, bytes.data(), int(bytes.size())), -2);
    damaged->WithMemory([](SimulatedAmplifierMemory& m) { CHECK_EQ(m.WriteCommands(), 2); });
    CHECK_EQ(qzd.RefreshModel(), -2);
    // The one that hangs at once: its start is answered, and then nothing.
    CQZD hung(*bus);
    hung.CUsbDevice::Init(paths[2].c_str());
    CHECK_EQ(hung.Open(), 0);
    CHECK_EQ(hung.Transact(1, nullptr, 0, 1, nullptr, 0, nullptr, CQZD::kReplyTimeoutMs), 0);
    CHECK_EQ(hung.RefreshModel(), -2);
}

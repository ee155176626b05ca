/*
 * Tests the driver library, which lists the amplifiers found on a bus under numeric ids and runs
 * calls on a listed device through WithDevice. Each Library owns a DriverLibrary built over a
 * fresh SimulatedBus and keeps a raw pointer to the bus, so the test can attach and detach
 * amplifiers after handing ownership over. Rescan, or the background scan started by StartScan,
 * updates the list. IdAt looks ids up by slot, and Open, WithDevice and the CQZD calls report
 * failures as negative codes, including -1 for an unknown id. The cases cover listing,
 * hot-plugging, teardown, exclusive opening across two libraries, argument checks and calls run
 * one at a time.
 */
#include "DriverLibrary.h"
#include "DriverTest.h"
#include "QzdDevice.h"
#include "platform/SimulatedBus.h"

#include <atomic>
#include <chrono>
#include <memory>
#include <set>

using qzd::CQZD;
using qzd::DriverLibrary;
using qzd::SimulatedBus;

namespace {

// A library on a simulated bus that the test attaches amplifiers to.
struct Library
{
    // Taken before the unique_ptr is moved into the library, and valid only while the library owns
    // the bus.
    SimulatedBus* bus = nullptr;
    std::unique_ptr<DriverLibrary> library;

    Library()
    {
        auto owned = std::make_unique<SimulatedBus>();
        bus = owned.get();
        library = std::make_unique<DriverLibrary>(std::move(owned));
    }
};

// Runs Stop on the device with that id; the tests use a result of -1 to see that an id is no
// longer listed.
int Call(DriverLibrary& library, int id)
{
    return library.WithDevice(id, [](CQZD& device) { return device.Stop(); });
}

} // namespace

DRIVER_TEST(emptyBusListsNothing)
{
    Library lib;
    lib.library->Rescan();
    CHECK_EQ(lib.library->Count(), 0);
    // A slot lookup past the end gives 0, which is never a listed id.
    CHECK_EQ(lib.library->IdAt(0), 0);
    CHECK_EQ(Call(*lib.library, 0), -1);
    // Any id not listed, 0 included, answers -1.
    CHECK_EQ(Call(*lib.library, 1234), -1);
}

DRIVER_TEST(amplifiersAreListedInSlotOrderWithDistinctIds)
{
    Library lib;
    const std::string first = drivertest::UniquePath("first");
    const std::string second = drivertest::UniquePath("second");
    lib.bus->Attach(first);
    // The foreign device between the two is skipped, and the amplifiers take slots 0 and 1 in the
    // order they were attached.
    lib.bus->AttachForeign(drivertest::UniquePath("foreign"));
    lib.bus->Attach(second);
    // Both are made within one tick: their ids still differ.
    lib.library->Rescan();
    CHECK_EQ(lib.library->Count(), 2);
    const int id0 = lib.library->IdAt(0);
    const int id1 = lib.library->IdAt(1);
    CHECK(id0 != 0);
    CHECK(id1 != 0);
    CHECK(id0 != id1);
    CHECK_EQ(lib.library->IdAt(2), 0);
    CHECK_EQ(lib.library->IdAt(-1), 0);
    // The path of a listed device is not empty.
    CHECK_EQ(lib.library->WithDevice(id0, [](CQZD& d) { return d.Path() == "" ? 1 : 0; }), 0);
    CHECK(lib.library->WithDevice(id0, [&](CQZD& d) { return int(d.Path() == first); }) == 1);
    CHECK(lib.library->WithDevice(id1, [&](CQZD& d) { return int(d.Path() == second); }) == 1);
    // A second scan lists nothing twice.
    lib.library->Rescan();
    CHECK_EQ(lib.library->Count(), 2);
    // The second scan keeps the existing device and its id in slot 0.
    CHECK_EQ(lib.library->IdAt(0), id0);
}

DRIVER_TEST(foreignDeviceIsNeverListed)
{
    Library lib;
    lib.bus->AttachForeign(drivertest::UniquePath("foreign"));
    for (int i = 0; i < 3; ++i) {
        lib.library->Rescan();
        CHECK_EQ(lib.library->Count(), 0);
    }
}

DRIVER_TEST(vanishedAmplifierIsDroppedAndItsIdAnswersMinusOne)
{
    Library lib;
    const std::string stays = drivertest::UniquePath("stays");
    const std::string goes = drivertest::UniquePath("goes");
    lib.bus->Attach(goes);
    lib.bus->Attach(stays);
    lib.library->Rescan();
    const int goneId = lib.library->IdAt(0);
    const int staysId = lib.library->IdAt(1);
    // The id answers 0 while its amplifier is on the bus, unlike the -1 it answers after the
    // amplifier leaves.
    CHECK_EQ(Call(*lib.library, goneId), 0);

    lib.bus->Detach(goes);
    lib.library->Rescan();
    CHECK_EQ(lib.library->Count(), 1);
    CHECK_EQ(lib.library->IdAt(0), staysId);
    CHECK_EQ(Call(*lib.library, goneId), -1);

    // Back on the bus, it is listed again in the free first slot, as a new device.
    lib.bus->Attach(goes);
    lib.library->Rescan();
    CHECK_EQ(lib.library->Count(), 2);
    CHECK(lib.library->WithDevice(lib.library->IdAt(0), [&](CQZD& d) { return int(d.Path() == goes); }) == 1);
}

DRIVER_TEST(scanThreadFollowsTheBus)
{
    Library lib;
    const std::string path = drivertest::UniquePath("hotplug");
    lib.library->StartScan();
    // Attached after the scan thread has started, so only the thread's own polling can find it.
    auto amplifier = lib.bus->Attach(path);
    CHECK_WITHIN(5000, lib.library->Count() == 1);
    const int id = lib.library->IdAt(0);
    lib.bus->Detach(path);
    CHECK_WITHIN(5000, lib.library->Count() == 0);
    CHECK_EQ(Call(*lib.library, id), -1);
    // The same simulated amplifier is put back, and the thread lists it again.
    lib.bus->Attach(amplifier);
    CHECK_WITHIN(5000, lib.library->Count() == 1);
}

DRIVER_TEST(stoppingTheScanDoesNotWaitForItsSleep)
{
    Library lib;
    lib.bus->Attach(drivertest::UniquePath("amp"));
    lib.library->StartScan();
    // Waiting for the listing puts the thread past its first pass before StopScan is called.
    CHECK_WITHIN(5000, lib.library->Count() == 1);
    const auto start = std::chrono::steady_clock::now();
    lib.library->StopScan();
    // Well before the 500 ms sleep that had just begun would end.
    CHECK(std::chrono::steady_clock::now() - start < std::chrono::milliseconds(450));
    CHECK(!lib.library->Scanning());
}

DRIVER_TEST(destroyingTheLibraryEndsReadersAndDeletesDevices)
{
    Library lib;
    auto amplifier = lib.bus->Attach(drivertest::UniquePath("busy"));
    lib.library->StartScan();
    CHECK_WITHIN(5000, lib.library->Count() == 1);
    const int id = lib.library->IdAt(0);
    CHECK_EQ(lib.library->Open(id), 0);
    // StartReader's success is mapped to 0 so WithDevice's result can be compared.
    CHECK_EQ(lib.library->WithDevice(id, [](CQZD& d) { return d.StartReader() ? 0 : 1; }), 0);
    CHECK(amplifier->StreamOpen());
    // Destroying the library while a reader runs closes the amplifier's stream.
    lib.library.reset();
    CHECK(!amplifier->StreamOpen());
}

DRIVER_TEST(openIsRefusedWhileAnotherHolderHasTheAmplifier)
{
    // Two libraries stand for two processes: the lock is the same file in either case.
    Library first;
    Library second;
    const std::string path = drivertest::UniquePath("shared");
    auto amplifier = first.bus->Attach(path);
    // Both buses carry the same amplifier object, so each library lists its own device for it.
    second.bus->Attach(amplifier);
    first.library->Rescan();
    second.library->Rescan();
    const int firstId = first.library->IdAt(0);
    const int secondId = second.library->IdAt(0);
    CHECK_EQ(first.library->Open(firstId), 0);

    const auto start = std::chrono::steady_clock::now();
    // -2 means the amplifier is held elsewhere, and the call returns only after trying for at
    // least kOpenPatienceMs.
    CHECK_EQ(second.library->Open(secondId), -2);
    const auto waited = std::chrono::steady_clock::now() - start;
    CHECK(waited >= std::chrono::milliseconds(DriverLibrary::kOpenPatienceMs));

    // Freed during the retries, it is opened at the next attempt.
    std::thread release([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(120));
        first.library->WithDevice(firstId, [](CQZD& d) { return d.Close(); });
    });
    CHECK_EQ(second.library->Open(secondId), 0);
    release.join();
    // The first library has closed its device and the second now holds the amplifier, so reopening
    // from the first is refused with -2.
    CHECK_EQ(first.library->Open(firstId), -2);
}

DRIVER_TEST(openOfAnUnlistedIdAnswersMinusOne)
{
    Library lib;
    CHECK_EQ(lib.library->Open(42), -1);
    // An id of 0 answers -1 like any other unlisted id.
    CHECK_EQ(lib.library->Open(0), -1);
}

DRIVER_TEST(exportsCheckTheirArguments)
{
    Library lib;
    lib.bus->Attach(drivertest::UniquePath("args"));
    lib.library->Rescan();
    const int id = lib.library->IdAt(0);
    char buffer[64] = {};
    int length = 0;
    QZDDataState state{};
    // The dataStateWord0Small case expects GetDataState to reject this state with -3.
    state.recordSize = 4;
    struct Case { const char* name; int (*call)(CQZD&, char*, int*, QZDDataState*); int expected; };
    // Most cases expect -3 for a null, negative or out-of-range argument. The -2 cases are
    // requests refused before their arguments are checked, and a read with nothing waiting returns
    // 0.
    const Case cases[] = {
        {"getDataNull", [](CQZD& d, char*, int*, QZDDataState*) { return d.ReadData(nullptr, 100); }, -3},
        {"getDataNegative", [](CQZD& d, char* b, int*, QZDDataState*) { return d.ReadData(b, -1); }, -3},
        {"getDataNothingWaiting", [](CQZD& d, char* b, int*, QZDDataState*) { return d.ReadData(b, 64); }, 0},
        {"informationNull", [](CQZD& d, char*, int*, QZDDataState*) { return d.GetInformation(nullptr); }, -3},
        {"propertyNull", [](CQZD& d, char*, int*, QZDDataState*) { return d.GetProperty(nullptr); }, -3},
        {"impedanceShort", [](CQZD& d, char* b, int*, QZDDataState*) { return d.GetImpedance(reinterpret_cast<int*>(b), 3); }, -3},
        {"testKindOver2", [](CQZD& d, char*, int*, QZDDataState*) { return d.StartTest(3); }, -3},
        {"testKindNegative", [](CQZD& d, char*, int*, QZDDataState*) { return d.StartTest(-1); }, -3},
        {"displayMode2", [](CQZD& d, char*, int*, QZDDataState*) { return d.SetDisplayMode(2); }, -3},
        {"saveBitmapNull", [](CQZD& d, char*, int*, QZDDataState*) { return d.SaveBitmap(nullptr); }, -3},
        // A null bitmap is a blank screen, not a bad argument; the automatic display refuses it.
        {"setBitmapNull", [](CQZD& d, char*, int*, QZDDataState*) { return d.SetBitmap(nullptr); }, -2},
        // In the automatic display mode the contrast is refused before its value is looked at.
        {"contrastOver255", [](CQZD& d, char*, int*, QZDDataState*) { return d.SetContrast(256); }, -2},
        {"contrastNegative", [](CQZD& d, char*, int*, QZDDataState*) { return d.SetContrast(-1); }, -2},
        {"getContrastNull", [](CQZD& d, char*, int*, QZDDataState*) { return d.GetContrast(nullptr); }, -2},
        {"userDataOver1024", [](CQZD& d, char* b, int* l, QZDDataState*) { return d.GetUserData(b, 1025, l); }, -3},
        {"userDataNegative", [](CQZD& d, char* b, int* l, QZDDataState*) { return d.SetUserData(b, -1, l); }, -3},
        {"userDataNoLength", [](CQZD& d, char* b, int*, QZDDataState*) { return d.SetUserData(b, 4, nullptr); }, -3},
        {"bootloaderNull", [](CQZD& d, char*, int*, QZDDataState*) { return d.SetBootloader(nullptr, 4); }, -2},
        {"productionNull", [](CQZD& d, char*, int*, QZDDataState*) { return d.GetProductionData(nullptr); }, -3},
        {"calibrationNull", [](CQZD& d, char*, int*, QZDDataState*) { return d.SetCalibrationData(nullptr); }, -3},
        {"dataStateWord0Small", [](CQZD& d, char*, int*, QZDDataState* s) { return d.GetDataState(s); }, -3},
        {"dataModeNull", [](CQZD& d, char*, int*, QZDDataState*) { return d.GetDataMode(nullptr); }, -3},
        {"setDataModeOver3", [](CQZD& d, char* b, int*, QZDDataState*) { return d.SetDataMode(4, reinterpret_cast<QZDChannelConfig*>(b)); }, -3},
        {"setDataModeNoConfig", [](CQZD& d, char*, int*, QZDDataState*) { return d.SetDataMode(0, nullptr); }, -3},
        {"channelNameNull", [](CQZD& d, char*, int*, QZDDataState*) { return d.GetChannelName(0, nullptr); }, -3},
        {"numberPropSet1", [](CQZD& d, char* b, int*, QZDDataState*) { return d.GetNumberProp(1, reinterpret_cast<QZDSetProp*>(b)); }, -3},
        {"filtersSetsSet1", [](CQZD& d, char*, int* l, QZDDataState*) { return d.GetFiltersSets(1, 0, l); }, -3},
        {"channelPropNegative", [](CQZD& d, char* b, int*, QZDDataState*) { return d.GetChannelProp(0, -1, reinterpret_cast<QZDChannelProp*>(b)); }, -3},
    };
    for (const Case& c : cases) {
        drivertest::Row row(c.name);
        // Each case runs through WithDevice with the same buffer, length and state, so the result
        // is the call's own code.
        CHECK_EQ(lib.library->WithDevice(id, [&](CQZD& d) { return c.call(d, buffer, &length, &state); }), c.expected);
    }
}

DRIVER_TEST(exportsRunOneAtATime)
{
    // A command that waits for its reply holds the library lock: a lookup from another thread
    // waits for it.
    Library lib;
    auto amplifier = lib.bus->Attach(drivertest::UniquePath("slow"));
    qzd::SimulatedReply slow;
    slow.type = 22;
    slow.payload = {2, 0};
    slow.latencyMs = 150;
    // Replies to command type 22 arrive 150 ms late, so the command thread holds the library lock
    // for at least that long.
    amplifier->SetReply(22, slow);
    lib.library->Rescan();
    const int id = lib.library->IdAt(0);
    CHECK_EQ(lib.library->Open(id), 0);
    // The bring-up at the rescan has sent its own commands already.
    const size_t before = amplifier->Received().size();
    std::atomic<bool> commandDone{false};
    std::atomic<bool> lookupSawCommandDone{false};
    std::thread command([&] {
        lib.library->WithDevice(id, [&](CQZD& d) {
            const int r = d.Transact(22, nullptr, 0, 22, nullptr, 0, nullptr, CQZD::kReplyTimeoutMs);
            commandDone = true;
            return r;
        });
    });
    // Once the amplifier has received the command, the other thread is inside Transact and holds
    // the lock.
    CHECK(amplifier->WaitForReceived(before + 1, 1000));
    // This lookup can only go ahead after the command finishes, so commandDone is already true
    // when it returns.
    lib.library->Count();
    // Read before the join, so the join itself cannot be what makes it true.
    lookupSawCommandDone = commandDone.load();
    command.join();
    CHECK(lookupSawCommandDone.load());
}

/*
 * Exercises the qzu functions against a DriverLibrary that owns a SimulatedBus. Each test checks
 * return values, the counts and records the calls store, and the shared qzd::g_lastResult. The
 * Library fixture builds the bus and hands its ownership to the library. For a non-negative model
 * it then attaches an amplifier, rescans, opens the device and refreshes its model, and its
 * destructor stops that device. Tests drive qzu calls with the fixture's id, use id + 1 as an id
 * that names no opened device, and read back through WithDevice or the simulated amplifier's
 * Configuration to see what reached the device.
 */
#include "DriverLibrary.h"
#include "DriverTest.h"
#include "LastResult.h"
#include "QzdDevice.h"
#include "QzuLayer.h"
#include "platform/SimulatedBus.h"

#include <chrono>
#include <memory>
#include <vector>

using qzd::CQZD;
using qzd::DriverLibrary;
using qzd::SimulatedAmplifier;
using qzd::SimulatedBus;
using Clock = std::chrono::steady_clock;
namespace qzu = qzd::qzu;

namespace {

// A library on a simulated bus, with one amplifier of a model attached, listed and opened
// unless the model is negative.
struct Library
{
    // Raw view of the bus, still valid after ownership moves into library, for as long as library
    // lives.
    SimulatedBus* bus = nullptr;
    std::unique_ptr<DriverLibrary> library;
    // Null when the model is negative; the destructor relies on that to skip Stop.
    std::shared_ptr<SimulatedAmplifier> amp;
    int id = 0;

    explicit Library(int model)
    {
        auto owned = std::make_unique<SimulatedBus>();
        bus = owned.get();
        library = std::make_unique<DriverLibrary>(std::move(owned));
        if (model < 0)
            return;
        // The amplifier only becomes listed after Rescan, and IdAt(0) takes the first listed
        // entry.
        amp = bus->Attach(drivertest::UniquePath("qzu"), model);
        library->Rescan();
        id = library->IdAt(0);
        // Open and RefreshModel must both answer 0, so a fixture that fails here fails the test
        // before any qzu call.
        CHECK_EQ(library->Open(id), 0);
        CHECK_EQ(library->WithDevice(id, [](CQZD& d) { return d.RefreshModel(); }), 0);
    }
    ~Library()
    {
        // Only a fixture with an amplifier has an opened id to stop; id stays 0 otherwise.
        if (amp)
            library->WithDevice(id, [](CQZD& d) { return d.Stop(); });
    }
    int DataMode()
    {
        // Starts at -1 so a GetDataMode that writes nothing fails the callers' comparison with 0.
        int mode = -1;
        CHECK_EQ(library->WithDevice(id, [&](CQZD& d) { return d.GetDataMode(&mode); }), 0);
        return mode;
    }
    int SetDataMode(int mode, uint16_t rateCode)
    {
        // Identity channel list 0 to 23 and 255 in every reference slot, the value the decoder
        // tests treat as no reference; only rateCode comes from the caller.
        QZDChannelConfig config{};
        config.rateCode = rateCode;
        for (int i = 0; i < 24; ++i) {
            config.channels[i] = uint16_t(i);
            config.references[i] = 255;
        }
        return library->WithDevice(id, [&](CQZD& d) { return d.SetDataMode(mode, &config); });
    }
};

} // namespace

DRIVER_TEST(countRetriesForAboutFourSecondsWithoutAnAmplifier)
{
    Library empty(-1);
    const auto before = Clock::now();
    CHECK_EQ(qzu::GetCount(*empty.library), 0);
    const auto took = Clock::now() - before;
    // Ten pauses of 400 ms make 4000 ms, less 50 ms of slack; the 10 s bound catches a call that
    // never gives up.
    CHECK(took >= std::chrono::milliseconds(10 * 400 - 50));
    CHECK(took < std::chrono::seconds(10));
    // An empty bus is not an error: the count is 0 and so is g_lastResult.
    CHECK_EQ(qzd::g_lastResult.load(), 0);

    Library one(2);
    const auto start = Clock::now();
    CHECK_EQ(qzu::GetCount(*one.library), 1);
    CHECK_EQ(qzu::GetId(*one.library, 0), one.id);
    // With an amplifier present the first try succeeds, so no 400 ms pause is taken.
    CHECK(Clock::now() - start < std::chrono::milliseconds(400));
}

DRIVER_TEST(idRetriesTenTimesWithItsPauses)
{
    Library empty(-1);
    int pauses = 0;
    // GetId accepts a pause callback in place of sleeping; each call must ask for 400 ms, and an
    // empty bus gives ten of them before id 0 is returned.
    CHECK_EQ(qzu::GetId(*empty.library, 0, [&](int ms) { CHECK_EQ(ms, 400); ++pauses; }), 0);
    CHECK_EQ(pauses, 10);
}

DRIVER_TEST(readGivesCompactRecordsAndLeavesTheDataMode)
{
    Library lib(2);
    CHECK_EQ(lib.SetDataMode(0, 4), 0);
    CHECK_EQ(qzu::Start(*lib.library, lib.id), 0);
    // Room for 100 records of 164 bytes; the loop stops after five records (820 bytes) or at the
    // 10 s deadline.
    std::vector<uint8_t> buffer(164 * 100);
    int total = 0;
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    while (total < 164 * 5 && Clock::now() < deadline) {
        // Preset to a negative value so a Read that stores no count fails the bytes >= 0 check.
        int bytes = -7;
        CHECK_EQ(qzu::Read(*lib.library, lib.id, buffer.data(), int(buffer.size()), &bytes), 0);
        CHECK(bytes >= 0);
        CHECK_EQ(bytes % 164, 0);
        total += bytes;
        // Reading through qzu must leave the data mode set above at 0.
        CHECK_EQ(lib.DataMode(), 0);
    }
    CHECK(total >= 164 * 5);
    // The frames that arrived meanwhile were decoded and kept: the device's own records follow.
    std::vector<uint8_t> records(216 * 100);
    CHECK_WITHIN(5000, lib.library->WithDevice(lib.id, [&](CQZD& d) {
        return d.ReadData(records.data(), int(records.size()));
    }) >= 216);
}

DRIVER_TEST(readAnswersZeroAndStoresOnlyWhereItMay)
{
    Library lib(2);
    std::vector<uint8_t> buffer(1640);
    int bytes = 12345;
    // id + 1 names no device: Read still returns 0 but stores -1 in the count and in g_lastResult.
    CHECK_EQ(qzu::Read(*lib.library, lib.id + 1, buffer.data(), int(buffer.size()), &bytes), 0);
    CHECK_EQ(bytes, -1);
    CHECK_EQ(qzd::g_lastResult.load(), -1);
    // Without a place for the count nothing is read or stored.
    CHECK_EQ(qzu::Read(*lib.library, lib.id, buffer.data(), int(buffer.size()), nullptr), 0);
    // A null buffer gives the same 0 return with -3 as the count.
    CHECK_EQ(qzu::Read(*lib.library, lib.id, nullptr, 100, &bytes), 0);
    CHECK_EQ(bytes, -3);
}

DRIVER_TEST(samplingRateIsCheckedAndReachesTheNextStart)
{
    // code is the rate code expected at configuration word 1 after Start: 1000, 500 and 250 Hz
    // give 3, 4 and 5, while 2000 and 0 are rejected with -3 and leave the 2 set by SetDataMode.
    struct Case { const char* name; int hz; int result; uint16_t code; };
    const Case cases[] = {{"1000", 1000, 0, 3}, {"500", 500, 0, 4}, {"250", 250, 0, 5},
                          {"2000", 2000, -3, 2}, {"zero", 0, -3, 2}};
    for (const Case& c : cases) {
        drivertest::Row row(c.name);
        Library lib(1);
        CHECK_EQ(lib.SetDataMode(0, 2), 0);
        CHECK_EQ(qzu::SetSampling(*lib.library, lib.id, c.hz), c.result);
        CHECK_EQ(qzd::g_lastResult.load(), c.result);
        CHECK_EQ(qzu::Start(*lib.library, lib.id), 0);
        const std::vector<uint16_t> configuration = lib.amp->Configuration();
        CHECK_EQ(configuration.at(1), c.code);
        // The rate the properties report stays the data mode's.
        float properties[6] = {};
        CHECK_EQ(lib.library->WithDevice(lib.id, [&](CQZD& d) { return d.GetProperty(properties); }), 0);
        CHECK_EQ(properties[0], 2000.0f);
    }
    Library lib(1);
    // An unknown id is rejected with -1 before any rate check.
    CHECK_EQ(qzu::SetSampling(*lib.library, lib.id + 1, 500), -1);
}

DRIVER_TEST(freshDeviceReportsFiveHundredAndSetsItsCode)
{
    Library lib(2);
    CHECK_EQ(lib.SetDataMode(0, 1), 0);
    int hz = 0;
    CHECK_EQ(qzu::GetSampling(*lib.library, lib.id, &hz), 0);
    // A data mode with rate code 1 still reads back as 500 Hz, and Start then sends code 4, the
    // code SetSampling gives for 500 Hz.
    CHECK_EQ(hz, 500);
    CHECK_EQ(qzu::Start(*lib.library, lib.id), 0);
    const std::vector<uint16_t> configuration = lib.amp->Configuration();
    CHECK_EQ(configuration.at(1), uint16_t(4));
    // A null place for the rate gives -3, an unknown id -1.
    CHECK_EQ(qzu::GetSampling(*lib.library, lib.id, nullptr), -3);
    CHECK_EQ(qzu::GetSampling(*lib.library, lib.id + 1, &hz), -1);
}

DRIVER_TEST(infoRecordCarriesTheModelsChannelCount)
{
    struct Case { const char* name; int model; int channels; };
    // Models 0 and 1 report 24 channels, models 2 and 3 report 40; the volts per count is the same
    // for all four.
    const Case cases[] = {{"model0", 0, 24}, {"model1", 1, 24}, {"model2", 2, 40}, {"model3", 3, 40}};
    for (const Case& c : cases) {
        drivertest::Row row(c.name);
        Library lib(c.model);
        QZuInfoRecord record{};
        // -5 exposes a channelCount that Info never wrote.
        record.channelCount = -5;
        CHECK_EQ(qzu::Info(*lib.library, lib.id, &record), 0);
        // Copied out of the packed record before they are compared.
        const int32_t channels = record.channelCount;
        const double volts = record.voltsPerCount;
        CHECK_EQ(channels, c.channels);
        CHECK_EQ(volts, 4.8828125e-8);
    }
    Library lib(2);
    CHECK_EQ(qzu::Info(*lib.library, lib.id, nullptr), -3);
    // A model that does not answer leaves the production record's result and no channel count.
    lib.amp->SetNoReply(22);
    QZDInformation information{};
    const int informationResult =
        lib.library->WithDevice(lib.id, [&](CQZD& d) { return d.GetInformation(&information); });
    QZuInfoRecord record{};
    record.channelCount = -5;
    // Info returns GetInformation's result and carries its value1 over, while channelCount is set
    // to 0.
    CHECK_EQ(qzu::Info(*lib.library, lib.id, &record), informationResult);
    const uint32_t value1 = record.value1;
    const uint32_t expectedValue1 = information.value1;
    CHECK_EQ(value1, expectedValue1);
    const int32_t channels = record.channelCount;
    CHECK_EQ(channels, 0);
    CHECK_EQ(qzu::Info(*lib.library, lib.id + 1, &record), -1);
}

DRIVER_TEST(lastResultIsTheDeviceCallsResult)
{
    Library lib(1);
    // Each call below overwrites g_lastResult with its own result: -1 for an unknown id, 0 for a
    // started or stopped measurement, -3 for a null impedance buffer.
    CHECK_EQ(qzu::Close(*lib.library, lib.id + 1), -1);
    CHECK_EQ(qzd::g_lastResult.load(), -1);
    CHECK_EQ(qzu::MeasureImpedanceStart(*lib.library, lib.id), 0);
    CHECK_EQ(qzd::g_lastResult.load(), 0);
    CHECK_EQ(qzu::MeasureImpedanceRead(*lib.library, lib.id, nullptr, 0), -3);
    CHECK_EQ(qzd::g_lastResult.load(), -3);
    CHECK_EQ(qzu::MeasureImpedanceStop(*lib.library, lib.id), 0);
    // The screen belongs to the library's pages in the automatic display mode.
    CHECK_EQ(qzu::Lcd(*lib.library, lib.id, "text"), -2);
    CHECK_EQ(qzd::g_lastResult.load(), -2);
}

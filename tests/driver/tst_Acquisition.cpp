/*
 * Tests acquisition end to end: a simulated bus carries one simulated amplifier, a DriverLibrary
 * lists and opens it, and each test sets a data mode, starts, drains records through ReadData and
 * stops. The Library fixture sets inputs 0 to 51 to 1000 plus their number, so the value expected
 * in channel j is 1000 plus the input that InputOf maps j to. A record is a row of 32-bit words
 * whose last word is a counter and whose second-to-last is the amplifier's status. SetDataMode
 * succeeds only while nothing is acquiring, so each test configures before Start.
 */
#include "DriverLibrary.h"
#include "DriverTest.h"
#include "QzdDevice.h"
#include "platform/SimulatedBus.h"

#include <chrono>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

using qzd::CQZD;
using qzd::DriverLibrary;
using qzd::SimulatedAmplifier;
using qzd::SimulatedBus;
using qzd::SimulatedFaults;

namespace {

// What a record holds where a channel has no value: not sent at the current rate, or marked out of
// range by the amplifier.
constexpr int32_t kNoValue = 0x7FFFFFFF;

// One amplifier of a model on a simulated bus, listed and opened by a library; every call goes
// through the library lock as the exports do.
struct Library
{
    // Not owning: the library owns the bus once it is moved in, so this pointer is valid as long
    // as the library is.
    SimulatedBus* bus = nullptr;
    std::unique_ptr<DriverLibrary> library;
    std::shared_ptr<SimulatedAmplifier> amp;
    int id = 0;

    explicit Library(int model = 2)
    {
        auto owned = std::make_unique<SimulatedBus>();
        // Taken before the move, since the unique_ptr is empty afterwards.
        bus = owned.get();
        library = std::make_unique<DriverLibrary>(std::move(owned));
        // Attached before Rescan so that the listing finds it; with one amplifier on the bus,
        // index 0 is this one.
        amp = bus->Attach(drivertest::UniquePath("acq"), model);
        // 52 inputs: 48 channels and 4 auxiliary inputs, which records carry unmapped as 1048 to
        // 1051.
        for (int k = 0; k < 52; ++k)
            amp->SetInputValue(k, 1000 + k);
        library->Rescan();
        id = library->IdAt(0);
        CHECK_EQ(library->Open(id), 0);
        // The model read is the fixture's, not under test: a reply late on a loaded machine is
        // asked for again.
        int read = -2;
        // read starts at -2 so the loop runs at least once; it gives up after five failed reads
        // and the check below fails.
        for (int attempt = 0; attempt < 5 && read != 0; ++attempt)
            read = Call([](CQZD& d) { return d.RefreshModel(); });
        CHECK_EQ(read, 0);
        // Values are checked as sent; tests of the offsets set their own calibration.
        Call([](CQZD& d) { d.ClearCalibration(); return 0; });
    }
    // Stops on destruction, so an acquisition left running by a failed check ends with its
    // fixture.
    ~Library() { Call([](CQZD& d) { return d.Stop(); }); }

    template <typename Op>
    int Call(Op op)
    {
        // Every device call goes by id through WithDevice and returns its int; operations with
        // nothing to report return 0 to fit.
        return library->WithDevice(id, op);
    }
    int SetDataMode(int mode, const QZDChannelConfig& config)
    {
        return Call([&](CQZD& d) { return d.SetDataMode(mode, &config); });
    }
    int Start() { return Call([](CQZD& d) { return d.Start(); }); }
    int Stop() { return Call([](CQZD& d) { return d.Stop(); }); }
    int GetData(std::vector<uint8_t>& buffer)
    {
        // Returns the bytes copied, always whole records, or a negative code.
        return Call([&](CQZD& d) { return d.ReadData(buffer.data(), int(buffer.size())); });
    }
    // Drains every 10 ms, as the programs do, until `records` records of `size` bytes came.
    std::vector<std::vector<int32_t>> Drain(int size, size_t records, int bufferBytes = 259200)
    {
        std::vector<std::vector<int32_t>> out;
        std::vector<uint8_t> buffer(static_cast<size_t>(bufferBytes));
        // The 20 s deadline bounds a stream that stalls; the check after the loop then fails
        // instead of the test hanging.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (out.size() < records && std::chrono::steady_clock::now() < deadline) {
            const int n = GetData(buffer);
            CHECK(n >= 0);
            // Records never arrive split. Example: 216 bytes is 54 words, 48 channels, 4 auxiliary
            // values, status and counter.
            CHECK_EQ(n % size, 0);
            for (int at = 0; at < n; at += size) {
                // size / 4 words; 104 bytes (24 channels) and 152 bytes (32 channels and 4
                // auxiliary) follow the same layout.
                std::vector<int32_t> record(size_t(size / 4));
                std::memcpy(record.data(), buffer.data() + at, size_t(size));
                out.push_back(record);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        CHECK(out.size() >= records);
        return out;
    }
};

QZDChannelConfig Config(uint16_t rateCode)
{
    // Zero-initialised first, so every field a test does not set goes out as 0.
    QZDChannelConfig config{};
    config.rateCode = rateCode;
    for (int i = 0; i < 24; ++i) {
        // Slot i selects channel i with reference 255, which the library sends as no reference;
        // tests change single slots.
        config.channels[i] = uint16_t(i);
        config.references[i] = 255;
    }
    return config;
}

// The amplifier input behind channel j (groups of eight wired 2, 1, 8, 7, 3, 4, 5, 6; the
// 48-channel models take their groups in the order 0, 1, 2, 4, 5, 3).
int InputOf(int model, int j)
{
    static const int within[8] = {1, 0, 7, 6, 2, 3, 4, 5};
    static const int groups48[6] = {0, 1, 2, 4, 5, 3};
    // Example: model 2, j = 24 is group 3, which the 48-channel order maps to group 4, and
    // position 0 to 1, giving input 33; model 0 keeps group 3 and gives input 25.
    const int group = (model == 2 || model == 3) ? groups48[j / 8] : j / 8;
    return group * 8 + within[j % 8];
}

// Counters rise by one from `first` (0 for the first frame after a start): no record is lost.
void CheckCountersFollow(const std::vector<std::vector<int32_t>>& records, int32_t first = 0)
{
    // The counter is a record's last word; record i must hold first + i.
    for (size_t i = 0; i < records.size(); ++i)
        CHECK_EQ(records[i].back(), first + int32_t(i));
}

} // namespace

// Each model's record size, channel count and auxiliary values; the amplifier's own counter is set
// high, yet records count from 0, so the counter is the driver's.
DRIVER_TEST(recordsHaveTheSizeAndOrderOfTheModel)
{
    struct Case { const char* name; int model; int size; int channels; bool aux; };
    const Case cases[] = {
        {"model0", 0, 104, 24, false},
        {"model1", 1, 152, 32, true},
        {"model2", 2, 216, 48, true},
        {"model3", 3, 216, 48, true},
    };
    for (const Case& c : cases) {
        drivertest::Row row(c.name);
        Library lib(c.model);
        lib.amp->SetCounter(0x0001FFF0);
        // The status set here must come back unchanged in the word before the counter.
        lib.amp->SetStatus(0x00C30005);
        CHECK_EQ(lib.SetDataMode(0, Config(3)), 0);
        CHECK_EQ(lib.Start(), 0);
        const auto records = lib.Drain(c.size, 30);
        CHECK_EQ(lib.Stop(), 0);
        CheckCountersFollow(records);
        const int words = c.size / 4;
        for (const auto& record : records) {
            CHECK_EQ(int(record.size()), words);
            for (int j = 0; j < c.channels; ++j)
                CHECK_EQ(record[size_t(j)], 1000 + InputOf(c.model, j));
            // Models 1 to 3 carry the four auxiliary inputs right after their channels; model 0
            // has none.
            if (c.aux) {
                for (int a = 0; a < 4; ++a)
                    CHECK_EQ(record[size_t(c.channels + a)], 1048 + a);
            }
            CHECK_EQ(record[size_t(words - 2)], int32_t(0x00C30005));
        }
    }
}

// Every rate code through the reader thread: channel j of a record holds the value of the input
// the channel is wired to, whether the amplifier sends 24-bit samples or 32-bit frames.
DRIVER_TEST(everyRateCodeDecodes)
{
    struct Case { const char* name; uint16_t rateCode; int samples; size_t records; };
    const Case cases[] = {
        {"10kHz", 0, 16, 400}, {"5kHz", 1, 24, 300}, {"2kHz", 2, 48, 100}, {"1kHz", 3, 48, 50},
        {"500Hz", 4, 48, 30}, {"250Hz", 5, 48, 20}, {"125Hz", 6, 48, 10},
    };
    for (const Case& c : cases) {
        drivertest::Row row(c.name);
        Library lib(2);
        CHECK_EQ(lib.SetDataMode(0, Config(c.rateCode)), 0);
        CHECK_EQ(lib.Start(), 0);
        const auto records = lib.Drain(216, c.records);
        CHECK_EQ(lib.Stop(), 0);
        CheckCountersFollow(records);
        for (const auto& record : records) {
            for (int j = 0; j < 48; ++j) {
                // Rates that send fewer samples fill only the first channels. Example: 5 kHz sends
                // 24, so channels 24 to 47 and the auxiliary words hold kNoValue.
                const bool sent = c.samples == 48 || j < c.samples;
                CHECK_EQ(record[size_t(j)], sent ? 1000 + InputOf(2, j) : kNoValue);
            }
            for (int a = 0; a < 4; ++a)
                CHECK_EQ(record[size_t(48 + a)], c.samples == 48 ? 1048 + a : kNoValue);
        }
        float property[6] = {};
        CHECK_EQ(lib.Call([&](CQZD& d) { return d.GetProperty(property); }), 0);
        const float rates[7] = {10000, 5000, 2000, 1000, 500, 250, 125};
        // Both rate properties follow the code through the table 10000 down to 125.
        CHECK_EQ(property[0], rates[c.rateCode]);
        CHECK_EQ(property[1], rates[c.rateCode]);
    }
}

DRIVER_TEST(calibrationAndRangeShapeTheValues)
{
    struct Case { const char* name; uint16_t rateCode; int32_t tooLarge; };
    // 32-bit frames mark 0x7FFFFF, 24-bit samples already 8,385,497.
    const Case cases[] = {{"frames32", 3, 0x7FFFFF}, {"samples24", 1, 8385497}};
    for (const Case& c : cases) {
        drivertest::Row row(c.name);
        Library lib(2);
        QZDCalibration calibration{};
        for (int k = 0; k < 48; ++k)
            calibration.channelOffsets[k] = 10 * k;
        // Only auxiliary input 2 (record word 50) gets an offset.
        calibration.auxOffsets[2] = 7;
        lib.Call([&](CQZD& d) { d.SetCalibration(calibration); return 0; });
        // Channel 0 is wired to input 1, channel 2 to input 7.
        lib.amp->SetInputValue(1, c.tooLarge);
        lib.amp->SetInputValue(7, -0x800000);
        QZDChannelConfig config = Config(c.rateCode);
        config.references[5] = 9;  // used by the 24-bit samples only
        CHECK_EQ(lib.SetDataMode(0, config), 0);
        CHECK_EQ(lib.Start(), 0);
        const auto records = lib.Drain(216, 20);
        CHECK_EQ(lib.Stop(), 0);
        for (const auto& record : records) {
            CHECK_EQ(record[0], kNoValue);
            CHECK_EQ(record[2], kNoValue);
            CHECK_EQ(record[1], 1000 + InputOf(2, 1) - 10);
            // With 24-bit samples (rate code 1) channel 5, referenced to channel 9, comes out 90
            // higher, the size of channel 9's offset; with 32-bit frames the reference changes
            // nothing.
            CHECK_EQ(record[5], 1000 + InputOf(2, 5) - 50 + (c.rateCode == 1 ? 90 : 0));
            // Auxiliary values exist only at rate code 3; at rate code 1 they are kNoValue, as
            // everyRateCodeDecodes shows.
            if (c.rateCode == 3)
                CHECK_EQ(record[50], 1050 - 7);
        }
    }
}

// Mode 1 with rate code 255 gives 24-byte records: two channels, two further words, status and
// counter.
DRIVER_TEST(fiftyKhzRecordsCountAcrossTheByteWrap)
{
    Library lib(2);
    // The amplifier counts from 200, so 2000 records pass 256 more than once; the records still
    // count 0, 1, 2 without a gap.
    lib.amp->SetCounter(200);
    lib.amp->SetStatus(0x21, 0x0001, 0x0002);
    QZDChannelConfig config = Config(255);
    // Slots 0 and 1 choose channels 3 and 0, and the records carry the inputs wired to those
    // channels.
    config.channels[0] = 3;
    config.channels[1] = 0;
    CHECK_EQ(lib.SetDataMode(1, config), 0);
    CHECK_EQ(lib.Start(), 0);
    // The buffer holds 10000 of these records, so a 10 ms drain at 50 kHz fits in one read.
    const auto records = lib.Drain(24, 2000, 240000);
    CHECK_EQ(lib.Stop(), 0);
    CheckCountersFollow(records);
    for (size_t i = 0; i < records.size(); ++i) {
        const auto& record = records[i];
        CHECK_EQ(record[0], 1000 + InputOf(2, 3));
        CHECK_EQ(record[1], 1000 + InputOf(2, 0));
        // Group 0 of each packet carries status bit A, group 1 bit B.
        const int group = int(i % 16);
        // Status word = bit × 256 + 0x21. Example: record 17 is group 1, so 2 × 256 + 0x21 =
        // 0x221; record 18 gives 0x21.
        CHECK_EQ(record[4], (group == 0 ? 1 : group == 1 ? 2 : 0) * 256 + 0x21);
    }
    float property[6] = {};
    CHECK_EQ(lib.Call([&](CQZD& d) { return d.GetProperty(property); }), 0);
    CHECK_EQ(property[0], 50000.0f);
}

// Checks the configuration the amplifier received: word 0 the mode, word 1 the rate code, words 2
// to 25 the channels, words 26 to 49 the references.
DRIVER_TEST(channelConfigurationIsSentMapped)
{
    // Model 0 has 24 channels, yet channel 47 is mapped as on the 48-channel models.
    Library lib(0);
    QZDChannelConfig config = Config(4);
    config.channels[0] = 47;
    config.references[0] = 8;
    // Reference 48 has no input, so it goes out as 255.
    config.references[1] = 48;
    CHECK_EQ(lib.SetDataMode(0, config), 0);
    CHECK_EQ(lib.Start(), 0);
    const std::vector<uint16_t> sent = lib.amp->Configuration();
    CHECK_EQ(sent[0], uint16_t(0));
    CHECK_EQ(sent[1], uint16_t(4));
    // Every model is configured in the 48-channel numbering.
    CHECK_EQ(sent[2], uint16_t(InputOf(2, 47)));
    CHECK_EQ(sent[3], uint16_t(InputOf(2, 1)));
    // Reference 8 maps to input 9: group 1, position 0.
    CHECK_EQ(sent[26], uint16_t(InputOf(2, 8)));
    CHECK_EQ(sent[27], uint16_t(255));
    CHECK_EQ(sent[28], uint16_t(255));
    int mode = -1;
    CHECK_EQ(lib.Call([&](CQZD& d) { return d.GetDataMode(&mode); }), 0);
    CHECK_EQ(mode, 0);
    // A null target is refused with -3.
    CHECK_EQ(lib.Call([](CQZD& d) { return d.GetDataMode(nullptr); }), -3);
}

DRIVER_TEST(dataModeIsRefusedDuringAnAcquisition)
{
    Library lib(2);
    CHECK_EQ(lib.SetDataMode(0, Config(3)), 0);
    CHECK_EQ(lib.Start(), 0);
    // A second Start while acquiring succeeds without changing anything.
    CHECK_EQ(lib.Start(), 0);
    lib.Drain(216, 5);
    // While acquiring every SetDataMode gets -2, checked before its arguments: a null config also
    // gets -2 here.
    CHECK_EQ(lib.SetDataMode(1, Config(255)), -2);
    CHECK_EQ(lib.Call([](CQZD& d) { return d.SetDataMode(0, nullptr); }), -2);
    int mode = -1;
    lib.Call([&](CQZD& d) { return d.GetDataMode(&mode); });
    CHECK_EQ(mode, 0);
    float property[6] = {};
    lib.Call([&](CQZD& d) { return d.GetProperty(property); });
    CHECK_EQ(property[0], 1000.0f);
    // Records keep coming in the configured layout.
    const auto later = lib.Drain(216, 20);
    CheckCountersFollow(later, later.front().back());
    CHECK_EQ(lib.Stop(), 0);
    // A second Stop returns 0 as well.
    CHECK_EQ(lib.Stop(), 0);
    // Once stopped, arguments are checked: mode 4 and a null config give -3.
    CHECK_EQ(lib.SetDataMode(4, Config(3)), -3);
    CHECK_EQ(lib.Call([](CQZD& d) { return d.SetDataMode(0, nullptr); }), -3);
}

DRIVER_TEST(startWithoutReplyLeavesNothingAcquiring)
{
    Library lib(2);
    // No replies to types 1 and 2.
    lib.amp->SetNoReply(1);
    lib.amp->SetNoReply(2);
    CHECK_EQ(lib.SetDataMode(0, Config(3)), 0);
    const auto started = std::chrono::steady_clock::now();
    CHECK_EQ(lib.Start(), -2);
    const auto waited = std::chrono::steady_clock::now() - started;
    // A failed start waits out both timeouts before returning -2.
    CHECK(waited >= std::chrono::milliseconds(CQZD::kStopTimeoutMs + CQZD::kStartTimeoutMs));
    CHECK_EQ(lib.Call([](CQZD& d) { return d.Acquiring() ? 1 : 0; }), 0);
    CHECK_EQ(lib.Call([](CQZD& d) { return d.ReaderRunning() ? 1 : 0; }), 0);
    const size_t sent = lib.amp->Received().size();
    // Nothing runs, so a stop has nothing to send.
    CHECK_EQ(lib.Stop(), 0);
    CHECK_EQ(lib.amp->Received().size(), sent);
    CHECK(!lib.amp->StreamOpen());
}

DRIVER_TEST(stopWithoutReplyStillStops)
{
    Library lib(2);
    CHECK_EQ(lib.SetDataMode(0, Config(3)), 0);
    CHECK_EQ(lib.Start(), 0);
    lib.amp->SetNoReply(2);
    // Stop reports the missing answer as -2 but still leaves nothing acquiring and the reader
    // stopped.
    CHECK_EQ(lib.Stop(), -2);
    CHECK_EQ(lib.Call([](CQZD& d) { return d.Acquiring() ? 1 : 0; }), 0);
    CHECK_EQ(lib.Call([](CQZD& d) { return d.ReaderRunning() ? 1 : 0; }), 0);
}

// An amplifier that hangs during an acquisition: the frames due before it hung arrive and no
// later one, and the commands sent afterwards go unanswered.
DRIVER_TEST(hungAmplifierSendsNoMoreFramesAndAnswersNothing)
{
    Library lib(2);
    SimulatedFaults faults;
    faults.hangAfterMs = 300;
    lib.amp->SetFaults(faults);
    // 1000 frames a second from the start: the 300th is its last.
    CHECK_EQ(lib.SetDataMode(0, Config(3)), 0);
    CHECK_EQ(lib.Start(), 0);
    const auto records = lib.Drain(216, 300);
    // Exactly 300: Drain stops at 300 records and no more had come by then.
    CHECK_EQ(records.size(), size_t(300));
    CheckCountersFollow(records);
    // The stop's wait for its answer gives later frames the time to come, into the ring.
    CHECK_EQ(lib.Stop(), -2);
    std::vector<uint8_t> buffer(216 * 100);
    // Zero bytes, so no frame came after the hang, not even during the stop's wait.
    CHECK_EQ(lib.GetData(buffer), 0);
    // The hung amplifier does not answer the model read either.
    CHECK_EQ(lib.Call([](CQZD& d) { return d.RefreshModel(); }), -2);
}

DRIVER_TEST(frameRingKeepsItsRecordsAfterAStop)
{
    Library lib(2);
    CHECK_EQ(lib.SetDataMode(0, Config(2)), 0);
    CHECK_EQ(lib.Start(), 0);
    QZDDataState state{};
    // Only 36 is accepted here; dataStateReportsRingAndCounters shows other sizes being refused.
    state.recordSize = 36;
    // CHECK_WITHIN polls the condition until it holds or the bound of 10000 passes; 40 records
    // make sure the ring has something left after the stop.
    CHECK_WITHIN(10000, lib.Call([&](CQZD& d) { return d.GetDataState(&state); }) == 0 && state.ringUsed >= 216 * 40);
    CHECK_EQ(lib.Stop(), 0);
    lib.Call([&](CQZD& d) { return d.GetDataState(&state); });
    const int held = state.ringUsed;
    CHECK_EQ(held % 216, 0);
    // One record more than held, so the read is limited by the ring and not by the buffer.
    std::vector<uint8_t> buffer(size_t(held) + 216);
    CHECK_EQ(lib.GetData(buffer), held);
    CHECK_EQ(lib.GetData(buffer), 0);
    // A new data mode starts from an empty ring.
    CHECK_EQ(lib.Start(), 0);
    lib.Drain(216, 5);
    CHECK_EQ(lib.Stop(), 0);
    // A SetDataMode after a stop empties the ring even with the same configuration.
    CHECK_EQ(lib.SetDataMode(0, Config(2)), 0);
    CHECK_EQ(lib.GetData(buffer), 0);
}

DRIVER_TEST(getDataTakesWholeRecordsOnly)
{
    Library lib(2);
    CHECK_EQ(lib.SetDataMode(0, Config(3)), 0);
    CHECK_EQ(lib.Start(), 0);
    QZDDataState state{};
    state.recordSize = 36;
    CHECK_WITHIN(10000, lib.Call([&](CQZD& d) { return d.GetDataState(&state); }) == 0 && state.ringUsed >= 216 * 3);
    CHECK_EQ(lib.Stop(), 0);
    lib.Call([&](CQZD& d) { return d.GetDataState(&state); });
    const int held = state.ringUsed;
    std::vector<uint8_t> small(215);
    // 215 bytes cannot hold one 216-byte record, so nothing is copied and nothing is taken.
    CHECK_EQ(lib.GetData(small), 0);
    CHECK_EQ(lib.Call([](CQZD& d) { return d.ReadData(nullptr, 216); }), -3);
    CHECK_EQ(lib.Call([&](CQZD& d) { return d.ReadData(small.data(), -1); }), -3);
    std::vector<uint8_t> two(2 * 216 + 100);
    // Of 532 bytes only 432 are used: two whole records, the rest of the buffer is left.
    CHECK_EQ(lib.GetData(two), 2 * 216);
    lib.Call([&](CQZD& d) { return d.GetDataState(&state); });
    // The ring shrank by exactly the bytes returned.
    CHECK_EQ(state.ringUsed, held - 2 * 216);
}

DRIVER_TEST(unknownModelGivesNoRecords)
{
    // An amplifier whose model could not be read.
    SimulatedBus bus;
    const std::string path = drivertest::UniquePath("unread");
    auto amp = bus.Attach(path, 2);
    // Type 22 is the model read, as in the CQZD tests; unanswered it leaves Model() at 255.
    amp->SetNoReply(22);
    // The object is used directly with the bus, without a library.
    CQZD device(bus);
    device.Init(path.c_str());
    CHECK_EQ(device.Open(), 0);
    CHECK_EQ(device.RefreshModel(), -2);
    CHECK_EQ(device.Model(), 255);
    QZDChannelConfig config = Config(3);
    CHECK_EQ(device.SetDataMode(0, &config), 0);
    CHECK_EQ(device.Start(), 0);
    // Frames still reach the frame ring without a known model.
    CHECK_WITHIN(10000, device.FrameRing().Used() >= 216 * 3);
    CHECK_EQ(device.Stop(), 0);
    std::vector<uint8_t> buffer(216 * 10);
    // ReadData gives nothing for an unknown model and leaves the frames in the ring.
    CHECK_EQ(device.ReadData(buffer.data(), int(buffer.size())), 0);
    CHECK(device.FrameRing().Used() >= 216 * 3);
}

DRIVER_TEST(dataStateReportsRingAndCounters)
{
    Library lib(2);
    // Set to 12 and 300, the counters read 24 and 600 while acquiring and 0 before Start and after
    // Stop.
    lib.amp->SetDataState(12, 300);
    CHECK_EQ(lib.SetDataMode(0, Config(3)), 0);
    QZDDataState state{};
    state.recordSize = 36;
    CHECK_EQ(lib.Call([&](CQZD& d) { return d.GetDataState(&state); }), 0);
    // The reported capacity is 3 × 1024 × 1024 = 3145728 bytes.
    CHECK_EQ(state.ringCapacity, 3 * 1024 * 1024);
    CHECK_EQ(state.ringUsed, 0);
    CHECK_EQ(state.dataStateCounters[0], 0);
    CHECK_EQ(lib.Start(), 0);
    CHECK_WITHIN(10000, lib.Call([&](CQZD& d) { return d.GetDataState(&state); }) == 0
                            && state.dataStateCounters[0] == 24 && state.dataStateCounters[1] == 600);
    // Stream counters start moving once frames arrive.
    CHECK(state.streamCounters[0] > 0);
    struct Case { const char* name; int32_t size; int result; };
    // Sizes 5 and 20 give -2, sizes 4 and below -3, and 36 gives 0.
    const Case cases[] = {{"twenty", 20, -2}, {"five", 5, -2}, {"four", 4, -3}, {"zero", 0, -3}, {"negative", -1, -3}};
    for (const Case& c : cases) {
        drivertest::Row row(c.name);
        QZDDataState other{};
        other.recordSize = c.size;
        CHECK_EQ(lib.Call([&](CQZD& d) { return d.GetDataState(&other); }), c.result);
    }
    CHECK_EQ(lib.Call([](CQZD& d) { return d.GetDataState(nullptr); }), -3);
    CHECK_EQ(lib.Stop(), 0);
    lib.Call([&](CQZD& d) { return d.GetDataState(&state); });
    CHECK_EQ(state.dataStateCounters[0], 0);
    CHECK_EQ(state.dataStateCounters[1], 0);
}

DRIVER_TEST(propertiesFollowTheRateCode)
{
    // One library for every case: with nothing acquiring SetDataMode may be called again and
    // again.
    Library lib(2);
    struct Case { const char* name; int mode; uint16_t rateCode; float rate; };
    const Case cases[] = {
        {"code0", 0, 0, 10000}, {"code6", 0, 6, 125}, {"fiftyKhz", 1, 255, 50000},
        {"codeOutsideTable", 0, 7, 0}, {"code255Compact", 2, 255, 0},
    };
    for (const Case& c : cases) {
        drivertest::Row row(c.name);
        CHECK_EQ(lib.SetDataMode(c.mode, Config(c.rateCode)), 0);
        float property[6] = {};
        CHECK_EQ(lib.Call([&](CQZD& d) { return d.GetProperty(property); }), 0);
        // The last four properties are the same for every mode and rate code.
        const float expected[6] = {c.rate, c.rate, 4.8828127e-8f, 2.9802325e-7f, 0.8192f, 5.0f};
        for (int k = 0; k < 6; ++k)
            CHECK_EQ(property[k], expected[k]);
    }
    CHECK_EQ(lib.Call([](CQZD& d) { return d.GetProperty(nullptr); }), -3);
}

// The amplifier refuses a configuration whose references are not in its numbering; the library
// maps every reference it may not send to 255, so its configuration is always taken.
DRIVER_TEST(unmappableReferencesAreSentAsNone)
{
    struct Case { const char* name; int mode; uint16_t reference; };
    const Case cases[] = {{"eeg48", 0, 48}, {"eeg300", 0, 300}, {"fiftyKhz8", 1, 8}, {"fiftyKhz47", 1, 47}};
    for (const Case& c : cases) {
        drivertest::Row row(c.name);
        Library lib(2);
        // Mode 1 is configured with rate code 255, mode 0 with code 3.
        QZDChannelConfig config = Config(c.mode == 1 ? 255 : 3);
        config.references[0] = c.reference;
        // Reference 2 is valid in both modes and goes out mapped, as input 7, in word 29.
        config.references[3] = 2;
        CHECK_EQ(lib.SetDataMode(c.mode, config), 0);
        // Sends the configuration without starting, so the amplifier's copy can be read back.
        CHECK_EQ(lib.Call([](CQZD& d) { return d.SendChannelConfig(); }), 0);
        const std::vector<uint16_t> sent = lib.amp->Configuration();
        CHECK_EQ(sent[0], uint16_t(c.mode));
        // 48 and 300 have no input in mode 0; in mode 1, 8 and 47 are refused as well, though mode
        // 0 would map them.
        CHECK_EQ(sent[26], uint16_t(255));
        CHECK_EQ(sent[29], uint16_t(InputOf(2, 2)));
    }
}

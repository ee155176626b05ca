/*
 * Checks the amplifier's control commands on a simulated bus: impedance reads with their
 * calibration offsets, the test signal, output and power commands, and the screen contrast with
 * its 200 ms pause. Each case opens a fresh amplifier, model 2 unless told otherwise. It compares
 * what the call returns with the packets the simulator received after a recorded count. A withheld
 * reply must give -2, after at least the reply timeout; bad arguments give -3.
 */
#include "DriverTest.h"
#include "QzdDevice.h"
#include "platform/SimulatedBus.h"

#include <chrono>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

using qzd::CQZD;
using qzd::SimulatedAmplifier;
using qzd::SimulatedBus;
using qzd::SimulatedPacket;
using qzd::SimulatedReply;

namespace {

// Marks an impedance entry without a value: no reading, a channel the model lacks, or no
// acquisition running.
constexpr int32_t kNoValue = 0x7FFFFFFF;

// One opened amplifier of a model on a simulated bus, its model read.
struct Amplifier
{
    SimulatedBus bus;
    std::shared_ptr<SimulatedAmplifier> device;
    std::unique_ptr<CQZD> qzd;

    explicit Amplifier(int model = 2)
    {
        const std::string path = drivertest::UniquePath("ctl");
        device = bus.Attach(path, model);
        qzd = std::make_unique<CQZD>(bus);
        qzd->Init(path.c_str());
        CHECK_EQ(qzd->Open(), 0);
        // The model read is the fixture's, not under test: a reply late on a loaded machine is
        // asked for again.
        int read = -2;
        // Up to five attempts; the last result must be 0.
        for (int attempt = 0; attempt < 5 && read != 0; ++attempt)
            read = qzd->RefreshModel();
        CHECK_EQ(read, 0);
    }
    // Stops any acquisition before the amplifier and the bus go away.
    ~Amplifier() { qzd->Stop(); }

    void StartAcquisition()
    {
        QZDChannelConfig config{};
        // Any valid mode 0 acquisition will do. Impedances read without one come back with no
        // values.
        config.rateCode = 3;
        CHECK_EQ(qzd->SetDataMode(0, &config), 0);
        CHECK_EQ(qzd->Start(), 0);
    }
    // The packets received since `from`.
    std::vector<SimulatedPacket> Since(size_t from) const
    {
        const auto all = device->Received();
        // from is clamped to the list size, so a count past the end yields an empty vector rather
        // than an out-of-range iterator.
        return std::vector<SimulatedPacket>(all.begin() + long(std::min(from, all.size())), all.end());
    }
};

std::vector<uint8_t> U32(uint32_t value)
{
    // Four bytes, low byte first, the layout the command payloads below are compared with: U32(2)
    // is {2, 0, 0, 0}.
    return {uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16), uint8_t(value >> 24)};
}

} // namespace

DRIVER_TEST(impedancesAreReadDuringAnAcquisition)
{
    struct Case { const char* name; int model; int bytes; int filled; };
    const Case cases[] = {
        {"model2Bytes96", 2, 96, 24},
        {"model2Bytes400", 2, 400, 48},
        {"model1Bytes400", 1, 400, 32},
        {"model0Bytes400", 0, 400, 24},
        {"model2Bytes7", 2, 7, 1},
    };
    for (const Case& c : cases) {
        drivertest::Row row(c.name);
        Amplifier amp(c.model);
        std::vector<uint32_t> words(48);
        // Channel i reads 70000 + i, so each value shows which word it came from.
        for (int i = 0; i < 48; ++i)
            words[size_t(i)] = 70000u + uint32_t(i);
        words[3] = 0xFFFFFFFFu;  // no reading
        words[4] = 0x00012345u;  // equal to its offset
        words[5] = 100u;         // below its offset
        amp.device->SetImpedanceWords(words);
        QZDCalibration calibration{};
        calibration.impedanceOffsets[0] = 500;
        calibration.impedanceOffsets[4] = 0x00012345;
        calibration.impedanceOffsets[5] = 350;
        amp.qzd->SetCalibration(calibration);
        amp.StartAcquisition();
        // 101 slots holding a marker. The largest case reads 400 bytes, which is 100 values, so
        // slot 100 must keep the marker.
        std::vector<int> values(101, 0x5A5A5A5A);
        CHECK_EQ(amp.qzd->GetImpedance(values.data(), c.bytes), 0);
        // Values written are bytes / 4, rounded down: 7 bytes give one value.
        const int n = c.bytes / 4;
        for (int i = 0; i < n; ++i) {
            int expected = kNoValue;
            if (i < c.filled) {
                // Only channels within the model get readings, and the rest of the buffer gets
                // kNoValue. Channel 0 gives 70000 - 500 = 69500. Channel 5's word 100 lies below
                // its offset 350 and gives 250, not a negative value.
                expected = i == 0 ? 70000 - 500 : i == 3 ? kNoValue : i == 4 ? 0 : i == 5 ? 250 : 70000 + i;
            }
            CHECK_EQ(values[size_t(i)], expected);
        }
        // Nothing is written beyond the buffer the caller gave.
        CHECK_EQ(values[size_t(n)], 0x5A5A5A5A);
    }
}

DRIVER_TEST(impedancesOutsideAnAcquisitionAreMissing)
{
    Amplifier amp(2);
    // The amplifier has readings, yet without Start every entry is kNoValue and the call still
    // returns 0.
    amp.device->SetImpedanceWords(std::vector<uint32_t>(48, 1234));
    std::vector<int> values(48, 0);
    CHECK_EQ(amp.qzd->GetImpedance(values.data(), 192), 0);
    for (int v : values)
        CHECK_EQ(v, kNoValue);
}

DRIVER_TEST(impedanceReplyMustArriveWhole)
{
    struct Case { const char* name; bool answer; size_t payload; };
    const Case cases[] = {{"noReply", false, 0}, {"short", true, 100}, {"empty", true, 0}};
    for (const Case& c : cases) {
        drivertest::Row row(c.name);
        Amplifier amp(2);
        if (c.answer) {
            SimulatedReply reply;
            reply.type = 55;
            reply.payload.assign(c.payload, 0x01);
            amp.device->SetReply(55, reply);
        } else {
            amp.device->SetNoReply(55);
        }
        amp.StartAcquisition();
        std::vector<int> values(48, 0);
        // A missing, short or empty impedance reply fails with -2, and the buffer is still filled
        // with kNoValue.
        CHECK_EQ(amp.qzd->GetImpedance(values.data(), 192), -2);
        for (int v : values)
            CHECK_EQ(v, kNoValue);
    }
}

DRIVER_TEST(impedanceArgumentsAreCheckedAfterTheCommand)
{
    Amplifier amp(2);
    const size_t before = amp.device->Received().size();
    // Both bad calls send the impedance command, type 55, before refusing with -3. The 3-byte
    // buffer is too small for one value and is left as it was.
    CHECK_EQ(amp.qzd->GetImpedance(nullptr, 192), -3);
    int one = 0;
    CHECK_EQ(amp.qzd->GetImpedance(&one, 3), -3);
    CHECK_EQ(one, 0);
    const auto sent = amp.Since(before);
    CHECK_EQ(sent.size(), size_t(2));
    CHECK_EQ(sent[0].type, uint16_t(55));
}

// Each function's command, payload and reply; every one without its reply answers -2.
DRIVER_TEST(commandsCarryTheirPayloads)
{
    // call runs one control function, command is the packet type it must send, and payload is the
    // bytes that packet must carry.
    struct Case { const char* name; int (*call)(CQZD&); uint16_t command; std::vector<uint8_t> payload; };
    // SetOut sends 1 or 0 depending only on the low byte: 256 sends 0 and -1 sends 1. PowerSupply
    // chooses type 84 or 85 by the low 16 bits alone.
    const Case cases[] = {
        {"startImpedance", [](CQZD& d) { return d.StartImpedance(); }, 4, {}},
        {"stopImpedance", [](CQZD& d) { return d.StopImpedance(); }, 5, {}},
        {"startTest0", [](CQZD& d) { return d.StartTest(0); }, 6, U32(0)},
        {"startTest2", [](CQZD& d) { return d.StartTest(2); }, 6, U32(2)},
        {"stopTest", [](CQZD& d) { return d.StopTest(); }, 7, {}},
        {"outOn", [](CQZD& d) { return d.SetOut(1); }, 17, U32(1)},
        {"outLowByteZero", [](CQZD& d) { return d.SetOut(256); }, 17, U32(0)},
        {"outNegative", [](CQZD& d) { return d.SetOut(-1); }, 17, U32(1)},
        {"powerOn", [](CQZD& d) { return d.PowerSupply(1); }, 84, {}},
        {"powerLow16Zero", [](CQZD& d) { return d.PowerSupply(0x10000); }, 85, {}},
        {"powerOff", [](CQZD& d) { return d.PowerSupply(0); }, 85, {}},
    };
    for (const Case& c : cases) {
        drivertest::Row row(c.name);
        Amplifier amp(2);
        const size_t before = amp.device->Received().size();
        CHECK_EQ(c.call(*amp.qzd), 0);
        const auto sent = amp.Since(before);
        CHECK_EQ(sent.size(), size_t(1));
        CHECK_EQ(sent[0].type, c.command);
        CHECK(sent[0].payload == c.payload);
        // The same call with its reply withheld must wait at least kReplyTimeoutMs and then return
        // -2.
        amp.device->SetNoReply(c.command);
        const auto started = std::chrono::steady_clock::now();
        CHECK_EQ(c.call(*amp.qzd), -2);
        CHECK(std::chrono::steady_clock::now() - started >= std::chrono::milliseconds(CQZD::kReplyTimeoutMs));
    }
}

DRIVER_TEST(refusedWithoutAPacket)
{
    struct Case { const char* name; int dataMode; int (*call)(CQZD&); int result; };
    // Test kinds 3 and -1 give -3, while kinds 0 and 2 pass above. Data mode 1 refuses the test
    // and impedance with -2. Display mode 0 refuses contrast with -2, and display mode 2 is
    // refused with -3.
    const Case cases[] = {
        {"testKind3", 0, [](CQZD& d) { return d.StartTest(3); }, -3},
        {"testKindNegative", 0, [](CQZD& d) { return d.StartTest(-1); }, -3},
        {"testIn50kHzMode", 1, [](CQZD& d) { return d.StartTest(0); }, -2},
        {"impedanceIn50kHzMode", 1, [](CQZD& d) { return d.StartImpedance(); }, -2},
        {"contrastInAutomaticDisplay", 0, [](CQZD& d) { return d.SetContrast(10); }, -2},
        {"getContrastInAutomaticDisplay", 0, [](CQZD& d) { int v = 0; return d.GetContrast(&v); }, -2},
        {"displayMode2", 0, [](CQZD& d) { return d.SetDisplayMode(2); }, -3},
    };
    for (const Case& c : cases) {
        drivertest::Row row(c.name);
        Amplifier amp(2);
        QZDChannelConfig config{};
        CHECK_EQ(amp.qzd->SetDataMode(c.dataMode, &config), 0);
        const size_t before = amp.device->Received().size();
        CHECK_EQ(c.call(*amp.qzd), c.result);
        // No case may send anything: each is refused before a packet goes out.
        CHECK(amp.Since(before).empty());
    }
}

DRIVER_TEST(contrastInTheApplicationDisplayMode)
{
    Amplifier amp(2);
    CHECK_EQ(amp.qzd->SetDisplayMode(1), 0);
    int contrast = -1;
    CHECK_EQ(amp.qzd->GetContrast(&contrast), 0);
    CHECK_EQ(contrast, 128);
    // A null destination still gives 0, as long as the reply arrives.
    CHECK_EQ(amp.qzd->GetContrast(nullptr), 0);
    const size_t before = amp.device->Received().size();
    // SetContrast sends type 19 with the value in two bytes, low byte first. GetContrast depends
    // on a type 21 reply, as the withheld reply below shows.
    CHECK_EQ(amp.qzd->SetContrast(200), 0);
    const auto sent = amp.Since(before);
    CHECK_EQ(sent.size(), size_t(1));
    CHECK_EQ(sent[0].type, uint16_t(19));
    CHECK(sent[0].payload == std::vector<uint8_t>({200, 0}));
    amp.device->SetNoReply(21);
    CHECK_EQ(amp.qzd->GetContrast(&contrast), -2);
    // A value reply without its two bytes is no answer.
    SimulatedReply shortReply;
    shortReply.type = 21;
    shortReply.payload = {};
    amp.device->SetReply(21, shortReply);
    contrast = -1;
    CHECK_EQ(amp.qzd->GetContrast(&contrast), -2);
    CHECK_EQ(contrast, -1);
}

// The screen takes one change per 200 ms: a second one within that time is refused without a
// packet, also after a refused value. Timed from the first call's return, so that a loaded
// machine that stalls between the calls only makes a round repeat.
DRIVER_TEST(contrastWaits200MsAfterTheLastChange)
{
    // The 256 round checks that a value refused with -3 still starts the pause.
    for (int value : {50, 256}) {
        drivertest::Row row(value == 50 ? "afterAChange" : "afterARefusedValue");
        Amplifier amp(2);
        CHECK_EQ(amp.qzd->SetDisplayMode(1), 0);
        bool checked = false;
        for (int round = 0; round < 20 && !checked; ++round) {
            // Waiting 250 ms before each round lets the previous round's change expire, so the
            // round's first call is accepted.
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
            CHECK_EQ(amp.qzd->SetContrast(value), value > 255 ? -3 : 0);
            const auto changed = std::chrono::steady_clock::now();
            const size_t before = amp.device->Received().size();
            const int second = amp.qzd->SetContrast(60);
            // Only a second call that returned within 150 ms, well inside the 200 ms pause, is
            // judged. Otherwise the round repeats, up to 20 times.
            if (std::chrono::steady_clock::now() - changed < std::chrono::milliseconds(150)) {
                CHECK_EQ(second, -2);
                CHECK(amp.Since(before).empty());
                checked = true;
            }
        }
        CHECK(checked);
        // Once 200 ms have passed, the contrast goes out again.
        CHECK_WITHIN(2000, amp.qzd->SetContrast(70) == 0);
    }
}

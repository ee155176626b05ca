/*
 * Checks the sample decoding functions on payloads built by local helpers in the amplifier's wire
 * formats: 32-bit words sent as two little-endian halves with the high half first, and 24-bit
 * big-endian samples. DecodeEegFrame and Decode50kHzFrame turn a payload plus a DecodeSetup (rate
 * code, model, channel and reference lists, optional calibration) into frame words, updating a
 * CounterState that persists across calls. The tests cover rejecting out-of-range values with
 * kNoValue, subtracting channel offsets and adding reference offsets, reordering inputs by model,
 * counters measured from the first frame, and refusing short payloads. WriteRecord and RecordBytes
 * then lay frames out per data mode and model, and MapChannelConfig translates channel
 * configurations.
 */
#include "DriverTest.h"
#include "ModelTables.h"
#include "SampleDecoder.h"

#include <cstring>
#include <vector>

using namespace qzd;

namespace {

using Bytes = std::vector<uint8_t>;

// Low byte first: 0x1234 becomes 0x34, 0x12.
void PutU16(Bytes& out, uint16_t value)
{
    out.push_back(uint8_t(value));
    out.push_back(uint8_t(value >> 8));
}

// A 32-bit word as the amplifier sends it: two little-endian halves, the high one first.
void PutHalves(Bytes& out, uint32_t value)
{
    // 0x00AB0001 becomes the bytes 0xAB, 0x00, 0x01, 0x00.
    PutU16(out, uint16_t(value >> 16));
    PutU16(out, uint16_t(value));
}

// Three bytes, most significant first, with the top byte dropped: -5 (0xFFFFFFFB) becomes 0xFF,
// 0xFF, 0xFB.
void PutBig24(Bytes& out, int32_t value)
{
    out.push_back(uint8_t(uint32_t(value) >> 16));
    out.push_back(uint8_t(uint32_t(value) >> 8));
    out.push_back(uint8_t(value));
}

// 52 input words plus status and counter make 54 words of 4 bytes, 216 bytes; inputs not given are
// sent as 0.
Bytes Frame32(const std::vector<int32_t>& inputs, uint32_t status, uint32_t counter)
{
    Bytes payload;
    for (int k = 0; k < 52; ++k)
        PutHalves(payload, uint32_t(k < int(inputs.size()) ? inputs[size_t(k)] : 0));
    PutHalves(payload, status);
    PutHalves(payload, counter);
    return payload;
}

// Three bytes per sample plus 8 for status and counter: 16 samples give 56 bytes, 24 give 80.
Bytes Packet24(const std::vector<int32_t>& samples, uint32_t status, uint32_t counter)
{
    Bytes payload;
    for (int32_t v : samples)
        PutBig24(payload, v);
    PutHalves(payload, status);
    PutHalves(payload, counter);
    return payload;
}

// The amplifier input behind channel j: inputs come in groups of eight wired 2, 1, 8, 7, 3, 4, 5,
// 6; the 48-channel models take their groups in the order 0, 1, 2, 4, 5, 3.
int InputOf(int model, int j)
{
    // within[j % 8] is the zero-based input in the group, so channel 0 reads input 1. For model 2,
    // channel 27 is in group groups48[3] = 4 at position within[3] = 6, so it reads input 38.
    static const int within[8] = {1, 0, 7, 6, 2, 3, 4, 5};
    static const int groups48[6] = {0, 1, 2, 4, 5, 3};
    // Only models 2 and 3 permute the groups; any other model uses j / 8 directly. For models 2
    // and 3, j must stay below 48.
    const int group = (model == 2 || model == 3) ? groups48[j / 8] : j / 8;
    return group * 8 + within[j % 8];
}

DecodeSetup Setup(int rateCode, int model)
{
    // Channels 0 to 23 in order with no references; tests that need offsets set calibration
    // themselves.
    DecodeSetup setup;
    setup.rateCode = rateCode;
    setup.model = model;
    for (int i = 0; i < 24; ++i) {
        setup.channels[i] = uint16_t(i);
        setup.references[i] = kNoReference;
    }
    return setup;
}

} // namespace

DRIVER_TEST(ratesAndLayoutsFollowTheRateCode)
{
    // A code outside the table has no rate, except in the 50 kHz mode.
    CHECK_EQ(models::SamplingRate(0, 7), 0.0f);
    CHECK_EQ(models::SamplingRate(3, 255), 0.0f);
    CHECK_EQ(models::SamplingRate(1, 255), 50000.0f);
    // 56 = 16 samples × 3 + 8 and 80 = 24 × 3 + 8; every other code, including 255, takes the
    // 216-byte 32-bit layout.
    CHECK_EQ(EegPayloadSize(0), 56);
    CHECK_EQ(EegPayloadSize(1), 80);
    for (int code : {2, 3, 6, 7, 255})
        CHECK_EQ(EegPayloadSize(code), 216);
}

DRIVER_TEST(samples24KeepTheirRangeAndOffsets)
{
    // The kept range runs from -8385497 to +8385496, so a sample one beyond either end, or the
    // full 24-bit maximum, becomes kNoValue. With a value of zero the result is 0 - 100 + 30 =
    // -70.
    struct Case { const char* name; int32_t sample; int32_t expected; };
    // Channel 5 has offset 100, reference 7 has offset 30: a sample in range gives v - 100 + 30.
    const Case cases[] = {
        {"largestPassing", 8385496, 8385496 - 70},
        {"firstTooLarge", 8385497, kNoValue},
        {"largest24Bit", 0x7FFFFF, kNoValue},
        {"smallestPassing", -8385497, -8385497 - 70},
        {"firstTooSmall", -8385498, kNoValue},
        {"zero", 0, -70},
    };
    QZDCalibration calibration{};
    calibration.channelOffsets[5] = 100;
    calibration.channelOffsets[7] = 30;
    for (const Case& c : cases) {
        drivertest::Row row(c.name);
        // Rate code 1 takes an 80-byte packet of 24 samples, here on model 2.
        DecodeSetup setup = Setup(1, 2);
        setup.channels[0] = 5;
        setup.references[0] = 7;
        setup.calibration = &calibration;
        std::vector<int32_t> samples(24, 0);
        samples[0] = c.sample;
        CounterState counters;
        int32_t out[kFrameWords];
        CHECK(DecodeEegFrame(Packet24(samples, 0, 0).data(), 80, setup, counters, out));
        CHECK_EQ(out[0], c.expected);
        // Channels 1 to 23 have no offsets.
        CHECK_EQ(out[1], 0);
        // A 24-bit packet carries only 24 channels, so every word from 24 up to the status is
        // kNoValue.
        for (int k = 24; k < 52; ++k)
            CHECK_EQ(out[k], kNoValue);
    }
}

DRIVER_TEST(samples24AtRateCodeZeroFillSixteenWords)
{
    std::vector<int32_t> samples;
    for (int i = 0; i < 16; ++i)
        samples.push_back(-1000 * i);
    DecodeSetup setup = Setup(0, 2);
    CounterState counters;
    int32_t out[kFrameWords];
    CHECK(DecodeEegFrame(Packet24(samples, 0x01020304, 77).data(), 56, setup, counters, out));
    for (int i = 0; i < 16; ++i)
        CHECK_EQ(out[i], -1000 * i);
    for (int k = 16; k < 52; ++k)
        CHECK_EQ(out[k], kNoValue);
    // The status word passes through unchanged, and the counter reads 0 because the first frame's
    // counter of 77 becomes the starting point.
    CHECK_EQ(out[52], 0x01020304);
    CHECK_EQ(out[53], 0);
}

DRIVER_TEST(offsetsOnlyForNumbersThatHaveOne)
{
    // Offset of channel number c is c + 1, so each expected value below can be traced to the
    // numbers involved.
    QZDCalibration calibration{};
    for (int k = 0; k < 48; ++k)
        calibration.channelOffsets[k] = 1 + k;
    struct Case { const char* name; uint16_t channel; uint16_t reference; int32_t expected; };
    // The channel offset is subtracted and the reference offset added: 1000 - (2 + 1) + (4 + 1) =
    // 1002. Numbers from 48 up have no offset, so a channel of 48 or 65535 leaves 1000 and a
    // reference of 300 adds nothing.
    const Case cases[] = {
        {"channelAndReference", 2, 4, 1000 - 3 + 5},
        {"noReference", 47, 255, 1000 - 48},
        {"channelBeyondTable", 48, 255, 1000},
        {"largeChannel", 65535, 255, 1000},
        {"referenceBeyondTable", 0, 300, 1000 - 1},
    };
    for (const Case& c : cases) {
        drivertest::Row row(c.name);
        // Both 24-bit layouts, 16 samples at code 0 and 24 at code 1, must apply the same
        // correction.
        for (int rateCode : {0, 1}) {
            DecodeSetup setup = Setup(rateCode, 2);
            setup.channels[3] = c.channel;
            setup.references[3] = c.reference;
            setup.calibration = &calibration;
            std::vector<int32_t> samples(rateCode == 0 ? 16 : 24, 1000);
            CounterState counters;
            int32_t out[kFrameWords];
            CHECK(DecodeEegFrame(Packet24(samples, 0, 0).data(), EegPayloadSize(rateCode), setup, counters, out));
            CHECK_EQ(out[3], c.expected);
        }
        // The 50 kHz mode corrects its four inputs the same way.
        DecodeSetup setup = Setup(255, 2);
        setup.channels[3] = c.channel;
        setup.references[3] = c.reference;
        setup.calibration = &calibration;
        Bytes payload;
        // Sixteen groups of four 24-bit samples, a counter byte and a status byte, then two 16-bit
        // words: 16 × 14 + 4 = 228 bytes.
        for (int g = 0; g < 16; ++g) {
            for (int k = 0; k < 4; ++k)
                PutBig24(payload, 1000);
            payload.push_back(uint8_t(g + 1));
            payload.push_back(0);
        }
        PutU16(payload, 0);
        PutU16(payload, 0);
        CounterState counters;
        // records[g] holds group g's four samples, then its status at index 4 and its counter at
        // index 5.
        int32_t records[k50kHzGroups][k50kHzWords];
        CHECK(Decode50kHzFrame(payload.data(), int(payload.size()), setup, counters, records));
        CHECK_EQ(records[0][3], c.expected);
    }
}

DRIVER_TEST(frames32AreReorderedByModel)
{
    std::vector<int32_t> inputs;
    // Input k carries 1000 + k, so each output value names the input that fed it.
    for (int k = 0; k < 52; ++k)
        inputs.push_back(1000 + k);
    struct Case { const char* name; int model; int channels; };
    const Case cases[] = {
        {"model0", 0, 24}, {"model1", 1, 32}, {"model2", 2, 48}, {"model3", 3, 48}, {"unknownAsModel0", 255, 24},
    };
    for (const Case& c : cases) {
        drivertest::Row row(c.name);
        // Codes 2, 3 and 6 all use the 216-byte layout and must reorder alike.
        for (int rateCode : {2, 3, 6}) {
            DecodeSetup setup = Setup(rateCode, c.model);
            CounterState counters;
            int32_t out[kFrameWords];
            CHECK(DecodeEegFrame(Frame32(inputs, 0x00AB0001, 5).data(), 216, setup, counters, out));
            for (int j = 0; j < 48; ++j)
                CHECK_EQ(out[j], j < c.channels ? 1000 + InputOf(c.model == 255 ? 0 : c.model, j) : kNoValue);
            // Words 48 to 51 keep their input order on every model.
            for (int k = 48; k < 52; ++k)
                CHECK_EQ(out[k], 1000 + k);
            CHECK_EQ(out[52], 0x00AB0001);
        }
    }
}

DRIVER_TEST(frames32MarkOutOfRangeWords)
{
    struct Case { const char* name; int32_t value; int32_t expected; };
    // 32-bit words keep -0x7FFFFF to 0x7FFFFE; both 24-bit extremes and any wider value become
    // kNoValue.
    const Case cases[] = {
        {"largest24Bit", 0x7FFFFF, kNoValue},
        {"belowLargest", 0x7FFFFE, 0x7FFFFE},
        {"smallest24Bit", -0x800000, kNoValue},
        {"aboveSmallest", -0x7FFFFF, -0x7FFFFF},
        {"wideValue", 0x12345678, kNoValue},
    };
    QZDCalibration calibration{};
    calibration.channelOffsets[0] = 10;
    // auxOffsets[1] belongs to frame word 49, the second of the words from 48 up.
    calibration.auxOffsets[1] = 20;
    for (const Case& c : cases) {
        drivertest::Row row(c.name);
        std::vector<int32_t> inputs(52, 0);
        inputs[1] = c.value;   // channel 0 on every model
        inputs[49] = c.value;  // auxiliary 2
        DecodeSetup setup = Setup(3, 2);
        setup.calibration = &calibration;
        CounterState counters;
        int32_t out[kFrameWords];
        CHECK(DecodeEegFrame(Frame32(inputs, 0, 0).data(), 216, setup, counters, out));
        // Offsets are taken from values, never from the no-value mark.
        CHECK_EQ(out[0], c.expected == kNoValue ? kNoValue : c.expected - 10);
        CHECK_EQ(out[49], c.expected == kNoValue ? kNoValue : c.expected - 20);
        // Channel 1 reads input 0, which is zero, so its result is just minus its zero offset.
        CHECK_EQ(out[1], -calibration.channelOffsets[1]);
    }
}

DRIVER_TEST(countersStartAtTheFirstFrame)
{
    DecodeSetup setup = Setup(3, 2);
    CounterState counters;
    int32_t out[kFrameWords];
    // The first counter becomes the sentinel and later frames report the distance from it:
    // 0x00013005 - 0x00012FFF = 6.
    const uint32_t counts[] = {0x00012FFF, 0x00013000, 0x00013001, 0x00013005};
    const int32_t expected[] = {0, 1, 2, 6};
    for (int i = 0; i < 4; ++i) {
        CHECK(DecodeEegFrame(Frame32({}, 0, counts[i]).data(), 216, setup, counters, out));
        CHECK_EQ(out[53], expected[i]);
        CHECK_EQ(counters.last, expected[i]);
    }
    CHECK_EQ(counters.sentinel, int32_t(0x00012FFF));
}

DRIVER_TEST(shortPayloadsAreDropped)
{
    // Sizes one byte short, sizes of another layout (56 or 80 where more is needed), an unknown
    // rate code 9, a 50 kHz payload of 227 bytes against 228, and an empty payload.
    struct Case { const char* name; int rateCode; int size; bool fiftyKhz; };
    const Case cases[] = {
        {"rate0", 0, 55, false}, {"rate1", 1, 79, false}, {"rate1As56", 1, 56, false},
        {"rate3", 3, 215, false}, {"rate3As80", 3, 80, false}, {"unknownRate", 9, 56, false},
        {"fiftyKhz", 255, 227, true}, {"empty", 0, 0, false},
    };
    for (const Case& c : cases) {
        drivertest::Row row(c.name);
        // The bytes behind the payload are a valid frame, so a decode from them would succeed.
        Bytes memory(300, 0x11);
        DecodeSetup setup = Setup(c.rateCode, 2);
        CounterState counters;
        // last preset to 42 and out filled with 0x5C, so any write made by a refused decode shows
        // up.
        counters.last = 42;
        int32_t out[kFrameWords];
        std::memset(out, 0x5C, sizeof out);
        int32_t records[k50kHzGroups][k50kHzWords];
        const bool decoded = c.fiftyKhz ? Decode50kHzFrame(memory.data(), c.size, setup, counters, records)
                                        : DecodeEegFrame(memory.data(), c.size, setup, counters, out);
        CHECK(!decoded);
        CHECK_EQ(counters.last, 42);
        // A refused payload must not set the sentinel, so the next good frame still becomes the
        // counting start.
        CHECK_EQ(counters.sentinel, kNoFrameYet);
        CHECK_EQ(out[0], int32_t(0x5C5C5C5C));
    }
}

DRIVER_TEST(fiftyKhzCounterRisesAcrossTheByteWrap)
{
    DecodeSetup setup = Setup(255, 2);
    setup.channels[0] = 1;
    CounterState counters;
    int32_t records[k50kHzGroups][k50kHzWords];
    // The counter byte starts at 250 and wraps past 255 within the first packet, yet records[g][5]
    // must keep rising 0, 1, 2 through all 48 groups.
    uint8_t counterByte = 250;
    std::vector<int32_t> seen;
    for (int packet = 0; packet < 3; ++packet) {
        Bytes payload;
        for (int g = 0; g < 16; ++g) {
            // Groups 3 and 4 carry the 24-bit extremes, which come out as kNoValue.
            PutBig24(payload, g == 3 ? 0x7FFFFF : g == 4 ? -0x800000 : -5 * g);
            PutBig24(payload, 1);
            PutBig24(payload, 2);
            PutBig24(payload, 3);
            payload.push_back(counterByte++);
            payload.push_back(uint8_t(0x40 + g));
        }
        // Group g's status is (bit g of A + 2 × bit g of B) × 256 plus its status byte: group 0
        // gets 1, group 2 gets 3, group 15 gets 2.
        PutU16(payload, 0x0005);  // A: bits of groups 0 and 2
        PutU16(payload, 0x8004);  // B: bits of groups 2 and 15
        CHECK(Decode50kHzFrame(payload.data(), int(payload.size()), setup, counters, records));
        for (int g = 0; g < 16; ++g) {
            seen.push_back(records[g][5]);
            const int expectedStatus = (g == 0 ? 1 : g == 2 ? 3 : g == 15 ? 2 : 0) * 256 + 0x40 + g;
            CHECK_EQ(records[g][4], expectedStatus);
            CHECK_EQ(records[g][0], g == 3 || g == 4 ? kNoValue : -5 * g);
            CHECK_EQ(records[g][3], 3);
        }
    }
    for (size_t i = 0; i < seen.size(); ++i)
        CHECK_EQ(seen[i], int32_t(i));
    CHECK_EQ(counters.last, int32_t(seen.size() - 1));
}

DRIVER_TEST(recordsHaveTheirLayoutByModeAndModel)
{
    int32_t frame[kFrameWords];
    for (int k = 0; k < kFrameWords; ++k)
        frame[k] = 100 + k;
    // One-based frame word positions in compact record order; each compact record is frame[s - 1]
    // for every listed s, then a 0 word.
    const int r24[24] = {1, 2, 4, 6, 9, 11, 15, 17, 21, 23, 13, 19, 3, 7, 8, 12, 14, 18, 5, 10, 16, 20, 24, 22};
    const int r40[40] = {1,  3,  5,  7,  15, 17, 26, 28, 37, 39, 24, 30, 4,  8,  14, 18, 25, 29, 6,  16,
                         27, 36, 40, 42, 10, 12, 20, 22, 9,  13, 19, 23, 11, 21, 38, 44, 46, 47, 48, 41};
    struct Case { const char* name; int mode; int model; std::vector<int32_t> words; };
    auto range = [](int from, int to) { std::vector<int32_t> w; for (int k = from; k <= to; ++k) w.push_back(100 + k); return w; };
    auto join = [](std::vector<std::vector<int32_t>> parts) { std::vector<int32_t> w; for (auto& p : parts) w.insert(w.end(), p.begin(), p.end()); return w; };
    std::vector<int32_t> compact24, compact40;
    for (int s : r24) compact24.push_back(100 + s - 1);
    compact24.push_back(0);
    for (int s : r40) compact40.push_back(100 + s - 1);
    compact40.push_back(0);
    const Case cases[] = {
        {"fiftyKhz", 1, 255, range(0, 5)},
        {"compactModel0", 2, 0, compact24},
        {"compactModel1", 2, 1, compact24},
        {"compactModel2", 2, 2, compact40},
        {"compactModel3", 2, 3, compact40},
        {"eegModel0", 0, 0, join({range(0, 23), range(52, 53)})},
        {"eegModel1", 0, 1, join({range(0, 31), range(48, 53)})},
        {"eegModel2", 0, 2, range(0, 53)},
        {"undecodedModel3", 3, 3, range(0, 53)},
        {"undecodedModel1", 3, 1, join({range(0, 31), range(48, 53)})},
    };
    for (const Case& c : cases) {
        drivertest::Row row(c.name);
        // Four bytes per word: 25 compact words for models 0 and 1 give 100 bytes, and the six 50
        // kHz words give 24.
        CHECK_EQ(models::RecordBytes(c.mode, c.model), int(c.words.size() * 4));
        // The 0xEE fill shows any byte WriteRecord writes past the record's end.
        Bytes out(220, 0xEE);
        WriteRecord(c.mode, c.model, frame, out.data());
        for (size_t w = 0; w < c.words.size(); ++w) {
            const uint8_t* at = out.data() + 4 * w;
            CHECK_EQ(int32_t(uint32_t(at[0]) | uint32_t(at[1]) << 8 | uint32_t(at[2]) << 16 | uint32_t(at[3]) << 24),
                     c.words[w]);
        }
        CHECK_EQ(out[c.words.size() * 4], uint8_t(0xEE));
    }
    // An unknown model has no record in modes 0, 2 and 3, but mode 1 keeps its 24 bytes.
    for (int mode : {0, 2, 3})
        CHECK_EQ(models::RecordBytes(mode, 255), 0);
    CHECK_EQ(models::RecordBytes(1, 255), 24);
}

DRIVER_TEST(channelConfigIsMappedByDataMode)
{
    // Word 0 is the data mode, word 1 the rate code, words 2 to 25 the channels and words 26 to 49
    // the references.
    uint16_t payload[50] = {};
    payload[1] = 3;
    for (int i = 0; i < 24; ++i) {
        payload[2 + i] = uint16_t(i * 2);   // 0, 2, ..., 46
        // References 47 down to 28 for the first 20 slots, then 48, then 255.
        payload[26 + i] = uint16_t(i < 20 ? 47 - i : i == 20 ? 48 : 255);
    }
    payload[2 + 23] = 60;  // beyond the table: sent as it is
    struct Case { const char* name; uint16_t mode; };
    for (const Case& c : {Case{"eeg", 0}, Case{"fiftyKhz", 1}, Case{"compact", 2}, Case{"undecoded", 3}}) {
        drivertest::Row row(c.name);
        payload[0] = c.mode;
        uint8_t out[100];
        MapChannelConfig(payload, out);
        auto word = [&](int k) { return int(out[2 * k] | (out[2 * k + 1] << 8)); };
        CHECK_EQ(word(0), int(c.mode));
        CHECK_EQ(word(1), 3);
        // Mode 0 maps all 24 pairs with a limit of 48, mode 1 only the first four with a limit of
        // 8, and other modes none. Channels at or above the limit pass unchanged, while such
        // references become 255.
        const int mapped = c.mode == 0 ? 24 : c.mode == 1 ? 4 : 0;
        const int limit = c.mode == 0 ? 48 : 8;
        for (int i = 0; i < 24; ++i) {
            const int channel = payload[2 + i];
            const int reference = payload[26 + i];
            if (i < mapped) {
                CHECK_EQ(word(2 + i), channel < limit ? InputOf(2, channel) : channel);
                CHECK_EQ(word(26 + i), reference < limit ? InputOf(2, reference) : 255);
            } else {
                CHECK_EQ(word(2 + i), channel);
                CHECK_EQ(word(26 + i), reference);
            }
        }
    }
}

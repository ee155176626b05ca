/*
 * Decodes the amplifier's packet payloads into records of 32-bit words and packs those records
 * into the byte layouts of the data modes. Both frame decoders mark out-of-range samples as
 * kNoValue and subtract calibration offsets taken from DecodeSetup. They also turn the frame
 * counter into a count relative to the first frame, through a CounterState the caller keeps across
 * the frames of one acquisition. WriteRecord then writes a decoded frame as little-endian words
 * for the ring. MapChannelConfig renumbers a configuration payload into the amplifier's numbering.
 */
#include "SampleDecoder.h"

#include "ModelTables.h"

#include <cstring>

namespace qzd {

namespace {

uint16_t GetU16(const uint8_t* at)
{
    // Little-endian: bytes 0x34 0x12 give 0x1234.
    return uint16_t(at[0] | (at[1] << 8));
}

// A 32-bit word sent as two little-endian halves, the high one first.
int32_t GetHalves(const uint8_t* at)
{
    // For example, bytes 01 00 02 00 give the high half 0x0001 and the low half 0x0002, so
    // 0x00010002.
    return int32_t((uint32_t(GetU16(at)) << 16) | GetU16(at + 2));
}

int32_t GetBig24(const uint8_t* at)
{
    const uint32_t raw = (uint32_t(at[0]) << 16) | (uint32_t(at[1]) << 8) | at[2];
    // The shift left and then arithmetically right by 8 sign-extends bit 23. Bytes FF FF FE give
    // 0xFFFFFE00 and then -2.
    return int32_t(raw << 8) >> 8;
}

void PutI32(uint8_t* at, int32_t value)
{
    const uint32_t v = uint32_t(value);
    at[0] = uint8_t(v);
    at[1] = uint8_t(v >> 8);
    at[2] = uint8_t(v >> 16);
    at[3] = uint8_t(v >> 24);
}

// Offsets and counters are device data: their sums wrap instead of overflowing.
int32_t Minus(int32_t a, int32_t b)
{
    return int32_t(uint32_t(a) - uint32_t(b));
}

int32_t Plus(int32_t a, int32_t b)
{
    return int32_t(uint32_t(a) + uint32_t(b));
}

// The channel and reference offsets of one configured input; only numbers that have an offset
// contribute, so a stray number never reads outside the table.
int32_t Corrected(int32_t v, const DecodeSetup& setup, int input)
{
    if (!setup.calibration)
        return v;
    const uint16_t channel = setup.channels[input];
    const uint16_t reference = setup.references[input];
    // Subtracting the channel's offset and adding the reference's takes out the difference of the
    // two offsets.
    if (channel < 48)
        v = Minus(v, setup.calibration->channelOffsets[channel]);
    if (reference != kNoReference && reference < 48)
        v = Plus(v, setup.calibration->channelOffsets[reference]);
    return v;
}

void DecodeSamples24(const uint8_t* bytes, int count, const DecodeSetup& setup, int32_t* words)
{
    for (int i = 0; i < count; ++i) {
        const int32_t v = GetBig24(bytes + 3 * i);
        // Samples at or past these bounds become kNoValue before any offset, so a marked sample
        // never gets one.
        words[i] = (v >= 8385497 || v <= -8385498) ? kNoValue : Corrected(v, setup, i);
    }
    // Words from count up to 51 are marked missing, so all 52 sample words are set. Words 52 and
    // 53 are left for the caller.
    for (int i = count; i < 52; ++i)
        words[i] = kNoValue;
}

int32_t Relative(int32_t count, CounterState& counters)
{
    // The first counter seen becomes the base, so the first frame reads 0. For example, a first
    // count of 1000 and then 1003 gives 0 and then 3.
    if (counters.sentinel == kNoFrameYet)
        counters.sentinel = count;
    return Minus(count, counters.sentinel);
}

} // namespace

int EegPayloadSize(int rateCode)
{
    // Code 0 is 16 samples of 3 bytes plus two 4-byte words (56). Code 1 is 24 samples (80). Any
    // other code is 54 words (216).
    return rateCode == 0 ? 56 : rateCode == 1 ? 80 : kFrameBytes;
}

bool DecodeEegFrame(const uint8_t* payload, int n, const DecodeSetup& setup, CounterState& counters,
                    int32_t out[kFrameWords])
{
    if (!payload || n < EegPayloadSize(setup.rateCode))
        return false;
    const bool samples24 = setup.rateCode == 0 || setup.rateCode == 1;
    int32_t words[kFrameWords];
    if (samples24) {
        const int count = setup.rateCode == 0 ? 16 : 24;
        DecodeSamples24(payload, count, setup, words);
        // The two words follow the samples. For code 0 they start at byte 48.
        words[52] = GetHalves(payload + 3 * count);
        words[53] = GetHalves(payload + 3 * count + 4);
    } else {
        for (int k = 0; k < kFrameWords; ++k)
            words[k] = GetHalves(payload + 4 * k);
    }
    // Runs on both layouts. Words already marked stay kNoValue, since that value is above the
    // bound.
    for (int k = 0; k < 52; ++k) {
        if (words[k] >= 0x7FFFFF || words[k] <= -0x800000)
            words[k] = kNoValue;
    }
    words[53] = Relative(words[53], counters);
    if (samples24) {
        // A 24-bit frame is copied as decoded, its offsets already applied per configured input.
        std::memcpy(out, words, sizeof words);
    } else {
        int inputs = 0;
        // The table gives, for each output position, the 1-based word it takes. inputs is how many
        // positions the model fills.
        const uint8_t* table = models::InputOrder(setup.model, &inputs);
        for (int j = 0; j < 48; ++j)
            out[j] = j < inputs ? words[table[j] - 1] : kNoValue;
        for (int k = 48; k < kFrameWords; ++k)
            out[k] = words[k];
        if (setup.calibration) {
            for (int j = 0; j < 48; ++j) {
                // Offsets here go by output position j, not by configured input as in the 24-bit
                // path.
                if (out[j] != kNoValue)
                    out[j] = Minus(out[j], setup.calibration->channelOffsets[j]);
            }
            // A missing auxiliary value stays marked as missing.
            for (int a = 0; a < 4; ++a) {
                if (out[48 + a] != kNoValue)
                    out[48 + a] = Minus(out[48 + a], setup.calibration->auxOffsets[a]);
            }
        }
    }
    counters.last = out[53];
    return true;
}

bool Decode50kHzFrame(const uint8_t* payload, int n, const DecodeSetup& setup, CounterState& counters,
                      int32_t out[k50kHzGroups][k50kHzWords])
{
    if (!payload || n < k50kHzPayload)
        return false;
    // Two 16-bit masks follow the 16 groups of 14 bytes, at byte 224. Bit i of each belongs to
    // group i.
    const uint16_t a = GetU16(payload + 224);
    const uint16_t b = GetU16(payload + 226);
    for (int i = 0; i < k50kHzGroups; ++i) {
        const uint8_t* group = payload + 14 * i;
        const uint8_t counterByte = group[12];
        // A group whose counter byte is 0 steps the high part before the count is built. For
        // example, high 2 and byte 5 give 2*256+5 = 517.
        if (counterByte == 0)
            counters.high = Plus(counters.high, 1);
        const int32_t count = int32_t(uint32_t(counters.high) * 256u + counterByte);
        int32_t* record = out[i];
        for (int k = 0; k < 4; ++k) {
            const int32_t v = GetBig24(group + 3 * k);
            // Only the first four configured inputs are used for these groups.
            record[k] = (v >= 0x7FFFFF || v <= -0x800000) ? kNoValue : Corrected(v, setup, k);
        }
        // Bit i of b and bit i of a form a 2-bit value above group byte 13. For example, b bit 1,
        // a bit 0 and byte 7 give 2*256+7 = 519.
        record[4] = int32_t((((b >> i) & 1) * 2 + ((a >> i) & 1)) * 256 + group[13]);
        record[5] = Relative(count, counters);
        counters.last = record[5];
    }
    return true;
}

void WriteRecord(int dataMode, int model, const int32_t frame[kFrameWords], uint8_t* out)
{
    int w = 0;
    auto put = [&](int32_t value) { PutI32(out + 4 * w++, value); };
    if (dataMode == 1) {
        for (int k = 0; k < k50kHzWords; ++k)
            put(frame[k]);
        return;
    }
    if (dataMode == 2) {
        // Table entries are 1-based word indexes: models 0 and 1 use the 24-entry table, others
        // the 40-entry one. A 0 word ends the record.
        if (model <= 1) {
            for (uint8_t source : models::kCompact24)
                put(frame[source - 1]);
        } else {
            for (uint8_t source : models::kCompact40)
                put(frame[source - 1]);
        }
        put(0);
        return;
    }
    // Model 0 writes 24 EEG words, model 1 writes 32 and others 48. All but model 0 add words 48
    // to 51, and every record ends with words 52 and 53, so model 1 writes 38 words.
    const int eeg = model == 0 ? 24 : model == 1 ? 32 : 48;
    for (int k = 0; k < eeg; ++k)
        put(frame[k]);
    if (model != 0) {
        for (int k = 48; k < 52; ++k)
            put(frame[k]);
    }
    put(frame[52]);
    put(frame[53]);
}

void MapChannelConfig(const uint16_t payload[50], uint8_t out[100])
{
    uint16_t words[50];
    // Works on a copy, so the caller's payload is left unchanged.
    std::memcpy(words, payload, sizeof words);
    const uint16_t mode = words[0];
    // Mode 0 maps 24 inputs numbered below 48 and mode 1 maps four below 8. Any other mode maps
    // nothing and copies the payload as it is.
    const int inputs = mode == 0 ? 24 : mode == 1 ? 4 : 0;
    const uint16_t limit = mode == 0 ? 48 : 8;
    // The amplifier's numbering follows the 48-channel order on every model.
    const uint8_t* order = models::InputOrder(2, nullptr);
    for (int i = 0; i < inputs; ++i) {
        uint16_t& channel = words[2 + i];
        uint16_t& reference = words[26 + i];
        // A channel at or past the limit keeps its number, while such a reference becomes
        // kNoReference.
        if (channel < limit)
            channel = uint16_t(order[channel] - 1);
        reference = reference < limit ? uint16_t(order[reference] - 1) : uint16_t(kNoReference);
    }
    for (int k = 0; k < 50; ++k) {
        out[2 * k] = uint8_t(words[k]);
        out[2 * k + 1] = uint8_t(words[k] >> 8);
    }
}

} // namespace qzd

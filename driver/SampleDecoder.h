#pragma once

#include "QZDKTV.h"

#include <cstdint>

namespace qzd {

// The amplifier's sample frames turned into records, as plain functions of the payload bytes
// and of what the device object knows (rate code, model, configured inputs, calibration), so
// that the reader thread, the tests and the fuzzer run the same code.

constexpr int32_t kNoValue = 0x7FFFFFFF;
constexpr int32_t kNoFrameYet = 0xABCD;
constexpr int kFrameWords = 54;
constexpr int kFrameBytes = kFrameWords * 4;
constexpr int k50kHzWords = 6;
constexpr int k50kHzBytes = k50kHzWords * 4;
constexpr int k50kHzGroups = 16;
constexpr int k50kHzPayload = 228;
constexpr int kDataStatePayload = 4;
constexpr int kNoReference = 255;

// The payload a type-3 packet carries at this rate code: 56, 80 or 216 bytes.
int EegPayloadSize(int rateCode);

// What a decode needs from the device, read together under the device's lock.
struct DecodeSetup
{
    int rateCode = 0;
    int model = 255;
    uint16_t channels[24] = {};
    uint16_t references[24] = {};
    // Null when no calibration is in force.
    const QZDCalibration* calibration = nullptr;
};

// The counters one acquisition carries from frame to frame.
struct CounterState
{
    int32_t last = 0;
    int32_t high = 0;
    int32_t sentinel = kNoFrameYet;
};

// One type-3 payload into a frame record; false (nothing changed) when the payload is shorter
// than the rate code's layout.
bool DecodeEegFrame(const uint8_t* payload, int n, const DecodeSetup& setup, CounterState& counters,
                    int32_t out[kFrameWords]);
// One type-11 payload into 16 records of 6 words; false (nothing changed) when it is short.
bool Decode50kHzFrame(const uint8_t* payload, int n, const DecodeSetup& setup, CounterState& counters,
                      int32_t out[k50kHzGroups][k50kHzWords]);

// Writes the record of a ring entry for the data mode and model (models::RecordBytes): in data mode
// 1 the entry is a 50 kHz record, else a frame.
void WriteRecord(int dataMode, int model, const int32_t frame[kFrameWords], uint8_t* out);

// The 100-byte configuration payload as the amplifier gets it: words 0 to 49 of the device's
// payload with the channel and reference numbers mapped to the amplifier's numbering.
void MapChannelConfig(const uint16_t payload[50], uint8_t out[100]);

} // namespace qzd

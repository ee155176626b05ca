#pragma once

#include "QZDKTV.h"

#include <cstdint>

// What the four amplifier models differ in: channel counts, screen, channel names, the order in
// which their inputs arrive and the size of the records handed out for them. Plain tables, so
// that the decoding, the display and the exports answer from one place.
namespace qzd::models {

// The model of an amplifier whose model has not been read.
constexpr int kUnknown = 255;
constexpr int kMaxNameLength = 7;
constexpr int kUserDataSize = 1024;

// Channel counts and screen of a model; any value other than 1 to 3 answers as model 0.
int EegChannels(int model);
int AuxChannels(int model);
int ScreenWidth(int model);
int ScreenHeight(int model);
// The channels that have names: EEG, bipolar and auxiliary (24, 36 or 52).
int NamedChannels(int model);

// The capability block of a model that was read (model 0 for values other than 1 to 3).
QZDCapabilities Capabilities(int model);

// The name of a channel, or null when the model has no channel at that index.
const char* ChannelName(int model, int index);
// Whether a channel index is one of the four auxiliary channels of the model.
bool IsAuxiliary(int model, int index);

// Sampling rate of a decoding rate code in Hz; 0 for a code outside 0 to 6.
float RateOfCode(int rateCode);
constexpr float kFastModeRate = 50000.0f;
// Data mode 1 samples four channels at 50 kHz whatever the rate code says.
float SamplingRate(int dataMode, int rateCode);

// Channel properties: the value of one count and the full-scale span.
constexpr float kEegCountMicrovolts = 0.048828127f;
constexpr float kAuxCountMicrovolts = 0.29802325f;
constexpr float kEegSpanMillivolts = 819.2f;
constexpr float kAuxSpanMillivolts = 5000.0f;
// A channel's record; false (out untouched) when the model has no channel at that index.
bool ChannelProperties(int model, int dataMode, int rateCode, int index, QZDChannelProp* out);

// The number set's and filter set's descriptions.
QZDSetProp NumberSet(int model);
QZDSetProp FilterSet();

// Amplifier input order to channel order (1-based input numbers), per model: 24, 32 or 48
// entries; models other than 1 to 3 use the 24-entry table.
const uint8_t* InputOrder(int model, int* count);
// Compact records (data mode 2): record word k is frame word table[k] - 1.
extern const uint8_t kCompact24[24];
extern const uint8_t kCompact40[40];

// Bytes of one record handed out in a data mode for a model; 0 for a model outside 0 to 3 in
// modes 0, 2 and 3 (no records are produced for it) and for an unknown mode.
int RecordBytes(int dataMode, int model);

} // namespace qzd::models

/*
 * Answers every per-model question from fixed tables: channel counts, screen size, channel names,
 * rate codes, input order and record sizes. Model 1 has 32 EEG channels and models 2 and 3 have
 * 48. Any other value, including the unread value 255, answers as model 0 with 24. Capabilities
 * and ChannelProperties build their records from the smaller functions, so the counts, the names
 * and the auxiliary ranges always agree.
 */
#include "ModelTables.h"

#include <cstring>

namespace qzd::models {

namespace {

// Models 0 and 1 (model 0 uses the first 24).
const char* const kNamesA[36] = {
    "Fp1", "Fp2", "F7",  "F3",  "Fz",  "F4",  "F8",  "T3",  "C3",  "Cz",  "C4",   "T4",
    "A1",  "T5",  "P3",  "Pz",  "P4",  "T6",  "A2",  "Po3", "O1",  "Oz",  "O2",   "Po4",
    "B1+", "B1-", "B2+", "B2-", "B3+", "B3-", "B4+", "B4-", "Aux1", "Aux2", "Aux3", "Aux4"};

// Models 2 and 3.
const char* const kNamesB[52] = {
    "Fp1", "FpZ", "Fp2", "F7",  "F3",  "Fz",  "F4",  "F8",  "Ft7", "Fc3", "Fcz",  "Fc4",  "Ft8",
    "T3",  "C3",  "Cz",  "C4",  "T4",  "Tp7", "Cp3", "Cpz", "Cp4", "Tp8", "A1",   "T5",   "P3",
    "Pz",  "P4",  "T6",  "A2",  "P5",  "Po3", "Poz", "Po4", "P6",  "Po7", "O1",   "Oz",   "O2",
    "Po8", "B1+", "B1-", "B2+", "B2-", "B3+", "B3-", "B4+", "B4-", "Aux1", "Aux2", "Aux3", "Aux4"};

// Indexed by the decoding rate code, so code 3 gives 1000 Hz and code 6 gives 125 Hz; RateOfCode
// guards the index.
const float kRates[7] = {10000.0f, 5000.0f, 2000.0f, 1000.0f, 500.0f, 250.0f, 125.0f};

// Each group of eight inputs arrives as 2, 1, 8, 7, 3, 4, 5, 6 of the group.
const uint8_t kInput24[24] = {2,  1,  8,  7,  3,  4,  5,  6,  10, 9,  16, 15,
                              11, 12, 13, 14, 18, 17, 24, 23, 19, 20, 21, 22};
// A fourth group of eight follows the same pattern, so entry 24 is input 26 and entry 31 is input
// 30.
const uint8_t kInput32[32] = {2,  1,  8,  7,  3,  4,  5,  6,  10, 9,  16, 15, 11, 12, 13, 14,
                              18, 17, 24, 23, 19, 20, 21, 22, 26, 25, 32, 31, 27, 28, 29, 30};
// Groups 0, 1, 2, 4, 5, 3.
const uint8_t kInput48[48] = {2,  1,  8,  7,  3,  4,  5,  6,  10, 9,  16, 15, 11, 12, 13, 14,
                              18, 17, 24, 23, 19, 20, 21, 22, 34, 33, 40, 39, 35, 36, 37, 38,
                              42, 41, 48, 47, 43, 44, 45, 46, 26, 25, 32, 31, 27, 28, 29, 30};

// Models 2 and 3 share the 52-name table, the 48-channel counts and the larger record sizes.
bool Wide(int model)
{
    return model == 2 || model == 3;
}

} // namespace

// A permutation of frame words 1 to 24. For example, entry 2 holds 4, so record word 2 is frame
// word 3.
const uint8_t kCompact24[24] = {1, 2, 4, 6, 9, 11, 15, 17, 21, 23, 13, 19, 3, 7, 8, 12, 14, 18, 5, 10, 16, 20, 24, 22};
// Forty distinct frame words chosen from 1 to 48; words 2, 31 to 35, 43 and 45 are left out.
const uint8_t kCompact40[40] = {1,  3,  5,  7,  15, 17, 26, 28, 37, 39, 24, 30, 4,  8,  14, 18, 25, 29, 6,  16,
                                27, 36, 40, 42, 10, 12, 20, 22, 9,  13, 19, 23, 11, 21, 38, 44, 46, 47, 48, 41};

int EegChannels(int model)
{
    // Model 0 and any unknown value, 255 included, fall through to 24.
    return model == 1 ? 32 : Wide(model) ? 48 : 24;
}

int AuxChannels(int model)
{
    // Models 1 to 3 carry four auxiliary channels, and model 0 carries none.
    return model == 1 || Wide(model) ? 4 : 0;
}

int ScreenWidth(int model)
{
    // A model has a screen exactly when it has auxiliary channels, so model 0 reports 0 by 0.
    return AuxChannels(model) ? 256 : 0;
}

int ScreenHeight(int model)
{
    return AuxChannels(model) ? 64 : 0;
}

int NamedChannels(int model)
{
    // EEG plus auxiliary: 32 + 4 = 36 and 48 + 4 = 52; model 0 has 24 + 0.
    return model == 1 ? 36 : Wide(model) ? 52 : 24;
}

QZDCapabilities Capabilities(int model)
{
    // The screen fields and word2 both follow from the auxiliary count. Model 2 gives 48 EEG, 4
    // aux and a 256 by 64 screen.
    const bool screen = AuxChannels(model) != 0;
    QZDCapabilities block{};
    block.eegChannels = EegChannels(model);
    block.auxChannels = AuxChannels(model);
    block.word2 = screen ? 9 : 1;
    block.word3 = 1;
    block.screenWidth = ScreenWidth(model);
    block.screenHeight = ScreenHeight(model);
    block.userDataSize = kUserDataSize;
    return block;
}

const char* ChannelName(int model, int index)
{
    // Compared unsigned, so a negative index is out of range too.
    if (unsigned(index) >= unsigned(NamedChannels(model)))
        return nullptr;
    // The bound above equals each table's length: 52 for kNamesB, and 36 or 24 for kNamesA.
    return Wide(model) ? kNamesB[index] : kNamesA[index];
}

bool IsAuxiliary(int model, int index)
{
    // Auxiliary channels are the indices after the EEG channels, 32 to 35 or 48 to 51. Model 0 has
    // none.
    return (model == 1 && index > 31) || (Wide(model) && index > 47);
}

float RateOfCode(int rateCode)
{
    // The unsigned cast sends negative codes to the 0.0f branch as well.
    return unsigned(rateCode) < 7 ? kRates[rateCode] : 0.0f;
}

float SamplingRate(int dataMode, int rateCode)
{
    // In data mode 1 the rate code is ignored entirely.
    return dataMode == 1 ? kFastModeRate : RateOfCode(rateCode);
}

bool ChannelProperties(int model, int dataMode, int rateCode, int index, QZDChannelProp* out)
{
    const char* name = ChannelName(model, index);
    if (!name || !out)
        return false;
    // The record is zero-initialised, so copying at most size-1 bytes leaves a terminating zero.
    // The record reaches out in a single copy only after it is complete.
    const bool aux = IsAuxiliary(model, index);
    QZDChannelProp record{};
    record.kind = aux ? 1 : 0;
    record.rate = SamplingRate(dataMode, rateCode);
    record.value1000 = 1000.0f;
    record.value5or1 = aux ? 1.0f : 5.0f;
    record.value1 = 1.0f;
    record.unitMicrovolts = aux ? kAuxCountMicrovolts : kEegCountMicrovolts;
    record.spanMillivolts = aux ? kAuxSpanMillivolts : kEegSpanMillivolts;
    std::strncpy(record.name, name, sizeof record.name - 1);
    std::memcpy(out, &record, sizeof record);
    return true;
}

QZDSetProp NumberSet(int model)
{
    QZDSetProp set{};
    set.count = NamedChannels(model);
    // The set record starts zeroed, so the truncated copy stays terminated.
    std::strncpy(set.name, "Default", sizeof set.name - 1);
    return set;
}

QZDSetProp FilterSet()
{
    QZDSetProp set{};
    std::strncpy(set.name, "Filter Disable", sizeof set.name - 1);
    return set;
}

const uint8_t* InputOrder(int model, int* count)
{
    const int n = EegChannels(model);
    if (count)
        *count = n;
    // The table is chosen by EEG count, so any unknown model gets the 24-entry table; count is
    // optional.
    return n == 48 ? kInput48 : n == 32 ? kInput32 : kInput24;
}

int RecordBytes(int dataMode, int model)
{
    // Mode 1 records are 24 bytes for every model, even an unread one, because this test comes
    // before the model check.
    if (dataMode == 1)
        return 24;
    if (model < 0 || model > 3)
        return 0;
    if (dataMode == 2)
        return Wide(model) ? 164 : 100;
    if (dataMode != 0 && dataMode != 3)
        return 0;
    // Modes 0 and 3 give 104 for model 0, 152 for model 1 and 216 for models 2 and 3; mode 2 gives
    // 164 for model 3.
    return model == 0 ? 104 : model == 1 ? 152 : 216;
}

} // namespace qzd::models

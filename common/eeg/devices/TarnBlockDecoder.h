#pragma once

#include "common/eeg/devices/TarnTrailer.h"
#include "common/eeg/devices/TarnVariant.h"

#include <QList>
#include <QMap>

#include <array>

// One decoded 0.1 s Tarn data block: a sample map per sample, the electrode resistances in
// kOhm, the electrode mask and the trailer.
struct TarnBlock
{
    // Keys of the sample maps beyond the channels 1-8.
    enum Key {
        KeyElectrodeMask = 9,
        KeyTime = 10,
        KeyFirstResistance = 12, // 12-21: EEG_RX_ch1 .. EEG_RX_ch8, EEG_RX_ref, EEG_RX_N
        KeyCardiogram = 22,
        KeyPhotoplethysmogram = 23,
    };

    bool valid = false;
    int samplesPerChannel = 0;
    QList<QMap<int, double>> maps;
    std::array<double, TarnVariant::ResistanceCount> resistances{};
    int electrodeMask = 0;
    TarnTrailer trailer;
};

// Turns the bytes of one data block into samples, by the layout of the headset model.
class TarnBlockDecoder
{
public:
    // Invalid (and nothing read) unless `length` is exactly the model's block size at `rate`.
    static TarnBlock Decode(const char* block, int length, int rate, const TarnVariant& variant);

    // A signed 24-bit little-endian value.
    static qint32 Value24(const char* bytes);
};

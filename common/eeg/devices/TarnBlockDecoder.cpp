/*
 * Decodes one Tarn block whose channel samples come channel by channel, then accelerometer bytes
 * that are skipped, the resistances, the cardiogram run and then the photoplethysmogram run, with
 * the trailer in the last bytes.
 */
#include "common/eeg/devices/TarnBlockDecoder.h"

#include <cmath>

namespace {

constexpr int AccelerometerBytes = 45;
// The size of one cardio signal's run, so the photoplethysmogram starts this far after the
// cardiogram.
constexpr int CardioBytes = 3 * TarnVariant::CardioSamples;
// Resistance columns 0-7 mark their electrode in these bits of the mask when in contact.
constexpr int MaskBits[8] = {2, 3, 5, 1, 4, 8, 6, 7};
constexpr double ContactLimitKOhm = 50.0;

double truncated(double value)
{
    return std::trunc(value);
}

} // namespace

qint32 TarnBlockDecoder::Value24(const char* bytes)
{
    const auto* b = reinterpret_cast<const quint8*>(bytes);
    // Example: bytes FF FF FF give 0xFFFFFF, which is at least 0x800000, so 0x1000000 is
    // subtracted and the result is -1.
    qint32 value = b[0] | (b[1] << 8) | (b[2] << 16);
    if (value >= 0x800000)
        value -= 0x1000000;
    return value;
}

TarnBlock TarnBlockDecoder::Decode(const char* block, int length, int rate, const TarnVariant& variant)
{
    TarnBlock out;
    const int n = variant.SamplesPerBlock(rate);
    // A rejected block comes back with valid false, no maps and a zero mask.
    if (!block || n <= 0 || length != variant.BlockSize(rate))
        return out;
    out.valid = true;
    out.samplesPerChannel = n;

    const int resistanceOffset = 3 * TarnVariant::ChannelCount * n + AccelerometerBytes;
    for (int j = 0; j < TarnVariant::ResistanceCount; ++j) {
        const double raw = Value24(block + resistanceOffset + 3 * j);
        // Truncating and then dividing by 10 keeps one decimal place: 123.7 becomes 123, then
        // 12.3.
        out.resistances[j] = truncated(raw * variant.resistanceFactor) / 10;
    }
    // Only the first 8 resistance columns have mask bits, and the remaining columns set none.
    for (int j = 0; j < 8; ++j) {
        if (out.resistances[j] <= ContactLimitKOhm)
            out.electrodeMask |= 1 << MaskBits[j];
    }

    const int cardioOffset = resistanceOffset + 3 * TarnVariant::ResistanceCount;
    out.trailer = TarnTrailer::Parse(block + length - TarnTrailer::Size, TarnTrailer::Size);

    out.maps.reserve(n);
    for (int i = 0; i < n; ++i) {
        QMap<int, double> map;
        for (int ch = 0; ch < TarnVariant::ChannelCount; ++ch) {
            // Sample i of channel ch lies at 3 * (ch * n + i), because each channel's n samples
            // are contiguous.
            const double raw = Value24(block + 3 * (ch * n + i));
            map.insert(ch + 1, raw * 0.000447 / variant.channelDivisor / 1000);
        }
        map.insert(TarnBlock::KeyElectrodeMask, out.electrodeMask);
        map.insert(TarnBlock::KeyTime, out.trailer.blockTime + 2.0 * i);
        // The resistances go only into the block's first map.
        if (i == 0) {
            for (int j = 0; j < TarnVariant::ResistanceCount; ++j)
                map.insert(TarnBlock::KeyFirstResistance + j, out.resistances[j]);
        }
        // The cardio values fill only the first CardioSamples maps, even when the block holds more
        // samples.
        if (variant.hasCardioSignals && i < TarnVariant::CardioSamples) {
            const double kgr = Value24(block + cardioOffset + 3 * i);
            const double ppg = Value24(block + cardioOffset + CardioBytes + 3 * i);
            map.insert(TarnBlock::KeyCardiogram, truncated(kgr * 0.3814704541596492) / 1000);
            map.insert(TarnBlock::KeyPhotoplethysmogram, truncated(ppg * 0.447) / 10);
        }
        out.maps.append(map);
    }
    return out;
}

/*
 * Derives a model's block geometry from the sample rate and builds the two presets: the defaults
 * for the first model, and TarnMap with its own overrides.
 */
#include "common/eeg/devices/TarnVariant.h"

int TarnVariant::SamplesPerBlock(int rate) const
{
    switch (rate) {
    case 250:
        return 25;
    case 500:
        return 50;
    case 1000:
        return has1000Hz ? 100 : 0;
    default:
        return 0;
    }
}

int TarnVariant::BlockSize(int rate) const
{
    const int samples = SamplesPerBlock(rate);
    // Three bytes per sample per channel, plus the trailer. At 250 Hz the first model's block is 3
    // x 8 x 25 + 165 = 765 bytes and TarnMap's is 3 x 8 x 25 + 315 = 915.
    return samples > 0 ? 3 * ChannelCount * samples + blockTrailerBytes : 0;
}

TarnVariant TarnVariant::Tarn()
{
    return {};
}

TarnVariant TarnVariant::TarnMap()
{
    TarnVariant variant;
    variant.headerSize = 6400;
    variant.blockTrailerBytes = 315;
    variant.has1000Hz = false;
    variant.channelDivisor = 1.0;
    variant.resistanceFactor = 0.0898;
    variant.hasCardioSignals = true;
    variant.recordingId = QStringLiteral("Corvantish Tarn record v2");
    variant.timeSyncLog = "time sync (map) processed";
    variant.headerLog = "header (map) processed";
    return variant;
}

#pragma once

#include <QString>

// What tells one Tarn headset model apart from another: header and block sizes, rates,
// scale factors, the two cardio signals of the second model, the recording identification
// and the texts of its log lines. TarnDevice runs on one of these; TarnMapDevice picks its own.
struct TarnVariant
{
    int headerSize = 5888;      // the headset's BDF header, 256 + 256 per signal
    int blockTrailerBytes = 165; // block bytes after the 8 x N channel samples
    bool has1000Hz = true;
    double channelDivisor = 10.0; // ADS value x 0.000447 / divisor / 1000
    double resistanceFactor = 0.0677;
    bool hasCardioSignals = false; // the 25-sample "ADS_KGR" and "ADS_PPG" signals
    QString recordingId = QStringLiteral("Corvantish Tarn record");
    const char* timeSyncLog = "time sync processed";
    const char* headerLog = "header processed";

    static constexpr int ChannelCount = 8;
    static constexpr int ResistanceCount = 10;
    static constexpr int CardioSamples = 25;

    // Samples per channel in one 0.1 s block, 0 for a rate the model does not run.
    int SamplesPerBlock(int rate) const;
    // Block size at a rate, 0 for a rate the model does not run.
    int BlockSize(int rate) const;

    static TarnVariant Tarn();
    static TarnVariant TarnMap();
};

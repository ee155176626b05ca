#pragma once

#include <QString>

// The JSON text at the end of each Tarn data block: firmware, battery and the time of the
// block's first sample. A key that is absent (or a trailer that is no JSON object) leaves
// its has-flag clear.
struct TarnTrailer
{
    static constexpr int Size = 90;

    bool hasFirmware = false;
    QString firmware;
    bool hasBattery = false;
    int batteryPercent = 0; // 0 when the text is not a number
    double blockTime = 0.0; // 0 when absent

    // Reads at most `length` bytes and stops at the first NUL; bytes after the object are
    // ignored, so a trailer without its NUL is read within its own bytes.
    static TarnTrailer Parse(const char* data, int length);
};

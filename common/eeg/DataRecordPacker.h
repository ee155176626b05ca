#pragma once

#include <QByteArray>
#include <QtGlobal>

struct EdfChannelInfo;

// Turns sample values into the little-endian two's complement samples of a data record:
// 2 bytes in EDF, 3 in BDF. The devices' record packers use it.
class DataRecordPacker
{
public:
    enum class Format { Edf, Bdf };

    static constexpr int BytesPerSample(Format format) { return format == Format::Edf ? 2 : 3; }
    static constexpr qint32 DigitalMinimum(Format format) { return format == Format::Edf ? -32768 : -8388608; }
    static constexpr qint32 DigitalMaximum(Format format) { return format == Format::Edf ? 32767 : 8388607; }

    // A value in digital units, truncated toward zero and clamped to the file's digital
    // range; NaN becomes 0. A value out of range would otherwise wrap into a sample of the
    // opposite sign.
    static qint32 ToDigital(double value, Format format);

    // Writes the low bytes of a word as they are (status and counter words).
    static void PutWord(char* out, quint32 word, Format format);
    // Writes a value as ToDigital converts it.
    static void PutValue(char* out, double value, Format format);
    static void AppendValue(QByteArray& out, double value, Format format);

    // The physical units of one digital step of a channel table row, as a reader scales its
    // samples; limits that give no finite, non-zero step give 1.
    static double Step(const EdfChannelInfo& row);
    // Writes a physical value as the nearest whole number of steps. The half-step offset of a
    // range symmetric about zero over the asymmetric digital range stays out, so that zero
    // stays 0 and a reader still gets the value back within one step.
    static void PutPhysical(char* out, double physical, double step, Format format);
};

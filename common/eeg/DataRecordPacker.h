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

    // The linear map of one signal's header limits, as every reader applies it:
    // physical = offset + digital * step.
    struct Scaling
    {
        double step = 1.0;
        double offset = 0.0;

        // From a channel table row; limits that give no finite, non-zero step give step 1.
        static Scaling Of(const EdfChannelInfo& row);
        // The nearest digital value of a physical one: a reader gets it back within half a step.
        double Digital(double physical) const;
    };
    // Writes a physical value as the nearest sample that `scaling` maps back to it.
    static void PutPhysical(char* out, double physical, const Scaling& scaling, Format format);
};

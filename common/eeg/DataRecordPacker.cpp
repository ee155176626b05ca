/*
 * Converts values to digital samples and writes them as little-endian bytes, 2 per sample for EDF
 * and 3 for BDF. Physical values are first divided by a channel's step and rounded.
 */
#include "common/eeg/DataRecordPacker.h"

#include "common/eeg/EdfChannelInfo.h"

#include <cmath>

qint32 DataRecordPacker::ToDigital(double value, Format format)
{
    if (std::isnan(value))
        return 0;
    const qint32 low = DigitalMinimum(format);
    const qint32 high = DigitalMaximum(format);
    // Clamping keeps out-of-range values at the limits: 40000 in EDF becomes 32767.
    if (value <= low)
        return low;
    if (value >= high)
        return high;
    // The cast truncates toward zero: 2.7 gives 2 and -2.7 gives -2.
    return static_cast<qint32>(value);
}

void DataRecordPacker::PutWord(char* out, quint32 word, Format format)
{
    // Only the low bytes are written, lowest first: -1 in EDF becomes the two bytes 0xFF 0xFF.
    const int bytes = BytesPerSample(format);
    for (int i = 0; i < bytes; ++i)
        out[i] = static_cast<char>((word >> (8 * i)) & 0xFF);
}

void DataRecordPacker::PutValue(char* out, double value, Format format)
{
    PutWord(out, static_cast<quint32>(ToDigital(value, format)), format);
}

void DataRecordPacker::AppendValue(QByteArray& out, double value, Format format)
{
    // Three bytes hold a sample of either format.
    char bytes[3];
    PutValue(bytes, value, format);
    out.append(bytes, BytesPerSample(format));
}

double DataRecordPacker::Step(const EdfChannelInfo& row)
{
    const double step = (row.physicalMaximum.toDouble() - row.physicalMinimum.toDouble())
                        / (row.digitalMaximum.toDouble() - row.digitalMinimum.toDouble());
    // Equal limits would give an infinite or undefined step, which the packers divide by.
    if (step == 0.0 || !std::isfinite(step))
        return 1.0;
    return step;
}

void DataRecordPacker::PutPhysical(char* out, double physical, double step, Format format)
{
    // std::round rounds halves away from zero: 1.5 steps become 2 and -1.5 become -2.
    PutValue(out, std::round(physical / step), format);
}

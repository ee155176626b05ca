/*
 * Builds a recording header from a copy of the headset's own header. Fixed-width text fields at
 * fixed offsets are overwritten: patient and recording identification, start date and time, the
 * format text, and the eight electrode labels of the chosen montage. Each text is fitted to its
 * width by FitToWidth before it is written.
 */
#include "common/eeg/devices/TarnRecordHeader.h"

#include "common/eeg/FitToWidth.h"

#include <QStringList>

namespace {

constexpr int LabelOffset = 256;
constexpr int LabelWidth = 16;
constexpr int LabelCount = 8;

// Replaces exactly `width` bytes with `width` bytes, so the header keeps its size.
void put(QByteArray& header, int offset, int width, const QString& text)
{
    const QByteArray bytes = FitToWidth(text, width).toLatin1();
    header.replace(offset, width, bytes.constData(), width);
}

} // namespace

QStringList TarnRecordHeader::Labels(int montage)
{
    switch (montage) {
    case 0:
        return {"Po7", "O1", "Oz", "P3", "Pz", "P4", "O2", "Po8"};
    case 1:
        return {"Fp1", "Fp2", "F7", "F8", "F3", "F4", "O1", "O2"};
    case 2:
        return {"Fp1", "Fz", "C3", "C4", "F3", "F4", "Cz", "Pz"};
    default:
        return {};
    }
}

QByteArray TarnRecordHeader::Make(const QByteArray& headsetHeader, const QString& patientId,
                                  const QString& recordingId, const QDateTime& start, int montage)
{
    const QStringList labels = Labels(montage);
    // The header must reach past the eighth label, to byte 256 + 16 x 8 = 384.
    if (labels.size() != LabelCount || headsetHeader.size() < LabelOffset + LabelWidth * LabelCount)
        return {};
    QByteArray header = headsetHeader;
    put(header, 8, 80, patientId);
    put(header, 88, 80, recordingId);
    put(header, 168, 8, start.toString(QStringLiteral("dd.MM.yy")));
    put(header, 176, 8, start.toString(QStringLiteral("hh.mm.ss")));
    put(header, 192, 44, QStringLiteral("24BIT"));
    for (int k = 0; k < LabelCount; ++k)
        put(header, LabelOffset + LabelWidth * k, LabelWidth, labels.at(k));
    return header;
}

// Fitted to the 8 bytes of the field at RecordCountOffset.
QByteArray TarnRecordHeader::RecordCountField(int records)
{
    return FitToWidth(QString::number(records), RecordCountWidth).toLatin1();
}

#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

// The header of a Tarn recording: the headset's own BDF header with the patient, the
// recording identification, the start, the format text and the electrode labels of the
// montage replaced; every other byte stays as the headset sent it.
class TarnRecordHeader
{
public:
    static constexpr int MontageCount = 3;
    static constexpr int RecordCountOffset = 236;
    static constexpr int RecordCountWidth = 8;

    // Empty when the headset's header is too short to hold the fields, or the montage is unknown.
    static QByteArray Make(const QByteArray& headsetHeader, const QString& patientId,
                           const QString& recordingId, const QDateTime& start, int montage);

    // The labels of signals 1-8 in a montage (empty for an unknown one).
    static QStringList Labels(int montage);

    // The record count field's text.
    static QByteArray RecordCountField(int records);
};

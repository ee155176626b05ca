/*
 * Defines the 24-channel model: its frame kind and its channel table. In normal mode the table has
 * 27 rows: 24 electrodes, the photosensor, the counter word and annotations. In fast mode it is
 * the base class's table.
 */
#include "common/eeg/devices/QZD24Device.h"

const QZDFrameKind QZD24Device::Kind = {104, 24, 24, 124800, 53, 54, true};

QZD24Device::QZD24Device(VexoEegDevice* owner)
    : QZDModelDevice(owner, 24, Kind, QStringLiteral("Corvantish EEG QZD24 record"))
{
}

const EdfChannelInfo* QZD24Device::GetChannelsInfo(int* count)
{
    if (IsFastMode())
        return QZDDevice::GetChannelsInfo(count);
    // Built once on first use and shared by every instance. Its row order follows PackRecords: the
    // value signals, then the photosensor in the status slot, then the counter.
    static const QVector<EdfChannelInfo> table = [] {
        static const char* const labels[] = {
            "Fp1", "Fp2", "F7", "F3", "Fz", "F4", "F8", "T3", "C3", "Cz", "C4", "T4", "A1", "T5", "P3", "Pz",
            "P4", "T6", "A2", "Po3", "O1", "Oz", "O2", "Po4"};
        QVector<EdfChannelInfo> rows;
        for (const char* label : labels)
            rows.append(EegRow(QString::fromLatin1(label)));
        rows.append(PhotosensorRow());
        rows.append(WordRow(QStringLiteral("Counter")));
        rows.append(AnnotationRow(QStringLiteral("-2")));
        return rows;
    }();
    if (count)
        *count = table.size();
    return table.constData();
}

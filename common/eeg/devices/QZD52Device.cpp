/*
 * Defines the 48-electrode model: its frame kind, the channel count of 48 it passes on, and its
 * channel table. In normal mode the table has 55 rows: 48 electrodes, four auxiliary inputs,
 * status, counter and annotations. In fast mode it is the base class's table.
 */
#include "common/eeg/devices/QZD52Device.h"

const QZDFrameKind QZD52Device::Kind = {216, 48, 52, 259200, 53, 54, false};

QZD52Device::QZD52Device(VexoEegDevice* owner)
    : QZDModelDevice(owner, 48, Kind, QStringLiteral("Corvantish EEG QZD52 record"))
{
}

const EdfChannelInfo* QZD52Device::GetChannelsInfo(int* count)
{
    if (IsFastMode())
        return QZDDevice::GetChannelsInfo(count);
    static const QVector<EdfChannelInfo> table = [] {
        static const char* const labels[] = {
            "Fp1", "Fpz", "Fp2", "F7", "F3", "Fz", "F4", "F8", "Ft7", "Fc3", "Fcz", "Fc4", "Ft8", "T3", "C3",
            "Cz", "C4", "T4", "Tp7", "Cp3", "Cpz", "Cp4", "Tp8", "A1", "T5", "P3", "Pz", "P4", "T6", "A2",
            "P5", "Po3", "Poz", "Po4", "P6", "Po7", "O1", "Oz", "O2", "Po8", "B1+", "B1-", "B2+", "B2-", "B3+",
            "B3-", "B4+", "B4-"};
        QVector<EdfChannelInfo> rows;
        for (const char* label : labels)
            rows.append(EegRow(QString::fromLatin1(label)));
        // Aux1 to Aux4 follow the 48 electrodes and take the wider auxiliary span. Row j gives the
        // step for value j when records are packed, so this order must match the values' order.
        for (int i = 1; i <= 4; ++i)
            rows.append(AuxRow(QStringLiteral("Aux%1").arg(i)));
        // Status and Counter describe the two tail slots that PackRecords writes after the values.
        rows.append(WordRow(QStringLiteral("Status")));
        rows.append(WordRow(QStringLiteral("Counter")));
        rows.append(AnnotationRow(QStringLiteral("-2")));
        return rows;
    }();
    if (count)
        *count = table.size();
    return table.constData();
}

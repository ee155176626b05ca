#include "common/eeg/devices/QZD24Device.h"

const QZDFrameKind QZD24Device::Kind = {104, 24, 24, 124800, 53, 54, true};

QZD24Device::QZD24Device(VexoEegDevice* owner)
    : QZDDevice(owner, 24)
{
    m_RecordingId = QStringLiteral("Corvantish EEG QZD24 record");
}

QZD24Device::~QZD24Device()
{
    // Stopped here, while this class's buffers and flush still exist: a recording running at
    // destruction keeps its last seconds.
    Stop();
    m_RecordBuffer.clear();
    m_AverageBuffer.clear();
}

void QZD24Device::UpdateData()
{
    if (!IsBound() || !m_IsConnected || m_DeviceId == 0 || !m_IsStarted)
        return;
    if (IsFastMode())
        Poll(FastKind, m_FastRecordBuffer, m_FastAverageBuffer);
    else
        Poll(Kind, m_RecordBuffer, m_AverageBuffer);
}

void QZD24Device::SetDefaultEdfData()
{
    QZDDevice::SetDefaultEdfData();
}

const EdfChannelInfo* QZD24Device::GetChannelsInfo(int* count)
{
    if (IsFastMode())
        return QZDDevice::GetChannelsInfo(count);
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

void QZD24Device::FlushRecord()
{
    if (IsFastMode())
        FlushBuffer(FastKind, m_FastRecordBuffer);
    else
        FlushBuffer(Kind, m_RecordBuffer);
    m_BdfWriter.Close();
}

void QZD24Device::ClearBuffers()
{
    QZDDevice::ClearBuffers();
    m_RecordBuffer.clear();
    m_AverageBuffer.clear();
}

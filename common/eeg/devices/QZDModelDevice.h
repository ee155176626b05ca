#pragma once

#include "common/eeg/devices/QZDDevice.h"

// What the 48- and 24-channel models share: frames of their own kind in their own buffers, the
// 4-channel fast mode in the base's. A model adds its frame kind and its row table.
template <typename Sample>
class QZDModelDevice : public QZDDevice
{
public:
    QZDModelDevice(VexoEegDevice* owner, int channelCount, const QZDFrameKind& kind, const QString& recordingId)
        : QZDDevice(owner, channelCount)
        , m_Kind(kind)
    {
        m_RecordingId = recordingId;
    }

    ~QZDModelDevice() override
    {
        // Stopped here, while this class's buffers and flush still exist: a recording running at
        // destruction keeps its last seconds.
        Stop();
        m_RecordBuffer.clear();
        m_AverageBuffer.clear();
    }

    void UpdateData() override
    {
        if (!IsBound() || !m_IsConnected || m_DeviceId == 0 || !m_IsStarted)
            return;
        if (IsFastMode())
            Poll(FastKind, m_FastRecordBuffer, m_FastAverageBuffer);
        else
            Poll(m_Kind, m_RecordBuffer, m_AverageBuffer);
    }

    void FlushRecord() override
    {
        if (IsFastMode())
            FlushBuffer(FastKind, m_FastRecordBuffer);
        else
            FlushBuffer(m_Kind, m_RecordBuffer);
        m_BdfWriter.Close();
        LogMissingSamples();
    }

    void ClearBuffers() override
    {
        QZDDevice::ClearBuffers();
        m_RecordBuffer.clear();
        m_AverageBuffer.clear();
    }

protected:
    const QZDFrameKind& m_Kind;
    std::vector<Sample> m_RecordBuffer;
    std::vector<Sample> m_AverageBuffer;
};

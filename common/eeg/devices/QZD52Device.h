#pragma once

#include "common/eeg/devices/QZDDevice.h"

// The 48-channel amplifier with four auxiliary inputs (factory type 3): 216-byte frames.
class QZD52Device : public QZDDevice
{
    Q_OBJECT

public:
    static const QZDFrameKind Kind;

    explicit QZD52Device(VexoEegDevice* owner);
    ~QZD52Device() override;

    void UpdateData() override;
    void SetDefaultEdfData() override;
    const EdfChannelInfo* GetChannelsInfo(int* count) override;
    void FlushRecord() override;
    void ClearBuffers() override;

protected:
    std::vector<QZD52Sample> m_RecordBuffer;
    std::vector<QZD52Sample> m_AverageBuffer;
};

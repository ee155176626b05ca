#pragma once

#include "common/eeg/devices/QZDDevice.h"

// The 24-channel amplifier with a photosensor in status bit 8 (factory type 7): 104-byte frames.
class QZD24Device : public QZDDevice
{
    Q_OBJECT

public:
    static const QZDFrameKind Kind;

    explicit QZD24Device(VexoEegDevice* owner);
    ~QZD24Device() override;

    void UpdateData() override;
    void SetDefaultEdfData() override;
    const EdfChannelInfo* GetChannelsInfo(int* count) override;
    void FlushRecord() override;
    void ClearBuffers() override;

protected:
    std::vector<QZD24Sample> m_RecordBuffer;
    std::vector<QZD24Sample> m_AverageBuffer;
};

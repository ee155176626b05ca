#pragma once

#include "common/eeg/devices/QZDModelDevice.h"

// The 24-channel amplifier with a photosensor in status bit 8 (factory type 7): 104-byte frames.
class QZD24Device : public QZDModelDevice<QZD24Sample>
{
    Q_OBJECT

public:
    static const QZDFrameKind Kind;

    explicit QZD24Device(VexoEegDevice* owner);

    const EdfChannelInfo* GetChannelsInfo(int* count) override;
};

#pragma once

#include "common/eeg/devices/QZDModelDevice.h"

// The 48-channel amplifier with four auxiliary inputs (factory type 3): 216-byte frames.
class QZD52Device : public QZDModelDevice<QZD52Sample>
{
    Q_OBJECT

public:
    static const QZDFrameKind Kind;

    explicit QZD52Device(VexoEegDevice* owner);

    const EdfChannelInfo* GetChannelsInfo(int* count) override;
};

#pragma once

#include "common/eeg/devices/TarnDevice.h"

// The second Tarn model: the same connection, framing, checks and recording as TarnDevice,
// with a 24-signal header, the "ADS_KGR" and "ADS_PPG" signals, its own scales, 250 and
// 500 Hz only, and a fixed electrode label set. Created by VexoEegDevice for types 6 and 8.
class TarnMapDevice : public TarnDevice
{
    Q_OBJECT

public:
    // `variant` picks the label set of the recordings: 1 for type 6, 2 for type 8.
    TarnMapDevice(VexoEegDevice* owner, int variant, quint16 port = DefaultPort);
    ~TarnMapDevice() override;

    const EdfChannelInfo* GetChannelsInfo(int* count) override;
};

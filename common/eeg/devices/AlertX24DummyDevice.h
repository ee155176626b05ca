#pragma once

#include "common/eeg/BaseEegDevice.h"

#include <QTimer>
#include <QtGlobal>

class DataGeneratorThread;

// Stands in for the AlertX24 headset (factory type 5): a generator thread makes its packets,
// every poll hands them out with the headset's sample keys, and the battery drains at random
// steps. Neither averages, records nor counts lost polls. Owned by VexoEegDevice.
class AlertX24DummyDevice : public BaseEegDevice
{
public:
    AlertX24DummyDevice(VexoEegDevice* owner, const int& channelCount = 24);
    ~AlertX24DummyDevice() override;

    bool Start() override;
    void Stop() override;
    void UpdateBatteryStatus() override;
    void UpdateData() override;
    int GetSampleRate() override;

protected:
    quint8 m_BatteryLevel = 0;
    // Upper bound (exclusive) of the random delay between two battery steps, in ms.
    quint32 m_BatteryDelayBound = 30000;
    DataGeneratorThread* m_Generator = nullptr;

private:
    // The next battery step; a child, so that it moves with the device to the worker that
    // stops it.
    QTimer m_BatteryStep;
};

#pragma once

#include "common/eeg/BaseEegDevice.h"
#include "common/eeg/devices/NeuroPlayPlugin.h"
#include "common/eeg/devices/NeuroPlayRecord.h"

#include <QPluginLoader>

#include <array>

// The eight-channel NeuroPlay headset through the maker's Qt plugin: discovers the headset,
// starts the first one found and drains its samples on every poll. Created and owned by
// VexoEegDevice (type 10); started by its own Start; polled on the GUI thread.
class NeuroPlayDeviceV2 : public BaseEegDevice
{
    Q_OBJECT

public:
    // The plugin's name; the loader adds the platform's prefix and suffix.
    static constexpr const char* PluginName = "NeuroPlayQt";
    static constexpr int DiscoveryTimeoutMs = 25000;
    static constexpr int ReadyWaitMs = 10000;
    static constexpr int ReadCapacity = 240;

    explicit NeuroPlayDeviceV2(VexoEegDevice* owner);
    ~NeuroPlayDeviceV2() override;

    bool Start() override;
    void Stop() override;
    void UpdateBatteryStatus() override;
    void UpdateData() override;
    void SetDefaultEdfData() override;
    int GetSampleRate() override;
    const EdfChannelInfo* GetChannelsInfo(int* count) override;
    void FlushRecord() override;
    void ClearBuffers() override;

    // The found device at `index`, or null.
    NeuroPlayDevice* GetDevice(int index);
    bool HasDiscovery() const { return m_Discovery != nullptr; }

private slots:
    void OnDeviceReady(NeuroPlayDevice* device);
    void OnDiscoveryFinished();

private:
    void Disconnect();

    QPluginLoader m_PluginLoader;
    NeuroPlayDiscovery* m_Discovery = nullptr;
    bool m_Ready = false;
    int m_BatteryLevel = 0;
    int m_SampleRate = NeuroPlayRecord::RowsPerRecord;
    quint64 m_SampleCounter = 0;
    NeuroPlayRecord m_Record;
    std::array<double, ReadCapacity> m_ReadBuffer{};
};

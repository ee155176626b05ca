#pragma once

#include "common/eeg/BaseEegDevice.h"
#include "common/eeg/devices/AlertX24Library.h"
#include "common/eeg/devices/AlertX24Packet.h"

#include <QVector>

#include <memory>

class DynamicLibrary;

// The 24-channel AlertX24 headset (factory type 1), reached only through its vendor library
// "BAlert.dll", bound function by function at construction. Records EDF in one-second
// records, written ten seconds at a time. Owned by VexoEegDevice.
class AlertX24Device : public BaseEegDevice
{
    Q_OBJECT

public:
    static constexpr int SampleRate = 256;
    // Packets buffered before a batch of records is written.
    static constexpr int RecordBatchPackets = 10 * 256;

    AlertX24Device(VexoEegDevice* owner, const int& channelCount = 24);
    ~AlertX24Device() override;

    bool Start() override;
    void Stop() override;
    bool StartImpedanceCheck(const QSet<int>& channels) override;
    void StopImpedanceCheck() override;
    void UpdateBatteryStatus() override;
    void UpdateData() override;
    void SetDefaultEdfData() override;
    int GetSampleRate() override;
    QString GetFirmwareVersion() override;
    const EdfChannelInfo* GetChannelsInfo(int* count) override;
    void FlushRecord() override;
    void ClearBuffers() override;

    // Status band of one impedance value: 0 unusable, 1 up to 40, 2 up to 80, 3 up to 100.
    static int ImpedanceStatus(int value);

protected:
    // Packs and writes `records` records from the start of `packets`; false when fewer
    // packets are there.
    bool WriteRecords(const QVector<AlertX24Packet>& packets, int records);

    int RecordBufferSize() const { return m_RecordBuffer.size(); }
    int AverageBufferSize() const { return m_AverageBuffer.size(); }

private:
    void Bind();
    // All eleven functions are bound: the binding clears the table first and fills it in
    // order, so the last entry tells.
    static bool Bound() { return s_Functions.flexMeasureImpedances != nullptr; }
    QMap<int, double> SampleMap(const AlertX24Packet& packet) const;

    // Shared by every instance, as the library's functions are process-wide.
    static AlertX24Library::Functions s_Functions;
    static VexoEegDevice* s_ImpedanceOwner;

    std::unique_ptr<DynamicLibrary> m_Library;
    QVector<AlertX24Packet> m_RecordBuffer;
    QVector<AlertX24Packet> m_AverageBuffer;
};

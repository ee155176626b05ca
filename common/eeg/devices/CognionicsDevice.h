#pragma once

#include "common/eeg/BaseEegDevice.h"
#include "common/eeg/ImpedanceChannelInfo.h"
#include "common/eeg/devices/StreamBuffer.h"
#include "common/platform/SerialPortCatalogue.h"

#include <QByteArray>
#include <QSerialPort>

#include <memory>
#include <vector>

// One packet of the Cognionics headset as the recording keeps it.
struct CognionicsRow
{
    double channels[35] = {};
    double battery = 0.0;
    qint32 counter = 0;
    qint32 trigger = 0;
};

// The 35-channel Cognionics headset behind an FTDI serial adapter: every packet that arrives
// becomes one sample map at once and one row of the BDF recording; it also measures the
// electrodes' impedance. Created and owned by VexoEegDevice (type 11); driven by the port.
class CognionicsDevice : public BaseEegDevice
{
    Q_OBJECT

public:
    static constexpr int Baud = 3000000;
    static constexpr quint8 Sync = 0xFF;
    static constexpr int PacketSize = 110; // after the sync byte
    static constexpr int ChannelCount = 35;
    static constexpr int SampleRate = 500;
    static constexpr int RecordBytes = 114 * SampleRate + 90;
    static constexpr int BatchRows = 10 * SampleRate;
    static constexpr char StartImpedance = 0x11;
    static constexpr char StopImpedance = 0x12;

    // The ports are searched in `catalogue`; null stands for this machine's.
    explicit CognionicsDevice(VexoEegDevice* owner, std::shared_ptr<SerialPortCatalogue> catalogue = nullptr);
    ~CognionicsDevice() override;

    bool ConnectToPort(const int& number) override;
    bool Start() override;
    void Stop() override;
    bool StartImpedanceCheck(const QSet<int>& channels) override;
    void StopImpedanceCheck() override;
    void UpdateBatteryStatus() override;
    void SetDefaultEdfData() override;
    int GetSampleRate() override;
    const EdfChannelInfo* GetChannelsInfo(int* count) override;
    void FlushRecord() override;
    void ClearBuffers() override;

    // Bytes as they arrive from the port: every packet ended by the next sync byte is parsed.
    void Receive(const QByteArray& chunk);

    int PacketCount() const { return m_PacketCount; }
    double BatteryVoltage() const { return m_BatteryVoltage; }
    quint32 ImpedanceMask() const { return m_ImpedanceMask; }
    static double ChannelVolts(quint8 b0, quint8 b1, quint8 b2);

private slots:
    void OnReadyRead();
    void OnErrorOccurred();

private:
    void LogPort(const SerialPortEntry& port) const;
    static bool IsHeadsetAdapter(const SerialPortEntry& port);
    void ParseData(const char* packet, int size);
    bool WriteRecords(const std::vector<CognionicsRow>& rows, int records);

    std::shared_ptr<SerialPortCatalogue> m_Catalogue;
    QSerialPort m_Port;
    StreamBuffer m_ReceiveBuffer;
    int m_ExpectedCounter = -1;
    double m_BatteryVoltage = 0.0;
    int m_SampleRate = SampleRate;
    quint32 m_ImpedanceMask = 0;
    int m_PacketCount = 0;
    std::vector<CognionicsRow> m_RecordBuffer;
};

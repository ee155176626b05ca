#pragma once

#include "common/eeg/BaseEegDevice.h"
#include "common/eeg/devices/StreamBuffer.h"

#include <QByteArray>
#include <QSerialPort>
#include <QString>

#include <vector>

// One EEG sample of the Kovrelina headset as it waits for averaging or for the recording.
struct KovrelinaSample
{
    quint8 counter = 0;
    quint32 time = 0; // the packet's system time / 10
    quint32 status = 0;
    float channels[8] = {};
};

// The eight-channel Kovrelina headset on a serial port: splits the polled bytes into
// checksummed packets, turns EEG packets into samples (and 25-sample averages), reports the
// battery and records BDF. Created and owned by VexoEegDevice (type 2); polled every 10 ms
// on the GUI thread.
class KovrelinaDevice : public BaseEegDevice
{
    Q_OBJECT

public:
    static constexpr int Baud = 460800;
    static constexpr int SignalCount = 11; // C1-C8, Status, Counter, SystemTimestamp
    static constexpr int BatchSamples = 10000;
    static constexpr double ChannelScale = 2.23517417907715e-8;

    // `deviceFolder` is where "COMn" is looked up; only tests give another one.
    explicit KovrelinaDevice(VexoEegDevice* owner, const QString& deviceFolder = QStringLiteral("/dev"));
    ~KovrelinaDevice() override;

    bool ConnectToPort(const int& port) override;
    void Stop() override;
    void UpdateBatteryStatus() override;
    void UpdateData() override;
    void SetDefaultEdfData() override;
    void StartStream() override;
    void StopStream() override;
    void SetSampleRate(int hz) override;
    int GetSampleRate() override;
    const EdfChannelInfo* GetChannelsInfo(int* count) override;
    void FlushRecord() override;
    void ClearBuffers() override;

    // Bytes as one poll reads them: steps through every whole packet and reports the samples.
    void Receive(const QByteArray& chunk);

    void SetDataMode(int mode) { m_DataMode = mode; }
    static int RecordBytes(int samplesPerRecord) { return 33 * samplesPerRecord + 24; }
    // The 8-byte command frame.
    static QByteArray MakeCommand(char command, quint8 argument);
    // Packet length by the first three bytes; 0 when the packet is not one of the headset's.
    static int PacketLength(const char* data);

private:
    bool OpenPort(int port);
    void Send(const QByteArray& command);
    void HandlePacket(const char* packet, int length, VEXO_EEG_DATA_LIST& averaged, VEXO_EEG_DATA_LIST& perSample);
    void ParseEegData(const char* packet, int samples, VEXO_EEG_DATA_LIST& averaged, VEXO_EEG_DATA_LIST& perSample);
    void OnUpdateBatteryState(const char* packet);
    static QMap<int, double> SampleMap(const KovrelinaSample& sample);
    bool WriteRecords(const std::vector<KovrelinaSample>& samples, int recordCount);

    StreamBuffer m_StreamBuffer;
    QSerialPort m_Port;
    std::vector<KovrelinaSample> m_RecordBuffer;
    std::vector<KovrelinaSample> m_AverageBuffer;
    int m_MinPacketDelta = 9;
    int m_MaxPacketDelta = 11;
    int m_SampleRate = 1000;
    QString m_DeviceFolder;
};

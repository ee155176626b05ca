#pragma once

#include "common/eeg/BdfWriter.h"
#include "common/eeg/EdfChannelInfo.h"
#include "common/eeg/EdfWriter.h"
#include "common/eeg/EegDeviceTypes.h"

#include <QMutex>
#include <QObject>
#include <QSet>
#include <QString>

class VexoEegDevice;

// The base of every EEG source: connection and stream state, recording into EDF or BDF,
// and the facade through which the device reports. Created and owned by VexoEegDevice.
class BaseEegDevice : public QObject
{
    Q_OBJECT

public:
    // Bits of m_DataMode.
    static constexpr int PerSampleList = 1;
    static constexpr int AveragedList = 2;

    BaseEegDevice(VexoEegDevice* owner, const int& channelCount);
    ~BaseEegDevice() override;

    virtual int GetDeviceCount();
    virtual int GetDeviceId(const int& index);
    virtual bool Connect(const int& index);
    virtual bool ConnectToHost(const QString& address);
    virtual bool ConnectToPort(const int& port);
    virtual bool Start();
    virtual void Stop();
    virtual bool StartRecord(const QString& fileName, const QString& patientId);
    virtual void StopRecord();
    virtual bool StartImpedanceMeasurement();
    virtual bool StartImpedanceCheck(const QSet<int>& channels);
    virtual void StopImpedanceCheck();
    virtual void UpdateBatteryStatus();
    virtual void UpdateData();
    virtual void SetDefaultEdfData();
    virtual void StartStream();
    virtual void StopStream();
    virtual void SetSampleRate(int hz);
    virtual int GetSampleRate();
    virtual void Synchronize();
    virtual QString GetFirmwareVersion();
    virtual void SetStreamNameFilter(QString filter);
    virtual const EdfChannelInfo* GetChannelsInfo(int* count);
    virtual void FlushRecord();
    virtual void ClearBuffers();

    bool IsConnected() const { return m_IsConnected; }
    bool IsStarted() const { return m_IsStarted; }
    bool IsRecording() const { return m_IsRecording; }
    double Scale() const { return m_Scale; }
    int SignalLostCount() const { return m_SignalLostCount; }

protected:
    // The end of every poll: counts polls without data and reports the loss through the
    // facade once the count exceeds m_MaxLostSignalCount.
    void CountPoll(bool hadData);
    // Emits the poll's samples through the facade as m_DataMode selects; empty lists are
    // never emitted. Call without holding m_RecordMutex.
    void EmitSamples(const VEXO_EEG_DATA_LIST& averaged, const VEXO_EEG_DATA_LIST& perSample);
    // The writer that m_UseEdf selects.
    DataRecordWriter& RecordWriter();

    bool m_IsConnected = false;
    bool m_IsStarted = false;
    bool m_IsRecording = false;
    int m_DataMode = PerSampleList;
    int m_AverageCount = 10;
    int m_ChannelCount = 0;
    int m_SignalLostCount = 0;
    EdfWriter m_EdfWriter;
    BdfWriter m_BdfWriter;
    VexoEegDevice* m_Owner = nullptr;
    int m_MaxLostSignalCount = 5;
    double m_Scale = 1.0;
    QMutex m_RecordMutex;
    bool m_UseEdf = true;
    QString m_FirmwareVersion;
    QString m_RecordingId;
};

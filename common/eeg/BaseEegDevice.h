#pragma once

#include "common/eeg/BdfWriter.h"
#include "common/eeg/EdfChannelInfo.h"
#include "common/eeg/EdfWriter.h"
#include "common/eeg/EegDeviceTypes.h"

#include <QMutex>
#include <QObject>
#include <QSet>
#include <QString>

#include <atomic>
#include <functional>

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

    // Gives up an open running on another thread: its waits end at once and it fails. Safe from
    // any thread; whoever starts the next open clears it first.
    void CancelOpen() { m_OpenCancelled.store(true); }
    void ClearOpenCancel() { m_OpenCancelled.store(false); }
    bool IsOpenCancelled() const { return m_OpenCancelled.load(); }
    // Waits ms milliseconds while the device opens; false, at once, when the open is cancelled.
    bool PauseWhileOpening(int ms) { return WaitWhileOpening(ms, {}); }
    // The device no longer reports through a facade (one that has let it go).
    void ForgetOwner() { m_Owner = nullptr; }

    bool IsConnected() const { return m_IsConnected; }
    bool IsStarted() const { return m_IsStarted; }
    bool IsRecording() const { return m_IsRecording; }
    double Scale() const { return m_Scale; }
    int SignalLostCount() const { return m_SignalLostCount; }

protected:
    // Runs this thread's events until ready() holds, timeoutMs has passed or the open was
    // cancelled. True when ready() held (without ready: when the time passed uncancelled). The
    // transport's waits while it opens go through here, so that a cancel ends them at once.
    bool WaitWhileOpening(int timeoutMs, const std::function<bool()>& ready);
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

private:
    std::atomic<bool> m_OpenCancelled{false};
};

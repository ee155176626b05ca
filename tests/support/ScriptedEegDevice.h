#pragma once

#include "common/eeg/BaseEegDevice.h"

#include <QList>
#include <QStringList>
#include <QVector>

#include <functional>

// A device of the tests that plays a script of polls and records what was asked of it. It
// records like the real devices: samples buffered under the record mutex, written ten
// one-second records at a time, the rest padded with zeros by FlushRecord.
class ScriptedEegDevice : public BaseEegDevice
{
    Q_OBJECT

public:
    ScriptedEegDevice(VexoEegDevice* owner, int channelCount, int sampleRate);
    ~ScriptedEegDevice() override;

    // Called on the device's thread with each connect ("ConnectToPort:3" and the like, before
    // its outcome), "Stop" and, last, "Deleted": a test may record the order or hold the call,
    // as a driver call that takes its time would.
    using Hook = std::function<void(const QString& call)>;
    void SetHook(Hook hook) { m_Hook = std::move(hook); }

    // Each queued list is what one poll delivers; an empty one is a poll without data.
    void QueuePoll(const VEXO_EEG_DATA_LIST& samples) { m_Polls.append(samples); }
    // Samples whose keys 1..channels count i*step + channel.
    static VEXO_EEG_DATA_LIST Ramp(int samples, int channels, double first, double step);

    QStringList Calls() const { return m_Calls; }
    QVector<EdfChannelInfo>& Channels() { return m_Channels; }
    void SetConnectResult(bool ok) { m_ConnectResult = ok; }
    void SetStartOnConnect(bool start) { m_StartOnConnect = start; }
    void SetUseEdf(bool edf) { m_UseEdf = edf; }
    void SetDataMode(int mode) { m_DataMode = mode; }
    void SetMaxLostSignalCount(int count) { m_MaxLostSignalCount = count; }
    void SetDeviceRecordingId(const QString& id) { m_RecordingId = id; }
    void SetFirmware(const QString& version) { m_FirmwareVersion = version; }
    DataRecordWriter& Writer() { return RecordWriter(); }

    bool ConnectToHost(const QString& address) override;
    bool ConnectToPort(const int& port) override;
    void Stop() override;
    void UpdateData() override;
    void SetDefaultEdfData() override;
    void SetSampleRate(int hz) override;
    int GetSampleRate() override;
    const EdfChannelInfo* GetChannelsInfo(int* count) override;
    void FlushRecord() override;
    void ClearBuffers() override;

private:
    bool Connected(const QString& call);
    // Packs and writes `records` one-second records from the head of the buffer.
    bool WriteRecords(int records);

    Hook m_Hook;
    QList<VEXO_EEG_DATA_LIST> m_Polls;
    QStringList m_Calls;
    QVector<EdfChannelInfo> m_Channels;
    VEXO_EEG_DATA_LIST m_RecordBuffer;
    VEXO_EEG_DATA_LIST m_AverageBuffer;
    int m_SampleRate = 0;
    bool m_ConnectResult = true;
    bool m_StartOnConnect = true;
};

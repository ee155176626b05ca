/*
 * A scripted EEG device for the tests that plays queued polls and logs every call made to it. Each
 * UpdateData takes the next queued list and counts the poll. While recording, it also buffers the
 * samples under the record mutex and writes whole one-second records once ten seconds are
 * buffered. In averaged mode it folds every m_AverageCount samples into one mean, then emits both
 * the averaged and the raw list. Connects, Stop and destruction go to the hook before anything
 * else happens. FlushRecord pads what is left into whole records and closes the writer.
 */
#include "support/ScriptedEegDevice.h"

#include "common/eeg/DataRecordPacker.h"

#include <QMutexLocker>

#include <algorithm>

ScriptedEegDevice::ScriptedEegDevice(VexoEegDevice* owner, int channelCount, int sampleRate)
    : BaseEegDevice(owner, channelCount)
    , m_SampleRate(sampleRate)
{
    // WriteRecords picks the format from this flag, so records are packed as BDF unless SetUseEdf
    // turns EDF on.
    m_UseEdf = false;
    for (int i = 0; i < channelCount; ++i) {
        EdfChannelInfo channel;
        channel.transducer = QStringLiteral("AgCl electrode");
        channel.label = QStringLiteral("EEG %1").arg(i + 1);
        // The physical and digital ranges are both the full signed 24-bit range, and WriteRecords
        // clamps every value to the digital pair as parsed by toInt.
        channel.physicalMinimum = QStringLiteral("-8388608");
        channel.physicalMaximum = QStringLiteral("8388607");
        channel.digitalMinimum = QStringLiteral("-8388608");
        channel.digitalMaximum = QStringLiteral("8388607");
        channel.physicalDimension = QStringLiteral("uV");
        m_Channels.append(channel);
    }
}

ScriptedEegDevice::~ScriptedEegDevice()
{
    // The hook's last call is "Deleted", so a test can check that the device went away after its
    // other calls.
    if (m_Hook)
        m_Hook(QStringLiteral("Deleted"));
}

// Each value is first + i*step + c; for example Ramp(2, 2, 10, 0.5) gives {1:11, 2:12} and then
// {1:11.5, 2:12.5}.
VEXO_EEG_DATA_LIST ScriptedEegDevice::Ramp(int samples, int channels, double first, double step)
{
    VEXO_EEG_DATA_LIST list;
    for (int i = 0; i < samples; ++i) {
        QMap<int, double> sample;
        for (int c = 1; c <= channels; ++c)
            sample.insert(c, first + i * step + c);
        list.append(sample);
    }
    return list;
}

bool ScriptedEegDevice::ConnectToHost(const QString& address)
{
    return Connected(QStringLiteral("ConnectToHost:") + address);
}

bool ScriptedEegDevice::ConnectToPort(const int& port)
{
    return Connected(QStringLiteral("ConnectToPort:") + QString::number(port));
}

// The hook and the call list see the call before its outcome is known. On failure no flag changes;
// on success the device is connected and started only if m_StartOnConnect is set.
bool ScriptedEegDevice::Connected(const QString& call)
{
    if (m_Hook)
        m_Hook(call);
    m_Calls << call;
    if (!m_ConnectResult)
        return false;
    m_IsConnected = true;
    m_IsStarted = m_StartOnConnect;
    return true;
}

void ScriptedEegDevice::Stop()
{
    if (m_Hook)
        m_Hook(QStringLiteral("Stop"));
    m_Calls << QStringLiteral("Stop");
    // StopRecord runs while the device still counts as connected and started; the flags are
    // cleared after it.
    StopRecord();
    m_IsStarted = false;
    m_IsConnected = false;
}

void ScriptedEegDevice::UpdateData()
{
    // An empty queue behaves like a poll without data, and CountPoll is told whether this poll
    // brought samples.
    const VEXO_EEG_DATA_LIST samples = m_Polls.isEmpty() ? VEXO_EEG_DATA_LIST() : m_Polls.takeFirst();
    CountPoll(!samples.isEmpty());
    if (samples.isEmpty())
        return;

    {
        QMutexLocker lock(&m_RecordMutex);
        // A rate of zero skips buffering, which keeps the divisions below away from zero.
        if (m_IsRecording && m_SampleRate > 0) {
            m_RecordBuffer.append(samples);
            // At 250 Hz the write starts at 2500 buffered samples; with 2600 it writes 2600/250 =
            // 10 records and keeps the last 100 samples.
            if (m_RecordBuffer.size() >= 10 * m_SampleRate)
                WriteRecords(m_RecordBuffer.size() / m_SampleRate);
        }
    }

    VEXO_EEG_DATA_LIST averaged;
    // m_AverageBuffer carries over between polls, so one mean can span two polls. A key missing
    // from a buffered sample adds nothing to its mean; with a count of 2, {1:2} and {1:4} give
    // {1:3}.
    if (m_DataMode & AveragedList) {
        for (const auto& sample : samples) {
            m_AverageBuffer.append(sample);
            if (m_AverageBuffer.size() < m_AverageCount)
                continue;
            QMap<int, double> mean;
            for (const auto& buffered : qAsConst(m_AverageBuffer))
                for (auto it = buffered.cbegin(); it != buffered.cend(); ++it)
                    mean[it.key()] += it.value() / m_AverageBuffer.size();
            averaged.append(mean);
            m_AverageBuffer.clear();
        }
    }
    // Outside averaged mode the first list passed on is always empty.
    EmitSamples(averaged, samples);
}

void ScriptedEegDevice::SetDefaultEdfData()
{
    // The recording id is given to the writer before the base class fills in its defaults.
    RecordWriter().SetRecordingId(m_RecordingId);
    BaseEegDevice::SetDefaultEdfData();
}

void ScriptedEegDevice::SetSampleRate(int hz)
{
    m_Calls << QStringLiteral("SetSampleRate:") + QString::number(hz);
    m_SampleRate = hz;
}

int ScriptedEegDevice::GetSampleRate()
{
    return m_SampleRate;
}

// The pointer points into m_Channels, so it is only good until Channels() is used to change the
// vector. It is null when there are no channels, and count is filled only when a pointer is given.
const EdfChannelInfo* ScriptedEegDevice::GetChannelsInfo(int* count)
{
    if (count)
        *count = m_Channels.size();
    return m_Channels.isEmpty() ? nullptr : m_Channels.constData();
}

void ScriptedEegDevice::FlushRecord()
{
    m_Calls << QStringLiteral("FlushRecord");
    // The padding maps are empty, so value(c) reads 0 for them. At 250 Hz, 600 buffered samples
    // become 750, which is three records.
    if (!m_RecordBuffer.isEmpty() && m_SampleRate > 0) {
        while (m_RecordBuffer.size() % m_SampleRate != 0)
            m_RecordBuffer.append(QMap<int, double>());
        WriteRecords(m_RecordBuffer.size() / m_SampleRate);
    }
    m_RecordBuffer.clear();
    // The writer is closed only after the last records have been written.
    RecordWriter().Close();
}

void ScriptedEegDevice::ClearBuffers()
{
    m_Calls << QStringLiteral("ClearBuffers");
    m_RecordBuffer.clear();
    // Both buffers are dropped without writing anything.
    m_AverageBuffer.clear();
}

// Each record holds the channels one after another, each with m_SampleRate samples in order, as
// the format's data records need. Values are divided by m_Scale before being turned into digital
// values.
bool ScriptedEegDevice::WriteRecords(int records)
{
    const auto format = m_UseEdf ? DataRecordPacker::Format::Edf : DataRecordPacker::Format::Bdf;
    const int channels = m_Channels.size();
    QByteArray bytes;
    bytes.reserve(records * channels * m_SampleRate * DataRecordPacker::BytesPerSample(format));
    for (int r = 0; r < records; ++r)
        for (int c = 1; c <= channels; ++c) {
            // Held to the row's digital limits, as every device's recording is.
            const qint32 low = m_Channels[c - 1].digitalMinimum.toInt();
            const qint32 high = m_Channels[c - 1].digitalMaximum.toInt();
            for (int s = 0; s < m_SampleRate; ++s) {
                const double value = m_RecordBuffer.at(r * m_SampleRate + s).value(c) / m_Scale;
                DataRecordPacker::AppendValue(bytes, std::clamp(DataRecordPacker::ToDigital(value, format), low, high),
                                              format);
            }
        }
    // Only the written samples are removed from the head; the callers only ask for as many records
    // as the buffer fully holds.
    m_RecordBuffer.erase(m_RecordBuffer.begin(), m_RecordBuffer.begin() + records * m_SampleRate);
    // The result is the writer's own success or failure.
    return RecordWriter().WriteData(bytes.constData(), bytes.size(), records);
}

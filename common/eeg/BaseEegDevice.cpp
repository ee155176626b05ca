/*
 * Shared base of the EEG device back ends, raising its signals on an owner device. Most hardware
 * calls here are defaults that report failure or do nothing, for a derived device to override. The
 * base keeps the recording logic: StartRecord and StopRecord bracket the EDF or BDF writer under
 * m_RecordMutex, filling the header from GetChannelsInfo and GetSampleRate. Poll results go
 * through CountPoll, and decoded samples through EmitSamples, which picks the signal overload by
 * m_DataMode.
 */
#include "common/eeg/BaseEegDevice.h"

#include "common/eeg/DataRecordPacker.h"
#include "common/eeg/VexoEegDevice.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QDebug>
#include <QEventLoop>
#include <QMutexLocker>
#include <QTimer>

#include <cmath>
#include <limits>

// The object has no Qt parent; m_Owner may be null, and then no signals are emitted.
BaseEegDevice::BaseEegDevice(VexoEegDevice* owner, const int& channelCount)
    : QObject(nullptr)
    , m_ChannelCount(channelCount)
    , m_Owner(owner)
{
}

BaseEegDevice::~BaseEegDevice() = default;

// Runs a local event loop, checked every 5 ms, until the open is cancelled, ready returns true or
// timeoutMs passes; a negative timeout counts as 0, so the condition is looked at once. Other
// events and timers are delivered while waiting. Returns false on cancel, otherwise ready's final
// value, or true when no ready is given.
bool BaseEegDevice::WaitWhileOpening(int timeoutMs, const std::function<bool()>& ready)
{
    // How often a cancel or a condition without a signal of its own is looked at.
    constexpr int CheckMs = 5;
    const QDeadlineTimer deadline(qMax(0, timeoutMs), Qt::PreciseTimer);
    const auto over = [&] { return IsOpenCancelled() || (ready && ready()) || deadline.hasExpired(); };
    if (!over()) {
        QEventLoop loop;
        QTimer check;
        check.setTimerType(Qt::PreciseTimer);
        QObject::connect(&check, &QTimer::timeout, &loop, [&] {
            if (over())
                loop.quit();
        });
        check.start(CheckMs);
        loop.exec();
    }
    if (IsOpenCancelled())
        return false;
    return ready ? ready() : true;
}

int BaseEegDevice::GetDeviceCount()
{
    return 0;
}

int BaseEegDevice::GetDeviceId(const int&)
{
    return 0;
}

bool BaseEegDevice::Connect(const int&)
{
    return false;
}

bool BaseEegDevice::ConnectToHost(const QString&)
{
    return false;
}

bool BaseEegDevice::ConnectToPort(const int&)
{
    return false;
}

bool BaseEegDevice::Start()
{
    return false;
}

void BaseEegDevice::Stop()
{
}

// Needs a connected, started device that is not yet recording and has at least one channel. The
// header is filled only after Open succeeds, so a failed open leaves m_IsRecording false.
bool BaseEegDevice::StartRecord(const QString& fileName, const QString& patientId)
{
    if (!m_IsConnected || !m_IsStarted || m_IsRecording)
        return false;

    int count = 0;
    if (!GetChannelsInfo(&count) || count <= 0)
        return false;

    QMutexLocker lock(&m_RecordMutex);
    DataRecordWriter& writer = RecordWriter();
    const bool opened = writer.Open(fileName, count);
    if (opened) {
        SetDefaultEdfData();
        writer.SetPatientId(patientId);
        ClearBuffers();
        m_IsRecording = true;
    }
    return opened;
}

void BaseEegDevice::StopRecord()
{
    if (!m_IsConnected || !m_IsStarted || !m_IsRecording)
        return;

    QMutexLocker lock(&m_RecordMutex);
    // Buffered samples are written before the file is closed.
    FlushRecord();
    // A device whose flush left the file open would keep the next recording from opening.
    RecordWriter().Close();
    m_IsRecording = false;
}

bool BaseEegDevice::StartImpedanceMeasurement()
{
    return false;
}

bool BaseEegDevice::StartImpedanceCheck(const QSet<int>&)
{
    return false;
}

void BaseEegDevice::StopImpedanceCheck()
{
}

void BaseEegDevice::UpdateBatteryStatus()
{
}

void BaseEegDevice::UpdateData()
{
}

// The packing scale comes from channel 0 alone. A channel without its own samples-per-record gets
// the sample rate, which matches the one-second record duration set below: at 250 Hz each record
// holds 250 samples per channel.
void BaseEegDevice::SetDefaultEdfData()
{
    int count = 0;
    const EdfChannelInfo* channels = GetChannelsInfo(&count);
    if (!channels || count <= 0) {
        qDebug() << "SetDefaultEdfData::channels:" << count;
        return;
    }

    m_Scale = DataRecordPacker::Step(channels[0]);

    const QString rate = QString::number(GetSampleRate());
    DataRecordWriter& writer = RecordWriter();
    for (int i = 0; i < count; ++i) {
        const EdfChannelInfo& channel = channels[i];
        writer.SetSamplesPerRecord(i, channel.samplesPerRecord.isEmpty() ? rate : channel.samplesPerRecord);
        writer.SetTransducer(i, channel.transducer);
        writer.SetLabel(i, channel.label);
        writer.SetPhysicalMinimum(i, channel.physicalMinimum);
        writer.SetPhysicalMaximum(i, channel.physicalMaximum);
        writer.SetDigitalMinimum(i, channel.digitalMinimum);
        writer.SetDigitalMaximum(i, channel.digitalMaximum);
        if (!channel.physicalDimension.isEmpty())
            writer.SetPhysicalDimension(i, channel.physicalDimension);
        if (!channel.prefiltering.isEmpty())
            writer.SetPrefiltering(i, channel.prefiltering);
    }

    // The date and time use the EDF header's dd.mm.yy and hh.mm.ss forms.
    writer.SetRecordDuration(QStringLiteral("1"));
    writer.SetStartDate(QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yy")));
    writer.SetStartTime(QDateTime::currentDateTime().toString(QStringLiteral("hh.mm.ss")));
}

void BaseEegDevice::StartStream()
{
}

void BaseEegDevice::StopStream()
{
}

void BaseEegDevice::SetSampleRate(int)
{
}

int BaseEegDevice::GetSampleRate()
{
    return 0;
}

void BaseEegDevice::Synchronize()
{
}

QString BaseEegDevice::GetFirmwareVersion()
{
    return m_FirmwareVersion;
}

void BaseEegDevice::SetStreamNameFilter(QString)
{
}

const EdfChannelInfo* BaseEegDevice::GetChannelsInfo(int* count)
{
    if (count)
        *count = 0;
    return nullptr;
}

void BaseEegDevice::FlushRecord()
{
}

void BaseEegDevice::ClearBuffers()
{
}

// A poll with data resets the count. Each empty poll adds one, stopping at INT_MAX, and once the
// count exceeds m_MaxLostSignalCount every further empty poll emits OnSignalLost: with a limit of
// 3, polls 4, 5 and onward each emit.
void BaseEegDevice::CountPoll(bool hadData)
{
    if (hadData) {
        m_SignalLostCount = 0;
        return;
    }
    if (m_SignalLostCount < std::numeric_limits<int>::max())
        ++m_SignalLostCount;
    if (m_SignalLostCount > m_MaxLostSignalCount && m_Owner)
        emit m_Owner->OnSignalLost();
}

// With both modes set, one signal carries both lists and goes out if either has samples; with one
// mode, only its list is sent and only when non-empty; with neither, nothing is emitted.
void BaseEegDevice::EmitSamples(const VEXO_EEG_DATA_LIST& averaged, const VEXO_EEG_DATA_LIST& perSample)
{
    if (!m_Owner)
        return;
    const VEXO_EEG_DEVICES type = m_Owner->GetDeviceType();
    const bool perSampleMode = (m_DataMode & PerSampleList) != 0;
    const bool averagedMode = (m_DataMode & AveragedList) != 0;
    if (perSampleMode && averagedMode) {
        if (!averaged.isEmpty() || !perSample.isEmpty())
            emit m_Owner->OnUpdateData(type, averaged, perSample);
    } else if (perSampleMode) {
        if (!perSample.isEmpty())
            emit m_Owner->OnUpdateData(type, perSample);
    } else if (averagedMode) {
        if (!averaged.isEmpty())
            emit m_Owner->OnUpdateData(type, averaged);
    }
}

// StartRecord, SetDefaultEdfData and StopRecord all go through this, so m_UseEdf must not change
// while recording.
DataRecordWriter& BaseEegDevice::RecordWriter()
{
    if (m_UseEdf)
        return m_EdfWriter;
    return m_BdfWriter;
}

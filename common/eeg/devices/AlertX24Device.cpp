/*
 * Drives the amplifier through a library loaded at run time, whose functions are bound by name
 * into a table that every device object shares. The constructor loads and binds the library, then
 * asks it for device information to decide whether the device is connected; Start then begins
 * acquisition. The caller polls UpdateData, which reads packets, counts empty polls toward a
 * signal-lost report, builds per-sample and averaged sample maps, and buffers packets for the
 * recording, which is written in whole records. FlushRecord pads and writes what is left, then
 * closes the file. The impedance check runs within one call, and a shared owner pointer allows
 * only one at a time.
 */
#include "common/eeg/devices/AlertX24Device.h"

#include "common/eeg/VexoEegDevice.h"
#include "common/eeg/devices/AlertX24Record.h"
#include "common/platform/CriticalMessage.h"
#include "common/platform/DynamicLibrary.h"
#include "common/platform/FatalExit.h"
#include "common/platform/MonotonicTick.h"

#include <QDebug>
#include <QMutexLocker>

#include <limits>

// Static, so each device object shares it; each new device's Bind clears and refills it.
AlertX24Library::Functions AlertX24Device::s_Functions;
// Shared by all devices: while it is set, another StartImpedanceCheck is refused without any
// signal.
VexoEegDevice* AlertX24Device::s_ImpedanceOwner = nullptr;

namespace {

const QString CriticalTitle = QStringLiteral("Critical error!");

// Binds the next name of the table into `entry`; false when the library lacks it.
template <typename Function>
bool BindOne(DynamicLibrary& library, int& index, Function& entry)
{
    // The index advances on every call, so the order of BindOne calls in Bind must match the order
    // of FunctionNames.
    entry = DynamicLibrary::Resolve<Function>(library, AlertX24Library::FunctionNames[static_cast<size_t>(index++)]);
    return entry != nullptr;
}

void Log(const QString& line)
{
    qDebug().noquote() << line;
}

} // namespace

AlertX24Device::AlertX24Device(VexoEegDevice* owner, const int& channelCount)
    : BaseEegDevice(owner, channelCount)
{
    // Averaging emits one sample per 16 packets; OnSignalLost needs more than 30000 empty polls in
    // a row.
    m_AverageCount = 16;
    m_MaxLostSignalCount = 30000;
    m_RecordingId = QStringLiteral("Corvantish EEG record");

    m_Library = DynamicLibrary::Create();
    if (!m_Library->Load(QString::fromLatin1(AlertX24Library::FileName))) {
        FatalExit::Fail(CriticalTitle, QStringLiteral("BAlert.dll is not found!!!"));
        // Only a test's handler returns; the device then stays unconnected.
        m_Library.reset();
        return;
    }
    Bind();
    if (!Bound())
        return;
    QByteArray info(AlertX24Library::DeviceInfoSize, '\0');
    // Only a result of 1 marks the device connected; any other result leaves it unconnected, and
    // Start then refuses.
    if (s_Functions.getDeviceInfo(info.data(), 24) == 1)
        m_IsConnected = true;
}

void AlertX24Device::Bind()
{
    // A table left from an earlier device would otherwise keep pointers this binding does
    // not replace when it stops at a missing name.
    s_Functions = AlertX24Library::Functions();
    AlertX24Library::Functions& f = s_Functions;
    DynamicLibrary& library = *m_Library;
    int index = 0;
    // The && chain stops at the first missing name, so the entries after it stay null.
    const bool complete = BindOne(library, index, f.getDeviceInfo) && BindOne(library, index, f.checkImpedances)
        && BindOne(library, index, f.stopImpedance) && BindOne(library, index, f.getFirmwareVer)
        && BindOne(library, index, f.closeSession) && BindOne(library, index, f.getData)
        && BindOne(library, index, f.waitForData) && BindOne(library, index, f.startAcquisition)
        && BindOne(library, index, f.stopAcquisition) && BindOne(library, index, f.getBatteryPercentage)
        && BindOne(library, index, f.flexMeasureImpedances);
    // Entries bound so far stay; none of them is called until a full binding.
    if (!complete)
        CriticalMessage::Show(CriticalTitle, QStringLiteral("Some function(s) in BAlert.dll is not found!!!"));
}

// Only a connected device is closed: a running acquisition is stopped after StopRecord, then the
// session ends.
AlertX24Device::~AlertX24Device()
{
    if (m_IsConnected) {
        if (m_IsStarted) {
            Log(QStringLiteral("AlertX24Device::Stop"));
            StopRecord();
            if (Bound())
                s_Functions.stopAcquisition();
            m_IsStarted = false;
        }
        if (Bound())
            s_Functions.closeSession();
        m_RecordBuffer.clear();
        m_IsConnected = false;
    }
    // The library stays loaded until the process ends: only our handle of it goes.
    m_Library.reset();
}

// Refuses when the device is unconnected, already started or not fully bound. Any nonzero result
// counts as started, and packets left from an earlier run are dropped from the average.
bool AlertX24Device::Start()
{
    if (!m_IsConnected || m_IsStarted || !Bound())
        return false;
    m_IsStarted = s_Functions.startAcquisition() != 0;
    if (m_IsStarted)
        m_AverageBuffer.clear();
    return m_IsStarted;
}

void AlertX24Device::Stop()
{
    if (!m_IsConnected || !m_IsStarted)
        return;
    Log(QStringLiteral("AlertX24Device::Stop"));
    StopRecord();
    if (Bound())
        s_Functions.stopAcquisition();
    m_IsStarted = false;
}

// Negative values and values above 100 give 0, 0..40 give 1, 41..80 give 2, 81..100 give 3; for
// example, 55 gives 2.
int AlertX24Device::ImpedanceStatus(int value)
{
    if (value < 0)
        return 0;
    if (value <= 40)
        return 1;
    if (value <= 80)
        return 2;
    if (value <= 100)
        return 3;
    return 0;
}

// The measurement runs inside this call; the owner is set for its duration and cleared before the
// call returns.
bool AlertX24Device::StartImpedanceCheck(const QSet<int>&)
{
    if (s_ImpedanceOwner)
        return false;
    if (!Bound()) {
        // A library without its measurement: refused as a failed measurement.
        if (m_Owner)
            emit m_Owner->OnImpedanceCheckFail();
        return false;
    }
    s_ImpedanceOwner = m_Owner;
    int* values = nullptr;
    const int result = s_Functions.flexMeasureImpedances(0, &values);
    Log(QString::asprintf("AlertX24Device::StartImpedanceCheck res=%i, impRes=0x%08llX", result,
                          static_cast<unsigned long long>(reinterpret_cast<quintptr>(values))));
    if (m_Owner) {
        // The values are read only for a result of 1 with a non-null pointer; any other outcome
        // reports a failure.
        if (result == 1 && values) {
            emit m_Owner->OnImpedanceCheckStart();
            IMPEDANCE_CHANNELS_INFO_LIST list;
            // Channels 0..19 read values[0..19] and channel 20 reads values[23], so entries 20..22
            // are skipped.
            for (int channel = 0; channel < 21; ++channel) {
                // The last entry is the library's 24th value.
                const int value = values[channel < 20 ? channel : 23];
                ImpedanceChannelInfo info;
                info.channel = channel;
                info.status = ImpedanceStatus(value);
                info.value = QString::number(value);
                list.append(info);
            }
            // A slot that OnImpedanceCheckStart calls directly may run StopImpedanceCheck, which
            // clears the owner; the list is then not sent.
            if (s_ImpedanceOwner)
                emit s_ImpedanceOwner->OnImpedanceCallback(list);
            emit m_Owner->OnImpedanceCheckStop();
        } else {
            emit m_Owner->OnImpedanceCheckFail();
        }
    }
    s_ImpedanceOwner = nullptr;
    return result == 1;
}

// Does nothing unless a check is under way. The owner is cleared before the library is told, so a
// repeated call stops nothing twice.
void AlertX24Device::StopImpedanceCheck()
{
    if (!s_ImpedanceOwner)
        return;
    s_ImpedanceOwner = nullptr;
    if (Bound())
        s_Functions.stopImpedance(1);
    Log(QStringLiteral("AlertX24Device::StopImpedanceCheck"));
    if (m_Owner)
        emit m_Owner->OnImpedanceCheckStop();
}

void AlertX24Device::UpdateBatteryStatus()
{
    // The battery is read only while the device is acquiring and fully bound.
    if (!m_IsStarted || !m_Owner || !Bound())
        return;
    Log(QStringLiteral("AlertX24Device::UpdateBatteryStatus"));
    emit m_Owner->OnUpdateBatteryState(s_Functions.getBatteryPercentage(-1.0f));
}

// Keys 1..ChannelCount hold the channels, 25 the packet's timestamp, 26 this host's monotonic
// milliseconds, and 27..29 the tilt axes.
QMap<int, double> AlertX24Device::SampleMap(const AlertX24Packet& packet) const
{
    QMap<int, double> sample;
    for (int c = 0; c < AlertX24Packet::ChannelCount; ++c)
        sample.insert(c + 1, double(packet.Channel(c)));
    sample.insert(25, double(packet.Timestamp()));
    sample.insert(26, double(MonotonicTick::Milliseconds()));
    for (int axis = 0; axis < 3; ++axis)
        sample.insert(27 + axis, double(packet.Tilt(axis)));
    return sample;
}

void AlertX24Device::UpdateData()
{
    // After a missing function the library is not called at all.
    if (!Bound())
        return;
    int count = 0;
    const void* data = s_Functions.getData(&count);
    Log(QString::asprintf("AlertX24Device::UpdateData packetCount=%i", count));
    // No packets to read: a null pointer whatever the count says, or a negative count.
    if (!data || count < 0) {
        Log(QString::asprintf("AlertX24Device::UpdateData ERROR, dataptr=0x%08llX, packetCount=%i",
                              static_cast<unsigned long long>(reinterpret_cast<quintptr>(data)), count));
        return;
    }
    // An empty poll. The counter stops at int's maximum, so it never overflows. Once it passes the
    // limit, every further empty poll emits OnSignalLost again; with 30000, that means the 30001st
    // poll in a row and each one after it.
    if (count < 1) {
        if (m_SignalLostCount < std::numeric_limits<int>::max())
            ++m_SignalLostCount;
        Log(QString::asprintf("AlertX24Device::UpdateData packetCount=%i, m_SignalLostCount=%i", count,
                              m_SignalLostCount));
        if (m_SignalLostCount > m_MaxLostSignalCount && m_Owner) {
            Log(QString::asprintf("AlertX24Device::UpdateData ERROR, packetCount=%i, m_SignalLostCount=%i, "
                                  "m_MaxLostSignalCount=%i",
                                  count, m_SignalLostCount, m_MaxLostSignalCount));
            emit m_Owner->OnSignalLost();
        }
        return;
    }
    // Any packet ends a run of empty polls.
    m_SignalLostCount = 0;
    const QVector<AlertX24Packet> packets = AlertX24Packet::Read(data, count);
    VEXO_EEG_DATA_LIST perSample;
    VEXO_EEG_DATA_LIST averaged;
    {
        // All buffering happens under m_RecordMutex. The samples are emitted only after the lock
        // is released.
        QMutexLocker lock(&m_RecordMutex);
        for (const AlertX24Packet& packet : packets) {
            if (m_DataMode & PerSampleList)
                perSample.append(SampleMap(packet));
            if (m_DataMode & AveragedList) {
                m_AverageBuffer.append(packet);
                // The channels are averaged over the buffered packets, and the mean is rounded
                // through float. The timestamps and tilt come from the first buffered packet, so
                // 16 packets become one averaged sample.
                if (m_AverageBuffer.size() >= m_AverageCount) {
                    double sums[AlertX24Packet::ChannelCount] = {};
                    for (const AlertX24Packet& buffered : m_AverageBuffer)
                        for (int c = 0; c < AlertX24Packet::ChannelCount; ++c)
                            sums[c] += double(buffered.Channel(c));
                    QMap<int, double> sample = SampleMap(m_AverageBuffer.first());
                    for (int c = 0; c < AlertX24Packet::ChannelCount; ++c)
                        sample.insert(c + 1, double(float(sums[c] / m_AverageBuffer.size())));
                    m_AverageBuffer.clear();
                    averaged.append(sample);
                }
            }
            if (m_IsRecording)
                m_RecordBuffer.append(packet);
        }
        // Only whole records are written. With P packets per record, a buffer of 2P+5 packets
        // writes 2 records and keeps 5 for the next batch.
        if (m_IsRecording && m_RecordBuffer.size() >= RecordBatchPackets) {
            const int records = m_RecordBuffer.size() / AlertX24Record::PacketsPerRecord;
            WriteRecords(m_RecordBuffer, records);
            m_RecordBuffer.remove(0, records * AlertX24Record::PacketsPerRecord);
        }
    }
    EmitSamples(averaged, perSample);
}

bool AlertX24Device::WriteRecords(const QVector<AlertX24Packet>& packets, int records)
{
    const QByteArray bytes = AlertX24Record::Pack(packets, records);
    // An empty pack writes nothing and returns false.
    if (bytes.isEmpty())
        return false;
    m_EdfWriter.WriteData(bytes.constData(), bytes.size(), records);
    return true;
}

void AlertX24Device::SetDefaultEdfData()
{
    m_EdfWriter.SetRecordingId(m_RecordingId);
    BaseEegDevice::SetDefaultEdfData();
}

int AlertX24Device::GetSampleRate()
{
    return SampleRate;
}

QString AlertX24Device::GetFirmwareVersion()
{
    // The firmware is read only while the device is started; on failure, an empty string is
    // returned.
    if (!m_IsStarted || !Bound())
        return QString();
    char buffer[AlertX24Library::FirmwareBufferSize] = {};
    if (s_Functions.getFirmwareVer(1, buffer) != 1)
        return QString();
    // A text that fills the buffer without its terminator ends at the buffer's end.
    return QString::fromLatin1(buffer, int(qstrnlen(buffer, sizeof buffer)));
}

const EdfChannelInfo* AlertX24Device::GetChannelsInfo(int* count)
{
    // Built once and shared by every caller: 24 electrode and auxiliary rows, two timestamp rows,
    // three tilt rows and one annotation row, 30 in all.
    static const QVector<EdfChannelInfo> table = [] {
        QVector<EdfChannelInfo> rows;
        static const char* const Labels[] = {"Fp1", "F7", "F8", "T4", "T6", "T5", "T3", "Fp2",
                                             "O1",  "P3", "Pz", "F3", "Fz", "F4", "C4", "P4",
                                             "POz", "C3", "Cz", "O2", "ECG", "AUX1", "AUX2", "AUX3"};
        for (const char* label : Labels)
            rows.append({QString(), QStringLiteral("EEG electrode"), QString::fromLatin1(label),
                         QStringLiteral("-3276.8"), QStringLiteral("3276.7"), QStringLiteral("-32768"),
                         QStringLiteral("32767"), QStringLiteral("uV"),
                         QStringLiteral("HP:1.0Hz  LP:40.0HZ NF:Off")});
        // The timestamps go in as 16-bit halves of their words: the whole 16-bit range, the same
        // on both scales, so that a reader sees the halves themselves.
        const QString wordLow = QStringLiteral("-32768");
        const QString wordHigh = QStringLiteral("32767");
        rows.append({QStringLiteral("512"), QStringLiteral("ESUTimestamp"), QStringLiteral("ESUTimestamp"), wordLow,
                     wordHigh, wordLow, wordHigh, QString(), QString()});
        rows.append({QStringLiteral("1024"), QStringLiteral("SystemTimestamp"), QStringLiteral("SystemTimestamp"),
                     wordLow, wordHigh, wordLow, wordHigh, QString(), QString()});
        const QString low = QString::number(AlertX24Record::TiltMinimum);
        const QString high = QString::number(AlertX24Record::TiltMaximum);
        for (const char* label : {"Tilt X", "Tilt Y", "Tilt Z"})
            rows.append({QString(), QStringLiteral("Accelerometer"), QString::fromLatin1(label), low, high, low,
                         high, QStringLiteral("uV"), QString()});
        rows.append({QStringLiteral("8"), QStringLiteral("EDF Annotations"), QStringLiteral("EDF Annotations"),
                     QStringLiteral("-2"), QStringLiteral("1"), QStringLiteral("-32768"), QStringLiteral("32767"),
                     QString(), QString()});
        return rows;
    }();
    // count may be null when the caller only wants the table.
    if (count)
        *count = table.size();
    return table.constData();
}

void AlertX24Device::FlushRecord()
{
    if (!m_RecordBuffer.isEmpty()) {
        const int remainder = m_RecordBuffer.size() % AlertX24Record::PacketsPerRecord;
        // Pads to a whole record with default-constructed packets. For example, P+3 packets grow
        // to 2P, and the second record carries P-3 blank packets.
        if (remainder != 0)
            m_RecordBuffer.resize(m_RecordBuffer.size() + AlertX24Record::PacketsPerRecord - remainder);
        WriteRecords(m_RecordBuffer, m_RecordBuffer.size() / AlertX24Record::PacketsPerRecord);
        m_RecordBuffer.clear();
    }
    // The writer is closed even when nothing was left to write.
    m_EdfWriter.Close();
}

// Drops any unwritten recording packets and the partial average without writing them.
void AlertX24Device::ClearBuffers()
{
    m_RecordBuffer.clear();
    m_AverageBuffer.clear();
}

/*
 * Drives the amplifier through a driver library bound at construction, and turns its frames into
 * samples, live maps and BDF records. ConnectToPort opens an amplifier, sets 250 Hz and starts it.
 * Each UpdateData then calls Poll, which decodes little-endian words, emits per-sample and
 * averaged maps, and while recording buffers samples that are written ten seconds at a time.
 * FlushRecord pads and writes the rest, then closes the file. m_Properties, read back from the
 * driver after each start or rate change, give the rate and the scale factors that every later
 * step uses.
 */
#include "common/eeg/devices/QZDDevice.h"

#include "common/eeg/DataRecordPacker.h"
#include "common/eeg/VexoEegDevice.h"
#include "common/platform/DynamicLibrary.h"
#include "common/platform/FatalExit.h"

#include <QDebug>
#include <QMutexLocker>

#include <algorithm>
#include <cstring>

namespace {

// The word a frame holds in place of a value the amplifier did not deliver.
constexpr quint32 MissingValue = 0x7FFFFFFF;
// Recording buffers are written once they hold this many seconds.
constexpr int RecordsPerBatch = 10;
constexpr auto Bdf = DataRecordPacker::Format::Bdf;

// Reads word `index` of a frame as little-endian, whatever the host's byte order: bytes 01 02 03
// 04 give 0x04030201.
quint32 wordAt(const char* frame, int index)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(frame) + 4 * index;
    return quint32(bytes[0]) | quint32(bytes[1]) << 8 | quint32(bytes[2]) << 16 | quint32(bytes[3]) << 24;
}

// What SetSampleRate sends for one rate: the driver's rate code and data mode. It also gives the
// number of samples averaged into one live value.
struct RateSetting
{
    int hz;
    quint16 rateCode;
    int dataMode;
    int averageCount;
};

// Each average count is a tenth of the rate, truncated: 125 Hz averages 12 samples, so about ten
// averaged values come per second at any rate.
const RateSetting RateTable[] = {
    {125, 6, 0, 12},     {250, 5, 0, 25},       {500, 4, 0, 50},    {1000, 3, 0, 100},
    {2000, 2, 0, 200},   {5000, 1, 0, 500},     {10000, 0, 0, 1000}, {50000, 0xFFFF, 1, 5000},
};

// The recorded values are in units of 10^-5 V, the unit of the rows' physical limits.
constexpr double StoredUnitsPerVolt = 100000.0;

} // namespace

// The fast layout that UpdateData polls with: four values per frame, followed by the status and
// counter words, as the fast channel table lists.
const QZDFrameKind QZDDevice::FastKind = {24, 4, 4, 240000, 5, 6, false};

QZDDevice::QZDDevice(VexoEegDevice* owner, const int& channelCount)
    : BaseEegDevice(owner, channelCount)
{
    // Used until SetSampleRate picks a count from the rate table.
    m_AverageCount = 10;
    m_UseEdf = false;
    m_RecordingId = QStringLiteral("Corvantish EEG QZD50kHz record");
    m_ImpedanceTimer.setSingleShot(true);
    // A child, so that it moves with the device to the worker that opens and stops it.
    m_ImpedanceTimer.setParent(this);
    // Binding runs before any use. If it fails, m_Bound stays false, and each driver call below
    // checks it.
    Bind();
}

QZDDevice::~QZDDevice()
{
    // Stops and closes an open amplifier, ending any recording first, before the buffers are
    // cleared.
    ReleaseDevice();
    m_FastRecordBuffer.clear();
    m_FastAverageBuffer.clear();
    // Deleting the binding leaves the library loaded: the driver keeps its threads until the
    // process ends.
}

void QZDDevice::Bind()
{
    const QString title = QStringLiteral("Critical error!");
    m_Library = DynamicLibrary::Create();
    if (!m_Library->Load(QStringLiteral("QZDKTV.dll"))) {
        qDebug() << "QZDDevice: cannot load the driver library:" << m_Library->ErrorString();
        FatalExit::Fail(title, QStringLiteral("QZDKTV.dll is not found!!!"));
        return;
    }
    // Every driver entry point must resolve; otherwise the device stays unbound.
    if (!m_Driver.Bind(*m_Library)) {
        FatalExit::Fail(title, QStringLiteral("Some function(s) in QZDKTV.dll is not found!!!"));
        return;
    }
    m_Bound = true;
    connect(&m_ImpedanceTimer, &QTimer::timeout, this, &QZDDevice::slot_OnImpedanceTimer);
}

void QZDDevice::ReleaseDevice()
{
    // Does nothing unless connected. It leaves m_IsConnected set, and Stop clears it afterwards.
    if (!m_IsConnected)
        return;
    if (m_DeviceId != 0 && m_Bound) {
        if (m_IsStarted) {
            StopRecord();
            m_Driver.QZDStop(m_DeviceId);
            m_IsStarted = false;
        }
        m_Driver.QZDClose(m_DeviceId);
    }
    // The id is cleared even when the driver was never bound, so a later ConnectToPort can open
    // again.
    m_DeviceId = 0;
    m_ImpedanceTimer.stop();
}

int QZDDevice::GetDeviceCount()
{
    // 0 when the driver library is not bound, so callers see no amplifiers.
    return m_Bound ? m_Driver.QZDGetCount() : 0;
}

int QZDDevice::GetDeviceId(const int& index)
{
    return m_Bound ? m_Driver.QZDGetId(index) : 0;
}

bool QZDDevice::ConnectToPort(const int& index)
{
    if (!m_Bound)
        return false;
    // A start the amplifier left unanswered is tried again on the open amplifier; otherwise a
    // reconnecting program could never get past it.
    if (m_IsConnected && m_DeviceId != 0 && !m_IsStarted)
        return StartAcquisition();
    // Any other open or half-open state refuses a second open.
    if (m_IsConnected || m_DeviceId != 0)
        return false;

    const int id = m_Driver.QZDGetId(index);
    // The driver gives id 0 for an index with no amplifier.
    if (id == 0)
        return false;
    // The driver reports success as 0; any other value leaves the device closed.
    if (m_Driver.QZDOpen(id) != 0)
        return false;
    m_DeviceId = id;
    // Marked connected before the rate is set and the stream started. A failed start is then
    // retried by the first branch on the next call.
    m_IsConnected = true;
    // A cancelled open goes no further than the driver call in progress; whoever cancelled it
    // stops the amplifier.
    if (IsOpenCancelled())
        return false;
    // Every fresh open starts at 250 Hz.
    SetSampleRate(250);
    if (IsOpenCancelled())
        return false;
    return StartAcquisition();
}

bool QZDDevice::StartAcquisition()
{
    // A nonzero result means refused: m_IsStarted stays false, and ConnectToPort retries on its
    // next call.
    if (m_Driver.QZDStart(m_DeviceId) != 0)
        return false;
    m_IsStarted = true;
    // Buffers from an earlier stream are dropped, so no old sample joins the new one.
    ClearBuffers();
    // Refreshes the rate and scale factors that Poll uses.
    ReadProperties();
    return true;
}

void QZDDevice::ReadProperties()
{
    // Poll and the record writers read element 0 as the rate, and elements 2 and 3 as the factors
    // for electrode and auxiliary values.
    m_Driver.QZDGetProperty(m_DeviceId, m_Properties);
    qDebug() << "m_Properties:" << m_Properties[4] << m_Properties[0] << m_Properties[2];
}

void QZDDevice::Stop()
{
    if (!m_IsConnected)
        return;
    // Releases the amplifier, drops buffered samples, then marks the device disconnected. Unlike
    // ReleaseDevice alone, this makes a later ConnectToPort open afresh.
    ReleaseDevice();
    ClearBuffers();
    m_IsConnected = false;
}

void QZDDevice::StartStream()
{
    // Leaves m_IsStarted as it is; SetSampleRate uses this to pause the stream around a rate
    // change.
    if (m_Bound && m_DeviceId != 0)
        m_Driver.QZDStart(m_DeviceId);
}

void QZDDevice::StopStream()
{
    if (m_Bound && m_DeviceId != 0)
        m_Driver.QZDStop(m_DeviceId);
}

void QZDDevice::SetSampleRate(int hz)
{
    // The rate is left alone while recording, because written records are sized by the rate the
    // driver reports.
    if (!m_Bound || m_DeviceId == 0 || m_IsRecording)
        return;
    if (m_IsStarted)
        StopStream();

    // An hz missing from the table keeps these defaults and the previous average count; 300, for
    // example, sends rate code 0xFFFF with data mode 0.
    quint16 rateCode = 0xFFFF;
    int dataMode = 0;
    for (const RateSetting& setting : RateTable) {
        if (setting.hz == hz) {
            rateCode = setting.rateCode;
            dataMode = setting.dataMode;
            m_AverageCount = setting.averageCount;
            break;
        }
    }

    QZDChannelConfig config;
    config.rateCode = rateCode;
    // Each of the 24 entries selects its own input, all with reference 255.
    for (int i = 0; i < 24; ++i) {
        config.channels[i] = quint16(i);
        config.references[i] = 255;
    }
    m_Driver.QZDSetDataMode(m_DeviceId, dataMode, &config);
    // The rate actually set is read back rather than taken from hz.
    ReadProperties();

    // Resumes only if the stream ran before the change.
    if (m_IsStarted)
        StartStream();
}

int QZDDevice::GetSampleRate()
{
    // The rate the driver reports, which may differ from the one requested.
    return int(m_Properties[0]);
}

void QZDDevice::SetDefaultEdfData()
{
    // The model's own recording id is set before the base class fills in the rest.
    m_BdfWriter.SetRecordingId(m_RecordingId);
    BaseEegDevice::SetDefaultEdfData();
}

// The amplifier's inputs span 0.8192 V (EEG) and 5 V (auxiliary) in 24 bits; the rows give that
// span in units of 10^-5 V to the whole 24-bit range, so one stored step is one count.
EdfChannelInfo QZDDevice::EegRow(const QString& label)
{
    return ValueRow(label, QStringLiteral("40960"));
}

EdfChannelInfo QZDDevice::AuxRow(const QString& label)
{
    return ValueRow(label, QStringLiteral("250000"));
}

EdfChannelInfo QZDDevice::ValueRow(const QString& label, const QString& physicalMaximum)
{
    EdfChannelInfo row;
    row.transducer = QStringLiteral("EEG electrode");
    row.label = label;
    row.physicalMinimum = QLatin1Char('-') + physicalMaximum;
    row.physicalMaximum = physicalMaximum;
    row.digitalMinimum = QStringLiteral("-8388608");
    row.digitalMaximum = QStringLiteral("8388607");
    row.physicalDimension = QStringLiteral("10^-5 V");
    row.prefiltering = QStringLiteral("HP:1.0Hz  LP:40.0HZ NF:Off");
    return row;
}

// The status and counter words go in as their low 24 bits: the row spans the whole 24-bit
// range, the same on both scales, so that a reader sees the word itself and nothing it stores
// lies outside its limits.
EdfChannelInfo QZDDevice::WordRow(const QString& label)
{
    EdfChannelInfo row;
    row.transducer = label;
    row.label = label;
    row.physicalMinimum = QStringLiteral("-8388608");
    row.physicalMaximum = QStringLiteral("8388607");
    row.digitalMinimum = QStringLiteral("-8388608");
    row.digitalMaximum = QStringLiteral("8388607");
    return row;
}

EdfChannelInfo QZDDevice::PhotosensorRow()
{
    // Spans 0 to 1 on both scales, so a stored 0 or 1 reads back as itself.
    EdfChannelInfo row;
    row.transducer = QStringLiteral("Photosensor");
    row.label = QStringLiteral("Photosensor");
    row.physicalMinimum = QStringLiteral("0");
    row.physicalMaximum = QStringLiteral("1");
    row.digitalMinimum = QStringLiteral("0");
    row.digitalMaximum = QStringLiteral("1");
    return row;
}

EdfChannelInfo QZDDevice::AnnotationRow(const QString& physicalMinimum)
{
    EdfChannelInfo row;
    // Eight 3-byte annotation samples, 24 bytes per record; the caller chooses the physical
    // minimum.
    row.samplesPerRecord = QStringLiteral("8");
    row.transducer = QStringLiteral("BDF Annotations");
    row.label = QStringLiteral("BDF Annotations");
    row.physicalMinimum = physicalMinimum;
    row.physicalMaximum = QStringLiteral("1");
    row.digitalMinimum = QStringLiteral("-32768");
    row.digitalMaximum = QStringLiteral("32767");
    return row;
}

const QVector<EdfChannelInfo>& QZDDevice::FastChannels()
{
    // Four electrode rows named 1 to 4, then Status, Counter and annotations: seven rows, built
    // once.
    static const QVector<EdfChannelInfo> table = [] {
        QVector<EdfChannelInfo> rows;
        for (int i = 1; i <= 4; ++i)
            rows.append(EegRow(QString::number(i)));
        rows.append(WordRow(QStringLiteral("Status")));
        rows.append(WordRow(QStringLiteral("Counter")));
        rows.append(AnnotationRow(QStringLiteral("-1")));
        return rows;
    }();
    return table;
}

const EdfChannelInfo* QZDDevice::GetChannelsInfo(int* count)
{
    // Subclasses replace this table outside fast mode; WriteRecords reads whichever table is
    // current.
    const QVector<EdfChannelInfo>& table = FastChannels();
    if (count)
        *count = table.size();
    return table.constData();
}

void QZDDevice::UpdateData()
{
    if (!m_Bound || !m_IsConnected || m_DeviceId == 0 || !m_IsStarted)
        return;
    // Only the fast layout is polled here.
    Poll(FastKind, m_FastRecordBuffer, m_FastAverageBuffer);
}

template <typename Sample>
void QZDDevice::Poll(const QZDFrameKind& kind, std::vector<Sample>& recordBuffer, std::vector<Sample>& averageBuffer)
{
    constexpr int valueCount = Sample::ValueCount;
    // Zeroed and resized to the kind's read size on every poll.
    m_ReadBuffer.assign(size_t(kind.readBufferBytes), 0);
    const int result = m_Driver.QZDGetData(m_DeviceId, m_ReadBuffer.data(), kind.readBufferBytes);
    // A result below 1 counts as a failed poll and leaves every buffer untouched.
    if (result < 1) {
        CountPoll(false);
        return;
    }
    CountPoll(true);
    // The driver never reports more than it was given room for; a count beyond it is not trusted.
    const int bytes = std::min(result, kind.readBufferBytes);
    // A trailing partial frame is dropped: 1,000 bytes of 104-byte frames give 9 frames, and the
    // other 64 bytes are logged and discarded.
    const int frames = bytes / kind.frameSize;
    if (result % kind.frameSize != 0) {
        qDebug() << "Not completed! Read size:" << result << "read packets count:" << frames
                 << "(size:" << frames * kind.frameSize << ")";
    }
    if (frames == 0)
        return;

    VEXO_EEG_DATA_LIST perSample;
    VEXO_EEG_DATA_LIST averaged;
    {
        // Held while the average and record buffers change and records are written. It is released
        // before emitting, so listeners run without it.
        QMutexLocker lock(&m_RecordMutex);
        for (int f = 0; f < frames; ++f) {
            const char* frame = m_ReadBuffer.data() + size_t(f) * size_t(kind.frameSize);
            Sample sample;
            // Bit k is set for each value present, so a 52-value frame uses bits 0 to 51.
            quint64 mask = 0;
            for (int k = 0; k < valueCount; ++k) {
                const quint32 word = wordAt(frame, k);
                // A missing sample is 0 everywhere it goes; only its mask bit tells it apart.
                if (word == MissingValue) {
                    sample.value[k] = 0.0;
                    if (m_IsRecording)
                        ++m_MissingSamples;
                    continue;
                }
                // The auxiliary inputs have a factor of their own.
                const float factor = k < kind.eegCount ? m_Properties[2] : m_Properties[3];
                // The word is signed, so 0xFFFFFFFE becomes -2 before the factor scales it. The
                // product is formed in float, then widened.
                sample.value[k] = double(float(qint32(word)) * factor);
                mask |= quint64(1) << k;
            }
            sample.status = wordAt(frame, kind.statusWord);
            sample.counter = wordAt(frame, kind.statusWord + 1);
            // Status bit 8 set reads as 0; clear reads as 1.
            const double photosensor = (sample.status & 0x100) ? 0.0 : 1.0;

            // Adds the tail keys after values 1 to n: key 25 for the photosensor on models that
            // have one, then the mask and the counter at the kind's keys. A double keeps every
            // mask bit up to 2^53.
            auto tailKeys = [&](QMap<int, double>& map) {
                if (kind.photosensor)
                    map.insert(25, photosensor);
                map.insert(kind.maskKey, double(mask));
                map.insert(kind.counterKey, double(sample.counter));
            };

            // m_DataMode is a set of flags, so either list, both or neither may be built.
            if (m_DataMode & PerSampleList) {
                QMap<int, double> map;
                for (int k = 0; k < valueCount; ++k)
                    map.insert(k + 1, sample.value[k]);
                tailKeys(map);
                perSample.append(map);
            }
            if (m_DataMode & AveragedList) {
                averageBuffer.push_back(sample);
                // The average buffer carries over between polls. At 250 Hz, 25 frames make one
                // averaged map, whether they arrive in one poll or several.
                if (int(averageBuffer.size()) >= m_AverageCount) {
                    const double count = double(float(averageBuffer.size()));
                    QMap<int, double> map;
                    // Only electrode values are averaged, with missing ones counted as 0.
                    // Auxiliary values and the tail come from the last sample.
                    for (int k = 0; k < kind.eegCount; ++k) {
                        double sum = 0.0;
                        for (const Sample& s : averageBuffer)
                            sum += s.value[k];
                        map.insert(k + 1, double(float(sum / count)));
                    }
                    for (int k = kind.eegCount; k < valueCount; ++k)
                        map.insert(k + 1, sample.value[k]);
                    tailKeys(map);
                    averaged.append(map);
                    averageBuffer.clear();
                }
            }
            if (m_IsRecording)
                recordBuffer.push_back(sample);
        }

        const int rate = int(m_Properties[0]);
        // At 250 Hz with 2,600 buffered samples, ten records (2,500 samples) are written and 100
        // remain. Samples leave the buffer only after a successful write, so a failed write is
        // tried again on the next poll.
        if (m_IsRecording && rate > 0 && recordBuffer.size() >= size_t(RecordsPerBatch) * size_t(rate)) {
            const int records = int(recordBuffer.size() / size_t(rate));
            if (WriteRecords(kind, recordBuffer, records))
                recordBuffer.erase(recordBuffer.begin(), recordBuffer.begin() + qint64(records) * rate);
        }
    }
    // Both lists go out once per poll, outside the lock.
    EmitSamples(averaged, perSample);
}

template <typename Sample>
bool QZDDevice::WriteRecords(const QZDFrameKind& kind, const std::vector<Sample>& buffer, int records)
{
    const int rate = int(m_Properties[0]);
    // Needs a positive rate and enough samples for every record asked for.
    if (rate <= 0 || records <= 0 || buffer.size() < size_t(records) * size_t(rate))
        return false;
    int rows = 0;
    // The table of the current mode gives one step per value. A value with no row gets no step and
    // stays zero.
    const EdfChannelInfo* table = GetChannelsInfo(&rows);
    QVector<double> steps;
    for (int j = 0; j < Sample::ValueCount && j < rows; ++j)
        steps.append(DataRecordPacker::Step(table[j]));
    // Reused across calls and zeroed, so the annotation bytes and any unwritten values are zero.
    m_RecordBytes.assign(size_t(RecordBytes<Sample>(rate)) * size_t(records), 0);
    PackRecords(kind, buffer.data(), records, rate, steps, m_RecordBytes.data());
    return m_BdfWriter.WriteData(m_RecordBytes.data(), int(m_RecordBytes.size()), records);
}

template <typename Sample>
void QZDDevice::PackRecords(const QZDFrameKind& kind, const Sample* samples, int records, int rate,
                            const QVector<double>& steps, char* out)
{
    constexpr int valueCount = Sample::ValueCount;
    // Each signal in a record holds one second of 3-byte values. At 250 Hz, value j of sample s
    // goes at j × 750 + 3s, and status and counter follow the last value signal.
    const int signalBytes = 3 * rate;
    const int recordSize = RecordBytes<Sample>(rate);
    for (int r = 0; r < records; ++r) {
        char* record = out + size_t(r) * size_t(recordSize);
        for (int s = 0; s < rate; ++s) {
            const Sample& sample = samples[size_t(r) * size_t(rate) + size_t(s)];
            for (int j = 0; j < valueCount && j < steps.size(); ++j) {
                // Rounded to float first, then scaled to 10^-5 V, so 0.0001 V is stored as 10.
                const double stored = double(float(sample.value[j])) * StoredUnitsPerVolt;
                DataRecordPacker::PutPhysical(record + j * signalBytes + 3 * s, stored, steps[j], Bdf);
            }
            // Status and counter words go in as integers: a float would drop their low bits
            // past 2^24.
            char* tail = record + valueCount * signalBytes + 3 * s;
            if (kind.photosensor)
                DataRecordPacker::PutWord(tail, (sample.status & 0x100) ? 0u : 1u, Bdf);
            else
                DataRecordPacker::PutWord(tail, sample.status, Bdf);
            DataRecordPacker::PutWord(tail + signalBytes, sample.counter, Bdf);
        }
    }
}

template <typename Sample>
void QZDDevice::FlushBuffer(const QZDFrameKind& kind, std::vector<Sample>& buffer)
{
    const int rate = int(m_Properties[0]);
    if (!buffer.empty() && rate > 0) {
        Sample filler;
        // Zero values, status and counter.
        std::memset(&filler, 0, sizeof filler);
        // Pads to whole seconds: 620 samples at 250 Hz become 750, three records.
        while (buffer.size() % size_t(rate) != 0)
            buffer.push_back(filler);
        WriteRecords(kind, buffer, int(buffer.size() / size_t(rate)));
    }
    // The buffer is emptied even when no rate is known or the write fails.
    buffer.clear();
}

// Explicit instances for the model sample types, as these templates are defined only in this file;
// UpdateData above brings in the fast Poll.
template void QZDDevice::Poll(const QZDFrameKind&, std::vector<QZD52Sample>&, std::vector<QZD52Sample>&);
template void QZDDevice::Poll(const QZDFrameKind&, std::vector<QZD24Sample>&, std::vector<QZD24Sample>&);
template void QZDDevice::FlushBuffer(const QZDFrameKind&, std::vector<QZD52Sample>&);
template void QZDDevice::FlushBuffer(const QZDFrameKind&, std::vector<QZD24Sample>&);
template void QZDDevice::FlushBuffer(const QZDFrameKind&, std::vector<QZDFastSample>&);
template void QZDDevice::PackRecords(const QZDFrameKind&, const QZD52Sample*, int, int,
                                     const QVector<double>&, char*);
template void QZDDevice::PackRecords(const QZDFrameKind&, const QZD24Sample*, int, int,
                                     const QVector<double>&, char*);
template void QZDDevice::PackRecords(const QZDFrameKind&, const QZDFastSample*, int, int,
                                     const QVector<double>&, char*);

void QZDDevice::LogMissingSamples()
{
    qDebug() << "Missing samples in the recording:" << m_MissingSamples;
    // The operator reads the program's log, not the debug output.
    if (m_Owner)
        m_Owner->LogMissingSamples(m_BdfWriter.FileName(), m_MissingSamples);
    // Counting restarts with the next recording.
    m_MissingSamples = 0;
}

void QZDDevice::FlushRecord()
{
    // Pads and writes the rest, closes the file, then reports the missing count for the whole
    // recording.
    FlushBuffer(FastKind, m_FastRecordBuffer);
    m_BdfWriter.Close();
    LogMissingSamples();
}

void QZDDevice::ClearBuffers()
{
    // Also resets the missing-sample count.
    m_FastRecordBuffer.clear();
    m_FastAverageBuffer.clear();
    m_MissingSamples = 0;
}

bool QZDDevice::StartImpedanceMeasurement()
{
    // Refuses while a check is already being timed.
    if (!m_Owner || !m_Bound || m_DeviceId == 0 || m_ImpedanceTimer.isActive())
        return false;
    // The driver returns 0 when the check starts.
    if (m_Driver.QZDStartImpedance(m_DeviceId) == 0) {
        emit m_Owner->OnImpedanceCheckStart();
        // The single-shot timer ends the check after m_ImpedanceInterval ms by calling
        // StopImpedanceCheck.
        m_ImpedanceTimer.start(m_ImpedanceInterval);
        return true;
    }
    emit m_Owner->OnImpedanceCheckFail();
    return false;
}

void QZDDevice::slot_OnImpedanceTimer()
{
    StopImpedanceCheck();
}

int QZDDevice::ImpedanceStatus(quint32 value)
{
    // Values below 5 and above 100 both give 0; 50 gives 2, and 100 gives 3.
    if (value < 5)
        return 0;
    if (value <= 40)
        return 1;
    if (value <= 80)
        return 2;
    if (value <= 100)
        return 3;
    return 0;
}

void QZDDevice::StopImpedanceCheck()
{
    if (!m_Bound || m_DeviceId == 0)
        return;
    // Also stops the timer when the check is ended directly rather than by it.
    m_ImpedanceTimer.stop();
    m_Driver.QZDStopImpedance(m_DeviceId);
    if (!m_Owner)
        return;
    // At least one element, so data() is valid even with no channels. The driver is given 4 bytes
    // per channel.
    std::vector<int> values(size_t(std::max(m_ChannelCount, 1)), 0);
    // A driver error ends the check without reporting any values.
    if (m_Driver.QZDGetImpedance(m_DeviceId, values.data(), 4 * m_ChannelCount) != 0) {
        emit m_Owner->OnImpedanceCheckStop();
        return;
    }
    IMPEDANCE_CHANNELS_INFO_LIST list;
    for (int i = 0; i < m_ChannelCount; ++i) {
        // Read as unsigned, so a negative value becomes large and gets status 0.
        const quint32 value = quint32(values[size_t(i)]);
        ImpedanceChannelInfo info;
        info.channel = i;
        info.value = QString::number(value);
        info.status = ImpedanceStatus(value);
        list.append(info);
    }
    emit m_Owner->OnImpedanceCallback(list);
    emit m_Owner->OnImpedanceCheckStop();
}

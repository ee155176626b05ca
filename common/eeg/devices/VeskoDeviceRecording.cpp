// The recording side of VeskoDevice: four sample queues, gap filling, 0.2-second records and
// their 24-bit data records.
#include "common/eeg/devices/VeskoDevice.h"

#include "common/eeg/DataRecordPacker.h"

#include <QDebug>
#include <QMutexLocker>

#include <algorithm>
#include <cmath>

namespace {

// BDF stores 3-byte samples, so every sample slot in a data record is three bytes wide.
constexpr DataRecordPacker::Format Bdf = DataRecordPacker::Format::Bdf;
constexpr int BytesPerSample = DataRecordPacker::BytesPerSample(Bdf);

// Offsets within one data record.
constexpr int EegSignalBytes = 50 * BytesPerSample;
// Signals follow the channel table's order. The 24 EEG signals of 150 bytes end at 3600, the 24 DC
// values of 3 bytes at 3672, the 3 motion axes of 30 bytes at 3762, and the 25 resistances of 6
// bytes at 3912. The 90-byte annotation signal then brings a record to RecordBytes, 4002.
constexpr int DcStart = 3600;
constexpr int MotionStart = 3672;
constexpr int MotionSignalBytes = 10 * BytesPerSample;
constexpr int ResistanceStart = 3762;
constexpr int ResistanceSignalBytes = 2 * BytesPerSample;

// Builds 24 EEG, 24 DC, 3 motion and 25 resistance rows plus one annotation row, 77 in all
// (SignalCount). WriteRecords relies on the rows at 0, 24, 48 and 51 opening each group.
std::vector<EdfChannelInfo> makeChannels()
{
    static const char* const eeg[] = {"Fp1", "F7", "F3", "Fz", "T3", "C3", "T5", "P3",  "Pz",   "O1",   "Fp2", "F8",
                                      "F4",  "T4", "C4", "Cz", "T6", "P4", "O2", "A2", "A1", "EOG2", "EOG1", "ECG"};
    static const char* const resistance[] = {"Fp1", "F7", "F3", "Fz", "T3", "C3", "T5",   "P3",   "Pz",
                                             "O1",  "Fp2", "F8", "F4", "T4", "C4", "Cz",  "T6",   "P4",
                                             "O2",  "A2",  "A1", "N",  "EOG2", "EOG1", "ECG"};
    // The streams' floats in millivolts keep a step of one microvolt over +-8.4 V; whole
    // millivolts would drop every EEG wave. Accelerations and resistances keep whole units.
    const auto row = [](const QString& label, const char* samples, const char* dimension) {
        const bool millivolts = qstrcmp(dimension, "mV") == 0;
        EdfChannelInfo info;
        info.samplesPerRecord = QLatin1String(samples);
        info.transducer = QStringLiteral("EEG electrode");
        info.label = label;
        info.physicalMinimum = millivolts ? QStringLiteral("-8388.6") : QStringLiteral("-8388608");
        info.physicalMaximum = millivolts ? QStringLiteral("8388.6") : QStringLiteral("8388607");
        info.digitalMinimum = QStringLiteral("-8388608");
        info.digitalMaximum = QStringLiteral("8388607");
        info.physicalDimension = QLatin1String(dimension);
        info.prefiltering = QStringLiteral("No filtering");
        return info;
    };
    std::vector<EdfChannelInfo> channels;
    for (const char* name : eeg)
        channels.push_back(row(QLatin1String(name), "50", "mV"));
    for (const char* name : eeg)
        channels.push_back(row(QStringLiteral("DC_") + QLatin1String(name), "1", "mV"));
    for (const char* axis : {"X", "Y", "Z"})
        channels.push_back(row(QStringLiteral("ACC_") + QLatin1String(axis), "10", "mg"));
    for (const char* name : resistance)
        channels.push_back(row(QStringLiteral("RX_") + QLatin1String(name), "2", "kOhm"));
    // 30 samples of 3 bytes give the 90 annotation bytes that WriteRecords leaves zero.
    EdfChannelInfo annotations;
    annotations.samplesPerRecord = QStringLiteral("30");
    annotations.transducer = QStringLiteral("BDF Annotations");
    annotations.label = QStringLiteral("BDF Annotations");
    annotations.physicalMinimum = QStringLiteral("-2");
    annotations.physicalMaximum = QStringLiteral("1");
    annotations.digitalMinimum = QStringLiteral("-32768");
    annotations.digitalMaximum = QStringLiteral("32767");
    channels.push_back(annotations);
    return channels;
}

} // namespace

const EdfChannelInfo* VeskoDevice::GetChannelsInfo(int* count)
{
    // Built once and shared; WriteRecords reads its steps from this same table.
    static const std::vector<EdfChannelInfo> channels = makeChannels();
    if (count)
        *count = int(channels.size());
    return channels.data();
}

void VeskoDevice::SetDefaultEdfData()
{
    // Converts "now" into the streams' clock: the first frame's last stamp plus the wall time
    // since it arrived. Samples stamped before this are not recorded. Without a frame the previous
    // value stays, initially 0, and then every sample is recorded.
    if (m_FirstFrame)
        m_RecordStartStamp = m_FirstFrameStamp + double(m_FirstFrameWallTime.elapsed()) / 1000.0;
    m_BdfWriter.SetRecordingId(m_RecordingId);
    // This timer bounds gap filling and counts the records FlushRecord expects.
    m_RecordTimer.restart();
    BaseEegDevice::SetDefaultEdfData();
    // Set after the base defaults, so the 0.2 s record length is the one that holds.
    m_BdfWriter.SetRecordDuration(QStringLiteral("0.2"));
}

void VeskoDevice::ClearBuffers()
{
    // A lastStamp of 0 turns off the gap check for the next sample. A first stamp of 0 turns off
    // silent-stream filling until a sample is queued again.
    m_Blocks.clear();
    for (SampleQueue& queue : m_Queues) {
        queue.samples.clear();
        queue.lastStamp = 0;
    }
    m_RecordFirstStamp = 0;
}

int VeskoDevice::QueuedSamples() const
{
    int total = 0;
    for (const SampleQueue& queue : m_Queues)
        total += int(queue.samples.size());
    return total;
}

void VeskoDevice::PrepareFrame(CStreamHandle::STREAM_TYPE type, std::vector<std::vector<float>>& frame,
                               std::vector<double>& timestamps)
{
    // Queues, blocks and the writer are changed only under m_RecordMutex.
    QMutexLocker lock(&m_RecordMutex);
    // The anchor is taken from the first frame after Start, whether or not a recording is running.
    if (!m_FirstFrame && !timestamps.empty()) {
        m_FirstFrame = true;
        m_FirstFrameWallTime.start();
        m_FirstFrameStamp = timestamps.back();
    }
    if (!m_IsRecording)
        return;
    const int index = QueueOf(type);
    if (index < 0 || timestamps.empty())
        return;
    FillTimestampGaps(frame, timestamps, m_Queues[size_t(index)]);
    // The delivering stream's newest stamp serves as the current time of the streams' clock.
    FillSilentStreams(index, timestamps.back());
    PackRecords(false);
    // Written in batches of 100 records (20 s), each removed from the front once written.
    while (m_Blocks.size() >= RecordBatch) {
        WriteRecords(m_Blocks, RecordBatch);
        m_Blocks.erase(m_Blocks.begin(), m_Blocks.begin() + RecordBatch);
    }
}

// Fills a late start of samples with zero samples. With period 0.004, a last stamp of 1.000 and a
// frame of 1.012 and 1.016, the run starting at 1.012 is late by 0.012, so ceil((0.012 - 0.004) /
// 0.004) = 2 zeros stamped 1.004 and 1.008 go before it. The queue's last stamp becomes 1.016. The
// kept samples, those not stamped before the recording's start, are then queued.
void VeskoDevice::FillTimestampGaps(std::vector<std::vector<float>>& frame, std::vector<double>& timestamps,
                                    SampleQueue& queue)
{
    const double period = queue.period;
    double last = queue.lastStamp;
    size_t n = frame.size();
    size_t i = 0;
    while (i < n) {
        if (last != 0 && timestamps[i] - last >= 2 * period) {
            size_t end = i;
            while (end < n && timestamps[end] - last >= 2 * period)
                ++end;
            const size_t j = end - 1;
            // This equals timestamps[i] - last: how late the run's first sample is.
            const double gap = (timestamps[j] - last) - (timestamps[j] - timestamps[i]);
            size_t next = end;
            if (gap >= 2 * period) {
                // One period of lateness is normal spacing, so only the periods beyond it are
                // filled.
                const double zeros = std::ceil((gap - period) / period);
                // Never more zeros than the time since the start of the recording holds: a
                // larger jump is a clock change, and one bad stamp must not exhaust memory.
                const double allowed = std::floor(double(m_RecordTimer.elapsed()) / 1000.0 / period);
                // Three seconds into a recording the EEG stream may take at most 750 zeros. A NaN
                // count also fails this test and is not filled.
                if (!(zeros <= allowed)) {
                    qWarning() << "VeskoDevice: stream clock jumped by" << gap << "s after" << last << "; not filled";
                } else {
                    const size_t k = size_t(zeros);
                    std::vector<std::vector<float>> fill(k, std::vector<float>(frame[i].size(), 0.0f));
                    std::vector<double> stamps(k);
                    for (size_t m = 0; m < k; ++m) {
                        last += period;
                        stamps[m] = last;
                    }
                    frame.insert(frame.begin() + std::ptrdiff_t(i), fill.begin(), fill.end());
                    timestamps.insert(timestamps.begin() + std::ptrdiff_t(i), stamps.begin(), stamps.end());
                    n += k;
                    next = end + k;
                }
            }
            i = next;
        }
        // After a filled run `i` may equal `n`, so the last stamp is taken from the frame's end.
        last = i < n ? timestamps[i] : timestamps[n - 1];
        ++i;
    }
    if (n > 0)
        queue.lastStamp = last;

    // Zero samples inserted before the start stamp are dropped along with real ones.
    for (size_t s = 0; s < n; ++s) {
        if (timestamps[s] < m_RecordStartStamp)
            continue;
        if (m_RecordFirstStamp == 0)
            m_RecordFirstStamp = timestamps[s];
        queue.samples.push_back(frame[s]);
    }
}

// Fills each non-delivering stream that has been silent for over 10 s with zero samples. Example:
// EEG delivers at now = 120 and motion's last stamp is 100; the other queues hold 2, 2 and 1 whole
// records, so the target is 2 x 10 = 20 motion samples. If motion holds 3, min(17, floor(20 /
// 0.02)) = 17 zeros are added and its last stamp becomes 100.34.
void VeskoDevice::FillSilentStreams(int deliveringQueue, double now)
{
    if (m_RecordFirstStamp == 0)
        return;
    for (int index = 0; index < StreamCount; ++index) {
        if (index == deliveringQueue)
            continue;
        SampleQueue& silent = m_Queues[size_t(index)];
        // Silence counts from the first sample of the recording on: a last stamp from before
        // it (a sample that was dropped) says nothing about this recording.
        const double since = std::max(silent.lastStamp, m_RecordFirstStamp);
        // Written so that a stamp that is not a number never counts as silence.
        if (!(now - since > SilenceSeconds))
            continue;
        // Filled as far as the other streams hold whole records, and never past `now`, so
        // that the records keep pace and the queues stay bounded.
        size_t records = 0;
        for (int other = 0; other < StreamCount; ++other) {
            if (other != index) {
                const SampleQueue& queue = m_Queues[size_t(other)];
                records = std::max(records, queue.samples.size() / size_t(queue.perRecord));
            }
        }
        // A stream with nothing since the recording began counts from one period before its first
        // stamp, so its first zero falls on that stamp.
        const double base = std::max(silent.lastStamp, m_RecordFirstStamp - silent.period);
        const double periods = std::floor((now - base) / silent.period);
        const size_t wanted = records * size_t(silent.perRecord);
        // Skips a stream that already holds what the others can pair with, and a clock that stands
        // still or went back.
        if (!std::isfinite(periods) || periods <= 0 || wanted <= silent.samples.size())
            continue;
        const size_t count = std::min(wanted - silent.samples.size(), size_t(periods));
        qDebug() << "VeskoDevice: stream" << index << "silent since" << since << "- filled with" << count
                 << "zero samples";
        for (size_t m = 0; m < count; ++m)
            silent.samples.emplace_back(size_t(silent.width), 0.0f);
        // Advancing the last stamp makes the next silence test count from the end of the filled
        // part.
        silent.lastStamp = base + double(count) * silent.period;
    }
}

// Cuts one VeskoRecordBlock per round while every queue holds a whole record, and removes exactly
// one record's samples from each. EEG samples lie sample-major at 0-1199, DC at 1200-1223, motion
// at 1224-1253 and resistances at 1254-1303. With `pad` set, short queues are first topped up to
// one record with zero samples.
void VeskoDevice::PackRecords(bool pad)
{
    if (pad) {
        for (SampleQueue& queue : m_Queues) {
            while (queue.samples.size() < size_t(queue.perRecord))
                queue.samples.emplace_back(size_t(queue.width), 0.0f);
        }
    }
    const auto enough = [this] {
        for (const SampleQueue& queue : m_Queues) {
            if (queue.samples.size() < size_t(queue.perRecord))
                return false;
        }
        return true;
    };
    // Slots of a sample with fewer values than the slot keep the block's zeros.
    const auto place = [](VeskoRecordBlock& block, int offset, const std::vector<float>& sample, int width) {
        // Values beyond the slot are dropped, so they cannot spill into the next slot.
        const int count = std::min(int(sample.size()), width);
        std::copy_n(sample.begin(), count, block.values.begin() + offset);
    };
    while (enough()) {
        VeskoRecordBlock block;
        SampleQueue& eeg = m_Queues[EegQueue];
        for (int j = 0; j < eeg.perRecord; ++j)
            place(block, VeskoRecordBlock::EegOffset + eeg.width * j, eeg.samples[size_t(j)], eeg.width);
        SampleQueue& dc = m_Queues[DcQueue];
        place(block, VeskoRecordBlock::DcOffset, dc.samples.front(), dc.width);
        SampleQueue& motion = m_Queues[MotionQueue];
        for (int j = 0; j < motion.perRecord; ++j) {
            const std::vector<float>& sample = motion.samples[size_t(j)];
            // A motion sample with fewer than three values is left all zero, not partly copied.
            if (sample.size() >= size_t(motion.width))
                place(block, VeskoRecordBlock::MotionOffset + motion.width * j, sample, motion.width);
        }
        SampleQueue& resistance = m_Queues[ResistanceQueue];
        for (int j = 0; j < resistance.perRecord; ++j)
            place(block, VeskoRecordBlock::ResistanceOffset + resistance.width * j, resistance.samples[size_t(j)],
                  resistance.width);
        m_Blocks.append(block);
        for (SampleQueue& queue : m_Queues)
            queue.samples.erase(queue.samples.begin(), queue.samples.begin() + queue.perRecord);
    }
}

// Transposes blocks into data records. A block is sample-major and a record is signal-major: EEG
// channel c, sample j sits at block index 24j + c and at record byte 150c + 3j, so c = 2, j = 1
// takes index 26 to byte 303. Returns false, writing nothing, when `count` is negative or exceeds
// the blocks.
bool VeskoDevice::WriteRecords(const QVector<VeskoRecordBlock>& blocks, int count)
{
    if (count < 0 || blocks.size() < count)
        return false;
    // Zero-filled, so gaps and the annotation bytes start as zero; 100 records take 400,200 bytes.
    QByteArray bytes(count * RecordBytes, '\0');
    // Each value goes in at the step of its signal's row, to the nearest step, clamped to the
    // 24-bit range; NaN is written as 0.
    const EdfChannelInfo* table = GetChannelsInfo(nullptr);
    // Rows 0, 24, 48 and 51 open the EEG, DC, motion and resistance groups, and rows within a
    // group share a range, so one step per group serves all its signals.
    const double eegStep = DataRecordPacker::Step(table[0]);
    const double dcStep = DataRecordPacker::Step(table[24]);
    const double motionStep = DataRecordPacker::Step(table[48]);
    const double resistanceStep = DataRecordPacker::Step(table[51]);
    const auto put = [](char* out, float value, double step) {
        DataRecordPacker::PutPhysical(out, double(value), step, Bdf);
    };
    for (int r = 0; r < count; ++r) {
        qDebug("write cycle: %i/%i (%i)", r, count, blocks.size());
        const VeskoRecordBlock& block = blocks[r];
        char* record = bytes.data() + qsizetype(r) * RecordBytes;
        // The DC value of channel c is written in the same pass as that channel's 50 EEG samples.
        for (int c = 0; c < 24; ++c) {
            for (int j = 0; j < 50; ++j)
                put(record + EegSignalBytes * c + BytesPerSample * j, block.values[size_t(24 * j + c)], eegStep);
            put(record + DcStart + BytesPerSample * c, block.values[size_t(VeskoRecordBlock::DcOffset + c)], dcStep);
        }
        for (int axis = 0; axis < 3; ++axis) {
            for (int j = 0; j < 10; ++j)
                put(record + MotionStart + MotionSignalBytes * axis + BytesPerSample * j,
                    block.values[size_t(VeskoRecordBlock::MotionOffset + 3 * j + axis)], motionStep);
        }
        for (int c = 0; c < 25; ++c) {
            for (int j = 0; j < 2; ++j)
                put(record + ResistanceStart + ResistanceSignalBytes * c + BytesPerSample * j,
                    block.values[size_t(VeskoRecordBlock::ResistanceOffset + 25 * j + c)], resistanceStep);
        }
        // The annotation signal's 90 bytes stay zero.
    }
    m_BdfWriter.WriteData(bytes.constData(), bytes.size(), count);
    return true;
}

void VeskoDevice::FillMissingRecords(int count)
{
    // The expected count is whole 0.2 s periods since the recording began, and `count` is only an
    // upper bound: filling stops once queued plus written records reach that total.
    const qint64 expected = m_RecordTimer.elapsed() / RecordMilliseconds;
    for (int i = 0; i < count; ++i) {
        if (m_Blocks.size() + m_BdfWriter.GetRecordCount() >= expected)
            break;
        m_Blocks.append(VeskoRecordBlock());
    }
}

void VeskoDevice::FlushRecord()
{
    // Each pass pads every queue to one record and packs at least one block, so the EEG queue
    // shrinks and the loop ends. 30 EEG samples become one block with 20 zero samples. Samples
    // left in other queues after this are dropped by ClearBuffers.
    while (!m_Queues[EegQueue].samples.empty())
        PackRecords(true);
    // 61.1 s of recording expect 305 records; with 290 written and 10 queued, 5 zero records are
    // added. A negative count is bounded to 0.
    const qint64 missing = m_RecordTimer.elapsed() / RecordMilliseconds - m_Blocks.size() - m_BdfWriter.GetRecordCount();
    FillMissingRecords(int(qBound<qint64>(0, missing, std::numeric_limits<int>::max())));
    // Written in batches, as while recording, so that a long tail of zero records does not
    // need one huge buffer.
    while (!m_Blocks.isEmpty()) {
        const int count = std::min(int(m_Blocks.size()), int(RecordBatch));
        WriteRecords(m_Blocks, count);
        m_Blocks.erase(m_Blocks.begin(), m_Blocks.begin() + count);
    }
    // Buffers are cleared before the file is closed, so the next recording starts with empty
    // queues.
    ClearBuffers();
    m_BdfWriter.Close();
}

/*
 * Connects to the Vesko headset's four network streams and turns their frames into sample maps.
 * Start resolves the streams, keeps exactly one of each kind whose name matches the filter, and
 * runs one pool worker per stream. Each worker pulls through its own CStreamHandle, whose
 * FrameReceived signal reaches OnFrameReceived on this object's thread. There a frame first goes
 * to the recorder (PrepareFrame), then EEG, motion and resistance samples become maps keyed 1-24,
 * 25-27 and 28-52, plus 53 for the contact mask and 54 for the stamp. Stop flags every worker,
 * waits for all of them, and raises the run generation.
 */
#include "common/eeg/devices/VeskoDevice.h"

#include "common/eeg/VexoEegDevice.h"

#include <QDebug>
#include <QThread>
#include <QtConcurrent>

#include <cmath>

namespace {

constexpr int EegChannels = 24;
constexpr int MotionChannels = 3;
constexpr int ResistanceChannels = 25;
constexpr int FirstMotionKey = 25;
constexpr int FirstResistanceKey = 28;
constexpr int ContactMaskKey = 53;
constexpr int StampKey = 54;
constexpr double ContactLimitKOhm = 50.0;

} // namespace

VeskoDevice::VeskoDevice(VexoEegDevice* owner)
    : BaseEegDevice(owner, 8)
    , m_Network(StreamNetwork::Current())
{
    m_MaxLostSignalCount = 50;
    m_UseEdf = false;
    m_RecordingId = QStringLiteral("Kalvik Vesko");
    // Per stream, in QueueIndex order: sample period in seconds, samples per 0.2 s record, and
    // values per sample. Each row fills exactly one record: 0.004 x 50, 0.02 x 10, 0.1 x 2 and 0.2
    // x 1 are all 0.2 s.
    const struct
    {
        double period;
        int perRecord;
        int width;
    } shapes[StreamCount] = {{0.004, 50, EegChannels}, {0.02, 10, MotionChannels}, {0.1, 2, ResistanceChannels},
                             {0.2, 1, EegChannels}};
    for (int i = 0; i < StreamCount; ++i) {
        m_Queues[size_t(i)].period = shapes[i].period;
        m_Queues[size_t(i)].perRecord = shapes[i].perRecord;
        m_Queues[size_t(i)].width = shapes[i].width;
    }
}

VeskoDevice::~VeskoDevice()
{
    Stop();
    ClearStreamList();
}

// Any other type gives -1, which Start leaves out and PrepareFrame skips.
int VeskoDevice::QueueOf(CStreamHandle::STREAM_TYPE type)
{
    switch (type) {
    case CStreamHandle::ST_VESKO_EEG:
        return EegQueue;
    case CStreamHandle::ST_VESKO_MOTION:
        return MotionQueue;
    case CStreamHandle::ST_VESKO_RX:
        return ResistanceQueue;
    case CStreamHandle::ST_VESKO_DC:
        return DcQueue;
    default:
        return -1;
    }
}

void VeskoDevice::ClearStreamList()
{
    // Every entry is a copy made in Start, so each is destroyed here once.
    for (StreamNetwork::Info info : qAsConst(m_StreamList))
        m_Network->DestroyInfo(info);
    m_StreamList.clear();
}

bool VeskoDevice::Start()
{
    // Cleared even when Start then fails, so the first frame of the next run sets the anchor that
    // SetDefaultEdfData uses.
    m_FirstFrame = false;
    // Refused while a run is connected, started or still has workers.
    if (m_IsConnected || m_IsStarted || !m_Workers.isEmpty())
        return false;

    ClearStreamList();
    std::array<int, StreamCount> perType{};
    // Each resolved info is destroyed after the loop looks at it; only copies are kept in
    // m_StreamList.
    const QVector<StreamNetwork::Info> found = m_Network->ResolveAll(ResolveSeconds);
    for (StreamNetwork::Info info : found) {
        const QString name = m_Network->Name(info);
        const CStreamHandle::STREAM_TYPE type = CStreamHandle::StreamTypeFromName(name);
        const int queue = QueueOf(type);
        // The filter is a case-insensitive substring of the stream name.
        if (queue >= 0 && name.contains(m_StreamNameFilter, Qt::CaseInsensitive)) {
            if (StreamNetwork::Info copy = m_Network->CopyInfo(info)) {
                m_StreamList.append(copy);
                ++perType[size_t(queue)];
            }
        }
        m_Network->DestroyInfo(info);
    }
    // Exactly one stream of each kind: two EEG streams would mix two headsets into one set of
    // samples and one recording.
    bool oneOfEach = m_StreamList.size() == StreamCount;
    for (int count : perType)
        oneOfEach = oneOfEach && count == 1;
    if (!oneOfEach) {
        qDebug() << "VeskoDevice::Start: streams found:" << m_StreamList.size();
        ClearStreamList();
        return false;
    }

    ClearBuffers();
    m_ImpedanceMask = 0;
    m_IsConnected = false;
    // Each worker's lambda captures this value, so its frames count only for this run.
    const quint64 generation = ++m_RunGeneration;

    for (StreamNetwork::Info info : qAsConst(m_StreamList)) {
        const CStreamHandle::STREAM_TYPE type = CStreamHandle::StreamTypeFromName(m_Network->Name(info));
        // A failure stops the loop early. The workers already running are then stopped by the Stop
        // call below, because fewer than four were started.
        CStreamHandle* handle = CStreamHandle::Create(type);
        if (!handle)
            break;
        if (!handle->IsChannelFormatSupported(m_Network->ChannelFormat(info))) {
            qDebug() << "VeskoDevice::Start: unsupported channel format of" << m_Network->Name(info);
            delete handle;
            break;
        }
        // The worker gets its own copy of the info and destroys it when it ends; m_StreamList
        // keeps its entry.
        StreamNetwork::Info workerInfo = m_Network->CopyInfo(info);
        if (!workerInfo) {
            delete handle;
            break;
        }
        using FloatFrame = void (CStreamHandle::*)(CStreamHandle::STREAM_TYPE, std::vector<std::vector<float>>,
                                                   std::vector<double>);
        connect(handle, static_cast<FloatFrame>(&CStreamHandle::FrameReceived), this,
                [this, generation](CStreamHandle::STREAM_TYPE frameType, std::vector<std::vector<float>> frame,
                                   std::vector<double> timestamps) {
                    // Frames a worker queued before Stop arrive after it: they belong to no run.
                    if (generation == m_RunGeneration && m_IsConnected)
                        OnFrameReceived(frameType, std::move(frame), std::move(timestamps));
                });
        // The worker gets its stop flag before it starts; the handle is the worker's from here on.
        auto stop = std::make_shared<std::atomic_bool>(false);
        std::shared_ptr<const std::atomic_bool> workerStop = stop;
        std::shared_ptr<StreamNetwork> network = m_Network;
        // The task captures only copies of the network pointer, the info, the handle and a
        // read-only view of the stop flag, and nothing of this object.
        QFuture<void> future = QtConcurrent::run([network, workerInfo, handle, workerStop] {
            StreamWorker(network, workerInfo, handle, workerStop);
        });
        m_Workers.append({future, stop});
    }

    // Set before the count check so that Stop, on failure, takes its connected branch and waits
    // for the workers already started.
    m_IsConnected = true;
    if (m_Workers.size() == StreamCount) {
        m_IsStarted = true;
        return true;
    }
    Stop();
    return false;
}

void VeskoDevice::Stop()
{
    // Without a connection nothing is torn down, but OnStopped is still emitted whenever there is
    // an owner.
    if (m_IsConnected) {
        if (m_IsRecording)
            StopRecord();
        // Every flag is set before the first wait, so the workers wind down together and not one
        // after another.
        for (const Worker& worker : qAsConst(m_Workers))
            worker.stop->store(true);
        // A worker notices within one pull or one 10 ms sleep; one still opening its stream
        // only when the opening ends, at most the open time-out.
        for (Worker& worker : m_Workers)
            worker.future.waitForFinished();
        m_Workers.clear();
        ClearBuffers();
        m_ImpedanceMask = 0;
        m_IsConnected = false;
        m_IsStarted = false;
        // Frames still queued from the stopped workers now carry an old generation and are
        // dropped.
        ++m_RunGeneration;
    }
    if (m_Owner)
        emit m_Owner->OnStopped();
}

void VeskoDevice::StreamWorker(std::shared_ptr<StreamNetwork> network, StreamNetwork::Info info,
                               CStreamHandle* handle, std::shared_ptr<const std::atomic_bool> stop)
{
    // A worker stopped before it ran creates no inlet, but it still frees the handle and the info.
    StreamInlet inlet;
    inlet.network = network.get();
    if (!stop->load()) {
        inlet.channelCount = network->ChannelCount(info);
        inlet.inlet = network->CreateInlet(info, 360, 0, true);
    }
    if (inlet.inlet) {
        const StreamNetwork::OpenResult opened = network->OpenStream(inlet.inlet, OpenTimeoutSeconds);
        if (opened != StreamNetwork::OpenResult::Opened) {
            qDebug() << "VeskoDevice::StreamWorker: stream not opened:"
                     << (opened == StreamNetwork::OpenResult::TimedOut ? "time-out" : "error");
        } else {
            while (!stop->load()) {
                // A false result means nothing was pulled; the 10 ms sleep keeps an idle stream
                // from spinning the thread. A failed inlet ends the loop at once.
                const bool pulled = handle->Pull(inlet, network->ChannelFormat(info));
                if (inlet.failed) {
                    qDebug() << "VeskoDevice::StreamWorker: stream lost";
                    break;
                }
                if (!pulled)
                    QThread::msleep(10);
            }
        }
        network->DestroyInlet(inlet.inlet);
    }
    // The handle was created on the GUI thread but has neither timers nor events of its own;
    // deleting it here also cuts its connection before the inlet goes.
    delete handle;
    network->DestroyInfo(info);
}

bool VeskoDevice::StartImpedanceCheck(const QSet<int>& channels)
{
    if (!m_Owner)
        return false;
    if (!m_IsStarted || !m_IsConnected) {
        emit m_Owner->OnImpedanceCheckFail();
        return false;
    }
    // Channels outside 0-24 are ignored and duplicates set the same bit: {0, 3, 3, 30} gives mask
    // 9. An empty set leaves the mask 0, so the start is signalled but no report follows.
    quint32 mask = 0;
    for (int channel : channels) {
        if (channel >= 0 && channel < ResistanceChannels)
            mask |= 1u << channel;
    }
    // The mask lasts for one report: SampleMaps clears it after the next resistance sample.
    m_ImpedanceMask = mask;
    emit m_Owner->OnImpedanceCheckStart();
    return true;
}

void VeskoDevice::StopImpedanceCheck()
{
    if (!m_IsStarted || !m_IsConnected)
        return;
    m_ImpedanceMask = 0;
    if (m_Owner)
        emit m_Owner->OnImpedanceCheckStop();
}

int VeskoDevice::GetSampleRate()
{
    return SampleRate;
}

void VeskoDevice::SetStreamNameFilter(QString filter)
{
    m_StreamNameFilter = filter;
}

// 9.9 gives 1, 10 gives 2, 39.9 gives 3 and 40 gives 0; NaN is caught first and also gives 0.
int VeskoDevice::ImpedanceStatus(double value)
{
    if (std::isnan(value))
        return 0;
    if (value < 10)
        return 1;
    if (value < 20)
        return 2;
    if (value < 40)
        return 3;
    return 0;
}

quint32 VeskoDevice::ContactMask(const std::vector<float>& sample)
{
    quint32 mask = 0;
    // Only the 25 resistance channels count, so the mask fits in 25 bits. For {12, 50, 60, NaN}
    // the mask is 3.
    const int count = qMin(int(sample.size()), ResistanceChannels);
    for (int i = 0; i < count; ++i) {
        // NaN compares false: no contact.
        if (sample[size_t(i)] <= ContactLimitKOhm)
            mask |= 1u << i;
    }
    return mask;
}

void VeskoDevice::OnFrameReceived(CStreamHandle::STREAM_TYPE type, std::vector<std::vector<float>> frame,
                                  std::vector<double> timestamps)
{
    // A frame is a sample vector and a stamp vector of one length; anything else is cut to the
    // shorter of the two.
    const size_t length = qMin(frame.size(), timestamps.size());
    // Both vectors are cut to the shorter length, so every kept sample has its stamp.
    frame.resize(length);
    timestamps.resize(length);
    if (length == 0)
        return;

    // While recording, PrepareFrame may insert zero samples for stamp gaps into `frame` and
    // `timestamps`. The maps built next therefore include those samples.
    PrepareFrame(type, frame, timestamps);
    const VEXO_EEG_DATA_LIST maps = SampleMaps(type, frame, timestamps);
    EmitSamples(VEXO_EEG_DATA_LIST(), maps);
}

VEXO_EEG_DATA_LIST VeskoDevice::SampleMaps(CStreamHandle::STREAM_TYPE type,
                                           const std::vector<std::vector<float>>& frame,
                                           const std::vector<double>& timestamps)
{
    VEXO_EEG_DATA_LIST maps;
    int firstKey = 0;
    int width = 0;
    // DC frames only feed the recording; they give no maps.
    switch (type) {
    case CStreamHandle::ST_VESKO_EEG:
        firstKey = 1;
        width = EegChannels;
        break;
    case CStreamHandle::ST_VESKO_MOTION:
        firstKey = FirstMotionKey;
        width = MotionChannels;
        break;
    case CStreamHandle::ST_VESKO_RX:
        firstKey = FirstResistanceKey;
        width = ResistanceChannels;
        break;
    default:
        return maps;
    }
    maps.reserve(int(frame.size()));
    for (size_t s = 0; s < frame.size(); ++s) {
        const std::vector<float>& sample = frame[s];
        // Values beyond a stream's channels would land on the keys of another stream.
        const int count = qMin(int(sample.size()), width);
        // The report is taken from the frame's first resistance sample after the request, and each
        // value is formatted to six significant digits.
        if (type == CStreamHandle::ST_VESKO_RX && m_ImpedanceMask != 0 && m_Owner) {
            IMPEDANCE_CHANNELS_INFO_LIST report;
            for (int c = 0; c < count; ++c) {
                if (m_ImpedanceMask & (1u << c)) {
                    ImpedanceChannelInfo info;
                    info.channel = c;
                    info.status = ImpedanceStatus(sample[size_t(c)]);
                    info.value = QString::number(double(sample[size_t(c)]), 'g', 6);
                    report.append(info);
                }
            }
            // Cleared before the emit, so one request gives exactly one report even if a handler
            // starts another check.
            m_ImpedanceMask = 0;
            emit m_Owner->OnImpedanceCallback(report);
        }
        QMap<int, double> map;
        for (int c = 0; c < count; ++c)
            map.insert(firstKey + c, double(sample[size_t(c)]));
        // The mask is stored as a number under its own key: bits 0 and 3 give 9.0.
        if (type == CStreamHandle::ST_VESKO_RX)
            map.insert(ContactMaskKey, double(ContactMask(sample)));
        map.insert(StampKey, timestamps[s]);
        maps.append(map);
    }
    return maps;
}

/*
 * Maps lab-streaming stream names to stream kinds and pulls each inlet's waiting samples into one
 * frame per call. A worker calls Pull with the inlet's channel format. Pull picks the element
 * type, and PullChunk drains the inlet without blocking and emits the matching FrameReceived
 * overload with one timestamp per sample. The constructor registers the frame types for Qt's
 * meta-type system once. It also keeps the global thread pool at MinPoolThreads or more, because
 * each worker holds a pool thread.
 */
#include "common/eeg/CStreamHandle.h"

#include <QThreadPool>

#include <array>

namespace {

// Pairs a stream kind with the name ending that identifies it.
struct Suffix
{
    CStreamHandle::STREAM_TYPE type;
    const char* suffix;
};

// In the order of the types: the first whole match wins.
constexpr std::array<Suffix, 19> Suffixes = {{
    {CStreamHandle::ST_EYETRACKER_GAZE, "-eyetracker.gaze"},
    {CStreamHandle::ST_EYETRACKER_LANDMARKS, "-eyetracker.landmarks"},
    {CStreamHandle::ST_EYETRACKER_LANDMARKS_AUX, "-eyetracker.landmarks_aux"},
    {CStreamHandle::ST_EYETRACKER_EVENTS, "-eyetracker.events"},
    {CStreamHandle::ST_EYETRACKER_ROI, "-eyetracker.roi"},
    {CStreamHandle::ST_EYETRACKER_EYES_VIDEO, "-eyetracker.eyes.video"},
    {CStreamHandle::ST_EYETRACKER_FACE_VIDEO, "-eyetracker.face.video"},
    {CStreamHandle::ST_EYETRACKER_EYES_POSITION, "-eyetracker.eyes.position"},
    {CStreamHandle::ST_EYETRACKER_PUPIL_REFLEX, "-eyetracker.pupil.reflex"},
    {CStreamHandle::ST_VESKO_EEG, "-vesko.eeg"},
    {CStreamHandle::ST_VESKO_MOTION, "-vesko.motion"},
    {CStreamHandle::ST_VESKO_RX, "-vesko.rx"},
    {CStreamHandle::ST_VESKO_DC, "-vesko.dc"},
    {CStreamHandle::ST_SENSORS_EVENTS, "-sensors.events"},
    {CStreamHandle::ST_WB_PPG, "-wb.ppg"},
    {CStreamHandle::ST_WB_ECG, "-wb.ecg"},
    {CStreamHandle::ST_WB_SCR, "-wb.scr"},
    {CStreamHandle::ST_WB_MOTION, "-wb.motion"},
    {CStreamHandle::ST_PPG_PPG, "-ppg.ppg"},
}};

// Handles are created on the GUI thread only, so a plain flag suffices.
bool s_TypesRegistered = false;

// The flag is set before registering, so any later handle returns at once. Registration lets the
// FrameReceived arguments be queued across threads.
void registerTypes()
{
    if (s_TypesRegistered)
        return;
    s_TypesRegistered = true;
    qRegisterMetaType<CStreamHandle::STREAM_TYPE>("CStreamHandle::STREAM_TYPE");
    qRegisterMetaType<std::vector<std::vector<char>>>("std::vector<std::vector<char>>");
    qRegisterMetaType<std::vector<std::vector<int16_t>>>("std::vector<std::vector<int16_t>>");
    qRegisterMetaType<std::vector<std::vector<int32_t>>>("std::vector<std::vector<int32_t>>");
    qRegisterMetaType<std::vector<std::vector<float>>>("std::vector<std::vector<float>>");
    qRegisterMetaType<std::vector<std::vector<double>>>("std::vector<std::vector<double>>");
    qRegisterMetaType<std::vector<std::vector<std::string>>>("std::vector<std::vector<std::string>>");
    qRegisterMetaType<std::vector<double>>("std::vector<double>");
}

} // namespace

CStreamHandle::CStreamHandle(STREAM_TYPE type)
    : QObject(nullptr)
    , m_StreamType(type)
{
    registerTypes();
    // Every worker keeps a pool thread for its stream's whole life; a program that lowered the
    // maximum after the first handle gets it raised again.
    QThreadPool* pool = QThreadPool::globalInstance();
    // Only raises the maximum, never lowers it. A pool already set above MinPoolThreads keeps its
    // size.
    if (pool->maxThreadCount() < MinPoolThreads)
        pool->setMaxThreadCount(MinPoolThreads);
}

CStreamHandle* CStreamHandle::Create(const STREAM_TYPE& type)
{
    // Values outside the named range, ST_NONE included, give no handle.
    if (type < ST_EYETRACKER_GAZE || type > ST_PPG_PPG)
        return nullptr;
    return new CStreamHandle(type);
}

CStreamHandle::STREAM_TYPE CStreamHandle::StreamTypeFromName(QString name)
{
    // The match is case-sensitive and on the whole ending. For example, "amp-vesko.eeg" gives
    // ST_VESKO_EEG, and "amp-eyetracker.landmarks_aux" does not end with "-eyetracker.landmarks",
    // so the two never collide.
    for (const Suffix& entry : Suffixes) {
        if (name.endsWith(QLatin1String(entry.suffix), Qt::CaseSensitive))
            return entry.type;
    }
    return ST_NONE;
}

bool CStreamHandle::IsChannelFormatSupported(int channelFormat) const
{
    // Event and video streams carry strings. ST_NONE accepts no format, and every other kind
    // accepts only 32-bit floats.
    switch (m_StreamType) {
    case ST_EYETRACKER_EVENTS:
    case ST_EYETRACKER_EYES_VIDEO:
    case ST_EYETRACKER_FACE_VIDEO:
    case ST_SENSORS_EVENTS:
        return channelFormat == StreamNetwork::FormatString;
    case ST_NONE:
        return false;
    default:
        return channelFormat == StreamNetwork::FormatFloat32;
    }
}

bool CStreamHandle::Pull(StreamInlet& inlet, int channelFormat)
{
    // The format decides which PullChunk instantiation, and so which FrameReceived overload, is
    // used. Int8 is pulled as char, and an unknown format emits nothing.
    switch (channelFormat) {
    case StreamNetwork::FormatFloat32:
        return PullChunk<float>(inlet);
    case StreamNetwork::FormatDouble64:
        return PullChunk<double>(inlet);
    case StreamNetwork::FormatString:
        return PullChunk<std::string>(inlet);
    case StreamNetwork::FormatInt32:
        return PullChunk<int32_t>(inlet);
    case StreamNetwork::FormatInt16:
        return PullChunk<int16_t>(inlet);
    case StreamNetwork::FormatInt8:
        return PullChunk<char>(inlet);
    default:
        return false;
    }
}

template <typename T>
bool CStreamHandle::PullChunk(StreamInlet& inlet)
{
    // A missing network or inlet, or a negative channel count, is refused before any buffer is
    // sized from it.
    if (!inlet.network || !inlet.inlet || inlet.channelCount < 0)
        return false;
    std::vector<std::vector<T>> frame;
    std::vector<double> timestamps;
    // One sample buffer is reused for every pull, and each pulled sample is copied into the frame.
    std::vector<T> sample(size_t(inlet.channelCount));
    for (;;) {
        StreamNetwork::PullResult result = StreamNetwork::PullResult::Ok;
        // A timeout of 0 makes the pull return at once, so the loop only drains what is already
        // waiting.
        const double stamp = inlet.network->PullSample(inlet.inlet, sample.data(), inlet.channelCount, 0.0, result);
        // A failure marks the inlet and stops the loop. Samples pulled before it are still
        // emitted.
        if (result == StreamNetwork::PullResult::Failed) {
            inlet.failed = true;
            break;
        }
        // A stamp of 0 is taken as no sample waiting and ends the drain.
        if (stamp == 0.0)
            break;
        frame.push_back(sample);
        timestamps.push_back(stamp);
    }
    if (frame.empty())
        return false;
    // T selects the overload, for example float for ST_WB_ECG.
    emit FrameReceived(m_StreamType, frame, timestamps);
    return true;
}

// The template is defined only in this file, so each element type Pull uses is instantiated here.
template bool CStreamHandle::PullChunk<char>(StreamInlet&);
template bool CStreamHandle::PullChunk<int16_t>(StreamInlet&);
template bool CStreamHandle::PullChunk<int32_t>(StreamInlet&);
template bool CStreamHandle::PullChunk<float>(StreamInlet&);
template bool CStreamHandle::PullChunk<double>(StreamInlet&);
template bool CStreamHandle::PullChunk<std::string>(StreamInlet&);

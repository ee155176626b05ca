/*
 * Simulates a stream network inside one process. Publish registers a stream under an integer id.
 * ResolveAll hands out Info handles, CreateInlet turns an Info into an Inlet, and OpenStream opens
 * it. Only open inlets receive pushed samples, and PullSample takes them one at a time without
 * blocking. Handles are raw records owned by this object: every call checks a handle against the
 * live set before using it. The destructor frees any handle still held. All state is guarded by
 * one mutex, and the failure switches shape how resolve, open and pull behave.
 */
#include "support/InProcessStreamNetwork.h"

#include <QtGlobal>

#include <chrono>
#include <thread>

InProcessStreamNetwork::InProcessStreamNetwork() = default;

// Frees any Info and Inlet handles the code under test never destroyed. After this, those handles
// must not be used.
InProcessStreamNetwork::~InProcessStreamNetwork()
{
    for (InfoRecord* info : m_Infos)
        delete info;
    for (InletRecord* inlet : m_Inlets)
        delete inlet;
}

int InProcessStreamNetwork::Publish(const QString& name, int channelFormat, int channelCount, double rate)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    // Ids are handed out in increasing order.
    const int id = m_NextStream++;
    Stream& stream = m_Streams[id];
    stream.name = name;
    stream.format = channelFormat;
    stream.channels = channelCount;
    stream.rate = rate;
    return id;
}

// The caller must hold the mutex. A sample pushed before an inlet opens is never delivered to that
// inlet.
void InProcessStreamNetwork::deliver(int stream, Sample sample)
{
    for (InletRecord* inlet : m_Inlets) {
        if (inlet->stream != stream || !inlet->open)
            continue;
        inlet->waiting.push_back(sample);
        // The inlet's buffer bound: the oldest samples go first, as in the library.
        while (inlet->waiting.size() > inlet->bound)
            inlet->waiting.pop_front();
    }
}

void InProcessStreamNetwork::Push(int stream, const std::vector<double>& values, double stamp)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    deliver(stream, Sample{values, {}, stamp});
}

void InProcessStreamNetwork::PushText(int stream, const std::vector<std::string>& texts, double stamp)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    deliver(stream, Sample{{}, texts, stamp});
}

void InProcessStreamNetwork::PushBurst(int stream, const std::vector<std::vector<double>>& samples,
                                       const std::vector<double>& stamps)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    // Samples and stamps are paired up to the shorter of the two vectors.
    for (size_t i = 0; i < samples.size() && i < stamps.size(); ++i)
        deliver(stream, Sample{samples[i], {}, stamps[i]});
}

void InProcessStreamNetwork::Vanish(int stream)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    // The notify wakes waiting opens, but each of them keeps waiting until its own deadline.
    m_Streams[stream].vanished = true;
    m_Changed.notify_all();
}

void InProcessStreamNetwork::VanishAfterResolve(int stream)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    // The stream still appears in the next ResolveAll and vanishes once that call finishes.
    m_Streams[stream].vanishAfterResolve = true;
}

void InProcessStreamNetwork::FailOpening(int stream)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Streams[stream].failOpening = true;
}

void InProcessStreamNetwork::FailPulls(int stream)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Streams[stream].failPulls = true;
}

QVector<double> InProcessStreamNetwork::ResolveWaits() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_ResolveWaits;
}

QVector<double> InProcessStreamNetwork::OpenTimeouts() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_OpenTimeouts;
}

int InProcessStreamNetwork::OpenInlets(int stream) const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    int count = 0;
    for (const InletRecord* inlet : m_Inlets)
        count += inlet->stream == stream && inlet->open ? 1 : 0;
    return count;
}

int InProcessStreamNetwork::OpenInlets() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    int count = 0;
    for (const InletRecord* inlet : m_Inlets)
        count += inlet->open ? 1 : 0;
    return count;
}

int InProcessStreamNetwork::LiveInfos() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return int(m_Infos.size());
}

int InProcessStreamNetwork::LiveInlets() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return int(m_Inlets.size());
}

// Each call records the requested wait, even when that wait is cut short by the limit.
QVector<StreamNetwork::Info> InProcessStreamNetwork::ResolveAll(double waitSeconds)
{
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_ResolveWaits.append(waitSeconds);
    }
    // The sleep happens outside the lock, so pushes and pulls go on while a resolve waits.
    const double wait = qMin(waitSeconds, m_ResolveWaitLimit);
    if (wait > 0)
        std::this_thread::sleep_for(std::chrono::duration<double>(wait));
    std::lock_guard<std::mutex> lock(m_Mutex);
    QVector<Info> found;
    for (const auto& entry : m_Streams) {
        if (entry.second.vanished)
            continue;
        // Each resolve allocates fresh handles. The caller must pass each one to DestroyInfo, and
        // LiveInfos counts those still held.
        auto* info = new InfoRecord{entry.first};
        m_Infos.insert(info);
        found.append(info);
    }
    // Marked after the list is built, so the stream is seen exactly once more.
    for (auto& entry : m_Streams) {
        if (entry.second.vanishAfterResolve)
            entry.second.vanished = true;
    }
    return found;
}

QString InProcessStreamNetwork::Name(Info info)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    auto* record = static_cast<InfoRecord*>(info);
    // An unknown or destroyed handle gives an empty name.
    return m_Infos.count(record) ? m_Streams[record->stream].name : QString();
}

int InProcessStreamNetwork::ChannelCount(Info info)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    auto* record = static_cast<InfoRecord*>(info);
    return m_Infos.count(record) ? m_Streams[record->stream].channels : 0;
}

int InProcessStreamNetwork::ChannelFormat(Info info)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    auto* record = static_cast<InfoRecord*>(info);
    return m_Infos.count(record) ? m_Streams[record->stream].format : FormatUndefined;
}

// The copy is a separate handle for the same stream and must be destroyed on its own.
StreamNetwork::Info InProcessStreamNetwork::CopyInfo(Info info)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    auto* record = static_cast<InfoRecord*>(info);
    if (!m_Infos.count(record))
        return nullptr;
    auto* copy = new InfoRecord{record->stream};
    m_Infos.insert(copy);
    return copy;
}

void InProcessStreamNetwork::DestroyInfo(Info info)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    auto* record = static_cast<InfoRecord*>(info);
    // Erasing before deleting makes a second destroy, or a destroy of an unknown handle, do
    // nothing.
    if (m_Infos.erase(record))
        delete record;
}

// The last two arguments are ignored. The new inlet stays closed until OpenStream.
StreamNetwork::Inlet InProcessStreamNetwork::CreateInlet(Info info, int maxBuffered, int, bool)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    auto* record = static_cast<InfoRecord*>(info);
    if (!m_Infos.count(record))
        return nullptr;
    const Stream& stream = m_Streams[record->stream];
    auto* inlet = new InletRecord;
    inlet->stream = record->stream;
    // Example: a rate of 250 with maxBuffered 2 keeps 500 samples. A rate of 0 counts as 100, so
    // maxBuffered 0 keeps 100 samples, and the bound is never below 1.
    const double rate = stream.rate > 0 ? stream.rate : 100.0;
    inlet->bound = size_t(qMax(1.0, rate * qMax(1, maxBuffered)));
    m_Inlets.insert(inlet);
    return inlet;
}

StreamNetwork::OpenResult InProcessStreamNetwork::OpenStream(Inlet inlet, double timeoutSeconds)
{
    std::unique_lock<std::mutex> lock(m_Mutex);
    // The timeout is recorded even when the open then fails.
    m_OpenTimeouts.append(timeoutSeconds);
    auto* record = static_cast<InletRecord*>(inlet);
    if (!m_Inlets.count(record))
        return OpenResult::Failed;
    const Stream& stream = m_Streams[record->stream];
    // failOpening is checked before vanishing, so a stream with both set fails at once instead of
    // timing out.
    if (stream.failOpening)
        return OpenResult::Failed;
    if (stream.vanished) {
        // Nobody answers: the opening waits out its whole time-out.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
        // wait_until releases the mutex while waiting, and the loop absorbs early wake-ups. The
        // inlet stays closed.
        while (std::chrono::steady_clock::now() < deadline)
            m_Changed.wait_until(lock, deadline);
        return OpenResult::TimedOut;
    }
    record->open = true;
    return OpenResult::Opened;
}

// Never blocks, whatever timeout the caller passes.
template <typename T>
double InProcessStreamNetwork::pull(Inlet inlet, T* values, int count, PullResult& result)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    result = PullResult::Ok;
    auto* record = static_cast<InletRecord*>(inlet);
    // An unknown handle or a stream with failPulls gives Failed and a stamp of 0.0.
    if (!m_Inlets.count(record) || m_Streams[record->stream].failPulls) {
        result = PullResult::Failed;
        return 0.0;
    }
    // With nothing waiting, the result stays Ok with a stamp of 0.0, and `values` is left
    // unwritten.
    if (record->waiting.empty())
        return 0.0;
    const Sample sample = record->waiting.front();
    record->waiting.pop_front();
    // Each value is converted with T(). Slots past the sample's length are filled with T(), so a
    // 3-value sample pulled into 5 slots ends with two zeros, and a text sample pulled as numbers
    // gives all zeros.
    for (int i = 0; i < count; ++i)
        values[i] = i < int(sample.values.size()) ? T(sample.values[size_t(i)]) : T();
    return sample.stamp;
}

double InProcessStreamNetwork::PullSample(Inlet inlet, char* values, int count, double, PullResult& result)
{
    return pull(inlet, values, count, result);
}

double InProcessStreamNetwork::PullSample(Inlet inlet, int16_t* values, int count, double, PullResult& result)
{
    return pull(inlet, values, count, result);
}

double InProcessStreamNetwork::PullSample(Inlet inlet, int32_t* values, int count, double, PullResult& result)
{
    return pull(inlet, values, count, result);
}

double InProcessStreamNetwork::PullSample(Inlet inlet, float* values, int count, double, PullResult& result)
{
    return pull(inlet, values, count, result);
}

double InProcessStreamNetwork::PullSample(Inlet inlet, double* values, int count, double, PullResult& result)
{
    return pull(inlet, values, count, result);
}

// Follows the same rules as the numeric pull. A numeric sample pulled as text gives empty strings.
double InProcessStreamNetwork::PullSample(Inlet inlet, std::string* values, int count, double,
                                          PullResult& result)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    result = PullResult::Ok;
    auto* record = static_cast<InletRecord*>(inlet);
    if (!m_Inlets.count(record) || m_Streams[record->stream].failPulls) {
        result = PullResult::Failed;
        return 0.0;
    }
    if (record->waiting.empty())
        return 0.0;
    const Sample sample = record->waiting.front();
    record->waiting.pop_front();
    for (int i = 0; i < count; ++i)
        values[i] = i < int(sample.texts.size()) ? sample.texts[size_t(i)] : std::string();
    return sample.stamp;
}

void InProcessStreamNetwork::DestroyInlet(Inlet inlet)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    auto* record = static_cast<InletRecord*>(inlet);
    if (m_Inlets.erase(record))
        delete record;
}

#pragma once

#include "common/platform/StreamNetwork.h"

#include <QString>
#include <QVector>

#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <set>

// A lab-streaming network inside the test process: tests publish named streams of a format,
// channel count and rate and push stamped samples, singly or in bursts; inlets opened on a
// stream receive what is pushed from then on, as the library's subscriptions do. Streams can
// vanish (their opening then waits out its time-out), refuse their opening or fail their
// pulls. The network records the waits it was asked for and counts the informations and inlets
// still held, so a test sees what a device left behind.
class InProcessStreamNetwork : public StreamNetwork
{
public:
    struct Sample
    {
        std::vector<double> values;
        std::vector<std::string> texts;
        double stamp = 0;
    };

    InProcessStreamNetwork();
    ~InProcessStreamNetwork() override;

    // A new stream; its id for the calls below.
    int Publish(const QString& name, int channelFormat, int channelCount, double rate);
    void Push(int stream, const std::vector<double>& values, double stamp);
    void PushText(int stream, const std::vector<std::string>& texts, double stamp);
    // Several samples at once: an inlet finds them all waiting at its next pull.
    void PushBurst(int stream, const std::vector<std::vector<double>>& samples, const std::vector<double>& stamps);
    // The stream leaves the network: it is no longer found, and an inlet not yet opened on it
    // waits out its time-out.
    void Vanish(int stream);
    // The stream is found by the next resolve and vanishes right after it, before any inlet
    // on it can open.
    void VanishAfterResolve(int stream);
    void FailOpening(int stream);
    void FailPulls(int stream);

    // The longest a resolve really waits; the wait it was asked for is recorded.
    void SetResolveWaitLimit(double seconds) { m_ResolveWaitLimit = seconds; }
    QVector<double> ResolveWaits() const;
    QVector<double> OpenTimeouts() const;
    int OpenInlets(int stream) const;
    int OpenInlets() const;
    int LiveInfos() const;
    int LiveInlets() const;

    QVector<Info> ResolveAll(double waitSeconds) override;
    QString Name(Info info) override;
    int ChannelCount(Info info) override;
    int ChannelFormat(Info info) override;
    Info CopyInfo(Info info) override;
    void DestroyInfo(Info info) override;
    Inlet CreateInlet(Info info, int maxBuffered, int maxChunk, bool recover) override;
    OpenResult OpenStream(Inlet inlet, double timeoutSeconds) override;
    double PullSample(Inlet inlet, char* values, int count, double timeout, PullResult& result) override;
    double PullSample(Inlet inlet, int16_t* values, int count, double timeout, PullResult& result) override;
    double PullSample(Inlet inlet, int32_t* values, int count, double timeout, PullResult& result) override;
    double PullSample(Inlet inlet, float* values, int count, double timeout, PullResult& result) override;
    double PullSample(Inlet inlet, double* values, int count, double timeout, PullResult& result) override;
    double PullSample(Inlet inlet, std::string* values, int count, double timeout, PullResult& result) override;
    void DestroyInlet(Inlet inlet) override;

private:
    struct Stream
    {
        QString name;
        int format = 0;
        int channels = 0;
        double rate = 0;
        bool vanished = false;
        bool vanishAfterResolve = false;
        bool failOpening = false;
        bool failPulls = false;
    };
    struct InfoRecord
    {
        int stream = 0;
    };
    struct InletRecord
    {
        int stream = 0;
        bool open = false;
        size_t bound = 0;
        std::deque<Sample> waiting;
    };

    template <typename T>
    double pull(Inlet inlet, T* values, int count, PullResult& result);
    void deliver(int stream, Sample sample);

    mutable std::mutex m_Mutex;
    std::condition_variable m_Changed;
    std::map<int, Stream> m_Streams;
    std::set<InfoRecord*> m_Infos;
    std::set<InletRecord*> m_Inlets;
    int m_NextStream = 1;
    double m_ResolveWaitLimit = 0.0;
    QVector<double> m_ResolveWaits;
    QVector<double> m_OpenTimeouts;
};

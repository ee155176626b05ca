#pragma once

#include <QString>
#include <QVector>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The lab-streaming network as the stream devices use it: finding the streams published on
// the local network, reading what a stream is, and pulling its samples through an inlet. The
// calls mirror the streaming library's C interface one to one; LslStreamNetwork binds that
// library when it is installed, tests publish on an in-process network of their own.
class StreamNetwork
{
public:
    // Opaque handles that belong to the network that made them.
    using Info = void*;
    using Inlet = void*;

    // The library's channel format codes.
    enum ChannelFormat {
        FormatUndefined = 0,
        FormatFloat32 = 1,
        FormatDouble64 = 2,
        FormatString = 3,
        FormatInt32 = 4,
        FormatInt16 = 5,
        FormatInt8 = 6,
        FormatInt64 = 7,
    };

    enum class OpenResult { Opened, TimedOut, Failed };

    // What a pull reports besides its time stamp.
    enum class PullResult { Ok, Failed };

    virtual ~StreamNetwork() = default;

    // Every stream found within the wait; each entry is the caller's to release.
    virtual QVector<Info> ResolveAll(double waitSeconds) = 0;
    virtual QString Name(Info info) = 0;
    virtual int ChannelCount(Info info) = 0;
    virtual int ChannelFormat(Info info) = 0;
    virtual Info CopyInfo(Info info) = 0;
    virtual void DestroyInfo(Info info) = 0;

    // maxBuffered in seconds of the stream, maxChunk 0 for the sender's chunking.
    virtual Inlet CreateInlet(Info info, int maxBuffered, int maxChunk, bool recover) = 0;
    virtual OpenResult OpenStream(Inlet inlet, double timeoutSeconds) = 0;
    // One sample into `values` (`count` of them); its time stamp, or 0.0 when none waits
    // within the time-out or the pull failed (then `result` says so).
    virtual double PullSample(Inlet inlet, char* values, int count, double timeoutSeconds, PullResult& result) = 0;
    virtual double PullSample(Inlet inlet, int16_t* values, int count, double timeoutSeconds, PullResult& result) = 0;
    virtual double PullSample(Inlet inlet, int32_t* values, int count, double timeoutSeconds, PullResult& result) = 0;
    virtual double PullSample(Inlet inlet, float* values, int count, double timeoutSeconds, PullResult& result) = 0;
    virtual double PullSample(Inlet inlet, double* values, int count, double timeoutSeconds, PullResult& result) = 0;
    virtual double PullSample(Inlet inlet, std::string* values, int count, double timeoutSeconds, PullResult& result) = 0;
    virtual void DestroyInlet(Inlet inlet) = 0;

    // The network of the process: the one set last, else the streaming library when it can be
    // loaded, else a network on which no stream is ever found.
    static std::shared_ptr<StreamNetwork> Current();
    // Replaces the network for the whole process; null restores the default.
    static void SetCurrent(std::shared_ptr<StreamNetwork> network);
};

// A network without the streaming library: nothing is ever found, so a stream device fails to
// start as on a machine without streams.
class NoStreamNetwork : public StreamNetwork
{
public:
    QVector<Info> ResolveAll(double) override { return {}; }
    QString Name(Info) override { return {}; }
    int ChannelCount(Info) override { return 0; }
    int ChannelFormat(Info) override { return FormatUndefined; }
    Info CopyInfo(Info) override { return nullptr; }
    void DestroyInfo(Info) override {}
    Inlet CreateInlet(Info, int, int, bool) override { return nullptr; }
    OpenResult OpenStream(Inlet, double) override { return OpenResult::Failed; }
    double PullSample(Inlet, char*, int, double, PullResult& r) override { return fail(r); }
    double PullSample(Inlet, int16_t*, int, double, PullResult& r) override { return fail(r); }
    double PullSample(Inlet, int32_t*, int, double, PullResult& r) override { return fail(r); }
    double PullSample(Inlet, float*, int, double, PullResult& r) override { return fail(r); }
    double PullSample(Inlet, double*, int, double, PullResult& r) override { return fail(r); }
    double PullSample(Inlet, std::string*, int, double, PullResult& r) override { return fail(r); }
    void DestroyInlet(Inlet) override {}

private:
    static double fail(PullResult& result)
    {
        result = PullResult::Failed;
        return 0.0;
    }
};

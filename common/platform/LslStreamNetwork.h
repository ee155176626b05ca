#pragma once

#include "common/platform/StreamNetwork.h"

#include <QString>

#include <memory>

class DynamicLibrary;

// The streaming library (liblsl) bound by name at run time through DynamicLibrary, for
// machines where a user has installed it; Debian does not ship it. Every call goes straight to
// the library's C function of the same job.
class LslStreamNetwork : public StreamNetwork
{
public:
    LslStreamNetwork();
    ~LslStreamNetwork() override;

    // Binds every function the stream devices use; false, with ErrorString set, when the
    // library is missing or lacks one of them.
    bool Load(const QString& name = QStringLiteral("lsl"));
    QString ErrorString() const { return m_Error; }

    QVector<Info> ResolveAll(double waitSeconds) override;
    QString Name(Info info) override;
    int ChannelCount(Info info) override;
    int ChannelFormat(Info info) override;
    Info CopyInfo(Info info) override;
    void DestroyInfo(Info info) override;
    Inlet CreateInlet(Info info, int maxBuffered, int maxChunk, bool recover) override;
    OpenResult OpenStream(Inlet inlet, double timeoutSeconds) override;
    double PullSample(Inlet inlet, char* values, int count, double timeoutSeconds, PullResult& result) override;
    double PullSample(Inlet inlet, int16_t* values, int count, double timeoutSeconds, PullResult& result) override;
    double PullSample(Inlet inlet, int32_t* values, int count, double timeoutSeconds, PullResult& result) override;
    double PullSample(Inlet inlet, float* values, int count, double timeoutSeconds, PullResult& result) override;
    double PullSample(Inlet inlet, double* values, int count, double timeoutSeconds, PullResult& result) override;
    double PullSample(Inlet inlet, std::string* values, int count, double timeoutSeconds, PullResult& result) override;
    void DestroyInlet(Inlet inlet) override;

    // The library's error codes.
    static constexpr int32_t NoError = 0;
    static constexpr int32_t TimeoutError = -1;

    // Streams a resolve collects at most.
    static constexpr int MaxResolved = 1024;

private:
    struct Functions;

    std::unique_ptr<DynamicLibrary> m_Library;
    std::unique_ptr<Functions> m_Functions;
    QString m_Error;
};

/*
 * Binds the streaming library's C functions into a table at Load and forwards each StreamNetwork
 * call through it. Load installs a fresh table only when every function resolved, so the table is
 * either complete or absent. Every other method first checks for the table and, when it is missing
 * or the handle is null, returns its empty or failed value without calling the library. The
 * numeric pulls share one helper that maps the library's error code onto PullResult and treats a
 * time-out as no failure.
 */
#include "common/platform/LslStreamNetwork.h"

#include "common/platform/DynamicLibrary.h"

#include <QDebug>

#include <vector>

// The library's C functions, by their exported names and types.
struct LslStreamNetwork::Functions
{
    // Each pointer stays null until Load resolves it, and Load installs the table only with all
    // sixteen bound.
    int32_t (*resolveAll)(void** buffer, uint32_t elements, double waitTime) = nullptr;
    const char* (*getName)(void* info) = nullptr;
    int32_t (*getChannelCount)(void* info) = nullptr;
    int32_t (*getChannelFormat)(void* info) = nullptr;
    void* (*copyStreaminfo)(void* info) = nullptr;
    void (*destroyStreaminfo)(void* info) = nullptr;
    void* (*createInlet)(void* info, int32_t maxBuflen, int32_t maxChunklen, int32_t recover) = nullptr;
    void (*openStream)(void* inlet, double timeout, int32_t* ec) = nullptr;
    double (*pullC)(void* inlet, char* buffer, int32_t elements, double timeout, int32_t* ec) = nullptr;
    double (*pullS)(void* inlet, int16_t* buffer, int32_t elements, double timeout, int32_t* ec) = nullptr;
    double (*pullI)(void* inlet, int32_t* buffer, int32_t elements, double timeout, int32_t* ec) = nullptr;
    double (*pullF)(void* inlet, float* buffer, int32_t elements, double timeout, int32_t* ec) = nullptr;
    double (*pullD)(void* inlet, double* buffer, int32_t elements, double timeout, int32_t* ec) = nullptr;
    // Fills parallel arrays of string pointers and byte lengths, one entry per element; each
    // string is afterwards freed through destroyString.
    double (*pullBuf)(void* inlet, char** buffer, uint32_t* lengths, int32_t elements, double timeout,
                      int32_t* ec) = nullptr;
    void (*destroyString)(char* text) = nullptr;
    void (*destroyInlet)(void* inlet) = nullptr;
};

namespace {

// Resolves one symbol into its typed pointer and returns whether it was found. Only the first miss
// is recorded: once error holds text, later misses leave it alone, so with lsl_get_name and
// lsl_destroy_inlet both absent the error reads "missing lsl_get_name".
template <typename Function>
bool bind(DynamicLibrary& library, const char* name, Function& function, QString& error)
{
    function = DynamicLibrary::Resolve<Function>(library, name);
    if (!function && error.isEmpty())
        error = QStringLiteral("missing %1").arg(QLatin1String(name));
    return function != nullptr;
}

// result starts as Ok on every call, so a caller's earlier Failed never lingers. A null function,
// a null inlet or a negative count fails without calling the library. A time-out error is not a
// failure, and the stamp the library returned is passed on unchanged.
template <typename T, typename Pull>
double pullWith(Pull pull, void* inlet, T* values, int count, double timeout, StreamNetwork::PullResult& result)
{
    result = StreamNetwork::PullResult::Ok;
    if (!pull || !inlet || count < 0) {
        result = StreamNetwork::PullResult::Failed;
        return 0.0;
    }
    int32_t ec = LslStreamNetwork::NoError;
    const double stamp = pull(inlet, values, count, timeout, &ec);
    if (ec != LslStreamNetwork::NoError && ec != LslStreamNetwork::TimeoutError) {
        result = StreamNetwork::PullResult::Failed;
        return 0.0;
    }
    return stamp;
}

} // namespace

LslStreamNetwork::LslStreamNetwork() = default;

LslStreamNetwork::~LslStreamNetwork() = default;

bool LslStreamNetwork::Load(const QString& name)
{
    // The old table is dropped before the library that gave its pointers is replaced. The error is
    // cleared so that bind records this load's first miss.
    m_Functions.reset();
    m_Error.clear();
    m_Library = DynamicLibrary::Create();
    if (!m_Library->Load(name)) {
        m_Error = m_Library->ErrorString();
        // Falls back to a message of its own when the library gives no reason.
        if (m_Error.isEmpty())
            m_Error = QStringLiteral("cannot load %1").arg(name);
        return false;
    }
    auto functions = std::make_unique<Functions>();
    DynamicLibrary& library = *m_Library;
    bool ok = true;
    // The results are combined with &= rather than &&, so every symbol is still looked up after a
    // miss.
    ok &= bind(library, "lsl_resolve_all", functions->resolveAll, m_Error);
    ok &= bind(library, "lsl_get_name", functions->getName, m_Error);
    ok &= bind(library, "lsl_get_channel_count", functions->getChannelCount, m_Error);
    ok &= bind(library, "lsl_get_channel_format", functions->getChannelFormat, m_Error);
    ok &= bind(library, "lsl_copy_streaminfo", functions->copyStreaminfo, m_Error);
    ok &= bind(library, "lsl_destroy_streaminfo", functions->destroyStreaminfo, m_Error);
    ok &= bind(library, "lsl_create_inlet", functions->createInlet, m_Error);
    ok &= bind(library, "lsl_open_stream", functions->openStream, m_Error);
    ok &= bind(library, "lsl_pull_sample_c", functions->pullC, m_Error);
    ok &= bind(library, "lsl_pull_sample_s", functions->pullS, m_Error);
    ok &= bind(library, "lsl_pull_sample_i", functions->pullI, m_Error);
    ok &= bind(library, "lsl_pull_sample_f", functions->pullF, m_Error);
    ok &= bind(library, "lsl_pull_sample_d", functions->pullD, m_Error);
    ok &= bind(library, "lsl_pull_sample_buf", functions->pullBuf, m_Error);
    ok &= bind(library, "lsl_destroy_string", functions->destroyString, m_Error);
    ok &= bind(library, "lsl_destroy_inlet", functions->destroyInlet, m_Error);
    // The partial table is destroyed here, which leaves m_Functions null so that the network
    // behaves as unloaded.
    if (!ok)
        return false;
    m_Functions = std::move(functions);
    return true;
}

QVector<StreamNetwork::Info> LslStreamNetwork::ResolveAll(double waitSeconds)
{
    QVector<Info> found;
    if (!m_Functions)
        return found;
    // The library writes up to MaxResolved handles into this buffer.
    std::vector<void*> buffer(MaxResolved, nullptr);
    const int32_t count = m_Functions->resolveAll(buffer.data(), MaxResolved, waitSeconds);
    // A negative count is an error code; a count above the buffer would read past it.
    if (count <= 0)
        return found;
    // With a count of 1500, only the 1024 slots of the buffer are read.
    const int taken = qMin(int(count), int(MaxResolved));
    for (int i = 0; i < taken; ++i) {
        // Null slots are skipped, so the result may hold fewer than taken entries.
        if (buffer[size_t(i)])
            found.append(buffer[size_t(i)]);
    }
    return found;
}

QString LslStreamNetwork::Name(Info info)
{
    if (!m_Functions || !info)
        return {};
    const char* name = m_Functions->getName(info);
    return name ? QString::fromUtf8(name) : QString();
}

int LslStreamNetwork::ChannelCount(Info info)
{
    if (!m_Functions || !info)
        return 0;
    // A negative count from the library becomes 0.
    return qMax(0, int(m_Functions->getChannelCount(info)));
}

int LslStreamNetwork::ChannelFormat(Info info)
{
    if (!m_Functions || !info)
        return FormatUndefined;
    // The code is passed on unchecked, so it may lie outside the ChannelFormat enum.
    return m_Functions->getChannelFormat(info);
}

StreamNetwork::Info LslStreamNetwork::CopyInfo(Info info)
{
    if (!m_Functions || !info)
        return nullptr;
    return m_Functions->copyStreaminfo(info);
}

void LslStreamNetwork::DestroyInfo(Info info)
{
    if (m_Functions && info)
        m_Functions->destroyStreaminfo(info);
}

StreamNetwork::Inlet LslStreamNetwork::CreateInlet(Info info, int maxBuffered, int maxChunk, bool recover)
{
    if (!m_Functions || !info)
        return nullptr;
    // The library takes the recover flag as 1 or 0.
    return m_Functions->createInlet(info, maxBuffered, maxChunk, recover ? 1 : 0);
}

StreamNetwork::OpenResult LslStreamNetwork::OpenStream(Inlet inlet, double timeoutSeconds)
{
    if (!m_Functions || !inlet)
        return OpenResult::Failed;
    int32_t ec = NoError;
    m_Functions->openStream(inlet, timeoutSeconds, &ec);
    // Only the no-error and time-out codes are told apart; any other code maps to Failed.
    if (ec == NoError)
        return OpenResult::Opened;
    return ec == TimeoutError ? OpenResult::TimedOut : OpenResult::Failed;
}

double LslStreamNetwork::PullSample(Inlet inlet, char* values, int count, double timeout, PullResult& result)
{
    // Without a table, the helper gets a null function and reports Failed.
    return pullWith(m_Functions ? m_Functions->pullC : nullptr, inlet, values, count, timeout, result);
}

double LslStreamNetwork::PullSample(Inlet inlet, int16_t* values, int count, double timeout, PullResult& result)
{
    return pullWith(m_Functions ? m_Functions->pullS : nullptr, inlet, values, count, timeout, result);
}

double LslStreamNetwork::PullSample(Inlet inlet, int32_t* values, int count, double timeout, PullResult& result)
{
    return pullWith(m_Functions ? m_Functions->pullI : nullptr, inlet, values, count, timeout, result);
}

double LslStreamNetwork::PullSample(Inlet inlet, float* values, int count, double timeout, PullResult& result)
{
    return pullWith(m_Functions ? m_Functions->pullF : nullptr, inlet, values, count, timeout, result);
}

double LslStreamNetwork::PullSample(Inlet inlet, double* values, int count, double timeout, PullResult& result)
{
    return pullWith(m_Functions ? m_Functions->pullD : nullptr, inlet, values, count, timeout, result);
}

double LslStreamNetwork::PullSample(Inlet inlet, std::string* values, int count, double timeout,
                                    PullResult& result)
{
    result = PullResult::Ok;
    if (!m_Functions || !inlet || count < 0) {
        result = PullResult::Failed;
        return 0.0;
    }
    std::vector<char*> texts(size_t(count), nullptr);
    std::vector<uint32_t> lengths(size_t(count), 0);
    int32_t ec = NoError;
    const double stamp = m_Functions->pullBuf(inlet, texts.data(), lengths.data(), count, timeout, &ec);
    // Every string the library handed out is freed before the error check below, even when that
    // check then fails the pull, so none is kept. A slot that stays null leaves values[i] as it
    // was.
    for (int i = 0; i < count; ++i) {
        char* text = texts[size_t(i)];
        if (!text)
            continue;
        // The library hands out its own strings, with their lengths (they may hold zero bytes).
        values[i].assign(text, lengths[size_t(i)]);
        m_Functions->destroyString(text);
    }
    if (ec != NoError && ec != TimeoutError) {
        result = PullResult::Failed;
        return 0.0;
    }
    return stamp;
}

void LslStreamNetwork::DestroyInlet(Inlet inlet)
{
    // Null inlets, and any inlet passed while no table is bound, are ignored.
    if (m_Functions && inlet)
        m_Functions->destroyInlet(inlet);
}

/*
 * Wraps one libcurl easy handle with its reply buffer, headers, body and form, and turns a
 * finished transfer into one of WebService's result codes. A request is set up by BeginGet or
 * BeginPost or by the setters, then run by Perform, which reads a JSON reply with a "status"
 * member, or by PerformWithHeaders, which reads the status line and Content-Length from the raw
 * HTTP headers. Both go through PerformRaw, which calls an injected Transfer in place of curl when
 * one is set. Perform reports transport failures to the failure sink unless the thread is muted,
 * and keeps a per-thread outcome for later queries on that thread. A shutdown deadline both
 * shortens the time-out and aborts a transfer in flight through the progress callback.
 */
#include "common/services/WebServiceTransport.h"

#include "common/services/CLogger.h"
#include "common/services/ServerJson.h"
#include "common/services/WebService.h"
#include "common/services/WebServiceLog.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStringList>
#include <QThread>

#include <curl/curl.h>


namespace {

// While set on a thread, its replies are not logged and its failures do not reach the failure
// sink.
thread_local bool t_Muted = false;

// The last Perform's result on this thread. Because it is thread_local, a request on another
// thread cannot overwrite it before the Thread* queries read it.
struct RequestOutcome
{
    int result = 0;
    int curlCode = 0;
    long httpStatus = 0;
    bool noServer = false;
};
thread_local RequestOutcome t_Outcome;

// Adapter with libcurl's write-callback signature. Returning less than size * count makes libcurl
// fail the transfer.
size_t CurlWrite(char* data, size_t size, size_t count, void* buffer)
{
    return WebServiceTransport::WriteCallback(data, size, count, static_cast<ReplyBuffer*>(buffer));
}

// Progress callback of the main handle: a request already in flight when the owner shuts
// the service down must not hold the closing program beyond its deadline.
int AbortPastDeadline(void* deadline, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    const qint64 at = static_cast<std::atomic<qint64>*>(deadline)->load();
    // Zero means no deadline. A nonzero return makes libcurl abort the transfer with
    // CURLE_ABORTED_BY_CALLBACK.
    return at != 0 && WebServiceTransport::SteadyMs() >= at ? 1 : 0;
}

// Aborts a long poll in flight once the loops are asked to end, so that stopping does not
// wait out the server's hold.
int AbortWhenStopped(void* stop, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    // The flag is read at every progress call, so a stop request takes effect within one callback
    // interval.
    return static_cast<const std::atomic<bool>*>(stop)->load() ? 1 : 0;
}

} // namespace

bool WebServiceLogMuted()
{
    return t_Muted;
}

WebServiceTransport::WebServiceTransport(CLogger* logger)
    : m_Logger(logger)
{
}

WebServiceTransport::~WebServiceTransport()
{
    Close();
    m_Reply.Free();
}

bool WebServiceTransport::Open()
{
    // Open does nothing more once a handle exists; the handle keeps its options.
    if (m_Curl)
        return true;
    m_Curl = curl_easy_init();
    if (!m_Curl)
        return false;
    curl_easy_setopt(m_Curl, CURLOPT_WRITEFUNCTION, &CurlWrite);
    // Replies go into m_Reply, so the buffer must stay alive as long as the handle.
    curl_easy_setopt(m_Curl, CURLOPT_WRITEDATA, &m_Reply);
    // Links come from the server: nothing but web requests may go out (no file://, no ftp://).
    curl_easy_setopt(m_Curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(m_Curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    // Handles run on pool threads; time-outs must not rely on signals.
    curl_easy_setopt(m_Curl, CURLOPT_NOSIGNAL, 1L);
    return true;
}

void WebServiceTransport::Close()
{
    ClearForm();
    if (m_Curl) {
        // Clears the handle's cookies before it is freed.
        curl_easy_setopt(m_Curl, CURLOPT_COOKIELIST, "ALL");
        curl_easy_cleanup(m_Curl);
        m_Curl = nullptr;
    }
    curl_slist_free_all(m_Headers);
    m_Headers = nullptr;
    // Header lists replaced by SetAuthorization are freed only here, once the handle is gone.
    for (curl_slist* old : qAsConst(m_RetiredHeaders))
        curl_slist_free_all(old);
    m_RetiredHeaders.clear();
}

void WebServiceTransport::UseForServerRequests(const char* userAgent)
{
    curl_easy_setopt(m_Curl, CURLOPT_USERAGENT, userAgent);
    // The header parser reads HTTP/1.x status lines; libcurl would otherwise agree on HTTP/2
    // over TLS.
    curl_easy_setopt(m_Curl, CURLOPT_HTTP_VERSION, long(CURL_HTTP_VERSION_1_1));
    // NOPROGRESS 0 turns the progress callback on; without it AbortPastDeadline would never be
    // called.
    curl_easy_setopt(m_Curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(m_Curl, CURLOPT_XFERINFOFUNCTION, &AbortPastDeadline);
    curl_easy_setopt(m_Curl, CURLOPT_XFERINFODATA, &m_Deadline);
}

void WebServiceTransport::AbortWhen(const std::atomic<bool>* stop)
{
    // This replaces the deadline callback on the handle: a handle uses one callback or the other,
    // whichever was set last.
    curl_easy_setopt(m_Curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(m_Curl, CURLOPT_XFERINFOFUNCTION, &AbortWhenStopped);
    curl_easy_setopt(m_Curl, CURLOPT_XFERINFODATA, stop);
}

void WebServiceTransport::SetDeadline(qint64 steadyMs)
{
    m_Deadline = steadyMs;
}

qint64 WebServiceTransport::SteadyMs()
{
    // A monotonic clock, so deadlines made from SteadyMs are unaffected by changes of the wall
    // clock.
    QElapsedTimer clock;
    clock.start();
    return clock.msecsSinceReference();
}

void WebServiceTransport::CutTimeoutToDeadline()
{
    // Read once, so the zero test and the subtraction use the same value.
    const qint64 deadline = m_Deadline;
    if (deadline == 0)
        return;
    // Every usual time-out is longer than the shutdown's whole budget.
    curl_easy_setopt(m_Curl, CURLOPT_TIMEOUT_MS, long(qMax<qint64>(1, deadline - SteadyMs())));
}

void WebServiceTransport::SetTransfer(Transfer transfer)
{
    m_Transfer = std::move(transfer);
}

quint32 WebServiceTransport::BeginGet(const QByteArray& url, const void* owner)
{
    SetUrl(url);
    SetGet();
    SetLowSpeedLimits();
    return NewRequestId(owner);
}

quint32 WebServiceTransport::BeginPost(const QByteArray& url, const QByteArray& body, const void* owner)
{
    SetUrl(url);
    SetFormBody(body);
    SetLowSpeedLimits();
    return NewRequestId(owner);
}

quint32 WebServiceTransport::NewRequestId(const void* owner)
{
    // Mixes the owner's address, the thread and a random number, so log lines of parallel requests
    // can be told apart; nothing makes the id unique.
    m_RequestId = quint32(quintptr(owner)) ^ quint32(quintptr(QThread::currentThread()))
                  ^ QRandomGenerator::global()->generate();
    return m_RequestId;
}

void WebServiceTransport::SetUrl(const QByteArray& url)
{
    curl_easy_setopt(m_Curl, CURLOPT_URL, url.constData());
}

void WebServiceTransport::SetGet()
{
    curl_easy_setopt(m_Curl, CURLOPT_HTTPGET, 1L);
}

void WebServiceTransport::SetFormBody(const QByteArray& body)
{
    // Kept here: libcurl reads the body while the request runs.
    m_Body = body;
    // POSTFIELDSIZE is given, so a body containing zero bytes is sent whole instead of stopping at
    // the first one.
    curl_easy_setopt(m_Curl, CURLOPT_POST, 1L);
    curl_easy_setopt(m_Curl, CURLOPT_POSTFIELDS, m_Body.constData());
    curl_easy_setopt(m_Curl, CURLOPT_POSTFIELDSIZE, long(m_Body.size()));
}

void WebServiceTransport::SetMultipartForm(const QList<WebServiceFormPart>& parts)
{
    // Any previous form is detached and freed before the new one is built.
    ClearForm();
    m_Form = curl_mime_init(m_Curl);
    for (const WebServiceFormPart& field : parts) {
        curl_mimepart* part = curl_mime_addpart(m_Form);
        curl_mime_name(part, field.name.constData());
        // A part with a file path streams that file; otherwise the part's bytes are sent from
        // data.
        if (!field.filePath.isEmpty())
            curl_mime_filedata(part, field.filePath.constData());
        else
            curl_mime_data(part, field.data.constData(), size_t(field.data.size()));
        if (!field.fileName.isEmpty())
            curl_mime_filename(part, field.fileName.constData());
    }
    curl_easy_setopt(m_Curl, CURLOPT_MIMEPOST, m_Form);
}

void WebServiceTransport::ClearForm()
{
    if (!m_Form)
        return;
    // The handle keeps its options; it must not point at the form once that is freed.
    if (m_Curl)
        curl_easy_setopt(m_Curl, CURLOPT_MIMEPOST, static_cast<curl_mime*>(nullptr));
    curl_mime_free(m_Form);
    m_Form = nullptr;
}

void WebServiceTransport::SetLowSpeedLimits()
{
    // Aborts a transfer that runs below 100 bytes per second for 30 seconds, whatever the total
    // time-out.
    curl_easy_setopt(m_Curl, CURLOPT_LOW_SPEED_TIME, 30L);
    curl_easy_setopt(m_Curl, CURLOPT_LOW_SPEED_LIMIT, 100L);
}

void WebServiceTransport::SetTimeoutSeconds(long seconds)
{
    curl_easy_setopt(m_Curl, CURLOPT_TIMEOUT, seconds);
}

void WebServiceTransport::SetTimeoutMs(long ms)
{
    curl_easy_setopt(m_Curl, CURLOPT_TIMEOUT_MS, ms);
}

void WebServiceTransport::SetAuthorization(const QByteArray& authorizationLine)
{
    // The old list is kept until Close instead of being freed here.
    if (m_Headers)
        m_RetiredHeaders.append(m_Headers);
    m_Headers = curl_slist_append(nullptr, authorizationLine.constData());
    // Goes out with every request while headers are enabled.
    m_Headers = curl_slist_append(m_Headers, "Accept-Charset: utf-8");
    curl_easy_setopt(m_Curl, CURLOPT_HTTPHEADER, m_Headers);
}

void WebServiceTransport::SetHeadersSent(bool sent)
{
    // false sends no custom headers, and so no authorization; the list itself is kept for a later
    // true.
    curl_easy_setopt(m_Curl, CURLOPT_HTTPHEADER, sent ? m_Headers : static_cast<curl_slist*>(nullptr));
}

QByteArray WebServiceTransport::Escape(const QString& value) const
{
    // Form values are percent-encoded, so that "&", "+", "%" or ";" reach the server as typed.
    const QByteArray utf8 = value.toUtf8();
    char* escaped = curl_easy_escape(m_Curl, utf8.constData(), utf8.size());
    // A failed escape gives an empty value.
    if (!escaped)
        return QByteArray();
    const QByteArray out(escaped);
    curl_free(escaped);
    return out;
}

int WebServiceTransport::PerformRaw()
{
    // When a Transfer is set, it fills the reply and returns a curl code in place of
    // curl_easy_perform.
    return m_Transfer ? m_Transfer(&m_Reply) : int(curl_easy_perform(m_Curl));
}

long WebServiceTransport::ResponseCode() const
{
    long status = 0;
    // Stays 0 when no response was received.
    curl_easy_getinfo(m_Curl, CURLINFO_RESPONSE_CODE, &status);
    return status;
}

qint64 WebServiceTransport::ConnectTimeUs() const
{
    curl_off_t connectTime = 0;
    // libcurl gives this time in microseconds.
    curl_easy_getinfo(m_Curl, CURLINFO_CONNECT_TIME_T, &connectTime);
    return qint64(connectTime);
}

bool WebServiceTransport::IsTimeout(int curlCode)
{
    return curlCode == CURLE_OPERATION_TIMEDOUT;
}

QString WebServiceTransport::ErrorText(int curlCode)
{
    return QString::fromUtf8(curl_easy_strerror(CURLcode(curlCode)));
}

void WebServiceTransport::SetLastResult(int result, qint64 durationMs)
{
    m_LastDurationMs.store(durationMs);
    m_LastResult.store(result);
}

void WebServiceTransport::ResetThreadOutcome()
{
    // Cleared so that a request which never reaches Perform does not read the thread's earlier
    // outcome.
    t_Outcome = RequestOutcome();
}

bool WebServiceTransport::ThreadFoundNoServer()
{
    return t_Outcome.noServer;
}

int WebServiceTransport::ThreadCurlCode()
{
    return t_Outcome.curlCode;
}

long WebServiceTransport::ThreadHttpStatus()
{
    return t_Outcome.httpStatus;
}

void WebServiceTransport::SetThreadMuted(bool muted)
{
    t_Muted = muted;
}

bool WebServiceTransport::ThreadMuted()
{
    return t_Muted;
}

void WebServiceTransport::NoteFailure(bool failed)
{
    // On a muted thread, or without a sink, failures go nowhere.
    if (t_Muted || !m_FailureSink)
        return;
    m_FailureSink(failed);
}

size_t WebServiceTransport::WriteCallback(const char* data, size_t size, size_t count, ReplyBuffer* buffer)
{
    return buffer->Append(data, size, count);
}

void WebServiceTransport::LogReply(qint64 elapsedMs)
{
    // Empty replies, and replies on muted threads, are not logged.
    if (!m_Logger || m_Reply.m_Size == 0 || t_Muted)
        return;
    QString text = QString::fromUtf8(m_Reply.m_Data, int(m_Reply.m_Size));
    if (m_HideToken) {
        // Hides the token's value, escaped quotes included: "token": "ab\"c" becomes "token":
        // "(censored!!!)".
        static const QRegularExpression token(QStringLiteral("(\"token\"\\s*:\\s*\")((?:[^\"\\\\]|\\\\.)*)(\")"));
        text.replace(token, QStringLiteral("\\1(censored!!!)\\3"));
    }
    CLogger::Info(m_Logger, "[%08X] WebService: ответ от сервера (за время: %i) (длина %i):\n'%s'\n", m_RequestId,
                  int(elapsedMs), int(m_Reply.m_Size), text.toUtf8().constData());
}

int WebServiceTransport::Perform(rapidjson::Document& document)
{
    QElapsedTimer timer;
    timer.start();
    // false goes first, so the sink sees each request start clean; a failure below sets it true.
    NoteFailure(false);
    CutTimeoutToDeadline();
    const CURLcode code = CURLcode(PerformRaw());
    const qint64 elapsed = timer.elapsed();

    int result = WebService::ResultOk;
    if (code != CURLE_OK) {
        WS_WARNING("[%08X] WebService: curl_easy_perform завершился с ошибкой %i: '%s'\n", m_RequestId, int(code),
                   curl_easy_strerror(code));
        NoteFailure(true);
        result = WebService::ResultCurlError;
    } else if (m_Reply.m_Size == 0) {
        WS_WARNING("[%08X] WebService: не получен ответ от сервера\n", m_RequestId);
        NoteFailure(true);
        result = WebService::ResultNoReply;
    } else {
        ServerJson::Parse(document, m_Reply.m_Data, m_Reply.m_Size);
        const rapidjson::Value* status = document.HasParseError() ? nullptr : ServerJson::Member(document, "status");
        // A status other than OK gives ResultStatusNotOk, but the server answered, so it is not
        // reported as a transport failure.
        if (ServerJson::IsText(status)) {
            QString statusText = ServerJson::Text(status);
            const rapidjson::Value* message = ServerJson::Member(document, "message");
            if (ServerJson::IsText(message))
                statusText += QStringLiteral(", message: ") + ServerJson::Text(message);
            WS_INFO("[%08X] WebService: статус: %s\n", m_RequestId, statusText.toUtf8().constData());
            // The comparison ignores case, so "ok" is accepted too.
            if (ServerJson::Text(status).compare(QLatin1String("OK"), Qt::CaseInsensitive) != 0) {
                WS_WARNING("[%08X] WebService: ошибка обработки полученных данных\n", m_RequestId);
                result = WebService::ResultStatusNotOk;
            }
        } else {
            WS_WARNING("[%08X] WebService: ошибка обработки полученных данных\n", m_RequestId);
            NoteFailure(true);
            result = WebService::ResultBadJson;
        }
    }
    t_Outcome.result = result;
    t_Outcome.curlCode = int(code);
    t_Outcome.httpStatus = 0;
    // The HTTP status comes only from a real curl transfer that completed; with a Transfer set it
    // stays 0.
    if (code == CURLE_OK && m_Curl && !m_Transfer)
        curl_easy_getinfo(m_Curl, CURLINFO_RESPONSE_CODE, &t_Outcome.httpStatus);
    // A status below 500 came from a server that works and said no; a reply that is not
    // the server's JSON with a 2xx status comes from something else in the way (a proxy, a
    // captive portal).
    const bool serverRefused = t_Outcome.httpStatus >= 400 && t_Outcome.httpStatus <= 499;
    // For example, 503 gives true; 404 with an unreadable body gives false; 200 with an HTML page
    // gives ResultBadJson and so true; a curl error with status 0 gives true; ResultStatusNotOk
    // alone never does.
    t_Outcome.noServer = t_Outcome.httpStatus >= 500
                         || (!serverRefused
                             && (result == WebService::ResultCurlError || result == WebService::ResultNoReply
                                 || result == WebService::ResultBadJson));
    SetLastResult(result, elapsed);
    LogReply(elapsed);
    return result;
}

// Unlike Perform, it neither notifies the failure sink nor updates the thread's outcome.
int WebServiceTransport::PerformWithHeaders(rapidjson::Document& document)
{
    QElapsedTimer timer;
    timer.start();
    // Headers go into the reply buffer for this transfer only; they are turned off again right
    // after, so later requests get just the body.
    curl_easy_setopt(m_Curl, CURLOPT_HEADER, 1L);
    CutTimeoutToDeadline();
    const CURLcode code = CURLcode(PerformRaw());
    const qint64 elapsed = timer.elapsed();
    curl_easy_setopt(m_Curl, CURLOPT_HEADER, 0L);

    int result = WebService::ResultOk;
    if (code != CURLE_OK) {
        WS_WARNING("[%08X] WebService: curl_easy_perform завершился с ошибкой %i: '%s'\n", m_RequestId, int(code),
                   curl_easy_strerror(code));
        result = WebService::ResultCurlError;
    } else if (m_Reply.m_Size == 0) {
        WS_WARNING("[%08X] WebService: не получен ответ от сервера\n", m_RequestId);
        result = WebService::ResultNoReply;
    } else {
        result = ReadHeadersAndBody(document);
    }
    SetLastResult(result, elapsed);
    LogReply(elapsed);
    return result;
}

int WebServiceTransport::ReadHeadersAndBody(rapidjson::Document& document)
{
    const QString all = QString::fromUtf8(m_Reply.m_Data, int(m_Reply.m_Size));
    bool accepted = false;
    int contentLength = 0;
    int pending = WebService::ResultOk;
    // Body lines are scanned too; only lines starting with "HTTP" or "Content-Length:" are used,
    // and a later Content-Length overwrites an earlier one.
    for (const QString& rawLine : all.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        // Header lines end in CR LF; the CR is no part of the value.
        const QString line = rawLine.trimmed();
        if (line.startsWith(QLatin1String("HTTP"), Qt::CaseInsensitive)) {
            const QStringList parts = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            // A status line needs a version, a code and a reason phrase: "HTTP/1.1 200 OK" gives
            // 200, while "HTTP/1.1 200" is skipped.
            if (parts.size() < 3)
                continue;
            const int status = parts.at(1).toInt();
            WS_INFO("[%08X] WebService: статус (HTTP): %i\n", m_RequestId, status);
            // A code below 100, including a non-numeric one that toInt turns into 0, neither
            // accepts the reply nor fails it.
            if (status >= 100 && status <= 299) {
                accepted = true;
            } else if (status >= 300) {
                WS_WARNING("[%08X] WebService: ошибка обработки полученных данных\n", m_RequestId);
                pending = WebService::ResultStatusNotOk;
                // The scan stops here, before any later Content-Length line is read.
                break;
            }
        } else if (line.startsWith(QLatin1String("Content-Length:"), Qt::CaseInsensitive)) {
            const QStringList parts = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            if (parts.size() >= 2)
                contentLength = parts.at(1).toInt();
        }
    }

    const char* start = m_Reply.m_Data;
    const char* end = m_Reply.m_Data + m_Reply.m_Size;
    if (!accepted) {
        WS_WARNING("[%08X] WebService: не найден HTTP код запроса\n", m_RequestId);
        return WebService::ResultNoHeader;
    }
    if (contentLength == 0) {
        WS_WARNING("[%08X] WebService: не найдено поле заголовка Content-Length\n", m_RequestId);
        return WebService::ResultNoHeader;
    }
    // The body is taken as the last contentLength bytes of the reply, so a negative length, or one
    // larger than the buffer, is rejected.
    if (contentLength < 0 || size_t(contentLength) > m_Reply.m_Size) {
        const quintptr body = quintptr(end) - quintptr(contentLength);
        WS_WARNING("[%08X] WebService: не найден контент документа (content-length: %i (ptr: 0x%08X), dataLength: "
                   "%i start: 0x%08X, end: 0x%08X)\n",
                   m_RequestId, contentLength, unsigned(body), int(m_Reply.m_Size), unsigned(quintptr(start)),
                   unsigned(quintptr(end)));
        return WebService::ResultBadContentLength;
    }
    // A 300-byte reply with Content-Length 57 parses its bytes 243 to 299.
    document.Parse<ServerJson::ParseFlags>(end - contentLength, size_t(contentLength));
    // Only an object or an array is accepted; a bare scalar counts as bad JSON.
    if (!document.HasParseError() && (document.IsObject() || document.IsArray()))
        return pending;
    WS_WARNING("[%08X] WebService: ошибка обработки полученных JSON данных\n", m_RequestId);
    return WebService::ResultBadJson;
}

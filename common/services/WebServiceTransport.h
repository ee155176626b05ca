#pragma once

#include "common/services/ReplyBuffer.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <rapidjson/document.h>

#include <atomic>
#include <functional>

class CLogger;
struct curl_slist;
struct curl_mime;
typedef void CURL;

// One part of a multipart form post: a value, or with filePath set a file streamed from disk.
struct WebServiceFormPart
{
    QByteArray name;
    QByteArray data;
    QByteArray fileName;
    QByteArray filePath;
};

// One libcurl easy handle with its reply buffer: builds a request, performs it and reads the
// reply as the server's JSON, with the request id and the log lines around it. A handle serves
// one thread at a time: the server client's request operations share the main one under their
// mutex, each long-polling loop has its own.
class WebServiceTransport
{
public:
    // Carries out one request, filling the reply buffer through WriteCallback; returns a
    // CURLcode. Unset, libcurl does it; the fuzz targets feed replies through here.
    using Transfer = std::function<int(ReplyBuffer* reply)>;

    explicit WebServiceTransport(CLogger* logger);
    ~WebServiceTransport();
    WebServiceTransport(const WebServiceTransport&) = delete;
    WebServiceTransport& operator=(const WebServiceTransport&) = delete;

    // Makes the handle; false when libcurl could not. Close frees it with its cookies and
    // header lists.
    bool Open();
    void Close();
    bool IsOpen() const { return m_Curl != nullptr; }
    // The main handle speaks HTTP/1.1 (the header parser reads HTTP/1.x status lines) and
    // ends a request once the deadline (SetDeadline) has passed.
    void UseForServerRequests(const char* userAgent);
    // A long-polling handle: a request in flight ends once *stop is set.
    void AbortWhen(const std::atomic<bool>* stop);
    // Requests made from now on end by this time on the steady clock (ms since its reference);
    // 0 lifts it.
    void SetDeadline(qint64 steadyMs);
    static qint64 SteadyMs();

    void SetTransfer(Transfer transfer);
    bool HasTransfer() const { return bool(m_Transfer); }
    void SetReplyLimit(size_t bytes) { m_Reply.m_Limit = bytes; }

    // Request building; the options stay on the handle until changed.
    // The usual request to the server: the URL, GET or a form POST, the low-speed limits and a
    // new request id (returned).
    quint32 BeginGet(const QByteArray& url, const void* owner);
    quint32 BeginPost(const QByteArray& url, const QByteArray& body, const void* owner);
    quint32 NewRequestId(const void* owner);
    quint32 RequestId() const { return m_RequestId; }
    void SetUrl(const QByteArray& url);
    void SetGet();
    void SetFormBody(const QByteArray& body);
    // The form stays on the handle until ClearForm.
    void SetMultipartForm(const QList<WebServiceFormPart>& parts);
    void ClearForm();
    void SetLowSpeedLimits();
    // Whole-request limits; 0 lifts them.
    void SetTimeoutSeconds(long seconds);
    void SetTimeoutMs(long ms);
    // Replaces the header list by an "Authorization" line and the charset; earlier lists are
    // kept until Close, as a request of another thread may still hold them.
    void SetAuthorization(const QByteArray& authorizationLine);
    // Leaves the header list off (a request to a foreign host) or puts it back.
    void SetHeadersSent(bool sent);
    // Percent-encodes a form value.
    QByteArray Escape(const QString& value) const;
    // The login reply's log line hides the token.
    void SetHideToken(bool hide) { m_HideToken = hide; }

    // The two performers: Perform reads a reply of JSON with a "status" of "OK";
    // PerformWithHeaders reads the HTTP header lines too and takes the JSON body by its
    // Content-Length. Both return a WebService::Result and log the reply.
    int Perform(rapidjson::Document& document);
    int PerformWithHeaders(rapidjson::Document& document);
    // The bare transfer (a picture, a long poll); returns the CURLcode.
    int PerformRaw();
    long ResponseCode() const;
    // Time to connect in microseconds; 0 when no connection was made.
    qint64 ConnectTimeUs() const;
    static bool IsTimeout(int curlCode);
    static QString ErrorText(int curlCode);

    const ReplyBuffer& Reply() const { return m_Reply; }
    void FreeReply() { m_Reply.Free(); }

    // How the last request on this handle ended (a WebService::Result) and how long it took.
    int LastResult() const { return m_LastResult.load(); }
    void SetLastResult(int result, qint64 durationMs);
    qint64 LastDurationMs() const { return m_LastDurationMs.load(); }

    // How the last request of this thread through Perform ended, for WebService's
    // LastRequestFoundNoServer and the failure text of its CheckOnline.
    static void ResetThreadOutcome();
    static bool ThreadFoundNoServer();
    static int ThreadCurlCode();
    static long ThreadHttpStatus();
    // While set on a thread, its requests log nothing and report no failure: the caller logs
    // the outcome itself.
    static void SetThreadMuted(bool muted);
    static bool ThreadMuted();

    // Told of every transport failure (true) or success (false) of a request on this handle.
    void SetFailureSink(std::function<void(bool failed)> sink) { m_FailureSink = std::move(sink); }
    void NoteFailure(bool failed);

    static size_t WriteCallback(const char* data, size_t size, size_t count, ReplyBuffer* buffer);

private:
    void CutTimeoutToDeadline();
    void LogReply(qint64 elapsedMs);
    int ReadHeadersAndBody(rapidjson::Document& document);

    CURL* m_Curl = nullptr;
    CLogger* m_Logger = nullptr;
    ReplyBuffer m_Reply;
    Transfer m_Transfer;
    curl_slist* m_Headers = nullptr;
    QList<curl_slist*> m_RetiredHeaders;
    curl_mime* m_Form = nullptr;
    QByteArray m_Body;
    quint32 m_RequestId = 0;
    bool m_HideToken = false;
    std::atomic<qint64> m_Deadline{0};
    std::atomic<int> m_LastResult{0};
    std::atomic<qint64> m_LastDurationMs{0};
    std::function<void(bool)> m_FailureSink;
};

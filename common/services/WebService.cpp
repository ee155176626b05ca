#include "common/services/WebService.h"

#include "common/services/CLogger.h"
#include "common/services/ServerJson.h"
#include "common/services/WebServiceLog.h"

#include <QDebug>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QThread>
#include <QUrl>
#include <QtConcurrent>

#include <curl/curl.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>


namespace {

// The service whose job body runs on this thread, so that a request can tell its job's
// failure from that of a synchronous call made meanwhile on another thread.
thread_local const WebService* t_JobOwner = nullptr;

// Set while CheckOnline runs on this thread: its owner logs the outcome and keeps the
// connection state itself.
thread_local bool t_Muted = false;

// How the last request of this thread on a main handle ended, for LastRequestFoundNoServer
// and the failure text of CheckOnline.
struct RequestOutcome
{
    int result = 0;
    int curlCode = 0;
    long httpStatus = 0;
    bool noServer = false;
};
thread_local RequestOutcome t_Outcome;

size_t CurlWrite(char* data, size_t size, size_t count, void* buffer)
{
    return WebService::WriteCallback(data, size, count, static_cast<ReplyBuffer*>(buffer));
}

void SetUpHandle(CURL* curl, ReplyBuffer* buffer)
{
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &CurlWrite);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, buffer);
    // Links come from the server: nothing but web requests may go out (no file://, no ftp://).
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    // Handles run on pool threads; time-outs must not rely on signals.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
}

qint64 SteadyMs()
{
    QElapsedTimer clock;
    clock.start();
    return clock.msecsSinceReference();
}

// Progress callback of the main handle: a request already in flight when the owner shuts
// the service down must not hold the closing program beyond its deadline.
int AbortPastShutdownDeadline(void* deadline, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    const qint64 at = static_cast<std::atomic<qint64>*>(deadline)->load();
    return at != 0 && SteadyMs() >= at ? 1 : 0;
}

bool CarriesToServer(WebService::RequestType job)
{
    return job == WebService::JobSendMessage || job == WebService::JobQuickAction || job == WebService::JobEvent
           || job == WebService::JobCalibrationUpload;
}

} // namespace

bool WebServiceLogMuted()
{
    return t_Muted;
}

WebService::WebService(QString clientName, CLogger* logger)
    : m_ClientName(std::move(clientName))
    , m_Logger(logger)
{
    qRegisterMetaType<QList<ContactMessage>>("QList<ContactMessage>");
    qRegisterMetaType<QList<NewsMessage>>("QList<NewsMessage>");
    qRegisterMetaType<QMap<quint64, qint64>>("QMap<quint64,qint64>");
    qRegisterMetaType<QMap<quint64, quint64>>("QMap<quint64,quint64>");
    qRegisterMetaType<QMap<int, int>>("QMap<int,int>");

    m_Timer.setInterval(30);
    m_Timer.setTimerType(Qt::PreciseTimer);
    connect(&m_Timer, &QTimer::timeout, this, &WebService::onTimeObserve);
    m_Timer.start();
}

WebService::~WebService()
{
    m_Timer.stop();
    // The running job uses the handles and this object; it must end before they go.
    m_JobFuture.waitForFinished();
    StopLongPolling();
    ReleaseHandles();
    m_Reply.Free();
    m_LongPollReply.Free();
    m_LongPollOpenReply.Free();
}

bool WebService::Init(const QString& host, bool longPolling, const QString& classifierUrl, QString classifierParams,
                      int eegType, const bool& checkOnline)
{
    ResetLastOutcome();
    WS_INFO("WebService.Инициализация: хост: %s; ЛП: %i; параметры:%s\n", host.toUtf8().constData(),
            longPolling ? 1 : 0, classifierParams.toUtf8().constData());
    if (m_Initialized) {
        WS_ERROR("WebService.Инициализация: уже инициализирован\n");
        return false;
    }

    {
        QMutexLocker lock(&m_Mutex);
        m_EegType = eegType;
        m_ClassifierParams = classifierParams;

        curl_global_init(CURL_GLOBAL_ALL);
        m_CurlGlobalHeld = true;
        m_Curl = curl_easy_init();
        m_CurlLongPoll = curl_easy_init();
        m_CurlLongPollOpen = curl_easy_init();

        {
            QMutexLocker queueLock(&m_QueueMutex);
            if (host.contains(QLatin1String("https://")) || host.contains(QLatin1String("http://")))
                m_Host = host;
            else
                m_Host = QStringLiteral("https://") + host;
        }
        m_ClassifierUrl = classifierUrl;

        if (!m_Curl || !m_CurlLongPoll || !m_CurlLongPollOpen) {
            if (!m_Curl)
                WS_ERROR("WebService.Инициализация: не создан основной CURL!\n");
            if (!m_CurlLongPoll)
                WS_ERROR("WebService.Инициализация: не создан вспомогательный CURL!\n");
            if (!m_CurlLongPollOpen)
                WS_ERROR("WebService.Инициализация: не создан вспомогательный для открытых чатов CURL!\n");
            // The handles that were made would leak and a later Init would make new ones.
            ReleaseHandles();
            return false;
        }

        curl_easy_setopt(m_Curl, CURLOPT_USERAGENT, "Sennovara application");
        SetUpHandle(m_Curl, &m_Reply);
        // The header parser reads HTTP/1.x status lines; libcurl would otherwise agree on
        // HTTP/2 over TLS.
        curl_easy_setopt(m_Curl, CURLOPT_HTTP_VERSION, long(CURL_HTTP_VERSION_1_1));
        curl_easy_setopt(m_Curl, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(m_Curl, CURLOPT_XFERINFOFUNCTION, &AbortPastShutdownDeadline);
        curl_easy_setopt(m_Curl, CURLOPT_XFERINFODATA, &m_ShutdownDeadline);

        m_Initialized = true;
        m_LongPolling = longPolling;
        if (longPolling) {
            // The long-polling loops take their handles from here once they run.
            SetUpHandle(m_CurlLongPoll, &m_LongPollReply);
            SetUpHandle(m_CurlLongPollOpen, &m_LongPollOpenReply);
            m_LongPollStop = false;
            m_LongPollFuture = QtConcurrent::run([this] { LongPollOwnChannel(); });
            m_LongPollOpenFuture = QtConcurrent::run([this] { LongPollOpenChats(); });
        }
    }

    if (checkOnline)
        return Verify(QString(Host() + QStringLiteral("/api/check_online")).toStdString());
    return true;
}

bool WebService::Deinit(bool wait)
{
    if (!m_Initialized)
        return false;
    // A running job still uses m_Curl; it ends before the handles go.
    m_JobFuture.waitForFinished();

    QMutexLocker lock(&m_Mutex);
    m_Initialized = false;
    // The loops are waited for even when the caller would not wait, since their handles are
    // freed next; stopping aborts a poll in flight, so the wait is short.
    Q_UNUSED(wait);
    StopLongPolling();
    ReleaseHandles();
    m_RespondentFirstName.clear();
    return true;
}

void WebService::Shutdown(int budgetMs)
{
    m_Timer.stop();
    const bool wasBlocked = blockSignals(true);
    QElapsedTimer clock;
    clock.start();
    m_ShutdownDeadline = SteadyMs() + qMax(budgetMs, 1);
    // A job in flight ends first; its request is aborted at the deadline.
    m_JobFuture.waitForFinished();

    int done = 0;
    int skipped = 0;
    int dropped = 0;
    for (;;) {
        RequestType job = JobNone;
        {
            QMutexLocker lock(&m_QueueMutex);
            if (m_Jobs.isEmpty())
                break;
            job = m_Jobs.takeFirst();
            m_CurrentJob = job;
        }
        if (!CarriesToServer(job)) {
            ++skipped;
        } else if (!m_Initialized || clock.elapsed() >= budgetMs) {
            ++dropped;
        } else {
            // On this thread: the window is closing and waits for this anyway.
            RunJob(job, WebServiceMessagesRequest(), -1);
            ++done;
        }
    }
    {
        QMutexLocker lock(&m_QueueMutex);
        m_CurrentJob = JobNone;
        m_SendQueue.clear();
        m_PredictQueue.clear();
        m_UnreadMessagesArgs.clear();
        m_ClassifierPackets.clear();
        m_QuickActions.clear();
        m_Events.clear();
        m_UploadsLeftAtShutdown = m_Uploads.size();
        m_Uploads.clear();
    }
    m_ShutdownDeadline = 0;
    {
        QMutexLocker lock(&m_Mutex);
        if (m_Curl)
            curl_easy_setopt(m_Curl, CURLOPT_TIMEOUT_MS, 0L);
    }
    WS_INFO("WebService.Завершение: выполнено заданий: %i, пропущено запросов данных: %i (за %i мс)\n", done, skipped,
            int(clock.elapsed()));
    if (dropped > 0)
        WS_WARNING("WebService.Завершение: не успели за %i мс, отброшено заданий: %i\n", budgetMs, dropped);
    blockSignals(wasBlocked);
}

void WebService::CutTimeoutToShutdown()
{
    const qint64 deadline = m_ShutdownDeadline;
    if (deadline == 0)
        return;
    // Every usual time-out is longer than the shutdown's whole budget.
    curl_easy_setopt(m_Curl, CURLOPT_TIMEOUT_MS, long(qMax<qint64>(1, deadline - SteadyMs())));
}

void WebService::ReleaseHandles()
{
    curl_slist_free_all(m_Headers);
    m_Headers = nullptr;
    for (curl_slist* old : qAsConst(m_RetiredHeaders))
        curl_slist_free_all(old);
    m_RetiredHeaders.clear();
    for (CURL** handle : {&m_Curl, &m_CurlLongPoll, &m_CurlLongPollOpen}) {
        if (*handle) {
            curl_easy_setopt(*handle, CURLOPT_COOKIELIST, "ALL");
            curl_easy_cleanup(*handle);
            *handle = nullptr;
        }
    }
    if (m_CurlGlobalHeld) {
        curl_global_cleanup();
        m_CurlGlobalHeld = false;
    }
}

QString WebService::Host() const
{
    QMutexLocker lock(&m_QueueMutex);
    return m_Host;
}

QString WebService::respondentName() const
{
    return m_RespondentFirstName;
}

quint32 WebService::NewRequestId()
{
    m_RequestId = quint32(quintptr(this)) ^ quint32(quintptr(QThread::currentThread()))
                  ^ QRandomGenerator::global()->generate();
    return m_RequestId;
}

void WebService::SetLowSpeedLimits()
{
    curl_easy_setopt(m_Curl, CURLOPT_LOW_SPEED_TIME, 30L);
    curl_easy_setopt(m_Curl, CURLOPT_LOW_SPEED_LIMIT, 100L);
}

void WebService::SetFormBody(const QByteArray& body)
{
    curl_easy_setopt(m_Curl, CURLOPT_POST, 1L);
    curl_easy_setopt(m_Curl, CURLOPT_POSTFIELDS, body.constData());
    curl_easy_setopt(m_Curl, CURLOPT_POSTFIELDSIZE, long(body.size()));
}

QByteArray WebService::Escape(const QString& value) const
{
    // Form values are percent-encoded, so that "&", "+", "%" or ";" reach the server as typed.
    const QByteArray utf8 = value.toUtf8();
    char* escaped = curl_easy_escape(m_Curl, utf8.constData(), utf8.size());
    if (!escaped)
        return QByteArray();
    const QByteArray out(escaped);
    curl_free(escaped);
    return out;
}

void WebService::FreeReply()
{
    m_Reply.Free();
}

void WebService::NoteTransportFailure(bool failed)
{
    if (t_Muted)
        return;
    if (t_JobOwner == this)
        m_JobRequestFailed = failed;
    else
        m_LastRequestFailed = failed;
}

size_t WebService::WriteCallback(const char* data, size_t size, size_t count, ReplyBuffer* buffer)
{
    if (count != 0 && size > SIZE_MAX / count)
        return 0;
    const size_t n = size * count;
    if (n > buffer->m_Limit || buffer->m_Size > buffer->m_Limit - n) {
        qDebug("reply refused: larger than %zu bytes\n", buffer->m_Limit);
        return 0;
    }
    const size_t needed = buffer->m_Size + n + 1;
    if (needed > buffer->m_Capacity) {
        const size_t grown = std::min(std::max(needed, buffer->m_Capacity * 2), buffer->m_Limit + 1);
        char* block = static_cast<char*>(std::realloc(buffer->m_Data, std::max(grown, needed)));
        if (!block) {
            qDebug("not enough memory (realloc returned NULL)\n");
            return 0;
        }
        buffer->m_Data = block;
        buffer->m_Capacity = std::max(grown, needed);
    }
    if (n)
        std::memcpy(buffer->m_Data + buffer->m_Size, data, n);
    buffer->m_Size += n;
    buffer->m_Data[buffer->m_Size] = '\0';
    return n;
}

void WebService::setTransfer(Transfer transfer)
{
    m_Transfer = std::move(transfer);
}

int WebService::PerformTransfer()
{
    return m_Transfer ? m_Transfer(&m_Reply) : int(curl_easy_perform(m_Curl));
}

void WebService::LogReply(qint64 elapsedMs)
{
    if (!m_Logger || m_Reply.m_Size == 0 || t_Muted)
        return;
    QString text = QString::fromUtf8(m_Reply.m_Data, int(m_Reply.m_Size));
    if (m_HideToken) {
        static const QRegularExpression token(QStringLiteral("(\"token\"\\s*:\\s*\")((?:[^\"\\\\]|\\\\.)*)(\")"));
        text.replace(token, QStringLiteral("\\1(censored!!!)\\3"));
    }
    CLogger::Info(m_Logger, "[%08X] WebService: ответ от сервера (за время: %i) (длина %i):\n'%s'\n", m_RequestId,
                  int(elapsedMs), int(m_Reply.m_Size), text.toUtf8().constData());
}

int WebService::Perform(rapidjson::Document& document)
{
    QElapsedTimer timer;
    timer.start();
    NoteTransportFailure(false);
    CutTimeoutToShutdown();
    const CURLcode code = CURLcode(PerformTransfer());
    const qint64 elapsed = timer.elapsed();

    int result = ResultOk;
    if (code != CURLE_OK) {
        WS_WARNING("[%08X] WebService: curl_easy_perform завершился с ошибкой %i: '%s'\n", m_RequestId, int(code),
                   curl_easy_strerror(code));
        NoteTransportFailure(true);
        result = ResultCurlError;
    } else if (m_Reply.m_Size == 0) {
        WS_WARNING("[%08X] WebService: не получен ответ от сервера\n", m_RequestId);
        NoteTransportFailure(true);
        result = ResultNoReply;
    } else {
        ServerJson::Parse(document, m_Reply.m_Data, m_Reply.m_Size);
        const rapidjson::Value* status = document.HasParseError() ? nullptr : ServerJson::Member(document, "status");
        if (ServerJson::IsText(status)) {
            QString statusText = ServerJson::Text(status);
            const rapidjson::Value* message = ServerJson::Member(document, "message");
            if (ServerJson::IsText(message))
                statusText += QStringLiteral(", message: ") + ServerJson::Text(message);
            WS_INFO("[%08X] WebService: статус: %s\n", m_RequestId, statusText.toUtf8().constData());
            if (ServerJson::Text(status).compare(QLatin1String("OK"), Qt::CaseInsensitive) != 0) {
                WS_WARNING("[%08X] WebService: ошибка обработки полученных данных\n", m_RequestId);
                result = ResultStatusNotOk;
            }
        } else {
            WS_WARNING("[%08X] WebService: ошибка обработки полученных данных\n", m_RequestId);
            NoteTransportFailure(true);
            result = ResultBadJson;
        }
    }
    t_Outcome.result = result;
    t_Outcome.curlCode = int(code);
    t_Outcome.httpStatus = 0;
    if (code == CURLE_OK && m_Curl && !m_Transfer)
        curl_easy_getinfo(m_Curl, CURLINFO_RESPONSE_CODE, &t_Outcome.httpStatus);
    // A status below 500 came from a server that works and said no; a reply that is not
    // the server's JSON with a 2xx status comes from something else in the way (a proxy, a
    // captive portal).
    const bool serverRefused = t_Outcome.httpStatus >= 400 && t_Outcome.httpStatus <= 499;
    t_Outcome.noServer = t_Outcome.httpStatus >= 500
                         || (!serverRefused && (result == ResultCurlError || result == ResultNoReply || result == ResultBadJson));
    m_LastRequestDurationMs.store(elapsed);
    m_LastRequestResult.store(result);
    LogReply(elapsed);
    return result;
}

int WebService::PerformWithHeaders(rapidjson::Document& document)
{
    QElapsedTimer timer;
    timer.start();
    curl_easy_setopt(m_Curl, CURLOPT_HEADER, 1L);
    CutTimeoutToShutdown();
    const CURLcode code = CURLcode(PerformTransfer());
    const qint64 elapsed = timer.elapsed();
    curl_easy_setopt(m_Curl, CURLOPT_HEADER, 0L);

    int result = ResultOk;
    if (code != CURLE_OK) {
        WS_WARNING("[%08X] WebService: curl_easy_perform завершился с ошибкой %i: '%s'\n", m_RequestId, int(code),
                   curl_easy_strerror(code));
        result = ResultCurlError;
    } else if (m_Reply.m_Size == 0) {
        WS_WARNING("[%08X] WebService: не получен ответ от сервера\n", m_RequestId);
        result = ResultNoReply;
    } else {
        const QString all = QString::fromUtf8(m_Reply.m_Data, int(m_Reply.m_Size));
        bool accepted = false;
        int contentLength = 0;
        int pending = ResultOk;
        for (const QString& rawLine : all.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            // Header lines end in CR LF; the CR is no part of the value.
            const QString line = rawLine.trimmed();
            if (line.startsWith(QLatin1String("HTTP"), Qt::CaseInsensitive)) {
                const QStringList parts = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
                if (parts.size() < 3)
                    continue;
                const int status = parts.at(1).toInt();
                WS_INFO("[%08X] WebService: статус (HTTP): %i\n", m_RequestId, status);
                if (status >= 100 && status <= 299) {
                    accepted = true;
                } else if (status >= 300) {
                    WS_WARNING("[%08X] WebService: ошибка обработки полученных данных\n", m_RequestId);
                    pending = ResultStatusNotOk;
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
            result = ResultNoHeader;
        } else if (contentLength == 0) {
            WS_WARNING("[%08X] WebService: не найдено поле заголовка Content-Length\n", m_RequestId);
            result = ResultNoHeader;
        } else if (contentLength < 0 || size_t(contentLength) > m_Reply.m_Size) {
            const quintptr body = quintptr(end) - quintptr(contentLength);
            WS_WARNING("[%08X] WebService: не найден контент документа (content-length: %i (ptr: 0x%08X), dataLength: "
                       "%i start: 0x%08X, end: 0x%08X)\n",
                       m_RequestId, contentLength, unsigned(body), int(m_Reply.m_Size), unsigned(quintptr(start)),
                       unsigned(quintptr(end)));
            result = ResultBadContentLength;
        } else {
            document.Parse<ServerJson::ParseFlags>(end - contentLength, size_t(contentLength));
            if (!document.HasParseError() && (document.IsObject() || document.IsArray())) {
                result = pending;
            } else {
                WS_WARNING("[%08X] WebService: ошибка обработки полученных JSON данных\n", m_RequestId);
                result = ResultBadJson;
            }
        }
    }
    m_LastRequestDurationMs.store(elapsed);
    m_LastRequestResult.store(result);
    LogReply(elapsed);
    return result;
}

bool WebService::CheckConnection()
{
    const QUrl url(Host());
    const QString host = url.host();
    const int port = url.port(url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 ? 443 : 80);
    bool connected = false;
    if (!host.isEmpty() && port > 0) {
        QTcpSocket socket;
        socket.connectToHost(host, quint16(port));
        connected = socket.waitForConnected(5000);
        if (connected)
            socket.close();
    }
    NoteTransportFailure(!connected);
    return connected;
}

bool WebService::Verify(const std::string& url)
{
    return VerifyRequest(url, nullptr);
}

bool WebService::CheckOnline(QString* failure)
{
    t_Muted = true;
    const bool online = VerifyRequest(QString(Host() + QStringLiteral("/api/check_online")).toStdString(), failure);
    t_Muted = false;
    return online;
}

bool WebService::LastRequestFoundNoServer()
{
    return t_Outcome.noServer;
}

void WebService::ResetLastOutcome()
{
    t_Outcome = RequestOutcome();
}

bool WebService::VerifyRequest(const std::string& url, QString* failure)
{
    ResetLastOutcome();
    if (!m_Initialized) {
        WS_ERROR("WebService.Верификация: сервис не инициализирован\n");
        if (failure)
            *failure = QStringLiteral("сервис не инициализирован");
        return false;
    }
    QMutexLocker lock(&m_Mutex);
    curl_easy_setopt(m_Curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(m_Curl, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(m_Curl, CURLOPT_TIMEOUT, 5L);
    NewRequestId();
    WS_INFO("[%08X] WebService.Верификация: GET на хост '%s'\n", m_RequestId, url.c_str());
    rapidjson::Document document;
    const int r = Perform(document);
    curl_easy_setopt(m_Curl, CURLOPT_TIMEOUT, 0L);
    if (failure && r != ResultOk) {
        if (r == ResultCurlError)
            *failure = QStringLiteral("ошибка %1: '%2'")
                           .arg(t_Outcome.curlCode)
                           .arg(QString::fromUtf8(curl_easy_strerror(CURLcode(t_Outcome.curlCode))));
        else if (r == ResultNoReply)
            *failure = QStringLiteral("не получен ответ");
        else
            *failure = QStringLiteral("HTTP %1, результат %2").arg(t_Outcome.httpStatus).arg(r);
    }
    if (m_Reply.m_Size > 0) {
        if (!t_Muted)
            qDebug() << "verifying (" << url.c_str() << ") data:"
                     << QString::fromUtf8(m_Reply.m_Data, int(m_Reply.m_Size));
        FreeReply();
    }
    return r == ResultOk;
}

// ---- the scheduler -------------------------------------------------------------------------

void WebService::RequestConnectionCheck()
{
    QMutexLocker lock(&m_QueueMutex);
    const auto isCheck = [](RequestType job) {
        return job == JobConnectionCheckAfterFailure || job == JobConnectionCheck;
    };
    if ((!m_Jobs.isEmpty() && isCheck(m_Jobs.first())) || isCheck(m_CurrentJob))
        return;
    m_Jobs.append(JobConnectionCheck);
}

void WebService::RequestMessages(const WebServiceMessagesRequest& request)
{
    QMutexLocker lock(&m_QueueMutex);
    if (m_Jobs.contains(JobMessages))
        return;
    m_Jobs.append(JobMessages);
    m_MessagesRequest = request;
}

void WebService::RequestNews(const int& feedId)
{
    QMutexLocker lock(&m_QueueMutex);
    if (m_Jobs.contains(JobNews))
        return;
    m_Jobs.append(JobNews);
    m_NewsFeedId = feedId;
}

void WebService::RequestUnreadNews()
{
    QMutexLocker lock(&m_QueueMutex);
    if (m_Jobs.contains(JobUnreadNews))
        return;
    m_Jobs.append(JobUnreadNews);
}

void WebService::RequestUnreadMessages(qint64 argument)
{
    QMutexLocker lock(&m_QueueMutex);
    m_Jobs.append(JobUnreadMessages);
    m_UnreadMessagesArgs.append(argument);
}

void WebService::RequestSendMessage(const WebServiceTextRequest& request)
{
    QMutexLocker lock(&m_QueueMutex);
    m_Jobs.append(JobSendMessage);
    m_SendQueue.append(request);
}

void WebService::RequestPredictions(const WebServiceTextRequest& request)
{
    QMutexLocker lock(&m_QueueMutex);
    m_Jobs.append(JobPredictions);
    m_PredictQueue.append(request);
}

void WebService::setTickInterval(int ms)
{
    m_Timer.setInterval(ms);
}

void WebService::setAutoTick(bool on)
{
    if (on)
        m_Timer.start();
    else
        m_Timer.stop();
}

void WebService::setPauseTimes(int failurePauseMs, int classifierPauseMs)
{
    m_FailurePauseMs = failurePauseMs;
    m_ClassifierPauseMs = classifierPauseMs;
}

void WebService::runSchedulerTick()
{
    onTimeObserve();
}

bool WebService::isJobRunning() const
{
    return m_JobFuture.isRunning();
}

void WebService::waitForJob()
{
    m_JobFuture.waitForFinished();
}

QList<WebService::RequestType> WebService::queuedJobs() const
{
    QMutexLocker lock(&m_QueueMutex);
    return m_Jobs;
}

WebService::RequestType WebService::currentJob() const
{
    QMutexLocker lock(&m_QueueMutex);
    return m_CurrentJob;
}

int WebService::pauseTicks() const
{
    return m_PauseTicks;
}

void WebService::setReplyLimit(size_t bytes)
{
    QMutexLocker lock(&m_Mutex);
    m_Reply.m_Limit = bytes;
}

// Called with m_QueueMutex held.
void WebService::PutBack(RequestType job)
{
    const int interval = std::max(m_Timer.interval(), 1);
    switch (job) {
    case JobQuickAction:
        m_Jobs.prepend(job);
        m_QuickActions.prepend(m_CurrentQuickAction);
        break;
    case JobEvent:
        m_Jobs.prepend(job);
        m_Events.prepend(m_CurrentEvent);
        break;
    case JobCalibrationUpload:
        m_Jobs.prepend(job);
        m_Uploads.prepend(m_CurrentUpload);
        break;
    case JobNone:
    case JobConnectionCheck:
        break;
    case JobConnectionCheckAfterFailure:
        m_PauseTicks = m_FailurePauseMs / interval;
        if (!m_Jobs.isEmpty() && m_Jobs.first() == JobClassification)
            m_PauseTicks = m_ClassifierPauseMs / interval;
        break;
    case JobSendMessage:
        m_Jobs.prepend(job);
        m_SendQueue.prepend(m_CurrentSend);
        break;
    case JobPredictions:
        m_Jobs.prepend(job);
        m_PredictQueue.prepend(m_CurrentPredict);
        break;
    case JobUnreadMessages:
        m_Jobs.prepend(job);
        m_UnreadMessagesArgs.append(m_CurrentUnreadMessagesArg);
        break;
    case JobClassification:
        m_Jobs.prepend(job);
        m_ClassifierPackets.prepend(m_CurrentPacket);
        break;
    default:
        m_Jobs.prepend(job);
        break;
    }
}

void WebService::EmitResult(RequestType job)
{
    switch (job) {
    case JobRespondentName:
        emit onRespondentNameReceived(m_RespondentFirstName);
        break;
    case JobSendMessage:
        emit onMessageSent();
        break;
    case JobMessages:
        emit onNewMessages(m_Messages);
        m_Messages.clear();
        break;
    case JobPredictions:
        emit onPredictsReceived(m_Predictions, m_EndOfWord, m_LastWord);
        break;
    case JobConnectionCheckAfterFailure:
    case JobConnectionCheck:
        emit onConnectionStateChanged(2);
        break;
    case JobNews:
        emit onNewsFeedMessages(m_News);
        m_News.clear();
        break;
    case JobUnreadNews:
        emit onUnreadNewsMessages(m_UnreadNews);
        m_UnreadNews.clear();
        break;
    case JobUnreadMessages:
        emit onUnreadMessages(m_UnreadMessages);
        break;
    default:
        break;
    }
}

void WebService::onTimeObserve()
{
    if (m_PauseTicks > 0) {
        --m_PauseTicks;
        return;
    }
    if (m_JobFuture.isRunning())
        return;

    RequestType ended = JobNone;
    bool reportEnded = false;
    bool classifierWaits = false;
    bool connectionLost = false;
    {
        QMutexLocker lock(&m_QueueMutex);
        ended = m_CurrentJob;
        // Only the job's own request puts it back; a synchronous call that failed meanwhile
        // starts a connection check but leaves the job reported as done.
        const bool syncFailed = m_LastRequestFailed.exchange(false);
        if (m_JobRequestFailed) {
            PutBack(ended);
            classifierWaits = ended == JobConnectionCheckAfterFailure && !m_Jobs.isEmpty()
                              && m_Jobs.first() == JobClassification;
            m_Jobs.removeAll(JobConnectionCheckAfterFailure);
            m_Jobs.removeAll(JobConnectionCheck);
            m_Jobs.prepend(JobConnectionCheckAfterFailure);
            m_CurrentJob = JobNone;
            if (m_PauseTicks > 0) {
                lock.unlock();
                if (classifierWaits)
                    emit classificatorError();
                return;
            }
            connectionLost = true;
        } else {
            reportEnded = true;
            if (syncFailed) {
                m_Jobs.removeAll(JobConnectionCheckAfterFailure);
                m_Jobs.removeAll(JobConnectionCheck);
                m_Jobs.prepend(JobConnectionCheckAfterFailure);
                connectionLost = true;
            }
        }
    }

    // Signals go out without the queue lock: their slots may queue further jobs.
    if (reportEnded)
        EmitResult(ended);
    if (classifierWaits)
        emit classificatorError();
    if (connectionLost)
        emit onConnectionStateChanged(1);

    QMutexLocker lock(&m_QueueMutex);
    const RequestType next = m_Jobs.isEmpty() ? JobNone : m_Jobs.takeFirst();
    m_CurrentJob = next;
    if (next >= JobSendMessage && next <= JobCalibrationUpload) {
        m_JobRequestFailed = false;
        // The arguments of jobs 4 and 9 are single slots that a later request may overwrite
        // while the job runs; the job works on the values it was started with.
        const WebServiceMessagesRequest messages = m_MessagesRequest;
        const int feedId = m_NewsFeedId;
        m_JobFuture = QtConcurrent::run([this, next, messages, feedId] { RunJob(next, messages, feedId); });
    }
}

void WebService::EndFailurePause()
{
    if (m_PauseTicks == 0)
        return;
    QMutexLocker lock(&m_QueueMutex);
    if (!m_Jobs.isEmpty() && m_Jobs.first() == JobConnectionCheckAfterFailure)
        m_PauseTicks = 0;
}

void WebService::RunJob(RequestType job, const WebServiceMessagesRequest& messages, int feedId)
{
    t_JobOwner = this;
    switch (job) {
    case JobQuickAction:
    case JobEvent:
    case JobCalibrationUpload:
        RunOutboundJob(job);
        break;
    case JobSendMessage: {
        {
            QMutexLocker lock(&m_QueueMutex);
            if (m_SendQueue.isEmpty())
                break;
            m_CurrentSend = m_SendQueue.takeFirst();
        }
        SendMessage(m_CurrentSend);
        break;
    }
    case JobMessages:
        if (messages.m_ChatKind == KindContact) {
            qDebug("Ignore get messsages (old API) for contacts");
            break;
        }
        GetMessages(messages.m_ChatId, messages.m_Recent, &m_Messages);
        break;
    case JobPredictions: {
        {
            QMutexLocker lock(&m_QueueMutex);
            if (m_PredictQueue.isEmpty())
                break;
            m_CurrentPredict = m_PredictQueue.takeFirst();
        }
        m_Predictions.clear();
        m_EndOfWord = false;
        m_LastWord.clear();
        GetPredictions(m_CurrentPredict.m_TargetText, &m_Predictions, &m_EndOfWord, &m_LastWord);
        break;
    }
    case JobConnectionCheckAfterFailure:
        if (!CheckConnection())
            emit onConnectionStateChanged(0);
        break;
    case JobConnectionCheck:
        CheckConnection();
        break;
    case JobNews:
        GetNews(qint64(feedId), &m_News);
        break;
    case JobUnreadNews:
        GetUnreadNews(&m_UnreadNews);
        break;
    case JobUnreadMessages: {
        {
            QMutexLocker lock(&m_QueueMutex);
            if (m_UnreadMessagesArgs.isEmpty())
                break;
            m_CurrentUnreadMessagesArg = m_UnreadMessagesArgs.takeFirst();
        }
        GetUnreadMessages(&m_UnreadMessages);
        break;
    }
    case JobClassification: {
        {
            QMutexLocker lock(&m_QueueMutex);
            if (m_ClassifierPackets.isEmpty())
                break;
            m_CurrentPacket = m_ClassifierPackets.takeFirst();
        }
        SendToClassifier(m_CurrentPacket, 0);
        break;
    }
    default:
        // The remaining codes (no job, the respondent's name) carry no request of their own.
        break;
    }
    t_JobOwner = nullptr;
}

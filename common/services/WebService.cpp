/*
 * Runs the server client's life: Init opens the main curl handle and the long-poll loops under the
 * session mutex, requests reuse that handle one at a time, Shutdown lets the scheduler end its
 * jobs by a deadline, and Deinit or the destructor close the handles only after the running job
 * and the loops have stopped. The work itself lives in the scheduler, session, account and
 * long-poll parts of d; this class fixes the order in which they start and end. A client can also
 * be shut down on the pool and deleted later on its own thread.
 */
#include "common/services/WebService.h"

#include "common/services/CLogger.h"
#include "common/services/WebServiceLog.h"
#include "common/services/WebServicePrivate.h"

#include <QDebug>
#include <QElapsedTimer>
#include <QFutureWatcher>
#include <QTcpSocket>
#include <QUrl>
#include <QtConcurrent>

#include <curl/curl.h>

WebService::WebService(QString clientName, CLogger* logger)
    : m_Logger(logger)
    , d(std::make_unique<Private>(this, std::move(clientName), logger))
{
    // Registered by name so these lists and maps can travel in queued signals.
    qRegisterMetaType<QList<ContactMessage>>("QList<ContactMessage>");
    qRegisterMetaType<QList<NewsMessage>>("QList<NewsMessage>");
    qRegisterMetaType<QMap<quint64, qint64>>("QMap<quint64,qint64>");
    qRegisterMetaType<QMap<quint64, quint64>>("QMap<quint64,quint64>");
    qRegisterMetaType<QMap<int, int>>("QMap<int,int>");

    // The loops announce from their pool threads; the receivers get the signals from there, as
    // from the service itself.
    connect(&d->longPoll, &WebServiceLongPoll::newMessage, this, &WebService::longPollingNewMessage,
            Qt::DirectConnection);
    connect(&d->longPoll, &WebServiceLongPoll::newNews, this, &WebService::longPollingNewNews, Qt::DirectConnection);
    // Queued, so the failure pause ends on this object's thread rather than on the loop's pool
    // thread.
    connect(&d->longPoll, &WebServiceLongPoll::serverBack, this, [this] { d->scheduler.EndFailurePause(); },
            Qt::QueuedConnection);
}

// Auto tick goes off first so no new job starts while the running one is awaited.
WebService::~WebService()
{
    // The running job uses the handles and this object; it must end before they go.
    d->scheduler.setAutoTick(false);
    d->scheduler.waitForJob();
    d->longPoll.Stop();
    ReleaseHandles();
}

bool WebService::Init(const QString& host, bool longPolling, const QString& classifierUrl, QString classifierParams,
                      int eegType, const bool& checkOnline)
{
    // Clears this thread's last outcome, so LastRequestFoundNoServer tells about this Init only.
    WebServiceTransport::ResetThreadOutcome();
    WS_INFO("WebService.Инициализация: хост: %s; ЛП: %i; параметры:%s\n", host.toUtf8().constData(),
            longPolling ? 1 : 0, classifierParams.toUtf8().constData());
    // A second Init changes nothing and leaves the open handles in use.
    if (m_Initialized) {
        WS_ERROR("WebService.Инициализация: уже инициализирован\n");
        return false;
    }

    {
        WebServiceSession& session = d->session;
        QMutexLocker lock(&session.mutex);
        session.eegType = eegType;
        session.classifierParams = classifierParams;

        // Paired with a single curl_global_cleanup in ReleaseHandles through curlGlobalHeld.
        curl_global_init(CURL_GLOBAL_ALL);
        d->curlGlobalHeld = true;
        const bool mainOpen = session.transport.Open();
        if (!mainOpen)
            WS_ERROR("WebService.Инициализация: не создан основной CURL!\n");
        // Opened even when the main handle failed, so the check below releases whatever either
        // part made.
        const bool loopsOpen = d->longPoll.Open();

        {
            QMutexLocker hostLock(&session.hostMutex);
            if (host.contains(QLatin1String("https://")) || host.contains(QLatin1String("http://")))
                session.host = host;
            else
                session.host = QStringLiteral("https://") + host;
        }
        session.classifierUrl = classifierUrl;

        if (!mainOpen || !loopsOpen) {
            // The handles that were made would leak and a later Init would make new ones.
            ReleaseHandles();
            return false;
        }

        // m_Initialized is set only once both handle sets exist, still under the session lock.
        session.transport.UseForServerRequests("Sennovara application");
        m_Initialized = true;
        d->longPolling = longPolling;
        if (longPolling)
            d->longPoll.Start();
    }

    // Outside the session lock's scope, since VerifyRequest takes the same mutex.
    if (checkOnline)
        return Verify(QString(Host() + QStringLiteral("/api/check_online")).toStdString());
    return true;
}

bool WebService::Deinit(bool wait)
{
    // An uninitialised client reports false and touches nothing.
    if (!m_Initialized)
        return false;
    // A running job still uses the main handle; it ends before the handles go.
    d->scheduler.waitForJob();

    QMutexLocker lock(&d->session.mutex);
    m_Initialized = false;
    // The loops are waited for even when the caller would not wait, since their handles are
    // freed next; stopping aborts a poll in flight, so the wait is short.
    Q_UNUSED(wait);
    d->longPoll.Stop();
    ReleaseHandles();
    // The respondent's name is dropped so a later log-in does not show the previous one.
    d->account.ForgetRespondent();
    return true;
}

void WebService::Shutdown(int budgetMs)
{
    d->scheduler.setAutoTick(false);
    // Receivers get none of the signals that the jobs finished during shutdown would raise; the
    // earlier blocking state is restored at the end.
    const bool wasBlocked = blockSignals(true);
    // A request in flight, or one of the jobs run now, ends by the deadline.
    d->session.transport.SetDeadline(WebServiceTransport::SteadyMs() + qMax(budgetMs, 1));
    const WebServiceScheduler::ShutdownReport report = d->scheduler.Shutdown(budgetMs, m_Initialized);
    // Kept for uploadsLeftAtShutdown to report after the scheduler has stopped.
    d->uploadsLeftAtShutdown = report.uploadsLeft;
    // Cleared so requests after the shutdown carry no expired deadline.
    d->session.transport.SetDeadline(0);
    {
        QMutexLocker lock(&d->session.mutex);
        if (d->session.transport.IsOpen())
            d->session.transport.SetTimeoutMs(0);
    }
    blockSignals(wasBlocked);
}

int WebService::uploadsLeftAtShutdown() const
{
    return d->uploadsLeftAtShutdown;
}

namespace {

// One client handed over for shutdown: the future that ends it, the watcher of that future and the
// callback run before its handles go.
struct DetachedShutdown
{
    WebService* client = nullptr;
    QFuture<void> future;
    QFutureWatcher<void>* watcher = nullptr;
    std::function<void(WebService&)> done;
};

// Shared by ShutdownDetached, the watchers' handlers and WaitForDetachedShutdowns; whoever takes
// an entry out finishes that client, so each client is finished once.
QMutex g_DetachedMutex;
QList<DetachedShutdown> g_Detached;

// Ends one handed-over client on its own thread, once its shutdown is over.
void finishDetached(const DetachedShutdown& detached)
{
    // Runs before Deinit, so the callback still sees the client initialised.
    if (detached.done)
        detached.done(*detached.client);
    detached.client->Deinit(true);
    delete detached.watcher;
    delete detached.client;
}

DetachedShutdown takeDetached(WebService* client)
{
    QMutexLocker lock(&g_DetachedMutex);
    for (int i = 0; i < g_Detached.size(); ++i) {
        if (g_Detached.at(i).client == client)
            return g_Detached.takeAt(i);
    }
    // A default entry with a null client means the entry was already taken.
    return DetachedShutdown();
}

} // namespace

void WebService::ShutdownDetached(WebService* client, int budgetMs, std::function<void(WebService&)> done,
                                  QFuture<void> running)
{
    if (!client)
        return;
    DetachedShutdown detached;
    detached.client = client;
    detached.done = std::move(done);
    // A shutdown the caller already runs is watched rather than started twice.
    if (running.isRunning()) {
        detached.future = running;
    } else {
        client->setAutoTick(false);
        detached.future = QtConcurrent::run([client, budgetMs] { client->Shutdown(budgetMs); });
    }
    detached.watcher = new QFutureWatcher<void>();
    // The client as context runs the handler on the client's thread.
    QObject::connect(detached.watcher, &QFutureWatcher<void>::finished, client, [client] {
        const DetachedShutdown taken = takeDetached(client);
        if (!taken.client)
            return;
        // Not inside the watcher's own signal: it is deleted with the client.
        QTimer::singleShot(0, [taken] { finishDetached(taken); });
    });
    {
        QMutexLocker lock(&g_DetachedMutex);
        g_Detached.append(detached);
    }
    // Set only after the entry is listed, so a future that ends at once finds its entry.
    detached.watcher->setFuture(detached.future);
}

void WebService::WaitForDetachedShutdowns()
{
    for (;;) {
        DetachedShutdown next;
        {
            QMutexLocker lock(&g_DetachedMutex);
            if (g_Detached.isEmpty())
                return;
            next = g_Detached.takeFirst();
        }
        // Waits outside the lock, so other threads can still add or take entries meanwhile.
        next.future.waitForFinished();
        finishDetached(next);
    }
}

void WebService::ReleaseHandles()
{
    d->session.transport.Close();
    d->longPoll.Close();
    // A second call closes nothing further and skips the global cleanup, since the flag was
    // cleared.
    if (d->curlGlobalHeld) {
        curl_global_cleanup();
        d->curlGlobalHeld = false;
    }
}

QString WebService::Host() const
{
    return d->session.Host();
}

QString WebService::respondentName() const
{
    return d->account.RespondentName();
}

qint64 WebService::userId() const
{
    return d->session.userId;
}

int WebService::LastRequestResult() const
{
    return d->session.transport.LastResult();
}

void WebService::SetLastRequestResult(int result)
{
    d->session.transport.SetLastResult(result, d->session.transport.LastDurationMs());
}

qint64 WebService::LastRequestDurationMs() const
{
    return d->session.transport.LastDurationMs();
}

void WebService::SetLoggedInWithoutLogin()
{
    d->session.loggedIn.store(true);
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
        // A TCP connection alone, waiting at most 5 s; no HTTP request is sent.
        connected = socket.waitForConnected(5000);
        if (connected)
            socket.close();
    }
    // Records the result with the transport, as a request's outcome would be.
    d->session.transport.NoteFailure(!connected);
    return connected;
}

bool WebService::Verify(const std::string& url)
{
    return VerifyRequest(url, nullptr);
}

bool WebService::CheckOnline(QString* failure)
{
    // This thread's logging is muted only for the check, so repeated retries do not flood the log.
    WebServiceTransport::SetThreadMuted(true);
    const bool online = VerifyRequest(QString(Host() + QStringLiteral("/api/check_online")).toStdString(), failure);
    WebServiceTransport::SetThreadMuted(false);
    return online;
}

bool WebService::LastRequestFoundNoServer()
{
    // Per thread: it reads the outcome of the last request made on the calling thread.
    return WebServiceTransport::ThreadFoundNoServer();
}

bool WebService::VerifyRequest(const std::string& url, QString* failure)
{
    // Cleared first, so a refusal before any request counts as no server found.
    WebServiceTransport::ResetThreadOutcome();
    if (!m_Initialized) {
        WS_ERROR("WebService.Верификация: сервис не инициализирован\n");
        if (failure)
            *failure = QStringLiteral("сервис не инициализирован");
        return false;
    }
    QMutexLocker lock(&d->session.mutex);
    WebServiceTransport& transport = d->session.transport;
    transport.SetUrl(QByteArray::fromStdString(url));
    transport.SetGet();
    // Restored to 0 after Perform, so later requests on this handle do not keep the 5 s limit.
    transport.SetTimeoutSeconds(5);
    transport.NewRequestId(this);
    WS_INFO("[%08X] WebService.Верификация: GET на хост '%s'\n", transport.RequestId(), url.c_str());
    rapidjson::Document document;
    const int r = transport.Perform(document);
    transport.SetTimeoutSeconds(0);
    // The failure text is built only when a caller asked for it and the request failed.
    if (failure && r != ResultOk) {
        if (r == ResultCurlError)
            *failure = QStringLiteral("ошибка %1: '%2'")
                           .arg(WebServiceTransport::ThreadCurlCode())
                           .arg(WebServiceTransport::ErrorText(WebServiceTransport::ThreadCurlCode()));
        else if (r == ResultNoReply)
            *failure = QStringLiteral("не получен ответ");
        else
            *failure = QStringLiteral("HTTP %1, результат %2").arg(WebServiceTransport::ThreadHttpStatus()).arg(r);
    }
    const ReplyBuffer& reply = transport.Reply();
    if (reply.m_Size > 0) {
        // Muted threads neither print the reply nor spend time formatting it.
        if (!WebServiceTransport::ThreadMuted())
            qDebug() << "verifying (" << url.c_str() << ") data:" << QString::fromUtf8(reply.m_Data, int(reply.m_Size));
        // Freed here because no caller reads a verification reply.
        transport.FreeReply();
    }
    return r == ResultOk;
}

void WebService::setReplyLimit(size_t bytes)
{
    // Under the session lock, since a request in flight reads the limit through the same
    // transport.
    QMutexLocker lock(&d->session.mutex);
    d->session.transport.SetReplyLimit(bytes);
}

void WebService::setTransfer(Transfer transfer)
{
    d->session.transport.SetTransfer(std::move(transfer));
}

void WebService::setLongPollBackoff(int firstMs, int longestMs)
{
    d->longPoll.SetBackoff(firstMs, longestMs);
}

// ---- scheduler control -------------------------------------------------------------------

void WebService::setTickInterval(int ms)
{
    d->scheduler.setTickInterval(ms);
}

void WebService::setAutoTick(bool on)
{
    d->scheduler.setAutoTick(on);
}

void WebService::setPauseTimes(int failurePauseMs, int classifierPauseMs)
{
    d->scheduler.setPauseTimes(failurePauseMs, classifierPauseMs);
}

void WebService::runSchedulerTick()
{
    // Runs one tick on the caller's thread, whether or not auto tick is on.
    d->scheduler.onTimeObserve();
}

bool WebService::isJobRunning() const
{
    return d->scheduler.isJobRunning();
}

void WebService::waitForJob()
{
    d->scheduler.waitForJob();
}

QList<WebService::RequestType> WebService::queuedJobs() const
{
    return d->scheduler.queuedJobs();
}

WebService::RequestType WebService::currentJob() const
{
    return d->scheduler.currentJob();
}

int WebService::pauseTicks() const
{
    return d->scheduler.pauseTicks();
}

#include "common/services/ServerLogin.h"

#include "common/services/ServerRetry.h"
#include "common/services/WebService.h"

#include <QFutureInterface>
#include <QThreadPool>

ServerLogin::ServerLogin(WebService& service, CLogger* logger, QThreadPool* pool, QObject* parent)
    : QObject(parent)
    , m_Service(service)
    , m_Pool(pool ? pool : QThreadPool::globalInstance())
    , m_Retry(new ServerRetry(service, logger, this))
{
    qRegisterMetaType<ServerLogin::Result>();
    connect(m_Retry, &ServerRetry::serverOnline, this, [this] {
        // The server answered the retry's online check: the log-in goes without one.
        if (!m_Busy && !m_LoggedIn)
            attempt(false);
    });
    connect(&m_Watcher, &QFutureWatcherBase::resultReadyAt, this, &ServerLogin::onLogInStepEnded);
    connect(&m_Watcher, &QFutureWatcherBase::finished, this, &ServerLogin::onFinished);
}

ServerLogin::~ServerLogin() = default;

bool ServerLogin::waitsForServer() const
{
    return m_Retry && m_Retry->isActive();
}

void ServerLogin::start(const Settings& settings)
{
    if (m_Busy)
        return;
    m_Settings = settings;
    attempt(true);
}

ServerLogin::Outcome ServerLogin::logIn(WebService& service, const Settings& settings, bool checkOnline)
{
    Outcome outcome;
    if (!service.m_Initialized) {
        if (!service.Init(settings.host, settings.longPolling, settings.classifierUrl, settings.classifierParams,
                          settings.eegType, true)) {
            // Handles that could not be made are no server that is away.
            outcome.noServer = service.m_Initialized && WebService::LastRequestFoundNoServer();
            return outcome;
        }
    } else if (checkOnline
               && !service.Verify(QString(service.Host() + QStringLiteral("/api/check_online")).toStdString())) {
        outcome.noServer = WebService::LastRequestFoundNoServer();
        return outcome;
    }
    outcome.reachedServer = true;
    if (service.Login(settings.login, settings.password)) {
        outcome.result = LoggedIn;
        service.SendEvent(WebService::EventLoginOk, {});
        return outcome;
    }
    // Whether the failed request found no server is known only on the thread that made it. A
    // server that went away between its online check and the log-in refused nothing.
    outcome.noServer = WebService::LastRequestFoundNoServer();
    if (outcome.noServer && settings.waitForServer)
        return outcome;
    outcome.result = Refused;
    // The login tried is named; the password, even a mistyped one, never reaches the server's log.
    QList<WebServiceEventParam> params{
        WebServiceEventParam(QStringLiteral("login"), QString::fromLatin1(settings.login.toUtf8().toBase64()))};
    if (settings.refusalNamesPassword)
        params.append(WebServiceEventParam(QStringLiteral("password"), QStringLiteral("***")));
    service.SendEvent(WebService::EventLoginFailed, params);
    return outcome;
}

void ServerLogin::attempt(bool checkOnline)
{
    m_Busy = true;
    emit logInStarted();
    WebService* service = &m_Service;
    const Settings settings = m_Settings;
    // The online check and the log-in wait seconds for a server that hangs: never on the GUI
    // thread. The log-in's outcome is reported before the user info, which then follows.
    QFutureInterface<Outcome> steps;
    steps.reportStarted();
    m_Watcher.setFuture(steps.future());
    m_Pool->start([service, settings, checkOnline, steps]() mutable {
        Outcome outcome = logIn(*service, settings, checkOnline);
        steps.reportResult(outcome);
        if (outcome.result == LoggedIn && settings.fetchUserInfo) {
            outcome.userInfoRead = service->GetUserInfo();
            steps.reportResult(outcome);
        }
        steps.reportFinished();
    });
}

void ServerLogin::onLogInStepEnded(int index)
{
    // The log-in's end, with the user info still to come; otherwise the end of the steps tells.
    if (index == 0 && userInfoFollows(m_Watcher.resultAt(0)))
        report(m_Watcher.resultAt(0));
}

void ServerLogin::onFinished()
{
    if (!m_Busy || m_Watcher.future().resultCount() == 0)
        return;
    const Outcome outcome = m_Watcher.resultAt(m_Watcher.future().resultCount() - 1);
    m_Busy = false;
    if (!userInfoFollows(outcome)) {
        report(outcome);
        return;
    }
    m_UserInfoRead = outcome.userInfoRead;
    emit userInfoEnded();
}

void ServerLogin::report(const Outcome& outcome)
{
    m_ReachedServer = m_ReachedServer || outcome.reachedServer;
    m_LoggedIn = outcome.result == LoggedIn;
    const bool waits = m_Settings.waitForServer && outcome.result == NoServer && outcome.noServer && m_Retry;
    if (waits)
        m_Retry->start();
    else if (m_Retry)
        m_Retry->stop();
    emit logInEnded(outcome.result, waits);
}

void ServerLogin::closeService()
{
    // Its check in flight uses the service.
    delete m_Retry;
    m_Retry = nullptr;
    m_Service.Shutdown();
    m_Watcher.waitForFinished();
    if (m_Pool != QThreadPool::globalInstance())
        m_Pool->waitForDone();
    m_Service.Deinit(true);
}

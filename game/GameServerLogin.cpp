/*
 * Runs the game's server log-in off the GUI thread. attempt() and fetchUserInfo() each hand one
 * step to the thread pool through the single future watcher, and onStepEnded() turns the finished
 * step into a signal. m_FetchingUserInfo tells the two kinds of step apart, so it is set before
 * the future starts. The retry policy's serverOnline calls attempt() again, and onStepEnded()
 * starts or stops those retries after each log-in.
 */
#include "game/GameServerLogin.h"

#include "common/services/ServerRetry.h"
#include "common/services/WebService.h"

#include <QtConcurrent>

GameServerLogin::GameServerLogin(WebService& service, CLogger* logger, QObject* parent)
    : QObject(parent)
    , m_Service(service)
    , m_Retry(new ServerRetry(service, logger, this))
{
    // Registered so that Result can be carried by logInEnded through queued connections.
    qRegisterMetaType<GameServerLogin::Result>();
    connect(m_Retry, &ServerRetry::serverOnline, this, &GameServerLogin::attempt);
    connect(&m_Watcher, &QFutureWatcher<Outcome>::finished, this, &GameServerLogin::onStepEnded);
}

GameServerLogin::~GameServerLogin()
{
    m_Watcher.waitForFinished();
}

void GameServerLogin::start(const Settings& settings)
{
    m_Settings = settings;
    attempt();
}

void GameServerLogin::attempt()
{
    // One step at a time: a serverOnline or start() that arrives while a step runs is dropped,
    // because the one watcher can report only the step in flight.
    if (m_Watcher.isRunning())
        return;
    m_FetchingUserInfo = false;
    WebService* service = &m_Service;
    // Copied so the worker reads its own settings even if a later start() replaces the member
    // meanwhile.
    const Settings settings = m_Settings;
    // The online check and the log-in wait seconds for a server that hangs: never on the GUI
    // thread. Whether a failed request found no server is known only on the thread that made it.
    m_Watcher.setFuture(QtConcurrent::run([service, settings] {
        Outcome outcome;
        if (!service->m_Initialized) {
            if (!service->Init(settings.host, false, settings.classifierUrl, settings.classifierParams,
                               settings.eegType, true)) {
                // The result stays NoServer in every case here; noServer is set, and retries
                // follow, only when Init left the service initialised and its last request found
                // nobody.
                outcome.noServer = service->m_Initialized && WebService::LastRequestFoundNoServer();
                return outcome;
            }
        }
        outcome.reachedServer = true;
        if (service->Login(settings.login, settings.password)) {
            outcome.result = LoggedIn;
            return outcome;
        }
        // The server went away between its online check and the log-in: not a refusal.
        outcome.noServer = WebService::LastRequestFoundNoServer();
        outcome.result = outcome.noServer ? NoServer : Refused;
        return outcome;
    }));
}

void GameServerLogin::fetchUserInfo()
{
    if (m_Watcher.isRunning())
        return;
    m_FetchingUserInfo = true;
    WebService* service = &m_Service;
    m_Watcher.setFuture(QtConcurrent::run([service] {
        service->GetUserInfo();
        return Outcome();
    }));
}

void GameServerLogin::onStepEnded()
{
    if (m_FetchingUserInfo) {
        m_FetchingUserInfo = false;
        emit userInfoEnded();
        return;
    }
    const Outcome outcome = m_Watcher.result();
    // Sticky: once any attempt has passed the online check, reachedServer() stays true for the
    // run.
    m_ReachedServer = m_ReachedServer || outcome.reachedServer;
    // Retries go on only for a NoServer whose request found nobody; a refusal, a log-in or a
    // failed initialisation without that flag stops them.
    const bool waits = outcome.result == NoServer && outcome.noServer;
    if (waits)
        m_Retry->start();
    else
        m_Retry->stop();
    emit logInEnded(outcome.result, waits);
}

#pragma once

#include <QFutureWatcher>
#include <QObject>
#include <QString>

class CLogger;
class QThreadPool;
class ServerRetry;
class WebService;

// A program's log-in to the server: the server client's initialisation with its online check
// (the check alone for a client its owner has initialised), the log-in with the event that tells
// the server's log how it went and, where the owner asks, the user info. The steps run on a
// thread pool and end by signals on the owner's thread. An owner that waits for the server keeps
// asking through the shared retry while nobody answers, and logs in once the server is back.
// Owned beside the server client by the chat client's and the game's main windows, the console's
// calibration form; the console's designer runs the steps on its own worker (logIn).
class ServerLogin : public QObject
{
    Q_OBJECT

public:
    struct Settings
    {
        QString host;
        bool longPolling = false;
        QString classifierUrl;
        QString classifierParams;
        int eegType = 0;
        QString login;
        QString password;
        // The event of a refused log-in names the login tried; with this it also keeps the key
        // "password", whose value never reaches the server's log.
        bool refusalNamesPassword = false;
        // The user info follows a log-in: the respondent's name that the recordings carry.
        bool fetchUserInfo = false;
        // While nobody answers, the tries go on. Without it, a log-in that fails once the
        // online check has passed counts as refused.
        bool waitForServer = false;
    };

    enum Result {
        // The initialisation or its online check failed, or the server went away before the
        // log-in could be answered.
        NoServer,
        Refused,
        LoggedIn,
    };
    Q_ENUM(Result)

    struct Outcome
    {
        Result result = NoServer;
        // The online check passed (or was not asked for).
        bool reachedServer = false;
        // The request that failed reached no working server; a try later may succeed.
        bool noServer = false;
        bool userInfoRead = false;
    };

    // pool: where the steps run, null for the global one. A pool of the owner's own carries its
    // other waits for the server too (the chat client's lists), and closeService waits for them.
    ServerLogin(WebService& service, CLogger* logger, QThreadPool* pool = nullptr, QObject* parent = nullptr);
    // Waits for nothing: the steps in flight use only the service, which their owner keeps until
    // future() has ended (closeService does).
    ~ServerLogin() override;

    // Initialises the service with its online check, or, when it is initialised, asks the check
    // alone; then logs in. Nothing while a log-in is under way.
    void start(const Settings& settings);
    // From start to the last signal of the log-in (logInEnded, or userInfoEnded after it).
    bool isBusy() const { return m_Busy; }
    QFuture<void> future() const { return m_Watcher.future(); }
    bool reachedServer() const { return m_ReachedServer; }
    bool isLoggedIn() const { return m_LoggedIn; }
    bool userInfoRead() const { return m_UserInfoRead; }
    // Nobody answered the last log-in and the tries go on.
    bool waitsForServer() const;
    ServerRetry& retry() { return *m_Retry; }

    // The owner's end: no further tries, what the service holds goes out (WebService::Shutdown),
    // the log-in in flight and everything else on the owner's pool ends, then the handles go.
    void closeService();

    // The steps on the calling thread, for a caller that is off the GUI thread already; the
    // online check is asked of an initialised service only with checkOnline.
    static Outcome logIn(WebService& service, const Settings& settings, bool checkOnline);

signals:
    // A log-in begins: at start, and when the server is back after a wait.
    void logInStarted();
    // waitsForServer: NoServer, and the tries go on; a later logInEnded follows.
    void logInEnded(ServerLogin::Result result, bool waitsForServer);
    // After logInEnded(LoggedIn), when the settings ask for the user info.
    void userInfoEnded();

private:
    void attempt(bool checkOnline);
    void onLogInStepEnded(int index);
    void onFinished();
    void report(const Outcome& outcome);
    bool userInfoFollows(const Outcome& outcome) const
    {
        return outcome.result == LoggedIn && m_Settings.fetchUserInfo;
    }

    WebService& m_Service;
    QThreadPool* m_Pool = nullptr;
    ServerRetry* m_Retry = nullptr;
    Settings m_Settings;
    QFutureWatcher<Outcome> m_Watcher;
    bool m_Busy = false;
    bool m_ReachedServer = false;
    bool m_LoggedIn = false;
    bool m_UserInfoRead = false;
};

#pragma once

#include <QFutureWatcher>
#include <QObject>
#include <QString>

class CLogger;
class ServerRetry;
class WebService;

// The game's one log-in of a run: the server client's initialisation with its online check and
// the log-in, then the user info, each on the thread pool and reported back by a signal. While
// the server cannot be reached the shared retry policy asks it again and logs in once it answers.
// Owned by the game's main window, which shows what each step reached.
class GameServerLogin : public QObject
{
    Q_OBJECT

public:
    struct Settings
    {
        QString host;
        QString classifierUrl;
        QString classifierParams;
        int eegType = 0;
        QString login;
        QString password;
    };

    enum Result {
        // Initialisation failed, or the server could not be reached for the log-in.
        NoServer,
        Refused,
        LoggedIn,
    };
    Q_ENUM(Result)

    GameServerLogin(WebService& service, CLogger* logger, QObject* parent = nullptr);
    // Waits for a step in flight, which uses the service.
    ~GameServerLogin() override;

    void start(const Settings& settings);
    // After loggedIn(): the user info (the respondent's name the recordings carry).
    void fetchUserInfo();
    bool isBusy() const { return m_Watcher.isRunning(); }
    // The server passed its online check: the handles are open and the server answered.
    bool reachedServer() const { return m_ReachedServer; }
    ServerRetry& retry() { return *m_Retry; }

signals:
    // NoServer: the tries go on when waitsForServer is set, and a later logInEnded follows.
    void logInEnded(GameServerLogin::Result result, bool waitsForServer);
    void userInfoEnded();

private:
    struct Outcome
    {
        Result result = NoServer;
        bool reachedServer = false;
        // Nobody answered: no connection, no reply, or a server error; a try later may succeed.
        bool noServer = false;
    };
    void attempt();
    void onStepEnded();

    WebService& m_Service;
    ServerRetry* m_Retry = nullptr;
    Settings m_Settings;
    bool m_ReachedServer = false;
    bool m_FetchingUserInfo = false;
    QFutureWatcher<Outcome> m_Watcher;
};

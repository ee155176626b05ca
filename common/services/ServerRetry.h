#pragma once

#include <QElapsedTimer>
#include <QFutureWatcher>
#include <QObject>
#include <QString>
#include <QTimer>

class CLogger;
class WebService;

// Asks the server again whether it is online while a program could not log in at start
// because the server was away: one check at a time on the thread pool, spaced by a pause that
// doubles from the first to the longest, with at most one line in the log per longest pause.
// Owned by the program's main window, which logs in once serverOnline() arrives.
class ServerRetry : public QObject
{
    Q_OBJECT

public:
    static constexpr int FirstPauseMs = 1000;
    static constexpr int LongestPauseMs = 30000;

    ServerRetry(WebService& service, CLogger* logger, QObject* parent = nullptr);
    // Waits for a check in flight: it uses the service.
    ~ServerRetry() override;

    // Begins the tries, or goes on with them after a log-in that found the server away again;
    // the next try comes after the next pause.
    void start();
    // No further tries, and the pauses start afresh; a check in flight still ends, but
    // reports nothing. The owner calls it once it has logged in or was refused.
    void stop();
    // Something else found the server reachable (a connection check): try at once, unless a
    // try is under way or began less than the first pause ago.
    void tryNow();
    bool isActive() const { return m_Active; }
    // Pauses of the tries, for a test that would otherwise wait out the real ones.
    void setPauses(int firstMs, int longestMs);

signals:
    // The server answered the online check; the owner logs in now.
    void serverOnline();

private:
    struct Outcome
    {
        bool online = false;
        bool noServer = true;
        QString failure;
    };

    void beginTry();
    void onTryEnded();
    void scheduleNext();

    WebService& m_Service;
    CLogger* m_Logger = nullptr;
    QTimer m_Timer;
    QFutureWatcher<Outcome> m_Watcher;
    bool m_Active = false;
    // A check is under way; its end has not been handled yet.
    bool m_Trying = false;
    int m_FirstPauseMs = FirstPauseMs;
    int m_LongestPauseMs = LongestPauseMs;
    int m_PauseMs = 0;
    QElapsedTimer m_SinceTry;
    QElapsedTimer m_SinceLog;
    int m_FailedSinceLog = 0;
};

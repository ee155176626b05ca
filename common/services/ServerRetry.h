#pragma once

#include <QElapsedTimer>
#include <QFutureWatcher>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QVariant>

#include <functional>

class CLogger;
class QThreadPool;
class WebService;

// Asks the server again whether it is online while a program could not log in at start
// because the server was away: one check at a time on the thread pool, spaced by a pause that
// doubles from the first to the longest, with at most one line in the log per longest pause.
// Owned by the program's main window, which logs in once serverOnline() arrives. A window may
// hand in a check of its own instead (one that needs the server: the same pauses and log).
class ServerRetry : public QObject
{
    Q_OBJECT

public:
    static constexpr int FirstPauseMs = 1000;
    static constexpr int LongestPauseMs = 30000;

    struct Outcome
    {
        bool online = false;
        // False: the server answered and refused; no further try would change that.
        bool noServer = true;
        QString failure;
        // What a check of the owner's own found, for the owner.
        QVariant result;
    };
    // Runs off the GUI thread; it must hold no pointer to what its owner may destroy.
    using Check = std::function<Outcome()>;

    ServerRetry(WebService& service, CLogger* logger, QObject* parent = nullptr);
    // The check runs on the given pool (the global one when null); a check in flight at
    // destruction ends on its own there and reports nothing.
    ServerRetry(Check check, CLogger* logger, QThreadPool* pool, QObject* parent = nullptr);
    // With the service: waits for a check in flight, which uses it.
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
    // A try begins, and one ended (before serverOnline or the next pause).
    void tryStarted();
    void tryEnded(const ServerRetry::Outcome& outcome);

private:
    void beginTry();
    void onTryEnded();
    void scheduleNext();

    Check m_Check;
    QThreadPool* m_Pool = nullptr;
    bool m_WaitAtEnd = false;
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

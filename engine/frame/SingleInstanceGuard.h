#pragma once

#include <QLockFile>
#include <QString>

// The lock that keeps one of the programs running at a time: a lock file in the working
// directory shared by the console, the chat client and the game. Held by main() until it returns.
class SingleInstanceGuard
{
public:
    static const char* const LockFileName;
    static const char* const LaunchErrorTitle;
    static const char* const LaunchErrorText;

    explicit SingleInstanceGuard(const QString& path = QString::fromLatin1(LockFileName));

    // Waits up to waitMs for a program that is still running (typically the console that
    // started this one) to release the lock.
    bool acquire(int waitMs);

    // Tells the user that another instance runs: on stderr always, and in a warning box where
    // a display can show one (a headless platform has no one to close it).
    static void reportAlreadyRunning();

private:
    QLockFile m_Lock;
};

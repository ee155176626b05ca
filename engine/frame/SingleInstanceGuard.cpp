#include "engine/frame/SingleInstanceGuard.h"

#include <QGuiApplication>
#include <QMessageBox>

#include <cstdio>

const char* const SingleInstanceGuard::LockFileName = "sennovara.lock";
const char* const SingleInstanceGuard::LaunchErrorTitle = "Launch error";
const char* const SingleInstanceGuard::LaunchErrorText = "An instance of the application is already running!";

SingleInstanceGuard::SingleInstanceGuard(const QString& path)
    : m_Lock(path)
{
    // A lock left by a crashed instance is taken over (its process is gone); a live holder is
    // never treated as stale, however long it runs.
    m_Lock.setStaleLockTime(0);
}

bool SingleInstanceGuard::acquire(int waitMs)
{
    return m_Lock.tryLock(waitMs);
}

void SingleInstanceGuard::reportAlreadyRunning()
{
    std::fprintf(stderr, "%s: %s\n", LaunchErrorTitle, LaunchErrorText);
    std::fflush(stderr);
    if (QGuiApplication::platformName() == QLatin1String("offscreen")
        || QGuiApplication::platformName() == QLatin1String("minimal"))
        return;
    QMessageBox::warning(nullptr, QString::fromLatin1(LaunchErrorTitle), QString::fromLatin1(LaunchErrorText),
                         QMessageBox::Ok);
}

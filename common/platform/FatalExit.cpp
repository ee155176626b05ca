/*
 * Keeps a separate process-wide handler with the same locking pattern as CriticalMessage. A set
 * handler replaces the exit entirely. The default shows the message through CriticalMessage, so
 * that handler applies, then exits with ExitStatus.
 */
#include "common/platform/FatalExit.h"

#include "common/platform/CriticalMessage.h"

#include <QMutex>
#include <QMutexLocker>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>

namespace {

QMutex& handlerMutex()
{
    static QMutex mutex;
    return mutex;
}

FatalExit::Handler& currentHandler()
{
    static FatalExit::Handler handler;
    return handler;
}

} // namespace

void FatalExit::Fail(const QString& title, const QString& text)
{
    Handler handler;
    {
        QMutexLocker lock(&handlerMutex());
        handler = currentHandler();
    }
    if (handler) {
        // Control returns to the caller; nothing exits.
        handler(title, text);
        return;
    }
    CriticalMessage::Show(title, text);
    std::fflush(stderr);
    // A missing driver is a failure; exiting with 0 would tell a launcher all went well.
    std::exit(ExitStatus);
}

void FatalExit::SetHandler(Handler handler)
{
    QMutexLocker lock(&handlerMutex());
    currentHandler() = std::move(handler);
}

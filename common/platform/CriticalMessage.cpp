/*
 * Keeps one process-wide handler behind a mutex; Show copies it out under the lock and calls it
 * unlocked, so a handler may call SetHandler without deadlock, and with none set the message goes
 * to qCritical.
 */
#include "common/platform/CriticalMessage.h"

#include <QMutex>
#include <QMutexLocker>
#include <QtGlobal>

namespace {

QMutex& handlerMutex()
{
    static QMutex mutex;
    return mutex;
}

CriticalMessage::Handler& currentHandler()
{
    static CriticalMessage::Handler handler;
    return handler;
}

} // namespace

void CriticalMessage::Show(const QString& title, const QString& text)
{
    Handler handler;
    {
        QMutexLocker lock(&handlerMutex());
        handler = currentHandler();
    }
    if (handler) {
        handler(title, text);
        return;
    }
    qCritical("%s: %s", qUtf8Printable(title), qUtf8Printable(text));
}

void CriticalMessage::SetHandler(Handler handler)
{
    QMutexLocker lock(&handlerMutex());
    currentHandler() = std::move(handler);
}

/*
 * Returns the process-wide millisecond tick from the source that SetSource installed, else from
 * the steady clock, truncated to 32 bits so that it wraps every 2^32 ms, about 49.7 days.
 */
#include "common/platform/MonotonicTick.h"

#include <QElapsedTimer>
#include <QMutex>
#include <QMutexLocker>

namespace {

QMutex& sourceMutex()
{
    static QMutex mutex;
    return mutex;
}

MonotonicTick::Source& currentSource()
{
    static MonotonicTick::Source source;
    return source;
}

} // namespace

quint32 MonotonicTick::Milliseconds()
{
    Source source;
    {
        // The source is copied under the lock and called after the lock is released, so a slow
        // source never holds the mutex.
        QMutexLocker lock(&sourceMutex());
        source = currentSource();
    }
    if (source)
        return static_cast<quint32>(source());

    QElapsedTimer clock;
    clock.start();
    return static_cast<quint32>(clock.msecsSinceReference());
}

void MonotonicTick::SetSource(Source source)
{
    QMutexLocker lock(&sourceMutex());
    currentSource() = std::move(source);
}

#include "common/platform/BackgroundFileSync.h"

#include <QDeadlineTimer>
#include <QFileDevice>
#include <QMutexLocker>
#include <QThread>

#include <fcntl.h>
#include <unistd.h>

BackgroundFileSync::BackgroundFileSync(int intervalMs)
    : m_IntervalMs(intervalMs)
{
}

BackgroundFileSync::~BackgroundFileSync()
{
    finish();
}

bool BackgroundFileSync::start(const QFileDevice& file)
{
    if (m_Fd >= 0 || !file.isOpen() || file.handle() < 0)
        return false;
    m_Fd = ::fcntl(file.handle(), F_DUPFD_CLOEXEC, 0);
    if (m_Fd < 0)
        return false;
    m_Requested = false;
    m_Stopping = false;
    m_Syncs = 0;
    m_Failed = false;
    m_Thread.reset(QThread::create([this] { run(); }));
    m_Thread->setObjectName(QStringLiteral("recording sync"));
    m_Thread->start(QThread::LowPriority);
    return true;
}

void BackgroundFileSync::request()
{
    if (m_Fd < 0)
        return;
    QMutexLocker lock(&m_Mutex);
    m_Requested = true;
    m_Wake.wakeOne();
}

bool BackgroundFileSync::finish()
{
    if (m_Fd < 0)
        return false;
    {
        QMutexLocker lock(&m_Mutex);
        m_Stopping = true;
        m_Wake.wakeOne();
    }
    m_Thread->wait();
    m_Thread.reset();

    const bool ok = ::fdatasync(m_Fd) == 0;
    if (ok)
        ++m_Syncs;
    ::close(m_Fd);
    m_Fd = -1;
    return ok && !m_Failed.load();
}

void BackgroundFileSync::run()
{
    QMutexLocker lock(&m_Mutex);
    QDeadlineTimer nextAllowed(0);
    for (;;) {
        while (!m_Requested && !m_Stopping)
            m_Wake.wait(&m_Mutex);
        // Requests that come within the interval of the last sync wait for its end and are
        // served by one sync; the last one is finish()'s.
        while (!m_Stopping && !nextAllowed.hasExpired())
            m_Wake.wait(&m_Mutex, nextAllowed);
        if (m_Stopping)
            return;
        m_Requested = false;
        lock.unlock();
        if (::fdatasync(m_Fd) == 0)
            ++m_Syncs;
        else
            m_Failed = true;
        nextAllowed.setRemainingTime(m_IntervalMs);
        lock.relock();
    }
}

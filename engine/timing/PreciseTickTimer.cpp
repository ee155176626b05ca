#include "engine/timing/PreciseTickTimer.h"

#include <QDeadlineTimer>
#include <QMetaObject>
#include <QMutexLocker>
#include <QThread>

PreciseTickTimer::PreciseTickTimer(int periodMs, QObject* parent)
    : QObject(parent)
    , m_PeriodMs(periodMs)
    , m_Schedule(periodMs)
{
}

PreciseTickTimer::~PreciseTickTimer()
{
    stop();
}

qint64 PreciseTickTimer::nowNs()
{
    return QDeadlineTimer::current(Qt::PreciseTimer).deadlineNSecs();
}

void PreciseTickTimer::start()
{
    stop();
    const qint64 now = nowNs();
    m_Schedule.start(now);
    m_DueMs = m_Schedule.dueMs(now);
    m_Stopping = false;
    m_Pending = false;
    m_Thread.reset(QThread::create([this] { run(); }));
    m_Thread->setObjectName(QStringLiteral("main tick"));
    m_Thread->start(QThread::TimeCriticalPriority);
}

void PreciseTickTimer::stop()
{
    if (!m_Thread)
        return;
    {
        QMutexLocker lock(&m_Mutex);
        m_Stopping = true;
        m_Wake.wakeOne();
    }
    m_Thread->wait();
    m_Thread.reset();
    // A tick posted before the stop is dropped when it arrives.
    m_Pending = false;
}

void PreciseTickTimer::run()
{
    QMutexLocker lock(&m_Mutex);
    for (;;) {
        const qint64 now = nowNs();
        const qint64 nextNs = now + m_Schedule.untilNextNs(now);
        QDeadlineTimer deadline;
        deadline.setPreciseDeadline(nextNs / 1000000000, nextNs % 1000000000, Qt::PreciseTimer);
        while (!m_Stopping && !deadline.hasExpired())
            m_Wake.wait(&m_Mutex, deadline);
        if (m_Stopping)
            return;
        if (!m_Pending.exchange(true))
            QMetaObject::invokeMethod(this, &PreciseTickTimer::deliver, Qt::QueuedConnection);
    }
}

void PreciseTickTimer::deliver()
{
    // The time is read before the next tick may be posted, so two ticks never share a due time.
    const qint64 now = nowNs();
    if (!m_Pending.exchange(false) || !m_Thread)
        return;
    // A wake-up that finds no new due time (the timer thread's wait and this thread's clock
    // read can disagree by a hair) is no tick: each due time is delivered once.
    const qint64 due = m_Schedule.dueMs(now);
    if (due <= m_DueMs)
        return;
    m_DueMs = due;
    emit timeout();
}

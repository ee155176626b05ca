#pragma once

#include "engine/timing/TickSchedule.h"

#include <QMutex>
#include <QObject>
#include <QWaitCondition>

#include <atomic>
#include <memory>

class QThread;

// The main tick's timer: ticks due every period on a timeline of the monotonic clock, each
// delivered to the owner's thread within a fraction of a millisecond of its due time. Qt's
// own timers count whole milliseconds and the event loop rounds its waits up to them, which
// makes a tick up to two milliseconds late at random; here a thread of its own sleeps until
// each due time and wakes the owner's thread. A tick still undelivered when the next falls
// due is not posted again, so a busy owner skips ticks rather than taking a burst of them.
// Owned by the main window; start, stop and the timeout signal belong to the owner's thread.
class PreciseTickTimer : public QObject
{
    Q_OBJECT

public:
    explicit PreciseTickTimer(int periodMs, QObject* parent = nullptr);
    ~PreciseTickTimer() override;

    // The timeline starts now; the first tick is due one period later.
    void start();
    void stop();
    bool isActive() const { return m_Thread != nullptr; }
    int periodMs() const { return m_PeriodMs; }

    // During a tick: when it was due, in milliseconds since the monotonic clock's reference
    // (QElapsedTimer::msecsSinceReference's scale) -- the latest due time at or before now.
    qint64 dueMs() const { return m_DueMs; }

    static qint64 nowNs();

signals:
    void timeout();

private:
    void run();
    void deliver();

    const int m_PeriodMs;
    TickSchedule m_Schedule;
    QMutex m_Mutex;
    QWaitCondition m_Wake;
    bool m_Stopping = false;
    std::atomic<bool> m_Pending{false};
    std::unique_ptr<QThread> m_Thread;
    qint64 m_DueMs = 0;
};

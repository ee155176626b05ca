/*
 * Runs syncs of a duplicated descriptor on a worker thread, sharing a State with the owner through
 * shared_ptr so that the State lives until the last of the two lets go. start() builds the State
 * and the thread. request() sets a flag and wakes the worker. finish() stops and joins the worker,
 * then makes the last sync itself. handOff() marks the State so that the worker makes the last
 * sync and closes the descriptor, and parks the thread in a process-wide list that
 * waitForHandedOff() or program exit waits for.
 */
#include "common/platform/BackgroundFileSync.h"

#include <QDeadlineTimer>
#include <QFileDevice>
#include <QMutexLocker>
#include <QThread>
#include <QtDebug>

#include <vector>

#include <fcntl.h>
#include <unistd.h>

// What the worker shares with its owner, which may go before the worker's last sync ends.
struct BackgroundFileSync::State
{
    int fd = -1;
    int intervalMs = 0;
    SyncFunction sync;
    QMutex mutex;
    QWaitCondition wake;
    bool requested = false;
    bool stopping = false;
    // Stopping after a hand-off: the worker syncs once more and closes the descriptor itself.
    bool lastSyncHere = false;
    // The same counter as the owner's m_Syncs, so counts survive a hand-off; both threads
    // increment it, hence the atomic.
    std::shared_ptr<std::atomic<int>> syncs;
    // Set by the worker outside the mutex; read by finish() only after the join, or by the worker
    // itself.
    std::atomic<bool> failed{false};
};

namespace {

// The workers handed off and not yet waited for; waited for at the latest as the program ends.
class HandedOff
{
public:
    ~HandedOff() { waitAll(); }

    void add(std::unique_ptr<QThread> thread)
    {
        QMutexLocker hold(&m_Mutex);
        // Finished threads are dropped first so the list does not grow with every closed
        // recording; erasing the unique_ptr deletes the QThread.
        for (auto it = m_Threads.begin(); it != m_Threads.end();) {
            if ((*it)->isFinished())
                it = m_Threads.erase(it);
            else
                ++it;
        }
        m_Threads.push_back(std::move(thread));
    }

    void waitAll()
    {
        std::vector<std::unique_ptr<QThread>> threads;
        {
            QMutexLocker hold(&m_Mutex);
            // Swapped out under the lock so the waits run without it and add() can go on
            // meanwhile; threads added during the wait are left for a later call.
            threads.swap(m_Threads);
        }
        for (const auto& thread : threads)
            thread->wait();
    }

private:
    QMutex m_Mutex;
    std::vector<std::unique_ptr<QThread>> m_Threads;
};

HandedOff& handedOff()
{
    // A function-local static, destroyed at exit, when its destructor waits for any workers still
    // listed.
    static HandedOff threads;
    return threads;
}

} // namespace

BackgroundFileSync::BackgroundFileSync(int intervalMs, SyncFunction sync)
    : m_IntervalMs(intervalMs)
    , m_Sync(sync ? std::move(sync) : SyncFunction([](int fd) { return ::fdatasync(fd) == 0; }))
{
}

BackgroundFileSync::~BackgroundFileSync()
{
    handOff();
}

bool BackgroundFileSync::start(const QFileDevice& file)
{
    // A second start while running is refused, as is a closed file or one without a descriptor.
    if (m_State || !file.isOpen() || file.handle() < 0)
        return false;
    // The duplicate is closed only by finish() or the worker, so the file may close its own
    // descriptor independently; CLOEXEC keeps it out of child processes.
    const int fd = ::fcntl(file.handle(), F_DUPFD_CLOEXEC, 0);
    if (fd < 0)
        return false;
    // A fresh counter each start, so syncCount() counts only this run while a handed-off worker
    // keeps updating the old one.
    m_Syncs = std::make_shared<std::atomic<int>>(0);
    auto state = std::make_shared<State>();
    state->fd = fd;
    state->intervalMs = m_IntervalMs;
    state->sync = m_Sync;
    state->syncs = m_Syncs;
    m_State = state;
    // The lambda holds its own shared_ptr copy, so the State outlives this object if needed.
    m_Thread.reset(QThread::create([state] { run(state); }));
    m_Thread->setObjectName(QStringLiteral("recording sync"));
    m_Thread->start(QThread::LowPriority);
    return true;
}

void BackgroundFileSync::request()
{
    if (!m_State)
        return;
    QMutexLocker lock(&m_State->mutex);
    m_State->requested = true;
    m_State->wake.wakeOne();
}

bool BackgroundFileSync::finish()
{
    if (!m_State)
        return false;
    {
        QMutexLocker lock(&m_State->mutex);
        m_State->stopping = true;
        m_State->wake.wakeOne();
    }
    // Joining before the sync below means no worker sync overlaps it and failed is final when
    // read.
    m_Thread->wait();
    m_Thread.reset();

    // This sync runs even with no pending request, and its result is combined with the worker's
    // earlier failures.
    const bool ok = m_State->sync(m_State->fd);
    if (ok)
        ++*m_Syncs;
    ::close(m_State->fd);
    const bool failed = m_State->failed.load();
    m_State.reset();
    return ok && !failed;
}

bool BackgroundFileSync::handOff()
{
    if (!m_State)
        return false;
    {
        QMutexLocker lock(&m_State->mutex);
        m_State->stopping = true;
        m_State->lastSyncHere = true;
        m_State->wake.wakeOne();
    }
    // The thread keeps running; the list owns it until it is waited for, and this object no longer
    // refers to the State.
    handedOff().add(std::move(m_Thread));
    m_State.reset();
    return true;
}

void BackgroundFileSync::waitForHandedOff()
{
    handedOff().waitAll();
}

void BackgroundFileSync::run(const std::shared_ptr<State>& state)
{
    QMutexLocker lock(&state->mutex);
    // Already expired, so the first request is served at once.
    QDeadlineTimer nextAllowed(0);
    for (;;) {
        while (!state->requested && !state->stopping)
            state->wake.wait(&state->mutex);
        // Requests that come within the interval of the last sync wait for its end and are
        // served by one sync; the last one is finish()'s or, once handed off, this worker's.
        while (!state->stopping && !nextAllowed.hasExpired())
            state->wake.wait(&state->mutex, nextAllowed);
        if (state->stopping)
            break;
        // Cleared before the sync, so a request arriving during it is kept and served once the
        // interval passes.
        state->requested = false;
        lock.unlock();
        if (state->sync(state->fd))
            ++*state->syncs;
        else
            state->failed = true;
        // Counted from the end of the sync: with 1000 ms, requests 200 and 700 ms after a sync
        // ends lead to one more sync about 1000 ms after it ended.
        nextAllowed.setRemainingTime(state->intervalMs);
        lock.relock();
    }
    // After finish() the worker just exits; finish() makes the last sync and closes.
    if (!state->lastSyncHere)
        return;
    lock.unlock();
    if (state->sync(state->fd))
        ++*state->syncs;
    else
        state->failed = true;
    ::close(state->fd);
    // After a hand-off no owner reads failed, so a failure can only be logged.
    if (state->failed.load())
        qWarning("recording sync: a closed recording could not be brought to the disk");
}

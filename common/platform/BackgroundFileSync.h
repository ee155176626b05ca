#pragma once

#include <QMutex>
#include <QWaitCondition>

#include <atomic>
#include <functional>
#include <memory>

class QFileDevice;
class QThread;

// Brings a recording's writes to the disk off the thread that writes them: a worker syncs a
// duplicate of the file's descriptor when asked, at most once per interval, so a batch write
// never waits for the disk. When the recording closes, handOff() leaves the last sync to the
// worker and returns at once (a recording may close on the GUI thread); finish() makes it and
// waits. What is written is in the file at once either way (a killed program loses nothing); the
// sync guards against a power loss. Owned by the recording's writer, one per open file.
class BackgroundFileSync
{
public:
    static constexpr int DefaultIntervalMs = 1000;
    // Brings a descriptor's writes to the disk; true when it did.
    using SyncFunction = std::function<bool(int fd)>;

    explicit BackgroundFileSync(int intervalMs = DefaultIntervalMs, SyncFunction sync = {});
    // Hands a running worker off.
    ~BackgroundFileSync();
    BackgroundFileSync(const BackgroundFileSync&) = delete;
    BackgroundFileSync& operator=(const BackgroundFileSync&) = delete;

    // Takes a duplicate of the open file's descriptor and starts the worker; false when the
    // file is not open or the descriptor cannot be duplicated.
    bool start(const QFileDevice& file);
    // Asks for a sync of everything written so far; returns at once.
    void request();
    // Stops the worker, syncs once more on the calling thread and lets the descriptor go.
    // False when that or an earlier sync failed, or nothing was started.
    bool finish();
    // For after the file's last write: the worker makes the last sync and lets the descriptor
    // go on its own; this returns at once. False when nothing was started.
    bool handOff();
    // Waits for the last syncs of every worker handed off so far; a program's last step, so
    // that a recording closed just before the end is on the disk when it ends.
    static void waitForHandedOff();

    bool isRunning() const { return m_State != nullptr; }
    // Syncs done since start (the worker's and the last one).
    int syncCount() const { return m_Syncs->load(); }

private:
    struct State;
    static void run(const std::shared_ptr<State>& state);

    const int m_IntervalMs;
    const SyncFunction m_Sync;
    std::shared_ptr<State> m_State;
    std::unique_ptr<QThread> m_Thread;
    // Kept past a hand-off, for syncCount().
    std::shared_ptr<std::atomic<int>> m_Syncs = std::make_shared<std::atomic<int>>(0);
};

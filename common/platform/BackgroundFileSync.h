#pragma once

#include <QMutex>
#include <QWaitCondition>

#include <atomic>
#include <memory>

class QFileDevice;
class QThread;

// Brings a recording's writes to the disk off the thread that writes them: a worker syncs a
// duplicate of the file's descriptor when asked, at most once per interval, so a batch write
// never waits for the disk; finish() makes one last sync and waits for it. What is written is
// in the file at once either way (a killed program loses nothing); the sync guards against a
// power loss. Owned by the recording's writer, one per open file.
class BackgroundFileSync
{
public:
    static constexpr int DefaultIntervalMs = 1000;

    explicit BackgroundFileSync(int intervalMs = DefaultIntervalMs);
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

    bool isRunning() const { return m_Fd >= 0; }
    // Syncs done since start (the worker's and the last one).
    int syncCount() const { return m_Syncs.load(); }

private:
    void run();

    const int m_IntervalMs;
    int m_Fd = -1;
    QMutex m_Mutex;
    QWaitCondition m_Wake;
    bool m_Requested = false;
    bool m_Stopping = false;
    std::atomic<int> m_Syncs{0};
    std::atomic<bool> m_Failed{false};
    std::unique_ptr<QThread> m_Thread;
};

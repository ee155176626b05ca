#pragma once

#include "common/services/WebService.h"

#include <QFuture>
#include <QList>
#include <QMutex>
#include <QTimer>

#include <atomic>

class CLogger;

// One queued job of the server client: its kind and the argument it carries.
struct WebServiceJob
{
    WebService::RequestType kind = WebService::JobNone;
    WebServiceTextRequest text;
    WebServiceMessagesRequest messages;
    int feedId = -1;
    qint64 unreadArgument = 0;
    QByteArray packet;
    int action = -1;
    WebServiceEventRequest event;
    CalibrationUploadRequest upload;
};

// Carries out the scheduler's jobs; the server client implements it, the tests fake it.
class WebServiceJobRunner
{
public:
    virtual ~WebServiceJobRunner() = default;
    // On a pool thread, or on Shutdown's thread: the job's requests; false when what the job
    // carries did not reach the server. A transport failure is told to the scheduler through
    // NoteRequestFailure from this same thread.
    virtual bool RunJob(const WebServiceJob& job) = 0;
    // On the scheduler's thread, once the job has ended without a transport failure.
    virtual void JobEnded(const WebServiceJob& job) = 0;
    // On the scheduler's thread: a job's request failed at the transport (state 1).
    virtual void ConnectionLost() = 0;
    // On the scheduler's thread: a classifier packet waits out a failure pause.
    virtual void ClassifierWaits() = 0;
};

// The job queue of the server client and its scheduler.
//
// Contract: the queueing operations may be called from any thread and only touch the queue.
// Every tick (30 ms, on the thread that made the scheduler) starts the next job on the global
// thread pool, one job at a time, and reports the job that ended at the next tick, on that
// thread. Fetches of messages, news and unread news are merged (one queued at a time); every
// other job queues. A job whose own request failed at the transport goes back to the front,
// behind a connection check, and the scheduler pauses (shorter while a classifier packet
// waits); a long poll that finds the server back ends the pause. Shutdown runs what carries
// something to the server within a budget and drops the rest, with one report line.
class WebServiceScheduler
{
public:
    WebServiceScheduler(WebServiceJobRunner* runner, CLogger* logger);
    ~WebServiceScheduler();

    void Enqueue(const WebServiceJob& job);
    // Merged kinds: nothing is queued while one of the kind waits.
    void EnqueueMerged(const WebServiceJob& job);
    // A connection check, unless one runs or is next.
    void EnqueueConnectionCheck();
    // A classifier packet; beyond the limit the oldest waiting one is dropped.
    void EnqueueClassification(const QByteArray& packet, int limit);
    // A chosen cell: every waiting packet is pointless, and the running one is not reported.
    void ForgetClassification();

    // Told by the runner's requests: the job's own ones put the job back, those of any other
    // thread only start a connection check.
    void NoteRequestFailure(bool failed);

    void setTickInterval(int ms);
    void setAutoTick(bool on);
    void setPauseTimes(int failurePauseMs, int classifierPauseMs);
    // One tick of the scheduler.
    void onTimeObserve();
    // On the scheduler's thread: the server is back; a pause that waits on a connection check
    // ends now.
    void EndFailurePause();

    bool isJobRunning() const;
    void waitForJob();
    QList<WebService::RequestType> queuedJobs() const;
    WebService::RequestType currentJob() const;
    int pauseTicks() const { return m_PauseTicks; }

    struct ShutdownReport
    {
        int done = 0;
        int skipped = 0;
        int dropped = 0;
        // Calibration uploads dropped, or run (or in flight) without reaching the server.
        int uploadsLeft = 0;
    };
    // Stops the ticks, waits for the job in flight, then runs on this thread the queued jobs
    // that carry something to the server (when canSend) until budgetMs have passed; every
    // other job is dropped. The queue is empty afterwards.
    ShutdownReport Shutdown(int budgetMs, bool canSend);

private:
    void PutBack(const WebServiceJob& job);
    bool Run(const WebServiceJob& job);

    WebServiceJobRunner* m_Runner = nullptr;
    CLogger* m_Logger = nullptr;
    // Guards m_Jobs and m_Current, shared with the running job.
    mutable QMutex m_Mutex;
    QList<WebServiceJob> m_Jobs;
    WebServiceJob m_Current;
    QFuture<void> m_Future;
    QTimer m_Timer;
    int m_PauseTicks = 0;
    int m_FailurePauseMs = 15000;
    int m_ClassifierPauseMs = 250;
    // Transport failure of the last request of any thread but the running job's.
    std::atomic<bool> m_OtherRequestFailed{false};
    // Transport failure of the running job's own request; only this puts the job back.
    std::atomic<bool> m_JobRequestFailed{false};
    // What the last job run returned.
    std::atomic<bool> m_LastRunDelivered{true};
};

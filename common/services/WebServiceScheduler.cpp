/*
 * Queues the server client's jobs under one mutex and runs them one at a time from a timer tick.
 * Each onTimeObserve tick first counts down a failure pause. Once the previous future has
 * finished, it reports that job's end, or, if the job's own request failed, puts it back behind a
 * connection check. It then starts the next queued job on the global thread pool through Run,
 * which marks the thread as the job's, so that NoteRequestFailure can tell the job's failures from
 * those of other threads. Runner callbacks are made without the mutex held. Shutdown stops the
 * timer and drains the queue on the caller's thread within a time budget.
 */
#include "common/services/WebServiceScheduler.h"

#include "common/services/WebServiceLog.h"

#include <QElapsedTimer>
#include <QtConcurrent>
#include <QtEndian>

#include <algorithm>

namespace {

// The scheduler whose job runs on this thread, so that a request can tell its job's failure
// from that of a synchronous call made meanwhile on another thread.
thread_local const WebServiceScheduler* t_JobOwner = nullptr;

// The kinds that send something to the server; Shutdown runs only these and counts every other
// kind as skipped.
bool CarriesToServer(WebService::RequestType job)
{
    return job == WebService::JobSendMessage || job == WebService::JobQuickAction || job == WebService::JobEvent
           || job == WebService::JobCalibrationUpload;
}

// Either kind counts as a pending check for EnqueueConnectionCheck, and the scheduler replaces
// both whenever it queues a fresh check after a failure.
bool IsConnectionCheck(WebService::RequestType job)
{
    return job == WebService::JobConnectionCheckAfterFailure || job == WebService::JobConnectionCheck;
}

bool IsKind(const WebServiceJob& job, WebService::RequestType kind)
{
    return job.kind == kind;
}

void RemoveAll(QList<WebServiceJob>* jobs, WebService::RequestType kind)
{
    const auto ofKind = [kind](const WebServiceJob& job) { return IsKind(job, kind); };
    // Erase-remove keeps the remaining jobs in their order.
    jobs->erase(std::remove_if(jobs->begin(), jobs->end(), ofKind), jobs->end());
}

// Jobs are appended at the back, so the first match is the oldest of the kind; -1 when there is
// none.
int IndexOf(const QList<WebServiceJob>& jobs, WebService::RequestType kind)
{
    for (int i = 0; i < jobs.size(); ++i) {
        if (jobs.at(i).kind == kind)
            return i;
    }
    return -1;
}

WebServiceJob Job(WebService::RequestType kind)
{
    WebServiceJob job;
    job.kind = kind;
    return job;
}

} // namespace

WebServiceScheduler::WebServiceScheduler(WebServiceJobRunner* runner, CLogger* logger)
    : m_Runner(runner)
    , m_Logger(logger)
{
    // PutBack turns pause times into ticks with this interval: with the defaults, 15000 ms / 30 ms
    // = 500 ticks.
    m_Timer.setInterval(30);
    m_Timer.setTimerType(Qt::PreciseTimer);
    // The timer is the context object, so each tick runs on the thread that owns the timer, the
    // one that made the scheduler.
    QObject::connect(&m_Timer, &QTimer::timeout, &m_Timer, [this] { onTimeObserve(); });
    m_Timer.start();
}

WebServiceScheduler::~WebServiceScheduler()
{
    m_Timer.stop();
    // The running job's lambda captures this, so the scheduler must outlive it.
    m_Future.waitForFinished();
}

void WebServiceScheduler::Enqueue(const WebServiceJob& job)
{
    QMutexLocker lock(&m_Mutex);
    m_Jobs.append(job);
}

void WebServiceScheduler::EnqueueMerged(const WebServiceJob& job)
{
    QMutexLocker lock(&m_Mutex);
    // The waiting job keeps its place and its arguments; the new job's arguments are dropped.
    if (IndexOf(m_Jobs, job.kind) >= 0)
        return;
    m_Jobs.append(job);
}

void WebServiceScheduler::EnqueueConnectionCheck()
{
    QMutexLocker lock(&m_Mutex);
    // Only the head of the queue and the current job are checked, so a check queued further back
    // does not stop another from being appended.
    if ((!m_Jobs.isEmpty() && IsConnectionCheck(m_Jobs.first().kind)) || IsConnectionCheck(m_Current.kind))
        return;
    m_Jobs.append(Job(WebService::JobConnectionCheck));
}

void WebServiceScheduler::EnqueueClassification(const QByteArray& packet, int limit)
{
    QMutexLocker lock(&m_Mutex);
    // A block the classifier gets long after its flash is worthless, and an outage must not
    // use up the memory: the oldest waiting packet gives way.
    if (std::count_if(m_Jobs.cbegin(), m_Jobs.cend(),
                      [](const WebServiceJob& job) { return IsKind(job, WebService::JobClassification); })
        >= limit) {
        // Packets are appended at the back, so the first one found is the oldest.
        const int oldest = IndexOf(m_Jobs, WebService::JobClassification);
        const QByteArray dropped = m_Jobs.takeAt(oldest).packet;
        WS_WARNING("WebService.Отправка классификатору: слишком много пакетов в очереди, пакет %u забыт\n",
                   dropped.size() >= 4 ? qFromLittleEndian<quint32>(dropped.constData()) : 0u);
    }
    WebServiceJob job = Job(WebService::JobClassification);
    job.packet = packet;
    m_Jobs.append(job);
}

void WebServiceScheduler::ForgetClassification()
{
    QMutexLocker lock(&m_Mutex);
    // With m_Current cleared, the next tick sees JobNone as the ended job and reports nothing for
    // the running packet.
    if (m_Current.kind == WebService::JobClassification)
        m_Current = WebServiceJob();
    RemoveAll(&m_Jobs, WebService::JobClassification);
}

void WebServiceScheduler::NoteRequestFailure(bool failed)
{
    // Only Run sets t_JobOwner, and only on the thread running this scheduler's job, so a request
    // made on any other thread lands in m_OtherRequestFailed.
    if (t_JobOwner == this)
        m_JobRequestFailed = failed;
    else
        m_OtherRequestFailed = failed;
}

void WebServiceScheduler::setTickInterval(int ms)
{
    // This also changes how many ticks a later pause lasts, since PutBack divides the pause times
    // by the interval.
    m_Timer.setInterval(ms);
}

void WebServiceScheduler::setAutoTick(bool on)
{
    if (on)
        m_Timer.start();
    else
        m_Timer.stop();
}

void WebServiceScheduler::setPauseTimes(int failurePauseMs, int classifierPauseMs)
{
    m_FailurePauseMs = failurePauseMs;
    m_ClassifierPauseMs = classifierPauseMs;
}

bool WebServiceScheduler::isJobRunning() const
{
    return m_Future.isRunning();
}

void WebServiceScheduler::waitForJob()
{
    m_Future.waitForFinished();
}

QList<WebService::RequestType> WebServiceScheduler::queuedJobs() const
{
    QMutexLocker lock(&m_Mutex);
    QList<WebService::RequestType> kinds;
    for (const WebServiceJob& job : m_Jobs)
        kinds.append(job.kind);
    return kinds;
}

WebService::RequestType WebServiceScheduler::currentJob() const
{
    QMutexLocker lock(&m_Mutex);
    return m_Current.kind;
}

// Called with m_Mutex held.
void WebServiceScheduler::PutBack(const WebServiceJob& job)
{
    switch (job.kind) {
    case WebService::JobNone:
    // A failed plain check is not put back: the tick prepends a fresh
    // JobConnectionCheckAfterFailure anyway.
    case WebService::JobConnectionCheck:
        break;
    case WebService::JobConnectionCheckAfterFailure: {
        // Only a failed check after failure starts a pause. With a 30 ms interval that is 15000 /
        // 30 = 500 ticks, or 250 / 30 = 8 ticks when a classifier packet is next. The max avoids
        // dividing by a zero interval.
        const int interval = std::max(m_Timer.interval(), 1);
        m_PauseTicks = m_FailurePauseMs / interval;
        if (!m_Jobs.isEmpty() && m_Jobs.first().kind == WebService::JobClassification)
            m_PauseTicks = m_ClassifierPauseMs / interval;
        break;
    }
    case WebService::JobMessages:
    case WebService::JobNews: {
        // A merged fetch asked for again while this one ran goes with the later arguments,
        // and so does this one when it runs again.
        const int later = IndexOf(m_Jobs, job.kind);
        // The waiting request of the same kind stays queued; the copy at the front takes its
        // arguments when there is one, or else the failed job's own.
        m_Jobs.prepend(later >= 0 ? m_Jobs.at(later) : job);
        break;
    }
    default:
        // Every other kind goes back to the front with its own arguments, so it runs right after
        // the connection check.
        m_Jobs.prepend(job);
        break;
    }
}

void WebServiceScheduler::onTimeObserve()
{
    // During a pause nothing runs and nothing is reported; the failed job was already handled at
    // the tick that found the failure.
    if (m_PauseTicks > 0) {
        --m_PauseTicks;
        return;
    }
    if (m_Future.isRunning())
        return;

    WebServiceJob ended;
    bool reportEnded = false;
    bool classifierWaits = false;
    bool connectionLost = false;
    {
        QMutexLocker lock(&m_Mutex);
        // m_Current is the job the last tick started, or JobNone, and its future has now finished.
        ended = m_Current;
        // Only the job's own request puts it back; a synchronous call that failed meanwhile
        // starts a connection check but leaves the job reported as done.
        const bool otherFailed = m_OtherRequestFailed.exchange(false);
        if (m_JobRequestFailed) {
            PutBack(ended);
            classifierWaits = ended.kind == WebService::JobConnectionCheckAfterFailure && !m_Jobs.isEmpty()
                              && m_Jobs.first().kind == WebService::JobClassification;
            // Older checks are removed before the new one is prepended, so a single
            // JobConnectionCheckAfterFailure leads the queue, just ahead of the job put back.
            RemoveAll(&m_Jobs, WebService::JobConnectionCheckAfterFailure);
            RemoveAll(&m_Jobs, WebService::JobConnectionCheck);
            m_Jobs.prepend(Job(WebService::JobConnectionCheckAfterFailure));
            m_Current = WebServiceJob();
            // A pause set by PutBack ends the tick with no report and no new job.
            // m_JobRequestFailed stays set, so the first tick after the pause takes this branch
            // again with nothing to put back, reports ConnectionLost and starts the check.
            if (m_PauseTicks > 0) {
                lock.unlock();
                if (classifierWaits)
                    m_Runner->ClassifierWaits();
                return;
            }
            connectionLost = true;
        } else {
            // An idle tick, or a forgotten classifier packet, has JobNone here and reports
            // nothing.
            reportEnded = ended.kind != WebService::JobNone;
            // A failure on another thread does not put the job back and sets no pause, but a check
            // still goes to the front.
            if (otherFailed) {
                RemoveAll(&m_Jobs, WebService::JobConnectionCheckAfterFailure);
                RemoveAll(&m_Jobs, WebService::JobConnectionCheck);
                m_Jobs.prepend(Job(WebService::JobConnectionCheckAfterFailure));
                connectionLost = true;
            }
        }
    }

    // Reports go out without the lock: their receivers may queue further jobs.
    if (reportEnded)
        m_Runner->JobEnded(ended);
    if (classifierWaits)
        m_Runner->ClassifierWaits();
    if (connectionLost)
        m_Runner->ConnectionLost();

    QMutexLocker lock(&m_Mutex);
    // A kind outside the range JobSendMessage..JobCalibrationUpload is taken but not run; it stays
    // as m_Current, and the next tick reports it as ended.
    m_Current = m_Jobs.isEmpty() ? WebServiceJob() : m_Jobs.takeFirst();
    if (m_Current.kind >= WebService::JobSendMessage && m_Current.kind <= WebService::JobCalibrationUpload) {
        // Reset before the job starts, so a failure left over from the previous job cannot put
        // this one back.
        m_JobRequestFailed = false;
        const WebServiceJob job = m_Current;
        // The job is copied into the lambda, because ForgetClassification may clear m_Current
        // while it runs.
        m_Future = QtConcurrent::run([this, job] { Run(job); });
    }
}

bool WebServiceScheduler::Run(const WebServiceJob& job)
{
    // Marks this thread as the job's for NoteRequestFailure. The stored result is what Shutdown
    // reads to see whether the last upload reached the server.
    t_JobOwner = this;
    const bool delivered = m_Runner->RunJob(job);
    m_LastRunDelivered = delivered;
    t_JobOwner = nullptr;
    return delivered;
}

void WebServiceScheduler::EndFailurePause()
{
    // The tick and this method both run on the scheduler's thread, so m_PauseTicks is read here
    // without the lock.
    if (m_PauseTicks == 0)
        return;
    QMutexLocker lock(&m_Mutex);
    // Only a pause waiting on a connection check at the head ends; the check then runs at the next
    // tick.
    if (!m_Jobs.isEmpty() && m_Jobs.first().kind == WebService::JobConnectionCheckAfterFailure)
        m_PauseTicks = 0;
}

WebServiceScheduler::ShutdownReport WebServiceScheduler::Shutdown(int budgetMs, bool canSend)
{
    m_Timer.stop();
    QElapsedTimer clock;
    clock.start();
    // A job in flight ends first; the owner has its request end by the deadline.
    m_Future.waitForFinished();

    ShutdownReport report;
    {
        // The owner tells the operator whether the recording reached the server: an upload
        // that ended without it is left over, whether it ran now or just before.
        QMutexLocker lock(&m_Mutex);
        // m_Current still holds the job the last tick started, so an upload that ran and returned
        // false counts as left over.
        if (m_Current.kind == WebService::JobCalibrationUpload && !m_LastRunDelivered)
            ++report.uploadsLeft;
    }
    for (;;) {
        WebServiceJob job;
        {
            QMutexLocker lock(&m_Mutex);
            if (m_Jobs.isEmpty())
                break;
            job = m_Jobs.takeFirst();
            // Set so that currentJob() shows the job being drained.
            m_Current = job;
        }
        if (!CarriesToServer(job.kind)) {
            ++report.skipped;
        } else if (!canSend || clock.elapsed() >= budgetMs) {
            ++report.dropped;
            if (job.kind == WebService::JobCalibrationUpload)
                ++report.uploadsLeft;
        } else {
            // On this thread: the window is closing and waits for this anyway.
            if (!Run(job) && job.kind == WebService::JobCalibrationUpload)
                ++report.uploadsLeft;
            // Counts each job that ran, whether or not it delivered.
            ++report.done;
        }
    }
    {
        QMutexLocker lock(&m_Mutex);
        // The queue is now empty, and no job is current.
        m_Current = WebServiceJob();
    }
    WS_INFO("WebService.Завершение: выполнено заданий: %i, пропущено запросов данных: %i (за %i мс)\n", report.done,
            report.skipped, int(clock.elapsed()));
    if (report.dropped > 0)
        WS_WARNING("WebService.Завершение: не успели за %i мс, отброшено заданий: %i\n", budgetMs, report.dropped);
    return report;
}

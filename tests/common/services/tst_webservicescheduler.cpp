/*
 * Tests WebServiceScheduler with no server. FakeRunner takes the place of the job runner: it
 * records every job it runs, fails or refuses the kinds it is told to, and reports each outcome
 * back through NoteRequestFailure, as the real client does. Fixture connects the two, turns off
 * the automatic tick, and sets a 10 ms tick with pause times of 100 and 30 ms. Each tick() then
 * starts or reports one job and waits for the job that was started. The cases cover ordering,
 * merged fetches, connection checks, the failure pause and its length, the classification queue,
 * and the work done within the shutdown budget.
 */
#include "common/services/WebServiceScheduler.h"

#include <QElapsedTimer>
#include <QMutex>
#include <QThread>
#include <QtTest>

using Kinds = QList<WebService::RequestType>;

namespace {

// Stands in for the server client: records what ran and what was reported, and fails the
// requests of the kinds it is told to, as a transport failure would.
class FakeRunner : public WebServiceJobRunner
{
public:
    // Called for each job the scheduler starts. The mutex guards the lists that the test thread
    // reads while a job may still be running.
    bool RunJob(const WebServiceJob& job) override
    {
        bool fail = false;
        bool refused = false;
        {
            QMutexLocker lock(&m_Mutex);
            m_Ran.append(job);
            // Each planned failure of a kind is used up by one run of that kind.
            if (m_Failures.value(job.kind) > 0) {
                m_Failures[job.kind] -= 1;
                fail = true;
            }
            // Refusals are counted apart from failures: a refused job still reports no transport
            // failure, but RunJob returns false.
            refused = m_Refusals.value(job.kind) > 0;
            if (refused)
                m_Refusals[job.kind] -= 1;
        }
        // The sleep is outside the lock, so ran() can be read while a slow job is still in
        // progress.
        if (m_JobMs > 0)
            QThread::msleep(ulong(m_JobMs));
        // Only transport failures are reported here; a refusal passes false.
        scheduler->NoteRequestFailure(fail);
        return !fail && !refused;
    }
    // Called by the scheduler when it reports a finished job, which happens at the tick after the
    // job ran.
    void JobEnded(const WebServiceJob& job) override { m_Ended.append(job.kind); }
    void ConnectionLost() override { ++m_Lost; }
    void ClassifierWaits() override { ++m_ClassifierWaits; }

    void failNext(WebService::RequestType kind, int times = 1)
    {
        QMutexLocker lock(&m_Mutex);
        m_Failures[kind] += times;
    }
    // The server answers, and says no.
    void refuseNext(WebService::RequestType kind)
    {
        QMutexLocker lock(&m_Mutex);
        m_Refusals[kind] += 1;
    }
    QList<WebServiceJob> ran() const
    {
        QMutexLocker lock(&m_Mutex);
        return m_Ran;
    }
    Kinds ranKinds() const
    {
        Kinds kinds;
        for (const WebServiceJob& job : ran())
            kinds << job.kind;
        return kinds;
    }

    // Must be set before any job runs, because RunJob calls back through it; Fixture sets it.
    WebServiceScheduler* scheduler = nullptr;
    Kinds m_Ended;
    int m_Lost = 0;
    int m_ClassifierWaits = 0;
    int m_JobMs = 0;

private:
    mutable QMutex m_Mutex;
    QList<WebServiceJob> m_Ran;
    QMap<WebService::RequestType, int> m_Failures;
    QMap<WebService::RequestType, int> m_Refusals;
};

struct Fixture
{
    Fixture()
    {
        runner.scheduler = &scheduler;
        // With auto tick off, the scheduler moves only when tick() is called, so each test
        // controls every step.
        scheduler.setAutoTick(false);
        scheduler.setTickInterval(10);
        // At 10 ms a tick these come to 10 pause ticks after a failed check, or 3 ticks while a
        // classifier packet waits.
        scheduler.setPauseTimes(100, 30);
    }
    // onTimeObserve reports the last job and starts the next one; waitForJob blocks until that job
    // returns, so the outcome of every tick is fixed.
    void tick()
    {
        scheduler.onTimeObserve();
        scheduler.waitForJob();
    }
    void ticks(int n)
    {
        for (int i = 0; i < n; ++i)
            tick();
    }

    FakeRunner runner;
    // Declared after runner, so it is built with a runner that already exists.
    WebServiceScheduler scheduler{&runner, nullptr};
};

// A job with only its kind set; send() and messages() add the argument each test reads back.
WebServiceJob job(WebService::RequestType kind)
{
    WebServiceJob out;
    out.kind = kind;
    return out;
}

WebServiceJob send(const QString& text)
{
    WebServiceJob out = job(WebService::JobSendMessage);
    out.text.m_TargetText = text;
    return out;
}

WebServiceJob messages(qint64 chatId)
{
    WebServiceJob out = job(WebService::JobMessages);
    out.messages.m_ChatId = chatId;
    return out;
}

} // namespace

class TestWebServiceScheduler : public QObject
{
    Q_OBJECT

private slots:
    void jobsRunOneAtATimeInOrderAndAreReportedAtTheNextTick();
    void mergedFetchesQueueOnceWithTheFirstArguments();
    void connectionCheckIsNotQueuedBehindAnother();
    void failedJobGoesBackBehindACheckAndTheSchedulerPauses();
    void failedCheckPausesShorterWhileAClassifierPacketWaits();
    void failureOfAnotherThreadOnlyStartsACheck();
    void mergedFetchPutBackTakesTheLaterArguments();
    void serverBackEndsTheFailurePause();
    void classifierQueueDropsTheOldestPacketAtItsLimit();
    void chosenCellForgetsEveryWaitingPacket();
    void shutdownSendsWithinTheBudgetAndReportsTheRest_data();
    void shutdownSendsWithinTheBudgetAndReportsTheRest();
    void uploadThatDidNotReachTheServerIsLeftOver_data();
    void uploadThatDidNotReachTheServerIsLeftOver();
};

void TestWebServiceScheduler::jobsRunOneAtATimeInOrderAndAreReportedAtTheNextTick()
{
    Fixture f;
    f.scheduler.Enqueue(send(QStringLiteral("a")));
    f.scheduler.Enqueue(job(WebService::JobPredictions));
    f.scheduler.Enqueue(send(QStringLiteral("b")));

    f.tick();
    QCOMPARE(f.runner.ranKinds(), Kinds{WebService::JobSendMessage});
    // A job that has run is not reported until the next tick.
    QVERIFY(f.runner.m_Ended.isEmpty());
    QCOMPARE(f.scheduler.currentJob(), WebService::JobSendMessage);

    f.ticks(3);
    QCOMPARE(f.runner.ranKinds(),
             (Kinds{WebService::JobSendMessage, WebService::JobPredictions, WebService::JobSendMessage}));
    QCOMPARE(f.runner.ran().at(2).text.m_TargetText, QStringLiteral("b"));
    QCOMPARE(f.runner.m_Ended,
             (Kinds{WebService::JobSendMessage, WebService::JobPredictions, WebService::JobSendMessage}));
    QCOMPARE(f.scheduler.currentJob(), WebService::JobNone);
    QCOMPARE(f.runner.m_Lost, 0);
}

// EnqueueMerged keeps a single queued job per kind and drops later arguments, while plain Enqueue
// adds every call.
void TestWebServiceScheduler::mergedFetchesQueueOnceWithTheFirstArguments()
{
    Fixture f;
    f.scheduler.EnqueueMerged(messages(1));
    f.scheduler.EnqueueMerged(messages(2));
    f.scheduler.EnqueueMerged(job(WebService::JobUnreadNews));
    f.scheduler.EnqueueMerged(job(WebService::JobUnreadNews));
    f.scheduler.Enqueue(job(WebService::JobUnreadMessages));
    f.scheduler.Enqueue(job(WebService::JobUnreadMessages));
    QCOMPARE(f.scheduler.queuedJobs(), (Kinds{WebService::JobMessages, WebService::JobUnreadNews,
                                              WebService::JobUnreadMessages, WebService::JobUnreadMessages}));

    f.tick();
    QCOMPARE(f.runner.ran().at(0).messages.m_ChatId, qint64(1));
    // Once it runs, a new fetch of the kind queues again.
    f.scheduler.EnqueueMerged(messages(3));
    // The first fetch is now running rather than queued, so a new merged request queues once more.
    QCOMPARE(f.scheduler.queuedJobs().count(WebService::JobMessages), 1);
}

// A second check is not queued behind a waiting one, nor behind one that is already running.
void TestWebServiceScheduler::connectionCheckIsNotQueuedBehindAnother()
{
    Fixture f;
    f.scheduler.EnqueueConnectionCheck();
    f.scheduler.EnqueueConnectionCheck();
    QCOMPARE(f.scheduler.queuedJobs(), Kinds{WebService::JobConnectionCheck});
    f.tick();
    QCOMPARE(f.scheduler.currentJob(), WebService::JobConnectionCheck);
    f.scheduler.EnqueueConnectionCheck();
    QVERIFY(f.scheduler.queuedJobs().isEmpty());
}

void TestWebServiceScheduler::failedJobGoesBackBehindACheckAndTheSchedulerPauses()
{
    Fixture f;
    f.runner.failNext(WebService::JobSendMessage);
    f.runner.failNext(WebService::JobConnectionCheckAfterFailure);
    f.scheduler.Enqueue(send(QStringLiteral("a")));
    f.scheduler.Enqueue(send(QStringLiteral("b")));

    // Trace: tick 1 runs "a", which fails. Tick 2 puts "a" back ahead of "b", calls ConnectionLost
    // and starts the check.
    f.tick(); // "a" fails
    f.tick(); // put back behind a check, which starts
    QCOMPARE(f.runner.m_Lost, 1);
    QVERIFY(f.runner.m_Ended.isEmpty());
    QCOMPARE(f.scheduler.queuedJobs(), (Kinds{WebService::JobSendMessage, WebService::JobSendMessage}));

    // The failed check goes back to the front of the queue and starts a pause of 100 / 10 = 10
    // ticks.
    f.tick(); // the check failed too: pause of 100 ms at 10 ms a tick
    QCOMPARE(f.scheduler.pauseTicks(), 10);
    QCOMPARE(f.scheduler.queuedJobs().first(), WebService::JobConnectionCheckAfterFailure);
    f.ticks(10);
    QCOMPARE(f.scheduler.pauseTicks(), 0);
    // Four ticks: the check runs, then "a" and "b", and the last tick reports "b".
    f.ticks(4); // the check, then "a" and "b" in their order
    QCOMPARE(f.runner.m_Ended, (Kinds{WebService::JobConnectionCheckAfterFailure, WebService::JobSendMessage,
                                      WebService::JobSendMessage}));
    const QList<WebServiceJob> ran = f.runner.ran();
    QCOMPARE(ran.at(ran.size() - 2).text.m_TargetText, QStringLiteral("a"));
    QCOMPARE(ran.last().text.m_TargetText, QStringLiteral("b"));
}

// Trace: tick 1 fails the classification, tick 2 runs the check, and tick 3 sees the check fail.
// The pause is 30 / 10 = 3 ticks, because a packet is waiting.
void TestWebServiceScheduler::failedCheckPausesShorterWhileAClassifierPacketWaits()
{
    Fixture f;
    f.runner.failNext(WebService::JobClassification);
    f.runner.failNext(WebService::JobConnectionCheckAfterFailure);
    f.scheduler.EnqueueClassification(QByteArray(46, '\0'), 256);
    f.ticks(3);
    QCOMPARE(f.scheduler.pauseTicks(), 3);
    QCOMPARE(f.runner.m_ClassifierWaits, 1);
    QCOMPARE(f.scheduler.queuedJobs(),
             (Kinds{WebService::JobConnectionCheckAfterFailure, WebService::JobClassification}));
}

// The failure is reported from outside the job. The send still ends normally and is not put back,
// but a check runs ahead of the quick action.
void TestWebServiceScheduler::failureOfAnotherThreadOnlyStartsACheck()
{
    Fixture f;
    f.scheduler.Enqueue(send(QStringLiteral("a")));
    f.scheduler.Enqueue(job(WebService::JobQuickAction));
    f.tick();
    // A synchronous request of the owner's thread failed while the job ran.
    f.scheduler.NoteRequestFailure(true);
    f.tick();
    QCOMPARE(f.runner.m_Ended, Kinds{WebService::JobSendMessage});
    QCOMPARE(f.runner.m_Lost, 1);
    QCOMPARE(f.runner.ranKinds(), (Kinds{WebService::JobSendMessage, WebService::JobConnectionCheckAfterFailure}));
    QCOMPARE(f.scheduler.queuedJobs(), Kinds{WebService::JobQuickAction});
}

// Messages for chat 1 takes 50 ms and fails. Meanwhile a merge for chat 2 is queued, and both
// later runs carry chat 2: the job put back takes the later arguments.
void TestWebServiceScheduler::mergedFetchPutBackTakesTheLaterArguments()
{
    Fixture f;
    f.runner.failNext(WebService::JobMessages);
    f.runner.m_JobMs = 50;
    f.scheduler.EnqueueMerged(messages(1));
    f.scheduler.onTimeObserve();
    // Asked again for another chat while the first fetch runs (and fails).
    f.scheduler.EnqueueMerged(messages(2));
    f.scheduler.waitForJob();
    // Later jobs run without delay, so the four ticks are enough: the check and both fetches run.
    f.runner.m_JobMs = 0;
    f.ticks(4);
    const QList<WebServiceJob> ran = f.runner.ran();
    QCOMPARE(ran.size(), 4);
    QCOMPARE(ran.at(2).messages.m_ChatId, qint64(2));
    QCOMPARE(ran.at(3).messages.m_ChatId, qint64(2));
}

void TestWebServiceScheduler::serverBackEndsTheFailurePause()
{
    Fixture f;
    f.runner.failNext(WebService::JobQuickAction);
    f.runner.failNext(WebService::JobConnectionCheckAfterFailure);
    f.scheduler.Enqueue(job(WebService::JobQuickAction));
    f.ticks(3);
    QVERIFY(f.scheduler.pauseTicks() > 0);
    // Simulates the server coming back: the pause ends at once, and the check and the quick action
    // run in the next ticks.
    f.scheduler.EndFailurePause();
    QCOMPARE(f.scheduler.pauseTicks(), 0);
    f.ticks(3);
    QCOMPARE(f.runner.m_Ended, (Kinds{WebService::JobConnectionCheckAfterFailure, WebService::JobQuickAction}));
}

void TestWebServiceScheduler::classifierQueueDropsTheOldestPacketAtItsLimit()
{
    Fixture f;
    // Limit 3: the fourth packet drops packet 1, the oldest, so packets 2, 3 and 4 run.
    for (char n = 1; n <= 4; ++n)
        f.scheduler.EnqueueClassification(QByteArray(46, n), 3);
    f.ticks(4);
    const Kinds expected{WebService::JobClassification, WebService::JobClassification, WebService::JobClassification};
    QCOMPARE(f.runner.ranKinds(), expected);
    QCOMPARE(f.runner.ran().first().packet.at(0), char(2));
    QCOMPARE(f.runner.ran().last().packet.at(0), char(4));
}

void TestWebServiceScheduler::chosenCellForgetsEveryWaitingPacket()
{
    Fixture f;
    f.scheduler.EnqueueClassification(QByteArray(46, '\1'), 256);
    f.scheduler.Enqueue(job(WebService::JobUnreadNews));
    f.scheduler.EnqueueClassification(QByteArray(46, '\2'), 256);
    // The tick starts packet 1; ForgetClassification then clears both the running packet and
    // packet 2, which is waiting.
    f.tick();
    f.scheduler.ForgetClassification();
    QCOMPARE(f.scheduler.currentJob(), WebService::JobNone);
    QCOMPARE(f.scheduler.queuedJobs(), Kinds{WebService::JobUnreadNews});
    f.tick();
    // The packet whose answer chose the cell is not reported as a job of its own.
    QVERIFY(!f.runner.m_Ended.contains(WebService::JobClassification));
}

void TestWebServiceScheduler::shutdownSendsWithinTheBudgetAndReportsTheRest_data()
{
    QTest::addColumn<bool>("canSend");
    QTest::addColumn<int>("budgetMs");
    QTest::addColumn<int>("done");
    QTest::addColumn<int>("dropped");
    QTest::addColumn<int>("uploadsLeft");
    // Queue: send, messages, event, upload, upload, unread news; each job takes 500 ms, so the
    // second sending job starts at 500 ms and the third at 1000 ms. The budget lies between with
    // room on both sides for a loaded machine's late starts.
    QTest::newRow("all within the budget") << true << 5000 << 4 << 0 << 0;
    // Sending jobs start at 0, 500 and 1000 ms. With a budget of 750 only the send and the event
    // start, so both uploads are dropped and left over. Both fetches are skipped in every row.
    QTest::newRow("budget ends after two") << true << 750 << 2 << 2 << 2;
    QTest::newRow("not initialised") << false << 5000 << 0 << 4 << 2;
}

void TestWebServiceScheduler::shutdownSendsWithinTheBudgetAndReportsTheRest()
{
    QFETCH(bool, canSend);
    QFETCH(int, budgetMs);
    QFETCH(int, done);
    QFETCH(int, dropped);
    QFETCH(int, uploadsLeft);

    Fixture f;
    f.runner.m_JobMs = 500;
    for (WebService::RequestType kind : {WebService::JobSendMessage, WebService::JobMessages, WebService::JobEvent,
                                         WebService::JobCalibrationUpload, WebService::JobCalibrationUpload,
                                         WebService::JobUnreadNews})
        f.scheduler.Enqueue(job(kind));

    QElapsedTimer clock;
    clock.start();
    // Shutdown runs the queue itself, on this thread, until the budget ends.
    const WebServiceScheduler::ShutdownReport report = f.scheduler.Shutdown(budgetMs, canSend);
    // A job that has started runs to its end; none starts past the budget.
    QVERIFY2(clock.elapsed() < budgetMs + 500 + 500, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(report.done, done);
    QCOMPARE(report.skipped, 2);
    QCOMPARE(report.dropped, dropped);
    QCOMPARE(report.uploadsLeft, uploadsLeft);
    QVERIFY(f.scheduler.queuedJobs().isEmpty());
    QCOMPARE(f.scheduler.currentJob(), WebService::JobNone);
    // Fetches never go out, and nothing is reported.
    QVERIFY(!f.runner.ranKinds().contains(WebService::JobMessages));
    // Shutdown reports its results only in the report, never through JobEnded.
    QVERIFY(f.runner.m_Ended.isEmpty());
}

void TestWebServiceScheduler::uploadThatDidNotReachTheServerIsLeftOver_data()
{
    QTest::addColumn<bool>("inFlight");
    QTest::addColumn<bool>("refused");
    QTest::addColumn<int>("uploadsLeft");
    // In every row, two uploads are queued and the first either fails on the wire or is refused.
    // Either way it counts as left over, while the second succeeds.
    QTest::newRow("run at shutdown, refused") << false << true << 1;
    QTest::newRow("run at shutdown, no connection") << false << false << 1;
    QTest::newRow("in flight, refused") << true << true << 1;
    QTest::newRow("in flight, no connection") << true << false << 1;
}

void TestWebServiceScheduler::uploadThatDidNotReachTheServerIsLeftOver()
{
    QFETCH(bool, inFlight);
    QFETCH(bool, refused);
    QFETCH(int, uploadsLeft);
    Fixture f;
    if (refused)
        f.runner.refuseNext(WebService::JobCalibrationUpload);
    else
        f.runner.failNext(WebService::JobCalibrationUpload);
    f.scheduler.Enqueue(job(WebService::JobCalibrationUpload));
    f.scheduler.Enqueue(job(WebService::JobCalibrationUpload));
    if (inFlight) {
        f.runner.m_JobMs = 100;
        f.scheduler.onTimeObserve();
        // The first upload is under way when Shutdown begins, so Shutdown must wait for it and
        // take its result.
        QVERIFY(f.scheduler.isJobRunning());
    }
    const WebServiceScheduler::ShutdownReport report = f.scheduler.Shutdown(5000, true);
    QCOMPARE(report.uploadsLeft, uploadsLeft);
    // The upload that failed is not tried again during shutdown: there are only two runs in all.
    QCOMPARE(f.runner.ranKinds().size(), 2);
}

QTEST_GUILESS_MAIN(TestWebServiceScheduler)
#include "tst_webservicescheduler.moc"

/*
 * Checks WlanInfoSender. send() reads a WlanReport synchronously, and only for device type 4. A
 * good read becomes event 2003 with "app" and "wlan_info", or on an emulated server goes to the
 * log instead; a failed read is logged as an error. sendInBackground() and readInBackground() run
 * the read on a given QThreadPool and deliver the answer on the context object's thread. No answer
 * is given once the context is gone, and the shared report lives until its read ends. cancel()
 * releases a held read so the pool can finish.
 */
#include "common/platform/WlanReport.h"
#include "engine/eegwatch/WlanInfoSender.h"
#include "support/ServerFixture.h"

#include <QElapsedTimer>
#include <QSemaphore>
#include <QThread>
#include <QThreadPool>
#include <QtTest>

#include <atomic>
#include <memory>

class TestWlanInfoSender : public QObject
{
    Q_OBJECT

private slots:
    void onlyTheNetworkHeadsetIsReported_data();
    void onlyTheNetworkHeadsetIsReported();
    void emulatedServerGetsNoEvent();
    void missingReportIsLoggedAsError();
    void reportThatHangsHoldsNoWindow();
    void contextGoneTakesNoAnswer();
    void cancelledReadEndsWithItsPool();
};

namespace {

// A report of fixed text, counting how often it was read.
class FixedWlanReport : public WlanReport
{
public:
    // Counts every call, returns `available`, and leaves the text empty when the report is not
    // available.
    bool read(QString* text) override
    {
        ++reads;
        *text = available ? QStringLiteral("wlan0: 0000 54. -56.\n") : QString();
        return available;
    }
    bool available = true;
    int reads = 0;
};

// A report whose query takes as long as the test says.
class HeldWlanReport : public WlanReport
{
public:
    // Notes whether it runs off the main thread and on which thread. It then blocks until the test
    // or cancel() releases the semaphore; a cancelled read returns false with no text.
    bool read(QString* text) override
    {
        onWorker = QThread::currentThread() != QCoreApplication::instance()->thread();
        readOn = QThread::currentThread();
        mayAnswer.acquire();
        if (cancelled.load())
            return false;
        *text = QStringLiteral("wlan0: held\n");
        return true;
    }
    // The flag is set before the release, so the woken read sees it and returns false.
    void cancel() override
    {
        cancelled = true;
        mayAnswer.release();
    }
    // Starts with no permits, so read() blocks at acquire() until released.
    QSemaphore mayAnswer;
    std::atomic<bool> onWorker{false};
    std::atomic<bool> cancelled{false};
    // Atomics, because the worker thread writes these and the test thread reads them.
    std::atomic<QThread*> readOn{nullptr};
};

// One event as the sink received it: its code and its parameters.
struct Sent
{
    int code;
    QList<QPair<QString, QVariant>> params;
};

} // namespace

// Only type 4 is read and reported. The application name is passed through unchanged, whether it
// is the client or the console.
void TestWlanInfoSender::onlyTheNetworkHeadsetIsReported_data()
{
    QTest::addColumn<QString>("app");
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("sent");
    QTest::newRow("network headset") << "sennovara" << 4 << true;
    QTest::newRow("network headset, console") << "sennovaraadmin" << 4 << true;
    QTest::newRow("serial headset") << "sennovara" << 2 << false;
    QTest::newRow("amplifier") << "sennovara" << 3 << false;
}

void TestWlanInfoSender::onlyTheNetworkHeadsetIsReported()
{
    QFETCH(QString, app);
    QFETCH(int, type);
    QFETCH(bool, sent);
    FixedWlanReport report;
    QList<Sent> events;
    // The arguments are app, device type, emulation flag, report, logger and event sink. The
    // return value is the read's outcome, and false when nothing was read.
    const bool read = WlanInfoSender::send(app, type, false, report, nullptr,
                                           [&](int code, const QList<QPair<QString, QVariant>>& params) {
                                               events.append({code, params});
                                           });
    QCOMPARE(read, sent);
    // No reads for other types shows the type is checked before the report is touched.
    QCOMPARE(report.reads, sent ? 1 : 0);
    QCOMPARE(events.size(), sent ? 1 : 0);
    if (!sent)
        return;
    QCOMPARE(events.at(0).code, 2003);
    QCOMPARE(events.at(0).params.size(), 2);
    QCOMPARE(events.at(0).params.at(0), qMakePair(QStringLiteral("app"), QVariant(app)));
    QCOMPARE(events.at(0).params.at(1).first, QStringLiteral("wlan_info"));
    QCOMPARE(events.at(0).params.at(1).second.toString(), QStringLiteral("wlan0: 0000 54. -56.\n"));
}

void TestWlanInfoSender::emulatedServerGetsNoEvent()
{
    FixedWlanReport report;
    ServerFixture::LogCapture log;
    int events = 0;
    // On an emulated server the read still happens and returns true, but the text goes to the log
    // rather than to an event.
    QVERIFY(WlanInfoSender::send(QStringLiteral("sennovara"), 4, true, report, log.logger(),
                                 [&](int, const QList<QPair<QString, QVariant>>&) { ++events; }));
    QCOMPARE(events, 0);
    const QString text = log.text();
    QVERIFY(text.contains(QStringLiteral("Информация о подключенной WLAN сети:\n")));
    QVERIFY(text.contains(QStringLiteral("wlan0: 0000 54. -56.")));
}

void TestWlanInfoSender::missingReportIsLoggedAsError()
{
    FixedWlanReport report;
    report.available = false;
    ServerFixture::LogCapture log;
    int events = 0;
    // A failed read returns false, sends no event and logs the error line.
    QVERIFY(!WlanInfoSender::send(QStringLiteral("sennovara"), 4, false, report, log.logger(),
                                  [&](int, const QList<QPair<QString, QVariant>>&) { ++events; }));
    QCOMPARE(events, 0);
    QVERIFY(log.text().contains(QStringLiteral("***ERROR!!! Не удалось получить информацию о подключенной WLAN сети!!!")));
}

// A query that hangs (the link's tool, say) is read on a worker: the caller goes on at once, and
// the log lines and the event follow on its thread once the report is in.
void TestWlanInfoSender::reportThatHangsHoldsNoWindow()
{
    // Shared, because the background read holds the report beyond this call.
    auto report = std::make_shared<HeldWlanReport>();
    ServerFixture::LogCapture log;
    QObject window;
    QList<Sent> events;
    QThread* sentOn = nullptr;
    QThreadPool pool;
    QElapsedTimer call;
    call.start();
    WlanInfoSender::sendInBackground(QStringLiteral("sennovara"), 4, false, report, pool, log.logger(), &window,
                                     [&](int code, const QList<QPair<QString, QVariant>>& params) {
                                         events.append({code, params});
                                         sentOn = QThread::currentThread();
                                     });
    // The call must return within 100 ms while the read is still blocked on its worker.
    QVERIFY2(call.elapsed() < 100, qPrintable(QString::number(call.elapsed())));
    QTRY_VERIFY(report->onWorker.load());
    // With the read held, 100 ms pass without any event.
    QTest::qWait(100);
    QVERIFY(events.isEmpty());
    report->mayAnswer.release();
    QTRY_COMPARE(events.size(), 1);
    // The sink runs on the test's own thread, not on the worker that read.
    QCOMPARE(sentOn, QThread::currentThread());
    QCOMPARE(events.at(0).code, 2003);
    QCOMPARE(events.at(0).params.at(1).second.toString(), QStringLiteral("wlan0: held\n"));
    QTRY_VERIFY(log.text().contains(QStringLiteral("wlan0: held")));
    QVERIFY(log.text().contains(QStringLiteral("Информация о подключенной WLAN сети:\n")));

    // Other devices than the network headset read nothing.
    WlanInfoSender::sendInBackground(QStringLiteral("sennovara"), 3, false, report, pool, log.logger(), &window,
                                     [&](int code, const QList<QPair<QString, QVariant>>& params) {
                                         events.append({code, params});
                                     });
    // After 200 ms there is still only the first event, so nothing was read for type 3.
    QTest::qWait(200);
    QCOMPARE(events.size(), 1);
}

// The window that asked is gone by the time the report is in: nobody is told, and the report
// itself lives until its read has ended.
void TestWlanInfoSender::contextGoneTakesNoAnswer()
{
    auto report = std::make_shared<HeldWlanReport>();
    // Observes the report's lifetime without keeping it alive.
    std::weak_ptr<HeldWlanReport> kept = report;
    int answers = 0;
    QThreadPool pool;
    {
        QObject window;
        // The callback takes the read's outcome and its text, and is tied to `window` as its
        // context.
        WlanInfoSender::readInBackground(report, pool, &window, [&answers](bool, const QString&) { ++answers; });
        // After the test drops its own reference, only the background read keeps the report alive.
        report.reset();
        QTRY_VERIFY(kept.lock() && kept.lock()->onWorker.load());
    }
    // `window` was destroyed at the closing brace; the read is released only now, while the worker
    // still holds the report.
    kept.lock()->mayAnswer.release();
    // The report is freed once the read has ended and let it go.
    QTRY_VERIFY(kept.expired());
    QTest::qWait(100);
    // The context was gone, so the answer was dropped and the callback never ran.
    QCOMPARE(answers, 0);
}

// The owner of the reads cancels its report and waits for its pool as it goes: the read runs on
// that pool, not on one that lives on after the owner, and nothing of it is left once the wait is
// over.
void TestWlanInfoSender::cancelledReadEndsWithItsPool()
{
    auto report = std::make_shared<HeldWlanReport>();
    std::weak_ptr<HeldWlanReport> kept = report;
    int answers = 0;
    QObject window;
    {
        // This pool lives only in this block and ends with it.
        QThreadPool pool;
        WlanInfoSender::readInBackground(report, pool, &window, [&answers](bool, const QString&) { ++answers; });
        QTRY_VERIFY(report->onWorker.load());
        QVERIFY(report->readOn.load() != QThread::currentThread());
        // cancel() wakes the held read, which then returns false.
        report->cancel();
        report.reset();
        // Waits up to ten seconds for the read to end; after that nothing holds the report.
        QVERIFY(pool.waitForDone(10000));
        QVERIFY(kept.expired());
    }
    // The window still exists, so the cancelled read is still answered once, through the event
    // loop.
    QTRY_COMPARE(answers, 1);
}

QTEST_GUILESS_MAIN(TestWlanInfoSender)
#include "tst_wlaninfosender.moc"

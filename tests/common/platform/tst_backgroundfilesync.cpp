/*
 * Exercises a syncer that is started on an open file, takes requests and runs the file's data
 * syncs off the calling thread. Requests that arrive within the interval after a sync share one
 * later sync. finish() runs one more sync and waits for it. handOff() leaves that last sync to the
 * worker and returns at once, and waitForHandedOff() later blocks until every handed-off sync is
 * done. A syncer whose start was refused ignores requests and reports a sync count of zero. The
 * same syncer can be started again once the previous file is finished.
 */
#include "common/platform/BackgroundFileSync.h"
#include "support/TempWorkDir.h"

#include <QFile>
#include <QSemaphore>
#include <QThread>
#include <QtTest>

#include <atomic>

#include <unistd.h>

class TestBackgroundFileSync : public QObject
{
    Q_OBJECT

private slots:
    void requestsWithinTheIntervalShareOneSync();
    void finishSyncsOnceMoreAndWaits();
    void closedFileIsRefused();
    void syncerIsReusableForTheNextFile();
    void handedOffLastSyncHoldsNoCaller();
};

void TestBackgroundFileSync::requestsWithinTheIntervalShareOneSync()
{
    TempWorkDir dir;
    QFile file(dir.filePath("rec"));
    // With Unbuffered, each write goes straight to the descriptor rather than waiting in a QFile
    // buffer, so a sync has real data to flush.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    // An interval no test outlasts: every request after the first sync waits for finish().
    BackgroundFileSync sync(3600 * 1000);
    QVERIFY(sync.start(file));
    for (int i = 0; i < 50; ++i) {
        file.write("batch");
        sync.request();
    }
    // QTRY_COMPARE keeps polling until the count reaches 1. The first request starts a sync, and
    // the other 49 fall inside the hour-long interval.
    QTRY_COMPARE(sync.syncCount(), 1);
    for (int i = 0; i < 50; ++i)
        sync.request();
    QVERIFY(sync.finish());
    // The 50 requests still pending are served by finish()'s single extra sync, so the count is 2
    // and not higher.
    QCOMPARE(sync.syncCount(), 2);
    QVERIFY(!sync.isRunning());
}

void TestBackgroundFileSync::finishSyncsOnceMoreAndWaits()
{
    TempWorkDir dir;
    QFile file(dir.filePath("rec"));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    BackgroundFileSync sync;
    QVERIFY(sync.start(file));
    file.write("last batch");
    QVERIFY(sync.finish());
    // With no request ever made, finish() alone performs exactly one sync.
    QCOMPARE(sync.syncCount(), 1);
    // The original descriptor is untouched by the duplicate's closing.
    QCOMPARE(file.write("more"), qint64(4));
    // The syncer stopped at the first finish(), so a second finish() reports false.
    QVERIFY(!sync.finish());
}

void TestBackgroundFileSync::closedFileIsRefused()
{
    TempWorkDir dir;
    QFile file(dir.filePath("rec"));
    BackgroundFileSync sync;
    // The file was never opened, so start fails. request() and finish() then do nothing and no
    // sync is counted.
    QVERIFY(!sync.start(file));
    QVERIFY(!sync.isRunning());
    sync.request();
    QVERIFY(!sync.finish());
    QCOMPARE(sync.syncCount(), 0);
}

void TestBackgroundFileSync::syncerIsReusableForTheNextFile()
{
    TempWorkDir dir;
    BackgroundFileSync sync;
    // Each pass expects counts of 1 and then 2, so every start begins counting again from zero.
    for (const char* name : {"first", "second"}) {
        QFile file(dir.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        QVERIFY(sync.start(file));
        // A second start while the syncer is already running is refused.
        QVERIFY(!sync.start(file));
        file.write(name);
        sync.request();
        QTRY_COMPARE(sync.syncCount(), 1);
        QVERIFY(sync.finish());
        QCOMPARE(sync.syncCount(), 2);
    }
}

// A recording may close on the GUI thread: its last sync goes to the worker, which the disk may
// hold for seconds, while the closing returns at once; the program's end waits for it.
void TestBackgroundFileSync::handedOffLastSyncHoldsNoCaller()
{
    TempWorkDir dir;
    QFile file(dir.filePath("rec"));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    QSemaphore diskMayAnswer;
    std::atomic<int> syncs{0};
    // The sync function blocks on the semaphore until the test releases it, which acts as a disk
    // that is slow to answer. It also counts its own calls.
    BackgroundFileSync sync(BackgroundFileSync::DefaultIntervalMs, [&](int fd) {
        diskMayAnswer.acquire();
        ++syncs;
        return ::fdatasync(fd) == 0;
    });
    QVERIFY(sync.start(file));
    QCOMPARE(file.write("whole recording"), qint64(15));
    // The QFile is closed before handOff(), yet the sync still runs once later, so the handed-off
    // sync does not rely on the caller's open QFile.
    file.close();

    QElapsedTimer call;
    call.start();
    QVERIFY(sync.handOff());
    QVERIFY(!sync.isRunning());
    QVERIFY(!sync.handOff());
    // handOff() must return within 100 ms even though its sync stays blocked. After that the
    // syncer is no longer running, so a second handOff() returns false.
    QVERIFY2(call.elapsed() < 100, qPrintable(QString::number(call.elapsed())));
    // What was written is in the file before any sync.
    QFile written(dir.filePath("rec"));
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(written.readAll(), QByteArray("whole recording"));

    std::atomic<bool> waited{false};
    QThread* end = QThread::create([&waited] {
        BackgroundFileSync::waitForHandedOff();
        waited = true;
    });
    end->start();
    // After 100 ms the waiting thread is still blocked and no sync has run, because the semaphore
    // is still held.
    QTest::qWait(100);
    QVERIFY(!waited.load());
    QCOMPARE(syncs.load(), 0);
    diskMayAnswer.release();
    // Releasing the semaphore lets the blocked sync finish, and that in turn ends
    // waitForHandedOff(). The thread gets up to 10 s.
    QVERIFY(end->wait(10000));
    delete end;
    QVERIFY(waited.load());
    QCOMPARE(syncs.load(), 1);
    QCOMPARE(sync.syncCount(), 1);
}

QTEST_GUILESS_MAIN(TestBackgroundFileSync)
#include "tst_backgroundfilesync.moc"

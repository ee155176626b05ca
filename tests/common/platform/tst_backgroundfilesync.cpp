#include "common/platform/BackgroundFileSync.h"
#include "support/TempWorkDir.h"

#include <QFile>
#include <QtTest>

class TestBackgroundFileSync : public QObject
{
    Q_OBJECT

private slots:
    void requestsWithinTheIntervalShareOneSync();
    void finishSyncsOnceMoreAndWaits();
    void closedFileIsRefused();
    void syncerIsReusableForTheNextFile();
};

void TestBackgroundFileSync::requestsWithinTheIntervalShareOneSync()
{
    TempWorkDir dir;
    QFile file(dir.filePath("rec"));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    // An interval no test outlasts: every request after the first sync waits for finish().
    BackgroundFileSync sync(3600 * 1000);
    QVERIFY(sync.start(file));
    for (int i = 0; i < 50; ++i) {
        file.write("batch");
        sync.request();
    }
    QTRY_COMPARE(sync.syncCount(), 1);
    for (int i = 0; i < 50; ++i)
        sync.request();
    QVERIFY(sync.finish());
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
    QCOMPARE(sync.syncCount(), 1);
    // The original descriptor is untouched by the duplicate's closing.
    QCOMPARE(file.write("more"), qint64(4));
    QVERIFY(!sync.finish());
}

void TestBackgroundFileSync::closedFileIsRefused()
{
    TempWorkDir dir;
    QFile file(dir.filePath("rec"));
    BackgroundFileSync sync;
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
    for (const char* name : {"first", "second"}) {
        QFile file(dir.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        QVERIFY(sync.start(file));
        QVERIFY(!sync.start(file));
        file.write(name);
        sync.request();
        QTRY_COMPARE(sync.syncCount(), 1);
        QVERIFY(sync.finish());
        QCOMPARE(sync.syncCount(), 2);
    }
}

QTEST_GUILESS_MAIN(TestBackgroundFileSync)
#include "tst_backgroundfilesync.moc"

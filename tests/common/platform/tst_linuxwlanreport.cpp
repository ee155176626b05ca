#include "common/platform/LinuxWlanReport.h"
#include "support/TempWorkDir.h"

#include <QElapsedTimer>
#include <QThread>
#include <QtTest>

#include <atomic>

class TestLinuxWlanReport : public QObject
{
    Q_OBJECT

private slots:
    void readsTheKernelTable();
    void missingTableAndNoQueryIsNoReport();
    void queryRunsWithArgumentsNotThroughAShell();
    void hangingQueryIsCutAtTheTimeLimit();
    void cancelEndsAHangingQueryAtOnce();
    void failingOrUnknownQueryAddsNothing();
};

namespace {

const QByteArray Table = "Inter-| sta-|   Quality        |   Discarded packets               | Missed | WE\n"
                         " face | tus | link level noise |  nwid  crypt   frag  retry   misc | beacon | 22\n"
                         "wlan0: 0000   54.  -56.  -256        0      0      0      0     12        0\n";

} // namespace

void TestLinuxWlanReport::readsTheKernelTable()
{
    TempWorkDir dir;
    QVERIFY(dir.write(QStringLiteral("wireless"), Table));
    LinuxWlanReport report(dir.filePath(QStringLiteral("wireless")));
    QString text;
    QVERIFY(report.read(&text));
    QCOMPARE(text.toUtf8(), Table);
}

void TestLinuxWlanReport::missingTableAndNoQueryIsNoReport()
{
    TempWorkDir dir;
    LinuxWlanReport report(dir.filePath(QStringLiteral("absent")));
    QString text = QStringLiteral("stale");
    QVERIFY(!report.read(&text));
    QVERIFY(text.isEmpty());
}

void TestLinuxWlanReport::queryRunsWithArgumentsNotThroughAShell()
{
    TempWorkDir dir;
    QVERIFY(dir.write(QStringLiteral("wireless"), Table));
    LinuxWlanReport report(dir.filePath(QStringLiteral("wireless")));
    // Shell syntax in an argument stays a plain word.
    report.setQuery(QStringLiteral("echo"), {QStringLiteral("ssid"), QStringLiteral("$(touch pwned); x")});
    QString text;
    QVERIFY(report.read(&text));
    QVERIFY(text.startsWith(QString::fromUtf8(Table)));
    QVERIFY(text.endsWith(QStringLiteral("ssid $(touch pwned); x\n")));
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("pwned"))));
}

void TestLinuxWlanReport::hangingQueryIsCutAtTheTimeLimit()
{
    TempWorkDir dir;
    LinuxWlanReport report(dir.filePath(QStringLiteral("absent")));
    report.setQuery(QStringLiteral("sleep"), {QStringLiteral("30")});
    report.setTimeLimitMs(200);
    QElapsedTimer since;
    since.start();
    QString text;
    QVERIFY(!report.read(&text));
    QVERIFY(since.elapsed() < 5000);
}

// A program that closes does not wait for a query still running on a worker.
void TestLinuxWlanReport::cancelEndsAHangingQueryAtOnce()
{
    TempWorkDir dir;
    LinuxWlanReport report(dir.filePath(QStringLiteral("absent")));
    report.setQuery(QStringLiteral("sleep"), {QStringLiteral("30")});
    std::atomic<bool> read{true};
    QElapsedTimer since;
    QThread* worker = QThread::create([&] {
        QString text;
        read = report.read(&text);
    });
    worker->start();
    QTest::qWait(300);
    QVERIFY(worker->isRunning());
    since.start();
    report.cancel();
    QVERIFY(worker->wait(2000));
    delete worker;
    QVERIFY2(since.elapsed() < 1000, qPrintable(QString::number(since.elapsed())));
    QVERIFY(!read.load());
    // Every later read fails at once too.
    QString text;
    QVERIFY(!report.read(&text));
}

void TestLinuxWlanReport::failingOrUnknownQueryAddsNothing()
{
    TempWorkDir dir;
    QVERIFY(dir.write(QStringLiteral("wireless"), Table));
    LinuxWlanReport report(dir.filePath(QStringLiteral("wireless")));
    report.setQuery(QStringLiteral("false"), {});
    QString text;
    QVERIFY(report.read(&text));
    QCOMPARE(text.toUtf8(), Table);
    report.setQuery(QStringLiteral("no-such-wlan-program-here"), {});
    QVERIFY(report.read(&text));
    QCOMPARE(text.toUtf8(), Table);
}

QTEST_GUILESS_MAIN(TestLinuxWlanReport)
#include "tst_linuxwlanreport.moc"

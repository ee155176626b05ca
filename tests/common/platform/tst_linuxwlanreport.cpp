#include "common/platform/LinuxChildReaper.h"
#include "common/platform/LinuxWlanReport.h"
#include "support/TempWorkDir.h"

#include <QElapsedTimer>
#include <QMutex>
#include <QThread>
#include <QtTest>

#include <atomic>
#include <memory>

#include <cerrno>
#include <csignal>
#include <sys/wait.h>

class TestLinuxWlanReport : public QObject
{
    Q_OBJECT

private slots:
    void readsTheKernelTable();
    void missingTableAndNoQueryIsNoReport();
    void queryRunsWithArgumentsNotThroughAShell();
    void hangingQueryIsCutAtTheTimeLimit();
    void cancelEndsAHangingQueryAtOnce();
    void cancelReturnsWhenTheKilledQueryCannotBeCollected();
    void killedQueryIsCollectedByALaterQuery();
    void signalDuringALookIsNoHang_data();
    void signalDuringALookIsNoHang();
    void failingOrUnknownQueryAddsNothing();
};

namespace {

const QByteArray Table = "Inter-| sta-|   Quality        |   Discarded packets               | Missed | WE\n"
                         " face | tus | link level noise |  nwid  crypt   frag  retry   misc | beacon | 22\n"
                         "wlan0: 0000   54.  -56.  -256        0      0      0      0     12        0\n";

// A query that lets go of its output at once and then runs on: the report looks at the child
// while it still runs.
const QString Shell = QStringLiteral("sh");
QStringList quietThen(const QString& script)
{
    return {QStringLiteral("-c"), QStringLiteral("exec >&- 2>&-; ") + script};
}

// The system's reaper with what a test holds back: a child that never goes while held (a query
// stuck in the kernel ignores SIGKILL until its call returns), and looks a signal breaks.
class HeldReaper : public ChildReaper
{
public:
    void setHeld(bool held) { m_Held = held; }
    // The next `count` looks are broken before they reach the system.
    void breakLooks(int count) { m_Breaks = count; }
    // Every look that finds the child running reports a break instead.
    void breakLooksWhileRunning() { m_BreakWhileRunning = true; }

    State look(pid_t child, int* status) override
    {
        ++m_Looks;
        if (m_Held)
            return State::Running;
        if (m_Breaks > 0) {
            --m_Breaks;
            ++m_Broken;
            return State::Interrupted;
        }
        const State state = m_System.look(child, status);
        if (state == State::Running && m_BreakWhileRunning) {
            ++m_Broken;
            return State::Interrupted;
        }
        if (state == State::Ended) {
            QMutexLocker hold(&m_Lock);
            m_Collected.append(child);
        }
        return state;
    }
    void kill(pid_t child) override
    {
        {
            QMutexLocker hold(&m_Lock);
            m_Killed.append(child);
        }
        m_System.kill(child);
    }

    int looks() const { return m_Looks; }
    int broken() const { return m_Broken; }
    QVector<pid_t> killed() const
    {
        QMutexLocker hold(&m_Lock);
        return m_Killed;
    }
    QVector<pid_t> collected() const
    {
        QMutexLocker hold(&m_Lock);
        return m_Collected;
    }

private:
    LinuxChildReaper m_System;
    std::atomic<bool> m_Held{false};
    std::atomic<int> m_Breaks{0};
    std::atomic<bool> m_BreakWhileRunning{false};
    std::atomic<int> m_Looks{0};
    std::atomic<int> m_Broken{0};
    mutable QMutex m_Lock;
    QVector<pid_t> m_Killed;
    QVector<pid_t> m_Collected;
};

// The test collects a child the report left behind: true when SIGKILL ended it.
bool collectKilledChild(pid_t child)
{
    int status = 0;
    pid_t ended = 0;
    while ((ended = ::waitpid(child, &status, 0)) < 0 && errno == EINTR) {
    }
    return ended == child && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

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

// A wedged wireless driver keeps the killed query from going: neither the worker nor the
// program's end waits for it.
void TestLinuxWlanReport::cancelReturnsWhenTheKilledQueryCannotBeCollected()
{
    TempWorkDir dir;
    auto reaper = std::make_shared<HeldReaper>();
    reaper->setHeld(true);
    auto report = std::make_unique<LinuxWlanReport>(dir.filePath(QStringLiteral("absent")), reaper);
    report->setQuery(Shell, quietThen(QStringLiteral("exec sleep 30")));
    std::atomic<bool> read{true};
    QThread* worker = QThread::create([&] {
        QString text;
        read = report->read(&text);
    });
    worker->start();
    QTRY_VERIFY_WITH_TIMEOUT(reaper->looks() > 0, 20000);

    QElapsedTimer since;
    since.start();
    report->cancel();
    QVERIFY(worker->wait(10000));
    delete worker;
    QVERIFY2(since.elapsed() < 1000, qPrintable(QString::number(since.elapsed())));
    QVERIFY(!read.load());
    QCOMPARE(reaper->killed().size(), 1);
    since.restart();
    report.reset();
    QVERIFY2(since.elapsed() < 1000, qPrintable(QString::number(since.elapsed())));
    QVERIFY(collectKilledChild(reaper->killed().constFirst()));
}

void TestLinuxWlanReport::killedQueryIsCollectedByALaterQuery()
{
    TempWorkDir dir;
    auto reaper = std::make_shared<HeldReaper>();
    reaper->setHeld(true);
    LinuxWlanReport report(dir.filePath(QStringLiteral("absent")), reaper);
    report.setQuery(Shell, quietThen(QStringLiteral("exec sleep 30")));
    report.setTimeLimitMs(200);
    QString text;
    QVERIFY(!report.read(&text));
    QCOMPARE(reaper->killed().size(), 1);
    const pid_t stuck = reaper->killed().constFirst();
    QVERIFY(reaper->collected().isEmpty());

    // The driver's call has returned: the next query collects the killed one.
    reaper->setHeld(false);
    report.setQuery(QStringLiteral("echo"), {QStringLiteral("linked")});
    QVERIFY(report.read(&text));
    QCOMPARE(text, QStringLiteral("linked\n"));
    QVERIFY(reaper->collected().contains(stuck));
    QCOMPARE(reaper->killed().size(), 1);
}

void TestLinuxWlanReport::signalDuringALookIsNoHang_data()
{
    QTest::addColumn<int>("breaks");
    QTest::addColumn<bool>("whileRunning");
    QTest::newRow("the first look") << 1 << false;
    QTest::newRow("twenty looks in a row") << 20 << false;
    QTest::newRow("every look while it runs") << 0 << true;
}

// A signal that comes to the worker while it looks at a healthy query must not kill it.
void TestLinuxWlanReport::signalDuringALookIsNoHang()
{
    QFETCH(int, breaks);
    QFETCH(bool, whileRunning);
    TempWorkDir dir;
    auto reaper = std::make_shared<HeldReaper>();
    reaper->breakLooks(breaks);
    if (whileRunning)
        reaper->breakLooksWhileRunning();
    LinuxWlanReport report(dir.filePath(QStringLiteral("absent")), reaper);
    report.setQuery(Shell, {QStringLiteral("-c"), QStringLiteral("echo linked; exec >&- 2>&-; sleep 0.3")});
    QString text;
    QVERIFY(report.read(&text));
    QCOMPARE(text, QStringLiteral("linked\n"));
    QVERIFY(reaper->broken() > 0);
    QVERIFY(reaper->killed().isEmpty());
    QCOMPARE(reaper->collected().size(), 1);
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

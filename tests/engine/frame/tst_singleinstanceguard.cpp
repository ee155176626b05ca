#include "engine/frame/SingleInstanceGuard.h"
#include "support/TempWorkDir.h"

#include <QElapsedTimer>
#include <QFile>
#include <QLockFile>
#include <QtTest>

class TestSingleInstanceGuard : public QObject
{
    Q_OBJECT

private slots:
    void firstInstanceGetsTheLock();
    void lockHeldElsewhereIsRefusedAfterTheWait();
    void lockFreedDuringTheWaitIsTaken();
    void lockOfAVanishedProcessIsTakenOver();
    void longRunningHolderKeepsTheLock();
};

void TestSingleInstanceGuard::firstInstanceGetsTheLock()
{
    TempWorkDir dir;
    SingleInstanceGuard guard;
    QVERIFY(guard.acquire(0));
    QVERIFY(QFile::exists(dir.filePath(QStringLiteral("sennovara.lock"))));
}

void TestSingleInstanceGuard::lockHeldElsewhereIsRefusedAfterTheWait()
{
    TempWorkDir dir;
    SingleInstanceGuard first;
    QVERIFY(first.acquire(0));
    SingleInstanceGuard second;
    QElapsedTimer clock;
    clock.start();
    QVERIFY(!second.acquire(300));
    QVERIFY(clock.elapsed() >= 250);
}

void TestSingleInstanceGuard::lockFreedDuringTheWaitIsTaken()
{
    // A client started by the console gets the lock as soon as the console exits.
    TempWorkDir dir;
    auto console = std::make_unique<QLockFile>(QStringLiteral("sennovara.lock"));
    QVERIFY(console->tryLock(0));
    QTimer::singleShot(100, [&console]() { console.reset(); });
    SingleInstanceGuard client;
    QElapsedTimer clock;
    clock.start();
    // The timer above needs the event loop, so the wait is polled in short steps.
    bool got = false;
    while (!got && clock.elapsed() < 5000) {
        got = client.acquire(10);
        QCoreApplication::processEvents();
    }
    QVERIFY(got);
}

void TestSingleInstanceGuard::lockOfAVanishedProcessIsTakenOver()
{
    TempWorkDir dir;
    // A lock file left by a process that no longer exists (the pid of a finished child).
    QProcess child;
    child.start(QStringLiteral("true"), QStringList());
    QVERIFY(child.waitForStarted(5000));
    const qint64 pid = child.processId();
    QVERIFY(child.waitForFinished(5000));
    QVERIFY(dir.write(QStringLiteral("sennovara.lock"),
                      QByteArray::number(pid) + "\nsennovara\n" + QSysInfo::machineHostName().toUtf8() + "\n"));
    SingleInstanceGuard guard;
    QVERIFY(guard.acquire(0));
}

void TestSingleInstanceGuard::longRunningHolderKeepsTheLock()
{
    // A console that has run for an hour still holds the lock; its age alone does not free it.
    TempWorkDir dir;
    SingleInstanceGuard first;
    QVERIFY(first.acquire(0));
    QFile lockFile(dir.filePath(QStringLiteral("sennovara.lock")));
    QVERIFY(lockFile.open(QIODevice::ReadWrite));
    QVERIFY(lockFile.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
    lockFile.close();
    SingleInstanceGuard second;
    QVERIFY(!second.acquire(50));
}

QTEST_GUILESS_MAIN(TestSingleInstanceGuard)
#include "tst_singleinstanceguard.moc"

#include "support/TempWorkDir.h"

#include <QElapsedTimer>
#include <QLockFile>
#include <QProcess>
#include <QtTest>

// The chat client's start-up, run as the built program.
class TestClientMain : public QObject
{
    Q_OBJECT

private slots:
    void secondProgramExitsWithOne();
};

void TestClientMain::secondProgramExitsWithOne()
{
    TempWorkDir dir;
    QLockFile running(QStringLiteral("sennovara.lock"));
    QVERIFY(running.tryLock(0));

    QProcess program;
    program.setWorkingDirectory(dir.path());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program.setProcessEnvironment(env);
    QElapsedTimer clock;
    clock.start();
    program.start(QStringLiteral(SENNOVARA_CLIENT_EXE), QStringList());
    QVERIFY(program.waitForStarted(10000));
    QVERIFY(program.waitForFinished(60000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 1);
    // It waited for the lock before giving up.
    QVERIFY2(clock.elapsed() >= 4900, qPrintable(QString::number(clock.elapsed())));
    QVERIFY(program.readAllStandardError().contains("Launch error: An instance of the application is already running!"));
}

QTEST_GUILESS_MAIN(TestClientMain)
#include "tst_main.moc"

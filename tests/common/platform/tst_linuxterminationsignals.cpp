/*
 * Tests LinuxTerminationSignals, which turns SIGINT, SIGTERM and SIGHUP into a
 * terminationRequested Qt signal carrying the signal number. In-process tests raise a signal and
 * watch it with QSignalSpy. They also check that only one installed object may listen at a time,
 * and that the action in place before install returns on destruction. End-to-end tests restart
 * this same executable with an environment variable set. main sends that run to runChild, which
 * prints its progress on stdout so the parent can send a real signal and read the sequence back.
 */
#include "common/platform/LinuxTerminationSignals.h"
#include "common/services/CLogger.h"
#include "support/TempWorkDir.h"

#include <QProcess>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

#include <csignal>
#include <cstdio>
#include <sys/types.h>
#include <unistd.h>

namespace {

// Run as a child of the test: what a program's main() does with the class, so that a real
// signal from outside can end a real process.
const char* const ChildMode = "SENNOVARA_TERMINATION_CHILD";

// The child quits its event loop on the first request and prints "closed" once exec returns, so a
// normal close prints ready, received N and closed in that order. In "twice" mode the slot raises
// SIGTERM itself, and the parent expects the process to end there with SecondSignalStatusBase plus
// SIGTERM.
int runChild(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QByteArray mode = qgetenv(ChildMode);
    CLogger logger;
    // The relative "logs" path lands under the working directory, which the parent sets to a
    // temporary directory and reads back afterwards.
    logger.Open(QStringLiteral("logs"), QStringLiteral("child.log"), 15);
    LinuxTerminationSignals termination;
    // Exit code 3 marks a failed install, apart from the codes the parent expects.
    if (!termination.install())
        return 3;
    termination.setLogger(&logger);
    QObject::connect(&termination, &TerminationSignals::terminationRequested, &app, [&](int signalNumber) {
        // Each print is flushed because the parent reads the pipe while the child runs; buffered
        // text would be lost if the process ends at once.
        std::printf("received %d\n", signalNumber);
        std::fflush(stdout);
        if (mode == "twice") {
            // The program is closing when the next one comes.
            ::raise(SIGTERM);
            std::printf("still running\n");
            std::fflush(stdout);
        }
        app.quit();
    });
    std::printf("ready\n");
    std::fflush(stdout);
    const int status = app.exec();
    std::printf("closed\n");
    std::fflush(stdout);
    return status;
}

// Polls stdout in 100 ms steps for up to 20 seconds, adding to *seen so that earlier text stays
// available for later comparison and error messages. Returns whether the whole line with its
// newline was seen.
bool waitForLine(QProcess& process, const QByteArray& line, QByteArray* seen)
{
    QElapsedTimer clock;
    clock.start();
    while (!seen->contains(line + "\n") && clock.elapsed() < 20000) {
        process.waitForReadyRead(100);
        *seen += process.readAllStandardOutput();
    }
    return seen->contains(line + "\n");
}

} // namespace

class TestLinuxTerminationSignals : public QObject
{
    Q_OBJECT

private slots:
    void signalBecomesOneQtSignal_data();
    void signalBecomesOneQtSignal();
    void onlyOneMayListen();
    void earlierHandlerComesBack();
    void firstSignalClosesTheProgram_data();
    void firstSignalClosesTheProgram();
    void secondSignalEndsTheProcessAtOnce_data();
    void secondSignalEndsTheProcessAtOnce();

private:
    QString m_Program;
};

void TestLinuxTerminationSignals::signalBecomesOneQtSignal_data()
{
    QTest::addColumn<int>("signalNumber");
    QTest::newRow("SIGINT") << int(SIGINT);
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGHUP") << int(SIGHUP);
}

void TestLinuxTerminationSignals::signalBecomesOneQtSignal()
{
    QFETCH(int, signalNumber);
    LinuxTerminationSignals termination;
    QVERIFY(termination.install());
    QSignalSpy spy(&termination, &TerminationSignals::terminationRequested);
    QVERIFY(::raise(signalNumber) == 0);
    QTRY_COMPARE(spy.count(), 1);
    // The single emission carries the number of the raised signal.
    QCOMPARE(spy.first().first().toInt(), signalNumber);
}

void TestLinuxTerminationSignals::onlyOneMayListen()
{
    LinuxTerminationSignals first;
    QVERIFY(first.install());
    LinuxTerminationSignals second;
    // While one object is installed, a second install fails, and so does installing the first
    // again.
    QVERIFY(!second.install());
    QVERIFY(!first.install());
}

void TestLinuxTerminationSignals::earlierHandlerComesBack()
{
    struct sigaction ignore = {};
    ignore.sa_handler = SIG_IGN;
    struct sigaction before = {};
    // Setting SIGHUP to ignored gives a known earlier action; before keeps the runner's own action
    // so it can be restored at the end.
    QCOMPARE(::sigaction(SIGHUP, &ignore, &before), 0);
    {
        LinuxTerminationSignals termination;
        QVERIFY(termination.install());
        struct sigaction during = {};
        QCOMPARE(::sigaction(SIGHUP, nullptr, &during), 0);
        // While the object is installed, SIGHUP is no longer ignored.
        QVERIFY(during.sa_handler != SIG_IGN);
    }
    struct sigaction after = {};
    // Restoring the runner's action also reads the current one, which must be ignored again after
    // destruction.
    QCOMPARE(::sigaction(SIGHUP, &before, &after), 0);
    QVERIFY(after.sa_handler == SIG_IGN);
}

void TestLinuxTerminationSignals::firstSignalClosesTheProgram_data()
{
    // The same three signals drive the child-process tests.
    signalBecomesOneQtSignal_data();
}

void TestLinuxTerminationSignals::firstSignalClosesTheProgram()
{
    QFETCH(int, signalNumber);
    TempWorkDir dir;
    QProcess child;
    child.setWorkingDirectory(dir.path());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(ChildMode), QStringLiteral("once"));
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), QStringList());
    QVERIFY(child.waitForStarted(10000));
    QByteArray out;
    QVERIFY2(waitForLine(child, "ready", &out), out.constData());
    // Sent only after "ready", once the handler is installed; earlier, the default action would
    // end the child.
    QCOMPARE(::kill(pid_t(child.processId()), signalNumber), 0);
    QVERIFY(child.waitForFinished(20000));
    out += child.readAllStandardOutput();
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QCOMPARE(child.exitCode(), 0);
    // Exactly these three lines: the loop ended through quit and main returned normally.
    QCOMPARE(out, QByteArray("ready\nreceived ") + QByteArray::number(signalNumber) + "\nclosed\n");
    const QByteArray log = dir.read("logs/child.log");
    // The log line must name the signal as signalName gives it.
    const QByteArray line = QByteArray("Получен сигнал ") + LinuxTerminationSignals::signalName(signalNumber)
                            + ", закрытие программы\n";
    QVERIFY2(log.contains(line), log.constData());
}

void TestLinuxTerminationSignals::secondSignalEndsTheProcessAtOnce_data()
{
    signalBecomesOneQtSignal_data();
}

void TestLinuxTerminationSignals::secondSignalEndsTheProcessAtOnce()
{
    QFETCH(int, signalNumber);
    TempWorkDir dir;
    QProcess child;
    child.setWorkingDirectory(dir.path());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(ChildMode), QStringLiteral("twice"));
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), QStringList());
    QVERIFY(child.waitForStarted(10000));
    QByteArray out;
    QVERIFY2(waitForLine(child, "ready", &out), out.constData());
    QCOMPARE(::kill(pid_t(child.processId()), signalNumber), 0);
    QVERIFY(child.waitForFinished(20000));
    out += child.readAllStandardOutput();
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    // The second signal, SIGTERM raised inside the slot, sets the status whatever the first one
    // was.
    QCOMPARE(child.exitCode(), LinuxTerminationSignals::SecondSignalStatusBase + SIGTERM);
    // Neither "still running" nor "closed" appears: the process ended inside raise.
    QCOMPARE(out, QByteArray("ready\nreceived ") + QByteArray::number(signalNumber) + "\n");
}

int main(int argc, char* argv[])
{
    // Only a child run has the variable set; the parent runs the tests.
    if (qEnvironmentVariableIsSet(ChildMode))
        return runChild(argc, argv);
    QCoreApplication app(argc, argv);
    TestLinuxTerminationSignals test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_linuxterminationsignals.moc"

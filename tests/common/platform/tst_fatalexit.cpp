/*
 * Checks FatalExit. With a handler set, Fail passes the title and text to it and returns to the
 * caller. With no handler, Fail ends the process with ExitStatus, which must be non-zero. The
 * default path runs in a forked child so that the test process survives.
 */
#include "common/platform/FatalExit.h"

#include <QtTest>

#include <sys/wait.h>
#include <unistd.h>

class TestFatalExit : public QObject
{
    Q_OBJECT

private slots:
    // Clearing the handler restores the default, which ends the process.
    void cleanup() { FatalExit::SetHandler({}); }

    void handlerReceivesTheMessageAndFailReturns();
    void defaultEndsTheProcessWithFailureStatus();
};

void TestFatalExit::handlerReceivesTheMessageAndFailReturns()
{
    QStringList seen;
    FatalExit::SetHandler([&seen](const QString& title, const QString& text) { seen << title << text; });
    FatalExit::Fail(QStringLiteral("Critical error!"), QStringLiteral("QZDKTV.dll is not found!!!"));
    QCOMPARE(seen, (QStringList{"Critical error!", "QZDKTV.dll is not found!!!"}));
}

void TestFatalExit::defaultEndsTheProcessWithFailureStatus()
{
    const pid_t child = fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        FatalExit::Fail(QStringLiteral("Critical error!"), QStringLiteral("BAlert.dll is not found!!!"));
        // Status 0 differs from ExitStatus, so a Fail that returned is caught.
        _exit(0); // not reached when Fail ends the process
    }
    int status = 0;
    QCOMPARE(waitpid(child, &status, 0), child);
    // The child must leave through a normal exit, not by a signal.
    QVERIFY(WIFEXITED(status));
    QCOMPARE(WEXITSTATUS(status), FatalExit::ExitStatus);
    QVERIFY(FatalExit::ExitStatus != 0);
}

QTEST_GUILESS_MAIN(TestFatalExit)
#include "tst_fatalexit.moc"

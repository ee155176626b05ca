/*
 * Checks that CriticalMessage::Show passes its title and text to an installed handler. With the
 * handler reset, Show instead writes one Qt critical message made of the title, ": " and the text.
 * FatalExit::Fail sends its message through the same handler, and that case runs in a forked
 * child. cleanup resets the handler after each test so that no handler carries over into the next
 * one.
 */
#include "common/platform/CriticalMessage.h"
#include "common/platform/FatalExit.h"

#include <QtTest>

#include <sys/wait.h>
#include <unistd.h>

namespace {

// Set only while the default-output test runs. capture records only critical messages, and only
// while this is non-null.
QStringList* g_Seen = nullptr;

void capture(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (g_Seen && type == QtCriticalMsg)
        g_Seen->append(message);
}

} // namespace

class TestCriticalMessage : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { CriticalMessage::SetHandler({}); }

    void handlerReceivesTheMessageAndShowReturns()
    {
        QStringList seen;
        CriticalMessage::SetHandler([&seen](const QString& title, const QString& text) { seen << title << text; });
        CriticalMessage::Show(QStringLiteral("Critical error!"), QStringLiteral("Some function(s) in BAlert.dll is not found!!!"));
        QCOMPARE(seen, (QStringList{"Critical error!", "Some function(s) in BAlert.dll is not found!!!"}));
    }

    void defaultWritesTheMessageAsCritical()
    {
        QStringList seen;
        g_Seen = &seen;
        // The previous handler is put back before the comparison, so a failing QCOMPARE cannot
        // leave capture installed.
        const QtMessageHandler previous = qInstallMessageHandler(&capture);
        CriticalMessage::Show(QStringLiteral("Critical error!"), QStringLiteral("text"));
        qInstallMessageHandler(previous);
        g_Seen = nullptr;
        QCOMPARE(seen, QStringList{"Critical error!: text"});
    }

    void fatalExitShowsItsMessageTheSameWay()
    {
        // Fail is expected to end the process, so it runs in a child. The child's handler exits
        // with 42 when both strings match and 43 otherwise. If Fail ever returned, the child would
        // exit with 0.
        const pid_t child = fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            CriticalMessage::SetHandler([](const QString& title, const QString& text) {
                _exit(title == QLatin1String("Critical error!") && text == QLatin1String("BAlert.dll is not found!!!") ? 42 : 43);
            });
            FatalExit::Fail(QStringLiteral("Critical error!"), QStringLiteral("BAlert.dll is not found!!!"));
            _exit(0);
        }
        int status = 0;
        QCOMPARE(waitpid(child, &status, 0), child);
        QVERIFY(WIFEXITED(status));
        // Exit status 42 proves the handler ran inside Fail with both strings unchanged.
        QCOMPARE(WEXITSTATUS(status), 42);
    }
};

QTEST_GUILESS_MAIN(TestCriticalMessage)
#include "tst_criticalmessage.moc"

/*
 * Drives the EEG-connection state tick by tick through a fake host and a recording screen, and
 * checks when the connection is requested, which dialogs appear and which state is asked for next.
 * The host's m_Connection sets what the fake connection answers. m_ConnectCalls, m_DialogHistory
 * and m_DialogText record what the state did. Each case sets requestedState before its first tick.
 */
#include "engine/screen/MainWindowProceedAbstract.h"
#include "engine/states/MainTimerStateConnectEeg.h"
#include "support/engine/FakeScreenHost.h"
#include "support/engine/RecordingScreen.h"

#include <QtTest>

class tst_MainTimerStateConnectEeg : public QObject
{
    Q_OBJECT

private slots:
    void connectsOnceAfterThreeIdleTicks_data();
    void connectsOnceAfterThreeIdleTicks();
    void waitsForTheAnswerWithTheDialogShown();
};

// Three outcomes: connected with matrix rows goes to the countdown, connected with zero rows goes
// straight to flashing, and a failure goes to the error state with its message left as the dialog
// text.
void tst_MainTimerStateConnectEeg::connectsOnceAfterThreeIdleTicks_data()
{
    QTest::addColumn<bool>("connects");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("next");
    QTest::addColumn<QString>("dialog");
    QTest::newRow("connected") << true << 2 << int(STATE_WAIT_DIALOG) << QString();
    QTest::newRow("connected, no matrix") << true << 0 << int(STATE_BLINK) << QString();
    QTest::newRow("failed") << false << 2 << int(STATE_SHOW_ERROR) << QStringLiteral("ЭЭГ недоступно!");
}

void tst_MainTimerStateConnectEeg::connectsOnceAfterThreeIdleTicks()
{
    QFETCH(bool, connects);
    QFETCH(int, rows);
    QFETCH(int, next);
    QFETCH(QString, dialog);
    FakeScreenHost host;
    host.m_Connection = connects ? ScreenHost::EegConnection::Connected : ScreenHost::EegConnection::Failed;
    RecordingScreen screen(&host, WINDOW_START, rows, 2, 2);
    screen.requestedState = STATE_CONNECT_EEG;
    // Three ticks after the request pass with neither a connection attempt nor a dialog.
    host.runTicks(screen, 3);
    QCOMPARE(host.m_ConnectCalls, 0);
    QVERIFY(host.m_DialogHistory.isEmpty());
    // The fourth tick asks for the connection exactly once and shows the connecting dialog first;
    // a Connected or Failed answer is handled within that same tick.
    host.tick(screen);
    QCOMPARE(host.m_ConnectCalls, 1);
    QCOMPARE(host.m_DialogHistory.first(), QStringLiteral("Идет подключение к ЭЭГ"));
    QCOMPARE(screen.requestedState, next);
    QCOMPARE(host.m_DialogText, dialog);
    // On failure the message is also stored as the screen's error text, and the next tick enters
    // the error state without changing the dialog.
    if (!connects) {
        QCOMPARE(screen.errorText, dialog);
        host.tick(screen);
        QCOMPARE(screen.currentState, int(STATE_SHOW_ERROR));
        QCOMPARE(host.m_DialogText, dialog);
    }
    QCOMPARE(host.m_ConnectCalls, 1);
}

// The device opens off the GUI thread: until it answers, the state keeps the screen where it
// is, with its dialog, and asks for no second connection.
void tst_MainTimerStateConnectEeg::waitsForTheAnswerWithTheDialogShown()
{
    FakeScreenHost host;
    host.m_Connection = ScreenHost::EegConnection::Connecting;
    RecordingScreen screen(&host, WINDOW_START, 2, 2, 2);
    screen.requestedState = STATE_CONNECT_EEG;
    host.runTicks(screen, 50);
    QCOMPARE(host.m_ConnectCalls, 1);
    QCOMPARE(screen.requestedState, int(STATE_CONNECT_EEG));
    QCOMPARE(host.m_DialogText, QStringLiteral("Идет подключение к ЭЭГ"));
    // Once the answer turns to Connected, a single tick requests the countdown and clears the
    // dialog.
    host.m_Connection = ScreenHost::EegConnection::Connected;
    host.tick(screen);
    QCOMPARE(screen.requestedState, int(STATE_WAIT_DIALOG));
    QCOMPARE(host.m_DialogText, QString());
    QCOMPARE(host.m_ConnectCalls, 1);
}

QTEST_GUILESS_MAIN(tst_MainTimerStateConnectEeg)
#include "tst_maintimerstateconnecteeg.moc"

/*
 * Checks the info-message state's timing for two configured durations: the screen's infoText is
 * shown as a dialog on entry and stays up for that many seconds, after which the dialog is hidden
 * and the pre-flashing state is requested.
 */
#include "engine/screen/MainWindowProceedAbstract.h"
#include "engine/states/MainTimerStateShowInfoMessage.h"
#include "support/engine/FakeScreenHost.h"
#include "support/engine/RecordingScreen.h"

#include <QtTest>

class tst_MainTimerStateShowInfoMessage : public QObject
{
    Q_OBJECT

private slots:
    void showsTextThenPausesBeforeFlashing_data();
    void showsTextThenPausesBeforeFlashing();
};

void tst_MainTimerStateShowInfoMessage::showsTextThenPausesBeforeFlashing_data()
{
    QTest::addColumn<int>("seconds");
    QTest::newRow("default") << 5;
    QTest::newRow("game's long message") << 20;
}

void tst_MainTimerStateShowInfoMessage::showsTextThenPausesBeforeFlashing()
{
    QFETCH(int, seconds);
    // The duration is set through a static setter, so it outlives this case and is put back to the
    // default at the end.
    MainTimerStateShowInfoMessage::setDuration(seconds);
    FakeScreenHost host;
    RecordingScreen screen(&host, WINDOW_MAIN, 2, 4);
    screen.infoText = QStringLiteral("Сообщение отправлено");
    screen.requestedState = STATE_SHOW_INFO_MESSAGE;
    host.tick(screen);
    QCOMPARE(host.m_DialogText, QStringLiteral("Сообщение отправлено"));
    // At 100 ticks a second, 5 s is 500 ticks: the entry tick plus 498 more keep the message, and
    // the 500th requests the next state.
    host.runTicks(screen, seconds * 100 - 2);
    QCOMPARE(screen.requestedState, int(STATE_SHOW_INFO_MESSAGE));
    QVERIFY(host.m_DialogUp);
    host.tick(screen);
    QCOMPARE(screen.requestedState, int(STATE_BEFORE_BLINK));
    QVERIFY(!host.m_DialogUp);
    MainTimerStateShowInfoMessage::setDuration(MainTimerStateShowInfoMessage::DefaultSeconds);
}

QTEST_GUILESS_MAIN(tst_MainTimerStateShowInfoMessage)
#include "tst_maintimerstateshowinfomessage.moc"

/*
 * Checks that the error state shows the screen's error text as a dialog on its first tick, does
 * not reopen it once it is hidden, and keeps the screen in that state until the screen is
 * restarted.
 */
#include "engine/screen/MainWindowProceedAbstract.h"
#include "engine/states/MainTimerStateShowError.h"
#include "support/engine/FakeScreenHost.h"
#include "support/engine/RecordingScreen.h"

#include <QtTest>

class tst_MainTimerStateShowError : public QObject
{
    Q_OBJECT

private slots:
    void showsTheErrorOnceAndHolds();
};

void tst_MainTimerStateShowError::showsTheErrorOnceAndHolds()
{
    FakeScreenHost host;
    RecordingScreen screen(&host, WINDOW_START, 1, 1);
    screen.setErrorText(QStringLiteral("ЭЭГ недоступно!"));
    screen.requestedState = STATE_SHOW_ERROR;
    host.tick(screen);
    QCOMPARE(host.m_DialogText, QStringLiteral("ЭЭГ недоступно!"));
    // After the dialog is closed, a thousand further ticks neither reopen it nor leave the state.
    host.hideDialog();
    host.runTicks(screen, 1000);
    QVERIFY(!host.m_DialogUp);
    QCOMPARE(screen.currentState, int(STATE_SHOW_ERROR));

    // Restarting the screen leaves the error for the countdown.
    screen.restartFlashing();
    host.tick(screen);
    QCOMPARE(screen.currentState, int(STATE_WAIT_DIALOG));
}

QTEST_GUILESS_MAIN(tst_MainTimerStateShowError)
#include "tst_maintimerstateshowerror.moc"

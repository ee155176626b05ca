/*
 * Checks the countdown before flashing: the wait-dialog state counts the scheme's delay down on
 * the host's millisecond clock and shows one "start in N" dialog per second. It then clears the
 * dialog, sends one reset packet and starts one flash run. A zero delay skips the countdown, and
 * the memory game counts from its own start display.
 */
#include "engine/screen/MainWindowProceedAbstract.h"
#include "engine/states/MainTimerStateWaitDialog.h"
#include "support/engine/FakeScreenHost.h"
#include "support/engine/RecordingScreen.h"

#include <QtTest>

class tst_MainTimerStateWaitDialog : public QObject
{
    Q_OBJECT

private slots:
    void countsDownThenFlashes_data();
    void countsDownThenFlashes();
    void noDelayFlashesAtOnce();
    void memoryGameUsesItsStartDisplay();
};

void tst_MainTimerStateWaitDialog::countsDownThenFlashes_data()
{
    QTest::addColumn<qint64>("startMs");
    QTest::addColumn<int>("ticksToFlash");
    // Whole seconds are counted with the milliseconds of both times dropped, so the phase
    // of the start within its second shortens the first step.
    // Counted from the entry tick as the first: 6 s after entry, or 5.01 s.
    QTest::newRow("start on a second") << qint64(1000000) << 601;
    // 1000990 is 10 ms before the 1001 s mark, so the first step takes one tick and the five whole
    // seconds after it take 500, giving 502.
    QTest::newRow("start late in a second") << qint64(1000990) << 502;
    // One second short of 86400000 ms, so the count passes that mark and still takes the full 601
    // ticks.
    QTest::newRow("start just before a day ends") << qint64(86399000) << 601;
}

void tst_MainTimerStateWaitDialog::countsDownThenFlashes()
{
    QFETCH(qint64, startMs);
    QFETCH(int, ticksToFlash);
    FakeScreenHost host;
    // Set one tick early, so that after the entry tick's advance the clock reads startMs.
    host.m_NowMs = startMs - host.m_TickMs;
    RecordingScreen screen(&host, WINDOW_CONTACTS, 2, 2);
    screen.requestedState = STATE_WAIT_DIALOG;
    int ticks = 0;
    // Bounded at 2000 ticks, so a state that never flashes ends the loop instead of hanging it.
    while (screen.currentState != STATE_BLINK && ticks < 2000) {
        host.tick(screen);
        ++ticks;
    }
    // The tick that asks for flashing is followed by the one that enters it.
    QCOMPARE(ticks - 1, ticksToFlash);
    QCOMPARE(host.m_DialogHistory,
             (QStringList{QStringLiteral("СТАРТ ЧЕРЕЗ 6"), QStringLiteral("СТАРТ ЧЕРЕЗ 5"),
                          QStringLiteral("СТАРТ ЧЕРЕЗ 4"), QStringLiteral("СТАРТ ЧЕРЕЗ 3"),
                          QStringLiteral("СТАРТ ЧЕРЕЗ 2"), QStringLiteral("СТАРТ ЧЕРЕЗ 1"), QString()}));
    QCOMPARE(host.m_ResetPackets, 1);
    QCOMPARE(host.m_Flashes.size(), 1);
}

void tst_MainTimerStateWaitDialog::noDelayFlashesAtOnce()
{
    FakeScreenHost host;
    // A zero delay requests flashing on the entry tick itself, with no countdown dialog at all,
    // not even one for zero.
    host.m_Scheme.m_HideDialogDelay = 0;
    RecordingScreen screen(&host, WINDOW_CONTACTS, 2, 2);
    screen.requestedState = STATE_WAIT_DIALOG;
    host.tick(screen);
    QCOMPARE(screen.requestedState, int(STATE_BLINK));
    host.tick(screen);
    QCOMPARE(screen.currentState, int(STATE_BLINK));
    QVERIFY(!host.m_DialogHistory.contains(QStringLiteral("СТАРТ ЧЕРЕЗ 0")));
    QVERIFY(host.m_DialogHistory.filter(QStringLiteral("СТАРТ")).isEmpty());
}

void tst_MainTimerStateWaitDialog::memoryGameUsesItsStartDisplay()
{
    FakeScreenHost host;
    host.m_Scheme.m_MemoryStartDisplay = 2;
    // The 9 s delay is set to show it is ignored: two seconds plus the entering tick fit in the
    // 201 ticks after entry, nine seconds would not.
    host.m_Scheme.m_HideDialogDelay = 9;
    RecordingScreen screen(&host, WINDOW_MEMORY_GAME, 2, 2);
    screen.requestedState = STATE_WAIT_DIALOG;
    host.tick(screen);
    QCOMPARE(host.m_DialogText, QStringLiteral("СТАРТ ЧЕРЕЗ 2"));
    host.runTicks(screen, 201);
    QCOMPARE(screen.currentState, int(STATE_BLINK));
}

QTEST_GUILESS_MAIN(tst_MainTimerStateWaitDialog)
#include "tst_maintimerstatewaitdialog.moc"

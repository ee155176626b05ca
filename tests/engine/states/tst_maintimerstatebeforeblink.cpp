/*
 * Checks how long the pause before flashing lasts on each window and whether entering it darkens
 * the cells: 700 ticks on the keyboards, 3000 on the news feed and 230 on the other windows.
 */
#include "engine/screen/MainWindowProceedAbstract.h"
#include "engine/states/MainTimerStateBeforeBlink.h"
#include "support/engine/FakeScreenHost.h"
#include "support/engine/RecordingScreen.h"

#include <QtTest>

class tst_MainTimerStateBeforeBlink : public QObject
{
    Q_OBJECT

private slots:
    void lengthByWindow_data();
    void lengthByWindow();
};

void tst_MainTimerStateBeforeBlink::lengthByWindow_data()
{
    QTest::addColumn<int>("windowId");
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("darkens");
    // darkens means the entry tick unflashes the cells once; the message history and pause screens
    // leave them as they are.
    QTest::newRow("chat keyboard") << int(WINDOW_CHAT) << 700 << true;
    QTest::newRow("sector keyboard") << int(WINDOW_CHAT_PIE) << 700 << true;
    QTest::newRow("sector keyboard shown again") << int(WINDOW_CHAT_PIE_SHOW) << 700 << true;
    QTest::newRow("news feed") << int(WINDOW_NEWS_FEED) << 3000 << true;
    QTest::newRow("message history") << int(WINDOW_VIEW_MESSAGES) << 230 << false;
    QTest::newRow("pause screen") << int(WINDOW_BLOCKED) << 230 << false;
}

void tst_MainTimerStateBeforeBlink::lengthByWindow()
{
    QFETCH(int, windowId);
    QFETCH(int, length);
    QFETCH(bool, darkens);
    FakeScreenHost host;
    RecordingScreen screen(&host, windowId, 2, 2);
    screen.requestedState = STATE_BEFORE_BLINK;
    host.tick(screen);
    QCOMPARE(MainTimerStateBeforeBlink::length(), length);
    QCOMPARE(host.m_UnflashCalls, darkens ? 1 : 0);
    // After length − 1 more ticks the request is unchanged, and the next tick switches it to
    // STATE_BLINK. The length-th tick after entry therefore ends the pause, for example the 230th
    // on the pause screen.
    host.runTicks(screen, length - 1);
    QCOMPARE(screen.requestedState, int(STATE_BEFORE_BLINK));
    host.tick(screen);
    QCOMPARE(screen.requestedState, int(STATE_BLINK));
}

QTEST_GUILESS_MAIN(tst_MainTimerStateBeforeBlink)
#include "tst_maintimerstatebeforeblink.moc"

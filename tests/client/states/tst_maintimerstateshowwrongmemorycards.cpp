#include "client/states/ClientStatesHost.h"
#include "engine/screen/MainWindowProceedAbstract.h"
#include "support/engine/RecordingScreen.h"

#include <QtTest>

class tst_MainTimerStateShowWrongMemoryCards : public QObject
{
    Q_OBJECT

private slots:
    void turnsCardsBackOnceAfterTheSchemeTime();
};

void tst_MainTimerStateShowWrongMemoryCards::turnsCardsBackOnceAfterTheSchemeTime()
{
    ClientStatesHost host;
    host.m_Scheme.m_MemorySecondCardTime = 2;
    RecordingScreen screen(&host, WINDOW_MEMORY_GAME, 4, 4);
    screen.m_NextState = STATE_SHOW_WRONG_MEMORY_CARDS;
    screen.selectedId = 9;
    screen.requestedState = STATE_SHOW_WRONG_MEMORY_CARDS;
    // The first run ends before the card is turned back, so nothing is selected yet; the second
    // runs 300 ticks further and checks that the turn happened once, with one unmark call and one
    // log record.
    host.runTicks(screen, 199);
    QVERIFY(screen.m_Selected.isEmpty());
    host.runTicks(screen, 300);
    QCOMPARE(screen.m_Selected, QList<int>{9});
    QCOMPARE(host.m_UnmarkCalls, 1);
    QCOMPARE(host.m_Log.count(), 1);
    QCOMPARE(host.m_Log.records().first().values, (QList<int>{0, 9}));
}

QTEST_GUILESS_MAIN(tst_MainTimerStateShowWrongMemoryCards)
#include "tst_maintimerstateshowwrongmemorycards.moc"

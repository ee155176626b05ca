/*
 * Tests the pause screen (window 18) and its two-step unlock. A first unlock choice switches the
 * captions to a confirmation. Cancel goes back to the first step, and a second unlock in a row
 * leaves to the stored return window. Each test builds a fresh BlockedWindowProceed against a fake
 * host and fake services whose QML root is PauseRoot, then reads back the captions, the
 * instruction and the windows the host was asked to open.
 */
#include "client/screens/BlockedWindowProceed.h"
#include "client/screens/FakeClientScreenServices.h"
#include "support/engine/FakeScreenHost.h"

#include <QtTest>

// Stands in for the pause screen's QML root: keeps the captions and the instruction it was given.
class PauseRoot : public QObject
{
    Q_OBJECT
public:
    // Each setter overwrites its field, so after a sequence of choices only the texts from the
    // last step remain.
    QString unlock, cancel, instruction;
    Q_INVOKABLE QVariant setUnlockButtonText(QVariant t)
    {
        unlock = t.toString();
        return {};
    }
    Q_INVOKABLE QVariant setCancelButtonText(QVariant t)
    {
        cancel = t.toString();
        return {};
    }
    Q_INVOKABLE QVariant showTextData(QVariant t)
    {
        instruction = t.toString();
        return {};
    }
};

class TestBlockedWindowProceed : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void matrixIsThreeByThreeWithTwoCells();
    void choicesStepThroughThePause_data();
    void choicesStepThroughThePause();
    void countdownRefusesAChoice();
    void everyShowingStartsAtTheFirstStep();

private:
    FakeScreenHost m_Host;
    FakeClientScreenServices m_Services;
    PauseRoot m_Root;
};

void TestBlockedWindowProceed::init()
{
    // The fakes are rebuilt for every test and every data row, so shown windows and buttons do not
    // carry over. The root pointer must be set again because the services object was replaced.
    m_Host = FakeScreenHost();
    m_Services = FakeClientScreenServices();
    m_Services.m_Root = &m_Root;
}

void TestBlockedWindowProceed::matrixIsThreeByThreeWithTwoCells()
{
    BlockedWindowProceed screen(&m_Host, &m_Services);
    QCOMPARE(screen.windowId, 18);
    QCOMPARE(screen.rows, 3);
    QCOMPARE(screen.cols, 3);
    QCOMPARE(screen.buttonCount, 2);
    QVERIFY(screen.singleCell);
    // A return window of -1 means there is no screen to go back to. The "no screen before" row
    // shows that leaving then opens window 1.
    QCOMPARE(screen.returnWindow, -1);
}

void TestBlockedWindowProceed::choicesStepThroughThePause_data()
{
    QTest::addColumn<QList<int>>("choices");
    QTest::addColumn<int>("returnWindow");
    QTest::addColumn<QList<int>>("shown");
    QTest::addColumn<bool>("confirming");
    // Choices are cell ids: 0 is unlock and 1 is cancel. "shown" lists the windows the host was
    // asked to open, and "confirming" is the expected unlockStep after the last choice.
    QTest::newRow("unlock asks to confirm") << QList<int>{0} << 2 << QList<int>{} << true;
    QTest::newRow("unlock twice leaves") << QList<int>{0, 0} << 2 << QList<int>{2} << false;
    QTest::newRow("unlock, cancel, unlock stays") << QList<int>{0, 1, 0} << 2 << QList<int>{} << true;
    QTest::newRow("cancel first stays") << QList<int>{1, 0} << 2 << QList<int>{} << true;
    QTest::newRow("no screen before: start screen") << QList<int>{0, 0} << -1 << QList<int>{1} << false;
    QTest::newRow("news feed") << QList<int>{0, 0} << 11 << QList<int>{11} << false;
}

void TestBlockedWindowProceed::choicesStepThroughThePause()
{
    QFETCH(QList<int>, choices);
    QFETCH(int, returnWindow);
    QFETCH(QList<int>, shown);
    QFETCH(bool, confirming);
    BlockedWindowProceed screen(&m_Host, &m_Services);
    // Set before init, because the exit uses this target. init also puts unlockStep back to the
    // first step.
    screen.returnWindow = returnWindow;
    screen.init();
    for (int id : choices) {
        // Each choice is offered while blinking, as the classifier would offer it.
        // acceptPrediction only asks for the selection state, and onSelected then acts on the id.
        screen.currentState = STATE_BLINK;
        QVERIFY(screen.acceptPrediction(id));
        QCOMPARE(screen.requestedState, int(STATE_SHOW_SELECT));
        screen.onSelected(id);
    }
    QCOMPARE(m_Host.m_ShownWindows, shown);
    QCOMPARE(screen.unlockStep, confirming);
    // Every sequence ends on an unlock: the confirmation texts are up, also as the screen leaves.
    QCOMPARE(m_Root.unlock, QStringLiteral("ПРОДОЛЖИТЬ РАБОТУ"));
    QCOMPARE(m_Root.cancel, QStringLiteral("ОТМЕНА"));
    QVERIFY(m_Root.instruction.endsWith(QStringLiteral("\"ОТМЕНА\"")));
    // When the screen stays, it asks to blink again so the next choice can come.
    if (shown.isEmpty())
        QCOMPARE(screen.requestedState, int(STATE_BLINK));
}

void TestBlockedWindowProceed::countdownRefusesAChoice()
{
    BlockedWindowProceed screen(&m_Host, &m_Services);
    screen.currentState = STATE_WAIT_DIALOG;
    // During the countdown both ids are refused, and no button is highlighted.
    QVERIFY(!screen.acceptPrediction(0));
    QVERIFY(!screen.acceptPrediction(2));
    QVERIFY(m_Host.m_ShownButtons.isEmpty());
}

void TestBlockedWindowProceed::everyShowingStartsAtTheFirstStep()
{
    BlockedWindowProceed screen(&m_Host, &m_Services);
    screen.init();
    QVERIFY(m_Root.instruction.endsWith(QStringLiteral("\"РАЗБЛОКИРОВАТЬ\".")));
    // Trace: 0 enters the confirmation, 1 cancels back to step one and sets the cancel caption of
    // that step, and 0 confirms again. A new init must still restart at step one with the first
    // unlock caption.
    screen.onSelected(0);
    QVERIFY(screen.unlockStep);
    screen.onSelected(1);
    QVERIFY(!screen.unlockStep);
    QCOMPARE(m_Root.cancel, QStringLiteral("ПРОДОЛЖИТЬ ОТДЫХ"));
    screen.onSelected(0);
    screen.init();
    QVERIFY(!screen.unlockStep);
    QCOMPARE(m_Root.unlock, QStringLiteral("РАЗБЛОКИРОВАТЬ"));
}

QTEST_GUILESS_MAIN(TestBlockedWindowProceed)
#include "tst_blockedwindowproceed.moc"

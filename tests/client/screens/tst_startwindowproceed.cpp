/*
 * Checks the start screen controller StartWindowProceed against a FakeScreenHost and
 * FakeClientScreenServices that record what the screen asks of them. Each test builds a screen on
 * fakes that init() resets and sets a requested state. It then drives the screen with tick or
 * runTicks, gives it a choice through acceptPrediction or onSelected, and compares the windows,
 * events, quick actions, dialog and log lines the fakes recorded. StyledRoot takes the place of
 * the view root, so the styling calls made by the screen's init() can be compared as strings. The
 * readiness table covers which mixes of online, EEG, authorisation and emulator flags let a choice
 * through.
 */
#include "client/screens/FakeClientScreenServices.h"
#include "client/screens/StartWindowProceed.h"
#include "common/services/CLogger.h"
#include "engine/states/MainTimerStateBase.h"
#include "support/engine/FakeScreenHost.h"
#include "support/TempWorkDir.h"

#include <QSignalSpy>
#include <QtTest>

// Stands in for the start screen's QML root: records the styling it receives.
class StyledRoot : public QObject
{
    Q_OBJECT
public:
    // Each invoked method appends its own name and the one argument the tests compare, in call
    // order, so the order of the styling calls is checked too.
    QStringList calls;
    Q_INVOKABLE QVariant setWindowParams(QVariant c)
    {
        // initStylesTheRootAndLogs sets the scheme background to 0xFF0A0B0C and expects the text
        // #0A0B0C here, so the leading byte is dropped on the way to the view.
        calls << QStringLiteral("setWindowParams ") + c.toString();
        return {};
    }
    // Only the fourth argument is recorded and the first three are ignored, so the test checks
    // just that the scheme's cell border width of 5 arrives.
    Q_INVOKABLE QVariant setButtonBorder(QVariant, QVariant, QVariant, QVariant w)
    {
        calls << QStringLiteral("setButtonBorder ") + w.toString();
        return {};
    }
};

class TestStartWindowProceed : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void matrixIsThreeByThreeWithTwoCells();
    void refusesAChoiceUntilTheClientIsReady_data();
    void refusesAChoiceUntilTheClientIsReady();
    void countdownRefusesAChoice();
    void otherAnswerWhileFlashingContinuesFlashing_data();
    void otherAnswerWhileFlashingContinuesFlashing();
    void startCellOpensTheMainMenu();
    void alarmCellPostsQuickActionSixAndShowsTheAlarm();
    void emulatedServerGetsNoEventNorAlarm();
    void initStylesTheRootAndLogs();
    void initWithoutRootDoesNothing();

private:
    // Both fakes are members reassigned in init(), so each test and each data row starts from
    // default counters, lists and config.
    FakeScreenHost m_Host;
    FakeClientScreenServices m_Services;
};

void TestStartWindowProceed::init()
{
    // Assigning default-constructed objects resets every field, including the config and scheme
    // values that earlier rows changed.
    m_Host = FakeScreenHost();
    m_Services = FakeClientScreenServices();
}

void TestStartWindowProceed::matrixIsThreeByThreeWithTwoCells()
{
    StartWindowProceed screen(&m_Host, &m_Services);
    // Window 1 is a 3x3 grid with two buttons; initStylesTheRootAndLogs expects the same numbers
    // in its log entry.
    QCOMPARE(screen.windowId, 1);
    QCOMPARE(screen.rows, 3);
    QCOMPARE(screen.cols, 3);
    QCOMPARE(screen.buttonCount, 2);
    QVERIFY(screen.singleCell);
}

void TestStartWindowProceed::refusesAChoiceUntilTheClientIsReady_data()
{
    QTest::addColumn<bool>("online");
    QTest::addColumn<bool>("eeg");
    QTest::addColumn<int>("eegEmulated");
    QTest::addColumn<bool>("authorised");
    QTest::addColumn<int>("webEmulated");
    QTest::addColumn<bool>("accepted");
    // The columns are the services' online, EEG-connected and authorised flags, the config's EEG
    // and web emulator switches, and whether a choice is taken. An emulated EEG makes up for a
    // missing device and an emulated server makes up for authorisation, but neither makes up for
    // the online flag.
    QTest::newRow("ready") << true << true << 0 << true << 0 << true;
    QTest::newRow("server data not loaded") << false << true << 0 << true << 0 << false;
    QTest::newRow("no EEG") << true << false << 0 << true << 0 << false;
    QTest::newRow("EEG emulated without device") << true << false << 1 << true << 0 << true;
    QTest::newRow("classifier not authorised") << true << true << 0 << false << 0 << false;
    QTest::newRow("server emulated needs no authorisation") << true << true << 0 << false << 1 << true;
    QTest::newRow("server emulated still needs online flag") << false << true << 0 << false << 1 << false;
}

void TestStartWindowProceed::refusesAChoiceUntilTheClientIsReady()
{
    QFETCH(bool, online);
    QFETCH(bool, eeg);
    QFETCH(int, eegEmulated);
    QFETCH(bool, authorised);
    QFETCH(int, webEmulated);
    QFETCH(bool, accepted);
    m_Services.m_Online = online;
    m_Services.m_EegConnected = eeg;
    m_Services.m_Authorised = authorised;
    m_Host.m_Config.m_EegEmulator = eegEmulated;
    m_Host.m_Config.m_WebEmulator = webEmulated;
    StartWindowProceed screen(&m_Host, &m_Services);
    screen.requestedState = STATE_BLINK;
    // One tick makes the requested STATE_BLINK current, so the choice arrives while the cells are
    // flashing.
    m_Host.tick(screen);
    // Counted from here so the refusal branch can show that a refused choice does not stop the
    // flashing.
    const int unflashesBefore = m_Host.m_UnflashCalls;

    // Both cells are tried on one screen. When accepted, the second choice comes while already in
    // STATE_SHOW_SELECT and is still expected to be taken and to replace selectedId.
    for (int id : {0, 1}) {
        QCOMPARE(screen.acceptPrediction(id), accepted);
        if (accepted) {
            QCOMPARE(screen.requestedState, int(STATE_SHOW_SELECT));
            QCOMPARE(screen.selectedId, id);
            QCOMPARE(m_Host.m_ShownButtons.last(), id);
        } else {
            // A refusal leaves everything as it was.
            QCOMPARE(screen.requestedState, int(STATE_BLINK));
            QCOMPARE(screen.selectedId, -1);
            QVERIFY(m_Host.m_ShownButtons.isEmpty());
            QCOMPARE(m_Host.m_UnflashCalls, unflashesBefore);
            // The count stays at 1 after both refused ids, so a readiness refusal sends no reset
            // packet of its own, unlike the refusals in otherAnswerWhileFlashingContinuesFlashing.
            QCOMPARE(m_Host.m_ResetPackets, 1);
        }
    }
}

void TestStartWindowProceed::countdownRefusesAChoice()
{
    StartWindowProceed screen(&m_Host, &m_Services);
    // With the countdown state current, even a valid cell id is refused and nothing changes.
    screen.requestedState = STATE_WAIT_DIALOG;
    m_Host.tick(screen);
    QCOMPARE(screen.currentState, int(STATE_WAIT_DIALOG));
    QVERIFY(!screen.acceptPrediction(0));
    QCOMPARE(screen.requestedState, int(STATE_WAIT_DIALOG));
    QCOMPARE(screen.selectedId, -1);
    QVERIFY(m_Host.m_ShownButtons.isEmpty());
}

void TestStartWindowProceed::otherAnswerWhileFlashingContinuesFlashing_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<bool>("disableCellOne");
    // Id 5 lies beyond the two cells; id 1 is a real cell, put in the host's disabled list before
    // the screen is built.
    QTest::newRow("no such cell") << 5 << false;
    QTest::newRow("disabled cell") << 1 << true;
}

void TestStartWindowProceed::otherAnswerWhileFlashingContinuesFlashing()
{
    QFETCH(int, id);
    QFETCH(bool, disableCellOne);
    if (disableCellOne)
        m_Host.m_DisabledButtons = {1};
    StartWindowProceed screen(&m_Host, &m_Services);
    screen.requestedState = STATE_BLINK;
    m_Host.tick(screen);
    const int resets = m_Host.m_ResetPackets;
    QVERIFY(!screen.acceptPrediction(id));
    QCOMPARE(screen.requestedState, int(STATE_BLINK));
    // Unlike a readiness refusal, each of these refusals adds exactly one reset packet, while the
    // requested state stays STATE_BLINK.
    QCOMPARE(m_Host.m_ResetPackets, resets + 1);
    QVERIFY(m_Host.m_ShownButtons.isEmpty());
}

void TestStartWindowProceed::startCellOpensTheMainMenu()
{
    StartWindowProceed screen(&m_Host, &m_Services);
    // onSelected acts at once, without the accept-and-show step. Cell 0 shows window 2 and posts
    // event 3003 with the window and stimulus ids, and posts no quick action.
    screen.onSelected(0);
    QCOMPARE(m_Host.m_ShownWindows, QList<int>{2});
    QCOMPARE(m_Services.events(), QStringList{QStringLiteral("3003 window=int:1 stimulId=int:0")});
    QVERIFY(m_Services.m_QuickActions.isEmpty());
}

void TestStartWindowProceed::alarmCellPostsQuickActionSixAndShowsTheAlarm()
{
    StartWindowProceed screen(&m_Host, &m_Services);
    screen.requestedState = STATE_BLINK;
    m_Host.tick(screen);
    QVERIFY(screen.acceptPrediction(1));
    // The choice is shown for 3 s before it acts.
    m_Host.runTicks(screen, 290);
    QVERIFY(m_Services.m_QuickActions.isEmpty());
    m_Host.runTicks(screen, 20);
    // Cell 1 posts quick action 6 and the same 3003 event as cell 0, with stimulId 1.
    QCOMPARE(m_Services.m_QuickActions, QList<int>{6});
    QCOMPARE(m_Services.events(), QStringList{QStringLiteral("3003 window=int:1 stimulId=int:1")});
    QCOMPARE(screen.infoText, QStringLiteral("Тревога!!!"));
    // Acting sets the alarm text and requests STATE_SHOW_INFO_MESSAGE. One more tick makes that
    // state current and raises the dialog, and no window is opened.
    m_Host.tick(screen);
    QCOMPARE(screen.currentState, int(STATE_SHOW_INFO_MESSAGE));
    QVERIFY(m_Host.m_DialogUp);
    QCOMPARE(m_Host.m_DialogText, QStringLiteral("Тревога!!!"));
    QVERIFY(m_Host.m_ShownWindows.isEmpty());
    // Five seconds later the dialog goes and flashing resumes through the pause before it.
    m_Host.runTicks(screen, 510);
    QVERIFY(!m_Host.m_DialogUp);
    QVERIFY(screen.currentState == STATE_BEFORE_BLINK || screen.currentState == STATE_BLINK);
}

void TestStartWindowProceed::emulatedServerGetsNoEventNorAlarm()
{
    // With the web emulator on, both cells still act locally: cell 1 sets the alarm text and
    // requested state and cell 0 shows window 2. No event and no quick action reach the services.
    m_Host.m_Config.m_WebEmulator = 1;
    StartWindowProceed screen(&m_Host, &m_Services);
    screen.onSelected(1);
    screen.onSelected(0);
    QVERIFY(m_Services.m_Events.isEmpty());
    QVERIFY(m_Services.m_QuickActions.isEmpty());
    QCOMPARE(screen.infoText, QStringLiteral("Тревога!!!"));
    QCOMPARE(screen.requestedState, int(STATE_SHOW_INFO_MESSAGE));
    QCOMPARE(m_Host.m_ShownWindows, QList<int>{2});
}

void TestStartWindowProceed::initStylesTheRootAndLogs()
{
    TempWorkDir dir;
    CLogger logger;
    // A real CLogger writes daily files under the temporary directory. The spy on logMessage sees
    // one signal per logged entry.
    QVERIFY(logger.OpenDaily(dir.filePath(QStringLiteral("logs")), 15));
    QSignalSpy lines(&logger, &CLogger::logMessage);
    StyledRoot root;
    m_Services.m_Root = &root;
    m_Host.m_Logger = &logger;
    // The scheme is set before init(), which is when the screen styles the root.
    m_Host.m_Scheme.m_BackgroundColorMainWindow = 0xFF0A0B0C;
    m_Host.m_Scheme.m_CellBorderWidth = 5;
    StartWindowProceed screen(&m_Host, &m_Services);
    screen.init();
    QCOMPARE(root.calls, (QStringList{QStringLiteral("setWindowParams #0A0B0C"),
                                      QStringLiteral("setButtonBorder 5")}));
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines.at(0).at(0).toString(), QStringLiteral("Инициализация стартового окна\n"));
    // The grid and button count go out as one entry made of two tab-indented lines, which is why
    // the spy counts two signals, not three.
    QCOMPARE(lines.at(1).at(0).toString(),
             QStringLiteral("\tМатрица: 3x3\n\tКоличество кнопок: 2\n"));
    screen.onSelected(1);
    QCOMPARE(lines.last().at(0).toString(),
             QStringLiteral("Выбор кнопки 'тревога' (#1) на стартовом экране\n"));
    // The logger is a local that is about to be destroyed, so the host's pointer to it is cleared
    // first.
    m_Host.m_Logger = nullptr;
}

void TestStartWindowProceed::initWithoutRootDoesNothing()
{
    TempWorkDir dir;
    CLogger logger;
    QVERIFY(logger.OpenDaily(dir.filePath(QStringLiteral("logs")), 15));
    QSignalSpy lines(&logger, &CLogger::logMessage);
    m_Host.m_Logger = &logger;
    StartWindowProceed screen(&m_Host, &m_Services);
    screen.init();
    // With no root set on the services, init() neither styles nor logs anything.
    QCOMPARE(lines.size(), 0);
    m_Host.m_Logger = nullptr;
}

QTEST_GUILESS_MAIN(TestStartWindowProceed)
#include "tst_startwindowproceed.moc"

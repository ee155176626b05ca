/*
 * Drives the start screen (GameMainWindowProceed) alone, with a FakeScreenHost recording the
 * windows and buttons it shows and a fake game services object recording events, the stage and
 * close requests. Each test builds a fresh host, services and screen, sets the screen's state or
 * the services' flags, then calls either acceptPrediction (the filter that decides whether a
 * classifier choice is taken) or onSelected (the action of a chosen button) and checks what
 * reached the host and services.
 */
#include "game/screens/GameMainWindowProceed.h"
#include "game/screens/GameScreenServices.h"
#include "support/ServerFixture.h"
#include "support/engine/FakeScreenHost.h"

#include <QtTest>

namespace {

// The game's main window as the start screen sees it: flags, the stage, the events and the close.
class FakeGameServices : public GameScreenServices
{
public:
    // One sendEvent call as received: its code and its parameters in the order given.
    struct Event
    {
        int code;
        QList<QPair<QString, QVariant>> params;
    };

    // No QML root, so the screen under test works without any visual items.
    QObject* rootObject() override { return nullptr; }
    bool isOnline() override { return m_Online; }
    bool isEegConnected() override { return m_EegConnected; }
    int levelIndex() override { return m_Level; }
    void setLevelIndex(int index) override { m_Level = index; }
    GameLevelRecord currentLevelRecord() const override { return GameLevelRecord(); }
    // Events are appended in call order, so tests can check that the choice event comes before the
    // leaving event.
    void sendEvent(int code, const QList<QPair<QString, QVariant>>& params) override { m_Events.append({code, params}); }
    // Counts close requests instead of closing anything, so a test can see that EXIT closes
    // exactly once.
    void closeMainWindow() override { ++m_Closes; }

    // The defaults are ready: logged in, EEG connected, and at stage 2, which the rows treat as
    // not final, unlike stage 5.
    bool m_Online = true;
    bool m_EegConnected = true;
    int m_Level = 2;
    QList<Event> m_Events;
    int m_Closes = 0;
};

using Params = QList<QPair<QString, QVariant>>;

} // namespace

// The start screen's choice filter and its three buttons.
class TestGameMainWindowProceed : public QObject
{
    Q_OBJECT

private slots:
    void choiceFilter_data();
    void choiceFilter();
    void continueAsksForTheLevelOnlyWhenReady_data();
    void continueAsksForTheLevelOnlyWhenReady();
    void startOverGoesBackToTheFirstStageWithoutStoringIt();
    void exitSendsItsEventsAndCloses();
    void serverEmulationSendsNoEventButActsTheSame();
    void otherIdOnlyReturnsToFlashing();
};

// Rows pair a screen state and a button id with whether the choice is taken; only EXIT passes
// during an error, a message or a countdown, and nothing passes while the EEG connects.
void TestGameMainWindowProceed::choiceFilter_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<int>("id");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<int>("level");
    QTest::newRow("continue while idle") << int(STATE_BLINK) << 0 << true << 2;
    QTest::newRow("start over while idle") << int(STATE_BLINK) << 1 << true << 2;
    QTest::newRow("nothing chosen") << int(STATE_BLINK) << -1 << false << 2;
    QTest::newRow("continue during an error") << int(STATE_SHOW_ERROR) << 0 << false << 2;
    QTest::newRow("exit during an error") << int(STATE_SHOW_ERROR) << 2 << true << 2;
    QTest::newRow("exit during a message") << int(STATE_SHOW_INFO_MESSAGE) << 2 << true << 2;
    QTest::newRow("start over during a countdown") << int(STATE_WAIT_DIALOG) << 1 << false << 2;
    QTest::newRow("exit during a countdown") << int(STATE_WAIT_DIALOG) << 2 << true << 2;
    QTest::newRow("exit while the EEG connects") << int(STATE_CONNECT_EEG) << 2 << false << 2;
    // After the final stage CONTINUE is disabled: refused like a disabled button.
    QTest::newRow("continue at the final stage") << int(STATE_BLINK) << 0 << false << 5;
    QTest::newRow("start over at the final stage") << int(STATE_BLINK) << 1 << true << 5;
}

void TestGameMainWindowProceed::choiceFilter()
{
    QFETCH(int, state);
    QFETCH(int, id);
    QFETCH(bool, accepted);
    QFETCH(int, level);
    FakeScreenHost host;
    FakeGameServices services;
    services.m_Level = level;
    GameMainWindowProceed screen(&host, &services);
    screen.currentState = state;
    // A marker no branch sets itself, so the checks below can tell whether the filter changed the
    // requested state.
    screen.requestedState = STATE_FREEZE;
    QCOMPARE(screen.acceptPrediction(id), accepted);
    if (accepted) {
        QCOMPARE(screen.selectedId, id);
        QCOMPARE(screen.requestedState, int(STATE_SHOW_SELECT));
        QCOMPARE(host.m_ShownButtons, QList<int>{id});
    } else {
        QVERIFY(host.m_ShownButtons.isEmpty());
        // A refusal leaves the marker, except an empty choice while flashing, which asks to keep
        // flashing: id -1 in STATE_BLINK gives STATE_BLINK, while id 0 in STATE_SHOW_ERROR leaves
        // STATE_FREEZE.
        QCOMPARE(screen.requestedState, id == -1 && state == STATE_BLINK ? int(STATE_BLINK) : int(STATE_FREEZE));
    }
}

void TestGameMainWindowProceed::continueAsksForTheLevelOnlyWhenReady_data()
{
    QTest::addColumn<bool>("online");
    QTest::addColumn<bool>("eeg");
    QTest::addColumn<int>("level");
    QTest::addColumn<bool>("asks");
    QTest::newRow("ready") << true << true << 2 << true;
    QTest::newRow("not logged in") << false << true << 2 << false;
    QTest::newRow("no EEG") << true << false << 2 << false;
    // A late classifier answer naming CONTINUE at the final stage has no level to start.
    QTest::newRow("final stage") << true << true << 5 << false;
}

void TestGameMainWindowProceed::continueAsksForTheLevelOnlyWhenReady()
{
    QFETCH(bool, online);
    QFETCH(bool, eeg);
    QFETCH(int, level);
    QFETCH(bool, asks);
    FakeScreenHost host;
    FakeGameServices services;
    services.m_Online = online;
    services.m_EegConnected = eeg;
    services.m_Level = level;
    GameMainWindowProceed screen(&host, &services);
    // The choice event with stimulId 0 goes out in every row; only the level window (14) depends
    // on readiness.
    screen.onSelected(0);
    QCOMPARE(services.m_Events.size(), 1);
    QCOMPARE(services.m_Events.first().code, 3003);
    QCOMPARE(services.m_Events.first().params,
             (Params{{QStringLiteral("window"), 13}, {QStringLiteral("stimulId"), 0}}));
    QCOMPARE(host.m_ShownWindows, asks ? QList<int>{14} : QList<int>{});
    // Without the level window the screen goes back to flashing and asks the host to unflash the
    // buttons.
    if (!asks) {
        QCOMPARE(screen.requestedState, int(STATE_BLINK));
        QVERIFY(host.m_UnflashCalls > 0);
    }
    // CONTINUE never moves the stage, whether or not it starts a level.
    QCOMPARE(services.m_Level, level);
}

void TestGameMainWindowProceed::startOverGoesBackToTheFirstStageWithoutStoringIt()
{
    FakeScreenHost host;
    FakeGameServices services;
    services.m_Level = 3;
    GameMainWindowProceed screen(&host, &services);
    screen.onSelected(1);
    // Starting over sets the stage to 0 through the services and reshows the start screen (13).
    QCOMPARE(services.m_Level, 0);
    QCOMPARE(host.m_ShownWindows, QList<int>{13});
    // The second parameter of the choice event is stimulId, here 1.
    QCOMPARE(services.m_Events.first().params.at(1).second, QVariant(1));
}

void TestGameMainWindowProceed::exitSendsItsEventsAndCloses()
{
    FakeScreenHost host;
    ServerFixture::LogCapture log;
    host.m_Logger = log.logger();
    FakeGameServices services;
    GameMainWindowProceed screen(&host, &services);
    screen.onSelected(2);
    // EXIT sends two events, the choice (3003) and then the leaving event (2) with by_button 1,
    // and closes once.
    QCOMPARE(services.m_Events.size(), 2);
    QCOMPARE(services.m_Events.at(0).code, 3003);
    QCOMPARE(services.m_Events.at(0).params, (Params{{QStringLiteral("window"), 13}, {QStringLiteral("stimulId"), 2}}));
    QCOMPARE(services.m_Events.at(1).code, 2);
    QCOMPARE(services.m_Events.at(1).params, (Params{{QStringLiteral("window"), 13}, {QStringLiteral("by_button"), 1}}));
    QCOMPARE(services.m_Closes, 1);
    const QString text = log.text();
    QVERIFY(text.contains(QStringLiteral("Выбор кнопки 'Выход' (#2) на стартовом экране")));
    QVERIFY(text.contains(QStringLiteral("Закрытие формы обучающей программы по кнопке 'Выход'")));
}

void TestGameMainWindowProceed::serverEmulationSendsNoEventButActsTheSame()
{
    FakeScreenHost host;
    host.m_Config.m_WebEmulator = 1;
    FakeGameServices services;
    GameMainWindowProceed screen(&host, &services);
    // With web emulation neither call sends an event, yet CONTINUE still opens window 14 and EXIT
    // still closes.
    screen.onSelected(0);
    screen.onSelected(2);
    QVERIFY(services.m_Events.isEmpty());
    QCOMPARE(host.m_ShownWindows, QList<int>{14});
    QCOMPARE(services.m_Closes, 1);
}

void TestGameMainWindowProceed::otherIdOnlyReturnsToFlashing()
{
    FakeScreenHost host;
    FakeGameServices services;
    GameMainWindowProceed screen(&host, &services);
    // An id outside 0 to 2 shows nothing, closes nothing and keeps stage 2; the screen just
    // returns to flashing.
    screen.onSelected(7);
    QVERIFY(host.m_ShownWindows.isEmpty());
    QCOMPARE(services.m_Closes, 0);
    QCOMPARE(services.m_Level, 2);
    QCOMPARE(screen.requestedState, int(STATE_BLINK));
}

QTEST_GUILESS_MAIN(TestGameMainWindowProceed)
#include "tst_gamemainwindowproceed.moc"

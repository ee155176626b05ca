/*
 * Tests the screen that starts a memory game, a 3x3 matrix with two cells. Cell 0 opens the board
 * (window 21), cell 1 raises the alarm and other ids return to blinking. Choices are refused while
 * the client is offline. Each choice reports an event with the window and cell ids unless the web
 * emulator is set, and init() logs the matrix only once a QML root exists.
 */
#include "client/screens/FakeClientScreenServices.h"
#include "client/screens/MemoryGameStartWindowProceed.h"
#include "common/services/CLogger.h"
#include "support/TempWorkDir.h"
#include "support/engine/FakeScreenHost.h"

#include <QSignalSpy>
#include <QtTest>

class TestMemoryGameStartWindowProceed : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void matrixIsThreeByThreeWithTwoCells();
    void refusesAChoiceUntilTheClientIsReady();
    void cellsOpenTheBoardOrRaiseTheAlarm_data();
    void cellsOpenTheBoardOrRaiseTheAlarm();
    void emulatedServerGetsNoEvent();
    void initLogsItsMatrix();

private:
    FakeScreenHost m_Host;
    FakeClientScreenServices m_Services;
};

void TestMemoryGameStartWindowProceed::init()
{
    // Fresh fakes for each test drop windows, events and quick actions left by the previous one.
    m_Host = FakeScreenHost();
    m_Services = FakeClientScreenServices();
}

void TestMemoryGameStartWindowProceed::matrixIsThreeByThreeWithTwoCells()
{
    MemoryGameStartWindowProceed screen(&m_Host, &m_Services);
    QCOMPARE(screen.windowId, 23);
    QCOMPARE(screen.rows, 3);
    QCOMPARE(screen.cols, 3);
    QCOMPARE(screen.buttonCount, 2);
    QVERIFY(screen.singleCell);
}

void TestMemoryGameStartWindowProceed::refusesAChoiceUntilTheClientIsReady()
{
    // Readiness is checked when the choice is made, so the same screen accepts once m_Online turns
    // true, without another tick.
    m_Services.m_Online = false;
    MemoryGameStartWindowProceed screen(&m_Host, &m_Services);
    screen.requestedState = STATE_BLINK;
    m_Host.tick(screen);
    QVERIFY(!screen.acceptPrediction(0));
    m_Services.m_Online = true;
    QVERIFY(screen.acceptPrediction(0));
    QCOMPARE(screen.requestedState, int(STATE_SHOW_SELECT));
}

void TestMemoryGameStartWindowProceed::cellsOpenTheBoardOrRaiseTheAlarm_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QList<int>>("windows");
    QTest::addColumn<QList<int>>("quickActions");
    QTest::addColumn<int>("state");
    // The start cell opens the board and freezes the screen, the alarm cell fires quick action 6
    // and shows a message, and id 4 only goes back to blinking.
    QTest::newRow("start") << 0 << QList<int>{21} << QList<int>{} << int(STATE_FREEZE);
    QTest::newRow("alarm") << 1 << QList<int>{} << QList<int>{6} << int(STATE_SHOW_INFO_MESSAGE);
    QTest::newRow("other") << 4 << QList<int>{} << QList<int>{} << int(STATE_BLINK);
}

void TestMemoryGameStartWindowProceed::cellsOpenTheBoardOrRaiseTheAlarm()
{
    QFETCH(int, id);
    QFETCH(QList<int>, windows);
    QFETCH(QList<int>, quickActions);
    QFETCH(int, state);
    MemoryGameStartWindowProceed screen(&m_Host, &m_Services);
    screen.onSelected(id);
    QCOMPARE(m_Host.m_ShownWindows, windows);
    QCOMPARE(m_Services.m_QuickActions, quickActions);
    QCOMPARE(screen.requestedState, state);
    // Every id, handled or not, reports exactly one event naming window 23 and the chosen id.
    QCOMPARE(m_Services.events(),
             QStringList{QStringLiteral("3003 window=int:23 stimulId=int:%1").arg(id)});
}

void TestMemoryGameStartWindowProceed::emulatedServerGetsNoEvent()
{
    // With m_WebEmulator set, no event or quick action goes out, yet the start cell still opens
    // the board.
    m_Host.m_Config.m_WebEmulator = 1;
    MemoryGameStartWindowProceed screen(&m_Host, &m_Services);
    screen.onSelected(1);
    screen.onSelected(0);
    QVERIFY(m_Services.m_Events.isEmpty());
    QVERIFY(m_Services.m_QuickActions.isEmpty());
    QCOMPARE(m_Host.m_ShownWindows, QList<int>{21});
}

void TestMemoryGameStartWindowProceed::initLogsItsMatrix()
{
    TempWorkDir dir;
    CLogger logger;
    QVERIFY(logger.OpenDaily(dir.filePath(QStringLiteral("logs")), 15));
    QSignalSpy lines(&logger, &CLogger::logMessage);
    QObject root;
    m_Host.m_Logger = &logger;
    MemoryGameStartWindowProceed screen(&m_Host, &m_Services);
    // Without a root object init() logs nothing; with m_Root set it logs two lines, a heading and
    // the matrix size.
    screen.init();
    QCOMPARE(lines.size(), 0);
    m_Services.m_Root = &root;
    screen.init();
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines.at(0).at(0).toString(), QStringLiteral("Инициализация стартового окна игры мемориз\n"));
    QCOMPARE(lines.at(1).at(0).toString(), QStringLiteral("\tМатрица: 3x3\n\tКоличество кнопок: 2\n"));
    screen.onSelected(0);
    QCOMPARE(lines.last().at(0).toString(),
             QStringLiteral("Выбор кнопки 'старт' (#0) на стартовом экране мемориз\n"));
    // The logger is local to this test while m_Host outlives it, so the pointer is cleared before
    // the logger is destroyed.
    m_Host.m_Logger = nullptr;
}

QTEST_GUILESS_MAIN(TestMemoryGameStartWindowProceed)
#include "tst_memorygamestartwindowproceed.moc"

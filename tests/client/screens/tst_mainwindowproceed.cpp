/*
 * Checks MainWindowProceed, whose eight cells sit on a 3x3 grid, using a fake host and fake
 * services so every effect of a choice can be read back. Those effects are recorded events, shown
 * window ids, quick actions, info text, requested state, unflash calls and log lines. Most tests
 * call onSelected directly; others run ticks on the fake host so the state machine carries a
 * choice from acceptPrediction through to showing its text. init replaces both fakes before every
 * test, and tests that attach a CLogger detach it again before it goes out of scope.
 */
#include "client/screens/FakeClientScreenServices.h"
#include "client/screens/MainWindowProceed.h"
#include "common/services/CLogger.h"
#include "engine/states/MainTimerStateBase.h"
#include "support/engine/FakeScreenHost.h"
#include "support/TempWorkDir.h"

#include <QDir>
#include <QSignalSpy>
#include <QtTest>

// Stands in for the main menu's QML root: records the styling it receives.
class MenuRoot : public QObject
{
    Q_OBJECT
public:
    // Records each styling call in order so one comparison checks the whole sequence.
    QStringList calls;
    Q_INVOKABLE QVariant setWindowParams(QVariant c)
    {
        // The colour arrives already formatted as text, e.g. #ABCDEF.
        calls << QStringLiteral("setWindowParams ") + c.toString();
        return {};
    }
    Q_INVOKABLE QVariant setButtonTextSz(QVariant a, QVariant b, QVariant c)
    {
        // The three cell text sizes, in argument order.
        calls << QStringLiteral("setButtonTextSz %1 %2 %3").arg(a.toInt()).arg(b.toInt()).arg(c.toInt());
        return {};
    }
};

class TestMainWindowProceed : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void matrixIsThreeByThreeWithEightCells();
    void eachCellActsAndReports_data();
    void eachCellActsAndReports();
    void customScreenCellOpensTheDefaultFile();
    void customScreenCellWhoseFileWentAwaySaysSo();
    void hiddenCustomScreenCellIsNotSelectable();
    void emulatedServerGetsNoEventsNorQuickActions();
    void chosenNeedIsShownAfterTheChoice();
    void initStylesTheRootAndLogs();

private:
    FakeScreenHost m_Host;
    FakeClientScreenServices m_Services;
};

void TestMainWindowProceed::init()
{
    // Fresh fakes before each test, so counters such as m_UnflashCalls and lists such as
    // m_ShownWindows start empty.
    m_Host = FakeScreenHost();
    m_Services = FakeClientScreenServices();
}

void TestMainWindowProceed::matrixIsThreeByThreeWithEightCells()
{
    MainWindowProceed screen(&m_Host, &m_Services);
    QCOMPARE(screen.windowId, 2);
    QCOMPARE(screen.rows, 3);
    QCOMPARE(screen.cols, 3);
    // Eight cells on nine grid places; cell 8 does not exist, as the last data row shows.
    QCOMPARE(screen.buttonCount, 8);
    QVERIFY(screen.singleCell);
}

void TestMainWindowProceed::eachCellActsAndReports_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("contacts");
    QTest::addColumn<int>("feeds");
    QTest::addColumn<QList<int>>("windows");
    QTest::addColumn<QString>("info");
    QTest::addColumn<QList<int>>("quickActions");
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("logLine");
    // keep (-1) marks rows where the choice must leave the requested state unchanged, which the
    // test sets to STATE_SHOW_SELECT.
    const int keep = -1;
    // Chats opens window 3 only when there are contacts; with none, a text is shown instead.
    QTest::newRow("chats") << 0 << 2 << 0 << QList<int>{3} << "" << QList<int>{} << keep
        << "Выбор кнопки 'войти в чат' (#0) на главном экране\n";
    QTest::newRow("chats with no contacts") << 0 << 0 << 0 << QList<int>{} << "Список контактов пуст"
        << QList<int>{} << int(STATE_SHOW_INFO_MESSAGE) << "Выбор кнопки 'войти в чат' (#0) на главном экране\n";
    // Each need cell (1 to 3) shows its text and posts a quick action equal to its cell id.
    QTest::newRow("thirsty") << 1 << 0 << 0 << QList<int>{} << "Хочу пить" << QList<int>{1}
        << int(STATE_SHOW_INFO_MESSAGE) << "Выбор кнопки 'хочу пить' (#1) на главном экране\n";
    QTest::newRow("hungry") << 2 << 0 << 0 << QList<int>{} << "Хочу есть" << QList<int>{2}
        << int(STATE_SHOW_INFO_MESSAGE) << "Выбор кнопки 'хочу есть' (#2) на главном экране\n";
    QTest::newRow("toilet") << 3 << 0 << 0 << QList<int>{} << "Хочу в туалет" << QList<int>{3}
        << int(STATE_SHOW_INFO_MESSAGE) << "Выбор кнопки 'хочу в туалет' (#3) на главном экране\n";
    // Tired posts quick action 4 and shows window 1 without changing the requested state.
    QTest::newRow("tired reports and returns to start") << 4 << 0 << 0 << QList<int>{1} << ""
        << QList<int>{4} << keep << "Выбор кнопки 'устал' (#4) на главном экране\n";
    // News opens window 10 only when there are feeds; with none, a text is shown instead.
    QTest::newRow("news feeds") << 5 << 0 << 3 << QList<int>{10} << "" << QList<int>{} << keep
        << "Выбор кнопки 'посмотреть новости' (#5) на главном экране\n";
    QTest::newRow("no news feeds") << 5 << 0 << 0 << QList<int>{} << "Список новостных лент пуст"
        << QList<int>{} << int(STATE_SHOW_INFO_MESSAGE) << "Выбор кнопки 'посмотреть новости' (#5) на главном экране\n";
    QTest::newRow("memory board") << 6 << 0 << 0 << QList<int>{21} << "" << QList<int>{} << keep
        << "Выбор кнопки 'мемори' (#6) на главном экране\n";
    // Cell 8 still records an event (see the check below), but shows nothing, logs nothing and
    // returns to STATE_BLINK.
    QTest::newRow("no such cell keeps flashing") << 8 << 0 << 0 << QList<int>{} << "" << QList<int>{}
        << int(STATE_BLINK) << "";
}

void TestMainWindowProceed::eachCellActsAndReports()
{
    QFETCH(int, id);
    QFETCH(int, contacts);
    QFETCH(int, feeds);
    QFETCH(QList<int>, windows);
    QFETCH(QString, info);
    QFETCH(QList<int>, quickActions);
    QFETCH(int, state);
    QFETCH(QString, logLine);
    TempWorkDir dir;
    CLogger logger;
    QVERIFY(logger.OpenDaily(dir.filePath(QStringLiteral("logs")), 15));
    // Each log call arrives as one signal whose first argument is the whole text, trailing newline
    // included.
    QSignalSpy lines(&logger, &CLogger::logMessage);
    m_Host.m_Logger = &logger;
    m_Services.m_Contacts = contacts;
    m_Services.m_NewsFeeds = feeds;
    MainWindowProceed screen(&m_Host, &m_Services);
    // A state onSelected never requests itself, so an unchanged state shows up as
    // STATE_SHOW_SELECT.
    screen.requestedState = STATE_SHOW_SELECT;
    // Counted from here so that only unflashes caused by onSelected are compared.
    const int unflashes = m_Host.m_UnflashCalls;

    screen.onSelected(id);

    // Every row, missing cell 8 included, records exactly one event carrying window 2 and the cell
    // id.
    QCOMPARE(m_Services.events(), QStringList{QStringLiteral("3003 window=int:2 stimulId=int:%1").arg(id)});
    QCOMPARE(m_Host.m_ShownWindows, windows);
    QCOMPARE(screen.infoText, info);
    QCOMPARE(m_Services.m_QuickActions, quickActions);
    QCOMPARE(screen.requestedState, state == -1 ? int(STATE_SHOW_SELECT) : state);
    // Only rows that end in an info text or in blinking are expected to unflash once.
    if (state == STATE_SHOW_INFO_MESSAGE || state == STATE_BLINK)
        QCOMPARE(m_Host.m_UnflashCalls, unflashes + 1);
    if (logLine.isEmpty())
        QCOMPARE(lines.size(), 0);
    else
        QCOMPARE(lines.value(0).value(0).toString(), logLine);
    // Detached because logger is destroyed when this function returns, while m_Host lives on.
    m_Host.m_Logger = nullptr;
}

void TestMainWindowProceed::customScreenCellOpensTheDefaultFile()
{
    TempWorkDir dir;
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("CustomScreens")));
    QVERIFY(dir.write(QStringLiteral("CustomScreens/Kitchen.xml"), "<data/>"));
    // The default file exists, so cell 7 switches the current screen to it even though another
    // name was current.
    m_Services.m_DefaultCustomScreen = QStringLiteral("Kitchen.xml");
    m_Services.m_CurrentCustomScreen = QStringLiteral("Other.xml");
    MainWindowProceed screen(&m_Host, &m_Services);
    screen.onSelected(7);
    QCOMPARE(m_Services.m_CurrentCustomScreen, QStringLiteral("Kitchen.xml"));
    QCOMPARE(m_Host.m_ShownWindows, QList<int>{12});
    // The custom-screen cell posts no quick action.
    QVERIFY(m_Services.m_QuickActions.isEmpty());
}

void TestMainWindowProceed::customScreenCellWhoseFileWentAwaySaysSo()
{
    TempWorkDir dir;
    MainWindowProceed screen(&m_Host, &m_Services);
    // An earlier need left its text behind; it must not be shown again.
    screen.onSelected(1);
    QCOMPARE(screen.infoText, QStringLiteral("Хочу пить"));
    screen.onSelected(7);
    QVERIFY(m_Host.m_ShownWindows.isEmpty());
    QCOMPARE(screen.requestedState, int(STATE_SHOW_INFO_MESSAGE));
    QCOMPARE(screen.infoText, QStringLiteral("Пользовательский экран не найден"));
    // The host tick applies the requested state, which puts the info text into the dialog.
    m_Host.tick(screen);
    QCOMPARE(m_Host.m_DialogText, QStringLiteral("Пользовательский экран не найден"));
}

void TestMainWindowProceed::hiddenCustomScreenCellIsNotSelectable()
{
    MainWindowProceed screen(&m_Host, &m_Services);
    // What the main window does on showing the menu without the custom-screen file.
    screen.buttonCount = 7;
    screen.requestedState = STATE_BLINK;
    // The tick brings the screen into blinking, where acceptPrediction is tried.
    m_Host.tick(screen);
    // With buttonCount at 7, cell 7 is rejected and the state is left as it was, while cell 6 is
    // taken and recorded as selectedId.
    QVERIFY(!screen.acceptPrediction(7));
    QCOMPARE(screen.requestedState, int(STATE_BLINK));
    QVERIFY(screen.acceptPrediction(6));
    QCOMPARE(screen.selectedId, 6);
}

void TestMainWindowProceed::emulatedServerGetsNoEventsNorQuickActions()
{
    m_Host.m_Config.m_WebEmulator = 1;
    MainWindowProceed screen(&m_Host, &m_Services);
    // All eight cells are chosen in turn; only tired and memory open windows (1 and 21), and cell
    // 7, chosen last, leaves its not-found text.
    for (int id = 0; id < 8; ++id)
        screen.onSelected(id);
    QVERIFY(m_Services.m_Events.isEmpty());
    QVERIFY(m_Services.m_QuickActions.isEmpty());
    QCOMPARE(screen.infoText, QStringLiteral("Пользовательский экран не найден"));
    QCOMPARE(m_Host.m_ShownWindows, (QList<int>{1, 21}));
}

void TestMainWindowProceed::chosenNeedIsShownAfterTheChoice()
{
    MainWindowProceed screen(&m_Host, &m_Services);
    screen.requestedState = STATE_BLINK;
    m_Host.tick(screen);
    QVERIFY(screen.acceptPrediction(2));
    // The accepted cell is shown as chosen at once; the quick action is checked only after 310
    // more ticks.
    QCOMPARE(m_Host.m_ShownButtons, QList<int>{2});
    m_Host.runTicks(screen, 310);
    QCOMPARE(m_Services.m_QuickActions, QList<int>{2});
    // One more tick moves the screen into showing the need's text in the dialog.
    m_Host.tick(screen);
    QCOMPARE(screen.currentState, int(STATE_SHOW_INFO_MESSAGE));
    QCOMPARE(m_Host.m_DialogText, QStringLiteral("Хочу есть"));
}

void TestMainWindowProceed::initStylesTheRootAndLogs()
{
    TempWorkDir dir;
    CLogger logger;
    QVERIFY(logger.OpenDaily(dir.filePath(QStringLiteral("logs")), 15));
    QSignalSpy lines(&logger, &CLogger::logMessage);
    MenuRoot root;
    m_Services.m_Root = &root;
    m_Host.m_Logger = &logger;
    // The alpha byte is dropped: only the RGB part reaches setWindowParams, as #ABCDEF.
    m_Host.m_Scheme.m_BackgroundColorMainWindow = 0xFFABCDEF;
    m_Host.m_Scheme.m_TextSzInCell = 44;
    m_Host.m_Scheme.m_Text2SzInCell = 12;
    m_Host.m_Scheme.m_Text3SzInCell = 13;
    MainWindowProceed screen(&m_Host, &m_Services);
    // Set before init so the log reports 7 cells while the matrix stays 3x3.
    screen.buttonCount = 7;
    screen.init();
    QCOMPARE(root.calls, (QStringList{QStringLiteral("setWindowParams #ABCDEF"),
                                      QStringLiteral("setButtonTextSz 44 12 13")}));
    // Exactly two log lines: a heading, then the tab-indented matrix size and cell count.
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines.at(0).at(0).toString(), QStringLiteral("Инициализация главного окна\n"));
    QCOMPARE(lines.at(1).at(0).toString(), QStringLiteral("\tМатрица: 3x3\n\tКоличество кнопок: 7\n"));
    m_Host.m_Logger = nullptr;
}

QTEST_GUILESS_MAIN(TestMainWindowProceed)
#include "tst_mainwindowproceed.moc"

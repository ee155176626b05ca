/*
 * Tests ViewMessagesWindowProceed, window 4, which shows a chat's history as a list. Its six cells
 * scroll, open the keyboard, go to contacts, go to the main menu and raise the alarm. init()
 * resets the fakes and points the services at ListRoot and at chat -5 of kind 2. Each test then
 * drives init(), refreshView(), onMessages() or onSelected() and reads what the fake services and
 * host recorded: history lines and models, message and unread requests, scrolls, edited notes,
 * shown windows, events, quick actions and log signals. With the web emulator on, the screen is
 * expected to make no requests and post no events.
 */
#include "client/screens/FakeClientScreenServices.h"
#include "client/screens/ViewMessagesWindowProceed.h"
#include "common/services/CLogger.h"
#include "common/services/ContactMessage.h"
#include "support/engine/FakeScreenHost.h"
#include "support/TempWorkDir.h"

#include <QSignalSpy>
#include <QtTest>

// Stands in for viewmessageswindow.qml: takes the list styling.
class ListRoot : public QObject
{
    Q_OBJECT
public:
    // One entry per call with all three styling arguments; the initialisation test only counts
    // them.
    QStringList calls;
    Q_INVOKABLE QVariant setWindowParams(QVariant a, QVariant b, QVariant c)
    {
        calls << QStringLiteral("setWindowParams %1 %2 %3").arg(a.toString(), b.toString(), c.toString());
        return {};
    }
};

class TestViewMessagesWindowProceed : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void matrixIsThreeByThreeWithSixCells();
    void initAsksForTheWholeHistoryOfTheCurrentChat();
    void emulatedServerShowsOnlyTheTestLine();
    void historyArrivalReplacesTheList();
    void cellsActAndReport_data();
    void cellsActAndReport();
    void writeOpensTheSchemesKeyboard_data();
    void writeOpensTheSchemesKeyboard();
    void emulatedServerOnlyShowsTheAlarm();

private:
    FakeScreenHost m_Host;
    FakeClientScreenServices m_Services;
    // A fixture member, so init() clears its recorded calls before each test.
    ListRoot m_Root;
};

void TestViewMessagesWindowProceed::init()
{
    m_Host = FakeScreenHost();
    m_Services = FakeClientScreenServices();
    m_Root.calls.clear();
    m_Services.m_Root = &m_Root;
    // A negative chat id shows the id reaching requests and note keys unchanged as a qint64.
    m_Services.m_ChatId = -5;
    m_Services.m_ChatKind = 2;
}

void TestViewMessagesWindowProceed::matrixIsThreeByThreeWithSixCells()
{
    ViewMessagesWindowProceed screen(&m_Host, &m_Services);
    QCOMPARE(screen.windowId, 4);
    QCOMPARE(screen.rows, 3);
    QCOMPARE(screen.cols, 3);
    QCOMPARE(screen.buttonCount, 6);
    QVERIFY(screen.singleCell);
}

void TestViewMessagesWindowProceed::initAsksForTheWholeHistoryOfTheCurrentChat()
{
    ViewMessagesWindowProceed screen(&m_Host, &m_Services);
    screen.init();
    QCOMPARE(m_Root.calls.size(), 1);
    // An empty list first, then the whole history (the id sign-extended) and the counts.
    QCOMPARE(m_Services.m_HistoryModels, 1);
    QVERIFY(m_Services.m_HistoryLines.isEmpty());
    QVERIFY(!m_Services.m_HistoryScrollUp);
    QCOMPARE(m_Services.m_MessageRequests.size(), 1);
    QCOMPARE(m_Services.m_MessageRequests.first().m_ChatId, qint64(-5));
    // m_Recent is 2147483647, INT_MAX, rather than a small count.
    QCOMPARE(m_Services.m_MessageRequests.first().m_Recent, 2147483647);
    QCOMPARE(m_Services.m_MessageRequests.first().m_ChatKind, 2);
    QCOMPARE(m_Services.m_UnreadRequests, QList<qint64>{-5});
    // refreshView repeats both requests, adding one of each.
    screen.refreshView();
    QCOMPARE(m_Services.m_MessageRequests.size(), 2);
    QCOMPARE(m_Services.m_UnreadRequests.size(), 2);
}

void TestViewMessagesWindowProceed::emulatedServerShowsOnlyTheTestLine()
{
    TempWorkDir dir;
    m_Host.m_Config.m_WebEmulator = 1;
    ViewMessagesWindowProceed screen(&m_Host, &m_Services);
    screen.init();
    QVERIFY(m_Services.m_MessageRequests.isEmpty());
    QVERIFY(m_Services.m_UnreadRequests.isEmpty());
    // The emulator makes no requests and shows a single fixed line. Its three smiley markers all
    // become image tags, with no {smile text left.
    QCOMPARE(m_Services.m_HistoryLines.size(), 1);
    const QString line = m_Services.m_HistoryLines.first();
    QVERIFY(line.contains(QStringLiteral(" Я:</b> Тест. Работает в режиме эмуляции сервиса! ")));
    QCOMPARE(line.count(QStringLiteral("<img ")), 3);
    QVERIFY(!line.contains(QStringLiteral("{smile")));
}

void TestViewMessagesWindowProceed::historyArrivalReplacesTheList()
{
    ViewMessagesWindowProceed screen(&m_Host, &m_Services);
    ContactMessage a;
    a.m_Text = QStringLiteral("ПРИВЕТ");
    a.m_Time = QTime(9, 5);
    a.m_Author = QStringLiteral("Анна Б");
    a.m_Id = 3;
    // b copies a's time and author but is own, so its line uses the own-author label in place of
    // the name. 9:05 is shown as (09:05).
    ContactMessage b = a;
    b.m_Text = QStringLiteral("ПОКА");
    b.m_Own = true;
    b.m_Id = 4;
    ContactInfo chat;
    chat.m_Id = -5;
    chat.m_Kind = 2;
    // Chat -5 is in the contact list so the screen can find it and move its own read mark to 4,
    // the id of b.
    m_Services.m_ContactList = {chat};
    screen.onMessages({a, b});
    QCOMPARE(m_Services.m_HistoryLines,
             (QStringList{QStringLiteral("<b>(09:05) Анна Б:</b> ПРИВЕТ"), QStringLiteral("<b>(09:05) Я:</b> ПОКА")}));
    // The list is not scrolled up after it is replaced.
    QVERIFY(!m_Services.m_HistoryScrollUp);
    // Nothing is spoken on this screen, though the chat's newest seen message advances.
    QVERIFY(m_Services.m_Said.isEmpty());
    QCOMPARE(m_Services.m_ContactList.first().m_OwnReadMark, qint64(4));
}

void TestViewMessagesWindowProceed::cellsActAndReport_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QList<int>>("windows");
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("scroll");
    QTest::addColumn<bool>("noteCleared");
    QTest::addColumn<QString>("logLine");
    // keep marks rows where the requested state stays STATE_SHOW_SELECT, the value set before the
    // choice.
    const int keep = -1;
    // The columns are the cell id, the windows shown, the expected requested state, the scroll
    // command, whether the chat's note is cleared, and the log line expected first.
    QTest::newRow("scroll up") << 0 << QList<int>{} << int(STATE_BEFORE_BLINK) << "list up" << false
                               << "Скроллинг вверх (#0) на экране просмотра истории сообщений\n";
    QTest::newRow("write") << 1 << QList<int>{0} << keep << "" << false
                           << "Выбор кнопки 'перейти к чату' (#1) на экране просмотра истории сообщений, тип "
                              "клавиатуры: 0\n";
    QTest::newRow("scroll down") << 2 << QList<int>{} << int(STATE_BEFORE_BLINK) << "list down" << false
                                 << "Скроллинг вниз (#2) на экране просмотра истории сообщений\n";
    QTest::newRow("contacts") << 3 << QList<int>{3} << keep << "" << true
                              << "Выбор кнопки 'перейти к списку контактов' (#3) на экране просмотра истории "
                                 "сообщений\n";
    QTest::newRow("main menu") << 4 << QList<int>{2} << keep << "" << true
                               << "Выбор кнопки 'выйти на главный экран' (#4) на экране просмотра истории "
                                  "сообщений\n";
    QTest::newRow("alarm") << 5 << QList<int>{} << int(STATE_SHOW_INFO_MESSAGE) << "" << false
                           << "Выбор кнопки 'тревога' (#5) на экране просмотра истории сообщений\n";
    // Id 7 has no cell: the event is still posted and the state goes to STATE_BEFORE_BLINK, but
    // nothing is logged.
    QTest::newRow("a position without a cell") << 7 << QList<int>{} << int(STATE_BEFORE_BLINK) << "" << false << "";
}

void TestViewMessagesWindowProceed::cellsActAndReport()
{
    QFETCH(int, id);
    QFETCH(QList<int>, windows);
    QFETCH(int, state);
    QFETCH(QString, scroll);
    QFETCH(bool, noteCleared);
    QFETCH(QString, logLine);
    TempWorkDir dir;
    CLogger logger;
    QVERIFY(logger.OpenDaily(dir.filePath(QStringLiteral("logs")), 15));
    m_Host.m_Logger = &logger;
    ViewMessagesWindowProceed screen(&m_Host, &m_Services);
    screen.requestedState = STATE_SHOW_SELECT;
    // The spy is attached after the screen is built, so only entries made by onSelected are
    // counted.
    QSignalSpy lines(&logger, &CLogger::logMessage);

    screen.onSelected(id);

    // Every row, including the one with no cell, posts exactly one 3003 event naming window 4 and
    // the chosen id.
    QCOMPARE(m_Services.events(), QStringList{QStringLiteral("3003 window=int:4 stimulId=int:%1").arg(id)});
    QCOMPARE(m_Host.m_ShownWindows, windows);
    QCOMPARE(screen.requestedState, state == -1 ? int(STATE_SHOW_SELECT) : state);
    QCOMPARE(m_Services.m_Scrolls, scroll.isEmpty() ? QStringList() : QStringList{scroll});
    // Leaving for contacts or the main menu stores an empty note for chat -5; the other choices
    // leave the notes untouched.
    QCOMPARE(m_Services.m_EditedNotes.contains(-5), noteCleared);
    if (noteCleared)
        QCOMPARE(m_Services.m_EditedNotes.value(-5), QString());
    if (logLine.isEmpty())
        QCOMPARE(lines.size(), 0);
    else
        QCOMPARE(lines.value(0).value(0).toString(), logLine);
    if (id == 5) {
        QCOMPARE(screen.infoText, QStringLiteral("Тревога!!!"));
        QCOMPARE(m_Services.m_QuickActions, QList<int>{6});
        // Besides the text, the alarm unflashes once and posts quick action 6.
        QCOMPARE(m_Host.m_UnflashCalls, 1);
    } else {
        QVERIFY(m_Services.m_QuickActions.isEmpty());
    }
    // The local logger is about to go away, so the host's pointer is cleared first.
    m_Host.m_Logger = nullptr;
}

void TestViewMessagesWindowProceed::writeOpensTheSchemesKeyboard_data()
{
    QTest::addColumn<int>("keyboard");
    QTest::addColumn<int>("window");
    // The scheme's keyboard type picks the window opened by cell 1: 0 gives window 0, 4 gives 7,
    // and 1, 2 or 3 all give 5.
    QTest::newRow("matrix") << 0 << 0;
    QTest::newRow("sectors") << 4 << 7;
    QTest::newRow("three keyboards") << 1 << 5;
    QTest::newRow("first SSVEP type") << 2 << 5;
    QTest::newRow("second SSVEP type") << 3 << 5;
}

void TestViewMessagesWindowProceed::writeOpensTheSchemesKeyboard()
{
    QFETCH(int, keyboard);
    QFETCH(int, window);
    m_Host.m_Scheme.m_KeyboardType = keyboard;
    ViewMessagesWindowProceed screen(&m_Host, &m_Services);
    screen.onSelected(1);
    QCOMPARE(m_Host.m_ShownWindows, QList<int>{window});
}

void TestViewMessagesWindowProceed::emulatedServerOnlyShowsTheAlarm()
{
    m_Host.m_Config.m_WebEmulator = 1;
    ViewMessagesWindowProceed screen(&m_Host, &m_Services);
    screen.onSelected(5);
    QVERIFY(m_Services.m_Events.isEmpty());
    QVERIFY(m_Services.m_QuickActions.isEmpty());
    // Emulated: the alarm text is still set, but no event and no quick action are posted.
    QCOMPARE(screen.infoText, QStringLiteral("Тревога!!!"));
}

QTEST_GUILESS_MAIN(TestViewMessagesWindowProceed)
#include "tst_viewmessageswindowproceed.moc"

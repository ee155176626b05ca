/*
 * Exercises the news-item screen controller, NewsFeedWindowProceed, against a fake host and fake
 * client services. Each test builds the screen from the fixture's m_Host and m_Services, which
 * init() resets before every test. It then drives the screen through init/refreshView,
 * onNewsMessages, onListScrolled and onSelected, and checks the recorded feed requests, history
 * lines, open-link cell states, scroll requests, shown windows, events and log lines. Order
 * matters: news must arrive through onNewsMessages before scrolling or selecting has an item to
 * act on. Selecting cell 1 on an item with an allowed link passes its URL and display time on and
 * shows window 15.
 */
#include "client/screens/BrowserProceed.h"
#include "client/screens/FakeClientScreenServices.h"
#include "client/screens/NewsFeedWindowProceed.h"
#include "common/services/CLogger.h"
#include "support/engine/FakeScreenHost.h"
#include "support/TempWorkDir.h"

#include <QSignalSpy>
#include <QtTest>

// Stands in for viewmessageswindow.qml: takes the list styling.
class FeedListRoot : public QObject
{
    Q_OBJECT
public:
    // Counts calls to setWindowParams, so a test can check how often the screen styled the list;
    // init() is expected to do it exactly once.
    int stylings = 0;
    // Q_INVOKABLE makes it callable through the meta-object system. The arguments are ignored and
    // an empty QVariant is returned.
    Q_INVOKABLE QVariant setWindowParams(QVariant, QVariant, QVariant)
    {
        ++stylings;
        return {};
    }
};

class TestNewsFeedWindowProceed : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void matrixIsThreeByThreeWithSixCells();
    void initAsksForTheCurrentFeed();
    void newsShowOneLinePerItemFromTheTop();
    void openLinkCellFollowsTheTopItem_data();
    void openLinkCellFollowsTheTopItem();
    void openingTheLinkHandsItToTheBrowser();
    void withoutALinkNothingOpens_data();
    void withoutALinkNothingOpens();
    void returnFromTheBrowserShowsTheSameItem();
    void cellsActAndReport_data();
    void cellsActAndReport();
    void emulatedServerShowsTheTestFeed();

private:
    // Builds a NewsMessage with a fixed date and time, so every history line gets the same
    // predictable bold timestamp prefix. seconds becomes m_UrlShowTime, the display time later
    // handed on with the link: 10 by default, 25 in one test.
    static NewsMessage item(qint64 id, const QString& text, const QString& link, int seconds = 10);

    // Fixture members shared by all tests. init() reassigns host and services by value, so
    // recordings from one test never leak into the next.
    FakeScreenHost m_Host;
    FakeClientScreenServices m_Services;
    FeedListRoot m_Root;
};

NewsMessage TestNewsFeedWindowProceed::item(qint64 id, const QString& text, const QString& link, int seconds)
{
    NewsMessage n;
    n.m_Id = id;
    n.m_Text = text;
    n.m_Date = QDate(2026, 3, 5);
    n.m_Time = QTime(9, 7);
    n.m_Url = link;
    n.m_UrlShowTime = seconds;
    return n;
}

void TestNewsFeedWindowProceed::init()
{
    m_Host = FakeScreenHost();
    m_Services = FakeClientScreenServices();
    m_Root.stylings = 0;
    // Re-attached after the services reset, so styling calls from the screen reach m_Root and are
    // counted.
    m_Services.m_Root = &m_Root;
    // Feed 7 is the id that init() is expected to request, as initAsksForTheCurrentFeed checks.
    m_Services.m_NewsFeedId = 7;
}

void TestNewsFeedWindowProceed::matrixIsThreeByThreeWithSixCells()
{
    NewsFeedWindowProceed screen(&m_Host, &m_Services);
    // Window 11 is this screen's id; it appears in every reported 3003 event. Windows 15, 10 and 2
    // show up in later tests as targets of link, feed-list and main-menu selections.
    QCOMPARE(screen.windowId, 11);
    QCOMPARE(screen.rows, 3);
    QCOMPARE(screen.cols, 3);
    // Nine grid positions but only six cells: ids 0 to 5 act, while position 7 in
    // cellsActAndReport does nothing but report.
    QCOMPARE(screen.buttonCount, 6);
    QVERIFY(screen.singleCell);
    // -1 means no item is shown until news arrive.
    QCOMPARE(screen.shownItem, -1);
    QVERIFY(!screen.returningFromBrowser);
}

void TestNewsFeedWindowProceed::initAsksForTheCurrentFeed()
{
    NewsFeedWindowProceed screen(&m_Host, &m_Services);
    // init styles the list once and requests the feed currently set in services.
    screen.init();
    QCOMPARE(m_Root.stylings, 1);
    QCOMPARE(m_Services.m_NewsRequests, QList<int>{7});
    m_Services.m_NewsFeedId = 9;
    // refreshView reads the feed id afresh each time, so after the change to 9 a second request
    // goes out for 9.
    screen.refreshView();
    QCOMPARE(m_Services.m_NewsRequests, (QList<int>{7, 9}));
    // No server client: nothing to ask.
    m_Services.m_HasServer = false;
    // With m_HasServer false the request is skipped, so the list stays at two entries.
    screen.refreshView();
    QCOMPARE(m_Services.m_NewsRequests.size(), 2);
}

void TestNewsFeedWindowProceed::newsShowOneLinePerItemFromTheTop()
{
    NewsFeedWindowProceed screen(&m_Host, &m_Services);
    // Two items: the first has no link and the second has one. Each becomes one history line with
    // its bold timestamp, and the <br> in the text passes through untouched.
    screen.onNewsMessages({item(3, QStringLiteral("Первая<br>строка"), QString()),
                           item(2, QStringLiteral("Вторая"), QStringLiteral("https://example.org/a"))});
    QCOMPARE(m_Services.m_HistoryLines,
             (QStringList{QStringLiteral("<b>(2026-03-05 09:07):</b> Первая<br>строка"),
                          QStringLiteral("<b>(2026-03-05 09:07):</b> Вторая")}));
    // The view is asked to scroll to the top so that item 0 is shown first.
    QVERIFY(m_Services.m_HistoryScrollUp);
    // The first item is at the top, and it has no link.
    QCOMPARE(screen.shownItem, 0);
    // m_WriteButton collects the enabled flag of each open-link cell update. The single update
    // here is false, because item 0 has no link.
    QCOMPARE(m_Services.m_WriteButton, QList<bool>{false});
    // A first arrival of news requests no scroll to a remembered item.
    QVERIFY(m_Services.m_Scrolls.isEmpty());
}

void TestNewsFeedWindowProceed::openLinkCellFollowsTheTopItem_data()
{
    // Only http and https links that have a host enable the cell, and the scheme is compared
    // without regard to case. Any other scheme, a missing scheme or an empty host leaves the cell
    // disabled.
    QTest::addColumn<QString>("link");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("http") << "http://127.0.0.1:8080/page" << true;
    QTest::newRow("https") << "https://example.org/news?id=4" << true;
    QTest::newRow("scheme in capitals") << "HTTPS://example.org/" << true;
    QTest::newRow("none") << "" << false;
    QTest::newRow("local file") << "file:///etc/passwd" << false;
    QTest::newRow("data") << "data:text/html,<script>alert(1)</script>" << false;
    QTest::newRow("script") << "javascript:alert(1)" << false;
    QTest::newRow("no scheme") << "example.org/page" << false;
    QTest::newRow("http without a host") << "http:///page" << false;
}

void TestNewsFeedWindowProceed::openLinkCellFollowsTheTopItem()
{
    QFETCH(QString, link);
    QFETCH(bool, enabled);
    NewsFeedWindowProceed screen(&m_Host, &m_Services);
    screen.onNewsMessages({item(1, QStringLiteral("a"), QStringLiteral("https://example.org/")),
                           item(2, QStringLiteral("b"), link)});
    // Scrolling to index 1 makes item 1 the shown one. Its link check is appended after the
    // initial true recorded for item 0.
    screen.onListScrolled(1);
    QCOMPARE(screen.shownItem, 1);
    QCOMPARE(m_Services.m_WriteButton, (QList<bool>{true, enabled}));
    // Out of range: disabled, the item kept.
    screen.onListScrolled(2);
    QCOMPARE(screen.shownItem, 1);
    QCOMPARE(m_Services.m_WriteButton.last(), false);
}

void TestNewsFeedWindowProceed::openingTheLinkHandsItToTheBrowser()
{
    TempWorkDir dir;
    CLogger logger;
    // A daily log in a temporary folder is attached to the host, so the spy below can capture each
    // line the screen logs.
    QVERIFY(logger.OpenDaily(dir.filePath(QStringLiteral("logs")), 15));
    m_Host.m_Logger = &logger;
    NewsFeedWindowProceed screen(&m_Host, &m_Services);
    screen.onNewsMessages({item(1, QStringLiteral("a"), QString()),
                           item(2, QStringLiteral("b"), QStringLiteral("http://127.0.0.1:9/страница"), 25)});
    screen.onListScrolled(1);
    // Set beforehand, so the test can see that opening the browser leaves the state as it was.
    screen.requestedState = STATE_SHOW_SELECT;
    QSignalSpy lines(&logger, &CLogger::logMessage);

    screen.onSelected(1);

    // Each selection first reports event 3003 naming window 11 and the selected cell id.
    QCOMPARE(m_Services.events(), QStringList{QStringLiteral("3003 window=int:11 stimulId=int:1")});
    // The URL is passed unchanged, non-ASCII path included, together with the item's 25-second
    // display time.
    QCOMPARE(m_Services.m_BrowserUrl, QStringLiteral("http://127.0.0.1:9/страница"));
    QCOMPARE(m_Services.m_BrowserSeconds, 25);
    QCOMPARE(m_Host.m_ShownWindows, QList<int>{15});
    // This flag makes the next arrival of news restore this item, as
    // returnFromTheBrowserShowsTheSameItem checks.
    QVERIFY(screen.returningFromBrowser);
    QCOMPARE(screen.requestedState, int(STATE_SHOW_SELECT));
    QCOMPARE(lines.value(0).value(0).toString(),
             QStringLiteral("Выбор кнопки 'открыть в браузере' (#1) на экране новости\n"));
    QCOMPARE(lines.value(1).value(0).toString(),
             QStringLiteral("Открывается ссылка 'http://127.0.0.1:9/страница', время отображения: 25\n"));
    // Detached before logger goes out of scope, because m_Host outlives this test.
    m_Host.m_Logger = nullptr;
}

void TestNewsFeedWindowProceed::withoutALinkNothingOpens_data()
{
    QTest::addColumn<QString>("link");
    // Three ways to have nothing to open: no news yet, an empty link, or a disallowed scheme.
    QTest::addColumn<bool>("newsArrived");
    QTest::newRow("before the news") << "https://example.org/" << false;
    QTest::newRow("no link") << "" << true;
    QTest::newRow("a script for a link") << "javascript:alert(1)" << true;
}

void TestNewsFeedWindowProceed::withoutALinkNothingOpens()
{
    QFETCH(QString, link);
    QFETCH(bool, newsArrived);
    NewsFeedWindowProceed screen(&m_Host, &m_Services);
    if (newsArrived)
        screen.onNewsMessages({item(1, QStringLiteral("a"), link)});
    screen.requestedState = STATE_SHOW_SELECT;

    // With nothing to open, the screen sets an info text, switches to STATE_SHOW_INFO_MESSAGE and
    // calls the host's unflash once.
    screen.onSelected(1);

    QVERIFY(m_Host.m_ShownWindows.isEmpty());
    QVERIFY(m_Services.m_BrowserUrl.isEmpty());
    QVERIFY(!screen.returningFromBrowser);
    QCOMPARE(screen.infoText, QStringLiteral("Новостей со ссылками нет"));
    QCOMPARE(screen.requestedState, int(STATE_SHOW_INFO_MESSAGE));
    QCOMPARE(m_Host.m_UnflashCalls, 1);
}

void TestNewsFeedWindowProceed::returnFromTheBrowserShowsTheSameItem()
{
    NewsFeedWindowProceed screen(&m_Host, &m_Services);
    // Only item 2 has a link.
    const QList<NewsMessage> news{item(1, QStringLiteral("a"), QString()),
                                  item(2, QStringLiteral("b"), QString()),
                                  item(3, QStringLiteral("c"), QStringLiteral("https://example.org/"))};
    screen.onNewsMessages(news);
    screen.onListScrolled(2);
    // Item 2 is shown and then opened, which sets returningFromBrowser.
    screen.onSelected(1);
    QVERIFY(screen.returningFromBrowser);
    // Cleared so the checks below see only what happens after the return.
    m_Services.m_WriteButton.clear();

    // Shown again: the news come back and the view is asked to put item 2 on top and report it.
    screen.init();
    screen.onNewsMessages(news);
    QCOMPARE(m_Services.m_Scrolls, QStringList{QStringLiteral("to 2 1")});
    QVERIFY(!screen.returningFromBrowser);
    // No cell update yet: the screen waits for the view's report of where it scrolled.
    QVERIFY(m_Services.m_WriteButton.isEmpty());
    // That report arrives as onListScrolled(2), which enables the cell for item 2's link.
    screen.onListScrolled(2);
    QCOMPARE(m_Services.m_WriteButton, QList<bool>{true});

    // Back from the browser to a feed that has shrunk meanwhile: its top item.
    screen.onSelected(1);
    m_Services.m_Scrolls.clear();
    // Index 2 no longer exists among the two items. So no scroll is requested, item 0 is shown,
    // and the cell is disabled because item 0 has no link.
    screen.onNewsMessages(news.mid(0, 2));
    QVERIFY(m_Services.m_Scrolls.isEmpty());
    QCOMPARE(screen.shownItem, 0);
    QCOMPARE(m_Services.m_WriteButton.last(), false);
}

void TestNewsFeedWindowProceed::cellsActAndReport_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QList<int>>("windows");
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("scroll");
    QTest::addColumn<QString>("logLine");
    // keep (-1) means requestedState is expected to stay STATE_SHOW_SELECT.
    const int keep = -1;
    // Cells 0 and 2 ask the view to move one item up or down and switch to STATE_BEFORE_BLINK.
    QTest::newRow("item up") << 0 << QList<int>{} << int(STATE_BEFORE_BLINK) << "item up"
                             << "Скроллинг вверх (#0) на экране новости\n";
    QTest::newRow("item down") << 2 << QList<int>{} << int(STATE_BEFORE_BLINK) << "item down"
                               << "Скроллинг вниз (#2) на экране новости\n";
    // Cells 3 and 4 leave for window 10 or window 2 without changing the state.
    QTest::newRow("feed list") << 3 << QList<int>{10} << keep << ""
                               << "Выбор кнопки 'к списку новостных лент' (#3) на экране новости\n";
    QTest::newRow("main menu") << 4 << QList<int>{2} << keep << ""
                               << "Выбор кнопки 'на главный экран' (#4) на экране новости\n";
    // Cell 5 raises the alarm. The test body also checks the info text, quick action 6 and one
    // unflash call.
    QTest::newRow("alarm") << 5 << QList<int>{} << int(STATE_SHOW_INFO_MESSAGE) << ""
                           << "Выбор кнопки 'тревога' (#5) на экране новости\n";
    // Position 7 has no cell. The event is still sent, but nothing is logged, scrolled or shown,
    // and the state becomes STATE_BEFORE_BLINK.
    QTest::newRow("a position without a cell") << 7 << QList<int>{} << int(STATE_BEFORE_BLINK) << "" << "";
}

void TestNewsFeedWindowProceed::cellsActAndReport()
{
    QFETCH(int, id);
    QFETCH(QList<int>, windows);
    QFETCH(int, state);
    QFETCH(QString, scroll);
    QFETCH(QString, logLine);
    TempWorkDir dir;
    CLogger logger;
    QVERIFY(logger.OpenDaily(dir.filePath(QStringLiteral("logs")), 15));
    m_Host.m_Logger = &logger;
    NewsFeedWindowProceed screen(&m_Host, &m_Services);
    screen.requestedState = STATE_SHOW_SELECT;
    QSignalSpy lines(&logger, &CLogger::logMessage);

    screen.onSelected(id);

    // Every id is reported as event 3003, even one without a cell.
    QCOMPARE(m_Services.events(), QStringList{QStringLiteral("3003 window=int:11 stimulId=int:%1").arg(id)});
    QCOMPARE(m_Host.m_ShownWindows, windows);
    QCOMPARE(screen.requestedState, state == -1 ? int(STATE_SHOW_SELECT) : state);
    QCOMPARE(m_Services.m_Scrolls, scroll.isEmpty() ? QStringList() : QStringList{scroll});
    QCOMPARE(lines.size(), logLine.isEmpty() ? 0 : 1);
    if (!logLine.isEmpty())
        QCOMPARE(lines.value(0).value(0).toString(), logLine);
    // Only the alarm cell sends a quick action.
    if (id == 5) {
        QCOMPARE(screen.infoText, QStringLiteral("Тревога!!!"));
        QCOMPARE(m_Services.m_QuickActions, QList<int>{6});
        QCOMPARE(m_Host.m_UnflashCalls, 1);
    } else {
        QVERIFY(m_Services.m_QuickActions.isEmpty());
    }
    m_Host.m_Logger = nullptr;
}

void TestNewsFeedWindowProceed::emulatedServerShowsTheTestFeed()
{
    // With the web emulator on, init shows a built-in test feed instead of requesting one.
    m_Host.m_Config.m_WebEmulator = 1;
    NewsFeedWindowProceed screen(&m_Host, &m_Services);
    screen.init();
    QVERIFY(m_Services.m_NewsRequests.isEmpty());
    // A heading line plus one test item whose prefix holds only a time. The item is matched by
    // pattern rather than by exact text.
    QCOMPARE(m_Services.m_HistoryLines.size(), 2);
    QCOMPARE(m_Services.m_HistoryLines.at(0), QStringLiteral("Новостная лента"));
    QVERIFY(QRegularExpression(QStringLiteral("^<b>\\(\\d\\d:\\d\\d\\):</b> Тест. Работает в режиме эмуляции сервиса!$"))
                .match(m_Services.m_HistoryLines.at(1))
                .hasMatch());
    // The test item has a link, so the open-link cell is enabled.
    QCOMPARE(m_Services.m_WriteButton, QList<bool>{true});

    // The test link opens for 10 s, with no event and no alarm sent.
    screen.onSelected(1);
    // The emulated item links to BrowserProceed's default home page.
    QCOMPARE(m_Services.m_BrowserUrl, BrowserProceed::defaultHomePage());
    QCOMPARE(m_Services.m_BrowserSeconds, 10);
    QCOMPARE(m_Host.m_ShownWindows, QList<int>{15});
    // The alarm cell in emulation sends neither the event nor the quick action, and the link
    // selection before it sent no event either.
    screen.onSelected(5);
    QVERIFY(m_Services.events().isEmpty());
    QVERIFY(m_Services.m_QuickActions.isEmpty());
}

QTEST_GUILESS_MAIN(TestNewsFeedWindowProceed)
#include "tst_newsfeedwindowproceed.moc"

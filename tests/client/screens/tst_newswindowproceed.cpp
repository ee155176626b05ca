/*
 * Exercises NewsWindowProceed, the paged list of news feeds, against a fake host and fake
 * services. FeedPageRoot records every call the screen makes on the page view as a text line, so
 * tests can compare exact sequences of clear, setButton and unread calls. The screen is built from
 * a list of NewsFeedInfo and split into pages of 18 cells. On each page, 15 cells hold feeds and
 * the last column of each row holds a control: scroll up at 5, exit at 11, scroll down at 17.
 * Tests then drive showPage, onSelected and setUnreadCount and inspect pages, currentPage, shown
 * windows, events and log lines.
 */
#include "client/screens/FakeClientScreenServices.h"
#include "client/screens/NewsWindowProceed.h"
#include "common/services/CLogger.h"
#include "support/engine/FakeScreenHost.h"
#include "support/TempWorkDir.h"

#include <QSignalSpy>
#include <QtTest>

// Stands in for contactswindow.qml: records the page the controller puts up.
class FeedPageRoot : public QObject
{
    Q_OBJECT
public:
    // One line per call, in call order. setButton lines join id, visible as 0 or 1, type, state,
    // name and picture with single spaces, so the trailing spaces in expected control lines come
    // from the name and picture fields.
    QStringList calls;
    Q_INVOKABLE QVariant setButton(QVariant id, QVariant visible, QVariant type, QVariant state, QVariant name,
                                   QVariant picture)
    {
        calls << QStringLiteral("setButton %1 %2 %3 %4 %5 %6")
                     .arg(id.toInt())
                     .arg(visible.toBool() ? 1 : 0)
                     .arg(type.toInt())
                     .arg(state.toInt())
                     .arg(name.toString(), picture.toString());
        return {};
    }
    Q_INVOKABLE QVariant setUnreadedMessagesCount(QVariant id, QVariant count)
    {
        // The count is read with toString, so a counter beyond 32 bits prints whole, as
        // pageShowsNamesPicturesAndCounters needs.
        calls << QStringLiteral("unread %1 %2").arg(id.toInt()).arg(count.toString());
        return {};
    }
    Q_INVOKABLE QVariant clearAllUnreadedMessages()
    {
        calls << QStringLiteral("clear");
        return {};
    }
};

class TestNewsWindowProceed : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void matrixIsThreeBySixOverTheNewsPicture();
    void pagesHoldFifteenFeedsAroundTheControls_data();
    void pagesHoldFifteenFeedsAroundTheControls();
    void pageShowsNamesPicturesAndCounters();
    void choosingAFeedOpensItOnlyWithNews_data();
    void choosingAFeedOpensItOnlyWithNews();
    void controlCellsScrollAndLeave_data();
    void controlCellsScrollAndLeave();
    void unreadCountReachesTheFirstCellOfTheFeed();
    void emulatedServerGetsNoEvent();

private:
    // Builds count feeds with consecutive ids from firstId and names that carry the id. The unread
    // counter m_UpToDate equals the index, and m_NewsCount is 10 plus the index, so every
    // generated feed has news.
    static QList<NewsFeedInfo> feeds(int count, qint64 firstId = 1);

    FakeScreenHost m_Host;
    FakeClientScreenServices m_Services;
    FeedPageRoot m_Root;
};

QList<NewsFeedInfo> TestNewsWindowProceed::feeds(int count, qint64 firstId)
{
    QList<NewsFeedInfo> out;
    for (int i = 0; i < count; ++i) {
        NewsFeedInfo feed;
        feed.m_Id = firstId + i;
        feed.m_FeedName = QStringLiteral("Лента %1").arg(feed.m_Id);
        feed.m_UpToDate = i;
        feed.m_NewsCount = 10 + i;
        out << feed;
    }
    return out;
}

void TestNewsWindowProceed::init()
{
    m_Host = FakeScreenHost();
    m_Services = FakeClientScreenServices();
    m_Root.calls.clear();
    m_Services.m_Root = &m_Root;
    // The screen pushes unread counts to the view only while WINDOW_NEWS is the shown window, as
    // unreadCountReachesTheFirstCellOfTheFeed checks.
    m_Services.m_ShownWindow = WINDOW_NEWS;
}

void TestNewsWindowProceed::matrixIsThreeBySixOverTheNewsPicture()
{
    const QList<NewsFeedInfo> list = feeds(3);
    NewsWindowProceed screen(&m_Host, &m_Services, &list);
    // Window 10 is this screen's id, reported in its events and shown again by the scroll cells.
    QCOMPARE(screen.windowId, 10);
    QCOMPARE(screen.rows, 3);
    QCOMPARE(screen.cols, 6);
    // There are no cells until init, which fills all 18 positions of the 3 by 6 grid.
    QCOMPARE(screen.buttonCount, 0);
    QVERIFY(screen.singleCell);
    // The provider holds only the news picture, as image 0.
    QCOMPARE(m_Services.m_NewsFeedPictures.size(), 1);
    screen.init();
    QCOMPARE(screen.buttonCount, 18);
}

void TestNewsWindowProceed::pagesHoldFifteenFeedsAroundTheControls_data()
{
    // 15 feeds per page. 16 feeds need two pages with one feed on the second, 31 need three with
    // one on the last, and no feeds means no pages.
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("pages");
    QTest::addColumn<int>("lastPageFeeds");
    QTest::newRow("none") << 0 << 0 << 0;
    QTest::newRow("one") << 1 << 1 << 1;
    QTest::newRow("fifteen fill one page") << 15 << 1 << 15;
    QTest::newRow("sixteenth starts a second") << 16 << 2 << 1;
    QTest::newRow("thirty-one") << 31 << 3 << 1;
}

void TestNewsWindowProceed::pagesHoldFifteenFeedsAroundTheControls()
{
    QFETCH(int, count);
    QFETCH(int, pages);
    QFETCH(int, lastPageFeeds);
    const QList<NewsFeedInfo> list = feeds(count);
    NewsWindowProceed screen(&m_Host, &m_Services, &list);
    QCOMPARE(screen.pages.size(), pages);
    qint64 expectedId = 1;
    for (int p = 0; p < pages; ++p) {
        const auto& page = screen.pages.at(p);
        QCOMPARE(page.size(), 18);
        // Controls sit in the last of the 6 columns of each row: indexes 5, 11 and 17.
        QCOMPARE(page.at(5).type, int(NewsWindowProceed::CellScrollUp));
        QCOMPARE(page.at(11).type, int(NewsWindowProceed::CellExit));
        QCOMPARE(page.at(17).type, int(NewsWindowProceed::CellScrollDown));
        int onPage = 0;
        for (const auto& cell : page) {
            if (cell.type == NewsWindowProceed::CellFeed) {
                // Feeds fill the remaining cells in list order across pages, with no id skipped.
                QCOMPARE(cell.feed.m_Id, expectedId++);
                ++onPage;
            }
        }
        QCOMPARE(onPage, p == pages - 1 ? lastPageFeeds : 15);
    }
}

void TestNewsWindowProceed::pageShowsNamesPicturesAndCounters()
{
    // Feeds 1 to 6: 2 to 5 have their own pictures. Feed 6 has a counter beyond 32 bits.
    QList<NewsFeedInfo> list = feeds(6);
    list[5].m_UpToDate = Q_INT64_C(5000000000);
    NewsWindowProceed screen(&m_Host, &m_Services, &list);
    screen.showPage(0);
    // Feeds 1 and 6 use image 0 of the news feed image provider, while feeds 2 to 5 use resource
    // pictures. Each feed button is followed by its unread counter, which here equals the feed's
    // index. Cell 7 is the first one past the six feeds and is sent invisible as type 4.
    const QStringList expected{
        QStringLiteral("clear"),
        QStringLiteral("setButton 0 1 0 0 Лента 1 image://newsfeedimageprovider/0"),
        QStringLiteral("unread 0 0"),
        QStringLiteral("setButton 1 1 0 0 Лента 2 qrc:/PICTURES/Sport1.svg"),
        QStringLiteral("unread 1 1"),
        QStringLiteral("setButton 2 1 0 0 Лента 3 qrc:/PICTURES/Kino.svg"),
        QStringLiteral("unread 2 2"),
        QStringLiteral("setButton 3 1 0 0 Лента 4 qrc:/PICTURES/Literatura.svg"),
        QStringLiteral("unread 3 3"),
        QStringLiteral("setButton 4 1 0 0 Лента 5 qrc:/PICTURES/Muzika.svg"),
        QStringLiteral("unread 4 4"),
        // One page only: both scroll cells disabled.
        QStringLiteral("setButton 5 1 1 2    "),
        QStringLiteral("setButton 6 1 0 0 Лента 6 image://newsfeedimageprovider/0"),
        QStringLiteral("unread 6 5000000000"),
        QStringLiteral("setButton 7 0 4 0    "),
    };
    // Only the prefix is compared; the rest of the calls cover more empty cells and the other
    // controls.
    QCOMPARE(m_Root.calls.mid(0, expected.size()), expected);
    // Exit is type 3 at 11, and scroll down is type 2 at 17 with the same disabled state 2 as
    // scroll up.
    QVERIFY(m_Root.calls.contains(QStringLiteral("setButton 11 1 3 0    ")));
    QVERIFY(m_Root.calls.contains(QStringLiteral("setButton 17 1 2 2    ")));
    QCOMPARE(screen.buttonCount, 18);
}

void TestNewsWindowProceed::choosingAFeedOpensItOnlyWithNews_data()
{
    // A feed opens if it has any news or any unread items. With both at zero it counts as being in
    // demo mode.
    QTest::addColumn<qint64>("newsCount");
    QTest::addColumn<qint64>("unread");
    QTest::addColumn<bool>("opens");
    QTest::newRow("news and unread") << qint64(4) << qint64(2) << true;
    QTest::newRow("news only") << qint64(4) << qint64(0) << true;
    QTest::newRow("unread only") << qint64(0) << qint64(3) << true;
    QTest::newRow("neither: demo mode") << qint64(0) << qint64(0) << false;
}

void TestNewsWindowProceed::choosingAFeedOpensItOnlyWithNews()
{
    QFETCH(qint64, newsCount);
    QFETCH(qint64, unread);
    QFETCH(bool, opens);
    TempWorkDir dir;
    CLogger logger;
    QVERIFY(logger.OpenDaily(dir.filePath(QStringLiteral("logs")), 15));
    m_Host.m_Logger = &logger;
    QList<NewsFeedInfo> list = feeds(2);
    // The second feed's id has a high half, which the shell's current feed drops.
    list[1].m_Id = Q_INT64_C(0x100000009);
    list[1].m_NewsCount = newsCount;
    list[1].m_UpToDate = unread;
    NewsWindowProceed screen(&m_Host, &m_Services, &list);
    screen.init();
    screen.requestedState = STATE_SHOW_SELECT;
    m_Root.calls.clear();
    QSignalSpy lines(&logger, &CLogger::logMessage);

    screen.onSelected(1);

    QCOMPARE(m_Services.events(), QStringList{QStringLiteral("3003 window=int:10 stimulId=int:1")});
    QCOMPARE(lines.value(0).value(0).toString(), QStringLiteral("Выбор новостной ленты (#1)\n"));
    if (opens) {
        QCOMPARE(m_Host.m_ShownWindows, QList<int>{11});
        // The current feed receives 9, the low half of 0x100000009.
        QCOMPARE(m_Services.m_NewsFeedId, 9);
        // Opening zeroes the page's own unread counter for the feed. The list passed in keeps its
        // value, as the check after the branch shows.
        QCOMPARE(screen.pages.at(0).at(1).feed.m_UpToDate, qint64(0));
        QCOMPARE(screen.requestedState, int(STATE_SHOW_SELECT));
    } else {
        QVERIFY(m_Host.m_ShownWindows.isEmpty());
        // The id keeps its initial -1, so no feed was made current.
        QCOMPARE(m_Services.m_NewsFeedId, -1);
        QCOMPARE(screen.infoText, QStringLiteral("Эта новостная лента работает в демо-режиме"));
        QCOMPARE(screen.requestedState, int(STATE_SHOW_INFO_MESSAGE));
        QCOMPARE(m_Host.m_UnflashCalls, 1);
    }
    // The feed list itself is not changed; the counter is the page's.
    QCOMPARE(list.at(1).m_UpToDate, unread);
    m_Host.m_Logger = nullptr;
}

void TestNewsWindowProceed::controlCellsScrollAndLeave_data()
{
    QTest::addColumn<int>("startPage");
    QTest::addColumn<int>("cell");
    QTest::addColumn<int>("page");
    QTest::addColumn<QList<int>>("windows");
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("logLine");
    const int keep = -1;
    // 17 feeds make two pages. Scroll cells show window 10 again whether or not the page can move,
    // but only a real move is logged.
    QTest::newRow("down") << 0 << 17 << 1 << QList<int>{10} << keep
                          << "Скроллинг списка новостных лент вниз (#17)\n";
    QTest::newRow("down on the last page") << 1 << 17 << 1 << QList<int>{10} << keep << "";
    QTest::newRow("up") << 1 << 5 << 0 << QList<int>{10} << keep << "Скроллинг списка новостных лент вверх (#5)\n";
    QTest::newRow("up on the first page") << 0 << 5 << 0 << QList<int>{10} << keep << "";
    // Exit leaves for window 2 and logs nothing.
    QTest::newRow("exit") << 0 << 11 << 0 << QList<int>{2} << keep << "";
    // Page 1 holds one feed, so cell 3 is empty: nothing is shown and the state becomes
    // STATE_BEFORE_BLINK.
    QTest::newRow("empty cell") << 1 << 3 << 1 << QList<int>{} << int(STATE_BEFORE_BLINK) << "";
    // Id 18 lies past the 18 cells and is ignored entirely; not even an event is reported.
    QTest::newRow("beyond the page") << 0 << 18 << 0 << QList<int>{} << keep << "";
}

void TestNewsWindowProceed::controlCellsScrollAndLeave()
{
    QFETCH(int, startPage);
    QFETCH(int, cell);
    QFETCH(int, page);
    QFETCH(QList<int>, windows);
    QFETCH(int, state);
    QFETCH(QString, logLine);
    TempWorkDir dir;
    CLogger logger;
    QVERIFY(logger.OpenDaily(dir.filePath(QStringLiteral("logs")), 15));
    m_Host.m_Logger = &logger;
    const QList<NewsFeedInfo> list = feeds(17);
    NewsWindowProceed screen(&m_Host, &m_Services, &list);
    screen.showPage(startPage);
    screen.requestedState = STATE_SHOW_SELECT;
    QSignalSpy lines(&logger, &CLogger::logMessage);

    screen.onSelected(cell);

    QCOMPARE(screen.currentPage, page);
    QCOMPARE(m_Host.m_ShownWindows, windows);
    QCOMPARE(screen.requestedState, state == -1 ? int(STATE_SHOW_SELECT) : state);
    QCOMPARE(lines.size(), logLine.isEmpty() ? 0 : 1);
    if (!logLine.isEmpty())
        QCOMPARE(lines.value(0).value(0).toString(), logLine);
    // Only ids below 18 are reported as event 3003.
    QCOMPARE(m_Services.events().size(), cell < 18 ? 1 : 0);
    m_Host.m_Logger = nullptr;
}

void TestNewsWindowProceed::unreadCountReachesTheFirstCellOfTheFeed()
{
    // Feed 7 twice on page 1 (cells 1 and 2) and feed 40 on page 2.
    QList<NewsFeedInfo> list = feeds(16, 100);
    // Ids set by hand: feed 7 fills cells 1 and 2 of page 0, and feed 40, the sixteenth, is the
    // first cell of page 1.
    list[1].m_Id = 7;
    list[2].m_Id = 7;
    list[15].m_Id = 40;
    NewsWindowProceed screen(&m_Host, &m_Services, &list);
    screen.showPage(0);
    m_Root.calls.clear();

    // Only the first cell with id 7 is updated and redrawn; cell 2 keeps its counter of 2.
    screen.setUnreadCount(7, 12);
    QCOMPARE(m_Root.calls, QStringList{QStringLiteral("unread 1 12")});
    QCOMPARE(screen.pages.at(0).at(1).feed.m_UpToDate, qint64(12));
    QCOMPARE(screen.pages.at(0).at(2).feed.m_UpToDate, qint64(2));

    // A feed on a page not shown: the record only.
    screen.setUnreadCount(40, 3);
    QCOMPARE(m_Root.calls.size(), 1);
    QCOMPARE(screen.pages.at(1).at(0).feed.m_UpToDate, qint64(3));

    // Another screen shown: the record only.
    m_Services.m_ShownWindow = WINDOW_NEWS_FEED;
    screen.setUnreadCount(7, 1);
    QCOMPARE(m_Root.calls.size(), 1);
    QCOMPARE(screen.pages.at(0).at(1).feed.m_UpToDate, qint64(1));
    // Shown again, the page carries it.
    m_Services.m_ShownWindow = WINDOW_NEWS;
    screen.showPage(0);
    QVERIFY(m_Root.calls.contains(QStringLiteral("unread 1 1")));
}

void TestNewsWindowProceed::emulatedServerGetsNoEvent()
{
    // In emulation the exit cell still leaves for window 2, but no event is sent.
    m_Host.m_Config.m_WebEmulator = 1;
    const QList<NewsFeedInfo> list = feeds(3);
    NewsWindowProceed screen(&m_Host, &m_Services, &list);
    screen.onSelected(11);
    QVERIFY(m_Services.events().isEmpty());
    QCOMPARE(m_Host.m_ShownWindows, QList<int>{2});
}

QTEST_GUILESS_MAIN(TestNewsWindowProceed)
#include "tst_newswindowproceed.moc"

#include "client/MainWindow.h"
#include "client/screens/NewsWindowProceed.h"
#include "engine/styling/ContactsImageProvider.h"
#include "resources/client/ClientResources.h"
#include "support/client/MainWindowFixture.h"
#include "support/client/NewsSession.h"
#include "support/HttpPeer.h"
#include "support/TempWorkDir.h"

#include <QQuickItem>
#include <QtTest>

using namespace MainWindowFixture;
using namespace NewsSession;

// The news-feed list and the news feed in the real client: the EEG and the classifier
// emulated, cells chosen by classifier answers, the server a loopback peer.
class TestMainWindowNews : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void feedListPagesOpensFeedsAndLeaves();
    void feedShowsItemsAndFollowsTheServer();
};

void TestMainWindowNews::initTestCase()
{
    QVERIFY(ClientResources::load());
}

void TestMainWindowNews::cleanup()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

void TestMainWindowNews::feedListPagesOpensFeedsAndLeaves()
{
    TempWorkDir dir;
    HttpPeer peer;
    QVERIFY(peer.start());
    const DeadPort dead;
    serveNews(peer, dead.port());
    QVERIFY(writeConfig(choosingConfig(peer)));
    Window w = makeWindow({"-debugtab"});
    MainWindow& window = *w.window;
    QVERIFY(startedFlashing(window));
    QCOMPARE(window.m_NewsFeeds.size(), Feeds);
    window.showWindow(WINDOW_NEWS);
    QVERIFY(QTest::qWaitFor([&] { return shown(window, WINDOW_NEWS) && feedCell(window, 0); }, 10000));

    // Page 1: feeds 1 to 5, the scroll-up cell (disabled), feeds 6 to 10, exit, 11 to 15, down.
    const QStringList pictures{"image://newsfeedimageprovider/0", "qrc:/PICTURES/Sport1.svg",
                               "qrc:/PICTURES/Kino.svg", "qrc:/PICTURES/Literatura.svg",
                               "qrc:/PICTURES/Muzika.svg"};
    for (int i = 0; i < 5; ++i) {
        QCOMPARE(feedCell(window, i)->property("picture").toString(), pictures.at(i));
        QCOMPARE(feedCell(window, i)->property("text").toString(), QStringLiteral("Лента %1").arg(i + 1));
    }
    QCOMPARE(feedCell(window, 6)->property("picture").toString(), pictures.first());
    QCOMPARE(marker(window, 2), QStringLiteral("2"));
    QCOMPARE(feedCell(window, 5)->property("buttonState").toInt(), 2);
    QCOMPARE(feedCell(window, 17)->property("buttonState").toInt(), 0);
    QCOMPARE(window.newsFeedImageProvider()->images().size(), 1);
    QVERIFY(!window.newsFeedImageProvider()->images().first().isNull());

    // Down to page 2 (feed 16 alone) and back.
    QVERIFY(chooseWhenFlashing(window, WINDOW_NEWS, 17));
    QTRY_COMPARE_WITH_TIMEOUT(feedCell(window, 17)->property("buttonState").toInt(), 2, 10000);
    QCOMPARE(feedCell(window, 0)->property("text").toString(), QStringLiteral("Лента 16"));
    QVERIFY(!feedCell(window, 1)->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(sawEvent3003(peer, 10, 17), 10000);
    QVERIFY(chooseWhenFlashing(window, WINDOW_NEWS, 5));
    QTRY_COMPARE_WITH_TIMEOUT(feedCell(window, 5)->property("buttonState").toInt(), 2, 10000);

    // The feed without news says so and stays.
    QVERIFY(chooseWhenFlashing(window, WINDOW_NEWS, DemoFeed));
    QVERIFY(QTest::qWaitFor([&] {
        MainWindowProceedAbstract* s = shown(window, WINDOW_NEWS);
        return s && s->currentState == STATE_SHOW_INFO_MESSAGE
               && s->infoText == QStringLiteral("Эта новостная лента работает в демо-режиме");
    }, EmulatedEpochWaitMs));
    QCOMPARE(newsRequests(peer, QByteArray::number(DemoFeed)), 0);

    // Feed 3 opens, asks for its news and has its counter reset.
    QVERIFY(chooseWhenFlashing(window, WINDOW_NEWS, 2));
    QVERIFY(waitForWindow(window, WINDOW_NEWS_FEED));
    QCOMPARE(window.m_CurrentNewsFeedId, 3);
    QTRY_COMPARE_WITH_TIMEOUT(newsRequests(peer, "3"), 1, 10000);
    QTRY_VERIFY_WITH_TIMEOUT(sawEvent3003(peer, 10, 2), 10000);
    auto* list = dynamic_cast<NewsWindowProceed*>(window.findWindow(WINDOW_NEWS));
    QVERIFY(list);
    QCOMPARE(list->pages.at(0).at(2).feed.m_UpToDate, qint64(0));

    // Back to the list, where the counter shows 0, and out to the main menu.
    QVERIFY(readingThenFlash(window));
    QVERIFY(chooseWhenFlashing(window, WINDOW_NEWS_FEED, 3));
    QVERIFY(QTest::qWaitFor([&] { return shown(window, WINDOW_NEWS) && feedCell(window, 0); }, EmulatedEpochWaitMs));
    QCOMPARE(marker(window, 2), QString());
    QTRY_VERIFY_WITH_TIMEOUT(sawEvent3003(peer, 11, 3), 10000);
    QVERIFY(chooseWhenFlashing(window, WINDOW_NEWS, 11));
    QVERIFY(waitForWindow(window, WINDOW_MAIN));
}

void TestMainWindowNews::feedShowsItemsAndFollowsTheServer()
{
    TempWorkDir dir;
    HttpPeer peer;
    QVERIFY(peer.start());
    const DeadPort dead;
    serveNews(peer, dead.port());
    QVERIFY(writeConfig(choosingConfig(peer)));
    Window w = makeWindow({"-debugtab"});
    MainWindow& window = *w.window;
    QVERIFY(openFirstFeed(window, peer));

    QCOMPARE(feedLines(window), (QStringList{QStringLiteral("<b>(2026-03-06 10:03):</b> Первая<br>строка"),
                                             QStringLiteral("<b>(2026-03-05 09:02):</b> Вторая"),
                                             QStringLiteral("<b>(2026-03-05 08:01):</b> Третья")}));
    QCOMPARE(cell(window, QStringLiteral("button"), 1)->property("text").toString(), QString());
    QCOMPARE(cell(window, QStringLiteral("button"), 3)->property("text").toString(), QStringLiteral("Новостные\nленты"));
    QCOMPARE(cell(window, QStringLiteral("button"), 4)->property("text").toString(), QStringLiteral("Главный\nэкран"));
    // The top item's link is a local file: not opened.
    QTRY_COMPARE(openLinkState(window), 2);
    QCOMPARE(window.m_NewsFeeds.at(0).m_NewsCount, qint64(3));

    // The disabled cell is not taken; chosen all the same, it says there is no link.
    QVERIFY(readingThenFlash(window));
    QVERIFY(chooseWhenFlashing(window, WINDOW_NEWS_FEED, 1));
    QVERIFY(QTest::qWaitFor([&] {
        MainWindowProceedAbstract* s = shown(window, WINDOW_NEWS_FEED);
        return s && s->currentState == STATE_BLINK && !s->classificationPending;
    }, EmulatedEpochWaitMs));
    QCOMPARE(window.m_RequestedWindow, -1);
    shown(window, WINDOW_NEWS_FEED)->onSelected(1);
    QVERIFY(QTest::qWaitFor([&] {
        MainWindowProceedAbstract* s = shown(window, WINDOW_NEWS_FEED);
        return s && s->currentState == STATE_SHOW_INFO_MESSAGE && s->infoText == QStringLiteral("Новостей со ссылками нет");
    }, EmulatedEpochWaitMs));
    QVERIFY(readingThenFlash(window));

    // One item down: its link is a page, and the feed reads again before it flashes.
    QVERIFY(chooseWhenFlashing(window, WINDOW_NEWS_FEED, 2));
    QTRY_COMPARE_WITH_TIMEOUT(topItem(window), 1, 10000);
    QTRY_COMPARE(openLinkState(window), 0);
    QVERIFY(readingThenFlash(window));
    QTRY_VERIFY_WITH_TIMEOUT(sawEvent3003(peer, 11, 2), 10000);

    // A long-polled item of the open feed reloads it; one of another feed asks for the
    // unread counts, which reach the feed list.
    const int before = newsRequests(peer, "1");
    QVERIFY(peer.waitForHeld("/sub/message_channel7.b20", 10000));
    peer.notify("/sub/message_channel7.b20", "{\"type\":\"news\",\"from\":\"1\"}");
    QTRY_COMPARE_WITH_TIMEOUT(newsRequests(peer, "1"), before + 1, 10000);
    QCOMPARE(peer.count("/api/news/unread"), 0);
    QVERIFY(peer.waitForHeld("/sub/message_channel7.b20", 10000));
    peer.notify("/sub/message_channel7.b20", "{\"type\":\"news\",\"from\":\"3\"}");
    QTRY_COMPARE_WITH_TIMEOUT(window.m_NewsFeeds.at(2).m_UpToDate, qint64(5), 10000);
    QCOMPARE(newsRequests(peer, "1"), before + 1);
    window.showWindow(WINDOW_NEWS);
    QVERIFY(QTest::qWaitFor([&] { return shown(window, WINDOW_NEWS) && feedCell(window, 0); }, 10000));
    QCOMPARE(marker(window, 2), QStringLiteral("5"));
    // While the list is shown its cell follows at once.
    emit window.webService().onUnreadNewsMessages({{3, 8}});
    QCOMPARE(marker(window, 2), QStringLiteral("8"));
}

QTEST_MAIN(TestMainWindowNews)
#include "tst_mainwindownews.moc"

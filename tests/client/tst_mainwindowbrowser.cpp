#include "client/MainWindow.h"
#include "client/screens/NewsFeedWindowProceed.h"
#include "resources/client/ClientResources.h"
#include "support/HttpPeer.h"
#include "support/TempWorkDir.h"
#include "support/client/MainWindowFixture.h"
#include "support/client/NewsSession.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QtTest>
#include <QtWebView>

#include <unistd.h>

using namespace MainWindowFixture;
using namespace NewsSession;

// The browser in the real client, opened from a news feed: the EEG and the classifier
// emulated, cells chosen by classifier answers, the server and the pages a loopback peer, the
// pages shown by the web engine.
class TestMainWindowBrowser : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void browserShowsTheLinkForItsTimeAndReturns();
};

void TestMainWindowBrowser::initTestCase()
{
    QVERIFY(ClientResources::load());
}

void TestMainWindowBrowser::cleanup()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

void TestMainWindowBrowser::browserShowsTheLinkForItsTimeAndReturns()
{
    TempWorkDir dir;
    HttpPeer peer;
    QVERIFY(peer.start());
    const DeadPort dead;
    QVERIFY(dead.port() != 0);
    serveNews(peer, dead.port());
    QVERIFY(writeConfig(choosingConfig(peer)));
    Window w = makeWindow({"-debugtab"});
    MainWindow& window = *w.window;
    QVERIFY(openFirstFeed(window, peer));
    QVERIFY(readingThenFlash(window));
    QVERIFY(chooseWhenFlashing(window, WINDOW_NEWS_FEED, 2));
    QTRY_COMPARE_WITH_TIMEOUT(openLinkState(window), 0, 10000);
    QVERIFY(readingThenFlash(window));

    // The page answers after 2 s and stays 10 s: the feed is back about 12 s later, on the
    // same item.
    QVERIFY(chooseWhenFlashing(window, WINDOW_NEWS_FEED, 1));
    QVERIFY(waitForWindow(window, WINDOW_BROWSER, 10000));
    QElapsedTimer shownFor;
    shownFor.start();
    QVERIFY(waitForWindow(window, WINDOW_NEWS_FEED, 60000));
    const qint64 elapsed = shownFor.elapsed();
    QVERIFY2(elapsed >= 11500, qPrintable(QString::number(elapsed)));
    QVERIFY2(elapsed < 45000, qPrintable(QString::number(elapsed)));
    QCOMPARE(peer.count("/slow"), 1);
    QTRY_COMPARE_WITH_TIMEOUT(topItem(window), 1, 10000);
    QTRY_COMPARE(openLinkState(window), 0);
    auto* feed = dynamic_cast<NewsFeedWindowProceed*>(window.currentScreen());
    QVERIFY(feed);
    QCOMPARE(feed->shownItem, 1);

    // A pause over the browser comes back to the feed once unlocked.
    QVERIFY(readingThenFlash(window));
    QVERIFY(chooseWhenFlashing(window, WINDOW_NEWS_FEED, 1));
    QVERIFY(waitForWindow(window, WINDOW_BROWSER, 10000));
    QVERIFY(QMetaObject::invokeMethod(&window, "onKeyClicked", Q_ARG(int, Qt::Key_Pause)));
    QVERIFY(waitForWindow(window, WINDOW_BLOCKED, 10000));
    window.currentScreen()->onSelected(0);
    window.currentScreen()->onSelected(0);
    QVERIFY(waitForWindow(window, WINDOW_NEWS_FEED, 10000));
    QTRY_COMPARE_WITH_TIMEOUT(topItem(window), 1, 10000);

    // A page that cannot load returns at once, long before the 30 s a loaded one would stay
    // (the web engine takes seconds to report the failure on a loaded machine).
    QVERIFY(readingThenFlash(window));
    QVERIFY(chooseWhenFlashing(window, WINDOW_NEWS_FEED, 2));
    QTRY_COMPARE_WITH_TIMEOUT(topItem(window), 2, 10000);
    QVERIFY(readingThenFlash(window));
    QVERIFY(chooseWhenFlashing(window, WINDOW_NEWS_FEED, 1));
    QVERIFY(waitForWindow(window, WINDOW_BROWSER, 10000));
    shownFor.restart();
    QVERIFY(waitForWindow(window, WINDOW_NEWS_FEED, 60000));
    QVERIFY2(shownFor.elapsed() < 20000, qPrintable(QString::number(shownFor.elapsed())));
    QTRY_COMPARE_WITH_TIMEOUT(topItem(window), 2, 10000);
}

int main(int argc, char* argv[])
{
    // The web engine will not start as root with its sandbox on (CI runs as root); an ordinary
    // user keeps it.
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QtWebView::initialize();
    QApplication app(argc, argv);
    TestMainWindowBrowser test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_mainwindowbrowser.moc"

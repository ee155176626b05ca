// The chat client's main window: the news-feed list, the news feed and the browser, and what
// they ask of the window.
#include "client/MainWindow.h"

#include "client/screens/BrowserProceed.h"
#include "client/screens/NewsFeedWindowProceed.h"
#include "client/screens/NewsWindowProceed.h"
#include "engine/styling/ContactsImageProvider.h"

void MainWindow::registerNewsScreenFactories()
{
    WindowFactory feeds;
    feeds.qml = QStringLiteral("contactswindow");
    feeds.lookupId = WINDOW_NEWS;
    feeds.create = [this]() -> ClientScreenProceed* { return new NewsWindowProceed(this, this, &m_NewsFeeds); };
    m_Factories.insert(WINDOW_NEWS, feeds);

    // Thirty seconds of reading before the feed flashes (the state's length for window 11).
    WindowFactory feed;
    feed.qml = QStringLiteral("viewmessageswindow");
    feed.lookupId = WINDOW_NEWS_FEED;
    feed.create = [this]() -> ClientScreenProceed* { return new NewsFeedWindowProceed(this, this); };
    feed.beforeInit = [this](ClientScreenProceed*, int) {
        callQml("setTextBtnText", {QString(), tr("Новостные\nленты"), tr("Главный\nэкран")});
        callQml("setPictureForWriteBtn", {QStringLiteral("qrc:/PICTURES/news.svg")});
    };
    feed.state = STATE_BEFORE_BLINK;
    m_Factories.insert(WINDOW_NEWS_FEED, feed);

    // No cells: the page stays until the QML reports that it is done with it.
    WindowFactory browser;
    browser.qml = QStringLiteral("browserwindow");
    browser.lookupId = WINDOW_BROWSER;
    browser.create = [this]() -> ClientScreenProceed* { return new BrowserProceed(this, this); };
    browser.beforeInit = [this](ClientScreenProceed* screen, int) {
        static_cast<BrowserProceed*>(screen)->setUrl(m_BrowserUrl, m_BrowserShowTime);
    };
    browser.state = STATE_BLINK;
    m_Factories.insert(WINDOW_BROWSER, browser);
}

void MainWindow::setNewsFeedPictures(const QList<QImage>& pictures)
{
    if (m_NewsFeedImageProvider)
        m_NewsFeedImageProvider->setImages(pictures);
}

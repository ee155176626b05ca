/*
 * Drives the news-feed screen. init styles the list and asks for news: from the server for the
 * current feed, or, in emulator mode, a fixed test line with one test item linking to the
 * browser's home page. onNewsMessages replaces the news list and the shown lines. onListScrolled
 * records the top item and enables cell 1 only when that item's link passes isOpenableLink.
 * onSelected maps the six cells to scroll up, open link, scroll down, feed list, main screen and
 * alarm. returningFromBrowser, set when a link opens, makes the next delivery scroll back to the
 * same item.
 */
#include "client/screens/NewsFeedWindowProceed.h"

#include "client/screens/BrowserProceed.h"
#include "client/screens/ClientScreenServices.h"
#include "common/config/ProgramConfig.h"
#include "common/config/WorkScheme.h"
#include "common/services/CLogger.h"
#include "common/services/WebService.h"
#include "engine/styling/ScreenStyling.h"

#include <QCoreApplication>
#include <QStringListModel>
#include <QTime>
#include <QUrl>

NewsFeedWindowProceed::NewsFeedWindowProceed(ScreenHost* host, ClientScreenServices* services)
    : ClientScreenProceed(host, services)
{
    windowId = WINDOW_NEWS_FEED;
    rows = 3;
    cols = 3;
    // Six buttons on a 3 x 3 grid; init logs these same fixed numbers.
    buttonCount = 6;
    singleCell = true;
}

bool NewsFeedWindowProceed::isOpenableLink(const QString& link)
{
    // StrictMode makes malformed input invalid instead of repairing it. A link such as "http:/x"
    // has no host and is refused.
    const QUrl url(link.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme();
    return url.isValid() && !url.host().isEmpty()
           && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

QString NewsFeedWindowProceed::newsLine(const NewsMessage& item)
{
    return QStringLiteral("<b>(%1 %2):</b> %3")
        .arg(item.m_Date.toString(QStringLiteral("yyyy-MM-dd")), item.m_Time.toString(QStringLiteral("hh:mm")),
             item.m_Text);
}

void NewsFeedWindowProceed::init()
{
    QObject* root = m_Services ? m_Services->rootObject() : nullptr;
    if (!root || !owner)
        return;
    CLogger* log = owner->logger();
    if (log)
        CLogger::Info(log, "Инициализация окна новостной ленты\n");
    styleListScreen(owner->currentScheme(), root);
    requestNews();
    if (log)
        CLogger::Info(log, "\tМатрица: %ix%i\n\tКоличество кнопок: %i\n", 3, 3, 6);
}

void NewsFeedWindowProceed::requestNews()
{
    if (!owner || !m_Services)
        return;
    // m_WebEmulator 0 means a real server: news arrives later through onNewsMessages, and nothing
    // is requested when there is no server client.
    if (owner->GetConfig().m_WebEmulator == 0) {
        if (m_Services->hasServerClient())
            m_Services->requestNews(m_Services->currentNewsFeedId());
        return;
    }
    const QStringList lines{
        QStringLiteral("Новостная лента"),
        QStringLiteral("<b>(%1):</b> %2")
            .arg(QTime::currentTime().toString(QStringLiteral("hh:mm")),
                 QCoreApplication::translate("NewsFeedWindowProceed", "Тест. Работает в режиме эмуляции сервиса!"))};
    m_Services->showHistoryModel(new QStringListModel(lines), true);
    NewsMessage test;
    test.m_Id = 0;
    test.m_Url = BrowserProceed::defaultHomePage();
    test.m_UrlShowTime = 10;
    news.append(test);
    // Item 0 is the test item, so cell 1 follows whether its link can be opened.
    onListScrolled(0);
}

void NewsFeedWindowProceed::onNewsMessages(const QList<NewsMessage>& delivered)
{
    if (!m_Services)
        return;
    news = delivered;
    QStringList lines;
    lines.reserve(news.size());
    for (const NewsMessage& item : qAsConst(news))
        lines << newsLine(item);
    m_Services->showHistoryModel(new QStringListModel(lines), true);
    // The bounds check covers a list that shrank while the browser was shown; in any other case
    // the view starts again at the top.
    if (returningFromBrowser && shownItem >= 0 && shownItem < news.size()) {
        // The view shows the item again at the top and reports it, which enables cell 1.
        m_Services->scrollListToItem(shownItem, true);
        returningFromBrowser = false;
        return;
    }
    onListScrolled(0);
}

void NewsFeedWindowProceed::onListScrolled(int index)
{
    if (!m_Services)
        return;
    // An index outside the list keeps the previous shownItem but disables cell 1.
    if (index >= 0 && index < news.size()) {
        shownItem = index;
        if (isOpenableLink(news.at(index).m_Url)) {
            m_Services->setWriteButtonEnabled(true);
            return;
        }
    }
    m_Services->setWriteButtonEnabled(false);
}

void NewsFeedWindowProceed::onSelected(int id)
{
    if (!owner || !m_Services)
        return;
    // In emulator mode no events or quick actions are sent.
    const bool emulated = owner->GetConfig().m_WebEmulator != 0;
    if (!emulated)
        m_Services->sendEvent(WebService::EventCellChosen, {{QStringLiteral("window"), int(WINDOW_NEWS_FEED)},
                                                            {QStringLiteral("stimulId"), id}});
    CLogger* log = owner->logger();
    switch (id) {
    case 0:
        if (log)
            CLogger::Info(log, "Скроллинг вверх (#%i) на экране новости\n", id);
        // Scrolling keeps this screen and goes back to waiting for blinking.
        requestedState = STATE_BEFORE_BLINK;
        m_Services->scrollListByItem(true);
        break;
    case 1: {
        if (log)
            CLogger::Info(log, "Выбор кнопки 'открыть в браузере' (#%i) на экране новости\n", id);
        // The link is checked again because the list may have changed since cell 1 was enabled.
        if (shownItem >= 0 && shownItem < news.size() && isOpenableLink(news.at(shownItem).m_Url)) {
            const NewsMessage& item = news.at(shownItem);
            if (log)
                CLogger::Info(log, "Открывается ссылка '%s', время отображения: %i\n", item.m_Url.toUtf8().constData(),
                              item.m_UrlShowTime);
            // Set before leaving, so the reload after the browser restores this item.
            returningFromBrowser = true;
            m_Services->setBrowserUrl(item.m_Url, item.m_UrlShowTime);
            owner->showWindow(WINDOW_BROWSER);
            break;
        }
        // With no openable link, an info message takes the place of the browser.
        owner->unFlashAllBtns();
        infoText = QCoreApplication::translate("NewsFeedWindowProceed", "Новостей со ссылками нет");
        requestedState = STATE_SHOW_INFO_MESSAGE;
        break;
    }
    case 2:
        if (log)
            CLogger::Info(log, "Скроллинг вниз (#%i) на экране новости\n", id);
        requestedState = STATE_BEFORE_BLINK;
        m_Services->scrollListByItem(false);
        break;
    case 3:
        if (log)
            CLogger::Info(log, "Выбор кнопки 'к списку новостных лент' (#%i) на экране новости\n", id);
        owner->showWindow(WINDOW_NEWS);
        break;
    case 4:
        if (log)
            CLogger::Info(log, "Выбор кнопки 'на главный экран' (#%i) на экране новости\n", id);
        owner->showWindow(WINDOW_MAIN);
        break;
    case 5:
        if (log)
            CLogger::Info(log, "Выбор кнопки 'тревога' (#%i) на экране новости\n", id);
        owner->unFlashAllBtns();
        infoText = QCoreApplication::translate("NewsFeedWindowProceed", "Тревога!!!");
        requestedState = STATE_SHOW_INFO_MESSAGE;
        // The quick action is requested only when a server is in use.
        if (!emulated)
            m_Services->requestQuickAction(6);
        break;
    default:
        // Any other id just goes back to waiting.
        requestedState = STATE_BEFORE_BLINK;
        break;
    }
}

// The chat client's main window: the server's contacts, chats, messages, news and predictions,
// kept in the window's lists and handed to the screen shown.
#include "client/MainWindow.h"

#include "client/ContactList.h"
#include "client/ServerJobs.h"
#include "client/screens/ContactsWindowProceed.h"
#include "client/screens/NewsFeedWindowProceed.h"
#include "client/screens/NewsWindowProceed.h"

void MainWindow::fillEmulatedServerData()
{
    m_Contacts.clear();
    for (int i = 0; i < 30; ++i) {
        ContactInfo contact;
        if (i == 0) {
            // The notebook pseudo-contact: high half FFFFC0DE, low half DEADBEEF.
            contact.m_Id = qint64(Q_UINT64_C(0xFFFFC0DEDEADBEEF));
            contact.m_FirstName = QStringLiteral("notepad");
        } else {
            contact.m_Id = i;
            contact.m_FirstName = QString::asprintf("test %i", i + 1);
        }
        m_Contacts.append(contact);
    }
    m_NewsFeeds.clear();
    for (int i = 0; i < 30; ++i) {
        NewsFeedInfo feed;
        feed.m_Id = i;
        feed.m_FeedName = QString::asprintf("news feed %i", i + 1);
        feed.m_UpToDate = i;
        feed.m_NewsCount = i;
        m_NewsFeeds.append(feed);
    }
}

void MainWindow::selectChat(const ContactInfo& chat)
{
    if (chat.m_Id == qint64(m_CurrentChatId) && chat.m_Kind == m_CurrentChatKind)
        return;
    m_CurrentChatId = int(quint32(quint64(chat.m_Id) & 0xFFFFFFFFu));
    m_CurrentChatKind = chat.m_Kind;
    m_CurrentChatTitle = chat.m_FirstName;
    if (!chat.m_ContactName.isEmpty())
        m_CurrentChatTitle += QLatin1Char(' ') + chat.m_ContactName;
    WebServiceMessagesRequest request;
    request.m_ChatId = chat.m_Id;
    request.m_Recent = 6;
    request.m_ChatKind = chat.m_Kind;
    m_WebService.RequestMessages(request);
    m_WebService.RequestUnreadMessages(chat.m_Id);
}

void MainWindow::updateUnreadNotification()
{
    int count = 17;
    if (!m_Config.m_WebEmulator) {
        count = ContactList::unreadSum(m_Contacts);
        if (m_Contacts.isEmpty() || count == 0) {
            hideUnreadnotification();
            return;
        }
    }
    showUnreadnotification(tr("Количество непрочитанных сообщений: ") + QString::number(count));
}

void MainWindow::connectServerData()
{
    connect(&m_WebService, &WebService::longPollingNewMessage, this, &MainWindow::onLongPollingNewMessage);
    connect(&m_WebService, &WebService::longPollingNewNews, this, &MainWindow::onLongPollingNewNews);
    connect(&m_WebService, &WebService::onMessageSent, this, &MainWindow::onMessageSent);
    connect(&m_WebService, &WebService::messageSentToChat, this, &MainWindow::onMessageSentToChat);
    connect(&m_WebService, &WebService::onNewMessages, this, &MainWindow::onNewMessages);
    connect(&m_WebService, &WebService::onNewsFeedMessages, this, &MainWindow::onNewsFeedMessages);
    connect(&m_WebService, &WebService::onPredictsReceived, this, &MainWindow::onPredictsReceived);
    connect(&m_WebService, &WebService::onUnreadMessages, this, &MainWindow::onUnreadMessages);
    connect(&m_WebService, &WebService::onUnreadNewsMessages, this, &MainWindow::onUnreadNewsMessages);
}

void MainWindow::sortContacts(QList<ContactInfo>& list)
{
    ContactList::sortContacts(list);
}

void MainWindow::onLongPollingNewMessage(qlonglong userid)
{
    const int window = m_CurrentScreen ? m_CurrentScreen->windowId : -1;
    const ContactList::NewMessageRoute route =
        ContactList::routeNewMessage(m_Contacts, userid, window, m_CurrentChatId);
    if (route.playSound)
        playNewMessageSound();
    if (auto* contacts = dynamic_cast<ContactsWindowProceed*>(findWindow(WINDOW_CONTACTS)))
        contacts->onNewMessage(userid);
    if (route.reloadChatHistory || route.reloadMessageHistory) {
        currentScreen()->requestHistory();
        return;
    }
    m_WebService.RequestUnreadMessages(userid);
}

void MainWindow::onLongPollingNewNews(qlonglong feedId)
{
    if (feedId == qint64(m_CurrentNewsFeedId) && m_CurrentScreen && m_CurrentScreen->windowId == WINDOW_NEWS_FEED) {
        if (auto* feed = dynamic_cast<NewsFeedWindowProceed*>(m_CurrentScreen))
            feed->requestNews();
        return;
    }
    if (!m_Config.m_WebEmulator)
        m_WebService.RequestUnreadNews();
}

void MainWindow::onMessageSent()
{
    if (!m_Config.m_WebEmulator)
        sendEvent(WebService::EventMessageSent, {});
    if (m_CurrentScreen)
        currentScreen()->refreshView();
}

void MainWindow::onMessageSentToChat(qlonglong chatId)
{
    if (m_Config.m_WebEmulator)
        return;
    for (const ContactInfo& c : qAsConst(m_Contacts)) {
        if (c.m_Id == chatId && (c.m_Kind == WebService::KindChat || c.m_Kind == WebService::KindOpenChat)) {
            selectChat(c);
            return;
        }
    }
    // A chat new to this client: fetched off the GUI thread, then shown as above.
    WebService* service = &m_WebService;
    m_ServerJobs->run<QList<ContactInfo>>(
        [service, chatId] {
            QList<ContactInfo> fetched;
            if (!service->GetChats(&fetched, chatId))
                fetched.clear();
            return fetched;
        },
        this, [this](const QList<ContactInfo>& fetched) { addFetchedChat(fetched); });
}

void MainWindow::addFetchedChat(const QList<ContactInfo>& fetched)
{
    if (fetched.isEmpty())
        return;
    // It may have come meanwhile, with a second message.
    for (const ContactInfo& c : qAsConst(m_Contacts)) {
        if (c.m_Id == fetched.first().m_Id && c.m_Kind == fetched.first().m_Kind) {
            selectChat(c);
            return;
        }
    }
    m_Contacts.append(fetched);
    ContactList::sortContacts(m_Contacts);
    if (auto* contacts = dynamic_cast<ContactsWindowProceed*>(findWindow(WINDOW_CONTACTS)))
        contacts->buildPages();
    selectChat(fetched.first());
}

void MainWindow::onNewMessages(QList<ContactMessage> messages)
{
    if (m_CurrentScreen)
        currentScreen()->onMessages(messages);
}

void MainWindow::onNewsFeedMessages(QList<NewsMessage> messages)
{
    if (!m_CurrentScreen)
        return;
    currentScreen()->onNewsMessages(messages);
    if (m_CurrentScreen->windowId != WINDOW_NEWS_FEED)
        return;
    for (NewsFeedInfo& feed : m_NewsFeeds) {
        if (feed.m_Id == qint64(m_CurrentNewsFeedId))
            feed.m_NewsCount = messages.size();
    }
}

void MainWindow::onPredictsReceived(QStringList predicts, bool endOfWord, QString lastWord)
{
    if (m_CurrentScreen)
        currentScreen()->onPredictions(predicts, endOfWord, lastWord);
}

void MainWindow::onUnreadMessages(QMap<quint64, qint64> unread)
{
    if (auto* contacts = dynamic_cast<ContactsWindowProceed*>(findWindow(WINDOW_CONTACTS)))
        contacts->setUnreadCounts(unread);
    ContactList::applyUnread(m_Contacts, unread, true);
    updateUnreadNotification();
}

void MainWindow::onUnreadNewsMessages(QMap<quint64, quint64> unread)
{
    auto* feeds = dynamic_cast<NewsWindowProceed*>(findWindow(WINDOW_NEWS));
    for (NewsFeedInfo& feed : m_NewsFeeds) {
        const auto it = unread.constFind(quint64(feed.m_Id));
        if (it == unread.constEnd())
            continue;
        if (feed.m_UpToDate != qint64(it.value())) {
            feed.m_UpToDate = qint64(it.value());
            if (feeds)
                feeds->setUnreadCount(feed.m_Id, int(it.value()));
        }
        if (m_CurrentScreen && m_CurrentScreen->windowId == WINDOW_NEWS_FEED && qint64(m_CurrentNewsFeedId) == feed.m_Id)
            m_WebService.RequestNews(int(feed.m_Id));
    }
}

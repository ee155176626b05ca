/*
 * Tests MainTimerStateContactsRead, the timer state that loads contacts, chats, unread counts and
 * news feeds from a server and hands them to the host. An HttpPeer serves canned JSON, a
 * WebService logs in to it, and ServerDataScreenHost records what the state stores through its
 * ServerDataHost overrides. The state shows a loading dialog for 99 ticks and does all its
 * requests on the hundredth, then requests the EEG connection. A failing request instead requests
 * STATE_SHOW_ERROR and stops the chain, which runs contacts, chats, unread, feeds.
 */
#include "client/ContactList.h"
#include "client/ServerDataHost.h"
#include "client/states/ClientStatesHost.h"
#include "client/states/MainTimerStateContactsRead.h"
#include "engine/screen/MainWindowProceedAbstract.h"
#include "support/engine/RecordingScreen.h"
#include "support/HttpPeer.h"
#include "support/ServerFixture.h"

#include <QtTest>

using namespace ServerFixture;

class TestMainTimerStateContactsRead : public QObject
{
    Q_OBJECT

private slots:
    void loadsEverythingAtTheHundredthStep();
    void firstFailingRequestEndsInError_data();
    void firstFailingRequestEndsInError();
};

namespace {

// The fake host with the shared lists of a main window.
class ServerDataScreenHost : public ClientStatesHost, public ServerDataHost
{
public:
    // Returns the logged-in service that each test sets.
    WebService* serverClient() override { return m_Service; }
    void setContacts(const QList<ContactInfo>& contacts) override
    {
        m_Contacts = contacts;
        // Counted so a test can tell a store of an empty list apart from no store at all.
        ++m_ContactsSet;
    }
    void setNewsFeeds(const QList<NewsFeedInfo>& feeds) override
    {
        m_Feeds = feeds;
        ++m_FeedsSet;
    }
    void setOnline(bool online) override { m_Online = online; }

    WebService* m_Service = nullptr;
    QList<ContactInfo> m_Contacts;
    QList<NewsFeedInfo> m_Feeds;
    int m_ContactsSet = 0;
    int m_FeedsSet = 0;
    // Starts false so the tests can see that only a full load turns it on.
    bool m_Online = false;
};

// Shared with firstFailingRequestEndsInError, which swaps the reply on one of them for a 500.
const QByteArray ContactsPath = "/api/contact/";
const QByteArray ChatsPath = "/core/api/chat/";
const QByteArray UnreadPath = "/core/api/unread_messages_inchats/";
const QByteArray FeedsPath = "/api/news/channels";

void serveAll(HttpPeer& peer)
{
    // Users 11 and 12 are contacts; chat 20 includes user 11 and chat 21 is opened. The unread
    // counts are keyed by id: 3 for chat 20 and 2 for user 12.
    peer.replyJson("GET", ContactsPath,
                   "{\"status\":\"OK\",\"contacts\":{\"a\":{\"contact_user\":11,\"contact_username\":\"anna\"},"
                   "\"b\":{\"contact_user\":12,\"contact_username\":\"boris\"}}}");
    peer.replyJson("GET", ChatsPath,
                   "{\"count\":2,\"results\":[{\"id\":20,\"name\":\"Anna\",\"picture\":\"\",\"opened\":false,"
                   "\"users\":{\"7\":1,\"11\":1}},{\"id\":21,\"name\":\"Open\",\"picture\":\"\",\"opened\":true}]}");
    peer.replyJson("GET", "/api/get_user_info/", "{\"status\":\"OK\",\"data\":{\"name\":\"Anna\"}}");
    peer.replyJson("GET", UnreadPath,
                   "{\"status\":\"OK\",\"all_unreaded_in_chats\":{\"20\":{\"unreaded\":3},\"12\":{\"unreaded\":2}}}");
    peer.replyJson("GET", FeedsPath, "{\"status\":\"OK\",\"data\":{\"5\":{\"name\":\"Sport\",\"up_to_date\":1}}}");
}

} // namespace

void TestMainTimerStateContactsRead::loadsEverythingAtTheHundredthStep()
{
    HttpPeer peer;
    QVERIFY(peer.start());
    serveAll(peer);
    WebService service(QStringLiteral("chat"), nullptr);
    QVERIFY(initAndLogin(service, peer));
    ServerDataScreenHost host;
    host.m_Service = &service;
    // The RecordingScreen on WINDOW_START gives the state a screen to request states on.
    RecordingScreen screen(&host, WINDOW_START, 2, 2, 4);
    screen.requestedState = STATE_CONTACTS_READ;

    host.runTicks(screen, 99);
    QCOMPARE(screen.currentState, int(STATE_CONTACTS_READ));
    QCOMPARE(host.m_DialogText, QStringLiteral("Загрузка информации с сервера..."));
    // After 99 ticks the state is current and shows its loading dialog, but it has not yet asked
    // for contacts.
    QCOMPARE(peer.count(ContactsPath), 0);

    // The hundredth tick does the whole load within itself, then requests STATE_CONNECT_EEG with
    // its dialog and sets the host online.
    host.tick(screen);
    QCOMPARE(screen.requestedState, int(STATE_CONNECT_EEG));
    QCOMPARE(host.m_DialogText, QStringLiteral("Идет подключение к ЭЭГ"));
    QVERIFY(host.m_Online);
    QCOMPARE(host.m_ContactsSet, 1);
    QCOMPARE(host.m_FeedsSet, 1);
    QCOMPARE(host.m_Feeds.size(), 1);
    // Notebook first, the open chat, the one-to-one chat in place of Anna, then Boris.
    QList<qint64> ids;
    for (const ContactInfo& c : qAsConst(host.m_Contacts))
        ids << c.m_Id;
    QCOMPARE(ids, (QList<qint64>{ContactList::NotebookId, 21, 20, 12}));
    // Unread counts land by id: 3 on chat 20 and 2 on Boris.
    QCOMPARE(host.m_Contacts.at(2).m_UnreadCount, 3);
    QCOMPARE(host.m_Contacts.at(3).m_UnreadCount, 2);
    QCOMPARE(host.m_Contacts.at(0).m_FirstName, QStringLiteral("Блокнот"));
    service.Deinit(true);
}

void TestMainTimerStateContactsRead::firstFailingRequestEndsInError_data()
{
    QTest::addColumn<QByteArray>("failing");
    QTest::addColumn<QString>("error");
    QTest::addColumn<int>("contactsSet");
    QTest::addColumn<int>("requestsAfter");

    // The columns are the path that answers 500, the start of the error text, how many times
    // contacts get stored, and how many requests reach the next path. Only a feeds failure comes
    // after the contacts have been stored.
    QTest::newRow("contacts") << ContactsPath << "Не могу получить список контактов." << 0 << 0;
    QTest::newRow("chats") << ChatsPath << "Не могу получить список чатов." << 0 << 0;
    QTest::newRow("unread") << UnreadPath << "Не могу получить информацию о сообщениях." << 0 << 0;
    QTest::newRow("feeds") << FeedsPath << "Не могу получить информацию о новостных каналах." << 1 << 0;
}

void TestMainTimerStateContactsRead::firstFailingRequestEndsInError()
{
    QFETCH(QByteArray, failing);
    QFETCH(QString, error);
    QFETCH(int, contactsSet);
    QFETCH(int, requestsAfter);

    HttpPeer peer;
    QVERIFY(peer.start());
    serveAll(peer);
    // Replaces one canned reply with status 500 and an empty JSON object.
    HttpPeerReply broken;
    broken.status = 500;
    broken.body = "{}";
    peer.reply("GET", failing, broken);
    WebService service(QStringLiteral("chat"), nullptr);
    QVERIFY(initAndLogin(service, peer));
    ServerDataScreenHost host;
    host.m_Service = &service;
    RecordingScreen screen(&host, WINDOW_START, 2, 2, 4);
    screen.requestedState = STATE_CONTACTS_READ;
    host.runTicks(screen, 100);

    QCOMPARE(screen.requestedState, int(STATE_SHOW_ERROR));
    QVERIFY(screen.errorText.startsWith(error));
    // Each error text ends with the same advice line after the specific message.
    QVERIFY(screen.errorText.endsWith(QStringLiteral("\nПроверьте соединение и перезапустите программу.")));
    QCOMPARE(host.m_ContactsSet, contactsSet);
    // Whichever request fails, no feeds are stored and the host stays offline.
    QCOMPARE(host.m_FeedsSet, 0);
    QVERIFY(!host.m_Online);
    // In each case the next request in the chain is never sent.
    if (failing == ContactsPath)
        QCOMPARE(peer.count(ChatsPath), requestsAfter);
    if (failing == ChatsPath)
        QCOMPARE(peer.count(UnreadPath), requestsAfter);
    if (failing == UnreadPath)
        QCOMPARE(peer.count(FeedsPath), requestsAfter);
    service.Deinit(true);
}

QTEST_GUILESS_MAIN(TestMainTimerStateContactsRead)
#include "tst_maintimerstatecontactsread.moc"

/*
 * Checks WebService's calls for messages, news, unread counts, sending and predictions against a
 * local HttpPeer that serves canned JSON per method and path. Most tests initialise and log in
 * through ServerFixture helpers. They then either call a Get method and inspect the list or map it
 * fills, or queue a Request job and call tickAndWait to run the scheduler and catch the result in
 * a QSignalSpy. Recorded requests show the query, form body and order of what was sent. LogCapture
 * and the connection-state spy show how bad replies are reported.
 */
#include "common/services/WebService.h"
#include "support/HttpPeer.h"
#include "support/ServerFixture.h"

#include <QSignalSpy>
#include <QtTest>

using namespace ServerFixture;

namespace {

// The chat-history endpoint; missingListKeysFail also uses it to pick the GetMessages branch.
const QByteArray MessagesPath = "/core/api/messages_inchat/";

// Builds one message object for a list reply. Values are pasted in without escaping, so text must
// contain no quotes or backslashes. With the default names the author comes out as 'Ivan Petrov'.
QByteArray message(qint64 id, qint64 from, const QByteArray& createTime, const QByteArray& text,
                   const QByteArray& lastName = "Petrov")
{
    return "{\"id\":" + QByteArray::number(id) + ",\"from_user_id\":" + QByteArray::number(from) + ",\"create_time\":\""
           + createTime + "\",\"text\":\"" + text + "\",\"from_user__first_name\":\"Ivan\",\"from_user__last_name\":\""
           + lastName + "\"}";
}

} // namespace

class TestWebServiceMessages : public QObject
{
    Q_OBJECT

private slots:
    void messagesAreReadAndQualified();
    void messageTimesAreCut_data();
    void messageTimesAreCut();
    void missingListKeysFail_data();
    void missingListKeysFail();
    void messagesJobReportsFirstRequestedChat();
    void messagesJobForContactSendsNothing();
    void newsAreSortedWithShowTimes();
    void newsFeedsAreRead();
    void unreadCountsArriveBySignal();
    void sendingPostsEncodedForm_data();
    void sendingPostsEncodedForm();
    void failedSendIsRepeatedInOrder();
    void predictionsTakeLastThreeWords();
    void predictionRefusedIsReportedEmpty();
    void jobBeforeLoginReportsEmptyResult();
};

void TestWebServiceMessages::messagesAreReadAndQualified()
{
    HttpPeer peer;
    QVERIFY(peer.start());
    // A message with a translation and an empty last name, from a sender other than the user id 7
    // passed to initAndLogin.
    const QByteArray translated = "{\"id\":3,\"from_user_id\":9,\"create_time\":\"2019-03-05T14:07:09.123456Z\","
                                  "\"text\":\"hola\",\"translated_text\":\"hello\",\"from_user__first_name\":\"Ivan\","
                                  "\"from_user__last_name\":\"\"}";
    // The entry with id 4 (no create_time) and the bare number 5 are dropped, which leaves ids 1,
    // 3 and 6.
    peer.replyJson("GET", MessagesPath,
                   "{\"status\":\"OK\",\"messages_in_chat\":[" + message(1, 7, "2019-03-05T14:07:09.123456Z", "hello")
                       + "," + translated + ",{\"id\":4,\"from_user_id\":7,\"text\":\"no time\"},5,"
                       + message(6, 8, "2020-12-31T23:59:59.999999Z", "bye") + "]}");
    WebService service(QStringLiteral("chat"), nullptr);
    QVERIFY(initAndLogin(service, peer, 7));

    QList<ContactMessage> messages;
    // The placeholder plus the three usable entries gives the size of 4 checked below.
    messages.append(ContactMessage());
    QVERIFY(service.GetMessages(42, 20, &messages));
    QCOMPARE(messages.size(), 4); // appended behind what was there
    const ContactMessage& own = messages.at(1);
    QCOMPARE(own.m_Id, qint64(1));
    // Text comes back upper-cased.
    QCOMPARE(own.m_Text, QStringLiteral("HELLO"));
    // m_Own is set because from_user_id equals the logged-in user's id 7.
    QVERIFY(own.m_Own);
    QCOMPARE(own.m_Author, QStringLiteral("Ivan Petrov"));
    QVERIFY(own.m_Flag);
    const ContactMessage& other = messages.at(2);
    QCOMPARE(other.m_Text, QStringLiteral("HOLA"));
    QCOMPARE(other.m_TranslatedText, QStringLiteral("HELLO"));
    QVERIFY(!other.m_Own);
    // With an empty last name, the author is the first name alone, without a trailing space.
    QCOMPARE(other.m_Author, QStringLiteral("Ivan"));
    QCOMPARE(messages.at(3).m_Id, qint64(6));

    const HttpPeerRequest request = peer.requests(MessagesPath).value(0);
    QCOMPARE(request.method, QByteArray("GET"));
    // GetMessages' first two arguments travel as the chat_id and recent query values.
    QCOMPARE(request.queryValue("chat_id"), QByteArray("42"));
    QCOMPARE(request.queryValue("recent"), QByteArray("20"));
    service.Deinit(true);
}

void TestWebServiceMessages::messageTimesAreCut_data()
{
    QTest::addColumn<QByteArray>("stamp");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QTime>("time");
    // With a Z-terminated stamp the time keeps milliseconds: 123456 µs is cut to 123 ms.
    QTest::newRow("microseconds and zone") << QByteArray("2019-03-05T14:07:09.123456Z") << QDate(2019, 3, 5)
                                           << QTime(14, 7, 9, 123);
    // With an offset instead of Z the time stays null, while the date is still read.
    QTest::newRow("offset") << QByteArray("2019-03-05T14:07:09.123456+03:00") << QDate(2019, 3, 5) << QTime();
    QTest::newRow("no time part") << QByteArray("2019-03-05abcd") << QDate(2019, 3, 5) << QTime();
    // A stamp too short for a date gives an invalid date, yet the message is still listed.
    QTest::newRow("too short") << QByteArray("abc") << QDate() << QTime();
}

void TestWebServiceMessages::messageTimesAreCut()
{
    QFETCH(QByteArray, stamp);
    QFETCH(QDate, date);
    QFETCH(QTime, time);
    HttpPeer peer;
    QVERIFY(peer.start());
    peer.replyJson("GET", MessagesPath, "{\"status\":\"OK\",\"messages_in_chat\":[" + message(1, 7, stamp, "x") + "]}");
    WebService service(QStringLiteral("chat"), nullptr);
    QVERIFY(initAndLogin(service, peer));
    QList<ContactMessage> messages;
    QVERIFY(service.GetMessages(1, 1, &messages));
    QCOMPARE(messages.size(), 1);
    QCOMPARE(messages.at(0).m_Date, date);
    QCOMPARE(messages.at(0).m_Time, time);
    service.Deinit(true);
}

void TestWebServiceMessages::missingListKeysFail_data()
{
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<QString>("logged");
    // Each row pairs an endpoint with the log line its getter writes when the reply lacks the list
    // key. The unread-messages row matches only the key part.
    QTest::newRow("messages") << MessagesPath
                              << QStringLiteral("WebService.Получить сообщения: не найден ключ 'messages_in_chat'");
    QTest::newRow("news") << QByteArray("/api/news/get") << QStringLiteral("WebService.Список новостей: не найден ключ 'data'");
    QTest::newRow("feeds") << QByteArray("/api/news/channels")
                           << QStringLiteral("WebService.Список новостных лент: не найден ключ 'data'");
    QTest::newRow("unread news") << QByteArray("/api/news/unread")
                                 << QStringLiteral("WebService.Непрочитанные новости: не найден ключ 'data'");
    QTest::newRow("unread messages") << QByteArray("/core/api/unread_messages_inchats/")
                                     << QStringLiteral("не найден ключ 'all_unreaded_in_chats'");
}

void TestWebServiceMessages::missingListKeysFail()
{
    QFETCH(QByteArray, path);
    QFETCH(QString, logged);
    HttpPeer peer;
    QVERIFY(peer.start());
    // An OK status with only an unrelated key, served on the row's path.
    peer.replyJson("GET", path, "{\"status\":\"OK\",\"other\":{}}");
    LogCapture log;
    {
        WebService service(QStringLiteral("chat"), log.logger());
        QVERIFY(initAndLogin(service, peer));
        QSignalSpy state(&service, &WebService::onConnectionStateChanged);
        QList<ContactMessage> messages;
        QList<NewsMessage> news;
        QList<NewsFeedInfo> feeds;
        QMap<quint64, quint64> unreadNews;
        QMap<quint64, qint64> unreadMessages;
        bool ok = true;
        // Picks the getter for the row's path; the final else covers the unread-messages path.
        if (path == MessagesPath)
            ok = service.GetMessages(1, 1, &messages);
        else if (path == "/api/news/get")
            ok = service.GetNews(1, &news);
        else if (path == "/api/news/channels")
            ok = service.GetNewsFeeds(&feeds);
        else if (path == "/api/news/unread")
            ok = service.GetUnreadNews(&unreadNews);
        else
            ok = service.GetUnreadMessages(&unreadMessages);
        QVERIFY(!ok);
        // A reply without its key is no transport failure.
        service.runSchedulerTick();
        QVERIFY(state.isEmpty());
        service.Deinit(true);
    }
    QVERIFY2(log.text().contains(logged), qPrintable(logged));
}

void TestWebServiceMessages::messagesJobReportsFirstRequestedChat()
{
    HttpPeer peer;
    QVERIFY(peer.start());
    peer.replyJson("GET", MessagesPath,
                   "{\"status\":\"OK\",\"messages_in_chat\":[" + message(1, 7, "2019-03-05T14:07:09.123456Z", "hi") + "]}");
    WebService service(QStringLiteral("chat"), nullptr);
    QVERIFY(initAndLogin(service, peer));
    QSignalSpy messages(&service, &WebService::onNewMessages);
    // Two jobs for different chats are queued. Two ticks then give one report and one HTTP
    // request, and that request is for chat 42.
    service.RequestMessages(WebServiceMessagesRequest{42, 20, WebService::KindChat});
    service.RequestMessages(WebServiceMessagesRequest{43, 5, WebService::KindChat});
    tickAndWait(service);
    tickAndWait(service);
    QCOMPARE(messages.count(), 1);
    // Argument 0 of the signal carries the list inside a QVariant.
    const QList<ContactMessage> list = messages.at(0).at(0).value<QList<ContactMessage>>();
    QCOMPARE(list.size(), 1);
    QCOMPARE(list.at(0).m_Text, QStringLiteral("HI"));
    QCOMPARE(peer.count(MessagesPath), 1);
    QCOMPARE(peer.requests(MessagesPath).at(0).queryValue("chat_id"), QByteArray("42"));

    // The list is handed over once: the next report starts empty.
    peer.replyJson("GET", MessagesPath, "{\"status\":\"OK\",\"messages_in_chat\":[]}");
    service.RequestMessages(WebServiceMessagesRequest{42, 20, WebService::KindChat});
    tickAndWait(service);
    tickAndWait(service);
    // An empty server list must give an empty report rather than the earlier HI entry.
    QCOMPARE(messages.count(), 2);
    QVERIFY(messages.at(1).at(0).value<QList<ContactMessage>>().isEmpty());
    service.Deinit(true);
}

void TestWebServiceMessages::messagesJobForContactSendsNothing()
{
    HttpPeer peer;
    QVERIFY(peer.start());
    WebService service(QStringLiteral("chat"), nullptr);
    QVERIFY(initAndLogin(service, peer));
    QSignalSpy messages(&service, &WebService::onNewMessages);
    // A contact target gets an empty report without the messages endpoint being contacted.
    service.RequestMessages(WebServiceMessagesRequest{17, 20, WebService::KindContact});
    tickAndWait(service);
    tickAndWait(service);
    QCOMPARE(messages.count(), 1);
    QVERIFY(messages.at(0).at(0).value<QList<ContactMessage>>().isEmpty());
    QCOMPARE(peer.count(MessagesPath), 0);
    service.Deinit(true);
}

void TestWebServiceMessages::newsAreSortedWithShowTimes()
{
    HttpPeer peer;
    QVERIFY(peer.start());
    // Keys are news ids. Ids 3 and 7 share a date, 12 has a fractional second, and 1 has an
    // unparsable date and a numeric url.
    peer.replyJson("GET", "/api/news/get",
                   "{\"status\":\"OK\",\"data\":{"
                   "\"3\":{\"date\":\"2020-01-02T10:20:00Z\",\"text\":\"a\\nb\",\"url\":\"http://x/\",\"url_show_time\":0},"
                   "\"12\":{\"date\":\"2020-01-02T10:20:30.5Z\",\"text\":\"t\",\"url_show_time\":25},"
                   "\"7\":{\"date\":\"2020-01-02T10:20:00Z\",\"text\":\"t\",\"url_show_time\":-5},"
                   "\"1\":{\"date\":\"bad\",\"text\":\"t\",\"url\":5}}}");
    WebService service(QStringLiteral("chat"), nullptr);
    QVERIFY(initAndLogin(service, peer));
    QSignalSpy spy(&service, &WebService::onNewsFeedMessages);
    // A negative feed id, checked on the query below.
    service.RequestNews(-2);
    tickAndWait(service);
    tickAndWait(service);
    QCOMPARE(spy.count(), 1);
    const QList<NewsMessage> news = spy.at(0).at(0).value<QList<NewsMessage>>();
    QCOMPARE(news.size(), 4);
    // The order is newest first: 12 (10:20:30.5), then the tied 7 before 3, then 1 with its
    // invalid date.
    QCOMPARE(news.at(0).m_Id, qint64(12));
    QCOMPARE(news.at(1).m_Id, qint64(7));
    QCOMPARE(news.at(2).m_Id, qint64(3));
    QCOMPARE(news.at(3).m_Id, qint64(1));
    // Show times: 25 is kept, 0 and -5 both become 10, and a missing url_show_time gives 1.
    QCOMPARE(news.at(0).m_UrlShowTime, 25);
    QCOMPARE(news.at(1).m_UrlShowTime, 10);
    QCOMPARE(news.at(2).m_UrlShowTime, 10);
    QCOMPARE(news.at(3).m_UrlShowTime, 1);
    // Newlines in the text become <br>.
    QCOMPARE(news.at(2).m_Text, QStringLiteral("a<br>b"));
    QCOMPARE(news.at(2).m_Url, QStringLiteral("http://x/"));
    // A url that is not a string leaves m_Url null.
    QVERIFY(news.at(3).m_Url.isNull());
    QCOMPARE(news.at(2).m_Date, QDate(2020, 1, 2));
    QCOMPARE(news.at(2).m_Time, QTime(10, 20));
    // The time with a fractional second is not parsed, whereas 10:20:00Z is.
    QVERIFY(news.at(0).m_Time.isNull());
    QVERIFY(!news.at(3).m_Date.isValid());
    // A feed id is sent as the signed number it is.
    QCOMPARE(peer.requests("/api/news/get").at(0).queryValue("channel"), QByteArray("-2"));
    service.Deinit(true);
}

void TestWebServiceMessages::newsFeedsAreRead()
{
    HttpPeer peer;
    QVERIFY(peer.start());
    // Feed 5 has a count beyond the signed 32-bit range, and the second feed has a non-numeric key
    // and a string count.
    peer.replyJson("GET", "/api/news/channels",
                   "{\"status\":\"OK\",\"data\":{\"5\":{\"name\":\"Sport\",\"up_to_date\":3,\"news_count\":4294967295},"
                   "\"x\":{\"name\":\"No id\",\"news_count\":\"7\"}}}");
    WebService service(QStringLiteral("chat"), nullptr);
    QVERIFY(initAndLogin(service, peer));
    QList<NewsFeedInfo> feeds;
    feeds.append(NewsFeedInfo());
    QVERIFY(service.GetNewsFeeds(&feeds));
    // The size is 2 and feed 5 is first, so the placeholder did not survive. GetMessages, by
    // contrast, appends.
    QCOMPARE(feeds.size(), 2);
    QCOMPARE(feeds.at(0).m_Id, qint64(5));
    QCOMPARE(feeds.at(0).m_FeedName, QStringLiteral("Sport"));
    QCOMPARE(feeds.at(0).m_UpToDate, qint64(3));
    QCOMPARE(feeds.at(0).m_NewsCount, qint64(-1));
    // A non-numeric key gives id 0, and a string news_count gives 0.
    QCOMPARE(feeds.at(1).m_Id, qint64(0));
    QCOMPARE(feeds.at(1).m_NewsCount, qint64(0));
    service.Deinit(true);
}

void TestWebServiceMessages::unreadCountsArriveBySignal()
{
    HttpPeer peer;
    QVERIFY(peer.start());
    peer.replyJson("GET", "/api/news/unread", "{\"status\":\"OK\",\"data\":{\"5\":3,\"6\":0}}");
    peer.replyJson("GET", "/core/api/unread_messages_inchats/",
                   "{\"status\":\"OK\",\"all_unreaded_in_chats\":{\"42\":{\"unreaded\":2},\"43\":{\"read\":1},\"44\":3}}");
    WebService service(QStringLiteral("chat"), nullptr);
    QVERIFY(initAndLogin(service, peer));
    QSignalSpy news(&service, &WebService::onUnreadNewsMessages);
    QSignalSpy messages(&service, &WebService::onUnreadMessages);
    // Two unread-news jobs queued back to back give a single signal over the three ticks.
    service.RequestUnreadNews();
    service.RequestUnreadNews();
    service.RequestUnreadMessages(99);
    for (int i = 0; i < 3; ++i)
        tickAndWait(service);
    QCOMPARE(news.count(), 1);
    const auto newsCounts = news.at(0).at(0).value<QMap<quint64, quint64>>();
    QCOMPARE(newsCounts, (QMap<quint64, quint64>{{5, 3}, {6, 0}}));
    QCOMPARE(messages.count(), 1);
    const auto messageCounts = messages.at(0).at(0).value<QMap<quint64, qint64>>();
    QCOMPARE(messageCounts, (QMap<quint64, qint64>{{42, 2}}));

    QMap<quint64, qint64> direct;
    // The direct getter yields the same map as the signal path.
    QVERIFY(service.GetUnreadMessages(&direct));
    QCOMPARE(direct, (QMap<quint64, qint64>{{42, 2}}));
    service.Deinit(true);
}

void TestWebServiceMessages::sendingPostsEncodedForm_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<qint64>("target");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("body");
    // Form values are percent-encoded: '+' becomes %2B and ';' becomes %3B, so neither reads back
    // as a space or a separator.
    QTest::newRow("chat, plus and semicolon") << int(WebService::KindChat) << qint64(42) << QStringLiteral("1+1;2")
                                              << QByteArray("chat_id=42&message=1%2B1%3B2");
    // A contact target is addressed by to_user_id, and the Cyrillic text is sent as UTF-8 percent
    // escapes.
    QTest::newRow("contact") << int(WebService::KindContact) << qint64(17) << QStringLiteral("да")
                             << QByteArray("to_user_id=17&message=%D0%B4%D0%B0");
    // An open chat uses chat_id like a chat. '&', '=', space and '%' are all escaped, with space
    // as %20 rather than '+'.
    QTest::newRow("open chat, form separators") << int(WebService::KindOpenChat) << qint64(5)
                                                << QStringLiteral("a&b=c 100%")
                                                << QByteArray("chat_id=5&message=a%26b%3Dc%20100%25");
}

void TestWebServiceMessages::sendingPostsEncodedForm()
{
    QFETCH(int, kind);
    QFETCH(qint64, target);
    QFETCH(QString, text);
    QFETCH(QByteArray, body);
    HttpPeer peer;
    QVERIFY(peer.start());
    // The chat_id in this reply is re-emitted through messageSentToChat.
    peer.replyJson("POST", "/api/write_message/", "{\"status\":\"OK\",\"chat_id\":55}");
    WebService service(QStringLiteral("chat"), nullptr);
    QVERIFY(initAndLogin(service, peer));
    QSignalSpy sent(&service, &WebService::onMessageSent);
    QSignalSpy toChat(&service, &WebService::messageSentToChat);
    WebServiceTextRequest request;
    request.m_TargetId = target;
    // m_Option is set, but it does not appear in the expected body.
    request.m_Option = 1;
    request.m_TargetText = text;
    request.m_TargetKind = kind;
    service.RequestSendMessage(request);
    tickAndWait(service);
    tickAndWait(service);
    QCOMPARE(sent.count(), 1);
    QCOMPARE(toChat.count(), 1);
    QCOMPARE(toChat.at(0).at(0).toLongLong(), 55LL);
    const HttpPeerRequest posted = peer.requests("/api/write_message/").value(0);
    QCOMPARE(posted.body, body);
    // Decoding the form value gives back the original text.
    QCOMPARE(QString::fromUtf8(posted.formValue("message")), text);
    service.Deinit(true);
}

void TestWebServiceMessages::failedSendIsRepeatedInOrder()
{
    HttpPeer peer;
    QVERIFY(peer.start());
    int calls = 0;
    peer.route("POST", "/api/write_message/", [&calls](const HttpPeerRequest&) {
        HttpPeerReply reply;
        // The first reply is lost on the way; the others carry no chat id.
        if (++calls > 1)
            reply.body = "{\"status\":\"OK\"}";
        return reply;
    });
    WebService service(QStringLiteral("chat"), nullptr);
    QVERIFY(initAndLogin(service, peer));
    QSignalSpy sent(&service, &WebService::onMessageSent);
    QSignalSpy toChat(&service, &WebService::messageSentToChat);
    QSignalSpy state(&service, &WebService::onConnectionStateChanged);
    for (const char* text : {"first", "second"}) {
        WebServiceTextRequest request;
        request.m_TargetId = 42;
        request.m_TargetText = QString::fromLatin1(text);
        request.m_TargetKind = WebService::KindChat;
        service.RequestSendMessage(request);
    }
    // Six ticks leave room for the failed first send, its repeat and the second send.
    for (int i = 0; i < 6; ++i)
        tickAndWait(service);
    // The state changes exactly twice, to 1 and then 2, around the failed first send.
    QCOMPARE(states(state), (QList<int>{1, 2}));
    QCOMPARE(sent.count(), 2);
    // Replies without a chat_id emit onMessageSent but not messageSentToChat.
    QCOMPARE(toChat.count(), 0);
    QList<QByteArray> texts;
    for (const HttpPeerRequest& request : peer.requests("/api/write_message/"))
        texts << request.formValue("message");
    // The failed message is sent again before the queued second one, so the order is kept.
    QCOMPARE(texts, (QList<QByteArray>{"first", "first", "second"}));
    service.Deinit(true);
}

void TestWebServiceMessages::predictionsTakeLastThreeWords()
{
    HttpPeer peer;
    QVERIFY(peer.start());
    // Six suggestions, endOfWord as the string 'true', and a last_word passed through unchanged.
    peer.replyJson("POST", "/api/predict/",
                   "{\"status\":\"OK\",\"data\":[\"a\",\"b\",\"c\",\"d\",\"e\",\"f\"],\"endOfWord\":\"true\","
                   "\"last_word\":\"СЕЙЧАС\"}");
    WebService service(QStringLiteral("chat"), nullptr);
    QVERIFY(initAndLogin(service, peer));
    QSignalSpy spy(&service, &WebService::onPredictsReceived);
    WebServiceTextRequest request;
    // Four words with a double space. Only the last three are sent, upper-cased, as 'ИДУ ДОМОЙ
    // СЕЙЧАС'.
    request.m_TargetText = QStringLiteral("Я иду  домой сейчас");
    service.RequestPredictions(request);
    tickAndWait(service);
    tickAndWait(service);
    QCOMPARE(spy.count(), 1);
    // Only the first four suggestions are kept, upper-cased.
    QCOMPARE(spy.at(0).at(0).toStringList(), (QStringList{"A", "B", "C", "D"}));
    QCOMPARE(spy.at(0).at(1).toBool(), true);
    QCOMPARE(spy.at(0).at(2).toString(), QStringLiteral("СЕЙЧАС"));
    const HttpPeerRequest posted = peer.requests("/api/predict/").value(0);
    QCOMPARE(QString::fromUtf8(posted.formValue("string")), QStringLiteral("ИДУ ДОМОЙ СЕЙЧАС"));
    // The form carries the string field and nothing else.
    QCOMPARE(posted.form.size(), 1);
    service.Deinit(true);
}

void TestWebServiceMessages::predictionRefusedIsReportedEmpty()
{
    HttpPeer peer;
    QVERIFY(peer.start());
    int calls = 0;
    peer.route("POST", "/api/predict/", [&calls](const HttpPeerRequest&) {
        HttpPeerReply reply;
        // The first call succeeds with endOfWord written as 'True'. The second answers FAIL, with
        // data that must be ignored.
        reply.body = ++calls == 1 ? QByteArray("{\"status\":\"OK\",\"data\":[\"x\"],\"endOfWord\":\"True\",\"last_word\":\"w\"}")
                                  : QByteArray("{\"status\":\"FAIL\",\"data\":[\"y\"]}");
        return reply;
    });
    WebService service(QStringLiteral("chat"), nullptr);
    QVERIFY(initAndLogin(service, peer));
    QSignalSpy spy(&service, &WebService::onPredictsReceived);
    QSignalSpy state(&service, &WebService::onConnectionStateChanged);
    WebServiceTextRequest request;
    request.m_TargetText = QStringLiteral("при");
    service.RequestPredictions(request);
    // The same job is queued twice and both requests are sent, as the count of 2 below shows.
    service.RequestPredictions(request);
    for (int i = 0; i < 4; ++i)
        tickAndWait(service);
    QCOMPARE(spy.count(), 2);
    QCOMPARE(spy.at(0).at(0).toStringList(), QStringList{"X"});
    // A FAIL status reports an empty list, false and an empty last word, and it causes no
    // connection-state change.
    QVERIFY(spy.at(1).at(0).toStringList().isEmpty());
    QCOMPARE(spy.at(1).at(1).toBool(), false);
    QVERIFY(spy.at(1).at(2).toString().isEmpty());
    QVERIFY(state.isEmpty());
    QCOMPARE(peer.count("/api/predict/"), 2);
    service.Deinit(true);
}

void TestWebServiceMessages::jobBeforeLoginReportsEmptyResult()
{
    HttpPeer peer;
    QVERIFY(peer.start());
    WebService service(QStringLiteral("chat"), nullptr);
    // No Login call is made in this test.
    QVERIFY(initManual(service, peer.url()));
    QSignalSpy news(&service, &WebService::onUnreadNewsMessages);
    QSignalSpy state(&service, &WebService::onConnectionStateChanged);
    service.RequestUnreadNews();
    tickAndWait(service);
    tickAndWait(service);
    // The job still reports once, with an empty map, without contacting the peer or changing
    // connection state.
    QCOMPARE(news.count(), 1);
    const auto counts = news.at(0).at(0).value<QMap<quint64, quint64>>();
    QVERIFY(counts.isEmpty());
    QVERIFY(state.isEmpty());
    QVERIFY(peer.requests().isEmpty());
    service.Deinit(true);
}

QTEST_GUILESS_MAIN(TestWebServiceMessages)
#include "tst_webservicemessages.moc"

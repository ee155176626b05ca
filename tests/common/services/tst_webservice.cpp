/*
 * Tests WebService, which sends requests through libcurl as jobs that a scheduler tick starts and
 * reports. Requests queue jobs. A transport failure changes the connection state, puts the job
 * back behind a connection check, and a failed check pauses the queue for a number of ticks. The
 * tests drive ticks by hand with runSchedulerTick, tickAndWait and waitForJob, using HttpPeer,
 * RawHttpPeer or a self-signed TLS peer to supply each reply. They cover the result codes of both
 * request performers, the guards before Init and Login, refusal of oversized replies and untrusted
 * certificates, and that Deinit and the destructor wait for a running job.
 */
#include "common/services/WebService.h"
#include "support/HttpPeer.h"
#include "support/RawHttpPeer.h"
#include "support/SelfSignedCertificate.h"
#include "support/ServerFixture.h"
#include "support/TempWorkDir.h"

#include <QSignalSpy>
#include <QTcpServer>
#include <QtTest>

using namespace ServerFixture;

namespace {

// The head is given without its closing CRLF pair; this adds the blank line that ends an HTTP
// head.
QByteArray httpReply(const QByteArray& head, const QByteArray& body)
{
    return head + "\r\n\r\n" + body;
}

// An accepted chat list: an object with an empty results array, and a Content-Length equal to its
// 14 bytes.
QByteArray okChats()
{
    const QByteArray body = "{\"results\":[]}";
    return httpReply("HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(body.size()), body);
}

// A port on which nothing listens.
quint16 closedPort()
{
    // The listener closes when it goes out of scope, so the returned port has just been freed.
    QTcpServer server;
    server.listen(QHostAddress::LocalHost);
    return server.serverPort();
}

} // namespace

class TestWebService : public QObject
{
    Q_OBJECT

private slots:
    void performResultCodes_data();
    void performResultCodes();
    void performWithHeadersResultCodes_data();
    void performWithHeadersResultCodes();
    void hugeReplyIsRefused();
    void untrustedCertificateIsRefused();
    void initTwiceIsRefused();
    void deinitBeforeInitFails();
    void requestsBeforeInitOrLoginSendNothing();
    void checkConnectionProbesConfiguredPort();
    void connectionCheckIsQueuedOnce();
    void queuedNewsKeepsFirstFeed();
    void outageGoesThroughCheckPauseAndRecovery();
    void pauseTicksFollowTimerInterval_data();
    void pauseTicksFollowTimerInterval();
    void statusNotOkIsReportedWithoutRetry();
    void synchronousFailureDoesNotRepeatFinishedJob();
    void deinitWaitsForRunningJob();
    void destructionWaitsForRunningJob();
};

void TestWebService::performResultCodes_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<bool>("transportFailure");
    QTest::addColumn<QString>("logged");

    // The status OK is accepted in either case, and the log line repeats the status as it came.
    QTest::newRow("ok") << QByteArray("{\"status\":\"OK\"}") << true << false << QStringLiteral("статус: OK");
    QTest::newRow("ok in lower case") << QByteArray("{\"status\":\"ok\"}") << true << false << QStringLiteral("статус: ok");
    // A UTF-8 byte-order mark is skipped before parsing, whether whole or with its first byte
    // gone, as in the next row.
    QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBF{\"status\":\"OK\"}") << true << false << QStringLiteral("статус: OK");
    QTest::newRow("mark fragment") << QByteArray("\xBB\xBF{\"status\":\"OK\"}") << true << false << QStringLiteral("статус: OK");
    // A readable non-OK status fails the call but is not a transport failure; the rows below,
    // which have no JSON object with a text status, are.
    QTest::newRow("status with message")
        << QByteArray("{\"status\":\"FAIL\",\"message\":\"busy\"}") << false << false << QStringLiteral("статус: FAIL, message: busy");
    QTest::newRow("empty reply") << QByteArray() << false << true << QStringLiteral("не получен ответ от сервера");
    QTest::newRow("not json") << QByteArray("<html>") << false << true << QStringLiteral("ошибка обработки полученных данных");
    QTest::newRow("array") << QByteArray("[1,2]") << false << true << QStringLiteral("ошибка обработки полученных данных");
    QTest::newRow("status not text") << QByteArray("{\"status\":5}") << false << true
                                     << QStringLiteral("ошибка обработки полученных данных");
    // Parsed recursively, this many levels overflowed the stack of the reading thread.
    QTest::newRow("nested a million deep") << QByteArray(1 << 20, '[') << false << true
                                           << QStringLiteral("ошибка обработки полученных данных");
}

void TestWebService::performResultCodes()
{
    QFETCH(QByteArray, body);
    QFETCH(bool, ok);
    QFETCH(bool, transportFailure);
    QFETCH(QString, logged);

    HttpPeer peer;
    QVERIFY(peer.start());
    peer.replyJson("GET", "/api/check_online", body);
    LogCapture log;
    {
        WebService service(QStringLiteral("chat"), log.logger());
        QVERIFY(initManual(service, peer.url()));
        QSignalSpy state(&service, &WebService::onConnectionStateChanged);
        // Verify takes the full check URL and returns whether the reply's status was OK.
        QCOMPARE(service.Verify(QString(peer.url() + QStringLiteral("/api/check_online")).toStdString()), ok);
        // Only a transport-level failure makes the scheduler report state 1 and check the line.
        service.runSchedulerTick();
        // Exactly one emission, with state 1, appears only in the transport-failure rows.
        QCOMPARE(state.count() == 1 && state.at(0).at(0).toInt() == 1, transportFailure);
        // Only after a transport failure does the tick make the connection check the current job.
        QCOMPARE(service.currentJob() == WebService::JobConnectionCheckAfterFailure, transportFailure);
        // Waits for the check started by the tick before Deinit.
        service.waitForJob();
        service.Deinit(true);
    }
    QVERIFY2(log.text().contains(logged), qPrintable(logged));
    QCOMPARE(peer.count("/api/check_online"), 1);
}

void TestWebService::performWithHeadersResultCodes_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("logged");

    QTest::newRow("object") << okChats() << true << QStringLiteral("статус (HTTP): 200");
    QTest::newRow("array") << httpReply("HTTP/1.1 200 OK\r\nContent-Length: 2", "[]") << true << QStringLiteral("статус (HTTP): 200");
    // The 100 Continue head is skipped, and the 400 head after it is what gets judged; the log
    // names a data-processing error, not a missing code.
    QTest::newRow("continue then bad request")
        << httpReply("HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 400 Bad Request\r\nContent-Length: 2", "{}") << false
        << QStringLiteral("ошибка обработки полученных данных");
    QTest::newRow("not found alone") << httpReply("HTTP/1.1 404 Not Found\r\nContent-Length: 2", "{}") << false
                                     << QStringLiteral("не найден HTTP код запроса");
    // A status line with no reason phrase yields no HTTP code here.
    QTest::newRow("status line of two parts") << httpReply("HTTP/2 200\r\nContent-Length: 2", "{}") << false
                                              << QStringLiteral("не найден HTTP код запроса");
    // Without Content-Length the body cannot be located.
    QTest::newRow("no content length") << httpReply("HTTP/1.1 200 OK\r\nConnection: close", "{}") << false
                                       << QStringLiteral("не найдено поле заголовка Content-Length");
    // libcurl reads the chunked body and ignores the length; our parser trusts the length.
    QTest::newRow("length beyond the bytes")
        << httpReply("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nContent-Length: 9999", "2\r\n{}\r\n0\r\n\r\n")
        << false << QStringLiteral("не найден контент документа (content-length: 9999");
    QTest::newRow("body not json") << httpReply("HTTP/1.1 200 OK\r\nContent-Length: 4", "nope") << false
                                   << QStringLiteral("ошибка обработки полученных JSON данных");
    // A bare JSON number is refused; the first two rows show an object or an array passes.
    QTest::newRow("json scalar") << httpReply("HTTP/1.1 200 OK\r\nContent-Length: 2", "42") << false
                                 << QStringLiteral("ошибка обработки полученных JSON данных");
    QTest::newRow("nested a million deep")
        << httpReply("HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(1 << 20), QByteArray(1 << 20, '['))
        << false << QStringLiteral("ошибка обработки полученных JSON данных");
    // An empty reply fails inside libcurl with its empty-reply code 52, before any parsing.
    QTest::newRow("nothing at all") << QByteArray() << false
                                    << QStringLiteral("curl_easy_perform завершился с ошибкой 52");
}

void TestWebService::performWithHeadersResultCodes()
{
    QFETCH(QByteArray, reply);
    QFETCH(bool, ok);
    QFETCH(QString, logged);

    RawHttpPeer peer;
    QVERIFY(peer.start());
    const QByteArray login = loginReply();
    // The log-in gets a real reply so that GetChats may send; every other path gets the row's
    // reply.
    peer.setReply("/api/login/", httpReply("HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(login.size()), login));
    peer.setReply(reply);
    LogCapture log;
    {
        WebService service(QStringLiteral("chat"), log.logger());
        QVERIFY(initManual(service, peer.url()));
        QVERIFY(service.Login(QStringLiteral("patient"), QStringLiteral("secret")));
        QSignalSpy state(&service, &WebService::onConnectionStateChanged);
        QList<ContactInfo> chats;
        // The list starts with one entry so the test can see that GetChats empties it whatever the
        // outcome.
        chats.append(ContactInfo());
        QCOMPARE(service.GetChats(&chats, 0), ok);
        QVERIFY(chats.isEmpty());
        // No result of this performer counts as a transport failure.
        service.runSchedulerTick();
        QVERIFY(state.isEmpty());
        service.Deinit(true);
    }
    QVERIFY2(log.text().contains(logged), qPrintable(logged));
    // Only the log-in and the chat request reached the peer.
    QCOMPARE(peer.requests().size(), 2);
    QVERIFY(peer.requests().at(1).startsWith("GET /core/api/chat/ HTTP/1.1\r\n"));
}

void TestWebService::hugeReplyIsRefused()
{
    HttpPeer peer;
    QVERIFY(peer.start());
    // 64 KiB of padding inside an otherwise accepted JSON object.
    peer.replyJson("GET", "/api/check_online", "{\"status\":\"OK\",\"pad\":\"" + QByteArray(64 * 1024, 'x') + "\"}");
    WebService service(QStringLiteral("chat"), nullptr);
    QVERIFY(initManual(service, peer.url()));
    const std::string url = QString(peer.url() + QStringLiteral("/api/check_online")).toStdString();
    // Accepted under the limit in force before, so the refusal below comes only from the lower
    // limit.
    QVERIFY(service.Verify(url));
    service.setReplyLimit(16 * 1024);
    QSignalSpy state(&service, &WebService::onConnectionStateChanged);
    QVERIFY(!service.Verify(url));
    service.runSchedulerTick();
    // The refused reply counts as a transport failure: the one state change is to 1.
    QCOMPARE(states(state), QList<int>{1});
    service.waitForJob();
    service.Deinit(true);
}

void TestWebService::untrustedCertificateIsRefused()
{
    TempWorkDir dir;
    const QString certificate = dir.filePath(QStringLiteral("peer.crt"));
    const QString key = dir.filePath(QStringLiteral("peer.key"));
    QVERIFY(WriteSelfSignedCertificate(certificate, key));
    HttpPeer peer;
    QVERIFY(peer.startTls(certificate, key));
    peer.replyJson("GET", "/api/check_online", "{\"status\":\"OK\"}");
    LogCapture log;
    {
        WebService service(QStringLiteral("chat"), log.logger());
        service.setAutoTick(false);
        QVERIFY(peer.url().startsWith(QLatin1String("https://")));
        // With its last argument true, Init sends the online check itself, as initTwiceIsRefused
        // counts. Over TLS with a self-signed certificate that check fails with libcurl error 60,
        // and Init returns false.
        QVERIFY(!service.Init(peer.url(), false, QString(), QString(), 0, true));
        service.Deinit(true);
    }
    QVERIFY(log.text().contains(QStringLiteral("curl_easy_perform завершился с ошибкой 60")));
    // The handshake fails, so no HTTP request reaches the peer.
    QVERIFY(peer.requests().isEmpty());
}

void TestWebService::initTwiceIsRefused()
{
    HttpPeer peer;
    QVERIFY(peer.start());
    peer.replyJson("GET", "/api/check_online", "{\"status\":\"OK\"}");
    LogCapture log;
    {
        WebService service(QStringLiteral("chat"), log.logger());
        service.setAutoTick(false);
        QVERIFY(service.Init(peer.url(), false, QString(), QString(), 0, true));
        QVERIFY(service.m_Initialized);
        // The second Init fails and leaves the first host in place.
        QVERIFY(!service.Init(QStringLiteral("elsewhere"), false, QString(), QString(), 0, false));
        QCOMPARE(service.Host(), peer.url());
        QVERIFY(service.Deinit(true));
        QVERIFY(!service.m_Initialized);
    }
    QVERIFY(log.text().contains(QStringLiteral("WebService.Инициализация: уже инициализирован")));
    // Only the first Init checked the server.
    QCOMPARE(peer.count("/api/check_online"), 1);
}

void TestWebService::deinitBeforeInitFails()
{
    WebService service(QStringLiteral("chat"), nullptr);
    // Deinit on a service never initialised returns false.
    QVERIFY(!service.Deinit(true));
    // A host without a scheme is completed with https.
    service.setAutoTick(false);
    // With the last argument false no check is sent, so even an unresolvable host initialises.
    QVERIFY(service.Init(QStringLiteral("example.invalid"), false, QString(), QString(), 0, false));
    QCOMPARE(service.Host(), QStringLiteral("https://example.invalid"));
    QVERIFY(service.Deinit(false));
    // After one Deinit, a second one fails just as before Init.
    QVERIFY(!service.Deinit(false));
}

void TestWebService::requestsBeforeInitOrLoginSendNothing()
{
    HttpPeer peer;
    QVERIFY(peer.start());
    LogCapture log;
    {
        WebService service(QStringLiteral("chat"), log.logger());
        service.setAutoTick(false);
        QList<NewsFeedInfo> feeds;
        // Before Init, requests fail with a not-initialised log line; after Init but before Login
        // they fail with a not-logged-in line. In both cases nothing is sent.
        QVERIFY(!service.GetNewsFeeds(&feeds));
        QVERIFY(!service.Login(QStringLiteral("a"), QStringLiteral("b")));
        QVERIFY(initManual(service, peer.url()));
        QVERIFY(!service.GetNewsFeeds(&feeds));
        QVERIFY(!service.GetUserInfo());
        service.Deinit(true);
    }
    const QString text = log.text();
    QVERIFY(text.contains(QStringLiteral("WebService.Список новостных лент: сервис не инициализирован")));
    QVERIFY(text.contains(QStringLiteral("WebService.Логин: сервис не инициализирован")));
    QVERIFY(text.contains(QStringLiteral("WebService.Список новостных лент: не вошли в систему")));
    QVERIFY(text.contains(QStringLiteral("WebService.Юзер инфо: не вошли в систему")));
    QVERIFY(peer.requests().isEmpty());
}

void TestWebService::checkConnectionProbesConfiguredPort()
{
    HttpPeer peer;
    QVERIFY(peer.start());
    WebService service(QStringLiteral("chat"), nullptr);
    QVERIFY(initManual(service, peer.url()));
    // CheckConnection succeeds while the peer listens and fails once it has stopped.
    QVERIFY(service.CheckConnection());
    peer.stop();
    QVERIFY(!service.CheckConnection());
    service.Deinit(true);
}

void TestWebService::connectionCheckIsQueuedOnce()
{
    using J = WebService::RequestType;
    WebService service(QStringLiteral("chat"), nullptr);
    service.setAutoTick(false);
    service.RequestConnectionCheck();
    // On an empty queue the second check request adds nothing.
    service.RequestConnectionCheck();
    QCOMPARE(service.queuedJobs(), (QList<J>{WebService::JobConnectionCheck}));

    WebService other(QStringLiteral("chat"), nullptr);
    other.setAutoTick(false);
    other.RequestMessages(WebServiceMessagesRequest{5, 10, WebService::KindChat});
    other.RequestConnectionCheck();
    // Behind a queued messages job, both check requests are queued.
    other.RequestConnectionCheck();
    QCOMPARE(other.queuedJobs(),
             (QList<J>{WebService::JobMessages, WebService::JobConnectionCheck, WebService::JobConnectionCheck}));
}

void TestWebService::queuedNewsKeepsFirstFeed()
{
    HttpPeer peer;
    QVERIFY(peer.start());
    HttpPeerReply slow;
    slow.body = "{\"status\":\"OK\",\"data\":{}}";
    slow.delayMs = 200;
    peer.reply("GET", "/api/news/get", slow);
    WebService service(QStringLiteral("chat"), nullptr);
    QVERIFY(initAndLogin(service, peer));

    service.RequestNews(1);
    // While feed 1 is still queued, the request for feed 2 is dropped; the channels seen later
    // come only from feed 1 and the request below.
    service.RequestNews(2);
    QCOMPARE(service.queuedJobs(), (QList<WebService::RequestType>{WebService::JobNews}));
    service.runSchedulerTick();
    // One tick starts the queued news job on its own.
    QVERIFY(service.isJobRunning());
    // While feed 1 is fetched, feed 2 is queued behind it.
    service.RequestNews(2);
    QCOMPARE(service.queuedJobs(), (QList<WebService::RequestType>{WebService::JobNews}));
    service.waitForJob();
    // The spy is made after feed 1's fetch has ended, yet counts two signals, so each tick here
    // reports one feed.
    QSignalSpy news(&service, &WebService::onNewsFeedMessages);
    tickAndWait(service);
    tickAndWait(service);
    QCOMPARE(news.count(), 2);
    const QList<HttpPeerRequest> requests = peer.requests("/api/news/get");
    QCOMPARE(requests.size(), 2);
    QCOMPARE(requests.at(0).queryValue("channel"), QByteArray("1"));
    QCOMPARE(requests.at(1).queryValue("channel"), QByteArray("2"));
    // Each news request asks with is_deleted and expire_check both false.
    QCOMPARE(requests.at(0).queryValue("is_deleted"), QByteArray("false"));
    QCOMPARE(requests.at(0).queryValue("expire_check"), QByteArray("false"));
    service.Deinit(true);
}

void TestWebService::outageGoesThroughCheckPauseAndRecovery()
{
    HttpPeer peer;
    QVERIFY(peer.start());
    // The port is kept so the peer can come back at the same address.
    const quint16 port = peer.port();
    peer.replyJson("GET", "/core/api/messages_inchat/", "{\"status\":\"OK\",\"messages_in_chat\":[]}");
    WebService service(QStringLiteral("chat"), nullptr);
    QVERIFY(initAndLogin(service, peer));
    QSignalSpy state(&service, &WebService::onConnectionStateChanged);
    QSignalSpy messages(&service, &WebService::onNewMessages);

    peer.stop();
    service.RequestMessages(WebServiceMessagesRequest{5, 20, WebService::KindChat});
    tickAndWait(service); // the request fails on the wire
    // The failure is acted on only at the next tick.
    QCOMPARE(state.count(), 0);

    tickAndWait(service); // state 1, the job goes back behind a connection check, which fails
    QCOMPARE(states(state), (QList<int>{1, 0}));
    QCOMPARE(service.queuedJobs(), (QList<WebService::RequestType>{WebService::JobMessages}));

    tickAndWait(service); // the failed check pauses the queue for 15 s
    // 15 000 ms at 30 ms a tick is 500 ticks, the same count as the 30 ms row of
    // pauseTicksFollowTimerInterval.
    QCOMPARE(service.pauseTicks(), 500);
    QCOMPARE(service.queuedJobs(),
             (QList<WebService::RequestType>{WebService::JobConnectionCheckAfterFailure, WebService::JobMessages}));
    // During the pause ticks only count down; no job starts.
    for (int i = 0; i < 500; ++i)
        service.runSchedulerTick();
    QCOMPARE(service.pauseTicks(), 0);
    QVERIFY(!service.isJobRunning());

    QVERIFY(peer.start(port));
    tickAndWait(service); // after the pause: state 1 again and a new check, which succeeds
    QCOMPARE(states(state), (QList<int>{1, 0, 1}));
    tickAndWait(service); // state 2; the failed job runs again
    QCOMPARE(states(state), (QList<int>{1, 0, 1, 2}));
    tickAndWait(service);
    // After recovery the failed messages job runs once and its answer is delivered.
    QCOMPARE(messages.count(), 1);
    QCOMPARE(peer.count("/core/api/messages_inchat/"), 1);
    tickAndWait(service);
    // A further tick sends nothing, so the job is not repeated.
    QCOMPARE(messages.count(), 1);
    QCOMPARE(peer.count("/core/api/messages_inchat/"), 1);
    service.Deinit(true);
}

void TestWebService::pauseTicksFollowTimerInterval_data()
{
    QTest::addColumn<int>("interval");
    QTest::addColumn<int>("pauseMs");
    QTest::addColumn<int>("ticks");
    // ticks = pause / interval: 15000 / 30 = 500 and 15000 / 100 = 150. An interval of 0 is taken
    // as 1 ms, giving 15000, and a 300 ms pause at 30 ms gives 10.
    QTest::newRow("30 ms") << 30 << 15000 << 500;
    QTest::newRow("100 ms") << 100 << 15000 << 150;
    QTest::newRow("0 counts as 1 ms") << 0 << 15000 << 15000;
    QTest::newRow("shorter pause given") << 30 << 300 << 10;
}

void TestWebService::pauseTicksFollowTimerInterval()
{
    QFETCH(int, interval);
    QFETCH(int, pauseMs);
    QFETCH(int, ticks);
    WebService service(QStringLiteral("chat"), nullptr);
    // With nothing listening on the port, every check fails.
    QVERIFY(initManual(service, QStringLiteral("http://127.0.0.1:%1").arg(closedPort())));
    service.setTickInterval(interval);
    // The first argument is the pause the rows vary.
    service.setPauseTimes(pauseMs, 250);
    QSignalSpy state(&service, &WebService::onConnectionStateChanged);
    service.RequestConnectionCheck();
    tickAndWait(service); // the periodic check fails
    tickAndWait(service); // state 1, the check after the failure fails: state 0
    tickAndWait(service);
    QCOMPARE(states(state), (QList<int>{1, 0}));
    QCOMPARE(service.pauseTicks(), ticks);
    service.Deinit(true);
}

void TestWebService::statusNotOkIsReportedWithoutRetry()
{
    HttpPeer peer;
    QVERIFY(peer.start());
    peer.replyJson("GET", "/core/api/messages_inchat/", "{\"status\":\"FAIL\"}");
    WebService service(QStringLiteral("chat"), nullptr);
    QVERIFY(initAndLogin(service, peer));
    QSignalSpy state(&service, &WebService::onConnectionStateChanged);
    QSignalSpy messages(&service, &WebService::onNewMessages);
    service.RequestMessages(WebServiceMessagesRequest{5, 20, WebService::KindChat});
    for (int i = 0; i < 3; ++i)
        tickAndWait(service);
    // A non-OK status still delivers onNewMessages, with an empty list, and causes neither a state
    // change nor a second request.
    QCOMPARE(messages.count(), 1);
    QVERIFY(messages.at(0).at(0).value<QList<ContactMessage>>().isEmpty());
    QVERIFY(state.isEmpty());
    QCOMPARE(peer.count("/core/api/messages_inchat/"), 1);
    service.Deinit(true);
}

void TestWebService::synchronousFailureDoesNotRepeatFinishedJob()
{
    HttpPeer peer;
    QVERIFY(peer.start());
    peer.replyJson("GET", "/core/api/messages_inchat/", "{\"status\":\"OK\",\"messages_in_chat\":[]}");
    // An empty body on the news channels, which GetNewsFeeds fails on.
    peer.replyJson("GET", "/api/news/channels", QByteArray());
    WebService service(QStringLiteral("chat"), nullptr);
    QVERIFY(initAndLogin(service, peer));
    QSignalSpy state(&service, &WebService::onConnectionStateChanged);
    QSignalSpy messages(&service, &WebService::onNewMessages);

    service.RequestMessages(WebServiceMessagesRequest{5, 20, WebService::KindChat});
    tickAndWait(service);
    // A synchronous call fails on the owner's thread after the job has done its work.
    QList<NewsFeedInfo> feeds;
    QVERIFY(!service.GetNewsFeeds(&feeds));
    tickAndWait(service); // the job is reported as done; the line is checked
    QCOMPARE(messages.count(), 1);
    // The synchronous failure still sets state 1 and queues a check; the check's success gives
    // state 2 at the next tick.
    QCOMPARE(states(state), QList<int>{1});
    tickAndWait(service);
    QCOMPARE(states(state), (QList<int>{1, 2}));
    tickAndWait(service);
    QCOMPARE(messages.count(), 1);
    // The messages job, already finished, was not sent again.
    QCOMPARE(peer.count("/core/api/messages_inchat/"), 1);
    service.Deinit(true);
}

void TestWebService::deinitWaitsForRunningJob()
{
    HttpPeer peer;
    QVERIFY(peer.start());
    HttpPeerReply slow;
    slow.body = "{\"status\":\"OK\",\"data\":{}}";
    slow.delayMs = 300;
    // The 300 ms delay keeps the unread-news job running when Deinit is called.
    peer.reply("GET", "/api/news/unread", slow);
    WebService service(QStringLiteral("chat"), nullptr);
    QVERIFY(initAndLogin(service, peer));
    service.RequestUnreadNews();
    service.runSchedulerTick();
    QVERIFY(service.isJobRunning());
    // Deinit returns only once the job has ended.
    QVERIFY(service.Deinit(true));
    QVERIFY(!service.isJobRunning());
    QCOMPARE(peer.count("/api/news/unread"), 1);
}

void TestWebService::destructionWaitsForRunningJob()
{
    HttpPeer peer;
    QVERIFY(peer.start());
    HttpPeerReply slow;
    slow.body = "{\"status\":\"OK\",\"data\":{}}";
    slow.delayMs = 300;
    peer.reply("GET", "/api/news/unread", slow);
    {
        WebService service(QStringLiteral("chat"), nullptr);
        QVERIFY(initAndLogin(service, peer));
        service.RequestUnreadNews();
        service.runSchedulerTick();
        QVERIFY(service.isJobRunning());
    }
    // Leaving the scope waited for the job in the same way, and the peer saw its one request.
    QCOMPARE(peer.count("/api/news/unread"), 1);
}

QTEST_GUILESS_MAIN(TestWebService)
#include "tst_webservice.moc"

/*
 * Drives WebService's long-polling loops against a local HttpPeer that can hold, answer or fail
 * requests on the two subscription paths. The tests check when polls are sent and what they carry,
 * which notifications are announced, and how the loops pause and stop. Each test starts a peer,
 * builds a service, calls initPolling and then Login, since no poll goes out before a login.
 * Results are read from the peer's recorded requests and from signals collected on the test
 * thread. Every test ends the loops with Deinit(true) or by destroying the service.
 */
#include "common/services/WebService.h"
#include "support/HttpPeer.h"
#include "support/ServerFixture.h"

#include <QElapsedTimer>
#include <QThreadPool>
#include <QtTest>

using namespace ServerFixture;

namespace {

// The two subscription paths the service polls. Most tests hold both, even when only one is under
// test.
const QByteArray OwnPath = "/sub/message_channel7.b20";
const QByteArray OpenPath = "/sub/message_channelopen";
// A notification after the one under test, so that "nothing raised" needs no waiting out.
const QByteArray Sentinel = "{\"type\":\"message\",\"from\":999}";

// The announcements as they reach the owner's thread.
struct Announcements
{
    // The lambdas below use this object as their context. If the service emits from a pool thread,
    // the calls are queued to the test thread. So the lists are only touched there, and are read
    // once the QTRY macros have spun the event loop.
    QObject receiver;
    // Sender ids of message announcements, in arrival order.
    QList<qlonglong> messages;
    // Sender ids of news announcements, in arrival order.
    QList<qlonglong> news;

    explicit Announcements(WebService& service)
    {
        QObject::connect(&service, &WebService::longPollingNewMessage, &receiver,
                         [this](qlonglong id) { messages << id; });
        QObject::connect(&service, &WebService::longPollingNewNews, &receiver, [this](qlonglong id) { news << id; });
    }
};

// Makes the peer ready to accept a login and turns off the service's own ticking, so that only the
// test drives its scheduler. It then initialises the service against the peer's URL and returns
// Init's result.
bool initPolling(WebService& service, HttpPeer& peer)
{
    acceptLogin(peer);
    service.setAutoTick(false);
    return service.Init(peer.url(), true, QString(), QString(), 0, false);
}

} // namespace

class TestWebServiceLongPolling : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void nothingIsPolledWithoutLogin();
    void notificationsAreAnnounced_data();
    void notificationsAreAnnounced();
    void goodRepliesArePolledAgainAtOnce();
    void failingServerIsPolledWithGrowingPauses();
    void serverThatComesBackIsPolledAgain();
    void answeredPollEndsTheFailurePause();
    void deinitEndsHeldPollsPromptly();
    void destructionEndsHeldPolls();
    void secondLoginMovesToNewToken();
};

void TestWebServiceLongPolling::initTestCase()
{
    // The programs size the pool so that both loops and the scheduler's job fit; so do we.
    QThreadPool::globalInstance()->setMaxThreadCount(20);
}

void TestWebServiceLongPolling::nothingIsPolledWithoutLogin()
{
    HttpPeer peer;
    QVERIFY(peer.start());
    peer.holdLongPolls(OwnPath);
    peer.holdLongPolls(OpenPath);
    WebService service(QStringLiteral("chat"), nullptr);
    QVERIFY(initPolling(service, peer));
    // A 300 ms wait with no recorded request shows the loops stay idle while no login is held.
    QTest::qWait(300);
    QCOMPARE(peer.requests().size(), 0);

    QVERIFY(service.Login(QStringLiteral("patient"), QStringLiteral("secret")));
    // The login wakes the idle loops; they do not wait out their pause.
    QElapsedTimer sinceLogin;
    sinceLogin.start();
    QVERIFY(peer.waitForHeld(OwnPath));
    QVERIFY(peer.waitForHeld(OpenPath));
    // A loop that slept out its pause before seeing the login would exceed this 900 ms bound.
    QVERIFY(sinceLogin.elapsed() < 900);

    const HttpPeerRequest own = peer.requests(OwnPath).value(0);
    QCOMPARE(own.method, QByteArray("GET"));
    // Polls authenticate with the token from acceptLogin's default reply, and they send no
    // User-Agent header.
    QCOMPARE(own.header("Authorization"), QByteArray("Token tok-1"));
    QVERIFY(own.header("User-Agent").isEmpty());
    QCOMPARE(peer.requests(OpenPath).value(0).header("Authorization"), QByteArray("Token tok-1"));
    QVERIFY(service.Deinit(true));
}

void TestWebServiceLongPolling::notificationsAreAnnounced_data()
{
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QList<qlonglong>>("messages");
    QTest::addColumn<QList<qlonglong>>("news");
    const QList<qlonglong> none;
    // Type matching ignores case, and the sender may be a numeric string or a JSON number.
    QTest::newRow("message, sender as text") << OwnPath << QByteArray("{\"type\":\"MESSAGE\",\"from\":\"42\"}")
                                             << QList<qlonglong>{42} << none;
    // 9000000000 exceeds the 32-bit range, so the sender id must be read as a 64-bit value.
    QTest::newRow("message, sender as number")
        << OwnPath << QByteArray("{\"type\":\"message\",\"from\":9000000000}") << QList<qlonglong>{9000000000LL}
        << none;
    QTest::newRow("news on own channel") << OwnPath << QByteArray("{\"type\":\"News\",\"from\":\"5\"}") << none
                                         << QList<qlonglong>{5};
    // This row and the ones up to 'not JSON' expect no announcement. Their bodies have a zero,
    // non-numeric, array or missing sender, an unknown type, or are not JSON at all.
    QTest::newRow("sender 0") << OwnPath << QByteArray("{\"type\":\"message\",\"from\":\"0\"}") << none << none;
    QTest::newRow("sender not a number") << OwnPath << QByteArray("{\"type\":\"message\",\"from\":\"abc\"}") << none
                                         << none;
    QTest::newRow("sender of another type") << OwnPath << QByteArray("{\"type\":\"message\",\"from\":[3]}") << none
                                            << none;
    QTest::newRow("no sender") << OwnPath << QByteArray("{\"type\":\"message\"}") << none << none;
    QTest::newRow("other type") << OwnPath << QByteArray("{\"type\":\"typing\",\"from\":3}") << none << none;
    QTest::newRow("not JSON") << OwnPath << QByteArray("<html>busy</html>") << none << none;
    // A UTF-8 byte-order mark before the JSON is skipped, so the message is still announced.
    QTest::newRow("byte-order mark") << OwnPath << QByteArray("\xEF\xBB\xBF{\"type\":\"message\",\"from\":\"8\"}")
                                     << QList<qlonglong>{8} << none;
    QTest::newRow("message on open chats") << OpenPath << QByteArray("{\"type\":\"message\",\"from\":\"77\"}")
                                           << QList<qlonglong>{77} << none;
    // News on the open-chats path is not announced, while news on the own channel is.
    QTest::newRow("news on open chats") << OpenPath << QByteArray("{\"type\":\"news\",\"from\":\"5\"}") << none << none;
}

void TestWebServiceLongPolling::notificationsAreAnnounced()
{
    QFETCH(QByteArray, path);
    QFETCH(QByteArray, body);
    QFETCH(QList<qlonglong>, messages);
    QFETCH(QList<qlonglong>, news);
    HttpPeer peer;
    QVERIFY(peer.start());
    peer.holdLongPolls(OwnPath);
    peer.holdLongPolls(OpenPath);
    WebService service(QStringLiteral("chat"), nullptr);
    // A reply the loop cannot use pauses it; the pause must not slow this test.
    service.setLongPollBackoff(10, 10);
    Announcements heard(service);
    QVERIFY(initPolling(service, peer));
    QVERIFY(service.Login(QStringLiteral("patient"), QStringLiteral("secret")));
    // Only the row's path is waited on, although both are held.
    QVERIFY(peer.waitForHeld(path));

    // The sentinel follows on the same path, so once 999 is heard the row's body has been handled.
    // For the 'sender 0' row, the lists hold only 999; after its removal they are empty, which
    // proves nothing was raised.
    peer.notify(path, body);
    peer.notify(path, Sentinel);
    QTRY_VERIFY(heard.messages.contains(999));
    heard.messages.removeAll(999);
    QCOMPARE(heard.messages, messages);
    QCOMPARE(heard.news, news);
    QVERIFY(service.Deinit(true));
}

void TestWebServiceLongPolling::goodRepliesArePolledAgainAtOnce()
{
    HttpPeer peer;
    QVERIFY(peer.start());
    // Every poll on the own path is answered at once with a parsable message from sender 0. That
    // message is not announced, but the reply still counts as a good one.
    peer.replyJson("GET", OwnPath, "{\"type\":\"message\",\"from\":0}");
    peer.holdLongPolls(OpenPath);
    WebService service(QStringLiteral("chat"), nullptr);
    // A 5 s pause is longer than the 4 s the check below allows.
    service.setLongPollBackoff(5000, 5000);
    QVERIFY(initPolling(service, peer));
    QVERIFY(service.Login(QStringLiteral("patient"), QStringLiteral("secret")));
    // Any pause after a good reply would hold the count at one for five seconds.
    QTRY_VERIFY_WITH_TIMEOUT(peer.count(OwnPath) >= 20, 4000);
    QVERIFY(service.Deinit(true));
}

void TestWebServiceLongPolling::failingServerIsPolledWithGrowingPauses()
{
    HttpPeer peer;
    QVERIFY(peer.start());
    HttpPeerReply down;
    // A 502 is treated as a failure even though its body is valid JSON.
    down.status = 502;
    down.body = "{\"status\":\"bad gateway\"}";
    peer.reply("GET", OwnPath, down);
    peer.holdLongPolls(OpenPath);
    ServerFixture::LogCapture log;
    WebService service(QStringLiteral("chat"), log.logger());
    service.setLongPollBackoff(100, 400);
    QVERIFY(initPolling(service, peer));
    QVERIFY(service.Login(QStringLiteral("patient"), QStringLiteral("secret")));

    QTest::qWait(1500);
    // Pauses of 100, 200, 400, 400, 400 ms: about six requests, where a loop without pauses
    // would have sent thousands.
    const int failed = peer.count(OwnPath);
    // The band 3..8 allows for timer jitter around the roughly six expected requests.
    QVERIFY2(failed >= 3 && failed <= 8, QByteArray::number(failed));

    // The back-off ends with the first good reply.
    peer.holdLongPolls(OwnPath);
    // The poll after the current pause gets held; 2 s covers the 400 ms cap.
    QVERIFY(peer.waitForHeld(OwnPath, 2000));
    const int beforeGood = peer.count(OwnPath);
    peer.notify(OwnPath, "{\"type\":\"message\",\"from\":\"1\"}");
    // After the notification, exactly one new poll follows and is held within 100 ms. This shows
    // the good reply reset the pause instead of waiting out 400 ms.
    QTRY_COMPARE(peer.count(OwnPath), beforeGood + 1);
    QVERIFY(peer.waitForHeld(OwnPath, 100));
    QVERIFY(service.Deinit(true));
    // Each long-poll GET writes one log line, so the log must show as many lines as the peer
    // recorded: the failed polls, the held one and the one sent after the good reply.
    QCOMPARE(log.text().count(QStringLiteral("WebService.Лонг поллинг: GET на хост")), beforeGood + 1);
}

void TestWebServiceLongPolling::serverThatComesBackIsPolledAgain()
{
    HttpPeer peer;
    QVERIFY(peer.start());
    // Kept so the peer can restart on the same port. The service still uses the URL it was given
    // at Init.
    const quint16 port = peer.port();
    peer.holdLongPolls(OwnPath);
    peer.holdLongPolls(OpenPath);
    WebService service(QStringLiteral("chat"), nullptr);
    service.setLongPollBackoff(50, 200);
    Announcements heard(service);
    QVERIFY(initPolling(service, peer));
    QVERIFY(service.Login(QStringLiteral("patient"), QStringLiteral("secret")));
    QVERIFY(peer.waitForHeld(OwnPath));

    peer.stop();
    // For these 500 ms the peer is down, so the loops' requests fail and they enter their 50..200
    // ms back-off.
    QTest::qWait(500);
    // Dropped so that the request record starts again from the restart.
    peer.clearRequests();
    QVERIFY(peer.start(port));
    QVERIFY(peer.waitForHeld(OwnPath, 3000));
    QVERIFY(peer.waitForHeld(OpenPath, 3000));
    peer.notify(OwnPath, "{\"type\":\"news\",\"from\":\"12\"}");
    // A notification on the reopened connection still reaches the test thread.
    QTRY_COMPARE(heard.news, QList<qlonglong>{12});
    QVERIFY(service.Deinit(true));
}

void TestWebServiceLongPolling::answeredPollEndsTheFailurePause()
{
    HttpPeer peer;
    QVERIFY(peer.start());
    const quint16 port = peer.port();
    peer.holdLongPolls(OwnPath);
    peer.holdLongPolls(OpenPath);
    WebService service(QStringLiteral("chat"), nullptr);
    service.setLongPollBackoff(50, 200);
    QVERIFY(initPolling(service, peer));
    QVERIFY(service.Login(QStringLiteral("patient"), QStringLiteral("secret")));
    QVERIFY(peer.waitForHeld(OwnPath));
    QSignalSpy state(&service, &WebService::onConnectionStateChanged);
    // A pause after a failed check far longer than the test: only the poll can end it.
    service.setPauseTimes(600000, 250);
    // With ticking on, the scheduler runs the connection check and its pause by itself.
    service.setAutoTick(true);

    peer.stop();
    service.RequestConnectionCheck();
    // Waits for state 0 to be reported after the check fails with the peer down.
    QTRY_VERIFY_WITH_TIMEOUT(states(state).contains(0), 15000);
    // pauseTicks above zero shows the service is inside the 600 s failure pause.
    QTRY_VERIFY(service.pauseTicks() > 0);

    QVERIFY(peer.start(port));
    QVERIFY(peer.waitForHeld(OwnPath, 5000));
    peer.notify(OwnPath, "{\"type\":\"message\",\"from\":\"3\"}");
    // The last state reaching 2 well inside the pause shows that the answered poll ended it.
    QTRY_COMPARE_WITH_TIMEOUT(states(state).last(), 2, 10000);
    QVERIFY(service.Deinit(true));
}

void TestWebServiceLongPolling::deinitEndsHeldPollsPromptly()
{
    HttpPeer peer;
    QVERIFY(peer.start());
    // Polls are held for 30 s, so a Deinit that waited for their replies would take about that
    // long.
    peer.holdLongPolls(OwnPath, 30000);
    peer.holdLongPolls(OpenPath, 30000);
    WebService service(QStringLiteral("chat"), nullptr);
    QVERIFY(initPolling(service, peer));
    QVERIFY(service.Login(QStringLiteral("patient"), QStringLiteral("secret")));
    QVERIFY(peer.waitForHeld(OwnPath));
    QVERIFY(peer.waitForHeld(OpenPath));

    QElapsedTimer timer;
    timer.start();
    // Even without waiting asked for, the loops end before their handles are freed.
    QVERIFY(service.Deinit(false));
    QVERIFY2(timer.elapsed() < 5000, QByteArray::number(timer.elapsed()));
    // No request is recorded after Deinit returns, so the loops stopped rather than reconnecting.
    const int polled = peer.requests().size();
    QTest::qWait(200);
    QCOMPARE(peer.requests().size(), polled);

    // A new Init starts new loops, which poll with the login that Deinit kept.
    QVERIFY(service.Init(peer.url(), true, QString(), QString(), 0, false));
    // Count 2 is the poll held before Deinit plus the first poll of the new loop, with no new
    // Login call.
    QTRY_COMPARE(peer.count(OwnPath), 2);
    QVERIFY(service.Deinit(true));
}

void TestWebServiceLongPolling::destructionEndsHeldPolls()
{
    HttpPeer peer;
    QVERIFY(peer.start());
    peer.holdLongPolls(OwnPath, 30000);
    peer.holdLongPolls(OpenPath, 30000);
    QElapsedTimer timer;
    {
        WebService service(QStringLiteral("chat"), nullptr);
        QVERIFY(initPolling(service, peer));
        QVERIFY(service.Login(QStringLiteral("patient"), QStringLiteral("secret")));
        QVERIFY(peer.waitForHeld(OwnPath));
        // The timer starts just before the closing brace, so it measures only the destructor
        // ending the held polls.
        timer.start();
    }
    QVERIFY2(timer.elapsed() < 5000, QByteArray::number(timer.elapsed()));
}

void TestWebServiceLongPolling::secondLoginMovesToNewToken()
{
    HttpPeer peer;
    QVERIFY(peer.start());
    peer.holdLongPolls(OwnPath);
    peer.holdLongPolls(OpenPath);
    WebService service(QStringLiteral("chat"), nullptr);
    QVERIFY(initPolling(service, peer));
    QVERIFY(service.Login(QStringLiteral("patient"), QStringLiteral("secret")));
    QVERIFY(peer.waitForHeld(OwnPath));

    // From now on the peer answers a login with tok-2.
    acceptLogin(peer, "tok-2", 7);
    QVERIFY(service.Login(QStringLiteral("patient"), QStringLiteral("secret")));
    // Answering the held poll makes the loop send its next one, and that poll must carry the new
    // token.
    peer.notify(OwnPath, "{\"type\":\"message\",\"from\":0}");
    QTRY_COMPARE(peer.count(OwnPath), 2);
    QCOMPARE(peer.requests(OwnPath).at(1).header("Authorization"), QByteArray("Token tok-2"));
    QVERIFY(service.Deinit(true));
}

QTEST_GUILESS_MAIN(TestWebServiceLongPolling)
#include "tst_webservicelongpolling.moc"

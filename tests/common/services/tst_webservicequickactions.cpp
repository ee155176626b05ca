/*
 * Tests that a quick action becomes a queued WebService job and is posted to the action path as
 * the form body "action=<code>" with the login token. An HttpPeer plays the server, and the
 * ServerFixture helpers log in and drive the scheduler one tick at a time. The cases check that
 * repeated choices are all sent, that nothing is sent without a login, that a refusal from the
 * server is not sent again and leaves the connection state alone, and that actions lost to a dead
 * connection go out again in order once the server is back.
 */
#include "common/services/WebService.h"
#include "support/HttpPeer.h"
#include "support/ServerFixture.h"

#include <QSignalSpy>
#include <QtTest>

using namespace ServerFixture;

namespace {

const QByteArray ActionPath = "/api/actionsms/";

// Collects the bodies of the requests made to the action path, in the order the peer recorded
// them, so tests can compare both the order and any duplicates.
QList<QByteArray> postedActions(const HttpPeer& peer)
{
    QList<QByteArray> out;
    for (const HttpPeerRequest& request : peer.requests(ActionPath))
        out << request.body;
    return out;
}

} // namespace

class TestWebServiceQuickActions : public QObject
{
    Q_OBJECT

private slots:
    void eachChoiceIsPostedWithItsCode_data();
    void eachChoiceIsPostedWithItsCode();
    void repeatedChoicesAreAllPosted();
    void alarmWithoutLoginSendsNothing();
    void refusedActionIsNotRepeated();
    void lostActionsAreRepeatedInOrder();
};

void TestWebServiceQuickActions::eachChoiceIsPostedWithItsCode_data()
{
    QTest::addColumn<int>("code");
    QTest::newRow("thirsty") << 1;
    QTest::newRow("hungry") << 2;
    QTest::newRow("toilet") << 3;
    QTest::newRow("tired") << 4;
    QTest::newRow("alarm") << 6;
}

void TestWebServiceQuickActions::eachChoiceIsPostedWithItsCode()
{
    QFETCH(int, code);
    HttpPeer peer;
    QVERIFY(peer.start());
    peer.replyJson("POST", ActionPath, "{\"status\":\"OK\"}");
    WebService service(QStringLiteral("chat"), nullptr);
    QVERIFY(initAndLogin(service, peer));
    service.RequestQuickAction(code);
    // RequestQuickAction only queues the job; nothing reaches the peer until tickAndWait runs the
    // scheduler.
    QCOMPARE(service.queuedJobs(), QList<WebService::RequestType>{WebService::JobQuickAction});
    tickAndWait(service);
    // value(0) gives an empty request when none arrived, so the checks below fail instead of
    // reading past the end of the list.
    const HttpPeerRequest request = peer.requests(ActionPath).value(0);
    QCOMPARE(request.method, QByteArray("POST"));
    QCOMPARE(request.body, "action=" + QByteArray::number(code));
    QCOMPARE(request.header("Authorization"), QByteArray("Token tok-1"));
    service.Deinit(true);
}

void TestWebServiceQuickActions::repeatedChoicesAreAllPosted()
{
    HttpPeer peer;
    QVERIFY(peer.start());
    peer.replyJson("POST", ActionPath, "{\"status\":\"OK\"}");
    WebService service(QStringLiteral("chat"), nullptr);
    QVERIFY(initAndLogin(service, peer));
    service.RequestQuickAction(1);
    service.RequestQuickAction(1);
    service.RequestQuickAction(6);
    QCOMPARE(service.queuedJobs(), (QList<WebService::RequestType>{WebService::JobQuickAction,
                                                                   WebService::JobQuickAction,
                                                                   WebService::JobQuickAction}));
    // Jobs run one at a time and each is reported at the tick after it runs, so three actions need
    // four ticks.
    for (int i = 0; i < 4; ++i)
        tickAndWait(service);
    // Equal codes are not merged: each request is posted, and the order of the calls is kept.
    QCOMPARE(postedActions(peer), (QList<QByteArray>{"action=1", "action=1", "action=6"}));
    service.Deinit(true);
}

void TestWebServiceQuickActions::alarmWithoutLoginSendsNothing()
{
    HttpPeer peer;
    QVERIFY(peer.start());
    peer.replyJson("POST", ActionPath, "{\"status\":\"OK\"}");
    LogCapture log;
    WebService service(QStringLiteral("chat"), log.logger());
    // The service is set up against the peer but never logs in.
    QVERIFY(initManual(service, peer.url()));
    service.RequestQuickAction(6);
    tickAndWait(service);
    tickAndWait(service);
    QVERIFY(service.queuedJobs().isEmpty());
    // requests() with no path counts every request, so this proves that no login attempt or any
    // other call went out either.
    QCOMPARE(peer.requests().size(), 0);
    service.Deinit(true);
    QVERIFY(log.text().contains(QStringLiteral("WebService.Быстрое действие: не вошли в систему")));
}

void TestWebServiceQuickActions::refusedActionIsNotRepeated()
{
    HttpPeer peer;
    QVERIFY(peer.start());
    // The server answers but says no, which differs from a failure on the wire.
    peer.replyJson("POST", ActionPath, "{\"status\":\"FAIL\",\"message\":\"no carer\"}");
    WebService service(QStringLiteral("chat"), nullptr);
    QVERIFY(initAndLogin(service, peer));
    QSignalSpy state(&service, &WebService::onConnectionStateChanged);
    service.RequestQuickAction(2);
    tickAndWait(service);
    tickAndWait(service);
    tickAndWait(service);
    QCOMPARE(postedActions(peer), QList<QByteArray>{"action=2"});
    QVERIFY(service.queuedJobs().isEmpty());
    // A refusal emits no connection-state change, unlike the lost connection in the last test.
    QCOMPARE(state.count(), 0);
    // The synchronous send reports the same refusal as false.
    QVERIFY(!service.SendQuickAction(2));
    service.Deinit(true);
}

void TestWebServiceQuickActions::lostActionsAreRepeatedInOrder()
{
    HttpPeer peer;
    QVERIFY(peer.start());
    // The port is kept so the peer can restart at the address the service already uses.
    const quint16 port = peer.port();
    peer.replyJson("POST", ActionPath, "{\"status\":\"OK\"}");
    WebService service(QStringLiteral("chat"), nullptr);
    QVERIFY(initAndLogin(service, peer));
    // Zero pause times keep the failure pause from using up the ticks counted below.
    service.setPauseTimes(0, 0);
    QSignalSpy state(&service, &WebService::onConnectionStateChanged);

    // With the peer stopped, posts fail on the wire rather than being refused.
    peer.stop();
    service.RequestQuickAction(4);
    service.RequestQuickAction(6);
    tickAndWait(service); // action 4 fails on the wire
    tickAndWait(service); // state 1; it goes back behind a connection check, which fails
    QCOMPARE(states(state), (QList<int>{1, 0}));
    QCOMPARE(service.queuedJobs(), (QList<WebService::RequestType>{WebService::JobQuickAction,
                                                                   WebService::JobQuickAction}));

    QVERIFY(peer.start(port));
    // Six ticks leave room for the connection check and both actions to run and be reported.
    for (int i = 0; i < 6; ++i)
        tickAndWait(service);
    QCOMPARE(postedActions(peer), (QList<QByteArray>{"action=4", "action=6"}));
    QVERIFY(service.queuedJobs().isEmpty());
    // After the recovery the last state emitted is 2.
    QCOMPARE(states(state).last(), 2);
    service.Deinit(true);
}

QTEST_GUILESS_MAIN(TestWebServiceQuickActions)
#include "tst_webservicequickactions.moc"

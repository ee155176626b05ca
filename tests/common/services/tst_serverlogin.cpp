/*
 * Tests ServerLogin against loopback peers. Most tests register replies for the online-check,
 * log-in, user-info and event paths, start a log-in from Settings built by settingsFor, and watch
 * it through spies on logInStarted, logInEnded and userInfoEnded. The peers record every request,
 * so the tests compare the order of requests and the events the server received. Each test ends
 * with closeService, and the last test shows that it waits for a log-in request still in flight.
 */
#include "common/services/ServerLogin.h"
#include "common/services/ServerRetry.h"
#include "common/services/WebService.h"
#include "support/ClosingPeer.h"
#include "support/HttpPeer.h"
#include "support/ServerFixture.h"

#include <QElapsedTimer>
#include <QJsonObject>
#include <QSignalSpy>
#include <QtTest>

using namespace ServerFixture;

namespace {

// Registers the replies of a whole accepted session: an OK online check, an accepted log-in, user
// info naming user 7 "Anna", and an accepted event. A test that needs another answer on one of
// these paths registers it afterwards, and the refusal test shows that the later reply is the one
// served.
void serveSession(HttpPeer& peer)
{
    peer.replyJson("GET", "/api/check_online", "{\"status\":\"OK\"}");
    acceptLogin(peer);
    peer.replyJson("POST", "/api/get_user_info/", "{\"status\":\"OK\",\"data\":{\"user_id\":7,\"first_name\":\"Anna\"}}");
    peer.replyJson("POST", "/api/event/", "{\"status\":\"OK\"}");
}

// Every test logs in as the same user with the same password; only the host and the flags a test
// sets differ.
ServerLogin::Settings settingsFor(const QString& host)
{
    ServerLogin::Settings settings;
    settings.host = host;
    settings.login = QStringLiteral("patient");
    settings.password = QStringLiteral("secret");
    return settings;
}

// The requests the peer received, in order, the events left out (the scheduler sends them when
// it comes to them).
QList<QByteArray> requestPaths(const HttpPeer& peer)
{
    QList<QByteArray> out;
    for (const HttpPeerRequest& request : peer.requests()) {
        if (request.path != "/api/event/")
            out << request.path;
    }
    return out;
}

// The Result is the first argument of the i-th emission; the tests read the second argument, a
// bool, directly.
ServerLogin::Result resultOf(const QSignalSpy& spy, int i)
{
    return spy.at(i).at(0).value<ServerLogin::Result>();
}

} // namespace

// The one log-in of the programs against a loopback server: its requests and their order, the
// event that tells the server's log how it went, the waits for a server that is away.
class TestServerLogin : public QObject
{
    Q_OBJECT

private slots:
    void logsInThenReadsTheUserInfo_data();
    void logsInThenReadsTheUserInfo();
    void refusalIsToldOnceAndKeepsThePassword_data();
    void refusalIsToldOnceAndKeepsThePassword();
    void serverErrorAtTheLogInIsAWaitOnlyForAnOwnerThatWaits_data();
    void serverErrorAtTheLogInIsAWaitOnlyForAnOwnerThatWaits();
    void serverBackAfterAnOutageLogsInOnce();
    void closeServiceWaitsForTheLogInInFlight();
};

void TestServerLogin::logsInThenReadsTheUserInfo_data()
{
    // A service its owner initialised is asked the online check alone.
    QTest::addColumn<bool>("initialised");
    QTest::addColumn<bool>("userInfo");
    QTest::newRow("initialised here, user info") << false << true;
    QTest::newRow("initialised here") << false << false;
    QTest::newRow("initialised by the owner, user info") << true << true;
}

void TestServerLogin::logsInThenReadsTheUserInfo()
{
    QFETCH(bool, initialised);
    QFETCH(bool, userInfo);
    HttpPeer peer;
    serveSession(peer);
    QVERIFY(peer.start());
    // The service name given here comes back as the "source" field of the event the server
    // receives.
    WebService service(QStringLiteral("chat"), nullptr);
    if (initialised)
        QVERIFY(service.Init(peer.url(), false, QString(), QString(), 0, false));
    ServerLogin login(service, nullptr);
    QSignalSpy started(&login, &ServerLogin::logInStarted);
    QSignalSpy ended(&login, &ServerLogin::logInEnded);
    QSignalSpy named(&login, &ServerLogin::userInfoEnded);
    bool busyAtTheLogInsEnd = false;
    // Reads isBusy from inside the logInEnded slot, so the test sees whether the log-in still
    // counted as busy at the moment it reported.
    connect(&login, &ServerLogin::logInEnded, this, [&] { busyAtTheLogInsEnd = login.isBusy(); });
    ServerLogin::Settings settings = settingsFor(peer.url());
    settings.fetchUserInfo = userInfo;
    login.start(settings);
    // logInStarted is emitted synchronously from start, before any reply has come.
    QCOMPARE(started.size(), 1);
    QVERIFY(login.isBusy());

    QTRY_VERIFY(!login.isBusy());
    QCOMPARE(ended.size(), 1);
    QCOMPARE(resultOf(ended, 0), ServerLogin::LoggedIn);
    // On success the second argument stays false; the server-error test shows it follows
    // waitsForServer.
    QCOMPARE(ended.at(0).at(1).toBool(), false);
    // Busy until the user info is in too.
    QCOMPARE(busyAtTheLogInsEnd, userInfo);
    QCOMPARE(named.size(), userInfo ? 1 : 0);
    QVERIFY(login.reachedServer());
    QVERIFY(login.isLoggedIn());
    QCOMPARE(login.userInfoRead(), userInfo);
    // The name in the user-info reply reaches the service only when the user info was fetched.
    QCOMPARE(service.respondentName(), userInfo ? QStringLiteral("Anna") : QString());
    QList<QByteArray> expected{"/api/check_online", "/api/login/"};
    if (userInfo)
        expected << "/api/get_user_info/";
    QCOMPARE(requestPaths(peer), expected);
    // The scheduler sends events later, so the test polls until the one under "1" arrives.
    QTRY_COMPARE(events(peer, "1").size(), 1);
    QCOMPARE(events(peer, "1").first(), (QJsonObject{{QStringLiteral("source"), QStringLiteral("chat")}}));
    QVERIFY(!login.waitsForServer());
    login.closeService();
    // closeService leaves the service uninitialised, whether the owner or the log-in initialised
    // it.
    QVERIFY(!service.m_Initialized);
}

void TestServerLogin::refusalIsToldOnceAndKeepsThePassword_data()
{
    QTest::addColumn<bool>("namesPassword");
    QTest::newRow("login only") << false;
    QTest::newRow("password key kept") << true;
}

void TestServerLogin::refusalIsToldOnceAndKeepsThePassword()
{
    QFETCH(bool, namesPassword);
    HttpPeer peer;
    serveSession(peer);
    // Registered after serveSession, this refusal replaces the accepted log-in.
    peer.replyJson("POST", "/api/login/", "{\"status\":\"ERROR\",\"message\":\"wrong password\"}");
    QVERIFY(peer.start());
    WebService service(QStringLiteral("game"), nullptr);
    ServerLogin login(service, nullptr);
    QSignalSpy ended(&login, &ServerLogin::logInEnded);
    QSignalSpy named(&login, &ServerLogin::userInfoEnded);
    ServerLogin::Settings settings = settingsFor(peer.url());
    settings.refusalNamesPassword = namesPassword;
    settings.fetchUserInfo = true;
    // The test asks for waiting and fetching user info, yet a refusal ends the log-in without
    // either.
    settings.waitForServer = true;
    login.start(settings);
    QTRY_COMPARE(ended.size(), 1);
    QCOMPARE(resultOf(ended, 0), ServerLogin::Refused);
    QCOMPARE(ended.at(0).at(1).toBool(), false);
    QVERIFY(!login.isBusy());
    QVERIFY(login.reachedServer());
    QVERIFY(!login.isLoggedIn());
    // A refusal is not waited out.
    QVERIFY(!login.waitsForServer());

    QTRY_COMPARE(events(peer, "10001").size(), 1);
    // The event carries the login in encoded form and the service name as source. The password
    // appears only as a mask, and only when refusalNamesPassword is set.
    QJsonObject expected{{QStringLiteral("login"), QStringLiteral("cGF0aWVudA==")},
                         {QStringLiteral("source"), QStringLiteral("game")}};
    if (namesPassword)
        expected.insert(QStringLiteral("password"), QStringLiteral("***"));
    QCOMPARE(events(peer, "10001").first(), expected);
    // The pause gives a late user-info request or a second event time to arrive, so the checks
    // below show that neither came.
    QTest::qWait(200);
    QVERIFY(named.isEmpty());
    QCOMPARE(requestPaths(peer), (QList<QByteArray>{"/api/check_online", "/api/login/"}));
    QCOMPARE(peer.count("/api/event/"), 1);
    login.closeService();
}

void TestServerLogin::serverErrorAtTheLogInIsAWaitOnlyForAnOwnerThatWaits_data()
{
    QTest::addColumn<bool>("waitForServer");
    QTest::newRow("waits (client, game)") << true;
    QTest::newRow("does not wait (console)") << false;
}

void TestServerLogin::serverErrorAtTheLogInIsAWaitOnlyForAnOwnerThatWaits()
{
    QFETCH(bool, waitForServer);
    HttpPeer peer;
    serveSession(peer);
    // An HTML 503 takes the place of a JSON answer at the log-in.
    HttpPeerReply busy;
    busy.status = 503;
    busy.body = "<html>busy</html>";
    busy.contentType = "text/html";
    peer.reply("POST", "/api/login/", busy);
    QVERIFY(peer.start());
    WebService service(QStringLiteral("admin"), nullptr);
    ServerLogin login(service, nullptr);
    // Pauses of a minute keep the retry from trying again during the test, so the one result seen
    // comes from the first attempt.
    login.retry().setPauses(60000, 60000);
    QSignalSpy ended(&login, &ServerLogin::logInEnded);
    ServerLogin::Settings settings = settingsFor(peer.url());
    settings.waitForServer = waitForServer;
    login.start(settings);
    QTRY_COMPARE(ended.size(), 1);
    // With waiting, the error becomes NoServer and both the flag and waitsForServer are true;
    // without waiting, the same reply ends as Refused.
    QCOMPARE(resultOf(ended, 0), waitForServer ? ServerLogin::NoServer : ServerLogin::Refused);
    QCOMPARE(ended.at(0).at(1).toBool(), waitForServer);
    QCOMPARE(login.waitsForServer(), waitForServer);
    // The server did answer the online check, so reachedServer holds in both rows.
    QVERIFY(login.reachedServer());
    // Only a refusal is told to the server's log.
    QTest::qWait(200);
    QCOMPARE(events(peer, "10001").size(), waitForServer ? 0 : 1);
    login.closeService();
}

void TestServerLogin::serverBackAfterAnOutageLogsInOnce()
{
    ClosingPeer down;
    QVERIFY(down.start());
    // The port is kept so the real server can come up at the address the log-in keeps trying.
    const quint16 port = down.port();
    WebService service(QStringLiteral("game"), nullptr);
    service.setPauseTimes(200, 50);
    ServerLogin login(service, nullptr);
    // Short pauses on both the service and the retry keep the outage to a few seconds of test
    // time.
    login.retry().setPauses(50, 200);
    QSignalSpy started(&login, &ServerLogin::logInStarted);
    QSignalSpy ended(&login, &ServerLogin::logInEnded);
    ServerLogin::Settings settings = settingsFor(down.url());
    settings.waitForServer = true;
    login.start(settings);
    QTRY_COMPARE_WITH_TIMEOUT(ended.size(), 1, 10000);
    QCOMPARE(resultOf(ended, 0), ServerLogin::NoServer);
    QCOMPARE(ended.at(0).at(1).toBool(), true);
    // No answer ever came, so the server counts as never reached.
    QVERIFY(!login.reachedServer());
    QVERIFY(login.waitsForServer());
    // Three connections show the retry goes on trying after the first NoServer.
    QTRY_VERIFY_WITH_TIMEOUT(down.connections() >= 3, 10000);
    // The retry's tries are not new log-ins until the server answers.
    QCOMPARE(started.size(), 1);

    down.stop();
    HttpPeer server;
    serveSession(server);
    // The real server takes over the port that the down peer held.
    QVERIFY(server.start(port));
    // The retry reaches the server and starts the log-in again, which gives the second
    // logInStarted and logInEnded.
    QTRY_COMPARE_WITH_TIMEOUT(ended.size(), 2, 15000);
    QCOMPARE(resultOf(ended, 1), ServerLogin::LoggedIn);
    QCOMPARE(started.size(), 2);
    QVERIFY(!login.waitsForServer());
    // The retry's own check stood for the log-in's.
    QCOMPARE(server.count("/api/check_online"), 1);
    QTRY_COMPARE(events(server, "1").size(), 1);
    // The pause lets a second log-in or event show up if one were coming; the counts below stay at
    // one.
    QTest::qWait(300);
    QCOMPARE(server.count("/api/login/"), 1);
    QCOMPARE(events(server, "1").size(), 1);
    QCOMPARE(ended.size(), 2);
    login.closeService();
}

void TestServerLogin::closeServiceWaitsForTheLogInInFlight()
{
    HttpPeer peer;
    serveSession(peer);
    HttpPeerReply slow;
    slow.body = loginReply();
    // Delaying the accepted log-in by 500 ms keeps it in flight when closeService is called.
    slow.delayMs = 500;
    peer.reply("POST", "/api/login/", slow);
    QVERIFY(peer.start());
    WebService service(QStringLiteral("chat"), nullptr);
    ServerLogin login(service, nullptr);
    login.start(settingsFor(peer.url()));
    // Once the peer has the log-in request, its reply is at most 500 ms away.
    QTRY_COMPARE(peer.count("/api/login/"), 1);
    QElapsedTimer clock;
    clock.start();
    login.closeService();
    // The log-in's answer came before the handles went.
    QVERIFY2(clock.elapsed() >= 300, qPrintable(QString::number(clock.elapsed())));
    // The log-in's future has finished by the time closeService returns.
    QVERIFY(login.future().isFinished());
    QVERIFY(!service.m_Initialized);
}

QTEST_GUILESS_MAIN(TestServerLogin)
#include "tst_serverlogin.moc"

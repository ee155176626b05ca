/*
 * Covers login, user info and the online check of WebService against local peers. HttpPeer serves
 * scripted replies and records each request, while ClosingPeer accepts connections and closes
 * them. Login must come before GetUserInfo: the token from the login reply goes into the
 * Authorization header of later requests, and a failed login removes it. The static
 * LastRequestFoundNoServer flag separates refusals by a live server from outages. LogCapture lets
 * tests read what the service wrote to its logger.
 */
#include "common/services/WebService.h"
#include "support/ClosingPeer.h"
#include "support/HttpPeer.h"
#include "support/ServerFixture.h"

#include <QSignalSpy>
#include <QUrl>
#include <QtTest>

using namespace ServerFixture;

namespace {

const QByteArray UserInfoPath = "/api/get_user_info/";

// Builds a successful user-info reply whose data object carries the given user id and first name.
QByteArray userInfo(qint64 userId, const QByteArray& firstName)
{
    return "{\"status\":\"OK\",\"data\":{\"user_id\":" + QByteArray::number(userId) + ",\"first_name\":\"" + firstName
           + "\"}}";
}

} // namespace

class TestWebServiceLogin : public QObject
{
    Q_OBJECT

private slots:
    void loginAuthorisesLaterRequestsAndLearnsName();
    void formValuesReachServerAsTyped_data();
    void formValuesReachServerAsTyped();
    void loginReplyKeys_data();
    void loginReplyKeys();
    void secondLoginSendsOnlyCurrentToken();
    void failedSecondLoginLogsOut();
    void secretsNeverReachTheLog();
    void userInfoForAnotherUserKeepsName();
    void userInfoWithoutDataFails();
    void outageIsToldFromRefusal_data();
    void outageIsToldFromRefusal();
    void onlineCheckForRetriesIsQuiet();
};

void TestWebServiceLogin::loginAuthorisesLaterRequestsAndLearnsName()
{
    HttpPeer peer;
    QVERIFY(peer.start());
    // Token abc123 and user id 7 are what the later user-info request must carry and match.
    acceptLogin(peer, "abc123", 7);
    peer.replyJson("POST", UserInfoPath, userInfo(7, "Anna"));
    WebService service(QStringLiteral("chat"), nullptr);
    QVERIFY(initManual(service, peer.url()));
    QVERIFY(service.Login(QStringLiteral("patient"), QStringLiteral("secret")));
    QVERIFY(service.GetUserInfo());
    QCOMPARE(service.respondentName(), QStringLiteral("Anna"));

    const QList<HttpPeerRequest> logins = peer.requests("/api/login/");
    QCOMPARE(logins.size(), 1);
    QCOMPARE(logins.at(0).method, QByteArray("POST"));
    // The login form goes out as a urlencoded body, and the first login carries no token.
    QCOMPARE(logins.at(0).body, QByteArray("username=patient&password=secret"));
    QVERIFY(logins.at(0).header("Authorization").isEmpty());
    QCOMPARE(logins.at(0).header("User-Agent"), QByteArray("Sennovara application"));

    const QList<HttpPeerRequest> infos = peer.requests(UserInfoPath);
    QCOMPARE(infos.size(), 1);
    QCOMPARE(infos.at(0).method, QByteArray("POST"));
    QVERIFY(infos.at(0).body.isEmpty());
    // headerValues shows exactly one Authorization value, carrying the token from the login reply.
    // The user-info POST has an empty body.
    QCOMPARE(infos.at(0).headerValues("Authorization"), QList<QByteArray>{"Token abc123"});
    QCOMPARE(infos.at(0).header("Accept-Charset"), QByteArray("utf-8"));

    // Deinit keeps the login but forgets the name.
    QVERIFY(service.Deinit(true));
    QVERIFY(service.respondentName().isEmpty());
}

void TestWebServiceLogin::formValuesReachServerAsTyped_data()
{
    QTest::addColumn<QString>("login");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QByteArray>("body");

    // A null password still sends the password key, with an empty value.
    QTest::newRow("empty password") << QStringLiteral("patient") << QString() << QByteArray("username=patient&password=");
    // Form separators are percent-encoded, & as %26 and = as %3D, so pa&tient stays one value.
    QTest::newRow("form separators") << QStringLiteral("pa&tient") << QStringLiteral("a&b=c")
                                     << QByteArray("username=pa%26tient&password=a%26b%3Dc");
    // + is encoded as %2B and % as %25, so neither is read back as a space or an escape; ; becomes
    // %3B.
    QTest::newRow("plus, percent, semicolon") << QStringLiteral("patient") << QStringLiteral("p+q%r;s")
                                              << QByteArray("username=patient&password=p%2Bq%25r%3Bs");
    // Non-ASCII text is sent as percent-encoded UTF-8 bytes, and the space becomes %20, not +.
    QTest::newRow("cyrillic") << QStringLiteral("Иван") << QStringLiteral("пароль 1")
                              << QByteArray("username=%D0%98%D0%B2%D0%B0%D0%BD&password=%D0%BF%D0%B0%D1%80%D0%BE%D0%BB"
                                            "%D1%8C%201");
}

void TestWebServiceLogin::formValuesReachServerAsTyped()
{
    QFETCH(QString, login);
    QFETCH(QString, password);
    QFETCH(QByteArray, body);
    HttpPeer peer;
    QVERIFY(peer.start());
    acceptLogin(peer);
    WebService service(QStringLiteral("chat"), nullptr);
    QVERIFY(initManual(service, peer.url()));
    QVERIFY(service.Login(login, password));
    const HttpPeerRequest request = peer.requests("/api/login/").value(0);
    QCOMPARE(request.body, body);
    // Two fields, with decoded values equal to the input, prove the round trip.
    QCOMPARE(request.form.size(), 2);
    QCOMPARE(QString::fromUtf8(request.formValue("username")), login);
    QCOMPARE(QString::fromUtf8(request.formValue("password")), password);
    service.Deinit(true);
}

void TestWebServiceLogin::loginReplyKeys_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<bool>("loggedIn");
    QTest::addColumn<QString>("logged");

    // Each row gives Login's result, whether GetUserInfo can then run, and a text the log must
    // contain.
    QTest::newRow("token and user") << loginReply("t", 9) << true << true << QStringLiteral("статус: OK");
    QTest::newRow("no token") << QByteArray("{\"status\":\"OK\",\"user_id\":9}") << false << false
                              << QStringLiteral("WebService.Логин: не найден ключ 'token'");
    // A token that is not a string is treated as missing.
    QTest::newRow("token not text") << QByteArray("{\"status\":\"OK\",\"token\":5,\"user_id\":9}") << false << false
                                    << QStringLiteral("WebService.Логин: не найден ключ 'token'");
    // Without a usable user_id, Login reports failure, yet the token is kept, so GetUserInfo still
    // goes out. A user_id given as a string also counts as missing.
    QTest::newRow("no user id") << QByteArray("{\"status\":\"OK\",\"token\":\"t\"}") << false << true
                                << QStringLiteral("WebService.Логин: не найден ключ 'user_id'");
    QTest::newRow("user id not a number") << QByteArray("{\"status\":\"OK\",\"token\":\"t\",\"user_id\":\"9\"}") << false
                                          << true << QStringLiteral("WebService.Логин: не найден ключ 'user_id'");
    // A refusal logs the status together with the server's message.
    QTest::newRow("refused") << QByteArray("{\"status\":\"FAIL\",\"message\":\"wrong\"}") << false << false
                             << QStringLiteral("статус: FAIL, message: wrong");
}

void TestWebServiceLogin::loginReplyKeys()
{
    QFETCH(QByteArray, reply);
    QFETCH(bool, ok);
    QFETCH(bool, loggedIn);
    QFETCH(QString, logged);
    HttpPeer peer;
    QVERIFY(peer.start());
    peer.replyJson("POST", "/api/login/", reply);
    peer.replyJson("POST", UserInfoPath, userInfo(9, "Anna"));
    LogCapture log;
    {
        WebService service(QStringLiteral("chat"), log.logger());
        QVERIFY(initManual(service, peer.url()));
        QCOMPARE(service.Login(QStringLiteral("patient"), QStringLiteral("secret")), ok);
        // Later requests go out only while logged in.
        QCOMPARE(service.GetUserInfo(), loggedIn);
        // The peer count confirms that, when not logged in, no user-info request is sent at all.
        QCOMPARE(peer.count(UserInfoPath), loggedIn ? 1 : 0);
        service.Deinit(true);
    }
    // The service is destroyed inside the block, and only after that is the log read.
    QVERIFY2(log.text().contains(logged), qPrintable(logged));
}

void TestWebServiceLogin::secondLoginSendsOnlyCurrentToken()
{
    HttpPeer peer;
    QVERIFY(peer.start());
    int logins = 0;
    // Each login gets a fresh token, token-1 then token-2, so the header on each request shows
    // which token the service used.
    peer.route("POST", "/api/login/", [&logins](const HttpPeerRequest&) {
        HttpPeerReply reply;
        reply.body = loginReply("token-" + QByteArray::number(++logins), 7);
        return reply;
    });
    peer.replyJson("POST", UserInfoPath, userInfo(7, "Anna"));
    WebService service(QStringLiteral("chat"), nullptr);
    QVERIFY(initManual(service, peer.url()));
    QVERIFY(service.Login(QStringLiteral("patient"), QStringLiteral("secret")));
    QVERIFY(service.GetUserInfo());
    QVERIFY(service.Login(QStringLiteral("patient"), QStringLiteral("secret")));
    QVERIFY(service.GetUserInfo());

    const QList<HttpPeerRequest> infos = peer.requests(UserInfoPath);
    QCOMPARE(infos.size(), 2);
    QCOMPARE(infos.at(0).headerValues("Authorization"), QList<QByteArray>{"Token token-1"});
    QCOMPARE(infos.at(1).headerValues("Authorization"), QList<QByteArray>{"Token token-2"});
    // After the second login, the user-info request carries only token-2 and a single
    // Accept-Charset, so headers are replaced rather than added to.
    QCOMPARE(infos.at(1).headerValues("Accept-Charset").size(), 1);
    // The login itself carries the token of the login before it.
    QCOMPARE(peer.requests("/api/login/").at(1).headerValues("Authorization"), QList<QByteArray>{"Token token-1"});
    service.Deinit(true);
}

void TestWebServiceLogin::failedSecondLoginLogsOut()
{
    HttpPeer peer;
    QVERIFY(peer.start());
    acceptLogin(peer);
    peer.replyJson("POST", UserInfoPath, userInfo(7, "Anna"));
    WebService service(QStringLiteral("chat"), nullptr);
    QVERIFY(initManual(service, peer.url()));
    QVERIFY(service.Login(QStringLiteral("patient"), QStringLiteral("secret")));
    QVERIFY(service.GetUserInfo());
    QCOMPARE(service.respondentName(), QStringLiteral("Anna"));

    // Registering the login route again with a FAIL reply overrides the accepted reply for the
    // second attempt.
    peer.replyJson("POST", "/api/login/", "{\"status\":\"FAIL\"}");
    QVERIFY(!service.Login(QStringLiteral("patient"), QStringLiteral("wrong")));
    QVERIFY(service.respondentName().isEmpty());
    // After the failed login, GetUserInfo fails without reaching the server, as the unchanged
    // count of 1 shows.
    QVERIFY(!service.GetUserInfo());
    QCOMPARE(peer.count(UserInfoPath), 1);
    service.Deinit(true);
}

void TestWebServiceLogin::secretsNeverReachTheLog()
{
    HttpPeer peer;
    QVERIFY(peer.start());
    // A distinctive token and a password containing an ampersand make any of their forms easy to
    // find in the log.
    acceptLogin(peer, "Tk-9f8e7d", 7);
    const QString password = QStringLiteral("Pa55-w0rd&x");
    LogCapture log;
    {
        WebService service(QStringLiteral("chat"), log.logger());
        QVERIFY(initManual(service, peer.url()));
        QVERIFY(service.Login(QStringLiteral("patient"), password));
        service.Deinit(true);
    }
    const QString text = log.text();
    QVERIFY(text.contains(QStringLiteral("WebService.Логин: POST на хост")));
    // The log does record the request and the reply, just without the token or password.
    QVERIFY(text.contains(QStringLiteral("ответ от сервера")));
    QVERIFY(!text.contains(QStringLiteral("Tk-9f8e7d")));
    QVERIFY(!text.contains(password));
    // Neither the base64 nor the percent-encoded form of the password may appear either.
    QVERIFY(!text.contains(QString::fromLatin1(password.toUtf8().toBase64())));
    QVERIFY(!text.contains(QString::fromLatin1(QUrl::toPercentEncoding(password))));
    // The password still reaches the server unchanged in the form.
    QCOMPARE(peer.requests("/api/login/").value(0).formValue("password"), password.toUtf8());
}

void TestWebServiceLogin::userInfoForAnotherUserKeepsName()
{
    HttpPeer peer;
    QVERIFY(peer.start());
    // The reply describes user 8, while the session belongs to user 7.
    peer.replyJson("POST", UserInfoPath, userInfo(8, "Boris"));
    WebService service(QStringLiteral("chat"), nullptr);
    QVERIFY(initAndLogin(service, peer, 7));
    QVERIFY(service.GetUserInfo());
    // GetUserInfo succeeds, but the name is taken only for the logged-in user, so it stays empty.
    QVERIFY(service.respondentName().isEmpty());
    service.Deinit(true);
}

void TestWebServiceLogin::userInfoWithoutDataFails()
{
    HttpPeer peer;
    QVERIFY(peer.start());
    // first_name at top level is not read; the fields must sit inside data.
    peer.replyJson("POST", UserInfoPath, "{\"status\":\"OK\",\"first_name\":\"Anna\"}");
    LogCapture log;
    {
        WebService service(QStringLiteral("chat"), log.logger());
        QVERIFY(initAndLogin(service, peer, 7));
        QVERIFY(!service.GetUserInfo());
        QVERIFY(service.respondentName().isEmpty());
        service.Deinit(true);
    }
    QVERIFY(log.text().contains(QStringLiteral("WebService.Юзер инфо: не найден ключ 'data'")));
}

void TestWebServiceLogin::outageIsToldFromRefusal_data()
{
    // An HTTP status of -1 stands for a peer that accepts and closes every connection, 0 for a
    // port where nothing listens.
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("noServer");

    // A live server that refuses does not count as no server, whether it sends a JSON status, a
    // 401 page or a 403 with a JSON status.
    QTest::newRow("wrong password") << 200 << QByteArray("{\"status\":\"ERROR\"}") << false;
    QTest::newRow("no token") << 200 << QByteArray("{\"status\":\"OK\"}") << false;
    QTest::newRow("unauthorised page") << 401 << QByteArray("<html>no</html>") << false;
    QTest::newRow("refusal with its status") << 403 << QByteArray("{\"status\":\"ERROR\"}") << false;
    // 5xx replies count as no server whatever their body, and so does a 200 page that is not JSON.
    QTest::newRow("server error page") << 503 << QByteArray("<html>busy</html>") << true;
    QTest::newRow("server error with a status") << 500 << QByteArray("{\"status\":\"ERROR\"}") << true;
    QTest::newRow("page of something in the way") << 200 << QByteArray("<html>portal</html>") << true;
    // A closed connection and a port with nothing listening both count as no server.
    QTest::newRow("connection closed") << -1 << QByteArray() << true;
    QTest::newRow("nothing listens") << 0 << QByteArray() << true;
}

void TestWebServiceLogin::outageIsToldFromRefusal()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(bool, noServer);

    HttpPeer peer;
    ClosingPeer closing;
    QString url;
    // Positive rows use a scripted HttpPeer. For -1, ClosingPeer keeps running. For 0, ClosingPeer
    // is started only to get its URL and then stopped, so the port has nothing listening.
    if (status > 0) {
        QVERIFY(peer.start());
        HttpPeerReply reply;
        reply.status = status;
        reply.body = body;
        peer.reply("POST", "/api/login/", reply);
        url = peer.url();
    } else if (status < 0) {
        QVERIFY(closing.start());
        url = closing.url();
    } else {
        QVERIFY(closing.start());
        url = closing.url();
        closing.stop();
    }
    WebService service(QStringLiteral("chat"), nullptr);
    QVERIFY(initManual(service, url));
    QVERIFY(!service.Login(QStringLiteral("patient"), QStringLiteral("secret")));
    // The flag is queried on the class, not on the service instance.
    QCOMPARE(WebService::LastRequestFoundNoServer(), noServer);
    // A later accepted login clears it.
    if (status > 0) {
        // Only positive rows have a live HttpPeer to answer a second login.
        acceptLogin(peer);
        QVERIFY(service.Login(QStringLiteral("patient"), QStringLiteral("secret")));
        QVERIFY(!WebService::LastRequestFoundNoServer());
    }
}

void TestWebServiceLogin::onlineCheckForRetriesIsQuiet()
{
    ClosingPeer closing;
    QVERIFY(closing.start());
    const QString url = closing.url();
    LogCapture log;
    {
        WebService service(QStringLiteral("chat"), log.logger());
        QVERIFY(initManual(service, url));
        QSignalSpy state(&service, &WebService::onConnectionStateChanged);
        QString failure;
        // CheckOnline against a peer that closes the connection fails and fills failure with the
        // error text.
        QVERIFY(!service.CheckOnline(&failure));
        QVERIFY(WebService::LastRequestFoundNoServer());
        // The failure text holds either of the two accepted error codes.
        QVERIFY2(failure.contains(QStringLiteral("52")) || failure.contains(QStringLiteral("56")), qPrintable(failure));
        // One connection means CheckOnline made a single attempt.
        QCOMPARE(closing.connections(), 1);
        // Its owner keeps the connection state: the scheduler starts no connection check.
        tickAndWait(service);
        tickAndWait(service);
        QVERIFY(state.isEmpty());
        // Still one connection after two ticks: the ticks made no request and emitted no state
        // change.
        QCOMPARE(closing.connections(), 1);

        // The server back on the same port.
        closing.stop();
        HttpPeer peer;
        // The new HttpPeer takes the freed port, so the service's URL stays valid.
        QVERIFY(peer.start(quint16(QUrl(url).port())));
        peer.replyJson("GET", "/api/check_online", "{\"status\":\"OK\"}");
        // The same service now succeeds with a GET to /api/check_online.
        QVERIFY(service.CheckOnline(&failure));
        QCOMPARE(peer.count("/api/check_online"), 1);
        service.Deinit(true);
    }
    const QString text = log.text();
    // Neither of the two strings may appear anywhere in the log, including the failed attempt's
    // output.
    QVERIFY2(!text.contains(QStringLiteral("Верификация")) && !text.contains(QStringLiteral("curl_easy_perform")),
             qPrintable(text));
}

QTEST_GUILESS_MAIN(TestWebServiceLogin)
#include "tst_webservicelogin.moc"

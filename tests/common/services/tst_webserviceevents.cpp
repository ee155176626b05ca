/*
 * Checks how WebService turns events into form-encoded POSTs to /api/event/. WebServiceEventParam
 * values are first checked on their own: the text and type each constructor keeps, and the JSON
 * that EventParamsToJson builds from a list. The remaining tests queue events with SendEvent,
 * drain the queue with tickAndWait, and inspect the user, event and extra_data fields the peer
 * received. They also pin that the user is fixed at SendEvent time, that the password is masked,
 * and that a failed or uninitialised send is dropped rather than retried.
 */
#include "common/services/WebService.h"
#include "support/HttpPeer.h"
#include "support/ServerFixture.h"

#include <QDate>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPoint>
#include <QSignalSpy>
#include <QtTest>

using namespace ServerFixture;

namespace {

const QByteArray EventPath = "/api/event/";

void acceptEvents(HttpPeer& peer)
{
    // Every event POST gets a 200 reply with status OK.
    peer.replyJson("POST", EventPath, "{\"status\":\"OK\"}");
}

// Sets name and value directly, skipping the typed constructors, so values such as bool, unsigned,
// long long, date or point can be fed to EventParamsToJson as they are.
WebServiceEventParam rawParam(const QString& name, const QVariant& value)
{
    WebServiceEventParam param;
    param.name = name;
    param.value = value;
    return param;
}

} // namespace

class TestWebServiceEvents : public QObject
{
    Q_OBJECT

private slots:
    void paramConstructorsKeepTextAndType_data();
    void paramConstructorsKeepTextAndType();
    void paramsBecomeSortedIndentedJson_data();
    void paramsBecomeSortedIndentedJson();
    void eventPostsUserCodeAndSource();
    void numbersKeepTheirKindAndOrder();
    void typedTextArrivesUnchanged_data();
    void typedTextArrivesUnchanged();
    void failedLoginEventHidesPassword();
    void eventBeforeLoginCarriesNoUser();
    void eventsLeaveInOrderAndAreNeverRepeated();
    void eventWithoutInitIsDropped();
};

void TestWebServiceEvents::paramConstructorsKeepTextAndType_data()
{
    QTest::addColumn<WebServiceEventParam>("param");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("isText");
    QTest::addColumn<int>("type");
    // Numbers are not text: isText stays false and text holds the printed value.
    QTest::newRow("int") << WebServiceEventParam(QStringLiteral("n"), -12) << QStringLiteral("-12") << false
                         << int(QMetaType::Int);
    QTest::newRow("double") << WebServiceEventParam(QStringLiteral("n"), 12.5) << QStringLiteral("12.5") << false
                            << int(QMetaType::Double);
    // Doubles are printed with six significant digits, so 1234567.0 becomes 1.23457e+06 in the
    // text, while the value keeps its double type.
    QTest::newRow("double, six digits") << WebServiceEventParam(QStringLiteral("n"), 1234567.0)
                                        << QStringLiteral("1.23457e+06") << false << int(QMetaType::Double);
    // Byte arrays are read as UTF-8 into the text and count as text, yet the value keeps its
    // QByteArray type.
    QTest::newRow("bytes") << WebServiceEventParam(QStringLiteral("n"), QByteArray("\xD0\xAF"))
                           << QString::fromUtf8("\xD0\xAF") << true << int(QMetaType::QByteArray);
    QTest::newRow("text") << WebServiceEventParam(QStringLiteral("n"), QStringLiteral("abc")) << QStringLiteral("abc")
                          << true << int(QMetaType::QString);
    // A C string is also read as UTF-8, but the stored value becomes a QString.
    QTest::newRow("C text") << WebServiceEventParam(QStringLiteral("n"), "\xD0\xAF b") << QString::fromUtf8("\xD0\xAF b")
                            << true << int(QMetaType::QString);
}

void TestWebServiceEvents::paramConstructorsKeepTextAndType()
{
    QFETCH(WebServiceEventParam, param);
    QFETCH(QString, text);
    QFETCH(bool, isText);
    QFETCH(int, type);
    QCOMPARE(param.name, QStringLiteral("n"));
    QCOMPARE(param.text, text);
    QCOMPARE(param.isText, isText);
    QCOMPARE(int(param.value.userType()), type);
}

void TestWebServiceEvents::paramsBecomeSortedIndentedJson_data()
{
    QTest::addColumn<QList<WebServiceEventParam>>("params");
    QTest::addColumn<QString>("json");
    // An empty list still gives an indented object with a trailing newline.
    QTest::newRow("none") << QList<WebServiceEventParam>() << QStringLiteral("{\n}\n");
    // Keys come out sorted whatever order the params were given in, with four-space indentation.
    QTest::newRow("sorted keys")
        << QList<WebServiceEventParam>{WebServiceEventParam(QStringLiteral("window"), 5),
                                       WebServiceEventParam(QStringLiteral("rx_min_Oz"), 12.5),
                                       WebServiceEventParam(QStringLiteral("offlist"), QStringLiteral("=_O1_"))}
        << QStringLiteral("{\n    \"offlist\": \"=_O1_\",\n    \"rx_min_Oz\": 12.5,\n    \"window\": 5\n}\n");
    // With a repeated name, the later param overwrites the earlier one.
    QTest::newRow("later name wins") << QList<WebServiceEventParam>{WebServiceEventParam(QStringLiteral("window"), 1),
                                                                    WebServiceEventParam(QStringLiteral("window"), 2)}
                                     << QStringLiteral("{\n    \"window\": 2\n}\n");
    // Bytes are emitted as a JSON string, so the embedded quote is escaped.
    QTest::newRow("bytes as text") << QList<WebServiceEventParam>{WebServiceEventParam(QStringLiteral("t"),
                                                                                       QByteArray("\xD0\xAF\""))}
                                   << QString::fromUtf8("{\n    \"t\": \"\xD0\xAF\\\"\"\n}\n");
    // bool and qlonglong keep their JSON kinds. The unsigned 4294967295 comes out as -1, that is,
    // read as a 32-bit signed int. The date becomes day.month text followed by the year formatted
    // with the yyy pattern.
    QTest::newRow("other kinds") << QList<WebServiceEventParam>{rawParam(QStringLiteral("b"), true),
                                                                rawParam(QStringLiteral("u"), 4294967295u),
                                                                rawParam(QStringLiteral("l"), qlonglong(-3)),
                                                                rawParam(QStringLiteral("d"), QDate(2021, 2, 3))}
                                 << QStringLiteral(
                                        "{\n    \"b\": true,\n    \"d\": \"03.02.%1\",\n    \"l\": -3,\n    \"u\": -1\n}\n")
                                        .arg(QDate(2021, 2, 3).toString(QStringLiteral("yyy")));
    // A value kind the converter has no case for, here a QPoint, is left out of the object while
    // the other params remain.
    QTest::newRow("unknown kind left out") << QList<WebServiceEventParam>{rawParam(QStringLiteral("p"), QPoint(1, 2)),
                                                                          WebServiceEventParam(QStringLiteral("w"), 3)}
                                           << QStringLiteral("{\n    \"w\": 3\n}\n");
}

void TestWebServiceEvents::paramsBecomeSortedIndentedJson()
{
    QFETCH(QList<WebServiceEventParam>, params);
    QFETCH(QString, json);
    // EventParamsToJson is static, so these rows need no server.
    QCOMPARE(WebService::EventParamsToJson(params), json);
}

void TestWebServiceEvents::eventPostsUserCodeAndSource()
{
    HttpPeer peer;
    QVERIFY(peer.start());
    acceptEvents(peer);
    WebService service(QStringLiteral("chat"), nullptr);
    QVERIFY(initAndLogin(service, peer, 7));
    // SendEvent only queues a JobEvent; nothing goes out until the tick below.
    service.SendEvent(WebService::EventMessageSent, {});
    QCOMPARE(service.queuedJobs(), QList<WebService::RequestType>{WebService::JobEvent});
    tickAndWait(service);

    const HttpPeerRequest request = peer.requests(EventPath).value(0);
    QCOMPARE(request.method, QByteArray("POST"));
    // Fields go out in the order user, event, extra_data. The event field holds the event's
    // numeric code, and the user field holds the id from the login.
    QVERIFY(request.body.startsWith("user=7&event=3004&extra_data="));
    QCOMPARE(request.formValue("user"), QByteArray("7"));
    QCOMPARE(request.formValue("event"), QByteArray("3004"));
    // Even with no params, extra_data carries a source key set to the name the service was
    // constructed with.
    QCOMPARE(request.formValue("extra_data"), QByteArray("{\n    \"source\": \"chat\"\n}\n"));
    service.Deinit(true);
}

void TestWebServiceEvents::numbersKeepTheirKindAndOrder()
{
    HttpPeer peer;
    QVERIFY(peer.start());
    acceptEvents(peer);
    WebService service(QStringLiteral("game"), nullptr);
    QVERIFY(initAndLogin(service, peer));
    service.SendEvent(WebService::EventImpedanceRanges,
                      {WebServiceEventParam(QStringLiteral("window"), 5),
                       WebServiceEventParam(QStringLiteral("rx_min_") + QStringLiteral("Oz"), 12.5)});
    tickAndWait(service);
    QCOMPARE(peer.requests(EventPath).value(0).formValue("extra_data"),
             QByteArray("{\n    \"rx_min_Oz\": 12.5,\n    \"source\": \"game\",\n    \"window\": 5\n}\n"));
    service.Deinit(true);
}

void TestWebServiceEvents::typedTextArrivesUnchanged_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("ampersand") << QStringLiteral("tea & milk");
    QTest::newRow("plus") << QStringLiteral("2+2=4");
    QTest::newRow("percent") << QStringLiteral("100%20 sure");
    QTest::newRow("field-like") << QStringLiteral("x&event=1&user=2");
    // The rows hold characters that form encoding must escape, text that looks like extra fields,
    // and non-ASCII text.
    QTest::newRow("cyrillic") << QString::fromUtf8("\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82");
}

void TestWebServiceEvents::typedTextArrivesUnchanged()
{
    QFETCH(QString, text);
    HttpPeer peer;
    QVERIFY(peer.start());
    acceptEvents(peer);
    WebService service(QStringLiteral("chat"), nullptr);
    QVERIFY(initAndLogin(service, peer));
    service.SendEvent(WebService::EventTextTyped,
                      {WebServiceEventParam(QStringLiteral("text"), text), WebServiceEventParam(QStringLiteral("window"), 3)});
    tickAndWait(service);

    const HttpPeerRequest request = peer.requests(EventPath).value(0);
    // Exactly three fields show that the ampersands and equals signs inside the text were encoded
    // rather than splitting the body into extra fields.
    QCOMPARE(request.form.size(), 3);
    QCOMPARE(request.formValue("event"), QByteArray("3001"));
    const QJsonObject json = QJsonDocument::fromJson(request.formValue("extra_data")).object();
    QCOMPARE(json.value(QStringLiteral("text")).toString(), text);
    QCOMPARE(json.value(QStringLiteral("window")).toInt(), 3);
    service.Deinit(true);
}

void TestWebServiceEvents::failedLoginEventHidesPassword()
{
    HttpPeer peer;
    QVERIFY(peer.start());
    acceptEvents(peer);
    LogCapture log;
    WebService service(QStringLiteral("chat"), log.logger());
    // Only initialised, not logged in: the failed-login event is sent without a session.
    QVERIFY(initManual(service, peer.url()));
    const QByteArray login = QByteArray("patient").toBase64();
    const QByteArray password = QByteArray("s3cret-pass").toBase64();
    // Both params are passed base64-encoded.
    service.SendEvent(WebService::EventLoginFailed, {WebServiceEventParam(QStringLiteral("login"), login),
                                                     WebServiceEventParam(QStringLiteral("password"), password)});
    tickAndWait(service);

    const HttpPeerRequest request = peer.requests(EventPath).value(0);
    QCOMPARE(request.formValue("event"), QByteArray("10001"));
    const QJsonObject json = QJsonDocument::fromJson(request.formValue("extra_data")).object();
    QCOMPARE(json.value(QStringLiteral("login")).toString().toUtf8(), login);
    // The password value is replaced by *** in extra_data while the login passes through. The
    // encoded password appears neither in the body nor in the log.
    QCOMPARE(json.value(QStringLiteral("password")).toString(), QStringLiteral("***"));
    QVERIFY(!request.body.contains(password));
    service.Deinit(true);
    const QString text = log.text();
    QVERIFY(text.contains(QStringLiteral("WebService.Отправка эвента: POST на хост")));
    QVERIFY(!text.contains(QString::fromLatin1(password)));
}

void TestWebServiceEvents::eventBeforeLoginCarriesNoUser()
{
    HttpPeer peer;
    QVERIFY(peer.start());
    acceptEvents(peer);
    // Login replies are registered because this test logs in itself after queueing the first
    // event.
    acceptLogin(peer);
    WebService service(QStringLiteral("chat"), nullptr);
    QVERIFY(initManual(service, peer.url()));
    service.SendEvent(WebService::EventScreenChange, {WebServiceEventParam(QStringLiteral("to_window"), 2)});
    // The user is the one at queueing time, even when the login comes before the send.
    QVERIFY(service.Login(QStringLiteral("patient"), QStringLiteral("secret")));
    service.SendEvent(WebService::EventLoginOk, {});
    tickAndWait(service);
    tickAndWait(service);
    // The first request carries -1 for no user and the second carries the id 7 from the login. The
    // prefixes also pin the field order: user, then event.
    const QList<HttpPeerRequest> requests = peer.requests(EventPath);
    QCOMPARE(requests.size(), 2);
    QVERIFY(requests.at(0).body.startsWith("user=-1&event=3002&"));
    QVERIFY(requests.at(1).body.startsWith("user=7&event=1&"));
    service.Deinit(true);
}

void TestWebServiceEvents::eventsLeaveInOrderAndAreNeverRepeated()
{
    HttpPeer peer;
    QVERIFY(peer.start());
    HttpPeerReply refused;
    refused.status = 500;
    refused.body = "{\"status\":\"error\"}";
    // Every event POST is refused with HTTP 500.
    peer.reply("POST", EventPath, refused);
    WebService service(QStringLiteral("chat"), nullptr);
    QVERIFY(initAndLogin(service, peer));
    // The spy shows that failed event sends never change the reported connection state.
    QSignalSpy state(&service, &WebService::onConnectionStateChanged);
    service.SendEvent(WebService::EventCellChosen, {WebServiceEventParam(QStringLiteral("stimulId"), 1)});
    service.SendEvent(WebService::EventCellChosen, {WebServiceEventParam(QStringLiteral("stimulId"), 2)});
    tickAndWait(service);
    tickAndWait(service);
    // Two events give two POSTs, so the refused first one is not sent again on the second tick.
    // The order of sending matches the order of queueing, as checked below.
    QCOMPARE(peer.count(EventPath), 2);

    // Nor does an event sent into a server that is gone come back.
    peer.stop();
    service.SendEvent(WebService::EventCellChosen, {WebServiceEventParam(QStringLiteral("stimulId"), 3)});
    tickAndWait(service);
    tickAndWait(service);
    // The event meant for the stopped server leaves nothing in the queue after two ticks.
    QVERIFY(service.queuedJobs().isEmpty());
    QCOMPARE(state.count(), 0);

    const QList<HttpPeerRequest> requests = peer.requests(EventPath);
    // The stopped peer recorded nothing new, so the list still holds only the two earlier sends.
    QCOMPARE(requests.size(), 2);
    QVERIFY(requests.at(0).formValue("extra_data").contains("\"stimulId\": 1"));
    QVERIFY(requests.at(1).formValue("extra_data").contains("\"stimulId\": 2"));
    service.Deinit(true);
}

void TestWebServiceEvents::eventWithoutInitIsDropped()
{
    LogCapture log;
    WebService service(QStringLiteral("chat"), log.logger());
    // Automatic ticking is off, so the two manual ticks are the only chances to process the queue.
    service.setAutoTick(false);
    service.SendEvent(WebService::EventWindowClosing, {});
    tickAndWait(service);
    tickAndWait(service);
    QVERIFY(service.queuedJobs().isEmpty());
    // Without Init, the queue stays empty and the service logs its fixed message for an
    // uninitialised service.
    QVERIFY(log.text().contains(QStringLiteral("WebService.Отправка эвента: сервис не инициализирован")));
}

QTEST_GUILESS_MAIN(TestWebServiceEvents)
#include "tst_webserviceevents.moc"

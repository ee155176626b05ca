/*
 * Runs WebServiceTransport against a local HttpPeer and checks what it does with an untrusted
 * certificate, a slow server, a deeply nested reply, an oversized reply, authorization headers,
 * request-id logging with the token hidden, and multipart forms. The Transport helper opens one
 * handle. Its get runs each GET in a fixed order: SetUrl, SetGet, NewRequestId, Perform,
 * FreeReply. It returns only Perform's result code. Tests that need PerformWithHeaders or a form
 * call the transport directly in that same order but leave steps out. Each test sets the expected
 * method and path on its own peer before any request.
 */
#include "common/services/WebService.h"
#include "common/services/WebServiceTransport.h"
#include "support/HttpPeer.h"
#include "support/SelfSignedCertificate.h"
#include "support/ServerFixture.h"
#include "support/TempWorkDir.h"

#include <QElapsedTimer>
#include <QFile>
#include <QtTest>

using ServerFixture::LogCapture;

namespace {

// A transport set up as the server client's main handle.
struct Transport
{
    // Open must succeed before UseForServerRequests is called, and opened records that. Only the
    // certificate test checks it; the others assume it.
    explicit Transport(CLogger* logger = nullptr)
        : transport(logger)
    {
        opened = transport.Open();
        if (opened)
            transport.UseForServerRequests("Sennovara application");
    }

    // The parsed document is thrown away, so callers see only the result code. FreeReply runs
    // after every Perform, so the next get on the same Transport starts with no reply held.
    int get(const QString& url)
    {
        transport.SetUrl(url.toUtf8());
        transport.SetGet();
        transport.NewRequestId(this);
        rapidjson::Document document;
        const int result = transport.Perform(document);
        transport.FreeReply();
        return result;
    }

    WebServiceTransport transport;
    bool opened = false;
};

} // namespace

class TestWebServiceTransport : public QObject
{
    Q_OBJECT

private slots:
    void untrustedCertificateIsRefusedBeforeAnyRequest();
    void slowServerIsCutOff_data();
    void slowServerIsCutOff();
    void deeplyNestedReplyIsParsedWithoutRecursion_data();
    void deeplyNestedReplyIsParsedWithoutRecursion();
    void replyBeyondTheLimitIsRefused();
    void authorizationIsLeftOffOnRequest();
    void replyIsLoggedUnderTheRequestIdWithTheTokenHidden();
    void multipartFormCarriesValuesAndFiles();
};

// The peer serves a freshly written self-signed certificate. The transport must fail the
// handshake, report that no server was found, and never let the peer read a request.
void TestWebServiceTransport::untrustedCertificateIsRefusedBeforeAnyRequest()
{
    TempWorkDir dir;
    const QString certificate = dir.filePath(QStringLiteral("peer.crt"));
    const QString key = dir.filePath(QStringLiteral("peer.key"));
    QVERIFY(WriteSelfSignedCertificate(certificate, key));
    HttpPeer peer;
    QVERIFY(peer.startTls(certificate, key));
    peer.replyJson("GET", "/api/check_online", "{\"status\":\"OK\"}");

    Transport t;
    QVERIFY(t.opened);
    QCOMPARE(t.get(peer.url() + QStringLiteral("/api/check_online")), int(WebService::ResultCurlError));
    // CURLE_PEER_FAILED_VERIFICATION: the handshake failed, no request was read.
    QCOMPARE(WebServiceTransport::ThreadCurlCode(), 60);
    QVERIFY(WebServiceTransport::ThreadFoundNoServer());
    QVERIFY(peer.requests().isEmpty());
}

void TestWebServiceTransport::slowServerIsCutOff_data()
{
    QTest::addColumn<bool>("byDeadline");
    QTest::addColumn<int>("minMs");
    QTest::addColumn<int>("maxMs");
    // Both rows cut off well before the peer's 2500 ms delay. The 1 s time-out should land between
    // 900 and 2200 ms. The deadline 300 ms from now should land between 250 and 1500 ms. A
    // transport that waited for the reply would exceed both upper bounds.
    QTest::newRow("request time-out") << false << 900 << 2200;
    QTest::newRow("shutdown deadline") << true << 250 << 1500;
}

void TestWebServiceTransport::slowServerIsCutOff()
{
    QFETCH(bool, byDeadline);
    QFETCH(int, minMs);
    QFETCH(int, maxMs);
    HttpPeer peer;
    QVERIFY(peer.start());
    HttpPeerReply slow;
    slow.body = "{\"status\":\"OK\"}";
    slow.delayMs = 2500;
    peer.reply("GET", "/slow", slow);

    Transport t;
    // SetDeadline takes an absolute time on the SteadyMs clock, while SetTimeoutSeconds takes a
    // length.
    if (byDeadline)
        t.transport.SetDeadline(WebServiceTransport::SteadyMs() + 300);
    else
        t.transport.SetTimeoutSeconds(1);
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(t.get(peer.url() + QStringLiteral("/slow")), int(WebService::ResultCurlError));
    const qint64 elapsed = clock.elapsed();
    QVERIFY2(elapsed >= minMs && elapsed < maxMs, qPrintable(QString::number(elapsed)));
    // Being cut off counts as no server found, the same as the failed handshake.
    QVERIFY(WebServiceTransport::ThreadFoundNoServer());
}

void TestWebServiceTransport::deeplyNestedReplyIsParsedWithoutRecursion_data()
{
    QTest::addColumn<bool>("withHeaders");
    QTest::newRow("JSON reply") << false;
    QTest::newRow("reply with its header lines") << true;
}

void TestWebServiceTransport::deeplyNestedReplyIsParsedWithoutRecursion()
{
    QFETCH(bool, withHeaders);
    // Deep enough that a recursive parser would overflow the thread's stack.
    const int depth = 200000;
    // The body is 200000 '[' then 200000 ']', so about 400 KB. The data member is one array nested
    // 200000 levels deep.
    const QByteArray body = "{\"status\":\"OK\",\"data\":" + QByteArray(depth, '[') + QByteArray(depth, ']') + "}";
    HttpPeer peer;
    QVERIFY(peer.start());
    peer.replyJson("GET", "/deep", body);

    Transport t;
    // The request is built by hand so the row can choose PerformWithHeaders; no request id is set.
    t.transport.SetUrl((peer.url() + QStringLiteral("/deep")).toUtf8());
    t.transport.SetGet();
    rapidjson::Document document;
    const int result = withHeaders ? t.transport.PerformWithHeaders(document) : t.transport.Perform(document);
    QCOMPARE(result, int(WebService::ResultOk));
    QVERIFY(document.IsObject() && document.HasMember("data") && document["data"].IsArray());
    QCOMPARE(t.transport.LastResult(), int(WebService::ResultOk));
}

void TestWebServiceTransport::replyBeyondTheLimitIsRefused()
{
    HttpPeer peer;
    QVERIFY(peer.start());
    // The data string alone is 8192 bytes, twice the 4096-byte limit. The following small request
    // on the same transport must still succeed, so a refused reply leaves the handle usable.
    peer.replyJson("GET", "/big", "{\"status\":\"OK\",\"data\":\"" + QByteArray(8192, 'x') + "\"}");
    peer.replyJson("GET", "/small", "{\"status\":\"OK\"}");

    Transport t;
    t.transport.SetReplyLimit(4096);
    QCOMPARE(t.get(peer.url() + QStringLiteral("/big")), int(WebService::ResultCurlError));
    QCOMPARE(t.get(peer.url() + QStringLiteral("/small")), int(WebService::ResultOk));
}

void TestWebServiceTransport::authorizationIsLeftOffOnRequest()
{
    HttpPeer peer;
    QVERIFY(peer.start());
    peer.replyJson("GET", "/api/x", "{\"status\":\"OK\"}");

    Transport t;
    // The second call replaces the first rather than adding to it. Request 0 carries exactly one
    // Authorization value, and it is the second.
    t.transport.SetAuthorization("Authorization: Token first");
    t.transport.SetAuthorization("Authorization: Token second");
    QCOMPARE(t.get(peer.url() + QStringLiteral("/api/x")), int(WebService::ResultOk));
    // Turning headers off drops Authorization from the next request. Turning them on again sends
    // the stored value unchanged, without a new SetAuthorization.
    t.transport.SetHeadersSent(false);
    QCOMPARE(t.get(peer.url() + QStringLiteral("/api/x")), int(WebService::ResultOk));
    t.transport.SetHeadersSent(true);
    QCOMPARE(t.get(peer.url() + QStringLiteral("/api/x")), int(WebService::ResultOk));

    const QList<HttpPeerRequest> requests = peer.requests("/api/x");
    QCOMPARE(requests.size(), 3);
    // headerValues returns every occurrence, so this also proves the header is not repeated.
    QCOMPARE(requests.at(0).headerValues("Authorization"), QList<QByteArray>{"Token second"});
    QVERIFY(requests.at(1).headerValues("Authorization").isEmpty());
    QCOMPARE(requests.at(2).header("Authorization"), QByteArray("Token second"));
}

void TestWebServiceTransport::replyIsLoggedUnderTheRequestIdWithTheTokenHidden()
{
    HttpPeer peer;
    QVERIFY(peer.start());
    // The token holds an escaped quote: the C++ literal gives s3cr\"et in the JSON. Hiding has to
    // replace the whole string value, not stop at the first quote.
    peer.replyJson("GET", "/api/login/", "{\"status\":\"OK\",\"token\":\"s3cr\\\"et\",\"user_id\":7}");
    LogCapture log;
    quint32 id = 0;
    {
        Transport t(log.logger());
        t.transport.SetHideToken(true);
        QCOMPARE(t.get(peer.url() + QStringLiteral("/api/login/")), int(WebService::ResultOk));
        id = t.transport.RequestId();
    }
    const QString text = log.text();
    // The tag is the id as eight zero-padded upper-case hex digits in brackets. For example, id
    // 0x1a2b gives [00001A2B].
    const QString tag = QStringLiteral("[%1]").arg(id, 8, 16, QLatin1Char('0')).toUpper();
    QVERIFY2(text.contains(tag + QStringLiteral(" WebService: статус: OK")), qPrintable(text));
    QVERIFY2(text.contains(tag + QStringLiteral(" WebService: ответ от сервера")), qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("\"token\":\"(censored!!!)\"")));
    // No fragment of the secret may appear anywhere in the log.
    QVERIFY(!text.contains(QStringLiteral("s3cr")));
}

void TestWebServiceTransport::multipartFormCarriesValuesAndFiles()
{
    TempWorkDir dir;
    const QString path = dir.filePath(QStringLiteral("record.bdf"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("BDF bytes");
    file.close();
    HttpPeer peer;
    QVERIFY(peer.start());
    peer.replyJson("POST", "/form", "{\"status\":\"OK\"}");

    Transport t;
    // Each part gives name, content, file name and path. The first part is sent from memory with
    // three raw bytes. The second has no content and no file name, so its bytes come from the file
    // at path and its file name comes from that path.
    t.transport.SetMultipartForm({{"data", QByteArray("\0\1\2", 3), "data", QByteArray()},
                                  {"bdf_file", QByteArray(), QByteArray(), QFile::encodeName(path)}});
    t.transport.SetUrl((peer.url() + QStringLiteral("/form")).toUtf8());
    rapidjson::Document document;
    // No SetGet is called; with a form set, the request reaches the peer's POST route.
    QCOMPARE(t.transport.Perform(document), int(WebService::ResultOk));
    t.transport.ClearForm();

    const QList<HttpPeerRequest> requests = peer.requests("/form");
    QCOMPARE(requests.size(), 1);
    const QList<HttpPeerPart> parts = requests.first().parts;
    QCOMPARE(parts.size(), 2);
    QCOMPARE(parts.at(0).name, QByteArray("data"));
    QCOMPARE(parts.at(0).fileName, QByteArray("data"));
    // The length of 3 keeps the leading NUL byte, so this checks that binary content is not cut at
    // a zero.
    QCOMPARE(parts.at(0).content, QByteArray("\0\1\2", 3));
    QCOMPARE(parts.at(1).fileName, QByteArray("record.bdf"));
    QCOMPARE(parts.at(1).content, QByteArray("BDF bytes"));
}

// The test runs without a GUI application object. The moc include is needed because the Q_OBJECT
// class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestWebServiceTransport)
#include "tst_webservicetransport.moc"

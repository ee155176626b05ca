/*
 * Exercises WebService's calibration upload against a local HTTP peer. The CalibrationFiles
 * fixture writes a recording and a stimulus CSV into a temporary directory and fills a
 * CalibrationUploadRequest that points at them. Each test starts the peer and logs the service in
 * through the ServerFixture helpers. It then either calls UploadCalibration directly or queues the
 * job and drives the scheduler with tickAndWait. The checks cover the multipart layout of the
 * post, the difference between a refused upload (logged and dropped) and one lost on the wire
 * (requeued behind a connection check), unreadable files, a missing login, and the count that
 * Shutdown leaves behind.
 */
#include "common/services/WebService.h"
#include "support/HttpPeer.h"
#include "support/ServerFixture.h"
#include "support/TempWorkDir.h"

#include <QSignalSpy>
#include <QtTest>

using namespace ServerFixture;

namespace {

// The peer answers uploads on this path, and every test counts or inspects the requests that
// arrive here.
const QByteArray UploadPath = "/core/api/classificatorbdf/";
// The meta part is compared byte for byte with this text, so the service must send it unchanged,
// newlines and indentation included.
const QByteArray Meta = "{\n    \"cl0\": 71,\n    \"cl1\": 64\n}\n";

// Byte i is the low byte of i*7, so byte 37 is 259 mod 256 = 3. Because 7 is odd, all 256 byte
// values appear, NUL, CR and LF among them, and any text handling of the file part would change
// the content.
QByteArray recording()
{
    QByteArray bytes;
    for (int i = 0; i < 70000; ++i)
        bytes.append(char(i * 7));
    // The result is deterministic, so tests call this again to compare against what the peer
    // received.
    return bytes;
}

// A recording and its stimulus log on disk, as the calibration leaves them.
struct CalibrationFiles
{
    // Holds the directory that both request paths point into, so it must outlive every upload that
    // reads them.
    TempWorkDir dir;
    CalibrationUploadRequest request;

    CalibrationFiles()
    {
        dir.write(QStringLiteral("Ivanov_10_15_00.bdf"), recording());
        dir.write(QStringLiteral("Ivanov_10_15_00_info.csv"), "time;cell\n1;5\n");
        request.m_BdfFile = dir.filePath(QStringLiteral("Ivanov_10_15_00.bdf"));
        request.m_CsvFile = dir.filePath(QStringLiteral("Ivanov_10_15_00_info.csv"));
        // The meta is stored as a QString decoded from UTF-8 and is expected back on the wire as
        // the same bytes.
        request.m_Meta = QString::fromUtf8(Meta);
    }
};

} // namespace

class TestWebServiceCalibrationUpload : public QObject
{
    Q_OBJECT

private slots:
    void partsArriveInOrderWithFileNames();
    void largeRecordingIsUploadedWhole();
    void refusedUploadIsReportedNotRepeated();
    void lostUploadIsRepeatedAfterCheck();
    void unreadableFileIsReportedNotSent();
    void uploadWithoutLoginSendsNothing();
    void uploadAtShutdownCountsAsLeftUnlessAccepted_data();
    void uploadAtShutdownCountsAsLeftUnlessAccepted();
};

// Pins the multipart contract: the header, the token, the part order and names, and which parts
// carry a file name.
void TestWebServiceCalibrationUpload::partsArriveInOrderWithFileNames()
{
    CalibrationFiles files;
    HttpPeer peer;
    QVERIFY(peer.start());
    peer.replyJson("POST", UploadPath, "{\"status\":\"OK\"}");
    WebService service(QStringLiteral("chat"), nullptr);
    QVERIFY(initAndLogin(service, peer, 31));
    service.QueueCalibrationUpload(files.request);
    // Queuing only records the job; nothing is posted until the scheduler tick below.
    QCOMPARE(service.queuedJobs(), QList<WebService::RequestType>{WebService::JobCalibrationUpload});
    tickAndWait(service);

    // value(0) yields a default request when nothing arrived, so a missing post fails the
    // comparisons instead of crashing.
    const HttpPeerRequest request = peer.requests(UploadPath).value(0);
    QCOMPARE(request.method, QByteArray("POST"));
    QVERIFY(request.header("Content-Type").startsWith("multipart/form-data"));
    QCOMPARE(request.header("Authorization"), QByteArray("Token tok-1"));
    QList<QByteArray> names;
    for (const HttpPeerPart& part : request.parts)
        names << part.name;
    // The server reads the parts in exactly this order, so both their order and their names are
    // checked.
    QCOMPARE(names, (QList<QByteArray>{"record_type", "user", "meta", "bdf_file", "csv_file"}));
    QCOMPARE(request.parts.at(0).content, QByteArray("1"));
    // The user part carries the id 31 that was passed to initAndLogin.
    QCOMPARE(request.parts.at(1).content, QByteArray("31"));
    QCOMPARE(request.parts.at(2).content, Meta);
    // Meta goes as a plain form field, without a file name.
    QVERIFY(request.parts.at(2).fileName.isEmpty());
    QCOMPARE(request.parts.at(3).fileName, QByteArray("Ivanov_10_15_00.bdf"));
    QCOMPARE(request.parts.at(3).content, recording());
    // The CSV part is named after its field rather than after its file, unlike the recording part
    // above.
    QCOMPARE(request.parts.at(4).fileName, QByteArray("csv_file"));
    QCOMPARE(request.parts.at(4).content, QByteArray("time;cell\n1;5\n"));

    // The next request on the same handle is an ordinary form post again.
    peer.replyJson("POST", "/api/actionsms/", "{\"status\":\"OK\"}");
    // After a multipart post, the next request must again be url-encoded as "action=1", so no
    // multipart setting may linger on the handle.
    QVERIFY(service.SendQuickAction(1));
    QCOMPARE(peer.requests("/api/actionsms/").value(0).body, QByteArray("action=1"));
    service.Deinit(true);
}

// Checks that the service does not stop after the first chunk of a body that is sent in pieces.
void TestWebServiceCalibrationUpload::largeRecordingIsUploadedWhole()
{
    // Large enough for libcurl to ask for "100 Continue" before it sends the body.
    CalibrationFiles files;
    QByteArray large;
    // Fifty copies of 70000 bytes make a 3,500,000-byte file.
    for (int i = 0; i < 50; ++i)
        large += recording();
    // Overwrites the recording after the fixture was built; the request still points at the same
    // path.
    QVERIFY(files.dir.write(QStringLiteral("Ivanov_10_15_00.bdf"), large));
    HttpPeer peer;
    QVERIFY(peer.start());
    peer.replyJson("POST", UploadPath, "{\"status\":\"OK\"}");
    WebService service(QStringLiteral("chat"), nullptr);
    QVERIFY(initAndLogin(service, peer));
    // UploadCalibration runs the exchange in the calling thread and returns true only when the
    // server accepts.
    QVERIFY(service.UploadCalibration(files.request));
    QCOMPARE(peer.requests(UploadPath).value(0).parts.value(3).content, large);
    service.Deinit(true);
}

// A 400 reply is an answer from the server: it is logged, it is not retried, and it does not touch
// the connection state.
void TestWebServiceCalibrationUpload::refusedUploadIsReportedNotRepeated()
{
    CalibrationFiles files;
    HttpPeer peer;
    QVERIFY(peer.start());
    HttpPeerReply refused;
    refused.status = 400;
    refused.body = "{\"status\":\"bad record\"}";
    peer.reply("POST", UploadPath, refused);
    LogCapture log;
    WebService service(QStringLiteral("chat"), log.logger());
    QVERIFY(initAndLogin(service, peer));
    QSignalSpy state(&service, &WebService::onConnectionStateChanged);
    QVERIFY(!service.UploadCalibration(files.request));

    // A queued upload meets the same refusal; the two ticks give a retry its chance to appear, if
    // there were one.
    service.QueueCalibrationUpload(files.request);
    tickAndWait(service);
    tickAndWait(service);
    // Two posts in total, one direct and one queued, so the refused job was not sent a second
    // time.
    QCOMPARE(peer.count(UploadPath), 2);
    QVERIFY(service.queuedJobs().isEmpty());
    QCOMPARE(state.count(), 0);
    service.Deinit(true);
    // Each of the two refusals logs the line with code 3 once.
    QCOMPARE(log.text().count(QStringLiteral("WebService.Отправка калибровки: калибровка не отправлена (код 3)")), 2);
}

// An upload that never reaches the server is put back behind a connection check and sent once the
// peer is reachable again.
void TestWebServiceCalibrationUpload::lostUploadIsRepeatedAfterCheck()
{
    CalibrationFiles files;
    HttpPeer peer;
    QVERIFY(peer.start());
    // The port is kept so the peer can be restarted at the address the service already uses.
    const quint16 port = peer.port();
    peer.replyJson("POST", UploadPath, "{\"status\":\"OK\"}");
    LogCapture log;
    WebService service(QStringLiteral("chat"), log.logger());
    QVERIFY(initAndLogin(service, peer));
    // With both pause times at zero, the retry is not held back by pause ticks.
    service.setPauseTimes(0, 0);
    QSignalSpy state(&service, &WebService::onConnectionStateChanged);

    // The peer is stopped before the job is queued, so the post fails on the wire.
    peer.stop();
    service.QueueCalibrationUpload(files.request);
    tickAndWait(service); // the upload fails on the wire
    tickAndWait(service); // reported as state 1; it goes back behind a connection check
    QCOMPARE(states(state), (QList<int>{1, 0}));
    QCOMPARE(service.queuedJobs(), QList<WebService::RequestType>{WebService::JobCalibrationUpload});

    QVERIFY(peer.start(port));
    // The peer restarts on the same port; five ticks are enough for the check and the resent
    // upload.
    for (int i = 0; i < 5; ++i)
        tickAndWait(service);
    // Only the resent post arrives, and it carries the full recording.
    QCOMPARE(peer.count(UploadPath), 1);
    QCOMPARE(peer.requests(UploadPath).at(0).parts.value(3).content, recording());
    QVERIFY(service.queuedJobs().isEmpty());
    service.Deinit(true);
    // The lost attempt logs code 1, unlike the refusal's code 3.
    QVERIFY(log.text().contains(QStringLiteral("WebService.Отправка калибровки: калибровка не отправлена (код 1)")));
}

// A file that cannot be read is reported and dropped; nothing is posted, and it does not count as
// a connection failure.
void TestWebServiceCalibrationUpload::unreadableFileIsReportedNotSent()
{
    CalibrationFiles files;
    // This name is never written into the directory.
    files.request.m_CsvFile = files.dir.filePath(QStringLiteral("missing.csv"));
    HttpPeer peer;
    QVERIFY(peer.start());
    peer.replyJson("POST", UploadPath, "{\"status\":\"OK\"}");
    LogCapture log;
    WebService service(QStringLiteral("chat"), log.logger());
    QVERIFY(initAndLogin(service, peer));
    QSignalSpy state(&service, &WebService::onConnectionStateChanged);
    service.QueueCalibrationUpload(files.request);
    tickAndWait(service);
    tickAndWait(service);
    QCOMPARE(peer.count(UploadPath), 0);
    QVERIFY(service.queuedJobs().isEmpty());
    // No state change, so a read failure does not start a connection check.
    QCOMPARE(state.count(), 0);
    service.Deinit(true);
    QVERIFY(log.text().contains(QStringLiteral("WebService.Отправка калибровки: файл не читается")));
}

// Without login, UploadCalibration refuses before sending anything at all.
void TestWebServiceCalibrationUpload::uploadWithoutLoginSendsNothing()
{
    CalibrationFiles files;
    HttpPeer peer;
    QVERIFY(peer.start());
    LogCapture log;
    WebService service(QStringLiteral("chat"), log.logger());
    QVERIFY(initManual(service, peer.url()));
    QVERIFY(!service.UploadCalibration(files.request));
    // The peer has no replies registered, so any request would show up here, not just one on the
    // upload path.
    QCOMPARE(peer.requests().size(), 0);
    service.Deinit(true);
    QVERIFY(log.text().contains(QStringLiteral("WebService.Отправка калибровки: не вошли в систему")));
}

// An accepted upload leaves nothing behind; a refused one counts as left even though it was sent.
void TestWebServiceCalibrationUpload::uploadAtShutdownCountsAsLeftUnlessAccepted_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("uploadsLeft");
    QTest::newRow("accepted") << 200 << QByteArray("{\"status\":\"OK\"}") << 0;
    QTest::newRow("refused") << 400 << QByteArray("{\"status\":\"bad record\"}") << 1;
}

void TestWebServiceCalibrationUpload::uploadAtShutdownCountsAsLeftUnlessAccepted()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(int, uploadsLeft);
    CalibrationFiles files;
    HttpPeer peer;
    QVERIFY(peer.start());
    HttpPeerReply reply;
    reply.status = status;
    reply.body = body;
    peer.reply("POST", UploadPath, reply);
    WebService service(QStringLiteral("admin"), nullptr);
    QVERIFY(initAndLogin(service, peer));

    service.QueueCalibrationUpload(files.request);
    // Shutdown runs the queued upload once before returning, whatever the reply.
    service.Shutdown();
    QCOMPARE(peer.count(UploadPath), 1);
    // The console tells the operator from this whether the recording reached the server.
    QCOMPARE(service.uploadsLeftAtShutdown(), uploadsLeft);
    service.Deinit(true);
}

QTEST_GUILESS_MAIN(TestWebServiceCalibrationUpload)
#include "tst_webservicecalibrationupload.moc"

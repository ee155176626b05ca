/*
 * Exercises how WebService posts binary classifier packets to the classifier URL and turns the
 * JSON replies into signals. HttpClassifierPeer serves that URL on the same local HTTP peer. The
 * Fixture owns the peer, the service and a QSignalSpy for each signal, logs in as user 42 with the
 * scheduler ticked by hand, and waits for any running job before Deinit. packet() builds datagrams
 * with a chosen number and type word. Tests queue them with RequestClassification and tick, or
 * call SendToClassifier directly. Covered are the target URL and its eeg_type query, the mapping
 * from reply to signal by type, the cancelling and bounding of waiting packets, the authorisation
 * error text, pauses after failed connection checks, refused short packets, signed logging of the
 * type word and a timeout for a single exchange.
 */
#include "common/services/WebService.h"
#include "support/HttpClassifierPeer.h"
#include "support/HttpPeer.h"
#include "support/ServerFixture.h"

#include <QSignalSpy>
#include <QtEndian>
#include <QtTest>

using namespace ServerFixture;
using IntMap = QMap<int, int>;
using Jobs = QList<WebService::RequestType>;

namespace {

// A request datagram as the classifier link builds it: number, ids 1 and 2, type word, rows.
// The samples hold CR, LF and NUL bytes so that any text handling of the body shows.
QByteArray packet(quint32 number, quint16 type, int rows = 1)
{
    // The layout is a 4-byte number at 0, twenty 16-bit ids at 4..43 and the type word at 44, so
    // the header is 46 bytes and each row adds 32; three rows give 142 bytes.
    QByteArray bytes(46 + 32 * rows, '\0');
    uchar* out = reinterpret_cast<uchar*>(bytes.data());
    qToLittleEndian<quint32>(number, out);
    for (int i = 0; i < 20; ++i)
        qToLittleEndian<quint16>(i < 2 ? quint16(i + 1) : 0xFFFF, out + 4 + 2 * i);
    qToLittleEndian<quint16>(type, out + 44);
    for (int i = 46; i < bytes.size(); ++i)
        out[i] = uchar("\r\n\0-\xff"[i % 5]);
    return bytes;
}

// A server client logged in as user 42 against the peer, whose classifier lives on the same
// local server; the scheduler is driven by hand.
struct Fixture
{
    HttpPeer peer;
    // Registers the classifier on the same peer, so one server answers both the login and the
    // classifier posts.
    HttpClassifierPeer classifier{peer};
    WebService service{QStringLiteral("chat"), nullptr};
    // The spies are declared after the service, so they attach to a live object and are destroyed
    // before it.
    QSignalSpy ok{&service, &WebService::classificatonOk};
    QSignalSpy calibration{&service, &WebService::calibrationEnd};
    QSignalSpy cells{&service, &WebService::newClassificationData};
    QSignalSpy errors{&service, &WebService::classificatorError};
    QSignalSpy successes{&service, &WebService::classificatorSuccess};
    QSignalSpy state{&service, &WebService::onConnectionStateChanged};

    explicit Fixture(CLogger* logger = nullptr)
        : service(QStringLiteral("chat"), logger)
    {
    }
    // Waits for a running exchange before Deinit, so the service is not torn down in the middle of
    // a post.
    ~Fixture()
    {
        service.waitForJob();
        service.Deinit(true);
    }

    // Returns false if the peer or Init fails; with login false, the service is initialised but
    // not logged in.
    bool start(const QString& params = QString(), int eegType = 0, bool login = true)
    {
        if (!peer.start())
            return false;
        // The classifier URL later carries token=42, the user id given here, not the tok-1 string.
        acceptLogin(peer, "tok-1", 42);
        // Auto tick is turned off before Init, so only the test advances the scheduler.
        service.setAutoTick(false);
        if (!service.Init(peer.url(), false, classifier.url(), params, eegType, false))
            return false;
        return !login || service.Login(QStringLiteral("patient"), QStringLiteral("secret"));
    }
    // Sums the five classifier signals; the connection-state spy is left out and checked on its
    // own.
    int signalCount() const
    {
        return ok.size() + calibration.size() + cells.size() + errors.size() + successes.size();
    }
};

} // namespace

class TestWebServiceClassifier : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void postsPacketToClassifierUrl_data();
    void postsPacketToClassifierUrl();
    void replyGivesItsSignal_data();
    void replyGivesItsSignal();
    void chosenCellCancelsWaitingPackets();
    void waitingPacketsAreBounded();
    void errorTextDecidesAuthorisation_data();
    void errorTextDecidesAuthorisation();
    void classifierPauseAfterFailedCheck();
    void packetIsNotSentWithoutLoginOrHeader_data();
    void packetIsNotSentWithoutLoginOrHeader();
    void typeWordIsLoggedSigned();
    void timeoutEndsStalledExchange();
};

void TestWebServiceClassifier::initTestCase()
{
    // IntMap must be registered for the spies to record newClassificationData arguments and for
    // value<IntMap>() to read them.
    qRegisterMetaType<IntMap>();
}

// Parameters follow the token after "&". Type 100 also adds eeg_type from the device number: 1
// abm, 2 maket, 3 qzd500, 4 maket_p_500, and any other number invalid. Types 0, 7, 200 and 300 add
// no eeg_type.
void TestWebServiceClassifier::postsPacketToClassifierUrl_data()
{
    QTest::addColumn<QString>("params");
    QTest::addColumn<int>("eegType");
    QTest::addColumn<int>("type");
    QTest::addColumn<QByteArray>("target");

    QTest::newRow("eeg block, no parameters") << QString() << 3 << 0 << QByteArray("/classifier/?token=42");
    QTest::newRow("eeg block keeps parameters") << QStringLiteral("a=1&b=2") << 3 << 7
                                                << QByteArray("/classifier/?token=42&a=1&b=2");
    QTest::newRow("reset with parameters") << QStringLiteral("a=1") << 3 << 100
                                           << QByteArray("/classifier/?token=42&a=1&eeg_type=qzd500");
    QTest::newRow("reset without parameters") << QString() << 3 << 100
                                              << QByteArray("/classifier/?token=42&eeg_type=qzd500");
    QTest::newRow("device abm") << QString() << 1 << 100 << QByteArray("/classifier/?token=42&eeg_type=abm");
    QTest::newRow("device maket") << QString() << 2 << 100 << QByteArray("/classifier/?token=42&eeg_type=maket");
    QTest::newRow("device maket_p_500") << QString() << 4 << 100
                                        << QByteArray("/classifier/?token=42&eeg_type=maket_p_500");
    QTest::newRow("unknown device") << QString() << 9 << 100 << QByteArray("/classifier/?token=42&eeg_type=invalid");
    QTest::newRow("results request") << QStringLiteral("a=1") << 3 << 200 << QByteArray("/classifier/?token=42&a=1");
    QTest::newRow("chat control packet") << QStringLiteral("a=1") << 3 << 300
                                         << QByteArray("/classifier/?token=42&a=1");
}

void TestWebServiceClassifier::postsPacketToClassifierUrl()
{
    QFETCH(QString, params);
    QFETCH(int, eegType);
    QFETCH(int, type);
    QFETCH(QByteArray, target);

    Fixture f;
    QVERIFY(f.start(params, eegType));
    // The distinct bytes of 0x01020304 show that the number is read back from the header as
    // little-endian.
    const QByteArray sent = packet(0x01020304, quint16(type), 3);
    f.service.RequestClassification(sent);
    QCOMPARE(f.service.queuedJobs(), Jobs{WebService::JobClassification});
    tickAndWait(f.service);

    const QList<HttpClassifierRequest> requests = f.classifier.requests();
    QCOMPARE(requests.size(), 1);
    const HttpPeerRequest& http = requests.at(0).http;
    QCOMPARE(http.method, QByteArray("POST"));
    QCOMPARE(http.target, target);
    QVERIFY(http.header("Content-Type").startsWith("multipart/form-data"));
    // Exactly one part, with name and file name both "data", whose bytes must match the packet
    // unchanged.
    QCOMPARE(http.parts.size(), 1);
    QCOMPARE(http.parts.at(0).name, QByteArray("data"));
    QCOMPARE(http.parts.at(0).fileName, QByteArray("data"));
    QCOMPARE(requests.at(0).data, sent);
    QCOMPARE(requests.at(0).packet.packetNumber, quint32(0x01020304));
}

// Only type 100 yields classificatonOk, even with a lowercase status. Type 200 yields
// calibrationEnd only when cl0 and cl1 are both numbers; 71.9 is cut to 71. Block types 0 and 11
// yield a one-entry map {id: id} for an integer stimulus_id of 0 or more. A non-OK status or a
// body that is not JSON yields classificatorError.
void TestWebServiceClassifier::replyGivesItsSignal_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<int>("oks");
    QTest::addColumn<QList<int>>("figures");
    QTest::addColumn<IntMap>("cell");
    QTest::addColumn<int>("errors");

    const QList<int> none;
    QTest::newRow("reset accepted") << 100 << QByteArray("{\"status\":\"OK\"}") << 1 << none << IntMap{} << 0;
    QTest::newRow("reset reads no cell") << 100 << QByteArray("{\"status\":\"ok\",\"stimulus_id\":3}") << 1 << none
                                         << IntMap{} << 0;
    QTest::newRow("calibration end") << 200 << QByteArray("{\"status\":\"OK\",\"cl0\":50,\"cl1\":30}") << 0
                                     << QList<int>{50, 30} << IntMap{} << 0;
    QTest::newRow("calibration figures as fractions") << 200 << QByteArray("{\"status\":\"OK\",\"cl0\":71.9,\"cl1\":0}")
                                                      << 0 << QList<int>{71, 0} << IntMap{} << 0;
    QTest::newRow("calibration without cl1") << 200 << QByteArray("{\"status\":\"OK\",\"cl0\":50}") << 0 << none
                                             << IntMap{} << 0;
    QTest::newRow("calibration figure as text") << 200 << QByteArray("{\"status\":\"OK\",\"cl0\":\"50\",\"cl1\":30}")
                                                << 0 << none << IntMap{} << 0;
    QTest::newRow("cell for a block") << 0 << QByteArray("{\"status\":\"OK\",\"stimulus_id\":4}") << 0 << none
                                      << IntMap{{4, 4}} << 0;
    QTest::newRow("cell zero for type 11") << 11 << QByteArray("{\"status\":\"OK\",\"stimulus_id\":0}") << 0 << none
                                           << IntMap{{0, 0}} << 0;
    QTest::newRow("no cell chosen") << 5 << QByteArray("{\"status\":\"OK\",\"stimulus_id\":-1}") << 0 << none
                                    << IntMap{} << 0;
    QTest::newRow("cell as text is none") << 5 << QByteArray("{\"status\":\"OK\",\"stimulus_id\":\"4\"}") << 0 << none
                                          << IntMap{} << 0;
    QTest::newRow("block reply without cell") << 5 << QByteArray("{\"status\":\"OK\"}") << 0 << none << IntMap{} << 0;
    QTest::newRow("type 12 is no block") << 12 << QByteArray("{\"status\":\"OK\",\"stimulus_id\":4}") << 0 << none
                                         << IntMap{} << 0;
    QTest::newRow("chat control packet") << 300 << QByteArray("{\"status\":\"OK\",\"stimulus_id\":4}") << 0 << none
                                         << IntMap{} << 0;
    QTest::newRow("status not OK") << 0 << QByteArray("{\"status\":\"FAIL\",\"stimulus_id\":4}") << 0 << none
                                   << IntMap{} << 1;
    QTest::newRow("reply not JSON") << 100 << QByteArray("<html>busy</html>") << 0 << none << IntMap{} << 1;
}

void TestWebServiceClassifier::replyGivesItsSignal()
{
    QFETCH(int, type);
    QFETCH(QByteArray, reply);
    QFETCH(int, oks);
    QFETCH(QList<int>, figures);
    QFETCH(IntMap, cell);
    QFETCH(int, errors);

    Fixture f;
    QVERIFY(f.start());
    f.classifier.answerJson(reply);
    f.service.RequestClassification(packet(1, quint16(type)));
    tickAndWait(f.service);

    QCOMPARE(f.ok.size(), oks);
    // calibrationEnd carries the two figures as its first two arguments.
    QCOMPARE(f.calibration.size(), figures.isEmpty() ? 0 : 1);
    if (!figures.isEmpty()) {
        QCOMPARE(f.calibration.at(0).at(0).toInt(), figures.at(0));
        QCOMPARE(f.calibration.at(0).at(1).toInt(), figures.at(1));
    }
    QCOMPARE(f.cells.size(), cell.isEmpty() ? 0 : 1);
    if (!cell.isEmpty())
        QCOMPARE(f.cells.at(0).at(0).value<IntMap>(), cell);
    QCOMPARE(f.errors.size(), errors);
    // Every exchange ends in exactly one of success or error.
    QCOMPARE(f.successes.size(), 1 - errors);
    // Exactly one post per request, whatever the reply.
    QCOMPARE(f.classifier.count(), 1);
}

// Once a cell is chosen, classification packets still waiting are dropped, but other jobs queued
// among them stay.
void TestWebServiceClassifier::chosenCellCancelsWaitingPackets()
{
    Fixture f;
    QVERIFY(f.start());
    // The reply is held back, so the first exchange is still running while more requests are
    // queued behind it.
    f.classifier.answerJson("{\"status\":\"OK\",\"stimulus_id\":4}", 200, 200);
    f.service.RequestClassification(packet(1, 0));
    // Starts the job without waiting for it, so the requests below are queued during the exchange.
    f.service.runSchedulerTick();
    QVERIFY(f.service.isJobRunning());
    // Blocks keep coming while the classifier decides; other jobs queue among them.
    f.service.RequestClassification(packet(2, 0));
    f.service.RequestUnreadMessages(0);
    f.service.RequestClassification(packet(3, 0));
    f.service.waitForJob();

    QCOMPARE(f.cells.size(), 1);
    QCOMPARE(f.cells.at(0).at(0).value<IntMap>(), (IntMap{{4, 4}}));
    QCOMPARE(f.successes.size(), 1);
    // Packets 2 and 3 are gone; only the unread-messages job remains.
    QCOMPARE(f.service.queuedJobs(), Jobs{WebService::JobUnreadMessages});
    QCOMPARE(f.service.currentJob(), WebService::JobNone);

    f.peer.replyJson("GET", "/core/api/unread_messages_inchats/", "{\"status\":\"OK\",\"all_unreaded_in_chats\":{}}");
    for (int i = 0; i < 3; ++i)
        tickAndWait(f.service);
    // The unread-messages request is served, and no further classifier post follows.
    QCOMPARE(f.peer.count("/core/api/unread_messages_inchats/"), 1);
    QCOMPARE(f.classifier.count(), 1);

    // A block of the next round goes out as usual.
    f.classifier.answerAccepted();
    f.service.RequestClassification(packet(4, 0));
    tickAndWait(f.service);
    QCOMPARE(f.classifier.count(), 2);
    QCOMPARE(f.classifier.requests().at(1).packet.packetNumber, quint32(4));
    // A block of the next round is posted, while the cell count stays at one because the plain
    // acceptance chooses no cell.
    QCOMPARE(f.cells.size(), 1);
}

// The queue keeps at most MaxClassifierPackets packets; each newer packet pushes out the oldest
// one and logs it, while other jobs keep their place.
void TestWebServiceClassifier::waitingPacketsAreBounded()
{
    LogCapture log;
    {
        Fixture f(log.logger());
        QVERIFY(f.start());
        const int max = WebService::MaxClassifierPackets;
        f.service.RequestUnreadNews();
        for (int i = 1; i <= max + 3; ++i)
            f.service.RequestClassification(packet(quint32(i), 0));
        const Jobs jobs = f.service.queuedJobs();
        // Three beyond the limit means packets 1..3 were dropped; the news job stays at the head.
        QCOMPARE(jobs.size(), max + 1);
        QCOMPARE(jobs.first(), WebService::JobUnreadNews);
        QCOMPARE(jobs.count(WebService::JobClassification), max);

        f.peer.replyJson("GET", "/api/news/unread", "{\"status\":\"OK\",\"data\":{}}");
        tickAndWait(f.service);
        // The first tick serves the news, and the second posts the oldest packet still waiting,
        // number 4.
        tickAndWait(f.service);
        // The three oldest gave way; the rest go out in order.
        QCOMPARE(f.classifier.count(), 1);
        QCOMPARE(f.classifier.requests().at(0).packet.packetNumber, quint32(4));
        tickAndWait(f.service);
        QCOMPARE(f.classifier.requests().at(1).packet.packetNumber, quint32(5));
    }
    // The log is read only after the fixture's scope, once the service has been waited for and
    // shut down.
    const QString text = log.text();
    QVERIFY(text.contains(QStringLiteral("пакет 1 забыт")));
    QVERIFY(text.contains(QStringLiteral("пакет 3 забыт")));
    QVERIFY(!text.contains(QStringLiteral("пакет 4 забыт")));
}

// Only the exact text "Not authorized" with a non-OK status clears authorisation; different case,
// or an OK status, leaves it set.
void TestWebServiceClassifier::errorTextDecidesAuthorisation_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<bool>("authorized");
    QTest::addColumn<int>("errors");

    QTest::newRow("not authorized") << QByteArray("{\"status\":\"error\",\"error\":\"Not authorized\"}") << false << 1;
    QTest::newRow("other error") << QByteArray("{\"status\":\"error\",\"error\":\"Overloaded\"}") << true << 1;
    QTest::newRow("other case") << QByteArray("{\"status\":\"error\",\"error\":\"not authorized\"}") << true << 1;
    QTest::newRow("accepted reply with the text") << QByteArray("{\"status\":\"OK\",\"error\":\"Not authorized\"}")
                                                  << true << 0;
}

void TestWebServiceClassifier::errorTextDecidesAuthorisation()
{
    QFETCH(QByteArray, reply);
    QFETCH(bool, authorized);
    QFETCH(int, errors);

    Fixture f;
    QVERIFY(f.start());
    // Every row gets HTTP 401, so the outcome depends on the body, not on the status code.
    f.classifier.answerJson(reply, 401);
    f.service.RequestClassification(packet(1, 0));
    // Three ticks give a retry or a connection check the chance to appear.
    for (int i = 0; i < 3; ++i)
        tickAndWait(f.service);

    QCOMPARE(bool(f.service.m_ClassifierAuthorized), authorized);
    QCOMPARE(f.errors.size(), errors);
    // A refusal is an answer, not a lost line: no connection check, no second post.
    QVERIFY(f.state.isEmpty());
    QCOMPARE(f.classifier.count(), 1);
    QVERIFY(f.service.queuedJobs().isEmpty());
}

// When a connection check fails while a packet waits, the service pauses for 8 ticks and reports
// another error; the packet is kept and sent once the check succeeds.
void TestWebServiceClassifier::classifierPauseAfterFailedCheck()
{
    Fixture f;
    QVERIFY(f.start());
    // The port is kept so the peer can come back at the same address.
    const quint16 port = f.peer.port();
    const QByteArray sent = packet(9, 0, 2);
    f.peer.stop();

    f.service.RequestClassification(sent);
    tickAndWait(f.service); // the post fails on the wire
    QCOMPARE(f.errors.size(), 1);
    tickAndWait(f.service); // state 1; the packet goes back behind a check, which fails
    QCOMPARE(states(f.state), (QList<int>{1, 0}));
    QCOMPARE(f.service.queuedJobs(), Jobs{WebService::JobClassification});

    // The check failed with a packet still waiting, so the pause is 8 ticks and a second error is
    // reported.
    tickAndWait(f.service); // a packet waits: a short pause instead of 15 s
    QCOMPARE(f.service.pauseTicks(), 8);
    QCOMPARE(f.errors.size(), 2);
    QCOMPARE(f.service.queuedJobs(),
             (Jobs{WebService::JobConnectionCheckAfterFailure, WebService::JobClassification}));
    // Eight manual ticks use up the pause without starting a job.
    for (int i = 0; i < 8; ++i)
        f.service.runSchedulerTick();
    QCOMPARE(f.service.pauseTicks(), 0);
    QVERIFY(!f.service.isJobRunning());

    tickAndWait(f.service); // the next check fails too: one more error, one more short pause
    QCOMPARE(states(f.state), (QList<int>{1, 0, 1, 0}));
    tickAndWait(f.service);
    QCOMPARE(f.service.pauseTicks(), 8);
    QCOMPARE(f.errors.size(), 3);
    for (int i = 0; i < 8; ++i)
        f.service.runSchedulerTick();

    QVERIFY(f.peer.start(port));
    tickAndWait(f.service); // the check succeeds
    tickAndWait(f.service); // state 2; the same packet goes out again
    // A successful check ends in state 2 after state 1.
    QCOMPARE(states(f.state), (QList<int>{1, 0, 1, 0, 1, 2}));
    // The failed posts never reached the classifier, so the one recorded post is the resent
    // packet, with identical bytes.
    QCOMPARE(f.classifier.count(), 1);
    QCOMPARE(f.classifier.requests().at(0).data, sent);
    // The peer's default reply chooses no cell and gives no ok, yet it still counts as one
    // success.
    QCOMPARE(f.ok.size() + f.cells.size(), 0);
    QCOMPARE(f.successes.size(), 1);
    QCOMPARE(f.errors.size(), 3);
    // A further tick posts nothing: the packet was sent once and then dropped.
    tickAndWait(f.service);
    QCOMPARE(f.classifier.count(), 1);
}

// 46 is the header length of packet(); 45 is one byte short, and 0 is empty.
void TestWebServiceClassifier::packetIsNotSentWithoutLoginOrHeader_data()
{
    QTest::addColumn<bool>("login");
    QTest::addColumn<int>("size");
    QTest::addColumn<QString>("logged");

    QTest::newRow("not logged in") << false << 46 << QStringLiteral("Отправка классификатору: не вошли в систему");
    QTest::newRow("shorter than the header") << true << 45 << QStringLiteral("Отправка классификатору: пакет длиной 45");
    QTest::newRow("empty packet") << true << 0 << QStringLiteral("Отправка классификатору: пакет длиной 0");
}

void TestWebServiceClassifier::packetIsNotSentWithoutLoginOrHeader()
{
    QFETCH(bool, login);
    QFETCH(int, size);
    QFETCH(QString, logged);

    LogCapture log;
    {
        Fixture f(log.logger());
        QVERIFY(f.start(QString(), 0, login));
        // A zero-row packet is exactly 46 bytes, and left(size) trims it to the length under test.
        f.service.RequestClassification(packet(1, 0, 0).left(size));
        for (int i = 0; i < 3; ++i)
            tickAndWait(f.service);
        QCOMPARE(f.signalCount(), 0);
        QVERIFY(f.state.isEmpty());
        QCOMPARE(f.classifier.count(), 0);
        // A refused packet is dropped, not requeued, and causes no signal, no state change and no
        // post.
        QVERIFY(f.service.queuedJobs().isEmpty());
    }
    QVERIFY2(log.text().contains(logged), qPrintable(logged));
}

// The type word 0xFFFF is logged as -1, so it is read as a signed 16-bit value.
void TestWebServiceClassifier::typeWordIsLoggedSigned()
{
    LogCapture log;
    QString url;
    {
        Fixture f(log.logger());
        QVERIFY(f.start());
        url = f.classifier.url();
        f.service.RequestClassification(packet(77, 0xFFFF));
        tickAndWait(f.service);
        QCOMPARE(f.successes.size(), 1);
    }
    // The logged line also carries the classifier URL with its token query and the packet number.
    const QString expected = QStringLiteral("WebService.Отправка классификатору: POST на хост '%1?token=42', тип запроса: "
                                            "-1, номер пакета: 77")
                                 .arg(url);
    QVERIFY2(log.text().contains(expected), qPrintable(expected));
}

// The limit passed to SendToClassifier applies to that call only.
void TestWebServiceClassifier::timeoutEndsStalledExchange()
{
    Fixture f;
    QVERIFY(f.start());
    f.classifier.answerJson("{\"status\":\"OK\"}", 200, 1500);
    QElapsedTimer timer;
    timer.start();
    QVERIFY(!f.service.SendToClassifier(packet(1, 100), 1));
    // The call returns before the delayed 1500 ms reply arrives, so the limit ended the exchange
    // and reported one error.
    QVERIFY(timer.elapsed() < 1400);
    QCOMPARE(f.errors.size(), 1);

    // The limit was for that exchange only.
    f.classifier.answerJson("{\"status\":\"OK\"}", 200, 1100);
    // With 0 as the second argument, the 1100 ms reply is waited for and counted as ok.
    QVERIFY(f.service.SendToClassifier(packet(2, 100), 0));
    QCOMPARE(f.ok.size(), 1);
}

QTEST_GUILESS_MAIN(TestWebServiceClassifier)
#include "tst_webserviceclassifier.moc"

/*
 * Drives DataNetworkWorker over loopback UDP against a ClassifierPeer to pin the classifier
 * protocol down byte for byte: each outgoing datagram holds a 4-byte packet number, twenty 16-bit
 * stimulus-id slots, a 16-bit type word and 32-byte rows of eight little-endian qint32 samples.
 * Packets sent over UDP wait in a pending list until a reply with their number arrives or their
 * deadline, read from a hand-driven clock, passes. Replies become the classificatonOk,
 * calibrationEnd or newClassificationData signals that the Fixture's spies record. A second,
 * manage socket takes two-byte cell datagrams. When a WebService is passed, the same bytes go over
 * HTTP instead, and both roads draw from one packet-number sequence.
 */
#include "common/services/CLogger.h"
#include "common/services/DataNetworkWorker.h"
#include "common/services/StimulusEpoch.h"
#include "support/ClassifierPeer.h"
#include "support/HttpClassifierPeer.h"
#include "support/ServerFixture.h"
#include "support/TempWorkDir.h"

#include <QNetworkInterface>
#include <QSignalSpy>
#include <QtTest>

#include <cmath>
#include <limits>
#include <memory>

using IntMap = QMap<int, int>;

namespace {

// Exposes the console's control packets, which reach the link through the same path.
class ConsoleLink : public DataNetworkWorker
{
public:
    using DataNetworkWorker::DataNetworkWorker;
    using DataNetworkWorker::SendControl;
};

// A link bound to 127.0.0.1 on free ports, talking to a peer, with a clock driven by hand.
struct Fixture
{
    ClassifierPeer peer;
    // The constructor's second argument is the manage port; 0 here, like 0 as Bind's last
    // argument, takes a free port, as bindReportsBusyPorts shows.
    ConsoleLink link{nullptr, 0};
    // Milliseconds returned by the link's clock; tests move it by hand and call
    // onTimerCheckPackets, so deadlines don't depend on real time.
    qint64 now = 0;
    // Declared after link, so each spy connects to an already constructed object.
    QSignalSpy ok{&link, &DataNetworkWorker::classificatonOk};
    QSignalSpy calibration{&link, &DataNetworkWorker::calibrationEnd};
    QSignalSpy cells{&link, &DataNetworkWorker::newClassificationData};

    bool start()
    {
        // Installed before Bind, so the check timer that Bind starts (see checkTimerRunsAfterBind)
        // already reads now.
        link.SetClock([this] { return now; });
        // The peer listens first, because its port is the link's destination.
        return peer.listen() && link.Bind(QStringLiteral("127.0.0.1"), peer.port(), QStringLiteral("127.0.0.1"), 0);
    }
    int signalCount() const { return ok.size() + calibration.size() + cells.size(); }
    // First argument of the index-th newClassificationData emission, a map from stimulus id to
    // cell value.
    IntMap cell(int index) const { return cells.at(index).at(0).value<IntMap>(); }
};

QByteArray hex(const char* text)
{
    // The spaces are only for reading; "2c 01" gives two bytes, low byte first when read as a
    // 16-bit word.
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

QByteArray noIds(int from)
{
    QByteArray bytes;
    // Fills the id slots from `from` to 19 with ff ff, the word of an unused slot; noIds(3) gives
    // 17 slots, 34 bytes.
    for (int i = from; i < 20; ++i)
        bytes += hex("ff ff");
    return bytes;
}

// The server client of the HTTP road, logged in against a local server that also plays the
// HTTP classifier; its scheduler is driven by hand.
struct HttpRoad
{
    HttpPeer peer;
    HttpClassifierPeer classifier{peer};
    WebService service{QStringLiteral("chat"), nullptr};

    ~HttpRoad()
    {
        // Runs on scope exit, so the service is shut down even when a QVERIFY returns from the
        // test early.
        service.waitForJob();
        service.Deinit(true);
    }
    bool start()
    {
        if (!peer.start())
            return false;
        ServerFixture::acceptLogin(peer, "tok-1", 42);
        service.setAutoTick(false);
        // The classifier peer's URL is given as the classifier address, so classification jobs
        // show up in classifier.requests().
        return service.Init(peer.url(), false, classifier.url(), QString(), 0, false)
               && service.Login(QStringLiteral("patient"), QStringLiteral("secret"));
    }
};

} // namespace

class TestDataNetworkWorker : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void localAddressesAreIpv4();
    void controlPacketBytesMatchTheProtocol();
    void eegBlockBytesMatchTheProtocol();
    void stimulusIdSlots_data();
    void stimulusIdSlots();
    void sampleValuesOnTheWire_data();
    void sampleValuesOnTheWire();
    void datagramSizeFollowsRows_data();
    void datagramSizeFollowsRows();
    void oversizedOrNegativeRowCountIsNotSent_data();
    void oversizedOrNegativeRowCountIsNotSent();
    void highPacketNumberIsMatchedByItsBytes();
    void replyKindGivesExactlyItsSignal_data();
    void replyKindGivesExactlyItsSignal();
    void severalRepliesInOneDatagramEachHandled();
    void replyToUnknownOrAnsweredPacketIsIgnored();
    void malformedDatagramChangesNothing_data();
    void malformedDatagramChangesNothing();
    void strayDatagramDoesNotShiftReplies();
    void replyFromForeignAddressIsDroppedAndLogged();
    void manageDatagramGivesCell_data();
    void manageDatagramGivesCell();
    void manageDatagramFromAnotherHostIsDropped();
    void overdueEegBlockIsDroppedNotResent();
    void overdueControlPacketByKind_data();
    void overdueControlPacketByKind();
    void checkTimerRunsAfterBind();
    void serverClientGivenSendsNothingOverUdp();
    void pendingListIsBounded();
    void unreachableClassifierLeavesLinkWorking();
    void bindReportsBusyPorts();
};

void TestDataNetworkWorker::initTestCase()
{
    // QSignalSpy and value<IntMap>() need the map type registered to store and convert the
    // signal's argument.
    qRegisterMetaType<IntMap>();
}

void TestDataNetworkWorker::controlPacketBytesMatchTheProtocol()
{
    Fixture f;
    QVERIFY(f.start());
    f.link.SendControlPacket(nullptr, 2);
    QVERIFY(f.peer.waitForRequests(1));

    // Packet number 1, every id slot unused, type word 300 (2c 01, the word
    // overdueControlPacketByKind expects for SendControlPacket), then the two requested rows as 64
    // zero bytes.
    const QByteArray expected = hex("01 00 00 00") + noIds(0) + hex("2c 01") + QByteArray(64, '\0');
    QCOMPARE(f.peer.requests().at(0).bytes, expected);
    // A control packet stays pending until it is answered.
    QCOMPARE(f.link.pendingCount(), 1);
}

void TestDataNetworkWorker::eegBlockBytesMatchTheProtocol()
{
    Fixture f;
    QVERIFY(f.start());
    StimulusEpoch epoch;
    epoch.stimulusIds = {3, 17, 0x1234};
    epoch.packetType = {{11, 0x80}};
    // Only the first eight values of a row leave; status and time stay behind.
    epoch.rows << SampleRow{{1.0, -1.0, 0.000001, -0.0000125, 2.5e-7, 5000.0, 0.0, 2147.0, 99.0, 123456.0}};
    f.link.SendEegBlock(nullptr, &epoch);
    QVERIFY(f.peer.waitForRequests(1));

    // Samples are the value times 1e6, truncated: 1.0 gives 1000000 (40 42 0f 00), -0.0000125
    // gives -12 (f4 ff ff ff) and 2147.0 gives 2147000000 (c0 9e f8 7f), while 5000.0 is out of
    // range and becomes 00 00 00 80, the qint32 minimum. Ids 3, 17 and 0x1234 fill three slots,
    // and packetType {11, 0x80} gives 0b 80.
    const QByteArray expected = hex("01 00 00 00") + hex("03 00 11 00 34 12") + noIds(3) + hex("0b 80")
        + hex("40 42 0f 00  c0 bd f0 ff  01 00 00 00  f4 ff ff ff"
              "00 00 00 00  00 00 00 80  00 00 00 00  c0 9e f8 7f");
    QCOMPARE(f.peer.requests().at(0).bytes, expected);
}

void TestDataNetworkWorker::stimulusIdSlots_data()
{
    QTest::addColumn<QList<int>>("ids");
    QTest::addColumn<QList<int>>("sent");

    QList<int> twentyFive;
    for (int i = 0; i < 25; ++i)
        twentyFive << 100 + i;

    QTest::newRow("none") << QList<int>{} << QList<int>{};
    QTest::newRow("three") << QList<int>{3, 5, 8} << QList<int>{3, 5, 8};
    // Ids beyond twenty are dropped, and each id is cut to its low 16 bits, so 0x12345 goes out as
    // 0x2345.
    QTest::newRow("twenty-five keep the first twenty") << twentyFive << twentyFive.mid(0, 20);
    QTest::newRow("low 16 bits") << QList<int>{0x12345} << QList<int>{0x2345};
}

void TestDataNetworkWorker::stimulusIdSlots()
{
    QFETCH(QList<int>, ids);
    QFETCH(QList<int>, sent);

    Fixture f;
    QVERIFY(f.start());
    StimulusEpoch epoch;
    epoch.stimulusIds = ids;
    f.link.SendEegBlock(nullptr, &epoch);
    QVERIFY(f.peer.waitForRequests(1));

    const ClassifierRequest request = f.peer.requests().at(0);
    QVERIFY(request.wellFormed);
    QCOMPARE(request.stimulusIds(), sent);
    // Unfilled slots must read 0xFFFF, all twenty of them when no id is given.
    for (int i = sent.size(); i < 20; ++i)
        QCOMPARE(request.idSlots[size_t(i)], quint16(0xFFFF));
}

void TestDataNetworkWorker::sampleValuesOnTheWire_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<qint32>("sent");

    // The qint32 minimum marks every sample that can't be represented. 2147.4836475 scales to
    // 2147483647.5 and truncates to the maximum, 2147.4836485 scales to one past it, and
    // -2147.483648 scales exactly to the minimum, the same word.
    const qint32 invalid = std::numeric_limits<qint32>::min();
    QTest::newRow("truncated toward zero") << -0.0000125 << qint32(-12);
    QTest::newRow("below one unit") << 2.5e-7 << qint32(0);
    QTest::newRow("microvolt") << 0.000001 << qint32(1);
    QTest::newRow("largest in range") << 2147.4836475 << qint32(2147483647);
    QTest::newRow("smallest in range") << -2147.483648 << invalid;
    QTest::newRow("just above range") << 2147.4836485 << invalid;
    QTest::newRow("far above range") << 5000.0 << invalid;
    QTest::newRow("far below range") << -5000.0 << invalid;
    QTest::newRow("not a number") << std::nan("") << invalid;
    QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << invalid;
    QTest::newRow("minus infinity") << -std::numeric_limits<double>::infinity() << invalid;
}

void TestDataNetworkWorker::sampleValuesOnTheWire()
{
    QFETCH(double, value);
    QFETCH(qint32, sent);

    Fixture f;
    QVERIFY(f.start());
    StimulusEpoch epoch;
    SampleRow row{};
    row.fill(0.0);
    // Only column 7 carries the value, so a zero in column 0 shows the value isn't spread across
    // the row.
    row[7] = value;
    epoch.rows << row;
    f.link.SendEegBlock(nullptr, &epoch);
    QVERIFY(f.peer.waitForRequests(1));

    const ClassifierRequest request = f.peer.requests().at(0);
    QCOMPARE(request.rows.size(), 1);
    QCOMPARE(request.rows.at(0)[7], sent);
    QCOMPARE(request.rows.at(0)[0], qint32(0));
}

void TestDataNetworkWorker::datagramSizeFollowsRows_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("size");

    // 46 header bytes (4 for the number, 20 × 2 for ids, 2 for the type) plus 32 bytes per row:
    // 1000 rows make 32046.
    QTest::newRow("no rows") << 0 << 46;
    QTest::newRow("epoch of 1000") << 1000 << 32046;
    QTest::newRow("epoch of 2000") << 2000 << 64046;
    QTest::newRow("largest datagram") << DataNetworkWorker::MaxRows << 46 + 32 * DataNetworkWorker::MaxRows;
}

void TestDataNetworkWorker::datagramSizeFollowsRows()
{
    QFETCH(int, rows);
    QFETCH(int, size);

    Fixture f;
    QVERIFY(f.start());
    StimulusEpoch epoch;
    epoch.stimulusIds = {1, 2};
    for (int i = 0; i < rows; ++i)
        epoch.rows << SampleRow{{(i + 0.5) * 1e-6, 0, 0, 0, 0, 0, 0, -(i + 0.5) * 1e-6, 0, double(i)}};
    f.link.SendEegBlock(nullptr, &epoch);
    f.link.SendControlPacket(nullptr, rows);
    QVERIFY(f.peer.waitForRequests(2));

    const ClassifierRequest block = f.peer.requests().at(0);
    QCOMPARE(block.bytes.size(), size);
    QVERIFY(block.wellFormed);
    if (rows > 0) {
        QCOMPARE(block.rows.constLast()[0], qint32(rows - 1));
        QCOMPARE(block.rows.constLast()[7], qint32(1 - rows));
    }
    const ClassifierRequest control = f.peer.requests().at(1);
    QCOMPARE(control.packetNumber, quint32(2));
    QCOMPARE(control.bytes.size(), size);
    // A control packet for n rows has the size of an n-row block, zero-filled after the header,
    // and takes the next number, 2.
    QCOMPARE(control.bytes.mid(46), QByteArray(size - 46, '\0'));
}

void TestDataNetworkWorker::oversizedOrNegativeRowCountIsNotSent_data()
{
    QTest::addColumn<int>("rows");
    QTest::newRow("negative") << -1;
    QTest::newRow("beyond one datagram") << DataNetworkWorker::MaxRows + 1;
    QTest::newRow("huge") << std::numeric_limits<int>::max();
}

void TestDataNetworkWorker::oversizedOrNegativeRowCountIsNotSent()
{
    QFETCH(int, rows);

    Fixture f;
    QVERIFY(f.start());
    f.link.SendControlPacket(nullptr, rows);
    // Only the MaxRows + 1 case also tries an EEG block, since a negative or huge count can't be
    // built as rows.
    if (rows > 0 && rows <= DataNetworkWorker::MaxRows + 1) {
        StimulusEpoch epoch;
        for (int i = 0; i < rows; ++i)
            epoch.rows << SampleRow{};
        f.link.SendEegBlock(nullptr, &epoch);
    }
    // Refused packets never enter the pending list.
    QCOMPARE(f.link.pendingCount(), 0);

    // The refused packets took no number.
    f.link.SendControlPacket(nullptr, 0);
    QVERIFY(f.peer.waitForRequests(1));
    QCOMPARE(f.peer.requests().size(), 1);
    QCOMPARE(f.peer.requests().at(0).packetNumber, quint32(1));
}

void TestDataNetworkWorker::highPacketNumberIsMatchedByItsBytes()
{
    Fixture f;
    QVERIFY(f.start());
    HttpRoad http;
    QVERIFY(http.start());
    // Numbers are taken on the HTTP road too; it is the cheap way to reach 0x7FFF.
    for (int i = 0; i < 0x7FFF; ++i)
        f.link.SendControlPacket(&http.service, 0);
    // The HTTP queue holds only MaxClassifierPackets jobs, yet every call still used up a number,
    // so the next UDP packet is 0x8000.
    QCOMPARE(http.service.queuedJobs().size(), WebService::MaxClassifierPackets);
    f.peer.answerCell(QList<int>{4}, 9);
    f.link.SendControlPacket(nullptr, 0);
    QVERIFY(f.peer.waitForRequests(1));
    // 0x8000 little-endian; the peer's reply carries the same number, and a pendingCount of 0
    // below shows it found its entry.
    QCOMPARE(f.peer.requests().at(0).bytes.left(4), hex("00 80 00 00"));
    // The spy may already have caught the signal before wait starts, so a size of 1 also passes.
    QVERIFY(f.cells.wait(5000) || f.cells.size() == 1);
    QCOMPARE(f.cell(0), (IntMap{{4, 9}}));
    QCOMPARE(f.link.pendingCount(), 0);
}

void TestDataNetworkWorker::replyKindGivesExactlyItsSignal_data()
{
    QTest::addColumn<QList<int>>("ids");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("oks");
    QTest::addColumn<QList<int>>("figures");
    QTest::addColumn<IntMap>("cells");

    QTest::newRow("accepted") << QList<int>{1, 2} << -100 << 1 << QList<int>{} << IntMap{};
    // -100 is an accept. The calibration figures are the hundreds and the remainder of -value -
    // 200: -5230 gives 5030, so 50 and 30, and -32768 gives 32568, so 325 and 68. -150, in a later
    // row, is a plain cell value.
    QTest::newRow("calibration end 0 0") << QList<int>{} << -200 << 0 << QList<int>{0, 0} << IntMap{};
    QTest::newRow("calibration end 50 30") << QList<int>{} << -5230 << 0 << QList<int>{50, 30} << IntMap{};
    QTest::newRow("calibration end at the floor") << QList<int>{} << -32768 << 0 << QList<int>{325, 68} << IntMap{};
    // Every listed id maps to the value; the list stops at the first negative id, and a negative
    // first id gives no cell at all.
    QTest::newRow("cell for listed ids") << QList<int>{3, 5} << 7 << 0 << QList<int>{} << IntMap{{3, 7}, {5, 7}};
    QTest::newRow("first id negative") << QList<int>{-2, 5} << 7 << 0 << QList<int>{} << IntMap{};
    QTest::newRow("ids stop at first negative") << QList<int>{6, -1, 9} << 1 << 0 << QList<int>{} << IntMap{{6, 1}};
    QTest::newRow("other negative is a cell") << QList<int>{2} << -150 << 0 << QList<int>{} << IntMap{{2, -150}};
    QTest::newRow("cell zero") << QList<int>{0} << 0 << 0 << QList<int>{} << IntMap{{0, 0}};
}

void TestDataNetworkWorker::replyKindGivesExactlyItsSignal()
{
    QFETCH(QList<int>, ids);
    QFETCH(int, value);
    QFETCH(int, oks);
    QFETCH(QList<int>, figures);
    QFETCH(IntMap, cells);

    Fixture f;
    QVERIFY(f.start());
    f.peer.answerCell(ids, qint16(value));
    // The peer answers the request with the prepared reply; waiting for pendingCount 0 makes sure
    // the reply was handled before the signals are counted.
    f.link.SendControlPacket(nullptr, 1);
    QVERIFY(f.peer.waitForRequests(1));
    QTRY_COMPARE(f.link.pendingCount(), 0);

    QCOMPARE(f.ok.size(), oks);
    QCOMPARE(f.calibration.size(), figures.isEmpty() ? 0 : 1);
    if (!figures.isEmpty()) {
        QCOMPARE(f.calibration.at(0).at(0).toInt(), figures.at(0));
        QCOMPARE(f.calibration.at(0).at(1).toInt(), figures.at(1));
    }
    QCOMPARE(f.cells.size(), cells.isEmpty() ? 0 : 1);
    if (!cells.isEmpty())
        QCOMPARE(f.cell(0), cells);
}

void TestDataNetworkWorker::severalRepliesInOneDatagramEachHandled()
{
    Fixture f;
    QVERIFY(f.start());
    // Only packet 3 is answered, with one datagram holding the replies for packets 1, 2 and 3, so
    // all three must be parsed from it: 1 and 3 give cells, and 2 with -100 gives the accept.
    f.peer.answerWith([](const ClassifierRequest& request) -> QList<QByteArray> {
        if (request.packetNumber != 3)
            return {};
        return {ClassifierPeer::reply(1, {1, 2}, 4) + ClassifierPeer::reply(2, {}, -100)
                + ClassifierPeer::reply(3, {7}, 8)};
    });
    for (int i = 0; i < 3; ++i)
        f.link.SendControlPacket(nullptr, 0);
    QVERIFY(f.peer.waitForRequests(3));
    QTRY_COMPARE(f.link.pendingCount(), 0);

    QCOMPARE(f.ok.size(), 1);
    QCOMPARE(f.cells.size(), 2);
    QCOMPARE(f.cell(0), (IntMap{{1, 4}, {2, 4}}));
    QCOMPARE(f.cell(1), (IntMap{{7, 8}}));
}

void TestDataNetworkWorker::replyToUnknownOrAnsweredPacketIsIgnored()
{
    Fixture f;
    QVERIFY(f.start());
    f.link.SendControlPacket(nullptr, 0);
    QVERIFY(f.peer.waitForRequests(1));

    // 99 was never sent, and the second reply to packet 1 finds it already answered, so only the
    // first reply to 1 counts.
    QVERIFY(f.peer.sendToLink(ClassifierPeer::reply(99, {1}, 5)));
    QVERIFY(f.peer.sendToLink(ClassifierPeer::reply(1, {2}, 6)));
    QVERIFY(f.peer.sendToLink(ClassifierPeer::reply(1, {3}, 7)));
    QVERIFY(f.cells.wait(5000));
    // Gives any signal from the later datagrams time to arrive before counting.
    QTest::qWait(50);

    QCOMPARE(f.cells.size(), 1);
    QCOMPARE(f.cell(0), (IntMap{{2, 6}}));
}

void TestDataNetworkWorker::malformedDatagramChangesNothing_data()
{
    QTest::addColumn<QByteArray>("datagram");

    // Each row's length differs from a whole number of 46-byte replies (one byte short is 45); the
    // last row shows that two complete replies are discarded too when a stray byte shares their
    // datagram.
    const QByteArray valid = ClassifierPeer::reply(1, {4}, 3);
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("short") << valid.left(10);
    QTest::newRow("one byte short") << valid.left(45);
    QTest::newRow("one byte long") << valid + 'x';
    QTest::newRow("two replies and a byte") << valid + valid + 'x';
}

void TestDataNetworkWorker::malformedDatagramChangesNothing()
{
    QFETCH(QByteArray, datagram);

    Fixture f;
    QVERIFY(f.start());
    f.link.SendControlPacket(nullptr, 0);
    QVERIFY(f.peer.waitForRequests(1));

    QVERIFY(f.peer.sendToLink(datagram));
    // A well-formed reply after it proves the malformed one was read and set aside.
    QVERIFY(f.peer.sendToLink(ClassifierPeer::reply(1, {6}, 2)));
    QVERIFY(f.cells.wait(5000));
    QTest::qWait(20);

    // A single signal shows the malformed datagram gave none and didn't use up packet 1's pending
    // entry.
    QCOMPARE(f.signalCount(), 1);
    QCOMPARE(f.cell(0), (IntMap{{6, 2}}));
}

void TestDataNetworkWorker::strayDatagramDoesNotShiftReplies()
{
    Fixture f;
    QVERIFY(f.start());
    f.link.SendControlPacket(nullptr, 0);
    f.link.SendControlPacket(nullptr, 0);
    QVERIFY(f.peer.waitForRequests(2));

    // Seven bytes that aren't a reply must not use up a pending packet; replies are matched by
    // their number, not by arrival order.
    QVERIFY(f.peer.sendToLink(QByteArray(7, '\x01')));
    QVERIFY(f.peer.sendToLink(ClassifierPeer::reply(1, {1}, 11)));
    QVERIFY(f.peer.sendToLink(ClassifierPeer::reply(2, {2}, 12)));
    QTRY_COMPARE(f.cells.size(), 2);

    QCOMPARE(f.cell(0), (IntMap{{1, 11}}));
    QCOMPARE(f.cell(1), (IntMap{{2, 12}}));
    QCOMPARE(f.link.pendingCount(), 0);
}

void TestDataNetworkWorker::replyFromForeignAddressIsDroppedAndLogged()
{
    TempWorkDir dir;
    auto logger = std::make_unique<CLogger>();
    QVERIFY(logger->Open(dir.path(), QStringLiteral("link.log"), 15));

    Fixture f;
    // Attached before start, so the dropped reply gets logged.
    f.link.SetLogger(logger.get());
    QVERIFY(f.start());
    f.link.SendControlPacket(nullptr, 0);
    QVERIFY(f.peer.waitForRequests(1));

    // All of 127/8 is this machine, so a second loopback address stands in for a stranger.
    const QByteArray forged = ClassifierPeer::reply(1, {9}, 9);
    if (!ClassifierPeer::sendFrom(QHostAddress(QStringLiteral("127.0.0.2")), forged, QHostAddress::LocalHost,
                                  f.link.mainPort()))
        QSKIP("127.0.0.2 cannot be bound here");
    QTest::qWait(50);
    QCOMPARE(f.signalCount(), 0);
    QCOMPARE(f.link.pendingCount(), 1);

    QVERIFY(f.peer.sendToLink(ClassifierPeer::reply(1, {3}, 3)));
    QVERIFY(f.cells.wait(5000));
    QCOMPARE(f.cell(0), (IntMap{{3, 3}}));
    QCOMPARE(f.signalCount(), 1);

    // Detached before the logger is destroyed, because the link outlives it here; destroying the
    // logger also puts its entries in the file, as the CLogger tests show.
    f.link.SetLogger(nullptr);
    logger.reset();
    const QString log = QString::fromUtf8(dir.read(QStringLiteral("link.log")));
    QVERIFY2(log.contains(QStringLiteral("127.0.0.2")), qPrintable(log));
}

void TestDataNetworkWorker::manageDatagramGivesCell_data()
{
    QTest::addColumn<QByteArray>("datagram");
    QTest::addColumn<IntMap>("cells");

    // The first two bytes are a little-endian signed id, so 05 01 gives 0x105 and ff ff gives -1,
    // and the cell value is 100 in each case; fewer than two bytes give nothing.
    QTest::newRow("cell 5") << hex("05 00") << IntMap{{5, 100}};
    QTest::newRow("further bytes ignored") << hex("05 01 ff ff ff") << IntMap{{0x105, 100}};
    QTest::newRow("signed id") << hex("ff ff") << IntMap{{-1, 100}};
    QTest::newRow("one byte") << hex("05") << IntMap{};
    QTest::newRow("empty") << QByteArray() << IntMap{};
}

void TestDataNetworkWorker::manageDatagramGivesCell()
{
    QFETCH(QByteArray, datagram);
    QFETCH(IntMap, cells);

    Fixture f;
    QVERIFY(f.start());
    QVERIFY(f.link.managePort() != 0);
    QVERIFY(ClassifierPeer::sendFrom(QHostAddress::LocalHost, datagram, QHostAddress::LocalHost, f.link.managePort()));
    // A well-formed datagram after it shows the first one has been read.
    QVERIFY(ClassifierPeer::sendFrom(QHostAddress::LocalHost, hex("2a 00"), QHostAddress::LocalHost,
                                     f.link.managePort()));
    // The marker cell 42 always arrives; a usable first datagram adds one more before it.
    QTRY_COMPARE(f.cells.size(), cells.isEmpty() ? 1 : 2);

    if (!cells.isEmpty())
        QCOMPARE(f.cell(0), cells);
    QCOMPARE(f.cell(f.cells.size() - 1), (IntMap{{42, 100}}));
    // Manage datagrams produce neither accept nor calibration signals.
    QCOMPARE(f.ok.size() + f.calibration.size(), 0);
}

void TestDataNetworkWorker::manageDatagramFromAnotherHostIsDropped()
{
    QHostAddress stranger;
    // The first non-loopback IPv4 address of this machine sends the first datagram; without one,
    // or when sending from it fails, the test skips.
    for (const QHostAddress& address : QNetworkInterface::allAddresses()) {
        if (address.protocol() == QAbstractSocket::IPv4Protocol && !address.isLoopback()) {
            stranger = address;
            break;
        }
    }
    if (stranger.isNull())
        QSKIP("no address besides loopback on this machine");

    Fixture f;
    QVERIFY(f.start());
    if (!ClassifierPeer::sendFrom(stranger, hex("05 00"), QHostAddress::LocalHost, f.link.managePort()))
        QSKIP("cannot send from the machine's own address to loopback");
    // The loopback datagram that follows shows the first one was read and dropped.
    QVERIFY(ClassifierPeer::sendFrom(QHostAddress::LocalHost, hex("06 00"), QHostAddress::LocalHost,
                                     f.link.managePort()));
    QVERIFY(f.cells.wait(5000));
    QTest::qWait(20);
    QCOMPARE(f.cells.size(), 1);
    QCOMPARE(f.cell(0), (IntMap{{6, 100}}));
}

void TestDataNetworkWorker::overdueEegBlockIsDroppedNotResent()
{
    Fixture f;
    QVERIFY(f.start());
    StimulusEpoch epoch;
    epoch.stimulusIds = {1};
    f.link.SendEegBlock(nullptr, &epoch);
    QVERIFY(f.peer.waitForRequests(1));

    // The block was sent at time 0: at 1000 it is still pending, and at 1100 it is dropped without
    // being sent again.
    f.now = 1000;
    f.link.onTimerCheckPackets();
    QCOMPARE(f.link.pendingCount(), 1);
    f.now = 1100;
    f.link.onTimerCheckPackets();
    QCOMPARE(f.link.pendingCount(), 0);

    // A late answer finds nothing to answer.
    QVERIFY(f.peer.sendToLink(ClassifierPeer::reply(1, {1}, 5)));
    QTest::qWait(50);
    // No signal and a single request: the late reply found no pending block, and no resend took
    // place.
    QCOMPARE(f.signalCount(), 0);
    QCOMPARE(f.peer.requests().size(), 1);
}

void TestDataNetworkWorker::overdueControlPacketByKind_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<quint16>("typeWord");
    QTest::addColumn<bool>("resent");

    // Calibration reset and results request carry type words 100 and 200 and are resent; chat
    // reset, word 300, stays pending but is never resent.
    QTest::newRow("calibration reset") << int(PendingPacket::CalibrationReset) << quint16(100) << true;
    QTest::newRow("results request") << int(PendingPacket::ResultsRequest) << quint16(200) << true;
    QTest::newRow("chat reset") << int(PendingPacket::ChatReset) << quint16(300) << false;
}

void TestDataNetworkWorker::overdueControlPacketByKind()
{
    QFETCH(int, kind);
    QFETCH(quint16, typeWord);
    QFETCH(bool, resent);

    Fixture f;
    QVERIFY(f.start());
    // Through the public sender of each kind, so that its type word and kind are checked too.
    if (kind == PendingPacket::CalibrationReset)
        f.link.SendResetPacket(nullptr, 3);
    else if (kind == PendingPacket::ResultsRequest)
        f.link.SendResultsRequest(nullptr, 3);
    else
        f.link.SendControlPacket(nullptr, 3);
    QVERIFY(f.peer.waitForRequests(1));
    QCOMPARE(f.peer.requests().at(0).bytes.size(), 46 + 32 * 3);
    const QByteArray first = f.peer.requests().at(0).bytes;
    QCOMPARE(f.peer.requests().at(0).typeWord, typeWord);

    // Checks every 100 ms: the first after the deadline resends, and so every 1000 ms after.
    const QList<qint64> ticks = {1000, 1100, 2000, 2100, 2200, 3200, 3300};
    // A resend happens once more than 1000 ms have passed since the last send: 1100 resends, 2100
    // (exactly 1000 later) doesn't, 2200 does, and likewise 3200 doesn't and 3300 does.
    const QList<int> expected = resent ? QList<int>{1, 2, 2, 2, 3, 3, 4} : QList<int>{1, 1, 1, 1, 1, 1, 1};
    for (int i = 0; i < ticks.size(); ++i) {
        f.now = ticks.at(i);
        f.link.onTimerCheckPackets();
        if (expected.at(i) > f.peer.requests().size())
            QVERIFY(f.peer.waitForRequests(expected.at(i)));
        // Without resends, a short wait gives a wrongly resent datagram time to arrive before the
        // count.
        QTest::qWait(resent ? 0 : 10);
        QCOMPARE(f.peer.requests().size(), expected.at(i));
        QCOMPARE(f.link.pendingCount(), 1);
    }
    // Each resend repeats the first datagram byte for byte, packet number included.
    for (const ClassifierRequest& request : f.peer.requests())
        QCOMPARE(request.bytes, first);

    // Only an answer ends it.
    f.peer.answerAccept();
    // A -100 reply to packet 1 clears the entry, even for chat reset, and emits the accept once.
    QVERIFY(f.peer.sendToLink(ClassifierPeer::reply(1, {}, -100)));
    QTRY_COMPARE(f.link.pendingCount(), 0);
    QCOMPARE(f.ok.size(), 1);
}

void TestDataNetworkWorker::checkTimerRunsAfterBind()
{
    Fixture f;
    QVERIFY(f.start());
    StimulusEpoch epoch;
    f.link.SendEegBlock(nullptr, &epoch);
    QCOMPARE(f.link.pendingCount(), 1);
    // No manual check here: the timer Bind started must notice the clock jump and drop the block
    // within one second of real time.
    f.now = 5000;
    QTRY_COMPARE_WITH_TIMEOUT(f.link.pendingCount(), 0, 1000);
}

void TestDataNetworkWorker::serverClientGivenSendsNothingOverUdp()
{
    Fixture f;
    QVERIFY(f.start());
    HttpRoad http;
    QVERIFY(http.start());
    QSignalSpy httpCells(&http.service, &WebService::newClassificationData);
    StimulusEpoch epoch;
    epoch.stimulusIds = {1, 2};
    epoch.packetType = {{3, 0}};
    epoch.rows << SampleRow{{-0.0000125, 0, 0, 0, 0, 0, 0, 1.0, 5.0, 6.0}};
    f.link.SendEegBlock(&http.service, &epoch);
    f.link.SendControlPacket(&http.service, 10);
    // With a WebService given, nothing goes over UDP and nothing waits, yet numbers 1 and 2 are
    // used, so the UDP packet below is number 3.
    QCOMPARE(f.link.pendingCount(), 0);

    f.link.SendControlPacket(nullptr, 0);
    QVERIFY(f.peer.waitForRequests(1));
    QTest::qWait(20);
    QCOMPARE(f.peer.requests().size(), 1);
    QCOMPARE(f.peer.requests().at(0).packetNumber, quint32(3));

    // The server client posts the very bytes the datagrams would have carried.
    QCOMPARE(http.service.queuedJobs(),
             (QList<WebService::RequestType>{WebService::JobClassification, WebService::JobClassification}));
    // Each tickAndWait runs one queued job against the HTTP classifier peer, which answers the
    // block with cell 2 and the later post with an accept.
    http.classifier.answerCell(2);
    ServerFixture::tickAndWait(http.service);
    http.classifier.answerAccepted();
    f.link.SendControlPacket(&http.service, 10);
    ServerFixture::tickAndWait(http.service);
    ServerFixture::tickAndWait(http.service);
    const QList<HttpClassifierRequest> posted = http.classifier.requests();
    QCOMPARE(posted.size(), 2);
    // The block's row: -0.0000125 gives f4 ff ff ff, six zero samples follow, then 1.0 as 40 42 0f
    // 00; columns 8 and 9 (5.0 and 6.0) are not sent.
    QCOMPARE(posted.at(0).data, hex("01 00 00 00  01 00 02 00") + noIds(2) + hex("03 00")
                                    + hex("f4 ff ff ff") + QByteArray(24, '\0') + hex("40 42 0f 00"));
    // The chosen cell dropped the control packet that still waited; the next one went out.
    QCOMPARE(posted.at(1).data, hex("04 00 00 00") + noIds(0) + hex("2c 01") + QByteArray(320, '\0'));
    QCOMPARE(httpCells.size(), 1);
    QCOMPARE(httpCells.at(0).at(0).value<IntMap>(), (IntMap{{2, 2}}));
    // The results arrive on the service's signal only, none on the link's.
    QCOMPARE(f.signalCount(), 0);
}

void TestDataNetworkWorker::pendingListIsBounded()
{
    Fixture f;
    QVERIFY(f.start());
    // Twenty more than the bound: the twenty oldest, numbers 1 to 20, are dropped and the rest
    // stay.
    const int sent = DataNetworkWorker::MaxPendingPackets + 20;
    for (int i = 0; i < sent; ++i)
        f.link.SendControlPacket(nullptr, 0);
    QCOMPARE(f.link.pendingCount(), DataNetworkWorker::MaxPendingPackets);
    QVERIFY(f.peer.waitForRequests(1));

    // The oldest were forgotten; the newest still wait.
    QVERIFY(f.peer.sendToLink(ClassifierPeer::reply(1, {1}, 1)));
    QVERIFY(f.peer.sendToLink(ClassifierPeer::reply(20, {20}, 1)));
    QVERIFY(f.peer.sendToLink(ClassifierPeer::reply(21, {21}, 1)));
    QVERIFY(f.peer.sendToLink(ClassifierPeer::reply(quint32(sent), {99}, 1)));
    // Replies 1 and 20 hit dropped entries; 21 and the last number, sent, are still pending and
    // give the two cells.
    QTRY_COMPARE(f.cells.size(), 2);
    QCOMPARE(f.cell(0), (IntMap{{21, 1}}));
    QCOMPARE(f.cell(1), (IntMap{{99, 1}}));
    QCOMPARE(f.link.pendingCount(), DataNetworkWorker::MaxPendingPackets - 2);
}

void TestDataNetworkWorker::unreachableClassifierLeavesLinkWorking()
{
    // A port bound and then released by the probe, so nothing listens on it when the link sends.
    quint16 closedPort = 0;
    {
        QUdpSocket probe;
        QVERIFY(probe.bind(QHostAddress(QHostAddress::LocalHost), 0));
        closedPort = probe.localPort();
    }
    DataNetworkWorker link(nullptr, 0);
    QSignalSpy cells(&link, &DataNetworkWorker::newClassificationData);
    QVERIFY(link.Bind(QStringLiteral("127.0.0.1"), closedPort, QStringLiteral("127.0.0.1"), 0));
    for (int i = 0; i < 5; ++i)
        link.SendControlPacket(nullptr, 1);
    // Gives the five datagrams to the closed port time to go out and fail before the reply
    // arrives.
    QTest::qWait(50);

    QVERIFY(ClassifierPeer::sendFrom(QHostAddress(QHostAddress::LocalHost), ClassifierPeer::reply(5, {2}, 3),
                                     QHostAddress(QHostAddress::LocalHost), link.mainPort()));
    QVERIFY(cells.wait(5000));
    QCOMPARE(cells.at(0).at(0).value<IntMap>(), (IntMap{{2, 3}}));
    // The link still reads a reply after the failed sends, and answering packet 5 leaves the other
    // four pending.
    QCOMPARE(link.pendingCount(), 4);
}

void TestDataNetworkWorker::bindReportsBusyPorts()
{
    QUdpSocket busy;
    QVERIFY(busy.bind(QHostAddress(QHostAddress::LocalHost), 0));
    const int busyPort = busy.localPort();

    {
        DataNetworkWorker link(nullptr, 0);
        // Bind's last argument is the local main port and the constructor's second the manage
        // port: with the main port busy, Bind fails, mainPort stays 0 and the manage socket still
        // binds; the next block swaps which one is busy.
        QVERIFY(!link.Bind(QStringLiteral("127.0.0.1"), 8090, QStringLiteral("127.0.0.1"), busyPort));
        QCOMPARE(link.mainPort(), quint16(0));
        QVERIFY(link.managePort() != 0);
    }
    {
        DataNetworkWorker link(nullptr, quint16(busyPort));
        QVERIFY(!link.Bind(QStringLiteral("127.0.0.1"), 8090, QStringLiteral("127.0.0.1"), 0));
        QVERIFY(link.mainPort() != 0);
        QCOMPARE(link.managePort(), quint16(0));
    }
    {
        DataNetworkWorker link(nullptr, 0);
        // With both local ports 0, free ones are taken and Bind succeeds; 8090 is only the
        // destination.
        QVERIFY(link.Bind(QStringLiteral("127.0.0.1"), 8090, QStringLiteral("127.0.0.1"), 0));
    }
}

void TestDataNetworkWorker::localAddressesAreIpv4()
{
    const QStringList addresses = DataNetworkWorker::GetLocalAddresses();
    // Loopback must be listed, and every listed address must parse as IPv4.
    QVERIFY(addresses.contains(QStringLiteral("127.0.0.1")));
    for (const QString& address : addresses)
        QCOMPARE(QHostAddress(address).protocol(), QAbstractSocket::IPv4Protocol);
}

QTEST_GUILESS_MAIN(TestDataNetworkWorker)
#include "tst_datanetworkworker.moc"

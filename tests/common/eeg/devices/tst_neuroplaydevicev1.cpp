/*
 * Drives a NeuroPlayDeviceV1 through the VexoEegDevice facade against a NeuroPlayServicePeer,
 * which plays scripted HTTP replies on a local port. The tests check the exact requests, the
 * emitted sample maps and the BDF recording. Each test builds a Fixture and calls start(), which
 * sends the info, states and last-state requests before any /getdata. It then polls with
 * UpdateData the way a 10 ms timer would. Replies are set per path with setReply, and the peer
 * logs every request, so tests count requests to see that a reply has been dealt with. Sample maps
 * use keys 1 to 8 for channels and 10 for the block's time.
 */
#include "common/eeg/EegDeviceFactory.h"
#include "common/eeg/VexoEegDevice.h"
#include "common/eeg/devices/NeuroPlayDeviceV1.h"
#include "support/IndependentEdfReader.h"
#include "support/NeuroPlayServicePeer.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>

namespace {

using Reply = NeuroPlayServicePeer::Reply;

// Each request is compared byte for byte with these, so any change to the device's request line or
// header order breaks the start and data tests.
const QByteArray InfoBytes = "GET /getinfo HTTP/1.1\nHost: 127.0.0.1:336\nConnection: keep-alive\n"
                             "Accept: application/json, text/j\n";
const QByteArray StatesBytes = "GET /getstates HTTP/1.1\nHost: 127.0.0.1:336\nConnection: keep-alive\n"
                               "Accept: application/json, text/j\n";
const QByteArray LastStateBytes = "GET /getlaststate HTTP/1.1\nHost: 127.0.0.1:336\nConnection: keep-alive\n"
                                  "Accept: application/json, text/j\n";
const QByteArray DataBytes = "GET /getdata HTTP/1.1\nHost: 127.0.0.1:336\nConnection: keep-alive\n"
                             "Accept: application/json, text/j\n";

// The "samples" field is always 3 whatever "data" holds; the expected maps below follow the "d"
// arrays, not this field.
QByteArray body(const QJsonArray& data, bool result = true)
{
    return QJsonDocument(QJsonObject{{"result", result}, {"samples", 3}, {"data", data}}).toJson();
}

// Sample i of channel c holds c * 10 + i, so channels(8, 2) gives channel 3 the values 30 and 31.
QJsonArray channels(int count, int samples)
{
    QJsonArray lists;
    for (int c = 0; c < count; ++c) {
        QJsonArray values;
        for (int i = 0; i < samples; ++i)
            values.append(c * 10 + i);
        lists.append(values);
    }
    return lists;
}

// A device of type 9 behind a facade, as a program uses it, wired to a service peer on a
// port of the test's own; the test polls as the programs' 10 ms timer would.
struct Fixture
{
    // Declared before the facade, so it is built first and its port exists when the creator below
    // captures it.
    NeuroPlayServicePeer peer;
    VexoEegDevice facade;
    NeuroPlayDeviceV1* device = nullptr;
    // Argument 0 of each emission is the device type and argument 1 the sample maps, which
    // samples() casts back out.
    QSignalSpy data{&facade, QOverload<VEXO_EEG_DEVICES, VEXO_EEG_DATA_LIST>::of(&VexoEegDevice::OnUpdateData)};
    QSignalSpy started{&facade, &VexoEegDevice::OnStarted};

    Fixture()
    {
        peer.start();
        const quint16 port = peer.port();
        // The creator is swapped in only for this CreateDevice call, so the device gets the peer's
        // port, and is cleared again so later fixtures start from the factory's own creator.
        EegDeviceFactory::SetCreator(EegDeviceType::NeuroPlayV1, [this, port](VexoEegDevice* owner) -> BaseEegDevice* {
            device = new NeuroPlayDeviceV1(owner, port);
            return device;
        });
        facade.CreateDevice(EegDeviceType::NeuroPlayV1);
        EegDeviceFactory::SetCreator(EegDeviceType::NeuroPlayV1, {});
    }

    bool start() { return facade.Start(QStringLiteral("127.0.0.1")); }

    // done is checked before each poll, so a condition that already holds returns true with no
    // poll; qWait lets the device's socket events run between polls.
    bool pollUntil(const std::function<bool()>& done, int ms = 8000)
    {
        QElapsedTimer timer;
        timer.start();
        while (!done()) {
            if (timer.elapsed() > ms)
                return false;
            facade.UpdateData();
            QTest::qWait(10);
        }
        return true;
    }

    VEXO_EEG_DATA_LIST samples(int emission) const
    {
        return qvariant_cast<VEXO_EEG_DATA_LIST>(data.at(emission).at(1));
    }
};

} // namespace

// Registers Reply with the meta-type system so it can serve as a QTest data column.
Q_DECLARE_METATYPE(NeuroPlayServicePeer::Reply)

class TestNeuroPlayDeviceV1 : public QObject
{
    Q_OBJECT

private slots:
    void startSendsTheThreeRequestsExactly()
    {
        Fixture f;
        QVERIFY(f.start());
        QCOMPARE(f.started.count(), 1);
        QVERIFY(f.facade.IsActive());
        QCOMPARE(f.peer.requests(), (QList<QByteArray>{InfoBytes, StatesBytes, LastStateBytes}));
        // A second Start on a connected device returns false and sends no further requests.
        QVERIFY(!f.facade.Start(QStringLiteral("127.0.0.1"))); // already connected
    }

    void startFailsWhenARequestFails_data()
    {
        QTest::addColumn<bool>("serviceUp");
        QTest::addColumn<QByteArray>("failingPath");
        QTest::newRow("service gone") << false << QByteArray();
        QTest::newRow("first closed unanswered") << true << QByteArray("/getinfo");
        QTest::newRow("second closed unanswered") << true << QByteArray("/getstates");
        QTest::newRow("last closed unanswered") << true << QByteArray("/getlaststate");
    }

    void startFailsWhenARequestFails()
    {
        QFETCH(bool, serviceUp);
        QFETCH(QByteArray, failingPath);
        Fixture f;
        if (!serviceUp)
            f.peer.stop();
        else
            f.peer.setReply(failingPath, Reply{{}, 0, true});
        QVERIFY(!f.start());
        QVERIFY(!f.facade.IsActive());
        QCOMPARE(f.started.count(), 0);
        // All three go out even when one fails.
        QCOMPARE(f.peer.requests().size(), serviceUp ? 3 : 0);
        // Not connected: polls ask the service nothing.
        for (int i = 0; i < 5; ++i)
            f.facade.UpdateData();
        // The wait gives any request the polls might have sent time to reach the peer before it is
        // counted.
        QTest::qWait(50);
        QCOMPARE(f.peer.requestCount("/getdata"), 0);
    }

    void dataReplyGivesOneEmissionPerBlock()
    {
        Fixture f;
        // Two blocks of 25 samples, with block b stamped 500 + b, as checked at key 10 below.
        f.peer.setReply("/getdata", NeuroPlayServicePeer::HttpReply(NeuroPlayServicePeer::DataBody(2, 25, 500)));
        QVERIFY(f.start());
        QVERIFY(f.pollUntil([&] { return f.data.count() >= 2; }));
        // Index 3 is the first request after the three that start() sends.
        QCOMPARE(f.peer.requests().at(3), DataBytes);
        for (int b = 0; b < 2; ++b) {
            // 9 is the device type the facade reports in every emission of this device.
            QCOMPARE(f.data.at(b).at(0).toInt(), 9);
            const VEXO_EEG_DATA_LIST maps = f.samples(b);
            QCOMPARE(maps.size(), 25);
            for (int i = 0; i < maps.size(); ++i) {
                QCOMPARE(maps[i].keys(), (QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 10}));
                for (int c = 0; c < 8; ++c)
                    QCOMPARE(maps[i].value(c + 1), NeuroPlayServicePeer::Value(b, c, i));
                QCOMPARE(maps[i].value(10), 500.0 + b);
            }
        }

        // Stopped, the device asks the service nothing more.
        f.facade.Stop();
        QVERIFY(!f.facade.IsActive());
        // Lets a reply already in flight finish before the count is taken, so only polls after
        // Stop are measured.
        QTest::qWait(100);
        const int asked = f.peer.requestCount("/getdata");
        for (int i = 0; i < 10; ++i) {
            f.facade.UpdateData();
            QTest::qWait(5);
        }
        QCOMPARE(f.peer.requestCount("/getdata"), asked);
    }

    void silentServiceIsAskedAgainAfterFiveSeconds()
    {
        Fixture f;
        // A length of 0 frames nothing: only the end of the connection or the time-out ends it.
        f.peer.setReply("/getdata", NeuroPlayServicePeer::HttpReply(NeuroPlayServicePeer::DataBody(1, 5), 0));
        QVERIFY(f.start());
        QElapsedTimer timer;
        timer.start();
        // The first /getdata goes out at once; the second must wait for the silent reply's
        // time-out.
        QVERIFY(f.pollUntil([&] { return f.peer.requestCount("/getdata") >= 1; }));
        QVERIFY(f.pollUntil([&] { return f.peer.requestCount("/getdata") >= 2; }, 9000));
        // Timed from start(), so the second request goes out no earlier than 5 s in.
        QVERIFY2(timer.elapsed() >= 5000, qPrintable(QString::number(timer.elapsed())));
        QCOMPARE(f.data.count(), 0);
    }

    void blocksAreReadAsFarAsTheyGo_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<VEXO_EEG_DATA_LIST>("expected");

        QTest::newRow("ten channel arrays: the first eight")
            << body({QJsonObject{{"t", 7}, {"d", channels(10, 1)}}})
            << VEXO_EEG_DATA_LIST{{{1, 0}, {2, 10}, {3, 20}, {4, 30}, {5, 40}, {6, 50}, {7, 60}, {8, 70}, {10, 7}}};
        // Channels 3, 5 and 6 are spoiled: one value too few, not an array at all, and a string
        // before the numbers.
        QJsonArray shortLists = channels(8, 2);
        shortLists[3] = QJsonArray{31};
        shortLists[5] = "not a list";
        shortLists[6] = QJsonArray{"x", 61, 62};
        // Each missing or unreadable value gives 0; channel 6 (key 7) still yields 61 then 62
        // after its leading string.
        QTest::newRow("short channels give 0")
            << body({QJsonObject{{"t", 1}, {"d", shortLists}}})
            << VEXO_EEG_DATA_LIST{
                   {{1, 0}, {2, 10}, {3, 20}, {4, 31}, {5, 40}, {6, 0}, {7, 61}, {8, 70}, {10, 1}},
                   {{1, 1}, {2, 11}, {3, 21}, {4, 0}, {5, 41}, {6, 0}, {7, 62}, {8, 71}, {10, 1}}};
        // Only the second block, whose t is a number, gives a map.
        QTest::newRow("a string t skips its block")
            << body({QJsonObject{{"t", "5"}, {"d", channels(8, 1)}}, QJsonObject{{"t", 6}, {"d", channels(8, 1)}}})
            << VEXO_EEG_DATA_LIST{{{1, 0}, {2, 10}, {3, 20}, {4, 30}, {5, 40}, {6, 50}, {7, 60}, {8, 70}, {10, 6}}};
        // 3.9 becomes 3, -4 becomes 0, and 1e300 is held at 2^64 - 1, the largest unsigned 64-bit
        // value.
        QTest::newRow("t truncated, a negative t is 0")
            << body({QJsonObject{{"t", 3.9}, {"d", channels(1, 1)}}, QJsonObject{{"t", -4}, {"d", channels(1, 1)}},
                     QJsonObject{{"t", 1e300}, {"d", channels(1, 1)}}})
            << VEXO_EEG_DATA_LIST{{{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0}, {8, 0}, {10, 3}},
                                        {{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0}, {8, 0}, {10, 0}},
                                        {{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0}, {8, 0}, {10, 18446744073709551615.0}}};
    }

    void blocksAreReadAsFarAsTheyGo()
    {
        QFETCH(QByteArray, reply);
        QFETCH(VEXO_EEG_DATA_LIST, expected);
        Fixture f;
        f.peer.setReply("/getdata", NeuroPlayServicePeer::HttpReply(reply));
        QVERIFY(f.start());
        // A second /getdata means the first reply has been fully handled, so all its emissions are
        // in the spy.
        QVERIFY(f.pollUntil([&] { return f.peer.requestCount("/getdata") >= 2; }));
        QVERIFY(f.data.count() >= 1);
        VEXO_EEG_DATA_LIST first;
        // One reply's emissions, one per usable block.
        for (int i = 0; i < f.data.count() && first.size() < expected.size(); ++i)
            first += f.samples(i);
        QCOMPARE(first, expected);
    }

    void unusableRepliesYieldNothing_data()
    {
        QTest::addColumn<Reply>("reply");
        const QByteArray good = NeuroPlayServicePeer::DataBody(1, 5);
        const QByteArray goodReply = NeuroPlayServicePeer::HttpReply(good);
        // whole wraps raw bytes as one piece that closes or not; reply puts a body under a normal
        // head and keeps the connection open.
        auto whole = [](const QByteArray& bytes, bool close) { return Reply{{bytes}, 0, close}; };
        auto reply = [&](const QByteArray& body) { return whole(NeuroPlayServicePeer::HttpReply(body), false); };

        QTest::newRow("result false") << reply(body({QJsonObject{{"t", 1}, {"d", channels(8, 3)}}}, false));
        QTest::newRow("malformed JSON") << reply(good.left(good.size() - 3));
        QTest::newRow("array at the root") << reply("[1, 2, 3]");
        QTest::newRow("empty object") << reply("{}");
        QTest::newRow("samples missing") << reply(R"({"result": true, "data": [{"t": 1, "d": [[1]]}]})");
        QTest::newRow("result a string") << reply(R"({"result": "true", "samples": 1, "data": [{"t": 1, "d": [[1]]}]})");
        QTest::newRow("data an object") << reply(R"({"result": true, "samples": 1, "data": {"t": 1, "d": [[1]]}})");
        // The length is given because the bytes hold a NUL that would end a plain C string.
        QTest::newRow("binary body") << reply(QByteArray("\x00\xff\xfe{\"result\"", 12));
        QTest::newRow("closed unanswered") << Reply{{}, 0, true};
        QTest::newRow("cut short by the close") << whole(goodReply.left(goodReply.size() - 10), true);
        QTest::newRow("head only, then closed") << whole(goodReply.left(goodReply.indexOf("\r\n\r\n") + 4), true);
        // A declared length 50 bytes past the body can only end with the close, which leaves the
        // body short.
        QTest::newRow("length larger than the body") << whole(NeuroPlayServicePeer::HttpReply(good, good.size() + 50), true);
        QTest::newRow("length 0") << whole(NeuroPlayServicePeer::HttpReply(good, 0), true);
        QTest::newRow("negative length") << whole(NeuroPlayServicePeer::HttpReply(good, -5), true);
        // 2^40 bytes as Content-Length, far beyond anything the peer sends.
        QTest::newRow("length beyond any reply") << whole(NeuroPlayServicePeer::HttpReply(good, 1LL << 40), true);
        QTest::newRow("length not a number") << whole("HTTP/1.1 200 OK\r\nContent-Length: x1\r\n\r\n" + good, true);
        QTest::newRow("no length") << whole("HTTP/1.1 200 OK\r\n\r\n" + good, true);
        // The head never ends in a blank line, so the body is never found.
        QTest::newRow("no head end") << whole("HTTP/1.1 200 OK\r\nContent-Length: 3\r\n" + good, true);
    }

    void unusableRepliesYieldNothing()
    {
        QFETCH(Reply, reply);
        Fixture f;
        f.peer.setReply("/getdata", reply);
        QVERIFY(f.start());
        // The next request goes out only once the previous reply was dealt with.
        QVERIFY(f.pollUntil([&] { return f.peer.requestCount("/getdata") >= 3; }));
        QCOMPARE(f.data.count(), 0);
        QVERIFY(f.facade.IsActive());

        // A good reply after the bad ones must still give data, so no bad reply has left the
        // device stuck or inactive.
        f.peer.setReply("/getdata", NeuroPlayServicePeer::HttpReply(NeuroPlayServicePeer::DataBody(1, 5)));
        QVERIFY(f.pollUntil([&] { return f.data.count() >= 1; }));
        // DataBody(1, 5) holds one block of five samples.
        QCOMPARE(f.samples(0).size(), 5);
    }

    void replyInPiecesIsTakenWhole()
    {
        Fixture f;
        const QByteArray whole = NeuroPlayServicePeer::HttpReply(NeuroPlayServicePeer::DataBody(2, 25, 40));
        // Offset just past the blank line that ends the HTTP head.
        const int head = whole.indexOf("\r\n\r\n") + 4;
        Reply pieces;
        pieces.pauseMs = 40;
        // The cuts fall inside the head, at its end, and at body offsets 100 and 400, with 40 ms
        // between pieces; the maps must match the whole reply.
        pieces.pieces = {whole.left(20), whole.mid(20, head - 20), whole.mid(head, 100), whole.mid(head + 100, 300),
                         whole.mid(head + 400)};
        f.peer.setReply("/getdata", pieces);
        QVERIFY(f.start());
        QVERIFY(f.pollUntil([&] { return f.data.count() >= 2; }));
        for (int b = 0; b < 2; ++b) {
            const VEXO_EEG_DATA_LIST maps = f.samples(b);
            QCOMPARE(maps.size(), 25);
            // Key 8 is channel index 7, so the last sample of each block is checked against
            // Value(b, 7, 24).
            QCOMPARE(maps.last().value(8), NeuroPlayServicePeer::Value(b, 7, 24));
            QCOMPARE(maps.last().value(10), 40.0 + b);
        }
    }

    void recordingKeepsLowBitsOfTheTimeAndPadsTheLastRecord()
    {
        QTemporaryDir dir;
        Fixture f;
        // The map keeps the full time, while the BDF timestamp signal holds only 16777217 mod 2^24
        // = 1.
        const double t = 16777217; // 2^24 + 1
        f.peer.setReply("/getdata", NeuroPlayServicePeer::HttpReply(NeuroPlayServicePeer::DataBody(1, 130, t)));
        QVERIFY(f.start());
        const QString path = dir.filePath("rec.bdf");
        // Recording starts before the first data poll, so the first reply's 130 samples all go to
        // the file.
        QVERIFY(f.facade.StartRecord(path, "patient"));
        QVERIFY(f.pollUntil([&] { return f.data.count() >= 1; }));
        f.facade.StopRecord();
        QCOMPARE(f.samples(0).first().value(10), t);

        IndependentEdfReader reader;
        QVERIFY2(reader.Read(path), qPrintable(reader.Error()));
        QVERIFY(reader.IsBdf());
        // 130 samples fill one 125-sample record and five of a second, which is padded out to 125
        // with zeros.
        QCOMPARE(reader.RecordCount(), 2LL);
        QCOMPARE(reader.Recording().trimmed(), QString("Corvantish EEG NeuroPlay record"));
        const auto& signals_ = reader.Signals();
        // Nine data signals plus the EDF annotation signal.
        QCOMPARE(signals_.size(), 10);
        const QStringList labels{"O1", "P3", "C3", "F3", "F4", "C4", "P4", "O2", "Timestamp"};
        for (int s = 0; s < 9; ++s) {
            QCOMPARE(signals_[s].label, labels[s]);
            QCOMPARE(signals_[s].samplesPerRecord, 125);
            // Two records of 125 samples each give 250 digital values per signal.
            QCOMPARE(signals_[s].digital.size(), 250);
        }
        QCOMPARE(signals_[9].label, QString("EDF Annotations"));
        for (int i = 0; i < 250; ++i) {
            const bool written = i < 130;
            QCOMPARE(signals_[8].digital[i], written ? 1 : 0);
            // The service's microvolts, fractions included, to within a tenth of a microvolt.
            const double injected = written ? NeuroPlayServicePeer::Value(0, 7, i) : 0.0;
            QVERIFY2(qAbs(signals_[7].physical[i] - injected) <= 0.1, qPrintable(QString::number(signals_[7].physical[i])));
        }
    }

    void pollsNeverHoldUpTheTimer_data()
    {
        QTest::addColumn<bool>("serviceGone");
        QTest::newRow("service gone") << true;
        QTest::newRow("service silent") << false;
    }

    void pollsNeverHoldUpTheTimer()
    {
        QFETCH(bool, serviceGone);
        Fixture f;
        QVERIFY(f.start());
        if (serviceGone)
            f.peer.stop();
        else
            f.peer.setReply("/getdata", Reply{{QByteArray()}, 0, false}); // takes the request, never answers

        QTimer timer;
        timer.setInterval(10);
        int ticks = 0;
        qint64 longest = 0;
        // Each tick times its own UpdateData call, so a blocking connect or read would show up as
        // a long poll.
        QObject::connect(&timer, &QTimer::timeout, [&] {
            QElapsedTimer poll;
            poll.start();
            f.facade.UpdateData();
            longest = qMax(longest, poll.elapsed());
            ++ticks;
        });
        QElapsedTimer span;
        span.start();
        timer.start();
        QTRY_VERIFY_WITH_TIMEOUT(span.elapsed() >= 1000, 3000);
        timer.stop();
        // No single poll may take 200 ms, whether the service is gone or silent.
        QVERIFY2(longest < 200, qPrintable(QString::number(longest)));
        // A 10 ms timer over 1 s should fire about 100 times; 25 leaves room for slow machines but
        // fails if polls stall the event loop.
        QVERIFY2(ticks >= 25, qPrintable(QString::number(ticks)));
        if (!serviceGone)
            QCOMPARE(f.peer.requestCount("/getdata"), 1); // one request in flight at a time
    }
};

QTEST_GUILESS_MAIN(TestNeuroPlayDeviceV1)
#include "tst_neuroplaydevicev1.moc"

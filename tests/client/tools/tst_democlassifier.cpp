/*
 * Tests the demo classifier service by driving the client's DataNetworkWorker against it over
 * loopback UDP. Road pairs a listening DemoClassifier with a bound link and sends reset and epoch
 * packets. It counts the packets it sends and waits until the acknowledgements plus chosen cells
 * match that count. Signal spies on acceptance, chosen cells and the classifier's per-answer lines
 * give each test its figures. The last test starts the built program as a separate process and
 * talks to it through the port it writes to a file.
 */
#include "client/tools/DemoClassifier.h"
#include "common/services/DataNetworkWorker.h"
#include "common/services/StimulusEpoch.h"
#include "support/ClassifierPeer.h"
#include "support/TempWorkDir.h"

#include <QFile>
#include <QNetworkDatagram>
#include <QProcess>
#include <QSignalSpy>
#include <QtTest>

using IntMap = QMap<int, int>;

namespace {

// A single-cell order over four cells, each once a round, with two flashes of no cell (the
// empty places of a matrix) between them.
const QList<QList<int>> Rounds = {{0}, {}, {1}, {2}, {}, {3}};

// The client's classifier link on free loopback ports, talking to a demo classifier.
struct Road
{
    // chooseEvery goes straight to the classifier; the data rows show that 0 means no cell is ever
    // chosen.
    explicit Road(int chooseEvery)
        : classifier(chooseEvery)
    {
    }

    // Port 0 lets the classifier take any free port, and the link is bound toward whatever port it
    // got. The && means the link is not bound when listening fails.
    bool start(quint16 port = 0)
    {
        return classifier.listen(port)
               && link.Bind(QStringLiteral("127.0.0.1"), classifier.port(), QStringLiteral("127.0.0.1"), 0);
    }

    // An empty ids list stands for a flash of no cell. Each call adds one to `sent`, because every
    // epoch draws exactly one answer.
    void flash(const QList<int>& ids, int rows = 4)
    {
        StimulusEpoch epoch;
        epoch.stimulusIds = ids;
        for (int i = 0; i < rows; ++i)
            epoch.rows.append(SampleRow{});
        link.SendEegBlock(nullptr, &epoch);
        ++sent;
    }

    // Sends the rounds' groups, one epoch each, and waits for every answer.
    bool flashRounds(int rounds)
    {
        // For two rounds this sends 2 × 6 = 12 epochs before waiting once for all of their
        // answers.
        for (int r = 0; r < rounds; ++r) {
            for (const QList<int>& group : Rounds)
                flash(group);
        }
        return waitForAnswers();
    }

    bool reset()
    {
        // The 2000 is the reset's row count, which the classifier's log line repeats as "reset
        // (2000 rows)". Like an epoch, the reset gets one answer, so it is counted in `sent`.
        link.SendControlPacket(nullptr, 2000);
        ++sent;
        return waitForAnswers();
    }

    // Each packet is answered either by an acknowledgement or by a chosen cell, never both, so
    // their sum reaching `sent` means all answers are in. This returns false after 5 seconds.
    bool waitForAnswers() { return QTest::qWaitFor([this] { return answers() >= sent; }, 5000); }
    int answers() const { return ok.size() + cells.size(); }
    // Takes the first argument of the index-th newClassificationData emission. This works only
    // because initTestCase registered the map type.
    IntMap cell(int index) const { return cells.at(index).at(0).value<IntMap>(); }

    DemoClassifier classifier;
    DataNetworkWorker link{nullptr, 0};
    QSignalSpy ok{&link, &DataNetworkWorker::classificatonOk};
    QSignalSpy cells{&link, &DataNetworkWorker::newClassificationData};
    QSignalSpy lines{&classifier, &DemoClassifier::answered};
    int sent = 0;
};

} // namespace

// The demo classification service of the run command, against the client's classifier link.
class TestDemoClassifier : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void resetAndEpochsAreAcknowledged();
    void choosesAFlashedCellAfterTheSetCycles_data();
    void choosesAFlashedCellAfterTheSetCycles();
    void rowsAndColumnsEndACycleEachHalfRound();
    void theChoiceIsDrawnAmongTheFlashedCells();
    void resetStartsTheCycleCountAfresh();
    void malformedDatagramsAreNotAnswered();
    void takenPortGivesAFreeOne();
    void programWritesItsPortAndALinePerAnswer();
};

void TestDemoClassifier::initTestCase()
{
    // Registered under this exact name so the spies can store the map argument of
    // newClassificationData and cell() can read it back.
    qRegisterMetaType<IntMap>("QMap<int,int>");
}

void TestDemoClassifier::resetAndEpochsAreAcknowledged()
{
    Road road(0);
    QVERIFY(road.start());
    QVERIFY(road.reset());
    QVERIFY(road.flashRounds(2));
    // One acknowledgement for the reset plus 2 × 6 for the epochs gives 13. With chooseEvery 0, no
    // cell comes back.
    QCOMPARE(road.ok.size(), 1 + 2 * Rounds.size());
    QCOMPARE(road.cells.size(), 0);
    // Every answer matched its packet.
    QCOMPARE(road.link.pendingCount(), 0);
    // The classifier emits one answered line per packet, acknowledged or chosen alike.
    QCOMPARE(road.lines.size(), road.sent);
    QVERIFY(road.lines.first().first().toString().contains(QStringLiteral("reset (2000 rows): accepted")));
}

void TestDemoClassifier::choosesAFlashedCellAfterTheSetCycles_data()
{
    QTest::addColumn<int>("every");
    QTest::addColumn<int>("rounds");
    QTest::addColumn<int>("choices");
    // A cycle is complete when its first cell comes again, so N cycles choose with the first
    // flash of the next round.
    QTest::newRow("every cycle") << 1 << 4 << 3;
    // With Rounds, cycles close at the first flashes of rounds 2, 3 and so on. Three rounds close
    // only two cycles, so no choice is made; a fourth round closes the third cycle and gives one
    // choice.
    QTest::newRow("every 3 cycles, 3 rounds") << 3 << 3 << 0;
    QTest::newRow("every 3 cycles, 4 rounds") << 3 << 4 << 1;
    QTest::newRow("every 8 cycles") << 8 << 9 << 1;
    // The count starts again after a choice, from the next flash on.
    QTest::newRow("every 8 cycles, 16 rounds") << 8 << 16 << 1;
    // After the choice at round 9's first flash, counting restarts from the next flash. So the
    // eighth new cycle closes within round 17 and not by the end of round 16.
    QTest::newRow("every 8 cycles, 17 rounds") << 8 << 17 << 2;
    QTest::newRow("never") << 0 << 20 << 0;
}

void TestDemoClassifier::choosesAFlashedCellAfterTheSetCycles()
{
    QFETCH(int, every);
    QFETCH(int, rounds);
    QFETCH(int, choices);
    Road road(every);
    QVERIFY(road.start());
    QVERIFY(road.reset());
    QVERIFY(road.flashRounds(rounds));
    QCOMPARE(road.cells.size(), choices);
    // A chosen cell takes the place of its packet's acknowledgement, so the acknowledgements fall
    // short of `sent` by exactly the number of choices.
    QCOMPARE(road.ok.size(), road.sent - choices);
    for (int i = 0; i < choices; ++i) {
        const IntMap chosen = road.cell(i);
        QCOMPARE(chosen.size(), 1);
        // The value names the cell, as the screens read it.
        QCOMPARE(chosen.firstKey(), chosen.first());
        // Only cells 0 to 3 appear in Rounds, so any choice must be one of them.
        QVERIFY(chosen.firstKey() >= 0 && chosen.firstKey() <= 3);
    }
}

void TestDemoClassifier::rowsAndColumnsEndACycleEachHalfRound()
{
    // A 2 × 3 matrix lights each cell in its row and again in its column: two cycles a round.
    const QList<QList<int>> round = {{0, 1, 2}, {3, 4, 5}, {0, 3}, {1, 4}, {2, 5}};
    Road road(2);
    QVERIFY(road.start());
    QVERIFY(road.reset());
    for (const QList<int>& group : round)
        road.flash(group);
    QVERIFY(road.waitForAnswers());
    // Cell 0 comes back in column {0, 3}, closing the first cycle. The second cycle is still open,
    // so with chooseEvery 2 there is no choice yet.
    QCOMPARE(road.cells.size(), 0);
    // Repeating the first row brings the second cycle's first cell back and completes two cycles,
    // so one cell is chosen.
    road.flash(round.first());
    QVERIFY(road.waitForAnswers());
    QCOMPARE(road.cells.size(), 1);
    QVERIFY(road.lines.last().first().toString().contains(QStringLiteral("after 2 cycles")));
}

void TestDemoClassifier::theChoiceIsDrawnAmongTheFlashedCells()
{
    Road road(1);
    QList<int> bounds;
    // The injected draw records each bound it is given and always returns the top index, bound -
    // 1, which makes the choice predictable.
    road.classifier.setRandom([&bounds](int bound) {
        bounds << bound;
        return bound - 1;
    });
    QVERIFY(road.start());
    QVERIFY(road.reset());
    // Cells 7 and 9 of a single-cell order, then 7 again ends the cycle.
    road.flash({7});
    road.flash({9});
    road.flash({7});
    QVERIFY(road.waitForAnswers());
    // Two distinct cells were flashed in the cycle, so there is one draw with bound 2. Its index 1
    // lands on cell 9.
    QCOMPARE(bounds, QList<int>{2});
    QCOMPARE(road.cells.size(), 1);
    QCOMPARE(road.cell(0), (IntMap{{9, 9}}));
    QVERIFY(road.lines.last().first().toString().contains(QStringLiteral("chose cell 9 after 1 cycles")));
}

void TestDemoClassifier::resetStartsTheCycleCountAfresh()
{
    Road road(3);
    QVERIFY(road.start());
    QVERIFY(road.reset());
    QVERIFY(road.flashRounds(3));
    // Flashing resumes: the cycles of before no longer count.
    QVERIFY(road.reset());
    QVERIFY(road.flashRounds(3));
    // The first three rounds closed two cycles, which would have made three with the first flash
    // here. The reset dropped them, so only two cycles count since it.
    QCOMPARE(road.cells.size(), 0);
    // This first flash of a new round closes the third cycle since the reset, giving the one
    // choice.
    road.flash(Rounds.first());
    QVERIFY(road.waitForAnswers());
    QCOMPARE(road.cells.size(), 1);
}

void TestDemoClassifier::malformedDatagramsAreNotAnswered()
{
    DemoClassifier classifier(1);
    QVERIFY(classifier.listen(0));
    QSignalSpy lines(&classifier, &DemoClassifier::answered);
    QUdpSocket client;
    QVERIFY(client.bind(QHostAddress(QHostAddress::LocalHost), 0));
    // The reset is built from the first 44 bytes of a reply numbered 5 plus two further bytes. The
    // list sends, in order, a 3-byte datagram, 45 zero bytes, the reset with 31 extra bytes, and
    // the reset alone.
    const QByteArray reset = ClassifierServiceProtocol::reply(5, {}, 0).left(44) + QByteArray("\x2c\x01", 2);
    const QList<QByteArray> datagrams = {QByteArray(3, '\x01'), QByteArray(45, '\0'),
                                         QByteArray(reset + QByteArray(31, '\0')), reset};
    for (const QByteArray& bytes : datagrams)
        QCOMPARE(client.writeDatagram(bytes, QHostAddress::LocalHost, classifier.port()), qint64(bytes.size()));
    // Every datagram gets a log line, answered or not. The short datagram and the padded reset are
    // named as not answered.
    QTRY_COMPARE(lines.size(), 4);
    QVERIFY(lines.at(0).first().toString().contains(QStringLiteral("not answered")));
    QVERIFY(lines.at(2).first().toString().contains(QStringLiteral("not answered")));
    // Only the well-formed reset is answered, with its own number; answers to the datagrams
    // before it would have come first.
    QTRY_VERIFY(client.hasPendingDatagrams());
    const QByteArray answer = client.receiveDatagram().data();
    // The answer carries the reset's own number 5 and the Accepted code.
    QCOMPARE(answer, ClassifierServiceProtocol::reply(5, {}, ClassifierServiceProtocol::Accepted));
    QVERIFY(!client.hasPendingDatagrams());
}

void TestDemoClassifier::takenPortGivesAFreeOne()
{
    // Held the way the client's link holds its ports.
    QUdpSocket holder;
    // Binding to port 0 takes a free port, which this socket keeps while the test runs.
    QVERIFY(holder.bind(QHostAddress(QHostAddress::LocalHost), 0));
    Road road(1);
    // The classifier is asked for the held port; start() still succeeds because it falls back to
    // another free, non-zero port.
    QVERIFY(road.start(holder.localPort()));
    QVERIFY(road.classifier.port() != holder.localPort());
    QVERIFY(road.classifier.port() != 0);
    QVERIFY(road.reset());
    QCOMPARE(road.ok.size(), 1);
    // The reset went to the classifier's real port, so nothing reached the socket holding the
    // asked-for one.
    QVERIFY(!holder.hasPendingDatagrams());
}

void TestDemoClassifier::programWritesItsPortAndALinePerAnswer()
{
    TempWorkDir dir;
    QUdpSocket holder;
    QVERIFY(holder.bind(QHostAddress(QHostAddress::LocalHost), 0));
    const QString portFile = dir.filePath(QStringLiteral("classifier.port"));

    QProcess program;
    // The built demo program is started on the held port, chooses after every cycle, and writes
    // the port it really got to portFile.
    program.start(QStringLiteral(SENNOVARA_DEMO_CLASSIFIER_EXE),
                  {QStringLiteral("--port"), QString::number(holder.localPort()), QStringLiteral("--choose-every"),
                   QStringLiteral("1"), QStringLiteral("--port-file"), portFile});
    QVERIFY(program.waitForStarted(10000));
    // The port file appearing is the only sign that the program is listening, so the test waits up
    // to 10 seconds for it.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(portFile), 10000);
    QFile file(portFile);
    QVERIFY(file.open(QIODevice::ReadOnly));
    bool ok = false;
    const int port = file.readAll().trimmed().toInt(&ok);
    QVERIFY(ok);
    QVERIFY(port > 0 && port != holder.localPort());

    DataNetworkWorker link(nullptr, 0);
    QSignalSpy cells(&link, &DataNetworkWorker::newClassificationData);
    QSignalSpy accepted(&link, &DataNetworkWorker::classificatonOk);
    QVERIFY(link.Bind(QStringLiteral("127.0.0.1"), port, QStringLiteral("127.0.0.1"), 0));
    // A 10-row reset, then cells 1, 2, 1: the second 1 closes one cycle. That gives three
    // acknowledgements and one chosen cell, four answers in all.
    link.SendControlPacket(nullptr, 10);
    for (const QList<int>& group : {QList<int>{1}, QList<int>{2}, QList<int>{1}}) {
        StimulusEpoch epoch;
        epoch.stimulusIds = group;
        epoch.rows.append(SampleRow{});
        link.SendEegBlock(nullptr, &epoch);
    }
    QTRY_COMPARE_WITH_TIMEOUT(accepted.size() + cells.size(), 4, 5000);
    QCOMPARE(cells.size(), 1);

    QByteArray output;
    // Output arrives in pieces, so it is gathered until five lines are in: the listening address,
    // then one line for each of the four answers.
    QTRY_VERIFY_WITH_TIMEOUT((output += program.readAllStandardOutput()).count('\n') >= 5, 5000);
    const QList<QByteArray> lines = output.trimmed().split('\n');
    QCOMPARE(lines.size(), 5);
    QVERIFY(lines.at(0).contains("127.0.0.1:" + QByteArray::number(port)));
    QVERIFY(lines.at(1).contains("reset"));
    QVERIFY(lines.at(4).contains("chose cell"));

    program.terminate();
    QVERIFY(program.waitForFinished(10000));
}

QTEST_GUILESS_MAIN(TestDemoClassifier)
#include "tst_democlassifier.moc"

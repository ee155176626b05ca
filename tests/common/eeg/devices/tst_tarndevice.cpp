#include "common/eeg/devices/TarnDevice.h"
#include "support/IndependentEdfReader.h"
#include "support/TarnDeviceHarness.h"
#include "support/TempWorkDir.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QtTest>

namespace {

constexpr int HeaderSize = 5888;

QByteArray recordCountField(const QByteArray& file)
{
    return file.mid(236, 8);
}

// A packet from the headset `gapMs` after the one before on the device's clock: the peer's next
// block, with `lost` blocks made and lost before it and its counter moved by `jump`, or the last
// packet once more.
struct Arrival
{
    int gapMs = 0;
    int lost = 0;
    int jump = 0;
    bool resent = false;
};

Arrival after(int ms, int lost = 0, int jump = 0)
{
    return {ms, lost, jump, false};
}

Arrival resentAfter(int ms)
{
    return {ms, 0, 0, true};
}

// A harness whose device times every read by a clock the test moves by hand.
class ClockedHarness : public TarnDeviceHarness
{
public:
    ClockedHarness()
    {
        device->SetClock([this] { return now; });
    }

    // Moves the clock on, sends, and polls until the device has taken the packet in.
    bool arrive(const Arrival& arrival)
    {
        now += arrival.gapMs;
        if (arrival.resent) {
            // A repeat of the last block is handed on to no one, only logged.
            const int lines = logLines("data counter:").size();
            peer.resendLastPacket();
            return pollUntil([&] { return logLines("data counter:").size() > lines; });
        }
        peer.loseNextBlocks(arrival.lost);
        peer.jumpNextCounter(arrival.jump);
        peer.sendBlocks(arrival.lost + 1);
        const double time = TarnHeadsetPeer::BlockTime(peer.blocksSent() - 1);
        return pollUntil([&] { return data.count() > 0 && samples(data.count() - 1).first().value(10) == time; });
    }

    qint64 now = 0;
};

} // namespace

Q_DECLARE_METATYPE(TarnHeadsetPeer::Burst)
Q_DECLARE_METATYPE(QVector<Arrival>)

class TestTarnDevice : public QObject
{
    Q_OBJECT

private slots:
    void commandsGoOutExactly()
    {
        TarnDeviceHarness h;
        QVERIFY(h.start());
        QCOMPARE(h.started.count(), 1);
        QTRY_COMPARE(h.peer.received(), QByteArray("start -protect eeg.rate 500\r\n"));
        h.device->Synchronize();
        h.facade.SetSampleRate(300); // not a rate of the headset: nothing is sent
        h.facade.SetSampleRate(250);
        QTRY_VERIFY(h.peer.received().endsWith("250\r\n"));
        // Bytes left unread when the socket closes would make it reset the connection.
        QVERIFY(h.awaitHeader());
        h.facade.Stop();
        QTRY_COMPARE(h.peer.received(), QByteArray("start -protect eeg.rate 500\r\nsync\r\n"
                                                   "start -protect eeg.rate 250\r\nstop\r\n"));
        QVERIFY(!h.facade.IsActive());
    }

    // However the device was opened and whatever became of its headset, the stop's OnStopped is
    // the facade's, once, on its thread, also after the device's own stop has run on the worker.
    void stopGivesOneStoppedOnTheFacadesThread_data()
    {
        QTest::addColumn<bool>("openOnWorker");
        QTest::addColumn<bool>("headsetGone");
        QTest::newRow("opened on the caller's thread") << false << false;
        QTest::newRow("opened on the worker") << true << false;
        QTest::newRow("headset gone before the stop") << false << true;
    }

    void stopGivesOneStoppedOnTheFacadesThread()
    {
        QFETCH(bool, openOnWorker);
        QFETCH(bool, headsetGone);
        TarnDeviceHarness h;
        if (openOnWorker) {
            int answers = 0;
            bool opened = false;
            h.facade.StartAsync(QStringLiteral("127.0.0.1"), &h.facade, [&](bool ok) {
                ++answers;
                opened = ok;
            });
            QTRY_VERIFY_WITH_TIMEOUT(answers > 0, 20000);
            QVERIFY(opened);
        } else {
            QVERIFY(h.start());
        }
        QVERIFY(h.awaitHeader());
        if (headsetGone) {
            h.peer.dropConnection();
            QVERIFY(h.pollUntil([&] { return !h.facade.IsActive(); }));
        }
        QList<QThread*> threads;
        QObject watcher;
        QObject::connect(
            &h.facade, &VexoEegDevice::OnStopped, &watcher, [&threads] { threads << QThread::currentThread(); },
            Qt::DirectConnection);

        h.facade.Stop();
        QTRY_VERIFY_WITH_TIMEOUT(!h.facade.IsBusy() && !h.peer.isClientConnected(), 20000);
        QVERIFY(!h.device->IsConnected());
        QCoreApplication::processEvents();
        QCOMPARE(threads, QList<QThread*>{h.facade.thread()});
        QCOMPARE(h.stopped.count(), 1);
    }

    void blockGivesSamplesWithTheKeys_data()
    {
        QTest::addColumn<int>("rate");
        QTest::newRow("250 Hz") << 250;
        QTest::newRow("500 Hz") << 500;
        QTest::newRow("1000 Hz") << 1000;
    }

    void blockGivesSamplesWithTheKeys()
    {
        QFETCH(int, rate);
        TarnDeviceHarness h;
        QVERIFY(h.start());
        if (rate != 500)
            h.facade.SetSampleRate(rate);
        QVERIFY(h.awaitHeader());
        QCOMPARE(h.device->Header(), TarnHeadsetPeer::MakeHeader(22));
        // The headset sends blocks of the rate it last read; on a loaded machine the new rate's
        // command may still be on its way.
        QTRY_COMPARE(h.peer.rate(), rate);
        QVERIFY(h.receiveBlocks(1));

        QCOMPARE(h.data.at(0).at(0).toInt(), 4);
        const VEXO_EEG_DATA_LIST maps = h.samples(0);
        QCOMPARE(maps.size(), rate / 10);
        const double time = TarnHeadsetPeer::BlockTime(0);
        for (int i = 0; i < maps.size(); ++i) {
            for (int ch = 0; ch < 8; ++ch)
                QCOMPARE(maps[i].value(ch + 1), TarnHeadsetPeer::ChannelValue(0, ch, i) * 0.000447 / 10 / 1000);
            QCOMPARE(maps[i].value(10), time + 2 * i);
            QCOMPARE(maps[i].contains(12), i == 0);
            QVERIFY(!maps[i].contains(11));
            QVERIFY(!maps[i].contains(22));
        }
        QCOMPARE(maps[0].keys(), (QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21}));
        QCOMPARE(h.device->GetSampleRate(), rate);
        QCOMPARE(h.device->GetFirmwareVersion(), QString("1.4.2"));
    }

    // The first 40 bytes after the start are kept as the time-sync text, then skipped by the
    // header search like any bytes that are not a packet.
    void timeSyncAndGreetingBeforeTheHeader()
    {
        TarnDeviceHarness h;
        QVERIFY(h.start());
        QVERIFY(h.awaitHeader());
        const QByteArray before = QByteArray("Tarn headset ready\r\nstart -protect eeg.rate 500\r\n");
        QCOMPARE(h.device->TimeSync(), before.left(40));
        const QStringList failed = h.logLines("header validation failed!");
        QCOMPARE(failed.size(), 1);
        QCOMPARE(failed.first(), QString("header validation failed! code:1 (Error ID), skiped %1 bytes to correct ID")
                                     .arg(before.size()));
    }

    void fewerThanFortyBytesWaitForMore()
    {
        TarnDeviceHarness h;
        h.peer.setGreeting("0123456789");
        h.peer.setAnswerStart(false);
        QVERIFY(h.start());
        h.peer.sendRaw(QByteArray(25, 'a'));
        h.settle();
        h.settle();
        QVERIFY(h.device->TimeSync().isEmpty());
        h.peer.sendRaw(QByteArray(10, 'b'));
        QVERIFY(h.pollUntil([&] { return !h.device->TimeSync().isEmpty(); }));
        const QByteArray stream = "0123456789" + QByteArray(25, 'a') + QByteArray(10, 'b');
        QCOMPARE(h.device->TimeSync(), stream.left(40));
        QVERIFY(h.logLines("header validation failed!").isEmpty());
        h.peer.sendHeader();
        QVERIFY(h.awaitHeader());
        QCOMPARE(h.logLines("header validation failed!"),
                 QStringList("header validation failed! code:1 (Error ID), skiped 45 bytes to correct ID"));
        QCOMPARE(h.device->TimeSync(), stream.left(40));
    }

    // A block apart, the broken block gets its stand-in. Sent at once, the blocks around it leave
    // no time for a block between them: the count restarts and nothing stands in.
    void badCrcReplacesTheLostBlockOnce_data()
    {
        QTest::addColumn<int>("gapMs");
        QTest::addColumn<int>("standIns");
        QTest::newRow("a block apart") << 100 << 1;
        QTest::newRow("at once") << 0 << 0;
    }

    void badCrcReplacesTheLostBlockOnce()
    {
        QFETCH(int, gapMs);
        QFETCH(int, standIns);
        TempWorkDir dir;
        ClockedHarness h;
        QVERIFY(h.start());
        QVERIFY(h.awaitHeader());
        QVERIFY(h.facade.StartRecord(dir.filePath("rec.bdf"), "patient"));
        QVERIFY(h.receiveBlocks(1));
        h.now += 2 * gapMs;
        h.peer.corruptNextCrc();
        h.peer.sendBlocks(2);
        QVERIFY(h.pollUntil(
            [&] { return h.samples(h.data.count() - 1).first().value(10) == TarnHeadsetPeer::BlockTime(2); }));
        QCOMPARE(h.data.count(), 2 + standIns);
        if (standIns)
            QCOMPARE(h.samples(1), h.samples(0));
        QCOMPARE(h.samples(1 + standIns).first().value(10), TarnHeadsetPeer::BlockTime(2));
        QCOMPARE(h.logLines("data counter: count restarted").size(), 1 - standIns);
        // The first block after the header is compared with a counter the header did not set.
        const QStringList failed = h.logLines("data validation failed! code:4");
        QCOMPARE(failed.size(), 1);
        QVERIFY2(failed.first().startsWith("data validation failed! code:4 (Error CRC32), skiped 1377 bytes to correct ID, counter: 3 prevCounter: 2"),
                 qPrintable(failed.first()));

        h.facade.StopRecord();
        const QByteArray file = dir.read("rec.bdf");
        QCOMPARE(recordCountField(file), QByteArray::number(2 + standIns).leftJustified(8, ' '));
        const QByteArray block0 = TarnHeadsetPeer::MakeBlock(TarnHeadsetPeer::Tarn(), 500, 0);
        QCOMPARE(file.mid(HeaderSize),
                 block0.repeated(1 + standIns) + TarnHeadsetPeer::MakeBlock(TarnHeadsetPeer::Tarn(), 500, 2));
    }

    // The first read after the start holds the header and every block sent so far, at one instant:
    // blocks lost among them are stood in for, one copy each, when the time since the start holds
    // them, and not when it does not.
    void lossInsideTheFirstReadIsStoodIn_data()
    {
        QTest::addColumn<int>("lost");
        QTest::addColumn<int>("readAtMs");
        QTest::addColumn<int>("standIns");
        QTest::newRow("one lost, read as the last block is whole") << 1 << 400 << 1;
        QTest::newRow("three lost, read as the last block is whole") << 3 << 600 << 3;
        QTest::newRow("three lost, read 5 s after the start") << 3 << 5000 << 3;
        QTest::newRow("three lost, read at the start") << 3 << 0 << 0;
    }

    void lossInsideTheFirstReadIsStoodIn()
    {
        QFETCH(int, lost);
        QFETCH(int, readAtMs);
        QFETCH(int, standIns);
        ClockedHarness h;
        QVERIFY(h.start());
        // The blocks follow the header the peer answered the start with. The clock stands at one
        // instant while they are read, however the loopback splits them into reads.
        QTRY_VERIFY(h.peer.received().endsWith("\r\n"));
        h.peer.sendBlocks(2);
        h.peer.loseNextBlocks(lost);
        h.peer.sendBlocks(lost + 1);
        h.now = readAtMs;
        const double last = TarnHeadsetPeer::BlockTime(lost + 2);
        QVERIFY(h.pollUntil(
            [&] { return h.data.count() > 0 && h.samples(h.data.count() - 1).first().value(10) == last; }));

        QCOMPARE(h.data.count(), 3 + standIns);
        QCOMPARE(h.samples(0).first().value(10), TarnHeadsetPeer::BlockTime(0));
        for (int i = 1; i <= 1 + standIns; ++i)
            QCOMPARE(h.samples(i).first().value(10), TarnHeadsetPeer::BlockTime(1));
        QCOMPARE(h.logLines("data counter: count restarted").size(), standIns == lost ? 0 : 1);
    }

    // A counter that jumps, in the headset's time for the blocks it skips, tells of blocks lost
    // on the way: the last block stands in for each.
    void counterJumpIsLoggedAndStoodInFor()
    {
        ClockedHarness h;
        QVERIFY(h.start());
        QVERIFY(h.awaitHeader());
        QVERIFY(h.receiveBlocks(1));
        h.now += 5 * TarnDevice::BlockMs;
        h.peer.jumpNextCounter(4);
        QVERIFY(h.receiveBlocks(1, 5));
        h.settle(20);
        QCOMPARE(h.data.count(), 6);
        for (int i = 1; i <= 4; ++i)
            QCOMPARE(h.samples(i), h.samples(0));
        QCOMPARE(h.samples(5).first().value(10), TarnHeadsetPeer::BlockTime(1));
        QCOMPARE(h.logLines("counter: 7"),
                 QStringList("data validation failed! code:5 (Error Counter), skiped 0 bytes to correct ID, counter: 7 prevCounter: 2"));
    }

    void blockInTheHeadersPollIgnoresTheCounter()
    {
        TarnDeviceHarness h;
        QVERIFY(h.start());
        QTRY_VERIFY(h.peer.received().endsWith("\r\n"));
        h.peer.jumpNextCounter(9);
        h.peer.sendBlocks(1);
        h.settle();
        QCOMPARE(h.data.count(), 1);
        QVERIFY(h.logLines("data validation failed!").isEmpty());
    }

    void garbageBetweenBlocksIsSkipped()
    {
        TarnDeviceHarness h;
        QVERIFY(h.start());
        QVERIFY(h.awaitHeader());
        QVERIFY(h.receiveBlocks(1));
        h.peer.sendRaw(QByteArray(3000, 'g'));
        h.peer.sendBlocks(1);
        h.settle();
        // The counters of the two blocks follow each other: the garbage held no block.
        QCOMPARE(h.data.count(), 2);
        QCOMPARE(h.samples(1).first().value(10), TarnHeadsetPeer::BlockTime(1));
        QCOMPARE(h.logLines("code:1 (Error ID), skiped 3000 bytes to correct ID").size(), 1);
    }

    // A burst of garbage must cost time in proportion to its size, not to its square.
    void garbageBurstCostsLinearTime()
    {
        TarnDeviceHarness h;
        QVERIFY(h.start());
        QVERIFY(h.awaitHeader());
        QElapsedTimer timer;
        timer.start();
        h.peer.sendRaw(QByteArray(4 * 1024 * 1024, '\0'));
        QVERIFY(h.receiveBlocks(1));
        QVERIFY2(timer.elapsed() < 20000, qPrintable(QString::number(timer.elapsed())));
        QCOMPARE(h.samples(0).first().value(10), TarnHeadsetPeer::BlockTime(0));
    }

    void recordingIsTheHeadsetsHeaderWithItsFieldsReplaced()
    {
        TempWorkDir dir;
        TarnDeviceHarness h;
        QVERIFY(h.start());
        QVERIFY(!h.facade.StartRecord(dir.filePath("early.bdf"), "patient"));
        QVERIFY(!QFile::exists(dir.filePath("early.bdf")));
        QVERIFY(h.awaitHeader());
        QVERIFY(h.facade.StartRecord(dir.filePath("rec.bdf"), QString::fromUtf8("Пациент 1")));
        QVERIFY(!h.facade.StartRecord(dir.filePath("again.bdf"), "patient"));
        QVERIFY(h.receiveBlocks(4));
        h.facade.StopRecord();
        QCOMPARE(h.device->RecordCount(), 4);

        const QByteArray file = dir.read("rec.bdf");
        const QByteArray original = TarnHeadsetPeer::MakeHeader(22);
        QCOMPARE(file.size(), HeaderSize + 4 * 1365);
        QCOMPARE(file.mid(8, 80), QByteArray("??????? 1").leftJustified(80, ' '));
        QCOMPARE(file.mid(88, 80), QByteArray("Corvantish Tarn record").leftJustified(80, ' '));
        QVERIFY(QDate::fromString(QString::fromLatin1(file.mid(168, 8)), "dd.MM.yy").isValid());
        QVERIFY(QTime::fromString(QString::fromLatin1(file.mid(176, 8)), "hh.mm.ss").isValid());
        QCOMPARE(file.mid(192, 44), QByteArray("24BIT").leftJustified(44, ' '));
        QCOMPARE(recordCountField(file), QByteArray("4       "));
        QCOMPARE(file.mid(256, 16), QByteArray("Po7").leftJustified(16, ' '));
        QCOMPARE(file.mid(256 + 16 * 7, 16), QByteArray("Po8").leftJustified(16, ' '));
        QCOMPARE(file.left(8), original.left(8));
        QCOMPARE(file.mid(184, 8), original.mid(184, 8));
        QCOMPARE(file.mid(244, 12), original.mid(244, 12));
        QCOMPARE(file.mid(256 + 16 * 8, HeaderSize - 256 - 16 * 8), original.mid(256 + 16 * 8));
        for (int b = 0; b < 4; ++b)
            QCOMPARE(file.mid(HeaderSize + 1365 * b, 1365), TarnHeadsetPeer::MakeBlock(TarnHeadsetPeer::Tarn(), 500, b));
    }

    void recordingFileThatCannotBeCreatedIsRefused()
    {
        TempWorkDir dir;
        TarnDeviceHarness h;
        QVERIFY(h.start());
        QVERIFY(h.awaitHeader());
        QVERIFY(!h.facade.StartRecord(dir.filePath("missing/folder/rec.bdf"), "patient"));
        QVERIFY(!h.facade.StartRecord("/dev/full", "patient"));
        QVERIFY(h.facade.StartRecord(dir.filePath("rec.bdf"), "patient"));
    }

    void rateChangeClosesTheRecordingAndAwaitsTheNewHeader()
    {
        TempWorkDir dir;
        TarnDeviceHarness h;
        QVERIFY(h.start());
        QVERIFY(h.awaitHeader());
        QVERIFY(h.facade.StartRecord(dir.filePath("rec.bdf"), "patient"));
        QVERIFY(h.receiveBlocks(2));
        h.facade.SetSampleRate(250);
        QCOMPARE(recordCountField(dir.read("rec.bdf")), QByteArray("2       "));
        QVERIFY(h.device->Header().isEmpty());
        QVERIFY(!h.facade.StartRecord(dir.filePath("rec250.bdf"), "patient"));
        QVERIFY(h.awaitHeader());

        // A lost block right after the change must not bring back a 500 Hz block.
        QVERIFY(h.facade.StartRecord(dir.filePath("rec250.bdf"), "patient"));
        h.peer.corruptNextCrc();
        h.peer.sendBlocks(2);
        h.settle();
        QCOMPARE(h.data.count(), 3);
        QCOMPARE(h.samples(2).size(), 25);
        h.facade.StopRecord();
        const QByteArray file = dir.read("rec250.bdf");
        QCOMPARE(recordCountField(file), QByteArray("1       "));
        QCOMPARE(file.size(), HeaderSize + 765);
    }

    void headsetDroppingMidRecordingLeavesAValidRecording()
    {
        TempWorkDir dir;
        TarnDeviceHarness h;
        QVERIFY(h.start());
        QVERIFY(h.awaitHeader());
        QVERIFY(h.facade.StartRecord(dir.filePath("rec.bdf"), "patient"));
        QVERIFY(h.receiveBlocks(2));
        h.peer.sendCutPacketAndDrop(700);
        QVERIFY(h.pollUntil([&] { return !h.facade.IsActive(); }));
        QCOMPARE(h.signalLost.count(), 1);
        QVERIFY(!h.device->IsRecording());
        const QByteArray file = dir.read("rec.bdf");
        QCOMPARE(recordCountField(file), QByteArray("2       "));
        QCOMPARE(file.size(), HeaderSize + 2 * 1365);

        for (int i = 0; i < 5; ++i)
            h.facade.UpdateData();
        QCOMPARE(h.stopped.count(), 0);
        h.facade.Stop();
        QCOMPARE(h.stopped.count(), 1);
        QCOMPARE(dir.read("rec.bdf"), file);

        // The main window reconnects later.
        QVERIFY(h.start());
        QCOMPARE(h.peer.connections(), 2);
        QVERIFY(h.awaitHeader());
        QVERIFY(h.receiveBlocks(1));
    }

    void stopClosesTheRecording()
    {
        TempWorkDir dir;
        TarnDeviceHarness h;
        QVERIFY(h.start());
        QVERIFY(h.awaitHeader());
        QVERIFY(h.facade.StartRecord(dir.filePath("rec.bdf"), "patient"));
        QVERIFY(h.receiveBlocks(3));
        h.facade.Stop();
        QCOMPARE(recordCountField(dir.read("rec.bdf")), QByteArray("3       "));
        QTRY_VERIFY(h.peer.received().endsWith("stop\r\n"));
        QTRY_VERIFY(!h.peer.isClientConnected());
        QCOMPARE(h.signalLost.count(), 0);
    }

    void openRecordingCountsEveryBlockInItsHeader()
    {
        TempWorkDir dir;
        TarnDeviceHarness h;
        QVERIFY(h.start());
        QVERIFY(h.awaitHeader());
        QVERIFY(h.facade.StartRecord(dir.filePath("rec.bdf"), "patient"));
        for (int blocks = 1; blocks <= 3; ++blocks) {
            QVERIFY(h.receiveBlocks(1));
            // Still open: what a crash would leave behind opens up to the last block.
            const QByteArray file = dir.read("rec.bdf");
            QCOMPARE(recordCountField(file), QByteArray::number(blocks).leftJustified(8, ' '));
            IndependentEdfReader reader;
            QVERIFY2(reader.Read(dir.filePath("rec.bdf")), qPrintable(reader.Error()));
            QCOMPARE(reader.RecordCount(), qint64(blocks));
            QCOMPARE(file.size(), HeaderSize + blocks * 1365);
        }
        h.facade.StopRecord();
        QCOMPARE(recordCountField(dir.read("rec.bdf")), QByteArray("3       "));
    }

    void connectionRefused()
    {
        quint16 port = 0;
        {
            TarnHeadsetPeer gone;
            port = gone.port();
        }
        VexoEegDevice facade;
        TarnDevice device(&facade, port);
        QVERIFY(!device.ConnectToHost("127.0.0.1"));
        QVERIFY(!device.IsConnected());
        QVERIFY(!device.IsStarted());
        // A failed attempt leaves the socket ready for the next.
        QVERIFY(!device.ConnectToHost("127.0.0.1"));
    }

    void secondConnectWhileConnectedIsRefused()
    {
        TarnDeviceHarness h;
        QVERIFY(h.start());
        QVERIFY(!h.device->ConnectToHost("127.0.0.1"));
        QCOMPARE(h.peer.connections(), 1);
    }

    void impedanceIsReportedOnce()
    {
        TarnDeviceHarness h;
        QVERIFY(!h.device->StartImpedanceCheck({0}));
        QCOMPARE(h.impedanceFail.count(), 1);
        QVERIFY(h.start());
        QVERIFY(h.awaitHeader());
        QVERIFY(h.device->StartImpedanceCheck({0, 3, 9, 42, -1}));
        QCOMPARE(h.impedanceStart.count(), 1);
        QVERIFY(h.receiveBlocks(2));
        QCOMPARE(h.impedance.count(), 1);
        const auto report = h.impedance.at(0).at(0).value<IMPEDANCE_CHANNELS_INFO_LIST>();
        // Raw 100, 7000 and -100 at 0.0677: 0.6, 47.3 and -0.6 kOhm.
        QCOMPARE(report.size(), 3);
        QCOMPARE(report[0].channel, 0);
        QCOMPARE(report[0].status, 1);
        QCOMPARE(report[0].value, QString("0.6"));
        QCOMPARE(report[1].channel, 3);
        QCOMPARE(report[1].status, 0);
        QCOMPARE(report[1].value, QString("47.3"));
        QCOMPARE(report[2].channel, 9);
        QCOMPARE(report[2].status, 1);
        QCOMPARE(report[2].value, QString("-0.6"));
    }

    void electrodeMaskFollowsTheResistances()
    {
        TarnDeviceHarness h;
        // kOhm at 0.0677: 0.6, 6.7, 33.8, 47.3, 67.7, 13.5, 20.3, 2.7: all but column 4 in contact.
        QVERIFY(h.start());
        QVERIFY(h.awaitHeader());
        QVERIFY(h.receiveBlocks(1));
        const int expected = (1 << 2) | (1 << 3) | (1 << 5) | (1 << 1) | (1 << 8) | (1 << 6) | (1 << 7);
        QCOMPARE(h.samples(0).last().value(9), double(expected));
    }

    void batteryAndTrailer_data()
    {
        QTest::addColumn<QByteArray>("trailer");
        QTest::addColumn<int>("battery");
        QTest::addColumn<int>("emissions");
        QTest::addColumn<double>("time");
        QTest::newRow("battery 87") << QByteArray() << 87 << 1 << TarnHeadsetPeer::BlockTime(0);
        QTest::newRow("battery not a number") << QByteArray("{\"Battery %\":\"low\"}") << 0 << 1 << 0.0;
        QTest::newRow("no battery") << QByteArray("{\"FW Version\":\"9\"}") << 0 << 0 << 0.0;
        QTest::newRow("no NUL") << QByteArray(90, '{') << 0 << 0 << 0.0;
        QTest::newRow("cut JSON") << QByteArray("{\"Battery %\":\"5").append(QByteArray(75, ' ')) << 0 << 0 << 0.0;
    }

    void batteryAndTrailer()
    {
        QFETCH(QByteArray, trailer);
        QFETCH(int, battery);
        QFETCH(int, emissions);
        QFETCH(double, time);
        TarnDeviceHarness h;
        h.peer.setTrailer(trailer);
        QVERIFY(h.start());
        QVERIFY(h.awaitHeader());
        QVERIFY(h.receiveBlocks(1));
        QCOMPARE(h.battery.count(), emissions);
        if (emissions)
            QCOMPARE(h.battery.at(0).at(0).toInt(), battery);
        QCOMPARE(h.device->BatteryPercent(), battery);
        QCOMPARE(h.samples(0).at(1).value(10), time + 2);
        h.device->UpdateBatteryStatus();
        QCOMPARE(h.battery.count(), emissions + 1);
    }

    void headsetStreamsEveryHundredMilliseconds()
    {
        TarnDeviceHarness h;
        h.peer.setInterval(100);
        QVERIFY(h.start());
        QVERIFY(h.pollUntil([&] { return h.data.count() >= 3; }));
        for (int i = 0; i < 3; ++i)
            QCOMPARE(h.samples(i).first().value(10), TarnHeadsetPeer::BlockTime(i));
        QVERIFY(h.logLines("code:4").isEmpty());
        QVERIFY(h.logLines("code:1").size() <= 1); // the greeting before the header
    }

    // A slot that changes the rate while a poll is still handing out blocks.
    void rateChangedFromASampleSlot()
    {
        TarnDeviceHarness h;
        QVERIFY(h.start());
        QVERIFY(h.awaitHeader());
        bool changed = false;
        QObject::connect(&h.facade, QOverload<VEXO_EEG_DEVICES, VEXO_EEG_DATA_LIST>::of(&VexoEegDevice::OnUpdateData),
                         &h.facade, [&] {
                             if (!changed)
                                 h.facade.SetSampleRate(250);
                             changed = true;
                         });
        h.peer.sendBlocks(3);
        h.settle();
        QCOMPARE(h.data.count(), 1);
        QVERIFY(h.device->Header().isEmpty());
        QTRY_VERIFY(h.peer.received().endsWith("250\r\n"));
        QVERIFY(h.awaitHeader());
        QVERIFY(h.receiveBlocks(1));
        QCOMPARE(h.samples(h.data.count() - 1).size(), 25);
    }

    void pollsWithoutBytesCountButReportNothing()
    {
        TarnDeviceHarness h;
        QVERIFY(h.start());
        QVERIFY(h.awaitHeader());
        for (int i = 0; i < 60; ++i)
            h.facade.UpdateData();
        QCOMPARE(h.device->SignalLostCount(), 60);
        QCOMPARE(h.signalLost.count(), 0);
        QVERIFY(h.receiveBlocks(1));
        QCOMPARE(h.device->SignalLostCount(), 0);
    }

    // Random bytes, false magics, packets of every wrong length and cut packets: the device
    // survives them (under the sanitizers) and decodes the good packets that follow.
    // A broken headset: packet starts of the right type and length a few bytes apart, each
    // checked and skipped in time linear in their bytes; the block after them is decoded.
    void falseStartsBeforeABlockAreSkipped()
    {
        TarnDeviceHarness h;
        QVERIFY(h.start());
        QVERIFY(h.awaitHeader());
        QVERIFY(h.receiveBlocks(1));
        QByteArray start = TarnHeadsetPeer::Frame(2, 9, TarnHeadsetPeer::MakeBlock(TarnHeadsetPeer::Tarn(), 500, 1)).left(8);
        QElapsedTimer timer;
        timer.start();
        h.peer.sendRaw(start.repeated(32 * 1024) + QByteArray(1377, 'z'));
        h.peer.sendBlocks(1);
        QVERIFY(h.pollUntil([&] {
            return h.data.count() > 1
                && h.samples(h.data.count() - 1).first().value(10) == TarnHeadsetPeer::BlockTime(1);
        }));
        QVERIFY2(timer.elapsed() < 20000, qPrintable(QString::number(timer.elapsed())));
        // No block was lost between the two.
        QCOMPARE(h.data.count(), 2);
        // Every false start is in the log: the first few line by line, the rest counted per poll.
        QCOMPARE(h.logLines("code:4 (Error CRC32)").size(), StreamFaultBurst::LinesPerBurst);
        int counted = 0;
        const QRegularExpression summary("^data validation failed (\\d+) more times, (\\d+) bytes skipped$");
        for (const QString& line : h.logLines("data validation failed")) {
            const QRegularExpressionMatch match = summary.match(line);
            if (match.hasMatch())
                counted += match.captured(1).toInt();
        }
        // A read that ends in the padding leaves its last packet length of bytes at the front,
        // checked once more when the next read comes (garbage, as between blocks, where it
        // stands for a lost block): one attempt more, depending on where the stream was cut.
        const int falseStarts = 32 * 1024 - StreamFaultBurst::LinesPerBurst;
        QVERIFY2(counted == falseStarts || counted == falseStarts + 1, qPrintable(QString::number(counted)));

        // The accepted block ended the burst: the next fault is logged in full again. Whether the
        // block after the broken one brings a stand-in depends on the time between their reads,
        // so the wait is for that block itself.
        h.peer.corruptNextCrc();
        h.peer.sendBlocks(2);
        QVERIFY(h.pollUntil(
            [&] { return h.samples(h.data.count() - 1).first().value(10) == TarnHeadsetPeer::BlockTime(3); }));
        QCOMPARE(h.logLines("code:4 (Error CRC32)").size(), StreamFaultBurst::LinesPerBurst + 1);
    }

    // A broken headset or a wrong device sends a burst of any size between two blocks whose
    // counters follow each other: no block was lost, so none stands in, and every block stays
    // where its time puts it in the samples and in the recording.
    void burstBetweenTwoBlocksAddsNoBlock_data()
    {
        using Burst = TarnHeadsetPeer::Burst;
        QTest::addColumn<int>("type");
        QTest::addColumn<Burst>("burst");
        QTest::addColumn<int>("bytes");
        const int mib = 1024 * 1024;
        QTest::newRow("1 MiB of false starts with new counters") << 4 << Burst::FalseStarts << mib;
        QTest::newRow("8 MiB of false starts with new counters") << 4 << Burst::FalseStarts << 8 * mib;
        QTest::newRow("1 MiB of one false start repeated") << 4 << Burst::RepeatedFalseStarts << mib;
        QTest::newRow("8 MiB of one false start repeated") << 4 << Burst::RepeatedFalseStarts << 8 * mib;
        QTest::newRow("1 MiB of random bytes") << 4 << Burst::RandomBytes << mib;
        QTest::newRow("8 MiB of random bytes") << 4 << Burst::RandomBytes << 8 * mib;
        QTest::newRow("second model, 1 MiB of false starts") << 6 << Burst::FalseStarts << mib;
    }

    void burstBetweenTwoBlocksAddsNoBlock()
    {
        QFETCH(int, type);
        QFETCH(TarnHeadsetPeer::Burst, burst);
        QFETCH(int, bytes);
        const TarnHeadsetPeer::Model model = type == 4 ? TarnHeadsetPeer::Tarn() : TarnHeadsetPeer::TarnMap();
        TempWorkDir dir;
        TarnDeviceHarness h(type);
        QVERIFY(h.start());
        QVERIFY(h.awaitHeader());
        QVERIFY(h.facade.StartRecord(dir.filePath("rec.bdf"), "patient"));
        QVERIFY(h.receiveBlocks(2));
        h.peer.sendRaw(TarnHeadsetPeer::MakeBurst(burst, bytes, model));
        h.peer.sendBlocks(2);
        QVERIFY(h.pollUntil(
            [&] { return h.samples(h.data.count() - 1).first().value(10) == TarnHeadsetPeer::BlockTime(3); }, 120000));
        h.facade.StopRecord();

        QCOMPARE(h.data.count(), 4);
        for (int i = 0; i < 4; ++i)
            QCOMPARE(h.samples(i).first().value(10), TarnHeadsetPeer::BlockTime(i));
        const QByteArray file = dir.read("rec.bdf");
        QCOMPARE(recordCountField(file), QByteArray("4       "));
        const int headerSize = 256 * (model.headerSignals + 1);
        QByteArray blocks;
        for (int i = 0; i < 4; ++i)
            blocks += TarnHeadsetPeer::MakeBlock(model, 500, i);
        QCOMPARE(file.mid(headerSize), blocks);
    }

    // Blocks lost on the way in the headset's own time: the block before them stands in for
    // each, so that every later block keeps its place. Sent at once, the blocks after the lost
    // ones come in no time left for them: the count goes on from them and nothing stands in.
    void lostBlocksGetAsManyStandInsAsTheirTimeHolds_data()
    {
        QTest::addColumn<int>("lost");
        QTest::addColumn<bool>("streaming");
        QTest::addColumn<int>("standIns");
        QTest::newRow("one, at once") << 1 << false << 0;
        QTest::newRow("seven, at once") << 7 << false << 0;
        QTest::newRow("five, every 100 ms") << 5 << true << 5;
    }

    void lostBlocksGetAsManyStandInsAsTheirTimeHolds()
    {
        QFETCH(int, lost);
        QFETCH(bool, streaming);
        QFETCH(int, standIns);
        TempWorkDir dir;
        TarnDeviceHarness h;
        // At once is at one instant, however the loopback splits the bytes into reads; streaming
        // runs on the device's own clock.
        if (!streaming)
            h.device->SetClock([] { return qint64(0); });
        QVERIFY(h.start());
        QVERIFY(h.awaitHeader());
        QVERIFY(h.facade.StartRecord(dir.filePath("rec.bdf"), "patient"));
        QVERIFY(h.receiveBlocks(2));
        h.peer.loseNextBlocks(lost);
        const int last = lost + 3;
        if (streaming)
            h.peer.setInterval(100);
        else
            h.peer.sendBlocks(lost + 2);
        QVERIFY(h.pollUntil(
            [&] { return h.samples(h.data.count() - 1).first().value(10) >= TarnHeadsetPeer::BlockTime(last); }, 20000));
        h.peer.setInterval(0);
        h.facade.StopRecord();

        const int blocks = h.data.count();
        QVERIFY(blocks > last - lost + standIns);
        for (int i = 0; i < blocks; ++i) {
            if (i >= 2 && i < 2 + standIns)
                QCOMPARE(h.samples(i), h.samples(1));
            else
                QCOMPARE(h.samples(i).first().value(10), TarnHeadsetPeer::BlockTime(i < 2 ? i : i - standIns + lost));
        }
        QCOMPARE(recordCountField(dir.read("rec.bdf")), QByteArray::number(blocks).leftJustified(8, ' '));
        QCOMPARE(h.logLines("data counter: count restarted").size(), standIns == lost ? 0 : 1);
    }

    // Counters that repeat, step back or jump: every block passed is handed on and recorded
    // once, the last block stands in only for blocks lost in the time the arrivals leave them,
    // and the count goes on from the odd counter, so that a later lost block is stood in for.
    // Blocks 0 to 2 come first, 100 ms apart, with counters 2 to 4 (the header has 1).
    void oddCountersKeepOneRecordPerBlock_data()
    {
        QTest::addColumn<QVector<Arrival>>("arrivals");
        // The peer's block each emission and record holds, from block 3 on.
        QTest::addColumn<QVector<int>>("blocks");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("packet sent twice at once")
            << QVector<Arrival>{resentAfter(0)} << QVector<int>{}
            << QStringList{"data counter: repeat dropped, counter: 4 prevCounter: 4, gap: 0 ms"};
        QTest::newRow("packet sent twice a block apart")
            << QVector<Arrival>{resentAfter(100)} << QVector<int>{}
            << QStringList{"data counter: repeat dropped, counter: 4 prevCounter: 4, gap: 100 ms"};
        QTest::newRow("counter repeated on a new block")
            << QVector<Arrival>{after(100, 0, -1)} << QVector<int>{3}
            << QStringList{"data counter: repeat taken as the next block, counter: 4 prevCounter: 4, gap: 100 ms"};
        QTest::newRow("counter steps back")
            << QVector<Arrival>{after(100, 0, -3)} << QVector<int>{3}
            << QStringList{"data counter: count restarted, counter: 2 prevCounter: 4, gap: 100 ms"};
        QTest::newRow("packet sent twice, then the counter steps back")
            << QVector<Arrival>{resentAfter(0), after(100, 0, -3)} << QVector<int>{3}
            << QStringList{"data counter: repeat dropped, counter: 4 prevCounter: 4, gap: 0 ms",
                           "data counter: count restarted, counter: 2 prevCounter: 4, gap: 100 ms"};
        QTest::newRow("counter jumps further than the gap holds")
            << QVector<Arrival>{after(100, 0, 30)} << QVector<int>{3}
            << QStringList{"data counter: count restarted, counter: 35 prevCounter: 4, gap: 100 ms"};
        QTest::newRow("three blocks lost, the next at once")
            << QVector<Arrival>{after(0, 3)} << QVector<int>{6}
            << QStringList{"data counter: count restarted, counter: 8 prevCounter: 4, gap: 0 ms"};
        QTest::newRow("one block lost") << QVector<Arrival>{after(200, 1)} << QVector<int>{2, 4} << QStringList{};
        QTest::newRow("three blocks lost, the next 40 ms early")
            << QVector<Arrival>{after(360, 3)} << QVector<int>{2, 2, 2, 6} << QStringList{};
        QTest::newRow("a burst after a stall")
            << QVector<Arrival>{after(600), after(0), after(0)} << QVector<int>{3, 4, 5} << QStringList{};
        // Block 6 comes with block 3, which was late: the stall left the time for 4 and 5.
        QTest::newRow("two blocks lost in a burst after a stall")
            << QVector<Arrival>{after(600), after(0, 2), after(0)} << QVector<int>{3, 3, 3, 6, 7} << QStringList{};
    }

    void oddCountersKeepOneRecordPerBlock()
    {
        QFETCH(QVector<Arrival>, arrivals);
        QFETCH(QVector<int>, blocks);
        QFETCH(QStringList, lines);
        TempWorkDir dir;
        ClockedHarness h;
        QVERIFY(h.start());
        QVERIFY(h.awaitHeader());
        QVERIFY(h.facade.StartRecord(dir.filePath("rec.bdf"), "patient"));
        QVERIFY(h.arrive(after(0)));
        QVERIFY(h.arrive(after(100)));
        QVERIFY(h.arrive(after(100)));
        for (const Arrival& arrival : arrivals)
            QVERIFY(h.arrive(arrival));
        // Then a block, one lost, and two more in their time: the lost one gets its stand-in.
        const int next = h.peer.blocksSent();
        QVERIFY(h.arrive(after(100)));
        QVERIFY(h.arrive(after(200, 1)));
        QVERIFY(h.arrive(after(100)));
        h.facade.StopRecord();

        const QVector<int> expected = QVector<int>{0, 1, 2} + blocks + QVector<int>{next, next, next + 2, next + 3};
        QCOMPARE(h.data.count(), expected.size());
        const QByteArray file = dir.read("rec.bdf");
        QCOMPARE(recordCountField(file), QByteArray::number(expected.size()).leftJustified(8, ' '));
        QByteArray records;
        for (int i = 0; i < expected.size(); ++i) {
            QCOMPARE(h.samples(i).first().value(10), TarnHeadsetPeer::BlockTime(expected[i]));
            records += TarnHeadsetPeer::MakeBlock(TarnHeadsetPeer::Tarn(), 500, expected[i]);
        }
        QCOMPARE(file.mid(HeaderSize), records);
        QCOMPARE(h.logLines("data counter:"), lines);
    }

    // A headset that sent blocks faster than their time, then a counter that claims more lost
    // blocks than the stream's time since its start holds: no more stand-ins than that time.
    void counterGapBeyondTheStreamsTimeIsBounded()
    {
        ClockedHarness h;
        QVERIFY(h.start());
        QVERIFY(h.awaitHeader());
        QVERIFY(h.receiveBlocks(30));
        // 2.5 s and a second's slack hold 35 blocks, 30 of them passed.
        h.now = 2500;
        h.peer.jumpNextCounter(15);
        h.peer.sendBlocks(1);
        QVERIFY(h.pollUntil(
            [&] { return h.samples(h.data.count() - 1).first().value(10) == TarnHeadsetPeer::BlockTime(30); }));
        QCOMPARE(h.data.count(), 30 + 5 + 1);
        for (int i = 30; i < 35; ++i)
            QCOMPARE(h.samples(i), h.samples(29));
        QCOMPARE(h.logLines("data counter:"),
                 QStringList("data counter: 15 blocks lost, 5 stood in, as many as the stream's time holds"));
    }

    void malformedInputIsSurvived()
    {
        TempWorkDir dir;
        TarnDeviceHarness h;
        QVERIFY(h.start());
        QVERIFY(h.awaitHeader());
        QVERIFY(h.facade.StartRecord(dir.filePath("rec.bdf"), "patient"));
        QRandomGenerator random(12345);
        const QByteArray magic("\xAA\x55\xAA\x55", 4);
        for (int round = 0; round < 40; ++round) {
            QByteArray bytes;
            for (int piece = 0; piece < 20; ++piece) {
                switch (random.bounded(5)) {
                case 0: {
                    QByteArray noise(random.bounded(1, 400), '\0');
                    for (char& c : noise)
                        c = char(random.bounded(256));
                    bytes += noise;
                    break;
                }
                case 1:
                    bytes += magic;
                    break;
                case 2: {
                    // A frame that claims any length and type.
                    QByteArray frame = magic;
                    const quint16 length = quint16(random.bounded(65536));
                    frame.append(char(length & 0xFF)).append(char(length >> 8));
                    frame.append(char(random.bounded(4))).append(char(random.bounded(256)));
                    bytes += frame;
                    break;
                }
                case 3:
                    bytes += TarnHeadsetPeer::Frame(2, quint8(random.bounded(256)),
                                                    TarnHeadsetPeer::MakeBlock(TarnHeadsetPeer::Tarn(), 500, round))
                                 .left(random.bounded(1, 1377));
                    break;
                default:
                    bytes += TarnHeadsetPeer::Frame(quint8(random.bounded(3)), quint8(random.bounded(256)),
                                                    QByteArray(random.bounded(0, 2000), 'x'));
                    break;
                }
            }
            h.peer.sendRaw(bytes);
            h.settle(5);
        }
        QByteArray tail(1377, 'z');
        h.peer.sendRaw(tail);
        const int before = h.data.count();
        h.peer.sendBlocks(1);
        QVERIFY(h.pollUntil([&] {
            return h.data.count() > before
                && h.samples(h.data.count() - 1).first().value(10) == TarnHeadsetPeer::BlockTime(0);
        }));
        h.facade.StopRecord();
        const QByteArray file = dir.read("rec.bdf");
        QCOMPARE((file.size() - HeaderSize) % 1365, 0);
        QCOMPARE(recordCountField(file).trimmed().toInt(), (file.size() - HeaderSize) / 1365);
    }

    void channelTable()
    {
        VexoEegDevice facade;
        TarnDevice device(&facade);
        int count = 0;
        const EdfChannelInfo* table = device.GetChannelsInfo(&count);
        QCOMPARE(count, 22);
        QCOMPARE(table[0].label, QString("ADS_ch1"));
        QCOMPARE(table[0].samplesPerRecord, QString("50"));
        QCOMPARE(table[0].physicalDimension, QString("mV"));
        QCOMPARE(table[8].label, QString("ACC_X"));
        QCOMPARE(table[8].samplesPerRecord, QString("5"));
        QCOMPARE(table[8].physicalDimension, QString("mg"));
        QCOMPARE(table[11].label, QString("EEG_RX_ch1"));
        QCOMPARE(table[19].label, QString("EEG_RX_ref"));
        QCOMPARE(table[20].label, QString("EEG_RX_N"));
        QCOMPARE(table[20].physicalDimension, QString("kOhm"));
        QCOMPARE(table[21].label, QString("BDF Annotations"));
        QCOMPARE(table[21].samplesPerRecord, QString("30"));
        QCOMPARE(table[21].digitalMinimum, QString("-32768"));
        QVERIFY(table[21].prefiltering.isEmpty());
    }

    void factoryCreatesTheTarnDevice()
    {
        VexoEegDevice facade;
        QVERIFY(facade.CreateDevice(4));
        QCOMPARE(facade.GetDeviceType(), 4);
    }
};

QTEST_GUILESS_MAIN(TestTarnDevice)
#include "tst_tarndevice.moc"

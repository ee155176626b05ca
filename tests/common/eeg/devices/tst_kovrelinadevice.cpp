/*
 * Exercises the Kovrelina headset device behind the VexoEegDevice facade through a
 * SerialHeadsetPeer terminal found as COM1 in the peer's device folder. Received bytes become maps
 * only when facade.UpdateData polls, so the Harness drives those polls through pollUntil and
 * deliver. The tests check the exact command bytes, packet framing faults, per-sample maps with
 * keys 1 to 11 and the logging of counter and time gaps. They also check signal-lost counting on
 * battery-only polls, the averaged data modes, BDF recordings padded to whole records and the
 * device's survival of long random bursts. One test builds a device without a harness and feeds it
 * with Receive directly.
 */
#include "common/eeg/EegDeviceFactory.h"
#include "common/eeg/VexoEegDevice.h"
#include "common/eeg/devices/KovrelinaDevice.h"
#include "support/IndependentEdfReader.h"
#include "support/SerialHeadsetPeer.h"
#include "support/TempWorkDir.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

using Values = SerialHeadsetPeer::KovrelinaSampleValues;

// One count in microvolts; the same factor in volts, 2.23517417907715e-8, scales the channels, so
// the code -8388608 gives -0.1875 V.
constexpr double CountMicrovolts = 2.23517417907715e-2;

// Set only while a harness exists; capture keeps messages only then.
QStringList* g_Log = nullptr;

// Keeps all messages for the asserts and echoes only warnings and worse to stderr.
void capture(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (g_Log)
        g_Log->append(message);
    if (type != QtDebugMsg && type != QtInfoMsg)
        fprintf(stderr, "%s\n", qPrintable(message));
}

// Sample values whose bytes never hold the sync byte, so that a resynchronisation over them
// is predictable.
Values plainValues(int index)
{
    // The status varies only in its low byte, from 0x100000 to 0x100063. Channels alternate in
    // sign, with a magnitude of index % 50 + 3·ch + 1 that is never zero: index 0 gives 1, -4, 7,
    // -10, and so on.
    Values values;
    values.status = 0x100000u + quint32(index % 100);
    for (int ch = 0; ch < 8; ++ch)
        values.channels[ch] = (ch % 2 ? -1 : 1) * (index % 50 + ch * 3 + 1);
    return values;
}

// The Kovrelina device behind the facade, reaching the peer's terminal as COM1, polled as the
// programs' 10 ms timer polls it.
struct Harness
{
    // The creator applies dataMode before the facade gets the device, so the first emission
    // already follows it. data spies on the two-argument signal and both on the three-argument one
    // that carries averages and samples side by side.
    explicit Harness(int dataMode = BaseEegDevice::PerSampleList)
        : data(&facade, QOverload<VEXO_EEG_DEVICES, VEXO_EEG_DATA_LIST>::of(&VexoEegDevice::OnUpdateData))
        , both(&facade, QOverload<VEXO_EEG_DEVICES, VEXO_EEG_DATA_LIST, VEXO_EEG_DATA_LIST>::of(&VexoEegDevice::OnUpdateData))
        , battery(&facade, &VexoEegDevice::OnUpdateBatteryState)
        , signalLost(&facade, &VexoEegDevice::OnSignalLost)
    {
        const QString folder = peer.deviceFolder();
        EegDeviceFactory::SetCreator(EegDeviceType::Kovrelina, [this, folder, dataMode](VexoEegDevice* owner) {
            device = new KovrelinaDevice(owner, folder);
            device->SetDataMode(dataMode);
            return device;
        });
        facade.CreateDevice(EegDeviceType::Kovrelina);
        EegDeviceFactory::SetCreator(EegDeviceType::Kovrelina, {});
        g_Log = &log;
        previous = qInstallMessageHandler(capture);
    }
    ~Harness()
    {
        qInstallMessageHandler(previous);
        g_Log = nullptr;
    }

    // Checks the condition before each 10 ms wait and poll, so a condition that already holds
    // costs no poll. Returns false once ms has passed.
    bool pollUntil(const std::function<bool()>& done, int ms = 10000)
    {
        QElapsedTimer timer;
        timer.start();
        while (!done()) {
            if (timer.elapsed() > ms)
                return false;
            QTest::qWait(10);
            facade.UpdateData();
        }
        return true;
    }

    // Sends the bytes and polls until the device has read all of them.
    bool deliver(const QByteArray& bytes)
    {
        peer.send(bytes);
        if (!pollUntil([this] { return peer.sent(); }))
            return false;
        // What the terminal holds arrives with the next poll or two; bytes still in flight
        // come in a later poll, which the callers' conditions wait for.
        QTest::qWait(20);
        facade.UpdateData();
        return true;
    }

    // Counts samples rather than emissions, since one emission can carry a whole packet's maps.
    int maps() const
    {
        int count = 0;
        for (const auto& emission : data)
            count += emission.at(1).value<VEXO_EEG_DATA_LIST>().size();
        return count;
    }

    // Flattens every emission's maps in arrival order.
    VEXO_EEG_DATA_LIST allMaps() const
    {
        VEXO_EEG_DATA_LIST out;
        for (const auto& emission : data)
            out += emission.at(1).value<VEXO_EEG_DATA_LIST>();
        return out;
    }

    // Declared first because the constructor reads its device folder, and destroyed after the
    // facade and the spies.
    SerialHeadsetPeer peer;
    VexoEegDevice facade;
    KovrelinaDevice* device = nullptr;
    QSignalSpy data;
    QSignalSpy both;
    QSignalSpy battery;
    QSignalSpy signalLost;
    QStringList log;
    QtMessageHandler previous = nullptr;
};

// The packet index is cast to 8 bits and so wraps at 256, the system time is 1000 + 10·index, and
// sample numbers run on across packets. For example, (20, 13, 4) gives packets 20 to 32, times
// 1200 to 1320 and samples 0 to 51.
QByteArray eegStream(int firstPacket, int packets, int samplesPerPacket, int firstSample = 0)
{
    QByteArray stream;
    int sample = firstSample;
    for (int p = 0; p < packets; ++p) {
        QVector<Values> values;
        for (int s = 0; s < samplesPerPacket; ++s)
            values.append(plainValues(sample++));
        const int index = firstPacket + p;
        stream += SerialHeadsetPeer::KovrelinaEeg(quint8(index), quint32(1000 + 10 * index), values);
    }
    return stream;
}

} // namespace

class TestKovrelinaDevice : public QObject
{
    Q_OBJECT

private slots:
    void commandsGoOutExactly()
    {
        Harness h;
        QVERIFY(h.peer.isOpen());
        // Before the port is open nothing is sent or kept.
        h.device->SetSampleRate(250);
        h.device->StartStream();
        QCOMPARE(h.device->GetSampleRate(), 1000);
        QVERIFY(!h.facade.Start(QStringLiteral("2")));
        QVERIFY(h.facade.Start(QStringLiteral("1")));
        QVERIFY(!h.device->ConnectToPort(1));

        struct Step
        {
            std::function<void()> call;
            QByteArray bytes;
            int rate;
        };
        // Each step appends its bytes to everything expected so far, so any extra, missing or
        // reordered byte fails. An unsupported rate of 300 leaves the device at 1000.
        const QVector<Step> steps = {
            {[&] { h.facade.SetSampleRate(250); }, QByteArray::fromHex("AA01017200060024"), 250},
            {[&] { h.facade.SetSampleRate(500); }, QByteArray::fromHex("AA01017200050023"), 500},
            {[&] { h.facade.SetSampleRate(300); }, QByteArray::fromHex("AA01017200040022"), 1000},
            {[&] { h.device->StartStream(); }, QByteArray::fromHex("AA0101620000000E"), 1000},
            {[&] { h.device->StopStream(); }, QByteArray::fromHex("AA0101730000001F"), 1000},
            {[&] { h.device->UpdateBatteryStatus(); }, QByteArray::fromHex("AA010153000000FF"), 1000},
        };
        QByteArray expected;
        for (const Step& step : steps) {
            step.call();
            expected += step.bytes;
            QTRY_COMPARE(h.peer.received(), expected);
            QCOMPARE(h.device->GetSampleRate(), step.rate);
        }
        h.facade.Stop();
        QVERIFY(!h.facade.IsActive());
        // The port closes on the device's worker.
        QTRY_VERIFY(!h.facade.IsBusy());
        // After Stop, commands reach nothing: the terminal still holds only the bytes sent before.
        h.device->StartStream();
        QTest::qWait(50);
        QCOMPARE(h.peer.received(), expected);
    }

    void streamFaultsAreHandled_data()
    {
        QTest::addColumn<QList<QByteArray>>("parts");
        QTest::addColumn<int>("maps");
        QTest::addColumn<int>("unknown");
        QTest::addColumn<int>("badChecksums");

        // packet carries samples 0 and 1 as packet index 1, and next carries sample 2 as index 2,
        // so the two follow each other without a gap.
        const QByteArray packet = eegStream(1, 1, 2);
        const QByteArray next = eegStream(2, 1, 1, 2);
        QByteArray corrupt = packet;
        // Flipping the lowest bit of the last byte gives the one "Bad checksum" this row expects.
        corrupt[corrupt.size() - 1] = char(corrupt.at(corrupt.size() - 1) ^ 0x01);
        QByteArray notZero = packet;
        // A nonzero byte 1 is logged as an unknown packet and skipped, as the expected counts
        // show.
        notZero[1] = 0x05;

        QTest::newRow("split across polls") << QList<QByteArray>{packet.left(20), packet.mid(20)} << 2 << 0 << 0;
        QTest::newRow("split after the sync byte") << QList<QByteArray>{packet.left(1), packet.mid(1)} << 2 << 0 << 0;
        QTest::newRow("leading garbage") << QList<QByteArray>{QByteArray("garbage") + packet} << 2 << 0 << 0;
        QTest::newRow("unknown type")
            << QList<QByteArray>{SerialHeadsetPeer::KovrelinaPacket(0x02, "abcde") + next} << 1 << 1 << 0;
        QTest::newRow("byte 1 not zero") << QList<QByteArray>{notZero + next} << 1 << 1 << 0;
        QTest::newRow("bad checksum") << QList<QByteArray>{corrupt + next} << 1 << 0 << 1;
        // Packets of types 0x10 and 0xB0 produce no maps but each leaves one log line, checked in
        // the test.
        QTest::newRow("logged kinds between") << QList<QByteArray>{
            SerialHeadsetPeer::KovrelinaPacket(0x10, QByteArray(9, 't')) + packet
            + SerialHeadsetPeer::KovrelinaPacket(0xB0, QByteArray(25, 'r')) + next} << 3 << 0 << 0;
        // A broken headset: 4096 starts of the longest packet, three bytes apart, none whole.
        QTest::newRow("burst of false starts")
            << QList<QByteArray>{QByteArray::fromHex("aa00a3").repeated(4096) + QByteArray(117, 'g') + next} << 1 << 0
            << 4096;
    }

    void streamFaultsAreHandled()
    {
        QFETCH(QList<QByteArray>, parts);
        QFETCH(int, maps);
        QFETCH(int, unknown);
        QFETCH(int, badChecksums);
        Harness h;
        QVERIFY(h.facade.Start(QStringLiteral("1")));
        for (const QByteArray& part : parts)
            QVERIFY(h.deliver(part));
        QVERIFY(h.pollUntil([&] { return h.maps() >= maps; }));
        // One more empty delivery polls again, to prove that no late map appears beyond the
        // expected count.
        QVERIFY(h.deliver(QByteArray()));
        QCOMPARE(h.maps(), maps);
        QCOMPARE(h.log.filter("Unknown packet").size(), unknown);
        QCOMPARE(h.log.filter("Bad checksum").size(), badChecksums);
        QCOMPARE(h.data.first().at(0).toInt(), EegDeviceType::Kovrelina);
        if (QByteArray(QTest::currentDataTag()) == "logged kinds between") {
            QCOMPARE(h.log.filter("ParseTemperature").size(), 1);
            QCOMPARE(h.log.filter("ParseRegisterData").size(), 1);
        }
    }

    void fourSamplePacketGivesFourMaps()
    {
        Harness h;
        QVERIFY(h.facade.Start(QStringLiteral("1")));
        QVector<Values> values;
        for (int s = 0; s < 4; ++s)
            values.append(SerialHeadsetPeer::KovrelinaValues(s + 3));
        // The two ends of the 24-bit range: -8388608 is the negative full scale, -0.1875 V.
        values[1].channels[0] = -8388608;
        values[2].channels[7] = 8388607;
        QVERIFY(h.deliver(SerialHeadsetPeer::KovrelinaEeg(42, 123457, values)));
        QVERIFY(h.pollUntil([&] { return h.maps() == 4; }));
        const VEXO_EEG_DATA_LIST maps = h.allMaps();
        for (int s = 0; s < 4; ++s) {
            QCOMPARE(maps[s].keys(), (QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
            for (int ch = 0; ch < 8; ++ch)
                QCOMPARE(maps[s].value(ch + 1), double(float(values[s].channels[ch] * 2.23517417907715e-8)));
            QCOMPARE(maps[s].value(9), double(values[s].status));
            QCOMPARE(maps[s].value(10), 42.0);
            // Key 10 is the packet index and key 11 the system time / 10 in integer division:
            // 123457 gives 12345.
            QCOMPARE(maps[s].value(11), 12345.0);
        }
        // Full scale is 0.1875 V.
        QVERIFY(qAbs(maps[1].value(1) + 0.1875) < 1e-6);
    }

    void counterAndTimeGapsAreLogged()
    {
        Harness h;
        QVERIFY(h.facade.Start(QStringLiteral("1")));
        // The check is the process's: the first packet here is compared with the last one
        // of the test before.
        QVERIFY(h.deliver(SerialHeadsetPeer::KovrelinaEeg(7, 5000, {plainValues(0)})));
        QVERIFY(h.pollUntil([&] { return h.maps() == 1; }));
        h.log.clear();
        // Index 8 after 7 and time 5010 after 5000 is a normal step and logs nothing.
        QVERIFY(h.deliver(SerialHeadsetPeer::KovrelinaEeg(8, 5010, {plainValues(1)})));
        QVERIFY(h.pollUntil([&] { return h.maps() == 2; }));
        QVERIFY(h.log.filter("corrupted").isEmpty());
        // Index 10 after 8 logs byIndex, and the time step 5035 - 5010 = 25 logs a delta of 25.
        // Index 11 then follows on, but time 5030 - 5035 = -5 is logged.
        QVERIFY(h.deliver(SerialHeadsetPeer::KovrelinaEeg(10, 5035, {plainValues(2)})));
        QVERIFY(h.deliver(SerialHeadsetPeer::KovrelinaEeg(11, 5030, {plainValues(3)})));
        QVERIFY(h.pollUntil([&] { return h.maps() == 4; }));
        QCOMPARE(h.log.filter("corrupted"), (QStringList{"corrupted packet byIndex",
                                                          "corrupted packet byTime: delta=25 (systime=5035)",
                                                          "corrupted packet byTime: delta=-5 (systime=5030)"}));
    }

    void batteryOnlyPollsLoseTheSignal()
    {
        Harness h;
        QVERIFY(h.facade.Start(QStringLiteral("1")));
        QVERIFY(h.deliver(eegStream(1, 1, 1)));
        QVERIFY(h.pollUntil([&] { return h.maps() == 1; }));
        for (int poll = 1; poll <= 7; ++poll) {
            h.peer.send(SerialHeadsetPeer::KovrelinaBattery(quint32(2000 + poll), quint16(70 + poll)));
            QVERIFY(h.pollUntil([&] { return h.battery.count() == poll; }));
            // The sixth battery-only poll in a row is the first to emit signalLost, and each
            // further one emits another: poll 6 gives 1 and poll 7 gives 2.
            QCOMPARE(h.signalLost.count(), poll < 6 ? 0 : poll - 5);
            // Polls that bring nothing do not count.
            QTest::qWait(15);
            h.facade.UpdateData();
        }
        QCOMPARE(h.battery.last().at(0).toInt(), 77);
        // The last battery packet, sent as 70 + 7 with system time 2007, is the one reported.
        QCOMPARE(h.log.filter("OnUpdateBatteryState").last(), QString("OnUpdateBatteryState charges=77 (systime=2007)"));
        QVERIFY(h.deliver(eegStream(2, 1, 1)));
        QVERIFY(h.pollUntil([&] { return h.maps() == 2; }));
        // An EEG packet resets the lost count.
        QCOMPARE(h.device->SignalLostCount(), 0);
    }

    void averagesWhenTheDataModeAsks_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("averages only") << int(BaseEegDevice::AveragedList);
        QTest::newRow("both lists") << int(BaseEegDevice::AveragedList | BaseEegDevice::PerSampleList);
    }

    void averagesWhenTheDataModeAsks()
    {
        QFETCH(int, mode);
        Harness h(mode);
        QVERIFY(h.facade.Start(QStringLiteral("1")));
        // 13 packets of four samples: two averages of 25, two samples left over.
        QVERIFY(h.deliver(eegStream(20, 13, 4)));
        VEXO_EEG_DATA_LIST averages;
        int perSample = 0;
        auto collect = [&] {
            averages.clear();
            perSample = 0;
            // In "both lists" mode the three-argument signal carries averages in argument 1 and
            // per-sample maps in argument 2, and all 52 samples must arrive there.
            if (mode & BaseEegDevice::PerSampleList) {
                for (const auto& emission : h.both) {
                    averages += emission.at(1).value<VEXO_EEG_DATA_LIST>();
                    perSample += emission.at(2).value<VEXO_EEG_DATA_LIST>().size();
                }
            } else {
                averages = h.allMaps();
            }
            return averages.size() == 2;
        };
        QVERIFY(h.pollUntil(collect));
        QVERIFY(h.pollUntil([&] { return collect() && (perSample == 52 || !(mode & BaseEegDevice::PerSampleList)); }));
        for (int a = 0; a < 2; ++a) {
            double expected = 0;
            for (int s = 0; s < 25; ++s)
                expected += double(float(plainValues(25 * a + s).channels[3] * 2.23517417907715e-8));
            // The mean of key 4 (channel 3) over each block of 25 samples, summed in double from
            // float values and then rounded through float.
            QCOMPARE(averages[a].value(4), double(float(expected / 25.0f)));
            QCOMPARE(averages[a].value(9), double(plainValues(25 * a).status));
            // Key 10 comes from a block's first sample: sample 25 lies in packet 20 + 6 = 26,
            // which gives key 11 = (1000 + 260) / 10 = 126.
            const int firstPacket = 20 + (25 * a) / 4;
            QCOMPARE(averages[a].value(10), double(firstPacket));
            QCOMPARE(averages[a].value(11), double((1000 + 10 * firstPacket) / 10));
        }
    }

    void recordingStoppedMidRecord_data()
    {
        QTest::addColumn<int>("rate");
        QTest::addColumn<int>("packets");
        QTest::addColumn<int>("records");
        // 10012 samples: ten records in the batch, twelve samples padded to an eleventh.
        QTest::newRow("1000 Hz") << 1000 << 2503 << 11;
        // Batches of whole 500-sample records lose nothing.
        QTest::newRow("500 Hz") << 500 << 2600 << 21;
        // 400 samples at 250 Hz fill one record and are padded to a second.
        QTest::newRow("250 Hz, under a batch") << 250 << 100 << 2;
    }

    void recordingStoppedMidRecord()
    {
        QFETCH(int, rate);
        QFETCH(int, packets);
        QFETCH(int, records);
        TempWorkDir dir;
        const QString file = dir.filePath("rec.bdf");
        Harness h;
        QVERIFY(h.facade.Start(QStringLiteral("1")));
        h.facade.SetSampleRate(rate);
        QVERIFY(h.facade.StartRecord(file, "patient"));
        const int samples = packets * 4;
        QVERIFY(h.deliver(eegStream(0, packets, 4)));
        QVERIFY(h.pollUntil([&] { return h.maps() == samples; }, 60000));
        // Before StopRecord, the file already holds every whole record: 10012 / 1000 = 10 and
        // 10400 / 500 = 20.
        if (samples >= 10000)
            QCOMPARE(QFileInfo(file).size(), 256 + 12 * 256 + qint64(samples / rate) * KovrelinaDevice::RecordBytes(rate));
        h.facade.StopRecord();

        IndependentEdfReader reader;
        QVERIFY2(reader.Read(file), qPrintable(reader.Error()));
        QVERIFY(reader.IsBdf());
        QCOMPARE(reader.RecordCount(), records);
        QCOMPARE(QFileInfo(file).size(), 256 + 12 * 256 + qint64(records) * KovrelinaDevice::RecordBytes(rate));
        QCOMPARE(reader.Recording().trimmed(), QString("EEG Kovrelina record"));
        const QStringList labels = {"C1", "C2", "C3", "C4", "C5", "C6", "C7", "C8", "Status", "Counter", "SystemTimestamp"};
        QCOMPARE(reader.Signals().size(), 12);
        // The annotations signal is the twelfth and holds 8 samples per record.
        QCOMPARE(reader.Signals()[11].label, QString("BDF Annotations"));
        QCOMPARE(reader.Signals()[11].samplesPerRecord, 8);
        for (int signal = 0; signal < 11; ++signal) {
            const auto& s = reader.Signals()[signal];
            QCOMPARE(s.label, labels[signal]);
            QCOMPARE(s.samplesPerRecord, rate);
            QCOMPARE(s.digital.size(), records * rate);
            for (int j : {0, 1, samples / 2, samples - 1}) {
                const Values values = plainValues(j);
                const int packet = j / 4;
                int expected = 0;
                if (signal < 8) {
                    // Through the header's scaling the reader gets the injected microvolts.
                    const double injected = values.channels[signal] * CountMicrovolts;
                    QVERIFY(qAbs(s.physical[j] - injected) <= CountMicrovolts);
                    continue;
                } else if (signal == 8)
                    expected = int(values.status << 8) >> 8;
                else if (signal == 9)
                    expected = packet % 256;
                else
                    expected = int(float((1000 + 10 * packet) / 10) / 10.0f);
                // The word itself, on both scales.
                QCOMPARE(s.digital[j], expected);
                QCOMPARE(s.physical[j], double(expected));
            }
            // Samples past the last one delivered are record padding and must be zero.
            for (int j = samples; j < records * rate; ++j)
                QCOMPARE(s.digital[j], 0);
        }
        // The status word itself is in the file whole.
        QFile bdf(file);
        QVERIFY(bdf.open(QIODevice::ReadOnly));
        const QByteArray bytes = bdf.readAll();
        // Skips both headers and the first record's 8 channels of rate 3-byte samples, then one
        // status sample, to land on sample 1, whose status 0x100001 reads little-endian as 01 00
        // 10.
        const int statusAt = 256 + 12 * 256 + 3 * (8 * rate + 1);
        QCOMPARE(bytes.mid(statusAt, 3), QByteArray::fromHex("010010"));
    }

    // One second of a 5 uV sine on C1 and of values near full scale on C2, read back by the
    // independent reader: every value within one headset count, the sine's amplitude kept.
    void recordingKeepsEveryCount()
    {
        TempWorkDir dir;
        const QString file = dir.filePath("sine.bdf");
        Harness h;
        QVERIFY(h.facade.Start(QStringLiteral("1")));
        QVERIFY(h.facade.StartRecord(file, "patient"));
        constexpr double amplitude = 5.0;
        QVector<Values> injected;
        QByteArray stream;
        for (int p = 0; p < 250; ++p) {
            QVector<Values> packet;
            for (int s = 0; s < 4; ++s) {
                const int j = 4 * p + s;
                Values values;
                // A 10 Hz sine sampled at 1000 Hz with a peak of 5 µV, about 224 counts.
                values.channels[0] = qRound(amplitude * std::sin(2 * M_PI * 10 * j / 1000.0) / CountMicrovolts);
                // C2 alternates in sign near full scale, and C3 is a ramp from -500 to 499.
                values.channels[1] = (j % 2 ? -1 : 1) * (8388607 - j);
                values.channels[2] = j - 500;
                packet.append(values);
            }
            injected += packet;
            stream += SerialHeadsetPeer::KovrelinaEeg(quint8(p), quint32(1000 + 10 * p), packet);
        }
        QVERIFY(h.deliver(stream));
        QVERIFY(h.pollUntil([&] { return h.maps() == 1000; }));
        h.facade.StopRecord();

        IndependentEdfReader reader;
        QVERIFY2(reader.Read(file), qPrintable(reader.Error()));
        QCOMPARE(reader.RecordCount(), 1LL);
        double peak = 0;
        for (int ch = 0; ch < 3; ++ch) {
            const auto& signal = reader.Signals()[ch];
            QCOMPARE(signal.dimension, QString("uV"));
            for (int j = 0; j < 1000; ++j) {
                const double value = injected[j].channels[ch] * CountMicrovolts;
                QVERIFY2(qAbs(signal.physical[j] - value) <= CountMicrovolts,
                         qPrintable(QStringLiteral("C%1 sample %2: %3 uV, injected %4 uV")
                                        .arg(ch + 1).arg(j).arg(signal.physical[j]).arg(value)));
                if (ch == 0)
                    peak = std::max(peak, qAbs(signal.physical[j]));
            }
        }
        // The largest C1 value read back must be within 2% of the 5 µV amplitude.
        QVERIFY2(qAbs(peak - amplitude) <= 0.02 * amplitude, qPrintable(QString::number(peak)));
    }

    // The device let go while it records writes what it holds instead of losing it.
    void destroyedWhileRecordingKeepsTheSamples()
    {
        TempWorkDir dir;
        const QString file = dir.filePath("rec.bdf");
        {
            Harness h;
            QVERIFY(h.facade.Start(QStringLiteral("1")));
            QVERIFY(h.facade.StartRecord(file, "patient"));
            QVERIFY(h.deliver(eegStream(0, 300, 4)));
            // At the default 1000 Hz, 1200 samples make one full record and 200 samples of a
            // second, written when the harness goes out of scope.
            QVERIFY(h.pollUntil([&] { return h.maps() == 1200; }));
        }
        IndependentEdfReader reader;
        QVERIFY2(reader.Read(file), qPrintable(reader.Error()));
        QCOMPARE(reader.RecordCount(), 2LL);
        // Sample 1199 is in packet 299, which is stored as 299 % 256 = 43, and sample 1200 is
        // padding.
        QCOMPARE(reader.Signals()[9].digital[1199], 299 % 256);
        QCOMPARE(reader.Signals()[9].digital[1200], 0);
    }

    void randomBurstsAreSurvived_data()
    {
        QTest::addColumn<int>("burst");
        QTest::addColumn<int>("readSize");
        // 64 KiB of noise fed 7 bytes at a time, against one 1 MiB read.
        QTest::newRow("small reads") << 64 * 1024 << 7;
        QTest::newRow("one oversized read") << 1024 * 1024 << 0;
    }

    // Random bytes (full of sync bytes and packet types) cost linear time and leave the
    // stream usable.
    void randomBurstsAreSurvived()
    {
        QFETCH(int, burst);
        QFETCH(int, readSize);
        QByteArray noise(burst, '\0');
        // Seeded with the burst size, so each row's noise is the same on every run.
        QRandomGenerator random(burst);
        for (char& byte : noise) {
            const quint32 r = random.generate();
            // About a quarter of the bytes are the sync byte 0xAA, and about 3/16 are 0x00; the
            // rest are random low bytes.
            byte = char((r & 0x300) == 0 ? 0xAA : (r & 0xC00) == 0 ? 0x00 : r & 0xFF);
        }
        VexoEegDevice facade;
        // Built without a harness and with no port; Receive is called directly and parses on this
        // thread.
        KovrelinaDevice device(&facade);
        QSignalSpy data(&facade, QOverload<VEXO_EEG_DEVICES, VEXO_EEG_DATA_LIST>::of(&VexoEegDevice::OnUpdateData));
        // Silences the many log lines that the noise produces, so that they do not slow the timed
        // loop.
        const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
        QElapsedTimer timer;
        timer.start();
        if (readSize == 0) {
            device.Receive(noise);
        } else {
            for (int offset = 0; offset < noise.size(); offset += readSize)
                device.Receive(noise.mid(offset, readSize));
        }
        // A cut packet and a lone sync byte before whole packets.
        const QByteArray tail = eegStream(0, 1, 1) + eegStream(1, 2, 2);
        // A 30-byte cut packet and a lone sync byte, before the whole tail of packets 0, 1 and 2.
        device.Receive(tail.left(30));
        device.Receive(QByteArray(1, char(0xAA)));
        device.Receive(tail);
        qInstallMessageHandler(previous);
        QVERIFY2(timer.elapsed() < 20000, qPrintable(QString::number(timer.elapsed())));
        int maps = 0;
        for (const auto& emission : data)
            maps += emission.at(1).value<VEXO_EEG_DATA_LIST>().size();
        // Noise may hold a packet whose checksum happens to hold, but the tail always arrives.
        QVERIFY(maps >= 5);
        QVERIFY(!data.isEmpty());
        // The last map must come from packet index 2, proving the stream has recovered after the
        // noise.
        QCOMPARE(data.last().at(1).value<VEXO_EEG_DATA_LIST>().last().value(10), 2.0);
    }
};

QTEST_GUILESS_MAIN(TestKovrelinaDevice)
#include "tst_kovrelinadevice.moc"

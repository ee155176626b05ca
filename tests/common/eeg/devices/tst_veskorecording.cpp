/*
 * Records a VeskoDevice's four streams into a BDF file through the facade and reads the file back
 * with an independent reader. Recording publishes the eeg, motion, rx and dc streams and starts
 * the recording after one eeg frame stamped 100.0 has been seen. The tests then push samples
 * stamped from 200.0 on. Samples are packed into 0.2-second records holding, per channel, 50 eeg,
 * 10 motion, 2 rx and 1 dc sample, plus a 90-byte annotation signal. Gaps in the eeg stamps are
 * filled with zero samples, and StopRecord pads the last record and adds zero records up to the
 * recording's running time.
 */
#include "common/eeg/VexoEegDevice.h"
#include "common/eeg/devices/VeskoDevice.h"
#include "support/IndependentEdfReader.h"
#include "support/TempWorkDir.h"
#include "support/VeskoDeviceHarness.h"

#include <QtTest>

#include <cmath>
#include <limits>

namespace {

using Harness = VeskoDeviceHarness;

bool waitFor(const std::function<bool()>& condition, int timeoutMs = 10000)
{
    QElapsedTimer waited;
    waited.start();
    while (!condition() && waited.elapsed() < timeoutMs)
        QTest::qWait(5);
    return condition();
}

// A started headset with one frame seen before the recording, so that the recording starts in
// the streams' clock after 100.0; the data of the tests are stamped from 200.0 on.
struct Recording
{
    // eeg runs at 250 Hz with a chosen channel count, motion has 3 channels at 50 Hz, rx 25 at 10
    // Hz and dc 24 at 5 Hz; at 0.2 seconds per record that is 50, 10, 2 and 1 samples.
    explicit Recording(int eegChannels = 24)
    {
        streams.eeg = h.network->Publish(QStringLiteral("groupN.userN-vesko.eeg"), StreamNetwork::FormatFloat32,
                                         eegChannels, 250);
        streams.motion = h.network->Publish(QStringLiteral("groupN.userN-vesko.motion"), StreamNetwork::FormatFloat32, 3, 50);
        streams.resistance = h.network->Publish(QStringLiteral("groupN.userN-vesko.rx"), StreamNetwork::FormatFloat32, 25, 10);
        streams.dc = h.network->Publish(QStringLiteral("groupN.userN-vesko.dc"), StreamNetwork::FormatFloat32, 24, 5);
    }
    bool start()
    {
        if (!h.startAndOpen())
            return false;
        // This first frame sets the streams' clock before recording begins; its emission is
        // cleared so that tests count only their own maps.
        h.network->Push(streams.eeg, Harness::sample(24, 0), 100.0);
        if (!waitFor([this] { return h.data.count() == 1; }))
            return false;
        h.data.clear();
        // outer starts before StartRecord and inner after it, so together they bracket the
        // recording's length and give the least and most zero records expected.
        outer.start();
        if (!h.facade.StartRecord(path, QStringLiteral("patient")))
            return false;
        inner.start();
        return true;
    }

    Harness h;
    Harness::Streams streams;
    TempWorkDir dir;
    QString path = dir.filePath(QStringLiteral("session.bdf"));
    QElapsedTimer outer; // started before the recording, so it runs at least as long
    QElapsedTimer inner; // started after it, so it runs at most as long
};

std::vector<double> stamps(double first, double period, int count)
{
    std::vector<double> result;
    for (int i = 0; i < count; ++i)
        result.push_back(first + i * period);
    return result;
}

QVector<double> mapStamps(const VEXO_EEG_DATA_LIST& maps)
{
    QVector<double> result;
    for (const auto& map : maps)
        result << map.value(54);
    return result;
}

// Stamps made by adding periods differ from the written ones in the last bits.
bool sameStamps(const QVector<double>& actual, const QVector<double>& expected)
{
    if (actual.size() != expected.size())
        return false;
    for (int i = 0; i < actual.size(); ++i) {
        // Stamps within 1e-9 seconds count as equal.
        if (std::abs(actual[i] - expected[i]) > 1e-9)
            return false;
    }
    return true;
}

} // namespace

namespace {
// One stored step of the millivolt signals.
constexpr double Step = 16777.2 / 16777215;
} // namespace

class TestVeskoRecording : public QObject
{
    Q_OBJECT

private slots:
    void gapsAreFilledWithZeroSamples_data()
    {
        QTest::addColumn<QVector<double>>("pushed");
        QTest::addColumn<QVector<double>>("mapped");
        // 200.0 to 200.0105 spans about 2.6 periods of 0.004, so zeros are inserted at 200.004 and
        // 200.008 before the real sample.
        QTest::newRow("gap of two samples") << QVector<double>{200.0, 200.0105}
                                            << QVector<double>{200.0, 200.004, 200.008, 200.0105};
        // 0.007 is under two periods, so nothing is filled.
        QTest::newRow("less than two periods") << QVector<double>{200.0, 200.007} << QVector<double>{200.0, 200.007};
        // Within one burst only the first gap is filled: 200.004 to 200.0185 gets three zeros,
        // while the later gap to 200.040 gets none.
        QTest::newRow("only the first jump of a frame")
            << QVector<double>{200.0, 200.004, 200.0185, 200.040}
            << QVector<double>{200.0, 200.004, 200.008, 200.012, 200.016, 200.0185, 200.040};
        QTest::newRow("backward jump taken as it comes") << QVector<double>{200.0, 199.0, 199.004}
                                                         << QVector<double>{200.0, 199.0, 199.004};
    }
    void gapsAreFilledWithZeroSamples()
    {
        QFETCH(QVector<double>, pushed);
        QFETCH(QVector<double>, mapped);
        Recording r;
        QVERIFY(r.start());
        // The zeros a gap may take are bounded by the time the recording has run.
        QVERIFY(waitFor([&r] { return r.inner.elapsed() >= 100; }));
        std::vector<std::vector<double>> samples;
        // Every pushed sample has 1 in channel 1, so a map with 0 there is a filler.
        for (int i = 0; i < pushed.size(); ++i)
            samples.push_back(Harness::sample(24, 1));
        r.h.network->PushBurst(r.streams.eeg, samples, std::vector<double>(pushed.begin(), pushed.end()));
        QVERIFY(waitFor([&r, &mapped] { return r.h.allMaps().size() >= mapped.size(); }));
        const VEXO_EEG_DATA_LIST maps = r.h.allMaps();
        QVERIFY(sameStamps(mapStamps(maps), mapped));
        for (const auto& map : maps) {
            const bool filled = !pushed.contains(map.value(54));
            QCOMPARE(map.value(1), filled ? 0.0 : 1.0);
        }
        // Fillers are queued for the file as well as emitted.
        QCOMPARE(r.h.device->QueuedSamples(), mapped.size());
    }

    void clockJumpIsNotFilled()
    {
        Recording r;
        QVERIFY(r.start());
        QVERIFY(waitFor([&r] { return r.inner.elapsed() >= 100; }));
        // A jump of a thousand seconds goes far beyond the time the recording has run, so it is
        // logged once rather than filled.
        r.h.network->PushBurst(r.streams.eeg, {Harness::sample(24, 1), Harness::sample(24, 2)}, {200.0, 1200.0});
        QVERIFY(waitFor([&r] { return r.h.allMaps().size() >= 2; }));
        QCOMPARE(mapStamps(r.h.allMaps()), (QVector<double>{200.0, 1200.0}));
        QCOMPARE(r.h.device->QueuedSamples(), 2);
        QCOMPARE(r.h.logLines(QStringLiteral("clock jumped")).size(), 1);
    }

    void shortRecordingIsPaddedAndCompletedWithZeroRecords()
    {
        Recording r;
        QVERIFY(r.start());
        // Stamped before the recording began: dropped.
        r.h.network->Push(r.streams.eeg, std::vector<double>(24, 999), 99.0);

        // 120 eeg samples make two and two-fifths records, while motion, rx and dc each get three
        // records' worth below.
        std::vector<std::vector<double>> eeg;
        for (int i = 0; i < 120; ++i)
            eeg.push_back(Harness::sample(24, 0.1 * (i + 1)));
        // Values as the file stores them: to the nearest microvolt, clamped to 24 bits, NaN as 0.
        eeg[0][0] = 12.7;
        eeg[1][0] = -12.7;
        eeg[2][0] = 9000;
        eeg[3][0] = std::numeric_limits<double>::quiet_NaN();
        eeg[4][0] = -9e6;
        std::vector<std::vector<double>> motion;
        for (int j = 0; j < 30; ++j)
            motion.push_back({double(j), double(-j), double(2 * j)});
        std::vector<std::vector<double>> resistance;
        // Each rx and dc sample starts from its own base, so its record and channel can be told
        // apart in the file.
        for (int j = 0; j < 6; ++j)
            resistance.push_back(Harness::sample(25, 1000 + 25 * j));
        std::vector<std::vector<double>> dc;
        for (int j = 0; j < 3; ++j)
            dc.push_back(Harness::sample(24, 5000 + 24 * j));
        // All stamps start at 200.0, after the recording's start, so none is dropped.
        r.h.network->PushBurst(r.streams.eeg, eeg, stamps(200.0, 0.004, 120));
        r.h.network->PushBurst(r.streams.motion, motion, stamps(200.0, 0.02, 30));
        r.h.network->PushBurst(r.streams.resistance, resistance, stamps(200.0, 0.1, 6));
        r.h.network->PushBurst(r.streams.dc, dc, stamps(200.0, 0.2, 3));
        // Two records packed, the rest of each stream waiting for the third.
        const bool packed = waitFor([&r] { return r.h.device->QueuedBlocks() == 2 && r.h.device->QueuedSamples() == 20 + 10 + 2 + 1; });
        QVERIFY2(packed, qPrintable(QStringLiteral("%1 blocks, %2 samples").arg(r.h.device->QueuedBlocks()).arg(r.h.device->QueuedSamples())));
        // Waiting past 1100 ms makes the running time, not the three data records, decide the
        // record count.
        QVERIFY(waitFor([&r] { return r.inner.elapsed() >= 1100; }));
        const qint64 least = r.inner.elapsed();
        // least is read before StopRecord and most after it, so the true count lies between their
        // record equivalents.
        r.h.facade.StopRecord();
        const qint64 most = r.outer.elapsed();

        IndependentEdfReader reader;
        QVERIFY2(reader.Read(r.path), qPrintable(reader.Error()));
        QVERIFY(reader.IsBdf());
        // Each record lasts 0.2 seconds.
        QCOMPARE(reader.RecordSeconds(), 0.2);
        QVERIFY(reader.Recording().contains(QStringLiteral("Kalvik Vesko")));
        // Three records of data, then zero records up to the time the recording ran.
        const long long records = reader.RecordCount();
        QVERIFY2(records >= qMax<qint64>(5, least / 200) && records <= qMax<qint64>(5, most / 200),
                 qPrintable(QStringLiteral("%1 records in %2-%3 ms").arg(records).arg(least).arg(most)));

        const QVector<IndependentEdfReader::Signal>& signalList = reader.Signals();
        // 24 eeg, 24 dc, 3 motion and 25 rx signals plus the annotation signal make 77.
        QCOMPARE(signalList.size(), 77);
        QCOMPARE(signalList[76].label, QStringLiteral("BDF Annotations"));
        // 30 annotation samples of three bytes each are the 90 zero bytes of every record.
        QCOMPARE(signalList[76].samplesPerRecord, 30);
        QCOMPARE(signalList[76].digital, QVector<int>(int(records * 30), 0));
        QCOMPARE(signalList[0].label, QStringLiteral("Fp1"));
        QCOMPARE(signalList[0].samplesPerRecord, 50);
        QCOMPARE(signalList[0].dimension, QStringLiteral("mV"));
        QCOMPARE(signalList[23].label, QStringLiteral("ECG"));
        QCOMPARE(signalList[24].label, QStringLiteral("DC_Fp1"));
        QCOMPARE(signalList[24].samplesPerRecord, 1);
        QCOMPARE(signalList[48].label, QStringLiteral("ACC_X"));
        QCOMPARE(signalList[48].samplesPerRecord, 10);
        QCOMPARE(signalList[48].dimension, QStringLiteral("mg"));
        QCOMPARE(signalList[72].label, QStringLiteral("RX_N"));
        QCOMPARE(signalList[75].label, QStringLiteral("RX_ECG"));
        QCOMPARE(signalList[75].samplesPerRecord, 2);
        QCOMPARE(signalList[75].dimension, QStringLiteral("kOhm"));
        QCOMPARE(signalList[0].digitalMinimum, -8388608);
        // The physical range of ±8388.6 mV over the digital range -8388608 to 8388607 makes one
        // step 16777.2 / 16777215 mV, about a microvolt.
        QCOMPARE(signalList[0].physicalMaximum, 8388.6);

        // Through the header's scaling a reader gets the millivolts back within a microvolt.
        const auto near = [](double read, double value) { return qAbs(read - value) <= 0.001; };
        const QVector<int>& fp1 = signalList[0].digital;
        QCOMPARE(fp1.size(), int(records * 50));
        QVERIFY(near(signalList[0].physical[0], 12.7));
        QVERIFY(near(signalList[0].physical[1], -12.7));
        // 9000 clamps to 8388607, NaN becomes 0 and -9e6 clamps to -8388608.
        QCOMPARE(fp1.mid(2, 3), (QVector<int>{8388607, 0, -8388608}));
        // Sample 5 has 0.1 × 6 in channel 0.
        QVERIFY(near(signalList[0].physical[5], 0.6));
        for (int c : {1, 23}) {
            const QVector<int>& channel = signalList[c].digital;
            for (int i = 0; i < 120; ++i)
                QVERIFY2(near(signalList[c].physical[i], 0.1 * (i + 1) + c), qPrintable(QString::number(signalList[c].physical[i])));
            // After the 120 pushed samples, the padding of the third record and all the zero
            // records are zero.
            QCOMPARE(channel.mid(120), QVector<int>(int(records * 50) - 120, 0));
        }
        for (int j = 0; j < 3; ++j)
            QVERIFY(near(signalList[25].physical[j], 5001 + 24 * j));
        // Only three dc samples came, so the fourth record's dc sample is zero.
        QCOMPARE(signalList[25].digital[3], 0);
        // Motion Y holds -j through three records, then a zero record; motion and rx are stored at
        // one digital step per unit.
        QCOMPARE(signalList[49].digital.mid(0, 31), [] {
            QVector<int> y;
            for (int j = 0; j < 30; ++j)
                y << -j;
            return y << 0;
        }());
        QCOMPARE(signalList[50].digital.mid(28, 3), (QVector<int>{56, 58, 0}));
        // rx channel 0 has two samples per record; six were pushed, then zeros follow.
        QCOMPARE(signalList[51].digital.mid(0, 7), (QVector<int>{1000, 1025, 1050, 1075, 1100, 1125, 0}));
        // RX_ECG is rx channel 24, so its value is 1000 + 25j + 24.
        QCOMPARE(signalList[75].digital.mid(0, 3), (QVector<int>{1024, 1049, 1074}));
    }

    void everyDataRecordHasTheLayoutsSize()
    {
        Recording r;
        QVERIFY(r.start());
        QVERIFY(waitFor([&r] { return r.inner.elapsed() >= 450; }));
        r.h.facade.StopRecord();
        const QByteArray file = r.dir.read(QStringLiteral("session.bdf"));
        // The header is 256 bytes plus 256 per signal; bytes 252 to 255 hold the signal count.
        const int headerBytes = 256 * (1 + 77);
        QCOMPARE(file.mid(252, 4).trimmed(), QByteArray("77"));
        QVERIFY(file.size() > headerBytes);
        // A record is 24 × 50 + 24 + 3 × 10 + 25 × 2 = 1304 data samples plus 30 annotation
        // samples, at three bytes each 4002 bytes, with the annotations starting at byte 3912.
        QCOMPARE((file.size() - headerBytes) % 4002, 0);
        // The last 90 bytes of each record, the annotation signal's, are zero.
        for (int record = 0; record < (file.size() - headerBytes) / 4002; ++record)
            QCOMPARE(file.mid(headerBytes + record * 4002 + 3912, 90), QByteArray(90, '\0'));
        // No stream delivered: the whole recording is zero records, one per 0.2 seconds.
        QVERIFY((file.size() - headerBytes) / 4002 >= 2);
    }

    void samplesShorterThanTheirSlotLeaveZeros()
    {
        // Only 20 eeg channels are published, so the four slots above them stay zero.
        Recording r(20);
        QVERIFY(r.start());
        r.h.network->PushBurst(r.streams.eeg, std::vector<std::vector<double>>(50, Harness::sample(20, 10)),
                               stamps(200.0, 0.004, 50));
        r.h.network->PushBurst(r.streams.motion, std::vector<std::vector<double>>(10, {1, 2, 3}), stamps(200.0, 0.02, 10));
        r.h.network->PushBurst(r.streams.resistance, std::vector<std::vector<double>>(2, Harness::sample(25, 7)),
                               stamps(200.0, 0.1, 2));
        r.h.network->Push(r.streams.dc, Harness::sample(24, 3), 200.0);
        // 50 eeg, 10 motion, 2 rx and 1 dc samples fill exactly one record.
        QVERIFY(waitFor([&r] { return r.h.device->QueuedBlocks() == 1; }));
        r.h.facade.StopRecord();
        IndependentEdfReader reader;
        QVERIFY2(reader.Read(r.path), qPrintable(reader.Error()));
        // Channel 19 of sample(20, 10) is 10 + 19 = 29.
        QVERIFY(qAbs(reader.Signals()[19].physical[0] - 29) <= 0.001);
        QCOMPARE(reader.Signals()[20].digital[0], 0);
        QCOMPARE(reader.Signals()[23].digital.mid(0, 50), QVector<int>(50, 0));
    }

    void silentStreamKeepsTheQueuesBounded()
    {
        Recording r;
        QVERIFY(r.start());
        // maps counts every map emitted, and mostQueued keeps the largest queue seen at any
        // emission.
        int maps = 0;
        int mostQueued = 0;
        QObject::connect(&r.h.facade, QOverload<VEXO_EEG_DEVICES, VEXO_EEG_DATA_LIST>::of(&VexoEegDevice::OnUpdateData),
                         [&](VEXO_EEG_DEVICES, VEXO_EEG_DATA_LIST list) {
                             maps += list.size();
                             mostQueued = qMax(mostQueued, r.h.device->QueuedSamples());
                         });
        // Three minutes of the streams' time, one second at a time; the DC stream stays silent.
        const int seconds = 180;
        for (int second = 0; second < seconds; ++second) {
            const double at = 200.0 + second;
            // Each second brings 250 eeg, 50 motion and 10 rx samples, 310 maps in all.
            r.h.network->PushBurst(r.streams.eeg, std::vector<std::vector<double>>(250, Harness::sample(24, 1)),
                                   stamps(at, 0.004, 250));
            r.h.network->PushBurst(r.streams.motion, std::vector<std::vector<double>>(50, {1, 2, 3}), stamps(at, 0.02, 50));
            r.h.network->PushBurst(r.streams.resistance, std::vector<std::vector<double>>(10, Harness::sample(25, 60)),
                                   stamps(at, 0.1, 10));
            // Waits until all of this second's maps are emitted before the next push.
            QVERIFY(waitFor([&] { return maps == (second + 1) * 310; }));
            r.h.data.clear();
        }
        // At most about ten seconds of the delivering streams wait for the silent one.
        QVERIFY2(mostQueued < 11 * 310 + 310, qPrintable(QString::number(mostQueued)));
        r.h.facade.StopRecord();
        IndependentEdfReader reader;
        QVERIFY2(reader.Read(r.path), qPrintable(reader.Error()));
        QVERIFY(reader.RecordCount() >= seconds * 5);
        // Channel 0 of the last data record holds 1 mV, stored as qRound(1 / Step), about a
        // thousand steps.
        QCOMPARE(reader.Signals()[0].digital.mid((seconds * 5 - 1) * 50, 50), QVector<int>(50, qRound(1 / Step)));
        // The silent dc stream is zero in every record.
        QCOMPARE(reader.Signals()[24].digital, QVector<int>(int(reader.RecordCount()), 0));
        QVERIFY(!r.h.logLines(QStringLiteral("silent since")).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestVeskoRecording)
#include "tst_veskorecording.moc"

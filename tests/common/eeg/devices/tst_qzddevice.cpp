/*
 * Runs a QZD52Device against a simulated set of five amplifiers through QZDDeviceHarness, and
 * checks what reaches the client and the BDF files. The harness's facade starts the device the way
 * the client does and collects the emitted samples, impedance and loss signals and the log. Most
 * tests use amplifier Pattern52, whose inputs carry counts 1000 to 1051 with one input missing in
 * every frame. Recordings are read back with IndependentEdfReader and checked by size, labels,
 * counters and scale against the samples the client received. Other tests call static helpers
 * directly, such as record packing and impedance bands, or drive start, stop, retry and
 * replacement orders on the device's worker.
 */
#include "common/eeg/devices/QZD52Device.h"
#include "common/services/CLogger.h"
#include "support/IndependentEdfReader.h"
#include "support/QZDDeviceHarness.h"
#include "support/TempWorkDir.h"

#include <QElapsedTimer>
#include <QFile>
#include <QScopeGuard>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

// Amplifier indexes of the simulation the tests' environment sets up.
namespace {

constexpr int Pattern52 = 0;
constexpr int Pattern24 = 1;
constexpr int StartUnansweredOnce = 2;
constexpr int ImpedanceUnanswered = 3;
constexpr int Status24 = 4;
// Number of amplifiers the simulation offers. Used as an index it is one past the last, so Start
// on it finds none.
constexpr int Amplifiers = 5;
// Volts per count of the first 48 inputs; AuxVoltsPerCount applies to inputs 48 to 51.
constexpr float VoltsPerCount = 4.8828125e-8f;
constexpr float AuxVoltsPerCount = 2.9802325e-7f;

// An input's value as the device gives it: the count times the amplifier's volts per count,
// multiplied in single precision.
double patternValue(int input, float voltsPerCount)
{
    // Input 7 at VoltsPerCount gives float(1007) * 4.8828125e-8f widened to double. That is the
    // exact value the device must emit, not the double-precision product.
    return double(float(1000 + input) * voltsPerCount);
}

qint64 headerSize(int signalCount)
{
    // A BDF header is 256 bytes plus 256 per signal, so 55 signals give 14336 bytes.
    return 256 * qint64(signalCount + 1);
}

} // namespace

class TestQZDDevice : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The driver's locks on the simulated amplifiers go to a folder of this test's own, so
        // that other programs on the same simulation never hold them.
        QVERIFY(m_Runtime.isValid());
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_Runtime.path()));
    }

    void clientOrderGivesSamplesOfThePattern()
    {
        QZDDeviceHarness h(3);
        QVERIFY(h.device->IsBound());
        QVERIFY(h.awaitAmplifiers(Amplifiers));
        QVERIFY(h.startLikeTheClient(QString::number(Pattern52)));
        QCOMPARE(h.device->GetSampleRate(), 1000);
        QCOMPARE(h.device->AverageCount(), 100);
        QCOMPARE(h.device->Property(2), VoltsPerCount);
        QCOMPARE(h.device->Property(3), AuxVoltsPerCount);
        QVERIFY(h.pollUntil([&] { return h.allSamples().size() >= 300; }));

        QList<int> keys;
        // Keys 1 to 52 are the inputs, 53 is the valid-input mask and 54 is the frame counter.
        for (int k = 1; k <= 54; ++k)
            keys << k;
        const VEXO_EEG_DATA_LIST maps = h.allSamples();
        for (int i = 0; i < maps.size(); ++i) {
            QCOMPARE(maps[i].keys(), keys);
            // Every valid value is one of the pattern's counts times the volts per count; the
            // input out of range is the one missing sample and clears its bit alone.
            const quint64 mask = quint64(maps[i].value(53));
            QSet<int> counts;
            int missing = 0;
            for (int k = 0; k < 52; ++k) {
                if (!(mask & (quint64(1) << k))) {
                    ++missing;
                    QCOMPARE(maps[i].value(k + 1), 0.0);
                    continue;
                }
                // The auxiliary inputs come at their own factor.
                const float factor = h.device->Property(k < 48 ? 2 : 3);
                // Dividing back by the factor recovers the count, for example 1007 for input 7,
                // which must fall in 1000..1051.
                const int count = qRound(maps[i].value(k + 1) / double(factor));
                QVERIFY2(count >= 1000 && count < 1052, qPrintable(QString::number(count)));
                QCOMPARE(maps[i].value(k + 1), patternValue(count - 1000, factor));
                counts.insert(count);
            }
            QCOMPARE(missing, 1);
            // 51 distinct counts: no two valid inputs share a pattern count.
            QCOMPARE(counts.size(), 51);
            // No bit above the 52 inputs may be set.
            QCOMPARE(mask >> 52, quint64(0));
            if (i > 0)
                QCOMPARE(maps[i].value(54), maps[i - 1].value(54) + 1);
        }
        // The data signal's first argument is the device number given to the harness.
        QCOMPARE(h.data.at(0).at(0).toInt(), 3);
    }

    void recordingOfTenAndAHalfSeconds()
    {
        TempWorkDir dir;
        QZDDeviceHarness h(3);
        QVERIFY(h.awaitAmplifiers(Amplifiers));
        QVERIFY(h.startLikeTheClient(QString::number(Pattern52)));
        const QString file = dir.filePath("rec.bdf");
        QVERIFY(h.facade.StartRecord(file, "patient"));
        // A rate change while recording is ignored.
        h.facade.SetSampleRate(250);
        QCOMPARE(h.device->GetSampleRate(), 1000);

        const int before = h.allSamples().size();
        // The file holds only its header until the first batch is written.
        QVERIFY(h.pollUntil([&] { return QFileInfo(file).size() > headerSize(55); }, 20000));
        // The first batch holds at least ten seconds, in whole records.
        const int firstBatch = h.allSamples().size() - before;
        QVERIFY2(firstBatch >= 10000, qPrintable(QString::number(firstBatch)));
        // Each record is 54 signals of 1000 three-byte samples plus 24 bytes for the annotation
        // signal, 162024 bytes in all. A first batch of 10237 samples writes 10 whole records:
        // 14336 + 1620240 bytes.
        QCOMPARE(QFileInfo(file).size(), headerSize(55) + 162024 * qint64(firstBatch / 1000));
        QVERIFY(h.pollUntil([&] { return h.allSamples().size() - before >= 10500; }, 5000));
        const int recorded = h.allSamples().size() - before;
        h.facade.StopRecord();
        // Records round up: 10500 samples need 11, and the last one is partly filler.
        const int records = (recorded + 999) / 1000;
        // A poll late by more than half a second on a loaded machine makes it twelve.
        if (recorded <= 11000)
            QCOMPARE(records, 11);

        QFile bdf(file);
        QVERIFY(bdf.open(QIODevice::ReadOnly));
        const QByteArray bytes = bdf.readAll();
        QCOMPARE(bytes.size(), headerSize(55) + 162024 * records);
        // The header's 8-character record-count field at byte 236 must match the records written.
        QCOMPARE(bytes.mid(236, 8).trimmed(), QByteArray::number(records));

        IndependentEdfReader reader;
        QVERIFY2(reader.Read(file), qPrintable(reader.Error()));
        QVERIFY(reader.IsBdf());
        QCOMPARE(reader.RecordCount(), records);
        QVERIFY(reader.Recording().contains("Corvantish EEG QZD52 record"));
        const auto& signals_ = reader.Signals();
        QCOMPARE(signals_.size(), 55);
        QCOMPARE(signals_[54].label, QString("BDF Annotations"));
        QCOMPARE(signals_[0].label, QString("Fp1"));
        QCOMPARE(signals_[47].label, QString("B4-"));
        QCOMPARE(signals_[48].label, QString("Aux1"));
        QCOMPARE(signals_[52].label, QString("Status"));
        QCOMPARE(signals_[53].label, QString("Counter"));
        QCOMPARE(signals_[0].samplesPerRecord, 1000);
        const QVector<int>& counter = signals_[53].digital;
        for (int s = 1; s < recorded; ++s)
            QCOMPARE(counter[s], (counter[s - 1] + 1) & 0xFFFFFF);
        // The amplifier's status word itself, on both scales.
        QCOMPARE(signals_[52].digital[0], 40000);
        QCOMPARE(signals_[52].physical[recorded - 1], 40000.0);
        // The filler after the last sample is zero in every signal.
        if (recorded % 1000 != 0) {
            QCOMPARE(counter[recorded], 0);
            QCOMPARE(signals_[0].digital[recorded], 0);
            QCOMPARE(counter[records * 1000 - 1], 0);
        }
        // Read back through the header's scaling, every input gives the volts it carried (the
        // pattern's counts) to within one count of its own factor, in the unit the header
        // names; the missing input is 0.
        const VEXO_EEG_DATA_LIST maps = h.allSamples();
        const quint64 mask = quint64(maps[before].value(53));
        for (int k = 0; k < 52; ++k) {
            const auto& signal = signals_[k];
            QCOMPARE(signal.dimension, QString("10^-5 V"));
            // The tolerance is one count of the input's own factor, in volts.
            const double count = k < 48 ? VoltsPerCount : AuxVoltsPerCount;
            for (int s : {0, recorded / 2, recorded - 1}) {
                const double injected = maps[before + s].value(k + 1);
                // The header's unit is 10^-5 V, so physical values are scaled back to volts.
                const double read = signal.physical[s] * 1e-5;
                QVERIFY2(qAbs(read - injected) <= count,
                         qPrintable(QStringLiteral("input %1: %2 V, injected %3 V").arg(k).arg(read).arg(injected)));
                if (!(mask & (quint64(1) << k)))
                    QCOMPARE(signal.digital[s], 0);
                else
                    QVERIFY(qAbs(injected / count - 1000) < 52);
            }
        }
        // The log counts the missing samples once for the recording.
        const QStringList missingLines = h.logLines("Missing samples in the recording:");
        QCOMPARE(missingLines.size(), 1);
        // Every frame lacks one input, so the missing count equals the number of samples recorded.
        QCOMPARE(missingLines[0].section(' ', -1).toInt(), recorded);
    }

    // Status and counter words keep every bit past 2^24; a 5 uV sine keeps its amplitude.
    void packedRecordKeepsCountersAndSmallSignals()
    {
        QZDDeviceHarness h(3);
        QVERIFY(h.device->IsBound());
        int rows = 0;
        // The channel table gives each row's limits, and DataRecordPacker::Step derives the
        // physical value of one digital step from them for the 52 inputs.
        const EdfChannelInfo* table = h.device->GetChannelsInfo(&rows);
        QCOMPARE(rows, 55);
        QVector<double> steps;
        for (int j = 0; j < 52; ++j)
            steps.append(DataRecordPacker::Step(table[j]));

        constexpr int rate = 1000;
        constexpr double amplitude = 5e-6;
        // 300 samples before 2^24, so the counter crosses 24 bits inside the record.
        const quint32 firstCounter = (1u << 24) - 300;
        std::vector<QZD52Sample> samples(rate);
        for (int s = 0; s < rate; ++s) {
            QZD52Sample& sample = samples[size_t(s)];
            std::fill(std::begin(sample.value), std::end(sample.value), 0.0);
            // The amplifier's counts of the sine, at the amplifier's factor.
            const double count = std::round(amplitude * std::sin(2 * M_PI * 10 * s / rate) / VoltsPerCount);
            sample.value[7] = double(float(count) * VoltsPerCount);
            sample.value[50] = double(float(-1234567) * AuxVoltsPerCount);
            // Status starts above 24 bits, at 0x01ABCDEF; only its low 24 bits, 0xABCDEF, fit a
            // sample.
            sample.status = 0x01ABCDEFu + quint32(s);
            sample.counter = firstCounter + quint32(s);
        }
        // One record of 1000 samples, zero-filled so any byte not written stays 0.
        std::vector<char> bytes(size_t(QZDDevice::RecordBytes<QZD52Sample>(rate)), 0);
        QZDDevice::PackRecords(QZD52Device::Kind, samples.data(), 1, rate, steps, bytes.data());

        auto digital = [&](int signal, int s) {
            // Signals lie one after another, each as 1000 three-byte samples, so sample s of
            // signal j starts at 3*(j*1000+s).
            const auto* p = reinterpret_cast<const unsigned char*>(bytes.data()) + 3 * (signal * rate + s);
            // Places the little-endian 24 bits at the top of a 32-bit word and shifts back
            // arithmetically, which sign-extends: 0xABCDEF reads as -5517841.
            return qint32(quint32(p[0]) << 8 | quint32(p[1]) << 16 | quint32(p[2]) << 24) >> 8;
        };
        auto physical = [&](int signal, int s) {
            // As a reader scales it, from the header's limits.
            const EdfChannelInfo& row = table[signal];
            return row.physicalMinimum.toDouble() + (digital(signal, s) - row.digitalMinimum.toDouble()) * steps[signal];
        };
        double peak = 0;
        for (int s = 0; s < rate; ++s) {
            // The expected value is the same 24-bit truncation, sign-extended, so bits past 2^24
            // are dropped rather than saturated.
            QCOMPARE(digital(52, s), qint32((0x01ABCDEFu + quint32(s)) << 8) >> 8);
            QCOMPARE(digital(53, s), qint32((firstCounter + quint32(s)) << 8) >> 8);
            peak = std::max(peak, qAbs(physical(7, s) * 1e-5));
            // -1234567 auxiliary counts must come back within one auxiliary count.
            QVERIFY(qAbs(physical(50, s) * 1e-5 - (-1234567 * double(AuxVoltsPerCount))) <= AuxVoltsPerCount);
        }
        // A peak within 2 percent of 5 uV shows a step fine enough for small signals.
        QVERIFY2(qAbs(peak - amplitude) <= 0.02 * amplitude, qPrintable(QString::number(peak)));
    }

    // The operator reads the program's log: each recording states there how many of its
    // samples were missing (input 3 of the amplifier is out of range in every frame).
    void missingSamplesReachTheProgramsLog()
    {
        TempWorkDir dir;
        auto logger = std::make_unique<CLogger>();
        QVERIFY(logger->Open(dir.path(), QStringLiteral("day.log"), 15));
        QZDDeviceHarness h(3);
        h.facade.SetLogger(logger.get());
        QVERIFY(h.awaitAmplifiers(Amplifiers));
        QVERIFY(h.startLikeTheClient(QString::number(Pattern52)));
        QList<int> recorded;
        for (const char* name : {"first.bdf", "second.bdf"}) {
            QVERIFY(h.facade.StartRecord(dir.filePath(name), "patient"));
            const int before = h.allSamples().size();
            QVERIFY(h.pollUntil([&] { return h.allSamples().size() - before >= 200; }));
            recorded << h.allSamples().size() - before;
            h.facade.StopRecord();
        }
        // The logger has written every line it was handed once its thread has ended.
        logger.reset();
        const QString log = QString::fromUtf8(dir.read(QStringLiteral("day.log")));
        // The phrase appears once per recording, twice in all. Each line must name its file and
        // the number of samples that recording took.
        QCOMPARE(log.count(QStringLiteral("пропущено отсчётов")), 2);
        QVERIFY2(log.contains(QStringLiteral("В записи ЭЭГ '%1' пропущено отсчётов: %2\n")
                                  .arg(dir.filePath("first.bdf"))
                                  .arg(recorded[0])),
                 qPrintable(log));
        QVERIFY2(log.contains(QStringLiteral("В записи ЭЭГ '%1' пропущено отсчётов: %2\n")
                                  .arg(dir.filePath("second.bdf"))
                                  .arg(recorded[1])),
                 qPrintable(log));
    }

    void photosensorComesFromStatusBit8_data()
    {
        QTest::addColumn<int>("amplifier");
        QTest::addColumn<int>("photosensor");
        // Photosensor reads 1 when status bit 8 is clear and 0 when it is set.
        QTest::newRow("bit 8 clear") << Pattern24 << 1;
        QTest::newRow("bit 8 set") << Status24 << 0;
    }

    void photosensorComesFromStatusBit8()
    {
        QFETCH(int, amplifier);
        QFETCH(int, photosensor);
        TempWorkDir dir;
        // Device 7 records as the 24-input kind: 27 rows, with Photosensor at row 24 and Counter
        // at 25.
        QZDDeviceHarness h(7);
        QVERIFY(h.awaitAmplifiers(Amplifiers));
        QVERIFY(h.startLikeTheClient(QString::number(amplifier)));
        int count = 0;
        const EdfChannelInfo* table = h.device->GetChannelsInfo(&count);
        QCOMPARE(count, 27);
        QCOMPARE(table[24].label, QString("Photosensor"));
        const QString file = dir.filePath("rec24.bdf");
        QVERIFY(h.facade.StartRecord(file, "patient"));
        QVERIFY(h.pollUntil([&] { return h.allSamples().size() >= 200; }));
        const int recorded = h.allSamples().size();
        h.facade.StopRecord();

        QList<int> keys;
        for (int k = 1; k <= 25; ++k)
            keys << k;
        // Keys 1 to 24 are inputs and 25 is the photosensor, followed by the mask at 53 and the
        // counter at 54 as on the 52-input device.
        keys << 53 << 54;
        const VEXO_EEG_DATA_LIST maps = h.allSamples();
        QCOMPARE(maps[0].keys(), keys);
        QCOMPARE(maps[0].value(25), double(photosensor));
        // All 24 mask bits are set: no input is missing on these amplifiers.
        QCOMPARE(maps[0].value(53), double((1 << 24) - 1));
        if (amplifier == Pattern24) {
            for (int k = 1; k <= 24; ++k) {
                const int count = qRound(maps[0].value(k) / double(VoltsPerCount));
                QVERIFY2(count >= 1000 && count < 1052, qPrintable(QString::number(count)));
                QCOMPARE(maps[0].value(k), patternValue(count - 1000, h.device->Property(2)));
            }
        }

        IndependentEdfReader reader;
        QVERIFY2(reader.Read(file), qPrintable(reader.Error()));
        QVERIFY(reader.Recording().contains("Corvantish EEG QZD24 record"));
        QCOMPARE(reader.Signals().size(), 27);
        QCOMPARE(reader.Signals()[24].label, QString("Photosensor"));
        QCOMPARE(reader.Signals()[25].label, QString("Counter"));
        // 26 signals of 1000 three-byte samples plus 24 annotation bytes give 78024 bytes per
        // record.
        QCOMPARE(QFileInfo(file).size(), headerSize(27) + (78 * 1000 + 24) * qint64(reader.RecordCount()));
        const QVector<int>& recordedPhotosensor = reader.Signals()[24].digital;
        QVERIFY(recordedPhotosensor.size() >= recorded);
        // Checks that the photosensor holds its value through the first record.
        for (int s = 0; s < recorded - 1 && s < 1000; ++s)
            QCOMPARE(recordedPhotosensor[s], photosensor);
    }

    void fiftyKilohertzMode()
    {
        TempWorkDir dir;
        QZDDeviceHarness h(3);
        QVERIFY(h.awaitAmplifiers(Amplifiers));
        QVERIFY(h.startLikeTheClient(QString::number(Pattern52), 50000));
        QCOMPARE(h.device->GetSampleRate(), 50000);
        QCOMPARE(h.device->AverageCount(), 5000);
        int count = 0;
        const EdfChannelInfo* table = h.device->GetChannelsInfo(&count);
        // At 50 kHz the table shrinks to 7 rows, with Status at row 4.
        QCOMPARE(count, 7);
        QCOMPARE(table[4].label, QString("Status"));
        QCOMPARE(table[6].physicalMinimum, QString("-1"));

        const QString file = dir.filePath("fast.bdf");
        QVERIFY(h.facade.StartRecord(file, "patient"));
        QVERIFY(h.pollUntil([&] { return h.allSamples().size() >= 2000; }));
        h.facade.StopRecord();
        const VEXO_EEG_DATA_LIST maps = h.allSamples();
        // Only six keys at this rate, and the sixth rises in every sample.
        QCOMPARE(maps.last().keys(), (QList<int>{1, 2, 3, 4, 5, 6}));
        for (int i = 1; i < maps.size(); ++i)
            QVERIFY(maps[i].value(6) > maps[i - 1].value(6));
        IndependentEdfReader reader;
        QVERIFY2(reader.Read(file), qPrintable(reader.Error()));
        QVERIFY(reader.RecordCount() >= 1);
        QCOMPARE(reader.Signals().size(), 7);
        // 6 signals of 50000 three-byte samples plus 24 bytes give 900024 bytes per record.
        QCOMPARE(QFileInfo(file).size(), headerSize(7) + 900024 * qint64(reader.RecordCount()));

        // Back to 1000 Hz: the 216-byte frames and the 55-row table again.
        h.facade.SetSampleRate(1000);
        h.device->GetChannelsInfo(&count);
        QCOMPARE(count, 55);
    }

    void impedanceFollowsTheStatusBands()
    {
        QZDDeviceHarness h(3);
        QVERIFY(h.awaitAmplifiers(Amplifiers));
        QVERIFY(h.startLikeTheClient(QString::number(Pattern52)));
        QVERIFY(h.device->StartImpedanceMeasurement());
        QCOMPARE(h.impedanceStart.count(), 1);
        QVERIFY(h.device->IsImpedanceRunning());
        // A second start while one runs is refused.
        QVERIFY(!h.device->StartImpedanceMeasurement());
        // The single shot ends it after ten seconds.
        QTRY_COMPARE_WITH_TIMEOUT(h.impedanceStop.count(), 1, 20000);
        QVERIFY(!h.device->IsImpedanceRunning());
        QCOMPARE(h.impedance.count(), 1);
        const auto list = h.impedance.at(0).at(0).value<IMPEDANCE_CHANNELS_INFO_LIST>();
        // One entry for each of the 48 main inputs.
        QCOMPARE(list.size(), 48);
        // The bands from these rows: 5..40 give 1, 41..80 give 2 and 81..100 give 3. Values of 4
        // and below, above 100, and 2147483647 give 0.
        const QList<int> statuses{0, 1, 1, 2, 2, 3, 3, 0, 0};
        const QStringList values{"4", "5", "40", "41", "80", "81", "100", "101", "2147483647"};
        for (int i = 0; i < statuses.size(); ++i) {
            QCOMPARE(list[i].channel, i);
            QCOMPARE(list[i].value, values[i]);
            QCOMPARE(list[i].status, statuses[i]);
        }
    }

    void impedanceStatusBands_data()
    {
        QTest::addColumn<quint32>("value");
        QTest::addColumn<int>("status");
        // quint32(-7) is 4294967289, which must still land in band 0.
        QTest::newRow("negative") << quint32(-7) << 0;
        QTest::newRow("zero") << quint32(0) << 0;
        QTest::newRow("missing") << quint32(0x7FFFFFFF) << 0;
        QTest::newRow("top") << quint32(100) << 3;
    }

    void impedanceStatusBands()
    {
        QFETCH(quint32, value);
        QFETCH(int, status);
        QCOMPARE(QZDDevice::ImpedanceStatus(value), status);
    }

    void failedImpedanceReadOutGivesOnlyTheStop()
    {
        QZDDeviceHarness h(3);
        QVERIFY(h.awaitAmplifiers(Amplifiers));
        QVERIFY(h.startLikeTheClient(QString::number(ImpedanceUnanswered)));
        QVERIFY(h.device->StartImpedanceMeasurement());
        // Calls the timer's slot at once instead of waiting ten seconds. This amplifier never
        // answers the read-out.
        h.device->slot_OnImpedanceTimer();
        QCOMPARE(h.impedanceStop.count(), 1);
        QCOMPARE(h.impedance.count(), 0);
        QVERIFY(!h.device->IsImpedanceRunning());
    }

    void sixthEmptyPollReportsTheLoss()
    {
        QZDDeviceHarness h(3);
        QVERIFY(h.awaitAmplifiers(Amplifiers));
        QVERIFY(h.startLikeTheClient(QString::number(Pattern52)));
        QVERIFY(h.pollUntil([&] { return !h.data.isEmpty(); }));
        // With the stream stopped, each poll finds nothing and SignalLostCount rises by one.
        h.device->StopStream();
        // Every poll past the fifth empty one in a row reports the loss; a late frame of the
        // stopped stream only restarts the count.
        int expected = 0;
        QElapsedTimer clock;
        clock.start();
        while (h.device->SignalLostCount() < 7 && clock.elapsed() < 10000) {
            h.facade.UpdateData();
            if (h.device->SignalLostCount() > 5)
                ++expected;
            QCOMPARE(h.signalLost.count(), expected);
        }
        QCOMPARE(h.device->SignalLostCount(), 7);
        // Only polls six and seven report the loss, so two signals in all.
        QCOMPARE(h.signalLost.count(), 2);
        h.device->StartStream();
        // A frame arriving resets the count to 0.
        QVERIFY(h.pollUntil([&] { return h.device->SignalLostCount() == 0; }));
    }

    void unansweredStartIsRetried()
    {
        QZDDeviceHarness h(3);
        QVERIFY(h.awaitAmplifiers(Amplifiers));
        // This amplifier ignores the first start. The call fails, but the connection stays open
        // for the retry.
        QVERIFY(!h.facade.Start(QString::number(StartUnansweredOnce)));
        QVERIFY(h.device->IsConnected());
        QVERIFY(!h.facade.IsActive());
        QVERIFY(h.facade.Start(QString::number(StartUnansweredOnce)));
        QVERIFY(h.facade.IsActive());
        // Started: a further start is refused.
        QVERIFY(!h.facade.Start(QString::number(StartUnansweredOnce)));
        h.facade.SetSampleRate(1000);
        QVERIFY(h.pollUntil([&] { return h.allSamples().size() >= 100; }));
    }

    void stopReleasesTheAmplifierForTheNextConnection()
    {
        QZDDeviceHarness h(3);
        QVERIFY(h.awaitAmplifiers(Amplifiers));
        QVERIFY(h.startLikeTheClient(QString::number(Pattern52)));
        h.facade.Stop();
        // The amplifier stops on the device's worker, which hands the device back.
        QTRY_VERIFY(!h.facade.IsBusy());
        // Once the worker is done, the device holds no connection and its id is back to 0.
        QVERIFY(!h.device->IsConnected());
        QCOMPARE(h.device->DeviceId(), 0);
        QVERIFY(h.startLikeTheClient(QString::number(Pattern52)));
        QVERIFY(h.pollUntil([&] { return !h.data.isEmpty(); }));
    }

    // A device replaced while it holds its amplifier is stopped before the new device opens that
    // amplifier, even when the old device's worker begins late (held here by a call queued on it
    // before it was replaced): the new device then streams.
    void replacedAmplifierIsStoppedBeforeTheNewOpen()
    {
        QZDDeviceHarness h(3);
        QVERIFY(h.awaitAmplifiers(Amplifiers));
        QVERIFY(h.startLikeTheClient(QString::number(Pattern52)));
        QVERIFY(h.pollUntil([&] { return !h.data.isEmpty(); }));
        QSemaphore oldWorkerMayGoOn;
        // Releasing on exit keeps the old worker from staying blocked if a check fails early.
        const auto release = qScopeGuard([&oldWorkerMayGoOn] { oldWorkerMayGoOn.release(100); });
        // Queued onto the old device's thread, this blocks its worker until the semaphore is
        // released.
        QMetaObject::invokeMethod(h.device, [&oldWorkerMayGoOn] { oldWorkerMayGoOn.acquire(); }, Qt::QueuedConnection);

        // Replaces the device while the old one still holds amplifier Pattern52.
        QVERIFY(h.facade.CreateDevice(3));
        QObject context;
        std::optional<bool> opened;
        VexoEegDevice::AfterOpen after;
        after.pauseMs = VexoEegDevice::AmplifierPauseMs;
        after.ratePauseMs = VexoEegDevice::AmplifierPauseMs;
        after.sampleRate = 1000;
        h.facade.StartAsync(QString::number(Pattern52), &context, [&opened](bool ok) { opened = ok; }, after);
        // Twice the pause passes with no answer: the new open waits for the blocked old worker to
        // stop the amplifier.
        QTest::qWait(2 * VexoEegDevice::AmplifierPauseMs);
        QVERIFY(!opened.has_value());

        // One release lets the old worker stop the amplifier, after which the new open goes ahead.
        oldWorkerMayGoOn.release();
        QTRY_VERIFY_WITH_TIMEOUT(opened.has_value(), 20000);
        QVERIFY(*opened);
        QVERIFY(h.facade.IsActive());
        const VEXO_EEG_DATA_LIST before = h.allSamples();
        QVERIFY(h.pollUntil([&] { return h.allSamples().size() >= before.size() + 100; }));
    }

    void noAmplifierAtTheIndex()
    {
        QZDDeviceHarness h(3);
        QVERIFY(h.awaitAmplifiers(Amplifiers));
        // Index 5 is one past the simulation's last amplifier.
        QVERIFY(!h.facade.Start(QString::number(Amplifiers)));
        QVERIFY(!h.device->IsConnected());
    }

private:
    QTemporaryDir m_Runtime;
};

QTEST_GUILESS_MAIN(TestQZDDevice)
#include "tst_qzddevice.moc"

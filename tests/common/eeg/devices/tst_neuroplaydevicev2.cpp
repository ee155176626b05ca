/*
 * Drives a NeuroPlayDeviceV2, which talks to a headset through the NeuroPlayQt plugin; here a
 * FakeNeuroPlayControl is loaded from a test folder and scripted per test. The Fixture fetches
 * that plugin instance through its own QPluginLoader, sets the Script, and creates the device
 * through the factory so both share it. The tests check discovery and start timing, how each poll
 * drains reads into sample maps keyed 1 to 8 and 10, and how recordings are scaled and written to
 * BDF. The missing-plugin test must run before pluginFound, because that test adds the library
 * path for the whole process, and Qt Test runs slots in order.
 */
#include "common/eeg/EegDeviceFactory.h"
#include "common/eeg/VexoEegDevice.h"
#include "common/eeg/devices/NeuroPlayDeviceV2.h"
#include "common/platform/CriticalMessage.h"
#include "support/IndependentEdfReader.h"
#include "support/neuroplay/FakeNeuroPlayControl.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPluginLoader>
#include <QTemporaryDir>
#include <QtTest>

namespace {

using Script = FakeNeuroPlayControl::Script;

// Values run first, first + 1, ... in frame order, so frame k, channel c holds first + k *
// channels + c.
QVector<double> frames(int count, int channels, double first = 0)
{
    QVector<double> values;
    for (int i = 0; i < count * channels; ++i)
        values.append(first + i);
    return values;
}

// A device of type 10 over the stand-in plugin, which the test scripts through a loader of
// its own (the same instance the device gets).
struct Fixture
{
    QPluginLoader loader{QStringLiteral("NeuroPlayQt")};
    FakeNeuroPlayControl* control = nullptr;
    VexoEegDevice facade;
    NeuroPlayDeviceV2* device = nullptr;
    QSignalSpy data{&facade, QOverload<VEXO_EEG_DEVICES, VEXO_EEG_DATA_LIST>::of(&VexoEegDevice::OnUpdateData)};
    QSignalSpy battery{&facade, &VexoEegDevice::OnUpdateBatteryState};

    explicit Fixture(const Script& script)
    {
        // Null when the plugin cannot be loaded; tests check control before they use it.
        control = qobject_cast<FakeNeuroPlayControl*>(loader.instance());
        if (control)
            control->setScript(script);
        EegDeviceFactory::SetCreator(EegDeviceType::NeuroPlayV2, [this](VexoEegDevice* owner) -> BaseEegDevice* {
            device = new NeuroPlayDeviceV2(owner);
            return device;
        });
        facade.CreateDevice(EegDeviceType::NeuroPlayV2);
        EegDeviceFactory::SetCreator(EegDeviceType::NeuroPlayV2, {});
    }
    ~Fixture()
    {
        facade.CreateDevice(EegDeviceType::None); // the device goes before the test's loader
        loader.unload();
    }

    VEXO_EEG_DATA_LIST samples(int emission) const
    {
        return qvariant_cast<VEXO_EEG_DATA_LIST>(data.at(emission).at(1));
    }
};

} // namespace

class TestNeuroPlayDeviceV2 : public QObject
{
    Q_OBJECT

private slots:
    // No library path has been added yet, so the plugin is not found and the device must refuse
    // every use without crashing.
    void missingPluginGivesTheMessageAndNoStart()
    {
        QStringList messages;
        CriticalMessage::SetHandler([&](const QString& title, const QString& text) { messages << title << text; });
        VexoEegDevice facade;
        // CreateDevice still succeeds; the failure is only reported through the message handler.
        QVERIFY(facade.CreateDevice(EegDeviceType::NeuroPlayV2));
        QCOMPARE(messages, (QStringList{"Failed to load plugin",
                                        "Failed to load plugin 'NeuroPlayQt.dll'.\nCheck this file please..."}));
        QVERIFY(!facade.Start(QStringLiteral("0")));

        // A device built directly must also be inert: no discovery, no start, and polls and Stop
        // do nothing.
        NeuroPlayDeviceV2 device(&facade);
        QVERIFY(!device.HasDiscovery());
        QVERIFY(!device.Start());
        device.UpdateData();
        device.Stop();
        QVERIFY(!device.IsConnected());
        CriticalMessage::SetHandler({});
    }

    void pluginFound()
    {
        // From here on the stand-in is found where a program finds its plugins.
        QCoreApplication::addLibraryPath(QStringLiteral(FAKE_NEUROPLAY_FOLDER));
        Fixture f{Script()};
        QVERIFY2(f.control, qPrintable(f.loader.errorString()));
        QVERIFY(f.device->HasDiscovery());
    }

    void startEndsWhenTheHeadsetIsReported_data()
    {
        QTest::addColumn<bool>("listed");
        QTest::addColumn<bool>("finished");
        QTest::addColumn<bool>("started");
        QTest::newRow("ready") << true << false << true;
        QTest::newRow("discovery finished") << true << true << true;
        QTest::newRow("reported, none listed") << false << false << false;
    }

    void startEndsWhenTheHeadsetIsReported()
    {
        QFETCH(bool, listed);
        QFETCH(bool, finished);
        QFETCH(bool, started);
        Script script;
        script.listDevice = listed;
        script.readyAfterMs = 300;
        script.finishedInsteadOfReady = finished;
        Fixture f(script);
        QVERIFY(f.control);
        QElapsedTimer timer;
        timer.start();
        QCOMPARE(f.device->Start(), started);
        const qint64 waited = timer.elapsed();
        // With the headset reported after 300 ms, Start blocks at least that long and returns well
        // before the 25 s discovery time-out it passes.
        QVERIFY2(waited >= 300 && waited < 8000, qPrintable(QString::number(waited)));
        QCOMPARE(f.device->IsConnected(), started);
        QCOMPARE(f.device->IsStarted(), started);
        const FakeNeuroPlayControl::Calls calls = f.control->calls();
        QCOMPARE(calls.discoveryTimeouts, QList<int>{25000});
        QCOMPARE(calls.startAcquisition, started ? 1 : 0);
        if (started)
            QVERIFY(!f.device->Start());

        f.device->UpdateBatteryStatus();
        QCOMPARE(f.battery.count(), started ? 1 : 0);
        if (started)
            QCOMPARE(f.battery.at(0).at(0).toInt(), 77);
        f.device->Stop();
        QVERIFY(!f.device->IsConnected());
        QCOMPARE(f.control->calls().stopAcquisition, started ? 1 : 0);
        // Stopping acquisition and discovery is only asked of a device that started.
        QCOMPARE(f.control->calls().stopDiscovery, started ? 1 : 0);
    }

    void startTakesTheListedHeadsetAfterTenSeconds()
    {
        Script script;
        // The headset is listed but never reported ready, so Start waits at least 10 s before it
        // takes it.
        script.readyAfterMs = -1;
        Fixture f(script);
        QVERIFY(f.control);
        QElapsedTimer timer;
        timer.start();
        QVERIFY(f.device->Start());
        QVERIFY2(timer.elapsed() >= 10000, qPrintable(QString::number(timer.elapsed())));
        QCOMPARE(f.control->calls().startAcquisition, 1);
    }

    void pollDrainsTheHeadset()
    {
        Script script;
        script.readyAfterMs = 0;
        // 30 frames of 8 channels, then 2 frames whose values start at 240, so one poll gives 32
        // rows in one emission.
        script.reads = {frames(30, 8), frames(2, 8, 240)};
        Fixture f(script);
        QVERIFY(f.control);
        QVERIFY(f.device->Start());
        f.device->UpdateData();
        QCOMPARE(f.data.count(), 1);
        QCOMPARE(f.data.at(0).at(0).toInt(), 10);
        const VEXO_EEG_DATA_LIST maps = f.samples(0);
        QCOMPARE(maps.size(), 32);
        for (int i = 0; i < maps.size(); ++i) {
            QCOMPARE(maps[i].keys(), (QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 10}));
            QCOMPARE(maps[i].value(1), double(i * 8));
            QCOMPARE(maps[i].value(8), double(i * 8 + 7));
            // Key 10 is a running row count, not a time from the headset.
            QCOMPARE(maps[i].value(10), double(i));
        }
        FakeNeuroPlayControl::Calls calls = f.control->calls();
        // 240 = 30 frames × 8 channels; three reads for two scripted ones, so the poll reads until
        // a read comes back with nothing.
        QCOMPARE(calls.readCapacities, (QList<int>{240, 240, 240}));
        QVERIFY(calls.readBuffersZeroed);

        // The count runs on across polls; a poll with nothing emits nothing.
        f.device->UpdateData();
        QCOMPARE(f.data.count(), 1);
        f.control->addReads({frames(1, 8)});
        f.device->UpdateData();
        QCOMPARE(f.data.count(), 2);
        // The count goes on from 32, where the last poll stopped.
        QCOMPARE(f.samples(1).at(0).value(10), 32.0);
    }

    void channelCountsBeyondTheRow_data()
    {
        QTest::addColumn<int>("channels");
        QTest::addColumn<QVector<double>>("read");
        QTest::addColumn<VEXO_EEG_DATA_LIST>("expected");
        QTest::addColumn<int>("reads");
        // With zero or negative channels the device never reads.
        QTest::newRow("no channels") << 0 << frames(1, 8) << VEXO_EEG_DATA_LIST() << 0;
        QTest::newRow("negative count") << -3 << frames(1, 8) << VEXO_EEG_DATA_LIST() << 0;
        QTest::newRow("twelve channels: the first eight")
            << 12 << frames(2, 12)
            << VEXO_EEG_DATA_LIST{{{1, 0}, {2, 1}, {3, 2}, {4, 3}, {5, 4}, {6, 5}, {7, 6}, {8, 7}, {10, 0}},
                                  {{1, 12}, {2, 13}, {3, 14}, {4, 15}, {5, 16}, {6, 17}, {7, 18}, {8, 19}, {10, 1}}}
            << 2;
        // Seven values at three channels make two whole frames; the seventh value is dropped, and
        // only keys 1 to 3 and 10 appear.
        QTest::newRow("three channels, a part frame dropped")
            << 3 << frames(1, 7) << VEXO_EEG_DATA_LIST{{{1, 0}, {2, 1}, {3, 2}, {10, 0}}, {{1, 3}, {2, 4}, {3, 5}, {10, 1}}}
            << 2;
        // Five values cannot fill one 8-channel frame, so one read is made and nothing is emitted.
        QTest::newRow("less than a frame") << 8 << frames(1, 5) << VEXO_EEG_DATA_LIST() << 1;
    }

    void channelCountsBeyondTheRow()
    {
        QFETCH(int, channels);
        QFETCH(QVector<double>, read);
        QFETCH(VEXO_EEG_DATA_LIST, expected);
        QFETCH(int, reads);
        Script script;
        script.readyAfterMs = 0;
        script.channelCount = channels;
        script.reads = {read};
        Fixture f(script);
        QVERIFY(f.control);
        QVERIFY(f.device->Start());
        f.device->UpdateData();
        QCOMPARE(f.data.count(), expected.isEmpty() ? 0 : 1);
        if (!expected.isEmpty())
            QCOMPARE(f.samples(0), expected);
        QCOMPARE(f.control->calls().readCapacities.size(), reads);
    }

    void recordingIsWrittenTenSecondsAtATime()
    {
        Script script;
        script.readyAfterMs = 0;
        for (int i = 0; i < 41; ++i)
            script.reads.append(frames(30, 8));
        // 41 × 30 + 19 = 1249 rows, one short of ten 125-row records, so the first poll writes
        // only the header.
        script.reads.append(frames(19, 8)); // 1249 rows
        Fixture f(script);
        QVERIFY(f.control);
        QVERIFY(f.device->Start());
        QTemporaryDir dir;
        const QString path = dir.filePath("rec.bdf");
        QVERIFY(f.device->StartRecord(path, "patient"));
        // 256 header bytes plus 256 per signal for 10 signals.
        constexpr qint64 HeaderSize = 256 * 11;
        f.device->UpdateData();
        QCOMPARE(QFileInfo(path).size(), HeaderSize);
        f.control->addReads({frames(1, 8)});
        f.device->UpdateData();
        // The one extra row makes 1250 rows, and all ten records are written at once; each is 3465
        // bytes, of which the 9 data signals take 9 × 125 × 3 = 3375.
        QCOMPARE(QFileInfo(path).size(), HeaderSize + 10 * 3465);
        f.device->StopRecord();
        // StopRecord adds nothing here, since no rows are left over.
        QCOMPARE(QFileInfo(path).size(), HeaderSize + 10 * 3465);
    }

    void recordingScalesAndPadsTheLastRecord()
    {
        Script script;
        script.readyAfterMs = 0;
        QVector<double> first = frames(30, 8);
        first[0] = 0.0125;
        first[7] = -1e12; // beyond the 24-bit range
        // 4 × 30 + 10 = 130 rows: one full record plus five rows padded with zeros.
        script.reads = {first, frames(30, 8), frames(30, 8), frames(30, 8), frames(10, 8)};
        Fixture f(script);
        QVERIFY(f.control);
        QVERIFY(f.device->Start());
        QTemporaryDir dir;
        const QString path = dir.filePath("rec.bdf");
        QVERIFY(f.device->StartRecord(path, "patient"));
        f.device->UpdateData();
        QCOMPARE(f.samples(0).size(), 130);
        // The emitted maps keep the headset's millivolt value as read; only the file is scaled.
        QCOMPARE(f.samples(0).at(0).value(1), 0.0125);
        f.device->StopRecord();

        IndependentEdfReader reader;
        QVERIFY2(reader.Read(path), qPrintable(reader.Error()));
        QCOMPARE(reader.RecordCount(), 2LL);
        const auto& signals_ = reader.Signals();
        QCOMPARE(signals_.size(), 10);
        for (int s = 0; s < 9; ++s)
            QCOMPARE(signals_[s].samplesPerRecord, 125);
        // Millivolts become microvolts, kept to a tenth of a microvolt through the header's
        // scaling; what lies beyond the range is held at its end.
        QCOMPARE(signals_[0].dimension, QString("uV"));
        QVERIFY(qAbs(signals_[0].physical[0] - 12.5) <= 0.1);
        // -1e12 mV is far below range and is held at -8388608, the lowest 24-bit digital value.
        QCOMPARE(signals_[7].digital[0], -8388608);
        // Frame 1, channel 1 holds 8 + 1 = 9 mV, which is 9000 µV in the file.
        QVERIFY(qAbs(signals_[1].physical[1] - 9000) <= 0.1);
        // The timestamp signal holds the row count 0 to 129, then zeros in the padding.
        for (int i = 0; i < 250; ++i)
            QCOMPARE(signals_[8].digital[i], i < 130 ? i : 0);
    }
};

QTEST_GUILESS_MAIN(TestNeuroPlayDeviceV2)
#include "tst_neuroplaydevicev2.moc"

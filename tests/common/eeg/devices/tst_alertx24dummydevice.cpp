/*
 * Checks the AlertX24 dummy device through a VexoEegDevice facade; the device makes packets on a
 * generator thread, and the facade's polls take them. The Fixture registers a creator for one
 * construction only, so each test gets a TestDevice that exposes the battery fields and the
 * generator thread. The tests cover the factory path, the ranges of polled samples, the stop
 * dropping untaken packets and deleting the generator, the refusal to record, and the battery
 * stepping.
 */
#include "common/eeg/DataGeneratorThread.h"
#include "common/eeg/EegDeviceFactory.h"
#include "common/eeg/VexoEegDevice.h"
#include "common/eeg/devices/AlertX24DummyDevice.h"
#include "support/TempWorkDir.h"

#include <QPointer>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Reaches the battery level and the delay bound, so a test need not wait 15 s a step.
class TestDevice : public AlertX24DummyDevice
{
public:
    using AlertX24DummyDevice::AlertX24DummyDevice;
    void setBattery(quint8 level, quint32 delayBound)
    {
        m_BatteryLevel = level;
        m_BatteryDelayBound = delayBound;
    }
    // Lets a test watch the generator through a QPointer and see it deleted.
    QThread* generator() const { return m_Generator; }
};

// A device of type 5 behind a facade, with the facade's signals spied on.
struct Fixture
{
    Fixture()
    {
        // The creator is cleared right after CreateDevice, so later facades get the factory's own
        // device.
        EegDeviceFactory::SetCreator(EegDeviceType::AlertX24Dummy, [this](VexoEegDevice* owner) -> BaseEegDevice* {
            device = new TestDevice(owner, 24);
            return device;
        });
        facade.CreateDevice(EegDeviceType::AlertX24Dummy);
        EegDeviceFactory::SetCreator(EegDeviceType::AlertX24Dummy, {});
    }

    // Totals samples over every single-list emission, since one poll may deliver any number of
    // them.
    int sampleCount() const
    {
        int count = 0;
        for (const auto& emission : data)
            count += qvariant_cast<VEXO_EEG_DATA_LIST>(emission.at(1)).size();
        return count;
    }

    VexoEegDevice facade;
    TestDevice* device = nullptr;
    QSignalSpy data{&facade, QOverload<VEXO_EEG_DEVICES, VEXO_EEG_DATA_LIST>::of(&VexoEegDevice::OnUpdateData)};
    QSignalSpy battery{&facade, &VexoEegDevice::OnUpdateBatteryState};
};

} // namespace

class TestAlertX24DummyDevice : public QObject
{
    Q_OBJECT

private slots:
    void factoryMakesTheEmulator()
    {
        VexoEegDevice facade;
        // No creator is set here, so the factory builds the dummy device by itself.
        QVERIFY(facade.CreateDevice(EegDeviceType::AlertX24Dummy));
        // Started only by its own Start.
        QVERIFY(!facade.Start(QStringLiteral("0")));
        QVERIFY(!facade.IsActive());
    }

    void pollsDeliverTheHeadsetKeys()
    {
        Fixture f;
        QVERIFY(f.device->IsConnected());
        QVERIFY(f.device->Start());
        QVERIFY(f.device->Start()); // true again while started
        // Each retry polls once more, until 50 samples have come, within 20 s.
        QTRY_VERIFY_WITH_TIMEOUT((f.facade.UpdateData(), f.sampleCount() >= 50), 20000);
        for (const auto& emission : f.data) {
            QCOMPARE(emission.at(0).toInt(), EegDeviceType::AlertX24Dummy);
            const auto samples = qvariant_cast<VEXO_EEG_DATA_LIST>(emission.at(1));
            QVERIFY(!samples.isEmpty());
            for (const QMap<int, double>& s : samples) {
                QCOMPARE(s.keys().size(), 29);
                QCOMPARE(s.firstKey(), 1);
                QCOMPARE(s.lastKey(), 29);
                // Key 1 lies within ±100, keys 2 to 24 within -100 to 99, and keys 27 to 29 within
                // 0 to 99; keys 25 and 26 are not bounded here.
                QVERIFY(qAbs(s.value(1)) <= 100.0);
                for (int key = 2; key <= 24; ++key)
                    QVERIFY(s.value(key) >= -100 && s.value(key) <= 99);
                for (int key = 27; key <= 29; ++key)
                    QVERIFY(s.value(key) >= 0 && s.value(key) <= 99);
            }
        }
    }

    void stopDropsUntakenPacketsAndEndsTheGenerator()
    {
        Fixture f;
        QVERIFY(f.device->Start());
        QPointer<QThread> generator(f.device->generator());
        QVERIFY(generator);
        QTest::qWait(50); // packets wait in the generator
        f.facade.Stop();
        // The stop runs on the device's worker.
        QTRY_VERIFY(!f.facade.IsBusy());
        QVERIFY(!generator); // deleted, after its loop ended
        QVERIFY(!f.device->IsStarted());
        // Time of day at the stop, in ms; key 25 of every later sample must exceed it.
        const int stoppedAt = QTime::currentTime().msecsSinceStartOfDay();
        // 86000000 ms is 400 s before midnight (86400000), and a wrap would make new samples look
        // older.
        if (stoppedAt > 86000000)
            QSKIP("the time of day would wrap during the test");
        f.facade.UpdateData();
        QCOMPARE(f.data.count(), 0);
        // A short pause, so packets made after the restart carry a later time of day.
        QTest::qWait(30);
        QVERIFY(f.device->Start());
        QTRY_VERIFY_WITH_TIMEOUT((f.facade.UpdateData(), f.data.count() >= 1), 20000);
        // Key 25 is the time of day each packet was made: none from before the stop comes.
        for (const auto& s : qvariant_cast<VEXO_EEG_DATA_LIST>(f.data.at(0).at(1)))
            QVERIFY(s.value(25) > double(float(stoppedAt)));
    }

    void deletingAStartedDeviceEndsTheGenerator()
    {
        Fixture f;
        QVERIFY(f.device->Start());
        QPointer<QThread> generator(f.device->generator());
        f.facade.CreateDevice(0);
        // Let go to its worker, which stops and deletes it.
        QTRY_VERIFY(!generator);
    }

    void recordingIsRefused()
    {
        TempWorkDir dir;
        Fixture f;
        QVERIFY(f.device->Start());
        QVERIFY(!f.facade.StartRecord(dir.filePath(QStringLiteral("dummy.edf")), QStringLiteral("p")));
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("dummy.edf"))));
    }

    void batteryStepsFromZeroToHundred()
    {
        Fixture f;
        f.device->UpdateBatteryStatus(); // not started: nothing
        QCOMPARE(f.battery.count(), 0);
        QVERIFY(f.device->Start());
        // From level 1 the reports go 1, 0, 100, 99: the level steps down and wraps from 0 to 100.
        f.device->setBattery(1, 5);
        f.device->UpdateBatteryStatus();
        QTRY_VERIFY_WITH_TIMEOUT(f.battery.count() >= 4, 10000);
        QCOMPARE(f.battery.at(0).at(0).toInt(), 1);
        QCOMPARE(f.battery.at(1).at(0).toInt(), 0);
        QCOMPARE(f.battery.at(2).at(0).toInt(), 100);
        QCOMPARE(f.battery.at(3).at(0).toInt(), 99);
        f.facade.Stop();
        QTRY_VERIFY(!f.facade.IsBusy());
        // Once the stop has run, no further battery reports arrive.
        const int reported = f.battery.count();
        QTest::qWait(50);
        QCOMPARE(f.battery.count(), reported);
    }
};

QTEST_GUILESS_MAIN(TestAlertX24DummyDevice)
#include "tst_alertx24dummydevice.moc"

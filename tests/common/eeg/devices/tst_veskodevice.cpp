/*
 * Checks VeskoDevice, an EEG device fed by four streams found on a StreamNetwork: eeg, motion, rx
 * and dc, all named for one group and user. The harness provides a network whose streams a test
 * publishes and pushes samples into, records the facade's signals, and lets a test make a stream
 * vanish or fail. Start resolves the streams once and opens one inlet per stream with a worker
 * pulling from each; Stop ends every worker. Samples become maps of key to value, emitted through
 * the facade according to the data mode. An impedance request is answered from the next resistance
 * sample.
 */
#include "common/eeg/EegDeviceFactory.h"
#include "common/eeg/VexoEegDevice.h"
#include "common/eeg/devices/VeskoDevice.h"
#include "support/VeskoDeviceHarness.h"

#include <QtTest>

#include <cmath>
#include <limits>
#include <memory>

namespace {

using Harness = VeskoDeviceHarness;

// Waits for the facade's n-th per-sample emission.
bool waitForEmissions(Harness& h, int count)
{
    // Polls every 5 ms for up to ten seconds while events are processed, so queued emissions get
    // delivered; returns false if fewer than count arrived.
    QElapsedTimer waited;
    waited.start();
    while (h.data.count() < count && waited.elapsed() < 10000)
        QTest::qWait(5);
    return h.data.count() >= count;
}

VEXO_EEG_DATA_LIST emission(const Harness& h, int index)
{
    // The second argument of an emission is the map list; the first is the device type.
    return qvariant_cast<VEXO_EEG_DATA_LIST>(h.data.at(index).at(1));
}

// Builds the keys from first to last, both included.
QList<int> keys(int first, int last)
{
    QList<int> list;
    for (int k = first; k <= last; ++k)
        list << k;
    return list;
}

} // namespace

class TestVeskoDevice : public QObject
{
    Q_OBJECT

private slots:
    void factoryMakesTheStreamDevice()
    {
        // Without the streaming library no stream is found, as on a machine without streams.
        StreamNetwork::SetCurrent(std::make_shared<NoStreamNetwork>());
        VexoEegDevice facade;
        std::unique_ptr<BaseEegDevice> device(EegDeviceFactory::Create(EegDeviceType::Vesko, &facade));
        QVERIFY(dynamic_cast<VeskoDevice*>(device.get()));
        QCOMPARE(device->GetSampleRate(), 250);
        QVERIFY(!device->Start());
        QVERIFY(!device->IsConnected());
        device.reset();
        // Undoes the SetCurrent above, since the current network is process-wide.
        StreamNetwork::SetCurrent(nullptr);
    }

    void fourMatchingStreamsStartTheDevice()
    {
        Harness h;
        // The filter matches without regard to case; a stream of another user, or of another
        // kind, is left alone.
        const Harness::Streams s = h.publishHeadset(QStringLiteral("lab.GROUPN.USERN"));
        // These are a stream of the same kind for another group and user, and a stream of another
        // kind for the same user; neither may be opened.
        h.network->Publish(QStringLiteral("groupM.userM-vesko.eeg"), StreamNetwork::FormatFloat32, 24, 250);
        h.network->Publish(QStringLiteral("groupN.userN-wb.ppg"), StreamNetwork::FormatFloat32, 1, 100);
        QVERIFY(h.startAndOpen());
        QVERIFY(h.device->IsStarted());
        QVERIFY(h.device->IsConnected());
        // Expects one resolve with a three-second wait, and four opens each allowed five seconds.
        QCOMPARE(h.network->ResolveWaits(), QVector<double>{3.0});
        QCOMPARE(h.network->OpenTimeouts(), QVector<double>(4, 5.0));
        // eeg and dc are each opened once and four inlets are open in all, so neither extra stream
        // was taken.
        QCOMPARE(h.network->OpenInlets(s.eeg), 1);
        QCOMPARE(h.network->OpenInlets(s.dc), 1);
        QCOMPARE(h.network->OpenInlets(), 4);

        // A second start is refused and leaves the workers pulling.
        QVERIFY(!h.device->Start());
        // No second resolve happens, and the first start's workers still deliver the push below.
        QCOMPARE(h.network->ResolveWaits().size(), 1);
        h.network->Push(s.eeg, Harness::sample(24, 1), 10.0);
        QVERIFY(waitForEmissions(h, 1));
        QCOMPARE(h.stopped.count(), 0);

        h.device->Stop();
        // Stop emits OnStopped exactly once and closes every inlet.
        QCOMPARE(h.stopped.count(), 1);
        QVERIFY(!h.device->IsStarted());
        QVERIFY(!h.device->IsConnected());
        QCOMPARE(h.network->LiveInlets(), 0);
        // Only the stream list of the last start is kept, until the device goes.
        QCOMPARE(h.network->LiveInfos(), 4);
        // Creating a new device through the facade releases the stream infos kept from the last
        // start.
        h.facade.CreateDevice(0);
        QCOMPARE(h.network->LiveInfos(), 0);
    }

    void refusedStreamSets_data()
    {
        QTest::addColumn<QStringList>("suffixes");
        QTest::addColumn<int>("doubleFormatAt");
        QTest::addColumn<bool>("stopsWorkers");
        const QStringList four{"-vesko.eeg", "-vesko.motion", "-vesko.rx", "-vesko.dc"};
        QTest::newRow("a fifth") << QStringList(four + QStringList{"-vesko.rx"}) << -1 << false;
        QTest::newRow("one missing") << QStringList(four.mid(0, 3)) << -1 << false;
        QTest::newRow("none") << QStringList() << -1 << false;
        // Four streams with eeg twice and dc missing are refused like a wrong count.
        QTest::newRow("two eeg and no dc") << QStringList{"-vesko.eeg", "-vesko.motion", "-vesko.rx", "-vesko.eeg"}
                                           << -1 << false;
        // These rows publish a complete set of names with one stream in double format.
        QTest::newRow("dc not float") << four << 3 << true;
        QTest::newRow("eeg not float") << four << 0 << true;
    }
    void refusedStreamSets()
    {
        QFETCH(QStringList, suffixes);
        QFETCH(int, doubleFormatAt);
        QFETCH(bool, stopsWorkers);
        Harness h;
        for (int i = 0; i < suffixes.size(); ++i) {
            const int format = i == doubleFormatAt ? StreamNetwork::FormatDouble64 : StreamNetwork::FormatFloat32;
            h.network->Publish(QStringLiteral("groupN.userN%1%2").arg(i).arg(suffixes.at(i)), format, 24, 250);
        }
        QVERIFY(!h.device->Start());
        QVERIFY(!h.device->IsStarted());
        QVERIFY(!h.device->IsConnected());
        // A wrong set is refused silently; a stream of the wrong format ends the workers that
        // were already started, with OnStopped.
        QCOMPARE(h.stopped.count(), stopsWorkers ? 1 : 0);
        // Whatever the cause of the refusal, no inlet is left open.
        QCOMPARE(h.network->LiveInlets(), 0);
    }

    void sampleMapsCarryTheStreamsKeys()
    {
        Harness h;
        const Harness::Streams s = h.publishHeadset();
        QVERIFY(h.startAndOpen());

        // Three eeg samples in one burst come out as one emission of three maps.
        h.network->PushBurst(s.eeg, {Harness::sample(24, 1), Harness::sample(24, 2), Harness::sample(24, 3)},
                             {10.0, 10.004, 10.008});
        QVERIFY(waitForEmissions(h, 1));
        const VEXO_EEG_DATA_LIST eeg = emission(h, 0);
        QCOMPARE(h.data.at(0).at(0).toInt(), EegDeviceType::Vesko);
        QCOMPARE(eeg.size(), 3);
        for (int i = 0; i < 3; ++i) {
            // sample(24, v) gives eeg channel k the value v + k - 1, and key 54 holds the sample's
            // stamp.
            QCOMPARE(eeg[i].keys(), keys(1, 24) << 54);
            QCOMPARE(eeg[i].value(1), double(i + 1));
            QCOMPARE(eeg[i].value(24), double(i + 24));
        }
        QCOMPARE(eeg[2].value(54), 10.008);

        h.network->Push(s.motion, {0.5, -1, 2}, 11.0);
        QVERIFY(waitForEmissions(h, 2));
        // Motion takes keys 25 to 27, after the 24 eeg keys.
        QCOMPARE(emission(h, 1).at(0), (QMap<int, double>{{25, 0.5}, {26, -1}, {27, 2}, {54, 11.0}}));

        std::vector<double> resistances(25, 80.0);
        resistances[0] = 12.5;
        resistances[3] = std::numeric_limits<double>::quiet_NaN();
        h.network->Push(s.resistance, resistances, 12.0);
        // The DC stream gives no maps: the next emission is the resistance sample's.
        h.network->Push(s.dc, Harness::sample(24, 5), 11.5);
        QVERIFY(waitForEmissions(h, 3));
        // The 25 resistances take keys 28 to 52, key 53 holds a bitmask of channels in contact,
        // and key 54 holds the stamp.
        const QMap<int, double> rx = emission(h, 2).at(0);
        QCOMPARE(rx.keys(), keys(28, 54));
        QCOMPARE(rx.value(28), 12.5);
        // Only channel 0, at 12.5, counts as contact; 80 is above the limit and NaN never counts,
        // so the mask is 1.
        QCOMPARE(rx.value(53), 1.0);
        QCOMPARE(rx.value(54), 12.0);

        // Values at the limit and below it all count as contact.
        h.network->Push(s.resistance, std::vector<double>(25, 50.0), 12.1);
        QVERIFY(waitForEmissions(h, 4));
        // All 25 channels at 50 set bits 0 to 24.
        QCOMPARE(emission(h, 3).at(0).value(53), double((1u << 25) - 1));
        QCOMPARE(h.data.count(), 4);
        // In the default data mode only per-sample emissions are made.
        QCOMPARE(h.both.count(), 0);
        QCOMPARE(h.impedance.count(), 0);
    }

    void dataModeChoosesTheSignal_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("single");
        QTest::addColumn<int>("pair");
        // Modes 1 and 3 emit this sample, singly or as a pair of lists; in modes 2 and 0 neither
        // signal fires for it.
        QTest::newRow("per sample") << 1 << 1 << 0;
        QTest::newRow("both lists") << 3 << 0 << 1;
        QTest::newRow("averaged only") << 2 << 0 << 0;
        QTest::newRow("none") << 0 << 0 << 0;
    }
    void dataModeChoosesTheSignal()
    {
        QFETCH(int, mode);
        QFETCH(int, single);
        QFETCH(int, pair);
        Harness h;
        const Harness::Streams s = h.publishHeadset();
        h.device->setDataMode(mode);
        QVERIFY(h.startAndOpen());
        // The impedance report comes just before the sample's maps are emitted.
        QVERIFY(h.device->StartImpedanceCheck({0}));
        h.network->Push(s.resistance, std::vector<double>(25, 5.0), 10.1);
        QTRY_COMPARE_WITH_TIMEOUT(h.impedance.count(), 1, 10000);
        h.device->Stop();
        QCOMPARE(h.data.count(), single);
        QCOMPARE(h.both.count(), pair);
        if (pair) {
            const QList<QVariant> first = h.both.at(0);
            // In the pair, the first list is empty and the second holds the resistance sample's
            // one map.
            QVERIFY(qvariant_cast<VEXO_EEG_DATA_LIST>(first.at(1)).isEmpty());
            QCOMPARE(qvariant_cast<VEXO_EEG_DATA_LIST>(first.at(2)).size(), 1);
        }
    }

    void impedanceReportFollowsEachRequest()
    {
        Harness h;
        // Before a start, the request fails with its own signal, and stopping a check that never
        // started emits nothing.
        QVERIFY(!h.device->StartImpedanceCheck({0}));
        QCOMPARE(h.impedanceFail.count(), 1);
        h.device->StopImpedanceCheck();
        QCOMPARE(h.impedanceStop.count(), 0);

        const Harness::Streams s = h.publishHeadset();
        QVERIFY(h.startAndOpen());
        // Channels 30 and -1 lie outside the 25 resistances and are left out of the report.
        QVERIFY(h.device->StartImpedanceCheck({0, 1, 30, -1}));
        QCOMPARE(h.impedanceStart.count(), 1);
        std::vector<double> first(25, 45.0);
        first[0] = 9.5;
        first[1] = 19.25;
        h.network->Push(s.resistance, first, 20.0);
        h.network->Push(s.resistance, std::vector<double>(25, 1.0), 20.1);
        QVERIFY(waitForEmissions(h, 1));
        // Both samples are mapped but only one report is made, because a request is answered by
        // the first sample after it only.
        QTRY_COMPARE_WITH_TIMEOUT(h.allMaps().size(), 2, 10000);
        QCOMPARE(h.impedance.count(), 1);
        const auto report = qvariant_cast<IMPEDANCE_CHANNELS_INFO_LIST>(h.impedance.at(0).at(0));
        QCOMPARE(report.size(), 2);
        QCOMPARE(report[0].channel, 0);
        // 9.5 falls in band 1 and 19.25 in band 2; each value is reported as its text.
        QCOMPARE(report[0].status, 1);
        QCOMPARE(report[0].value, QStringLiteral("9.5"));
        QCOMPARE(report[1].channel, 1);
        QCOMPARE(report[1].status, 2);
        QCOMPARE(report[1].value, QStringLiteral("19.25"));

        // The next request reports again, from the next sample.
        QVERIFY(h.device->StartImpedanceCheck({24}));
        h.network->Push(s.resistance, std::vector<double>(25, 41.0), 20.2);
        QTRY_COMPARE_WITH_TIMEOUT(h.impedance.count(), 2, 10000);
        const auto second = qvariant_cast<IMPEDANCE_CHANNELS_INFO_LIST>(h.impedance.at(1).at(0));
        QCOMPARE(second.size(), 1);
        QCOMPARE(second[0].channel, 24);
        // 41 is at or above 40, so the status is 0; channel 24 is the last of the 25.
        QCOMPARE(second[0].status, 0);

        h.device->StopImpedanceCheck();
        // Stopping the running check emits the stop signal once.
        QCOMPARE(h.impedanceStop.count(), 1);
    }

    void impedanceStatusBands_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("status");
        // The bands are: below 10 gives 1, 10 up to 20 gives 2, 20 up to 40 gives 3, and 40 or
        // more, or NaN, gives 0.
        QTest::newRow("low") << 0.0 << 1;
        QTest::newRow("just below 10") << 9.99 << 1;
        QTest::newRow("10") << 10.0 << 2;
        QTest::newRow("20") << 20.0 << 3;
        QTest::newRow("39.9") << 39.9 << 3;
        QTest::newRow("40") << 40.0 << 0;
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << 0;
    }
    void impedanceStatusBands()
    {
        QFETCH(double, value);
        QFETCH(int, status);
        QCOMPARE(VeskoDevice::ImpedanceStatus(value), status);
    }

    void stopEndsEveryWorkerAndNoSampleFollows()
    {
        Harness h;
        const Harness::Streams s = h.publishHeadset();
        QVERIFY(h.startAndOpen());
        int emittedAtStop = -1;
        // Records how many emissions had been made when OnStopped fired; none may follow it.
        QObject::connect(&h.facade, &VexoEegDevice::OnStopped, [&] { emittedAtStop = h.data.count(); });
        // Frames keep coming while the device stops: those queued before Stop are dropped.
        for (int i = 0; i < 200; ++i)
            h.network->Push(s.eeg, Harness::sample(24, i), 30.0 + i * 0.004);
        QVERIFY(waitForEmissions(h, 1));
        // The second batch is pushed after emissions begin, so frames are still queued when Stop
        // runs.
        for (int i = 200; i < 400; ++i)
            h.network->Push(s.eeg, Harness::sample(24, i), 30.0 + i * 0.004);
        h.device->Stop();
        QCOMPARE(h.network->LiveInlets(), 0);
        QCOMPARE(h.stopped.count(), 1);
        // Gives any late queued emission time to arrive before the final count.
        QTest::qWait(100);
        QCOMPARE(h.data.count(), emittedAtStop);
    }

    void streamGoneBeforeOpeningEndsItsWorkerAlone()
    {
        Harness h;
        const Harness::Streams s = h.publishHeadset();
        // The dc stream is resolved but gone by the time its inlet opens.
        h.network->VanishAfterResolve(s.dc);
        QVERIFY(h.device->Start());
        QTRY_COMPARE_WITH_TIMEOUT(h.network->OpenInlets(), 3, 10000);
        // The worker of the vanished stream waits out its open time-out, then ends by itself.
        QTRY_COMPARE_WITH_TIMEOUT(h.network->LiveInlets(), 3, 15000);
        QVERIFY(h.device->IsStarted());
        h.network->Push(s.eeg, Harness::sample(24, 1), 40.0);
        QVERIFY(waitForEmissions(h, 1));
        // Losing one stream before it opens leaves the others running and emits no OnStopped.
        QCOMPARE(h.stopped.count(), 0);
        h.device->Stop();
        QCOMPARE(h.network->LiveInlets(), 0);
    }

    void stopWaitsAtMostTheOpenTimeOut()
    {
        Harness h;
        const Harness::Streams s = h.publishHeadset();
        h.network->VanishAfterResolve(s.motion);
        QVERIFY(h.device->Start());
        QTRY_COMPARE_WITH_TIMEOUT(h.network->OpenInlets(), 3, 10000);
        QElapsedTimer stopping;
        stopping.start();
        h.device->Stop();
        // Stop returns in under nine seconds, although the motion worker may still be waiting out
        // its five-second open time-out.
        QVERIFY(stopping.elapsed() < 9000);
        QCOMPARE(h.network->LiveInlets(), 0);
        // The infos of the last start outlive Stop.
        QCOMPARE(h.network->LiveInfos(), 4);
    }

    void lostStreamEndsItsWorker()
    {
        Harness h;
        const Harness::Streams s = h.publishHeadset();
        QVERIFY(h.startAndOpen());
        // Every pull from motion fails from now on; only its worker ends, and the device stays
        // started.
        h.network->FailPulls(s.motion);
        QTRY_COMPARE_WITH_TIMEOUT(h.network->LiveInlets(), 3, 10000);
        QVERIFY(h.device->IsStarted());
        h.device->Stop();
        QCOMPARE(h.network->LiveInlets(), 0);
    }
};

QTEST_GUILESS_MAIN(TestVeskoDevice)
#include "tst_veskodevice.moc"

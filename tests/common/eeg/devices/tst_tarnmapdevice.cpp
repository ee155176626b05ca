/*
 * Tests the map-producing Tarn headset device through a harness that pairs it with a simulated
 * headset peer and a facade. Most tests start the harness and wait for the 24-channel header. They
 * then check how the device handles rate requests, decoded blocks, recorded BDF files, rejected
 * headers and its channel table. Rate changes and recording go through the facade, while results
 * are read back from the device, the peer's command list and the log.
 */
#include "common/eeg/devices/TarnMapDevice.h"
#include "support/TarnDeviceHarness.h"
#include "support/TempWorkDir.h"

#include <QtTest>

#include <cmath>

class TestTarnMapDevice : public QObject
{
    Q_OBJECT

private slots:
    void onlyItsRatesAreTaken()
    {
        TarnDeviceHarness h(6);
        QVERIFY(h.start());
        QVERIFY(h.awaitHeader());
        // 1000 Hz is refused: the device stays at 500, keeps its header and sends no command for
        // it.
        h.facade.SetSampleRate(1000);
        QCOMPARE(h.device->GetSampleRate(), 500);
        QVERIFY(!h.device->Header().isEmpty());
        h.facade.SetSampleRate(250);
        QCOMPARE(h.device->GetSampleRate(), 250);
        // QTRY waits until the peer has both commands, the initial start at 500 and then the 250
        // request, in that order.
        QTRY_COMPARE(h.peer.commands(), (QStringList{"start -protect eeg.rate 500", "start -protect eeg.rate 250"}));
    }

    void blockGivesItsKeys_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("rate");
        // Rows cover both device types and two rates.
        QTest::newRow("type 6 at 250 Hz") << 6 << 250;
        QTest::newRow("type 6 at 500 Hz") << 6 << 500;
        QTest::newRow("type 8 at 500 Hz") << 8 << 500;
    }

    void blockGivesItsKeys()
    {
        QFETCH(int, type);
        QFETCH(int, rate);
        TarnDeviceHarness h(type);
        QVERIFY(h.start());
        // The harness starts at 500, so only other rates need a request, and it is sent before
        // waiting for the header.
        if (rate != 500)
            h.facade.SetSampleRate(rate);
        QVERIFY(h.awaitHeader());
        QCOMPARE(h.device->Header(), TarnHeadsetPeer::MakeHeader(24));
        QVERIFY(h.receiveBlocks(1));
        QCOMPARE(h.data.at(0).at(0).toInt(), type);
        const VEXO_EEG_DATA_LIST maps = h.samples(0);
        // A block holds a tenth of a second of samples: 25 at 250 Hz, 50 at 500 Hz.
        QCOMPARE(maps.size(), rate / 10);
        for (int i = 0; i < maps.size(); ++i) {
            for (int ch = 0; ch < 8; ++ch)
                QCOMPARE(maps[i].value(ch + 1), TarnHeadsetPeer::ChannelValue(0, ch, i) * 0.000447 / 1000);
            // Key 10 is the block time plus 2 per sample index, at either rate.
            QCOMPARE(maps[i].value(10), TarnHeadsetPeer::BlockTime(0) + 2 * i);
            // Keys 22 and 23 appear only on the first 25 samples, so at 500 Hz samples 25 to 49
            // lack them.
            QCOMPARE(maps[i].contains(22), i < 25);
            QCOMPARE(maps[i].contains(23), i < 25);
            if (i < 25) {
                // Both values are truncated before the final division, so fractions are dropped
                // before scaling down.
                QCOMPARE(maps[i].value(22), std::trunc(TarnHeadsetPeer::CardiogramValue(0, i) * 0.3814704541596492) / 1000);
                QCOMPARE(maps[i].value(23), std::trunc(TarnHeadsetPeer::PhotoplethysmogramValue(0, i) * 0.447) / 10);
            }
        }
        const auto raw = TarnHeadsetPeer::DefaultResistances();
        // The ten resistance values land on keys 12 to 21 of the first sample only.
        for (int j = 0; j < 10; ++j)
            QCOMPARE(maps[0].value(12 + j), std::trunc(raw[j] * 0.0898) / 10);
        // Exactly one time sync is logged, and headers go only through the map path, never the
        // plain one.
        QCOMPARE(h.logLines("time sync (map) processed").size(), 1);
        QVERIFY(!h.logLines("header (map) processed").isEmpty());
        QVERIFY(h.logLines("header processed").isEmpty());
    }

    void recordingCarriesItsLabelsAndIdentification_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QStringList>("labels");
        QTest::newRow("type 6") << 6 << QStringList{"Fp1", "Fp2", "F7", "F8", "F3", "F4", "O1", "O2"};
        QTest::newRow("type 8") << 8 << QStringList{"Fp1", "Fz", "C3", "C4", "F3", "F4", "Cz", "Pz"};
    }

    void recordingCarriesItsLabelsAndIdentification()
    {
        QFETCH(int, type);
        QFETCH(QStringList, labels);
        TempWorkDir dir;
        TarnDeviceHarness h(type);
        QVERIFY(h.start());
        QVERIFY(h.awaitHeader());
        QVERIFY(h.facade.StartRecord(dir.filePath("rec.bdf"), "patient"));
        QVERIFY(h.receiveBlocks(2));
        h.facade.StopRecord();
        const QByteArray file = dir.read("rec.bdf");
        // 6400 is the BDF header, 256 bytes plus 256 for each of 24 signals; each received block
        // adds a 1515-byte data record.
        QCOMPARE(file.size(), 6400 + 2 * 1515);
        // Offsets follow the BDF header layout: 88 is the recording identification, 236 the record
        // count, 256 the start of the 16-byte labels.
        QCOMPARE(file.mid(88, 80), QByteArray("Corvantish Tarn record v2").leftJustified(80, ' '));
        QCOMPARE(file.mid(236, 8), QByteArray("2       "));
        for (int k = 0; k < 8; ++k)
            QCOMPARE(file.mid(256 + 16 * k, 16), labels.at(k).toLatin1().leftJustified(16, ' '));
        // The second data record must equal block 1 as the peer builds it at 500 Hz.
        QCOMPARE(file.mid(6400 + 1515), TarnHeadsetPeer::MakeBlock(TarnHeadsetPeer::TarnMap(), 500, 1));
    }

    void headerOfTheFirstModelIsNotAccepted()
    {
        TarnDeviceHarness h(6);
        // With automatic answering off, the peer first sends a frame carrying a 22-channel header,
        // then the real one.
        h.peer.setAnswerStart(false);
        QVERIFY(h.start());
        h.peer.sendRaw(TarnHeadsetPeer::Frame(1, 1, TarnHeadsetPeer::MakeHeader(22)));
        // Settling lets the device consume the bad frame before the valid header arrives.
        h.settle();
        h.peer.sendHeader();
        QVERIFY(h.awaitHeader());
        QCOMPARE(h.device->Header(), TarnHeadsetPeer::MakeHeader(24));
        // The greeting is skipped up to the short header, which fails on its length.
        QCOMPARE(h.logLines("header validation failed!"),
                 (QStringList{"header validation failed! code:1 (Error ID), skiped 20 bytes to correct ID",
                              "header validation failed! code:2 (Error Length), skiped 5900 bytes to correct ID"}));
    }

    void channelTable()
    {
        VexoEegDevice facade;
        TarnMapDevice device(&facade, 1);
        int count = 0;
        // GetChannelsInfo reports the entry count through the pointer and returns the table.
        const EdfChannelInfo* table = device.GetChannelsInfo(&count);
        QCOMPARE(count, 24);
        QCOMPARE(table[20].label, QString("EEG_RX_N"));
        QCOMPARE(table[21].label, QString("ADS_KGR"));
        QCOMPARE(table[21].samplesPerRecord, QString("25"));
        QCOMPARE(table[21].physicalDimension, QString("mV"));
        QCOMPARE(table[22].label, QString("ADS_PPG"));
        QCOMPARE(table[22].prefiltering, QString("No filtering"));
        QCOMPARE(table[23].label, QString("BDF Annotations"));
        QCOMPARE(table[23].samplesPerRecord, QString("30"));
        // The first model's table is unchanged by the second's.
        TarnDevice first(&facade);
        first.GetChannelsInfo(&count);
        QCOMPARE(count, 22);
    }

    void factoryCreatesBothVariants()
    {
        VexoEegDevice facade;
        // Each CreateDevice call replaces the current device, so the type follows the last call.
        QVERIFY(facade.CreateDevice(6));
        QCOMPARE(facade.GetDeviceType(), 6);
        QVERIFY(facade.CreateDevice(8));
        QCOMPARE(facade.GetDeviceType(), 8);
    }
};

// Runs the test class without a GUI application.
QTEST_GUILESS_MAIN(TestTarnMapDevice)
#include "tst_tarnmapdevice.moc"

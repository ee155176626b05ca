/*
 * Exercises the Cognionics headset device behind the VexoEegDevice facade by writing bytes into a
 * SerialHeadsetPeer terminal, which a fake port catalogue lists as the FTDI adapter the device
 * looks for. Each test builds a Harness: it installs a factory creator so that the facade's
 * CreateDevice builds a CognionicsDevice over that catalogue, then clears the creator and captures
 * the log. Tests start the device, send packets built from packetValues and then check the
 * results. They check the per-packet data maps, battery percentages, impedance reports and a BDF
 * file read back by an independent reader. In each map, keys 1 to 35 hold channel volts, 36 a
 * running packet count, 37 battery volts and 38 the trigger.
 */
#include "common/eeg/EegDeviceFactory.h"
#include "common/eeg/VexoEegDevice.h"
#include "common/eeg/devices/CognionicsDevice.h"
#include "common/platform/LinuxSerialPortCatalogue.h"
#include "support/IndependentEdfReader.h"
#include "support/SerialHeadsetPeer.h"
#include "support/TempWorkDir.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

// One headset count in microvolts: 1024 * 1.6666666666666667 V / 2^32.
constexpr double CountMicrovolts = 1024 * 1.6666666666666667 / 4294967296.0 * 1e6;

using Values = SerialHeadsetPeer::CognionicsValues;

// Points at the live harness's log while one exists, so capture keeps messages only during a test.
QStringList* g_Log = nullptr;

// Keeps every message for the tests' log asserts and echoes only warnings and worse, so debug and
// info lines do not flood the output.
void capture(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (g_Log)
        g_Log->append(message);
    if (type != QtDebugMsg && type != QtInfoMsg)
        fprintf(stderr, "%s\n", qPrintable(message));
}

// The ports a machine would list: a busy FTDI adapter, another maker's adapter and the peer's
// terminal presented as the FTDI adapter the headset comes with.
class PresentedPorts : public SerialPortCatalogue
{
public:
    // Both decoy entries are named COM1 and point at locations that do not exist, one busy and one
    // from another maker, so only the third entry, built from the peer's folder and terminal path,
    // can be opened.
    explicit PresentedPorts(const SerialHeadsetPeer& peer)
    {
        SerialPortEntry busy;
        busy.name = "COM1";
        busy.location = "/nonexistent/ttyUSB0";
        busy.description = "USB Serial Port";
        busy.manufacturer = "FTDI";
        busy.busy = true;
        SerialPortEntry other;
        other.name = "COM1";
        other.location = "/nonexistent/ttyACM0";
        other.description = "USB Serial Port";
        other.manufacturer = "Prolific";
        m_Ports = {busy, other,
                   LinuxSerialPortCatalogue(peer.deviceFolder()).Describe(peer.portPath(), "FT232R USB UART", "FTDI")};
    }
    QList<SerialPortEntry> AvailablePorts() const override { return m_Ports; }

private:
    QList<SerialPortEntry> m_Ports;
};

// Deterministic packet contents: the counter wraps at 128 and every channel byte stays below 128.
// Battery is fixed at 102 and the trigger alternates between 0 for even indices and 0x1234 for odd
// ones. For example, index 1 gives channel 0 the bytes 1, 3, 0.
Values packetValues(int index)
{
    Values values;
    values.counter = quint8(index % 128);
    for (int c = 0; c < 35; ++c) {
        values.channelBytes[c][0] = quint8((index + c) % 64);
        values.channelBytes[c][1] = quint8((index * 3 + c) % 128);
        values.channelBytes[c][2] = quint8(c);
    }
    values.battery = 102;
    values.trigger = quint16(index % 2 ? 0x1234 : 0);
    return values;
}

// Concatenates count packets starting at index first, each with the same impedance flag.
QByteArray packets(int first, int count, quint8 impedanceFlag = 0)
{
    QByteArray stream;
    for (int i = first; i < first + count; ++i) {
        Values values = packetValues(i);
        values.impedanceFlag = impedanceFlag;
        stream += SerialHeadsetPeer::CognionicsPacket(values);
    }
    return stream;
}

// The channel value as the headset's documentation gives it: a 21-bit code scaled to volts.
double volts(const quint8 bytes[3])
{
    // Each byte carries 7 bits, so three bytes of 0x7F give the largest code 2^21 - 1 = 2097151,
    // which scales to about 0.8333 V, as the first test checks.
    const double code = (bytes[0] * 128.0 + bytes[1]) * 128.0 + bytes[2];
    return code * 1024.0 * 1.6666666666666667 / 4294967296.0;
}

struct Harness
{
    // The spies attach to the facade before CreateDevice, so no emission is missed. The creator is
    // cleared right after use so that no later creation calls a lambda holding this harness's
    // address. The message handler is installed last and restored in the destructor.
    Harness()
        : data(&facade, QOverload<VEXO_EEG_DEVICES, VEXO_EEG_DATA_LIST>::of(&VexoEegDevice::OnUpdateData))
        , battery(&facade, &VexoEegDevice::OnUpdateBatteryState)
        , impedance(&facade, &VexoEegDevice::OnImpedanceCallback)
        , impedanceStart(&facade, &VexoEegDevice::OnImpedanceCheckStart)
        , impedanceStop(&facade, &VexoEegDevice::OnImpedanceCheckStop)
    {
        auto catalogue = std::make_shared<PresentedPorts>(peer);
        EegDeviceFactory::SetCreator(EegDeviceType::Cognionics, [this, catalogue](VexoEegDevice* owner) {
            device = new CognionicsDevice(owner, catalogue);
            return device;
        });
        facade.CreateDevice(EegDeviceType::Cognionics);
        EegDeviceFactory::SetCreator(EegDeviceType::Cognionics, {});
        g_Log = &log;
        previous = qInstallMessageHandler(capture);
    }
    ~Harness()
    {
        qInstallMessageHandler(previous);
        g_Log = nullptr;
    }

    // For this device each parsed packet is one OnUpdateData emission holding exactly one map, so
    // the flattened list has one map per packet, in arrival order.
    VEXO_EEG_DATA_LIST maps() const
    {
        VEXO_EEG_DATA_LIST out;
        for (const auto& emission : data) {
            const auto list = emission.at(1).value<VEXO_EEG_DATA_LIST>();
            Q_ASSERT(list.size() == 1);
            out += list;
        }
        return out;
    }

    // Declared first so that it is constructed before the catalogue in the constructor reads its
    // folder and port path, and destroyed after the facade and the spies.
    SerialHeadsetPeer peer;
    VexoEegDevice facade;
    CognionicsDevice* device = nullptr;
    QSignalSpy data;
    QSignalSpy battery;
    QSignalSpy impedance;
    QSignalSpy impedanceStart;
    QSignalSpy impedanceStop;
    QStringList log;
    QtMessageHandler previous = nullptr;
};

} // namespace

class TestCognionicsDevice : public QObject
{
    Q_OBJECT

private slots:
    void findsThePresentedPortAndDecodes()
    {
        Harness h;
        QVERIFY(h.peer.isOpen());
        // Port numbers index the presented list: "2" fails and "1" opens the peer's terminal,
        // which is logged under the name COM1.
        QVERIFY(!h.facade.Start("2"));
        QVERIFY(h.facade.Start("1"));
        // While already connected, a second connect returns false and the log still shows a single
        // connection.
        QVERIFY(!h.device->ConnectToPort(1));
        QCOMPARE(h.log.filter("Connected to port!!!!!!!").size(), 1);
        QVERIFY(h.log.contains("port: \"COM1\""));

        // Channel 0 is set to the full-scale code, with battery 70 and a trigger whose bytes are
        // unlike the defaults, so that each field's decoding is visible.
        Values first = packetValues(0);
        for (int i = 0; i < 3; ++i)
            first.channelBytes[0][i] = 0x7F;
        first.battery = 70;
        first.trigger = 0xFE7F;
        // Leading garbage, and the second packet is parsed only once the next sync byte has come.
        h.peer.send("AB" + SerialHeadsetPeer::CognionicsPacket(first) + packets(1, 1));
        QTRY_COMPARE(h.data.count(), 1);
        // Waits to prove that packet 1 stays unparsed until the lone sync byte below ends it.
        QTest::qWait(50);
        QCOMPARE(h.data.count(), 1);
        h.peer.send(QByteArray(1, char(0xFF)));
        QTRY_COMPARE(h.data.count(), 2);

        QCOMPARE(h.data.first().at(0).toInt(), EegDeviceType::Cognionics);
        const VEXO_EEG_DATA_LIST maps = h.maps();
        QCOMPARE(maps[0].size(), 38);
        QCOMPARE(maps[0].value(1), (double((1 << 21) - 1) * 1024 * 1.6666666666666667 / 4294967296.0));
        QVERIFY(qAbs(maps[0].value(1) - 0.8333) < 1e-4);
        for (int c = 1; c < 35; ++c)
            QCOMPARE(maps[0].value(c + 1), volts(first.channelBytes[c]));
        // Key 36 counts packets and starts at 1. Key 37 is the battery byte × 0.0390625: 70 gives
        // 2.734375 V and 102 gives 3.984375 V.
        QCOMPARE(maps[0].value(36), 1.0);
        QCOMPARE(maps[0].value(37), 2.734375);
        QCOMPARE(maps[0].value(38), double(0xFE7F));
        QCOMPARE(maps[1].value(36), 2.0);
        QCOMPARE(maps[1].value(37), 3.984375);
        QCOMPARE(maps[1].value(38), double(0x1234));
        QCOMPARE(h.device->PacketCount(), 2);
        // Decoding alone writes nothing back to the headset.
        QCOMPARE(h.peer.received(), QByteArray());
    }

    // Without a number the device takes the first free FTDI adapter it finds.
    void startFindsTheAdapterByItself()
    {
        Harness h;
        // Works without a port number, because the busy entry and the other maker's entry are
        // passed over.
        QVERIFY(h.device->Start());
        QVERIFY(h.device->IsStarted());
        QVERIFY(h.device->IsConnected());
        QCOMPARE(h.log.filter("Connected to port!!!!!!!").size(), 1);
        h.peer.send(packets(0, 1) + QByteArray(1, char(0xFF)));
        QTRY_COMPARE(h.data.count(), 1);
        h.facade.Stop();
        // The port closes on the device's worker.
        QTRY_VERIFY(!h.facade.IsBusy());
        QVERIFY(!h.device->IsConnected());
        // The port can be opened again after a stop.
        QVERIFY(h.device->Start());
    }

    void batteryPercent_data()
    {
        QTest::addColumn<int>("byte");
        QTest::addColumn<int>("percent");
        // Rows map battery bytes to percentages: 102 (3.98 V) gives 98, 254 is capped at 100, and
        // both 70 (2.73 V) and 77 (3.0078 V) give 0.
        QTest::newRow("102") << 102 << 98;
        QTest::newRow("70") << 70 << 0;
        QTest::newRow("254") << 254 << 100;
        QTest::newRow("77 (3.0078 V)") << 77 << 0;
    }

    void batteryPercent()
    {
        QFETCH(int, byte);
        QFETCH(int, percent);
        Harness h;
        QVERIFY(h.facade.Start("1"));
        Values values = packetValues(3);
        values.battery = quint8(byte);
        h.peer.send(SerialHeadsetPeer::CognionicsPacket(values) + QByteArray(1, char(0xFF)));
        QTRY_COMPARE(h.data.count(), 1);
        // The percentage comes from the last packet's battery byte and is emitted at once, hence
        // the plain compare without a retry.
        h.device->UpdateBatteryStatus();
        QCOMPARE(h.battery.count(), 1);
        QCOMPARE(h.battery.first().at(0).toInt(), percent);
    }

    void counterJumpsAreLogged()
    {
        Harness h;
        QVERIFY(h.facade.Start("1"));
        // The counters sent are 126, 127, 0, 5 and 7. The wrap from 127 to 0 is not logged, and
        // the "old" value in the log is the expected next counter: 1 after 0, then 6 after 5.
        h.peer.send(packets(126, 2) + packets(128, 1) + packets(5, 1) + packets(7, 1) + QByteArray(1, char(0xFF)));
        QTRY_COMPARE(h.data.count(), 5);
        // 127 is followed by 0; the packet after a jump is used all the same.
        QCOMPARE(h.log.filter("counters"), (QStringList{
            "CognionicsDevice::ParseData.size 110 counters, old: 1 new: 5",
            "CognionicsDevice::ParseData.size 110 counters, old: 6 new: 7"}));
        QCOMPARE(h.maps().last().value(36), 5.0);
    }

    void impedanceCheckReportsOnce()
    {
        Harness h;
        QVERIFY(h.facade.Start("1"));
        // Channel 40 is beyond the 35 channels and is dropped, so the report lists only channels 0
        // and 5.
        QVERIFY(h.device->StartImpedanceCheck({0, 5, 40}));
        QCOMPARE(h.impedanceStart.count(), 1);
        // Starting the check writes the single byte 0x11 to the headset.
        QTRY_COMPARE(h.peer.received(), QByteArray(1, 0x11));
        // Six packets carry the impedance flag 0x11 and the seventh clears it. Only the flagged
        // packets' maps hold impedance keys from 101 to 132, and none holds 133.
        h.peer.send(packets(0, 6, 0x11) + packets(6, 1) + QByteArray(1, char(0xFF)));
        QTRY_COMPARE(h.data.count(), 7);
        QCOMPARE(h.impedance.count(), 1);
        const auto list = h.impedance.first().at(0).value<IMPEDANCE_CHANNELS_INFO_LIST>();
        QCOMPARE(list.size(), 2);
        QCOMPARE(list[0].channel, 0);
        QCOMPARE(list[1].channel, 5);
        const VEXO_EEG_DATA_LIST maps = h.maps();
        for (int i = 0; i < 7; ++i) {
            QCOMPARE(maps[i].contains(101), i < 6);
            QCOMPARE(maps[i].contains(132), i < 6);
            QVERIFY(!maps[i].contains(133));
        }
        // A channel's reported value is map key 100 + channel + 1 (106 for channel 5) taken as an
        // integer.
        QCOMPARE(list[1].value, QString::number(qlonglong(maps[0].value(106))));
        // The report ended the check: nothing is sent to end it again.
        h.device->StopImpedanceCheck();
        QTest::qWait(50);
        QCOMPARE(h.peer.received(), QByteArray(1, 0x11));
        QCOMPARE(h.impedanceStop.count(), 0);
    }

    // Four packets of a known square wave give a known impedance.
    void impedanceFromTheFourRowRing()
    {
        Harness h;
        QVERIFY(h.facade.Start("1"));
        QVERIFY(h.device->StartImpedanceCheck({3}));
        // Whatever earlier packets left in the ring is overwritten by four of ours.
        QByteArray stream;
        for (int i = 0; i < 4; ++i) {
            Values values = packetValues(i);
            values.impedanceFlag = 0x11;
            // Rows 0 and 3 high, 1 and 2 zero: a = b = the high value, whichever slot the
            // ring's index stood at.
            const quint8 high = (i == 0 || i == 3) ? 4 : 0;
            // A high byte of 4 is the code 4 × 16384 = 65536.
            values.channelBytes[3][0] = high;
            values.channelBytes[3][1] = 0;
            values.channelBytes[3][2] = 0;
            stream += SerialHeadsetPeer::CognionicsPacket(values);
        }
        h.peer.send(stream + QByteArray(1, char(0xFF)));
        QTRY_COMPARE(h.data.count(), 4);
        // 65536 counts is 26041.7 µV. Then sqrt(2) × 26041.7 = 36828.6, / 1000 / 10 = 3.68,
        // truncated to 3, and × 10 = 30.
        const double high = 4 * 16384.0 * 1024 * 1.6666666666666667 / 4294967296.0 * 1e6; // microvolts
        const double z = 10.0 * std::trunc(std::sqrt(2 * high * high) / 1000.0 / 10.0);
        QCOMPARE(z, 30.0);
        // The impedance of channel 3 sits under key 104 (100 + 3 + 1).
        QCOMPARE(h.maps().last().value(104), z);
        QCOMPARE(h.impedance.count(), 1);
        const auto list = h.impedance.first().at(0).value<IMPEDANCE_CHANNELS_INFO_LIST>();
        QCOMPARE(list.size(), 1);
        QCOMPARE(list[0].channel, 3);
    }

    void recordingStoppedMidRecord()
    {
        TempWorkDir dir;
        const QString file = dir.filePath("rec.bdf");
        Harness h;
        QVERIFY(h.facade.Start("1"));
        QVERIFY(h.facade.StartRecord(file, "patient"));
        // 600 packets at 500 samples per record fill one record and 100 samples of a second, which
        // StopRecord pads with zeros.
        h.peer.send(packets(0, 600) + QByteArray(1, char(0xFF)));
        QTRY_COMPARE_WITH_TIMEOUT(h.data.count(), 600, 20000);
        h.facade.StopRecord();

        IndependentEdfReader reader;
        QVERIFY2(reader.Read(file), qPrintable(reader.Error()));
        QVERIFY(reader.IsBdf());
        QCOMPARE(reader.RecordCount(), 2LL);
        // A 256-byte main header, 256 bytes for each of 39 signal headers (the 38 data signals and
        // one more) and two data records.
        QCOMPARE(QFileInfo(file).size(), 256 + 39 * 256 + 2LL * CognionicsDevice::RecordBytes);
        QCOMPARE(reader.Recording().trimmed(), QString("Corvantish EEG Cognionics record"));
        const auto& signals_ = reader.Signals();
        QVERIFY(signals_.size() >= 38);
        QCOMPARE(signals_[0].label, QString("Fp1"));
        QCOMPARE(signals_[34].label, QString("AccZ"));
        QCOMPARE(signals_[35].label, QString("Counter"));
        QCOMPARE(signals_[36].label, QString("Battery"));
        QCOMPARE(signals_[36].dimension, QString("V"));
        QCOMPARE(signals_[37].label, QString("Trigger"));
        for (int s = 0; s < 38; ++s) {
            QCOMPARE(signals_[s].samplesPerRecord, 500);
            QCOMPARE(signals_[s].digital.size(), 1000);
        }
        for (int j : {0, 1, 299, 599}) {
            const Values values = packetValues(j);
            // Through the header's scaling the reader gets the injected microvolts, within one
            // headset count.
            for (int c : {0, 17, 34}) {
                QCOMPARE(signals_[c].dimension, QString("uV"));
                // The injected value goes through float, as the device stores it, before the
                // comparison in microvolts.
                const double injected = double(float(volts(values.channelBytes[c]))) * 1e6;
                QVERIFY2(qAbs(signals_[c].physical[j] - injected) <= CountMicrovolts,
                         qPrintable(QStringLiteral("%1 uV, injected %2 uV").arg(signals_[c].physical[j]).arg(injected)));
            }
            QCOMPARE(signals_[35].digital[j], j % 128);
            // The battery byte 102 is 3.984375 V, which is stored as the digital value 3 in the
            // volts signal.
            QCOMPARE(signals_[36].digital[j], 3);
            QCOMPARE(signals_[37].digital[j], int(values.trigger));
        }
        // Samples 600 to 999 are the zero padding of the second record.
        for (int s = 0; s < 38; ++s)
            for (int j = 600; j < 1000; ++j)
                QCOMPARE(signals_[s].digital[j], 0);
    }

    void damagedPartsAreDropped_data()
    {
        QTest::addColumn<QByteArray>("stream");
        QTest::addColumn<int>("maps");
        QTest::addColumn<int>("last");
        const QByteArray packet = packets(0, 1);
        // The first 50 bytes of packet 0 are discarded once packet 1's sync byte arrives, so only
        // packet 1 yields a map.
        QTest::newRow("cut packet") << QByteArray(packet.left(50) + packets(1, 1)) << 1 << 1;
        QTest::newRow("lone sync bytes") << QByteArray(QByteArray(5, char(0xFF)) + packets(1, 1)) << 1 << 1;
        // Bytes after a packet up to the next sync byte are not read.
        QTest::newRow("run longer than a packet") << QByteArray(packet + QByteArray(5000, 'x') + packets(1, 2)) << 3 << 2;
        // A wrong device: a megabyte without a sync byte, in one piece.
        QTest::newRow("long run without sync") << QByteArray(packet + QByteArray(1 << 20, 'x') + packets(1, 2)) << 3 << 2;
    }

    // The final sync byte ends the last packet. After a pause the count must not grow, and key 36
    // equals the number of maps, so dropped parts are not counted as packets.
    void damagedPartsAreDropped()
    {
        QFETCH(QByteArray, stream);
        QFETCH(int, maps);
        QFETCH(int, last);
        Harness h;
        QVERIFY(h.facade.Start("1"));
        h.peer.send(stream + QByteArray(1, char(0xFF)));
        QTRY_COMPARE(h.data.count(), maps);
        QTest::qWait(50);
        QCOMPARE(h.data.count(), maps);
        QCOMPARE(h.maps().last().value(1), volts(packetValues(last).channelBytes[0]));
        QCOMPARE(h.maps().last().value(36), double(maps));
    }

    void randomBurstsAreSurvived()
    {
        Harness h;
        QVERIFY(h.facade.Start("1"));
        // About 1 byte in 128 (bits 8 to 14 all zero) is forced to the sync byte 0xFF, and the low
        // byte can also be 0xFF. The fixed seed 11 makes the burst the same on every run.
        QByteArray noise(256 * 1024, '\0');
        QRandomGenerator random(11);
        for (char& byte : noise) {
            const quint32 r = random.generate();
            byte = char((r & 0x7F00) == 0 ? 0xFF : r & 0xFF);
        }
        h.peer.send(noise + packets(0, 3) + QByteArray(1, char(0xFF)));
        // Waits until the peer has written everything, then until the last map matches packet 2,
        // so the three packets behind the noise are decoded.
        QTRY_VERIFY_WITH_TIMEOUT(h.peer.sent(), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(!h.maps().isEmpty() && h.maps().last().value(1) == volts(packetValues(2).channelBytes[0]),
                                 20000);
        // One oversized read straight into the device.
        h.device->Receive(noise + noise + noise + noise);
        // Receive parses on the calling thread, so after 1 MiB of noise the next packet's map is
        // there at once, without a retry.
        h.device->Receive(packets(5, 1) + QByteArray(1, char(0xFF)));
        QCOMPARE(h.maps().last().value(1), volts(packetValues(5).channelBytes[0]));
    }
};

QTEST_GUILESS_MAIN(TestCognionicsDevice)
#include "tst_cognionicsdevice.moc"

/*
 * Checks the AlertX24 device through a VexoEegDevice facade, driving it with a scripted
 * FakeAlertX24Library whose loads, resolved names and recorded calls the tests compare. Each test
 * builds a Fixture, which installs a held tick source, message and fatal-exit handlers and a log
 * capture. It then registers a factory creator just long enough for the facade to build a
 * TestDevice that the test can reach. Its destructor drops the device and then undoes each hook.
 * The tests cover binding, start and stop, polling, averaging by data mode, lost-signal counting,
 * battery and firmware, impedance bands, EDF recording and the 64-bit device timestamp conversion.
 */
#include "common/eeg/EegDeviceFactory.h"
#include "common/eeg/VexoEegDevice.h"
#include "common/eeg/devices/AlertX24Device.h"
#include "common/eeg/devices/AlertX24Library.h"
#include "common/eeg/devices/AlertX24Record.h"
#include "common/platform/CriticalMessage.h"
#include "common/platform/FatalExit.h"
#include "common/platform/MonotonicTick.h"
#include "support/FakeAlertX24Library.h"
#include "support/IndependentEdfReader.h"
#include "support/TempWorkDir.h"

#include <QSignalSpy>
#include <QtEndian>
#include <QtTest>

#include <cmath>
#include <limits>
#include <memory>

namespace {

// Value every tick read returns, so key 26 of each sample and the system timestamp in a record can
// be compared exactly.
constexpr quint32 Tick = 4242;

// Reaches the data mode, which no operation of the system changes.
class TestDevice : public AlertX24Device
{
public:
    using AlertX24Device::AlertX24Device;
    // Writes the protected member directly; the averaging test sets modes 2 and 3 before Start.
    void setDataMode(int mode) { m_DataMode = mode; }
    using AlertX24Device::AverageBufferSize;
    using AlertX24Device::RecordBufferSize;
};

// Points at the live Fixture's log. The free handler function can't capture the fixture, so this
// global carries it; it is null outside a fixture, where messages are only echoed.
QStringList* g_Log = nullptr;

// Keeps every message in the log for the tests to search, but echoes only warnings and worse to
// stderr, so the device's debug lines stay quiet.
void captureLog(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (g_Log)
        g_Log->append(message);
    if (type != QtDebugMsg && type != QtInfoMsg)
        fprintf(stderr, "%s\n", qPrintable(message));
}

// A device of type 1 behind a facade over the fake library, with the facade's signals spied
// on, the messages and the device's debug lines recorded and the tick held still.
struct Fixture
{
    // The setup callback runs first, so the library's failure switches are already set when the
    // device binds and connects inside CreateDevice.
    explicit Fixture(const std::function<void(FakeAlertX24Library&)>& setup = {})
    {
        if (setup)
            setup(library);
        MonotonicTick::SetSource([] { return quint64(Tick); });
        CriticalMessage::SetHandler([this](const QString& title, const QString& text) { messages << title << text; });
        FatalExit::SetHandler([this](const QString& title, const QString& text) { fatal << title << text; });
        g_Log = &log;
        previousHandler = qInstallMessageHandler(&captureLog);
        // Keeps the pointer to the device it builds, so tests can call members the facade doesn't
        // expose.
        EegDeviceFactory::SetCreator(EegDeviceType::AlertX24, [this](VexoEegDevice* owner) -> BaseEegDevice* {
            device = new TestDevice(owner, 24);
            return device;
        });
        facade.CreateDevice(EegDeviceType::AlertX24);
        // Cleared at once, so a facade made elsewhere doesn't get a device tied to this fixture.
        EegDeviceFactory::SetCreator(EegDeviceType::AlertX24, {});
    }
    // CreateDevice(0) runs while the handlers still record, so the device's stop and close calls
    // land in the fake's call list. The hooks are then removed in reverse order of installation.
    ~Fixture()
    {
        facade.CreateDevice(0);
        qInstallMessageHandler(previousHandler);
        g_Log = nullptr;
        FatalExit::SetHandler({});
        CriticalMessage::SetHandler({});
        MonotonicTick::SetSource({});
    }

    // Argument 1 of the chosen single-list emission; argument 0 is the device type.
    VEXO_EEG_DATA_LIST samples(int emission) const
    {
        return qvariant_cast<VEXO_EEG_DATA_LIST>(data.at(emission).at(1));
    }
    QStringList logLines(const QString& containing) const { return log.filter(containing); }

    FakeAlertX24Library library;
    QStringList messages;
    QStringList fatal;
    QStringList log;
    QtMessageHandler previousHandler = nullptr;
    // Declared after the library and the lists, so it is destroyed before them; the spies,
    // declared after it, are built once it exists.
    VexoEegDevice facade;
    TestDevice* device = nullptr;
    QSignalSpy data{&facade, QOverload<VEXO_EEG_DEVICES, VEXO_EEG_DATA_LIST>::of(&VexoEegDevice::OnUpdateData)};
    // The two-list overload, which carries the means and the per-sample list together.
    QSignalSpy both{&facade, QOverload<VEXO_EEG_DEVICES, VEXO_EEG_DATA_LIST, VEXO_EEG_DATA_LIST>::of(
                                 &VexoEegDevice::OnUpdateData)};
    QSignalSpy lost{&facade, &VexoEegDevice::OnSignalLost};
    QSignalSpy battery{&facade, &VexoEegDevice::OnUpdateBatteryState};
    QSignalSpy impedance{&facade, &VexoEegDevice::OnImpedanceCallback};
    QSignalSpy impedanceStart{&facade, &VexoEegDevice::OnImpedanceCheckStart};
    QSignalSpy impedanceStop{&facade, &VexoEegDevice::OnImpedanceCheckStop};
    QSignalSpy impedanceFail{&facade, &VexoEegDevice::OnImpedanceCheckFail};
};

// Packet i gets base + i and 1000 + i. As the poll test checks, channel c of packet i then reads
// base + i + c, and key 25 reads 1000 + i.
QVector<AlertX24Packet> packets(int count, float base = 0)
{
    QVector<AlertX24Packet> result;
    for (int i = 0; i < count; ++i)
        result.append(FakeAlertX24Library::MakePacket(base + float(i), 1000.0f + float(i)));
    return result;
}

// The library's function names in the order the device resolves them, as strings comparable with
// the fake's resolved list.
QStringList boundNames()
{
    QStringList names;
    for (const char* name : AlertX24Library::FunctionNames)
        names << QString::fromLatin1(name);
    return names;
}

} // namespace

class TestAlertX24Device : public QObject
{
    Q_OBJECT

private slots:
    void bindsTheLibraryInOrderAndConnects()
    {
        Fixture f;
        QCOMPARE(f.library.loaded, QStringList{"BAlert.dll"});
        QCOMPARE(f.library.resolved, boundNames());
        // Connecting makes exactly one call, the device info query.
        QCOMPARE(f.library.callNames(), QStringList{"BAlertGetDeviceInfo"});
        // A zero-filled block of 756 bytes and 24.
        QCOMPARE(f.library.calls.at(0).arguments, (QVariantList{true, 24}));
        QVERIFY(f.device->IsConnected());
        QVERIFY(f.messages.isEmpty());
        // The facade's Start returns false for this device even while it is connected.
        QVERIFY(!f.facade.Start(QStringLiteral("0")));
    }

    void deviceInfoOtherThanOneLeavesItUnconnected()
    {
        // Any device info result other than 1 leaves the device unconnected, and Start then
        // refuses.
        Fixture f([](FakeAlertX24Library& l) { l.deviceInfoResult = 2; });
        QVERIFY(!f.device->IsConnected());
        QVERIFY(!f.device->Start());
    }

    void missingLibraryEndsTheProgram()
    {
        Fixture f([](FakeAlertX24Library& l) { l.loadFails = true; });
        // The fatal handler here only records, so the test goes on and sees that nothing was
        // resolved.
        QCOMPARE(f.fatal, (QStringList{"Critical error!", "BAlert.dll is not found!!!"}));
        QVERIFY(f.library.resolved.isEmpty());
        QVERIFY(!f.device->IsConnected());
    }

    void missingFunctionShowsTheMessageAndNothingIsCalled_data()
    {
        QTest::addColumn<int>("index");
        // One row per bound function, named after it.
        for (int i = 0; i < AlertX24Library::FunctionCount; ++i)
            QTest::newRow(AlertX24Library::FunctionNames[size_t(i)]) << i;
    }

    void missingFunctionShowsTheMessageAndNothingIsCalled()
    {
        QFETCH(int, index);
        const QString name = boundNames().at(index);
        {
            // A fully bound device first: its entries must not outlive the next binding.
            Fixture earlier;
            QVERIFY(earlier.device->IsConnected());
        }
        Fixture f([&name](FakeAlertX24Library& l) { l.missing << name; });
        QCOMPARE(f.messages, (QStringList{"Critical error!", "Some function(s) in BAlert.dll is not found!!!"}));
        QVERIFY(f.fatal.isEmpty());
        // Resolution stops at the first missing name, so the resolved list ends with that name;
        // for example, index 2 gives the first three names.
        QCOMPARE(f.library.resolved, boundNames().mid(0, index + 1));
        QVERIFY(!f.device->IsConnected());

        // Packets are queued so a read would find data, yet none of the following calls reaches
        // the library. The impedance start still reports one failure.
        f.library.queuePackets(packets(3));
        QVERIFY(!f.device->Start());
        f.device->UpdateData();
        f.device->UpdateBatteryStatus();
        QVERIFY(f.device->GetFirmwareVersion().isEmpty());
        QVERIFY(!f.device->StartImpedanceCheck({}));
        QCOMPARE(f.impedanceFail.count(), 1);
        f.device->StopImpedanceCheck();
        f.device->Stop();
        f.facade.CreateDevice(0);
        QVERIFY(f.library.calls.isEmpty());
        QCOMPARE(f.data.count(), 0);
    }

    void startsAndStopsTheAcquisition()
    {
        Fixture f;
        QVERIFY(f.device->Start());
        QVERIFY(!f.device->Start()); // already started
        QVERIFY(f.facade.IsActive());
        f.facade.Stop();
        QVERIFY(!f.facade.IsActive());
        // The stop runs on the device's worker.
        QTRY_VERIFY(!f.facade.IsBusy());
        QVERIFY(f.device->IsConnected());
        QCOMPARE(f.library.callNames(),
                 (QStringList{"BAlertGetDeviceInfo", "BAlertStartAcquisition", "BAlertStopAcquisition"}));
        // Exactly one Stop log line: the facade's stop reaches the device once.
        QCOMPARE(f.logLines("AlertX24Device::Stop").size(), 1);
        // Still connected: it goes through its worker too.
        f.facade.CreateDevice(0);
        QTRY_COMPARE(f.library.callNames().last(), QStringLiteral("BAlertCloseSession"));
    }

    void failedStartLeavesItConnectedAndStopped()
    {
        // A start result of 0 fails the start but keeps the connection.
        Fixture f([](FakeAlertX24Library& l) { l.startResult = 0; });
        QVERIFY(!f.device->Start());
        QVERIFY(f.device->IsConnected());
        QVERIFY(!f.device->IsStarted());
    }

    void destroyingAStartedDeviceStopsAndCloses()
    {
        Fixture f;
        QVERIFY(f.device->Start());
        f.facade.CreateDevice(0);
        // mid(2) skips the device info and start calls; closing a started device stops acquisition
        // before it closes the session.
        QTRY_COMPARE(f.library.callNames().mid(2), (QStringList{"BAlertStopAcquisition", "BAlertCloseSession"}));
    }

    void pollGivesMapsWithTheHeadsetKeys()
    {
        Fixture f;
        QVERIFY(f.device->Start());
        f.library.queuePackets(packets(3, 5.5f));
        f.facade.UpdateData();
        QCOMPARE(f.data.count(), 1);
        QCOMPARE(f.data.at(0).at(0).toInt(), EegDeviceType::AlertX24);
        const VEXO_EEG_DATA_LIST samples = f.samples(0);
        QCOMPARE(samples.size(), 3);
        for (int i = 0; i < 3; ++i) {
            const QMap<int, double>& s = samples.at(i);
            // 29 keys: the 24 channels at 1 to 24, then keys 25 to 29.
            QCOMPARE(s.keys().size(), 29);
            QCOMPARE(s.firstKey(), 1);
            QCOMPARE(s.lastKey(), 29);
            for (int c = 0; c < 24; ++c)
                QCOMPARE(s.value(c + 1), double(5.5f + float(i) + float(c)));
            QCOMPARE(s.value(25), 1000.0 + i);
            // With the held source, every sample's tick reads the same value.
            QCOMPARE(s.value(26), double(Tick));
            QCOMPARE(s.value(27), 10.0);
            QCOMPARE(s.value(28), 20.0);
            QCOMPARE(s.value(29), 30.0);
        }
        QCOMPARE(f.logLines("AlertX24Device::UpdateData packetCount=3").size(), 1);
    }

    void averagingFollowsTheDataMode_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("averaged");
        QTest::addColumn<int>("perSample");
        QTest::addColumn<int>("left");
        // Each average takes 16 packets: 40 packets make 2 with 8 left over, 20 make 1 with 4
        // left, and 5 make none. A perSample of -1 means mode 2, which emits only the single-list
        // signal.
        QTest::newRow("averages only, 40 packets") << 2 << 40 << 2 << -1 << 8;
        QTest::newRow("both, no average complete") << 3 << 5 << 0 << 5 << 5;
        QTest::newRow("both, one average") << 3 << 20 << 1 << 20 << 4;
    }

    void averagingFollowsTheDataMode()
    {
        QFETCH(int, mode);
        QFETCH(int, count);
        QFETCH(int, averaged);
        QFETCH(int, perSample);
        QFETCH(int, left);
        Fixture f;
        // Set before Start and the poll.
        f.device->setDataMode(mode);
        QVERIFY(f.device->Start());
        f.library.queuePackets(packets(count, 1.0f));
        f.device->UpdateData();
        QCOMPARE(f.device->AverageBufferSize(), left);
        VEXO_EEG_DATA_LIST means;
        // Mode 2 puts the means on the single-list signal; mode 3 uses the two-list signal, with
        // the means first and the per-sample packets second.
        if (perSample < 0) {
            QCOMPARE(f.both.count(), 0);
            QCOMPARE(f.data.count(), 1);
            means = f.samples(0);
        } else {
            QCOMPARE(f.data.count(), 0);
            QCOMPARE(f.both.count(), 1);
            means = qvariant_cast<VEXO_EEG_DATA_LIST>(f.both.at(0).at(1));
            QCOMPARE(qvariant_cast<VEXO_EEG_DATA_LIST>(f.both.at(0).at(2)).size(), perSample);
        }
        QCOMPARE(means.size(), averaged);
        for (int a = 0; a < averaged; ++a) {
            // Packets 16a .. 16a+15 hold 1 + their index + the channel: the mean of the
            // indices is 16a + 7.5.
            const QMap<int, double>& s = means.at(a);
            QCOMPARE(s.keys().size(), 29);
            QCOMPARE(s.value(1), 1.0 + 16 * a + 7.5);
            // For a = 1, channel 24 reads 24 + 16 + 7.5 = 47.5.
            QCOMPARE(s.value(24), 24.0 + 16 * a + 7.5);
            // The other keys come from the first packet of the average.
            QCOMPARE(s.value(25), 1000.0 + 16 * a);
        }
    }

    void emptyPollsCountUntilTheSignalIsLost()
    {
        Fixture f;
        QVERIFY(f.device->Start());
        // 30000 empty polls reach the limit exactly without any signal-lost emission; the loss is
        // emitted only once the count passes it, at 30001 and 30002.
        for (int i = 0; i < 30000; ++i)
            f.device->UpdateData();
        QCOMPARE(f.device->SignalLostCount(), 30000);
        QCOMPARE(f.lost.count(), 0);
        f.device->UpdateData();
        f.device->UpdateData();
        QCOMPARE(f.lost.count(), 2);
        // The count in the text picks out the line of the 30002nd poll alone.
        QCOMPARE(f.logLines("ERROR, packetCount=0, m_SignalLostCount=30002, m_MaxLostSignalCount=30000").size(), 1);
        // One packet resets the count to zero and brings data again.
        f.library.queuePackets(packets(1));
        f.device->UpdateData();
        QCOMPARE(f.device->SignalLostCount(), 0);
        QCOMPARE(f.data.count(), 1);
    }

    void pollWithoutReadablePacketsReadsNothing_data()
    {
        QTest::addColumn<bool>("nullPointer");
        QTest::addColumn<int>("count");
        QTest::newRow("null pointer, no count") << true << 0;
        QTest::newRow("null pointer with a count") << true << 5;
        QTest::newRow("negative count") << false << -3;
    }

    void pollWithoutReadablePacketsReadsNothing()
    {
        QFETCH(bool, nullPointer);
        QFETCH(int, count);
        Fixture f;
        QVERIFY(f.device->Start());
        f.device->UpdateData(); // one lost poll
        // A null pointer or a negative count is neither read nor counted as lost: the count stays
        // at the 1 from the earlier poll, and an error line is logged.
        f.library.polls.append({packets(0), nullPointer, count});
        f.device->UpdateData();
        QCOMPARE(f.device->SignalLostCount(), 1);
        QCOMPARE(f.data.count(), 0);
        QCOMPARE(f.logLines("AlertX24Device::UpdateData ERROR, dataptr=").size(), 1);
    }

    void batteryAndFirmwareComeFromTheLibrary()
    {
        Fixture f;
        f.device->UpdateBatteryStatus(); // not started: no call
        QVERIFY(f.device->GetFirmwareVersion().isEmpty());
        // Still only the connection's device info call: before Start, firmware makes no call
        // either.
        QCOMPARE(f.library.calls.size(), 1);
        QVERIFY(f.device->Start());
        f.device->UpdateBatteryStatus();
        QCOMPARE(f.battery.count(), 1);
        QCOMPARE(f.battery.at(0).at(0).toInt(), 77);
        const auto batteryCalls = f.library.callsOf("BAlertGetBatteryPercentage");
        QCOMPARE(batteryCalls.size(), 1);
        QCOMPARE(batteryCalls.at(0).arguments.at(0).toFloat(), -1.0f);
        QCOMPARE(f.device->GetFirmwareVersion(), QStringLiteral("X24 fw 2.1"));
        QCOMPARE(f.library.callsOf("BAlertGetFirmwareVer").at(0).arguments, (QVariantList{1, true}));
        // A text that fills the whole buffer ends there.
        f.library.firmware = QByteArray(60, 'v');
        // 60 bytes from the library yield 50 characters.
        QCOMPARE(f.device->GetFirmwareVersion(), QString(50, 'v'));
        f.library.firmwareResult = 0;
        // Any firmware result other than success gives an empty version.
        QVERIFY(f.device->GetFirmwareVersion().isEmpty());
    }

    void impedanceReportHasTheStatusBands()
    {
        Fixture f;
        const QVector<int> values = {-1, 0, 40, 41, 80, 81, 100, 101};
        for (int i = 0; i < 24; ++i)
            f.library.impedances[i] = i < values.size() ? values.at(i) : 1000 + i;
        f.library.impedances[23] = 55;
        QVERIFY(f.device->StartImpedanceCheck({}));
        QCOMPARE(f.library.callsOf("BAlertFlexMeasureImpedances").at(0).arguments, (QVariantList{0, true}));
        QCOMPARE(f.impedanceStart.count(), 1);
        // Start and stop each fire once: the whole check runs inside StartImpedanceCheck.
        QCOMPARE(f.impedanceStop.count(), 1);
        QCOMPARE(f.impedance.count(), 1);
        const auto list = qvariant_cast<IMPEDANCE_CHANNELS_INFO_LIST>(f.impedance.at(0).at(0));
        // 21 entries: channels 0 to 19 as measured, then entry 20 carrying channel 23's 55.
        QCOMPARE(list.size(), 21);
        // Bands traced from the values: -1 gives 0; 0 and 40 give 1; 41 and 80 give 2; 81 and 100
        // give 3; 101 and the 1000s give 0; 55 gives 2.
        const QVector<int> statuses = {0, 1, 1, 2, 2, 3, 3, 0};
        for (int i = 0; i < 21; ++i) {
            QCOMPARE(list.at(i).channel, i);
            const int value = i < 20 ? f.library.impedances.at(i) : 55;
            QCOMPARE(list.at(i).value, QString::number(value));
            QCOMPARE(list.at(i).status, i < statuses.size() ? statuses.at(i) : (i == 20 ? 2 : 0));
        }
        // The check has ended: another may start.
        QVERIFY(f.device->StartImpedanceCheck({}));
    }

    void failedMeasurementReportsFail_data()
    {
        QTest::addColumn<int>("result");
        QTest::addColumn<bool>("nullValues");
        QTest::newRow("result 0") << 0 << false;
        QTest::newRow("result 2") << 2 << false;
        QTest::newRow("no values") << 1 << true;
    }

    void failedMeasurementReportsFail()
    {
        QFETCH(int, result);
        QFETCH(bool, nullValues);
        Fixture f;
        f.library.impedanceResult = result;
        f.library.impedanceNull = nullValues;
        const bool started = f.device->StartImpedanceCheck({});
        // Only a result of 1 makes the start return true, yet a null value list still ends in a
        // failure with no start or report.
        QCOMPARE(started, result == 1);
        QCOMPARE(f.impedanceFail.count(), 1);
        QCOMPARE(f.impedanceStart.count(), 0);
        QCOMPARE(f.impedance.count(), 0);
    }

    void stopFromTheStartHandlerSuppressesTheReport()
    {
        Fixture f;
        // Stops the check from inside the start handler, while the measurement is still in
        // progress.
        QObject::connect(&f.facade, &VexoEegDevice::OnImpedanceCheckStart, [&f] { f.device->StopImpedanceCheck(); });
        QVERIFY(f.device->StartImpedanceCheck({}));
        QCOMPARE(f.impedance.count(), 0);
        QCOMPARE(f.library.callsOf("BAlertStopImpedance").size(), 1);
        QCOMPARE(f.library.callsOf("BAlertStopImpedance").at(0).arguments, QVariantList{1});
        QCOMPARE(f.logLines("AlertX24Device::StopImpedanceCheck").size(), 1);
        // Once from the stop, once at the end of the check.
        QCOMPARE(f.impedanceStop.count(), 2);
        // Outside a check the stop does nothing.
        f.device->StopImpedanceCheck();
        QCOMPARE(f.library.callsOf("BAlertStopImpedance").size(), 1);
    }

    void recordingStoppedEarlyFillsTheLastRecord()
    {
        TempWorkDir dir;
        Fixture f;
        QVERIFY(f.device->Start());
        const QString path = dir.filePath(QStringLiteral("x24.edf"));
        QVERIFY(f.facade.StartRecord(path, QStringLiteral("patient")));
        // 300 packets are more than one 256-sample record, so StopRecord fills the second record
        // with zero packets.
        QVector<AlertX24Packet> batch = packets(300);
        // Words 7 to 11 feed the first five signals, word 1 the device timestamp.
        for (AlertX24Packet& p : batch) {
            p.words[7] = 12.34f;
            p.words[8] = -0.05f;
            p.words[9] = 4000.0f;
            p.words[10] = std::numeric_limits<float>::quiet_NaN();
            p.words[11] = -4000.0f;
            p.words[1] = 70000.0f;
            // Tilts beyond their signals' limits.
            p.words[AlertX24Packet::FirstTiltWord + 1] = 1000.5f;
            p.words[AlertX24Packet::FirstTiltWord + 2] = -4000.0f;
        }
        f.library.queuePackets(batch);
        f.device->UpdateData();
        // None of the 300 is written yet; they stay buffered until StopRecord.
        QCOMPARE(f.device->RecordBufferSize(), 300);
        f.facade.StopRecord();

        IndependentEdfReader reader;
        QVERIFY2(reader.Read(path), qPrintable(reader.Error()));
        QVERIFY(!reader.IsBdf());
        // Two records: 256 full packets, then 44 packets and 212 zero packets.
        QCOMPARE(reader.RecordCount(), 2LL);
        QCOMPARE(reader.RecordSeconds(), 1.0);
        QCOMPARE(reader.Recording().trimmed(), QStringLiteral("Corvantish EEG record"));
        const auto& signals_ = reader.Signals();
        // 30 signals: 24 channels, the device timestamp at 24, the system timestamp at 25, three
        // tilts, and the annotations.
        QCOMPARE(signals_.size(), 30);
        QCOMPARE(signals_.at(0).label, QStringLiteral("Fp1"));
        QCOMPARE(signals_.at(0).samplesPerRecord, 256);
        // 256 packets per record, two 16-bit halves per packet for the device timestamp and four
        // for the system timestamp, give 512 and 1024.
        QCOMPARE(signals_.at(24).samplesPerRecord, 512);
        QCOMPARE(signals_.at(25).samplesPerRecord, 1024);
        QCOMPARE(signals_.at(29).label, QStringLiteral("EDF Annotations"));
        QCOMPARE(signals_.at(0).digital.size(), 512);
        // ×10, truncated toward zero; out of range clamped; NaN as 0.
        QCOMPARE(signals_.at(0).digital.at(0), 123);
        QCOMPARE(signals_.at(1).digital.at(0), 0);
        QCOMPARE(signals_.at(2).digital.at(0), 32767);
        QCOMPARE(signals_.at(3).digital.at(0), 0);
        QCOMPARE(signals_.at(4).digital.at(0), -32768);
        QCOMPARE(signals_.at(0).digital.at(299), 123);
        QCOMPARE(signals_.at(0).digital.at(300), 0); // the zero packets
        // The timestamp signals hold the 16-bit halves of their words as a reader gets them:
        // the device timestamp 70000 in 32 bits, then the tick's remainder and quotient, 100
        // more for the second record of the batch.
        QCOMPARE(signals_.at(24).digital.at(0), 70000 & 0xFFFF);
        QCOMPARE(signals_.at(24).physical.at(0), double(70000 & 0xFFFF));
        // 70000 = 65536 + 4464, so the low half is 4464 and the high half is 1.
        QCOMPARE(signals_.at(24).digital.at(1), 70000 >> 16);
        const QByteArray file = dir.read(QStringLiteral("x24.edf"));
        // An EDF header is 256 bytes plus 256 per signal: 31 blocks for 30 signals.
        constexpr int HeaderSize = 256 * 31;
        QCOMPARE(file.size(), HeaderSize + 2 * AlertX24Record::Size);
        const char* first = file.constData() + HeaderSize;
        QCOMPARE(qFromLittleEndian<quint32>(first + AlertX24Record::DeviceTimestampOffset), 70000u);
        // The system timestamp is 64 bits, little-endian: the tick in the low word and 0 above it.
        QCOMPARE(qFromLittleEndian<quint32>(first + AlertX24Record::SystemTimestampOffset), Tick);
        QCOMPARE(qFromLittleEndian<quint32>(first + AlertX24Record::SystemTimestampOffset + 4), 0u);
        QCOMPARE(qFromLittleEndian<quint32>(first + AlertX24Record::Size + AlertX24Record::SystemTimestampOffset),
                 Tick + 100);
        QCOMPARE(signals_.at(26).digital.at(0), 10);
        // 1000.5 lies above the tilt maximum and -4000 below the minimum, so both are clamped.
        QCOMPARE(signals_.at(27).digital.at(0), AlertX24Record::TiltMaximum);
        QCOMPARE(signals_.at(28).digital.at(0), AlertX24Record::TiltMinimum);
    }

    void tenSecondsAreWrittenAtOnce_data()
    {
        QTest::addColumn<int>("before");
        // 2600 packets make ten full records (2560) with 40 left over.
        QTest::newRow("2600 in one poll") << 0;
        QTest::newRow("2559, then 41") << 2559;
    }

    void tenSecondsAreWrittenAtOnce()
    {
        QFETCH(int, before);
        TempWorkDir dir;
        Fixture f;
        QVERIFY(f.device->Start());
        const QString path = dir.filePath(QStringLiteral("x24.edf"));
        QVERIFY(f.facade.StartRecord(path, QStringLiteral("patient")));
        constexpr qint64 HeaderSize = 256 * 31;
        if (before > 0) {
            f.library.queuePackets(packets(before));
            f.device->UpdateData();
            // 2559 packets fill fewer than ten records, so nothing follows the header yet.
            QCOMPARE(QFileInfo(path).size(), HeaderSize);
        }
        f.library.queuePackets(packets(2600 - before));
        f.device->UpdateData();
        // Passing 2560 writes all ten records at once and leaves 40 in the buffer.
        QCOMPARE(QFileInfo(path).size(), HeaderSize + 10 * AlertX24Record::Size);
        QCOMPARE(f.device->RecordBufferSize(), 40);
        f.facade.Stop();
        // The recording closes as the device stops, on its worker.
        QTRY_VERIFY(!f.facade.IsBusy());
        IndependentEdfReader reader;
        QVERIFY2(reader.Read(path), qPrintable(reader.Error()));
        // Eleven records: the ten, then the 40 left over, padded with zero packets when the device
        // stops.
        QCOMPARE(reader.RecordCount(), 11LL);
        // Channel 1 of each poll's packet i holds i, ×10 in the file.
        const QVector<int>& first = reader.Signals().at(0).digital;
        // Packet 100 of the first poll: 100 × 10.
        QCOMPARE(first.at(100), 1000);
        // Index 2599 is the last packet of the second poll, indexed 2599 - before there; for
        // example, 2599 - 2559 = 40 gives 400.
        QCOMPARE(first.at(2599), 10 * (2599 - before));
        QCOMPARE(first.at(2600), 0); // the zero packets of the last record
    }

    void deviceTimestampStaysInSixtyFourBits_data()
    {
        QTest::addColumn<float>("timestamp");
        QTest::addColumn<qint64>("expected");
        QTest::newRow("small") << 70000.0f << qint64(70000);
        // -12.7 truncates toward zero, to -12.
        QTest::newRow("negative") << -12.7f << qint64(-12);
        // 2^32 - 2 × (2^31 - 1) works out to 2.
        QTest::newRow("beyond 2^31") << 4294967296.0f << qint64(4294967296LL - 2147483647LL * 2);
        QTest::newRow("NaN") << std::numeric_limits<float>::quiet_NaN() << qint64(0);
    }

    void deviceTimestampStaysInSixtyFourBits()
    {
        QFETCH(float, timestamp);
        QFETCH(qint64, expected);
        QCOMPARE(AlertX24Record::DeviceTimestamp(timestamp), expected);
        // Out of every range: clamped, never converted out of range (the sanitizer watches).
        AlertX24Record::DeviceTimestamp(std::numeric_limits<float>::infinity());
        AlertX24Record::DeviceTimestamp(-1e30f);
    }
};

// Runs the slots under a QCoreApplication, so the workers and the QTRY waits have an event loop.
QTEST_GUILESS_MAIN(TestAlertX24Device)
#include "tst_alertx24device.moc"

/*
 * Exercises EegMonitor end to end against a scripted headset, which the device factory builds
 * whenever a test calls CreateDevice; one test uses a network harness instead. Each test assembles
 * a Rig, connects through the worker that opens the device, stops the monitor's timer and then
 * calls onTimerEeg or onNewEegData by hand. Batches come from batch(), and the status word from
 * statusWithout() decides which electrodes read as detached. Results are read back from the
 * events, dialogs and hooks that MonitorHost records, the screen state requested, the captured log
 * text, and the recording and stimulus log files in the temporary work folder.
 */
#include "common/eeg/EegDeviceFactory.h"
#include "common/eeg/VexoEegDevice.h"
#include "engine/eegwatch/EegMonitor.h"
#include "engine/eegwatch/EegMonitorHost.h"
#include "engine/screen/MainWindowProceedAbstract.h"
#include "engine/timing/EegClock.h"
#include "support/engine/FakeScreenHost.h"
#include "support/engine/RecordingScreen.h"
#include "support/ScriptedEegDevice.h"
#include "support/ServerFixture.h"
#include "support/TarnDeviceHarness.h"
#include "support/TempWorkDir.h"

#include <QtTest>

class TestEegMonitor : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void connectStartsDeviceAndReportsWlan();
    void failedConnectionIsLoggedAndReported();
    void firstBatchStartsTheRecordingAndFillsTheEpochs();
    void rowsFollowChannelMapAndReplacements();
    void detachedElectrodeReportedAfterHundredBatchesAndRecovery();
    void replacedElectrodeNeverReported();
    void ignoredElectrodeLossKeepsCollecting();
    void impedanceReportedOnlyWithValues();
    void lostAfter350SilentTicksThenReconnectedIntoNewRecording();
    void emulationFeedsThousandSamplesPerTickIntoABoundedBuffer();
    void emulatedEegIsNotRecordedAndLogsNoError();
    void readyToFlash_data();
    void readyToFlash();
    void closingSendsEventFlushesLogAndStops();
    void stoppedHeadsetIsLostAndReconnectedIntoANewRecording();
    void amplifierIsReconnectedAtTheRateOfItsFirstConnection();
    void gameVariantReportsForItsKeyboardWindow_data();
    void gameVariantReportsForItsKeyboardWindow();

private:
    // Set by the creator lambda registered in init each time the facade creates a DeviceType
    // device, so it stays null until a test calls CreateDevice; tests use it to script connect
    // results and queued polls and to read the device's call list.
    ScriptedEegDevice* m_Device = nullptr;
};

namespace {

// Both registered with the factory in init and written into every Rig's config, so CreateDevice
// and the monitor agree on the device. Rows use this type's channel map, where P3 is fed by key 2,
// Po7 by key 3 and O1 by key 5.
const int DeviceType = 4;

// The fake screen host with the main window's side of the EEG watch.
class MonitorHost : public FakeScreenHost, public EegMonitorHost
{
public:
    // One recorded sendEvent call, kept with its parameters in the order the monitor sent them, so
    // tests can check positions such as params.at(2).
    struct Event
    {
        int code;
        QList<QPair<QString, QVariant>> params;
    };

    // Hands the monitor the RecordingScreen that Rig wires in, so state requests and error text
    // land where tests read them.
    MainWindowProceedAbstract* currentScreen() const override { return m_Screen; }
    void showDialog(const QString& text) override { FakeScreenHost::showDialog(text); }
    // Counts hides so a recovery can be checked to hide the error dialog exactly once.
    void hideDialog() override
    {
        ++m_Hides;
        FakeScreenHost::hideDialog();
    }
    void unFlashAllBtns() override { FakeScreenHost::unFlashAllBtns(); }
    // Records instead of sending; codes() and m_Events.last() let tests check both the order of
    // events and their parameters.
    void sendEvent(int code, const QList<QPair<QString, QVariant>>& params) override { m_Events.append({code, params}); }
    void playErrorSound() override { ++m_ErrorSounds; }
    void sendWlanInfo() override { ++m_WlanReports; }
    // The name becomes a folder level and the file prefix of each recording, as in
    // Saved/patient/Anna/<date>/Anna_...
    QString respondentName() override { return m_Respondent; }
    // Both flags are switched per row in readyToFlash to choose which message, if any, blocks
    // flashing.
    bool isOnline() override { return m_Online; }
    bool isClassifierAuthorised() override { return m_Authorised; }
    // Each hook appends a prefixed string, so the game variant test can compare the last one with
    // the exact loss or detachment text.
    void onEegLost(const QString& text) override { m_Hooks << QStringLiteral("lost:") + text; }
    void onEegReconnected() override { m_Hooks << QStringLiteral("reconnected"); }
    void onElectrodesDetached(const QString& text) override { m_Hooks << QStringLiteral("detached:") + text; }
    void onElectrodesRestored() override { m_Hooks << QStringLiteral("restored"); }

    // Drops the parameters and keeps only the codes in send order, so a whole sequence such as
    // {2001, 2002} compares in one step.
    QList<int> codes() const
    {
        QList<int> out;
        for (const Event& e : m_Events)
            out << e.code;
        return out;
    }

    MainWindowProceedAbstract* m_Screen = nullptr;
    QList<Event> m_Events;
    int m_ErrorSounds = 0;
    int m_WlanReports = 0;
    int m_Hides = 0;
    QString m_Respondent = QStringLiteral("Anna");
    QStringList m_Hooks;
    bool m_Online = true;
    bool m_Authorised = true;
};

// Status word with every channel-map bit set except the given keys.
double statusWithout(const QList<int>& keys)
{
    // Sets bits 1 to 10, the keys of this channel map, giving 2046; statusWithout({2}) then clears
    // bit 2 and returns 2042, so only P3 reads as detached. Every such value stays small enough
    // for a double to hold exactly.
    quint64 bits = 0;
    for (int key : {2, 3, 5, 1, 4, 8, 6, 7, 9, 10})
        bits |= quint64(1) << key;
    for (int key : keys)
        bits &= ~(quint64(1) << key);
    return double(bits);
}

// Each sample holds key k = k for keys 1 to 8, the status in key 9 and a time in key 10 that grows
// by one per sample. For example, batch(s, 5000.7, 3) gives times 5000.7, 5001.7 and 5002.7.
VEXO_EEG_DATA_LIST batch(double status, double time = 100.0, int samples = 1)
{
    VEXO_EEG_DATA_LIST list;
    for (int i = 0; i < samples; ++i) {
        QMap<int, double> sample;
        for (int k = 1; k <= 8; ++k)
            sample.insert(k, k * 1.0);
        sample.insert(9, status);
        sample.insert(10, time + i);
        list.append(sample);
    }
    return list;
}

// A monitor on a scripted headset in a temporary working folder; ticks are driven by hand.
struct Rig
{
    // Members are built in declaration order, so host exists before screen takes its address, and
    // the monitor is made last and destroyed first, ahead of the facade, clock and host it was
    // given.
    explicit Rig(bool emulated = false)
        : screen(&host, WINDOW_MAIN, 2, 2, 4)
    {
        host.m_Screen = &screen;
        host.m_Logger = log.logger();
        config.m_EegDeviceType = DeviceType;
        config.m_EegAddress = QStringLiteral("127.0.0.1");
        config.m_Login = QStringLiteral("patient");
        config.m_EegEmulator = emulated ? 1 : 0;
        // Config fields are filled before the monitor is made; the monitor gets the host's
        // stimulus log and the captured logger, so both files and log text can be checked
        // afterwards.
        monitor = std::make_unique<EegMonitor>(host, facade, config, host.stimulusLog(), clock, log.logger());
        // Recordings and the electrode replace file are looked up under this temporary folder, so
        // tests never touch a real work folder.
        monitor->setWorkDir(dir.path());
        monitor->setEpochLength(10);
    }

    // Connects and waits for the device's answer, which comes from the worker that opens it.
    bool connect()
    {
        monitor->connectEegDevice();
        // Stopping the timer leaves the test's own onTimerEeg calls as the only ticks, which keeps
        // the tick counts below exact.
        monitor->timer().stop();
        // Fails if the answer does not arrive within settle's limit or if the device refused the
        // connection.
        return settle() && monitor->isConnected();
    }
    // qWaitFor runs the event loop while it waits, which lets the worker's answer be delivered,
    // and returns false after 5 seconds.
    bool settle() { return QTest::qWaitFor([this] { return !monitor->isConnecting(); }, 5000); }

    TempWorkDir dir;
    ServerFixture::LogCapture log;
    MonitorHost host;
    RecordingScreen screen;
    ProgramConfig config;
    VexoEegDevice facade;
    EegClock clock;
    std::unique_ptr<EegMonitor> monitor;
};

} // namespace

void TestEegMonitor::init()
{
    m_Device = nullptr;
    // Registered fresh for each test, so each test's device and m_Device start unscripted.
    EegDeviceFactory::SetCreator(DeviceType, [this](VexoEegDevice* owner) {
        m_Device = new ScriptedEegDevice(owner, 10, 100);
        return m_Device;
    });
}

void TestEegMonitor::cleanup()
{
    // Removes the creator so no later test can reach this test's lambda, which captures this.
    EegDeviceFactory::SetCreator(DeviceType, {});
}

void TestEegMonitor::connectStartsDeviceAndReportsWlan()
{
    Rig rig;
    // Builds the scripted device through the creator and so sets m_Device.
    QVERIFY(rig.facade.CreateDevice(DeviceType));
    QVERIFY(rig.connect());
    QVERIFY(rig.monitor->isConnected());
    QCOMPARE(m_Device->Calls().first(), QStringLiteral("ConnectToHost:127.0.0.1"));
    QCOMPARE(rig.host.m_WlanReports, 1);
    // Before any impedance value arrives, the minimum holds 99999 and the maximum -99999, so the
    // first real value replaces either one.
    QCOMPARE(rig.monitor->impedance().minimum(0), 99999.0);
    QCOMPARE(rig.monitor->impedance().maximum(9), -99999.0);
}

void TestEegMonitor::failedConnectionIsLoggedAndReported()
{
    Rig rig;
    QVERIFY(rig.facade.CreateDevice(DeviceType));
    // The device's connect now fails, so connect() returns false once the worker answers.
    m_Device->SetConnectResult(false);
    QVERIFY(!rig.connect());
    QVERIFY(!rig.monitor->isConnected());
    // WLAN info is sent only after a successful connection.
    QCOMPARE(rig.host.m_WlanReports, 0);
    QVERIFY(rig.log.text().contains(QStringLiteral("***ERROR!!! Не удалось установить связь с устройством")));
}

void TestEegMonitor::firstBatchStartsTheRecordingAndFillsTheEpochs()
{
    Rig rig;
    QVERIFY(rig.facade.CreateDevice(DeviceType));
    QVERIFY(rig.connect());
    // Three samples at 5000.7, 5001.7 and 5002.7; the first batch after connecting opens the
    // recording.
    rig.monitor->onNewEegData(DeviceType, batch(statusWithout({}), 5000.7, 3));
    // The folder path is the work folder, Saved, the login, the respondent and today's date in
    // MM_dd_yyyy.
    const QString folder = QDir(rig.dir.path()).absolutePath() + QStringLiteral("/Saved/patient/Anna/")
                           + QDate::currentDate().toString(QStringLiteral("MM_dd_yyyy"));
    QVERIFY(QFileInfo(folder).isDir());
    QVERIFY(QFileInfo::exists(rig.monitor->recording().paths().recording));
    QVERIFY(rig.monitor->recording().paths().recording.startsWith(folder + QStringLiteral("/Anna_")));
    // The host's stimulus log is pointed at the new recording's stimulus log file.
    QCOMPARE(rig.host.stimulusLog().fileName(), rig.monitor->recording().paths().stimulusLog);
    QCOMPARE(rig.clock.base(), qint64(5002));
    // The recording start is the log's first record.
    QCOMPARE(rig.host.stimulusLog().count(), 1);
    QCOMPARE(rig.host.stimulusLog().records().first().type, int(StimulusLogRecord::RecordingStart));
    // Each of the three samples became one row.
    QCOMPARE(rig.monitor->samples().size(), 3);

    // Later batches do not start another.
    const QString first = rig.monitor->recording().paths().recording;
    // A second batch arrives while a recording is open.
    rig.monitor->onNewEegData(DeviceType, batch(statusWithout({}), 6000));
    QCOMPARE(rig.host.stimulusLog().count(), 1);
    QCOMPARE(rig.monitor->recording().paths().recording, first);
}

void TestEegMonitor::rowsFollowChannelMapAndReplacements()
{
    Rig rig;
    QVERIFY(QDir(rig.dir.path()).mkpath(QStringLiteral("temp")));
    // Each of the eight lines names the row that feeds that electrode. Row 0 is given row 1, so P3
    // shows Po7's value, while the other rows keep their own.
    QVERIFY(rig.dir.write(QStringLiteral("temp/electrode_replaces.txt"), "1\n1\n2\n3\n4\n5\n6\n7\n"));
    rig.monitor->loadElectrodeReplaces();
    // No device is created here; the batch goes straight to onNewEegData, which still maps it into
    // a row.
    rig.monitor->onNewEegData(DeviceType, batch(statusWithout({}), 42));
    const SampleRow row = rig.monitor->samples().last();
    // Type 4: P3 <- key 2, Po7 <- key 3; P3 replaced by Po7's channel.
    QCOMPARE(row[0], 3.0);
    QCOMPARE(row[1], 3.0);
    // O1 comes from key 5, whose sample value batch() set to 5.
    QCOMPARE(row[2], 5.0);
    // After the eight electrodes come the status word and the time, copied unchanged.
    QCOMPARE(row[8], statusWithout({}));
    QCOMPARE(row[9], 42.0);
}

void TestEegMonitor::detachedElectrodeReportedAfterHundredBatchesAndRecovery()
{
    Rig rig;
    QVERIFY(rig.facade.CreateDevice(DeviceType));
    QVERIFY(rig.connect());
    // Clears the events sent while connecting, so codes() below shows only detachment events.
    rig.host.m_Events.clear();
    // One hundred batches with P3 detached stay below the threshold; no event is sent and the
    // screen is only frozen.
    for (int i = 0; i < 100; ++i)
        rig.monitor->onNewEegData(DeviceType, batch(statusWithout({2})));
    QVERIFY(!rig.host.codes().contains(2001));
    QCOMPARE(rig.screen.requestedState, int(STATE_FREEZE));

    // The 101st batch in a row crosses the threshold and reports.
    rig.monitor->onNewEegData(DeviceType, batch(statusWithout({2})));
    QCOMPARE(rig.host.codes(), QList<int>{2001});
    const auto& params = rig.host.m_Events.last().params;
    QCOMPARE(params.at(0), qMakePair(QStringLiteral("window"), QVariant(int(WINDOW_MAIN))));
    // The main window's off-list starts with "=", unlike the game variant's.
    QCOMPARE(params.at(2), qMakePair(QStringLiteral("offlist"), QVariant(QStringLiteral("=_P3_"))));
    QCOMPARE(rig.host.m_ErrorSounds, 1);
    QCOMPARE(rig.screen.requestedState, int(STATE_SHOW_ERROR));
    QCOMPARE(rig.screen.errorText, QStringLiteral("Следующие контакты отошли:  P3 "));
    QCOMPARE(rig.monitor->detachedElectrodes(), QList<int>{0});

    // Resets the hide count so only the hide caused by recovery is counted.
    rig.host.m_Hides = 0;
    // A clean batch recovers: it sends code 2002 with just the window and charges parameters and
    // hides the dialog.
    rig.monitor->onNewEegData(DeviceType, batch(statusWithout({})));
    QCOMPARE(rig.host.codes(), (QList<int>{2001, 2002}));
    QCOMPARE(rig.host.m_Events.last().params.size(), 2);
    QCOMPARE(rig.host.m_Hides, 1);
    QVERIFY(rig.monitor->detachedElectrodes().isEmpty());
    QVERIFY(rig.log.text().contains(QStringLiteral("***ERROR!!! Обнаружен отвал электродов, Следующие контакты")));
}

void TestEegMonitor::replacedElectrodeNeverReported()
{
    Rig rig;
    QVERIFY(QDir(rig.dir.path()).mkpath(QStringLiteral("temp")));
    QVERIFY(rig.dir.write(QStringLiteral("temp/electrode_replaces.txt"), "0\n1\n5\n3\n4\n5\n6\n7\n"));
    rig.monitor->loadElectrodeReplaces();
    // O1 is fed by key 5.
    for (int i = 0; i < 300; ++i)
        rig.monitor->onNewEegData(DeviceType, batch(statusWithout({5})));
    // Three hundred batches, three times the threshold, without key 5 still report nothing,
    // because a replaced electrode is skipped.
    QVERIFY(rig.host.m_Events.isEmpty());
    QCOMPARE(rig.screen.requestedState, int(STATE_FREEZE));
}

void TestEegMonitor::ignoredElectrodeLossKeepsCollecting()
{
    Rig rig;
    // The flag is set after the monitor was built and still takes effect on the batches that
    // follow.
    rig.config.m_IgnoreElectrodeLoss = 1;
    // A zero status clears every bit, so all eight electrodes read as detached on each batch.
    for (int i = 0; i < 300; ++i)
        rig.monitor->onNewEegData(DeviceType, batch(0.0));
    QVERIFY(rig.host.m_Events.isEmpty());
    QCOMPARE(rig.host.m_ErrorSounds, 0);
}

void TestEegMonitor::impedanceReportedOnlyWithValues()
{
    Rig rig;
    QVERIFY(rig.facade.CreateDevice(DeviceType));
    QVERIFY(rig.connect());
    // An interval of zero lets a report go out on the first batch that qualifies.
    rig.monitor->impedance().setIntervalMs(0);
    rig.host.m_Events.clear();
    // This batch carries a Po7 value in key 13 but no P3 value in key 12, and sends no report.
    VEXO_EEG_DATA_LIST withoutFirst = batch(statusWithout({}));
    withoutFirst[0].insert(13, 4.0);
    rig.monitor->onNewEegData(DeviceType, withoutFirst);
    QVERIFY(!rig.host.codes().contains(2004));

    // Two samples with P3 values 7 and 3 give a minimum of 3 and a maximum of 7.
    VEXO_EEG_DATA_LIST values = batch(statusWithout({}), 100, 2);
    values[0].insert(12, 7.0);
    values[1].insert(12, 3.0);
    rig.monitor->onNewEegData(DeviceType, values);
    QCOMPARE(rig.host.codes(), QList<int>{2004});
    const auto& params = rig.host.m_Events.last().params;
    QCOMPARE(params.at(0), qMakePair(QStringLiteral("rx_min_P3"), QVariant(3.0)));
    QCOMPARE(params.at(1), qMakePair(QStringLiteral("rx_max_P3"), QVariant(7.0)));
    // Po7's value of the batch before the report counts too.
    QCOMPARE(params.at(2), qMakePair(QStringLiteral("rx_min_Po7"), QVariant(4.0)));
    // After a report, the collected values start over at the sentinel.
    QCOMPARE(rig.monitor->impedance().minimum(0), 99999.0);

    // Not while the server is emulated.
    rig.config.m_WebEmulator = 1;
    rig.monitor->onNewEegData(DeviceType, values);
    QCOMPARE(rig.host.codes(), QList<int>{2004});
}

void TestEegMonitor::lostAfter350SilentTicksThenReconnectedIntoNewRecording()
{
    Rig rig;
    QVERIFY(rig.facade.CreateDevice(DeviceType));
    QVERIFY(rig.connect());
    // The next poll will return this batch.
    m_Device->QueuePoll(batch(statusWithout({}), 1000));
    // This tick polls the queued batch and opens the first recording.
    rig.monitor->onTimerEeg();
    const QString first = rig.monitor->recording().paths().stimulusLog;
    QVERIFY(!first.isEmpty());
    // A flash written to the first recording's stimulus log, looked for in its file at the end.
    StimulusLogRecord flash;
    flash.type = StimulusLogRecord::Flash;
    flash.time = 1234;
    rig.host.stimulusLog().append(flash);

    // The poll that brought samples counts as the first of 351.
    for (int i = 0; i < 349; ++i)
        rig.monitor->onTimerEeg();
    QVERIFY(rig.monitor->isConnected());
    // The 351st tick with no samples marks the link lost and shows the loss dialog.
    rig.monitor->onTimerEeg();
    QVERIFY(!rig.monitor->isConnected());
    QCOMPARE(rig.host.m_DialogText, QStringLiteral("ЭЭГ недоступно!"));
    // The device stops on its worker.
    QTRY_VERIFY(!rig.facade.IsBusy());
    QVERIFY(m_Device->Calls().contains(QStringLiteral("Stop")));

    // No attempt before the countdown of 1000 ticks has run out.
    const int connectsBefore = m_Device->Calls().count(QStringLiteral("ConnectToHost:127.0.0.1"));
    // The first reconnection attempt will fail.
    m_Device->SetConnectResult(false);
    // The 999 ticks after the loss make no attempt; the 1000th tick does.
    for (int i = 0; i < 999; ++i)
        rig.monitor->onTimerEeg();
    QCOMPARE(m_Device->Calls().count(QStringLiteral("ConnectToHost:127.0.0.1")), connectsBefore);
    rig.monitor->onTimerEeg();
    QVERIFY(rig.monitor->isConnecting());
    // Ticks while the device opens neither poll it nor start another attempt.
    for (int i = 0; i < 200; ++i)
        rig.monitor->onTimerEeg();
    // The attempt fails, and exactly one connect call was made despite the 200 ticks while
    // connecting.
    QVERIFY(rig.settle());
    QCOMPARE(m_Device->Calls().count(QStringLiteral("ConnectToHost:127.0.0.1")), connectsBefore + 1);
    QVERIFY(!rig.monitor->isConnected());
    // The 99 ticks after the failed attempt settles make no attempt, so the 200 ticks spent
    // connecting did not shorten the 100-tick wait.
    for (int i = 0; i < 99; ++i)
        rig.monitor->onTimerEeg();
    QCOMPARE(m_Device->Calls().count(QStringLiteral("ConnectToHost:127.0.0.1")), connectsBefore + 1);

    // The headset is back at the next attempt: a new recording with the next samples.
    m_Device->SetConnectResult(true);
    // The batch the reconnected headset will return on its first poll.
    m_Device->QueuePoll(batch(statusWithout({}), 9000));
    QTest::qWait(1100); // the new recording's name has a later second
    // The 100th tick after the failed attempt starts the next attempt, which now succeeds.
    rig.monitor->onTimerEeg();
    QVERIFY(rig.settle());
    QVERIFY(rig.monitor->isConnected());
    // Polls the queued batch, which opens a second recording with a new stimulus log.
    rig.monitor->onTimerEeg();
    QCOMPARE(rig.host.m_WlanReports, 2);
    QVERIFY(rig.monitor->recording().paths().stimulusLog != first);

    // The first stimulus log file still holds the flash recorded before the loss.
    QFile log(first);
    QVERIFY(log.open(QIODevice::ReadOnly));
    QVERIFY(log.readAll().contains(StimulusLog::formatRecord(flash)));
}

void TestEegMonitor::emulationFeedsThousandSamplesPerTickIntoABoundedBuffer()
{
    Rig rig(true);
    // A 500-row epoch length, set before connecting.
    rig.monitor->setEpochLength(500);
    // In emulation, connecting completes at once with no worker answer to wait for, and the timer
    // is not started.
    rig.monitor->connectEegDevice();
    QVERIFY(!rig.monitor->isConnecting());
    QCOMPARE(rig.monitor->connection(), ScreenHost::EegConnection::Connected);
    QVERIFY(!rig.monitor->timer().isActive());
    // Three ticks give 1500 rows, 1000 per tick.
    for (int i = 0; i < 3; ++i)
        rig.monitor->onTimerEeg();
    QCOMPARE(rig.monitor->samples().size(), 1500);
    // Every key of an emulated sample holds the same value.
    const SampleRow row = rig.monitor->samples().first();
    QCOMPARE(row[0], row[7]);
    // There are 403 ticks in all, past the 351 silent ticks that lose a real link, yet no event is
    // sent and no dialog appears.
    for (int i = 0; i < 400; ++i)
        rig.monitor->onTimerEeg();
    QVERIFY(rig.host.m_Events.isEmpty());
    QVERIFY(rig.host.m_DialogText.isEmpty());
}

void TestEegMonitor::emulatedEegIsNotRecordedAndLogsNoError()
{
    Rig rig(true);
    // Two ticks without connecting, in emulation.
    rig.monitor->onTimerEeg();
    rig.monitor->onTimerEeg();
    // The session's stimulus log still has its place; no recording sits beside it.
    QVERIFY(rig.host.stimulusLog().fileName().endsWith(QStringLiteral("_info.csv")));
    const QFileInfo stimulusLog(rig.host.stimulusLog().fileName());
    // No .bdf file is written beside the stimulus log.
    QVERIFY(stimulusLog.dir().entryList({QStringLiteral("*.bdf")}, QDir::Files).isEmpty());
    const QString text = rig.log.text();
    // The notice is logged once, although the monitor ticked twice.
    QCOMPARE(text.count(QStringLiteral("Эмулированное ЭЭГ не записывается\n")), 1);
    QVERIFY2(!text.contains(QStringLiteral("ERROR")), qPrintable(text));
}

void TestEegMonitor::readyToFlash_data()
{
    QTest::addColumn<bool>("connected");
    QTest::addColumn<bool>("online");
    QTest::addColumn<bool>("authorised");
    QTest::addColumn<bool>("ready");
    QTest::addColumn<QString>("message");

    QTest::newRow("calibrated") << true << true << true << true << QString();
    // When offline, a missing authorisation does not block flashing.
    QTest::newRow("offline") << true << false << false << true << QString();
    QTest::newRow("not calibrated") << true << true << false << false << "Не пройдена калибровка!";
    // Without a connection, the EEG message wins even when online and authorised.
    QTest::newRow("no EEG") << false << true << true << false << "ЭЭГ недоступно!";
}

void TestEegMonitor::readyToFlash()
{
    QFETCH(bool, connected);
    QFETCH(bool, online);
    QFETCH(bool, authorised);
    QFETCH(bool, ready);
    QFETCH(QString, message);

    Rig rig;
    QVERIFY(rig.facade.CreateDevice(DeviceType));
    if (connected)
        QVERIFY(rig.connect());
    rig.host.m_Online = online;
    rig.host.m_Authorised = authorised;
    // Shows the row's message through the dialog when not ready.
    QCOMPARE(rig.monitor->checkReadyToFlash(), ready);
    QCOMPARE(rig.host.m_DialogText, message);
    // Ready freezes the screen; not ready requests the error state with the same text.
    QCOMPARE(rig.screen.requestedState, ready ? int(STATE_FREEZE) : int(STATE_SHOW_ERROR));
    if (!ready)
        QCOMPARE(rig.screen.errorText, message);
}

void TestEegMonitor::closingSendsEventFlushesLogAndStops()
{
    Rig rig;
    QVERIFY(rig.facade.CreateDevice(DeviceType));
    QVERIFY(rig.connect());
    // One batch, so a recording and its stimulus log exist before closing.
    rig.monitor->onNewEegData(DeviceType, batch(statusWithout({})));
    rig.host.m_Events.clear();
    // Closing sends code 2 with only the window parameter, writes the stimulus log out to its file
    // and stops the device.
    rig.monitor->closing();
    QCOMPARE(rig.host.codes(), QList<int>{2});
    QCOMPARE(rig.host.m_Events.first().params,
             (QList<QPair<QString, QVariant>>{{QStringLiteral("window"), int(WINDOW_MAIN)}}));
    // The log holds no records afterwards, while its file exists.
    QCOMPARE(rig.host.stimulusLog().count(), 0);
    QVERIFY(QFileInfo::exists(rig.monitor->recording().paths().stimulusLog));
    QTRY_VERIFY(!rig.facade.IsBusy());
    QVERIFY(m_Device->Calls().contains(QStringLiteral("Stop")));
}

// The amplifier opens at its own 250 Hz; the program runs it at 1000 Hz, on the first connection
// and on every reconnection alike, or its recording and epochs would run at a quarter of the rate.
void TestEegMonitor::amplifierIsReconnectedAtTheRateOfItsFirstConnection()
{
    // Registered here, apart from init, with a device that opens at 250 Hz.
    const int amplifier = EegDeviceType::QZD52;
    ScriptedEegDevice* device = nullptr;
    // The lambda captures the local device pointer by reference, so it is removed at the end
    // before that local goes out of scope.
    EegDeviceFactory::SetCreator(amplifier, [&device](VexoEegDevice* owner) {
        device = new ScriptedEegDevice(owner, 10, 250);
        return device;
    });
    Rig rig;
    rig.config.m_EegDeviceType = amplifier;
    QVERIFY(rig.facade.CreateDevice(amplifier));
    QVERIFY(rig.connect());
    // Opening calls the port connect and then sets the rate to 1000.
    const QStringList opened{QStringLiteral("ConnectToPort:0"), QStringLiteral("SetSampleRate:1000")};
    QCOMPARE(device->Calls(), opened);

    // Lost after 351 silent ticks, stopped, tried again once the countdown ran out.
    for (int i = 0; i < 351; ++i)
        rig.monitor->onTimerEeg();
    // The 351 silent ticks lose the link.
    QVERIFY(!rig.monitor->isConnected());
    // Ticks until an attempt starts, at most 1000.
    for (int i = 0; i < 1000 && !rig.monitor->isConnecting(); ++i)
        rig.monitor->onTimerEeg();
    QVERIFY(rig.monitor->isConnecting());
    QVERIFY(rig.settle());
    QVERIFY(rig.monitor->isConnected());
    // The reconnection repeats both opening calls after the Stop, so the rate is 1000 again.
    QCOMPARE(device->Calls(), opened + QStringList{QStringLiteral("Stop")} + opened);
    QCOMPARE(device->GetSampleRate(), 1000);
    EegDeviceFactory::SetCreator(amplifier, {});
}

void TestEegMonitor::stoppedHeadsetIsLostAndReconnectedIntoANewRecording()
{
    // A harness with its own facade and peer, so the monitor is built by hand instead of by a Rig.
    TarnDeviceHarness tarn(DeviceType);
    TempWorkDir dir;
    ServerFixture::LogCapture log;
    MonitorHost host;
    RecordingScreen screen(&host, WINDOW_MAIN, 2, 2, 4);
    host.m_Screen = &screen;
    ProgramConfig config;
    config.m_EegDeviceType = DeviceType;
    config.m_EegAddress = QStringLiteral("127.0.0.1");
    config.m_Login = QStringLiteral("patient");
    EegClock clock;
    // Given the harness's facade, so data arrives over the harness instead of from a scripted
    // device.
    EegMonitor monitor(host, tarn.facade, config, host.stimulusLog(), clock, log.logger());
    monitor.setWorkDir(dir.path());
    monitor.connectEegDevice();
    monitor.timer().stop();
    // A longer limit than settle, since opening goes through the harness peer.
    QVERIFY(QTest::qWaitFor([&monitor] { return !monitor.isConnecting(); }, 15000));
    QVERIFY(monitor.isConnected());
    // Waits for the device to receive its header before any blocks are sent.
    QVERIFY(tarn.awaitHeader());

    // Polled by hand, as the 10 ms tick would, until the first blocks have become rows.
    const auto pollUntil = [&monitor](const std::function<bool()>& done) {
        // Up to 500 polls with 5 ms of event loop between them; the closure returns the final
        // check, so a timeout shows as false.
        for (int i = 0; i < 500 && !done(); ++i) {
            QTest::qWait(5);
            monitor.onTimerEeg();
        }
        return done();
    };
    // Three data blocks from the peer.
    tarn.peer.sendBlocks(3);
    QVERIFY(pollUntil([&] { return !monitor.samples().isEmpty(); }));
    const RecordingPaths first = monitor.recording().paths();
    QVERIFY(QFileInfo::exists(first.recording));
    StimulusLogRecord flash;
    flash.type = StimulusLogRecord::Flash;
    flash.time = 4321;
    host.stimulusLog().append(flash);

    // The headset goes quiet: after 351 silent ticks the device is stopped and the loss shown.
    for (int i = 0; i < 351 && monitor.isConnected(); ++i)
        monitor.onTimerEeg();
    // The loop stops as soon as the link is lost, at the latest on the 351st silent tick.
    QVERIFY(!monitor.isConnected());
    QCOMPARE(host.m_DialogText, QStringLiteral("ЭЭГ недоступно!"));
    // The harness saw the device stopped at least once.
    QVERIFY(tarn.stopped.count() >= 1);

    // The reconnection comes at the end of the countdown; the new recording has a later second.
    QTest::qWait(1100);
    // Ticks until an attempt starts, at most FirstReconnectTicks.
    for (int i = 0; i < EegLinkWatch::FirstReconnectTicks && !monitor.isConnecting(); ++i)
        monitor.onTimerEeg();
    QVERIFY(QTest::qWaitFor([&monitor] { return !monitor.isConnecting(); }, 15000));
    QVERIFY(monitor.isConnected());
    // After a successful reconnection, the countdown is set to the regular interval.
    QCOMPARE(monitor.link().reconnectCountdown(), EegLinkWatch::ReconnectEveryTicks);
    QVERIFY(tarn.awaitHeader());
    const int rowsBefore = monitor.samples().size();
    tarn.peer.sendBlocks(3);
    // The first blocks after reconnecting open a new recording.
    QVERIFY(pollUntil([&] { return monitor.recording().paths().recording != first.recording; }));
    QVERIFY(monitor.samples().size() > rowsBefore);
    QVERIFY(QFileInfo::exists(monitor.recording().paths().recording));
    // The peer accepted exactly two connections, the first and the reconnection.
    QCOMPARE(tarn.peer.connections(), 2);

    // The first recording's stimulus log holds its flash, and its recording is still there.
    QFile firstLog(first.stimulusLog);
    // Both files of the first recording are still on disk and filled.
    QVERIFY(firstLog.open(QIODevice::ReadOnly));
    QVERIFY(firstLog.readAll().contains(StimulusLog::formatRecord(flash)));
    QVERIFY(QFileInfo(first.recording).size() > 0);
    // Stops the harness's device before the harness and monitor are destroyed.
    tarn.facade.Stop();
}

void TestEegMonitor::gameVariantReportsForItsKeyboardWindow_data()
{
    QTest::addColumn<int>("keyboardType");
    QTest::addColumn<int>("window");
    // A keyboard type of 0 makes the events carry window 6; type 2 makes them carry window 8.
    QTest::newRow("matrix keyboard") << 0 << 6;
    QTest::newRow("other keyboard") << 2 << 8;
}

void TestEegMonitor::gameVariantReportsForItsKeyboardWindow()
{
    QFETCH(int, keyboardType);
    QFETCH(int, window);
    Rig rig;
    WorkScheme scheme;
    scheme.m_KeyboardType = keyboardType;
    // The scheme's keyboard type is what the variant reads to choose the window.
    rig.config.m_Schemes = {scheme};
    // No impedance reports; the monitor logs warnings instead of errors, reports for the
    // keyboard's window, and writes its own recording start.
    EegMonitor::Variant game;
    game.impedanceReport = false;
    game.warnings = true;
    game.keyboardWindow = true;
    game.ownStartRecord = true;
    rig.monitor->setVariant(game);
    QVERIFY(rig.facade.CreateDevice(DeviceType));
    QVERIFY(rig.connect());
    rig.monitor->impedance().setIntervalMs(0);
    rig.host.m_Events.clear();

    // The recording starts with a record of no window, not with a stimulus of the screen.
    VEXO_EEG_DATA_LIST first = batch(statusWithout({}), 100, 2);
    first[0].insert(12, 7.0);
    rig.monitor->onNewEegData(DeviceType, first);
    QCOMPARE(rig.host.stimulusLog().count(), 1);
    const StimulusLogRecord start = rig.host.stimulusLog().records().first();
    // The start record carries window -1 and a single value of -1.
    QCOMPARE(start.windowId, -1);
    QCOMPARE(start.values, QList<int>{-1});
    QCOMPARE(start.type, int(StimulusLogRecord::RecordingStart));

    // 101 batches with P3 and O1 detached cross the threshold once.
    for (int i = 0; i < 101; ++i)
        rig.monitor->onNewEegData(DeviceType, batch(statusWithout({2, 5})));
    // No impedance report, whatever the samples carried.
    QCOMPARE(rig.host.codes(), QList<int>{2001});
    const auto& detached = rig.host.m_Events.last().params;
    QCOMPARE(detached.at(0), qMakePair(QStringLiteral("window"), QVariant(window)));
    // The game variant's off-list has no leading "=".
    QCOMPARE(detached.at(2), qMakePair(QStringLiteral("offlist"), QVariant(QStringLiteral("_P3_O1_"))));
    QCOMPARE(rig.host.m_Hooks.last(), QStringLiteral("detached:Следующие контакты отошли:  P3  O1 "));

    // A clean batch sends code 2002 and calls the restored hook.
    rig.monitor->onNewEegData(DeviceType, batch(statusWithout({})));
    QCOMPARE(rig.host.codes(), (QList<int>{2001, 2002}));
    QCOMPARE(rig.host.m_Events.last().params.at(0), qMakePair(QStringLiteral("window"), QVariant(window)));
    QCOMPARE(rig.host.m_Hooks.last(), QStringLiteral("restored"));

    // 351 silent ticks lose the link and call the lost hook with the loss text.
    for (int i = 0; i < 351; ++i)
        rig.monitor->onTimerEeg();
    QVERIFY(!rig.monitor->isConnected());
    QCOMPARE(rig.host.m_Hooks.last(), QStringLiteral("lost:ЭЭГ недоступно!"));

    const QString text = rig.log.text();
    // Detachment, recovery and loss are all logged at warning level.
    QVERIFY(text.contains(QStringLiteral("***WARNING!!! Обнаружен отвал электродов, Следующие контакты")));
    QVERIFY(text.contains(QStringLiteral("***WARNING!!! Отвал электродов устранен")));
    QVERIFY(text.contains(QStringLiteral("***WARNING!!! Обнаружен отвал ЭЭГ")));
    QVERIFY(!text.contains(QStringLiteral("***ERROR!!!")));
}

QTEST_GUILESS_MAIN(TestEegMonitor)
#include "tst_eegmonitor.moc"

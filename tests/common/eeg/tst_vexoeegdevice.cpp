/*
 * Checks VexoEegDevice, the facade that creates a device for a numeric type code through
 * EegDeviceFactory. It passes on the device's connection, polling, recording and stop, and reports
 * them through Qt signals. Most tests install a creator that makes a ScriptedEegDevice, which
 * records each call it gets and can be told what to answer. Hooks set on that device run on its
 * worker thread and may block there on a semaphore. This lets a test hold a stop or an open and
 * check what the facade does meanwhile. init and cleanup reset every creator and the captured
 * messages.
 */
#include "common/eeg/EegDeviceFactory.h"
#include "common/eeg/VexoEegDevice.h"
#include "support/ScriptedEegDevice.h"
#include "support/TempWorkDir.h"
#include "support/UnansweringHeadset.h"

#include <QMutex>
#include <QPointer>
#include <QScopeGuard>
#include <QSemaphore>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

// What the devices of a test did, in order, from whichever thread.
class Journal
{
public:
    // Hooks call add from worker threads while the test reads entries on its own thread, so both
    // take the lock. entries returns a copy, so the caller never reads the list while a worker
    // appends to it.
    void add(const QString& entry)
    {
        QMutexLocker hold(&m_Lock);
        m_Entries << entry;
    }
    QStringList entries() const
    {
        QMutexLocker hold(&m_Lock);
        return m_Entries;
    }

private:
    // Declared mutable so that the const entries() can lock it.
    mutable QMutex m_Lock;
    QStringList m_Entries;
};

// Every message the Qt streams carry while a test runs.
QStringList g_Messages;

// Installed with qInstallMessageHandler only around a call that must print nothing; it keeps the
// text and drops the type and context.
void recordMessage(QtMsgType, const QMessageLogContext&, const QString& message)
{
    g_Messages << message;
}

} // namespace

class TestVexoEegDevice : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void impedanceListIsRegisteredByName();
    void signalsKeepTheirOrderAndSignatures();
    void codesWithoutDeviceClassCreateNothing_data();
    void codesWithoutDeviceClassCreateNothing();
    void failedCreateDeletesThePreviousDevice_data();
    void failedCreateDeletesThePreviousDevice();
    void startConnectsByTypeCode_data();
    void startConnectsByTypeCode();
    void failedConnectEmitsNothing();
    void operationsWithoutDeviceDoNothing();
    void stopWithoutDeviceEmitsOnceAndLogsNothing();
    void stopKeepsTheDevice();
    void isStartedEmitsOnlyForAStartedDevice();
    void pollEmitsSamplesWithTheTypeCode();
    void pollWithoutSamplesEmitsNoList();
    void lostSignalIsReportedPastTheLimit();
    void dataModeSelectsTheEmittedLists_data();
    void dataModeSelectsTheEmittedLists();
    void recordSignalsFollowTheDevice();
    void destructionDeletesTheDevice();
    void openIsGivenUpWithoutWaiting_data();
    void openIsGivenUpWithoutWaiting();
    void stopRunsOnTheWorkerAndAnOpenFollowsIt();
    void amplifierIsOpenedByOneAttemptAtATime_data();
    void amplifierIsOpenedByOneAttemptAtATime();
    void replacedDevicesStopComesBeforeTheNewOpen();
    void openOfAnotherPortWaitsForThatPortsTurn();
    void jobsDoneIsToldOnceTheStopHasRun();

private:
    // Makes `code` create a scripted device and creates it.
    ScriptedEegDevice* create(VexoEegDevice& facade, int code);
};

void TestVexoEegDevice::init()
{
    // An empty creator undoes a scripted one from an earlier test. Later tests still create Tarn
    // and Kovrelina devices after this reset, so each code's own device class stays in use.
    for (int code = 1; code <= EegDeviceType::Last; ++code)
        EegDeviceFactory::SetCreator(code, {});
    g_Messages.clear();
}

void TestVexoEegDevice::cleanup()
{
    // Running the same reset after each test leaves no creator installed that captures a finished
    // test's locals.
    init();
}

ScriptedEegDevice* TestVexoEegDevice::create(VexoEegDevice& facade, int code)
{
    ScriptedEegDevice* created = nullptr;
    // The device is made with the facade as owner, and the creator passes its pointer out through
    // created.
    EegDeviceFactory::SetCreator(code, [&created](VexoEegDevice* owner) {
        created = new ScriptedEegDevice(owner, 2, 4);
        return created;
    });
    // nullptr means CreateDevice failed even with a creator installed.
    if (!facade.CreateDevice(code))
        return nullptr;
    return created;
}

void TestVexoEegDevice::impedanceListIsRegisteredByName()
{
    VexoEegDevice facade;
    // The list type must be known to the meta-type system by its typedef name, so that QSignalSpy
    // can store the argument in a QVariant.
    QVERIFY(QMetaType::type("IMPEDANCE_CHANNELS_INFO_LIST") != QMetaType::UnknownType);
    QSignalSpy spy(&facade, &VexoEegDevice::OnImpedanceCallback);
    QVERIFY(spy.isValid());
    // The signal is emitted straight from the test, so this checks only how the type is carried,
    // not any impedance measurement.
    emit facade.OnImpedanceCallback({ImpedanceChannelInfo{3, 2, QStringLiteral("12.5")}});
    QCOMPARE(spy.count(), 1);
    const auto list = spy.at(0).at(0).value<IMPEDANCE_CHANNELS_INFO_LIST>();
    QCOMPARE(list.size(), 1);
    QCOMPARE(list[0].channel, 3);
    QCOMPARE(list[0].value, QStringLiteral("12.5"));
}

void TestVexoEegDevice::signalsKeepTheirOrderAndSignatures()
{
    // The programs connect by these normalised signatures.
    const QList<QByteArray> expected{
        "OnStarted()",
        "OnStopped()",
        "OnStartRecord()",
        "OnStopRecord()",
        "OnSignalLost()",
        "OnImpedanceCheckStart()",
        "OnImpedanceCheckFail()",
        "OnImpedanceCheckStop()",
        "OnImpedanceCallback(IMPEDANCE_CHANNELS_INFO_LIST)",
        "OnUpdateBatteryState(int)",
        "OnUpdateData(VEXO_EEG_DEVICES,VEXO_EEG_DATA_LIST)",
        "OnUpdateData(VEXO_EEG_DEVICES,VEXO_EEG_DATA_LIST,VEXO_EEG_DATA_LIST)",
    };
    const QMetaObject& meta = VexoEegDevice::staticMetaObject;
    // Counting from methodOffset covers only what VexoEegDevice itself declares. So besides these
    // twelve signals, in this order, the class declares no slot or invokable method of its own.
    QCOMPARE(meta.methodCount() - meta.methodOffset(), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        const QMetaMethod method = meta.method(meta.methodOffset() + i);
        QCOMPARE(method.methodType(), QMetaMethod::Signal);
        QCOMPARE(method.methodSignature(), expected[i]);
    }

    VexoEegDevice facade;
    ScriptedEegDevice* device = create(facade, EegDeviceType::Tarn);
    QVERIFY(facade.Start(QStringLiteral("h")));
    device->QueuePoll(ScriptedEegDevice::Ramp(2, 2, 0, 1));
    // Connecting by the SIGNAL string checks that the typedef names in the signature resolve;
    // UpdateData then emits once through that signature for the queued samples.
    QSignalSpy bySignature(&facade, SIGNAL(OnUpdateData(VEXO_EEG_DEVICES,VEXO_EEG_DATA_LIST)));
    QVERIFY(bySignature.isValid());
    facade.UpdateData();
    QCOMPARE(bySignature.count(), 1);
}

void TestVexoEegDevice::codesWithoutDeviceClassCreateNothing_data()
{
    QTest::addColumn<int>("code");
    // These codes lie below 1 or past 12, the range the start test creates devices for; each must
    // make no device, keep type 0 and refuse Start.
    for (int code : {-1, 0, 13, 100})
        QTest::addRow("unknown %d", code) << code;
}

void TestVexoEegDevice::codesWithoutDeviceClassCreateNothing()
{
    QFETCH(int, code);
    VexoEegDevice facade;
    QVERIFY(!facade.CreateDevice(code));
    QCOMPARE(facade.GetDeviceType(), 0);
    QVERIFY(!facade.Start(QStringLiteral("1")));
}

void TestVexoEegDevice::failedCreateDeletesThePreviousDevice_data()
{
    QTest::addColumn<int>("nextCode");
    QTest::newRow("13") << 13;
    QTest::newRow("0") << 0;
}

void TestVexoEegDevice::failedCreateDeletesThePreviousDevice()
{
    QFETCH(int, nextCode);
    VexoEegDevice facade;
    // QZD52 has type code 3.
    QPointer<ScriptedEegDevice> device = create(facade, EegDeviceType::QZD52);
    QVERIFY(device);
    QCOMPARE(facade.GetDeviceType(), 3);

    // A failed CreateDevice still deletes the device made before, which the QPointer shows by
    // turning null, and the type falls back to 0.
    QVERIFY(!facade.CreateDevice(nextCode));
    QVERIFY(device.isNull());
    QCOMPARE(facade.GetDeviceType(), 0);
}

void TestVexoEegDevice::startConnectsByTypeCode_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("call");
    // Codes 4, 6, 8 and 9 pass the address unchanged to ConnectToHost. The other codes parse it as
    // a port or index number, and a non-number gives 0.
    QTest::newRow("Tarn by host") << 4 << "127.0.0.2" << "ConnectToHost:127.0.0.2";
    QTest::newRow("TarnMap 1 by host") << 6 << "127.0.0.3" << "ConnectToHost:127.0.0.3";
    QTest::newRow("TarnMap 2 by host") << 8 << "headset.local" << "ConnectToHost:headset.local";
    QTest::newRow("NeuroPlay by host") << 9 << "127.0.0.1" << "ConnectToHost:127.0.0.1";
    QTest::newRow("Kovrelina by port") << 2 << "7" << "ConnectToPort:7";
    QTest::newRow("QZD by index") << 3 << "0" << "ConnectToPort:0";
    QTest::newRow("port not a number") << 2 << "COM3" << "ConnectToPort:0";
    QTest::newRow("index not a number") << 3 << "first" << "ConnectToPort:0";
    for (int code : {1, 5, 7, 10, 11, 12})
        QTest::addRow("code %d by port", code) << code << "12" << "ConnectToPort:12";
}

void TestVexoEegDevice::startConnectsByTypeCode()
{
    QFETCH(int, code);
    QFETCH(QString, address);
    QFETCH(QString, call);
    VexoEegDevice facade;
    ScriptedEegDevice* device = create(facade, code);
    QVERIFY(device);
    QSignalSpy started(&facade, &VexoEegDevice::OnStarted);

    QVERIFY(facade.Start(address));
    // Start makes exactly one call on the device and emits OnStarted once when it connects.
    QCOMPARE(device->Calls(), QStringList{call});
    QCOMPARE(started.count(), 1);
}

void TestVexoEegDevice::failedConnectEmitsNothing()
{
    VexoEegDevice facade;
    ScriptedEegDevice* device = create(facade, EegDeviceType::Tarn);
    // When the connect fails, Start returns false and OnStarted is not emitted.
    device->SetConnectResult(false);
    QSignalSpy started(&facade, &VexoEegDevice::OnStarted);
    QVERIFY(!facade.Start(QStringLiteral("10.1.1.1")));
    QCOMPARE(started.count(), 0);
}

void TestVexoEegDevice::operationsWithoutDeviceDoNothing()
{
    VexoEegDevice facade;
    QSignalSpy started(&facade, &VexoEegDevice::OnStarted);
    QSignalSpy startRecord(&facade, &VexoEegDevice::OnStartRecord);
    QSignalSpy stopRecord(&facade, &VexoEegDevice::OnStopRecord);
    // Without a device, every operation returns false or does nothing, and none of these signals
    // is emitted.
    QVERIFY(!facade.Start(QStringLiteral("0")));
    QVERIFY(!facade.IsStarted());
    QVERIFY(!facade.IsActive());
    QVERIFY(!facade.StartRecord(QStringLiteral("x.bdf"), QStringLiteral("p")));
    facade.StopRecord();
    facade.SetSampleRate(1000);
    facade.UpdateData();
    QCOMPARE(started.count() + startRecord.count() + stopRecord.count(), 0);
}

void TestVexoEegDevice::stopWithoutDeviceEmitsOnceAndLogsNothing()
{
    VexoEegDevice facade;
    QSignalSpy stopped(&facade, &VexoEegDevice::OnStopped);
    // Stop emits OnStopped even with no device. Unlike a stop with a device, it prints no debug
    // line; the handler is swapped in only around this call.
    const QtMessageHandler previous = qInstallMessageHandler(recordMessage);
    facade.Stop();
    qInstallMessageHandler(previous);
    QCOMPARE(stopped.count(), 1);
    QCOMPARE(g_Messages, QStringList());
}

void TestVexoEegDevice::stopKeepsTheDevice()
{
    VexoEegDevice facade;
    QPointer<ScriptedEegDevice> device = create(facade, EegDeviceType::Kovrelina);
    QVERIFY(facade.Start(QStringLiteral("3")));
    QSignalSpy stopped(&facade, &VexoEegDevice::OnStopped);

    // A stop with a device prints this debug line; ignoreMessage requires it and keeps it out of
    // the test output.
    QTest::ignoreMessage(QtDebugMsg, "VexoEegDevice::Stop");
    facade.Stop();
    // OnStopped and the inactive state come at once, before the worker has run the device's Stop.
    QCOMPARE(stopped.count(), 1);
    QVERIFY(!facade.IsActive());
    // The stop runs on the device's worker, which hands the device back.
    QTRY_VERIFY(!facade.IsBusy());
    QVERIFY(device);
    QCOMPARE(device->Calls().last(), QStringLiteral("Stop"));
    QVERIFY(!facade.IsActive());
    // The device survives the stop, and the facade keeps its type code, 2 here.
    QCOMPARE(facade.GetDeviceType(), 2);

    // The same object connects again.
    QVERIFY(facade.Start(QStringLiteral("3")));
    QVERIFY(facade.IsActive());
}

void TestVexoEegDevice::isStartedEmitsOnlyForAStartedDevice()
{
    VexoEegDevice facade;
    ScriptedEegDevice* device = create(facade, EegDeviceType::QZD52);
    // The scripted device will connect but not start.
    device->SetStartOnConnect(false);
    QVERIFY(facade.Start(QStringLiteral("0")));
    QSignalSpy started(&facade, &VexoEegDevice::OnStarted);

    // Start's true reports the connect. IsStarted, asked of a device that connected but did not
    // start, returns false and emits nothing.
    QVERIFY(device->IsConnected());
    QVERIFY(!facade.IsStarted());
    QVERIFY(!facade.IsActive());
    QCOMPARE(started.count(), 0);

    device->SetStartOnConnect(true);
    QVERIFY(facade.Start(QStringLiteral("0")));
    // Clearing drops whatever Start emitted, so the counts below come only from the queries.
    // IsActive emits nothing, while IsStarted emits OnStarted once for a started device.
    started.clear();
    QVERIFY(facade.IsActive());
    QCOMPARE(started.count(), 0);
    QVERIFY(facade.IsStarted());
    QCOMPARE(started.count(), 1);

    // SetSampleRate is handed to the device with its value.
    facade.SetSampleRate(1000);
    QCOMPARE(device->Calls().last(), QStringLiteral("SetSampleRate:1000"));
}

void TestVexoEegDevice::pollEmitsSamplesWithTheTypeCode()
{
    VexoEegDevice facade;
    ScriptedEegDevice* device = create(facade, EegDeviceType::Tarn);
    QVERIFY(facade.Start(QStringLiteral("h")));
    const VEXO_EEG_DATA_LIST samples = ScriptedEegDevice::Ramp(3, 2, 10, 1);
    device->QueuePoll(samples);

    VEXO_EEG_DEVICES type = 0;
    VEXO_EEG_DATA_LIST received;
    int calls = 0;
    // OnUpdateData is overloaded, so QOverload picks the two-argument signal.
    connect(&facade, QOverload<VEXO_EEG_DEVICES, VEXO_EEG_DATA_LIST>::of(&VexoEegDevice::OnUpdateData),
            this, [&](VEXO_EEG_DEVICES t, VEXO_EEG_DATA_LIST list) {
                type = t;
                received = list;
                ++calls;
            });
    facade.UpdateData();
    QCOMPARE(calls, 1);
    // 4 is the Tarn type code, sent together with the polled list unchanged.
    QCOMPARE(type, 4);
    QCOMPARE(received, samples);
    QCOMPARE(received[1].value(2), 13.0);
}

void TestVexoEegDevice::pollWithoutSamplesEmitsNoList()
{
    VexoEegDevice facade;
    create(facade, EegDeviceType::Kovrelina);
    QVERIFY(facade.Start(QStringLiteral("1")));
    QSignalSpy data(&facade, QOverload<VEXO_EEG_DEVICES, VEXO_EEG_DATA_LIST>::of(&VexoEegDevice::OnUpdateData));
    facade.UpdateData();
    facade.UpdateData();
    // Empty polls emit no list at all, not even an empty one.
    QCOMPARE(data.count(), 0);
}

void TestVexoEegDevice::lostSignalIsReportedPastTheLimit()
{
    VexoEegDevice facade;
    ScriptedEegDevice* device = create(facade, EegDeviceType::Kovrelina);
    QVERIFY(facade.Start(QStringLiteral("1")));
    QSignalSpy lost(&facade, &VexoEegDevice::OnSignalLost);

    // Each empty poll raises the device's lost count, and OnSignalLost comes only once the count
    // passes the limit of 5. The sixth and seventh empty polls each report, leaving the count at
    // 7.
    for (int poll = 1; poll <= 5; ++poll)
        facade.UpdateData();
    QCOMPARE(lost.count(), 0);
    facade.UpdateData();
    QCOMPARE(lost.count(), 1);
    facade.UpdateData();
    QCOMPARE(lost.count(), 2);
    QCOMPARE(device->SignalLostCount(), 7);

    device->QueuePoll(ScriptedEegDevice::Ramp(1, 2, 0, 1));
    facade.UpdateData();
    // A poll with samples resets the count to 0, so five more empty polls stay within the limit.
    QCOMPARE(device->SignalLostCount(), 0);
    for (int poll = 1; poll <= 5; ++poll)
        facade.UpdateData();
    QCOMPARE(lost.count(), 2);

    // A device that tolerates longer gaps raises the limit.
    device->SetMaxLostSignalCount(50);
    // With the limit at 50, these 45 polls take the count from 5 to 50 without a report; the next
    // poll makes it 51 and reports.
    for (int poll = 0; poll < 45; ++poll)
        facade.UpdateData();
    QCOMPARE(lost.count(), 2);
    facade.UpdateData();
    QCOMPARE(lost.count(), 3);
}

void TestVexoEegDevice::dataModeSelectsTheEmittedLists_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("samples");
    QTest::addColumn<int>("twoArgumentLists");
    QTest::addColumn<int>("twoArgumentLength");
    QTest::addColumn<int>("threeArgumentLists");
    // Mode 1 emits every sample through the two-argument signal. Mode 2 emits one averaged sample
    // per ten, so 25 samples give 2 and fewer than ten give nothing. Mode 3 emits the
    // three-argument signal with the averages and the raw samples, even when no average is ready
    // yet. Mode 0 emits nothing.
    QTest::newRow("per sample") << 1 << 25 << 1 << 25 << 0;
    QTest::newRow("averaged") << 2 << 25 << 1 << 2 << 0;
    QTest::newRow("averaged, too few samples") << 2 << 9 << 0 << 0 << 0;
    QTest::newRow("both") << 3 << 25 << 0 << 0 << 1;
    QTest::newRow("both, no average yet") << 3 << 9 << 0 << 0 << 1;
    QTest::newRow("neither") << 0 << 25 << 0 << 0 << 0;
}

void TestVexoEegDevice::dataModeSelectsTheEmittedLists()
{
    QFETCH(int, mode);
    QFETCH(int, samples);
    QFETCH(int, twoArgumentLists);
    QFETCH(int, twoArgumentLength);
    QFETCH(int, threeArgumentLists);

    VexoEegDevice facade;
    ScriptedEegDevice* device = create(facade, EegDeviceType::QZD24);
    QVERIFY(facade.Start(QStringLiteral("0")));
    device->SetDataMode(mode);
    device->QueuePoll(ScriptedEegDevice::Ramp(samples, 2, 0, 1));

    QSignalSpy two(&facade, QOverload<VEXO_EEG_DEVICES, VEXO_EEG_DATA_LIST>::of(&VexoEegDevice::OnUpdateData));
    QSignalSpy three(&facade, QOverload<VEXO_EEG_DEVICES, VEXO_EEG_DATA_LIST, VEXO_EEG_DATA_LIST>::of(
                                  &VexoEegDevice::OnUpdateData));
    facade.UpdateData();
    QCOMPARE(two.count(), twoArgumentLists);
    QCOMPARE(three.count(), threeArgumentLists);
    if (twoArgumentLists)
        QCOMPARE(two.at(0).at(1).value<VEXO_EEG_DATA_LIST>().size(), twoArgumentLength);
    if (threeArgumentLists) {
        // The first argument is QZD24's type code, 7; samples / 10 is the number of averages, 2
        // for 25 samples and 0 for 9.
        QCOMPARE(three.at(0).at(0).toInt(), 7);
        QCOMPARE(three.at(0).at(1).value<VEXO_EEG_DATA_LIST>().size(), samples / 10);
        QCOMPARE(three.at(0).at(2).value<VEXO_EEG_DATA_LIST>().size(), samples);
    }
}

void TestVexoEegDevice::recordSignalsFollowTheDevice()
{
    TempWorkDir dir;
    VexoEegDevice facade;
    ScriptedEegDevice* device = create(facade, EegDeviceType::Kovrelina);
    QSignalSpy startRecord(&facade, &VexoEegDevice::OnStartRecord);
    QSignalSpy stopRecord(&facade, &VexoEegDevice::OnStopRecord);

    // Not started: nothing to record.
    QVERIFY(!facade.StartRecord(dir.filePath("early.bdf"), QStringLiteral("p")));
    // A refused StartRecord creates no file.
    QCOMPARE(startRecord.count(), 0);
    QVERIFY(!QFile::exists(dir.filePath("early.bdf")));

    QVERIFY(facade.Start(QStringLiteral("1")));
    // Once the device has started, StartRecord puts it into recording and emits OnStartRecord.
    QVERIFY(facade.StartRecord(dir.filePath("rec.bdf"), QStringLiteral("p")));
    QCOMPARE(startRecord.count(), 1);
    QVERIFY(device->IsRecording());

    facade.StopRecord();
    QCOMPARE(stopRecord.count(), 1);
    QVERIFY(!device->IsRecording());
    // Stopping again still reports the stop.
    facade.StopRecord();
    QCOMPARE(stopRecord.count(), 2);
}

void TestVexoEegDevice::destructionDeletesTheDevice()
{
    QPointer<ScriptedEegDevice> device;
    {
        VexoEegDevice facade;
        // The facade owns the device it created, so leaving the block destroys the facade and the
        // device with it.
        device = create(facade, EegDeviceType::Vesko);
        QVERIFY(device);
    }
    QVERIFY(device.isNull());
}

void TestVexoEegDevice::openIsGivenUpWithoutWaiting_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("how");
    // Six rows: each way a headset fails to answer, combined with each way to give up the open.
    for (const auto kind : {UnansweringHeadset::Kind::Mute, UnansweringHeadset::Kind::Unreachable}) {
        const char* name = kind == UnansweringHeadset::Kind::Mute ? "mute headset" : "unreachable headset";
        for (const char* how : {"stopped", "replaced", "facade gone"})
            QTest::addRow("%s, %s", name, how) << int(kind) << QString::fromLatin1(how);
    }
}

// A headset that does not answer holds its open on the worker for seconds; stopping it, replacing
// the device or ending the facade ends that open within a tenth of a second, and leaves no
// device behind but the one the facade keeps.
void TestVexoEegDevice::openIsGivenUpWithoutWaiting()
{
    QFETCH(int, kind);
    QFETCH(QString, how);
    // The headset reports its connect attempts, when the last open ended and how many devices are
    // alive, which the checks below read.
    UnansweringHeadset headset{UnansweringHeadset::Kind(kind)};
    QVERIFY(headset.started());
    auto facade = std::make_unique<VexoEegDevice>();
    // No scripted creator is installed, so CreateDevice makes the Tarn type's own device, and the
    // open below connects by host to 127.0.0.1.
    QVERIFY(facade->CreateDevice(EegDeviceType::Tarn));
    QObject context;
    QList<bool> answers;
    const auto answer = [&answers](bool opened) { answers << opened; };
    // StartAsync returns at once; the answer comes later to the lambda, delivered through the
    // context object.
    facade->StartAsync(QStringLiteral("127.0.0.1"), &context, answer);
    QTRY_COMPARE(headset.attempts(), 1);
    // After 100 ms the open is still pending, so the facade is opening but not active.
    QTest::qWait(100);
    QVERIFY(facade->IsOpening());
    QVERIFY(!facade->IsActive());
    // One open at a time: a second one fails at once.
    facade->StartAsync(QStringLiteral("127.0.0.1"), &context, answer);
    QTRY_COMPARE(answers, QList<bool>{false});
    QCOMPARE(headset.attempts(), 1);

    QElapsedTimer call;
    call.start();
    // EegDeviceCounts::Now is the clock the headset's open-end time is compared with, so the
    // difference below is how long the cancel took to reach the open.
    const qint64 cancelledAt = EegDeviceCounts::Now();
    if (how == QLatin1String("stopped"))
        facade->Stop();
    else if (how == QLatin1String("replaced"))
        QVERIFY(create(*facade, EegDeviceType::Kovrelina));
    else
        facade.reset();
    // Each way of cancelling must return within 100 ms rather than waiting for the open.
    QVERIFY2(call.elapsed() < 100, qPrintable(QString::number(call.elapsed())));
    // The cancel reaches the connect where it waits.
    QTRY_VERIFY_WITH_TIMEOUT(headset.lastOpenEnded() != 0, 1000);
    QVERIFY2(headset.lastOpenEnded() - cancelledAt < 100, qPrintable(QString::number(headset.lastOpenEnded() - cancelledAt)));
    // Only a stop answers the pending open, with false, after the earlier refusal. The facade then
    // keeps its stopped device, the one live device counted below.
    if (how == QLatin1String("stopped")) {
        QTRY_COMPARE_WITH_TIMEOUT(answers, (QList<bool>{false, false}), 1000);
        QVERIFY(!facade->IsOpening());
        QVERIFY(!facade->IsActive());
    } else if (facade) {
        // A replaced device's answer is dropped: nobody waits for it any more.
        QTRY_VERIFY_WITH_TIMEOUT(!facade->IsOpening(), 1000);
        // The extra wait gives a late answer time to arrive, so its absence shows the answer was
        // dropped.
        QTest::qWait(100);
        QCOMPARE(answers, QList<bool>{false});
    }
    QTRY_COMPARE_WITH_TIMEOUT(headset.liveDevices(), how == QLatin1String("stopped") ? 1 : 0, 1000);
}

// A stop does not wait here for a device slow to stop (an amplifier past answering takes its
// commands' whole timeouts): it runs on the device's worker, and an open asked for meanwhile
// follows it there, never beside it.
void TestVexoEegDevice::stopRunsOnTheWorkerAndAnOpenFollowsIt()
{
    VexoEegDevice facade;
    ScriptedEegDevice* device = create(facade, EegDeviceType::Kovrelina);
    QVERIFY(facade.Start(QStringLiteral("1")));
    Journal journal;
    QSemaphore stopMayEnd;
    QThread* const gui = QThread::currentThread();
    // The hook tags each call with the thread it ran on and holds Stop until the semaphore is
    // released, which keeps the stop in progress on the worker.
    device->SetHook([&journal, &stopMayEnd, gui](const QString& call) {
        journal.add(call + (QThread::currentThread() == gui ? QStringLiteral(" here") : QStringLiteral(" on worker")));
        if (call == QLatin1String("Stop"))
            stopMayEnd.acquire();
    });
    QSignalSpy stopped(&facade, &VexoEegDevice::OnStopped);
    QList<bool> answers;
    QObject context;
    // Released on every exit, even when a check fails and returns early, so the worker is never
    // left blocked in Stop when the facade is destroyed.
    const auto release = qScopeGuard([&stopMayEnd] { stopMayEnd.release(100); });

    QElapsedTimer call;
    call.start();
    QTest::ignoreMessage(QtDebugMsg, "VexoEegDevice::Stop");
    facade.Stop();
    // Stop returns within 100 ms although the device's Stop is still blocked.
    QVERIFY2(call.elapsed() < 100, qPrintable(QString::number(call.elapsed())));
    QCOMPARE(stopped.count(), 1);
    // While the worker runs the stop, the facade is busy and not active, and StartRecord is
    // refused.
    QVERIFY(facade.IsBusy());
    QVERIFY(!facade.IsActive());
    QVERIFY(!facade.StartRecord(QStringLiteral("never.bdf"), QStringLiteral("p")));
    // The open is queued behind the stop: for the 100 ms below, the journal shows only the stop.
    facade.StartAsync(QStringLiteral("1"), &context, [&answers](bool opened) { answers << opened; });
    QTRY_COMPARE(journal.entries(), QStringList{QStringLiteral("Stop on worker")});
    QTest::qWait(100);
    QCOMPARE(journal.entries(), QStringList{QStringLiteral("Stop on worker")});

    stopMayEnd.release();
    // Once the stop ends, the open runs on the same worker and answers true.
    QTRY_COMPARE(answers, QList<bool>{true});
    QCOMPARE(journal.entries(),
             (QStringList{QStringLiteral("Stop on worker"), QStringLiteral("ConnectToPort:1 on worker")}));
    QVERIFY(!facade.IsBusy());
    QVERIFY(facade.IsActive());
    // The hook captures the test's journal and semaphore, which are destroyed before the facade.
    // Clearing it keeps the device's later calls, such as those at its deletion, from reaching
    // them.
    device->SetHook({});
}

void TestVexoEegDevice::amplifierIsOpenedByOneAttemptAtATime_data()
{
    QTest::addColumn<bool>("stoppedFirst");
    QTest::newRow("replaced during its open") << false;
    QTest::newRow("stopped, then replaced") << true;
}

// An amplifier's driver call runs to its end whatever cancels the open around it; the device
// given up then stops and closes the amplifier. A new device's open of the same amplifier waits
// for all of that, so nothing closes the amplifier under it, and the answer of the open given up
// is dropped rather than told as a failure.
void TestVexoEegDevice::amplifierIsOpenedByOneAttemptAtATime()
{
    QFETCH(bool, stoppedFirst);
    Journal journal;
    QSemaphore driverCallMayEnd;
    int made = 0;
    // Devices are numbered in creation order, and only device 1's ConnectToPort blocks, until the
    // semaphore is released.
    EegDeviceFactory::SetCreator(EegDeviceType::QZD52, [&](VexoEegDevice* owner) {
        auto* device = new ScriptedEegDevice(owner, 2, 4);
        const int number = ++made;
        device->SetHook([&journal, &driverCallMayEnd, number](const QString& call) {
            journal.add(QStringLiteral("%1 %2").arg(number).arg(call));
            if (number == 1 && call.startsWith(QLatin1String("ConnectToPort")))
                driverCallMayEnd.acquire();
        });
        return device;
    });
    VexoEegDevice facade;
    // A failed check must not leave the driver call held for the facade's end to wait on.
    const auto release = qScopeGuard([&driverCallMayEnd] { driverCallMayEnd.release(100); });
    QObject context;
    QStringList answers;
    QVERIFY(facade.CreateDevice(EegDeviceType::QZD52));
    facade.StartAsync(QStringLiteral("0"), &context, [&answers](bool opened) { answers << QStringLiteral("1 %1").arg(opened); });
    // The first device's open has reached its connect and is held there.
    QTRY_COMPARE(journal.entries(), QStringList{QStringLiteral("1 ConnectToPort:0")});

    if (stoppedFirst)
        facade.Stop();
    // Creating a second device of the same type lets go of the first while its connect still runs;
    // with stoppedFirst, the facade has already asked it to stop.
    QVERIFY(facade.CreateDevice(EegDeviceType::QZD52));
    facade.StartAsync(QStringLiteral("0"), &context, [&answers](bool opened) { answers << QStringLiteral("2 %1").arg(opened); });
    // Past the amplifier's pause after its creation: the new open still waits.
    QTest::qWait(2 * VexoEegDevice::AmplifierPauseMs);
    // The journal still shows only device 1's connect and there is no answer: the second open
    // waits for the first attempt to end, stop and be deleted.
    QCOMPARE(journal.entries(), QStringList{QStringLiteral("1 ConnectToPort:0")});
    QVERIFY(answers.isEmpty());

    driverCallMayEnd.release();
    // Only device 2 answers, with "1" for true; device 1's open gets no answer even though its
    // connect ended.
    QTRY_COMPARE(answers, QStringList{QStringLiteral("2 1")});
    // The order shows device 1 stopped and deleted before device 2 connects.
    QCOMPARE(journal.entries(), (QStringList{QStringLiteral("1 ConnectToPort:0"), QStringLiteral("1 Stop"),
                                             QStringLiteral("1 Deleted"), QStringLiteral("2 ConnectToPort:0")}));
    QVERIFY(facade.IsActive());
    // The wait leaves room for a late answer from device 1, which must not come.
    QTest::qWait(100);
    QCOMPARE(answers, QStringList{QStringLiteral("2 1")});
}

// A device replaced while it holds its amplifier is stopped on its worker; the new device's open
// of the same amplifier follows that stop even when the old worker is late to begin (here held by
// a call queued on the device before it was replaced), so that one object at a time has it open.
void TestVexoEegDevice::replacedDevicesStopComesBeforeTheNewOpen()
{
    Journal journal;
    QSemaphore oldWorkerMayGoOn;
    int made = 0;
    QList<QPointer<ScriptedEegDevice>> devices;
    EegDeviceFactory::SetCreator(EegDeviceType::QZD52, [&](VexoEegDevice* owner) {
        auto* device = new ScriptedEegDevice(owner, 2, 4);
        const int number = ++made;
        // Every call is journaled with its device number, and the QPointers let the test reach
        // each device.
        device->SetHook([&journal, number](const QString& call) { journal.add(QStringLiteral("%1 %2").arg(number).arg(call)); });
        devices << device;
        return device;
    });
    VexoEegDevice facade;
    const auto release = qScopeGuard([&oldWorkerMayGoOn] { oldWorkerMayGoOn.release(100); });
    QVERIFY(facade.CreateDevice(EegDeviceType::QZD52));
    // The first device is opened synchronously and holds the amplifier.
    QVERIFY(facade.Start(QStringLiteral("0")));
    // A call queued on device 1 runs on its worker and blocks it there, so anything queued after
    // it on that worker, such as the stop, cannot begin.
    QMetaObject::invokeMethod(devices.first(), [&oldWorkerMayGoOn] { oldWorkerMayGoOn.acquire(); }, Qt::QueuedConnection);

    QObject context;
    QList<bool> answers;
    QVERIFY(facade.CreateDevice(EegDeviceType::QZD52));
    facade.StartAsync(QStringLiteral("0"), &context, [&answers](bool opened) { answers << opened; });
    // After twice the amplifier's pause the new open has not begun; only device 1's connect is
    // journaled.
    QTest::qWait(2 * VexoEegDevice::AmplifierPauseMs);
    QCOMPARE(journal.entries(), QStringList{QStringLiteral("1 ConnectToPort:0")});

    oldWorkerMayGoOn.release();
    // Freeing the old worker lets device 1 stop and be deleted, after which device 2 connects and
    // answers true.
    QTRY_COMPARE(answers, QList<bool>{true});
    QCOMPARE(journal.entries(), (QStringList{QStringLiteral("1 ConnectToPort:0"), QStringLiteral("1 Stop"),
                                             QStringLiteral("1 Deleted"), QStringLiteral("2 ConnectToPort:0")}));
    QVERIFY(facade.IsActive());
    // Polling now returns device 2's samples, so the facade uses the new device.
    devices.last()->QueuePoll(ScriptedEegDevice::Ramp(3, 2, 0, 1));
    QSignalSpy data(&facade, QOverload<VEXO_EEG_DEVICES, VEXO_EEG_DATA_LIST>::of(&VexoEegDevice::OnUpdateData));
    facade.UpdateData();
    QCOMPARE(data.count(), 1);
    QCOMPARE(data.at(0).at(1).value<VEXO_EEG_DATA_LIST>().size(), 3);
}

// An open asked for while the device's stop runs follows that stop on the same worker, but when
// it opens another port it waits for that port's own turn: here another facade's device still
// stops on it.
void TestVexoEegDevice::openOfAnotherPortWaitsForThatPortsTurn()
{
    Journal journal;
    // One semaphore per device, indexed by the device's number minus one, holds that device's
    // Stop.
    QSemaphore stopMayEnd[2];
    int made = 0;
    EegDeviceFactory::SetCreator(EegDeviceType::Kovrelina, [&](VexoEegDevice* owner) {
        auto* device = new ScriptedEegDevice(owner, 2, 4);
        const int number = ++made;
        // After a held stop ends, the hook journals "stopped", marking when that stop finished.
        device->SetHook([&journal, &stopMayEnd, number](const QString& call) {
            journal.add(QStringLiteral("%1 %2").arg(number).arg(call));
            if (call == QLatin1String("Stop")) {
                stopMayEnd[number - 1].acquire();
                journal.add(QStringLiteral("%1 stopped").arg(number));
            }
        });
        return device;
    });
    VexoEegDevice first;
    VexoEegDevice second;
    const auto release = qScopeGuard([&stopMayEnd] {
        stopMayEnd[0].release(100);
        stopMayEnd[1].release(100);
    });
    // The first facade's device opens port 1 and the second facade's device opens port 2.
    QVERIFY(first.CreateDevice(EegDeviceType::Kovrelina));
    QVERIFY(first.Start(QStringLiteral("1")));
    QVERIFY(second.CreateDevice(EegDeviceType::Kovrelina));
    QVERIFY(second.Start(QStringLiteral("2")));
    QTest::ignoreMessage(QtDebugMsg, "VexoEegDevice::Stop");
    second.Stop();
    // Waiting for "2 Stop" ensures the second device is already stopping on port 2 before the
    // first facade stops.
    QTRY_VERIFY(journal.entries().contains(QStringLiteral("2 Stop")));
    QTest::ignoreMessage(QtDebugMsg, "VexoEegDevice::Stop");
    first.Stop();
    QTRY_VERIFY(journal.entries().contains(QStringLiteral("1 Stop")));
    QObject context;
    QList<bool> answers;
    // The first facade, with its own stop still held, is asked to open port 2, where the second
    // device is still stopping.
    first.StartAsync(QStringLiteral("2"), &context, [&answers](bool opened) { answers << opened; });

    stopMayEnd[0].release();
    QTRY_VERIFY(journal.entries().contains(QStringLiteral("1 stopped")));
    QTest::qWait(200);
    // With its own stop done, the first facade's worker is free, yet 200 ms later it has not
    // connected to port 2.
    QVERIFY(!journal.entries().contains(QStringLiteral("1 ConnectToPort:2")));
    QVERIFY(answers.isEmpty());

    // Once the second device's stop ends, the open of port 2 runs and answers true, its connect
    // coming after "2 stopped".
    stopMayEnd[1].release();
    QTRY_COMPARE(answers, QList<bool>{true});
    const QStringList entries = journal.entries();
    QVERIFY2(entries.indexOf(QStringLiteral("2 stopped")) < entries.indexOf(QStringLiteral("1 ConnectToPort:2")),
             qPrintable(entries.join(QLatin1String(", "))));
    QVERIFY(first.IsActive());
}

// Another program may open the amplifier once the facade says its jobs are done: after the stop
// has run, and after a device let go has been deleted.
void TestVexoEegDevice::jobsDoneIsToldOnceTheStopHasRun()
{
    Journal journal;
    QSemaphore stopMayEnd;
    int made = 0;
    // All devices of this type hold their Stop on one shared semaphore.
    EegDeviceFactory::SetCreator(EegDeviceType::QZD52, [&](VexoEegDevice* owner) {
        auto* device = new ScriptedEegDevice(owner, 2, 4);
        const int number = ++made;
        device->SetHook([&journal, &stopMayEnd, number](const QString& call) {
            journal.add(QStringLiteral("%1 %2").arg(number).arg(call));
            if (call == QLatin1String("Stop"))
                stopMayEnd.acquire();
        });
        return device;
    });
    VexoEegDevice facade;
    const auto release = qScopeGuard([&stopMayEnd] { stopMayEnd.release(100); });
    QObject context;
    int told = 0;
    // Nothing given to the workers: told at once, through the event loop.
    facade.WhenJobsDone(&context, [&told] { ++told; });
    // The callback is not called inside WhenJobsDone but later, from the event loop.
    QCOMPARE(told, 0);
    QTRY_COMPARE(told, 1);

    QVERIFY(facade.CreateDevice(EegDeviceType::QZD52));
    QVERIFY(facade.Start(QStringLiteral("0")));
    QTest::ignoreMessage(QtDebugMsg, "VexoEegDevice::Stop");
    // Device 1's stop now blocks on its worker.
    facade.Stop();
    // The device stopping is let go too: its deletion is waited for as well.
    QVERIFY(facade.CreateDevice(EegDeviceType::Kovrelina));
    QStringList toldAfter;
    // Registered while the stop is held, this callback waits for the stop and for device 1's
    // deletion, and copies the journal at the moment it runs.
    facade.WhenJobsDone(&context, [&] {
        ++told;
        toldAfter = journal.entries();
    });
    QTRY_VERIFY(journal.entries().contains(QStringLiteral("1 Stop")));
    QTest::qWait(100);
    // With the stop held, the callback has still not run after 100 ms.
    QCOMPARE(told, 1);

    stopMayEnd.release();
    QTRY_COMPARE(told, 2);
    // When the callback runs, the journal already ends in "1 Deleted", so the device let go was
    // gone before it was told.
    QCOMPARE(toldAfter, (QStringList{QStringLiteral("1 ConnectToPort:0"), QStringLiteral("1 Stop"),
                                     QStringLiteral("1 Deleted")}));
}

QTEST_GUILESS_MAIN(TestVexoEegDevice)
#include "tst_vexoeegdevice.moc"

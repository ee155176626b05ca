/*
 * Checks how the console creates, opens and closes its EEG device, and what it reports along the
 * way. ScriptedType swaps the device factory's creator for one device type so that the window
 * builds a ScriptedEegDevice, whose recorded calls and sample rate the tests read back. Connecting
 * goes through connectEeg or ConnectEeg on a MainWindow that makeWindow builds from a config
 * written into a TempWorkDir. Other tests cover emulation mode, refused types, the WLAN report
 * posted to the server, an open that waits on a silent headset without blocking the GUI thread,
 * and the samples the console makes up for emulation.
 */
#include "ConsoleTestKit.h"

#include "support/TempWorkDir.h"
#include "support/UnansweringHeadset.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

#include <memory>

using namespace ConsoleTestKit;

namespace {

// Devices of the type that play a script; the test reaches the last one made.
class ScriptedType
{
public:
    // Each device the factory creates for this type replaces m_Last, so last() returns the most
    // recent one. last() returns null if none was created.
    explicit ScriptedType(int type)
        : m_Type(type)
    {
        // The creator captures `this`, which is why the destructor must remove it before this
        // object goes away.
        EegDeviceFactory::SetCreator(type, [this](VexoEegDevice* owner) -> BaseEegDevice* {
            m_Last = new ScriptedEegDevice(owner, 8, 250);
            return m_Last.data();
        });
    }
    // Hands the type an empty creator so the factory no longer calls into this destroyed object.
    ~ScriptedType() { EegDeviceFactory::SetCreator(m_Type, {}); }
    ScriptedEegDevice* last() const { return m_Last.data(); }

private:
    int m_Type;
    // A QPointer, so it reads null once the window deletes the device.
    QPointer<ScriptedEegDevice> m_Last;
};

// debugTab adds -debugtab to the console's arguments. Without a WLAN report given, the console
// gets one that reports an empty string.
std::unique_ptr<MainWindow> makeWindow(ProgramConfig config, bool debugTab, WlanReport* wlan = nullptr)
{
    if (!writeConfig(config))
        return nullptr;
    ConsoleSetup setup;
    setup.arguments = QStringList{QStringLiteral("SennovaraAdmin")};
    if (debugTab)
        setup.arguments << QStringLiteral("-debugtab");
    setup.wlan = wlan ? wlan : new FixedWlanReport(QString());
    return std::make_unique<MainWindow>(setup);
}

} // namespace

class TestMainWindowEeg : public QObject
{
    Q_OBJECT

private slots:
    void connectsTheConfiguredDevice_data();
    void connectsTheConfiguredDevice();
    void emulationCreatesButDoesNotOpen();
    void refusesTypesItCannotOpen_data();
    void refusesTypesItCannotOpen();
    void networkHeadsetSendsTheWlanReport();
    void connectingLeavesTheGuiThreadFree_data();
    void connectingLeavesTheGuiThreadFree();
    void emulatedSamplesCarryNoImpedances_data();
    void emulatedSamplesCarryNoImpedances();
};

void TestMainWindowEeg::connectsTheConfiguredDevice_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("call");
    QTest::addColumn<int>("rate");
    // The network headset connects to the configured host and runs at 500 Hz.
    QTest::newRow("network headset at 500 Hz") << int(EegDeviceType::Tarn) << QStringLiteral("127.0.0.1")
                                               << QStringLiteral("ConnectToHost:127.0.0.1") << 500;
    // The amplifier's call names port 0 whatever address the config holds, and its rate is 1000
    // Hz.
    QTest::newRow("amplifier on address 0, then 1000 Hz") << int(EegDeviceType::QZD52) << QStringLiteral("10.0.0.9")
                                                          << QStringLiteral("ConnectToPort:0") << 1000;
}

void TestMainWindowEeg::connectsTheConfiguredDevice()
{
    QFETCH(int, type);
    QFETCH(QString, address);
    QFETCH(QString, call);
    QFETCH(int, rate);
    TempWorkDir dir;
    ScriptedType devices(type);
    ProgramConfig config = localConfig();
    config.m_EegDeviceType = type;
    config.m_EegAddress = address;
    config.m_WebEmulator = 1;
    auto window = makeWindow(config, true);
    QVERIFY(window);
    QVERIFY(connectEeg(*window));
    QVERIFY(devices.last());
    // The scripted device records each call it receives, so the opening call can be matched by
    // text.
    QVERIFY(devices.last()->Calls().contains(call));
    QCOMPARE(devices.last()->GetSampleRate(), rate);
    QVERIFY(window->GetEegDevice()->IsActive());
    QVERIFY(window->DisconnectEeg());
    QVERIFY(!window->GetEegDevice()->IsActive());
}

void TestMainWindowEeg::emulationCreatesButDoesNotOpen()
{
    TempWorkDir dir;
    ScriptedType devices(EegDeviceType::Tarn);
    ProgramConfig config = localConfig();
    config.m_EegDeviceType = EegDeviceType::Tarn;
    // With emulation on, the device is created but never opened.
    config.m_EegEmulator = 1;
    auto window = makeWindow(config, true);
    QVERIFY(window);
    LogTail log;
    QVERIFY(connectEeg(*window));
    QVERIFY(devices.last());
    // No calls recorded: the device was not opened.
    QVERIFY(devices.last()->Calls().isEmpty());
    // connectEeg still reports success, yet the device stays inactive.
    QVERIFY(!window->GetEegDevice()->IsActive());
    QTRY_VERIFY_WITH_TIMEOUT(log.text().contains(QStringLiteral("Подключение ЭЭГ прервано по причине использования эмуляции")),
                             20000);
}

void TestMainWindowEeg::refusesTypesItCannotOpen_data()
{
    QTest::addColumn<int>("type");
    // Types 1 and 5 are refused before the factory is asked, so even with a creator installed no
    // device is made.
    QTest::newRow("1") << 1;
    QTest::newRow("5") << 5;
}

void TestMainWindowEeg::refusesTypesItCannotOpen()
{
    QFETCH(int, type);
    TempWorkDir dir;
    ScriptedType devices(type);
    ProgramConfig config = localConfig();
    config.m_EegDeviceType = type;
    auto window = makeWindow(config, false);
    QVERIFY(window);
    LogTail log;
    QVERIFY(!connectEeg(*window));
    QVERIFY(!devices.last());
    // The logger's thread writes what was queued every few milliseconds: the failure, logged
    // when the open's answer comes a turn of the event loop later, may reach the file on a later
    // pass than the first line.
    const auto logged = [&log] {
        const QString text = log.text();
        return text.contains(QStringLiteral("***WARNING!!! Устройство ЭЭГ не создано!\n"))
               && text.contains(QStringLiteral("***WARNING!!! Подключение к устройству завершилось неудачей!\n"));
    };
    QTRY_VERIFY_WITH_TIMEOUT(logged(), 20000);
}

void TestMainWindowEeg::networkHeadsetSendsTheWlanReport()
{
    TempWorkDir dir;
    ScriptedType devices(EegDeviceType::Tarn);
    HttpPeer server;
    QVERIFY(server.start());
    serveConsole(server, "{}");
    ProgramConfig config = localConfig();
    config.m_EegDeviceType = EegDeviceType::Tarn;
    config.m_WebServerAddress = server.url();
    LogTail log;
    // The quotes and ampersand check that the report survives both the form encoding and the JSON
    // unchanged.
    auto window = makeWindow(config, false, new FixedWlanReport(QStringLiteral("wlan0: link 61/70, \"net & more\"")));
    QVERIFY(window);
    QVERIFY(connectEeg(*window));
    // The report goes out from the console's pool.
    QTRY_COMPARE_WITH_TIMEOUT(server.requests("/api/event/").size(), 1, 20000);
    const QList<HttpPeerRequest> events = server.requests("/api/event/");
    // Not logged in, so the user is -1.
    QCOMPARE(events.first().formValue("event"), QByteArray("2003"));
    QCOMPARE(events.first().formValue("user"), QByteArray("-1"));
    const QJsonObject extra = QJsonDocument::fromJson(events.first().formValue("extra_data")).object();
    QCOMPARE(extra.value(QStringLiteral("app")).toString(), QStringLiteral("sennovaraadmin"));
    QCOMPARE(extra.value(QStringLiteral("wlan_info")).toString(), QStringLiteral("wlan0: link 61/70, \"net & more\""));
    QCOMPARE(extra.value(QStringLiteral("source")).toString(), QStringLiteral("SennovaraAdmin"));
    QTRY_VERIFY_WITH_TIMEOUT(log.text().contains(QStringLiteral("wlan0: link 61/70")), 20000);
}

void TestMainWindowEeg::connectingLeavesTheGuiThreadFree_data()
{
    QTest::addColumn<bool>("disconnectMeanwhile");
    QTest::newRow("opens") << false;
    QTest::newRow("disconnected while it opens") << true;
}

void TestMainWindowEeg::connectingLeavesTheGuiThreadFree()
{
    QFETCH(bool, disconnectMeanwhile);
    TempWorkDir dir;
    // A headset that counts connection attempts and stays silent, so the open keeps waiting.
    UnansweringHeadset headsets(UnansweringHeadset::Kind::Mute);
    QVERIFY(headsets.started());
    ProgramConfig config = localConfig();
    config.m_EegDeviceType = EegDeviceType::Tarn;
    config.m_EegAddress = QStringLiteral("127.0.0.1");
    config.m_WebEmulator = 1;
    auto window = makeWindow(config, true);
    QVERIFY(window);
    // Records the gaps between turns of the GUI event loop while the device opens.
    GuiThreadWatch gaps;
    QList<bool> results;
    // Returns before the device opens; the callback reports the result once the attempt ends.
    window->ConnectEeg(window.get(), [&](bool connected) { results << connected; });
    QVERIFY(!window->GetEegDevice()->IsActive());
    // Waiting for the headset's attempt makes the disconnect land while the open is still waiting
    // on it.
    QTRY_COMPARE_WITH_TIMEOUT(headsets.attempts(), 1, 30000);
    QElapsedTimer sinceDisconnect;
    if (disconnectMeanwhile) {
        QVERIFY(window->DisconnectEeg());
        sinceDisconnect.start();
    }
    QTRY_COMPARE_WITH_TIMEOUT(results.size(), 1, 30000);
    // No turn of the event loop was held up for 250 ms or longer.
    QVERIFY2(gaps.longestGapMs() < 250, qPrintable(QString::number(gaps.longestGapMs())));
    // Opening waits out the headset's silence off this thread; a disconnect gives it up at once.
    if (disconnectMeanwhile)
        QVERIFY2(sinceDisconnect.elapsed() < 1000, qPrintable(QString::number(sinceDisconnect.elapsed())));
    else
        QVERIFY(gaps.ticks() >= 100);
    // The callback reports false when the disconnect cut the open short.
    QCOMPARE(results.first(), !disconnectMeanwhile);
    QCOMPARE(window->GetEegDevice()->IsActive(), !disconnectMeanwhile);
    // Back on this thread, the device is polled as ever.
    window->GetEegDevice()->UpdateData();
    QVERIFY(window->DisconnectEeg());
    QVERIFY(!window->GetEegDevice()->IsActive());
}

void TestMainWindowEeg::emulatedSamplesCarryNoImpedances_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("samples");
    QTest::addColumn<int>("lastKey");
    // The columns are: the type, how many samples the console makes up, and the last key in each
    // sample.
    QTest::newRow("serial headset") << 2 << 12 << 8;
    QTest::newRow("amplifier") << 3 << 55 << 48;
    QTest::newRow("network headset") << 4 << 11 << 8;
    // Any other type gets no samples at all.
    QTest::newRow("other") << 1 << 0 << 0;
}

void TestMainWindowEeg::emulatedSamplesCarryNoImpedances()
{
    QFETCH(int, type);
    QFETCH(int, samples);
    QFETCH(int, lastKey);
    const VEXO_EEG_DATA_LIST list = MainWindow::EmulatedSamples(type);
    QCOMPARE(list.size(), samples);
    for (const QMap<int, double>& sample : list) {
        QCOMPARE(sample.firstKey(), 1);
        QCOMPARE(sample.lastKey(), lastKey);
        // Keys 12 to 21 never appear in any emulated sample.
        for (int key = 12; key <= 21; ++key)
            QVERIFY(!sample.contains(key));
        for (double value : sample)
            QVERIFY(value >= 0 && value < 100);
    }
}

QTEST_MAIN(TestMainWindowEeg)
#include "tst_mainwindoweeg.moc"

#include "settings/SettingsTestKit.h"

#include "support/QZDDeviceHarness.h"

#include <QSignalSpy>
#include <QTemporaryDir>

using namespace SettingsTestKit;

namespace {

// The amplifier's start left unanswered takes the driver this long to give up.
constexpr int HangingStartMs = 2350;
constexpr int WaitMs = 20000;

ProgramConfig amplifierConfig(const QString& server)
{
    ProgramConfig config = localConfig();
    config.m_EegDeviceType = EegDeviceType::QZD52;
    if (!server.isEmpty())
        config.m_WebServerAddress = server;
    return config;
}

// Counts the samples the console's device delivers from now on.
class Samples
{
public:
    explicit Samples(MainWindow& window)
        : m_Spy(window.GetEegDevice(), qOverload<VEXO_EEG_DEVICES, VEXO_EEG_DATA_LIST>(&VexoEegDevice::OnUpdateData))
    {
    }
    // Samples keep coming for `ms` from now.
    bool keepComing(int ms)
    {
        m_Spy.clear();
        QTest::qWait(ms / 2);
        const int half = m_Spy.count();
        QTest::qWait(ms - ms / 2);
        return half > 0 && m_Spy.count() > half;
    }

private:
    QSignalSpy m_Spy;
};

bool loggedAFailedAttempt(const QString& log)
{
    return log.contains(QStringLiteral("Подключение к устройству завершилось неудачей!")) ||
           log.contains(QStringLiteral("Запуск устройства завершился неудачей!"));
}

} // namespace

// The console on the driver's simulated amplifier, whose first start goes unanswered: an attempt
// given up while the driver still waits for that answer must not close the amplifier under the
// attempt that follows. Each test function runs in a process of its own, for the amplifier's
// one unanswered start.
class TestMainWindowAmplifier : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The driver's locks on the simulated amplifier stay with this test.
        QVERIFY(m_Runtime.isValid());
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_Runtime.path()));
        // The driver has found the amplifier before the console looks for it.
        QZDDeviceHarness probe(EegDeviceType::QZD52);
        QVERIFY(probe.awaitAmplifiers(1));
    }

    // The start window connects on its own; the operator goes to the settings while its attempt
    // still waits for the amplifier and connects from the EEG page.
    void settingsConnectDuringTheStartWindowsAttempt()
    {
        TempWorkDir dir;
        ScriptedDialogs dialogs;
        HttpPeer server;
        QVERIFY(server.start());
        serveConsole(server, classifierList({}));
        QVERIFY(writeConfig(amplifierConfig(server.url())));
        ConsoleSetup setup;
        setup.arguments = QStringList{QStringLiteral("SennovaraAdmin")};
        setup.retryIntervalMs = 300;
        setup.forceUpdateCheck = true;
        setup.wlan = new FixedWlanReport(QString());
        MainWindow window(setup);
        window.ShowScreen(ConsoleScreens::Start);
        QTRY_VERIFY_WITH_TIMEOUT(window.GetEegDevice()->IsOpening(), WaitMs);
        // Into the amplifier's start, which it leaves unanswered.
        QTest::qWait(800);
        QVERIFY(window.GetEegDevice()->IsOpening());

        LogTail log;
        window.SwitchScreen(ConsoleScreens::Settings);
        auto* settings = qobject_cast<SettingsWindow*>(window.currentScreen());
        QVERIFY(settings);
        auto* connect = settings->findChild<QPushButton*>(QStringLiteral("pushButtonConnectEEG"));
        QVERIFY(connect && connect->isEnabled());
        connect->click();

        QTRY_VERIFY_WITH_TIMEOUT(window.GetEegDevice()->IsActive(), WaitMs);
        // Past the moment the given-up attempt let go of the amplifier: it keeps delivering.
        Samples samples(window);
        QVERIFY(samples.keepComing(HangingStartMs));
        QVERIFY(window.GetEegDevice()->IsActive());
        QVERIFY(dialogs.calls().isEmpty());
        QVERIFY2(!loggedAFailedAttempt(log.text()), qPrintable(log.text()));
    }

    // Disconnect and Connect again within 100 ms while the amplifier's start goes unanswered.
    void disconnectThenConnectDuringAHangingOpen()
    {
        TempWorkDir dir;
        ScriptedDialogs dialogs;
        SettingsFixture fixture(amplifierConfig(QString()));
        QVERIFY(fixture.settings());
        auto* connect = fixture.find<QPushButton>("pushButtonConnectEEG");
        auto* disconnect = fixture.find<QPushButton>("pushButtonDisconnectEEG");
        connect->click();
        QTRY_VERIFY_WITH_TIMEOUT(fixture.window().GetEegDevice()->IsOpening(), WaitMs);
        QTest::qWait(800);
        QVERIFY(fixture.window().GetEegDevice()->IsOpening());

        LogTail log;
        QElapsedTimer clicks;
        clicks.start();
        disconnect->click();
        QVERIFY(connect->isEnabled());
        connect->click();
        QVERIFY2(clicks.elapsed() < 100, qPrintable(QString::number(clicks.elapsed())));

        QTRY_VERIFY_WITH_TIMEOUT(fixture.window().GetEegDevice()->IsActive(), WaitMs);
        Samples samples(fixture.window());
        QVERIFY(samples.keepComing(HangingStartMs));
        QVERIFY(fixture.window().GetEegDevice()->IsActive());
        QVERIFY(!connect->isEnabled());
        QVERIFY(disconnect->isEnabled());
        QVERIFY(dialogs.calls().isEmpty());
        QVERIFY2(!loggedAFailedAttempt(log.text()), qPrintable(log.text()));
    }

private:
    QTemporaryDir m_Runtime;
};

QTEST_MAIN(TestMainWindowAmplifier)
#include "tst_mainwindowamplifier.moc"

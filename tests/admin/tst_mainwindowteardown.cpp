#include "ConsoleTestKit.h"

#include "support/QZDDeviceHarness.h"
#include "support/TempWorkDir.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace ConsoleTestKit;

namespace {

constexpr int WaitMs = 30000;

} // namespace

// The console's end while its amplifier still records, on the driver's simulated amplifier that
// never answers the stop command: the stop that closes the recording runs on the facade's worker
// while the window goes, and logs the recording's missing samples.
class TestMainWindowTeardown : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void recordingClosedAsTheWindowGoesIsLogged_data();
    void recordingClosedAsTheWindowGoesIsLogged();

private:
    QTemporaryDir m_Runtime;
};

void TestMainWindowTeardown::initTestCase()
{
    // The driver's locks on the simulated amplifier stay with this test.
    QVERIFY(m_Runtime.isValid());
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_Runtime.path()));
    // The driver has found the amplifier before the console looks for it.
    QZDDeviceHarness probe(EegDeviceType::QZD52);
    QVERIFY(probe.awaitAmplifiers(1));
}

void TestMainWindowTeardown::recordingClosedAsTheWindowGoesIsLogged_data()
{
    QTest::addColumn<bool>("disconnectFirst");
    // The facade's end stops the device itself.
    QTest::newRow("closed while recording") << false;
    // The stop is already on the worker as the window goes.
    QTest::newRow("closed just after a disconnection") << true;
}

void TestMainWindowTeardown::recordingClosedAsTheWindowGoesIsLogged()
{
    QFETCH(bool, disconnectFirst);
    TempWorkDir dir;
    ProgramConfig config = localConfig();
    config.m_EegDeviceType = EegDeviceType::QZD52;
    QVERIFY(writeConfig(config));
    ConsoleSetup setup;
    setup.arguments = QStringList{QStringLiteral("SennovaraAdmin")};
    setup.wlan = new FixedWlanReport(QString());
    auto window = std::make_unique<MainWindow>(setup);
    QVERIFY(connectEeg(*window));

    const QString recording = dir.filePath(QStringLiteral("teardown.bdf"));
    QVERIFY(window->GetEegDevice()->StartRecord(recording, QStringLiteral("p")));
    QSignalSpy samples(window->GetEegDevice(),
                       qOverload<VEXO_EEG_DEVICES, VEXO_EEG_DATA_LIST>(&VexoEegDevice::OnUpdateData));
    QTRY_VERIFY_WITH_TIMEOUT(samples.count() > 0, WaitMs);

    LogTail log;
    if (disconnectFirst)
        QVERIFY(window->DisconnectEeg());
    window.reset();

    const QString line = QStringLiteral("В записи ЭЭГ '%1' пропущено отсчётов: ").arg(recording);
    QVERIFY2(log.text().contains(line), qPrintable(log.text()));
    QVERIFY(QFileInfo(recording).size() > 0);
}

QTEST_MAIN(TestMainWindowTeardown)
#include "tst_mainwindowteardown.moc"

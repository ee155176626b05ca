/*
 * Checks which program the console's Start button launches, and how. The choice depends on the
 * calibration result, the game switch, which programs are installed and the progress file.
 * makeConsole gives each test a Launch: a temporary program folder holding copies of the test
 * executable under the names the console starts, plus a config with emulated headset and server.
 * It also installs a critical-message handler and an exit callback that both write into the
 * Launch. launched() reads back what a copied program recorded when run. Each test waits for Start
 * to be enabled, clicks it, and checks the exit codes, the recorded launch, the messages and the
 * log.
 */
#include "ConsoleTestKit.h"

#include "common/eeg/ElectrodeReplaces.h"
#include "common/platform/CriticalMessage.h"
#include "support/TempWorkDir.h"

#include <QPushButton>
#include <QScopeGuard>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace ConsoleTestKit;

namespace {

// Used for the waits on Start being enabled and on the recorded launch; these can take longer than
// the QTRY macros' default five seconds.
constexpr int WaitMs = 15000;

// The installed programs: the stand-in under the names the console starts.
bool install(const QTemporaryDir& folder, const QString& name)
{
    // QFile::copy does not overwrite an existing file, so each name is installed once into a fresh
    // folder.
    const QString target = folder.filePath(name);
    // Adds the owner-execute bit so the copy can be started from the program folder.
    return QFile::copy(QStringLiteral(SENNOVARA_ADMIN_STANDIN_EXE), target)
           && QFile::setPermissions(target, QFile::permissions(target) | QFile::ExeOwner);
}

// What the stand-in of that name recorded: its working directory, then its arguments.
QStringList launched(const QTemporaryDir& folder, const QString& name)
{
    QFile file(folder.filePath(name + QStringLiteral(".launched")));
    // A missing file means the program never ran, and the tests read the resulting empty list as
    // "not launched".
    if (!file.open(QIODevice::ReadOnly))
        return QStringList();
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
}

// Member order matters: window is declared last, so it is destroyed first, while the folder and
// the lists its callbacks write to still exist.
struct Launch
{
    QTemporaryDir programs;
    QList<int> exits;
    QStringList messages;
    std::unique_ptr<MainWindow> window;
};

// A console with emulated headset and server: its start window enables Start on the first
// second of emulated samples (they carry no impedances), without any server.
std::unique_ptr<Launch> makeConsole(const QStringList& flags, ProgramConfig config, bool chat, bool game)
{
    // Kept on the heap so the raw pointer captured by the callbacks stays valid when the
    // unique_ptr is returned.
    auto launch = std::make_unique<Launch>();
    if (!launch->programs.isValid())
        return nullptr;
    // Installs only the requested programs; leaving the game out is what the "no game" row relies
    // on.
    if ((chat && !install(launch->programs, QStringLiteral("sennovara")))
        || (game && !install(launch->programs, QStringLiteral("SennovaraGame"))))
        return nullptr;
    // These three settings override whatever the caller passed in config.
    config.m_EegEmulator = 1;
    config.m_WebEmulator = 1;
    config.m_EegDeviceType = EegDeviceType::Tarn;
    if (!writeConfig(config))
        return nullptr;
    Launch* raw = launch.get();
    // Title and text are joined with no separator, so a check for the program's path may match in
    // either part.
    CriticalMessage::SetHandler([raw](const QString& title, const QString& text) { raw->messages << title + text; });
    ConsoleSetup setup;
    // The caller's flags follow the program name and -debugtab; passesItsFlagsOnInOrder relies on
    // this order.
    setup.arguments = QStringList{QStringLiteral("SennovaraAdmin"), QStringLiteral("-debugtab")} + flags;
    setup.programFolder = launch->programs.path();
    setup.retryIntervalMs = 100;
    // Records the exit code instead of ending the test process; a successful launch shows up as a
    // single 0.
    setup.exit = [raw](int code) { raw->exits << code; };
    launch->window = std::make_unique<MainWindow>(setup);
    // Screen 1 holds the start window; missingProgramLeavesTheConsoleRunning checks the console is
    // still on it after a failure.
    launch->window->ShowScreen(1);
    return launch;
}

bool waitForStart(MainWindow& window)
{
    // Returns false if the start window does not exist or Start stays disabled for WaitMs.
    return QTest::qWaitFor([&window]() { return startWindow(window) && startWindow(window)->isStartEnabled(); },
                           WaitMs);
}

} // namespace

class TestMainWindowLaunch : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void startFollowsCalibrationAndTraining_data();
    void startFollowsCalibrationAndTraining();
    void passesItsFlagsOnInOrder();
    void missingProgramLeavesTheConsoleRunning();
    void programStartsOnceTheAmplifierIsStopped();
};

void TestMainWindowLaunch::cleanup()
{
    // The handler captures a raw pointer to a Launch that has already been destroyed, so it must
    // be cleared before the next test.
    CriticalMessage::SetHandler({});
    // Runs deleteLater calls left by this test's window, so none of them land in the next test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// calibration packs the two arguments of onCalibrationEnd: 102 gives (102/100, 102%100) = (1, 2),
// and 0 means no calibration call. route is the program expected to be launched, or "calibration"
// when the console should move to screen 3.
void TestMainWindowLaunch::startFollowsCalibrationAndTraining_data()
{
    QTest::addColumn<int>("calibration");
    QTest::addColumn<int>("gameFirst");
    QTest::addColumn<QByteArray>("progress");
    QTest::addColumn<bool>("gameInstalled");
    QTest::addColumn<QString>("route");
    // A null QByteArray, not an empty one: it tells the test to write no progress.dat at all.
    const QByteArray none;
    QTest::newRow("calibrated: chat") << 102 << 1 << none << true << QStringLiteral("sennovara");
    QTest::newRow("training unfinished: game") << 0 << 1 << QByteArray("4") << true << QStringLiteral("SennovaraGame");
    QTest::newRow("no progress yet: game") << 0 << 1 << none << true << QStringLiteral("SennovaraGame");
    QTest::newRow("unreadable progress: game") << 0 << 1 << QByteArray("abc") << true << QStringLiteral("SennovaraGame");
    QTest::newRow("training done: calibration") << 0 << 1 << QByteArray("5\n") << true << QStringLiteral("calibration");
    QTest::newRow("game switch off: calibration") << 0 << 0 << none << true << QStringLiteral("calibration");
    QTest::newRow("no game: calibration") << 0 << 1 << none << false << QStringLiteral("calibration");
}

void TestMainWindowLaunch::startFollowsCalibrationAndTraining()
{
    QFETCH(int, calibration);
    QFETCH(int, gameFirst);
    QFETCH(QByteArray, progress);
    QFETCH(bool, gameInstalled);
    QFETCH(QString, route);
    TempWorkDir dir;
    if (!progress.isNull())
        QVERIFY(dir.write(QStringLiteral("progress.dat"), progress));
    ProgramConfig config = localConfig();
    config.m_RunGameBefore = gameFirst;
    auto launch = makeConsole(QStringList(), config, true, gameInstalled);
    QVERIFY(launch);
    MainWindow& window = *launch->window;
    if (calibration)
        window.onCalibrationEnd(calibration / 100, calibration % 100);
    // The operator swaps two electrodes after the calibration wrote its table.
    const ElectrodeReplaces::Table swapped{{1, 0, 2, 3, 4, 5, 6, 7}};
    window.SetElectrodeReplaceTable(swapped);
    QVERIFY(waitForStart(window));
    QCOMPARE(startWindow(window)->findChild<QPushButton*>(QStringLiteral("pb_Start"))->text(),
             calibration ? QStringLiteral("Продолжить") : QStringLiteral("Старт"));
    QTest::mouseClick(startWindow(window)->findChild<QPushButton*>(QStringLiteral("pb_Start")), Qt::LeftButton);
    // On the calibration route the console does not exit, and the game is not started.
    if (route == QLatin1String("calibration")) {
        QTRY_COMPARE(window.currentScreenId(), 3);
        QVERIFY(launch->exits.isEmpty());
        QVERIFY(launched(launch->programs, QStringLiteral("SennovaraGame")).isEmpty());
        return;
    }
    // exit(0) is called first; the program's record can appear later, so it gets the longer wait.
    QTRY_COMPARE(launch->exits, QList<int>{0});
    // The first recorded line is the working directory, which must be the test's directory.
    QTRY_COMPARE_WITH_TIMEOUT(launched(launch->programs, route).value(0), dir.path(), WaitMs);
    // Either program started reads the table the operator set last.
    ElectrodeReplaces read;
    QVERIFY(read.load(dir.path(), nullptr));
    QCOMPARE(read.table(), swapped);
}

void TestMainWindowLaunch::passesItsFlagsOnInOrder()
{
    TempWorkDir dir;
    ProgramConfig config = localConfig();
    config.m_MemoryStart = 1;
    auto launch = makeConsole({QStringLiteral("-custom"), QStringLiteral("-MAXIMIZED")}, config, true, false);
    QVERIFY(launch);
    MainWindow& window = *launch->window;
    window.onCalibrationEnd(1, 1);
    QVERIFY(waitForStart(window));
    LogTail log;
    QTest::mouseClick(startWindow(window)->findChild<QPushButton*>(QStringLiteral("pb_Start")), Qt::LeftButton);
    // The expected order is: working directory, then -MAXIMIZED lowered to -maximized and moved to
    // the front, then -debugtab and -custom, then -memory added because m_MemoryStart is 1.
    QTRY_COMPARE_WITH_TIMEOUT(launched(launch->programs, QStringLiteral("sennovara")),
                              (QStringList{dir.path(), QStringLiteral("-maximized"), QStringLiteral("-debugtab"),
                                           QStringLiteral("-custom"), QStringLiteral("-memory")}),
                              WaitMs);
    QTRY_VERIFY(log.text().contains(QStringLiteral("Параметры запуска: -maximized -debugtab -custom -memory\n")));
}

void TestMainWindowLaunch::missingProgramLeavesTheConsoleRunning()
{
    TempWorkDir dir;
    // No program is installed, and onCalibrationEnd(3, 0) sends Start to the chat client, whose
    // file is missing.
    auto launch = makeConsole(QStringList(), localConfig(), false, false);
    QVERIFY(launch);
    MainWindow& window = *launch->window;
    window.onCalibrationEnd(3, 0);
    QVERIFY(waitForStart(window));
    LogTail log;
    QTest::mouseClick(startWindow(window)->findChild<QPushButton*>(QStringLiteral("pb_Start")), Qt::LeftButton);
    QTRY_COMPARE(launch->messages.size(), 1);
    QVERIFY(launch->messages.first().contains(launch->programs.filePath(QStringLiteral("sennovara"))));
    QVERIFY(launch->exits.isEmpty());
    QCOMPARE(window.currentScreenId(), 1);
    QTRY_VERIFY(log.text().contains(QStringLiteral("***ERROR!!! Не удалось запустить файл: ")));
}

// The chat client opens the amplifier the console had: the console starts it once its own stop
// of the amplifier has run, which an amplifier slow to answer makes wait, and opens no device
// meanwhile.
void TestMainWindowLaunch::programStartsOnceTheAmplifierIsStopped()
{
    TempWorkDir dir;
    QTemporaryDir programs;
    QVERIFY(programs.isValid());
    QVERIFY(install(programs, QStringLiteral("sennovara")));
    QSemaphore stopMayEnd;
    QStringList calls;
    QMutex callsLock;
    int made = 0;
    // Every QZD52 device the console creates is a scripted one that logs each call; made counts
    // how many are created.
    EegDeviceFactory::SetCreator(EegDeviceType::QZD52, [&](VexoEegDevice* owner) {
        auto* device = new ScriptedEegDevice(owner, 2, 250);
        ++made;
        // The hook may run off the GUI thread, so calls is guarded by callsLock, and Stop blocks
        // until the test releases the semaphore.
        device->SetHook([&](const QString& call) {
            {
                QMutexLocker hold(&callsLock);
                calls << call;
            }
            if (call == QLatin1String("Stop"))
                stopMayEnd.acquire();
        });
        return device;
    });
    // Releases plenty of permits so a blocked Stop can end even if a check fails early, and
    // restores the factory's creator for later tests.
    const auto restore = qScopeGuard([&stopMayEnd] {
        stopMayEnd.release(100);
        EegDeviceFactory::SetCreator(EegDeviceType::QZD52, {});
    });
    // Returns a copy taken under the lock, so the QTRY checks never read the list while the hook
    // is appending to it.
    const auto callsSoFar = [&] {
        QMutexLocker hold(&callsLock);
        return calls;
    };
    ProgramConfig config = localConfig();
    config.m_EegDeviceType = EegDeviceType::QZD52;
    config.m_WebEmulator = 1;
    QVERIFY(writeConfig(config));
    QList<int> exits;
    ConsoleSetup setup;
    setup.arguments = QStringList{QStringLiteral("SennovaraAdmin")};
    setup.programFolder = programs.path();
    setup.exit = [&exits](int code) { exits << code; };
    MainWindow window(setup);
    QVERIFY(connectEeg(window));

    window.StartChat();
    QTRY_COMPARE(callsSoFar().count(QStringLiteral("Stop")), 1);
    // Connecting again fails while the first device's Stop is still blocked.
    QVERIFY(!connectEeg(window));
    // Gives any launch or reconnect that should not happen time to show up before the checks that
    // follow.
    QTest::qWait(200);
    QCOMPARE(made, 1);
    // Only the first connect reached the port; the failed second connect opened nothing.
    QCOMPARE(callsSoFar().count(QStringLiteral("ConnectToPort:0")), 1);
    QVERIFY(launched(programs, QStringLiteral("sennovara")).isEmpty());
    QVERIFY(exits.isEmpty());

    // One permit lets the blocked Stop finish; only then does the console exit with 0 and start
    // the chat client.
    stopMayEnd.release();
    QTRY_COMPARE(exits, QList<int>{0});
    QTRY_COMPARE_WITH_TIMEOUT(launched(programs, QStringLiteral("sennovara")).value(0), dir.path(), WaitMs);
}

QTEST_MAIN(TestMainWindowLaunch)
#include "tst_mainwindowlaunch.moc"

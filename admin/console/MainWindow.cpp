/*
 * Builds and runs the operator console's window from a ConsoleSetup, registering it as both
 * ConsoleHost and SettingsHost. A screen request goes through ShowScreen, which arms a 100 ms
 * single-shot timer; its timeout calls SwitchScreen. SwitchScreen reloads the translation, deletes
 * the old screen and builds the new one from the factory table. A 10 ms EEG timer feeds emulated
 * samples, or polls the real device, and passes data, battery state and ticks to the current
 * screen. A separate precise main timer reports the measured interval between its ticks.
 */
#include "admin/console/MainWindow.h"

#include "admin/console/ConsoleScreen.h"
#include "admin/console/ProcessLauncher.h"
#include "common/services/WebService.h"
#include "common/platform/CriticalMessage.h"
#include "common/platform/LinuxWlanReport.h"
#include "engine/eegwatch/WlanInfoSender.h"
#include "resources/admin/AdminResources.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QVBoxLayout>

#include <atomic>

const char* const MainWindow::Version = "1.0.13.1";

namespace {

// The update check runs 1 s after the start of the first window of the process only.
std::atomic<bool> g_FirstWindow{true};

} // namespace

namespace {

// The setup of a real run: this process's command line and the default update server. Every other
// field keeps its ConsoleSetup default.
ConsoleSetup processSetup()
{
    ConsoleSetup setup;
    setup.arguments = QCoreApplication::arguments();
    setup.updater.baseUrl = QString::fromLatin1(UpdaterSettings::DefaultServer);
    return setup;
}

} // namespace

MainWindow::MainWindow(QWidget* parent)
    : MainWindow(processSetup(), parent)
{
}

MainWindow::MainWindow(const ConsoleSetup& setup, QWidget* parent)
    : QMainWindow(parent)
    , m_Setup(setup)
{
    qRegisterMetaType<VEXO_EEG_DEVICES>("VEXO_EEG_DEVICES");
    qRegisterMetaType<VEXO_EEG_DATA_LIST>("VEXO_EEG_DATA_LIST");
    AdminResources::load();
    m_Factories = consoleScreenFactories();
    // Entries from the setup are inserted after the built-in ones, so a setup screen with an
    // existing id replaces that screen.
    for (auto it = m_Setup.screens.cbegin(); it != m_Setup.screens.cend(); ++it)
        m_Factories.insert(it.key(), it.value());
    // The window owns the launcher from here on.
    m_Launcher.reset(m_Setup.launcher ? m_Setup.launcher : new QtProcessLauncher());
    // One thread, so the server checks queued on this pool run strictly one after another.
    m_CheckPool.setMaxThreadCount(1);
    // The pointers now belong to the unique_ptrs, so they are cleared in the setup copy to leave a
    // single owner.
    m_Setup.launcher = nullptr;
    if (m_Setup.wlan) {
        m_Wlan.reset(m_Setup.wlan);
    } else {
        m_Wlan.reset(new LinuxWlanReport());
    }
    m_Setup.wlan = nullptr;
    // Registered before any screen exists, so a screen built later by the factories can reach the
    // window through instance().
    ConsoleHost::setInstance(this);
    SettingsHost::setInstance(this);

    resize(800, 700);
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
    setMinimumSize(0, 0);
    setMaximumSize(8000, 6000);
    m_CentralWidget = new QWidget(this);
    m_CentralWidget->setObjectName(QStringLiteral("centralwidget"));
    m_CentralWidget->setMinimumSize(800, 700);
    m_CentralWidget->setMaximumSize(8000, 6000);
    setCentralWidget(m_CentralWidget);
    setWindowTitle(tr("Sennovara"));
    // The first main tick measures its interval from this start.
    m_TickClock.start();

    m_Logger.OpenDaily(QCoreApplication::applicationDirPath() + QStringLiteral("/logs"), 15);
    CLogger::Info(&m_Logger, "Инициализация приложения (админ)...\n");
    m_EegDevice.SetLogger(&m_Logger);

    ReadArguments(m_Setup.arguments);

    // A failed load is only reported; construction goes on with the config as it stands.
    if (!m_Config.Load(QStringLiteral("config.cfg")))
        qDebug() << "Ошибка чтения конфига";
    m_Config.EnsureDefaultSchemes();
    // The emulations are for the developers: a console started without -debugtab always works
    // with the real devices and services, whatever the file says.
    if (!m_DebugTab) {
        m_Config.m_EegEmulator = 0;
        m_Config.m_WebEmulator = 0;
        m_Config.m_ClassificationEmulator = 0;
        m_Config.m_IgnoreElectrodeLoss = 0;
    }

    m_Layout = new QVBoxLayout(m_CentralWidget);
    m_Layout->setContentsMargins(0, 0, 0, 0);
    m_Layout->setSpacing(0);

    // A precise timer keeps the 10 ms EEG ticks from being coalesced by the coarser default timer
    // type.
    m_EegTimer.setTimerType(Qt::PreciseTimer);
    m_EegTimer.setInterval(EegTickMs);
    connect(&m_EegTimer, &QTimer::timeout, this, &MainWindow::onTimerEeg);
    // The cast picks the OnUpdateData overload that takes a device and a sample list.
    connect(&m_EegDevice,
            static_cast<void (VexoEegDevice::*)(VEXO_EEG_DEVICES, VEXO_EEG_DATA_LIST)>(&VexoEegDevice::OnUpdateData),
            this, &MainWindow::onNewEegData);
    connect(&m_EegDevice, &VexoEegDevice::OnUpdateBatteryState, this, &MainWindow::OnUpdateBatteryState);
    m_EegTimer.start();

    m_ShowWindowTimer.setSingleShot(true);
    m_ShowWindowTimer.setInterval(ShowScreenDelayMs);
    connect(&m_ShowWindowTimer, &QTimer::timeout, this, &MainWindow::onShowWindowTimer);

    connect(&m_MainTimer, &PreciseTickTimer::timeout, this, &MainWindow::onMainTimer);
    m_MainTimer.start();

    m_UpdateTimer.setSingleShot(true);
    connect(&m_UpdateTimer, &QTimer::timeout, this, &MainWindow::onTimerCheckUpdate);
    connect(&m_ClassifierRefresh, &QFutureWatcher<ServerRetry::Outcome>::finished, this,
            &MainWindow::onClassificatorsChecked);
    // exchange returns the old value and stores false, so only the first window of the process
    // sees true. Any later window checks for updates only when its setup forces it.
    if (g_FirstWindow.exchange(false) || m_Setup.forceUpdateCheck)
        m_UpdateTimer.start(UpdateCheckDelayMs);
}

MainWindow::~MainWindow()
{
    // Timers stop first, so that no tick reaches a screen or device while they are being torn
    // down.
    m_EegTimer.stop();
    m_MainTimer.stop();
    m_ShowWindowTimer.stop();
    m_UpdateTimer.stop();
    // An update check still waiting for its server ends at its next progress call; the check
    // pool waits for it.
    if (m_UpdateLauncher)
        m_UpdateLauncher->Cancel();
    // The screen is deleted here, while the logger, config and device that it may use are still
    // alive.
    RemoveScreen();
    // A calibration's upload may still be on its way; its log lines need the logger.
    WebService::WaitForDetachedShutdowns();
    if (m_TranslatorInstalled)
        QCoreApplication::removeTranslator(&m_Translator);
    // The instance is cleared only if it still points here, so a window registered later keeps its
    // registration.
    if (ConsoleHost::instance() == this)
        ConsoleHost::setInstance(nullptr);
    if (SettingsHost::instance() == this)
        SettingsHost::setInstance(nullptr);
}

void MainWindow::ReadArguments(const QStringList& arguments)
{
    // Index 0 is the program path. Arguments are trimmed and lowercased, so "-Maximized " matches
    // too. Unknown arguments are ignored, and a repeated flag just sets it again.
    for (int i = 1; i < arguments.size(); ++i) {
        const QString arg = arguments.at(i).trimmed().toLower();
        if (arg == QLatin1String("-maximized")) {
            m_Maximized = true;
            CLogger::Info(&m_Logger, "Версия с флагом -maximized\n");
        } else if (arg == QLatin1String("-noupdates")) {
            m_NoUpdates = true;
            CLogger::Info(&m_Logger, "Версия с флагом -noupdates\n");
        } else if (arg == QLatin1String("-debugtab")) {
            m_DebugTab = true;
            CLogger::Info(&m_Logger, "Версия с флагом -debugtab\n");
        } else if (arg == QLatin1String("-custom")) {
            m_Custom = true;
            CLogger::Info(&m_Logger, "Версия с флагом -custom\n");
        }
    }
}

// ---- screens -------------------------------------------------------------------------------

void MainWindow::ShowScreen(int id)
{
    // Only the last id asked for is kept. start() restarts a pending timer, so several calls
    // within 100 ms show only the final screen.
    m_RequestedScreenId = id;
    m_ShowWindowTimer.start(ShowScreenDelayMs);
}

void MainWindow::onShowWindowTimer()
{
    // The request is cleared once served.
    SwitchScreen(m_RequestedScreenId);
    m_RequestedScreenId = 0;
}

void MainWindow::RemoveScreen()
{
    if (m_Layout) {
        // The layout holds at most the one screen. Deleting its layout item does not delete the
        // widget, which is deleted next. With no screen, only the id is reset.
        if (QLayoutItem* item = m_Layout->takeAt(0))
            delete item;
    }
    delete m_Screen;
    m_Screen = nullptr;
    m_CurrentScreenId = 0;
}

void MainWindow::SwitchScreen(int id)
{
    // The translator is loaded before the new screen is built, so its retranslate() below already
    // sees the configured language.
    LoadTranslation(m_Config.m_Language);
    RemoveScreen();
    // The id is recorded even when no factory exists or the factory returns null; the window then
    // stays empty.
    m_CurrentScreenId = id;
    const auto factory = m_Factories.constFind(id);
    if (factory != m_Factories.cend() && factory.value()) {
        // A factory may return null, as the settings factory does for a host without SettingsHost.
        m_Screen = factory.value()(*this);
    } else {
        CLogger::Info(&m_Logger, "Экран #%i запрошен, но в этой сборке его нет\n", id);
    }
    if (m_Screen) {
        m_Layout->addWidget(m_Screen);
        m_Screen->retranslate();
        m_Screen->onShown();
    }
    // Changing window flags hides a Qt window, so showMaximized() must follow to bring it back as
    // a frameless, maximized window without minimize or maximize buttons.
    setWindowFlags(windowFlags() | Qt::Window | Qt::FramelessWindowHint);
    setWindowFlags(windowFlags() & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    showMaximized();
    // Forces the layout to place the new screen now rather than on the next event.
    m_Layout->activate();
}

bool MainWindow::LoadTranslation(int language)
{
    // Language 0 loads the Russian file and 4 the German one. Any other value falls back to
    // English.
    const char* baseName = "sennovaraadmin_en";
    if (language == 0) {
        CLogger::Info(&m_Logger, "Обновление перевода...ru\n");
        baseName = "sennovaraadmin_ru";
    } else if (language == 4) {
        CLogger::Info(&m_Logger, "Обновление перевода...de\n");
        baseName = "sennovaraadmin_de";
    } else {
        CLogger::Info(&m_Logger, "Обновление перевода...en\n");
    }
    CLogger::Info(&m_Logger, "Загрузка файла перевода:'%s'\n", baseName);
    // On failure the translator is not installed and false is returned; the strings already
    // installed stay in use.
    if (!m_Translator.load(QString::fromLatin1(baseName))) {
        CLogger::Warning(&m_Logger, "Ошибка загрузки файла перевода\n");
        return false;
    }
    QCoreApplication::installTranslator(&m_Translator);
    m_TranslatorInstalled = true;
    return true;
}

// ---- timers and EEG data -------------------------------------------------------------------

VEXO_EEG_DATA_LIST MainWindow::EmulatedSamples(int deviceType)
{
    // Per 10 ms tick: as many samples as the device delivers, each with the device's EEG keys
    // and no impedance keys (an emulated headset has no electrodes to measure).
    int samples = 0;
    int channels = 0;
    // An unknown device type gets zero samples and an empty list, which onTimerEeg then skips.
    switch (deviceType) {
    case EegDeviceType::Kovrelina:
        samples = 12;
        channels = 8;
        break;
    case EegDeviceType::QZD52:
        samples = 55;
        channels = 48;
        break;
    case EegDeviceType::Tarn:
        samples = 11;
        channels = 8;
        break;
    default:
        break;
    }
    VEXO_EEG_DATA_LIST list;
    list.reserve(samples);
    QRandomGenerator* random = QRandomGenerator::global();
    for (int s = 0; s < samples; ++s) {
        QMap<int, double> sample;
        // For QZD52 the keys run 1 to 48 minus 12 to 21, which gives 38 keys per sample. The 8-key
        // devices skip nothing.
        for (int key = 1; key <= channels; ++key) {
            // Keys 12-21 are read as impedances wherever a device has channels there.
            if (key >= 12 && key <= 21)
                continue;
            // Each value is a number below 100 divided by a number from 1 to 1000. The +1 keeps
            // the divisor above zero, so a value lies between 0 and 99.
            sample.insert(key, double(float(random->bounded(100)) / float(random->bounded(1000) + 1)));
        }
        list.append(sample);
    }
    return list;
}

void MainWindow::onTimerEeg()
{
    // Emulated data takes the same path as real data, so a screen cannot tell them apart.
    if (m_Config.m_EegEmulator != 0) {
        const VEXO_EEG_DATA_LIST samples = EmulatedSamples(m_Config.m_EegDeviceType);
        if (!samples.isEmpty())
            onNewEegData(m_Config.m_EegDeviceType, samples);
    }
    if (m_Screen)
        m_Screen->onTimerEeg();
    // The device is polled only while it is active; its data comes back through the OnUpdateData
    // signal.
    if (m_EegDevice.IsActive())
        m_EegDevice.UpdateData();
}

void MainWindow::onNewEegData(VEXO_EEG_DEVICES dev, VEXO_EEG_DATA_LIST lst)
{
    if (m_Screen)
        m_Screen->onEegData(dev, lst);
}

void MainWindow::OnUpdateBatteryState(int charge)
{
    if (m_Screen)
        m_Screen->onBatteryState(charge);
}

void MainWindow::onMainTimer()
{
    // restart() returns the milliseconds since the previous tick and starts a new interval, so
    // each tick reports its own spacing.
    m_LastTickMs = int(m_TickClock.restart());
    if (m_Screen)
        m_Screen->onMainTimer(m_LastTickMs);
}

void MainWindow::onCalibrationEnd(int cl0, int cl1)
{
    // For example, cl0 87 and cl1 64 are kept as 8764.
    m_CalibrationResult = cl0 * 100 + cl1;
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    event->accept();
    // Accepting and closing every window lets a closed main window end the application like the
    // other windows.
    QApplication::closeAllWindows();
}

void MainWindow::Quit()
{
    Exit(0);
}

void MainWindow::Exit(int code)
{
    // A setup's exit function, such as a test's, replaces ending the real event loop.
    if (m_Setup.exit)
        m_Setup.exit(code);
    else
        QCoreApplication::exit(code);
}

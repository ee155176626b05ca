#pragma once

#include "admin/console/ConsoleHost.h"
#include "admin/console/ConsoleScreens.h"
#include "admin/console/SennovaraLauncher.h"
#include "admin/settings/SettingsHost.h"
#include "common/config/ProgramConfig.h"
#include "common/eeg/EegDeviceTypes.h"
#include "common/eeg/ElectrodeReplaces.h"
#include "common/eeg/VexoEegDevice.h"
#include "common/services/ClassificatorListItem.h"
#include "common/services/CLogger.h"
#include "common/services/ContactInfo.h"
#include "engine/timing/PreciseTickTimer.h"

#include <QElapsedTimer>
#include <QFutureWatcher>
#include <QMainWindow>
#include <QMap>
#include <QStringList>
#include <QThreadPool>
#include <QTimer>
#include <QTranslator>
#include <QVector>

#include <functional>
#include <memory>

class ConsoleScreenBase;
class ProcessLauncher;
class QSemaphore;
class SettingsWindow;
class QVBoxLayout;
class WlanReport;

// What main() or a test hands the console's main window.
struct ConsoleSetup
{
    // The command line, the program path first.
    QStringList arguments;
    // Starts the chat client and the game; null starts real processes. The window takes ownership.
    ProcessLauncher* launcher = nullptr;
    // The wireless report of the network headset; null reads this machine's. The window takes ownership.
    WlanReport* wlan = nullptr;
    // Where the chat client and the game are installed; empty: beside the console's executable.
    QString programFolder;
    // The classifier used when the server lists none and no classifier answered.
    QString defaultClassifierHost = QStringLiteral("127.0.0.1");
    int defaultClassifierPort = 80;
    // How often the start window repeats a failed server check or connection.
    int retryIntervalMs = 3000;
    // Runs the update check 1 s after start even if an earlier window of this process ran it.
    bool forceUpdateCheck = false;
    // The update server and the updater's limits.
    UpdaterSettings updater;
    // Ends the event loop; empty: QCoreApplication::exit.
    std::function<void(int code)> exit;
    // Screens that replace or add to the console's own.
    QMap<int, ConsoleScreenFactory> screens;
};

// The operator console's one window: owns the log, the applied settings and the EEG device for
// the life of the process, shows one screen at a time and hands it the EEG data and its timer
// ticks. Created by main(), which runs it until a program is launched or the operator leaves.
class MainWindow : public QMainWindow, public ConsoleHost, public SettingsHost
{
    Q_OBJECT

public:
    static const char* const Version;
    static constexpr int ShowScreenDelayMs = 100;
    static constexpr int EegTickMs = 10;
    static constexpr int MainTickMs = 10;
    static constexpr int UpdateCheckDelayMs = 1000;
    static constexpr int PingCount = 5;
    static constexpr int PingLimitMs = 500;

    explicit MainWindow(QWidget* parent = nullptr);
    explicit MainWindow(const ConsoleSetup& setup, QWidget* parent = nullptr);
    ~MainWindow() override;

    // Screens.
    void ShowScreen(int id) override;
    void ShowScreen(SettingsHost::Screen screen) override;
    void SwitchScreen(int id);
    void RemoveScreen();
    bool LoadTranslation(int language) override;
    int currentScreenId() const { return m_CurrentScreenId; }
    ConsoleScreenBase* currentScreen() const { return m_Screen; }
    // The main tick that drives the current screen.
    PreciseTickTimer& mainTimer() { return m_MainTimer; }

    ProgramConfig* GetConfig() override { return &m_Config; }
    void SetConfig(const ProgramConfig& config) override { m_Config = config; }
    CLogger* GetLogger() override { return &m_Logger; }
    VexoEegDevice* GetEegDevice() override { return &m_EegDevice; }
    int LastTickInterval() const override { return m_LastTickMs; }
    qint64 MainTickDueMs() const override { return m_MainTimer.dueMs(); }
    int RetryIntervalMs() const override { return m_Setup.retryIntervalMs; }
    bool IsStartupCheckDone() const override { return m_StartupCheckDone; }
    bool isMaximizedFlag() const { return m_Maximized; }
    bool isDebugTab() const override { return m_DebugTab; }
    bool isCustom() const { return m_Custom; }
    bool isNoUpdates() const { return m_NoUpdates; }
    QString ProgramVersion() const override { return QString::fromLatin1(Version); }

    // Classifiers.
    int PingClassificators(const bool& force) override;
    bool IsPingDone() const override { return m_PingDone; }
    ServerRetry::Check ClassifierCheckJob() const override;
    int ApplyClassifierCheck(const QVariant& result) override;
    QThreadPool* ServerCheckPool() override { return &m_CheckPool; }
    // The same check without a wait on the calling thread: it runs on the server-check pool,
    // and classificatorsRefreshed brings its code once the list is taken (and handed to the
    // settings screen when that is shown). Without force, a check already done is kept.
    void RefreshClassificators(bool force) override;
    static void TestClassificator(QSemaphore* done, ClassificatorListItem* item, const QString& serverHost,
                                  const QString& classifierParams, int eegType, CLogger* logger, int count,
                                  int limitMs);
    // The fastest classifier that answered in time; the earlier one on equal times; -1 for none.
    static int ChooseClassificator(const QVector<ClassificatorListItem>& list);
    void SelectClassificator(int row) override;
    int CalibrationResult() const override { return m_CalibrationResult; }
    void SetCalibrationResult(int cl0, int cl1) override;
    void ResetCalibrationResult() override;
    bool IsClassificatorCalibrated(int row) const override;
    // The classifier row the calibration uses; the settings' classifier list follows its current row.
    void SetCurrentClassificatorRow(int row) override { m_CurrentRow = row; }
    QString CalibrationClassifierUrl() const override;
    QString DefaultClassifierUrl() const override;
    const QVector<ClassificatorListItem>& classificatorList() const override { return m_Classificators; }
    int currentClassificatorRow() const override { return m_CurrentRow; }
    const ClassificatorListItem& currentClassificator() const override { return m_CurrentClassificator; }
    // The test frame sent to each classifier: packet 0, no stimuli, control type 100 and rows
    // of eight zero samples (1000 rows for the network headset, else 2000).
    static QByteArray TestFrame(int eegType);

    // EEG and launching.
    void ConnectEeg(QObject* context, std::function<void(bool connected)> done) override;
    bool DisconnectEeg() override;
    bool IsElectrodeReplaced(int electrode) const override;
    ElectrodeReplaces::Table ElectrodeReplaceTable() const override { return m_Replaces.table(); }
    ElectrodeReplaces& electrodeReplaces() { return m_Replaces; }
    void SetElectrodeReplaceTable(const ElectrodeReplaces::Table& table) override;
    void SaveElectrodeReplaces() override;
    QStringList LaunchArguments() const;
    bool IsGameInstalled() const override;
    void StartChat() override;
    void StartGame() override;
    void Quit() override;
    QList<ContactInfo>* ContactInfoList() override { return &m_Contacts; }
    bool IsDesignerTabShown() const override;
    // The emulated samples of one EEG tick for a device type.
    static VEXO_EEG_DATA_LIST EmulatedSamples(int deviceType);

public slots:
    void onNewEegData(VEXO_EEG_DEVICES dev, VEXO_EEG_DATA_LIST lst);
    void OnUpdateBatteryState(int charge);
    void onTimerEeg();
    void onShowWindowTimer();
    void onCalibrationEnd(int cl0, int cl1) override;
    void onMainTimer();
    void onTimerCheckUpdate();

signals:
    // A classifier refresh has ended with the code of PingClassificators.
    void classificatorsRefreshed(int code);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void ReadArguments(const QStringList& arguments);
    // On the check pool, so that a server that hangs holds no GUI thread.
    void SendWlanReport();
    // The steps of ConnectEeg before the device opens; true when EEG emulation ends it there.
    bool BeginConnectEeg(int type, bool* created);
    QString EegOpenAddress(int type) const;
    // The steps of ConnectEeg after the device was opened.
    bool FinishConnectEeg(int type, bool created, bool opened);
    // Disconnects, then starts the program once the device's stop has run, so that the program
    // finds the amplifier or port free, and ends the console.
    void Launch(const QString& programName);
    void LaunchNow(const QString& programName);
    QString ProgramPath(const QString& programName) const;
    void Exit(int code);
    void FinishStartupCheck();
    // The answer of the update server, back on the GUI thread.
    void onUpdateChecked(bool newer);
    // The settings screen while it is shown, else null.
    SettingsWindow* settingsScreen() const;
    void SettingsEegActions(bool enabled);
    void onClassificatorsChecked();

    // First, so that it goes last: the EEG facade's end waits for its device's stop on a worker,
    // which closes the recording and logs its missing samples, and the check pool's jobs log too.
    CLogger m_Logger;
    ConsoleSetup m_Setup;
    QWidget* m_CentralWidget = nullptr;
    int m_CurrentScreenId = 0;
    int m_RequestedScreenId = 0;
    QVBoxLayout* m_Layout = nullptr;
    ConsoleScreenBase* m_Screen = nullptr;
    QMap<int, ConsoleScreenFactory> m_Factories;
    QTranslator m_Translator;
    bool m_TranslatorInstalled = false;
    VexoEegDevice m_EegDevice;
    QTimer m_EegTimer;
    ProgramConfig m_Config;
    QTimer m_ShowWindowTimer;
    bool m_StartupCheckDone = false;
    QTimer m_UpdateTimer;
    // The screens' flashes keep to its timeline.
    PreciseTickTimer m_MainTimer{MainTickMs};
    QElapsedTimer m_TickClock;
    int m_LastTickMs = 0;
    int m_CalibrationResult = 0;
    bool m_DebugTab = false;
    bool m_Maximized = false;
    bool m_Custom = false;
    bool m_PingDone = false;
    // Moves on with every connection asked for and every disconnection: an attempt's answer that
    // comes after either was given up, and is no failure to report.
    int m_EegAttempt = 0;
    // A launch waits for the device's stop: meanwhile the console opens no device.
    bool m_LaunchPending = false;
    QVector<ClassificatorListItem> m_Classificators;
    int m_CurrentRow = -1;
    ClassificatorListItem m_CurrentClassificator;
    // The classifier refresh under way on the server-check pool.
    QFutureWatcher<ServerRetry::Outcome> m_ClassifierRefresh;
    bool m_RefreshForced = false;
    bool m_NoUpdates = false;
    ElectrodeReplaces m_Replaces;
    // The contacts and chats the designer's button editor fetched last.
    QList<ContactInfo> m_Contacts;
    std::unique_ptr<ProcessLauncher> m_Launcher;
    std::unique_ptr<WlanReport> m_Wlan;
    // The update check's launcher, shared with the check job while it waits for the server.
    std::shared_ptr<SennovaraLauncher> m_UpdateLauncher;
    // The screens' server checks, one at a time; last, so that a check still running when the
    // console ends is waited for while the logger it writes to is still there.
    QThreadPool m_CheckPool;
};

#pragma once

#include "common/config/ProgramConfig.h"
#include "common/eeg/VexoEegDevice.h"
#include "common/services/CLogger.h"
#include "common/services/WebService.h"
#include "engine/eegwatch/EegMonitorHost.h"
#include "engine/screen/MainWindowProceedAbstract.h"
#include "engine/screen/ScreenHost.h"
#include "engine/stimulus/StimulusLog.h"
#include "engine/timing/EegClock.h"
#include "engine/timing/PreciseTickTimer.h"
#include "engine/timing/TickMeter.h"
#include "game/GameLevelRecord.h"
#include "game/level/LevelRun.h"
#include "game/screens/GameScreenServices.h"

#include <QElapsedTimer>
#include <QMainWindow>
#include <QMap>
#include <QMutex>
#include <QStringList>
#include <QTimer>
#include <QTranslator>
#include <QUrl>
#include <QVector>

#include <functional>
#include <memory>

class ClientSounds;
class DataNetworkWorker;
class EegMonitor;
class OpenGLVsyncWidget;
class QQuickWidget;
class WlanReport;

// What a test may hand the game's main window instead of the process's own.
struct GameWindowSetup
{
    // The command line, the program path first.
    QStringList arguments;
    // The wireless report; null reads this machine's. The window takes ownership.
    WlanReport* wlan = nullptr;
    // Sounds are chosen but not played (tests).
    bool muteSounds = false;
    // The clock the screens and the level count their seconds on, in milliseconds; null is
    // the monotonic clock. With `manualTicks` the 10 ms main tick never starts and whoever
    // made the window calls mainTick() instead (tests play whole levels on their own time).
    std::function<qint64()> steadyClock;
    bool manualTicks = false;
};

// The training game's one window: owns the settings, log, server client ("game"), classifier
// link, EEG facade and its watch, the stage table and the stage reached for the life of the
// process, hosts the start screen (window 13) or the level screen (window 14) in a QML view and
// drives it with its timers. Created by the game's main().
class MainWindow : public QMainWindow, public ScreenHost, public EegMonitorHost, public GameScreenServices,
                   public LevelRunHost
{
    Q_OBJECT

public:
    static constexpr int ShowWindowDelayMs = 200;
    static constexpr int MainTickMs = 10;

    explicit MainWindow(QWidget* parent = nullptr);
    MainWindow(const GameWindowSetup& setup, QWidget* parent = nullptr);
    ~MainWindow() override;

    // Screen changes: the screen is shown 200 ms later; a newer request replaces the pending one.
    void showWindow(int id) override;
    MainWindowProceedAbstract* findWindow(int id) const;
    MainWindowProceedAbstract* loadQml(const QUrl& url, int windowId);
    MainWindowProceedAbstract* currentScreen() const override { return m_CurrentScreen; }
    // The window asked for last (shown or pending), -1 before the first request.
    int lastRequestedWindow() const { return m_LastRequestedWindow; }

    // The current screen's QML functions; each does nothing without a loaded screen.
    void flashBtn(const QList<int>& ids) override;
    void unFlashAllBtns() override;
    void showBtn(int id) override;
    void unMarkAllBtns() override;
    void showDialog(const QString& text) override;
    void hideDialog() override;
    bool dialogIsDisplayed() override { return false; }
    bool buttonIsEnabled(int id) override;
    void showTextData(const QString& text);
    QObject* rootObject() override;

    // What the screens and their timer states need of their host.
    qint64 currentEegTime() override { return m_EegClock.now(); }
    qint64 steadyMs() override { return m_ClockSource ? m_ClockSource() : m_SteadyClock.elapsed(); }
    int tickMs() override { return m_TickMs; }
    qint64 tickDueMs() override { return m_TickDueMs; }
    ProgramConfig& GetConfig() override { return m_Config; }
    WorkScheme currentScheme() override { return m_Config.CurrentScheme(); }
    CLogger* logger() override { return &m_Logger; }
    bool memoryMode() override { return false; }
    void sendEegBlock(StimulusEpoch* epoch) override;
    // The game sends no reset packet after a pause and has no unread messages to show.
    void sendResetPacket() override {}
    void updateUnreadNotification() override {}
    StimulusLog& stimulusLog() override { return m_StimulusLog; }
    const QList<SampleRow>& samples() override;
    int epochLength() override { return m_EpochLength; }
    // The game's screens decide themselves whether their matrix may flash.
    bool checkReadyToFlash() override { return true; }
    bool connectEegDevice() override;
    void swapVsync() override;

    // What the game's screens need besides.
    bool isOnline() override { return m_Online; }
    bool isEegConnected() override { return m_EegConnected; }
    int levelIndex() override { return m_LevelIndex; }
    void setLevelIndex(int index) override { m_LevelIndex = index; }
    void sendEvent(int code, const QList<QPair<QString, QVariant>>& params) override;
    void closeMainWindow() override { close(); }

    // The EEG watch's needs.
    void playErrorSound() override;
    void sendWlanInfo() override { logWlanInfo(); }
    QString respondentName() override { return m_WebService.respondentName(); }
    bool isClassifierAuthorised() override { return true; }
    void onEegLost(const QString& text) override;
    void onEegReconnected() override;
    void onElectrodesDetached(const QString& text) override;
    void onElectrodesRestored() override;

    // The stages and the stage reached.
    const QVector<GameLevelRecord>& levels() const { return m_Levels; }
    GameLevelRecord currentLevelRecord() const override;
    void saveProgress();
    void setPreviousResult(int cl0, int cl1)
    {
        m_PreviousCL0 = cl0;
        m_PreviousCL1 = cl1;
    }

    // The level run's needs.
    void setProgress(int percents) override;
    void pushFlashMarker(const QList<int>& ids, int code) override;
    bool epochsPending() override;
    void requestResults() override;
    Link link() override;
    const LevelRun& levelRun() const { return m_LevelRun; }
    // The 10 ms main tick, for measuring its spacing.
    PreciseTickTimer& mainTimer() { return m_MainTimer; }
    // One main tick, as the timer gives it (for a window made with manual ticks).
    void mainTick() { onTimerMain(); }
    int classifierErrors() const { return m_ClassifierErrors; }
    static constexpr int ClassifierErrorLimit = 50;

    WebService& webService() { return m_WebService; }
    EegMonitor& eegMonitor() { return *m_EegMonitor; }
    ClientSounds& sounds() { return *m_Sounds; }

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void onTimerShowNewWindow();
    void onTimerMain();
    void onButtonClicked(int id);
    void onKeyClicked(int id);
    void onKeyReleased(int id);
    void onNewClassificationData(QMap<int, int> mapdata);
    void exitApplication();
    void onCalibrationEnd(int cl0, int cl1);
    void onClassificatorAnswer();
    void onClassificatorError();
    void onClassificatorSuccess();

private:
    void WebServiceFoundTimer();
    void setUpForm();
    void readCommandLine(const QStringList& arguments);
    void loadTranslation();
    void createEegDevice();
    void showStartWindow();
    void showLevelWindow();
    void logInOnce(MainWindowProceedAbstract* screen);
    void checkNewScreen(int shownId);
    void logWlanInfo();
    // The level run's side of a lost signal or detached electrodes: it shows the text and
    // pauses; the level screen (window 14) takes these over.
    void setLevelMessage(const QString& text);
    void pauseLevel();
    QVariant callQml(const char* function, const QVariant& a = QVariant(), const QVariant& b = QVariant(),
                     const QVariant& c = QVariant(), bool* called = nullptr);
    void connectRoot(QObject* root);
    void disconnectRoot(QObject* root);

    // Declared first so that it is destroyed last: everything below may log through it.
    CLogger m_Logger;
    QQuickWidget* m_View = nullptr;
    OpenGLVsyncWidget* m_Vsync = nullptr;
    ProgramConfig m_Config;
    QVector<MainWindowProceedAbstract*> m_Screens;
    MainWindowProceedAbstract* m_CurrentScreen = nullptr;
    QTimer m_ShowWindowTimer;
    int m_RequestedWindow = -1;
    int m_LastRequestedWindow = -1;
    PreciseTickTimer m_MainTimer{MainTickMs};
    QMutex m_WindowMutex;
    StimulusLog m_StimulusLog;
    VexoEegDevice m_Eeg;
    EegClock m_EegClock;
    WebService m_WebService;
    DataNetworkWorker* m_ClassifierLink = nullptr;
    EegMonitor* m_EegMonitor = nullptr;
    ClientSounds* m_Sounds = nullptr;
    std::unique_ptr<WlanReport> m_WlanReport;
    QVector<GameLevelRecord> m_Levels;
    int m_LevelIndex = 0;
    int m_PreviousCL0 = -1;
    int m_PreviousCL1 = -1;
    int m_EpochLength = 2000;
    bool m_Online = false;
    bool m_EegConnected = true;
    bool m_Debug = false;
    // The start screen has been shown once: the server login is done for this run.
    bool m_StartShown = false;
    QTranslator m_Translator;
    TickMeter m_TickClock;
    int m_TickMs = 0;
    qint64 m_TickDueMs = 0;
    QElapsedTimer m_SteadyClock;
    std::function<qint64()> m_ClockSource;
    bool m_ManualTicks = false;
    QString m_EegUnavailableText;
    LevelRun m_LevelRun{this, &m_Logger};
    int m_ClassifierErrors = 0;
    bool m_ErrorLimitReported = false;
    // What the server login of this run reached.
    bool m_WebInitialised = false;
    bool m_LoggedIn = false;
    // The closing has run; a later close event only accepts.
    bool m_Closed = false;
};

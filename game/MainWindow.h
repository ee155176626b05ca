#pragma once

#include "common/eeg/VexoEegDevice.h"
#include "common/services/ServerLogin.h"
#include "common/services/WebService.h"
#include "engine/frame/QmlScreenWindow.h"
#include "engine/stimulus/StimulusLog.h"
#include "engine/timing/EegClock.h"
#include "game/GameLevelRecord.h"
#include "game/level/LevelRun.h"
#include "game/screens/GameScreenServices.h"

#include <QStringList>
#include <QVector>

#include <functional>
#include <memory>

class DataNetworkWorker;
class EegMonitor;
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
class MainWindow : public QmlScreenWindow, public GameScreenServices, public LevelRunHost
{
    Q_OBJECT

public:
    explicit MainWindow(QWidget* parent = nullptr);
    MainWindow(const GameWindowSetup& setup, QWidget* parent = nullptr);
    ~MainWindow() override;

    void showWindow(int id) override;
    // The window asked for last (shown or pending), -1 before the first request.
    int lastRequestedWindow() const { return m_LastRequestedWindow; }

    // A dialog shown does not keep the game's cells from being chosen.
    bool dialogIsDisplayed() override { return false; }
    void showTextData(const QString& text);
    QObject* rootObject() override { return QmlScreenWindow::rootObject(); }

    // What the screens and their timer states need of their host.
    qint64 currentEegTime() override { return m_EegClock.now(); }
    bool memoryMode() override { return false; }
    void sendEegBlock(StimulusEpoch* epoch) override;
    // The game sends no reset packet after a pause and has no unread messages to show.
    void sendResetPacket() override {}
    void updateUnreadNotification() override {}
    StimulusLog& stimulusLog() override { return m_StimulusLog; }
    SampleRowSpan samples() override;
    int epochLength() override { return m_EpochLength; }
    // The game's screens decide themselves whether their matrix may flash.
    bool checkReadyToFlash() override { return true; }
    void connectEegDevice() override;
    EegConnection eegConnection() override;

    // What the game's screens need besides.
    bool isOnline() override { return m_Online; }
    bool isEegConnected() override { return m_EegConnected; }
    int levelIndex() override { return m_LevelIndex; }
    void setLevelIndex(int index) override { m_LevelIndex = index; }
    void sendEvent(int code, const QList<QPair<QString, QVariant>>& params) override;
    void closeMainWindow() override { close(); }

    // The EEG watch's needs.
    void sendWlanInfo() override { logWlanInfo(); }
    QString respondentName() override { return m_WebService.respondentName(); }
    bool isClassifierAuthorised() override { return true; }
    void onEegLost(const QString& text) override;
    void onEegConnected(bool connected) override;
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

    // The level run's needs; those the screens have too are the shared window's.
    qint64 steadyMs() override { return QmlScreenWindow::steadyMs(); }
    qint64 tickDueMs() override { return QmlScreenWindow::tickDueMs(); }
    void showDialog(const QString& text) override { QmlScreenWindow::showDialog(text); }
    void hideDialog() override { QmlScreenWindow::hideDialog(); }
    void showBtn(int id) override { QmlScreenWindow::showBtn(id); }
    void flashBtn(const QList<int>& ids) override;
    void unFlashAllBtns() override { QmlScreenWindow::unFlashAllBtns(); }
    void swapVsync() override;
    void setProgress(int percents) override;
    void pushFlashMarker(const QList<int>& ids, int code) override;
    bool epochsPending() override;
    void requestResults() override;
    Link link() override;
    const LevelRun& levelRun() const { return m_LevelRun; }
    int classifierErrors() const { return m_ClassifierErrors; }
    static constexpr int ClassifierErrorLimit = 50;

    WebService& webService() { return m_WebService; }
    ServerLogin& serverLogin() { return *m_ServerLogin; }
    EegMonitor& eegMonitor() { return *m_EegMonitor; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

protected slots:
    void onKeyClicked(int id) override;

private slots:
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
    void onLogInEnded(ServerLogin::Result result);
    // Logged in with the user info read, or the server emulated: the EEG connection follows.
    void serverReady(MainWindowProceedAbstract* screen);
    // The start screen when it is the one shown; the log-in's steps report to it.
    MainWindowProceedAbstract* startScreen() const;
    bool switchScreen(int id) override;
    void closeProgram() override;
    void checkNewScreen(int shownId) override;
    // The level screen runs the level's own states, never the screen's.
    void tickScreen(MainWindowProceedAbstract* screen) override;
    void logWlanInfo();
    // The level run's side of a lost signal or detached electrodes: it shows the text and
    // pauses; the level screen (window 14) takes these over.
    void setLevelMessage(const QString& text);
    void pauseLevel();

    int m_LastRequestedWindow = -1;
    StimulusLog m_StimulusLog;
    VexoEegDevice m_Eeg;
    EegClock m_EegClock;
    // When the cells of the last flash were lit, on the EEG clock: its stamp.
    qint64 m_FlashLitAt = 0;
    WebService m_WebService;
    ServerLogin* m_ServerLogin = nullptr;
    DataNetworkWorker* m_ClassifierLink = nullptr;
    EegMonitor* m_EegMonitor = nullptr;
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
    QString m_EegUnavailableText;
    LevelRun m_LevelRun{this, &m_Logger};
    int m_ClassifierErrors = 0;
    bool m_ErrorLimitReported = false;
};

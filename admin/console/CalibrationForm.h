#pragma once

#include "admin/console/CalibrationTargets.h"
#include "admin/console/CalibrationView.h"
#include "common/eeg/EegDeviceTypes.h"
#include "common/eeg/SampleBuffer.h"
#include "common/eeg/SampleRowMapper.h"
#include "common/services/StimulusEpoch.h"
#include "common/services/WebServiceEventParam.h"
#include "engine/eegwatch/ElectrodeWatch.h"
#include "engine/eegwatch/ImpedanceRanges.h"
#include "engine/stimulus/StimulusLog.h"
#include "engine/timing/EegClock.h"
#include "engine/timing/FlashTimeline.h"

#include <QFutureWatcher>
#include <QList>
#include <QPair>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

class CalibrationHost;
class ContactsImageProvider;
class DataNetworkWorker;
class QMediaPlayer;
class QPushButton;
class QQuickWidget;
class QVBoxLayout;
class ServerLogin;
class WebService;
class WorkScheme;

// Screen 3 of the operator console: trains the classifier for the patient. Shows one target
// at a time, flashes groups of cells, sends the epoch after every flash to the classifier,
// asks for the two accuracy figures at the end and uploads a good recording. Created by the
// console's main window when it switches to screen 3, which drives it with its ticks and
// samples; owns its own server client and classifier link.
class CalibrationForm : public QWidget
{
    Q_OBJECT

public:
    enum CalibrationState {
        STATE_COUNTDOWN = 0,
        STATE_FLASHING = 1,
        STATE_MESSAGE = 2,
        STATE_TARGET = 3,
        STATE_ALERT = 4,
        STATE_WAIT_EPOCHS = 6,
        STATE_BEFORE_FLASHING = 7,
    };

    // The ids the result dialog's buttons send (its QML numbers them from 1001).
    enum ResultButton {
        ButtonRepeat = 1001,
        ButtonChat = 1002,
        ButtonExit = 1003,
    };

    // How long leaving the form may wait for the queued events and the upload.
    static constexpr int LeaveBudgetMs = 120000;

    // view: null shows the console's QML screens in the form's quick widget.
    CalibrationForm(CalibrationHost* host, QString classifierUrl, QWidget* parent = nullptr,
                    CalibrationView* view = nullptr);
    ~CalibrationForm() override;

    void retranslateUi();
    void SetViewFocus();

    void RegisterStimulus(QList<int> cells, int code);
    void CollectEpochs(const QVector<SampleRow>& rows);
    void ShowCalibrationResult();
    void RestartCalibration();

    // Read by the main window and the tests.
    int state() const { return m_State; }
    QString message() const { return m_Message; }
    bool resultShown() const { return m_ResultShown; }
    int restSecondsLeft() const { return m_RestSecondsLeft; }
    QString recordingFile() const { return m_RecordingFile; }
    QString stimulusLogFile() const { return m_StimulusLogFile; }
    int epochLength() const { return m_EpochLength; }
    int pendingEpochCount() const { return m_PendingEpochs.size(); }
    const CalibrationTargets& targets() const { return *m_Targets; }
    DataNetworkWorker* classifierLink() const { return m_Link; }
    WebService* serverClient() const { return m_WebService.get(); }
    QQuickWidget* quickWidget() const { return m_QuickWidget; }
    bool classifierAnswered() const { return m_ClassifierAnswered; }
    // Back, Close or Chat was chosen and what is queued is still on its way to the server.
    bool isDelivering() const { return m_Delivery.isRunning(); }
    // The server client's log-in is still under way; the calibration waits for it.
    bool isLoggingIn() const { return m_LoginPending; }
    int windowParam() const;

    bool eventFilter(QObject* watched, QEvent* event) override;

public slots:
    void onButtonClicked(int id);
    void onMainTimer();
    void onNewEegData(VEXO_EEG_DEVICES dev, VEXO_EEG_DATA_LIST lst);
    void OnUpdateBatteryState(int charge);
    void onClassificatorError();
    void onClassificatorSuccess();
    void WebServiceFoundTimer();
    void onTimerEeg();
    void onTimerShow();
    void onClassificatorAnswer();
    void onCalibrationEnd(int cl0, int cl1);
    void on_RespNameChanged(QString name);

protected:
    void showEvent(QShowEvent* event) override;

private slots:
    void on_pushButtonClose_clicked();

private:
    WorkScheme scheme() const;
    bool webEmulated() const;
    WebService* classifierHttp() const;
    void sendEvent(int code, const QList<WebServiceEventParam>& params = {});
    void logInfo(const char* format, ...);
    void logWarning(const char* format, ...);
    qint64 now() const;
    int elapsedSeconds() const;

    void setupUi();
    void connectServerClient();
    void loginToServer(const QString& classifierUrl);
    void onLoggedIn();
    // The server client's Shutdown on the thread pool, after the log-in under way and the
    // events held for it; nothing waits on the GUI thread.
    QFuture<void> shutdownAfterLogin(int budgetMs);
    void sendReset();
    void flashStep();
    void changeTarget();
    void fail(const char* logLine, const QString& message);
    void InitPieScreen();
    void InitChatScreen();
    void styleScreen();
    void connectRoot();

    void startRecording(const VEXO_EEG_DATA_LIST& lst);
    void startAlarm(const QList<int>& off);
    // The answer of a reconnection the watchdog started.
    void onReconnected(bool connected);
    void endAlarm();
    void deletePendingEpochs();
    VEXO_EEG_DATA_LIST emulatedBlock() const;
    // The form's last words: event 2, the stimulus log and the recording closed. Once, on
    // the way out or at the destruction; the form stops working from here on.
    void leave();
    // Back, Close and Chat: the form leaves, lets its server client deliver what is queued
    // (events, the upload) while the window goes on painting, then takes the way out.
    void leaveThen(std::function<void()> next);
    // Logs and shows whether the upload went.
    void reportDelivery();

    CalibrationHost* m_Host = nullptr;
    QVBoxLayout* m_Layout = nullptr;
    QQuickWidget* m_QuickWidget = nullptr;
    QPushButton* m_CloseButton = nullptr;
    std::unique_ptr<CalibrationView> m_View;
    QmlCalibrationView* m_QmlView = nullptr;
    std::unique_ptr<WebService> m_WebService;
    DataNetworkWorker* m_Link = nullptr;
    ContactsImageProvider* m_ImageProvider = nullptr;
    QMediaPlayer* m_AlarmPlayer = nullptr;
    QTimer m_ShowTimer;

    int m_State = STATE_COUNTDOWN;
    qint64 m_StateStart = 0;
    QString m_Message;
    bool m_ResultShown = false;
    FlashTimeline m_Flashes;
    int m_ReadyToFlash = 1;
    int m_RestEvery = 1;
    int m_TargetsUntilRest = 1;
    int m_RestSecondsLeft = 0;
    bool m_ClassifierAnswered = false;
    int m_ClassifierErrors = 0;
    int m_ClassifierErrorLimit = 50;
    bool m_ErrorLimitReached = false;
    int m_Cl0 = -1;
    int m_Cl1 = -1;
    bool m_DeviceConnected = true;
    int m_BatteryCharge = 0;
    bool m_Delivered = false;
    bool m_Left = false;
    bool m_UploadQueued = false;
    QFutureWatcher<void> m_Delivery;
    std::function<void()> m_AfterDelivery;
    ServerLogin* m_ServerLogin = nullptr;
    bool m_LoginPending = false;
    bool m_ServerReached = false;
    // Sent once the log-in has ended, so that they carry the logged-in user: the events and
    // the reset packet over HTTP that came meanwhile.
    QList<QPair<int, QList<WebServiceEventParam>>> m_HeldEvents;
    bool m_ResetHeld = false;

    std::unique_ptr<CalibrationTargets> m_Targets;

    SampleRowMapper m_Mapper;
    int m_EpochLength = 2000;
    SampleBuffer m_SampleBuffer;
    QList<StimulusEpoch*> m_PendingEpochs;
    bool m_NewRecording = true;
    EegClock m_RecordingClock;
    QString m_RecordingFile;
    QString m_StimulusLogFile;
    StimulusLog m_StimulusLog;
    int m_TicksWithoutData = 0;
    int m_ReconnectCountdown = 1000;
    // A reconnection is waiting for the device to open.
    bool m_Reconnecting = false;
    ElectrodeWatch m_ElectrodeWatch;
    ImpedanceRanges m_Impedance;
};

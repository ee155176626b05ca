#pragma once

#include "admin/console/ConsoleScreen.h"
#include "admin/console/ElectrodeNames.h"
#include "common/services/ServerRetry.h"

#include <QTimer>

#include <array>
#include <memory>

class QAction;
class QLabel;
class QMenu;
class QMenuBar;
class QPushButton;
class QQuickWidget;

// Screen 1 of the console: checks the server and the classifiers, connects the headset, then
// shows the electrodes' impedances and the battery on a head diagram once a second and lets
// the operator start the chat, the game or the calibration when the electrodes are good.
class StartWindow : public ConsoleScreen
{
    Q_OBJECT

public:
    // Below this impedance (kOhm) an electrode is good enough.
    static constexpr double MaxImpedance = 30.0;
    // EEG ticks without data before the headset counts as lost (3.5 s).
    static constexpr int SignalLossTicks = 350;
    // The battery has not reported a charge.
    static constexpr int BatteryUnknown = -1;

    explicit StartWindow(ConsoleHost& host, QWidget* parent = nullptr);
    ~StartWindow() override;

    void RestartStartupPing();
    void SetCalibrationResult(int result);
    bool RunStartupPing();
    void SetConnectionState(bool connected);

    // ConsoleScreen
    void retranslate() override;
    void onShown() override;
    void onTimerEeg() override { onTimerEegTick(); }
    void onEegData(VEXO_EEG_DEVICES device, const VEXO_EEG_DATA_LIST& samples) override
    {
        OnUpdateEegData(device, samples);
    }
    void onBatteryState(int charge) override { OnUpdateBatteryState(charge); }
    void onStartupCheckDone() override { RestartStartupPing(); }

    QString connectionInfo() const;
    bool isStartEnabled() const;
    bool isSettingsEnabled() const;
    QObject* diagramRoot() const;
    bool isAutoConnectPending() const { return m_AutoConnectTimer.isActive(); }
    bool isStartupPingPending() const { return m_StartupPingTimer.isActive(); }

public slots:
    void on_AutoConnectEegTimerTimer();
    void on_StartupPingTimerTimer();
    void onTimerEegTick();
    void OnUpdateEegData(VEXO_EEG_DEVICES device, VEXO_EEG_DATA_LIST eegData);
    void OnUpdateBatteryState(int charge);
    void on_action_Settings_triggered();
    void on_action_Exit_triggered();
    void on_pb_Start_clicked();
    void on_action_ShowUserGuide_triggered();

private:
    // Shows what the server check found and goes on to the headset when it passed.
    bool takeServerCheck(int code);
    void onServerCheckEnded(const ServerRetry::Outcome& outcome);
    void stopServerChecks();
    void setInfo(const QString& text);
    void evaluate();
    bool isReplaced(int electrode) const;
    void setElectrodeState(int electrode, const QVariant& resist);

    QMenuBar* m_MenuBar = nullptr;
    QMenu* m_Menu = nullptr;
    QAction* m_ActionSettings = nullptr;
    QAction* m_ActionShowUserGuide = nullptr;
    QAction* m_ActionExit = nullptr;
    QQuickWidget* m_EegInfo = nullptr;
    QLabel* m_ConnectionInfo = nullptr;
    QPushButton* m_Start = nullptr;

    QTimer m_AutoConnectTimer;
    QTimer m_StartupPingTimer;
    // The server checks run off the GUI thread, retried with growing pauses while they fail.
    std::unique_ptr<ServerRetry> m_ServerRetry;
    int m_BatteryCharge = BatteryUnknown;
    int m_CalibrationResult = 0;
    int m_SignalLossCounter = 0;
    // A connection attempt is on its way; the signal-loss watch and the timer wait for it.
    bool m_Connecting = false;
    int m_AutoConnectInterval = 3000;
    int m_StartupPingInterval = 3000;
};

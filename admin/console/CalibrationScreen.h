/*
 * Declares the screen that embeds the calibration form. It overrides ConsoleScreen's notifications
 * and implements CalibrationHost privately, so only the screen itself can hand itself out as a
 * host, as it does to the form it creates.
 */
#pragma once

#include "admin/console/CalibrationHost.h"
#include "admin/console/ConsoleScreen.h"

#include <QElapsedTimer>

class CalibrationForm;

// Screen 3 of the console: the calibration form inside the main window, with the window's
// ticks, samples and services passed on to it.
class CalibrationScreen : public ConsoleScreen, private CalibrationHost
{
    Q_OBJECT

public:
    explicit CalibrationScreen(ConsoleHost& host, QWidget* parent = nullptr);
    ~CalibrationScreen() override;

    CalibrationForm* form() const { return m_Form; }

    void retranslate() override;
    void onShown() override;
    void onTimerEeg() override;
    void onMainTimer(int lastTickMs) override;
    void onEegData(VEXO_EEG_DEVICES device, const VEXO_EEG_DATA_LIST& samples) override;
    void onBatteryState(int charge) override;

private:
    ProgramConfig& GetConfig() override;
    CLogger* GetLogger() override;
    VexoEegDevice* GetEegDevice() override;
    void ShowScreen(int screen) override;
    void StartChat() override;
    void ResetCalibrationResult() override;
    void SetCalibrationResult(int cl0, int cl1) override;
    void onCalibrationEnd(int cl0, int cl1) override;
    void ConnectEeg(QObject* context, std::function<void(bool connected)> done) override;
    void DisconnectEeg() override;
    // Milliseconds since the constructor started m_Clock; MainTickDueMs is converted onto this
    // same clock.
    qint64 MonotonicMs() override { return m_Clock.elapsed(); }
    qint64 MainTickDueMs() override;
    ElectrodeReplaces::Table ElectrodeReplaceTable() override;
    QString WorkDir() override;

    QElapsedTimer m_Clock;
    // Created in the constructor and deleted in the destructor, so it is non-null between them.
    CalibrationForm* m_Form = nullptr;
};

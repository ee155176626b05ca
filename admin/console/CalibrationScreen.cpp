/*
 * Hosts the calibration form on its screen and acts as the form's CalibrationHost. The window's
 * timers, samples and battery state go straight to the form, and most host calls are passed on to
 * the console host. The clocks and the work directory are answered here instead.
 */
#include "admin/console/CalibrationScreen.h"

#include "admin/console/CalibrationForm.h"
#include "admin/console/ConsoleHost.h"

#include <QDir>
#include <QVBoxLayout>

CalibrationScreen::CalibrationScreen(ConsoleHost& host, QWidget* parent)
    : ConsoleScreen(host, parent)
{
    // Started before the form is built, so MonotonicMs counts from this screen's construction.
    m_Clock.start();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The form receives this screen as its host and the console host's classifier URL.
    m_Form = new CalibrationForm(this, m_Host.CalibrationClassifierUrl(), this);
    layout->addWidget(m_Form);
}

// The form goes first: its last words still need the window's services.
CalibrationScreen::~CalibrationScreen()
{
    delete m_Form;
    m_Form = nullptr;
}

void CalibrationScreen::retranslate()
{
    m_Form->retranslateUi();
}

void CalibrationScreen::onShown()
{
    m_Form->SetViewFocus();
}

void CalibrationScreen::onTimerEeg()
{
    m_Form->onTimerEeg();
}

void CalibrationScreen::onMainTimer(int)
{
    m_Form->onMainTimer();
}

void CalibrationScreen::onEegData(VEXO_EEG_DEVICES device, const VEXO_EEG_DATA_LIST& samples)
{
    m_Form->onNewEegData(device, samples);
}

void CalibrationScreen::onBatteryState(int charge)
{
    m_Form->OnUpdateBatteryState(charge);
}

ProgramConfig& CalibrationScreen::GetConfig()
{
    return *m_Host.GetConfig();
}

CLogger* CalibrationScreen::GetLogger()
{
    return m_Host.GetLogger();
}

VexoEegDevice* CalibrationScreen::GetEegDevice()
{
    return m_Host.GetEegDevice();
}

void CalibrationScreen::ShowScreen(int screen)
{
    m_Host.ShowScreen(screen);
}

void CalibrationScreen::StartChat()
{
    m_Host.StartChat();
}

void CalibrationScreen::ResetCalibrationResult()
{
    m_Host.ResetCalibrationResult();
}

void CalibrationScreen::SetCalibrationResult(int cl0, int cl1)
{
    m_Host.SetCalibrationResult(cl0, cl1);
}

void CalibrationScreen::onCalibrationEnd(int cl0, int cl1)
{
    m_Host.onCalibrationEnd(cl0, cl1);
}

void CalibrationScreen::ConnectEeg(QObject* context, std::function<void(bool)> done)
{
    m_Host.ConnectEeg(context, std::move(done));
}

void CalibrationScreen::DisconnectEeg()
{
    m_Host.DisconnectEeg();
}

qint64 CalibrationScreen::MainTickDueMs()
{
    // Subtracts the reference time at which m_Clock started, the offset elapsed() measures from,
    // so a due time given on that reference clock lines up with MonotonicMs.
    return m_Host.MainTickDueMs() - m_Clock.msecsSinceReference();
}

ElectrodeReplaces::Table CalibrationScreen::ElectrodeReplaceTable()
{
    return m_Host.ElectrodeReplaceTable();
}

QString CalibrationScreen::WorkDir()
{
    // The recording folder goes under the process's current directory, not one the console host
    // supplies.
    return QDir::currentPath();
}

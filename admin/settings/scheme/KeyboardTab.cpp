/*
 * Edits the keyboard and calibration settings of the current work scheme. fillScheme copies a
 * scheme into the widgets, loadConfig adds the calibration keyboard choice, and updateColorScheme
 * refills only the scheme part. Both fills set loading, and each slot passes a user's change to
 * the owner's setter only when loading is clear.
 */
#include "admin/settings/scheme/KeyboardTab.h"

#include "admin/settings/SettingsWindow.h"
#include "ui_KeyboardTab.h"

KeyboardTab::KeyboardTab(QWidget* parent) : BaseTab(parent), ui(new Ui::KeyboardTab)
{
    ui->setupUi(this);
}

KeyboardTab::~KeyboardTab()
{
    delete ui;
}

// Times are kept in units of 10 ms and shown in ms.
void KeyboardTab::fillScheme(const WorkScheme& scheme)
{
    ui->spinBoxShowStimulTime->setValue(scheme.m_ShowStimulTime * 10);
    ui->spinBoxHideStimulTime->setValue(scheme.m_HideStimulTime * 10);
    ui->spinBoxCalibButtonsCheck->setValue(scheme.m_CalibButtonsCheck);
    ui->spinBoxCalibCirclesCount->setValue(scheme.m_CalibCirclesCount);
    ui->spinBoxCalibrationRelaxTime->setValue(scheme.m_CalibrationRelaxTime);

    // A type outside the known five leaves the buttons as they were.
    QRadioButton* const types[] = {ui->radioButtonStandartKeyb, ui->radioButtonThreeKeyb,
                                   ui->radioButtonSSVEP1, ui->radioButtonSSVEP2,
                                   ui->radioButtonNewChat};
    // The type indexes the array, so type 3 checks radioButtonSSVEP2 and type 4 checks
    // radioButtonNewChat.
    if (scheme.m_KeyboardType >= 0 && scheme.m_KeyboardType < 5)
        types[scheme.m_KeyboardType]->setChecked(true);

    // setChecked on the checkable group box emits toggled, and setValue emits valueChanged; the
    // loading guard keeps these signals from reaching the owner.
    ui->gb_UseCheckboardParadigm->setChecked(scheme.m_CheckboardParadigm != 0);
    ui->sb_CheckboardParadigmStimulusCount->setValue(scheme.m_CheckboardParadigmStimulusCount);
}

void KeyboardTab::loadConfig(ProgramConfig& conf)
{
    loading = true;
    const WorkScheme scheme = conf.CurrentScheme();
    fillScheme(scheme);
    // The calibration keyboard is read only here, so a scheme switch through updateColorScheme
    // leaves these two buttons as they were.
    if (scheme.m_CalibrationKeyboard != 0)
        ui->radioButtonPictureKeyb->setChecked(true);
    else
        ui->radioButtonBaseKeyb->setChecked(true);
    loading = false;
}

void KeyboardTab::updateColorScheme(WorkScheme schm, int)
{
    loading = true;
    fillScheme(schm);
    loading = false;
}

void KeyboardTab::retranslate()
{
    loading = true;
    ui->retranslateUi(this);
    loading = false;
}

// Each keyboard button calls its own setter with no argument. Qt emits clicked only for a user's
// click, not for setChecked in the fill.
void KeyboardTab::on_radioButtonStandartKeyb_clicked()
{
    if (!loading)
        owner->SetKeyboardStandard();
}

void KeyboardTab::on_radioButtonThreeKeyb_clicked()
{
    if (!loading)
        owner->SetKeyboardThree();
}

void KeyboardTab::on_radioButtonSSVEP1_clicked()
{
    if (!loading)
        owner->SetKeyboardSsvep1();
}

void KeyboardTab::on_radioButtonSSVEP2_clicked()
{
    if (!loading)
        owner->SetKeyboardSsvep2();
}

void KeyboardTab::on_spinBoxCalibButtonsCheck_valueChanged(int value)
{
    if (!loading)
        owner->SetCalibButtonsCheck(value);
}

void KeyboardTab::on_spinBoxCalibCirclesCount_valueChanged(int value)
{
    if (!loading)
        owner->SetCalibCirclesCount(value);
}

void KeyboardTab::on_radioButtonNewChat_clicked()
{
    if (!loading)
        owner->SetKeyboardNew();
}

void KeyboardTab::on_spinBoxCalibrationRelaxTime_valueChanged(int value)
{
    if (!loading)
        owner->SetCalibrationRelaxTime(value);
}

// Sent once editing ends, with the value as shown in ms, so a half-typed number is not stored.
void KeyboardTab::on_spinBoxHideStimulTime_editingFinished()
{
    if (!loading)
        owner->SetHideStimulTime(ui->spinBoxHideStimulTime->value());
}

void KeyboardTab::on_spinBoxShowStimulTime_editingFinished()
{
    if (!loading)
        owner->SetShowStimulTime(ui->spinBoxShowStimulTime->value());
}

void KeyboardTab::on_gb_UseCheckboardParadigm_toggled(bool checked)
{
    if (!loading)
        owner->SetCheckboardParadigm(checked);
}

void KeyboardTab::on_sb_CheckboardParadigmStimulusCount_valueChanged(int value)
{
    if (!loading)
        owner->SetCheckboardStimulusCount(value);
}

// The calibration keyboard is stored as 0 for the base keyboard and 1 for the picture one, which
// is how loadConfig reads it back.
void KeyboardTab::on_radioButtonBaseKeyb_clicked()
{
    if (!loading)
        owner->SetCalibrationKeyboard(0);
}

void KeyboardTab::on_radioButtonPictureKeyb_clicked()
{
    if (!loading)
        owner->SetCalibrationKeyboard(1);
}

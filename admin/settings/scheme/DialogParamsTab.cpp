/*
 * Shows the current scheme's dialog hide delay and dialog text colour, and forwards the operator's
 * changes to owner. Fills run with loading set, so setValue's valueChanged signal is not taken for
 * an edit; the colour button leaves the choice of colour to owner.
 */
#include "admin/settings/scheme/DialogParamsTab.h"

#include "admin/settings/SettingsWindow.h"
#include "admin/settings/scheme/ColorField.h"
#include "ui_DialogParamsTab.h"

DialogParamsTab::DialogParamsTab(QWidget* parent) : BaseTab(parent), ui(new Ui::DialogParamsTab)
{
    ui->setupUi(this);
}

DialogParamsTab::~DialogParamsTab()
{
    delete ui;
}

void DialogParamsTab::fillScheme(const WorkScheme& scheme)
{
    // Clamped to the spin box's range from the form.
    ui->spinBoxHideDialogDelay->setValue(scheme.m_HideDialogDelay);
    showSchemeColor(ui->lineEditTextColorInDialog, scheme.m_TextColorInDialog);
}

void DialogParamsTab::loadConfig(ProgramConfig& conf)
{
    loading = true;
    fillScheme(conf.CurrentScheme());
    loading = false;
}

void DialogParamsTab::updateColorScheme(WorkScheme schm, int)
{
    loading = true;
    fillScheme(schm);
    loading = false;
}

void DialogParamsTab::retranslate()
{
    loading = true;
    ui->retranslateUi(this);
    loading = false;
}

void DialogParamsTab::on_spinBoxHideDialogDelay_valueChanged(int value)
{
    if (!loading)
        owner->SetHideDialogDelay(value);
}

void DialogParamsTab::on_pushButtonTextColorInDialog_clicked()
{
    if (!loading)
        owner->SetTextColorInDialog();
}

/*
 * Shows the current scheme's flash-picture settings (picture path, whether it is used, margins,
 * overlay colour and opacity) and forwards the operator's edits to owner. As on the other scheme
 * pages, the fills run with loading set so their own change signals are not sent back as edits;
 * choosing the picture and the overlay colour is left to owner.
 */
#include "admin/settings/scheme/FlashPicTab.h"

#include "admin/settings/SettingsWindow.h"
#include "admin/settings/scheme/ColorField.h"
#include "ui_FlashPicTab.h"

FlashPicTab::FlashPicTab(QWidget* parent) : BaseTab(parent), ui(new Ui::FlashPicTab)
{
    ui->setupUi(this);
}

FlashPicTab::~FlashPicTab()
{
    delete ui;
}

void FlashPicTab::fillScheme(const WorkScheme& scheme)
{
    ui->lineEditStimulPicture->setText(scheme.m_StimulPicture);
    // Any positive stored value shows as checked.
    ui->checkBoxUseFlashPicture->setChecked(scheme.m_UseFlashPicture > 0);
    ui->spinBoxFlashPictureMargins->setValue(scheme.m_FlashPictureMargins);
    showSchemeColor(ui->lineEditColorOverlayFlashPicture, scheme.m_ColorOverlayFlashPicture);
    ui->spinBoxFlashPictureOverlayOpacity->setValue(scheme.m_FlashPictureOverlayOpacity);
}

void FlashPicTab::loadConfig(ProgramConfig& conf)
{
    loading = true;
    fillScheme(conf.CurrentScheme());
    loading = false;
}

void FlashPicTab::updateColorScheme(WorkScheme schm, int)
{
    loading = true;
    fillScheme(schm);
    loading = false;
}

void FlashPicTab::retranslate()
{
    loading = true;
    ui->retranslateUi(this);
    loading = false;
}

void FlashPicTab::on_checkBoxUseFlashPicture_stateChanged(int state)
{
    // state is the raw Qt::CheckState, so checking passes 2 (Qt::Checked), not 1.
    if (!loading)
        owner->SetUseFlashPicture(state);
}

void FlashPicTab::on_pushButtonStimulPicture_clicked()
{
    if (!loading)
        owner->SelectStimulPicture();
}

void FlashPicTab::on_spinBoxFlashPictureMargins_valueChanged(int value)
{
    if (!loading)
        owner->SetFlashPictureMargins(value);
}

void FlashPicTab::on_spinBoxFlashPictureOverlayOpacity_valueChanged(int value)
{
    if (!loading)
        owner->SetFlashPictureOverlayOpacity(value);
}

void FlashPicTab::on_pushButtonColorOverlayFlashPicture_clicked()
{
    if (!loading)
        owner->SetColorOverlayFlashPicture();
}

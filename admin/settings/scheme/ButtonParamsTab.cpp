/*
 * Shows the current scheme's cell drawing values and forwards each edit to owner. loadConfig,
 * updateColorScheme and retranslate set loading while they write the widgets, so the valueChanged
 * signals that setValue raises are not sent back to owner as edits. Each colour button hands the
 * choice of colour to owner; the tab itself only displays colours.
 */
#include "admin/settings/scheme/ButtonParamsTab.h"

#include "admin/settings/SettingsWindow.h"
#include "admin/settings/scheme/ColorField.h"
#include "ui_ButtonParamsTab.h"

ButtonParamsTab::ButtonParamsTab(QWidget* parent) : BaseTab(parent), ui(new Ui::ButtonParamsTab)
{
    // The form's setupUi also connects the on_<object>_<signal> slots by name, so renaming a form
    // widget detaches its slot.
    ui->setupUi(this);
}

ButtonParamsTab::~ButtonParamsTab()
{
    // ui is owned by the tab, created in the constructor.
    delete ui;
}

void ButtonParamsTab::fillScheme(const WorkScheme& s)
{
    // QSpinBox::setValue clamps to the range set in the form, so a stored size outside it shows
    // clamped; owner is not told, since every caller sets loading.
    ui->spinBoxTextSzInCell->setValue(s.m_TextSzInCell);
    ui->spinBoxCellBorderWidth->setValue(s.m_CellBorderWidth);
    // The ten colours appear as opaque rgb() text through showSchemeColor.
    showSchemeColor(ui->lineEditCellBorderColor, s.m_CellBorderColor);
    showSchemeColor(ui->lineEditCellBorderColorDisable, s.m_CellBorderColorDisable);
    showSchemeColor(ui->lineEditCellBorderColorFlash, s.m_CellBorderColorFlash);
    showSchemeColor(ui->lineEditSingColorAtNorma, s.m_SignColorAtNormal);
    showSchemeColor(ui->lineEditSingColorAtFlash, s.m_SignColorAtFlash);
    showSchemeColor(ui->lineEditSingColorAtDisable, s.m_SignColorAtDisable);
    showSchemeColor(ui->lineEditCellColorAtNormal, s.m_CellColorAtNormal);
    showSchemeColor(ui->lineEditCellColorAtFlash, s.m_CellColorAtFlash);
    showSchemeColor(ui->lineEditCellColorAtDisable, s.m_CellColorAtDisable);
    ui->spinBoxTextSzInCellFast->setValue(s.m_TextSzInCellFast);
    showSchemeColor(ui->lineEditCellShowBorderColor, s.m_CellShowBorderColor);
    ui->spinBoxCellShowBorderWidth->setValue(s.m_CellShowBorderWidth);
}

void ButtonParamsTab::loadConfig(ProgramConfig& conf)
{
    loading = true;
    fillScheme(conf.CurrentScheme());
    loading = false;
}

void ButtonParamsTab::updateColorScheme(WorkScheme schm, int)
{
    // The scheme number is ignored; only the values are shown.
    loading = true;
    fillScheme(schm);
    loading = false;
}

void ButtonParamsTab::retranslate()
{
    loading = true;
    // retranslateUi rewrites the form's texts; loading keeps any change signal it raises from
    // reaching owner.
    ui->retranslateUi(this);
    loading = false;
}

void ButtonParamsTab::on_pushButtonSingColorAtNorma_clicked()
{
    if (!loading)
        owner->SetCellTextColorNormal();
}

void ButtonParamsTab::on_pushButtonSingColorAtFlash_clicked()
{
    if (!loading)
        owner->SetCellTextColorFlash();
}

void ButtonParamsTab::on_pushButtonSingColorAtDisable_clicked()
{
    if (!loading)
        owner->SetCellTextColorDisabled();
}

void ButtonParamsTab::on_pushButtonCellColorAtNormal_clicked()
{
    if (!loading)
        owner->SetCellColorAtNormal();
}

void ButtonParamsTab::on_pushButtonCellColorAtFlash_clicked()
{
    if (!loading)
        owner->SetCellColorAtFlash();
}

void ButtonParamsTab::on_pushButtonCellColorAtDisable_clicked()
{
    if (!loading)
        owner->SetCellColorAtDisable();
}

// The spin box's new value is passed on unchanged.
void ButtonParamsTab::on_spinBoxTextSzInCell_valueChanged(int value)
{
    if (!loading)
        owner->SetTextSizeInCell(value);
}

void ButtonParamsTab::on_spinBoxTextSzInCellFast_valueChanged(int value)
{
    if (!loading)
        owner->SetTextSizeInCellFast(value);
}

void ButtonParamsTab::on_spinBoxCellBorderWidth_valueChanged(int value)
{
    if (!loading)
        owner->SetCellBorderWidth(value);
}

void ButtonParamsTab::on_pushButtonCellBorderColor_clicked()
{
    if (!loading)
        owner->SetCellBorderColor();
}

void ButtonParamsTab::on_pushButtonCellBorderColorFlash_clicked()
{
    if (!loading)
        owner->SetCellBorderColorFlash();
}

void ButtonParamsTab::on_pushButtonCellBorderColorDisabel_clicked()
{
    if (!loading)
        owner->SetCellBorderColorDisabled();
}

void ButtonParamsTab::on_pushButtonCellShowBorderColor_clicked()
{
    if (!loading)
        owner->SetCellShowBorderColor();
}

void ButtonParamsTab::on_spinBoxCellShowBorderWidth_valueChanged(int value)
{
    if (!loading)
        owner->SetCellShowBorderWidth(value);
}

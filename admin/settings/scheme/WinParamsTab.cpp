/*
 * Shows the scheme's window colours in line edits and passes each colour button's click to the
 * owner. The fills run with loading set, and each click handler does nothing while it is set.
 */
#include "admin/settings/scheme/WinParamsTab.h"

#include "admin/settings/SettingsWindow.h"
#include "admin/settings/scheme/ColorField.h"
#include "ui_WinParamsTab.h"

WinParamsTab::WinParamsTab(QWidget* parent) : BaseTab(parent), ui(new Ui::WinParamsTab)
{
    ui->setupUi(this);
    // The text-to-delete colour stays filled but cannot be edited here.
    ui->groupBoxColorTextInDelelete->hide();
    ui->pushButtonTextToDelColorInChatWindow->hide();
    ui->lineEditTextToDelColorInChatWindow->hide();
}

WinParamsTab::~WinParamsTab()
{
    delete ui;
}

void WinParamsTab::fillScheme(const WorkScheme& scheme)
{
    showSchemeColor(ui->lineEditBackgroundColorMainWindow, scheme.m_BackgroundColorMainWindow);
    showSchemeColor(ui->lineEditBackgroundColorChatWindow, scheme.m_BackgroundColorChatWindow);
    showSchemeColor(ui->lineEditTextColorInChatWindow, scheme.m_TextColorInChatWindow);
    showSchemeColor(ui->lineEditTextToDelColorInChatWindow, scheme.m_TextToDelColorInChatWindow);
    showSchemeColor(ui->lineEditColorChatWindowBorder, scheme.m_ColorChatWindowBorder);
}

void WinParamsTab::loadConfig(ProgramConfig& conf)
{
    loading = true;
    fillScheme(conf.CurrentScheme());
    loading = false;
}

// Unlike loadConfig, this reads the scheme it is given rather than the configuration's current
// one.
void WinParamsTab::updateColorScheme(WorkScheme schm, int)
{
    loading = true;
    fillScheme(schm);
    loading = false;
}

// The guard keeps any signal raised while the texts are rewritten from reaching the owner.
void WinParamsTab::retranslate()
{
    loading = true;
    ui->retranslateUi(this);
    loading = false;
}

// The click passes no colour to the owner's setter.
void WinParamsTab::on_pushButtonBackgroundColorMainWindow_clicked()
{
    if (!loading)
        owner->SetBackgroundColorMainWindow();
}

void WinParamsTab::on_pushButtonBackgroundColorChatWindow_clicked()
{
    if (!loading)
        owner->SetBackgroundColorChatWindow();
}

void WinParamsTab::on_pushButtonTextColorInChatWindow_clicked()
{
    if (!loading)
        owner->SetTextColorInChatWindow();
}

void WinParamsTab::on_pushButtonColorChatWindowBorder_clicked()
{
    if (!loading)
        owner->SetColorChatWindowBorder();
}

// The constructor hides this button, so a user cannot reach this handler while it stays hidden.
void WinParamsTab::on_pushButtonTextToDelColorInChatWindow_clicked()
{
    if (!loading)
        owner->SetTextToDelColorInChatWindow();
}

/*
 * Keeps one radio button per language in step with the configuration's language index and forwards
 * the operator's clicks to the settings window. loadConfig and retranslate run under a TabLoading
 * guard on `loading`. Each click handler passes its fixed index to choose. choose forwards the
 * index to owner->SetLanguage only outside loading and only when an owner is set.
 */
#include "admin/settings/LanguadgeTab.h"

#include "admin/settings/SettingsWindow.h"
#include "ui_LanguadgeTab.h"

LanguadgeTab::LanguadgeTab(QWidget* parent)
    : BaseTab(parent)
    , m_Ui(std::make_unique<Ui::LanguadgeTab>())
{
    m_Ui->setupUi(this);
}

LanguadgeTab::~LanguadgeTab() = default;

void LanguadgeTab::retranslate()
{
    TabLoading guard(loading);
    m_Ui->retranslateUi(this);
}

void LanguadgeTab::loadConfig(ProgramConfig& conf)
{
    TabLoading guard(loading);
    // In the order of the language values; another value leaves the choice shown as it was.
    QRadioButton* const buttons[] = {m_Ui->radioButtonRussian, m_Ui->radioButtonEnglish, m_Ui->radioButtonTurk,
                                     m_Ui->radioButtonKazak,   m_Ui->radioButtonDeutch,  m_Ui->radioButtonFranch};
    // The int cast keeps the comparison signed, so a negative index fails here instead of
    // wrapping; for example, 4 checks the Deutch button.
    if (conf.m_Language >= 0 && conf.m_Language < int(std::size(buttons)))
        buttons[conf.m_Language]->setChecked(true);
}

void LanguadgeTab::choose(int language)
{
    // SetLanguage returns at once when the index equals the working one, so clicking the button
    // already checked retranslates nothing.
    if (!loading && owner)
        owner->SetLanguage(language);
}

void LanguadgeTab::on_radioButtonRussian_clicked()
{
    choose(0);
}

void LanguadgeTab::on_radioButtonEnglish_clicked()
{
    choose(1);
}

void LanguadgeTab::on_radioButtonTurk_clicked()
{
    choose(2);
}

void LanguadgeTab::on_radioButtonKazak_clicked()
{
    choose(3);
}

void LanguadgeTab::on_radioButtonDeutch_clicked()
{
    choose(4);
}

void LanguadgeTab::on_radioButtonFranch_clicked()
{
    choose(5);
}

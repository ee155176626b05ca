/*
 * Binds the four debugging check boxes to the configuration: loadConfig shows each value under the
 * loading flag, and each box's change goes to its own setter on the owner.
 */
#include "admin/settings/DebugTab.h"

#include "admin/settings/SettingsWindow.h"
#include "ui_DebugTab.h"

DebugTab::DebugTab(QWidget* parent)
    : BaseTab(parent)
    , m_Ui(std::make_unique<Ui::DebugTab>())
{
    m_Ui->setupUi(this);
}

DebugTab::~DebugTab() = default;

void DebugTab::retranslate()
{
    TabLoading guard(loading);
    m_Ui->retranslateUi(this);
}

void DebugTab::loadConfig(ProgramConfig& conf)
{
    TabLoading guard(loading);
    // A value above 0 checks the box; 0 or a negative value leaves it unchecked.
    const auto show = [](QCheckBox* box, int value) { box->setCheckState(value > 0 ? Qt::Checked : Qt::Unchecked); };
    show(m_Ui->checkBoxEegEmulator, conf.m_EegEmulator);
    show(m_Ui->checkBoxWebEmulator, conf.m_WebEmulator);
    show(m_Ui->checkBoxClassificationEmulator, conf.m_ClassificationEmulator);
    show(m_Ui->checkBoxNoDetecElectrodeLoosing, conf.m_IgnoreElectrodeLoss);
}

void DebugTab::on_checkBoxEegEmulator_stateChanged(int state)
{
    // Only user clicks are forwarded; state is the Qt check state, 2 when checked and 0 when not.
    if (!loading && owner)
        owner->SetEegEmulation(state);
}

void DebugTab::on_checkBoxWebEmulator_stateChanged(int state)
{
    if (!loading && owner)
        owner->SetWebEmulation(state);
}

void DebugTab::on_checkBoxClassificationEmulator_stateChanged(int state)
{
    if (!loading && owner)
        owner->SetClassificatorEmulation(state);
}

void DebugTab::on_checkBoxNoDetecElectrodeLoosing_stateChanged(int state)
{
    if (!loading && owner)
        owner->SetIgnoreElectrodeDetach(state);
}

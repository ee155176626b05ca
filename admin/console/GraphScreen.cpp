/*
 * Wraps the live EEG graph form in a margin-free layout and forwards translations and every EEG
 * batch to it.
 */
#include "admin/console/GraphScreen.h"

#include "GraphForm.h"
#include "admin/console/ConsoleHost.h"
#include "common/config/ProgramConfig.h"

#include <QVBoxLayout>

GraphScreen::GraphScreen(ConsoleHost& host, QWidget* parent)
    : ConsoleScreen(host, parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_Form = new GraphForm(host.GetConfig()->m_EegDeviceType, this);
    layout->addWidget(m_Form);
    // The form cannot switch screens itself, so its requests go through the host's delayed
    // ShowScreen.
    connect(m_Form, &GraphForm::screenRequested, this, [this](int id) { m_Host.ShowScreen(id); });
}

void GraphScreen::retranslate()
{
    m_Form->retranslate();
}

void GraphScreen::onEegData(VEXO_EEG_DEVICES device, const VEXO_EEG_DATA_LIST& samples)
{
    m_Form->onNewEegData(device, samples);
}

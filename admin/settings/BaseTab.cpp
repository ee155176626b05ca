/*
 * A configuration change goes to the virtual loadConfig; the base loadConfig and the colour-scheme
 * slot ignore their input.
 */
#include "admin/settings/BaseTab.h"

BaseTab::BaseTab(QWidget* parent)
    : QWidget(parent)
{
}

void BaseTab::configChanged(ProgramConfig& conf)
{
    loadConfig(conf);
}

void BaseTab::updateColorScheme(WorkScheme schm, int schmNum)
{
    Q_UNUSED(schm);
    Q_UNUSED(schmNum);
}

void BaseTab::loadConfig(ProgramConfig& conf)
{
    Q_UNUSED(conf);
}

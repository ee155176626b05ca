/*
 * Builds the main, EEG, language, debug and classifier pages, each a new tab without a parent
 * returned as its BaseTab. The caller becomes its owner.
 */
#include "admin/settings/SettingsPages.h"

#include "admin/settings/ClassificatorTab.h"
#include "admin/settings/DebugTab.h"
#include "admin/settings/EegTab.h"
#include "admin/settings/LanguadgeTab.h"
#include "admin/settings/MainTab.h"

BaseTab* SettingsPages::makeMainTab()
{
    return new MainTab();
}

BaseTab* SettingsPages::makeEegTab()
{
    return new EegTab();
}

BaseTab* SettingsPages::makeLanguadgeTab()
{
    return new LanguadgeTab();
}

BaseTab* SettingsPages::makeDebugTab()
{
    return new DebugTab();
}

BaseTab* SettingsPages::makeClassificatorTab()
{
    return new ClassificatorTab();
}

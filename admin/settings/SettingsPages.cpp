#include "admin/settings/SettingsPages.h"

BaseTab* SettingsPages::makeMainTab()
{
    return new PlaceholderTab();
}

BaseTab* SettingsPages::makeEegTab()
{
    return new PlaceholderTab();
}

BaseTab* SettingsPages::makeLanguadgeTab()
{
    return new PlaceholderTab();
}

BaseTab* SettingsPages::makeDebugTab()
{
    return new PlaceholderTab();
}

BaseTab* SettingsPages::makeClassificatorTab()
{
    return new PlaceholderTab();
}

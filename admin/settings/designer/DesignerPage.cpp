#include "admin/settings/SettingsPages.h"

SettingsDesignerPage* SettingsPages::makeCustomScreenDesignerTab()
{
    return new SettingsDesignerPage(); // page 12: CustomScreenDesignerTab
}

/*
 * Supplies SettingsPages' custom-screen designer page as a freshly created
 * CustomScreenDesignerTab.
 */
#include "admin/settings/SettingsPages.h"
#include "admin/settings/designer/CustomScreenDesignerTab.h"

SettingsDesignerPage* SettingsPages::makeCustomScreenDesignerTab()
{
    return new CustomScreenDesignerTab(); // page 12: CustomScreenDesignerTab
}

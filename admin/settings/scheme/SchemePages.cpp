#include "admin/settings/SettingsPages.h"

// The six tabs that edit the current work scheme; each line makes one page.

BaseTab* SettingsPages::makeKeyboardTab()
{
    return new PlaceholderTab(); // page 4: KeyboardTab
}

BaseTab* SettingsPages::makeWinParamsTab()
{
    return new PlaceholderTab(); // page 5: WinParamsTab
}

BaseTab* SettingsPages::makeButtonParamsTab()
{
    return new PlaceholderTab(); // page 6: ButtonParamsTab
}

BaseTab* SettingsPages::makeDialogParamsTab()
{
    return new PlaceholderTab(); // page 7: DialogParamsTab
}

BaseTab* SettingsPages::makeFlashPicTab()
{
    return new PlaceholderTab(); // page 8: FlashPicTab
}

BaseTab* SettingsPages::makeGameConfigurationTab()
{
    return new PlaceholderTab(); // page 11: GameConfigurationTab
}

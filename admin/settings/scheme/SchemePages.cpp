#include "admin/settings/SettingsPages.h"
#include "admin/settings/scheme/ButtonParamsTab.h"
#include "admin/settings/scheme/DialogParamsTab.h"
#include "admin/settings/scheme/FlashPicTab.h"
#include "admin/settings/scheme/GameConfigurationTab.h"
#include "admin/settings/scheme/KeyboardTab.h"
#include "admin/settings/scheme/WinParamsTab.h"

// The six tabs that edit the current work scheme; each line makes one page.

BaseTab* SettingsPages::makeKeyboardTab()
{
    return new KeyboardTab(); // page 4
}

BaseTab* SettingsPages::makeWinParamsTab()
{
    return new WinParamsTab(); // page 5
}

BaseTab* SettingsPages::makeButtonParamsTab()
{
    return new ButtonParamsTab(); // page 6
}

BaseTab* SettingsPages::makeDialogParamsTab()
{
    return new DialogParamsTab(); // page 7
}

BaseTab* SettingsPages::makeFlashPicTab()
{
    return new FlashPicTab(); // page 8
}

BaseTab* SettingsPages::makeGameConfigurationTab()
{
    return new GameConfigurationTab(); // page 11
}

// What the main window asks of the settings screen while it is shown.

#include "admin/console/MainWindow.h"
#include "admin/settings/SettingsWindow.h"

SettingsWindow* MainWindow::settingsScreen() const
{
    return m_CurrentScreenId == ConsoleScreens::Settings ? qobject_cast<SettingsWindow*>(m_Screen) : nullptr;
}

void MainWindow::SettingsEegActions(bool enabled)
{
    SettingsWindow* settings = settingsScreen();
    if (!settings)
        return;
    if (enabled)
        settings->EnableEegActions();
    else
        settings->DisableEegActions();
}

bool MainWindow::ConfirmSettingsSaved()
{
    SettingsWindow* settings = settingsScreen();
    return settings ? settings->ConfirmSaveBeforeAction() : false;
}

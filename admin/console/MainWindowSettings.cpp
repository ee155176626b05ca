// What the main window asks of the settings screen while it is shown, and what it does for it.

#include "admin/console/MainWindow.h"
#include "admin/settings/SettingsWindow.h"

// Null unless the settings screen is current and m_Screen really is a SettingsWindow; callers then
// do nothing.
SettingsWindow* MainWindow::settingsScreen() const
{
    return m_CurrentScreenId == ConsoleScreens::Settings ? qobject_cast<SettingsWindow*>(m_Screen) : nullptr;
}

// An EEG connect or disconnect reaches the settings screen only while that screen is shown.
// Otherwise the change is dropped.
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

// Each host screen maps to the console screen of the same name. A value outside the four cases
// shows nothing.
void MainWindow::ShowScreen(SettingsHost::Screen screen)
{
    switch (screen) {
    case SettingsHost::Screen::Start:
        ShowScreen(ConsoleScreens::Start);
        break;
    case SettingsHost::Screen::Calibration:
        ShowScreen(ConsoleScreens::Calibration);
        break;
    case SettingsHost::Screen::Graph:
        ShowScreen(ConsoleScreens::Graph);
        break;
    case SettingsHost::Screen::Preview:
        ShowScreen(ConsoleScreens::Preview);
        break;
    }
}

void MainWindow::SetElectrodeReplaceTable(const ElectrodeReplaces::Table& table)
{
    m_Replaces.setTable(table);
}

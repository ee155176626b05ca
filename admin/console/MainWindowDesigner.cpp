/*
 * Tells whether the settings screen is shown with its designer tab current.
 */
#include "admin/console/MainWindow.h"

#include "admin/settings/SettingsWindow.h"

bool MainWindow::IsDesignerTabShown() const
{
    const SettingsWindow* settings = settingsScreen();
    return settings && settings->IsDesignerTabCurrent();
}

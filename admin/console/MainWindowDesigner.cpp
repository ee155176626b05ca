#include "admin/console/MainWindow.h"

#include "admin/settings/SettingsWindow.h"

bool MainWindow::IsDesignerTabShown() const
{
    const auto* settings = m_CurrentScreenId == ConsoleScreens::Settings ? qobject_cast<SettingsWindow*>(m_Screen)
                                                                          : nullptr;
    return settings && settings->IsDesignerTabCurrent();
}

/*
 * Builds the table that maps each console screen id to a factory creating that screen for a host.
 * MainWindow starts from this table and lets its setup add or replace entries by id.
 */
#include "admin/console/ConsoleScreens.h"

#include "admin/console/CalibrationScreen.h"
#include "admin/console/GraphScreen.h"
#include "admin/console/MainWindow.h"
#include "admin/console/PresentationForm.h"
#include "admin/console/StartWindow.h"
#include "admin/settings/SettingsWindow.h"

QMap<int, ConsoleScreenFactory> consoleScreenFactories()
{
    QMap<int, ConsoleScreenFactory> factories;
    factories.insert(ConsoleScreens::Start, [](ConsoleHost& host) { return new StartWindow(host); });
    factories.insert(ConsoleScreens::Settings, [](ConsoleHost& host) -> ConsoleScreenBase* {
        // The settings window needs the wider SettingsHost interface; a host without it gets a
        // null screen, which SwitchScreen logs and leaves blank.
        auto* settings = dynamic_cast<SettingsHost*>(&host);
        return settings ? new SettingsWindow(*settings, *settings->GetConfig()) : nullptr;
    });
    factories.insert(ConsoleScreens::Calibration, [](ConsoleHost& host) { return new CalibrationScreen(host); });
    factories.insert(ConsoleScreens::Graph, [](ConsoleHost& host) { return new GraphScreen(host); });
    factories.insert(ConsoleScreens::Preview, [](ConsoleHost& host) { return new PresentationForm(host); });
    return factories;
}

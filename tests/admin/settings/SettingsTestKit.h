#pragma once

// The settings screen of the console's real main window, driven by object names, with the
// dialogs answered by the test. One test file per program includes this header.

#include "ScriptedDialogs.h"
#include "admin/ConsoleTestKit.h"
#include "admin/settings/SettingsWindow.h"
#include "support/TempWorkDir.h"

#include <QTabWidget>
#include <QtTest>

#include <memory>

namespace SettingsTestKit {

using namespace ConsoleTestKit;

// A main window on config.cfg written from `config`, showing the settings screen.
class SettingsFixture
{
public:
    explicit SettingsFixture(const ProgramConfig& config, bool debugTab = false)
    {
        if (!writeConfig(config))
            return;
        ConsoleSetup setup;
        setup.arguments = QStringList{QStringLiteral("SennovaraAdmin")};
        if (debugTab)
            setup.arguments << QStringLiteral("-debugtab");
        setup.wlan = new FixedWlanReport(QString());
        setup.exit = [this](int code) { m_ExitCodes << code; };
        m_Window = std::make_unique<MainWindow>(setup);
        m_Window->SwitchScreen(ConsoleScreens::Settings);
    }

    MainWindow& window() { return *m_Window; }
    SettingsWindow* settings() const { return m_Window ? qobject_cast<SettingsWindow*>(m_Window->currentScreen()) : nullptr; }
    template <typename T>
    T* find(const char* name) const
    {
        SettingsWindow* s = settings();
        return s ? s->findChild<T*>(QLatin1String(name)) : nullptr;
    }
    QTabWidget* tabs() const { return find<QTabWidget>("tabWidget"); }
    // The object names of the pages shown, in order.
    QStringList pageNames() const
    {
        QStringList names;
        if (QTabWidget* t = tabs()) {
            for (int i = 0; i < t->count(); ++i)
                names << t->widget(i)->objectName();
        }
        return names;
    }
    const QList<int>& exitCodes() const { return m_ExitCodes; }

private:
    std::unique_ptr<MainWindow> m_Window;
    QList<int> m_ExitCodes;
};

} // namespace SettingsTestKit

#pragma once

// The settings screen of the console's real main window, driven by object names, with the
// dialogs answered by the test. One test file per program includes this header.

#include "ScriptedDialogs.h"
#include "admin/ConsoleTestKit.h"
#include "admin/console/ProcessLauncher.h"
#include "admin/settings/SettingsWindow.h"
#include "support/TempWorkDir.h"

#include <QTabWidget>
#include <QtWidgets>
#include <QtTest>

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <memory>

namespace SettingsTestKit {

using namespace ConsoleTestKit;

// A screen of the console that the settings lead to, standing in for the real one.
class StandInScreen : public ConsoleScreen
{
public:
    using ConsoleScreen::ConsoleScreen;
};

// While it lives, this thread obeys file permissions even when the tests run as root (which
// otherwise writes into read-only folders): the capability that overrides them is switched off
// in the thread's effective set and back on at the end.
class ObeyFilePermissions
{
public:
    ObeyFilePermissions()
    {
        if (syscall(SYS_capget, &m_Header, m_Saved) != 0)
            return;
        __user_cap_data_struct reduced[2] = {m_Saved[0], m_Saved[1]};
        reduced[0].effective &= ~(1u << CAP_DAC_OVERRIDE);
        m_Changed = syscall(SYS_capset, &m_Header, reduced) == 0;
    }
    ~ObeyFilePermissions()
    {
        if (m_Changed)
            syscall(SYS_capset, &m_Header, m_Saved);
    }
    ObeyFilePermissions(const ObeyFilePermissions&) = delete;
    ObeyFilePermissions& operator=(const ObeyFilePermissions&) = delete;

private:
    __user_cap_header_struct m_Header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct m_Saved[2]{};
    bool m_Changed = false;
};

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
        for (int id : {ConsoleScreens::Start, ConsoleScreens::Calibration, ConsoleScreens::Graph, ConsoleScreens::Preview})
            setup.screens.insert(id, [](ConsoleHost& host) { return new StandInScreen(host); });
        setup.launcher = m_Launcher = new RecordingLauncher();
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
    // The programs the console started, by file name.
    QStringList launched() const { return m_Launcher ? m_Launcher->programs : QStringList(); }

private:
    // Records what the console starts instead of starting it.
    class RecordingLauncher : public ProcessLauncher
    {
    public:
        bool startDetached(const QString& program, const QStringList& arguments, const QString& workingDirectory) override
        {
            Q_UNUSED(arguments);
            Q_UNUSED(workingDirectory);
            programs << QFileInfo(program).fileName();
            return true;
        }
        QStringList programs;
    };

    RecordingLauncher* m_Launcher = nullptr;
    std::unique_ptr<MainWindow> m_Window;
    QList<int> m_ExitCodes;
};

} // namespace SettingsTestKit

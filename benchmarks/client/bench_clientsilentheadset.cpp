// The chat client's real main window on a network headset that does not answer, for a while (60 s
// by default, or argv[1]): how late a 10 ms timer on the GUI thread fires while the client
// connects the headset, meets its silence and tries again, and how many opens it made. argv[2]:
// "mute" (the headset accepts the connection and never sends, the default) or "unreachable"
// (the connection never completes). The server is emulated, so the window goes straight to the
// headset.
// On a display (e.g. xvfb-run -s "-screen 0 1920x1080x24") the window is shown and drawn.
#include "../GuiTimerLateness.h"
#include "client/MainWindow.h"
#include "common/eeg/EegDeviceTypes.h"
#include "resources/client/ClientResources.h"
#include "support/TempWorkDir.h"
#include "support/UnansweringHeadset.h"
#include "support/client/MainWindowFixture.h"

#include <QApplication>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv)
{
    GuiTimerLateness::chooseRenderer();
    QApplication app(argc, argv);
    ClientResources::load();
    const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 60;
    const bool unreachable = argc > 2 && std::strcmp(argv[2], "unreachable") == 0;
    TempWorkDir dir;
    UnansweringHeadset headset(unreachable ? UnansweringHeadset::Kind::Unreachable : UnansweringHeadset::Kind::Mute);
    if (!headset.started()) {
        std::fprintf(stderr, "no loopback port for the headset\n");
        return 1;
    }
    ProgramConfig config = MainWindowFixture::baseConfig();
    config.m_WebEmulator = 1;
    config.m_EegDeviceType = EegDeviceType::Tarn;
    config.m_EegAddress = QStringLiteral("127.0.0.1");
    if (!MainWindowFixture::writeConfig(config)) {
        std::fprintf(stderr, "config.cfg not written\n");
        return 1;
    }
    // Made once the timer runs, so that its start-up is timed too, apart; -debugtab keeps the
    // server's emulation.
    MainWindowFixture::Window w;
    QTimer::singleShot(0, [&w] {
        w = MainWindowFixture::makeWindow({"-debugtab"});
        w.window->show();
    });
    // The window's first showing (fonts, the first full-screen scenes, the display's round trips)
    // costs the same whatever the device does: it gets a figure of its own, as the silent-server
    // benchmarks give it. The first open starts within it and goes on into the timed run.
    if (GuiTimerLateness::runAndReport("chat client, the window's first showing", 2, "(start-up)") != 0)
        return 1;
    const int result = GuiTimerLateness::runAndReport(
        "chat client", seconds,
        unreachable ? "on a headset whose connection never completes" : "on a headset that accepts and never sends");
    std::printf("headset opens: %d\n", headset.attempts());
    return result;
}

// The chat client's real main window for a while (60 s by default, or argv[1]) against a server
// on loopback that accepts every connection and never answers, its EEG emulated: how late a
// 10 ms timer on the GUI thread fires while the start screen logs in.
// On a display (e.g. xvfb-run -s "-screen 0 1920x1080x24") the window is shown and drawn.
#include "../GuiTimerLateness.h"
#include "client/MainWindow.h"
#include "resources/client/ClientResources.h"
#include "support/ClosingPeer.h"
#include "support/TempWorkDir.h"
#include "support/client/MainWindowFixture.h"

#include <QApplication>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    GuiTimerLateness::chooseRenderer();
    QApplication app(argc, argv);
    ClientResources::load();
    const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 60;
    TempWorkDir dir;
    ClosingPeer silent;
    silent.setSilent(true);
    if (!silent.start()) {
        std::fprintf(stderr, "no loopback port for the server\n");
        return 1;
    }
    ProgramConfig config = MainWindowFixture::baseConfig();
    config.m_WebServerAddress = silent.url();
    config.m_Login = QStringLiteral("patient");
    config.m_Password = QStringLiteral("secret");
    // Only the server's silence is timed: no headset to wait for.
    config.m_EegEmulator = 1;
    if (!MainWindowFixture::writeConfig(config)) {
        std::fprintf(stderr, "config.cfg not written\n");
        return 1;
    }
    // Made once the timer runs: showing the window spins the event loop, and the first
    // screen's log-in may already run in it.
    MainWindowFixture::Window w;
    QTimer::singleShot(0, [&w] {
        w = MainWindowFixture::makeWindow({QStringLiteral("-debugtab")});
        w.window->show();
    });
    const int result = GuiTimerLateness::runAndReport("chat client", seconds);
    std::printf("connections to the silent server: %d\n", silent.connections());
    return result;
}

// The chat client's real main window on a QZD amplifier of the driver's simulation that leaves
// commands unanswered, logged in at a loopback server, for a while (60 s by default, or
// argv[1]): how late a 10 ms timer on the GUI thread fires while the client connects the
// amplifier, meets its silence and connects it again, and how many opens it made. argv[2] is the
// simulation setting (by default the first start goes unanswered; "amp:model=2:noreply=1" leaves
// every start unanswered; "amp:model=2:hangafter=10000" streams for 10 s, then sends and answers
// nothing).
// The driver is looked up on the library path: run with LD_LIBRARY_PATH=<build>/bin, and on a
// display (e.g. xvfb-run -s "-screen 0 1920x1080x24") the window is shown and drawn.
#include "../BenchDevice.h"
#include "../GuiTimerLateness.h"
#include "client/MainWindow.h"
#include "resources/client/ClientResources.h"
#include "support/HttpPeer.h"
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
    const QByteArray simulation = argc > 2 ? QByteArray(argv[2]) : QByteArray("amp:model=2:noreplyonce=1");
    TempWorkDir dir;
    BenchDevice amplifier(BenchDevice::Kind::Amplifier, simulation);
    if (!amplifier.start())
        return 1;
    HttpPeer server;
    MainWindowFixture::serveSession(server);
    if (!server.start()) {
        std::fprintf(stderr, "no loopback port for the server\n");
        return 1;
    }
    ProgramConfig config = MainWindowFixture::serverConfig(server);
    config.m_EegDeviceType = amplifier.deviceType();
    // Epochs go by UDP to no classifier: no HTTP requests of their own in the figures.
    config.m_UseHTTP = 0;
    if (!MainWindowFixture::writeConfig(config)) {
        std::fprintf(stderr, "config.cfg not written\n");
        return 1;
    }
    // Made once the timer runs, so that its start-up is timed too, apart.
    MainWindowFixture::Window w;
    QTimer::singleShot(0, [&w] {
        w = MainWindowFixture::makeWindow();
        w.window->show();
    });
    std::printf("simulation: %s\n", simulation.constData());
    // The window's first showing (fonts, the first full-screen scenes, the display's round trips)
    // costs the same whatever the device does: it gets a figure of its own, as the silent-server
    // benchmarks give it. The first open starts within it and goes on into the timed run.
    if (GuiTimerLateness::runAndReport("chat client, the window's first showing", 2, "(start-up)") != 0)
        return 1;
    const int result = GuiTimerLateness::runAndReport("chat client", seconds, amplifier.conditions());
    amplifier.printCounts();
    return result;
}

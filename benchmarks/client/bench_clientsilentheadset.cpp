// The chat client's real main window on an EEG device that stops answering, for a while (60 s
// by default, or argv[1]): how late a 10 ms timer on the GUI thread fires while the client
// connects the device, meets its silence and tries again, and how many opens it made. argv[2]
// names the device (BenchDevice.h): "mute" (the default), "unreachable", "hang" or "drops". The
// server is emulated, so the window goes straight to the device.
// The driver is looked up on the library path: run with LD_LIBRARY_PATH=<build>/bin, and on a
// display (e.g. xvfb-run -s "-screen 0 1920x1080x24") the window is shown and drawn.
#include "../BenchDevice.h"
#include "../GuiTimerLateness.h"
#include "client/MainWindow.h"
#include "resources/client/ClientResources.h"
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
    BenchDevice::Kind kind;
    if (!BenchDevice::parse(argc > 2 ? argv[2] : nullptr, &kind))
        return 1;
    TempWorkDir dir;
    BenchDevice device(kind);
    if (!device.start())
        return 1;
    ProgramConfig config = MainWindowFixture::baseConfig();
    config.m_WebEmulator = 1;
    config.m_EegDeviceType = device.deviceType();
    config.m_EegAddress = device.address();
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
    const int result = GuiTimerLateness::runAndReport("chat client", seconds, device.conditions());
    device.printCounts();
    return result;
}

// The training game's real main window on an EEG device that stops answering, for a while (60 s
// by default, or argv[1]): how late a 10 ms timer on the GUI thread fires while the game
// connects the device, meets its silence and tries again, and how many opens it made. argv[2]
// names the device (BenchDevice.h): "mute" (the default), "unreachable", "hang" or "drops". The
// server is emulated, so the start screen goes straight to the device.
// The driver is looked up on the library path: run with LD_LIBRARY_PATH=<build>/bin.
#include "../BenchDevice.h"
#include "../GuiTimerLateness.h"
#include "engine/frame/FullScreenShow.h"
#include "game/MainWindow.h"
#include "resources/game/GameResources.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdlib>
#include <memory>

int main(int argc, char** argv)
{
    GuiTimerLateness::chooseRenderer();
    QApplication app(argc, argv);
    GameResources::load();
    const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 60;
    BenchDevice::Kind kind;
    if (!BenchDevice::parse(argc > 2 ? argv[2] : nullptr, &kind))
        return 1;
    QTemporaryDir dir;
    QDir::setCurrent(dir.path());
    BenchDevice device(kind);
    if (!device.start())
        return 1;
    ProgramConfig config;
    config.m_WebEmulator = 1;
    config.m_EegDeviceType = device.deviceType();
    config.m_EegAddress = device.address();
    config.m_ClassificatorIp = QStringLiteral("127.0.0.1");
    config.m_ChatPort = 0;
    config.Save(QStringLiteral("config.cfg"));
    // -debugtab keeps the server's emulation.
    GameWindowSetup setup;
    setup.arguments = QStringList{QStringLiteral("SennovaraGame"), QStringLiteral("-debugtab")};
    setup.muteSounds = true;
    std::unique_ptr<MainWindow> window;
    QTimer::singleShot(0, [&window, setup] {
        window = std::make_unique<MainWindow>(setup);
        showFullScreenCovering(*window);
    });
    // The window's first showing (fonts, the first full-screen scenes, the display's round trips)
    // costs the same whatever the device does: it gets a figure of its own, as the silent-server
    // benchmarks give it. The first open starts within it and goes on into the timed run.
    if (GuiTimerLateness::runAndReport("game, the window's first showing", 2, "(start-up)") != 0)
        return 1;
    const int result = GuiTimerLateness::runAndReport("game", seconds, device.conditions());
    device.printCounts();
    window.reset();
    return result;
}

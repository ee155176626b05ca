// The training game's real main window on a network headset that does not answer, for a while
// (60 s by default, or argv[1]): how late a 10 ms timer on the GUI thread fires while the game
// connects the headset, meets its silence and tries again, and how many opens it made. argv[2]:
// "mute" (the headset accepts the connection and never sends, the default) or "unreachable"
// (the connection never completes). The server is emulated, so the start screen goes straight
// to the headset.
#include "../GuiTimerLateness.h"
#include "common/eeg/EegDeviceTypes.h"
#include "engine/frame/FullScreenShow.h"
#include "game/MainWindow.h"
#include "resources/game/GameResources.h"
#include "support/UnansweringHeadset.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdlib>
#include <cstring>
#include <memory>

int main(int argc, char** argv)
{
    GuiTimerLateness::chooseRenderer();
    QApplication app(argc, argv);
    GameResources::load();
    const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 60;
    const bool unreachable = argc > 2 && std::strcmp(argv[2], "unreachable") == 0;
    QTemporaryDir dir;
    QDir::setCurrent(dir.path());
    UnansweringHeadset headset(unreachable ? UnansweringHeadset::Kind::Unreachable : UnansweringHeadset::Kind::Mute);
    if (!headset.started()) {
        std::fprintf(stderr, "no loopback port for the headset\n");
        return 1;
    }
    ProgramConfig config;
    config.m_WebEmulator = 1;
    config.m_EegDeviceType = EegDeviceType::Tarn;
    config.m_EegAddress = QStringLiteral("127.0.0.1");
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
    const int result = GuiTimerLateness::runAndReport(
        "game", seconds,
        unreachable ? "on a headset whose connection never completes" : "on a headset that accepts and never sends");
    std::printf("headset opens: %d\n", headset.attempts());
    window.reset();
    return result;
}

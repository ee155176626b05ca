// The training game for a while (60 s by default, or argv[1]) against a server on loopback
// that accepts every connection and never answers: how late a 10 ms timer on the GUI thread
// fires. The EEG is emulated and the classifier is a loopback port where nothing listens, so
// only the server's silence is timed.
#include "../GuiTimerLateness.h"
#include "engine/frame/FullScreenShow.h"
#include "game/MainWindow.h"
#include "resources/game/GameResources.h"
#include "support/ClosingPeer.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>
#include <memory>

int main(int argc, char** argv)
{
    GuiTimerLateness::chooseRenderer();
    QApplication app(argc, argv);
    GameResources::load();
    const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 60;
    QTemporaryDir dir;
    QDir::setCurrent(dir.path());
    ClosingPeer silent;
    silent.setSilent(true);
    if (!silent.start()) {
        std::fprintf(stderr, "no loopback port for the server\n");
        return 1;
    }
    ProgramConfig config;
    config.m_WebServerAddress = silent.url();
    config.m_EegEmulator = 1;
    config.m_ChatPort = 0;
    config.Save(QStringLiteral("config.cfg"));
    // The HTTP classifier on the silent server too, never the built-in remote one.
    QFile used(QStringLiteral("used_classificator.txt"));
    if (used.open(QIODevice::WriteOnly))
        used.write(config.m_WebServerAddress.toUtf8());
    used.close();
    GameWindowSetup setup;
    // -debugtab keeps the EEG emulation the config asks for.
    setup.arguments = QStringList{QStringLiteral("SennovaraGame"), QStringLiteral("-debugtab")};
    setup.muteSounds = true;
    auto window = std::make_unique<MainWindow>(setup);
    // The window's start-up (its first full-screen paints) is not its wait for the server: the
    // start screen the constructor asked for is put off (no screen has the id -1) until the
    // window has been shown, and asked for again as the timed run begins, with its log-in.
    window->showWindow(-1);
    showFullScreenCovering(*window);
    QElapsedTimer shown;
    shown.start();
    while (shown.elapsed() < 1000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    window->showWindow(WINDOW_GAME_MAIN);
    const int result = GuiTimerLateness::runAndReport("game", seconds);
    std::printf("connections to the silent server: %d\n", silent.connections());
    return result;
}

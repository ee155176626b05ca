// The operator console's start window for a while (60 s by default, or argv[1]) against a
// server on loopback that accepts every connection and never answers: how late a 10 ms timer
// on the GUI thread fires, after the start window's first second, which has a figure of its own.
#include "../../GuiTimerLateness.h"
#include "admin/console/MainWindow.h"
#include "common/platform/WlanReport.h"
#include "resources/admin/AdminResources.h"
#include "support/ClosingPeer.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <cstdlib>
#include <memory>

namespace {

class NoWlanReport : public WlanReport
{
public:
    bool read(QString*) override { return false; }
};

} // namespace

int main(int argc, char** argv)
{
    GuiTimerLateness::chooseRenderer();
    QApplication app(argc, argv);
    AdminResources::load();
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
    // The headset on loopback too, where nothing listens: only the server's silence is timed.
    config.m_EegAddress = QStringLiteral("127.0.0.1");
    config.Save(QStringLiteral("config.cfg"));
    ConsoleSetup setup;
    setup.arguments = QStringList{QStringLiteral("SennovaraAdmin")};
    setup.wlan = new NoWlanReport;
    setup.forceUpdateCheck = true;
    auto window = std::make_unique<MainWindow>(setup);
    // The first native window loads the display's OpenGL driver (90-150 ms under Xvfb with
    // Mesa), once and before anything is shown: made before the timed run, as the game's
    // benchmark shows its window first. The server's wait is what is timed.
    window->winId();
    window->ShowScreen(1);
    // The start window's first showing (fonts, the first scene, the display's round trips)
    // costs the same whatever the server does: it gets a figure of its own, as the game's
    // benchmark shows its window before its timed run. The server check starts with it.
    if (GuiTimerLateness::runAndReport("console, the start window's first showing", 1, "(start-up)") != 0)
        return 1;
    const int result = GuiTimerLateness::runAndReport("console", seconds);
    std::printf("connections to the silent server: %d\n", silent.connections());
    return result;
}

// The operator console on an EEG device that stops answering, for a while (60 s by default, or
// argv[1]): how late a 10 ms timer on the GUI thread fires, and how many opens were made.
// argv[2] names the device (BenchDevice.h): "mute" (the default), "unreachable", "hang" or
// "drops". argv[3]: "settings" (the default: the operator presses the EEG page's Connect again
// whenever it is offered, and Disconnect once a connection stands) or "calibration" (the
// calibration runs, its device silent or falling silent, and its watchdog reconnects). The
// server is emulated.
// The driver is looked up on the library path: run with LD_LIBRARY_PATH=<build>/bin.
#include "../../BenchDevice.h"
#include "../../GuiTimerLateness.h"
#include "admin/console/ConsoleScreens.h"
#include "admin/console/MainWindow.h"
#include "admin/settings/ScriptedDialogs.h"
#include "common/eeg/VexoEegDevice.h"
#include "common/platform/WlanReport.h"
#include "engine/frame/FullScreenShow.h"
#include "resources/admin/AdminResources.h"

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdlib>
#include <cstring>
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
    BenchDevice::Kind kind;
    if (!BenchDevice::parse(argc > 2 ? argv[2] : nullptr, &kind))
        return 1;
    const bool calibration = argc > 3 && std::strcmp(argv[3], "calibration") == 0;
    QTemporaryDir dir;
    QDir::setCurrent(dir.path());
    BenchDevice device(kind);
    if (!device.start())
        return 1;
    ProgramConfig config;
    config.m_Language = 0;
    config.m_WebServerAddress = QStringLiteral("http://127.0.0.1:1");
    config.m_WebEmulator = 1;
    config.m_EegDeviceType = device.deviceType();
    config.m_EegAddress = device.address();
    config.m_OffSounds = 1;
    config.m_ClassificatorIp = QStringLiteral("127.0.0.1");
    config.m_ChatPort = 0;
    config.Save(QStringLiteral("config.cfg"));
    // The failed connections' message boxes are answered at once.
    ScriptedDialogs dialogs;
    ConsoleSetup setup;
    // -debugtab keeps the server's emulation.
    setup.arguments = QStringList{QStringLiteral("SennovaraAdmin"), QStringLiteral("-debugtab"),
                                  QStringLiteral("-noupdates")};
    setup.wlan = new NoWlanReport;
    setup.exit = [](int) {};
    auto window = std::make_unique<MainWindow>(setup);
    showFullScreenCovering(*window);
    QTimer operatorHand;
    if (calibration) {
        // A device that streams is connected first, as the operator does on the EEG page, so
        // that the calibration runs on its samples until they stop.
        if (device.streamsAtFirst())
            window->ConnectEeg(window.get(), {});
        window->ShowScreen(ConsoleScreens::Calibration);
    } else {
        window->SwitchScreen(ConsoleScreens::Settings);
        QObject::connect(&operatorHand, &QTimer::timeout, [&window] {
            auto* connect = window->findChild<QPushButton*>(QStringLiteral("pushButtonConnectEEG"));
            auto* disconnect = window->findChild<QPushButton*>(QStringLiteral("pushButtonDisconnectEEG"));
            if (connect && connect->isEnabled())
                connect->click();
            else if (disconnect && disconnect->isEnabled() && window->GetEegDevice()->IsActive())
                disconnect->click();
        });
        operatorHand.start(100);
    }
    // The window's first showing (fonts, the first full-screen scenes, the display's round trips)
    // costs the same whatever the device does: it gets a figure of its own, as the silent-server
    // benchmarks give it. The first open starts within it and goes on into the timed run.
    if (GuiTimerLateness::runAndReport(calibration ? "console, calibration's first showing" : "console, EEG page's first showing",
                                       2, "(start-up)") != 0)
        return 1;
    const int result =
        GuiTimerLateness::runAndReport(calibration ? "console, calibration" : "console, EEG page", seconds, device.conditions());
    operatorHand.stop();
    device.printCounts();
    window.reset();
    return result;
}

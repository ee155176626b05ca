// Runs the console's calibration as the operator starts it: emulated headset and server, the
// classifier a loopback UDP peer (-100 to the reset, the scores to the results request), the
// window full screen. Prints the flash onset interval from the calibration's stimulus log
// against 10 x (flash + pause + 1) ms, the main tick's lateness and interval, and the onsets
// skipped. Run it under a real display (Xvfb) to draw as the patient's screen does.
//
// Usage: bench_calibration [letters]   (default 5: five targets of the chat keyboard)

#include "admin/console/CalibrationForm.h"
#include "admin/console/CalibrationScreen.h"
#include "admin/console/MainWindow.h"
#include "common/config/ProgramConfig.h"
#include "common/eeg/EegDeviceTypes.h"
#include "engine/frame/FullScreenShow.h"
#include "engine/timing/PreciseTickTimer.h"
#include "support/ClassifierPeer.h"
#include "support/FlashOnsetFigures.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <type_traits>

namespace {

// How late a tick came after its due time; a plain timer has no due times.
double latenessMs(const PreciseTickTimer& timer)
{
    return (PreciseTickTimer::nowNs() - timer.dueMs() * 1000000) / 1e6;
}
double latenessMs(const QTimer&)
{
    return -1;
}

CalibrationForm* calibration(MainWindow& window)
{
    auto* screen = window.currentScreenId() == 3 ? qobject_cast<CalibrationScreen*>(window.currentScreen()) : nullptr;
    return screen ? screen->form() : nullptr;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND"))
        qputenv("QT_QUICK_BACKEND", "software");
    QApplication app(argc, argv);
    const int letters = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;

    QTemporaryDir dir;
    QDir::setCurrent(dir.path());
    ClassifierPeer classifier;
    if (!classifier.listen()) {
        std::fprintf(stderr, "no loopback port for the classifier\n");
        return 1;
    }
    classifier.answerCalibration(90, 90);

    ProgramConfig config;
    config.m_Language = 0;
    config.m_WebServerAddress = QStringLiteral("http://127.0.0.1:1");
    config.m_WebEmulator = 1;
    config.m_EegEmulator = 1;
    config.m_EegDeviceType = EegDeviceType::Tarn;
    config.m_OffSounds = 1;
    config.m_ClassificatorIp = QStringLiteral("127.0.0.1");
    config.m_ClassificatorPort = classifier.port();
    config.m_ChatIp = QStringLiteral("127.0.0.1");
    config.m_ChatPort = 0;
    WorkScheme scheme;
    scheme.m_CalibButtonsCheck = letters;
    scheme.m_CalibrationRelaxTime = 0;
    scheme.m_HideDialogDelay = 2;
    config.m_Schemes = {scheme};
    config.Save(QStringLiteral("config.cfg"));
    const int flash = scheme.m_ShowStimulTime;
    const int pause = scheme.m_HideStimulTime;

    ConsoleSetup setup;
    // The emulations hold only with -debugtab.
    setup.arguments = QStringList{QStringLiteral("SennovaraAdmin"), QStringLiteral("-debugtab"),
                                  QStringLiteral("-noupdates")};
    setup.exit = [](int) {};
    auto window = std::make_unique<MainWindow>(setup);
    showFullScreenCovering(*window);
    window->ShowScreen(3);

    FlashOnsetFigures figures;
    QElapsedTimer clock;
    clock.start();
    qint64 lastTickNs = -1;
    auto& mainTimer = window->mainTimer();
    QObject::connect(&mainTimer, &std::decay_t<decltype(mainTimer)>::timeout, [&] {
        const double late = latenessMs(mainTimer);
        const qint64 now = clock.nsecsElapsed();
        CalibrationForm* form = calibration(*window);
        const bool flashing = form && form->state() == CalibrationForm::STATE_FLASHING;
        if (flashing && lastTickNs >= 0) {
            figures.tickIntervals.push_back((now - lastTickNs) / 1e6);
            if (late >= 0)
                figures.tickLateness.push_back(late);
        }
        lastTickNs = now;
    });
    QTimer probe;
    probe.setInterval(50);
    bool done = false;
    QObject::connect(&probe, &QTimer::timeout, [&] {
        CalibrationForm* form = calibration(*window);
        if (form && form->resultShown()) {
            done = true;
            app.quit();
        }
    });
    probe.start();
    QTimer::singleShot(30 * 60 * 1000, &app, &QApplication::quit);
    app.exec();
    if (!done) {
        std::fprintf(stderr, "the calibration did not end\n");
        return 1;
    }
    window.reset();

    figures.readStimulusLogs(dir.path());
    std::printf("calibration, %d letters, flash %d + pause %d ticks\n", letters, flash, pause);
    figures.print(10 * (flash + pause + 1));
    return 0;
}

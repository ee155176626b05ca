// Plays the game's first stage full screen (headless when there is no display): emulated
// server and EEG, the classifier a loopback UDP peer (-100 to the reset, the scores to the
// results request). Prints the flash onset interval from the level's stimulus log against
// 10 x (flash + pause) ms, the onsets skipped, and the main tick's lateness and interval.
//
// Usage: bench_gamelevel [letters]   (default 10, the default scheme's first stage)

#include "engine/frame/FullScreenShow.h"
#include "game/MainWindow.h"
#include "resources/game/GameResources.h"
#include "support/ClassifierPeer.h"
#include "support/FlashOnsetFigures.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

// How late a tick came after its due time, read when the window's own work on it is done.
double latenessMs(const PreciseTickTimer& timer)
{
    return (PreciseTickTimer::nowNs() - timer.dueMs() * 1000000) / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND"))
        qputenv("QT_QUICK_BACKEND", "software");
    QApplication app(argc, argv);
    GameResources::load();
    const int letters = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;

    QTemporaryDir dir;
    QDir::setCurrent(dir.path());
    ClassifierPeer classifier;
    if (!classifier.listen()) {
        std::fprintf(stderr, "no loopback port for the classifier\n");
        return 1;
    }
    classifier.answerCalibration(90, 90);

    ProgramConfig config;
    config.m_WebEmulator = 1;
    config.m_EegEmulator = 1;
    config.m_EegDeviceType = 4;
    config.m_ClassificatorIp = QStringLiteral("127.0.0.1");
    config.m_ClassificatorPort = classifier.port();
    config.m_ChatPort = 0;
    WorkScheme scheme;
    scheme.m_GameCalibButtonsCheck[0] = letters;
    config.m_Schemes = {scheme};
    config.Save(QStringLiteral("config.cfg"));
    const int flash = scheme.m_GameShowStimulTime[0];
    const int pause = scheme.m_GameHideStimulTime[0];

    GameWindowSetup setup;
    setup.arguments = QStringList{QStringLiteral("SennovaraGame"), QStringLiteral("-debugtab")};
    setup.muteSounds = true;
    auto window = std::make_unique<MainWindow>(setup);
    showFullScreenCovering(*window);

    FlashOnsetFigures figures;
    QElapsedTimer clock;
    clock.start();
    qint64 lastTickNs = -1;
    bool inLevel = false;
    QTimer probe;
    probe.setTimerType(Qt::PreciseTimer);
    probe.setInterval(5);
    bool started = false, done = false;
    QObject::connect(&probe, &QTimer::timeout, [&] {
        MainWindowProceedAbstract* screen = window->currentScreen();
        const int id = screen ? screen->windowId : -1;
        if (!started && id == WINDOW_GAME_MAIN && screen->currentState == STATE_BLINK) {
            started = true;
            QMetaObject::invokeMethod(window->rootObject(), "sendBtnClickMessage", Q_ARG(QVariant, 0));
        }
        if (id == WINDOW_GAME_LEVEL)
            inLevel = true;
        if (inLevel && id == WINDOW_GAME_MAIN) {
            done = true;
            app.quit();
        }
    });
    probe.start();
    // The main tick's own spacing and lateness during the level, seen from its timeout signal.
    {
        QObject::connect(&window->mainTimer(), &PreciseTickTimer::timeout, [&] {
            const qint64 now = clock.nsecsElapsed();
            const double late = latenessMs(window->mainTimer());
            MainWindowProceedAbstract* screen = window->currentScreen();
            if (screen && screen->windowId == WINDOW_GAME_LEVEL && lastTickNs >= 0) {
                figures.tickIntervals.push_back((now - lastTickNs) / 1e6);
                figures.tickLateness.push_back(late);
            }
            lastTickNs = now;
        });
    }
    QTimer::singleShot(30 * 60 * 1000, &app, &QApplication::quit);
    app.exec();
    if (!done) {
        std::fprintf(stderr, "the level did not end\n");
        return 1;
    }
    window.reset();

    if (!figures.readStimulusLogs(dir.path())) {
        std::fprintf(stderr, "no stimulus log\n");
        return 1;
    }
    std::printf("level 1, %d letters, flash %d + pause %d ticks\n", letters, flash, pause);
    figures.print(10 * (flash + pause));
    return 0;
}

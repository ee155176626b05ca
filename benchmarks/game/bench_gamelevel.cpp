// Plays the game's first stage headless: emulated server and EEG, the classifier a loopback UDP
// peer (-100 to the reset, the scores to the results request). Prints the flash onset interval
// from the level's stimulus log against 10 x (flash + pause) ms, and the main tick interval.
//
// Usage: bench_gamelevel [letters]   (default 10, the default scheme's first stage)

#include "game/MainWindow.h"
#include "resources/game/GameResources.h"
#include "support/ClassifierPeer.h"

#include <QApplication>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

struct Stats
{
    size_t count = 0;
    double p1 = 0, p50 = 0, p99 = 0, max = 0;
};

Stats stats(std::vector<double> values)
{
    Stats s;
    s.count = values.size();
    if (values.empty())
        return s;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    s.p1 = values[n / 100];
    s.p50 = values[n / 2];
    s.p99 = values[std::min(n - 1, n * 99 / 100)];
    s.max = values.back();
    return s;
}

// The start screen records too: its stimulus log sits beside the level's, in no set order.
QStringList findInfoCsvs(const QString& dir)
{
    QStringList files;
    QDirIterator it(dir, {QStringLiteral("*_info.csv")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(it.next());
    return files;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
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
    classifier.answerWith([](const ClassifierRequest& request) {
        const int type = request.typeWord & 0xFF;
        if (type == 100)
            return QList<QByteArray>{ClassifierPeer::reply(request.packetNumber, {}, -100)};
        if (type == 200)
            return QList<QByteArray>{ClassifierPeer::reply(request.packetNumber, {}, qint16(-(200 + 100 * 90 + 90)))};
        return QList<QByteArray>{};
    });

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

    std::vector<double> tickGaps;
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
    // The main tick's own spacing, seen from its timeout signal.
    {
        QObject::connect(&window->mainTimer(), &PreciseTickTimer::timeout, [&] {
            const qint64 now = clock.nsecsElapsed();
            if (inLevel && lastTickNs >= 0)
                tickGaps.push_back((now - lastTickNs) / 1e6);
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

    const QStringList csvs = findInfoCsvs(dir.path());
    if (csvs.isEmpty()) {
        std::fprintf(stderr, "no stimulus log\n");
        return 1;
    }
    std::vector<double> onset;
    for (const QString& csv : csvs) {
        QFile file(csv);
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "cannot read %s\n", qPrintable(csv));
            return 1;
        }
        qint64 lastFlash = -1;
        while (!file.atEnd()) {
            const QList<QByteArray> fields = file.readLine().split(';');
            if (fields.size() < 2)
                continue;
            bool ok = false;
            const qint64 time = fields.at(0).trimmed().toLongLong(&ok);
            const int type = fields.at(1).trimmed().toInt();
            if (!ok)
                continue;
            if (type == 2) {
                if (lastFlash >= 0)
                    onset.push_back(double(time - lastFlash));
                lastFlash = time;
            } else {
                // A shown target (or the recording start) breaks the run of flashes.
                lastFlash = -1;
            }
        }
    }
    const Stats o = stats(onset);
    const Stats t = stats(tickGaps);
    std::printf("level 1, %d letters, flash %d + pause %d ticks\n", letters, flash, pause);
    std::printf("flash onset interval (stimulus log, %zu intervals): median %.0f ms   p1 %.0f ms   p99 %.0f ms"
                "   expected %d ms\n",
                o.count, o.p50, o.p1, o.p99, 10 * (flash + pause));
    std::printf("main tick interval during the level (%zu ticks): p50 %.3f ms   p99 %.3f ms   max %.3f ms\n", t.count,
                t.p50, t.p99, t.max);
    std::fflush(stdout);
    return 0;
}

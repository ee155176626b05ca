#pragma once

// Measures how late a 10 ms timer on the GUI thread fires while a program runs, for the
// benchmarks that run a program against a server that accepts and never answers.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

class GuiTimerLateness
{
public:
    // Before the application exists: the display if there is one, offscreen otherwise, and
    // Qt Quick's software renderer unless the environment names another, as the other
    // screen benchmarks run.
    static void chooseRenderer()
    {
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND"))
            qputenv("QT_QUICK_BACKEND", "software");
    }

    // Runs the event loop for the given seconds, then prints the lateness figures.
    static int runAndReport(const char* program, int seconds, const char* conditions = "against a silent server")
    {
        std::vector<qint64> late;
        late.reserve(size_t(seconds) * 100);
        QElapsedTimer clock;
        QTimer tick;
        tick.setTimerType(Qt::PreciseTimer);
        qint64 lastNs = -1;
        qint64 worstNs = -1;
        qint64 worstAtNs = 0;
        QObject::connect(&tick, &QTimer::timeout, [&] {
            const qint64 now = clock.nsecsElapsed();
            if (lastNs >= 0) {
                late.push_back(std::max<qint64>(0, now - lastNs - 10 * 1000000LL));
                if (late.back() > worstNs) {
                    worstNs = late.back();
                    worstAtNs = lastNs;
                }
            }
            lastNs = now;
        });
        clock.start();
        tick.start(10);
        QTimer::singleShot(seconds * 1000, qApp, &QCoreApplication::quit);
        QCoreApplication::exec();
        tick.stop();
        if (late.empty()) {
            std::printf("%s: no ticks\n", program);
            return 1;
        }
        std::sort(late.begin(), late.end());
        const double p99 = late[std::min(late.size() - 1, size_t(double(late.size()) * 0.99))] / 1e6;
        const double max = late.back() / 1e6;
        std::printf("%s, %d s %s: %zu ticks, lateness of the 10 ms GUI timer: max %.1f ms "
                    "(from %.2f s into the run), p99 %.2f ms\n",
                    program, seconds, conditions, late.size(), max, worstAtNs / 1e9, p99);
        return 0;
    }
};

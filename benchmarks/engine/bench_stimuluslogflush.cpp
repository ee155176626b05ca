// Prints what one flush of the stimulus log costs on the GUI thread: five flash records
// appended to a log file that already holds a long session, as the once-a-second flush does.
#include "engine/stimulus/StimulusLog.h"
#include "support/TempWorkDir.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

StimulusLogRecord flash(qint64 time)
{
    StimulusLogRecord record;
    record.windowId = 3;
    record.time = time;
    record.type = StimulusLogRecord::Flash;
    record.values = {0, 4, 5, 6, 11, 12};
    return record;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    TempWorkDir dir;
    StimulusLog log;
    log.setFileName(dir.filePath(QStringLiteral("bench_info.csv")));

    // An hour of flashing at ten flashes a second is already in the file.
    qint64 time = 0;
    for (int batch = 0; batch < 36; ++batch) {
        for (int i = 0; i < 1000; ++i)
            log.append(flash(time += 100));
        log.flush();
    }

    constexpr int Runs = 2000;
    std::vector<qint64> ns;
    ns.reserve(Runs);
    for (int run = 0; run < Runs; ++run) {
        for (int i = 0; i < 5; ++i)
            log.append(flash(time += 100));
        QElapsedTimer clock;
        clock.start();
        log.flush();
        ns.push_back(clock.nsecsElapsed());
    }
    std::sort(ns.begin(), ns.end());
    const auto at = [&ns](int percent) { return ns[std::min(ns.size() - 1, ns.size() * size_t(percent) / 100)] / 1000.0; };
    std::printf("stimulus log flush of 5 records (file of %lld bytes): median %.1f us, p99 %.1f us, max %.1f us\n",
                static_cast<long long>(QFileInfo(log.fileName()).size()), at(50), at(99), ns.back() / 1000.0);
    return 0;
}

/*
 * Turns the timing that a benchmark run leaves behind into printed figures. readStimulusLogs fills
 * `onsetIntervals` from the stimulus log files, while the benchmark fills the tick vectors itself.
 * print then reduces all three vectors with `stats` and writes them to stdout.
 */
#include "support/FlashOnsetFigures.h"

#include <QDirIterator>
#include <QFile>
#include <QList>

#include <algorithm>
#include <cmath>
#include <cstdio>

// The vector is taken by value, so sorting it leaves the caller's vector untouched. Percentiles
// are read at plain indices with no interpolation. For 200 values, p1 is index 2, p50 is index 100
// and p99 is index 198.
FlashOnsetFigures::Stats FlashOnsetFigures::stats(std::vector<double> values)
{
    Stats s;
    s.count = values.size();
    // An empty input gives a count of 0 and zero figures.
    if (values.empty())
        return s;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    // With fewer than 100 values, p1 is simply the minimum.
    s.p1 = values[n / 100];
    s.p50 = values[n / 2];
    s.p99 = values[std::min(n - 1, n * 99 / 100)];
    s.max = values.back();
    return s;
}

bool FlashOnsetFigures::readStimulusLogs(const QString& dir)
{
    // Becomes true once any file opens, even if that file yields no intervals.
    bool read = false;
    QDirIterator it(dir, {QStringLiteral("*_info.csv")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        read = true;
        // Reset for each file, so an interval never spans two logs.
        qint64 lastFlash = -1;
        while (!file.atEnd()) {
            const QList<QByteArray> fields = file.readLine().split(';');
            // Short or non-numeric lines are skipped without breaking the current run of flashes.
            if (fields.size() < 2)
                continue;
            bool ok = false;
            const qint64 time = fields.at(0).trimmed().toLongLong(&ok);
            if (!ok)
                continue;
            // Example: records at 1000, 1100 and 1300, all type 2, with a type-1 record at 1150,
            // give a single interval of 100. The type-1 record breaks the run, so 1300 starts a
            // new one.
            if (fields.at(1).trimmed().toInt() == 2) {
                if (lastFlash >= 0)
                    onsetIntervals.push_back(double(time - lastFlash));
                lastFlash = time;
            } else {
                lastFlash = -1;
            }
        }
    }
    return read;
}

void FlashOnsetFigures::print(int periodMs) const
{
    double deviation = 0;
    double skipped = 0;
    for (double interval : onsetIntervals) {
        deviation = std::max(deviation, std::abs(interval - periodMs));
        // An interval of 1.5 periods or more counts as skipped onsets. With a period of 100, an
        // interval of 310 adds round(3.1) − 1 = 2, and an interval of 160 adds 1.
        if (interval >= 1.5 * periodMs)
            skipped += std::round(interval / periodMs) - 1;
    }
    const Stats o = stats(onsetIntervals);
    const Stats t = stats(tickIntervals);
    const Stats l = stats(tickLateness);
    std::printf("flash onset interval (stimulus log, %zu intervals): median %.0f ms   p1 %.0f ms   p99 %.0f ms"
                "   max deviation %.0f ms   expected %d ms\n",
                o.count, o.p50, o.p1, o.p99, deviation, periodMs);
    std::printf("skipped onsets: %.0f\n", skipped);
    std::printf("main tick interval (%zu ticks): p50 %.3f ms   p99 %.3f ms   max %.3f ms\n", t.count,
                t.p50, t.p99, t.max);
    // The lateness line appears only when the benchmark measured lateness.
    if (l.count > 0)
        std::printf("main tick lateness, read when its work is done: p50 %.3f ms   p99 %.3f ms   max %.3f ms\n",
                    l.p50, l.p99, l.max);
    else
        std::printf("main tick lateness: none measured (the main tick has no timeline)\n");
    std::fflush(stdout);
}

#pragma once

#include <QString>

#include <vector>

// The flash timing figures the benchmarks print: the onset intervals read back from the
// stimulus logs a run wrote, against the period they should keep, and the main tick's
// lateness and spacing as the benchmark saw them.
class FlashOnsetFigures
{
public:
    struct Stats
    {
        size_t count = 0;
        double p1 = 0, p50 = 0, p99 = 0, max = 0;
    };
    static Stats stats(std::vector<double> values);

    // Every "*_info.csv" under `dir`: the spacing of successive flashes (type 2); any other
    // record (a shown target, the recording start) breaks the run. False when none was read.
    bool readStimulusLogs(const QString& dir);

    // Prints the onset interval against `periodMs`, the onsets skipped (an interval of two
    // periods or more), and the tick figures.
    void print(int periodMs) const;

    std::vector<double> onsetIntervals;
    std::vector<double> tickIntervals;
    // Empty when the main tick has no timeline to be late against.
    std::vector<double> tickLateness;
};

// Prints what the flashing engine costs inside the 10 ms main tick: one flashing tick on a
// 5x9 matrix, one sample batch handed to ten pending epochs, and one epoch's datagram.
#include "common/services/DataNetworkWorker.h"
#include "engine/screen/MainWindowProceedAbstract.h"
#include "support/ClassifierPeer.h"
#include "support/engine/FakeScreenHost.h"
#include "support/engine/RecordingScreen.h"
#include "support/TempWorkDir.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Median and 99th-percentile durations, both in microseconds.
struct Percentiles
{
    double p50 = 0;
    double p99 = 0;
};

// Sorts its own copy of the samples and picks by rank. With 20000 samples p50 is element 10000 and
// p99 element 19800; with 300 they are elements 150 and 297. The min keeps p99 on the last element
// when the count is small.
Percentiles percentiles(std::vector<qint64> ns)
{
    std::sort(ns.begin(), ns.end());
    Percentiles p;
    p.p50 = ns[ns.size() / 2] / 1000.0;
    p.p99 = ns[std::min(ns.size() - 1, ns.size() * 99 / 100)] / 1000.0;
    return p;
}

// A synthetic row for time ms. Entries 0 to 7 vary with ms modulo 97 and with their index (ms 100
// gives 3e-6 + i*1e-7), entry 9 holds ms itself, and the rest stay zero.
SampleRow rowAt(qint64 ms)
{
    SampleRow row{};
    for (int i = 0; i < 8; ++i)
        row[size_t(i)] = (ms % 97) * 1e-6 + i * 1e-7;
    row[9] = double(ms);
    return row;
}

// Rows for consecutive milliseconds, so rowsFrom(0, 3000) covers 0 to 2999.
QVector<SampleRow> rowsFrom(qint64 first, int count)
{
    QVector<SampleRow> rows;
    rows.reserve(count);
    for (int i = 0; i < count; ++i)
        rows.append(rowAt(first + i));
    return rows;
}

// With groups the matrix flashes in groups of four cells; without, cellsPerFlashCount stays 0 for
// rows and columns. One untimed host tick runs before the loop, so its one-off work stays out of
// the figures.
Percentiles flashingTick(bool groups)
{
    FakeScreenHost host;
    RecordingScreen screen(&host, WINDOW_CHAT, 5, 9);
    screen.groupFlash = groups;
    screen.cellsPerFlashCount = groups ? 4 : 0;
    screen.requestedState = STATE_BLINK;
    host.tick(screen);
    std::vector<qint64> ns;
    QElapsedTimer timer;
    for (int i = 0; i < 20000; ++i) {
        // The fake clock moves on one main tick before each timed tick, so every tick sees time
        // pass.
        host.advance(host.m_TickMs);
        timer.start();
        screen.tick();
        ns.push_back(timer.nsecsElapsed());
        // No EEG arrives here to complete the epochs; keep the list as short as in use.
        if (screen.pendingEpochs.size() > 20) {
            qDeleteAll(screen.pendingEpochs);
            screen.pendingEpochs.clear();
        }
    }
    return percentiles(ns);
}

Percentiles batchToTenEpochs(int epochLength)
{
    std::vector<qint64> ns;
    QElapsedTimer timer;
    // A fresh host and screen each round keep epochs left from one round out of the next.
    for (int round = 0; round < 300; ++round) {
        FakeScreenHost host;
        host.m_EpochLength = epochLength;
        RecordingScreen screen(&host, WINDOW_CHAT, 5, 9);
        host.m_Samples = rowsFrom(0, 3 * epochLength);
        // Ten flashes 100 ms apart in the last second before the batch.
        for (int k = 0; k < 10; ++k) {
            // With epochLength 1000 the onsets fall at 2000, 2100, ..., 2900 ms, and the batch
            // then covers 3000 to 3999.
            host.m_NowMs = 3 * epochLength - 1000 + 100 * k;
            screen.registerStimulus({k, k + 9}, 2);
        }
        const QVector<SampleRow> batch = rowsFrom(3 * epochLength, 1000);
        host.m_Samples += batch;
        timer.start();
        screen.collectEpochs(batch);
        ns.push_back(timer.nsecsElapsed());
    }
    return percentiles(ns);
}

Percentiles epochDatagram(int rows)
{
    ClassifierPeer peer;
    peer.listen();
    DataNetworkWorker link(nullptr, 0);
    // Local port 0 lets the link take any free loopback port; the peer's port is the destination.
    link.Bind(QStringLiteral("127.0.0.1"), peer.port(), QStringLiteral("127.0.0.1"), 0);
    StimulusEpoch epoch;
    epoch.rows = rowsFrom(0, rows);
    epoch.stimulusIds = {1, 10, 19, 28, 37};
    std::vector<qint64> ns;
    QElapsedTimer timer;
    for (int i = 0; i < 300; ++i) {
        timer.start();
        // A null web service keeps the send on the datagram link rather than HTTP.
        link.SendEegBlock(nullptr, &epoch);
        ns.push_back(timer.nsecsElapsed());
        link.DropPending(i + 1);
    }
    return percentiles(ns);
}

void print(const char* what, const Percentiles& p)
{
    std::printf("%-58s p50 %10.2f us   p99 %10.2f us\n", what, p.p50, p.p99);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    TempWorkDir dir;
    print("flashing tick, 5x9, rows and columns", flashingTick(false));
    print("flashing tick, 5x9, checkerboard groups of 4", flashingTick(true));
    print("1000-row batch to 10 pending epochs (epoch 1000 rows)", batchToTenEpochs(1000));
    print("1000-row batch to 10 pending epochs (epoch 2000 rows)", batchToTenEpochs(2000));
    print("epoch datagram built and sent, 1000 rows", epochDatagram(1000));
    print("epoch datagram built and sent, 2000 rows", epochDatagram(2000));
    return 0;
}

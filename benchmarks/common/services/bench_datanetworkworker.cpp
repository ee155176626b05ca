// Sends EEG blocks of the real sizes through the classifier link to the loopback classifier,
// which answers each at once, and prints the block-to-answer latency and the time to build
// and send one block. Usage: bench_datanetworkworker [blocks per run, default 100]

#include "common/services/DataNetworkWorker.h"
#include "common/services/StimulusEpoch.h"
#include "support/ClassifierPeer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QHash>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

// Median and 99th percentile of a set of durations, both in microseconds.
struct Percentiles
{
    double p50 = 0;
    double p99 = 0;
};

// Takes the durations by value, so sorting does not reorder the caller's vector; an empty set
// gives zeros. With 100 values, p50 is the value at sorted index 50 and p99 the one at index 99,
// the largest; with one value both are that value.
Percentiles percentiles(std::vector<qint64> nanoseconds)
{
    Percentiles out;
    if (nanoseconds.empty())
        return out;
    std::sort(nanoseconds.begin(), nanoseconds.end());
    const size_t n = nanoseconds.size();
    out.p50 = nanoseconds[n / 2] / 1000.0;
    out.p99 = nanoseconds[std::min(n - 1, n * 99 / 100)] / 1000.0;
    return out;
}

// Builds one block of `rows` rows with six fixed stimulus ids: eight small sine columns, column 8
// zero and column 9 rising by 2 per row.
StimulusEpoch makeEpoch(int rows)
{
    StimulusEpoch epoch;
    epoch.stimulusIds = {1, 4, 7, 10, 13, 16};
    for (int i = 0; i < rows; ++i) {
        SampleRow row{};
        for (size_t c = 0; c < 8; ++c)
            row[c] = 0.00005 * std::sin(0.01 * i + double(c));
        row[8] = 0;
        row[9] = i * 2.0;
        epoch.rows << row;
    }
    return epoch;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // A non-numeric or non-positive argument gives 0 from atoi and is raised to 1.
    const int blocks = argc > 1 ? std::max(1, std::atoi(argv[1])) : 100;

    ClassifierPeer peer;
    if (!peer.listen()) {
        std::fprintf(stderr, "the classifier peer cannot listen on 127.0.0.1\n");
        return 1;
    }
    // The answer names the packet it answers, so that each answer finds its block.
    peer.answerWith([](const ClassifierRequest& request) {
        return QList<QByteArray>{ClassifierPeer::reply(request.packetNumber, {int(request.packetNumber % 30000)}, 1)};
    });

    DataNetworkWorker link(nullptr, 0);
    if (!link.Bind(QStringLiteral("127.0.0.1"), peer.port(), QStringLiteral("127.0.0.1"), 0)) {
        std::fprintf(stderr, "the classifier link cannot bind on 127.0.0.1\n");
        return 1;
    }

    QElapsedTimer clock;
    clock.start();
    QHash<int, qint64> sentAt;
    std::vector<qint64> latencies;
    // Latency runs from the send stamp to this signal; an answer whose key is not pending is
    // ignored, and erasing the entry means a second answer to the same key is ignored too.
    QObject::connect(&link, &DataNetworkWorker::newClassificationData, [&](QMap<int, int> map) {
        const qint64 now = clock.nsecsElapsed();
        const auto found = sentAt.find(map.firstKey());
        if (found == sentAt.end())
            return;
        latencies.push_back(now - found.value());
        sentAt.erase(found);
    });

    std::printf("blocks per run: %d (peer on the same thread, answering at once)\n", blocks);
    std::printf("%6s %8s %10s | %-22s | %-22s | %s\n", "rows", "blocks/s", "bytes", "answer latency us p50/p99",
                "build+send us p50/p99", "answered");

    // The counter runs on across all four runs, while the pending map is cleared per run, so keys
    // from one run are never matched in the next.
    quint32 packetNumber = 0;
    for (int rows : {1000, 2000}) {
        const StimulusEpoch epoch = makeEpoch(rows);
        for (int rate : {5, 20}) {
            latencies.clear();
            sentAt.clear();
            std::vector<qint64> buildSend;
            int sent = 0;

            QEventLoop loop;
            QTimer ticker;
            ticker.setTimerType(Qt::PreciseTimer);
            // 5 blocks per second gives a 200 ms interval, 20 gives 50 ms.
            ticker.setInterval(1000 / rate);
            QObject::connect(&ticker, &QTimer::timeout, [&] {
                // The copy is made before the clock starts, so only the build and send are timed.
                StimulusEpoch block = epoch;
                const qint64 start = clock.nsecsElapsed();
                // Keys wrap at 30000, matching the key the peer puts in its answer; the entry goes
                // in before the send so the answer always finds it.
                sentAt.insert(int(++packetNumber % 30000), start);
                link.SendEegBlock(nullptr, &block);
                buildSend.push_back(clock.nsecsElapsed() - start);
                if (++sent == blocks) {
                    ticker.stop();
                    // After the last block the loop waits 500 ms for late answers before the run's
                    // figures are taken.
                    QTimer::singleShot(500, &loop, &QEventLoop::quit);
                }
            });
            ticker.start();
            loop.exec();

            const Percentiles answer = percentiles(latencies);
            const Percentiles send = percentiles(buildSend);
            std::printf("%6d %8d %10d | %10.1f / %-9.1f | %10.1f / %-9.1f | %zu/%d\n", rows, rate, 46 + 32 * rows,
                        answer.p50, answer.p99, send.p50, send.p99, latencies.size(), blocks);
            std::fflush(stdout);
            peer.clear();
        }
    }
    return 0;
}

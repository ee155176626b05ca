// The Tarn headset's reader under a burst between two of its blocks. A headset on loopback sends
// a block every 100 ms to the device behind its facade, which the GUI thread polls every 10 ms as
// the programs' EEG tick does, recording, with the samples turned into rows as the programs' EEG
// watch turns them. A second into the recording the headset sends, between two blocks, a burst
// of 1 MiB or 8 MiB: false packet starts with a new counter in each, one false start repeated,
// or random bytes; for comparison it also loses five blocks on the way. Prints for each, over
// three runs: the blocks the recording holds beyond those the headset made (lost ones included),
// and the GUI thread's longest stall from the burst on: the longest gap between two of its 10 ms
// ticks and the longest poll. Build it in a Release folder; on a display, e.g. under
// xvfb-run -s "-screen 0 1920x1080x24".

#include "common/eeg/EegDeviceFactory.h"
#include "common/eeg/SampleBuffer.h"
#include "common/eeg/SampleRowMapper.h"
#include "common/eeg/VexoEegDevice.h"
#include "common/eeg/devices/TarnDevice.h"
#include "support/TarnHeadsetPeer.h"
#include "support/TempWorkDir.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int TarnType = 4;
constexpr int BurstAfterMs = 1000;
constexpr int StreamAfterBurstMs = 3000;
constexpr int DrainMs = 1000;
constexpr int LostBlocks = 5;
constexpr int Runs = 3;

struct Figures
{
    int added = 0;
    qint64 longestGapMs = 0;
    double longestPollMs = 0;
};

// One recording with a burst (or, when `bytes` is 0, LostBlocks lost blocks) a second in.
Figures runOnce(TarnHeadsetPeer::Burst kind, int bytes)
{
    TempWorkDir dir;
    TarnHeadsetPeer peer;
    VexoEegDevice facade;
    TarnDevice* device = nullptr;
    const quint16 port = peer.port();
    EegDeviceFactory::SetCreator(TarnType, [&device, port](VexoEegDevice* owner) -> BaseEegDevice* {
        device = new TarnDevice(owner, port);
        return device;
    });
    facade.CreateDevice(TarnType);
    EegDeviceFactory::SetCreator(TarnType, {});

    SampleRowMapper mapper;
    mapper.setChannelMap(SampleRowMapper::channelMapFor(TarnType));
    SampleBuffer rows;
    int blocks = 0;
    QObject::connect(&facade, QOverload<VEXO_EEG_DEVICES, VEXO_EEG_DATA_LIST>::of(&VexoEegDevice::OnUpdateData),
                     [&](VEXO_EEG_DEVICES, const VEXO_EEG_DATA_LIST& samples) {
                         ++blocks;
                         QVector<SampleRow> batch;
                         batch.reserve(samples.size());
                         for (const QMap<int, double>& sample : samples)
                             batch.append(mapper.map(sample));
                         rows.append(batch);
                     });
    if (!facade.Start(QStringLiteral("127.0.0.1"))) {
        std::printf("the headset peer could not be reached\n");
        return {};
    }

    const QByteArray burst = bytes > 0 ? TarnHeadsetPeer::MakeBurst(kind, bytes) : QByteArray();
    Figures figures;
    QElapsedTimer clock;
    clock.start();
    qint64 recordingAt = -1;
    qint64 burstAt = -1;
    qint64 stoppedAt = -1;
    qint64 lastTickNs = -1;
    int blocksAtRecording = 0;
    int blocksMade = 0;
    QEventLoop loop;
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        if (burstAt >= 0 && lastTickNs >= 0)
            figures.longestGapMs = std::max(figures.longestGapMs, (now - lastTickNs) / 1000000);
        lastTickNs = now;
        facade.UpdateData();
        const qint64 after = clock.nsecsElapsed();
        if (burstAt >= 0)
            figures.longestPollMs = std::max(figures.longestPollMs, double(after - now) / 1e6);

        const qint64 ms = after / 1000000;
        if (recordingAt < 0 && blocks > 0) {
            if (!facade.StartRecord(dir.filePath(QStringLiteral("rec.bdf")), QStringLiteral("patient"))) {
                std::printf("the recording could not be started\n");
                loop.quit();
                return;
            }
            recordingAt = ms;
            blocksAtRecording = blocks;
        } else if (recordingAt >= 0 && burstAt < 0 && ms - recordingAt >= BurstAfterMs) {
            if (bytes > 0)
                peer.sendRaw(burst);
            else
                peer.loseNextBlocks(LostBlocks);
            burstAt = clock.nsecsElapsed() / 1000000;
            lastTickNs = clock.nsecsElapsed();
        } else if (burstAt >= 0 && stoppedAt < 0 && ms - burstAt >= StreamAfterBurstMs) {
            peer.setInterval(0);
            blocksMade = peer.blocksSent();
            stoppedAt = ms;
        } else if (stoppedAt >= 0 && ms - stoppedAt >= DrainMs) {
            loop.quit();
        }
    });
    tick.start(10);
    loop.exec();
    tick.stop();

    facade.StopRecord();
    if (device)
        figures.added = device->RecordCount() - (blocksMade - blocksAtRecording);
    facade.Stop();
    return figures;
}

void report(const char* what, TarnHeadsetPeer::Burst kind, int bytes)
{
    std::vector<Figures> runs;
    for (int run = 0; run < Runs; ++run)
        runs.push_back(runOnce(kind, bytes));
    std::printf("%-38s blocks added:", what);
    for (const Figures& figures : runs)
        std::printf(" %+5d", figures.added);
    std::printf("   longest gap between ticks, ms:");
    for (const Figures& figures : runs)
        std::printf(" %4lld", static_cast<long long>(figures.longestGapMs));
    std::printf("   longest poll, ms:");
    for (const Figures& figures : runs)
        std::printf(" %7.1f", figures.longestPollMs);
    std::printf("\n");
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    std::printf("Tarn at 500 Hz, a block every 100 ms, polled every 10 ms while recording; %d runs each\n", Runs);
    const int mib = 1 << 20;
    using Burst = TarnHeadsetPeer::Burst;
    report("1 MiB of false starts, new counters", Burst::FalseStarts, mib);
    report("8 MiB of false starts, new counters", Burst::FalseStarts, 8 * mib);
    report("1 MiB of one false start repeated", Burst::RepeatedFalseStarts, mib);
    report("8 MiB of one false start repeated", Burst::RepeatedFalseStarts, 8 * mib);
    report("1 MiB of random bytes", Burst::RandomBytes, mib);
    report("8 MiB of random bytes", Burst::RandomBytes, 8 * mib);
    report("5 blocks lost, no burst", Burst::RandomBytes, 0);
    return 0;
}

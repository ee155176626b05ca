// Prints what the emulated EEG costs the GUI thread: the EEG watch's 10 ms tick with its
// thousand emulated rows, through the sample buffer, the epochs of a screen that flashes every
// 200 ms and the datagram of each full epoch to the loopback classifier; the time per tick and
// the heap allocations of those ticks per second of simulated EEG.
// Usage: bench_eegsamplepath [measured ticks per device, default 3000]
#include "common/config/ProgramConfig.h"
#include "common/eeg/EegDeviceTypes.h"
#include "common/eeg/EpochFilling.h"
#include "common/eeg/VexoEegDevice.h"
#include "common/services/DataNetworkWorker.h"
#include "engine/eegwatch/EegMonitor.h"
#include "engine/eegwatch/EegMonitorHost.h"
#include "engine/timing/EegClock.h"
#include "support/ClassifierPeer.h"
#include "support/TempWorkDir.h"
#include "support/engine/FakeScreenHost.h"
#include "support/engine/RecordingScreen.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QElapsedTimer>

#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <numeric>
#include <utility>
#include <vector>

// Heap calls are counted by replacing malloc itself, since Qt's containers allocate with malloc
// rather than operator new. A sanitizer owns malloc, so its builds print times only.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define BENCH_COUNTS_ALLOCATIONS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define BENCH_COUNTS_ALLOCATIONS 0
#endif
#endif
#ifndef BENCH_COUNTS_ALLOCATIONS
#define BENCH_COUNTS_ALLOCATIONS 1
#endif

namespace {

// Only the GUI thread's calls while a tick runs are counted; the counter is that thread's own.
std::atomic<bool> g_Counting{false};
pthread_t g_GuiThread;
long g_Allocations = 0;
long g_Frees = 0;

inline bool counting()
{
    return g_Counting.load(std::memory_order_relaxed) && pthread_equal(pthread_self(), g_GuiThread);
}

} // namespace

#if BENCH_COUNTS_ALLOCATIONS
extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* pointer, size_t size);
void __libc_free(void* pointer);

void* malloc(size_t size) noexcept
{
    if (counting())
        ++g_Allocations;
    return __libc_malloc(size);
}

void* calloc(size_t count, size_t size) noexcept
{
    if (counting())
        ++g_Allocations;
    return __libc_calloc(count, size);
}

// A resize counts as one allocation, whether or not it moves the block.
void* realloc(void* pointer, size_t size) noexcept
{
    if (counting())
        ++g_Allocations;
    return __libc_realloc(pointer, size);
}

void free(void* pointer) noexcept
{
    if (pointer && counting())
        ++g_Frees;
    __libc_free(pointer);
}
}
#endif

namespace {

// The main window's side of the EEG watch: the current screen reads the watch's own buffer and
// sends each full epoch over the classifier link, as the chat client does.
class PathHost : public FakeScreenHost, public EegMonitorHost
{
public:
    MainWindowProceedAbstract* currentScreen() const override { return m_Screen; }
    void showDialog(const QString& text) override { FakeScreenHost::showDialog(text); }
    void hideDialog() override { FakeScreenHost::hideDialog(); }
    void unFlashAllBtns() override { FakeScreenHost::unFlashAllBtns(); }
    void sendEvent(int, const QList<QPair<QString, QVariant>>&) override {}
    void playErrorSound() override {}
    void sendWlanInfo() override {}
    QString respondentName() override { return QStringLiteral("bench"); }
    bool isOnline() override { return false; }
    bool isClassifierAuthorised() override { return true; }
    SampleRowSpan samples() override { return m_Monitor->samples(); }
    void sendEegBlock(StimulusEpoch* epoch) override
    {
        m_Link->SendEegBlock(nullptr, epoch);
        ++m_Sent;
    }

    MainWindowProceedAbstract* m_Screen = nullptr;
    EegMonitor* m_Monitor = nullptr;
    DataNetworkWorker* m_Link = nullptr;
    int m_Sent = 0;
};

struct Figures
{
    double meanUs = 0;
    double medianUs = 0;
    double p99Us = 0;
    double allocationsPerTick = 0;
    double freesPerTick = 0;
    int datagrams = 0;
    int answered = 0;
    // Of every datagram the classifier received, in order: equal figures before and after a
    // change of the path show that it sends the same epochs.
    QByteArray digest;
};

Figures run(int deviceType, int ticks)
{
    const int flashEveryTicks = 200 / EegMonitor::TickMs;
    const int warmUpTicks = 100;

    ClassifierPeer peer;
    if (!peer.listen()) {
        std::fprintf(stderr, "the classifier peer cannot listen on 127.0.0.1\n");
        std::exit(1);
    }
    peer.answerCell(qint16(1));
    DataNetworkWorker link(nullptr, 0);
    if (!link.Bind(QStringLiteral("127.0.0.1"), peer.port(), QStringLiteral("127.0.0.1"), 0)) {
        std::fprintf(stderr, "the classifier link cannot bind on 127.0.0.1\n");
        std::exit(1);
    }

    PathHost host;
    host.m_Config.m_EegEmulator = 1;
    host.m_Config.m_EegDeviceType = deviceType;
    host.m_EpochLength = EpochLengthFor(deviceType);
    host.m_Link = &link;
    RecordingScreen screen(&host, WINDOW_CHAT, 5, 9);
    host.m_Screen = &screen;
    VexoEegDevice facade;
    EegClock clock;
    EegMonitor monitor(host, facade, host.m_Config, host.stimulusLog(), clock, nullptr);
    monitor.setEpochLength(host.m_EpochLength);
    host.m_Monitor = &monitor;

    std::srand(1);
    std::vector<qint64> ns;
    ns.reserve(size_t(ticks));
    long allocations = 0;
    long frees = 0;
    QElapsedTimer timer;
    for (int tick = 0; tick < warmUpTicks + ticks; ++tick) {
        if (tick % flashEveryTicks == 0)
            screen.registerStimulus({tick % 45, (tick + 9) % 45}, StimulusLogRecord::LabelledFlash);
        // The stimulus log's once-a-second file write is not the sample path.
        host.stimulusLog().clear();
        host.advance(EegMonitor::TickMs);

        const bool measured = tick >= warmUpTicks;
        g_Allocations = 0;
        g_Frees = 0;
        g_Counting.store(measured, std::memory_order_relaxed);
        timer.start();
        monitor.onTimerEeg();
        const qint64 elapsed = timer.nsecsElapsed();
        g_Counting.store(false, std::memory_order_relaxed);
        if (measured) {
            ns.push_back(elapsed);
            allocations += g_Allocations;
            frees += g_Frees;
        }
        // The classifier's answers and the link's own timer, between ticks as in the program.
        QCoreApplication::processEvents();
    }
    QCoreApplication::processEvents();

    Figures figures;
    figures.meanUs = std::accumulate(ns.begin(), ns.end(), 0.0) / double(ns.size()) / 1000.0;
    std::sort(ns.begin(), ns.end());
    figures.medianUs = ns[ns.size() / 2] / 1000.0;
    figures.p99Us = ns[std::min(ns.size() - 1, ns.size() * 99 / 100)] / 1000.0;
    figures.allocationsPerTick = double(allocations) / ticks;
    figures.freesPerTick = double(frees) / ticks;
    figures.datagrams = host.m_Sent;
    figures.answered = peer.requests().size();
    QCryptographicHash hash(QCryptographicHash::Sha1);
    for (const ClassifierRequest& request : peer.requests())
        hash.addData(request.bytes);
    figures.digest = hash.result().toHex().left(12);
    return figures;
}

} // namespace

int main(int argc, char** argv)
{
    g_GuiThread = pthread_self();
    QCoreApplication app(argc, argv);
    const int ticks = argc > 1 ? std::max(100, std::atoi(argv[1])) : 3000;
    TempWorkDir dir;

    const int ticksPerSecond = 1000 / EegMonitor::TickMs;
    std::printf("emulated EEG: %d rows per %d ms tick, a flash every 200 ms, %d measured ticks per device\n",
                EegMonitor::EmulatedSamplesPerTick, EegMonitor::TickMs, ticks);
    std::printf("%-26s %6s | %-28s | %-24s | %s\n", "device", "epoch", "tick us mean / median / p99",
                "allocs per tick / per s", "frees per s  datagrams (digest)");
    const std::pair<int, const char*> devices[] = {{EegDeviceType::Tarn, "Tarn headset (type 4)"},
                                                   {EegDeviceType::QZD52, "QZD amplifier (type 3)"}};
    for (const auto& device : devices) {
        const Figures f = run(device.first, ticks);
        std::printf("%-26s %6d | %8.1f / %7.1f / %7.1f | ", device.second, EpochLengthFor(device.first), f.meanUs,
                    f.medianUs, f.p99Us);
        if (BENCH_COUNTS_ALLOCATIONS)
            std::printf("%8.1f / %-12.0f | %-12.0f", f.allocationsPerTick, f.allocationsPerTick * ticksPerSecond,
                        f.freesPerTick * ticksPerSecond);
        else
            std::printf("%-24s | %-12s", "(not counted here)", "");
        std::printf(" %d sent, %d received (%s)\n", f.datagrams, f.answered, f.digest.constData());
        std::fflush(stdout);
    }
    return 0;
}

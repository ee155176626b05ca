// Streams a simulated model-2 amplifier through the library at every rate code and in the 50 kHz
// mode, draining it with the programs' buffer sizes every 10 ms, and prints per mode: records,
// counter gaps, the reader thread's share of one CPU and the decoding speed on a recorded stream
// (times real time, on the decoding thread's CPU clock). Then, while one amplifier streams at 1 kHz, it starts a second and prints
// the longest drain call on the first and the first's counter gaps.
// Usage: bench_driveracquisition [seconds per mode, default 60]

#include "DriverLibrary.h"
#include "QzdDevice.h"
#include "SampleDecoder.h"
#include "ModelTables.h"
#include "platform/SimulatedBus.h"
#include "platform/SimulatedStreaming.h"

#include <dirent.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

using namespace qzd;
using Clock = std::chrono::steady_clock;

namespace {

// One streaming setting: the printed name, plus the data mode and rate code used for SetDataMode
// and for the nominal sampling rate.
struct Mode
{
    const char* name;
    int dataMode;
    uint16_t rateCode;
};

const Mode kModes[] = {
    {"10 kHz (code 0)", 0, 0}, {"5 kHz (code 1)", 0, 1}, {"2 kHz (code 2)", 0, 2}, {"1 kHz (code 3)", 0, 3},
    {"500 Hz (code 4)", 0, 4}, {"250 Hz (code 5)", 0, 5}, {"125 Hz (code 6)", 0, 6}, {"50 kHz (mode 1)", 1, 255},
};

// All 24 channel slots carry their own index in order, and every reference slot is 255.
QZDChannelConfig Config(uint16_t rateCode)
{
    QZDChannelConfig config{};
    config.rateCode = rateCode;
    for (int i = 0; i < 24; ++i) {
        config.channels[i] = uint16_t(i);
        config.references[i] = 255;
    }
    return config;
}

// Thread ids of this process, read from /proc/self/task with "." and ".." skipped; the set is
// empty if the directory cannot be opened.
std::set<int> Tasks()
{
    std::set<int> tasks;
    if (DIR* dir = opendir("/proc/self/task")) {
        while (dirent* entry = readdir(dir)) {
            if (entry->d_name[0] != '.')
                tasks.insert(std::atoi(entry->d_name));
        }
        closedir(dir);
    }
    return tasks;
}

// Nanoseconds a thread of this process has run.
uint64_t ThreadCpuNs(int tid)
{
    // The first field of schedstat is the thread's time on a CPU in nanoseconds; a missing file
    // leaves 0.
    std::ifstream in("/proc/self/task/" + std::to_string(tid) + "/schedstat");
    uint64_t ns = 0;
    in >> ns;
    return ns;
}

// CPU time the calling thread has used, in seconds.
double ThreadCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// Owns the library, which owns the simulated bus; `bus` stays a plain pointer into it so
// amplifiers can be attached after the move.
struct Amplifiers
{
    SimulatedBus* bus = nullptr;
    std::unique_ptr<DriverLibrary> library;
    std::vector<int> ids;

    explicit Amplifiers(int count)
    {
        auto owned = std::make_unique<SimulatedBus>();
        bus = owned.get();
        library = std::make_unique<DriverLibrary>(std::move(owned));
        for (int i = 0; i < count; ++i) {
            // The path holds the process id and the index, so each amplifier gets its own path.
            auto amp = bus->Attach("/sim/bench-" + std::to_string(getpid()) + "-" + std::to_string(i), 2);
            // Each of the 52 inputs holds a distinct fixed value, from -2000 at k=0 to 3100 at
            // k=51.
            for (int k = 0; k < 52; ++k)
                amp->SetInputValue(k, 100 * k - 2000);
        }
        // The rescan comes after every amplifier is attached; each one is then opened and its
        // model refreshed, in index order.
        library->Rescan();
        for (int i = 0; i < count; ++i) {
            const int id = library->IdAt(i);
            library->Open(id);
            library->WithDevice(id, [](CQZD& d) { return d.RefreshModel(); });
            ids.push_back(id);
        }
    }
    template <typename Op>
    int Call(int id, Op op)
    {
        return library->WithDevice(id, op);
    }
};

// Drains one amplifier and counts records and the records missing between counters.
struct Drain
{
    // 259200 bytes is 1200 records of 216 in mode 0; 240000 bytes is 10000 records of 24 in mode
    // 1.
    std::vector<uint8_t> buffer;
    int recordSize = 216;
    long records = 0;
    long gaps = 0;
    // -1 means no record has been seen yet, so the first counter never counts as a gap.
    int32_t last = -1;
    double longestMs = 0;

    Drain(int dataMode) : buffer(dataMode == 1 ? 240000 : 259200), recordSize(dataMode == 1 ? 24 : 216) {}

    // The counter is the last 4 bytes of each record, copied in host byte order. After 7, a
    // counter of 10 adds 2 gaps, and a repeated or lower one adds 1. Bytes past the last whole
    // record are dropped, not carried over to the next call.
    void Once(Amplifiers& amps, int id)
    {
        const auto before = Clock::now();
        const int n = amps.Call(id, [&](CQZD& d) { return d.ReadData(buffer.data(), int(buffer.size())); });
        longestMs = std::max(longestMs, std::chrono::duration<double, std::milli>(Clock::now() - before).count());
        for (int at = 0; at + recordSize <= n; at += recordSize) {
            int32_t counter = 0;
            std::memcpy(&counter, buffer.data() + at + recordSize - 4, 4);
            if (last >= 0 && counter != last + 1)
                gaps += counter > last ? counter - last - 1 : 1;
            last = counter;
            ++records;
        }
    }
};

// Decoding alone: a recorded stream of `seconds` fed to the parser and decoder, drained as it goes.
double DecodingSpeed(const Mode& mode, Amplifiers& amps, int id, double seconds)
{
    SimulatedStream stream;
    // 50 words: data mode and rate code, the 24 channels at word 2 and the 24 references at word
    // 26, mapped to the 100 configuration bytes the stream takes.
    uint16_t payload[50] = {uint16_t(mode.dataMode), mode.rateCode};
    QZDChannelConfig config = Config(mode.rateCode);
    std::memcpy(payload + 2, config.channels, sizeof config.channels);
    std::memcpy(payload + 26, config.references, sizeof config.references);
    uint8_t bytes[100];
    MapChannelConfig(payload, bytes);
    stream.Configure(std::vector<uint8_t>(bytes, bytes + 100));
    for (int k = 0; k < 52; ++k)
        stream.SetInputValue(k, 100 * k - 2000);
    stream.Start(Clock::now());
    std::vector<uint8_t> recorded;
    stream.ProduceFor(std::chrono::microseconds(int64_t(seconds * 1e6)), recorded);

    // Timed on the decoding thread's own clock, so that a loaded machine's other work does not
    // count; the second pass is timed, the first brings the rings' pages in.
    double elapsed = 0;
    amps.Call(id, [&](CQZD& d) {
        std::vector<uint8_t> out(4 * 1024 * 1024);
        for (int pass = 0; pass < 2; ++pass) {
            d.SetDataMode(mode.dataMode, &config);
            const double start = ThreadCpuSeconds();
            // Fed in reader-sized chunks, each followed by a drain into 4 MiB, so the output stays
            // emptied as the input arrives.
            for (size_t at = 0; at < recorded.size(); at += CUsbDevice::kReadSize) {
                const int n = int(std::min<size_t>(CUsbDevice::kReadSize, recorded.size() - at));
                d.OnData(recorded.data() + at, n);
                d.ReadData(out.data(), int(out.size()));
            }
            elapsed = ThreadCpuSeconds() - start;
        }
        return 0;
    });
    // Stream seconds per CPU second: 10 s decoded in 0.05 s gives 200.
    return elapsed > 0 ? seconds / elapsed : 0;
}

void RunMode(const Mode& mode, double seconds)
{
    Amplifiers amps(1);
    const int id = amps.ids[0];
    const QZDChannelConfig config = Config(mode.rateCode);
    amps.Call(id, [&](CQZD& d) { return d.SetDataMode(mode.dataMode, &config); });
    // The reader is the thread that appears after Start; if several appear, the highest id wins,
    // and if none does, the CPU share prints as 0.
    const std::set<int> before = Tasks();
    if (amps.Call(id, [](CQZD& d) { return d.Start(); }) != 0) {
        std::printf("%-18s start failed\n", mode.name);
        return;
    }
    int reader = 0;
    for (int tid : Tasks()) {
        if (!before.count(tid))
            reader = tid;
    }
    const uint64_t cpuBefore = reader ? ThreadCpuNs(reader) : 0;
    const auto start = Clock::now();
    Drain drain(mode.dataMode);
    // Deadlines advance by fixed 10 ms steps, so lateness does not add up, and a late drain is
    // followed at once by the next one.
    auto next = start;
    while (Clock::now() - start < std::chrono::duration<double>(seconds)) {
        next += std::chrono::milliseconds(10);
        std::this_thread::sleep_until(next);
        drain.Once(amps, id);
    }
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    const uint64_t cpuAfter = reader ? ThreadCpuNs(reader) : 0;
    amps.Call(id, [](CQZD& d) { return d.Stop(); });
    // One more drain after Stop collects records still queued.
    drain.Once(amps, id);
    // Records the nominal rate would give in this time, the base of the printed percentage.
    const double expected = seconds * models::SamplingRate(mode.dataMode, mode.rateCode);
    const double speed = DecodingSpeed(mode, amps, id, std::min(seconds, 10.0));
    std::printf("%-18s records %9ld (%.1f%% of the nominal rate)  counter gaps %ld  reader CPU %.2f%%  "
                "decoding %.0fx real time\n",
                mode.name, drain.records, expected > 0 ? 100.0 * double(drain.records) / expected : 0.0, drain.gaps,
                wall > 0 ? 100.0 * double(cpuAfter - cpuBefore) / 1e9 / wall : 0.0, speed);
    std::fflush(stdout);
}

// The first amplifier streams at rate code 3; a second thread starts the other one a third of the
// way in while this thread keeps draining the first.
void RunSecondStart(double seconds)
{
    Amplifiers amps(2);
    const QZDChannelConfig config = Config(3);
    const int first = amps.ids[0];
    const int second = amps.ids[1];
    amps.Call(first, [&](CQZD& d) { return d.SetDataMode(0, &config); });
    amps.Call(first, [](CQZD& d) { return d.Start(); });
    std::atomic<bool> started{false};
    std::thread starter([&] {
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds / 3));
        amps.Call(second, [&](CQZD& d) { return d.SetDataMode(0, &config); });
        amps.Call(second, [](CQZD& d) { return d.Start(); });
        started = true;
    });
    Drain drain(0);
    const auto start = Clock::now();
    auto next = start;
    while (Clock::now() - start < std::chrono::duration<double>(seconds)) {
        next += std::chrono::milliseconds(10);
        std::this_thread::sleep_until(next);
        drain.Once(amps, first);
    }
    // The join comes before the stops, so the second amplifier is never stopped before the starter
    // thread is done with it.
    starter.join();
    amps.Call(first, [](CQZD& d) { return d.Stop(); });
    amps.Call(second, [](CQZD& d) { return d.Stop(); });
    std::printf("second amplifier started during a 1 kHz stream (%s): longest drain call on the first "
                "%.1f ms, its records %ld, counter gaps %ld\n",
                started ? "started" : "not started", drain.longestMs, drain.records, drain.gaps);
}

} // namespace

int main(int argc, char** argv)
{
    // At least one second per mode; the two-amplifier run is capped at 30 s.
    const double seconds = argc > 1 ? std::max(1.0, std::atof(argv[1])) : 60.0;
    std::printf("model-2 amplifier, %.0f s per mode, drained every 10 ms\n", seconds);
    for (const Mode& mode : kModes)
        RunMode(mode, seconds);
    RunSecondStart(std::min(seconds, 30.0));
    return 0;
}

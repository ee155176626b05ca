// The driver's packet parser against what a broken amplifier may send: 1 MB of fake packet
// starts (magic, the type of a sample frame and a whole payload length, but no valid CRC) and
// 1 MB of random bytes, handed over in 4 KiB reads as the reader thread does. Prints the time of
// each, median of five runs. Build it in a Release folder for figures that mean something.

#include "QzdDevice.h"
#include "platform/SimulatedBus.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <random>
#include <vector>

namespace {

const size_t Megabyte = 1 << 20;

double timed(qzd::CQZD& device, const std::vector<uint8_t>& bytes)
{
    std::vector<double> runs;
    for (int run = 0; run < 5; ++run) {
        device.PacketRing().Clear();
        const auto start = std::chrono::steady_clock::now();
        for (size_t at = 0; at < bytes.size(); at += 4096)
            device.OnData(bytes.data() + at, int(std::min<size_t>(4096, bytes.size() - at)));
        runs.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(runs.begin(), runs.end());
    return runs[2];
}

} // namespace

int main()
{
    qzd::SimulatedBus bus;
    qzd::CQZD device(bus);

    std::vector<uint8_t> fakes;
    const uint8_t start[6] = {0x5A, 0xA5, 3, 0, uint8_t(qzd::CQZD::kMaxPayload & 0xFF),
                              uint8_t(qzd::CQZD::kMaxPayload >> 8)};
    while (fakes.size() < Megabyte)
        fakes.insert(fakes.end(), start, start + 6);
    fakes.resize(Megabyte);

    std::mt19937 generator(55);
    std::vector<uint8_t> noise(Megabyte);
    for (uint8_t& b : noise)
        b = uint8_t(generator());

    std::printf("Driver packet parser, 1 MB in 4 KiB reads, median of 5 runs\n");
    std::printf("  fake packet starts: %.2f ms\n", timed(device, fakes));
    std::printf("  random bytes:       %.2f ms\n", timed(device, noise));
    return 0;
}

/*
 * Owns the bus, the device list and the library lock, and runs the background rescan. m_list is
 * built from *m_bus, which works because m_bus is declared and therefore constructed first.
 * StartScan starts at most one scan thread. StopScan sets the stop flag, takes the thread out
 * under m_scanControl and joins it outside the lock. Open repeats WithDevice while the device
 * answers -2.
 */
#include "DriverLibrary.h"

#include "QzdDevice.h"
#include "platform/UsbBus.h"

#include <chrono>

namespace qzd {

DriverLibrary::DriverLibrary(std::unique_ptr<UsbBus> bus) : m_bus(std::move(bus)), m_list(*m_bus)
{
}

DriverLibrary::~DriverLibrary()
{
    // The scan is stopped first, so no rescan runs while the list and its devices are destroyed.
    StopScan();
}

void DriverLibrary::StartScan()
{
    std::lock_guard<std::mutex> guard(m_scanControl);
    if (m_scan.joinable())
        return;
    m_scanStop = false;
    m_scan = std::thread(&DriverLibrary::ScanThread, this);
}

void DriverLibrary::StopScan()
{
    std::thread scan;
    {
        std::lock_guard<std::mutex> guard(m_scanControl);
        m_scanStop = true;
        // Taking the thread out under the lock leaves a concurrent StopScan nothing to join.
        // Joining outside the lock lets the thread take m_scanControl and see the stop.
        scan.swap(m_scan);
    }
    m_scanWake.notify_all();
    if (scan.joinable())
        scan.join();
}

bool DriverLibrary::Scanning()
{
    std::lock_guard<std::mutex> guard(m_scanControl);
    return m_scan.joinable();
}

void DriverLibrary::ScanThread()
{
    std::unique_lock<std::mutex> guard(m_scanControl);
    while (!m_scanStop) {
        guard.unlock();
        // Rescan runs without m_scanControl and takes the library lock only around each change.
        Rescan();
        guard.lock();
        m_scanWake.wait_for(guard, std::chrono::milliseconds(kScanIntervalMs), [this] { return m_scanStop; });
    }
}

void DriverLibrary::Rescan()
{
    m_list.Rescan(m_lock);
}

int DriverLibrary::Count()
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_list.Count();
}

int DriverLibrary::IdAt(int index)
{
    std::lock_guard<std::mutex> guard(m_lock);
    const CUsbDevice* device = m_list.At(index);
    // 0 means no device at that index, since rescanned ids are never 0.
    return device ? device->Id() : 0;
}

int DriverLibrary::Open(int id)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kOpenPatienceMs);
    for (;;) {
        const int result = WithDevice(id, [](CQZD& device) { return device.Open(); });
        // Only -2 is retried; at 50 ms steps about ten attempts fit in 500 ms, with the library
        // lock free between them.
        if (result != -2 || std::chrono::steady_clock::now() >= deadline)
            return result;
        std::this_thread::sleep_for(std::chrono::milliseconds(kOpenRetryMs));
    }
}

} // namespace qzd

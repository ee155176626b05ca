#pragma once

#include "DeviceList.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace qzd {

class CQZD;
class UsbBus;

// The library's state: the bus, the device list, the library lock that serialises every export
// and every change of the list, and the scan thread that rescans every 500 ms.
class DriverLibrary
{
public:
    static constexpr int kScanIntervalMs = 500;
    static constexpr int kOpenRetryMs = 50;
    static constexpr int kOpenPatienceMs = 500;

    explicit DriverLibrary(std::unique_ptr<UsbBus> bus);
    // Stops the scan thread and deletes every device.
    ~DriverLibrary();
    DriverLibrary(const DriverLibrary&) = delete;
    DriverLibrary& operator=(const DriverLibrary&) = delete;

    void StartScan();
    // Ends the scan thread by request and join, also in the middle of its sleep.
    void StopScan();
    bool Scanning();
    void Rescan();

    int Count();
    int IdAt(int index);
    // Runs op on the listed amplifier with that id under the library lock; -1 when there is none.
    template <typename Op>
    int WithDevice(int id, Op op)
    {
        std::lock_guard<std::mutex> guard(m_lock);
        CQZD* device = m_list.FindAmplifier(id);
        return device ? op(*device) : -1;
    }
    // Opens the amplifier, retrying every 50 ms for 500 ms while another holder has it.
    int Open(int id);

private:
    void ScanThread();

    std::unique_ptr<UsbBus> m_bus;
    std::mutex m_lock;
    CQZDList m_list;

    std::mutex m_scanControl;
    std::condition_variable m_scanWake;
    bool m_scanStop = false;
    std::thread m_scan;
};

} // namespace qzd

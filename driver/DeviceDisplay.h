#pragma once

#include "DisplayPage.h"

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

namespace qzd {

class CQZD;

// The screen side of one amplifier: sending pictures in the screen's packets and the display
// thread that redraws the status page every 800 ms while an acquisition runs. Owned by its
// device, which ends the thread before anything the thread uses goes.
class DeviceDisplay
{
public:
    static constexpr int kRedrawMs = 800;
    static constexpr uint16_t kModeCommand = 18;
    static constexpr uint16_t kChunkCommand = 25;
    static constexpr int kChunkBytes = 128;
    // An image with more lit pixels than 70 % of the screen is refused while acquiring.
    static constexpr double kMaxLitWhileAcquiring = 0.7 * Canvas::kWidth * Canvas::kHeight;

    // Fills the page's status from the device; false when there is nothing to draw now (not
    // acquiring, no screen, or the application owns the screen).
    using Snapshot = std::function<bool(DisplayStatus&)>;

    DeviceDisplay(CQZD& device, ChannelNameLookup names);
    ~DeviceDisplay();
    DeviceDisplay(const DeviceDisplay&) = delete;
    DeviceDisplay& operator=(const DeviceDisplay&) = delete;

    // -2 for a null image, or for one over 70 % lit while acquiring, sending nothing; else sends
    // the mode word and the sixteen chunks, with no reply awaited, and returns 0. Uploads from
    // the thread and from the exports go out one at a time.
    int SendScreen(const uint8_t* image, uint16_t modeWord, bool acquiring);
    // Draws the status page and sends it with the reader running.
    void ComposeScreen(const DisplayStatus& status);

    // Ends a running display thread and starts a new one.
    void StartThread(Snapshot snapshot);
    // Ends the thread between two uploads, waking it from its wait at once.
    void EndThread();
    bool ThreadRunning();

private:
    void ThreadLoop();

    CQZD& m_device;
    const ChannelNameLookup m_names;
    std::mutex m_sendLock;

    // Start and end run one at a time, the end up to the thread's join.
    std::mutex m_control;
    std::mutex m_wakeLock;
    std::condition_variable m_wake;
    bool m_stop = false;
    Snapshot m_snapshot;
    std::thread m_thread;
};

} // namespace qzd

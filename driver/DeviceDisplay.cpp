/*
 * Sends pictures to the amplifier's screen and runs the thread that keeps redrawing the status
 * page. SendScreen converts the image to its transmitted form and counts its lit pixels. It then
 * sends the mode word and the chunks under m_sendLock. ComposeScreen draws the page and sends it
 * between StartReader and StopReader. StartThread and EndThread run one at a time under m_control,
 * set m_stop under m_wakeLock and notify m_wake, and the destructor ends the thread first.
 */
#include "DeviceDisplay.h"

#include "QzdDevice.h"

#include <chrono>

namespace qzd {

DeviceDisplay::DeviceDisplay(CQZD& device, ChannelNameLookup names) : m_device(device), m_names(names)
{
}

DeviceDisplay::~DeviceDisplay()
{
    EndThread();
}

int DeviceDisplay::SendScreen(const uint8_t* image, uint16_t modeWord, bool acquiring)
{
    if (!image)
        return -2;
    Canvas::Image sent{};
    // The count is taken before m_sendLock, so a refused image never waits for the lock or reaches
    // the device.
    const int lit = TransmittedImage(image, sent.data());
    if (acquiring && lit > kMaxLitWhileAcquiring)
        return -2;
    std::lock_guard<std::mutex> guard(m_sendLock);
    // The mode word goes out low byte first.
    const uint8_t mode[2] = {uint8_t(modeWord & 0xFF), uint8_t(modeWord >> 8)};
    m_device.SendCommand(kModeCommand, mode, sizeof mode);
    // Chunks follow the mode word in image order, each kChunkBytes of the transmitted form.
    for (int offset = 0; offset < Canvas::kBytes; offset += kChunkBytes)
        m_device.SendCommand(kChunkCommand, sent.data() + offset, kChunkBytes);
    return 0;
}

void DeviceDisplay::ComposeScreen(const DisplayStatus& status)
{
    Canvas canvas;
    DrawStatusPage(status, m_names, canvas);
    m_device.StartReader();
    // The -2 refusal is dropped here, so an over-lit page is simply not sent this round.
    SendScreen(canvas.Bits().data(), kScreenModePage, true);
    m_device.StopReader();
}

void DeviceDisplay::StartThread(Snapshot snapshot)
{
    std::lock_guard<std::mutex> control(m_control);
    // The old loop is stopped and joined before m_snapshot is replaced, so no two loops ever share
    // it.
    if (m_thread.joinable()) {
        {
            std::lock_guard<std::mutex> guard(m_wakeLock);
            m_stop = true;
        }
        m_wake.notify_all();
        m_thread.join();
    }
    // No thread runs between the join and the new start, so m_stop is cleared without m_wakeLock.
    m_stop = false;
    m_snapshot = std::move(snapshot);
    m_thread = std::thread(&DeviceDisplay::ThreadLoop, this);
}

void DeviceDisplay::EndThread()
{
    std::lock_guard<std::mutex> control(m_control);
    if (!m_thread.joinable())
        return;
    {
        std::lock_guard<std::mutex> guard(m_wakeLock);
        m_stop = true;
    }
    m_wake.notify_all();
    m_thread.join();
}

bool DeviceDisplay::ThreadRunning()
{
    std::lock_guard<std::mutex> control(m_control);
    return m_thread.joinable();
}

void DeviceDisplay::ThreadLoop()
{
    std::unique_lock<std::mutex> guard(m_wakeLock);
    while (!m_stop) {
        // The lock is dropped for the snapshot and upload, so EndThread can set m_stop in the
        // meantime.
        guard.unlock();
        DisplayStatus status;
        if (m_snapshot && m_snapshot(status))
            ComposeScreen(status);
        guard.lock();
        // Because of the predicate, a stop set before the wait begins ends the loop at once rather
        // than after 800 ms.
        m_wake.wait_for(guard, std::chrono::milliseconds(kRedrawMs), [this] { return m_stop; });
    }
}

} // namespace qzd

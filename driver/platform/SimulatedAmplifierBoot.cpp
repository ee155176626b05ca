// The simulated amplifier's boot mode, restart and memory access.
#include "platform/SimulatedAmplifier.h"

namespace qzd {

// Returned by copy under the lock, since Restart appends to the path.
std::string SimulatedAmplifier::Path() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_path;
}

void SimulatedAmplifier::SetBootMode(bool bootMode)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_bootMode = bootMode;
}

bool SimulatedAmplifier::BootMode() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_bootMode;
}

std::vector<uint8_t> SimulatedAmplifier::UploadedImage() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_bootCode.Image();
}

void SimulatedAmplifier::WithMemory(const std::function<void(SimulatedAmplifierMemory&)>& change)
{
    std::lock_guard<std::mutex> guard(m_lock);
    change(m_memory);
}

// Pending transitions happen only when someone polls here. A due restart runs first, then a due
// reappearance sets the device present again. Because Restart schedules its reappearance
// kRestartMs after its own call, a restart found in this call is not also undone in it.
bool SimulatedAmplifier::Present()
{
    std::lock_guard<std::mutex> guard(m_lock);
    const auto now = Clock::now();
    if (m_restartAt && now >= *m_restartAt)
        Restart();
    if (m_reappearAt && now >= *m_reappearAt) {
        m_reappearAt.reset();
        m_present = true;
    }
    return m_present;
}

// This takes no lock of its own. The only reply sent is an empty packet of type 512, for a begin
// or an accepted end; chunks and rejected ends get none.
std::optional<SimulatedReply> SimulatedAmplifier::BootReply(const std::vector<uint8_t>& payload)
{
    switch (m_bootCode.Take(payload)) {
    case SimulatedBootCode::Outcome::NoReply:
        return std::nullopt;
    case SimulatedBootCode::Outcome::Accepted:
        // Should the answer never be read, the restart comes anyway.
        m_restartAt = Clock::now() + std::chrono::milliseconds(300);
        break;
    case SimulatedBootCode::Outcome::Reply:
        break;
    }
    SimulatedReply reply;
    reply.type = 512;
    return reply;
}

void SimulatedAmplifier::Restart()
{
    // The new firmware enumerates as a new device interface.
    m_restartAt.reset();
    m_bootMode = false;
    m_present = false;
    m_streamOpen = false;
    m_outgoing.clear();
    // The device comes back under a new path, e.g. "/sim/qzd/0" becomes "/sim/qzd/0/firmware", so
    // Find, Open and Detach by the old path stop matching it.
    m_path += "/firmware";
    m_reappearAt = Clock::now() + std::chrono::milliseconds(kRestartMs);
}

} // namespace qzd

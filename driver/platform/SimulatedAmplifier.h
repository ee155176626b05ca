#pragma once

#include "SimulatedScreen.h"
#include "platform/SimulatedStreaming.h"
#include "platform/SimulatedAmplifierMemory.h"
#include "platform/SimulatedBootCode.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace qzd {

// What the simulated amplifier sends back for one command.
struct SimulatedReply
{
    uint16_t type = 0;
    std::vector<uint8_t> payload;
    int latencyMs = 0;
    // Raw bytes that go out just before the reply (junk, a false header).
    std::vector<uint8_t> prefix;
};

// Ways the simulated amplifier misbehaves.
struct SimulatedFaults
{
    bool silent = false;  // answers nothing
    int delayMs = 0;      // every reply this much later
    int splitBytes = 0;   // at most this many bytes per read; 0 for no limit
    int junkBytes = 0;    // this many junk bytes before every reply
    bool badCrc = false;  // every reply goes out first once with a broken CRC
    // From this long after the first start on, no frame goes out and no command is answered or
    // acted on, as an amplifier whose firmware hung; -1 for never.
    int hangAfterMs = -1;
};

// A command packet as the amplifier received it, checked by the amplifier's own CRC.
struct SimulatedPacket
{
    std::vector<uint8_t> bytes;
    bool valid = false;
    uint16_t type = 0;
    std::vector<uint8_t> payload;
};

// The device side of one amplifier on the simulated bus: it answers the protocol's commands from
// a table, records what it received and misbehaves on demand. Shared by the bus and its
// transports; every member is safe to call from any thread.
class SimulatedAmplifier
{
public:
    SimulatedAmplifier(std::string path, uint16_t vendorId, uint16_t productId, int model = 2);

    // The interface path; an amplifier that restarts after a firmware upload comes back on a new one.
    std::string Path() const;

    // Control, for tests and for the environment setting.
    void SetReply(uint16_t command, SimulatedReply reply);
    void SetNoReply(uint16_t command);
    // The next time only: the command is taken but not answered.
    void SetNoReplyOnce(uint16_t command);
    void SetFaults(const SimulatedFaults& faults);
    // Bytes that appear in the outgoing stream at once (dropped while no stream is open).
    void Inject(const std::vector<uint8_t>& bytes);
    std::vector<SimulatedPacket> Received() const;
    // Waits until at least `count` packets were received; false when the time-out passed first.
    bool WaitForReceived(size_t count, int timeoutMs) const;
    // The pictures that reached the screen, in order, and the uploads that broke off.
    std::vector<SimulatedScreenImage> ScreenImages() const;
    int BrokenScreenUploads() const;
    // Waits until at least `count` pictures were shown; false when the time-out passed first.
    bool WaitForScreenImages(size_t count, int timeoutMs) const;
    bool StreamOpen() const;
    int StreamOpenCount() const;

    // Acquisition: the values, counter, status and data state of the packets it streams between
    // commands 1 and 2, the configuration command 9 gave, and the impedances command 55 reports.
    void SetInputValue(int input, int32_t value);
    void SetCounter(uint32_t counter);
    void SetStatus(uint32_t status, uint16_t statusA = 0, uint16_t statusB = 0);
    void SetDataState(uint16_t a, uint16_t b);
    void SetImpedanceWords(const std::vector<uint32_t>& words);
    std::vector<uint16_t> Configuration() const;
    bool Streaming() const;
    // Boot mode: only the boot code runs, which takes a firmware upload and nothing else; after an
    // accepted upload the amplifier drops off the bus and, 1.5 s later, shows up again on a new
    // interface path with its firmware running (which ignores command 512).
    static constexpr int kRestartMs = 1500;
    void SetBootMode(bool bootMode);
    bool BootMode() const;
    // Whether the amplifier is on the bus now; the bus asks before it lists or opens it.
    bool Present();
    std::vector<uint8_t> UploadedImage() const;
    // Runs `change` on the memory under the amplifier's lock.
    void WithMemory(const std::function<void(SimulatedAmplifierMemory&)>& change);

    // A packet as the amplifier frames it, with a CRC computed bit by bit.
    static std::vector<uint8_t> Frame(uint16_t type, const std::vector<uint8_t>& payload);
    static uint16_t Crc(const uint8_t* data, size_t length);

    // The device side of the driver's requests; each fails while the amplifier is detached.
    void SetPresent(bool present);
    bool Descriptor(uint8_t out[18]);
    bool OpenStream(uint32_t& handle);
    bool CloseStream(uint32_t handle);
    bool ReadStream(uint32_t handle, uint8_t* buffer, int size, int& returned);
    bool StreamStatus(uint32_t handle, uint32_t counters[2]);
    bool WritePacket(const uint8_t* bytes, int length);

private:
    using Clock = std::chrono::steady_clock;
    struct Chunk
    {
        Clock::time_point due;
        std::vector<uint8_t> bytes;
        size_t taken = 0;
    };

    std::optional<SimulatedReply> ReplyFor(uint16_t command, const std::vector<uint8_t>& payload) const;
    // What the acquisition commands change; false when the command is refused without a reply.
    bool StreamCommand(uint16_t command, const std::vector<uint8_t>& payload);
    bool Hung(Clock::time_point now) const { return m_hangAt && now >= *m_hangAt; }
    std::optional<SimulatedReply> ReplyFor(uint16_t command, const std::vector<uint8_t>& payload);
    std::optional<SimulatedReply> BootReply(const std::vector<uint8_t>& payload);
    void Restart();
    void Queue(std::vector<uint8_t> bytes, Clock::time_point due);

    std::string m_path;
    const uint16_t m_vendorId;
    const uint16_t m_productId;
    const int m_model;

    mutable std::mutex m_lock;
    mutable std::condition_variable m_receivedChanged;
    bool m_present = true;
    bool m_streamOpen = false;
    uint32_t m_streamHandle = 0;
    uint32_t m_nextHandle = 0x51;
    int m_streamOpenCount = 0;
    uint32_t m_bytesDelivered = 0;
    std::map<uint16_t, std::optional<SimulatedReply>> m_replies;
    std::set<uint16_t> m_noReplyOnce;
    SimulatedFaults m_faults;
    std::deque<Chunk> m_outgoing;
    std::vector<SimulatedPacket> m_received;
    SimulatedScreen m_screen;
    SimulatedStream m_stream;
    std::vector<uint8_t> m_impedances;
    SimulatedAmplifierMemory m_memory;
    SimulatedBootCode m_bootCode;
    bool m_bootMode = false;
    // The upload was accepted: the amplifier restarts once its answer is read, or at this time.
    std::optional<Clock::time_point> m_restartAt;
    std::optional<Clock::time_point> m_reappearAt;
    // Set by the first start when the faults ask the amplifier to hang.
    std::optional<Clock::time_point> m_hangAt;
};

} // namespace qzd

/*
 * Plays the device end of the amplifier's packet link. WritePacket checks each incoming frame
 * (0xA55A marker, type, payload length, payload and CRC, all 16-bit little-endian), records it,
 * passes screen and acquisition commands to m_screen and m_stream, and queues a framed reply from
 * the table set by SetReply or from the built-in answers in ReplyFor. ReadStream hands out queued
 * chunks and streamed frames, each only once it falls due and only while a stream is open. Public
 * members that touch state take m_lock; Queue, StreamCommand and ReplyFor run under the lock their
 * callers hold. SetFaults shapes the replies: silence, delay, junk, split reads, a broken copy, a
 * hang.
 */
#include "platform/SimulatedAmplifier.h"

#include "firmware/FirmwareImage.h"

#include <algorithm>
#include <cstring>

namespace qzd {

namespace {

// Low byte first: 0xA55A goes out as 5A A5.
void PutU16(std::vector<uint8_t>& out, uint16_t value)
{
    out.push_back(uint8_t(value & 0xFF));
    out.push_back(uint8_t(value >> 8));
}

uint16_t GetU16(const uint8_t* bytes)
{
    return uint16_t(bytes[0] | (bytes[1] << 8));
}

} // namespace

// The impedance report starts as 192 bytes of 0xFF until SetImpedanceWords replaces it.
SimulatedAmplifier::SimulatedAmplifier(std::string path, uint16_t vendorId, uint16_t productId, int model)
    : m_path(std::move(path)), m_vendorId(vendorId), m_productId(productId), m_model(model),
      m_impedances(192, 0xFF),  // no reading on any channel
      m_bootCode(FirmwareImageSize())
{
}

uint16_t SimulatedAmplifier::Crc(const uint8_t* data, size_t length)
{
    // Bit by bit, so that it does not share a table, or a fault, with the library's.
    uint16_t crc = 0xFFFF;
    for (size_t i = 0; i < length; ++i) {
        // Each byte enters the register's high byte before its eight shifts.
        crc ^= uint16_t(data[i] << 8);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x8000) ? uint16_t((crc << 1) ^ 0x1021) : uint16_t(crc << 1);
    }
    return crc;
}

std::vector<uint8_t> SimulatedAmplifier::Frame(uint16_t type, const std::vector<uint8_t>& payload)
{
    std::vector<uint8_t> packet;
    // An empty payload gives an 8-byte frame; the CRC covers marker, type, length and payload.
    PutU16(packet, 0xA55A);
    PutU16(packet, type);
    PutU16(packet, uint16_t(payload.size()));
    packet.insert(packet.end(), payload.begin(), payload.end());
    PutU16(packet, Crc(packet.data(), packet.size()));
    return packet;
}

void SimulatedAmplifier::SetReply(uint16_t command, SimulatedReply reply)
{
    std::lock_guard<std::mutex> guard(m_lock);
    // A table entry wins over the built-in answers, in boot mode as well, because ReplyFor looks
    // here first.
    m_replies[command] = std::move(reply);
}

void SimulatedAmplifier::SetNoReply(uint16_t command)
{
    std::lock_guard<std::mutex> guard(m_lock);
    // An empty entry silences the command even where a built-in answer exists.
    m_replies[command] = std::nullopt;
}

void SimulatedAmplifier::SetNoReplyOnce(uint16_t command)
{
    std::lock_guard<std::mutex> guard(m_lock);
    // A set, so asking twice before the command arrives still suppresses only one reply.
    m_noReplyOnce.insert(command);
}

void SimulatedAmplifier::SetFaults(const SimulatedFaults& faults)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_faults = faults;
}

void SimulatedAmplifier::Inject(const std::vector<uint8_t>& bytes)
{
    std::lock_guard<std::mutex> guard(m_lock);
    Queue(bytes, Clock::now());
}

std::vector<SimulatedPacket> SimulatedAmplifier::Received() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_received;
}

bool SimulatedAmplifier::WaitForReceived(size_t count, int timeoutMs) const
{
    std::unique_lock<std::mutex> guard(m_lock);
    // The predicate guards against spurious wakeups; WritePacket notifies after each recorded
    // packet.
    return m_receivedChanged.wait_for(guard, std::chrono::milliseconds(timeoutMs),
                                      [&] { return m_received.size() >= count; });
}

std::vector<SimulatedScreenImage> SimulatedAmplifier::ScreenImages() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_screen.Images();
}

int SimulatedAmplifier::BrokenScreenUploads() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_screen.BrokenUploads();
}

bool SimulatedAmplifier::WaitForScreenImages(size_t count, int timeoutMs) const
{
    std::unique_lock<std::mutex> guard(m_lock);
    // Screen pictures only change inside WritePacket, which notifies this same condition variable.
    return m_receivedChanged.wait_for(guard, std::chrono::milliseconds(timeoutMs),
                                      [&] { return m_screen.Images().size() >= count; });
}

bool SimulatedAmplifier::StreamOpen() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_streamOpen;
}

int SimulatedAmplifier::StreamOpenCount() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_streamOpenCount;
}

void SimulatedAmplifier::SetInputValue(int input, int32_t value)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_stream.SetInputValue(input, value);
}

void SimulatedAmplifier::SetCounter(uint32_t counter)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_stream.SetCounter(counter);
}

void SimulatedAmplifier::SetStatus(uint32_t status, uint16_t statusA, uint16_t statusB)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_stream.SetStatus(status, statusA, statusB);
}

void SimulatedAmplifier::SetDataState(uint16_t a, uint16_t b)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_stream.SetDataState(a, b);
}

void SimulatedAmplifier::SetImpedanceWords(const std::vector<uint32_t>& words)
{
    std::lock_guard<std::mutex> guard(m_lock);
    // Each word goes as two little-endian halves, the high one first.
    m_impedances.clear();
    // Example: 0x11223344 becomes the bytes 22 11 44 33.
    for (uint32_t word : words) {
        PutU16(m_impedances, uint16_t(word >> 16));
        PutU16(m_impedances, uint16_t(word));
    }
}

std::vector<uint16_t> SimulatedAmplifier::Configuration() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_stream.Configuration();
}

bool SimulatedAmplifier::Streaming() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_stream.Running();
}

bool SimulatedAmplifier::StreamCommand(uint16_t command, const std::vector<uint8_t>& payload)
{
    // The boot code takes the firmware and nothing else.
    if (m_bootMode)
        return true;
    switch (command) {
    case 1: {
        const auto now = Clock::now();
        m_stream.Start(now);
        // Only the first start sets the hang time; with hangAfterMs 0 the amplifier is hung from
        // that start on.
        if (m_faults.hangAfterMs >= 0 && !m_hangAt)
            m_hangAt = now + std::chrono::milliseconds(m_faults.hangAfterMs);
        return true;
    }
    case 2:
    case 88:
        m_stream.Stop();
        return true;
    case 9:
        // A configuration the stream refuses gets no reply.
        return m_stream.Configure(payload);
    default:
        return true;
    }
}

void SimulatedAmplifier::SetPresent(bool present)
{
    std::lock_guard<std::mutex> guard(m_lock);
    // Attaching and detaching both close the stream and drop pending output, so an old handle
    // fails afterwards.
    m_present = present;
    m_streamOpen = false;
    m_outgoing.clear();
}

bool SimulatedAmplifier::Descriptor(uint8_t out[18])
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (!m_present)
        return false;
    std::memset(out, 0, 18);
    out[0] = 18;    // bLength
    out[1] = 1;     // device descriptor
    out[2] = 0x00;  // USB 2.0
    out[3] = 0x02;
    out[7] = 64;    // control endpoint packet size
    out[8] = uint8_t(m_vendorId & 0xFF);
    out[9] = uint8_t(m_vendorId >> 8);
    out[10] = uint8_t(m_productId & 0xFF);
    out[11] = uint8_t(m_productId >> 8);
    out[17] = 1;    // one configuration
    return true;
}

bool SimulatedAmplifier::OpenStream(uint32_t& handle)
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (!m_present)
        return false;
    m_streamOpen = true;
    // Handles count up from 0x51, so a handle from an earlier open no longer matches.
    m_streamHandle = m_nextHandle++;
    ++m_streamOpenCount;
    m_outgoing.clear();
    m_stream.Skip(Clock::now());
    handle = m_streamHandle;
    return true;
}

bool SimulatedAmplifier::CloseStream(uint32_t handle)
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (!m_present || !m_streamOpen || handle != m_streamHandle)
        return false;
    m_streamOpen = false;
    m_outgoing.clear();
    return true;
}

bool SimulatedAmplifier::ReadStream(uint32_t handle, uint8_t* buffer, int size, int& returned)
{
    returned = 0;
    std::lock_guard<std::mutex> guard(m_lock);
    if (!m_present || !m_streamOpen || handle != m_streamHandle || size < 0)
        return false;
    // Example: with splitBytes 5, a 12-byte reply takes three reads of 5, 5 and 2 bytes.
    int limit = std::min(size, 65536);
    if (m_faults.splitBytes > 0)
        limit = std::min(limit, m_faults.splitBytes);
    const auto now = Clock::now();
    if (m_stream.Running()) {
        std::vector<uint8_t> packets;
        // A hung amplifier's last frames are those that fell due before it hung.
        m_stream.Produce(m_hangAt ? std::min(now, *m_hangAt) : now, packets);
        Queue(std::move(packets), now);
    }
    // Chunks leave strictly in order: one not yet due holds back any due chunk queued behind it.
    while (returned < limit && !m_outgoing.empty() && m_outgoing.front().due <= now) {
        Chunk& chunk = m_outgoing.front();
        const size_t n = std::min(size_t(limit - returned), chunk.bytes.size() - chunk.taken);
        std::memcpy(buffer + returned, chunk.bytes.data() + chunk.taken, n);
        chunk.taken += n;
        returned += int(n);
        // A partly read chunk keeps its offset in taken and continues on the next read.
        if (chunk.taken == chunk.bytes.size())
            m_outgoing.pop_front();
    }
    m_bytesDelivered += uint32_t(returned);
    // After an accepted upload the amplifier restarts as soon as its answer has gone out.
    if (m_restartAt && m_outgoing.empty())
        Restart();
    return true;
}

bool SimulatedAmplifier::StreamStatus(uint32_t handle, uint32_t counters[2])
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (!m_present || !m_streamOpen || handle != m_streamHandle)
        return false;
    // Bytes handed out by ReadStream and packets received, both as 32-bit counts.
    counters[0] = m_bytesDelivered;
    counters[1] = uint32_t(m_received.size());
    return true;
}

std::optional<SimulatedReply> SimulatedAmplifier::ReplyFor(uint16_t command, const std::vector<uint8_t>& payload)
{
    const auto it = m_replies.find(command);
    if (it != m_replies.end())
        return it->second;
    if (m_bootMode)
        return command == 512 ? BootReply(payload) : std::nullopt;
    SimulatedReply reply;
    reply.type = command;
    switch (command) {
    // These are acknowledged with their own type and an empty payload.
    case 1: case 2: case 4: case 6: case 7: case 9: case 17: case 19: case 84: case 85:
        break;
    case 5:
        reply.type = 4;  // impedance off is acknowledged like impedance on
        break;
    case 16:
        reply.payload.assign(4, 0);
        break;
    case 255:
    case 256:
    case 257: {
        // The memory decides whether there is an answer; none means no reply.
        auto answer = m_memory.Answer(command, payload);
        if (!answer)
            return std::nullopt;
        reply.payload = std::move(*answer);
        break;
    }
    case 21:
        // Sent as the bytes 80 00.
        PutU16(reply.payload, 128);
        break;
    case 22:
        PutU16(reply.payload, uint16_t(m_model));
        break;
    case 55:
        reply.payload = m_impedances;
        break;
    default:
        // 512 (firmware upload) is refused by an amplifier that runs its firmware; screen data
        // and reset are never answered.
        return std::nullopt;
    }
    return reply;
}

void SimulatedAmplifier::Queue(std::vector<uint8_t> bytes, Clock::time_point due)
{
    // Like a real stream, nothing is kept while no reader has it open.
    if (!m_streamOpen || bytes.empty())
        return;
    m_outgoing.push_back(Chunk{due, std::move(bytes), 0});
}

bool SimulatedAmplifier::WritePacket(const uint8_t* bytes, int length)
{
    std::lock_guard<std::mutex> guard(m_lock);
    // Anything else returns true, including frames that are invalid or get no answer.
    if (!m_present || !bytes || length < 0)
        return false;
    SimulatedPacket packet;
    packet.bytes.assign(bytes, bytes + length);
    if (length >= 8 && GetU16(bytes) == 0xA55A) {
        const uint16_t payloadLength = GetU16(bytes + 4);
        // Example: a payload length of 4 requires exactly 12 bytes; an invalid packet is still
        // recorded, with valid false.
        if (size_t(payloadLength) + 8 == size_t(length)
            && Crc(bytes, size_t(length) - 2) == GetU16(bytes + length - 2)) {
            packet.valid = true;
            packet.type = GetU16(bytes + 2);
            packet.payload.assign(bytes + 6, bytes + 6 + payloadLength);
        }
    }
    // While hung, packets are recorded but neither shown nor answered.
    const bool hung = Hung(Clock::now());
    if (packet.valid && !hung)
        m_screen.OnPacket(packet.type, packet.payload);
    m_received.push_back(packet);
    m_receivedChanged.notify_all();
    // A silent amplifier still records packets and updates its screen. StreamCommand runs before
    // the once-only check, so a start whose reply is suppressed still starts streaming.
    if (!packet.valid || m_faults.silent || hung || !StreamCommand(packet.type, packet.payload))
        return true;
    if (m_noReplyOnce.erase(packet.type) > 0)
        return true;
    const std::optional<SimulatedReply> reply = ReplyFor(packet.type, packet.payload);
    if (!reply)
        return true;
    std::vector<uint8_t> out = reply->prefix;
    // Junk is a repeating run of 40 byte values starting at 0x30.
    for (int i = 0; i < m_faults.junkBytes; ++i)
        out.push_back(uint8_t(0x30 + i % 40));
    const std::vector<uint8_t> framed = Frame(reply->type, reply->payload);
    if (m_faults.badCrc) {
        std::vector<uint8_t> broken = framed;
        // The last byte is the CRC's high byte; the broken copy precedes the correct frame.
        broken[broken.size() - 1] ^= 0x5A;
        out.insert(out.end(), broken.begin(), broken.end());
    }
    out.insert(out.end(), framed.begin(), framed.end());
    // Prefix, junk and reply form one chunk, due after the reply's latency plus the fault delay.
    Queue(std::move(out), Clock::now() + std::chrono::milliseconds(reply->latencyMs + m_faults.delayMs));
    return true;
}

} // namespace qzd

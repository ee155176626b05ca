#include "QzdDevice.h"

#include "Crc16.h"
#include "ModelTables.h"

#include <chrono>
#include <cstring>
#include <vector>

namespace qzd {

namespace {

constexpr uint16_t kMagic = 0xA55A;
constexpr int kHeaderSize = 6;
constexpr uint16_t kReset = 88;

void PutU16(uint8_t* at, uint16_t value)
{
    at[0] = uint8_t(value & 0xFF);
    at[1] = uint8_t(value >> 8);
}

uint16_t GetU16(const uint8_t* at)
{
    return uint16_t(at[0] | (at[1] << 8));
}

} // namespace

CQZD::CQZD(UsbBus& bus) : CUsbDevice(bus), m_display(*this, models::ChannelName)
{
    for (int32_t& value : m_impedance)
        value = kNoValue;
}

CQZD::~CQZD()
{
    // The display thread and the reader call into this object: they end before the members go.
    m_display.EndThread();
    EndReader();
}

int CQZD::SendCommand(uint16_t type, const void* payload, int n)
{
    if (n < 0 || n > kMaxPayload || (n > 0 && !payload))
        return -3;
    const int length = (n + 1) & ~1;
    std::vector<uint8_t> packet(size_t(length) + 8, 0);
    PutU16(packet.data(), kMagic);
    PutU16(packet.data() + 2, type);
    PutU16(packet.data() + 4, uint16_t(length));
    if (n > 0)
        std::memcpy(packet.data() + kHeaderSize, payload, size_t(n));
    PutU16(packet.data() + kHeaderSize + length, QZDCrc16(0xFFFF, packet.data(), size_t(kHeaderSize + length)));
    return WritePacket(packet.data(), int(packet.size())) ? 0 : -2;
}

void CQZD::ArmReply(uint16_t type)
{
    std::lock_guard<std::mutex> guard(m_reply.lock);
    m_reply.awaitedType = type;
    m_reply.arrived = false;
}

int CQZD::WaitReply(void* out, int outSize, int* outLength, int timeoutMs)
{
    std::unique_lock<std::mutex> guard(m_reply.lock);
    const bool arrived = m_reply.arrivedChanged.wait_for(guard, std::chrono::milliseconds(timeoutMs < 0 ? 0 : timeoutMs),
                                                         [this] { return m_reply.arrived; });
    if (!arrived)
        return -2;
    if (out && outSize >= 0 && m_reply.length <= outSize)
        std::memcpy(out, m_reply.buffer, m_reply.length);
    if (outLength)
        *outLength = m_reply.length;
    return 0;
}

int CQZD::Transact(uint16_t type, const void* payload, int n, uint16_t replyType, void* out, int outSize,
                   int* outLength, int timeoutMs)
{
    if (n < 0 || n > kMaxPayload || (n > 0 && !payload))
        return -3;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    ArmReply(replyType);
    StartReader();
    // A failed write shows as a missing reply.
    SendCommand(type, payload, n);
    // Rounded up: a wait cut to whole milliseconds below would give up before the time-out.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    int result = WaitReply(out, outSize, outLength, int(left.count()));
    // The time-out is the amplifier's: a reply that came in time is taken even when the reader
    // was held up (started late or not scheduled on a loaded machine) and has not handed it on.
    if (result != 0 && WaitForReaderPass())
        result = WaitReply(out, outSize, outLength, 0);
    StopReader();
    return result;
}

int CQZD::ParsePacket(uint16_t* outType, uint8_t* buffer, int* inoutLength)
{
    ByteRing& ring = PacketRing();
    while (ring.Used() >= 8) {
        uint8_t header[kHeaderSize];
        ring.Peek(0, header, kHeaderSize);
        const uint16_t length = GetU16(header + 4);
        if (GetU16(header) == kMagic && length <= kMaxPayload && uint32_t(length) + 8 <= ring.Capacity()) {
            if (ring.Used() < uint32_t(length) + 8)
                return NeedMore;
            if (*inoutLength < length) {
                *inoutLength = length;
                return BufferTooSmall;
            }
            // A run of false starts is checked a few bytes apart: the CRC is carried along the
            // stream, and the payload copied only once it is right.
            uint8_t crc[2];
            ring.Peek(kHeaderSize + length, crc, 2);
            if (m_crcWindow.Compute(ring, uint32_t(kHeaderSize + length)) == GetU16(crc)) {
                ring.Peek(kHeaderSize, buffer, length);
                *outType = GetU16(header + 2);
                *inoutLength = length;
                ring.Read(nullptr, uint32_t(length) + 8);
                return Parsed;
            }
        }
        // Junk, a broken header or a wrong CRC: one byte is dropped and the search goes on, at
        // once past every following byte that cannot start a magic.
        uint8_t ahead[256];
        const uint32_t seen = ring.Peek(1, ahead, sizeof ahead);
        uint32_t drop = 1;
        while (drop <= seen && ahead[drop - 1] != uint8_t(kMagic & 0xFF))
            ++drop;
        ring.Read(nullptr, drop);
    }
    return NeedMore;
}

void CQZD::OnData(const uint8_t* bytes, int length)
{
    if (!bytes || length <= 0)
        return;
    PacketRing().Write(bytes, uint32_t(length));
    for (;;) {
        uint16_t type = 0;
        int payloadLength = kMaxPayload;
        const int result = ParsePacket(&type, m_receive, &payloadLength);
        if (result == Parsed)
            HandlePacket(type, m_receive, payloadLength);
        else if (result == BufferTooSmall)
            PacketRing().Read(nullptr, 1);
        else
            return;
    }
}

void CQZD::HandlePacket(uint16_t type, const uint8_t* payload, int n)
{
    switch (type) {
    case 3:   // EEG frame
    case 8:   // data state
    case 11:  // 50 kHz frame
        // Stream packets, never replies.
        HandleStreamPacket(type, payload, n);
        return;
    default:
        break;
    }
    if (n < 0 || n > kMaxPayload)
        return;
    std::lock_guard<std::mutex> guard(m_reply.lock);
    if (type != m_reply.awaitedType)
        return;
    m_reply.length = uint16_t(n);
    std::memcpy(m_reply.buffer, payload, size_t(n));
    m_reply.arrived = true;
    m_reply.arrivedChanged.notify_all();
}

int CQZD::Reset()
{
    SendCommand(kReset, nullptr, 0);
    return 0;
}

} // namespace qzd

/*
 * Tests CQZD's command framing and reply matching against a simulated amplifier. A packet is 0x5A
 * 0xA5, a little-endian 16-bit type, a little-endian 16-bit length, the payload padded to an even
 * length, and a CRC over all of these, low byte first. Incoming bytes enter through OnData into
 * the packet ring, where ParsePacket searches for whole packets with a good CRC; ArmReply names
 * the type to wait for and WaitReply takes it. Transact joins these: it sends, runs the reader for
 * the wait only and matches the reply.
 */
#include "Crc16.h"
#include "DriverTest.h"
#include "QzdDevice.h"
#include "platform/SimulatedBus.h"

#include <cstring>
#include <memory>
#include <thread>
#include <vector>

using qzd::CQZD;
using qzd::SimulatedAmplifier;
using qzd::SimulatedBus;
using qzd::SimulatedFaults;
using qzd::SimulatedReply;

namespace {

using Bytes = std::vector<uint8_t>;

// One amplifier on a simulated bus and the library's object for it, opened. The object takes
// only its path and ids, without the bring-up, so that the amplifier has received nothing yet.
struct Amplifier
{
    SimulatedBus bus;
    std::shared_ptr<SimulatedAmplifier> device;
    std::unique_ptr<CQZD> qzd;

    Amplifier()
    {
        const std::string path = drivertest::UniquePath("amp");
        device = bus.Attach(path);
        qzd = std::make_unique<CQZD>(bus);
        // Qualified with the base class, so the base Init is the one called.
        qzd->CUsbDevice::Init(path.c_str());
        CHECK_EQ(qzd->Open(), 0);
    }
};

Bytes Frame(uint16_t type, const Bytes& payload)
{
    return SimulatedAmplifier::Frame(type, payload);
}

Bytes Concat(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

} // namespace

DRIVER_TEST(crcMatchesTheCheckValue)
{
    CHECK_EQ(qzd::QZDCrc16(0xFFFF, "123456789", 9), uint16_t(0x29B1));
    // Continuing a CRC over a second piece gives the CRC of the whole.
    CHECK_EQ(qzd::QZDCrc16(qzd::QZDCrc16(0xFFFF, "1234", 4), "56789", 5), uint16_t(0x29B1));
    // An empty input returns the start value unchanged.
    CHECK_EQ(qzd::QZDCrc16(0xFFFF, "", 0), uint16_t(0xFFFF));
}

DRIVER_TEST(commandsLeaveAsFramedPackets)
{
    struct Case { const char* name; uint16_t type; Bytes payload; Bytes wire; };
    const Case cases[] = {
        {"noPayload", 88, {}, {0x5A, 0xA5, 88, 0, 0, 0}},
        {"evenPayload", 19, {0x80, 0x00}, {0x5A, 0xA5, 19, 0, 2, 0, 0x80, 0x00}},
        // An odd payload goes with one zero byte more, the CRC covering it.
        {"oddPayloadPadded", 6, {1, 2, 3}, {0x5A, 0xA5, 6, 0, 4, 0, 1, 2, 3, 0}},
        {"typeAboveOneByte", 512, {}, {0x5A, 0xA5, 0x00, 0x02, 0, 0}},
    };
    Amplifier amp;
    size_t sent = 0;
    for (const Case& c : cases) {
        drivertest::Row row(c.name);
        CHECK_EQ(amp.qzd->SendCommand(c.type, c.payload.data(), int(c.payload.size())), 0);
        // sent counts the packets so far, so each case waits for its own packet.
        CHECK(amp.device->WaitForReceived(++sent, 1000));
        const auto packet = amp.device->Received().back();
        CHECK(packet.valid);
        CHECK_EQ(packet.type, c.type);
        const uint16_t crc = SimulatedAmplifier::Crc(c.wire.data(), c.wire.size());
        // The expected CRC is computed over the header and the payload, and appended low byte
        // first.
        CHECK(packet.bytes == Concat({c.wire, {uint8_t(crc & 0xFF), uint8_t(crc >> 8)}}));
    }
}

DRIVER_TEST(payloadOverTheLimitIsRefusedBeforeWriting)
{
    Amplifier amp;
    const Bytes largest(4088, 0x11);
    const Bytes tooLarge(4089, 0x11);
    // One byte over 4088 is refused with -3 by both SendCommand and Transact.
    CHECK_EQ(amp.qzd->SendCommand(255, tooLarge.data(), int(tooLarge.size())), -3);
    CHECK_EQ(amp.qzd->Transact(255, tooLarge.data(), int(tooLarge.size()), 255, nullptr, 0, nullptr, 350), -3);
    CHECK_EQ(amp.qzd->SendCommand(255, largest.data(), int(largest.size())), 0);
    CHECK(amp.device->WaitForReceived(1, 1000));
    const auto received = amp.device->Received();
    CHECK_EQ(received.size(), size_t(1));
    // The largest packet: 6 header bytes, 4088 payload bytes and 2 CRC bytes make 4096.
    CHECK_EQ(received[0].bytes.size(), size_t(4096));
    CHECK(received[0].valid);
}

DRIVER_TEST(commandsFailWhileTheDeviceIsClosed)
{
    Amplifier amp;
    CHECK_EQ(amp.qzd->Close(), 0);
    CHECK_EQ(amp.qzd->SendCommand(88, nullptr, 0), -2);
    // A closed device gives -2 and writes nothing.
    CHECK_EQ(amp.qzd->Transact(22, nullptr, 0, 22, nullptr, 0, nullptr, 50), -2);
    CHECK(amp.device->Received().empty());
}

// The parser on the byte stream as the reader hands it over, in pieces.
DRIVER_TEST(parserFindsPacketsInTheStream)
{
    const Bytes reply = Frame(22, {2, 0});
    Bytes badCrc = Frame(22, {7, 0});
    badCrc.back() ^= 0xFF;
    // Its length, 0x0FF9, is over the largest payload, so this header is skipped.
    const Bytes tooLong = {0x5A, 0xA5, 22, 0, 0xF9, 0x0F};  // length 4089
    // What a broken amplifier may send: 256 KiB of packet starts claiming the longest payload.
    Bytes falseStarts;
    while (falseStarts.size() < 256 * 1024)
        falseStarts.insert(falseStarts.end(), {0x5A, 0xA5, 3, 0, 0xF8, 0x0F});
    struct Case { const char* name; std::vector<Bytes> reads; };
    const Case cases[] = {
        {"whole", {reply}},
        {"oneJunkByteBefore", {Concat({{0x00}, reply})}},
        {"junkWithFalseMagic", {Concat({{0x5A, 0xA5, 0x5A}, reply})}},
        {"splitInTwo", {Bytes(reply.begin(), reply.begin() + 5), Bytes(reply.begin() + 5, reply.end())}},
        {"byteByByte", [&] { std::vector<Bytes> r; for (uint8_t b : reply) r.push_back({b}); return r; }()},
        {"behindBadCrc", {Concat({badCrc, reply})}},
        {"behindLengthOver4088", {Concat({tooLong, Bytes(10, 0), reply})}},
        // A false start of the reply's own length overlapping it: the reply's CRC is the one
        // carried along from the false start's.
        {"overlappingAFalseStartOfItsLength", {Concat({{0x5A, 0xA5, 22, 0, 2, 0}, reply})}},
        {"behindABurstOfFalseStarts", {Concat({falseStarts, Bytes(CQZD::kMaxPayload + 8, 0), reply})}},
    };
    for (const Case& c : cases) {
        drivertest::Row row(c.name);
        Amplifier amp;
        amp.qzd->ArmReply(22);
        for (size_t i = 0; i + 1 < c.reads.size(); ++i) {
            amp.qzd->OnData(c.reads[i].data(), int(c.reads[i].size()));
            // Before the last piece the reply is not complete, so a wait with timeout 0 returns
            // -2.
            CHECK_EQ(amp.qzd->WaitReply(nullptr, 0, nullptr, 0), -2);
        }
        amp.qzd->OnData(c.reads.back().data(), int(c.reads.back().size()));
        uint8_t model[2] = {};
        int length = -1;
        CHECK_EQ(amp.qzd->WaitReply(model, sizeof model, &length, 0), 0);
        CHECK_EQ(length, 2);
        CHECK_EQ(model[0], uint8_t(2));
        // The packet ring is empty afterwards: junk, false starts and the reply were all consumed.
        CHECK_EQ(amp.qzd->PacketRing().Used(), 0u);
    }
}

DRIVER_TEST(parserLeavesAPartialPacketWaiting)
{
    Amplifier amp;
    const Bytes reply = Frame(21, {0x40, 0});
    // Written straight into the packet ring, one byte short of the whole packet.
    amp.qzd->PacketRing().Write(reply.data(), uint32_t(reply.size() - 1));
    uint16_t type = 0;
    uint8_t buffer[CQZD::kMaxPayload];
    int length = CQZD::kMaxPayload;
    // NeedMore consumes nothing: all bytes stay for the next parse.
    CHECK_EQ(amp.qzd->ParsePacket(&type, buffer, &length), int(CQZD::NeedMore));
    CHECK_EQ(amp.qzd->PacketRing().Used(), uint32_t(reply.size() - 1));
    // A buffer too small for the payload reports the length it needs.
    amp.qzd->PacketRing().Write(&reply.back(), 1);
    length = 1;
    // BufferTooSmall leaves the packet in the ring, so the next parse with a larger buffer finds
    // it.
    CHECK_EQ(amp.qzd->ParsePacket(&type, buffer, &length), int(CQZD::BufferTooSmall));
    CHECK_EQ(length, 2);
    length = CQZD::kMaxPayload;
    CHECK_EQ(amp.qzd->ParsePacket(&type, buffer, &length), int(CQZD::Parsed));
    CHECK_EQ(type, uint16_t(21));
    CHECK_EQ(length, 2);
}

DRIVER_TEST(replyOfAnotherTypeIsNotMatched)
{
    Amplifier amp;
    amp.qzd->ArmReply(19);
    // Packets of types 21 and 3 are parsed but do not answer the armed type 19.
    const Bytes stray = Concat({Frame(21, {1, 0}), Frame(3, Bytes(56, 0))});
    amp.qzd->OnData(stray.data(), int(stray.size()));
    CHECK_EQ(amp.qzd->WaitReply(nullptr, 0, nullptr, 0), -2);
    const Bytes reply = Frame(19, {});
    amp.qzd->OnData(reply.data(), int(reply.size()));
    // The armed reply was still waiting, so type 19 matches when it comes.
    CHECK_EQ(amp.qzd->WaitReply(nullptr, 0, nullptr, 0), 0);
}

DRIVER_TEST(replyLongerThanTheBufferIsReportedNotCopied)
{
    Amplifier amp;
    amp.qzd->ArmReply(55);
    const Bytes reply = Frame(55, Bytes(192, 0x33));
    amp.qzd->OnData(reply.data(), int(reply.size()));
    uint8_t small[8];
    std::memset(small, 0xEE, sizeof small);
    int length = 0;
    // A reply longer than the buffer counts as received: length says 192 and the buffer is left as
    // it was.
    CHECK_EQ(amp.qzd->WaitReply(small, sizeof small, &length, 0), 0);
    CHECK_EQ(length, 192);
    CHECK_EQ(small[0], uint8_t(0xEE));
}

// Commands and replies through the reader thread, with the amplifier misbehaving.
DRIVER_TEST(repliesAreMatchedThroughTheReader)
{
    struct Case { const char* name; SimulatedFaults faults; };
    const Case cases[] = {
        {"instant", {}},
        {"delayed", [] { SimulatedFaults f; f.delayMs = 60; return f; }()},
        {"splitReads", [] { SimulatedFaults f; f.splitBytes = 3; return f; }()},
        {"junkBefore", [] { SimulatedFaults f; f.junkBytes = 25; return f; }()},
        {"behindBadCrc", [] { SimulatedFaults f; f.badCrc = true; return f; }()},
    };
    for (const Case& c : cases) {
        drivertest::Row row(c.name);
        Amplifier amp;
        amp.device->SetFaults(c.faults);
        uint8_t model[2] = {0xFF, 0xFF};
        int length = 0;
        // Each fault is tried on its own: delay, three-byte reads, junk before the reply and a
        // packet with a bad CRC.
        CHECK_EQ(amp.qzd->Transact(22, nullptr, 0, 22, model, sizeof model, &length, CQZD::kReplyTimeoutMs), 0);
        CHECK_EQ(length, 2);
        CHECK_EQ(model[0], uint8_t(2));
        CHECK_EQ(model[1], uint8_t(0));
        // The reader ran for the wait only.
        CHECK(!amp.qzd->ReaderRunning());
        CHECK(!amp.device->StreamOpen());
    }
}

DRIVER_TEST(unansweredCommandTimesOut)
{
    struct Case { const char* name; SimulatedFaults faults; };
    const Case cases[] = {
        {"silent", [] { SimulatedFaults f; f.silent = true; return f; }()},
        {"tooLate", [] { SimulatedFaults f; f.delayMs = 600; return f; }()},
    };
    for (const Case& c : cases) {
        drivertest::Row row(c.name);
        Amplifier amp;
        amp.device->SetFaults(c.faults);
        const auto start = std::chrono::steady_clock::now();
        CHECK_EQ(amp.qzd->Transact(16, nullptr, 0, 16, nullptr, 0, nullptr, CQZD::kReplyTimeoutMs), -2);
        const auto waited = std::chrono::steady_clock::now() - start;
        // The wait is at least the timeout and under one second more.
        CHECK(waited >= std::chrono::milliseconds(CQZD::kReplyTimeoutMs));
        CHECK(waited < std::chrono::milliseconds(CQZD::kReplyTimeoutMs + 1000));
    }
}

// A loaded machine may hold the reader up past the deadline: a reply the amplifier sent in time
// is still the command's.
DRIVER_TEST(replySentInTimeIsTakenFromALateReader)
{
    Amplifier amp;
    amp.device->SetReply(16, SimulatedReply{16, {1, 2, 3, 4}, 150, {}});
    // Once the command is in, the reader's reads of the stream wait until well past the deadline.
    std::thread holder([&] {
        if (amp.device->WaitForReceived(1, 5000))
            amp.device->WithMemory([](auto&) {
                std::this_thread::sleep_for(std::chrono::milliseconds(CQZD::kReplyTimeoutMs + 300));
            });
    });
    uint8_t reply[4] = {};
    const int result = amp.qzd->Transact(16, nullptr, 0, 16, reply, sizeof reply, nullptr, CQZD::kReplyTimeoutMs);
    holder.join();
    // The reply came in time, so it counts even though the reader found it late.
    CHECK_EQ(result, 0);
    CHECK(Bytes(reply, reply + 4) == Bytes({1, 2, 3, 4}));
}

DRIVER_TEST(stopImpedanceIsAnsweredWithTypeFour)
{
    Amplifier amp;
    // The stop command, type 5, is answered with type 4.
    CHECK_EQ(amp.qzd->Transact(5, nullptr, 0, 4, nullptr, 0, nullptr, CQZD::kReplyTimeoutMs), 0);
    // Waiting for type 5 after it times out, here after 50.
    CHECK_EQ(amp.qzd->Transact(5, nullptr, 0, 5, nullptr, 0, nullptr, 50), -2);
}

DRIVER_TEST(falseHeaderOfLength4089BeforeAReplyIsSkipped)
{
    Amplifier amp;
    SimulatedReply reply;
    reply.type = 21;
    reply.payload = {0x7F, 0x00};
    // The prefix is a header claiming 4089 bytes followed by two zeros; it is skipped before the
    // reply.
    reply.prefix = {0x5A, 0xA5, 21, 0, 0xF9, 0x0F, 0, 0};
    amp.device->SetReply(21, reply);
    uint8_t contrast[2] = {};
    CHECK_EQ(amp.qzd->Transact(21, nullptr, 0, 21, contrast, sizeof contrast, nullptr, CQZD::kReplyTimeoutMs), 0);
    CHECK_EQ(contrast[0], uint8_t(0x7F));
}

DRIVER_TEST(resetIsSentWithoutWaiting)
{
    Amplifier amp;
    // Reset sends type 88 and returns at once, without starting the reader.
    CHECK_EQ(amp.qzd->Reset(), 0);
    CHECK(amp.device->WaitForReceived(1, 1000));
    const auto received = amp.device->Received();
    CHECK_EQ(received[0].type, uint16_t(88));
    CHECK(!amp.qzd->ReaderRunning());
}

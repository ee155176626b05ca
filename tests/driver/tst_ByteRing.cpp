/*
 * Tests ByteRing, a fixed byte ring made from one block whose first kHeaderSize bytes are header,
 * so a 3 MiB block leaves 3145692 bytes of data. Write keeps what fits and drops the rest, Read
 * and Peek copy the oldest bytes first across the wrap, Read with no target discards, Clear
 * empties, and Reset leaves a ring of zero capacity. The last test runs one writer thread against
 * one reader.
 */
#include "ByteRing.h"
#include "DriverTest.h"

#include <algorithm>
#include <numeric>
#include <vector>

using qzd::ByteRing;

namespace {

// A ring whose data area holds `capacity` bytes.
ByteRing RingOf(uint32_t capacity)
{
    // Adding the header makes Capacity() exactly the number asked for.
    return ByteRing(capacity + ByteRing::kHeaderSize);
}

std::vector<uint8_t> Bytes(uint8_t first, size_t n)
{
    std::vector<uint8_t> bytes(n);
    // The bytes count up from first, wrapping at 256 since they are uint8_t.
    std::iota(bytes.begin(), bytes.end(), first);
    return bytes;
}

} // namespace

DRIVER_TEST(capacityIsTheBlockLessItsHeader)
{
    ByteRing ring(3u * 1024 * 1024);
    CHECK_EQ(ring.Capacity(), 3145692u);
    CHECK_EQ(ring.Used(), 0u);
    CHECK_EQ(ring.Free(), 3145692u);
}

DRIVER_TEST(writeBeyondTheFreeRoomDropsTheRest)
{
    ByteRing ring = RingOf(10);
    CHECK_EQ(ring.Write(Bytes(0, 6).data(), 6), 6u);
    // With 6 of 10 bytes used only 4 fit, so 100 to 103 are kept and the rest is lost, not waited
    // for.
    CHECK_EQ(ring.Write(Bytes(100, 10).data(), 10), 4u);
    CHECK_EQ(ring.Used(), 10u);
    CHECK_EQ(ring.Write(Bytes(0, 1).data(), 1), 0u);
    std::vector<uint8_t> out(10);
    CHECK_EQ(ring.Read(out.data(), 10), 10u);
    CHECK(out == std::vector<uint8_t>({0, 1, 2, 3, 4, 5, 100, 101, 102, 103}));
}

DRIVER_TEST(nullDataWritesNothing)
{
    ByteRing ring = RingOf(8);
    CHECK_EQ(ring.Write(nullptr, 4), 0u);
    CHECK_EQ(ring.Used(), 0u);
}

DRIVER_TEST(readsAcrossTheEndComeInOrder)
{
    // Each row leaves the write position at `shift` before writing `n` bytes that wrap.
    struct Case { const char* name; uint32_t shift; uint32_t n; };
    // Example: "wrapsByOne" starts writing at position 7 of 8, so one byte goes to the end and one
    // to the start; "endsExactlyAtTheEnd" fills 3 to 7 without wrapping.
    const Case cases[] = {{"wrapsByOne", 7, 2}, {"wrapsHalf", 4, 8}, {"endsExactlyAtTheEnd", 3, 5},
                          {"fillsWholeRing", 5, 8}};
    for (const Case& c : cases) {
        drivertest::Row row(c.name);
        ByteRing ring = RingOf(8);
        ring.Write(Bytes(0, c.shift).data(), c.shift);
        // Discarding moves the read position to shift, so the ring is empty but its positions are
        // not at zero.
        ring.Read(nullptr, c.shift);
        CHECK_EQ(ring.Write(Bytes(40, c.n).data(), c.n), c.n);
        std::vector<uint8_t> peeked(c.n);
        // Peek from offset 0 copies across the wrap without taking the bytes; the Read after it
        // still finds all of them.
        CHECK_EQ(ring.Peek(0, peeked.data(), c.n), c.n);
        CHECK(peeked == Bytes(40, c.n));
        std::vector<uint8_t> out(c.n);
        CHECK_EQ(ring.Read(out.data(), c.n), c.n);
        CHECK(out == Bytes(40, c.n));
        CHECK_EQ(ring.Used(), 0u);
    }
}

DRIVER_TEST(writeEndingAtTheEndLeavesWritePositionAtZero)
{
    ByteRing ring = RingOf(8);
    CHECK_EQ(ring.Write(Bytes(0, 8).data(), 8), 8u);
    // Three bytes are discarded, so the free room is at the start while the oldest byte is 3.
    ring.Read(nullptr, 3);
    // The next bytes go to the start of the data area: the oldest byte is still 3.
    CHECK_EQ(ring.Write(Bytes(50, 3).data(), 3), 3u);
    std::vector<uint8_t> out(8);
    CHECK_EQ(ring.Read(out.data(), 8), 8u);
    CHECK(out == std::vector<uint8_t>({3, 4, 5, 6, 7, 50, 51, 52}));
}

DRIVER_TEST(readWithoutTargetDropsTheOldest)
{
    ByteRing ring = RingOf(8);
    ring.Write(Bytes(10, 3).data(), 3);
    CHECK_EQ(ring.Read(nullptr, 1), 1u);
    uint8_t first = 0;
    CHECK_EQ(ring.Read(&first, 1), 1u);
    CHECK_EQ(first, uint8_t(11));
    // A discard larger than what is used drops only what is there, here the 1 byte left.
    CHECK_EQ(ring.Read(nullptr, 100), 1u);
    CHECK_EQ(ring.Read(nullptr, 1), 0u);
}

DRIVER_TEST(peekAtOrBeyondUsedReturnsNothing)
{
    ByteRing ring = RingOf(8);
    ring.Write(Bytes(0, 5).data(), 5);
    uint8_t out[8] = {};
    CHECK_EQ(ring.Peek(5, out, 1), 0u);
    CHECK_EQ(ring.Peek(6, out, 1), 0u);
    // Peek is limited to Used() minus the offset: 5 - 3 = 2 bytes.
    CHECK_EQ(ring.Peek(3, out, 8), 2u);
    CHECK_EQ(out[0], uint8_t(3));
    CHECK_EQ(out[1], uint8_t(4));
    // A null target copies nothing, and Peek never changes Used().
    CHECK_EQ(ring.Peek(0, nullptr, 2), 0u);
    CHECK_EQ(ring.Used(), 5u);
}

DRIVER_TEST(clearAndResetEmptyTheRing)
{
    ByteRing ring = RingOf(8);
    ring.Write(Bytes(0, 5).data(), 5);
    ring.Clear();
    CHECK_EQ(ring.Used(), 0u);
    CHECK_EQ(ring.Free(), 8u);
    ring.Write(Bytes(0, 5).data(), 5);
    ring.Reset();
    // Reset drops the data area as well, so even a single byte can no longer be written.
    CHECK_EQ(ring.Capacity(), 0u);
    CHECK_EQ(ring.Used(), 0u);
    CHECK_EQ(ring.Write(Bytes(0, 1).data(), 1), 0u);
}

DRIVER_TEST(writerAndReaderThreadsKeepTheByteOrder)
{
    // Chunks of 13 and 17 bytes in a 64-byte ring make writes and reads split at changing places
    // around the wrap.
    ByteRing ring = RingOf(64);
    constexpr int kTotal = 20000;
    std::thread writer([&] {
        int next = 0;
        while (next < kTotal) {
            uint8_t chunk[13];
            const int n = std::min(13, kTotal - next);
            for (int i = 0; i < n; ++i)
                chunk[i] = uint8_t(next + i);
            const uint32_t written = ring.Write(chunk, uint32_t(n));
            if (written == 0)
                std::this_thread::yield();
            // A partial write advances next by what was taken, so the rest is offered again and no
            // byte is skipped.
            next += int(written);
        }
    });
    int received = 0;
    bool inOrder = true;
    while (received < kTotal) {
        uint8_t chunk[17];
        const uint32_t n = ring.Read(chunk, sizeof chunk);
        if (n == 0)
            std::this_thread::yield();
        for (uint32_t i = 0; i < n; ++i)
            inOrder = inOrder && chunk[i] == uint8_t(received + int(i));
        received += int(n);
    }
    writer.join();
    CHECK(inOrder);
}

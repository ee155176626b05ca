/*
 * Builds the simulated amplifier's memory image and answers the memory commands against it. The
 * constructor fills all 64 KiB with 0xFF and then writes three records, each closed by a
 * little-endian CRC over its other bytes through Seal. Address and Size give each area's place, so
 * Blank and Corrupt can damage one area at a time. Answer parses a four-byte address and length
 * header, reads for command 256 and stores for any other command. Read and Write give direct
 * access, clamped to the end of memory.
 */
#include "platform/SimulatedAmplifierMemory.h"

#include "platform/SimulatedAmplifier.h"

#include <cstring>

namespace qzd {

namespace {

// Little-endian: 0x1234 is stored as 0x34 then 0x12.
void Put16(std::vector<uint8_t>& out, size_t at, uint16_t value)
{
    out[at] = uint8_t(value & 0xFF);
    out[at + 1] = uint8_t(value >> 8);
}

void Put32(std::vector<uint8_t>& out, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out[at + size_t(i)] = uint8_t(value >> (8 * i));
}

uint16_t Get16(const uint8_t* at)
{
    return uint16_t(at[0] | (at[1] << 8));
}

// Seals a record of `size` bytes with the CRC of all but its last two.
void Seal(std::vector<uint8_t>& memory, size_t at, size_t size)
{
    Put16(memory, at + size - 2, SimulatedAmplifier::Crc(memory.data() + at, size - 2));
}

constexpr size_t kUserAt = 0x73FB;
constexpr size_t kProductionAt = 0x6BFB;
constexpr size_t kCalibrationAt = 0x6DFB;

} // namespace

const char SimulatedAmplifierMemory::kUserData[] = "Ward 3, bed 12";

// User data is 1024 zeroed bytes with the text at their start, its length at +1024 and the CRC at
// +1026, 1028 bytes in all.
SimulatedAmplifierMemory::SimulatedAmplifierMemory() : m_bytes(kSize, 0xFF)
{
    const size_t userLength = sizeof kUserData - 1;
    std::fill(m_bytes.begin() + kUserAt, m_bytes.begin() + kUserAt + 1024, 0);
    std::memcpy(m_bytes.data() + kUserAt, kUserData, userLength);
    Put16(m_bytes, kUserAt + 1024, uint16_t(userLength));
    Seal(m_bytes, kUserAt, 1028);

    // Production is two 32-bit values and the date and time words, with the CRC at +12, 14 bytes
    // in all.
    Put32(m_bytes, kProductionAt, kProductionValue1);
    Put32(m_bytes, kProductionAt + 4, kProductionValue2);
    Put16(m_bytes, kProductionAt + 8, kProductionDate);
    Put16(m_bytes, kProductionAt + 10, kProductionTime);
    Seal(m_bytes, kProductionAt, 14);

    Put16(m_bytes, kCalibrationAt, kCalibrationDate);
    Put16(m_bytes, kCalibrationAt + 2, kCalibrationTime);
    // Calibration holds date and time, three floats stored as their raw bits, then 200 words for 7
    // to 206 from +16 (word 7 holds -79), with the CRC at +816, 818 bytes in all.
    const float factors[3] = {1.5f, 2.5f, 3.5f};
    for (int i = 0; i < 3; ++i) {
        uint32_t bits = 0;
        std::memcpy(&bits, &factors[i], 4);
        Put32(m_bytes, kCalibrationAt + 4 + size_t(4 * i), bits);
    }
    for (int word = 7; word <= 206; ++word)
        Put32(m_bytes, kCalibrationAt + 16 + size_t(4 * (word - 7)), uint32_t(CalibrationWord(word)));
    Seal(m_bytes, kCalibrationAt, 818);
}

size_t SimulatedAmplifierMemory::Address(Area area)
{
    switch (area) {
    case Area::UserData: return kUserAt;
    case Area::Production: return kProductionAt;
    case Area::Calibration: return kCalibrationAt;
    case Area::Bootloader: break;
    }
    // For Bootloader this gives 0 and Size gives 0x6004, so Blank erases from the start of memory
    // and Corrupt flips byte 5 there.
    return 0;
}

size_t SimulatedAmplifierMemory::Size(Area area)
{
    switch (area) {
    case Area::UserData: return 1028;
    case Area::Production: return 14;
    case Area::Calibration: return 818;
    case Area::Bootloader: break;
    }
    return 0x6004;
}

void SimulatedAmplifierMemory::Blank(Area area)
{
    std::fill_n(m_bytes.begin() + long(Address(area)), Size(area), 0xFF);
}

void SimulatedAmplifierMemory::Corrupt(Area area)
{
    // Byte 5 lies inside every record ahead of its CRC, so the check fails; the XOR means that a
    // second call puts the byte back.
    m_bytes[Address(area) + 5] ^= 0x10;
}

std::vector<uint8_t> SimulatedAmplifierMemory::Read(size_t address, size_t n) const
{
    if (address >= kSize)
        return {};
    // Clamped to the end of memory: Read(65530, 100) returns 6 bytes, and an address of 65536 or
    // more returns none.
    n = std::min(n, kSize - address);
    return std::vector<uint8_t>(m_bytes.begin() + long(address), m_bytes.begin() + long(address + n));
}

void SimulatedAmplifierMemory::Write(size_t address, const std::vector<uint8_t>& bytes)
{
    for (size_t i = 0; i < bytes.size() && address + i < kSize; ++i)
        m_bytes[address + i] = bytes[i];
}

std::optional<std::vector<uint8_t>> SimulatedAmplifierMemory::Answer(uint16_t command, const std::vector<uint8_t>& payload)
{
    if (payload.size() < 4)
        return std::nullopt;
    // The header is the address and then the length, each 16-bit little-endian; the reply starts
    // by echoing these four bytes.
    const size_t address = Get16(payload.data());
    const size_t length = Get16(payload.data() + 2);
    // The device takes at most 512 bytes a command and nothing beyond its memory.
    if (length > 512 || address + length > kSize)
        return std::nullopt;
    std::vector<uint8_t> reply(payload.begin(), payload.begin() + 4);
    // 256 reads; every other command is taken as a write of the bytes that follow the header.
    if (command == 256) {
        reply.insert(reply.end(), m_bytes.begin() + long(address), m_bytes.begin() + long(address + length));
        return reply;
    }
    // A write must carry all `length` bytes; anything beyond them is ignored.
    if (payload.size() < 4 + length)
        return std::nullopt;
    // The count goes up before the failure check, so dropped writes are counted too. With
    // FailWritesAfter(2), two writes are stored and answered, and the third is counted but neither
    // stored nor answered. A value of -1 never reaches 0.
    ++m_writeCommands;
    if (m_writesLeft == 0)
        return std::nullopt;
    if (m_writesLeft > 0)
        --m_writesLeft;
    std::copy(payload.begin() + 4, payload.begin() + 4 + long(length), m_bytes.begin() + long(address));
    return reply;
}

} // namespace qzd

#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace qzd {

// The simulated amplifier's 64 KiB of non-volatile memory behind the memory commands (255 write,
// 256 read, 257 write user data). It starts with valid user data, production and calibration
// records; an area can be blanked or corrupted, and writes can stop being taken half way.
// Used under its amplifier's lock.
class SimulatedAmplifierMemory
{
public:
    static constexpr size_t kSize = 65536;
    enum class Area { UserData, Production, Calibration, Bootloader };

    // What the valid records hold at the start.
    static constexpr uint32_t kProductionValue1 = 1;
    static constexpr uint32_t kProductionValue2 = 20417;
    // 2024-05-17 10:20:30 and 2024-06-03 08:15:42 in DOS form.
    static constexpr uint16_t kProductionDate = (44 << 9) | (5 << 5) | 17;
    static constexpr uint16_t kProductionTime = (10 << 11) | (20 << 5) | 15;
    static constexpr uint16_t kCalibrationDate = (44 << 9) | (6 << 5) | 3;
    static constexpr uint16_t kCalibrationTime = (8 << 11) | (15 << 5) | 21;
    // Calibration words 7 to 206 hold word * 3 - 100; the factors 1.5, 2.5, 3.5.
    static int32_t CalibrationWord(int word) { return word * 3 - 100; }
    static const char kUserData[];

    SimulatedAmplifierMemory();

    // The answer to a memory command, or nothing (no reply).
    std::optional<std::vector<uint8_t>> Answer(uint16_t command, const std::vector<uint8_t>& payload);

    // Erased (0xFF), or one byte of the record flipped so that its CRC no longer matches.
    void Blank(Area area);
    void Corrupt(Area area);
    // After this many more write chunks, writes are neither stored nor answered; -1 for never.
    void FailWritesAfter(int chunks) { m_writesLeft = chunks; }
    std::vector<uint8_t> Read(size_t address, size_t n) const;
    void Write(size_t address, const std::vector<uint8_t>& bytes);
    int WriteCommands() const { return m_writeCommands; }

private:
    static size_t Address(Area area);
    static size_t Size(Area area);

    std::vector<uint8_t> m_bytes;
    int m_writesLeft = -1;
    int m_writeCommands = 0;
};

} // namespace qzd

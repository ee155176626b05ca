/*
 * Encodes and decodes the amplifier's memory areas one byte at a time: little-endian integers, DOS
 * dates through DosTime, and a QZDCrc16 seeded with 0xFFFF over every byte but the last two.
 * Builders write that CRC last, and parsers check it before filling their output. The bootloader
 * image has no stored length, so it is found by scanning for the marker followed by a matching
 * CRC.
 */
#include "MemoryRecords.h"

#include "Crc16.h"
#include "DosTime.h"

#include <cstring>

namespace qzd::memory {

namespace {

// 200 words starting at word 7, so the loops below run from word 4 to word 206.
constexpr int kCalibrationWords = 200;  // words 7 to 206 of the block

// Least significant byte first, matching GetU32 and the 16-bit helpers.
void PutU32(uint8_t* at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        at[i] = uint8_t(value >> (8 * i));
}

uint32_t GetU32(const uint8_t* at)
{
    return uint32_t(at[0]) | (uint32_t(at[1]) << 8) | (uint32_t(at[2]) << 16) | (uint32_t(at[3]) << 24);
}

// Words 4 to 206 of the calibration block, as 4-byte values in block order.
uint32_t BlockWord(const QZDCalibration& block, int word)
{
    uint32_t value = 0;
    // The struct's memory is read in 4-byte steps from the start, so QZDCalibration's layout
    // decides which field each word covers.
    std::memcpy(&value, reinterpret_cast<const uint8_t*>(&block) + 4 * word, 4);
    return value;
}

void SetBlockWord(QZDCalibration& block, int word, uint32_t value)
{
    std::memcpy(reinterpret_cast<uint8_t*>(&block) + 4 * word, &value, 4);
}

} // namespace

uint16_t GetU16(const uint8_t* at)
{
    return uint16_t(at[0] | (at[1] << 8));
}

void PutU16(uint8_t* at, uint16_t value)
{
    at[0] = uint8_t(value & 0xFF);
    at[1] = uint8_t(value >> 8);
}

// The last two bytes, read little-endian. `size` must be at least 2.
uint16_t StoredCrc(const uint8_t* record, int size)
{
    return GetU16(record + size - 2);
}

uint16_t ComputedCrc(const uint8_t* record, int size)
{
    // For the 14-byte production record, this is the CRC of bytes 0 to 11, stored at 12.
    return QZDCrc16(0xFFFF, record, size_t(size - 2));
}

void BuildUserArea(const void* data, int bytes, uint8_t area[kUserAreaSize])
{
    std::memset(area, 0, kUserAreaSize);
    if (data && bytes > 0)
        std::memcpy(area, data, size_t(bytes));
    // The length field sits inside the span the CRC covers, so a stored length that changes makes
    // UserAreaLength answer -1.
    PutU16(area + kUserDataCapacity, uint16_t(bytes));
    PutU16(area + kUserAreaSize - 2, ComputedCrc(area, kUserAreaSize));
}

int UserAreaLength(const uint8_t area[kUserAreaSize])
{
    if (ComputedCrc(area, kUserAreaSize) != StoredCrc(area, kUserAreaSize))
        return -1;
    const int length = GetU16(area + kUserDataCapacity);
    // A length beyond the area cannot describe it, whatever its CRC says.
    return length <= kUserDataCapacity ? length : -1;
}

bool BuildProductionRecord(const QZDInformation& information, uint8_t record[kProductionSize])
{
    uint16_t date = 0;
    uint16_t time = 0;
    if (!ToDosDateTime(information.productionDate, &date, &time))
        return false;
    // Layout: value1 at 0, value2 at 4, date at 8, time at 10, CRC at 12.
    PutU32(record, information.value1);
    PutU32(record + 4, information.value2);
    PutU16(record + 8, date);
    PutU16(record + 10, time);
    PutU16(record + 12, ComputedCrc(record, kProductionSize));
    return true;
}

bool ParseProductionRecord(const uint8_t record[kProductionSize], QZDInformation* out)
{
    if (ComputedCrc(record, kProductionSize) != StoredCrc(record, kProductionSize))
        return false;
    QZDInformation information{};
    information.value1 = GetU32(record);
    information.value2 = GetU32(record + 4);
    // An undecodable date is left zero, but the record still counts as read.
    if (!FromDosDateTime(GetU16(record + 8), GetU16(record + 10), &information.productionDate))
        information.productionDate = SYSTEMTIME{};
    *out = information;
    return true;
}

bool BuildCalibrationRecord(const QZDCalibration& calibration, uint8_t record[kCalibrationSize])
{
    uint16_t date = 0;
    uint16_t time = 0;
    if (!ToDosDateTime(calibration.date, &date, &time))
        return false;
    PutU16(record, date);
    PutU16(record + 2, time);
    // The three factors (words 4 to 6), then words 7 to 206, each as its 4 little-endian bytes.
    for (int word = 4; word < 7 + kCalibrationWords; ++word)
        PutU32(record + 4 + 4 * (word - 4), BlockWord(calibration, word));
    PutU16(record + kCalibrationSize - 2, ComputedCrc(record, kCalibrationSize));
    return true;
}

bool ParseCalibrationRecord(const uint8_t record[kCalibrationSize], QZDCalibration* out)
{
    if (ComputedCrc(record, kCalibrationSize) != StoredCrc(record, kCalibrationSize))
        return false;
    QZDCalibration calibration{};
    if (!FromDosDateTime(GetU16(record), GetU16(record + 2), &calibration.date))
        calibration.date = SYSTEMTIME{};
    for (int word = 4; word < 7 + kCalibrationWords; ++word)
        SetBlockWord(calibration, word, GetU32(record + 4 + 4 * (word - 4)));
    // The output is touched only after the CRC matched.
    std::memcpy(out, &calibration, sizeof calibration);
    return true;
}

void BuildBootloaderArea(const void* data, int bytes, uint8_t* area)
{
    if (bytes > 0)
        std::memcpy(area, data, size_t(bytes));
    // The marker sits directly after the image and the CRC after the marker, which is the pattern
    // BootloaderImageLength scans for.
    PutU16(area + bytes, kBootloaderMarker);
    PutU16(area + bytes + 2, QZDCrc16(0xFFFF, area, size_t(bytes)));
}

int BootloaderImageLength(const uint8_t* area, int size)
{
    // The CRC of the bytes before each position is carried along rather than computed anew. The
    // marker of a full 0x6000-byte image sits at 0x6000, so that position is searched too.
    uint16_t crc = 0xFFFF;
    // The bound i + 4 <= size keeps the marker and CRC reads inside the area, and the earliest
    // position that matches is the answer. For example, a 3-byte image is compared at i = 3
    // against the CRC of bytes 0 to 2.
    for (int i = 0; i + 4 <= size && i <= kBootloaderCapacity; ++i) {
        if (GetU16(area + i) == kBootloaderMarker && GetU16(area + i + 2) == crc)
            return i;
        crc = QZDCrc16(crc, area + i, 1);
    }
    return -1;
}

} // namespace qzd::memory

#pragma once

#include "QZDKTV.h"

#include <cstddef>
#include <cstdint>

// The records of the amplifier's non-volatile memory, built and checked byte by byte: each area
// is little-endian and ends in a CRC-16/CCITT-FALSE that must match before anything in it is used.
namespace qzd::memory {

constexpr uint16_t kUserDataAddress = 0x73FB;
constexpr int kUserDataCapacity = 1024;
constexpr int kUserAreaSize = 1028;
constexpr uint16_t kProductionAddress = 0x6BFB;
constexpr int kProductionSize = 14;
constexpr uint16_t kCalibrationAddress = 0x6DFB;
constexpr int kCalibrationSize = 818;
constexpr uint16_t kBootloaderAddress = 0x0000;
constexpr int kBootloaderCapacity = 0x6000;
constexpr int kBootloaderAreaSize = kBootloaderCapacity + 4;
constexpr uint16_t kBootloaderMarker = 0x1234;
constexpr int kChunk = 512;

// User data: the bytes, zeros up to 1024, their length at 1024, the CRC at 1026. `bytes` must
// be 0 to 1024.
void BuildUserArea(const void* data, int bytes, uint8_t area[kUserAreaSize]);
// The stored length, or -1 when the CRC does not match or the length exceeds the area.
int UserAreaLength(const uint8_t area[kUserAreaSize]);

// Production: false when the date cannot be held (see DosTime.h).
bool BuildProductionRecord(const QZDInformation& information, uint8_t record[kProductionSize]);
// False when the CRC does not match; the date is left zero when it is no calendar date.
bool ParseProductionRecord(const uint8_t record[kProductionSize], QZDInformation* out);

// Calibration: the date, the three factors and words 7 to 206 of the block, then the CRC.
bool BuildCalibrationRecord(const QZDCalibration& calibration, uint8_t record[kCalibrationSize]);
bool ParseCalibrationRecord(const uint8_t record[kCalibrationSize], QZDCalibration* out);

// The CRC stored at the end of a record and the CRC of the bytes before it.
uint16_t StoredCrc(const uint8_t* record, int size);
uint16_t ComputedCrc(const uint8_t* record, int size);

// Bootloader: the image, the marker, the CRC of the image; `bytes` must be 0 to 0x6000 and the
// area has room for bytes + 4.
void BuildBootloaderArea(const void* data, int bytes, uint8_t* area);
// The image length: the first position where the marker is followed by the CRC of the bytes
// before it; -1 when there is none. `size` is the bytes held in `area`.
int BootloaderImageLength(const uint8_t* area, int size);

uint16_t GetU16(const uint8_t* at);
void PutU16(uint8_t* at, uint16_t value);

} // namespace qzd::memory

// The amplifier's memory areas: user data, production record, calibration record and
// bootloader, each written in 512-byte chunks and verified by reading it back.
#include "Crc16.h"
#include "MemoryRecords.h"
#include "QzdDevice.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace qzd {

using namespace memory;

namespace {

// Command codes for writing memory, reading memory and writing user memory. Each reply is expected
// under the same code as its request.
constexpr uint16_t kWriteMemory = 255;
constexpr uint16_t kReadMemory = 256;
constexpr uint16_t kWriteUserMemory = 257;
// kRefused marks a failed or refused transfer. kInvalid marks arguments the user and record calls
// reject before any traffic.
constexpr int kRefused = -2;
constexpr int kInvalid = -3;
// What a failed read of the production record answers.
constexpr int kProductionUnreadable = 14;

} // namespace

// Sends data in pieces of at most kChunk bytes. Each piece carries a 4-byte header of address and
// length, then its bytes. For example, 1028 bytes at 0x73FB go as 512 at 0x73FB, 512 at 0x75FB and
// 4 at 0x77FB. It stops at the first failed transaction, and the pieces already sent stay written.
int CQZD::WriteChunks(uint16_t command, uint16_t address, const void* data, int n)
{
    // Zero bytes with null data is accepted: the loop never runs and the answer is 0.
    if (n < 0 || (n > 0 && !data))
        return kRefused;
    const auto* bytes = static_cast<const uint8_t*>(data);
    uint8_t payload[4 + kChunk];
    for (int offset = 0; offset < n; offset += kChunk) {
        const int chunk = std::min(kChunk, n - offset);
        // The address is cut to 16 bits, so address plus offset wraps modulo 65536.
        PutU16(payload, uint16_t(address + offset));
        PutU16(payload + 2, uint16_t(chunk));
        std::memcpy(payload + 4, bytes + offset, size_t(chunk));
        uint8_t reply[4];
        // Only the transaction's success counts here: the 4-byte reply is received but never
        // examined.
        if (Transact(command, payload, 4 + chunk, command, reply, sizeof reply, nullptr, kReplyTimeoutMs) != 0)
            return kRefused;
    }
    return 0;
}

int CQZD::WriteMemory(uint16_t address, const void* data, int n)
{
    return WriteChunks(kWriteMemory, address, data, n);
}

int CQZD::WriteUserMemory(uint16_t address, const void* data, int n)
{
    return WriteChunks(kWriteUserMemory, address, data, n);
}

// Reads in the same kChunk pieces, but the request holds only the header and the reply carries the
// header back ahead of the bytes.
int CQZD::ReadMemory(uint16_t address, void* out, int n)
{
    if (n < 0 || (n > 0 && !out))
        return kRefused;
    auto* bytes = static_cast<uint8_t*>(out);
    uint8_t request[4];
    uint8_t reply[4 + kChunk];
    for (int offset = 0; offset < n; offset += kChunk) {
        const int chunk = std::min(kChunk, n - offset);
        const uint16_t at = uint16_t(address + offset);
        PutU16(request, at);
        PutU16(request + 2, uint16_t(chunk));
        int length = 0;
        if (Transact(kReadMemory, request, sizeof request, kReadMemory, reply, 4 + chunk, &length, kReplyTimeoutMs) != 0)
            return kRefused;
        // Only a reply for this very chunk fills it: a shorter or longer one, or one for another
        // address, would hand over bytes that were never read from there.
        if (length != 4 + chunk || GetU16(reply) != at || GetU16(reply + 2) != chunk)
            return kRefused;
        std::memcpy(bytes + offset, reply + 4, size_t(chunk));
    }
    return 0;
}

// Reads the whole 1028-byte area, even when fewer bytes are asked for, because its length and CRC
// lie at the end. *outLength gets the full stored length, but at most `bytes` are copied. For
// example, if 300 are stored and 100 asked, *outLength is 300 and 100 bytes are copied.
int CQZD::GetUserData(void* buffer, int bytes, int* outLength)
{
    if (!buffer || !outLength || bytes < 0 || bytes > kUserDataCapacity)
        return kInvalid;
    uint8_t area[kUserAreaSize];
    if (ReadMemory(kUserDataAddress, area, kUserAreaSize) != 0)
        return kRefused;
    const int length = UserAreaLength(area);
    if (length < 0)
        return kRefused;
    *outLength = length;
    std::memcpy(buffer, area, size_t(std::min(length, bytes)));
    return 0;
}

// *outLength is set before any traffic, so it holds `bytes` even when the write or the check
// fails.
int CQZD::SetUserData(const void* data, int bytes, int* outLength)
{
    if (!data || !outLength || bytes < 0 || bytes > kUserDataCapacity)
        return kInvalid;
    *outLength = bytes;
    uint8_t area[kUserAreaSize];
    BuildUserArea(data, bytes, area);
    if (WriteUserMemory(kUserDataAddress, area, kUserAreaSize) != 0)
        return kRefused;
    uint8_t readBack[kUserDataCapacity];
    int length = 0;
    // readBack holds 1024 bytes, and `bytes` was checked to be at most that. The read-back is
    // compared with the caller's bytes, and its length with `bytes`.
    const int result = GetUserData(readBack, bytes, &length);
    if (result != 0)
        return result;
    return length == bytes && std::memcmp(readBack, data, size_t(bytes)) == 0 ? 0 : kRefused;
}

// Answers the cached record without device traffic. The cache changes only at bring-up and after a
// verified SetProductionData.
int CQZD::GetInformation(QZDInformation* out)
{
    if (!out)
        return kInvalid;
    *out = CachedInformation();
    return 0;
}

int CQZD::GetProductionData(QZDInformation* out)
{
    if (!out)
        return kInvalid;
    uint8_t record[kProductionSize];
    // Both a failed read and a CRC mismatch answer 14. A null pointer alone answers kInvalid.
    if (ReadMemory(kProductionAddress, record, kProductionSize) != 0)
        return kProductionUnreadable;
    return ParseProductionRecord(record, out) ? 0 : kProductionUnreadable;
}

int CQZD::SetProductionData(const QZDInformation* information)
{
    if (!information)
        return kInvalid;
    uint8_t record[kProductionSize];
    if (!BuildProductionRecord(*information, record))
        return kInvalid;
    // The CRC is taken before the write because the buffer is reused for the read-back. The record
    // read back must carry a consistent CRC that also equals this one, so an older valid record
    // does not pass.
    const uint16_t written = StoredCrc(record, kProductionSize);
    if (WriteMemory(kProductionAddress, record, kProductionSize) != 0)
        return kRefused;
    // Zeroing first means the check sees only bytes read back, never the ones just built.
    std::memset(record, 0, sizeof record);
    if (ReadMemory(kProductionAddress, record, kProductionSize) != 0)
        return kRefused;
    const uint16_t computed = ComputedCrc(record, kProductionSize);
    if (computed != StoredCrc(record, kProductionSize) || computed != written)
        return kRefused;
    // The cache changes only after verification, under the same lock the bring-up uses.
    std::lock_guard<std::mutex> guard(m_recordsLock);
    m_information = *information;
    return 0;
}

int CQZD::GetCalibrationData(QZDCalibration* out)
{
    if (!out)
        return kInvalid;
    uint8_t record[kCalibrationSize];
    if (ReadMemory(kCalibrationAddress, record, kCalibrationSize) != 0)
        return kRefused;
    return ParseCalibrationRecord(record, out) ? 0 : kRefused;
}

int CQZD::SetCalibrationData(const QZDCalibration* calibration)
{
    if (!calibration)
        return kInvalid;
    uint8_t record[kCalibrationSize];
    if (!BuildCalibrationRecord(*calibration, record))
        return kInvalid;
    const uint16_t written = StoredCrc(record, kCalibrationSize);
    if (WriteMemory(kCalibrationAddress, record, kCalibrationSize) != 0)
        return kRefused;
    std::memset(record, 0, sizeof record);
    if (ReadMemory(kCalibrationAddress, record, kCalibrationSize) != 0)
        return kRefused;
    const uint16_t computed = ComputedCrc(record, kCalibrationSize);
    if (computed != StoredCrc(record, kCalibrationSize) || computed != written)
        return kRefused;
    // The calibration in use changes only once the stored record is verified to match it.
    SetCalibration(*calibration);
    return 0;
}

int CQZD::CalibrationDataEnable(int enable)
{
    if (!enable) {
        // No offsets are subtracted from then on.
        ClearCalibration();
        return 0;
    }
    QZDCalibration calibration;
    const int result = GetCalibrationData(&calibration);
    // A failed read leaves whatever calibration was in use before and passes the read's error on.
    if (result == 0)
        SetCalibration(calibration);
    return result;
}

int CQZD::SetBootloader(const void* data, int bytes)
{
    // Unlike the other records, bad arguments here answer kRefused.
    if (!data || bytes < 0 || bytes > kBootloaderCapacity)
        return kRefused;
    std::vector<uint8_t> area(0x8000, 0);
    BuildBootloaderArea(data, bytes, area.data());
    // Only the image, marker and CRC are sent. For a 0x100-byte image that is 0x104 bytes at 0:
    // the image, the marker at 0x100 and the CRC at 0x102.
    if (WriteMemory(kBootloaderAddress, area.data(), bytes + 4) != 0)
        return kRefused;
    std::fill(area.begin(), area.end(), 0);
    if (ReadMemory(kBootloaderAddress, area.data(), bytes + 4) != 0)
        return kRefused;
    const uint8_t* read = area.data();
    if (std::memcmp(read, data, size_t(bytes)) != 0 || GetU16(read + bytes) != kBootloaderMarker
        || GetU16(read + bytes + 2) != QZDCrc16(0xFFFF, read, size_t(bytes)))
        return kRefused;
    return 0;
}

// Returns the image length found in memory, not the count copied. For example, with a 0x2000-byte
// image and a 0x100-byte buffer, 0x100 bytes are copied and 0x2000 is answered.
int CQZD::GetBootloader(void* buffer, int bytes)
{
    if (!buffer || bytes < 0 || bytes > kBootloaderCapacity)
        return kRefused;
    std::vector<uint8_t> area(kBootloaderAreaSize, 0);
    // The whole 0x6004-byte area is read, since where the image ends is known only after scanning
    // it.
    if (ReadMemory(kBootloaderAddress, area.data(), kBootloaderAreaSize) != 0)
        return kRefused;
    const int length = BootloaderImageLength(area.data(), kBootloaderAreaSize);
    if (length < 0)
        return kRefused;
    std::memcpy(buffer, area.data(), size_t(std::min(length, bytes)));
    return length;
}

} // namespace qzd

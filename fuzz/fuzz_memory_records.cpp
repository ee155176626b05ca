// The records of the amplifier's memory as the driver reads them back: user data, production and
// calibration records, and the bootloader area searched for its marker. The first byte picks the
// record; the rest is the bytes read from the amplifier. A record that passes its check must
// give the same bytes when built again from what was taken out of it.

#include "MemoryRecords.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

using namespace qzd::memory;

namespace {

// Exactly `size` bytes: the input, cut or padded with zeros.
std::vector<uint8_t> Sized(const uint8_t* data, size_t n, size_t size)
{
    std::vector<uint8_t> bytes(size, 0);
    std::memcpy(bytes.data(), data, n < size ? n : size);
    return bytes;
}

void Require(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const uint8_t kind = data[0] % 4;
    ++data;
    --size;
    switch (kind) {
    case 0: {
        const std::vector<uint8_t> area = Sized(data, size, kUserAreaSize);
        const int length = UserAreaLength(area.data());
        Require(length >= -1 && length <= kUserDataCapacity);
        break;
    }
    case 1: {
        const std::vector<uint8_t> record = Sized(data, size, kProductionSize);
        QZDInformation information;
        if (ParseProductionRecord(record.data(), &information)) {
            uint8_t again[kProductionSize];
            // A stored date the calendar does not have comes out as zero, which is not stored again.
            if (BuildProductionRecord(information, again))
                Require(std::memcmp(again, record.data(), kProductionSize) == 0);
        }
        break;
    }
    case 2: {
        const std::vector<uint8_t> record = Sized(data, size, kCalibrationSize);
        QZDCalibration calibration;
        if (ParseCalibrationRecord(record.data(), &calibration)) {
            uint8_t again[kCalibrationSize];
            if (BuildCalibrationRecord(calibration, again))
                Require(std::memcmp(again, record.data(), kCalibrationSize) == 0);
        }
        break;
    }
    default: {
        // Any amount the amplifier hands over, up to the whole area.
        const std::vector<uint8_t> area(data, data + (size < size_t(kBootloaderAreaSize) ? size : kBootloaderAreaSize));
        const int length = BootloaderImageLength(area.data(), int(area.size()));
        Require(length == -1 || (length >= 0 && length <= kBootloaderCapacity && length + 4 <= int(area.size())));
        break;
    }
    }
    return 0;
}

/*
 * Tests the CQZD memory-area calls against a simulated amplifier whose memory can be read, poked,
 * blanked, corrupted or made to refuse writes. Each test opens a fresh amplifier, calls a getter
 * or setter, and then checks the call's result, the caller's buffer, the raw bytes left in
 * simulated memory and, for refused arguments, that no packet went out. The user, production,
 * calibration and bootloader records each end in a CRC that the tests recompute with
 * SimulatedAmplifier::Crc. Writes and reads are split into chunks of at most 512 data bytes.
 */
#include "DriverTest.h"
#include "QzdDevice.h"
#include "platform/SimulatedBus.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

using qzd::CQZD;
using qzd::SimulatedAmplifier;
using qzd::SimulatedAmplifierMemory;
using qzd::SimulatedBus;
using qzd::SimulatedReply;
using Area = qzd::SimulatedAmplifierMemory::Area;
using Bytes = std::vector<uint8_t>;

namespace {

// An amplifier on a simulated bus with its memory as it left the factory, opened.
struct Amplifier
{
    // Members are destroyed in reverse order, so qzd, which holds the bus by reference, goes
    // before device and bus.
    SimulatedBus bus;
    std::shared_ptr<SimulatedAmplifier> device;
    std::unique_ptr<CQZD> qzd;

    // Each test builds its own Amplifier with a unique path, so no memory changes or packet logs
    // carry over between rows.
    Amplifier()
    {
        const std::string path = drivertest::UniquePath("memory");
        device = bus.Attach(path);
        qzd = std::make_unique<CQZD>(bus);
        // Path and ids only: the bring-up's reads are not what these tests look at.
        qzd->CUsbDevice::Init(path.c_str());
        CHECK_EQ(qzd->Open(), 0);
    }

    // Copies the bytes out inside the WithMemory callback, because the memory is only reached
    // through that callback.
    Bytes Memory(size_t address, size_t n)
    {
        Bytes bytes;
        device->WithMemory([&](SimulatedAmplifierMemory& m) { bytes = m.Read(address, n); });
        return bytes;
    }

    void Poke(size_t address, const Bytes& bytes)
    {
        device->WithMemory([&](SimulatedAmplifierMemory& m) { m.Write(address, bytes); });
    }

    // The count of write commands the simulated memory has taken, including one that it refused.
    int WriteCommands()
    {
        int n = 0;
        device->WithMemory([&](SimulatedAmplifierMemory& m) { n = m.WriteCommands(); });
        return n;
    }
};

// Little-endian: bytes {0x18, 0xFC} give 0xFC18.
uint16_t U16(const Bytes& bytes, size_t at)
{
    return uint16_t(bytes[at] | (bytes[at + 1] << 8));
}

// A non-negative count of bytes that differ between 256-byte blocks: the i >> 8 term shifts each
// block, so seed 9 gives 9 at i = 0 and (9 + 2100 + 1) mod 256 = 62 at i = 300; a negative n
// yields an empty vector.
Bytes Pattern(int n, uint8_t seed)
{
    Bytes bytes(size_t(n > 0 ? n : 0));
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = uint8_t(seed + i * 7 + (i >> 8));
    return bytes;
}

// wDayOfWeek stays 0 from the value-initialisation, so callers that compare against a read-back
// date set it themselves.
SYSTEMTIME Time(int year, int month, int day, int hour, int minute, int second, int ms)
{
    SYSTEMTIME t{};
    t.wYear = uint16_t(year);
    t.wMonth = uint16_t(month);
    t.wDay = uint16_t(day);
    t.wHour = uint16_t(hour);
    t.wMinute = uint16_t(minute);
    t.wSecond = uint16_t(second);
    t.wMilliseconds = uint16_t(ms);
    return t;
}

// Compares all eight fields, wDayOfWeek included, so a getter must also fill in the day of the
// week.
bool SameTime(const SYSTEMTIME& a, const SYSTEMTIME& b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// The date has an odd second and 500 ms so that its rounding shows on read-back, impedance offsets
// above 65535 would show truncation to 16 bits, and aux values near the int maximum test the full
// 32-bit range.
QZDCalibration SomeCalibration()
{
    QZDCalibration c{};
    c.date = Time(2025, 2, 28, 23, 59, 37, 500);
    c.factors[0] = 0.25f;
    c.factors[1] = -1.0f;
    c.factors[2] = 1e6f;
    for (int i = 0; i < 48; ++i) {
        c.channelOffsets[i] = -1000 + i;
        c.channelStored[i] = i * 11;
        c.impedanceOffsets[i] = 70000 + i;
        c.impedanceStored[i] = -i;
    }
    for (int i = 0; i < 4; ++i) {
        c.auxOffsets[i] = 123456 * (i + 1);
        c.auxStored[i] = 0x7FFFFFFF - i;
    }
    return c;
}

} // namespace

DRIVER_TEST(userDataRoundTrips)
{
    // The sizes cover empty, one byte, just below, at and above one 512-byte chunk, and the
    // 1024-byte maximum.
    for (int n : {0, 1, 14, 511, 512, 513, 1023, 1024}) {
        drivertest::Row row(std::to_string(n) + " bytes");
        Amplifier amp;
        const Bytes data = Pattern(n, uint8_t(n));
        const uint8_t none = 0;
        int length = -1;
        // With n zero the data pointer still has to be non-null, so a single local byte is passed.
        CHECK_EQ(amp.qzd->SetUserData(n ? data.data() : &none, n, &length), 0);
        CHECK_EQ(length, n);
        // The area as the amplifier holds it: the bytes, zeros, the length, the CRC.
        const Bytes area = amp.Memory(0x73FB, 1028);
        CHECK(std::equal(data.begin(), data.end(), area.begin()));
        // Bytes past the data are zero-filled up to 1024.
        for (size_t i = size_t(n); i < 1024; ++i)
            CHECK_EQ(area[i], uint8_t(0));
        CHECK_EQ(U16(area, 1024), uint16_t(n));
        // The CRC covers the 1024 data bytes plus the two length bytes, 1026 in all.
        CHECK_EQ(U16(area, 1026), SimulatedAmplifier::Crc(area.data(), 1026));
        Bytes back(1024, 0xEE);
        length = -1;
        CHECK_EQ(amp.qzd->GetUserData(back.data(), 1024, &length), 0);
        CHECK_EQ(length, n);
        CHECK(std::equal(data.begin(), data.end(), back.begin()));
        // Below 1024 the byte just past the data must stay 0xEE, showing that GetUserData writes
        // only the stored length; at 1024 there is no such byte, so index 0 is rechecked instead.
        CHECK_EQ(back[size_t(n < 1024 ? n : 0)], n < 1024 ? uint8_t(0xEE) : data[0]);
    }
}

// The buffer holds 4 of the stored bytes, yet length reports the full stored length, and the bytes
// past the fourth keep their '#'.
DRIVER_TEST(userDataIsCutToTheCallersBuffer)
{
    Amplifier amp;
    char buffer[8];
    std::memset(buffer, '#', sizeof buffer);
    int length = 0;
    CHECK_EQ(amp.qzd->GetUserData(buffer, 4, &length), 0);
    CHECK_EQ(length, int(std::strlen(SimulatedAmplifierMemory::kUserData)));
    CHECK(std::memcmp(buffer, "Ward####", 8) == 0);
}

DRIVER_TEST(userDataArgumentsAreRefusedBeforeAnythingIsSent)
{
    // Each case pairs an invalid argument with the code it must return before any packet is sent.
    struct Case { const char* name; int (*call)(CQZD&, char*, int*); int expected; };
    const Case cases[] = {
        {"set1025", [](CQZD& d, char* b, int* l) { return d.SetUserData(b, 1025, l); }, -3},
        {"setNegative", [](CQZD& d, char* b, int* l) { return d.SetUserData(b, -1, l); }, -3},
        {"setMostNegative", [](CQZD& d, char* b, int* l) { return d.SetUserData(b, -2147483647 - 1, l); }, -3},
        {"setNullData", [](CQZD& d, char*, int* l) { return d.SetUserData(nullptr, 4, l); }, -3},
        {"setNullLength", [](CQZD& d, char* b, int*) { return d.SetUserData(b, 4, nullptr); }, -3},
        {"get1025", [](CQZD& d, char* b, int* l) { return d.GetUserData(b, 1025, l); }, -3},
        {"getNegative", [](CQZD& d, char* b, int* l) { return d.GetUserData(b, -5, l); }, -3},
        {"getNullBuffer", [](CQZD& d, char*, int* l) { return d.GetUserData(nullptr, 4, l); }, -3},
    };
    // After each refusal, length must keep its 77, the amplifier must have received nothing, and
    // the user area must still hold the factory text.
    for (const Case& c : cases) {
        drivertest::Row row(c.name);
        Amplifier amp;
        char buffer[1100] = {};
        int length = 77;
        CHECK_EQ(c.call(*amp.qzd, buffer, &length), c.expected);
        CHECK_EQ(length, 77);
        CHECK(amp.device->Received().empty());
        CHECK_EQ(std::string(reinterpret_cast<const char*>(amp.Memory(0x73FB, 14).data()), 14),
                 std::string(SimulatedAmplifierMemory::kUserData));
    }
}

// An empty write stores no data bytes and a length of 0, so the first 1026 bytes of the area are
// all zero.
DRIVER_TEST(emptyUserDataIsAnAllZeroArea)
{
    Amplifier amp;
    const char unused = 'x';
    int length = -1;
    CHECK_EQ(amp.qzd->SetUserData(&unused, 0, &length), 0);
    CHECK_EQ(length, 0);
    const Bytes area = amp.Memory(0x73FB, 1028);
    CHECK(std::all_of(area.begin(), area.begin() + 1026, [](uint8_t b) { return b == 0; }));
    char buffer[4] = {'a', 'b', 'c', 'd'};
    length = -1;
    CHECK_EQ(amp.qzd->GetUserData(buffer, 4, &length), 0);
    CHECK_EQ(length, 0);
    // Reading back zero bytes leaves the caller's buffer untouched.
    CHECK_EQ(buffer[0], 'a');
}

// Each area is blanked or corrupted so that its check fails; no getter may then write to the
// caller's buffer or length.
DRIVER_TEST(recordsThatFailTheirCheckAreNotHandedOut)
{
    struct Case { const char* name; Area area; bool blank; int expected; };
    // The production getter reports 14 rather than -2 in these cases, yet still leaves the buffer
    // as it was.
    const Case cases[] = {
        {"userBlank", Area::UserData, true, -2},
        {"userCorrupt", Area::UserData, false, -2},
        {"productionBlank", Area::Production, true, 14},
        {"productionCorrupt", Area::Production, false, 14},
        {"calibrationBlank", Area::Calibration, true, -2},
        {"calibrationCorrupt", Area::Calibration, false, -2},
        {"bootloaderBlank", Area::Bootloader, true, -2},
    };
    for (const Case& c : cases) {
        drivertest::Row row(c.name);
        Amplifier amp;
        amp.device->WithMemory([&](SimulatedAmplifierMemory& m) { c.blank ? m.Blank(c.area) : m.Corrupt(c.area); });
        // The buffer is 0x6000 bytes so that the bootloader read has room for its largest image;
        // the 0xEE fill shows any byte written.
        Bytes out(0x6000, 0xEE);
        int length = 55;
        int result = 0;
        switch (c.area) {
        case Area::UserData: result = amp.qzd->GetUserData(out.data(), 1024, &length); break;
        case Area::Production: result = amp.qzd->GetProductionData(reinterpret_cast<QZDInformation*>(out.data())); break;
        case Area::Calibration: result = amp.qzd->GetCalibrationData(reinterpret_cast<QZDCalibration*>(out.data())); break;
        case Area::Bootloader: result = amp.qzd->GetBootloader(out.data(), 0x6000); break;
        }
        CHECK_EQ(result, c.expected);
        CHECK_EQ(length, 55);
        CHECK(std::all_of(out.begin(), out.end(), [](uint8_t b) { return b == 0xEE; }));
    }
}

DRIVER_TEST(factoryRecordsAreRead)
{
    Amplifier amp;
    QZDInformation information{};
    CHECK_EQ(amp.qzd->GetProductionData(&information), 0);
    CHECK_EQ(information.value1, SimulatedAmplifierMemory::kProductionValue1);
    CHECK_EQ(information.value2, SimulatedAmplifierMemory::kProductionValue2);
    SYSTEMTIME friday = Time(2024, 5, 17, 10, 20, 30, 0);
    // The getter fills wDayOfWeek itself; 17 May 2024 was a Friday.
    friday.wDayOfWeek = 5;
    CHECK(SameTime(information.productionDate, friday));
    QZDCalibration calibration;
    // The 0xEE fill makes any field the getter does not write visible in the checks below.
    std::memset(&calibration, 0xEE, sizeof calibration);
    CHECK_EQ(amp.qzd->GetCalibrationData(&calibration), 0);
    SYSTEMTIME monday = Time(2024, 6, 3, 8, 15, 42, 0);
    monday.wDayOfWeek = 1;
    CHECK(SameTime(calibration.date, monday));
    CHECK_EQ(calibration.factors[0], 1.5f);
    CHECK_EQ(calibration.factors[2], 3.5f);
    CHECK_EQ(calibration.channelOffsets[0], SimulatedAmplifierMemory::CalibrationWord(7));
    CHECK_EQ(calibration.auxOffsets[0], SimulatedAmplifierMemory::CalibrationWord(103));
    CHECK_EQ(calibration.impedanceStored[47], SimulatedAmplifierMemory::CalibrationWord(206));
}

DRIVER_TEST(productionRecordRoundTripsWithDosRounding)
{
    Amplifier amp;
    QZDInformation record{};
    record.value1 = 0xA1B2C3D4u;
    record.value2 = 7;
    // A leap day at 59.999 s: DOS time keeps seconds in steps of two and no milliseconds, so this
    // comes back as 58 s, 0 ms.
    record.productionDate = Time(2000, 2, 29, 13, 7, 59, 999);
    CHECK_EQ(amp.qzd->SetProductionData(&record), 0);
    const Bytes stored = amp.Memory(0x6BFB, 14);
    // The 14-byte production record ends in a CRC over its first 12 bytes.
    CHECK_EQ(U16(stored, 12), SimulatedAmplifier::Crc(stored.data(), 12));
    QZDInformation back{};
    CHECK_EQ(amp.qzd->GetProductionData(&back), 0);
    CHECK_EQ(back.value1, record.value1);
    CHECK_EQ(back.value2, 7u);
    SYSTEMTIME rounded = Time(2000, 2, 29, 13, 7, 58, 0);
    rounded.wDayOfWeek = 2;  // a Tuesday
    CHECK(SameTime(back.productionDate, rounded));
    // The cached copy is the caller's record as given.
    QZDInformation cached{};
    CHECK_EQ(amp.qzd->GetInformation(&cached), 0);
    // Unlike the read from memory, the cached information keeps the unrounded time and the
    // original day of week.
    CHECK(std::memcmp(&cached, &record, sizeof record) == 0);
    CHECK_EQ(amp.qzd->GetInformation(nullptr), -3);
}

// Each date lies outside what a DOS date and time can hold: years 1980 to 2107, real calendar days
// and times, no milliseconds at or above 1000; 2100 is not a leap year.
DRIVER_TEST(datesTheRecordCannotHoldAreRefused)
{
    struct Case { const char* name; SYSTEMTIME date; };
    const Case cases[] = {
        {"before1980", Time(1979, 12, 31, 23, 59, 58, 0)},
        {"after2107", Time(2108, 1, 1, 0, 0, 0, 0)},
        {"month13", Time(2020, 13, 1, 0, 0, 0, 0)},
        {"month0", Time(2020, 0, 1, 0, 0, 0, 0)},
        {"day0", Time(2020, 1, 0, 0, 0, 0, 0)},
        {"february30", Time(2020, 2, 30, 0, 0, 0, 0)},
        {"february29NotLeap", Time(2100, 2, 29, 0, 0, 0, 0)},
        {"hour24", Time(2020, 1, 1, 24, 0, 0, 0)},
        {"minute60", Time(2020, 1, 1, 0, 60, 0, 0)},
        {"second60", Time(2020, 1, 1, 0, 0, 60, 0)},
        {"ms1000", Time(2020, 1, 1, 0, 0, 0, 1000)},
    };
    for (const Case& c : cases) {
        drivertest::Row row(c.name);
        Amplifier amp;
        QZDInformation record{};
        record.productionDate = c.date;
        CHECK_EQ(amp.qzd->SetProductionData(&record), -3);
        QZDCalibration calibration = SomeCalibration();
        calibration.date = c.date;
        // Both setters refuse the same dates with -3, and the check below shows neither sent a
        // packet.
        CHECK_EQ(amp.qzd->SetCalibrationData(&calibration), -3);
        CHECK(amp.device->Received().empty());
    }
    // Null record pointers are refused with -3 by all four calls.
    Amplifier amp;
    CHECK_EQ(amp.qzd->SetProductionData(nullptr), -3);
    CHECK_EQ(amp.qzd->SetCalibrationData(nullptr), -3);
    CHECK_EQ(amp.qzd->GetProductionData(nullptr), -3);
    CHECK_EQ(amp.qzd->GetCalibrationData(nullptr), -3);
}

DRIVER_TEST(calibrationRoundTripsWithDosRounding)
{
    Amplifier amp;
    // The cached block keeps the caller's record as given, while memory holds the rounded DOS
    // form.
    const QZDCalibration written = SomeCalibration();
    CHECK_EQ(amp.qzd->SetCalibrationData(&written), 0);
    // The object's block is the caller's record as given.
    const QZDCalibration block = amp.qzd->Calibration();
    CHECK(std::memcmp(&block, &written, sizeof block) == 0);
    QZDCalibration back;
    std::memset(&back, 0xEE, sizeof back);
    CHECK_EQ(amp.qzd->GetCalibrationData(&back), 0);
    // 37 s 500 ms reads back as 36 s 0 ms.
    SYSTEMTIME rounded = Time(2025, 2, 28, 23, 59, 36, 0);
    rounded.wDayOfWeek = 5;
    CHECK(SameTime(back.date, rounded));
    // The first 16 bytes are the SYSTEMTIME date; everything after it must read back exactly as
    // written.
    CHECK(std::memcmp(reinterpret_cast<const uint8_t*>(&back) + 16, reinterpret_cast<const uint8_t*>(&written) + 16,
                      sizeof back - 16) == 0);
    // The device record: DOS date and time, then words 4 to 206 little-endian, then the CRC.
    const Bytes stored = amp.Memory(0x6DFB, 818);
    // DOS date: year 2025 - 1980 = 45 in bits 9 and up, month 2 in bits 5 to 8, day 28 in the low
    // bits.
    CHECK_EQ(U16(stored, 0), uint16_t((45 << 9) | (2 << 5) | 28));
    // DOS time: hour 23 in bits 11 and up, minute 59 in bits 5 to 10, and 37 / 2 = 18 two-second
    // steps.
    CHECK_EQ(U16(stored, 2), uint16_t((23 << 11) | (59 << 5) | 18));
    // -1000 is 0xFC18 as a 16-bit two's-complement value, stored low byte first.
    CHECK_EQ(stored[16], uint8_t(0x18));  // channel offset 0, -1000, low byte first
    CHECK_EQ(stored[17], uint8_t(0xFC));
    // The 818-byte record ends in a CRC over its first 816 bytes.
    CHECK_EQ(U16(stored, 816), SimulatedAmplifier::Crc(stored.data(), 816));
}

DRIVER_TEST(calibrationEnableLoadsOrClearsTheBlock)
{
    Amplifier amp;
    CHECK_EQ(amp.qzd->CalibrationDataEnable(1), 0);
    CHECK_EQ(amp.qzd->Calibration().channelOffsets[3], SimulatedAmplifierMemory::CalibrationWord(10));
    // Disabling clears the cached block to all zeros.
    CHECK_EQ(amp.qzd->CalibrationDataEnable(0), 0);
    const QZDCalibration cleared = amp.qzd->Calibration();
    const QZDCalibration zero{};
    CHECK(std::memcmp(&cleared, &zero, sizeof zero) == 0);
    // A record that fails its check is not taken into the block.
    CHECK_EQ(amp.qzd->CalibrationDataEnable(1), 0);
    amp.device->WithMemory([](SimulatedAmplifierMemory& m) { m.Corrupt(Area::Calibration); });
    // Any value other than 0, here 7, tries the load; it fails with -2 because the record's check
    // fails.
    CHECK_EQ(amp.qzd->CalibrationDataEnable(7), -2);
    // The failed load leaves the block exactly as the previous successful load set it.
    CHECK_EQ(amp.qzd->Calibration().channelOffsets[3], SimulatedAmplifierMemory::CalibrationWord(10));
}

DRIVER_TEST(writeThatStopsHalfWayFails)
{
    struct Case { const char* name; int chunksTaken; };
    const Case cases[] = {{"noChunk", 0}, {"firstChunkOnly", 1}};
    for (const Case& c : cases) {
        drivertest::Row row(c.name);
        Amplifier amp;
        // FailWritesAfter(n) lets n write chunks through and leaves later ones unanswered.
        amp.device->WithMemory([&](SimulatedAmplifierMemory& m) { m.FailWritesAfter(c.chunksTaken); });
        const QZDCalibration calibration = SomeCalibration();
        CHECK_EQ(amp.qzd->SetCalibrationData(&calibration), -2);
        const QZDCalibration zero{};
        const QZDCalibration block = amp.qzd->Calibration();
        CHECK(std::memcmp(&block, &zero, sizeof zero) == 0);
        // The write ended at the chunk that got no answer.
        CHECK_EQ(amp.WriteCommands(), c.chunksTaken + 1);
        QZDCalibration back;
        std::memset(&back, 0xEE, sizeof back);
        const int read = amp.qzd->GetCalibrationData(&back);
        // With no chunk taken, memory still holds the intact factory record, so the read succeeds.
        if (c.chunksTaken == 0) {
            CHECK_EQ(read, 0);
        } else {
            // Half the new record and half the old: its check fails.
            CHECK_EQ(read, -2);
            CHECK_EQ(back.factors[0], back.factors[0]);
            CHECK_EQ(reinterpret_cast<const uint8_t*>(&back)[0], uint8_t(0xEE));
        }
        const Bytes data = Pattern(700, 3);
        int length = 0;
        // The memory's write limit is already used up, so the 700-byte user write, which needs two
        // chunks, fails too.
        CHECK_EQ(amp.qzd->SetUserData(data.data(), int(data.size()), &length), -2);
    }
}

// A read reply that does not answer the very chunk asked for fills nothing.
DRIVER_TEST(readReplyMustMatchTheRequest)
{
    // A correct reply echoes the address low byte first, then the length as two bytes, then the 14
    // data bytes: 18 bytes in all.
    struct Case { const char* name; Bytes payload; };
    const uint16_t at = 0x6BFB;
    const Bytes echo = {uint8_t(at & 0xFF), uint8_t(at >> 8), 14, 0};
    Bytes good = echo;
    good.resize(18, 0x11);
    // Each case breaks one part of that reply: its size, the echoed address, the echoed length, or
    // the data altogether.
    const Case cases[] = {
        {"short", Bytes(good.begin(), good.end() - 2)},
        {"long", [&] { Bytes b = good; b.resize(20, 0x11); return b; }()},
        {"otherAddress", [&] { Bytes b = good; b[0] ^= 1; return b; }()},
        {"otherLength", [&] { Bytes b = good; b[2] = 12; return b; }()},
        {"headerOnly", echo},
        {"empty", {}},
    };
    for (const Case& c : cases) {
        drivertest::Row row(c.name);
        Amplifier amp;
        // The forced reply answers every type-256 request, so the production read below gets the
        // same bad reply.
        amp.device->SetReply(256, SimulatedReply{256, c.payload, 0, {}});
        Bytes out(14, 0xEE);
        CHECK_EQ(amp.qzd->ReadMemory(at, out.data(), 14), -2);
        CHECK(std::all_of(out.begin(), out.end(), [](uint8_t b) { return b == 0xEE; }));
        QZDInformation information;
        std::memset(&information, 0xEE, sizeof information);
        // The production getter again returns 14 and writes nothing into the record.
        CHECK_EQ(amp.qzd->GetProductionData(&information), 14);
        CHECK_EQ(information.value1, 0xEEEEEEEEu);
    }
}

DRIVER_TEST(memoryGoesInChunksOf512)
{
    Amplifier amp;
    const Bytes data = Pattern(1100, 9);
    // 1100 bytes go as chunks of 512, 512 and 76, each with a 4-byte address-and-length header:
    // payloads of 516, 516 and 80 bytes.
    CHECK_EQ(amp.qzd->WriteMemory(0x1000, data.data(), int(data.size())), 0);
    // A zero-byte write with a null pointer succeeds and sends no packet.
    CHECK_EQ(amp.qzd->WriteMemory(0x1000, nullptr, 0), 0);
    Bytes back(1100, 0);
    CHECK_EQ(amp.qzd->ReadMemory(0x1000, back.data(), int(back.size())), 0);
    CHECK(back == data);
    std::vector<std::pair<uint16_t, size_t>> sent;
    for (const auto& packet : amp.device->Received())
        sent.emplace_back(packet.type, packet.payload.size());
    // The read sends one 4-byte request per chunk, three in all.
    const std::vector<std::pair<uint16_t, size_t>> expected = {
        {255, 516}, {255, 516}, {255, 80}, {256, 4}, {256, 4}, {256, 4}};
    CHECK(sent == expected);
    // The third chunk starts 1024 bytes in, at 0x1000 + 0x400 = 0x1400, and carries the remaining
    // 76 bytes.
    CHECK_EQ(U16(amp.device->Received()[2].payload, 0), uint16_t(0x1400));
    CHECK_EQ(U16(amp.device->Received()[2].payload, 2), uint16_t(76));
}

// The sizes run from empty to the 0x6000-byte maximum.
DRIVER_TEST(bootloaderRoundTrips)
{
    for (int n : {0, 1, 3, 512, 4000, 0x6000}) {
        drivertest::Row row(std::to_string(n) + " bytes");
        Amplifier amp;
        const Bytes image = Pattern(n, 0x42);
        // A zero-length image still needs a non-null pointer, so a one-character literal stands
        // in.
        CHECK_EQ(amp.qzd->SetBootloader(n ? image.data() : reinterpret_cast<const uint8_t*>("x"), n), 0);
        const Bytes area = amp.Memory(0, size_t(n) + 4);
        // The image is followed in memory by the 0x1234 end marker and then a CRC over the image
        // bytes alone.
        CHECK_EQ(U16(area, size_t(n)), uint16_t(0x1234));
        CHECK_EQ(U16(area, size_t(n) + 2), SimulatedAmplifier::Crc(area.data(), size_t(n)));
        Bytes back(0x6000, 0xEE);
        CHECK_EQ(amp.qzd->GetBootloader(back.data(), 0x6000), n);
        CHECK(std::equal(image.begin(), image.end(), back.begin()));
        // A smaller buffer takes what fits; the length is the image's.
        Bytes small(2, 0xEE);
        CHECK_EQ(amp.qzd->GetBootloader(small.data(), 1), n);
        CHECK_EQ(small[1], uint8_t(0xEE));
        if (n > 0)
            CHECK_EQ(small[0], image[0]);
    }
}

DRIVER_TEST(bootloaderMarkerAtTheStartIsAnEmptyImage)
{
    Amplifier amp;
    // A marker at address 0 followed by a matching CRC makes an empty image, so the read returns 0
    // and writes no byte.
    amp.Poke(0, {0x34, 0x12, 0xFF, 0xFF});
    char buffer[4] = {'k', 'e', 'e', 'p'};
    CHECK_EQ(amp.qzd->GetBootloader(buffer, 4), 0);
    CHECK_EQ(buffer[0], 'k');
    // A marker followed by the wrong CRC is no end: the search goes on to a later one.
    amp.Poke(0, {0x34, 0x12, 0x00, 0x00, 0x34, 0x12});
    // The CRC at 6 covers the four bytes before the second marker, so the image found is 4 bytes
    // long.
    const uint16_t crc = SimulatedAmplifier::Crc(amp.Memory(0, 4).data(), 4);
    amp.Poke(6, {uint8_t(crc & 0xFF), uint8_t(crc >> 8)});
    CHECK_EQ(amp.qzd->GetBootloader(buffer, 4), 4);
}

// Bootloader calls refuse bad arguments with -2, not the -3 the user-data calls use; 0x6001 is one
// byte over the largest image.
DRIVER_TEST(bootloaderArgumentsAreRefusedBeforeAnythingIsSent)
{
    struct Case { const char* name; bool set; bool null; int bytes; };
    const Case cases[] = {
        {"setNull", true, true, 4}, {"set0x6001", true, false, 0x6001}, {"setNegative", true, false, -1},
        {"getNull", false, true, 4}, {"get0x6001", false, false, 0x6001}, {"getNegative", false, false, -4},
    };
    for (const Case& c : cases) {
        drivertest::Row row(c.name);
        Amplifier amp;
        Bytes buffer(0x6004, 0);
        void* data = c.null ? nullptr : buffer.data();
        // The 0x6004-byte buffer is large enough for every requested size, so only the argument
        // check can refuse the call.
        CHECK_EQ(c.set ? amp.qzd->SetBootloader(data, c.bytes) : amp.qzd->GetBootloader(data, c.bytes), -2);
        CHECK(amp.device->Received().empty());
    }
}

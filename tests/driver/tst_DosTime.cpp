/*
 * Round-trips SYSTEMTIME values through the packed DOS date and time words and checks that
 * impossible packed fields are rejected. Time builds a SYSTEMTIME from its fields, and Show prints
 * every field, including the day of the week, so one string comparison covers the whole struct.
 */
#include "DosTime.h"
#include "DriverTest.h"

#include <string>

using qzd::FromDosDateTime;
using qzd::ToDosDateTime;

namespace {

SYSTEMTIME Time(int year, int month, int day, int hour, int minute, int second, int ms, int weekday = 0)
{
    SYSTEMTIME t{};
    t.wYear = uint16_t(year);
    t.wMonth = uint16_t(month);
    t.wDayOfWeek = uint16_t(weekday);
    t.wDay = uint16_t(day);
    t.wHour = uint16_t(hour);
    t.wMinute = uint16_t(minute);
    t.wSecond = uint16_t(second);
    t.wMilliseconds = uint16_t(ms);
    return t;
}

std::string Show(const SYSTEMTIME& t)
{
    return std::to_string(t.wYear) + "-" + std::to_string(t.wMonth) + "-" + std::to_string(t.wDay) + " ("
           + std::to_string(t.wDayOfWeek) + ") " + std::to_string(t.wHour) + ":" + std::to_string(t.wMinute) + ":"
           + std::to_string(t.wSecond) + "." + std::to_string(t.wMilliseconds);
}

} // namespace

DRIVER_TEST(datesGoThereAndBackWithTheDayOfTheWeek)
{
    struct Case { const char* name; SYSTEMTIME in; SYSTEMTIME out; };
    // The DOS word stores seconds in two-second steps, so odd seconds come back one lower and
    // milliseconds come back as 0 (59.999 gives 58). 1980 and 2107 are the first and last years
    // the packed year offset holds. The weekday is computed on the way out: 2 for 1980-01-01.
    const Case cases[] = {
        {"firstDay", Time(1980, 1, 1, 0, 0, 0, 0), Time(1980, 1, 1, 0, 0, 0, 0, 2)},
        {"lastDay", Time(2107, 12, 31, 23, 59, 59, 999), Time(2107, 12, 31, 23, 59, 58, 0, 6)},
        {"leapDay2000", Time(2000, 2, 29, 12, 0, 1, 0), Time(2000, 2, 29, 12, 0, 0, 0, 2)},
        {"oddSecondsRoundDown", Time(2026, 12, 14, 13, 37, 37, 500), Time(2026, 12, 14, 13, 37, 36, 0, 1)},
        {"dayOfWeekIgnoredOnTheWayIn", Time(2024, 6, 3, 8, 15, 42, 0, 6), Time(2024, 6, 3, 8, 15, 42, 0, 1)},
    };
    for (const Case& c : cases) {
        drivertest::Row row(c.name);
        uint16_t date = 0;
        uint16_t time = 0;
        CHECK(ToDosDateTime(c.in, &date, &time));
        // Every field starts at 1, so the comparison shows that FromDosDateTime wrote each one,
        // day of the week included.
        SYSTEMTIME back = Time(1, 1, 1, 1, 1, 1, 1, 1);
        CHECK(FromDosDateTime(date, time, &back));
        CHECK_EQ(Show(back), Show(c.out));
    }
}

DRIVER_TEST(impossibleDosFieldsGiveNoDate)
{
    struct Case { const char* name; uint16_t date; uint16_t time; };
    // Date words pack the years since 1980 from bit 9 up, the month in bits 5 to 8 and the day in
    // bits 0 to 4, so (10 << 9) | (1 << 5) | 1 is 1990-01-01. Time words hold the hour from bit 11
    // and the minute from bit 5. Half the seconds sit in bits 0 to 4, so 30 stands for second 60.
    const Case cases[] = {
        {"month0", uint16_t((10 << 9) | (0 << 5) | 1), 0},
        {"month13", uint16_t((10 << 9) | (13 << 5) | 1), 0},
        {"day0", uint16_t((10 << 9) | (1 << 5) | 0), 0},
        {"april31", uint16_t((10 << 9) | (4 << 5) | 31), 0},
        {"february29In2001", uint16_t((21 << 9) | (2 << 5) | 29), 0},
        {"hour24", uint16_t((10 << 9) | (1 << 5) | 1), uint16_t(24 << 11)},
        {"minute60", uint16_t((10 << 9) | (1 << 5) | 1), uint16_t(60 << 5)},
        {"second60", uint16_t((10 << 9) | (1 << 5) | 1), uint16_t(30)},
    };
    for (const Case& c : cases) {
        drivertest::Row row(c.name);
        SYSTEMTIME out = Time(7, 7, 7, 7, 7, 7, 7, 7);
        CHECK(!FromDosDateTime(c.date, c.time, &out));
        // On failure the output must be left exactly as it was.
        CHECK_EQ(Show(out), Show(Time(7, 7, 7, 7, 7, 7, 7, 7)));
    }
}

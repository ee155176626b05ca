/*
 * Converts between SYSTEMTIME and the packed DOS date and time words. The date word holds years
 * since 1980 in bits 9-15, the month in bits 5-8 and the day in bits 0-4. The time word holds
 * hours in bits 11-15, minutes in bits 5-10 and halved seconds in bits 0-4. Both directions check
 * dates with ValidDate, which follows Gregorian leap years, and the reverse fills the weekday from
 * DayOfWeek.
 */
#include "DosTime.h"

namespace qzd {

namespace {

bool LeapYear(int year)
{
    // For example, 2000 is a leap year and 1900 is not.
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month)
{
    static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && LeapYear(year) ? 29 : days[month - 1];
}

bool ValidDate(int year, int month, int day)
{
    return month >= 1 && month <= 12 && day >= 1 && day <= DaysInMonth(year, month);
}

// 0 for Sunday; the proleptic Gregorian calendar.
int DayOfWeek(int year, int month, int day)
{
    static const int offsets[12] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
    // January and February count in the previous year, so the leap day falls at that year's end.
    // For example, 1 Jan 1980 gives (1979+494-19+4+0+1) % 7 = 2, a Tuesday.
    if (month < 3)
        --year;
    return (year + year / 4 - year / 100 + year / 400 + offsets[month - 1] + day) % 7;
}

} // namespace

bool ToDosDateTime(const SYSTEMTIME& time, uint16_t* dosDate, uint16_t* dosTime)
{
    if (!ValidDate(time.wYear, time.wMonth, time.wDay) || time.wHour > 23 || time.wMinute > 59
        || time.wSecond > 59 || time.wMilliseconds > 999)
        return false;
    // The year must fit the date word's 7 bits: 1980 + 127 = 2107.
    if (time.wYear < 1980 || time.wYear > 2107)
        return false;
    if (dosDate)
        *dosDate = uint16_t(((time.wYear - 1980) << 9) | (time.wMonth << 5) | time.wDay);
    if (dosTime)
        *dosTime = uint16_t((time.wHour << 11) | (time.wMinute << 5) | (time.wSecond / 2));
    return true;
}

bool FromDosDateTime(uint16_t dosDate, uint16_t dosTime, SYSTEMTIME* out)
{
    const int year = 1980 + (dosDate >> 9);
    const int month = (dosDate >> 5) & 0x0F;
    const int day = dosDate & 0x1F;
    const int hour = dosTime >> 11;
    const int minute = (dosTime >> 5) & 0x3F;
    // A seconds field of 30 or 31 becomes 60 or 62 and is refused below.
    const int second = (dosTime & 0x1F) * 2;
    if (!out || !ValidDate(year, month, day) || hour > 23 || minute > 59 || second > 59)
        return false;
    out->wYear = uint16_t(year);
    out->wMonth = uint16_t(month);
    out->wDayOfWeek = uint16_t(DayOfWeek(year, month, day));
    out->wDay = uint16_t(day);
    out->wHour = uint16_t(hour);
    out->wMinute = uint16_t(minute);
    out->wSecond = uint16_t(second);
    out->wMilliseconds = 0;
    return true;
}

} // namespace qzd

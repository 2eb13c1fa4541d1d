/*
 * Converts between a calendar date with time and the stored day number, by way of a day count from
 * 1970-01-01 shifted by kOleEpoch. The two helpers for that count are inverses of each other, and
 * the clock functions fill the same struct from the system's local time.
 */
#include "base/oledate.h"

#include <cmath>

namespace kel {

namespace {
// Days from 1970-01-01 of a proleptic Gregorian date (Howard Hinnant's algorithm).
long daysFromCivil(long y, unsigned m, unsigned d)
{
    // The year is counted from March, which puts the leap day last, so January and February belong
    // to the year before.
    y -= m <= 2;
    const long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // Day within the March-based year: for April the month index is 1 and (153 + 2) / 5 = 31, the
    // days of March.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long>(doe) - 719468;
}

void civilFromDays(long z, int& y, int& m, int& d)
{
    z += 719468;
    const long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long yy = static_cast<long>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yy + (m <= 2));
}

// This is -25569, so 1 January 1970 is stored as 25569.
const long kOleEpoch = daysFromCivil(1899, 12, 30);
} // namespace

double ToOleDate(const CivilDateTime& t)
{
    double days = static_cast<double>(daysFromCivil(t.year, t.month, t.day) - kOleEpoch);
    double frac = (t.hour * 3600.0 + t.minute * 60.0 + t.second) / 86400.0;
    // Before the epoch the fraction counts away from zero, as in the stored format.
    return days >= 0 ? days + frac : days - frac;
}

// -1.25 splits into -1 and 0.25, which gives 29 December 1899, 06:00, the reverse of the sign rule
// in ToOleDate.
CivilDateTime FromOleDate(double d)
{
    double whole = std::trunc(d);
    double frac = std::fabs(d - whole);
    CivilDateTime t;
    civilFromDays(static_cast<long>(whole) + kOleEpoch, t.year, t.month, t.day);
    long secs = std::lround(frac * 86400.0);
    // A fraction such as 0.999999 rounds to 86400 seconds; the date is already fixed by then, so
    // the time stops at 23:59:59.
    if (secs >= 86400)
        secs = 86399;
    t.hour = static_cast<int>(secs / 3600);
    t.minute = static_cast<int>((secs / 60) % 60);
    t.second = static_cast<int>(secs % 60);
    return t;
}

CivilDateTime NowLocal() { return LocalDateTimeOf(std::time(nullptr)); }

CivilDateTime LocalDateTimeOf(std::time_t moment)
{
    std::tm tm{};
    localtime_r(&moment, &tm);
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

} // namespace kel

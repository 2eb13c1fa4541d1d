#include "sheet/sheetdate.h"

#include <cmath>

#include "base/oledate.h"

namespace kel::sheet {

namespace {
// Day numbers from 1 March 1900 on equal the data files' dates (days since 30 December 1899);
// before it they are one less, the data files' count having no 29 February 1900.
constexpr double kFirstTrueDay = 61.0;
// 1 January 1904 in the count from 1900 and in the data files' dates, and 1 March 1900 in the
// count from 1904.
constexpr double k1904DayZero = 1462.0;
constexpr double kMarch1900In1904 = kFirstTrueDay - k1904DayZero;
} // namespace

double Serial1900(double own, bool dates1904)
{
    if (!dates1904 || !std::isfinite(own))
        return own;
    const double day = std::floor(own);
    return own + (day >= kMarch1900In1904 ? k1904DayZero : k1904DayZero - 1.0);
}

double OwnSerial(double serial1900, bool dates1904)
{
    if (!dates1904 || !std::isfinite(serial1900))
        return serial1900;
    const double day = std::floor(serial1900);
    if (day >= kFirstTrueDay)
        return serial1900 - k1904DayZero;
    if (day == kFirstTrueDay - 1.0) // 29 February 1900
        return kMarch1900In1904 + (serial1900 - day);
    return serial1900 - (k1904DayZero - 1.0);
}

std::optional<double> SerialFromDate(long year, long month, long day, bool dates1904)
{
    // Carry whole years out of the month first, so the day count below stays small.
    long m0 = month - 1;
    const long years = m0 >= 0 ? m0 / 12 : -((11 - m0) / 12);
    year += years;
    m0 -= 12 * years;
    if (year < 1899 || year > 10000)
        return std::nullopt;
    CivilDateTime first;
    first.year = static_cast<int>(year);
    first.month = static_cast<int>(m0 + 1);
    first.day = 1;
    // Days are counted on from the first of the month in the workbook's own numbering, so a
    // count through February 1900 passes its 29th where days count from 1900, as spreadsheets
    // do, and passes none where they count from 1904.
    const double firstOle = ToOleDate(first);
    const double firstDay = dates1904 ? firstOle - k1904DayZero : firstOle >= kFirstTrueDay ? firstOle : firstOle - 1.0;
    const double serial = firstDay + static_cast<double>(day - 1);
    const double from1900 = Serial1900(serial, dates1904);
    if (from1900 < 0 || from1900 > kMaxSerialDate)
        return std::nullopt;
    return serial;
}

std::optional<SheetDate> DateFromSerial(double serial, bool dates1904)
{
    if (!std::isfinite(serial) || Serial1900(serial, dates1904) < 0)
        return std::nullopt;
    double whole = std::floor(serial);
    long secs = std::lround((serial - whole) * 86400.0);
    if (secs >= 86400) {
        whole += 1;
        secs -= 86400;
    }
    if (Serial1900(whole, dates1904) > kMaxSerialDate)
        return std::nullopt;
    SheetDate d;
    d.hour = static_cast<int>(secs / 3600);
    d.minute = static_cast<int>(secs / 60 % 60);
    d.second = static_cast<int>(secs % 60);
    if (dates1904) {
        // Day 0, 1 January 1904, is a Friday; days before it count back.
        const double w = std::fmod(whole + 5.0, 7.0);
        d.weekday = static_cast<int>(w < 0 ? w + 7.0 : w) + 1;
        const CivilDateTime c = FromOleDate(whole + k1904DayZero);
        d.year = c.year, d.month = c.month, d.day = c.day;
        return d;
    }
    // Day 0 is Saturday and every later day one on (day 60 included), as spreadsheets count.
    d.weekday = static_cast<int>(std::fmod(whole + 6.0, 7.0)) + 1;
    if (whole == 0) {
        d.year = 1900, d.month = 1, d.day = 0;
        return d;
    }
    if (whole == 60) {
        d.year = 1900, d.month = 2, d.day = 29;
        return d;
    }
    CivilDateTime c = FromOleDate(whole >= kFirstTrueDay ? whole : whole + 1.0);
    d.year = c.year, d.month = c.month, d.day = c.day;
    return d;
}

} // namespace kel::sheet

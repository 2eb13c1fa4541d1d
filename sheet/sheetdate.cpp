#include "sheet/sheetdate.h"

#include <cmath>

#include "base/oledate.h"

namespace kel::sheet {

namespace {
// Day numbers from 1 March 1900 on equal the data files' dates (days since 30 December 1899);
// before it they are one less, the data files' count having no 29 February 1900.
constexpr double kFirstTrueDay = 61.0;
} // namespace

std::optional<double> SerialFromDate(long year, long month, long day)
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
    // Days are counted on from the first of the month in the worksheet's own numbering, so a
    // count through February 1900 passes its 29th as spreadsheets do.
    double firstOle = ToOleDate(first);
    double serial = (firstOle >= kFirstTrueDay ? firstOle : firstOle - 1.0) + static_cast<double>(day - 1);
    if (serial < 0 || serial > kMaxSerialDate)
        return std::nullopt;
    return serial;
}

std::optional<SheetDate> DateFromSerial(double serial)
{
    if (!std::isfinite(serial) || serial < 0)
        return std::nullopt;
    double whole = std::floor(serial);
    long secs = std::lround((serial - whole) * 86400.0);
    if (secs >= 86400) {
        whole += 1;
        secs -= 86400;
    }
    if (whole > kMaxSerialDate)
        return std::nullopt;
    SheetDate d;
    d.hour = static_cast<int>(secs / 3600);
    d.minute = static_cast<int>(secs / 60 % 60);
    d.second = static_cast<int>(secs % 60);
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

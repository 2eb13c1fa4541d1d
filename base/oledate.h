#pragma once
// Dates as the data files store them: days since 30 December 1899, the fraction being the time.
#include <ctime>

namespace kel {

struct CivilDateTime {
    int year = 1899, month = 12, day = 30, hour = 0, minute = 0, second = 0;
};

double ToOleDate(const CivilDateTime& t);
CivilDateTime FromOleDate(double d);
// The current local date and time.
CivilDateTime NowLocal();
// The local date and time of a moment of the system clock.
CivilDateTime LocalDateTimeOf(std::time_t moment);

} // namespace kel

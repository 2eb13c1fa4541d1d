#pragma once
// Worksheet dates: a number counts days from 1900 the way spreadsheets count them. Day 1 is
// 1 January 1900, day 60 is the 29 February 1900 that spreadsheets keep (1900 was no leap year,
// so every day from 1 March 1900 on is one more than a plain count would give), and the fraction
// is the time of day. Day 0 is shown as 0 January 1900.
#include <optional>

namespace kel::sheet {

struct SheetDate {
    int year = 1900, month = 1, day = 0;
    int hour = 0, minute = 0, second = 0;
    int weekday = 7; // 1 Sunday .. 7 Saturday
};

// A workbook may count its days from 1904 instead: its day 0 is 1 January 1904, and it counts
// plain days from there, on and back, without the 29 February 1900 of the count from 1900. Every
// serial of a workbook (its own count) reaches a calendar day through the count from 1900 and
// back by these two, and by nothing else: a day from 1 March 1900 on is 1462 days further on in
// the count from 1900 than in the count from 1904, an earlier one 1461. The time of day (the
// fraction) is the same in both.
double Serial1900(double own, bool dates1904);
// The day of the count from 1900 in the workbook's own count; 29 February 1900, a day the count
// from 1904 does not have, is 1 March 1900 there.
double OwnSerial(double serial1900, bool dates1904);

// The last serial a worksheet date may have (31 December 9999).
inline constexpr double kMaxSerialDate = 2958465.0;

// The serial of a calendar day, months and days outside their ranges carried over (month 13 is
// January of the next year, day 0 the last day of the month before); nothing when the day falls
// before 0 January 1900 (31 December 1899) or after 31 December 9999. `dates1904`: the serial of
// the count from 1904, in which February 1900 has 28 days.
std::optional<double> SerialFromDate(long year, long month, long day, bool dates1904 = false);
// The calendar day and time of a serial (of the count from 1904 where `dates1904`), the time
// rounded to the second; nothing for a day before 0 January 1900 or past 31 December 9999.
std::optional<SheetDate> DateFromSerial(double serial, bool dates1904 = false);

} // namespace kel::sheet

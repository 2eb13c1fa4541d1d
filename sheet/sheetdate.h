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

// A workbook may count its days from 1904 instead: its day 0 is 1 January 1904, day 1462 of the
// count from 1900. Its serials are dates of the count from 1900 this many days on.
inline constexpr double k1904Days = 1462;
inline double DayOffset(bool dates1904) { return dates1904 ? k1904Days : 0; }

// The last serial a worksheet date may have (31 December 9999).
inline constexpr double kMaxSerialDate = 2958465.0;

// The serial of a calendar day, months and days outside their ranges carried over (month 13 is
// January of the next year, day 0 the last day of the month before); nothing when the day falls
// before 0 January 1900 or after 31 December 9999.
std::optional<double> SerialFromDate(long year, long month, long day);
// The calendar day and time of a serial, the time rounded to the second; nothing for a negative
// serial or one past kMaxSerialDate.
std::optional<SheetDate> DateFromSerial(double serial);

} // namespace kel::sheet

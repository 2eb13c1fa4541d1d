#pragma once
// Dates as the user's regional settings write them: the general date form (the short date, a
// space, the long time), written and read back. The forms are patterns of Qt's date and time
// formats, which start-up takes from the system (FormatLocale):
//   d dd      day              M MM      month            MMM MMMM  month name
//   yy yyyy   year             h hh      hour, 1-12 with an AM/PM mark in the pattern, else 0-23
//   H HH      hour 0-23        m mm      minute           s ss      second
//   AP A      AM/PM mark in capitals, ap a in small letters
//   t         time zone (never written)                   'text'    the text as it stands
// Anything else in a pattern stands for itself.
#include <optional>
#include <string>
#include <string_view>

#include "base/format.h"

namespace kel {

// The general date form of `date` (days since 30 December 1899): the locale's short date, a space
// and its long time; the date alone when the time is exactly midnight. The year is always written
// in full, whatever the pattern says, so the text reads back as the same day in every century.
std::string GeneralDateText(double date, const FormatLocale& locale = CurrentFormatLocale());

// A date text converted by the locale: day, month and year in the order of its short date, the
// month as a number or by its name, the year in two digits (1930 to 2029) or four, any marks
// between them; then, optionally, a time of hours and minutes with or without seconds, in 24-hour
// form or with an AM/PM mark (the locale's, or "AM"/"PM", in any letter case) before or after it.
// Words the locale's patterns hold are passed over. A date without a time is midnight. Nothing for
// any other text, and for a day the calendar does not have.
std::optional<double> ParseLocaleDate(std::string_view text, const FormatLocale& locale = CurrentFormatLocale());

// A date text written under whichever locale (the general date form of another user's settings,
// or of the user's own), read in the order its form shows: a first number of four digits is the
// year (year, month, day); a text with a time in the user's own form (its numbers, AM/PM mark and
// month names those of a date the locale writes, whatever stands between them) is read by the
// locale; otherwise a date with dots puts the day first, a 12-hour time with its AM/PM mark the
// month, and a date with slashes and a 24-hour time the day. A text that shows none of these (a
// date without a time) is read by the locale. Where the order shown makes no date, the locale's
// order, month first and day first are tried in turn. Day-first dates with a 12-hour time (as
// some English settings write them) are read so by users of such settings; elsewhere, month first
// where that makes a date. A month written by name is the locale's, or its English name (as a
// system set to no language writes it: "5 Nov 2026 14:22:33").
std::optional<double> ParseWrittenDate(std::string_view text, const FormatLocale& locale = CurrentFormatLocale());

// Month/day/year with the 12-hour clock ("10/16/2001 10:09:26 PM"), read as ParseLocaleDate reads
// a date of the US English settings.
std::optional<double> ParseMonthDayYear(std::string_view text);
// Day/month/year, with either form of time ("17/12/2026 22:57:02", "25/12/2025 10:00:00 PM"), read
// as ParseLocaleDate reads a date of settings that put the day first.
std::optional<double> ParseDayMonthYear(std::string_view text);

// A long-time pattern without its time zone and what encloses it: "HH:mm:ss t" gives "HH:mm:ss",
// "h:mm:ss AP, t" "h:mm:ss AP", "t HH:mm:ss" "HH:mm:ss".
std::string WithoutTimeZone(std::string_view pattern);

} // namespace kel

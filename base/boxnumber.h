#pragma once
// Numbers in the boxes a user types into. A box shows a number in the user's form (the regional
// settings start-up takes, CurrentFormatLocale()), and BoxNumber is the one reading of what a user
// typed into any box:
// - the user's decimal sign, or a point where the point cannot be the user's digit grouping
//   ("1.5", "0.125" and "1.2345" are decimals under a decimal-comma locale grouping with a point);
// - the user's digit groups of three before the decimal sign or without one ("10.000",
//   "1.234.567", "1.234,5" where the point groups; "10,000" where the comma groups); where the
//   locale groups with a space, any of the plain, no-break and narrow no-break spaces;
// - blanks around the number, a sign in front, an exponent ("1,5E+3") and the user's currency form
//   around the amount ("10.000,00 €", "($1,000.00)"), so a box's own shown text reads back.
// Anything else is no number. Percent signs are the business of the boxes that show them. Files
// never go through these: their numbers are read and written with a point (base/cnum.h, Val).
#include <optional>
#include <string>
#include <string_view>

#include "base/format.h"

namespace kel {

// The number a user typed into a box; nullopt when the text is no number.
std::optional<double> BoxNumber(std::string_view typed, const FormatLocale& locale = CurrentFormatLocale());

// BoxNumber as a box's check and value: IsBoxNumeric tells whether the text is a number, BoxVal
// gives it (a text that is no number gives what Val reads at its start, 0 for most).
double BoxVal(std::string_view typed, const FormatLocale& locale = CurrentFormatLocale());
bool IsBoxNumeric(std::string_view typed, const FormatLocale& locale = CurrentFormatLocale());

// Whether a key's character is a decimal sign a box reads: a point or the user's decimal sign. A
// box that takes whole numbers keeps these keys, so a decimal typed is rounded or refused as the
// box says, never read with its sign dropped ("7,5" is not 75).
bool IsBoxDecimalKey(int character, const FormatLocale& locale = CurrentFormatLocale());

// A number's text written with a point, as the box shows it: the point becomes the user's
// decimal sign ("1.5" shows "1,5" under a decimal-comma locale).
std::string BoxText(std::string_view pointText, const FormatLocale& locale = CurrentFormatLocale());

} // namespace kel

#pragma once
// Numbers in the boxes a user types into. A box shows a decimal with the user's decimal sign
// (the regional settings start-up takes, CurrentFormatLocale()), and what the user types is read
// with either that sign or a point as the decimal sign: under a decimal-comma locale "1,5" and
// "1.5" are both one and a half. When the text holds the user's decimal sign, the user's digit
// group separators before it are dropped ("1.234,5" is 1234.5 there); otherwise a point is always
// the decimal sign. Files never go through these: their numbers are read and written with a point
// (base/cnum.h, Val).
#include <string>
#include <string_view>

#include "base/format.h"

namespace kel {

// The typed text with the user's decimal sign made a point, ready for Val and IsNumeric.
std::string BoxToPoint(std::string_view typed, const FormatLocale& locale = CurrentFormatLocale());

// Val and IsNumeric of what a user typed into a box.
double BoxVal(std::string_view typed, const FormatLocale& locale = CurrentFormatLocale());
bool IsBoxNumeric(std::string_view typed, const FormatLocale& locale = CurrentFormatLocale());

// A number's text written with a point, as the box shows it: the point becomes the user's
// decimal sign ("1.5" shows "1,5" under a decimal-comma locale).
std::string BoxText(std::string_view pointText, const FormatLocale& locale = CurrentFormatLocale());

} // namespace kel

#pragma once
// The number conversions every stored or typed number goes through: whole-number conversion
// rounds halves to the even neighbour, 16- and 32-bit results are range checked, Fix truncates
// towards zero and Val reads the leading number of a text.
#include <cstdint>
#include <optional>
#include <string_view>

namespace kel {

// Nearest whole number, halves to the even neighbour (2.5 -> 2, 3.5 -> 4, -0.5 -> -0).
double RoundHalfEven(double x);

// Half-to-even conversion; nullopt when the result does not fit (or x is not finite).
std::optional<int16_t> CInt(double x);
std::optional<int32_t> CLng(double x);

// Half-to-even conversion that never fails: out-of-range values are clamped to the type's range.
int16_t CIntClamped(double x);
int32_t CLngClamped(double x);

// Truncation towards zero.
double Fix(double x);

constexpr bool FitsInt16(long long v) { return v >= INT16_MIN && v <= INT16_MAX; }
constexpr bool FitsInt32(long long v) { return v >= INT32_MIN && v <= INT32_MAX; }

// Reads the number at the start of a text. The rule: blanks, tabs and line breaks anywhere in the
// text are skipped; then an optional sign, digits with at most one decimal point, and an optional
// exponent (E or D, optional sign, digits) are read; reading stops at the first other character.
// "&H" and "&O" prefixes read hexadecimal and octal whole numbers. No number gives 0.
// Examples: "  12.5kg" -> 12.5, "1 000" -> 1000, "-3e2x" -> -300, "abc" -> 0, "&HFF" -> 255.
double Val(std::string_view text);

// True when the text, trimmed, is a complete number (what a numeric text box accepts).
bool IsNumeric(std::string_view text);

} // namespace kel

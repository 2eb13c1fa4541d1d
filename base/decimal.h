#pragma once
// A non-negative number as its decimal digits, for the number formatters (base/format.h and the
// worksheet's sheet/numformat.h), which round and lay out digits rather than binary values.
#include <string>

namespace kel {

// value = 0.d1d2d3... x 10^point. `digits` has no leading or trailing zeros; it is empty for zero.
struct Decimal {
    std::string digits;
    int point = 0;
    bool zero() const { return digits.empty(); }
};

// The digits of `magnitude` to `significant` significant digits; a magnitude that is not above 0
// gives zero.
Decimal ToDecimal(double magnitude, int significant);
// Rounds to `frac` digits after the decimal point (to tens, hundreds... when negative), halves
// away from zero.
void RoundDecimal(Decimal& d, int frac);
// The digits before the point, without leading zeros; empty below 1.
std::string IntegerDigits(const Decimal& d);
// The digit at `index` after the point (index 0 the first digit after it, -1 the units digit).
char DigitAt(const Decimal& d, int index);

// Writes `d` as the mantissa of a scientific form with `intPlaces` integer places (at least one)
// rounded to `frac` decimals, and returns the exponent. Plain: the mantissa's integer part fills
// the places ("00.0E+0" of 12345 is 12.3E+3). `engineering`: the exponent is a multiple of the
// places' count and the integer part takes 1 to that many digits ("##0.0E+0" of 1234 is 1.2E+3).
int ScientificExponent(Decimal& d, int intPlaces, int frac, bool engineering);

} // namespace kel

/*
 * Turns a double into a string of decimal digits and a point position, so that rounding and layout
 * happen on the digits people see rather than on the binary value. ToDecimal produces the Decimal;
 * RoundDecimal and ScientificExponent then change it in place, while IntegerDigits and DigitAt
 * only read it. A caller therefore rounds first and reads the digits afterwards.
 */
#include "base/decimal.h"

#include "base/cnum.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace kel {

namespace {

void trimZeros(Decimal& d)
{
    while (!d.digits.empty() && d.digits.back() == '0')
        d.digits.pop_back();
    size_t lead = 0;
    while (lead < d.digits.size() && d.digits[lead] == '0')
        ++lead;
    d.digits.erase(0, lead);
    // A dropped leading zero lowers the point by one to keep the value: "05" with point 0 is 0.05,
    // and becomes "5" with point -1.
    d.point -= static_cast<int>(lead);
    if (d.digits.empty())
        d.point = 0;
}

} // namespace

Decimal ToDecimal(double magnitude, int significant)
{
    Decimal d;
    if (!(magnitude > 0))
        return d;
    const std::string text = CFormat("%.*e", significant - 1, magnitude);
    // "d.ddddde+XX"
    const char* buf = text.c_str();
    const char* e = std::strchr(buf, 'e');
    if (!e)
        return d;
    for (const char* p = buf; p < e; ++p)
        if (std::isdigit(static_cast<unsigned char>(*p)))
            d.digits.push_back(*p);
    // printf puts the point after the first digit, Decimal before it, hence the 1: 1.5e+03 becomes
    // "15" with point 4.
    d.point = std::atoi(e + 1) + 1;
    trimZeros(d);
    return d;
}

void RoundDecimal(Decimal& d, int frac)
{
    if (d.zero())
        return;
    // The count of digits that stay. 12.345 to two decimals keeps 2 + 2 = 4, and the fifth digit,
    // a 5, rounds it up to 12.35.
    const int keep = d.point + frac;
    if (keep >= static_cast<int>(d.digits.size()))
        return;
    if (keep < 0) {
        d = {};
        return;
    }
    const bool up = d.digits[static_cast<size_t>(keep)] >= '5';
    d.digits.resize(static_cast<size_t>(keep));
    if (up) {
        int i = keep - 1;
        while (i >= 0 && d.digits[static_cast<size_t>(i)] == '9')
            d.digits[static_cast<size_t>(i--)] = '0';
        if (i >= 0) {
            ++d.digits[static_cast<size_t>(i)];
        } else {
            // The carry ran off the front, or no digit was kept: 9.96 to one decimal becomes "1"
            // with point 2, and 0.6 to none becomes 1.
            d.digits.insert(d.digits.begin(), '1');
            ++d.point;
        }
    }
    trimZeros(d);
}

std::string IntegerDigits(const Decimal& d)
{
    if (d.zero() || d.point <= 0)
        return {};
    std::string s = d.digits.substr(0, std::min<size_t>(d.digits.size(), static_cast<size_t>(d.point)));
    s.append(static_cast<size_t>(d.point) - s.size(), '0');
    return s;
}

char DigitAt(const Decimal& d, int index)
{
    const int i = d.point + index;
    return i < 0 || i >= static_cast<int>(d.digits.size()) ? '0' : d.digits[static_cast<size_t>(i)];
}

int ScientificExponent(Decimal& d, int intPlaces, int frac, bool engineering)
{
    const int n = std::max(1, intPlaces);
    if (d.zero())
        return 0;
    const int e = d.point - 1; // d = x.xxx 10^e
    // Engineering rounds the exponent down to a multiple of n, below zero too, where plain
    // division would round towards zero: with n = 3, 0.0001 has e = -4 and gets -6, so it reads
    // 100E-6.
    int exponent = engineering ? (e >= 0 ? e / n : -((-e + n - 1) / n)) * n : e - (n - 1);
    d.point -= exponent;
    RoundDecimal(d, frac);
    // With one place and one decimal, 9.99 rounds to 10.0, which has two integer digits; the step
    // makes it 1.0E+1.
    if (d.point > n) { // rounding carried into a new digit
        const int step = engineering ? n : 1;
        exponent += step;
        d.point -= step;
    }
    return exponent;
}

} // namespace kel

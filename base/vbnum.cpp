/*
 * Turns doubles into whole numbers and reads numbers out of text. The integer conversions all
 * round with RoundHalfEven before they look at the range, and differ in whether a value outside it
 * gives nothing or the nearest limit. Val and IsNumeric share scanNumber, which reports both the
 * value and how many characters it used: Val ignores the length, IsNumeric requires it to cover
 * the whole text.
 */
#include "base/vbnum.h"

#include "base/cnum.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace kel {

double RoundHalfEven(double x)
{
    // Infinities and NaN come back unchanged, so callers have to deal with them.
    if (!std::isfinite(x))
        return x;
    double r = std::nearbyint(x); // default rounding mode is to nearest, ties to even
    return r;
}

namespace {
// The range is tested on the rounded value, before the cast, because casting a double that does
// not fit is undefined. For int16_t, 32767.4 gives 32767, but 32767.5 rounds to 32768 and gives
// nullopt.
template <typename T>
std::optional<T> convert(double x)
{
    if (!std::isfinite(x))
        return std::nullopt;
    double r = RoundHalfEven(x);
    if (r < static_cast<double>(std::numeric_limits<T>::min()) ||
        r > static_cast<double>(std::numeric_limits<T>::max()))
        return std::nullopt;
    return static_cast<T>(r);
}

// NaN has no nearest limit and becomes 0; infinities pass through the rounding and end at the
// limits.
template <typename T>
T clamped(double x)
{
    if (std::isnan(x))
        return 0;
    double r = RoundHalfEven(x);
    if (r <= static_cast<double>(std::numeric_limits<T>::min()))
        return std::numeric_limits<T>::min();
    if (r >= static_cast<double>(std::numeric_limits<T>::max()))
        return std::numeric_limits<T>::max();
    return static_cast<T>(r);
}
} // namespace

std::optional<int16_t> CInt(double x) { return convert<int16_t>(x); }
std::optional<int32_t> CLng(double x) { return convert<int32_t>(x); }
int16_t CIntClamped(double x) { return clamped<int16_t>(x); }
int32_t CLngClamped(double x) { return clamped<int32_t>(x); }

double Fix(double x) { return std::trunc(x); }

namespace {
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The text with every blank removed, as Val reads it.
std::string squeeze(std::string_view text)
{
    std::string s;
    s.reserve(text.size());
    for (char c : text)
        if (!isBlank(c))
            s.push_back(c);
    return s;
}

// Length of the number at the start of s (0 when there is none), filling value.
size_t scanNumber(const std::string& s, double& value)
{
    // Set first, so that a return of 0 characters also leaves the value 0, which Val relies on.
    value = 0;
    if (s.size() >= 2 && s[0] == '&' && (s[1] == 'H' || s[1] == 'h' || s[1] == 'O' || s[1] == 'o')) {
        int base = (s[1] == 'H' || s[1] == 'h') ? 16 : 8;
        size_t i = 2;
        unsigned long long v = 0;
        while (i < s.size()) {
            int d;
            char c = s[i];
            if (c >= '0' && c <= '9')
                d = c - '0';
            else if (base == 16 && c >= 'a' && c <= 'f')
                d = c - 'a' + 10;
            else if (base == 16 && c >= 'A' && c <= 'F')
                d = c - 'A' + 10;
            else
                break;
            // Stops an octal number at an 8 or 9: "&O178" reads as 15 and uses four characters.
            if (d >= base)
                break;
            v = v * base + d;
            ++i;
        }
        // A prefix without digits is no number.
        if (i == 2)
            return 0;
        // A hexadecimal or octal literal that fits 16 bits is a signed 16-bit Integer: "&HFFFF" is -1.
        if (v <= 0xFFFF && v > 0x7FFF)
            value = static_cast<double>(static_cast<int16_t>(v));
        else
            value = static_cast<double>(v);
        return i;
    }
    // Collects a cleaned copy of the number for CStrtod, while i tracks how much of s was used.
    std::string num;
    size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        num.push_back(s[i++]);
    // One digit on either side of the point is enough, so "5." and ".5" both count. A second point
    // ends the number: "1.2.3" reads as 1.2.
    bool digits = false, point = false;
    while (i < s.size()) {
        char c = s[i];
        if (std::isdigit(static_cast<unsigned char>(c))) {
            digits = true;
            num.push_back(c);
        } else if (c == '.' && !point) {
            point = true;
            num.push_back(c);
        } else {
            break;
        }
        ++i;
    }
    if (!digits)
        return 0;
    // The exponent is read ahead with j and taken only if it has a digit, so "12e" is 12 with the
    // "e" left over. A D is rewritten as "e": "1d3" gives 1000.
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E' || s[i] == 'd' || s[i] == 'D')) {
        size_t j = i + 1;
        std::string exp = "e";
        if (j < s.size() && (s[j] == '+' || s[j] == '-'))
            exp.push_back(s[j++]);
        size_t start = j;
        while (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j])))
            exp.push_back(s[j++]);
        if (j > start) {
            num += exp;
            i = j;
        }
    }
    value = CStrtod(num.c_str());
    return i;
}
} // namespace

double Val(std::string_view text)
{
    double v;
    scanNumber(squeeze(text), v);
    return v;
}

// Blanks are dropped only at the ends, so "1 000" is refused here although Val reads it as 1000.
bool IsNumeric(std::string_view text)
{
    size_t b = 0, e = text.size();
    while (b < e && isBlank(text[b]))
        ++b;
    while (e > b && isBlank(text[e - 1]))
        --e;
    std::string s(text.substr(b, e - b));
    if (s.empty())
        return false;
    for (char c : s)
        if (isBlank(c))
            return false;
    double v;
    return scanNumber(s, v) == s.size();
}

} // namespace kel

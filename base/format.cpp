/*
 * Writes numbers as text by a pattern such as "#,##0.00;(0)" or by a named format, using the
 * separators and currency forms of a locale. formatAny sends the named forms to generalNumber and
 * currency or replaces them by a pattern; a pattern is split into sections, the value's sign picks
 * one, parseSection reads it and formatSection lays out the digits of a Decimal. Rounding is done
 * on those decimal digits, never on the double. The default locale lives in one slot shared by the
 * whole program. SingleText stands apart and uses neither pattern nor locale.
 */
#include "base/format.h"

#include "base/cnum.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <vector>

#include "base/decimal.h"

namespace kel {

namespace {

FormatLocale& localeSlot()
{
    static FormatLocale locale;
    return locale;
}

std::string group(const std::string& digits, const std::string& sep)
{
    std::string out;
    int n = static_cast<int>(digits.size());
    // A separator goes in wherever the digits left are a multiple of three: in "1234567" before
    // the 2 (six left) and before the 5 (three left).
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            out += sep;
        out += digits[i];
    }
    return out;
}

// One section of a pattern, read into its parts.
struct Section {
    std::string prefix;      // literals before the first digit place
    std::string suffix;      // literals after the last digit place (and after the exponent)
    int intPlaces = 0;       // digit places before the point
    int intMin = 0;          // of which must print (from the first "0" on)
    bool grouping = false;
    bool hasPoint = false;
    int fracPlaces = 0;      // digit places after the point
    int fracMin = 0;         // up to the last "0"
    int percents = 0;
    bool scientific = false;
    bool expAlwaysSigned = false;
    char expLetter = 'E';
    int expMin = 0;
};

// One pass over the section, with `state` moving only forward from integer places to decimals to
// exponent. Quoted and escaped characters are taken out first, so a "0" or "%" among them has no
// effect on the number.
Section parseSection(std::string_view p)
{
    Section s;
    enum { Before, Int, Frac, Exp } state = Before;
    bool seenDigit = false;
    std::string pendingLiteral; // literals seen after a digit place, not yet known to be a suffix
    int fracIndex = 0;
    int firstZero = -1; // integer place of the first "0"
    auto literal = [&](const std::string& text) {
        if (!seenDigit)
            s.prefix += text;
        else
            pendingLiteral += text;
    };
    for (size_t i = 0; i < p.size(); ++i) {
        char c = p[i];
        if (c == '"') {
            // A quote that is never closed takes the rest of the section as its text.
            size_t end = p.find('"', i + 1);
            if (end == std::string_view::npos)
                end = p.size();
            literal(std::string(p.substr(i + 1, end - i - 1)));
            i = end;
            continue;
        }
        if (c == '\\') {
            if (i + 1 < p.size())
                literal(std::string(1, p[++i]));
            continue;
        }
        if (c == '0' || c == '#') {
            // Literals between digit places print where they stand in a plain pattern; here
            // they move behind the number, which no pattern of the program relies on.
            if (state == Exp) {
                if (c == '0')
                    ++s.expMin;
                continue;
            }
            seenDigit = true;
            if (state == Before)
                state = Int;
            if (state == Int) {
                if (c == '0' && firstZero < 0)
                    firstZero = s.intPlaces;
                ++s.intPlaces;
            } else {
                ++fracIndex;
                ++s.fracPlaces;
                // Keeps the place of the last "0", so a "#" before it prints as well: ".0#0"
                // always shows three decimals.
                if (c == '0')
                    s.fracMin = fracIndex;
            }
            continue;
        }
        if (c == '.' && !s.hasPoint && state != Exp) {
            s.hasPoint = true;
            seenDigit = true; // a pattern such as ".000" has its number start at the point
            state = Frac;
            continue;
        }
        // One comma after an integer place turns on grouping for the whole number, wherever it
        // stands. Before the first digit place or after the point it is an ordinary literal.
        if (c == ',' && (state == Int || state == Before) && seenDigit) {
            s.grouping = true;
            continue;
        }
        // An E counts as an exponent only after a digit place and with a sign right behind it;
        // otherwise it is printed as a letter.
        if ((c == 'e' || c == 'E') && i + 1 < p.size() && (p[i + 1] == '-' || p[i + 1] == '+') &&
            seenDigit && state != Exp) {
            s.scientific = true;
            s.expLetter = c;
            s.expAlwaysSigned = p[i + 1] == '+';
            ++i;
            state = Exp;
            pendingLiteral.clear();
            continue;
        }
        // The sign is counted for the scaling and, by the line below, also printed where it
        // stands.
        if (c == '%')
            ++s.percents;
        literal(std::string(1, c));
    }
    s.suffix = pendingLiteral;
    // Every place from the first "0" on must print: "#,##0" has four places with the zero at index
    // 3, so one digit is forced; "0##" forces three.
    s.intMin = firstZero < 0 ? 0 : s.intPlaces - firstZero;
    if (s.scientific && s.expMin == 0)
        s.expMin = 1;
    return s;
}

// The result always has at least one section, even for an empty pattern, so callers may use the
// first without a check. The sections are views into `pattern`, which must outlive them.
std::vector<std::string_view> splitSections(std::string_view pattern)
{
    std::vector<std::string_view> out;
    size_t start = 0;
    bool quoted = false;
    for (size_t i = 0; i < pattern.size(); ++i) {
        char c = pattern[i];
        if (c == '"')
            quoted = !quoted;
        else if (c == '\\')
            ++i;
        else if (c == ';' && !quoted) {
            out.push_back(pattern.substr(start, i - start));
            start = i + 1;
        }
    }
    out.push_back(pattern.substr(start));
    return out;
}

std::string formatSection(const Section& s, Decimal d, bool negative, const FormatLocale& loc)
{
    // Each percent sign multiplies by 100 by moving the point two places, which loses no digits:
    // 0.125 under "0.0%" gives "12.5%".
    d.point += 2 * s.percents;
    std::string number;
    if (s.scientific) {
        const int exponent = ScientificExponent(d, s.intPlaces, s.fracPlaces, false);
        std::string ints = IntegerDigits(d);
        // IntegerDigits gives nothing for a value below 1, so the zero in front comes from this
        // padding: 0.5 is "0.50" under "0.00" but ".50" under "#.00".
        if (static_cast<int>(ints.size()) < s.intMin)
            ints.insert(0, s.intMin - ints.size(), '0');
        number = ints;
        std::string frac;
        for (int i = 0; i < s.fracPlaces; ++i)
            frac += DigitAt(d, i);
        while (static_cast<int>(frac.size()) > s.fracMin && frac.back() == '0')
            frac.pop_back();
        if (s.hasPoint)
            number += loc.decimalPoint + frac;
        std::string exp = std::to_string(std::abs(exponent));
        if (static_cast<int>(exp.size()) < s.expMin)
            exp.insert(0, s.expMin - exp.size(), '0');
        number += s.expLetter;
        if (exponent < 0)
            number += '-';
        else if (s.expAlwaysSigned)
            number += '+';
        number += exp;
    } else {
        RoundDecimal(d, s.hasPoint ? s.fracPlaces : 0);
        std::string ints = IntegerDigits(d);
        if (static_cast<int>(ints.size()) < s.intMin)
            ints.insert(0, s.intMin - ints.size(), '0');
        if (s.grouping)
            ints = group(ints, loc.groupSeparator);
        number = ints;
        if (s.hasPoint) {
            std::string frac;
            for (int i = 0; i < s.fracPlaces; ++i)
                frac += DigitAt(d, i);
            // Drops the zeros that only "#" places hold: 1.5 under "0.0##" is first "500" after
            // the point, then "5".
            while (static_cast<int>(frac.size()) > s.fracMin && frac.back() == '0')
                frac.pop_back();
            number += loc.decimalPoint + frac;
        }
    }
    // A value that rounds to nothing shows no sign.
    bool showMinus = negative && !d.zero();
    // The minus goes before the prefix, so -5 under "$0" reads "-$5".
    return (showMinus ? "-" : "") + s.prefix + number + s.suffix;
}

std::string lower(std::string_view s)
{
    std::string out(s);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string generalNumber(double value, int significant, const FormatLocale& loc)
{
    if (value == 0)
        return "0";
    // The shortest form that reads back as the value, at most `significant` digits.
    std::string s;
    int digits = 1;
    // A double such as 0.1 stops at the first digit. A float widened to double seldom matches in
    // seven digits and runs to the limit, where %g drops the trailing zeros: 0.1f still gives
    // "0.1".
    for (; digits <= significant; ++digits) {
        s = CFormat("%.*g", digits, value);
        if (digits == significant || CStrtod(s.c_str()) == value)
            break;
    }
    // Fewer significant digits than whole-number places make %g choose the exponent form ("6e+02"
    // for 600); whole numbers below 10^significant are written out.
    if (const size_t at = s.find('e'); at != std::string::npos) {
        const int exponent = std::atoi(s.c_str() + at + 1);
        if (exponent >= 0 && exponent < significant)
            s = CFormat("%.*f", std::max(0, digits - 1 - exponent), value);
    }
    size_t e = s.find('e');
    std::string mant = s.substr(0, e);
    std::string out;
    for (char c : mant)
        out += c == '.' ? loc.decimalPoint : std::string(1, c);
    if (e != std::string::npos) {
        int exponent = std::atoi(s.c_str() + e + 1);
        out += CFormat("E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    }
    return out;
}

std::string currency(double value, int significant, const FormatLocale& loc)
{
    Section s;
    s.intPlaces = 4;
    // Four places, one of them forced, with grouping: the same as "#,##0" in a pattern.
    s.intMin = 1;
    s.grouping = true;
    s.hasPoint = loc.currencyDigits > 0;
    s.fracPlaces = s.fracMin = std::max(0, loc.currencyDigits);
    Decimal d = ToDecimal(std::fabs(value), significant);
    // The sign is withheld here because the locale's negative form supplies it, be it a minus or
    // brackets. formatSection rounds its own copy, so `d` still has its full digits afterwards.
    std::string amount = formatSection(s, d, false, loc);
    // Rounded again only to choose the form: -0.001 with two currency digits is zero by now and
    // takes the positive form.
    RoundDecimal(d, s.fracPlaces);
    const std::string& form = value < 0 && !d.zero() ? loc.currencyNegative : loc.currencyPositive;
    std::string out = form;
    size_t at = out.find("{}");
    if (at == std::string::npos)
        return amount;
    out.replace(at, 2, amount);
    return out;
}

std::string formatAny(double value, int significant, std::string_view pattern,
                      const FormatLocale& loc)
{
    // NaN and the infinities have no digits to lay out and give an empty text under every pattern.
    if (!std::isfinite(value))
        return {};
    std::string name = lower(pattern);
    if (name.empty() || name == "general number")
        return generalNumber(value, significant, loc);
    if (name == "currency")
        return currency(value, significant, loc);
    if (name == "fixed")
        pattern = "0.00";
    else if (name == "standard")
        pattern = "#,##0.00";
    else if (name == "percent")
        pattern = "0.00%";
    else if (name == "scientific")
        pattern = "0.00E+00";

    std::vector<std::string_view> sections = splitSections(pattern);
    bool negative = value < 0;
    Decimal d = ToDecimal(std::fabs(value), significant);
    // A section for negatives brings its own sign, so none is added: -5 under "0;(0)" is "(5)". If
    // that section is missing or empty, the first one is used, with a minus.
    if (negative && sections.size() >= 2 && !sections[1].empty())
        return formatSection(parseSection(sections[1]), d, false, loc);
    // Chosen before any rounding, so it serves only a true zero: 0.001 under a first section
    // "0.00" still prints "0.00" from that section.
    if (d.zero() && sections.size() >= 3 && !sections[2].empty())
        return formatSection(parseSection(sections[2]), d, false, loc);
    return formatSection(parseSection(sections[0]), d, negative, loc);
}

} // namespace

const FormatLocale& CurrentFormatLocale() { return localeSlot(); }
// Overwrites the slot in place, so a reference obtained earlier from CurrentFormatLocale shows the
// new settings too.
void SetCurrentFormatLocale(const FormatLocale& locale) { localeSlot() = locale; }

std::string Format(double value, std::string_view pattern, const FormatLocale& locale)
{
    return formatAny(value, 15, pattern, locale);
}

std::string FormatSingle(float value, std::string_view pattern, const FormatLocale& locale)
{
    // Seven digits hide the noise of widening: 0.1f is 0.100000001490116 as a double.
    return formatAny(static_cast<double>(value), 7, pattern, locale);
}

static std::string TrimTrailingZeros(std::string s)
{
    // Without a point the zeros are part of the number: "100" must stay, while "1.500" becomes
    // "1.5" and "2.000" becomes "2".
    if (s.find('.') == std::string::npos)
        return s;
    while (!s.empty() && s.back() == '0')
        s.pop_back();
    if (!s.empty() && s.back() == '.')
        s.pop_back();
    return s;
}

std::string SingleText(float v)
{
    if (!std::isfinite(v))
        return {};
    if (v == 0)
        return "0";
    const std::string s = CFormat("%.6e", static_cast<double>(v));
    const size_t e = s.find('e');
    const int exponent = std::stoi(s.substr(e + 1));
    if (exponent < -4 || exponent >= 7) {
        std::string mantissa = TrimTrailingZeros(s.substr(0, e));
        return mantissa + CFormat("E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    }
    // 6 - exponent decimals make seven significant digits in all: 1234.5 has exponent 3, is
    // written "1234.500" and trimmed to "1234.5". From 10000000 on, or below 0.0001, the branch
    // above writes the exponent form, such as "1E+07".
    return TrimTrailingZeros(CFormat("%.*f", std::max(0, 6 - exponent), static_cast<double>(v)));
}

} // namespace kel

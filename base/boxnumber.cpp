#include "base/boxnumber.h"

#include <algorithm>
#include <cctype>

#include "base/vbnum.h"

namespace kel {

namespace {

constexpr std::string_view kNoBreakSpace = "\xC2\xA0", kNarrowNoBreakSpace = "\xE2\x80\xAF";

// The text with its no-break spaces made plain ones: where the locale groups digits with a space,
// people type whichever space their keyboard gives.
std::string PlainSpaces(std::string_view s)
{
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        if (s.substr(i, kNoBreakSpace.size()) == kNoBreakSpace) {
            out += ' ';
            i += kNoBreakSpace.size();
        } else if (s.substr(i, kNarrowNoBreakSpace.size()) == kNarrowNoBreakSpace) {
            out += ' ';
            i += kNarrowNoBreakSpace.size();
        } else {
            out += s[i++];
        }
    }
    return out;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string_view Trimmed(std::string_view s)
{
    while (!s.empty() && IsBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

bool AllDigits(std::string_view s)
{
    return std::all_of(s.begin(), s.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; });
}

// The amount of a text in the currency form `form` ("{} €", "(${})"), nullopt when the text is not
// in that form. The blanks beside the amount may be left out or typed as any space.
std::optional<std::string_view> Amount(std::string_view text, std::string_view form)
{
    const size_t at = form.find("{}");
    if (at == std::string_view::npos)
        return std::nullopt;
    const std::string_view before = Trimmed(form.substr(0, at)), after = Trimmed(form.substr(at + 2));
    if ((before.empty() && after.empty()) || text.size() < before.size() + after.size() ||
        text.substr(0, before.size()) != before || text.substr(text.size() - after.size()) != after)
        return std::nullopt;
    return Trimmed(text.substr(before.size(), text.size() - before.size() - after.size()));
}

// Digits in groups of three parted by `separator`, behind a first group of one to three digits
// that does not begin with 0 (nobody groups "0.125"), with at least one separator.
bool Grouped(std::string_view s, std::string_view separator)
{
    if (separator.empty())
        return false;
    for (bool first = true;; first = false) {
        const size_t end = s.find(separator);
        const std::string_view group = s.substr(0, end);
        if (group.empty() || !AllDigits(group) || (first ? group.size() > 3 || group[0] == '0' : group.size() != 3))
            return false;
        if (end == std::string_view::npos)
            return !first;
        s.remove_prefix(end + separator.size());
    }
}

std::string WithoutSeparators(std::string_view s, std::string_view separator)
{
    std::string out;
    for (size_t i = 0; i < s.size();) {
        if (s.substr(i, separator.size()) == separator) {
            i += separator.size();
            continue;
        }
        out += s[i++];
    }
    return out;
}

} // namespace

std::optional<double> BoxNumber(std::string_view typed, const FormatLocale& locale)
{
    const std::string plain = PlainSpaces(typed);
    std::string_view t = Trimmed(plain);
    const std::string sign = PlainSpaces(locale.decimalPoint);
    std::string group = PlainSpaces(locale.groupSeparator);
    if (group == sign)
        group.clear();

    std::string minus;
    if (const std::optional<std::string_view> a = Amount(t, PlainSpaces(locale.currencyNegative))) {
        t = *a;
        minus = "-";
    } else if (const std::optional<std::string_view> b = Amount(t, PlainSpaces(locale.currencyPositive))) {
        t = *b;
    }
    // A hexadecimal or octal whole number ("&HFF") is read as Val reads it.
    if (minus.empty() && !t.empty() && t[0] == '&')
        return IsNumeric(t) ? std::optional<double>(Val(t)) : std::nullopt;
    if (!t.empty() && (t[0] == '-' || t[0] == '+')) {
        minus += t[0];
        t.remove_prefix(1);
    }

    const size_t e = t.find_first_of("eEdD");
    const std::string_view mantissa = t.substr(0, e), exponent = e == std::string_view::npos ? "" : t.substr(e);
    // The decimal sign: the user's, else a point that cannot be the user's digit grouping.
    size_t at = sign.empty() ? std::string_view::npos : mantissa.find(sign), signSize = sign.size();
    if (at == std::string_view::npos && !(group == "." && Grouped(mantissa, group))) {
        at = mantissa.find('.');
        signSize = 1;
    }
    const std::string_view whole = mantissa.substr(0, at);
    std::string number = minus;
    if (AllDigits(whole))
        number += whole;
    else if (Grouped(whole, group))
        number += WithoutSeparators(whole, group);
    else
        return std::nullopt;
    if (at != std::string_view::npos)
        number += "." + std::string(mantissa.substr(at + signSize));
    number += exponent;
    if (!IsNumeric(number))
        return std::nullopt;
    return Val(number);
}

double BoxVal(std::string_view typed, const FormatLocale& locale)
{
    const std::optional<double> v = BoxNumber(typed, locale);
    return v ? *v : Val(typed);
}

bool IsBoxNumeric(std::string_view typed, const FormatLocale& locale) { return BoxNumber(typed, locale).has_value(); }

bool IsBoxDecimalKey(int character, const FormatLocale& locale)
{
    return character == '.' || (locale.decimalPoint.size() == 1 && character == locale.decimalPoint[0]);
}

std::string BoxText(std::string_view pointText, const FormatLocale& locale)
{
    std::string s(pointText);
    if (locale.decimalPoint != ".")
        if (const size_t at = s.find('.'); at != std::string::npos)
            s.replace(at, 1, locale.decimalPoint);
    return s;
}

} // namespace kel

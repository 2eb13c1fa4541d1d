// Reading a typed entry: the number, amount, percentage, fraction, date or time a text typed
// into a cell gives, with the format typing it gives the cell, and whether it stays a text.
#include "sheet/typedentry.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <locale>
#include <sstream>

#include "sheet/numformat.h"
#include "sheet/sheetdate.h"
#include "sheet/sheettext.h"

namespace kel::sheet {

namespace {

// A typed number without its sign: digits, a point, an exponent. Commas group the whole part's
// digits by thousands: each stands after a digit with exactly three digits after it up to the
// next comma, the point, the exponent or the end ("1,234,567", "1234,567"); "1,23" and "1,2,3"
// are no numbers.
std::optional<double> plainNumber(std::string_view t)
{
    auto digit = [&](size_t i) { return i < t.size() && std::isdigit(static_cast<unsigned char>(t[i])); };
    std::string digits;
    const size_t point = std::min(t.find_first_of(".eE"), t.size());
    for (size_t i = 0; i < t.size(); ++i) {
        if (t[i] == ',') {
            if (i == 0 || i > point || !digit(i - 1) || !digit(i + 1) || !digit(i + 2) || !digit(i + 3) ||
                !(i + 4 == point || (i + 4 < t.size() && t[i + 4] == ',')))
                return std::nullopt;
            continue;
        }
        digits += t[i];
    }
    if (digits.empty() || !(std::isdigit(static_cast<unsigned char>(digits[0])) || digits[0] == '.'))
        return std::nullopt;
    std::istringstream in(digits);
    in.imbue(std::locale::classic());
    double v = 0;
    in >> v;
    if (in.fail() || !in.eof() || !std::isfinite(v))
        return std::nullopt;
    return v;
}

bool allDigits(std::string_view s)
{
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

// A whole number and a fraction, "1 1/2" or "0 3/4" (the numerator may pass the denominator, as
// in "1 3/2"); the digits of the denominator are returned in `denDigits`.
std::optional<double> fractionNumber(std::string_view t, size_t& denDigits)
{
    const size_t blank = t.find(' ');
    if (blank == std::string_view::npos)
        return std::nullopt;
    const std::string_view whole = t.substr(0, blank);
    std::string_view rest = t.substr(blank);
    while (!rest.empty() && rest[0] == ' ')
        rest.remove_prefix(1);
    const size_t slash = rest.find('/');
    if (slash == std::string_view::npos || !allDigits(whole) || !allDigits(rest.substr(0, slash)) ||
        !allDigits(rest.substr(slash + 1)))
        return std::nullopt;
    const std::optional<double> w = plainNumber(whole), n = plainNumber(rest.substr(0, slash)),
                                d = plainNumber(rest.substr(slash + 1));
    if (!w || !n || !d || *d == 0)
        return std::nullopt;
    denDigits = rest.size() - slash - 1;
    return *w + *n / *d;
}

// A typed number, amount, percentage or fraction with the format code typing it gives the cell.
std::optional<TypedNumber> typedNumber(std::string_view text)
{
    std::string t = Trim(text);
    // An amount in parentheses is negative: "(5)", "($1,250.00)".
    const bool parens = t.size() > 2 && t.front() == '(' && t.back() == ')';
    if (parens)
        t = Trim(std::string_view(t).substr(1, t.size() - 2));
    bool negative = parens, signedAlready = false, currency = false;
    // One sign, before or after the currency sign ("-$4", "$-4"); none inside parentheses.
    auto sign = [&] {
        if (t.empty() || (t[0] != '-' && t[0] != '+'))
            return true;
        if (parens || signedAlready)
            return false;
        negative = t[0] == '-';
        signedAlready = true;
        t.erase(0, 1);
        return true;
    };
    if (!sign())
        return std::nullopt;
    if (!t.empty() && t[0] == '$') {
        currency = true;
        t.erase(0, 1);
        if (!sign())
            return std::nullopt;
    }
    if (t.empty())
        return std::nullopt;
    TypedNumber out;
    const bool decimals = t.find('.') != std::string::npos;
    std::optional<double> v;
    if (t.back() == '%') {
        if (parens)
            return std::nullopt;
        t.pop_back();
        v = plainNumber(t);
        if (v)
            *v *= 0.01;
        out.code = decimals ? "0.00%" : "0%";
    } else if (size_t denDigits = 0; !currency && (v = fractionNumber(t, denDigits))) {
        // As many places as the denominator has digits, so the cell shows the fraction typed (in
        // its lowest terms); a fraction code finds denominators of up to five digits, so a longer
        // one leaves the general form, which shows the value's decimals.
        if (denDigits <= kFractionPlaces)
            out.code = "# " + std::string(denDigits, '?') + "/" + std::string(denDigits, '?');
    } else {
        v = plainNumber(t);
        if (currency)
            out.code = decimals ? "$#,##0.00" : "$#,##0";
    }
    if (!v)
        return std::nullopt;
    out.value = negative ? -*v : *v;
    return out;
}

} // namespace

std::optional<double> EntryNumber(std::string_view text)
{
    const std::optional<TypedNumber> n = typedNumber(text);
    return n ? std::optional<double>(n->value) : std::nullopt;
}

std::optional<TypedNumber> ReadTypedNumber(std::string_view text)
{
    if (std::optional<TypedNumber> n = typedNumber(text))
        return n;
    // Dates and times start with a digit or with a month's name ("Mar 15, 2024"); a text that
    // starts with anything but a letter or a digit is read no further.
    const std::string t = Trim(text);
    if (t.empty() || !std::isalnum(static_cast<unsigned char>(t[0])))
        return std::nullopt;
    if (const std::optional<TypedDate> d = ReadTypedDate(t))
        return TypedNumber{d->serial, d->code, true};
    return std::nullopt;
}

bool TypedAsText(std::string_view text)
{
    if (text.empty() || text[0] == '\'' || (text[0] == '=' && text.size() > 1))
        return false;
    if (text.size() > 3 && text.substr(0, 2) == "{=" && text.back() == '}')
        return false; // an array formula
    if (ReadTypedNumber(text))
        return false;
    const std::string t = Upper(Trim(text));
    return t != "TRUE" && t != "FALSE";
}

} // namespace kel::sheet

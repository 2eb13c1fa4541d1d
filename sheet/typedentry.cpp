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
#include "sheet/worksheet.h"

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

std::optional<TypedNumber> ReadTypedNumber(std::string_view text, bool dates1904)
{
    if (std::optional<TypedNumber> n = typedNumber(text))
        return n;
    // Dates and times start with a digit or with a month's name ("Mar 15, 2024"), a span of time
    // with its sign ("-1:30"); a text that starts with anything else is read no further.
    const std::string t = Trim(text);
    const bool sign = t.size() > 1 && (t[0] == '-' || t[0] == '+') && std::isdigit(static_cast<unsigned char>(t[1]));
    if (t.empty() || !(std::isalnum(static_cast<unsigned char>(t[0])) || sign))
        return std::nullopt;
    const std::optional<TypedDate> d = ReadTypedDate(t);
    if (!d)
        return std::nullopt;
    // A time alone and a span of time are the same in either count; a date is a day of the
    // workbook's count, where it has one.
    if (d->serial < 1 || d->span)
        return TypedNumber{d->serial, d->code, true};
    const double own = OwnSerial(d->serial, dates1904);
    if (own < 0)
        return std::nullopt;
    return TypedNumber{own, d->code, true};
}

bool TypedAsText(std::string_view text, bool dates1904)
{
    if (text.empty() || text[0] == '\'' || (text[0] == '=' && text.size() > 1) || IsErrorCode(text))
        return false;
    if (text.size() > 3 && text.substr(0, 2) == "{=" && text.back() == '}')
        return false; // an array formula
    if (ReadTypedNumber(text, dates1904))
        return false;
    const std::string t = Upper(Trim(text));
    return t != "TRUE" && t != "FALSE";
}

// ---------------------------------------------------------------------------------------------
// Formulas as shown and as kept

namespace {

bool IsFormulaEntry(const std::string& e)
{
    return (e.size() > 1 && e[0] == '=') || (e.size() > 3 && e.compare(0, 2, "{=") == 0 && e.back() == '}');
}

bool NameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.' || (c & 0x80); }

// Calls f(from, to) for each stretch of `e` outside its texts in quotation marks and copies the
// texts as they are; gives the stretches as f rewrote them.
template <class F> std::string OutsideTexts(const std::string& e, F f)
{
    std::string out;
    size_t i = 0;
    while (i < e.size()) {
        const size_t q = e.find('"', i);
        out += f(e.substr(i, (q == std::string::npos ? e.size() : q) - i));
        if (q == std::string::npos)
            break;
        size_t end = q + 1;
        while (end < e.size() && !(e[end] == '"' && (end + 1 >= e.size() || e[end + 1] != '"')))
            end += e[end] == '"' ? 2 : 1;
        end = std::min(end + 1, e.size());
        out += e.substr(q, end - q);
        i = end;
    }
    return out;
}

std::string UpperAscii(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// The prefix a function name starts with in a file ("_xlfn.", "_xlfn._xlws.", "_xlws."), of the
// name at `i` of `t`; 0 when none.
size_t PrefixAt(const std::string& t, size_t i)
{
    size_t n = 0;
    for (const char* p : {"_XLFN.", "_XLWS."})
        if (UpperAscii(t.substr(i + n, 6)) == p)
            n += 6;
    if (n == 6 && UpperAscii(t.substr(i + n, 6)) == "_XLWS.")
        n += 6;
    return n;
}

} // namespace

std::string ShownEntry(const std::string& entry, const std::vector<std::string>& links)
{
    if (!IsFormulaEntry(entry))
        return entry;
    return OutsideTexts(entry, [&](const std::string& t) {
        std::string out;
        for (size_t i = 0; i < t.size();) {
            // A prefix at the start of a name.
            if (t[i] == '_' && (i == 0 || !NameChar(t[i - 1])))
                if (const size_t n = PrefixAt(t, i); n > 0) {
                    i += n;
                    continue;
                }
            // "[n]" of a link.
            if (t[i] == '[') {
                const size_t close = t.find(']', i);
                if (close != std::string::npos && close > i + 1 &&
                    std::all_of(t.begin() + static_cast<long>(i) + 1, t.begin() + static_cast<long>(close),
                                [](char c) { return std::isdigit(static_cast<unsigned char>(c)); })) {
                    const size_t k = static_cast<size_t>(std::stoul(t.substr(i + 1, close - i - 1)));
                    if (k >= 1 && k <= links.size() && !links[k - 1].empty()) {
                        out += "[" + links[k - 1] + "]";
                        i = close + 1;
                        continue;
                    }
                }
            }
            out += t[i++];
        }
        return out;
    });
}

std::string KeptEntry(const std::string& typed, const std::vector<std::string>& links, const std::string& kept)
{
    if (!IsFormulaEntry(typed))
        return typed;
    // The prefixes the entry kept gave its functions, by the function's name.
    std::vector<std::pair<std::string, std::string>> prefixes;
    if (IsFormulaEntry(kept))
        OutsideTexts(kept, [&](const std::string& t) {
            for (size_t i = 0; i < t.size(); ++i)
                if (t[i] == '_' && (i == 0 || !NameChar(t[i - 1])))
                    if (const size_t n = PrefixAt(t, i); n > 0) {
                        size_t e = i + n;
                        while (e < t.size() && NameChar(t[e]))
                            ++e;
                        prefixes.emplace_back(UpperAscii(t.substr(i + n, e - i - n)), t.substr(i, n));
                        i = e;
                    }
            return std::string();
        });
    return OutsideTexts(typed, [&](const std::string& t) {
        std::string out;
        for (size_t i = 0; i < t.size();) {
            if (t[i] == '[') {
                const size_t close = t.find(']', i);
                if (close != std::string::npos) {
                    const std::string name = UpperAscii(t.substr(i + 1, close - i - 1));
                    size_t k = 0;
                    while (k < links.size() && (links[k].empty() || UpperAscii(links[k]) != name))
                        ++k;
                    if (k < links.size()) {
                        out += "[" + std::to_string(k + 1) + "]";
                        i = close + 1;
                        continue;
                    }
                }
            }
            if (NameChar(t[i]) && !std::isdigit(static_cast<unsigned char>(t[i])) && (i == 0 || !NameChar(t[i - 1]))) {
                size_t e = i;
                while (e < t.size() && NameChar(t[e]))
                    ++e;
                const std::string name = t.substr(i, e - i);
                size_t after = e;
                while (after < t.size() && t[after] == ' ')
                    ++after;
                if (after < t.size() && t[after] == '(')
                    for (const auto& [fn, prefix] : prefixes)
                        if (fn == UpperAscii(name)) {
                            out += prefix;
                            break;
                        }
                out += name;
                i = e;
                continue;
            }
            out += t[i++];
        }
        return out;
    });
}

std::string LinkedFileName(std::string_view rels)
{
    // The target of the relationship to the other workbook.
    const size_t at = rels.find("Target=\"");
    if (at == std::string_view::npos)
        return {};
    const size_t from = at + 8, to = rels.find('"', from);
    if (to == std::string_view::npos)
        return {};
    std::string target(rels.substr(from, to - from));
    // Its last part, with the escapes of a file address read back ("%20" a blank).
    const size_t slash = target.find_last_of("/\\");
    if (slash != std::string::npos)
        target.erase(0, slash + 1);
    std::string out;
    for (size_t i = 0; i < target.size(); ++i) {
        if (target[i] == '%' && i + 2 < target.size() && std::isxdigit(static_cast<unsigned char>(target[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(target[i + 2]))) {
            out += static_cast<char>(std::stoi(target.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else if (target.compare(i, 5, "&amp;") == 0) {
            out += '&';
            i += 4;
        } else {
            out += target[i];
        }
    }
    return out;
}

} // namespace kel::sheet

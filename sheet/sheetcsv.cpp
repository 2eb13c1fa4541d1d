#include "sheet/sheetcsv.h"

#include <QString>

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/recordfile.h"
#include "base/text1252.h"
#include "sheet/functions.h"
#include "sheet/numformat.h"
#include "sheet/sheetdate.h"
#include "sheet/sheetfile.h"

namespace kel::sheet {

namespace fs = std::filesystem;

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view TrimBlanks(std::string_view t)
{
    while (!t.empty() && t.front() == ' ')
        t.remove_prefix(1);
    while (!t.empty() && t.back() == ' ')
        t.remove_suffix(1);
    return t;
}

// A figure: an optional sign, digits (a first group of one to three and groups of three after
// each `group` mark, or digits alone; no leading zero before another digit), an optional `point`
// with or without digits on either side, an optional exponent. A whole number (no point, no
// exponent) takes at most 17 significant digits, as a double holds them: a longer one is an
// account or card number, kept as its text; a figure with a point or an exponent is the number it
// spells, whatever its digits. Blanks around it are allowed. Nothing for anything else, and for a
// figure past the range of numbers.
std::optional<double> Figure(std::string_view field, char group = ',', char point = '.')
{
    const std::string_view t = TrimBlanks(field);
    size_t i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == '+' || t[i] == '-'))
        negative = t[i++] == '-';
    std::string digits; // the whole part without its group marks, then the decimals
    const size_t intFrom = i;
    size_t run = 0;     // digits in the current group
    bool grouped = false;
    while (i < t.size()) {
        if (IsDigit(t[i])) {
            digits += t[i++];
            ++run;
        } else if (t[i] == group && run > 0 && (grouped ? run == 3 : run <= 3)) {
            grouped = true;
            run = 0;
            ++i;
        } else {
            break;
        }
    }
    if (grouped && run != 3)
        return std::nullopt;
    const size_t ints = digits.size();
    if (ints > 1 && t[intFrom] == '0')
        return std::nullopt; // "007", "00.5": a label, as it was written
    size_t fracs = 0;
    const bool pointed = i < t.size() && t[i] == point;
    if (pointed) {
        ++i;
        while (i < t.size() && IsDigit(t[i])) {
            digits += t[i++];
            ++fracs;
        }
    }
    if (ints + fracs == 0)
        return std::nullopt;
    std::string exponent;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-'))
            exponent += t[i++];
        const size_t from = i;
        while (i < t.size() && IsDigit(t[i]))
            exponent += t[i++];
        if (i == from)
            return std::nullopt;
    }
    if (i != t.size())
        return std::nullopt;
    const size_t first = digits.find_first_not_of('0');
    if (!pointed && exponent.empty() && first != std::string::npos && digits.find_last_not_of('0') - first + 1 > 17)
        return std::nullopt;
    std::string plain = (negative ? "-" : "") + (ints ? digits.substr(0, ints) : std::string("0"));
    if (fracs)
        plain += "." + digits.substr(ints);
    if (!exponent.empty())
        plain += "e" + exponent;
    double v = 0;
    const auto [end, ec] = std::from_chars(plain.data(), plain.data() + plain.size(), v);
    if (ec != std::errc() || end != plain.data() + plain.size() || !std::isfinite(v))
        return std::nullopt;
    return v;
}

// A figure of a file: in a decimal-comma file with the comma as its decimal sign and points
// between groups of thousands ("1.250,00"), or, where a point cannot group digits, with that
// point as its decimal point, as any other file reads it ("1.5", "0.25", "-1,234.57"); in any
// other file with the decimal point and commas between thousands.
std::optional<double> FileFigure(std::string_view field, bool decimalComma)
{
    if (!decimalComma)
        return Figure(field);
    if (const std::optional<double> v = Figure(field, '.', ','))
        return v;
    if (field.find('.') != std::string_view::npos)
        return Figure(field);
    return std::nullopt;
}

// Digits of exactly `n` characters at `t[i]`.
std::optional<int> Digits(std::string_view t, size_t i, size_t n)
{
    if (i + n > t.size())
        return std::nullopt;
    int v = 0;
    for (size_t k = i; k < i + n; ++k) {
        if (!IsDigit(t[k]))
            return std::nullopt;
        v = v * 10 + (t[k] - '0');
    }
    return v;
}

// An ISO date ("2024-03-15") or date-time ("2024-03-15 13:45", "2024-03-15T13:45:10.5"), blanks
// around it allowed. The day other programs count from, 1899-12-30, is day 0: a time of day alone.
std::optional<CsvValue> IsoDate(std::string_view field)
{
    const std::string_view t = TrimBlanks(field);
    const auto y = Digits(t, 0, 4), m = Digits(t, 5, 2), d = Digits(t, 8, 2);
    if (!y || !m || !d || t[4] != '-' || t[7] != '-')
        return std::nullopt;
    std::optional<double> day = *y == 1899 && *m == 12 && *d == 30 ? std::optional<double>(0) : ExactDay(*y, *m, *d);
    if (!day)
        return std::nullopt;
    const bool timeOnly = *day == 0;
    if (t.size() == 10)
        return CsvValue{Value::Num(*day), "yyyy-mm-dd"};
    const auto h = Digits(t, 11, 2), mi = Digits(t, 14, 2);
    if ((t[10] != ' ' && t[10] != 'T') || !h || !mi || t[13] != ':' || *h > 23 || *mi > 59)
        return std::nullopt;
    int s = 0;
    std::string_view fraction;
    std::string code = timeOnly ? "h:mm" : "yyyy-mm-dd hh:mm";
    if (t.size() > 16) {
        const auto sec = Digits(t, 17, 2);
        if (t[16] != ':' || !sec || *sec > 59)
            return std::nullopt;
        s = *sec;
        code += ":ss";
        if (t.size() > 19) {
            fraction = t.substr(20);
            if (t[19] != '.' || fraction.empty() || !std::all_of(fraction.begin(), fraction.end(), IsDigit))
                return std::nullopt;
            code += "." + std::string(std::min<size_t>(fraction.size(), 3), '0');
        }
    }
    const int secs = *h * 3600 + *mi * 60 + s;
    double serial = 0;
    if (fraction.empty()) {
        // Whole seconds, as typing the date and time computes them.
        serial = *day + secs / 86400.0;
    } else {
        // A fraction of a second is worked out finer, so that every date and time a cell holds has
        // a spelling that gives it back.
        const std::string frac = "0." + std::string(fraction);
        long double f = 0;
        std::from_chars(frac.data(), frac.data() + frac.size(), f);
        serial = static_cast<double>(static_cast<long double>(*day) + (secs + f) / 86400.0L);
    }
    return CsvValue{Value::Num(serial), code};
}

// A date written year first with slashes ("2026/12/17"), as Gnumeric writes one, with a time
// or not ("2026/12/17 13:45:00"): the ISO date it stands for.
std::optional<CsvValue> SlashedDate(std::string_view field)
{
    const std::string_view t = TrimBlanks(field);
    if (t.size() < 10 || t[4] != '/' || t[7] != '/' || !Digits(t, 0, 4) || !Digits(t, 5, 2) || !Digits(t, 8, 2))
        return std::nullopt;
    std::string iso(t);
    iso[4] = iso[7] = '-';
    std::optional<CsvValue> v = IsoDate(iso);
    if (v && v->value.number != 0) // 1899/12/30 is no date of a file that writes slashes
        v->format.replace(0, 10, "yyyy/mm/dd");
    else
        v.reset();
    return v;
}

// A date written day first with points, as the programs of decimal-comma locales write one
// ("15.03.2024", "1.3.2024", "15.03.24": a year of two digits is one from 1930 to 2029, as typing
// takes it), with a time or not ("15.03.2024 13:45", "15.03.24 13:45:10"): the ISO date it stands
// for, shown day first.
std::optional<CsvValue> DottedDate(std::string_view field)
{
    const std::string_view t = TrimBlanks(field);
    size_t i = 0;
    // A run of digits of `fewest` to `most` characters, then `after` (or the end, or a blank,
    // where `after` is 0).
    auto part = [&](size_t fewest, size_t most, char after) -> std::optional<std::pair<int, size_t>> {
        const size_t from = i;
        int v = 0;
        while (i < t.size() && IsDigit(t[i]) && i - from < most)
            v = v * 10 + (t[i++] - '0');
        const size_t n = i - from;
        if (n < fewest || (i < t.size() && IsDigit(t[i])))
            return std::nullopt;
        if (after != 0) {
            if (i >= t.size() || t[i] != after)
                return std::nullopt;
            ++i;
        } else if (i < t.size() && t[i] != ' ') {
            return std::nullopt;
        }
        return std::make_pair(v, n);
    };
    const auto d = part(1, 2, '.');
    const auto m = d ? part(1, 2, '.') : std::nullopt;
    const auto y = m ? part(2, 4, 0) : std::nullopt;
    if (!y || y->second == 3)
        return std::nullopt;
    char iso[48];
    std::snprintf(iso, sizeof iso, "%04ld-%02d-%02d", FullYear(y->first, y->second), m->first, d->first);
    std::optional<CsvValue> v = IsoDate(std::string(iso) + std::string(t.substr(i)));
    if (!v || v->value.number < 1 || !v->format.starts_with("yyyy-mm-dd"))
        return std::nullopt;
    v->format.replace(0, 10, "dd.mm.yyyy");
    return v;
}

// A time with its seconds ("13:45:00", "9:05:00.25") as other programs write a time of day, or a
// span of 24 hours or more ("36:00:00"), as they write a duration: hours, minutes and seconds
// from 0 to 59, and decimals of a second. A time of the 12-hour clock ("12:30:00 PM") has hours
// from 1 to 12 and its AM or PM after it. With `shortTime` (a decimal-comma file) a time of day
// in hours and minutes ("13:45", "09:05") is one too.
std::optional<CsvValue> ClockTime(std::string_view field, bool shortTime = false)
{
    const std::string_view t = TrimBlanks(field);
    size_t i = 0;
    while (i < t.size() && IsDigit(t[i]))
        ++i;
    if (i == 0 || i > 7 || (i > 2 && t[0] == '0'))
        return std::nullopt;
    long hours = 0;
    std::from_chars(t.data(), t.data() + i, hours);
    const auto mi = Digits(t, i + 1, 2);
    if (t.size() < i + 3 || t[i] != ':' || !mi || *mi > 59)
        return std::nullopt;
    size_t at = i + 3;
    std::optional<int> sec;
    std::string_view fraction;
    if (at < t.size() && t[at] == ':') {
        sec = Digits(t, at + 1, 2);
        if (!sec || *sec > 59 || (at + 3 < t.size() && IsDigit(t[at + 3])))
            return std::nullopt;
        at += 3;
        if (at < t.size() && t[at] == '.') {
            size_t end = at + 1;
            while (end < t.size() && IsDigit(t[end]))
                ++end;
            fraction = t.substr(at + 1, end - at - 1);
            if (fraction.empty())
                return std::nullopt;
            at = end;
        }
    }
    // AM or PM, a blank before it or not.
    std::string_view mark = t.substr(at);
    while (!mark.empty() && mark.front() == ' ')
        mark.remove_prefix(1);
    const bool twelve = !mark.empty();
    if (twelve) {
        const char half = static_cast<char>(std::toupper(static_cast<unsigned char>(mark[0])));
        if (mark.size() != 2 || (half != 'A' && half != 'P') || std::toupper(static_cast<unsigned char>(mark[1])) != 'M' || i > 2 ||
            hours < 1 || hours > 12)
            return std::nullopt;
        hours = hours % 12 + (half == 'P' ? 12 : 0);
    }
    if (!sec && (!shortTime || twelve || i > 2 || hours > 23))
        return std::nullopt;
    const double serial = DaysOfSeconds(hours * 3600 + *mi * 60 + sec.value_or(0), fraction);
    std::string code = hours >= 24 ? "[h]:mm" : "h:mm";
    if (sec)
        code += ":ss";
    if (!fraction.empty())
        code += "." + std::string(std::min<size_t>(fraction.size(), 3), '0');
    if (twelve)
        code += " AM/PM";
    return CsvValue{Value::Num(serial), code};
}

bool LogicalWord(std::string_view t)
{
    const QString q = QString::fromUtf8(t.data(), static_cast<qsizetype>(t.size()));
    return q.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0 || q.compare(QLatin1String("FALSE"), Qt::CaseInsensitive) == 0;
}

// The text of a field written ="..." (its quotation marks inside doubled); nothing for any other.
std::optional<std::string> TextFormula(std::string_view t)
{
    if (t.size() < 3 || !t.starts_with("=\"") || t.back() != '"')
        return std::nullopt;
    std::string out;
    const std::string_view inner = t.substr(2, t.size() - 3);
    for (size_t i = 0; i < inner.size(); ++i) {
        if (inner[i] == '"') {
            if (i + 1 >= inner.size() || inner[i + 1] != '"')
                return std::nullopt;
            ++i;
        }
        out += inner[i];
    }
    return out;
}

// The shortest figure that reads back as `v`: plain for magnitudes from 0.00001 to below 1E+15,
// with an exponent beyond ("1.5E-07", "1E+20").
std::string FigureText(double v)
{
    std::array<char, 64> buf{};
    const double a = std::fabs(v);
    const bool plain = a == 0 || (a >= 1e-5 && a < 1e15);
    const auto r = std::to_chars(buf.data(), buf.data() + buf.size(), v, plain ? std::chars_format::fixed : std::chars_format::scientific);
    std::string t(buf.data(), r.ptr);
    if (const size_t e = t.find('e'); e != std::string::npos)
        t[e] = 'E';
    return t;
}

// Two digits.
std::string Two(int v)
{
    char b[8];
    std::snprintf(b, sizeof b, "%02d", v);
    return b;
}

// The ISO date with its time that reads back as `v` exactly; nothing for a number no date shows.
std::optional<std::string> IsoDateText(double v)
{
    if (!(v >= 0 && v < kMaxSerialDate + 1))
        return std::nullopt;
    const double day = std::floor(v);
    std::string date = "1899-12-30";
    if (day > 0) {
        const std::optional<SheetDate> d = DateFromSerial(day);
        if (!d)
            return std::nullopt;
        char b[16];
        std::snprintf(b, sizeof b, "%04d-%02d-%02d", d->year, d->month, d->day);
        date = b;
    }
    if (v == day)
        return date;
    // The time to the second, or with as many decimals of a second as it takes to give the
    // number back to its last digit (17 significant digits, and the zeros before them of a time
    // that is a tiny part of a second).
    const long double secs = static_cast<long double>(v - day) * 86400.0L;
    const int zeros = secs < 1 ? static_cast<int>(-std::floor(std::log10(secs))) : 0;
    const int most = std::min(17 + zeros, 400);
    // Of the spellings that give the number back here, a time of day alone takes one that other
    // spreadsheet programs read as the same number too, where there is one: they work a time out
    // as (seconds + fraction) / 86400 in double precision, which does not reach every number
    // below one day (with a day before it, every spelling that gives the number here does).
    auto elsewhere = [](int whole, std::string_view decimals) {
        double f = 0;
        const std::string frac = "0" + std::string(decimals);
        std::from_chars(frac.data(), frac.data() + frac.size(), f);
        return (whole + f) / 86400.0;
    };
    std::optional<std::string> ours;
    std::array<char, 512> buf{};
    for (int places = 0; places <= most; ++places) {
        const auto r = std::to_chars(buf.data(), buf.data() + buf.size(), secs, std::chars_format::fixed, places);
        const std::string_view figure(buf.data(), static_cast<size_t>(r.ptr - buf.data()));
        const size_t point = figure.find('.');
        long whole = 0;
        std::from_chars(figure.data(), figure.data() + std::min(point, figure.size()), whole);
        if (whole >= 86400)
            continue;
        std::string t = date + " " + Two(static_cast<int>(whole / 3600)) + ":" + Two(static_cast<int>(whole / 60 % 60)) + ":" +
                        Two(static_cast<int>(whole % 60));
        std::string_view decimals;
        if (point != std::string_view::npos) {
            decimals = figure.substr(point);
            while (decimals.ends_with('0'))
                decimals.remove_suffix(1);
            if (decimals.size() == 1)
                continue; // the same as fewer places
            t += decimals;
        }
        if (const std::optional<CsvValue> back = IsoDate(t); back && back->value.number == v) {
            if (day > 0 || elsewhere(static_cast<int>(whole), decimals) == v)
                return t;
            if (!ours)
                ours = t;
        }
    }
    if (ours)
        return ours;
    return std::nullopt;
}

// A span of time as hours, minutes and seconds ("36:00:00", with the decimals of a second it
// takes) that reads back as `v` exactly, here and in other programs; nothing for a negative one or
// one no spelling gives back.
std::optional<std::string> DurationText(double v)
{
    if (!(v >= 0 && v < 1e6) || std::signbit(v))
        return std::nullopt;
    const long double secs = static_cast<long double>(v) * 86400.0L;
    std::array<char, 512> buf{};
    for (int places = 0; places <= 17; ++places) {
        const auto r = std::to_chars(buf.data(), buf.data() + buf.size(), secs, std::chars_format::fixed, places);
        const std::string_view figure(buf.data(), static_cast<size_t>(r.ptr - buf.data()));
        const size_t point = figure.find('.');
        long whole = 0;
        std::from_chars(figure.data(), figure.data() + std::min(point, figure.size()), whole);
        std::string t = std::to_string(whole / 3600) + ":" + Two(static_cast<int>(whole / 60 % 60)) + ":" + Two(static_cast<int>(whole % 60));
        if (point != std::string_view::npos) {
            std::string_view decimals = figure.substr(point);
            while (decimals.ends_with('0'))
                decimals.remove_suffix(1);
            if (decimals.size() == 1)
                continue; // the same as fewer places
            t += decimals;
        }
        if (const std::optional<CsvValue> back = ClockTime(t); back && back->value.number == v)
            return t;
    }
    return std::nullopt;
}

// A time of day under a day as "hh:mm:ss", with the decimals of a second it takes, that reads back
// as `v` exactly here, and in other programs where a spelling does; nothing for any other number.
std::optional<std::string> ClockText(double v)
{
    if (!(v >= 0 && v < 1))
        return std::nullopt;
    if (v == 0)
        return "00:00:00";
    // The time of the date and time on day 0, whose spelling was chosen so.
    const std::optional<std::string> iso = IsoDateText(v);
    if (!iso || iso->size() <= 11)
        return std::nullopt;
    std::string t = iso->substr(11);
    if (const std::optional<CsvValue> back = ClockTime(t); back && back->value.number == v)
        return t;
    return std::nullopt;
}

// What reading a CSV text with a separator shows of its fit, besides its fields: the fields with
// quotation marks out of place (a mark within a bare field, anything but the separator or a line
// break after a quoted field's closing mark, a quoted field still open at the end), each counted
// once; and the text's line reached, counting every line break, inside quotation marks too (a
// carriage return and a line feed together as one), so that readings with different separators
// count lines alike.
struct CsvScan {
    int misplaced = 0;
    int line = 1;
};

// Calls `field(row, col, text)` for each field of a CSV text (rows and columns from 1) and
// `record(row, fields)` at the end of each line. A quotation mark opens a quoted field only where
// the field starts (within a bare field it is part of it: 5" tall); in a quoted field two of them
// stand for one and the separator and line breaks are part of the field. `scan`, when given,
// receives what CsvScan counts (as `record` is called, its line is the one the row ends on), and
// the reading then ends after the row that reaches the text's line `stop` (when above 0).
template <class Field, class Record>
void ForEachField(std::string_view text, char sep, Field field, Record record, CsvScan* scan = nullptr, int stop = 0)
{
    int r = 1, c = 1;
    std::string f;
    bool quoted = false, wasQuoted = false, any = false, astray = false;
    auto put = [&] {
        field(r, c, f);
        f.clear();
        wasQuoted = false;
        if (scan && std::exchange(astray, false))
            ++scan->misplaced;
    };
    for (size_t i = 0; i < text.size(); ++i) {
        const char ch = text[i];
        any = true;
        if (quoted) {
            if (ch == '"') {
                if (i + 1 < text.size() && text[i + 1] == '"') {
                    f += '"';
                    ++i;
                } else
                    quoted = false;
            } else
                f += ch;
            // A line break within the field starts a line, unless it ends the text.
            const bool lf = ch == '\n' && (i == 0 || text[i - 1] != '\r'), crlf = ch == '\r' && i + 1 < text.size() && text[i + 1] == '\n';
            if (scan && (ch == '\r' || lf) && i + (crlf ? 2 : 1) < text.size())
                ++scan->line;
            continue;
        }
        if (ch == '"' && f.empty() && !wasQuoted) {
            quoted = true;
            wasQuoted = true;
        } else if (ch == sep) {
            put();
            ++c;
        } else if (ch == '\n' || ch == '\r') {
            put();
            record(r, c);
            if (ch == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            if (scan && ++scan->line > stop && stop > 0)
                return; // the row reached line `stop`
            ++r;
            c = 1;
            any = false;
        } else {
            astray = astray || ch == '"' || wasQuoted;
            f += ch;
        }
    }
    astray = astray || quoted;
    if (any) {
        put();
        record(r, c);
    }
}

std::string Thousands(long v)
{
    std::string s = std::to_string(v);
    for (int i = static_cast<int>(s.size()) - 3; i > 0; i -= 3)
        s.insert(static_cast<size_t>(i), ",");
    return s;
}

// Whether a field needs quotation marks: it holds a separator any CSV file may use (so that the
// separator is found again) or a line break, it starts with the character a byte-order mark is
// made of, or it holds a quotation mark. A text written ="..." is quoted too: other programs read
// it so as that text, where a bare one leads them astray in finding the separator.
bool NeedsQuotes(std::string_view t)
{
    // "ÿþ", "þÿ" and "ï»¿" are the marks of UTF-16 and UTF-8 in the Windows code page.
    for (const std::string_view mark : {"\xC3\xBF\xC3\xBE", "\xC3\xBE\xC3\xBF", "\xC3\xAF\xC2\xBB\xC2\xBF"})
        if (t.starts_with(mark))
            return true;
    return t.find_first_of(",;\t\r\n\"") != std::string_view::npos || t.starts_with("\xEF\xBB\xBF");
}

// Whether another spreadsheet program reading the bare field `t` takes it for something other
// than its text: a formula ("=A1", "=1+1"), an error value ("#N/A"), or a figure, a date or a time
// in any spelling it may know: digits among signs, points, commas, slashes, colons, blanks,
// currency and percent signs, parentheses, the names of months and the marks of the 12-hour clock
// ("007", "1/2", "$3", "(5)", "50%", "12:30", "3/15/2024", "Mar 15", "3 PM", "1.5.2024"). A text
// with any other letter or mark ("Seat 7", "10-K", "P1", "6:5 pays") stays a text there. A figure
// with a decimal comma ("1,5") is left bare too, as a file of a decimal-comma locale holds its
// figures: LibreOffice under such a locale and Gnumeric under any read it as the figure it was
// there, LibreOffice under a locale writing a decimal point as the text. (In a decimal-comma file
// this reader takes it for the figure, so there it is written ="1,5".)
bool OthersReadAsValue(std::string_view t)
{
    const std::string_view s = TrimBlanks(t);
    if (s.starts_with('=') || IsErrorCode(Upper(s)))
        return true;
    bool digit = false;
    for (size_t i = 0; i < s.size();) {
        const char ch = s[i];
        if (IsDigit(ch)) {
            digit = true;
            ++i;
        } else if ((ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z')) {
            size_t e = i;
            while (e < s.size() && ((s[e] >= 'A' && s[e] <= 'Z') || (s[e] >= 'a' && s[e] <= 'z')))
                ++e;
            const std::string word = Upper(s.substr(i, e - i));
            // After the first character: an exponent ("1e5"), the T of an ISO date and time, or
            // AM and PM.
            const bool mark = i > 0 && (word == "E" || word == "T" || word == "A" || word == "P" || word == "AM" || word == "PM");
            if (!mark && MonthOfName(word) == 0)
                return false;
            i = e;
        } else if (ch == ',' && i > 0 && IsDigit(s[i - 1]) && i + 1 < s.size() && IsDigit(s[i + 1]) &&
                   !(Digits(s, i + 1, 3) && (i + 4 == s.size() || !IsDigit(s[i + 4])))) {
            return false; // a decimal comma, no group of thousands
        } else if (std::string_view(" +-.,/:%$()").find(ch) != std::string_view::npos) {
            ++i;
        } else if (s.substr(i).starts_with("\xE2\x82\xAC") || s.substr(i).starts_with("\xC2\xA3") ||
                   s.substr(i).starts_with("\xC2\xA5")) {
            i += s.substr(i).starts_with("\xE2") ? 3 : 2; // the euro, pound and yen signs
        } else {
            return false;
        }
    }
    return digit;
}

// A time's decimals of a second in a decimal-comma file follow a comma, as its figures' decimals
// do ("13:45:10,5", "15.03.2024 13:45:10,25", "36:00:00,5"): `t` with the mark after its seconds
// turned into a comma (`toComma`), or from a comma into the point the times of other files take.
// Any other text is given back as it is.
std::string SecondsMark(std::string t, bool toComma)
{
    const size_t colon = t.rfind(':');
    if (colon != std::string::npos && colon + 3 < t.size() && IsDigit(t[colon + 1]) && IsDigit(t[colon + 2]) &&
        t[colon + 3] == (toComma ? '.' : ','))
        t[colon + 3] = toComma ? ',' : '.';
    return t;
}

} // namespace

CsvValue ReadCsvField(std::string_view field, bool decimalComma)
{
    if (std::optional<double> v = FileFigure(field, decimalComma))
        return {Value::Num(*v), {}};
    // Dates and times; in a decimal-comma file their decimals of a second may follow a comma.
    const std::string timed = decimalComma ? SecondsMark(std::string(field), false) : std::string();
    const std::string_view when = decimalComma ? std::string_view(timed) : field;
    if (std::optional<CsvValue> d = IsoDate(when))
        return *d;
    if (std::optional<CsvValue> d = SlashedDate(when))
        return *d;
    if (decimalComma)
        if (std::optional<CsvValue> d = DottedDate(when))
            return *d;
    if (std::optional<CsvValue> d = ClockTime(when, decimalComma))
        return *d;
    if (LogicalWord(field))
        return {Value::Bool(QString::fromUtf8(field.data(), static_cast<qsizetype>(field.size())).toUpper() == QLatin1String("TRUE")), {}};
    if (std::optional<std::string> t = TextFormula(field))
        return {Value::Str(*t), {}};
    return {Value::Str(std::string(field)), {}};
}

namespace {

// A date or a time of a decimal-comma file as such a file holds it, after the form its cell
// (number format `code`) shows: a date shown day first with points ("dd.mm.yyyy") is written so
// ("15.03.2024", "15.03.2024 13:45:10"), and a time shown without seconds, where it has none,
// without them ("13:45", "15.03.2024 13:45"). `t` is the date or time as other files write it
// ("2024-03-15 13:45:00", "13:45:00").
std::string HeldForm(std::string t, std::string_view code)
{
    if (code.starts_with("dd.mm.yy") && t.size() >= 10 && t[4] == '-' && t[7] == '-')
        t = t.substr(8, 2) + "." + t.substr(5, 2) + "." + t.substr(0, 4) + t.substr(10);
    const size_t time = t.find(' ') == std::string::npos ? 0 : t.find(' ') + 1;
    if (code.find_first_of("hH") != std::string_view::npos && code.find_first_of("sS") == std::string_view::npos &&
        t.size() == time + 8 && t[time + 2] == ':' && t.ends_with(":00"))
        t.resize(t.size() - 3);
    return t;
}

} // namespace

std::string CsvFieldOf(const Value& v, bool dateShown, bool elapsed, bool timeShown, bool decimalComma, std::string_view code)
{
    switch (v.kind) {
    case Value::Empty:
        return {};
    case Value::Number:
        // A span of time in hours past a day ("[h]:mm") as hours; a time alone under a day as the
        // time; a date otherwise. -0 stays a figure, the sign no date shows.
        // In a decimal-comma file, with a comma before the decimals of a second.
        if (elapsed && v.number >= 1)
            if (std::optional<std::string> d = DurationText(v.number))
                return decimalComma ? SecondsMark(*d, true) : *d;
        if (dateShown && (elapsed || timeShown) && !std::signbit(v.number))
            if (std::optional<std::string> t = ClockText(v.number))
                return decimalComma ? SecondsMark(elapsed ? *t : HeldForm(*t, code), true) : *t;
        if (dateShown && !std::signbit(v.number))
            if (std::optional<std::string> d = IsoDateText(v.number))
                return decimalComma ? SecondsMark(HeldForm(*d, code), true) : *d;
        if (decimalComma) {
            std::string t = FigureText(v.number);
            std::replace(t.begin(), t.end(), '.', ',');
            return t;
        }
        return FigureText(v.number);
    case Value::Logical:
        return v.number != 0 ? "TRUE" : "FALSE";
    case Value::Error:
        return v.text;
    case Value::Text:
        break;
    }
    // A text is written bare where this reader and other programs read it back as that text.
    const CsvValue back = ReadCsvField(v.text, decimalComma);
    if (back.value.kind == Value::Text && back.value.text == v.text && !OthersReadAsValue(v.text))
        return v.text;
    std::string t = "=\"";
    for (const char ch : v.text) {
        if (ch == '"')
            t += '"';
        t += ch;
    }
    return t + "\"";
}

char CsvSeparatorOf(std::string_view text)
{
    // For each separator, read over the text's first lines: the lines its rows of two fields or
    // more take (a row whose quoted field holds line breaks takes each of its lines), whether
    // every such row has as many fields, and the fields whose quotation marks fall out of place.
    constexpr int kLines = 1000;
    struct Count {
        char sep = 0;
        int lines = 0;
        int fields = -1;
        bool even = true;
        CsvScan scan;
    };
    std::array<Count, 3> counts;
    for (size_t i = 0; i < counts.size(); ++i) {
        Count& k = counts[i];
        k.sep = "\t;,"[i];
        int start = 1; // the line the row starts on
        ForEachField(
            text, k.sep, [](int, int, const std::string&) {},
            [&](int, int fields) {
                const int end = k.scan.line;
                if (fields >= 2) {
                    k.lines += std::min(end, kLines) - start + 1;
                    if (k.fields >= 0 && k.fields != fields)
                        k.even = false;
                    k.fields = fields;
                }
                start = end + 1;
            },
            &k.scan, kLines);
    }
    // The separator that parts most lines. Of those that part as many, the one leaving the fewest
    // fields with quotation marks out of place: a separator standing inside quoted fields parts
    // lines only by throwing their marks out of place, where a file's own separator leaves at most
    // a stray mark or two (Bo;"Ass" high;2,5), which the other separators meet as well.
    const Count* best = nullptr;
    for (const Count& k : counts)
        if (k.lines > 0 &&
            (!best || k.lines > best->lines ||
             (k.lines == best->lines &&
              (k.scan.misplaced < best->scan.misplaced || (k.scan.misplaced == best->scan.misplaced && k.even && !best->even)))))
            best = &k;
    return best ? best->sep : ',';
}

bool PointFiguresCsv(std::string_view text, char separator)
{
    bool pointOnly = false, commaOnly = false;
    ForEachField(
        text, separator,
        [&](int, int, const std::string& field) {
            if (commaOnly || field.empty())
                return;
            const bool point = Figure(field).has_value(), comma = Figure(field, '.', ',').has_value();
            // A whole number with points between its thousands that ends in a zero ("1.250",
            // "1.000") is no figure written with a decimal point: those end in a digit other
            // than 0 after it.
            const std::string_view t = TrimBlanks(field);
            const bool thousands = comma && t.find_first_of(",eE") == std::string_view::npos &&
                                   t.find('.') != std::string_view::npos && t.back() == '0';
            pointOnly = pointOnly || (point && !comma);
            commaOnly = (comma && !point) || thousands;
        },
        [](int, int) {});
    return pointOnly && !commaOnly;
}

std::string BeyondSheetText(int row, int col)
{
    return "The sheet holds " + Thousands(kMaxRows) + " rows and " + std::to_string(kMaxCols) + " columns; cell " +
           ColumnName(col) + std::to_string(row) + " lies beyond them.";
}

std::string CsvText(const Worksheet& ws)
{
    const char sep = ws.Csv.separator;
    const bool decimalComma = DecimalCommaCsv(ws.Csv);
    // Each row to its last value; empty rows as empty lines, up to the last row holding a value.
    std::string out;
    int row = 1, col = 1; // where the text has got to
    // Where each row of fewer than two fields ends (a quoted field may hold line breaks), and
    // where the first row ends.
    std::vector<size_t> shortEnds;
    size_t firstEnd = std::string::npos;
    ws.ForEachCell(Range{1, 1, kMaxRows, kMaxCols}, [&](int r, int c) {
        const Value v = ws.ValueAt(r, c);
        if (v.kind == Value::Empty)
            return true;
        for (; row < r; ++row, col = 1) {
            if (firstEnd == std::string::npos)
                firstEnd = out.size();
            if (col < 2)
                shortEnds.push_back(out.size());
            out += "\r\n";
        }
        for (; col < c; ++col)
            out += sep;
        const std::string& code = ws.Format(r, c).numberFormat;
        const bool number = v.kind == Value::Number, elapsed = number && IsElapsedFormat(code);
        bool date = number && IsDateFormat(code);
        // Under a day, where days count from 1900, a date is a time of day alone (its day 0 is no
        // day): written as that time, whatever else the cell shows.
        const bool timeShown = number && (IsTimeFormat(code) || (date && !ws.Dates1904 && v.number >= 0 && v.number < 1));
        // A day of a workbook counting from 1904 is written as the day it is; a time alone under
        // a day and a span of time are the same in either count. A number that is no day stays
        // the figure it is.
        Value shown = v;
        if (date && ws.Dates1904 && !elapsed && !(timeShown && v.number >= 0 && v.number < 1)) {
            const double day = Serial1900(v.number, true);
            if (day >= 0 && day < kMaxSerialDate + 1)
                shown = Value::Num(day);
            else
                date = false;
        }
        std::string t = CsvFieldOf(shown, date, elapsed, timeShown, decimalComma, code);
        if (NeedsQuotes(t)) {
            std::string q = "\"";
            for (const char ch : t) {
                if (ch == '"')
                    q += '"';
                q += ch;
            }
            t = q + "\"";
        }
        out += t;
        return true;
    });
    if (out.empty())
        return out;
    if (firstEnd == std::string::npos)
        firstEnd = out.size();
    if (col < 2)
        shortEnds.push_back(out.size());
    out += "\r\n";
    // The file reads back with its separator: where no row among the first lines read has two
    // fields (a semicolon or a tab would not be found), the first line ends in an empty field;
    // where another separator, reading the marks of quoted fields astray, still parts as many
    // lines, every row of fewer than two fields ends in one, so that the file's own separator
    // parts every line and leaves no mark out of place.
    if (CsvSeparatorOf(out) == sep)
        return out;
    std::string first = out;
    first.insert(firstEnd, 1, sep);
    if (CsvSeparatorOf(first) == sep)
        return first;
    std::string every;
    every.reserve(out.size() + shortEnds.size());
    size_t from = 0;
    for (const size_t end : shortEnds) {
        every.append(out, from, end - from);
        every += sep;
        from = end;
    }
    return every.append(out, from);
}

void ReadCsvText(Worksheet& ws, const std::string& text, std::string* notice)
{
    const char sep = CsvSeparatorOf(text);
    ws.Csv.separator = sep;
    ws.Csv.pointFigures = sep == ';' && PointFiguresCsv(text, sep);
    const bool decimalComma = DecimalCommaCsv(ws.Csv);
    int lastRow = 0, lastCol = 0;       // the file's extent: the last line and field holding anything
    int beyondRow = 0, beyondCol = 0;   // the first cell beyond the sheet
    int cut = 0, firstCutRow = 0, firstCutCol = 0; // fields longer than a cell holds
    ForEachField(
        text, sep,
        [&](int r, int c, const std::string& field) {
            if (field.empty())
                return;
            std::string kept;
            if (OverCellLimit(field) && r <= kMaxRows && c <= kMaxCols) {
                if (cut++ == 0) {
                    firstCutRow = r;
                    firstCutCol = c;
                }
                kept = CutToCellLimit(field);
            }
            const std::string& f = kept.empty() ? field : kept;
            lastRow = std::max(lastRow, r);
            lastCol = std::max(lastCol, c);
            if (r > kMaxRows || c > kMaxCols) {
                if (beyondRow == 0) {
                    beyondRow = r;
                    beyondCol = c;
                }
                return;
            }
            const CsvValue v = ReadCsvField(f, decimalComma);
            switch (v.value.kind) {
            case Value::Number:
                ws.SetNumber(r, c, v.value.number);
                if (!v.format.empty()) {
                    CellFormat fmt = ws.Format(r, c);
                    fmt.numberFormat = v.format;
                    ws.SetFormat(r, c, fmt);
                }
                break;
            case Value::Logical:
                ws.SetLogical(r, c, v.value.number != 0);
                break;
            default:
                ws.SetText(r, c, v.value.text);
            }
        },
        [](int, int) {});
    ws.Csv.beyondRow = beyondRow;
    ws.Csv.beyondCol = beyondCol;
    if (notice) {
        notice->clear();
        if (beyondRow > 0)
            *notice = BeyondSheetText(beyondRow, beyondCol) + " What the file holds past row " + Thousands(kMaxRows) +
                      " or column " + ColumnName(kMaxCols) + " was not read: it has " + Thousands(lastRow) +
                      (lastRow == 1 ? " row" : " rows") + " and " + Thousands(lastCol) + (lastCol == 1 ? " column." : " columns.");
        if (cut > 0)
            *notice += std::string(notice->empty() ? "" : "\n") + Thousands(cut) + (cut == 1 ? " field was" : " fields were") +
                       " longer than " + Thousands(static_cast<long>(kMaxCellText)) + " characters, the most a cell holds, and " +
                       (cut == 1 ? "was" : "were") + " cut to that length (the first in " + ColumnName(firstCutCol) +
                       std::to_string(firstCutRow) + ").";
    }
}

Status SaveCsv(const Worksheet& ws, const fs::path& path, std::string* notice, Worksheet::CsvLayout::Charset* written)
{
    if (notice)
        notice->clear();
    const std::string text = CsvText(ws);
    std::string bytes;
    using L = Worksheet::CsvLayout;
    L::Charset charset = ws.Csv.charset;
    if (charset == L::Windows1252) {
        bytes = Utf8ToCp1252(text);
        const bool lacking = Cp1252ToUtf8(bytes) != text;
        // Text in the code page that happens to be UTF-8 as well ("â€™") would be read back as
        // UTF-8, other characters.
        const bool utf8 = !lacking && std::any_of(bytes.begin(), bytes.end(), [](char ch) { return static_cast<unsigned char>(ch) >= 0x80; }) &&
                          IsUtf8(bytes);
        if (lacking || utf8) {
            // UTF-8, marked as such.
            charset = L::Utf8Bom;
            if (notice)
                *notice = (lacking ? "The cells hold characters that the file's Windows-1252 code page has not: "
                                   : "The cells' text in the file's Windows-1252 code page would read back as other characters: ") +
                          path.filename().string() + " was written in UTF-8 with a byte-order mark instead.";
        }
    }
    if (charset == L::Utf8)
        bytes = text;
    else if (charset == L::Utf8Bom)
        bytes = "\xEF\xBB\xBF" + text;
    else if (charset == L::Utf16Le || charset == L::Utf16Be) {
        const QString q = QChar(0xFEFF) + QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
        bytes.reserve(static_cast<size_t>(q.size()) * 2);
        for (const QChar ch : q) {
            const char hi = static_cast<char>(ch.unicode() >> 8), lo = static_cast<char>(ch.unicode() & 0xFF);
            bytes += charset == L::Utf16Le ? lo : hi;
            bytes += charset == L::Utf16Le ? hi : lo;
        }
    }
    if (Status s = WriteFileAtomic(path, bytes); !s)
        return Status::Error("Cannot write " + path.string() + ": " + s.message());
    if (written)
        *written = charset;
    return Status::Ok();
}

Status LoadCsv(Worksheet& ws, const fs::path& path, std::string* notice)
{
    if (notice)
        notice->clear();
    std::string text;
    if (Status s = ReadWholeFile(path, text); !s)
        return Status::Error("Cannot read " + path.string() + ": " + s.message());
    using L = Worksheet::CsvLayout;
    L::Charset charset = L::Utf8;
    if (text.starts_with("\xFF\xFE") || text.starts_with("\xFE\xFF")) {
        charset = text[0] == '\xFF' ? L::Utf16Le : L::Utf16Be;
        if (text.size() % 2 != 0)
            return Status::Error("Cannot read " + path.string() + ": its UTF-16 text ends in half a character");
        std::u16string units;
        units.reserve(text.size() / 2 - 1);
        for (size_t i = 2; i + 1 < text.size(); i += 2) {
            const auto a = static_cast<unsigned char>(text[i]), b = static_cast<unsigned char>(text[i + 1]);
            units += static_cast<char16_t>(charset == L::Utf16Le ? (b << 8 | a) : (a << 8 | b));
        }
        const QByteArray utf8 = QString::fromUtf16(units.data(), static_cast<qsizetype>(units.size())).toUtf8();
        text.assign(utf8.constData(), static_cast<size_t>(utf8.size()));
    } else if (text.find('\0') != std::string::npos) {
        return Status::Error("Cannot read " + path.string() +
                             ": it holds code-0 bytes, as no CSV text does (UTF-16 without its byte-order mark, or no text at all)");
    } else {
        // A mark of UTF-8 is no part of the first cell; a file that is no UTF-8 is in the Windows
        // code page the program's other text files use.
        const bool marked = text.starts_with("\xEF\xBB\xBF");
        if (marked)
            text.erase(0, 3);
        if (!IsUtf8(text)) {
            charset = L::Windows1252;
            text = Cp1252ToUtf8(text);
        } else if (marked) {
            charset = L::Utf8Bom;
        }
    }
    Worksheet out;
    ReadCsvText(out, text, notice);
    out.Csv.charset = charset;
    out.TableName = ws.TableName;
    out.Tag = kFileCsv;
    out.Modified = false;
    ws = std::move(out);
    return Status::Ok();
}

} // namespace kel::sheet

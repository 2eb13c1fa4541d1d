/*
 * Reads, writes and checks the fields of a fixed-length record as a table of rows describes them.
 * Every numeric type passes through a double, so one set of range rules in FieldAccepts serves
 * them all. FieldTableProblem first makes sure the record is long enough, then reads each checked
 * element, and words the first refusal through FieldRefusal. FieldTableGaps checks a table against
 * its record length, and ValuesPastEnds and ValuesAtExtremes derive test values from the same
 * rows, so a change to FieldAccepts also changes what they yield. The last functions clean texts
 * and names for display and comparison.
 */
#include "base/fieldtable.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <sstream>

#include "base/lefield.h"
#include "base/text1252.h"

namespace kel {

size_t FieldTypeWidth(FieldType type)
{
    switch (type) {
    case FieldType::I16: return 2;
    case FieldType::I32:
    case FieldType::F32: return 4;
    case FieldType::F64:
    case FieldType::CY: return 8;
    case FieldType::C1: return 1;
    case FieldType::Text:
    case FieldType::Reserved: return 0;
    }
    return 0;
}

size_t FileField::ElementWidth() const
{
    // A type width of 0 means that the type fixes no width, and the row's own `width` counts
    // instead.
    const size_t w = FieldTypeWidth(type);
    return w != 0 ? w : width;
}

std::string FileField::ElementName(size_t i) const
{
    if (count <= 1)
        return name;
    if (element)
        return name + ", " + element(i);
    return name + ", element " + std::to_string(i + 1);
}

// Does no bounds check: the caller must know that the record reaches the end of element i, as
// FieldTableProblem establishes before it reads.
double ReadFieldValue(std::span<const uint8_t> record, const FileField& field, size_t i)
{
    const uint8_t* p = record.data() + field.ElementOffset(i);
    switch (field.type) {
    case FieldType::I16: return le::I16(p);
    case FieldType::I32: return le::I32(p);
    case FieldType::F32: return le::F32(p);
    case FieldType::F64: return le::F64(p);
    // The stored integer counts ten-thousandths: 12345 reads as 1.2345.
    case FieldType::CY: return static_cast<double>(le::CurrencyRaw(p)) / 10000.0;
    case FieldType::C1: return *p;
    case FieldType::Text:
    case FieldType::Reserved: break;
    }
    return std::numeric_limits<double>::quiet_NaN();
}

void WriteFieldValue(std::span<uint8_t> record, const FileField& field, size_t i, double v)
{
    uint8_t* p = record.data() + field.ElementOffset(i);
    // Rounds and clamps before the cast, because converting a double outside the integer type's
    // range is undefined: 40000 goes into an I16 as 32767. NaN and the infinities become 0.
    auto whole = [v](double lo, double hi) { return std::isfinite(v) ? std::clamp(std::nearbyint(v), lo, hi) : 0.0; };
    switch (field.type) {
    case FieldType::I16: le::PutI16(p, static_cast<int16_t>(whole(-32768, 32767))); break;
    case FieldType::I32: le::PutI32(p, static_cast<int32_t>(whole(-2147483648.0, 2147483647.0))); break;
    case FieldType::F32: le::PutF32(p, static_cast<float>(v)); break;
    case FieldType::F64: le::PutF64(p, v); break;
    case FieldType::CY: le::PutCurrency(p, std::isfinite(v) ? v : 0.0); break;
    case FieldType::C1: *p = static_cast<uint8_t>(whole(0, 255)); break;
    case FieldType::Text:
    case FieldType::Reserved: break;
    }
}

bool FieldAccepts(const FileField& field, double v)
{
    if (!field.Checked())
        return true;
    // A mark may be infinity (what an earlier build stored for a number too large for a float).
    if (std::find(field.also.begin(), field.also.end(), v) != field.also.end())
        return true;
    // Comes after the marks so that an infinity listed there passes. NaN equals nothing, not even
    // itself, so it always ends here, whatever the row lists.
    if (!std::isfinite(v))
        return false;
    // Codes decide alone: once a row has them, lo, hi and `whole` are not looked at.
    if (!field.codes.empty())
        return std::find(field.codes.begin(), field.codes.end(), v) != field.codes.end();
    if (field.whole && v != std::trunc(v))
        return false;
    // A float field's range is the floats nearest its ends: the program stores 0.01 as the float
    // nearest to it, which lies just below.
    if (field.type == FieldType::F32)
        return v >= static_cast<float>(field.lo) && v <= static_cast<float>(field.hi);
    return v >= field.lo && v <= field.hi;
}

namespace {

std::string Figure(double v)
{
    if (std::isnan(v))
        return "not a number";
    if (std::isinf(v))
        return v > 0 ? "infinite" : "minus infinite";
    std::ostringstream s;
    // Fifteen digits write ordinary amounts in full (2147483647, 0.01). Very large and very small
    // figures go into exponent form, where six digits are enough: the largest float reads
    // 3.40282e+38.
    s.precision(std::fabs(v) >= 1e15 || (v != 0 && std::fabs(v) < 1e-4) ? 6 : 15);
    s << v;
    return s.str();
}

// A one-byte field whose codes are letters ("Y", "N"): its values read as the characters they are.
bool LetterCodes(const FileField& f)
{
    // One code from 33 to 126 is enough to make the whole field read as letters, so a one-byte
    // field with number codes that high would be shown as characters too.
    return f.type == FieldType::C1 &&
           std::any_of(f.codes.begin(), f.codes.end(), [](double c) { return c > ' ' && c < 127; });
}

std::string Value(const FileField& f, double v)
{
    // A blank between quotes would be hard to see in a message, so it is named in words.
    if (LetterCodes(f) && v == ' ')
        return "a blank";
    if (LetterCodes(f) && v > ' ' && v < 127)
        return std::string("\"") + static_cast<char>(v) + "\"";
    return Figure(v);
}

// "a", "a or b", "a, b or c".
std::string Either(const std::vector<std::string>& items)
{
    std::string t;
    for (size_t k = 0; k < items.size(); ++k)
        t += (k == 0 ? "" : k + 1 == items.size() ? " or " : ", ") + items[k];
    return t;
}

std::string RangeText(const FileField& f)
{
    // The order matters: choices come before codes, and codes before the range, so the user reads
    // the names the window shows whenever the row has them. Several codes may share one choice,
    // which is then listed once, at its first place.
    if (!f.choices.empty()) {
        std::vector<std::string> shown;
        for (const std::string& c : f.choices)
            if (std::find(shown.begin(), shown.end(), c) == shown.end())
                shown.push_back(c);
        return "; it must be " + Either(shown);
    }
    if (!f.codes.empty()) {
        std::vector<std::string> codes;
        for (double c : f.codes)
            codes.push_back(Value(f, c));
        return (codes.size() == 1 ? "; it must be " : "; it must be one of ") + Either(codes);
    }
    // Only float and currency rows say "whole number"; for the integer types the plain "number" is
    // used even when `whole` is set.
    std::string t = std::string("; it must be a ") +
                    (f.whole && (f.type == FieldType::F32 || f.type == FieldType::F64 || f.type == FieldType::CY)
                         ? "whole number"
                         : "number") +
                    " from " + Figure(f.lo) + " to " + Figure(f.hi);
    for (double v : f.also)
        t += " or " + Figure(v);
    return t;
}

} // namespace

std::string FieldTableProblem(const FieldTable& table, std::span<const uint8_t> record)
{
    // The whole table is measured before any value is read, so the reads below stay inside the
    // record. The test for a zero count also keeps `count - 1` from wrapping round.
    for (const FileField& f : table)
        if (f.count != 0 && f.ElementOffset(f.count - 1) + f.ElementWidth() > record.size())
            return "it is cut short before " + f.name;
    for (const FileField& f : table) {
        if (!f.Checked())
            continue;
        for (size_t i = 0; i < f.count; ++i) {
            const double v = ReadFieldValue(record, f, i);
            if (!FieldAccepts(f, v))
                return FieldRefusal(f, i, v);
        }
    }
    return {};
}

std::string FieldRefusal(const FileField& field, size_t i, double v)
{
    return field.ElementName(i) + " is " + Value(field, v) + RangeText(field);
}

std::vector<std::pair<size_t, size_t>> FieldTableGaps(const FieldTable& table, size_t length)
{
    // Counts how many rows claim each byte; in an exact table each count is 1.
    std::vector<int> cover(length, 0);
    bool outside = false;
    for (const FileField& f : table)
        for (size_t i = 0; i < f.count; ++i)
            for (size_t b = 0; b < f.ElementWidth(); ++b) {
                const size_t at = f.ElementOffset(i) + b;
                if (at < length)
                    ++cover[at];
                else
                    outside = true;
            }
    std::vector<std::pair<size_t, size_t>> gaps;
    for (size_t b = 0; b < length;) {
        if (cover[b] == 1) {
            ++b;
            continue;
        }
        size_t e = b;
        // A run goes on while the bytes are of the same kind, either unclaimed or claimed more
        // than once. Counts 0 0 2 3 1 give [0, 2) and [2, 4): the gap and the overlap stay apart,
        // while 2 and 3 belong together.
        while (e < length && (cover[e] == 1) == (cover[b] == 1) && (cover[e] == 0) == (cover[b] == 0))
            ++e;
        gaps.emplace_back(b, e);
        b = e;
    }
    // Bytes claimed past the end have no counter, so one range just after the record stands for
    // them all.
    if (outside)
        gaps.emplace_back(length, length + 1);
    return gaps;
}

namespace {

// The range the type itself can hold.
std::pair<double, double> TypeRange(FieldType t)
{
    switch (t) {
    case FieldType::I16: return {-32768, 32767};
    case FieldType::I32: return {-2147483648.0, 2147483647.0};
    case FieldType::C1: return {0, 255};
    case FieldType::F32: return {-std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
    case FieldType::CY: return {-922337203685477.0, 922337203685477.0};
    default: return {-std::numeric_limits<double>::max(), std::numeric_limits<double>::max()};
    }
}

bool Integral(FieldType t) { return t == FieldType::I16 || t == FieldType::I32 || t == FieldType::C1; }

// The first value past `v` in the direction `up` that the field's type can hold, if any.
std::optional<double> Beyond(const FileField& f, double v, bool up)
{
    const auto [tlo, thi] = TypeRange(f.type);
    double n;
    if (Integral(f.type) || f.whole) {
        // floor and ceil serve ends that are not whole themselves: above 10.5 comes 11, below it
        // 10.
        n = up ? std::floor(v) + 1 : std::ceil(v) - 1;
        // A whole number past a float range's end may round back onto it (3e11 + 1 is stored as
        // the float nearest 3e11): the next float out is taken instead.
        while (f.type == FieldType::F32 && std::isfinite(n) && FieldAccepts(f, static_cast<float>(n)))
            n = std::nextafter(static_cast<float>(n), up ? std::numeric_limits<float>::infinity()
                                                         : -std::numeric_limits<float>::infinity());
    } else if (f.type == FieldType::F32) {
        n = std::nextafter(static_cast<float>(v), up ? std::numeric_limits<float>::infinity()
                                                     : -std::numeric_limits<float>::infinity());
        // A float range given as a double (0.01) may not be a float itself: step on until the
        // stored value falls outside.
        while (FieldAccepts(f, n) && std::isfinite(n))
            n = std::nextafter(static_cast<float>(n), up ? std::numeric_limits<float>::infinity()
                                                         : -std::numeric_limits<float>::infinity());
    } else if (f.type == FieldType::CY) {
        // One ten-thousandth is the smallest step a currency field can store.
        n = up ? v + 0.0001 : v - 0.0001;
    } else {
        n = std::nextafter(v, up ? std::numeric_limits<double>::infinity() : -std::numeric_limits<double>::infinity());
    }
    // Past the type's own limits there is nothing to write: an I16 range that ends at 32767 would
    // need 32768, so that end yields no value.
    if (!std::isfinite(n) || n < tlo || n > thi)
        return std::nullopt;
    return n;
}

} // namespace

std::vector<double> ValuesPastEnds(const FileField& f)
{
    std::vector<double> out;
    if (!f.Checked())
        return out;
    auto add = [&](std::optional<double> v) {
        // A value next to the range may still be allowed: with lo = 0 and -1 among the marks, -1
        // is no test of a refusal and is left out.
        if (v && !FieldAccepts(f, *v) && std::find(out.begin(), out.end(), *v) == out.end())
            out.push_back(*v);
    };
    if (!f.codes.empty()) {
        std::vector<double> c = f.codes;
        std::sort(c.begin(), c.end());
        add(Beyond(f, c.front(), false));
        // Codes 1, 2 and 5 yield 3 for the gap, besides 0 and 6 from the two ends. Neighbours such
        // as 1 and 2 leave no room between them. The codes must be sorted for this.
        for (size_t k = 0; k + 1 < c.size(); ++k)
            if (c[k + 1] - c[k] > 1)
                add(c[k] + 1);
        add(Beyond(f, c.back(), true));
    } else {
        add(Beyond(f, f.lo, false));
        add(Beyond(f, f.hi, true));
    }
    // Integer and currency fields have no bit pattern for NaN, so only the float types get it.
    if (f.type == FieldType::F32 || f.type == FieldType::F64)
        out.push_back(std::numeric_limits<double>::quiet_NaN());
    return out;
}

std::vector<double> ValuesAtExtremes(const FileField& f)
{
    if (!f.Checked())
        return {};
    std::vector<double> out;
    if (!f.codes.empty()) {
        const auto [mn, mx] = std::minmax_element(f.codes.begin(), f.codes.end());
        // A range or code set of a single value gives that value once, not twice.
        out = *mn == *mx ? std::vector<double>{*mn} : std::vector<double>{*mn, *mx};
    } else {
        out = f.lo == f.hi ? std::vector<double>{f.lo} : std::vector<double>{f.lo, f.hi};
    }
    for (double v : f.also)
        if (std::find(out.begin(), out.end(), v) == out.end())
            out.push_back(v);
    return out;
}

std::string ShownText(std::string_view text)
{
    std::string out(text);
    for (char& c : out) {
        // Compared as unsigned: where char is signed, the bytes from 0x80 up would count as below
        // 0x20, and accented letters would turn into blanks. The replacement is one byte for one,
        // so the length stays the same.
        const auto b = static_cast<unsigned char>(c);
        if ((b < 0x20 && b != '\t' && b != '\n' && b != '\r') || b == 0x7F)
            c = ' ';
    }
    return out;
}

std::string ShownLine(std::string_view text)
{
    std::string out(text);
    for (char& c : out) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 || b == 0x7F)
            c = ' ';
    }
    return out;
}

// Control characters become blanks before the trim, so that a tab or line break at either end goes
// too: "Name\t" becomes "Name". The other order would leave a blank behind.
std::string OneLineName(std::string_view text) { return TrimField(ShownLine(text)); }

// Both sides are brought to the stored form first, so a raw name may be compared with a stored
// one. Letter case still counts.
bool SameStoredName(std::string_view a, std::string_view b) { return OneLineName(a) == OneLineName(b); }

} // namespace kel

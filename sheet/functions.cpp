// The conversions and comparisons of values shared by the evaluator and the functions, and the
// conditions of COUNTIF and its kin.
#include "sheet/functions.h"

#include <QString>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <utility>

#include "base/datafolder.h"
#include "sheet/numformat.h"
#include "sheet/sheetdate.h"
#include "sheet/typedentry.h"

namespace kel::sheet {

std::string Upper(std::string_view s) { return ToUpperAscii(s); }


// The error values a formula may give or name.
bool IsErrorCode(std::string_view t)
{
    for (const char* e : {"#NULL!", "#DIV/0!", "#VALUE!", "#REF!", "#NAME?", "#NUM!", "#N/A"})
        if (t == e)
            return true;
    return false;
}

// A number result, or #NUM! when it overflowed or has no value.
Value Checked(double x) { return std::isfinite(x) ? Value::Num(x) : Value::Err("#NUM!"); }

// The conversions of one value that operators and the arguments of functions make: an error
// stays the error; an empty cell is 0, "" or FALSE.
namespace {
thread_local bool tFrom1904 = false;

// The number typing `text` gives, a day in the workbook's count of days; nothing for a text, and
// for a day before the first the workbook counts (before 1904 where it counts from 1904), which
// typing keeps as text.
std::optional<double> TypedInCount(std::string_view text)
{
    const std::optional<TypedNumber> n = ReadTypedNumber(text, tFrom1904);
    return n ? std::optional<double>(n->value) : std::nullopt;
}
} // namespace

DayCount::DayCount(bool from1904) : before_(tFrom1904) { tFrom1904 = from1904; }
DayCount::~DayCount() { tFrom1904 = before_; }
bool DayCount::From1904() { return tFrom1904; }

Value AsNumber(const Value& v)
{
    switch (v.kind) {
    case Value::Number:
    case Value::Error:
        return v;
    case Value::Logical:
        return Value::Num(v.number);
    case Value::Empty:
        return Value::Num(0);
    case Value::Text:
        // A text is the number typing it would give: "1,250", "(5)", "1 1/2", "2024-03-15".
        if (const std::optional<double> n = TypedInCount(v.text))
            return Value::Num(*n);
        return Value::Err("#VALUE!");
    }
    return v;
}

std::string LogicalText(bool b) { return b ? "TRUE" : "FALSE"; }

Value AsText(const Value& v)
{
    switch (v.kind) {
    case Value::Text:
    case Value::Error:
        return v;
    case Value::Number:
        return Value::Str(GeneralText(v.number));
    case Value::Logical:
        return Value::Str(LogicalText(v.number != 0));
    case Value::Empty:
        return Value::Str({});
    }
    return v;
}

// A number is TRUE when it is not 0; of texts only "TRUE" and "FALSE" (any letter case) are
// logical values.
Value AsLogical(const Value& v)
{
    switch (v.kind) {
    case Value::Logical:
    case Value::Error:
        return v;
    case Value::Number:
        return Value::Bool(v.number != 0);
    case Value::Empty:
        return Value::Bool(false);
    case Value::Text: {
        const std::string t = Upper(v.text);
        if (t == "TRUE" || t == "FALSE")
            return Value::Bool(t == "TRUE");
        return Value::Err("#VALUE!");
    }
    }
    return v;
}

// Two numbers that agree to 15 significant digits are equal, as they are shown: 0.1+0.2 = 0.3.
int CompareNumbers(double a, double b)
{
    if (a == b || std::fabs(a - b) <= 1e-15 * std::max(std::fabs(a), std::fabs(b)))
        return 0;
    return a < b ? -1 : 1;
}

int CompareTexts(const std::string& a, const std::string& b)
{
    const int c = QString::fromStdString(a).compare(QString::fromStdString(b), Qt::CaseInsensitive);
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

// -1, 0 or 1 as `a` comes before, with or after `b` (neither an error): numbers before texts
// before logical values, texts without regard to letter case; an empty cell compares as 0, ""
// or FALSE, whatever the other side is.
int CompareValues(Value a, Value b)
{
    auto fill = [](Value& e, const Value& other) {
        if (e.kind != Value::Empty)
            return;
        if (other.kind == Value::Text)
            e = Value::Str({});
        else if (other.kind == Value::Logical)
            e = Value::Bool(false);
        else
            e = Value::Num(0);
    };
    fill(a, b);
    fill(b, a);
    auto rank = [](const Value& v) { return v.kind == Value::Number ? 0 : v.kind == Value::Text ? 1 : 2; };
    if (rank(a) != rank(b))
        return rank(a) < rank(b) ? -1 : 1;
    if (a.kind == Value::Text)
        return CompareTexts(a.text, b.text);
    return CompareNumbers(a.number, b.number);
}

bool Holds(int c, CompareOp op)
{
    switch (op) {
    case kEq:
        return c == 0;
    case kNe:
        return c != 0;
    case kLt:
        return c < 0;
    case kLe:
        return c <= 0;
    case kGt:
        return c > 0;
    case kGe:
        return c >= 0;
    }
    return false;
}

// Whether `text` matches `pattern` without regard to letter case: "*" stands for any run of
// characters, "?" for any one, "~" takes the next character as it is.
bool WildcardMatch(const std::string& pattern, const std::string& text)
{
    const QString p = QString::fromStdString(pattern).toCaseFolded();
    const QString t = QString::fromStdString(text).toCaseFolded();
    // Greedy matching with one step back to the last "*".
    qsizetype pi = 0, ti = 0, star = -1, starText = 0;
    while (ti < t.size()) {
        if (pi < p.size() && p[pi] == u'*') {
            star = ++pi;
            starText = ti;
            continue;
        }
        if (pi < p.size()) {
            const bool escaped = p[pi] == u'~' && pi + 1 < p.size();
            const QChar want = escaped ? p[pi + 1] : p[pi];
            if ((!escaped && want == u'?') || want == t[ti]) {
                pi += escaped ? 2 : 1;
                ++ti;
                continue;
            }
        }
        if (star < 0)
            return false;
        pi = star;
        ti = ++starText;
    }
    while (pi < p.size() && p[pi] == u'*')
        ++pi;
    return pi == p.size();
}


// x^y with the spreadsheet's errors: 0^0 is #NUM!, 0 to a negative power #DIV/0!, a negative
// number to a fractional power #NUM!.
Value Power(double x, double y)
{
    if (x == 0 && y == 0)
        return Value::Err("#NUM!");
    if (x == 0 && y < 0)
        return Value::Err("#DIV/0!");
    return Checked(std::pow(x, y));
}

// x rounded to `digits` decimal places (to tens, hundreds... when negative): to the nearest with
// halves away from zero (mode 0), away from zero (mode 1) or towards zero (mode -1). The scaled
// number is first taken to 15 significant digits, the digits a number is shown with, so that
// 2.675 rounds to 2.68 and 0.1*3 rounds up to 0.3, as a user reads them.
double RoundDigits(double x, double digits, int mode)
{
    const double d = std::clamp(std::trunc(digits), -308.0, 308.0);
    const double scale = std::pow(10.0, std::fabs(d));
    double y = d >= 0 ? x * scale : x / scale;
    if (!std::isfinite(y))
        return x; // finer than the number's own digits
    y = Shown15(y);
    const double r = mode == 0 ? std::round(y) : mode > 0 ? (y < 0 ? std::floor(y) : std::ceil(y)) : std::trunc(y);
    return d >= 0 ? r / scale : r * scale;
}

double Shown15(double x)
{
    if (!std::isfinite(x))
        return x;
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::general, 15);
    double y = x;
    std::from_chars(buf, res.ptr, y);
    return y;
}

double NearWhole(double x)
{
    const double y = Shown15(x);
    return y == std::trunc(y) ? y : x;
}

bool TooLongText(const std::string& s) { return OverCellLimit(s); }

Value TextResult(std::string s) { return TooLongText(s) ? Value::Err("#VALUE!") : Value::Str(std::move(s)); }

// The starts of the characters of a UTF-8 text, and its length after the last.
std::vector<size_t> CharStarts(const std::string& s)
{
    std::vector<size_t> starts;
    for (size_t i = 0; i < s.size(); ++i)
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80)
            starts.push_back(i);
    starts.push_back(s.size());
    return starts;
}

// `count` characters of `s` from character `from` (from 0).
std::string Chars(const std::string& s, size_t from, size_t count)
{
    const std::vector<size_t> at = CharStarts(s);
    const size_t n = at.size() - 1;
    from = std::min(from, n);
    const size_t to = count > n - from ? n : from + count;
    return s.substr(at[from], at[to] - at[from]);
}

size_t CharCount(const std::string& s)
{
    return static_cast<size_t>(std::count_if(s.begin(), s.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

bool TakesRange(const SheetFunction& f, size_t i)
{
    // Each function with the arguments it takes as ranges: a mask of the first ones, or every
    // one (kAll), or the ranges of pairs of range and criteria from the first (kPairs) or after a
    // range summed (kSummedPairs).
    constexpr int kAll = -1, kPairs = -2, kSummedPairs = -3;
    static const std::pair<std::string_view, int> kRanged[] = {
        {"AND", kAll},      {"AVERAGE", kAll},   {"AVERAGEIF", 0b101}, {"AVERAGEIFS", kSummedPairs},
        {"CORREL", 0b11},   {"COLUMNS", 1},      {"COUNT", kAll},      {"COUNTA", kAll},
        {"COUNTBLANK", 1},  {"COUNTIF", 1},      {"COUNTIFS", kPairs}, {"HLOOKUP", 0b10},
        {"INDEX", 1},       {"INTERCEPT", 0b11}, {"LARGE", 1},         {"LOOKUP", 0b110},
        {"MATCH", 0b10},    {"MAX", kAll},       {"MEDIAN", kAll},     {"MIN", kAll},
        {"NETWORKDAYS", 0b100}, {"OR", kAll},    {"PERCENTILE", 1},    {"PRODUCT", kAll},
        {"QUARTILE", 1},    {"RANK", 0b10},      {"ROWS", 1},          {"SLOPE", 0b11},
        {"SMALL", 1},       {"STDEV", kAll},     {"STDEVP", kAll},     {"SUM", kAll},
        {"SUMIF", 0b101},   {"SUMIFS", kSummedPairs}, {"SUMPRODUCT", kAll}, {"SUMSQ", kAll},
        {"VAR", kAll},      {"VARP", kAll},      {"VLOOKUP", 0b10},    {"WORKDAY", 0b100},
    };
    for (const auto& [name, mask] : kRanged) {
        if (name != f.name)
            continue;
        switch (mask) {
        case kAll:
            return true;
        case kPairs:
            return i % 2 == 0;
        case kSummedPairs:
            return i == 0 || i % 2 == 1;
        default:
            return i < 8 && ((mask >> i) & 1) != 0;
        }
    }
    return false;
}

Criterion ReadCriterion(const Value& c)
{
    Criterion k;
    if (c.kind != Value::Text) {
        // An empty cell as the criterion stands for 0: it counts the cells holding 0, not the
        // empty ones ("" does that).
        k.v = c.kind == Value::Empty ? Value::Num(0) : c;
        return k;
    }
    std::string_view t = c.text;
    static const std::pair<const char*, CompareOp> ops[] = {{"<=", kLe}, {">=", kGe}, {"<>", kNe},
                                                           {"<", kLt},  {">", kGt},  {"=", kEq}};
    bool hasOp = false;
    for (const auto& [text, op] : ops)
        if (t.substr(0, std::strlen(text)) == text) {
            k.op = op;
            t.remove_prefix(std::strlen(text));
            hasOp = true;
            break;
        }
    const std::string rest(t);
    const std::string upper = Upper(rest);
    if (rest.empty()) {
        k.v = Value::Str({});
        k.bare = !hasOp;
    } else if (const std::optional<double> n = TypedInCount(rest)) {
        // A date or a time compares as its serial, in the workbook's count of days.
        k.v = Value::Num(*n);
    } else if (upper == "TRUE" || upper == "FALSE") {
        k.v = Value::Bool(upper == "TRUE");
    } else if (IsErrorCode(upper)) {
        k.v = Value::Err(upper);
    } else {
        k.v = Value::Str(rest);
    }
    return k;
}

bool Meets(const Criterion& k, const Value& cell)
{
    const bool empty = cell.kind == Value::Empty;
    // The criterion names the empty cell: "" (blank cells and empty texts), "=" (blank cells only)
    // or "<>" (any cell with something in it).
    if (k.v.kind == Value::Text && k.v.text.empty() && (k.op == kEq || k.op == kNe)) {
        const bool blank = empty || (k.bare && cell.kind == Value::Text && cell.text.empty());
        return k.op == kEq ? blank : !empty;
    }
    if (empty)
        return k.op == kNe;
    bool equal = false;
    switch (k.v.kind) {
    case Value::Number:
        if (cell.kind == Value::Number) {
            return Holds(CompareNumbers(cell.number, k.v.number), k.op);
        }
        // A number written as text is that number to an equality.
        if (cell.kind == Value::Text && (k.op == kEq || k.op == kNe)) {
            const std::optional<double> n = TypedInCount(cell.text);
            equal = n && CompareNumbers(*n, k.v.number) == 0;
        }
        break;
    case Value::Text:
        if (cell.kind == Value::Text) {
            if (k.op == kEq || k.op == kNe)
                equal = WildcardMatch(k.v.text, cell.text);
            else
                return Holds(CompareTexts(cell.text, k.v.text), k.op);
        }
        break;
    case Value::Logical:
        if (cell.kind == Value::Logical) {
            if (k.op != kEq && k.op != kNe)
                return Holds(CompareNumbers(cell.number, k.v.number), k.op);
            equal = cell.number == k.v.number;
        }
        break;
    case Value::Error:
        // An error's name written as a text is that error to an equality, as other spreadsheets
        // count it.
        equal = (cell.kind == Value::Error && cell.text == k.v.text) || (cell.kind == Value::Text && Upper(cell.text) == k.v.text);
        break;
    case Value::Empty:
        break;
    }
    if (k.op == kEq)
        return equal;
    return k.op == kNe && !equal;
}

bool Groupable(const Criterion& k)
{
    if (k.op != kEq)
        return false;
    if (k.v.kind == Value::Number)
        return true;
    return k.v.kind == Value::Text && !k.v.text.empty() && k.v.text.find_first_of("*?~") == std::string::npos;
}

std::optional<double> TextAsNumber(std::string_view text) { return TypedInCount(text); }

} // namespace kel::sheet

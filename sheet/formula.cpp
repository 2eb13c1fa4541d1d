#include "sheet/formula.h"

#include <QString>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <numbers>
#include <set>
#include <string>
#include <tuple>
#include <utility>

#include "base/datafolder.h"
#include "base/format.h"
#include "sheet/workbook.h"

namespace kel::sheet {

namespace {

std::string Upper(std::string_view s) { return ToUpperAscii(s); }

std::string GeneralText(double v) { return Format(v, "General Number", FormatLocale::EnglishUS()); }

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
        if (const std::optional<double> n = EntryNumber(v.text))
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

enum CompareOp { kEq, kNe, kLt, kLe, kGt, kGe };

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

// `op` of the numbers of `a` and `b`, or the first one's error.
template <class F>
Value Arithmetic(const Value& a, const Value& b, F op)
{
    const Value x = AsNumber(a);
    if (x.kind == Value::Error)
        return x;
    const Value y = AsNumber(b);
    if (y.kind == Value::Error)
        return y;
    const Value r = op(x.number, y.number);
    return r.kind == Value::Number ? Checked(r.number) : r;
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
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, y, std::chars_format::general, 15);
    std::from_chars(buf, res.ptr, y);
    const double r = mode == 0 ? std::round(y) : mode > 0 ? (y < 0 ? std::floor(y) : std::ceil(y)) : std::trunc(y);
    return d >= 0 ? r / scale : r * scale;
}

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

size_t CharCount(const std::string& s) { return CharStarts(s).size() - 1; }

const SheetFunction* FindFunction(std::string_view upperName);

} // namespace

namespace {

bool IsWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// A cell ("A1", "$A$1") at `i`, not followed by a letter, digit, "_" or "(".
std::optional<RefToken> CellAt(std::string_view f, size_t i)
{
    RefToken t;
    t.begin = i;
    if (i < f.size() && f[i] == '$') {
        t.absCol = true;
        ++i;
    }
    const size_t letters = i;
    while (i < f.size() && std::isalpha(static_cast<unsigned char>(f[i])))
        ++i;
    if (i == letters || i - letters > 2)
        return std::nullopt;
    int col = 0;
    for (size_t k = letters; k < i; ++k)
        col = col * 26 + (std::toupper(static_cast<unsigned char>(f[k])) - 'A' + 1);
    if (i < f.size() && f[i] == '$') {
        t.absRow = true;
        ++i;
    }
    const size_t digits = i;
    while (i < f.size() && std::isdigit(static_cast<unsigned char>(f[i])))
        ++i;
    if (i == digits || i - digits > 5)
        return std::nullopt;
    if (i < f.size() && (IsWordChar(f[i]) || f[i] == '('))
        return std::nullopt;
    const int row = std::stoi(std::string(f.substr(digits, i - digits)));
    if (row < 1 || row > kMaxRows || col < 1 || col > kMaxCols)
        return std::nullopt;
    t.row = row;
    t.col = col;
    t.end = i;
    return t;
}

// A whole column ("B", "$B") or a whole row ("3", "$3") at `i`, as one side of "B:B" or "3:3".
std::optional<RefToken> LineAt(std::string_view f, size_t i, bool column)
{
    RefToken t;
    t.begin = i;
    const bool abs = i < f.size() && f[i] == '$';
    if (abs)
        ++i;
    const size_t from = i;
    int n = 0;
    while (i < f.size() && (column ? std::isalpha(static_cast<unsigned char>(f[i])) : std::isdigit(static_cast<unsigned char>(f[i])))) {
        n = column ? n * 26 + (std::toupper(static_cast<unsigned char>(f[i])) - 'A' + 1) : n * 10 + (f[i] - '0');
        ++i;
        if (i - from > (column ? 2u : 5u))
            return std::nullopt;
    }
    if (i == from || n < 1 || n > (column ? kMaxCols : kMaxRows))
        return std::nullopt;
    (column ? t.col : t.row) = n;
    (column ? t.absCol : t.absRow) = abs;
    t.end = i;
    return t;
}

} // namespace

// Reads a reference at `pos` ("A1", "$A$1"); the character before must not be a letter, digit or
// "_" (so function names and numbers are not taken for references).
std::optional<RefToken> RefAt(std::string_view f, size_t pos)
{
    if (pos > 0 && (IsWordChar(f[pos - 1]) || f[pos - 1] == '$'))
        return std::nullopt;
    return CellAt(f, pos);
}

Range AreaToken::range() const
{
    switch (kind) {
    case Cols:
        return Range{1, std::min(a.col, b.col), kMaxRows, std::max(a.col, b.col)};
    case Rows:
        return Range{std::min(a.row, b.row), 1, std::max(a.row, b.row), kMaxCols};
    default:
        return Range{std::min(a.row, b.row), std::min(a.col, b.col), std::max(a.row, b.row), std::max(a.col, b.col)};
    }
}

std::optional<AreaToken> AreaAt(std::string_view f, size_t pos)
{
    if (pos >= f.size())
        return std::nullopt;
    if (pos > 0) {
        const char before = f[pos - 1];
        if (IsWordChar(before) || before == '$' || before == '.' || before == '!' || before == '#' || before == '\'')
            return std::nullopt;
    }
    AreaToken t;
    t.begin = pos;
    size_t i = pos;
    // The sheet's name: in quotes (an apostrophe doubled inside), or a plain word, then "!".
    if (f[i] == '\'') {
        std::string name;
        size_t k = i + 1;
        for (;; ++k) {
            if (k >= f.size())
                return std::nullopt;
            if (f[k] == '\'') {
                if (k + 1 < f.size() && f[k + 1] == '\'') {
                    name += '\'';
                    ++k;
                    continue;
                }
                break;
            }
            name += f[k];
        }
        if (name.empty() || k + 1 >= f.size() || f[k + 1] != '!')
            return std::nullopt;
        t.hasSheet = true;
        t.sheet = std::move(name);
        i = k + 2;
    } else if (IsWordChar(f[i])) {
        size_t k = i;
        while (k < f.size() && (IsWordChar(f[k]) || f[k] == '.'))
            ++k;
        if (k < f.size() && f[k] == '!') {
            t.hasSheet = true;
            t.sheet = std::string(f.substr(i, k - i));
            i = k + 1;
        }
    }
    auto after = [&](size_t e) { return e >= f.size() || !(IsWordChar(f[e]) || f[e] == '(' || f[e] == '.'); };
    if (std::optional<RefToken> a = CellAt(f, i)) {
        t.a = t.b = *a;
        t.kind = AreaToken::Cell;
        t.end = a->end;
        if (a->end < f.size() && f[a->end] == ':')
            if (std::optional<RefToken> b = CellAt(f, a->end + 1)) {
                t.b = *b;
                t.kind = AreaToken::Cells;
                t.end = b->end;
            }
        return t;
    }
    for (const bool column : {true, false}) {
        const std::optional<RefToken> a = LineAt(f, i, column);
        if (!a || a->end >= f.size() || f[a->end] != ':')
            continue;
        const std::optional<RefToken> b = LineAt(f, a->end + 1, column);
        if (!b || !after(b->end))
            continue;
        t.a = *a;
        t.b = *b;
        t.kind = column ? AreaToken::Cols : AreaToken::Rows;
        t.end = b->end;
        return t;
    }
    return std::nullopt;
}

std::string SheetRefName(std::string_view name)
{
    bool plain = !name.empty() && (std::isalpha(static_cast<unsigned char>(name[0])) || name[0] == '_');
    for (char c : name)
        plain = plain && (IsWordChar(c) || c == '.');
    // A name such as "A1" or "IV" would read as a reference.
    if (plain) {
        const std::string probe = std::string(name) + ":";
        plain = !CellAt(name, 0) && !LineAt(probe, 0, true);
        const std::string up = ToUpperAscii(name);
        plain = plain && up != "TRUE" && up != "FALSE";
    }
    if (plain)
        return std::string(name);
    std::string out = "'";
    for (char c : name) {
        out += c;
        if (c == '\'')
            out += '\'';
    }
    return out + "'";
}

namespace {
std::string SideText(const RefToken& t, AreaToken::Kind kind)
{
    std::string out;
    if (kind != AreaToken::Rows)
        out += (t.absCol ? "$" : "") + ColumnName(t.col);
    if (kind != AreaToken::Cols)
        out += (t.absRow ? "$" : "") + std::to_string(t.row);
    return out;
}
} // namespace

std::string AreaText(const AreaToken& t)
{
    std::string out = t.hasSheet ? SheetRefName(t.sheet) + "!" : std::string();
    out += SideText(t.a, t.kind);
    if (t.kind != AreaToken::Cell)
        out += ":" + SideText(t.b, t.kind);
    return out;
}

std::string RewriteAreas(const std::string& formula, const std::function<std::string(const AreaToken&)>& write)
{
    std::string out;
    bool inString = false;
    size_t i = 0;
    while (i < formula.size()) {
        const char ch = formula[i];
        if (ch == '"')
            inString = !inString;
        const std::optional<AreaToken> t = inString ? std::nullopt : AreaAt(formula, i);
        if (!t) {
            out += ch;
            ++i;
            continue;
        }
        out += write(*t);
        i = t->end;
    }
    return out;
}

std::string CopyFormula(const std::string& formula, int rows, int cols)
{
    if (rows == 0 && cols == 0)
        return formula;
    return RewriteAreas(formula, [&](const AreaToken& t) -> std::string {
        AreaToken m = t;
        bool off = false;
        for (RefToken* r : {&m.a, &m.b}) {
            if (t.kind != AreaToken::Rows && !r->absCol) {
                r->col += cols;
                off = off || r->col < 1 || r->col > kMaxCols;
            }
            if (t.kind != AreaToken::Cols && !r->absRow) {
                r->row += rows;
                off = off || r->row < 1 || r->row > kMaxRows;
            }
        }
        return off ? std::string("#REF!") : AreaText(m);
    });
}

// ---------------------------------------------------------------------------------------------
// Formula evaluation: a recursive descent over the formula's text. The descent goes no deeper than
// kMaxFormulaDepth parentheses and function calls; signs are read in a loop. A cell that the
// formula names is never evaluated from inside it: the evaluator takes the values already
// computed and lists the formula cells still to compute, which Worksheet::evaluate then computes
// first from its own work list, so a chain of any length costs no depth of the machine's stack.
//
// What is not a formula at all (a parenthesis never closed, a stray character, nesting beyond the
// limit) makes the whole formula #NAME?; every other error is a value that flows through the
// operators and functions and may be caught by IFERROR.

class Evaluator;

// The arguments of one call: each a value, or a range (a reference, a range or a defined name that
// makes up the whole argument), or left out ("IF(A1,,2)").
class FunctionArgs {
public:
    struct Item {
        Value v;
        std::optional<Range> range;
        bool omitted = false;
    };
    FunctionArgs(Evaluator& ev, const std::vector<Item>& items) : ev_(ev), items_(items) {}

    size_t size() const { return items_.size(); }
    bool omitted(size_t i) const { return i >= items_.size() || items_[i].omitted; }
    const std::optional<Range>& range(size_t i) const
    {
        static const std::optional<Range> none;
        return i < items_.size() ? items_[i].range : none;
    }
    const Item& item(size_t i) const { return items_[i]; }

    // Argument i as one value: a range of one cell gives that cell's value, a larger range
    // #VALUE!; a left-out argument is empty.
    Value value(size_t i);
    // The same converted as operators convert it.
    Value number(size_t i) { return AsNumber(value(i)); }
    Value text(size_t i) { return AsText(value(i)); }
    Value logical(size_t i) { return AsLogical(value(i)); }

    // A cell of the formula's own sheet, and a cell of the sheet of range `r` (which may be
    // another sheet of the workbook).
    Value cell(int row, int col);
    Value cell(const Range& r, int row, int col);
    // Whether the cell holds nothing at all (no constant, no formula).
    bool blank(int row, int col) const;
    bool blank(const Range& r, int row, int col) const;

    // Calls f(row, col, value) for the cells of `r` that hold something, row by row: the cells
    // left out are empty. The cost is that of the cells that hold something, however large `r`
    // is. f returns false to stop; each returns whether it went to the end.
    template <class F> bool eachCell(const Range& r, F f);

    // The numbers of all arguments, as the sums and statistics take them: a range gives its
    // numbers and passes on its first error (texts, logical values and empty cells left out);
    // a value in the formula counts as a number (TRUE is 1, "2" is 2, a left-out argument 0) or
    // is #VALUE!. `lenient` (COUNT): values that are no numbers and errors are left out instead.
    // Returns the error met, else an empty value.
    Value numbers(std::vector<double>& out, bool lenient = false);

private:
    Evaluator& ev_;
    const std::vector<Item>& items_;
};

// A formula cell of one of the sheets of a workbook.
struct CellKey {
    const Worksheet* ws;
    int row, col;
    bool operator<(const CellKey& o) const { return std::tie(ws, row, col) < std::tie(o.ws, o.row, o.col); }
    bool operator==(const CellKey&) const = default;
};

class Evaluator {
public:
    using Item = FunctionArgs::Item;
    // `path`: the formula cells whose evaluation waits on this one (a reference to any of them
    // is circular, and `loop` receives the first one met); `missing` receives the formula cells
    // named here that have no value yet.
    Evaluator(const Worksheet& ws, std::string_view f, const std::set<CellKey>& path, std::vector<CellKey>& missing,
              std::optional<CellKey>& loop)
        : ws_(ws), f_(f), path_(path), missing_(missing), loop_(loop)
    {
    }

    // The value of a cell that holds no formula.
    static Value Plain(const Worksheet::Cell& c)
    {
        switch (c.kind) {
        case Worksheet::Cell::Number:
            return Value::Num(c.number);
        case Worksheet::Cell::Logical:
            return Value::Bool(c.number != 0);
        case Worksheet::Cell::Text:
            if (!c.text.empty() && c.text[0] == '#' && IsErrorCode(c.text))
                return Value::Err(c.text);
            return Value::Str(c.text);
        default:
            return {};
        }
    }

    // The value of the formula cell (row, col) of `ws` (Worksheet::evaluate).
    static Value Compute(const Worksheet& ws, int row, int col);

    Value Run()
    {
        Value v = expr();
        skip();
        if (!err_.empty())
            return Value::Err(err_);
        if (pos_ != f_.size())
            return Value::Err("#NAME?");
        if (v.kind == Value::Number && !std::isfinite(v.number))
            return Value::Err("#NUM!");
        // A formula that gives an empty cell's value shows 0.
        if (v.kind == Value::Empty)
            return Value::Num(0);
        return v;
    }

    // A cell of `sheet` (null: the formula's own sheet).
    Value cell(const Worksheet* sheet, int row, int col)
    {
        const Worksheet& s = sheet ? *sheet : ws_;
        const Worksheet::Cell* c = s.find(row, col);
        if (!c)
            return {};
        if (c->kind != Worksheet::Cell::Formula)
            return Plain(*c);
        const Worksheet::Key k{row, col};
        // A cell of a circular reference shows 0 until the loop is broken.
        if (s.loops_.count(k))
            return Value::Num(0);
        if (auto it = s.cache_.find(k); it != s.cache_.end())
            return it->second;
        const CellKey key{&s, row, col};
        if (path_.count(key)) {
            if (!loop_)
                loop_ = key;
            return Value::Num(0);
        }
        missing_.push_back(key);
        return {};
    }
    bool blank(const Worksheet* sheet, int row, int col) const
    {
        const Worksheet::Cell* c = (sheet ? *sheet : ws_).find(row, col);
        return !c || c->kind == Worksheet::Cell::None;
    }
    const Worksheet& sheet(const Range& r) const { return r.sheet ? *r.sheet : ws_; }

private:
    // The end of the word (a function or a defined name) that starts at `p`.
    size_t wordEnd(size_t p) const
    {
        while (p < f_.size() && (std::isalnum(static_cast<unsigned char>(f_[p])) || f_[p] == '.' || f_[p] == '_'))
            ++p;
        return p;
    }
    static bool isLogicalWord(const std::string& upperWord) { return upperWord == "TRUE" || upperWord == "FALSE"; }
    // Whether a defined name, not followed by "(", starts at `p`.
    bool nameAt(size_t p) const
    {
        if (p >= f_.size() || !(std::isalpha(static_cast<unsigned char>(f_[p])) || f_[p] == '_'))
            return false;
        const size_t end = wordEnd(p);
        size_t q = end;
        while (q < f_.size() && f_[q] == ' ')
            ++q;
        const std::string word = Upper(f_.substr(p, end - p));
        return (q >= f_.size() || f_[q] != '(') && !isLogicalWord(word) && ws_.NameRange(word).has_value();
    }
    void skip()
    {
        while (pos_ < f_.size() && f_[pos_] == ' ')
            ++pos_;
    }
    bool eat(char c)
    {
        skip();
        if (pos_ < f_.size() && f_[pos_] == c) {
            ++pos_;
            return true;
        }
        return false;
    }
    void fail(const char* e)
    {
        if (err_.empty())
            err_ = e;
    }

    // The comparison operator at the reading position, read; -1 when there is none.
    int compareOp()
    {
        skip();
        if (pos_ >= f_.size())
            return -1;
        const char c = f_[pos_];
        const char next = pos_ + 1 < f_.size() ? f_[pos_ + 1] : '\0';
        if (c == '=') {
            ++pos_;
            return kEq;
        }
        if (c == '<') {
            pos_ += next == '>' || next == '=' ? 2 : 1;
            return next == '>' ? kNe : next == '=' ? kLe : kLt;
        }
        if (c == '>') {
            pos_ += next == '=' ? 2 : 1;
            return next == '=' ? kGe : kGt;
        }
        return -1;
    }

    Value expr()
    {
        Value a = concat();
        for (;;) {
            const int op = compareOp();
            if (op < 0)
                return a;
            const Value b = concat();
            if (a.kind == Value::Error)
                continue;
            if (b.kind == Value::Error)
                a = b;
            else
                a = Value::Bool(Holds(CompareValues(a, b), static_cast<CompareOp>(op)));
        }
    }
    Value concat()
    {
        Value a = additive();
        while (eat('&')) {
            const Value b = AsText(additive());
            if (a.kind == Value::Error)
                continue;
            a = AsText(a);
            if (a.kind != Value::Error)
                a = b.kind == Value::Error ? b : Value::Str(a.text + b.text);
        }
        return a;
    }
    Value additive()
    {
        Value a = term();
        for (;;) {
            const bool plus = eat('+');
            if (!plus && !eat('-'))
                return a;
            a = Arithmetic(a, term(), [plus](double x, double y) { return Value::Num(plus ? x + y : x - y); });
        }
    }
    Value term()
    {
        Value a = power();
        for (;;) {
            const bool times = eat('*');
            if (!times && !eat('/'))
                return a;
            a = Arithmetic(a, power(), [times](double x, double y) {
                return times ? Value::Num(x * y) : y == 0 ? Value::Err("#DIV/0!") : Value::Num(x / y);
            });
        }
    }
    Value power()
    {
        Value a = unary();
        while (eat('^'))
            a = Arithmetic(a, unary(), Power);
        return a;
    }
    Value unary()
    {
        // Leading signs, applied from the innermost outwards; "+" leaves the value as it is.
        std::string signs;
        for (;;) {
            if (eat('-'))
                signs += '-';
            else if (eat('+'))
                signs += '+';
            else
                break;
        }
        Value v = operand();
        for (auto s = signs.rbegin(); s != signs.rend(); ++s)
            if (*s == '-') {
                v = AsNumber(v);
                if (v.kind == Value::Error)
                    break;
                v.number = -v.number;
            }
        return v;
    }
    Value operand()
    {
        Item it = primary();
        Value v = it.v;
        if (it.range) {
            // A range where one value is wanted: only a single cell will do.
            v = it.range->r1 == it.range->r2 && it.range->c1 == it.range->c2
                    ? cell(it.range->sheet, it.range->r1, it.range->c1)
                    : Value::Err("#VALUE!");
        }
        if (eat('%')) {
            v = AsNumber(v);
            if (v.kind == Value::Number)
                v.number /= 100;
        }
        return v;
    }
    // Entering a parenthesis or a function's arguments; false (with the parser's error, the rest
    // of the formula left unread) beyond the deepest nesting taken.
    bool enter()
    {
        if (++depth_ <= kMaxFormulaDepth)
            return true;
        fail("#NAME?");
        pos_ = f_.size();
        return false;
    }

    // A reference, a range or a defined name that makes up a whole argument of a function (a
    // "," or ")" follows it): its range, read; nothing, with nothing read, otherwise.
    std::optional<Range> wholeRangeArgument()
    {
        const size_t start = pos_;
        std::optional<Range> r;
        if (const std::optional<AreaToken> t = AreaAt(f_, pos_)) {
            r = resolve(*t);
            pos_ = t->end;
        } else if (nameAt(pos_)) {
            const size_t end = wordEnd(pos_);
            r = ws_.NameRange(Upper(f_.substr(pos_, end - pos_)));
            pos_ = end;
        }
        skip();
        if (r && pos_ < f_.size() && (f_[pos_] == ',' || f_[pos_] == ')'))
            return r;
        pos_ = start;
        return std::nullopt;
    }

    // The cells a reference names, on the sheet it names (the range's sheet is null for the
    // formula's own sheet); nothing when no sheet of the workbook has that name.
    std::optional<Range> resolve(const AreaToken& t) const
    {
        Range r = t.range();
        if (t.hasSheet) {
            const Worksheet* s = ws_.SheetNamed(t.sheet);
            if (!s)
                return std::nullopt;
            if (s != &ws_)
                r.sheet = s;
        }
        return r;
    }

    Item primary()
    {
        skip();
        if (pos_ >= f_.size()) {
            fail("#NAME?");
            return {};
        }
        const char c = f_[pos_];
        if (c == '(') {
            ++pos_;
            if (!enter())
                return {};
            Value v = expr();
            --depth_;
            if (!eat(')'))
                fail("#NAME?");
            return {v, {}};
        }
        if (c == '"') {
            const size_t close = f_.find('"', pos_ + 1);
            if (close == std::string_view::npos) {
                fail("#NAME?");
                pos_ = f_.size();
                return {};
            }
            Value v = Value::Str(std::string(f_.substr(pos_ + 1, close - pos_ - 1)));
            pos_ = close + 1;
            return {v, {}};
        }
        if (const std::optional<AreaToken> t = AreaAt(f_, pos_)) {
            pos_ = t->end;
            if (t->kind == AreaToken::Cell && pos_ < f_.size() && f_[pos_] == ':') {
                fail("#REF!");
                return {};
            }
            const std::optional<Range> r = resolve(*t);
            if (!r)
                return {Value::Err("#REF!"), {}};
            if (t->kind == AreaToken::Cell)
                return {cell(r->sheet, r->r1, r->c1), {}};
            return {{}, r};
        }
        if (std::isdigit(static_cast<unsigned char>(c)) || c == '.') {
            size_t end = pos_;
            while (end < f_.size() && (std::isdigit(static_cast<unsigned char>(f_[end])) || f_[end] == '.'))
                ++end;
            if (end < f_.size() && (f_[end] == 'e' || f_[end] == 'E')) {
                size_t e = end + 1;
                if (e < f_.size() && (f_[e] == '+' || f_[e] == '-'))
                    ++e;
                if (e < f_.size() && std::isdigit(static_cast<unsigned char>(f_[e]))) {
                    while (e < f_.size() && std::isdigit(static_cast<unsigned char>(f_[e])))
                        ++e;
                    end = e;
                }
            }
            // The token holds only digits, points and an exponent: read as such, not as a typed
            // entry, since formulas of long chains read their constants over and over.
            double v = 0;
            const auto [ptr, ec] = std::from_chars(f_.data() + pos_, f_.data() + end, v);
            const bool whole = ec == std::errc() && ptr == f_.data() + end && std::isfinite(v);
            pos_ = end;
            if (!whole) {
                fail("#VALUE!");
                return {};
            }
            return {Value::Num(v), {}};
        }
        if (c == '#') {
            // An error value written out, such as #N/A (what a deleted reference leaves is #REF!).
            for (const char* e : {"#NULL!", "#DIV/0!", "#VALUE!", "#REF!", "#NAME?", "#NUM!", "#N/A"}) {
                const size_t n = std::strlen(e);
                if (Upper(f_.substr(pos_, n)) == e) {
                    pos_ += n;
                    return {Value::Err(e), {}};
                }
            }
            fail("#NAME?");
            pos_ = f_.size();
            return {};
        }
        if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
            const size_t end = wordEnd(pos_);
            const std::string name = Upper(f_.substr(pos_, end - pos_));
            pos_ = end;
            if (!eat('(')) {
                if (isLogicalWord(name))
                    return {Value::Bool(name == "TRUE"), {}};
                // A defined name stands for its range.
                if (const std::optional<Range> r = ws_.NameRange(name))
                    return {{}, *r};
                return {Value::Err("#NAME?"), {}};
            }
            if (!enter())
                return {};
            std::vector<Item> args;
            if (!eat(')')) {
                do {
                    skip();
                    if (pos_ < f_.size() && (f_[pos_] == ',' || f_[pos_] == ')')) {
                        args.push_back({{}, {}, true});
                        continue;
                    }
                    if (const std::optional<Range> r = wholeRangeArgument()) {
                        // A reference back to a cell waiting on this one is a loop even where the
                        // function does not look at it.
                        const CellKey k{&sheet(*r), r->r1, r->c1};
                        if (r->r1 == r->r2 && r->c1 == r->c2 && path_.count(k) && !loop_)
                            loop_ = k;
                        args.push_back({{}, r});
                    }
                    else
                        args.push_back({expr(), {}});
                } while (eat(','));
                if (!eat(')'))
                    fail("#NAME?");
            }
            --depth_;
            return {call(name, args), {}};
        }
        fail("#NAME?");
        pos_ = f_.size();
        return {};
    }

    Value call(const std::string& name, const std::vector<Item>& args)
    {
        const SheetFunction* fn = FindFunction(name);
        if (!fn)
            return Value::Err("#NAME?");
        const int n = static_cast<int>(args.size());
        if (n < fn->minArgs || (fn->maxArgs >= 0 && n > fn->maxArgs))
            return Value::Err("#VALUE!");
        FunctionArgs a(*this, args);
        Value v = fn->eval(a);
        if (v.kind == Value::Number && !std::isfinite(v.number))
            return Value::Err("#NUM!");
        return v;
    }

    const Worksheet& ws_;
    std::string_view f_;
    const std::set<CellKey>& path_;
    std::vector<CellKey>& missing_;
    std::optional<CellKey>& loop_;
    size_t pos_ = 0;
    int depth_ = 0;
    std::string err_;
};

Value FunctionArgs::cell(int row, int col) { return ev_.cell(nullptr, row, col); }
Value FunctionArgs::cell(const Range& r, int row, int col) { return ev_.cell(r.sheet, row, col); }
bool FunctionArgs::blank(int row, int col) const { return ev_.blank(nullptr, row, col); }
bool FunctionArgs::blank(const Range& r, int row, int col) const { return ev_.blank(r.sheet, row, col); }

template <class F>
bool FunctionArgs::eachCell(const Range& r, F f)
{
    return ev_.sheet(r).ForEachCell(r, [&](int row, int col) { return f(row, col, cell(r, row, col)); });
}

Value FunctionArgs::value(size_t i)
{
    if (omitted(i))
        return {};
    const Item& it = items_[i];
    if (!it.range)
        return it.v;
    const Range& r = *it.range;
    if (r.r1 == r.r2 && r.c1 == r.c2)
        return cell(r, r.r1, r.c1);
    return Value::Err("#VALUE!");
}

Value FunctionArgs::numbers(std::vector<double>& out, bool lenient)
{
    for (const Item& it : items_) {
        if (it.omitted) {
            out.push_back(0);
            continue;
        }
        if (it.range) {
            Value error;
            eachCell(*it.range, [&](int, int, const Value& v) {
                if (v.kind == Value::Number)
                    out.push_back(v.number);
                else if (v.kind == Value::Error && !lenient) {
                    error = v;
                    return false;
                }
                return true;
            });
            if (error.kind == Value::Error)
                return error;
            continue;
        }
        if (it.v.kind == Value::Empty)
            continue;
        const Value v = AsNumber(it.v);
        if (v.kind == Value::Number)
            out.push_back(v.number);
        else if (!lenient)
            return v;
    }
    return {};
}

namespace {

// Calls f(sheet, range) for every reference a formula holds as written (a defined name for its
// range), whether or not its evaluation reaches it; a reference to no sheet is left out.
template <class F>
void EachReference(const Worksheet& ws, std::string_view formula, F f)
{
    bool inString = false;
    for (size_t i = 0; i < formula.size();) {
        const char ch = formula[i];
        if (ch == '"')
            inString = !inString;
        if (!inString) {
            if (const std::optional<AreaToken> t = AreaAt(formula, i)) {
                if (const Worksheet* s = t->hasSheet ? ws.SheetNamed(t->sheet) : &ws)
                    f(*s, t->range());
                i = t->end;
                continue;
            }
            if ((std::isalpha(static_cast<unsigned char>(ch)) || ch == '_') &&
                (i == 0 || !(IsWordChar(formula[i - 1]) || formula[i - 1] == '.'))) {
                size_t end = i;
                while (end < formula.size() && (IsWordChar(formula[end]) || formula[end] == '.'))
                    ++end;
                size_t q = end;
                while (q < formula.size() && formula[q] == ' ')
                    ++q;
                if (q >= formula.size() || formula[q] != '(')
                    if (const std::optional<Range> r = ws.NameRange(formula.substr(i, end - i)))
                        f(ws, *r);
                i = end;
                continue;
            }
        }
        ++i;
    }
}

} // namespace

Value Evaluator::Compute(const Worksheet& ws, int row, int col)
{
    const CellKey k{&ws, row, col};
    auto formulaOf = [](const CellKey& c) -> const std::string& { return c.ws->find(c.row, c.col)->text; };
    auto done = [](const CellKey& c) {
        return c.ws->cache_.count({c.row, c.col}) > 0 || c.ws->loops_.count({c.row, c.col}) > 0;
    };
    // Depth first over the formula cells still to compute: a cell whose formula names cells
    // without a value stays on the list under them and is computed again once they have one. The
    // cells entered and not yet computed are the path to the cell on top, each waiting on the
    // next, so a reference back to one of them closes a loop.
    for (;;) {
        std::vector<CellKey> work{k}, order;
        std::set<CellKey> path;
        std::vector<CellKey> missing;
        std::optional<CellKey> loop;
        while (!work.empty()) {
            const CellKey cur = work.back();
            if (done(cur)) {
                work.pop_back(); // listed twice and computed meanwhile
                continue;
            }
            if (path.insert(cur).second)
                order.push_back(cur);
            missing.clear();
            loop.reset();
            Value v = Evaluator(*cur.ws, formulaOf(cur), path, missing, loop).Run();
            if (loop)
                break;
            if (missing.empty()) {
                cur.ws->cache_[{cur.row, cur.col}] = std::move(v);
                path.erase(cur);
                order.pop_back();
                work.pop_back();
            } else {
                work.insert(work.end(), missing.rbegin(), missing.rend());
            }
        }
        if (!loop)
            break;
        // A loop: every formula cell that reaches this cell through the references of its formula
        // and is reached by it (whether or not an evaluation takes that way) is a cell of the loop
        // and shows 0, so the result is the same whichever cell is computed first. What was computed
        // from those cells is computed again.
        const CellKey top = order.back();
        std::set<CellKey> reached;
        std::map<CellKey, std::vector<CellKey>> uses;
        std::vector<CellKey> todo{top};
        while (!todo.empty()) {
            const CellKey c = todo.back();
            todo.pop_back();
            if (!reached.insert(c).second)
                continue;
            EachReference(*c.ws, formulaOf(c), [&](const Worksheet& s, const Range& r) {
                s.ForEachCell(r, [&](int rr, int cc) {
                    if (s.find(rr, cc)->kind == Worksheet::Cell::Formula) {
                        const CellKey n{&s, rr, cc};
                        uses[n].push_back(c);
                        todo.push_back(n);
                    }
                    return true;
                });
            });
        }
        std::set<CellKey> inLoop;
        todo = {top};
        while (!todo.empty()) {
            const CellKey c = todo.back();
            todo.pop_back();
            if (!inLoop.insert(c).second)
                continue;
            for (const CellKey& u : uses[c])
                if (reached.count(u))
                    todo.push_back(u);
        }
        // The path from the cell referred back to is a loop in any case.
        for (auto it = std::find(order.begin(), order.end(), *loop); it != order.end(); ++it)
            inLoop.insert(*it);
        for (const CellKey& c : inLoop)
            c.ws->loops_.insert({c.row, c.col});
        if (const Workbook* book = ws.Book())
            for (const Worksheet* s : book->Sheets())
                s->cache_.clear();
        else
            ws.cache_.clear();
    }
    if (ws.loops_.count({row, col}))
        return Value::Num(0);
    return ws.cache_.at({row, col});
}

Value Worksheet::evaluate(int row, int col) const
{
    const Cell* c = find(row, col);
    if (!c)
        return {};
    if (c->kind != Cell::Formula)
        return Evaluator::Plain(*c);
    if (loops_.count({row, col}))
        return Value::Num(0);
    if (auto it = cache_.find({row, col}); it != cache_.end())
        return it->second;
    return Evaluator::Compute(*this, row, col);
}

// ---------------------------------------------------------------------------------------------
// The functions of formulas

namespace {

// Sums and statistics over the numbers of all arguments.
template <class F>
Value OverNumbers(FunctionArgs& a, F f)
{
    std::vector<double> v;
    if (Value e = a.numbers(v); e.kind == Value::Error)
        return e;
    return f(v);
}

double Total(const std::vector<double>& v)
{
    double s = 0;
    for (double x : v)
        s += x;
    return s;
}

// The sum of squared deviations from the mean (two passes, for accuracy).
double SquaredDeviations(const std::vector<double>& v)
{
    const double mean = Total(v) / static_cast<double>(v.size());
    double s = 0;
    for (double x : v)
        s += (x - mean) * (x - mean);
    return s;
}

Value Sum(FunctionArgs& a)
{
    return OverNumbers(a, [](const std::vector<double>& v) { return Value::Num(Total(v)); });
}
Value Average(FunctionArgs& a)
{
    return OverNumbers(a, [](const std::vector<double>& v) {
        return v.empty() ? Value::Err("#DIV/0!") : Value::Num(Total(v) / static_cast<double>(v.size()));
    });
}
Value Min(FunctionArgs& a)
{
    return OverNumbers(a, [](const std::vector<double>& v) {
        return Value::Num(v.empty() ? 0 : *std::min_element(v.begin(), v.end()));
    });
}
Value Max(FunctionArgs& a)
{
    return OverNumbers(a, [](const std::vector<double>& v) {
        return Value::Num(v.empty() ? 0 : *std::max_element(v.begin(), v.end()));
    });
}
Value Median(FunctionArgs& a)
{
    return OverNumbers(a, [](std::vector<double> v) {
        if (v.empty())
            return Value::Err("#NUM!");
        std::sort(v.begin(), v.end());
        const size_t n = v.size();
        return Value::Num(n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2);
    });
}
// The variance of a sample (n - 1 in the divisor) or of a whole population (n).
Value Variance(FunctionArgs& a, bool sample, bool root)
{
    return OverNumbers(a, [&](const std::vector<double>& v) {
        const size_t least = sample ? 2 : 1;
        if (v.size() < least)
            return Value::Err("#DIV/0!");
        const double var = SquaredDeviations(v) / static_cast<double>(v.size() - (sample ? 1 : 0));
        return Value::Num(root ? std::sqrt(var) : var);
    });
}
Value Var(FunctionArgs& a) { return Variance(a, true, false); }
Value VarP(FunctionArgs& a) { return Variance(a, false, false); }
Value StDev(FunctionArgs& a) { return Variance(a, true, true); }
Value StDevP(FunctionArgs& a) { return Variance(a, false, true); }

Value Count(FunctionArgs& a)
{
    std::vector<double> v;
    a.numbers(v, true);
    return Value::Num(static_cast<double>(v.size()));
}
Value CountA(FunctionArgs& a)
{
    double n = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        const std::optional<Range>& r = a.range(i);
        if (!r) {
            ++n;
            continue;
        }
        for (int row = r->r1; row <= r->r2; ++row)
            for (int col = r->c1; col <= r->c2; ++col)
                n += a.blank(row, col) ? 0 : 1;
    }
    return Value::Num(n);
}
// Empty cells and cells that show an empty text.
Value CountBlank(FunctionArgs& a)
{
    const std::optional<Range>& r = a.range(0);
    if (!r)
        return Value::Err("#VALUE!");
    double n = 0;
    for (int row = r->r1; row <= r->r2; ++row)
        for (int col = r->c1; col <= r->c2; ++col) {
            const Value v = a.cell(row, col);
            n += v.kind == Value::Empty || (v.kind == Value::Text && v.text.empty()) ? 1 : 0;
        }
    return Value::Num(n);
}

// One function of one number.
template <class F>
Value OfNumber(FunctionArgs& a, size_t i, F f)
{
    const Value x = a.number(i);
    return x.kind == Value::Error ? x : f(x.number);
}
// One function of two numbers.
template <class F>
Value OfNumbers(FunctionArgs& a, F f)
{
    return Arithmetic(a.value(0), a.value(1), f);
}

Value Abs(FunctionArgs& a) { return OfNumber(a, 0, [](double x) { return Value::Num(std::fabs(x)); }); }
Value Sqrt(FunctionArgs& a)
{
    return OfNumber(a, 0, [](double x) { return x < 0 ? Value::Err("#NUM!") : Value::Num(std::sqrt(x)); });
}
Value Int(FunctionArgs& a) { return OfNumber(a, 0, [](double x) { return Value::Num(std::floor(x)); }); }
Value Exp(FunctionArgs& a) { return OfNumber(a, 0, [](double x) { return Checked(std::exp(x)); }); }
Value Ln(FunctionArgs& a)
{
    return OfNumber(a, 0, [](double x) { return x <= 0 ? Value::Err("#NUM!") : Value::Num(std::log(x)); });
}
Value Log10(FunctionArgs& a)
{
    return OfNumber(a, 0, [](double x) { return x <= 0 ? Value::Err("#NUM!") : Value::Num(std::log10(x)); });
}
Value Pi(FunctionArgs&) { return Value::Num(std::numbers::pi); }
// The remainder takes the sign of the divisor: MOD(-10,3) is 2.
Value Mod(FunctionArgs& a)
{
    return OfNumbers(a, [](double n, double d) {
        return d == 0 ? Value::Err("#DIV/0!") : Checked(n - d * std::floor(n / d));
    });
}
Value PowerOf(FunctionArgs& a) { return OfNumbers(a, Power); }
Value Round(FunctionArgs& a)
{
    return OfNumbers(a, [](double x, double d) { return Value::Num(RoundDigits(x, d, 0)); });
}
Value RoundUp(FunctionArgs& a)
{
    return OfNumbers(a, [](double x, double d) { return Value::Num(RoundDigits(x, d, 1)); });
}
Value RoundDown(FunctionArgs& a)
{
    return OfNumbers(a, [](double x, double d) { return Value::Num(RoundDigits(x, d, -1)); });
}

// Logical functions

Value If(FunctionArgs& a)
{
    const Value test = a.logical(0);
    if (test.kind == Value::Error)
        return test;
    const size_t branch = test.number != 0 ? 1 : 2;
    if (branch >= a.size())
        return Value::Bool(false);
    // A branch left out ("IF(A1,,1)") gives 0.
    return a.omitted(branch) ? Value::Num(0) : a.value(branch);
}

// AND and OR: a range gives its logical values and numbers (texts and empty cells left out); a
// value in the formula must be one of those or a text TRUE or FALSE.
Value Logic(FunctionArgs& a, bool all)
{
    bool any = false, result = all;
    auto take = [&](bool b) {
        any = true;
        result = all ? result && b : result || b;
    };
    for (size_t i = 0; i < a.size(); ++i) {
        if (const std::optional<Range>& r = a.range(i)) {
            for (int row = r->r1; row <= r->r2; ++row)
                for (int col = r->c1; col <= r->c2; ++col) {
                    const Value v = a.cell(row, col);
                    if (v.kind == Value::Error)
                        return v;
                    if (v.kind == Value::Number || v.kind == Value::Logical)
                        take(v.number != 0);
                }
            continue;
        }
        if (a.omitted(i)) {
            take(false);
            continue;
        }
        if (a.item(i).v.kind == Value::Empty)
            continue;
        const Value v = a.logical(i);
        if (v.kind == Value::Error)
            return v;
        take(v.number != 0);
    }
    return any ? Value::Bool(result) : Value::Err("#VALUE!");
}
Value And(FunctionArgs& a) { return Logic(a, true); }
Value Or(FunctionArgs& a) { return Logic(a, false); }
Value Not(FunctionArgs& a)
{
    const Value v = a.logical(0);
    return v.kind == Value::Error ? v : Value::Bool(v.number == 0);
}
Value IfError(FunctionArgs& a)
{
    const Value v = a.value(0);
    if (v.kind != Value::Error)
        return v;
    return a.omitted(1) ? Value::Num(0) : a.value(1);
}
Value IsNumber(FunctionArgs& a) { return Value::Bool(a.value(0).kind == Value::Number); }
Value IsText(FunctionArgs& a) { return Value::Bool(a.value(0).kind == Value::Text); }
// Only a cell that holds nothing is blank; a formula giving "" is not.
Value IsBlank(FunctionArgs& a)
{
    const std::optional<Range>& r = a.range(0);
    return Value::Bool(r && r->r1 == r->r2 && r->c1 == r->c2 && a.blank(r->r1, r->c1));
}

// Conditional counts and sums

// A condition of COUNTIF, SUMIF and AVERAGEIF: a value the cells are compared with, or a text
// such as ">0", "<>win", "=", "w*" (an operator, then a number, a logical value, an error value or
// a text with wildcards).
struct Criterion {
    CompareOp op = kEq;
    Value v;            // Number, Text, Logical or Error
    bool bare = false;  // "" without an operator: empty cells and empty texts
};

Criterion ReadCriterion(const Value& c)
{
    Criterion k;
    if (c.kind != Value::Text) {
        k.v = c.kind == Value::Empty ? Value::Str({}) : c;
        k.bare = c.kind == Value::Empty;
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
    } else if (const std::optional<double> n = EntryNumber(rest)) {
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
            const std::optional<double> n = EntryNumber(cell.text);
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
        equal = cell.kind == Value::Error && cell.text == k.v.text;
        break;
    case Value::Empty:
        break;
    }
    if (k.op == kEq)
        return equal;
    return k.op == kNe && !equal;
}

// The cells of `range` that meet the criterion of argument 1, and for each (when `values`) the
// cell of argument 2's range at the same place (the range itself without one).
template <class F>
Value EachMatch(FunctionArgs& a, bool values, F f)
{
    const std::optional<Range>& r = a.range(0);
    if (!r)
        return Value::Err("#VALUE!");
    const Value c = a.value(1);
    if (c.kind == Value::Error)
        return c;
    const Criterion k = ReadCriterion(c);
    // The range summed has the shape of the range tested, from its own top-left cell.
    int dr = 0, dc = 0;
    if (a.size() > 2 && !a.omitted(2)) {
        const std::optional<Range>& s = a.range(2);
        if (!s)
            return Value::Err("#VALUE!");
        dr = s->r1 - r->r1;
        dc = s->c1 - r->c1;
    }
    for (int row = r->r1; row <= r->r2; ++row)
        for (int col = r->c1; col <= r->c2; ++col) {
            if (!Meets(k, a.cell(row, col)))
                continue;
            if (!values) {
                f(Value{});
                continue;
            }
            const int sr = row + dr, sc = col + dc;
            const Value v = sr <= kMaxRows && sc <= kMaxCols ? a.cell(sr, sc) : Value{};
            if (v.kind == Value::Error)
                return v;
            f(v);
        }
    return {};
}

Value CountIf(FunctionArgs& a)
{
    double n = 0;
    const Value e = EachMatch(a, false, [&](const Value&) { ++n; });
    return e.kind == Value::Error ? e : Value::Num(n);
}
Value SumIf(FunctionArgs& a)
{
    double s = 0;
    const Value e = EachMatch(a, true, [&](const Value& v) {
        if (v.kind == Value::Number)
            s += v.number;
    });
    return e.kind == Value::Error ? e : Value::Num(s);
}
Value AverageIf(FunctionArgs& a)
{
    double s = 0, n = 0;
    const Value e = EachMatch(a, true, [&](const Value& v) {
        if (v.kind == Value::Number) {
            s += v.number;
            ++n;
        }
    });
    if (e.kind == Value::Error)
        return e;
    return n == 0 ? Value::Err("#DIV/0!") : Value::Num(s / n);
}

// The sum of the products of the ranges' cells at the same places; the ranges must have one
// shape, and a cell that holds no number counts as 0.
Value SumProduct(FunctionArgs& a)
{
    const int rows = a.range(0) ? a.range(0)->r2 - a.range(0)->r1 + 1 : 1;
    const int cols = a.range(0) ? a.range(0)->c2 - a.range(0)->c1 + 1 : 1;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a.omitted(i))
            return Value::Err("#VALUE!");
        const std::optional<Range>& r = a.range(i);
        if ((r ? r->r2 - r->r1 + 1 : 1) != rows || (r ? r->c2 - r->c1 + 1 : 1) != cols)
            return Value::Err("#VALUE!");
    }
    double sum = 0;
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < cols; ++j) {
            double product = 1;
            for (size_t k = 0; k < a.size(); ++k) {
                const std::optional<Range>& r = a.range(k);
                const Value v = r ? a.cell(r->r1 + i, r->c1 + j) : a.item(k).v;
                if (v.kind == Value::Error)
                    return v;
                product *= v.kind == Value::Number ? v.number : 0;
            }
            sum += product;
        }
    return Value::Num(sum);
}

// Lookups

// The place (from 0) of `v` among `cells`, or -1: `type` 0 the first equal one (a text with
// wildcards); 1 the last of an ascending run that is not above `v`; -1 the last of a descending
// run that is not below it. Cells of another kind than `v` are passed over.
long Lookup(const Value& v, const std::vector<Value>& cells, int type)
{
    long found = -1;
    for (size_t i = 0; i < cells.size(); ++i) {
        const Value& c = cells[i];
        if (c.kind != v.kind)
            continue;
        if (type == 0) {
            const bool equal = v.kind == Value::Text ? WildcardMatch(v.text, c.text) : CompareValues(c, v) == 0;
            if (equal)
                return static_cast<long>(i);
            continue;
        }
        const int cmp = CompareValues(c, v);
        if ((type > 0 && cmp > 0) || (type < 0 && cmp < 0))
            break;
        found = static_cast<long>(i);
    }
    return found;
}

// The values of row (or column) `at` of `r`, from its first cell on.
std::vector<Value> Line(FunctionArgs& a, const Range& r, bool row, int at)
{
    std::vector<Value> out;
    if (row)
        for (int c = r.c1; c <= r.c2; ++c)
            out.push_back(a.cell(at, c));
    else
        for (int rr = r.r1; rr <= r.r2; ++rr)
            out.push_back(a.cell(rr, at));
    return out;
}

Value Match(FunctionArgs& a)
{
    const Value v = a.value(0);
    if (v.kind == Value::Error)
        return v;
    const std::optional<Range>& r = a.range(1);
    if (!r)
        return Value::Err("#N/A");
    int type = 1;
    if (a.size() > 2) {
        const Value t = a.number(2);
        if (t.kind == Value::Error)
            return t;
        type = t.number > 0 ? 1 : t.number < 0 ? -1 : 0;
    }
    if ((r->r1 != r->r2 && r->c1 != r->c2) || v.kind == Value::Empty)
        return Value::Err("#N/A");
    const bool row = r->r1 == r->r2;
    const long at = Lookup(v, Line(a, *r, row, row ? r->r1 : r->c1), type);
    return at < 0 ? Value::Err("#N/A") : Value::Num(static_cast<double>(at + 1));
}

// VLOOKUP (down the first column) and HLOOKUP (along the first row).
Value TableLookup(FunctionArgs& a, bool vertical)
{
    const Value v = a.value(0);
    if (v.kind == Value::Error)
        return v;
    const std::optional<Range>& r = a.range(1);
    if (!r)
        return Value::Err("#VALUE!");
    const Value n = a.number(2);
    if (n.kind == Value::Error)
        return n;
    bool approximate = true;
    if (a.size() > 3) {
        const Value t = a.logical(3);
        if (t.kind == Value::Error)
            return t;
        approximate = t.number != 0;
    }
    const int index = static_cast<int>(std::trunc(n.number));
    if (index < 1)
        return Value::Err("#VALUE!");
    if (index > (vertical ? r->c2 - r->c1 + 1 : r->r2 - r->r1 + 1))
        return Value::Err("#REF!");
    if (v.kind == Value::Empty)
        return Value::Err("#N/A");
    const long at = Lookup(v, Line(a, *r, !vertical, vertical ? r->c1 : r->r1), approximate ? 1 : 0);
    if (at < 0)
        return Value::Err("#N/A");
    const int k = static_cast<int>(at);
    return vertical ? a.cell(r->r1 + k, r->c1 + index - 1) : a.cell(r->r1 + index - 1, r->c1 + k);
}
Value VLookup(FunctionArgs& a) { return TableLookup(a, true); }
Value HLookup(FunctionArgs& a) { return TableLookup(a, false); }

// The cell at a row and column of a range, counted from 1; a range of one row or one column
// takes the place along it alone.
Value Index(FunctionArgs& a)
{
    const std::optional<Range>& rr = a.range(0);
    if (!rr && a.item(0).omitted)
        return Value::Err("#VALUE!");
    const int rows = rr ? rr->r2 - rr->r1 + 1 : 1, cols = rr ? rr->c2 - rr->c1 + 1 : 1;
    const Value x = a.number(1);
    if (x.kind == Value::Error)
        return x;
    double row = std::trunc(x.number), col = 0;
    if (a.size() > 2) {
        const Value y = a.number(2);
        if (y.kind == Value::Error)
            return y;
        col = std::trunc(y.number);
    } else if (rows == 1) {
        col = row;
        row = 0;
    }
    if (row < 0 || col < 0)
        return Value::Err("#VALUE!");
    if (row > rows || col > cols)
        return Value::Err("#REF!");
    // 0 stands for the whole row or column, which only a range one cell deep along it gives.
    if ((row == 0 && rows > 1) || (col == 0 && cols > 1))
        return Value::Err("#VALUE!");
    const int i = row == 0 ? 0 : static_cast<int>(row) - 1, j = col == 0 ? 0 : static_cast<int>(col) - 1;
    return rr ? a.cell(rr->r1 + i, rr->c1 + j) : a.value(0);
}

// Text functions

Value Concatenate(FunctionArgs& a)
{
    std::string out;
    for (size_t i = 0; i < a.size(); ++i) {
        const Value t = a.text(i);
        if (t.kind == Value::Error)
            return t;
        out += t.text;
    }
    return Value::Str(std::move(out));
}
// A count of characters: argument i, truncated; `fallback` when the call has no argument i.
std::optional<Value> CountArg(FunctionArgs& a, size_t i, double fallback, double& n)
{
    n = fallback;
    if (i >= a.size())
        return std::nullopt;
    const Value v = a.number(i);
    if (v.kind == Value::Error)
        return v;
    if (v.number < 0)
        return Value::Err("#VALUE!");
    n = std::trunc(v.number);
    return std::nullopt;
}
size_t Clip(double n) { return n >= 1e9 ? size_t{1000000000} : static_cast<size_t>(n); }
Value Left(FunctionArgs& a)
{
    const Value t = a.text(0);
    if (t.kind == Value::Error)
        return t;
    double n = 0;
    if (std::optional<Value> e = CountArg(a, 1, 1, n))
        return *e;
    return Value::Str(Chars(t.text, 0, Clip(n)));
}
Value Right(FunctionArgs& a)
{
    const Value t = a.text(0);
    if (t.kind == Value::Error)
        return t;
    double n = 0;
    if (std::optional<Value> e = CountArg(a, 1, 1, n))
        return *e;
    const size_t len = CharCount(t.text), take = std::min(len, Clip(n));
    return Value::Str(Chars(t.text, len - take, take));
}
Value Mid(FunctionArgs& a)
{
    const Value t = a.text(0);
    if (t.kind == Value::Error)
        return t;
    const Value s = a.number(1);
    if (s.kind == Value::Error)
        return s;
    const double start = std::trunc(s.number);
    if (start < 1)
        return Value::Err("#VALUE!");
    double n = 0;
    if (std::optional<Value> e = CountArg(a, 2, 0, n))
        return *e;
    return Value::Str(Chars(t.text, Clip(start - 1), Clip(n)));
}
Value Len(FunctionArgs& a)
{
    const Value t = a.text(0);
    return t.kind == Value::Error ? t : Value::Num(static_cast<double>(CharCount(t.text)));
}
// Blanks at either end dropped, and each run of blanks inside down to one.
Value TrimText(FunctionArgs& a)
{
    const Value t = a.text(0);
    if (t.kind == Value::Error)
        return t;
    std::string out;
    bool gap = false;
    for (char ch : t.text) {
        if (ch == ' ') {
            gap = !out.empty();
            continue;
        }
        if (gap)
            out += ' ';
        gap = false;
        out += ch;
    }
    return Value::Str(std::move(out));
}
Value UpperText(FunctionArgs& a)
{
    const Value t = a.text(0);
    return t.kind == Value::Error ? t : Value::Str(QString::fromStdString(t.text).toUpper().toStdString());
}
Value LowerText(FunctionArgs& a)
{
    const Value t = a.text(0);
    return t.kind == Value::Error ? t : Value::Str(QString::fromStdString(t.text).toLower().toStdString());
}
// A text read as a typed number is read ("1,250", "$4", "15%"); a logical value is no number.
Value ValueOf(FunctionArgs& a)
{
    const Value v = a.value(0);
    if (v.kind == Value::Logical)
        return Value::Err("#VALUE!");
    return AsNumber(v);
}

} // namespace

const std::vector<SheetFunction>& SheetFunctions()
{
    constexpr int kMany = -1; // no upper limit
    // clang-format off
    static const std::vector<SheetFunction> table = {
        {"ABS", 1, 1, Abs, "number", "The number without its sign.", "ABS(-2.5)", "2.5"},
        {"AND", 1, kMany, And, "logical1, logical2, ...", "TRUE when every argument is TRUE (a number is TRUE unless it is 0); texts and empty cells of a range are left out.", "AND(B2>0,C2>=100)", "TRUE"},
        {"AVERAGE", 1, kMany, Average, "number1, number2, ...", "The mean of the numbers; texts and empty cells of a range are left out; #DIV/0! when there are none.", "AVERAGE(B2:B5)", "9.5"},
        {"AVERAGEIF", 2, 3, AverageIf, "range, criteria, average_range", "The mean of the numbers of average_range (or of range) in the places where range meets the criteria (as in COUNTIF); #DIV/0! when none does.", "AVERAGEIF(B2:B5,\">0\")", "16.25"},
        {"CONCATENATE", 1, kMany, Concatenate, "text1, text2, ...", "The texts joined into one; numbers join as they are shown in general form.", "CONCATENATE(A2,\" won \",B2)", "Mon won 12.5"},
        {"COUNT", 1, kMany, Count, "value1, value2, ...", "How many numbers there are; texts, logical values, errors and empty cells of a range are not counted.", "COUNT(B2:B5)", "3"},
        {"COUNTA", 1, kMany, CountA, "value1, value2, ...", "How many of the values are not empty.", "COUNTA(B2:B5)", "4"},
        {"COUNTBLANK", 1, 1, CountBlank, "range", "How many cells of the range are empty or show an empty text.", "COUNTBLANK(C2:C5)", "1"},
        {"COUNTIF", 2, 2, CountIf, "range, criteria", "How many cells of the range meet the criteria: a value, or a text such as \">0\", \"<>win\", \"=\" (empty) or \"w*\" (* any characters, ? any one).", "COUNTIF(B2:B5,\">0\")", "2"},
        {"EXP", 1, 1, Exp, "number", "e raised to the power of the number.", "EXP(1)", "2.71828182845905"},
        {"HLOOKUP", 3, 4, HLookup, "value, table, row_index, approximate", "Finds the value in the first row of the table and gives the cell in that column and the row_index-th row; with approximate FALSE only an equal value, else the last value not above it in a row sorted ascending; #N/A when there is none.", "HLOOKUP(\"Hands\",A1:C5,3,FALSE)", "80"},
        {"IF", 2, 3, If, "logical_test, value_if_true, value_if_false", "value_if_true when the test is TRUE (a number that is not 0), else value_if_false (FALSE when it is left out).", "IF(B3>0,\"win\",\"loss\")", "loss"},
        {"IFERROR", 2, 2, IfError, "value, value_if_error", "The value, or value_if_error when the value is an error such as #DIV/0! or #N/A.", "IFERROR(B2/C4,\"no hands\")", "no hands"},
        {"INDEX", 2, 3, Index, "range, row, column", "The cell of the range at that row and column, counted from 1; a range of one row or one column needs only the place along it.", "INDEX(A2:C5,4,1)", "Thu"},
        {"INT", 1, 1, Int, "number", "The number rounded down to a whole number.", "INT(-2.5)", "-3"},
        {"ISBLANK", 1, 1, IsBlank, "value", "TRUE when the value is a cell that holds nothing.", "ISBLANK(C4)", "TRUE"},
        {"ISNUMBER", 1, 1, IsNumber, "value", "TRUE when the value is a number.", "ISNUMBER(B4)", "FALSE"},
        {"ISTEXT", 1, 1, IsText, "value", "TRUE when the value is a text.", "ISTEXT(A2)", "TRUE"},
        {"LEFT", 1, 2, Left, "text, count", "The first count characters of the text (1 when count is left out).", "LEFT(\"Blackjack\",5)", "Black"},
        {"LEN", 1, 1, Len, "text", "The number of characters of the text.", "LEN(\"double down\")", "11"},
        {"LN", 1, 1, Ln, "number", "The natural logarithm of the number; #NUM! unless it is above 0.", "LN(1)", "0"},
        {"LOG10", 1, 1, Log10, "number", "The logarithm to base 10 of the number; #NUM! unless it is above 0.", "LOG10(1000)", "3"},
        {"LOWER", 1, 1, LowerText, "text", "The text in small letters.", "LOWER(\"Hit\")", "hit"},
        {"MATCH", 2, 3, Match, "value, range, match_type", "The place of the value in a range of one row or column: match_type 0 the first equal value (texts may hold * and ?), 1 or left out the last value not above it in ascending order, -1 the last value not below it in descending order; #N/A when there is none.", "MATCH(20,B2:B5,0)", "4"},
        {"MAX", 1, kMany, Max, "number1, number2, ...", "The largest of the numbers (0 when there are none).", "MAX(3,9,-1)", "9"},
        {"MEDIAN", 1, kMany, Median, "number1, number2, ...", "The middle of the numbers in order (the mean of the two middle ones for an even count); #NUM! when there are none.", "MEDIAN(1,2,3,10)", "2.5"},
        {"MID", 3, 3, Mid, "text, start, count", "count characters of the text from character start (counted from 1).", "MID(\"double down\",8,4)", "down"},
        {"MIN", 1, kMany, Min, "number1, number2, ...", "The smallest of the numbers (0 when there are none).", "MIN(3,9,-1)", "-1"},
        {"MOD", 2, 2, Mod, "number, divisor", "The remainder of number divided by divisor, with the sign of the divisor; #DIV/0! for divisor 0.", "MOD(-10,3)", "2"},
        {"NOT", 1, 1, Not, "logical", "TRUE for FALSE and FALSE for TRUE.", "NOT(B3>0)", "TRUE"},
        {"OR", 1, kMany, Or, "logical1, logical2, ...", "TRUE when any argument is TRUE (a number is TRUE unless it is 0); texts and empty cells of a range are left out.", "OR(B2<0,B3<0)", "TRUE"},
        {"PI", 0, 0, Pi, "", "The number pi, 3.14159265358979.", "PI()", "3.14159265358979"},
        {"POWER", 2, 2, PowerOf, "number, power", "The number raised to the power, as number^power.", "POWER(2,10)", "1024"},
        {"RIGHT", 1, 2, Right, "text, count", "The last count characters of the text (1 when count is left out).", "RIGHT(\"Blackjack\",4)", "jack"},
        {"ROUND", 2, 2, Round, "number, digits", "The number rounded to that many decimal places (to tens, hundreds... when digits is negative), halves away from zero.", "ROUND(2.567,2)", "2.57"},
        {"ROUNDDOWN", 2, 2, RoundDown, "number, digits", "The number rounded towards zero to that many decimal places.", "ROUNDDOWN(2.567,1)", "2.5"},
        {"ROUNDUP", 2, 2, RoundUp, "number, digits", "The number rounded away from zero to that many decimal places.", "ROUNDUP(2.512,1)", "2.6"},
        {"SQRT", 1, 1, Sqrt, "number", "The square root of the number; #NUM! for a negative number.", "SQRT(16)", "4"},
        {"STDEV", 1, kMany, StDev, "number1, number2, ...", "The standard deviation of the numbers as a sample (n - 1 in the divisor); #DIV/0! for fewer than two.", "STDEV(2,4,6)", "2"},
        {"STDEVP", 1, kMany, StDevP, "number1, number2, ...", "The standard deviation of the numbers as a whole population (n in the divisor).", "STDEVP(2,4,4,4,5,5,7,9)", "2"},
        {"SUM", 1, kMany, Sum, "number1, number2, ...", "The total of the numbers; texts and empty cells of a range are left out.", "SUM(1,2,3.5)", "6.5"},
        {"SUMIF", 2, 3, SumIf, "range, criteria, sum_range", "The total of the numbers of sum_range (or of range) in the places where range meets the criteria (as in COUNTIF).", "SUMIF(B2:B5,\">0\",C2:C5)", "220"},
        {"SUMPRODUCT", 1, kMany, SumProduct, "range1, range2, ...", "The sum of the products of the ranges' cells at the same places; the ranges must have one shape, and a cell without a number counts as 0.", "SUMPRODUCT(B2:B5,C2:C5)", "3330"},
        {"TRIM", 1, 1, TrimText, "text", "The text without blanks at either end and with single blanks between words.", "TRIM(\"  split   aces \")", "split aces"},
        {"UPPER", 1, 1, UpperText, "text", "The text in capital letters.", "UPPER(\"stand\")", "STAND"},
        {"VALUE", 1, 1, ValueOf, "text", "The number a text shows, read as a typed entry (\"1,250\", \"$4\", \"15%\"); #VALUE! when it shows none.", "VALUE(\"1,250\")", "1250"},
        {"VAR", 1, kMany, Var, "number1, number2, ...", "The variance of the numbers as a sample (n - 1 in the divisor); #DIV/0! for fewer than two.", "VAR(2,4,6)", "4"},
        {"VARP", 1, kMany, VarP, "number1, number2, ...", "The variance of the numbers as a whole population (n in the divisor).", "VARP(2,4,6)", "2.66666666666667"},
        {"VLOOKUP", 3, 4, VLookup, "value, table, column_index, approximate", "Finds the value in the first column of the table and gives the cell in that row and the column_index-th column; with approximate FALSE only an equal value, else the last value not above it in a column sorted ascending; #N/A when there is none.", "VLOOKUP(\"Tue\",A2:C5,3,FALSE)", "80"},
    };
    // clang-format on
    return table;
}

const std::vector<ExampleCell>& FunctionExampleCells()
{
    static const std::vector<ExampleCell> cells = {
        {"A1", "Day"}, {"B1", "Won"},  {"C1", "Hands"}, {"A2", "Mon"}, {"B2", "12.5"}, {"C2", "100"},
        {"A3", "Tue"}, {"B3", "-4"},   {"C3", "80"},    {"A4", "Wed"}, {"B4", "off"},  {"A5", "Thu"},
        {"B5", "20"},  {"C5", "120"},
    };
    return cells;
}

bool IsSheetFunction(std::string_view upperName) { return FindFunction(upperName) != nullptr; }

namespace {

const SheetFunction* FindFunction(std::string_view upperName)
{
    const std::vector<SheetFunction>& t = SheetFunctions();
    const auto it = std::lower_bound(t.begin(), t.end(), upperName,
                                     [](const SheetFunction& f, std::string_view n) { return f.name < n; });
    return it != t.end() && it->name == upperName ? &*it : nullptr;
}

} // namespace

} // namespace kel::sheet

#include "sheet/formula.h"

#include "sheet/functions.h"

#include <QString>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <numbers>
#include <set>
#include <span>
#include <string>
#include <utility>

#include "base/datafolder.h"
#include "base/format.h"

namespace kel::sheet {

namespace {

const SheetFunction* FindFunction(std::string_view upperName);

} // namespace

// Reads a reference at `pos` ("A1", "$A$1"); the character before must not be a letter, digit or
// "_" (so function names and numbers are not taken for references).
std::optional<RefToken> RefAt(std::string_view f, size_t pos)
{
    auto isWord = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
    if (pos > 0 && (isWord(f[pos - 1]) || f[pos - 1] == '$'))
        return std::nullopt;
    RefToken t;
    t.begin = pos;
    size_t i = pos;
    if (i < f.size() && f[i] == '$') {
        t.absCol = true;
        ++i;
    }
    size_t letters = i;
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
    size_t digits = i;
    while (i < f.size() && std::isdigit(static_cast<unsigned char>(f[i])))
        ++i;
    if (i == digits || i - digits > 5)
        return std::nullopt;
    if (i < f.size() && (isWord(f[i]) || f[i] == '('))
        return std::nullopt;
    const int row = std::stoi(std::string(f.substr(digits, i - digits)));
    if (row < 1 || row > kMaxRows || col < 1 || col > kMaxCols)
        return std::nullopt;
    t.row = row;
    t.col = col;
    t.end = i;
    return t;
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

class Evaluator {
public:
    using Key = std::pair<int, int>;
    using Item = FunctionArgs::Item;
    // `path`: the formula cells whose evaluation waits on this one (a reference to any of them
    // is circular); `missing` receives the formula cells named here that have no value yet.
    Evaluator(const Worksheet& ws, std::string_view f, const std::set<Key>& path, std::vector<Key>& missing)
        : ws_(ws), f_(f), path_(path), missing_(missing)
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
        return v;
    }

    Value cell(int row, int col)
    {
        const Worksheet::Cell* c = ws_.find(row, col);
        if (!c)
            return {};
        if (c->kind != Worksheet::Cell::Formula)
            return Plain(*c);
        const Key k{row, col};
        if (auto it = ws_.cache_.find(k); it != ws_.cache_.end())
            return it->second;
        // A formula that reaches itself again is circular, whatever it does with the value: the
        // whole formula is the error, which no IFERROR or untaken branch hides.
        if (path_.count(k)) {
            fail("#REF!");
            return Value::Err("#REF!");
        }
        missing_.push_back(k);
        return {};
    }
    bool blank(int row, int col) const
    {
        const Worksheet::Cell* c = ws_.find(row, col);
        return !c || c->kind == Worksheet::Cell::None;
    }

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
            if (a.kind == Value::Text && OverCellLimit(a.text))
                a = Value::Err("#VALUE!"); // longer than a cell holds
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
            v = it.range->r1 == it.range->r2 && it.range->c1 == it.range->c2 ? cell(it.range->r1, it.range->c1)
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
        if (const std::optional<RefToken> a = RefAt(f_, pos_)) {
            r = Range{a->row, a->col, a->row, a->col};
            pos_ = a->end;
            if (pos_ < f_.size() && f_[pos_] == ':') {
                const std::optional<RefToken> b = RefAt(f_, pos_ + 1);
                if (!b) {
                    pos_ = start;
                    return std::nullopt;
                }
                pos_ = b->end;
                r = Range{std::min(a->row, b->row), std::min(a->col, b->col), std::max(a->row, b->row),
                          std::max(a->col, b->col)};
            }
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
        if (auto ref = RefAt(f_, pos_)) {
            pos_ = ref->end;
            Range r{ref->row, ref->col, ref->row, ref->col};
            if (pos_ < f_.size() && f_[pos_] == ':') {
                const std::optional<RefToken> second = RefAt(f_, pos_ + 1);
                if (!second) {
                    fail("#REF!");
                    return {};
                }
                pos_ = second->end;
                r = Range{std::min(ref->row, second->row), std::min(ref->col, second->col),
                          std::max(ref->row, second->row), std::max(ref->col, second->col)};
                return {{}, r};
            }
            return {cell(ref->row, ref->col), {}};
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
                        if (r->r1 == r->r2 && r->c1 == r->c2 && path_.count({r->r1, r->c1}))
                            fail("#REF!");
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
    const std::set<Key>& path_;
    std::vector<Key>& missing_;
    size_t pos_ = 0;
    int depth_ = 0;
    std::string err_;
};

Value FunctionArgs::cell(int row, int col) { return ev_.cell(row, col); }
bool FunctionArgs::blank(int row, int col) const { return ev_.blank(row, col); }

Value FunctionArgs::value(size_t i)
{
    if (omitted(i))
        return {};
    const Item& it = items_[i];
    if (!it.range)
        return it.v;
    const Range& r = *it.range;
    if (r.r1 == r.r2 && r.c1 == r.c2)
        return cell(r.r1, r.c1);
    return Value::Err("#VALUE!");
}

Value FunctionArgs::numbers(std::vector<double>& out, bool lenient, size_t first, size_t last)
{
    for (size_t i = first; i < std::min(last, items_.size()); ++i) {
        const Item& it = items_[i];
        if (it.omitted) {
            out.push_back(0);
            continue;
        }
        if (it.range) {
            for (int r = it.range->r1; r <= it.range->r2; ++r)
                for (int c = it.range->c1; c <= it.range->c2; ++c) {
                    const Value v = cell(r, c);
                    if (v.kind == Value::Number)
                        out.push_back(v.number);
                    else if (v.kind == Value::Error && !lenient)
                        return v;
                }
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

Value Worksheet::evaluate(int row, int col) const
{
    const Cell* c = find(row, col);
    if (!c)
        return {};
    if (c->kind != Cell::Formula)
        return Evaluator::Plain(*c);
    const Key k{row, col};
    if (auto it = cache_.find(k); it != cache_.end())
        return it->second;
    // Depth first over the formula cells still to compute: a cell whose formula names cells
    // without a value stays on the list under them and is computed again once they have one. The
    // cells entered and not yet computed are the path to the cell on top, so a reference back
    // to one of them is circular.
    std::vector<Key> work{k};
    std::set<Key> path;
    std::vector<Key> missing;
    while (!work.empty()) {
        const Key cur = work.back();
        if (cache_.count(cur)) {
            work.pop_back(); // listed twice and computed meanwhile
            continue;
        }
        path.insert(cur);
        missing.clear();
        Value v = Evaluator(*this, find(cur.first, cur.second)->text, path, missing).Run();
        if (missing.empty()) {
            cache_[cur] = std::move(v);
            path.erase(cur);
            work.pop_back();
        } else {
            work.insert(work.end(), missing.rbegin(), missing.rend());
        }
    }
    return cache_.at(k);
}

const std::vector<SheetFunction>& SheetFunctions()
{
    // The families of functions, gathered into one list in order of names.
    static const std::vector<SheetFunction> table = [] {
        std::vector<SheetFunction> all;
        for (std::span<const SheetFunction> family : {MathFunctions(), TextFunctions(), LookupFunctions(), DateFunctions()})
            all.insert(all.end(), family.begin(), family.end());
        std::sort(all.begin(), all.end(),
                  [](const SheetFunction& a, const SheetFunction& b) { return std::strcmp(a.name, b.name) < 0; });
        return all;
    }();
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

#include "sheet/formula.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <set>
#include <string>
#include <utility>

#include "base/datafolder.h"
#include "base/format.h"

namespace kel::sheet {

namespace {

std::string Upper(std::string_view s) { return ToUpperAscii(s); }

std::string GeneralText(double v) { return Format(v, "General Number", FormatLocale::EnglishUS()); }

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

class Evaluator {
public:
    using Key = std::pair<int, int>;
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
        case Worksheet::Cell::Text:
            if (!c.text.empty() && c.text[0] == '#' &&
                (c.text == "#REF!" || c.text == "#DIV/0!" || c.text == "#VALUE!" || c.text == "#NAME?" ||
                 c.text == "#NUM!" || c.text == "#N/A"))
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
        return v;
    }

private:
    struct Item {
        Value v;
        std::optional<Range> range; // a range argument of a function
    };

    // The end of the word (a function or a defined name) that starts at `p`.
    size_t wordEnd(size_t p) const
    {
        while (p < f_.size() && (std::isalnum(static_cast<unsigned char>(f_[p])) || f_[p] == '.' || f_[p] == '_'))
            ++p;
        return p;
    }
    // Whether a defined name, not followed by "(", starts at `p`.
    bool nameAt(size_t p) const
    {
        if (p >= f_.size() || !(std::isalpha(static_cast<unsigned char>(f_[p])) || f_[p] == '_'))
            return false;
        const size_t end = wordEnd(p);
        size_t q = end;
        while (q < f_.size() && f_[q] == ' ')
            ++q;
        return (q >= f_.size() || f_[q] != '(') && ws_.NameRange(Upper(f_.substr(p, end - p))).has_value();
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
    double num(const Value& v)
    {
        switch (v.kind) {
        case Value::Number:
            return v.number;
        case Value::Empty:
            return 0;
        case Value::Error:
            fail(v.text.c_str());
            return 0;
        case Value::Text:
            if (auto n = EntryNumber(v.text))
                return *n;
            fail("#VALUE!");
            return 0;
        }
        return 0;
    }

    Value expr()
    {
        Value a = term();
        for (;;) {
            if (eat('+'))
                a = Value::Num(num(a) + num(term()));
            else if (eat('-'))
                a = Value::Num(num(a) - num(term()));
            else if (eat('&')) {
                Value b = term();
                a = Value::Str(text(a) + text(b));
            } else
                return a;
        }
    }
    std::string text(const Value& v)
    {
        if (v.kind == Value::Number)
            return GeneralText(v.number);
        if (v.kind == Value::Error)
            fail(v.text.c_str());
        return v.text;
    }
    Value term()
    {
        Value a = power();
        for (;;) {
            if (eat('*'))
                a = Value::Num(num(a) * num(power()));
            else if (eat('/')) {
                const double d = num(power());
                if (d == 0) {
                    fail("#DIV/0!");
                    a = Value::Num(0);
                } else
                    a = Value::Num(num(a) / d);
            } else
                return a;
        }
    }
    Value power()
    {
        Value a = unary();
        while (eat('^'))
            a = Value::Num(std::pow(num(a), num(unary())));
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
            if (*s == '-')
                v = Value::Num(-num(v));
        return v;
    }
    Value operand()
    {
        Item it = primary();
        if (it.range) {
            // A range where one value is wanted: only a single cell will do.
            if (it.range->r1 == it.range->r2 && it.range->c1 == it.range->c2)
                return cell(it.range->r1, it.range->c1);
            fail("#VALUE!");
            return Value::Num(0);
        }
        Value v = it.v;
        if (eat('%'))
            v = Value::Num(num(v) / 100);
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
        // A formula that reaches itself again is circular.
        if (path_.count(k))
            return Value::Err("#REF!");
        missing_.push_back(k);
        return {};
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
        if (f_.substr(pos_, 5) == "#REF!") {
            pos_ += 5;
            fail("#REF!");
            return {};
        }
        if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
            const size_t end = wordEnd(pos_);
            const std::string name = Upper(f_.substr(pos_, end - pos_));
            pos_ = end;
            if (!eat('(')) {
                // A defined name stands for its range.
                if (const std::optional<Range> r = ws_.NameRange(name))
                    return {{}, *r};
                fail("#NAME?");
                return {};
            }
            if (!enter())
                return {};
            std::vector<Item> args;
            if (!eat(')')) {
                do {
                    skip();
                    const size_t start = pos_;
                    if (auto ref = RefAt(f_, pos_); (ref && ref->end < f_.size() && f_[ref->end] == ':') || nameAt(pos_)) {
                        Item it = primary();
                        (void)start;
                        args.push_back(it);
                    } else {
                        args.push_back({expr(), {}});
                    }
                } while (eat(','));
                if (!eat(')'))
                    fail("#NAME?");
            }
            --depth_;
            return {function(name, args), {}};
        }
        fail("#NAME?");
        pos_ = f_.size();
        return {};
    }

    Value function(const std::string& name, const std::vector<Item>& args)
    {
        // The numbers of the arguments: a range gives its numeric cells (texts and empty cells
        // are skipped), a single value counts as a number.
        std::vector<double> values;
        auto collect = [&] {
            for (const Item& a : args) {
                if (a.range) {
                    for (int r = a.range->r1; r <= a.range->r2; ++r)
                        for (int c = a.range->c1; c <= a.range->c2; ++c) {
                            const Value v = cell(r, c);
                            if (v.kind == Value::Number)
                                values.push_back(v.number);
                            else if (v.kind == Value::Error)
                                fail(v.text.c_str());
                        }
                } else if (a.v.kind != Value::Empty) {
                    values.push_back(num(a.v));
                }
            }
        };
        auto one = [&]() -> double {
            if (args.size() != 1 || args[0].range) {
                fail("#VALUE!");
                return 0;
            }
            return num(args[0].v);
        };
        if (!IsSheetFunction(name)) {
            fail("#NAME?");
            return Value::Num(0);
        }
        if (name == "SUM" || name == "AVERAGE" || name == "MIN" || name == "MAX" || name == "COUNT") {
            collect();
            if (name == "COUNT")
                return Value::Num(static_cast<double>(values.size()));
            if (name == "SUM") {
                double s = 0;
                for (double v : values)
                    s += v;
                return Value::Num(s);
            }
            if (values.empty()) {
                if (name == "AVERAGE")
                    fail("#DIV/0!");
                return Value::Num(0);
            }
            if (name == "MIN")
                return Value::Num(*std::min_element(values.begin(), values.end()));
            if (name == "MAX")
                return Value::Num(*std::max_element(values.begin(), values.end()));
            double s = 0;
            for (double v : values)
                s += v;
            return Value::Num(s / static_cast<double>(values.size()));
        }
        if (name == "ABS")
            return Value::Num(std::fabs(one()));
        if (name == "SQRT") {
            const double v = one();
            if (v < 0)
                fail("#NUM!");
            return Value::Num(v < 0 ? 0 : std::sqrt(v));
        }
        if (name == "ROUND") {
            if (args.size() != 2 || args[0].range || args[1].range) {
                fail("#VALUE!");
                return Value::Num(0);
            }
            const double p = std::pow(10.0, std::trunc(num(args[1].v)));
            return Value::Num(std::round(num(args[0].v) * p) / p);
        }
        fail("#NAME?");
        return Value::Num(0);
    }

    const Worksheet& ws_;
    std::string_view f_;
    const std::set<Key>& path_;
    std::vector<Key>& missing_;
    size_t pos_ = 0;
    int depth_ = 0;
    std::string err_;
};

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

// ---------------------------------------------------------------------------------------------
// The functions of formulas

const std::vector<SheetFunction>& SheetFunctions()
{
    static const std::vector<SheetFunction> table = {
        {"ABS", "number", "The number without its sign.", "ABS(-2.5)", 2.5},
        {"AVERAGE", "number1, number2, ...", "The mean of the numbers; texts and empty cells of a range are left out.", "AVERAGE(1,2,6)", 3},
        {"COUNT", "value1, value2, ...", "How many numbers there are; texts and empty cells of a range are not counted.", "COUNT(4,5,6)", 3},
        {"MAX", "number1, number2, ...", "The largest of the numbers (0 when there are none).", "MAX(3,9,-1)", 9},
        {"MIN", "number1, number2, ...", "The smallest of the numbers (0 when there are none).", "MIN(3,9,-1)", -1},
        {"ROUND", "number, digits", "The number rounded to that many decimal places (to tens, hundreds... when digits is negative).", "ROUND(2.567,2)", 2.57},
        {"SQRT", "number", "The square root of the number; #NUM! for a negative number.", "SQRT(16)", 4},
        {"SUM", "number1, number2, ...", "The total of the numbers; texts and empty cells of a range are left out.", "SUM(1,2,3.5)", 6.5},
    };
    return table;
}

bool IsSheetFunction(std::string_view upperName)
{
    for (const SheetFunction& f : SheetFunctions())
        if (upperName == f.name)
            return true;
    return false;
}

} // namespace kel::sheet

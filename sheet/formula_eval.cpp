// Formula evaluation: a recursive descent over the formula's text. The descent goes no deeper than
// kMaxFormulaDepth parentheses and function calls; signs are read in a loop. A cell that the
// formula names is never evaluated from inside it: the evaluator takes the values already
// computed and lists the formula cells still to compute, which Worksheet::evaluate then computes
// first from its own work list, so a chain of any length costs no depth of the machine's stack.
//
// What is not a formula at all (a parenthesis never closed, a stray character, nesting beyond the
// limit) makes the whole formula #NAME?; every other error is a value that flows through the
// operators and functions and may be caught by IFERROR.
//
// Here too: the arguments as the functions read them (FunctionArgs), the table of the functions
// and the functions a formula calls that the table lacks.
#include "sheet/formula.h"

#include "sheet/functions.h"

#include <QString>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <limits>
#include <map>
#include <numbers>
#include <set>
#include <span>
#include <string>
#include <tuple>
#include <utility>

#include "base/datafolder.h"
#include "base/format.h"
#include "sheet/formula_internal.h"
#include "sheet/workbook.h"

namespace kel::sheet {

using namespace formula_detail;

namespace {

// Calls f(name) with the name, in upper case, of each function a formula calls (below).
template <class F> void ForEachCall(std::string_view formula, F f);

} // namespace

// A formula cell of one of the sheets of a workbook.
struct CellKey {
    const Worksheet* ws;
    int row, col;
    bool operator<(const CellKey& o) const { return std::tie(ws, row, col) < std::tie(o.ws, o.row, o.col); }
    bool operator==(const CellKey&) const = default;
};

// The first formula cell a formula met whose evaluation waits on its own (a loop), and whether it
// met that cell before any formula cell still to compute: only then does the formula read it
// whatever those cells come to hold (an address built from a cell not computed yet may name
// the formula's own cell, where the value it will hold names another).
struct LoopMet {
    std::optional<CellKey> cell;
    bool sure = false;
    int met = 0; // how often a cell waiting on the formula was met
    explicit operator bool() const { return cell.has_value(); }
};

class Evaluator {
private:
    // While an argument is evaluated element by element: the place at hand (from the top-left)
    // and the size of the largest range met so far.
    struct Element {
        bool on = false;
        int row = 0, col = 0;
        int rows = 1, cols = 1;
        // Of the row of places at hand: the first row of places after it where a range met runs
        // out, and whether a range met read a row its sheet holds cells in.
        int runsOut = kMaxRows + 1;
        bool held = false;
        // Whether the place at hand lies past the end of a range read there.
        bool pastEnd = false;
        // Whether anything read took the place at hand (a range's cell there, a line's number).
        bool placeTaken = false;
        bool operator==(const Element&) const = default;
    };
    Element element_;
    // The shape of one part of an argument worked out place by place, and whether the place at
    // hand lies past the end of a range it read.
    struct Shape {
        int rows = 1, cols = 1;
        bool past = false;
        void merge(const Shape& o)
        {
            rows = std::max(rows, o.rows);
            cols = std::max(cols, o.cols);
        }
    };
    // Starts the shape of a part anew; shapeNow gives it once read.
    void beginShape()
    {
        element_.rows = element_.cols = 1;
        element_.pastEnd = false;
    }
    Shape shapeNow() const { return element_.on ? Shape{element_.rows, element_.cols, element_.pastEnd} : Shape{}; }
    // Whether the place at hand lies past the end of a value of shape `s`.
    bool PastOf(const Shape& s)
    {
        element_.placeTaken = element_.placeTaken || s.rows > 1 || s.cols > 1;
        return (s.rows > 1 && element_.row >= s.rows) || (s.cols > 1 && element_.col >= s.cols);
    }

public:
    using Item = FunctionArgs::Item;
    // `f`: the formula of the cell (row, col) of `ws`. `path`: the formula cells whose evaluation
    // waits on this one (a reference to any of them is circular, and `loop` receives the first one
    // met); `missing` receives the formula cells named here that have no value yet, in the order
    // met.
    Evaluator(const Worksheet& ws, int row, int col, std::string_view f, const std::set<CellKey>& path,
              std::vector<CellKey>& missing, LoopMet& loop)
        : ws_(ws), row_(row), col_(col), f_(f), path_(path), missing_(missing), loop_(loop)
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
            return Value::Str(c.text);
        case Worksheet::Cell::Error:
            return Value::Err(c.text);
        default:
            return {};
        }
    }

    // The value of the formula cell (row, col) of `ws` (Worksheet::evaluate).
    static Value Compute(const Worksheet& ws, int row, int col);

    // `array`: the formula is an array formula, worked out at the place (placeRow, placeCol) of
    // the ranges it names (the place of its cell in the block of cells it fills), its functions
    // that total taking arrays (TotalsArrays).
    Value Run(bool array = false, int placeRow = 0, int placeCol = 0)
    {
        const DayCount days(ws_.Dates1904);
        array_ = array;
        if (array) {
            element_ = Element{true};
            element_.row = placeRow;
            element_.col = placeCol;
        }
        Item it = expr();
        Value v = array ? placeValue(it) : single(it);
        element_ = Element{};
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
        noteRead(sheet ? *sheet : ws_, row, col, row, col);
        return unnotedCell(sheet, row, col);
    }
    // The same where the read is noted otherwise.
    Value unnotedCell(const Worksheet* sheet, int row, int col)
    {
        const Worksheet& s = sheet ? *sheet : ws_;
        const Worksheet::Cell* c = s.find(row, col);
        if (!c)
            return {};
        Value scratch;
        const Value& v = held(s, row, col, *c, scratch);
        return &v == &scratch ? std::move(scratch) : v;
    }
    // The value of (row, col) of `s`, which holds `c`: its constant, or what its formula computed
    // (a cell of a circular reference shows 0); `scratch` holds it unless it is a computed one.
    // A formula cell not computed yet is empty and listed as missing.
    const Value& held(const Worksheet& s, int row, int col, const Worksheet::Cell& c, Value& scratch)
    {
        if (c.kind != Worksheet::Cell::Formula)
            return scratch = Plain(c);
        if (c.stamp == s.computed_) {
            if (c.loop)
                return scratch = Value::Num(0); // until the loop is broken
            fromFile_ = fromFile_ || c.fromFile;
            return c.value;
        }
        const CellKey key{&s, row, col};
        if (path_.count(key)) {
            metWaiting(key);
            return scratch = Value::Num(0);
        }
        missing_.push_back(key);
        return scratch = Value{};
    }
    // Calls f(row, col, value) for the cells of `r` that hold something, as FunctionArgs::eachCell.
    // `leaveOut`, when given, tells which cells other than numbers are passed over.
    template <class F> bool eachValue(const Range& r, F&& f, bool (*leaveOut)(const Worksheet::Cell&) = nullptr)
    {
        const Worksheet& s = sheet(r);
        noteRead(s, r.r1, r.c1, r.r2, r.c2);
        Value scratch;
        return s.eachIndexed(r, [&](const Worksheet::CellIndex::Entry& e) {
            if (e.isNumber) {
                // The common case, made in place.
                scratch.kind = Value::Number;
                scratch.number = e.number;
                scratch.text.clear();
                return f(e.row, e.col, std::as_const(scratch));
            }
            if (leaveOut && leaveOut(*e.cell))
                return true;
            return f(e.row, e.col, held(s, e.row, e.col, *e.cell, scratch));
        });
    }
    // Whether the cell holds a formula that calls SUBTOTAL.
    static bool callsSubtotal(const Worksheet::Cell& c)
    {
        bool found = false;
        if (c.kind == Worksheet::Cell::Formula)
            ForEachCall(c.text, [&](const std::string& name) { found = found || name == "SUBTOTAL"; });
        return found;
    }
    // Appends the numbers of the cells of `r` to `out`, row by row, as the sums take a range's
    // numbers; returns the first error met unless `lenient`, else an empty value.
    Value rangeNumbers(const Range& r, std::vector<double>& out, bool lenient)
    {
        const Worksheet& s = sheet(r);
        noteRead(s, r.r1, r.c1, r.r2, r.c2);
        Value scratch, error;
        // Gathered in runs: appended one by one, each number would wait on the vector's end
        // being stored for the one before.
        constexpr size_t kRun = 256;
        double run[kRun];
        size_t n = 0;
        auto take = [&](double x) {
            run[n++] = x;
            if (n == kRun) {
                out.insert(out.end(), run, run + n);
                n = 0;
            }
        };
        s.eachIndexed(r, [&](const Worksheet::CellIndex::Entry& e) {
            if (e.isNumber) {
                take(e.number);
                return true;
            }
            const Value& v = held(s, e.row, e.col, *e.cell, scratch);
            if (v.kind == Value::Number) {
                take(v.number);
            } else if (v.kind == Value::Error && !lenient) {
                error = v;
                return false;
            }
            return true;
        });
        out.insert(out.end(), run, run + n);
        return error;
    }
    bool blank(const Worksheet* sheet, int row, int col) const
    {
        noteRead(sheet ? *sheet : ws_, row, col, row, col);
        const Worksheet::Cell* c = (sheet ? *sheet : ws_).find(row, col);
        return !c || c->kind == Worksheet::Cell::None;
    }
    const Worksheet& sheet(const Range& r) const { return r.sheet ? *r.sheet : ws_; }

    // One value of what was read: a reference of one cell gives that cell's value, a larger
    // range one of its cells (single(Range)), a union #VALUE!.
    Value single(const Item& it)
    {
        if (!it.areas.empty())
            return Value::Err("#VALUE!");
        return it.range ? single(*it.range) : it.v;
    }
    // A range where one value is wanted: inside an argument evaluated element by element, the
    // cell at the place at hand; elsewhere the cell it shares with the formula's own row or column.
    Value single(const Range& r)
    {
        if (r.r1 == r.r2 && r.c1 == r.c2)
            return cell(r.sheet, r.r1, r.c1);
        return element_.on ? elementOf(r) : implicitIntersection(r);
    }

    // The formula's own cell, as a function of the place takes it (ROW(), COLUMN()).
    int row() const
    {
        ++names_->ownCell;
        return row_;
    }
    int col() const
    {
        ++names_->ownCell;
        return col_;
    }
    // The row or column of `r` at the place at hand (FunctionArgs::lineAt).
    Value lineAt(const Range& r, bool row)
    {
        if (!element_.on)
            return Value::Num(row ? r.r1 : r.c1);
        // ROW gives a column of row numbers and COLUMN a row of column numbers (ROW(A1:C3) is 1, 2
        // and 3 down one column): the range gives the argument its size along that line alone.
        const int n = row ? r.r2 - r.r1 + 1 : r.c2 - r.c1 + 1;
        const int at = row ? element_.row : element_.col;
        element_.placeTaken = element_.placeTaken || n > 1;
        if (n == 1)
            return Value::Num(row ? r.r1 : r.c1);
        (row ? element_.rows : element_.cols) = std::max(row ? element_.rows : element_.cols, n);
        if (at >= n) {
            element_.pastEnd = true;
            return Value::Err("#N/A");
        }
        // Each row of places has a row number of its own: no row stands for the ones after it,
        // as rows reading only empty cells do.
        if (row)
            element_.held = true;
        return Value::Num((row ? r.r1 : r.c1) + at);
    }
    // The cells a reference written as a text names (FunctionArgs::reference).
    std::optional<Range> reference(std::string_view text, bool a1) const
    {
        // Blanks around the text make it name nothing, as in other programs.
        if (text.empty())
            return std::nullopt;
        if (!a1)
            return r1c1Reference(text);
        if (const std::optional<AreaToken> t = AreaAt(text, 0); t && t->end == text.size())
            return resolve(*t);
        if (const std::optional<QualifiedName> q = QualifiedNameAt(ws_, text, 0); q && q->end == text.size())
            return q->range;
        if (NameEnd(text, 0) == text.size())
            return ws_.NameRange(text);
        return std::nullopt;
    }
private:
    // A reference in the R1C1 form: rows and columns as numbers ("R2C3") or as distances from
    // the formula's own cell in brackets ("R[-1]C[2]", "RC" for the cell itself), one cell or two
    // joined by ":"; a row alone is the whole row ("R2", "R[1]:R[3]"), a column alone the whole
    // column ("C4", "C1:C3"); after a sheet's name and "!" or not.
    std::optional<Range> r1c1Reference(std::string_view text) const
    {
        ++names_->ownCell; // counted from the formula's own cell
        const Worksheet* on = &ws_;
        if (const auto prefix = SheetPrefixAt(text, 0)) {
            on = ws_.SheetNamed(prefix->first);
            if (!on)
                return std::nullopt;
            text.remove_prefix(prefix->second);
        }
        size_t i = 0;
        // "R" or "C" and its number (nothing when the letter is not there; a number past the sheet
        // is no reference).
        bool bad = false;
        auto part = [&](char letter, int here, int limit) -> std::optional<int> {
            if (i >= text.size() || (text[i] != letter && text[i] != letter + ('a' - 'A')))
                return std::nullopt;
            ++i;
            const bool relative = i < text.size() && text[i] == '[';
            if (relative)
                ++i;
            const size_t from = i;
            if (relative && i < text.size() && (text[i] == '-' || text[i] == '+'))
                ++i;
            while (i < text.size() && IsDigit(text[i]) && i - from < 8)
                ++i;
            long n = 0;
            if (i > from)
                std::from_chars(text.data() + from + (text[from] == '+' ? 1 : 0), text.data() + i, n);
            else if (relative)
                bad = true;
            if (relative) {
                if (i >= text.size() || text[i] != ']')
                    bad = true;
                ++i;
            }
            const long v = relative || i == from ? here + n : n;
            if (v < 1 || v > limit)
                bad = true;
            return static_cast<int>(v);
        };
        struct Side {
            std::optional<int> row, col;
        };
        auto side = [&]() {
            Side s;
            s.row = part('R', row_, kMaxRows);
            s.col = part('C', col_, kMaxCols);
            return s;
        };
        const Side a = side();
        Side b = a;
        if (i < text.size() && text[i] == ':') {
            ++i;
            b = side();
        }
        if (bad || i != text.size() || (!a.row && !a.col) || a.row.has_value() != b.row.has_value() ||
            a.col.has_value() != b.col.has_value())
            return std::nullopt;
        Range r{1, 1, kMaxRows, kMaxCols, on == &ws_ ? nullptr : on};
        if (a.row) {
            r.r1 = std::min(*a.row, *b.row);
            r.r2 = std::max(*a.row, *b.row);
        }
        if (a.col) {
            r.c1 = std::min(*a.col, *b.col);
            r.c2 = std::max(*a.col, *b.col);
        }
        return r;
    }

    // Implicit intersection: a range of one column gives its cell in the formula's own row, a
    // range of one row its cell in the formula's own column (on the range's own sheet, which may be
    // another); #VALUE! when there is no such cell, and for a range of several rows and columns.
    Value implicitIntersection(const Range& r)
    {
        ++names_->ownCell;
        if (r.c1 == r.c2 && row_ >= r.r1 && row_ <= r.r2)
            return cell(r.sheet, row_, r.c1);
        if (r.r1 == r.r2 && col_ >= r.c1 && col_ <= r.c2)
            return cell(r.sheet, r.r1, col_);
        return Value::Err("#VALUE!");
    }

    // The cell of range `r` at the place at hand of an argument evaluated element by element: a
    // range of one row (or column) gives the same cell for every row (column); a place beyond the
    // range is #N/A. Notes the range's size; and for a range of several rows not run out yet, the
    // row of places where it runs out and whether its row at hand is one its sheet holds cells in.
    Value elementOf(const Range& r)
    {
        // The whole range is read, whichever of its places are worked out (the rows of places
        // standing for the empty ones after them among them).
        noteRead(sheet(r), r.r1, r.c1, r.r2, r.c2);
        const int h = r.r2 - r.r1 + 1, w = r.c2 - r.c1 + 1;
        element_.placeTaken = element_.placeTaken || h > 1 || w > 1;
        element_.rows = std::max(element_.rows, h);
        element_.cols = std::max(element_.cols, w);
        if (h > 1 && element_.row < h) {
            element_.runsOut = std::min(element_.runsOut, h);
            // A cell holding only a format gives an empty value, as any row past the last that
            // holds a value does.
            element_.held = element_.held || r.r1 + element_.row <= sheet(r).index().lastValueRow;
        }
        const int i = h == 1 ? 0 : element_.row, j = w == 1 ? 0 : element_.col;
        if (i >= h || j >= w) {
            element_.pastEnd = true;
            return Value::Err("#N/A");
        }
        return unnotedCell(r.sheet, r.r1 + i, r.c1 + j);
    }
    // The value of the place at hand: a place past the end of a range read there is #N/A, whatever
    // the functions around it make of that range's #N/A (IFERROR, ISNUMBER), as it is for every
    // operator and function.
    Value placeValue(const Item& it)
    {
        Placed p = placed(it);
        return p.past ? Value::Err("#N/A") : std::move(p.v);
    }

    // An array worked out place by place as the cells of a sheet of its own, so that a function
    // taking a range takes it as it takes any range: INDEX(D1:D8*2,3), AND(A1:A8>0).
    Item arrayRange(const Item& it)
    {
        Worksheet& s = names_->arrays.emplace_back();
        for (int i = 0; i < it.arrayRows; ++i)
            for (int j = 0; j < it.arrayCols; ++j) {
                const Value& v = it.array[static_cast<size_t>(i) * static_cast<size_t>(it.arrayCols) + static_cast<size_t>(j)];
                if (v.kind == Value::Empty)
                    continue;
                Worksheet::Cell& c = s.at(i + 1, j + 1);
                c.number = v.number;
                c.kind = v.kind == Value::Number    ? Worksheet::Cell::Number
                         : v.kind == Value::Logical ? Worksheet::Cell::Logical
                         : v.kind == Value::Error   ? Worksheet::Cell::Error
                                                    : Worksheet::Cell::Text;
                if (v.kind == Value::Text || v.kind == Value::Error)
                    c.text = v.text;
            }
        Item out;
        out.range = Range{1, 1, it.arrayRows, it.arrayCols, &s};
        return out;
    }

    // An argument of a function that takes arrays (TakesArrays): a reference stays one; an
    // expression whose ranges give one value each is read again for every place of the largest of
    // them, each range giving its cell at that place ("(A1:A3<>\"\")*1" is three values), and
    // gives those values as an array. An expression without such a range is one value. A
    // reference chosen at a place by a range's value there ("IF(A1:A3>1,B1:B3,0)") gives its cell
    // at that place, as a value does. Each place may work out as many names as a whole formula.
    // With `stopAtError` (SUMPRODUCT, which gives the first error of its arrays in the order of
    // their places) the places end at the first error: its shape, found at the first place,
    // stays the array's, and the places after that error are never looked at.
    Item elementArgument(bool stopAtError = false)
    {
        const size_t start = pos_, missingBefore = missing_.size();
        const int namesBefore = names_->taken;
        const Element outer = element_;
        element_ = Element{true};
        Item first = expr();
        if ((IsReference(first) && element_.rows == 1 && element_.cols == 1) || !err_.empty()) {
            element_ = outer;
            return first;
        }
        ++ws_.places_;
        Value atFirst = placeValue(first); // may note the size of the reference chosen
        const Element found = element_;
        if (found.rows == 1 && found.cols == 1) {
            element_ = outer;
            return Item{std::move(atFirst)};
        }
        const size_t end = pos_;
        Item out{Value::Err("#VALUE!")};
        out.arrayRows = found.rows;
        out.arrayCols = found.cols;
        const size_t cols = static_cast<size_t>(found.cols);
        out.array.reserve(static_cast<size_t>(found.rows) * cols);
        out.array.push_back(std::move(atFirst));
        bool stopped = stopAtError && out.array.back().kind == Value::Error;
        // A row of places where every range of several rows met reads a row past the cells its
        // sheet holds (the rest of a whole column) reads only empty cells, and so do the rows of
        // places after it, which then give what it gave until a range met runs out: one row of
        // places stands for each run of them.
        for (int i = 0; i < found.rows && !stopped;) {
            if (i > 0) {
                element_.runsOut = kMaxRows + 1;
                element_.held = false;
            }
            for (int j = i == 0 ? 1 : 0; j < found.cols && !stopped; ++j) {
                pos_ = start;
                element_.row = i;
                element_.col = j;
                names_->taken = namesBefore;
                element_.pastEnd = false;
                ++ws_.places_;
                Item at = expr();
                out.array.push_back(placeValue(at));
                stopped = stopAtError && out.array.back().kind == Value::Error;
            }
            if (stopped)
                break;
            const int next = element_.held ? i + 1 : std::clamp(element_.runsOut, i + 1, found.rows);
            const size_t from = static_cast<size_t>(i) * cols;
            for (int k = i + 1; k < next; ++k)
                for (size_t j = 0; j < cols; ++j)
                    out.array.push_back(out.array[from + j]);
            i = next;
        }
        pos_ = end;
        element_ = outer;
        // Each place may have listed the same cells still to compute: each stays where first met.
        if (missing_.size() > missingBefore + 1) {
            std::set<CellKey> seen(missing_.begin(), missing_.begin() + static_cast<std::ptrdiff_t>(missingBefore));
            const auto kept = std::remove_if(missing_.begin() + static_cast<std::ptrdiff_t>(missingBefore), missing_.end(),
                                             [&](const CellKey& k) { return !seen.insert(k).second; });
            missing_.erase(kept, missing_.end());
        }
        return out;
    }

    // The end of the word (a function or a defined name) that starts at `p`.
    size_t wordEnd(size_t p) const
    {
        while (p < f_.size() && (IsWordChar(f_[p]) || f_[p] == '.'))
            ++p;
        return p;
    }
    static bool isLogicalWord(const std::string& upperWord) { return upperWord == "TRUE" || upperWord == "FALSE"; }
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

    // The levels of the descent, from the comparisons down to one operand. Each gives what it read
    // as an Item: a reference (a range, a union, what INDEX, CHOOSE or IF gave) stays one until an
    // operator wants one value of it, so that a function can take it as a range.

    // One value of what was read (single), and whether it lies past its own end at the place at
    // hand (a range read there, or a value that says so).
    struct Placed {
        Value v;
        bool past = false;
    };
    Placed placed(const Item& it)
    {
        if (!element_.on)
            return {single(it), false};
        const bool before = element_.pastEnd;
        element_.pastEnd = false;
        Placed out{single(it), false};
        out.past = it.past || element_.pastEnd;
        element_.pastEnd = before || element_.pastEnd;
        return out;
    }
    // What an operator gives of `a` and `b` (`v` when neither lies past its end): a place past the
    // end of either operand is #N/A, before any error of the other; the result lies past its own
    // end where both do.
    static Placed Joined(const Placed& a, const Placed& b, Value v)
    {
        if (a.past || b.past)
            return {Value::Err("#N/A"), a.past && b.past};
        return {std::move(v), false};
    }
    static Item ItemOf(Placed p)
    {
        Item out{std::move(p.v)};
        out.past = p.past;
        return out;
    }

    Item expr()
    {
        Item first = concat();
        int op = compareOp();
        if (op < 0)
            return first;
        Placed a = placed(first);
        for (; op >= 0; op = compareOp()) {
            const Placed b = placed(concat());
            Value v = a.v;
            if (a.v.kind != Value::Error)
                v = b.v.kind == Value::Error ? b.v : Value::Bool(Holds(CompareValues(a.v, b.v), static_cast<CompareOp>(op)));
            a = Joined(a, b, std::move(v));
        }
        return ItemOf(std::move(a));
    }
    Item concat()
    {
        Item first = additive();
        if (!eat('&'))
            return first;
        Placed a = placed(first);
        do {
            Placed b = placed(additive());
            b.v = AsText(b.v);
            Value v = a.v;
            if (v.kind != Value::Error) {
                v = AsText(v);
                if (v.kind != Value::Error)
                    v = b.v.kind == Value::Error ? b.v : Value::Str(v.text + b.v.text);
                if (v.kind == Value::Text && OverCellLimit(v.text))
                    v = Value::Err("#VALUE!"); // longer than a cell holds
            }
            a = Joined(a, b, std::move(v));
        } while (eat('&'));
        return ItemOf(std::move(a));
    }
    // A level of the two operators `x` and `y`, from left to right, over the level below:
    // `op(isX, left, right)` of each pair of numbers.
    template <class Op>
    Item binaryLevel(Item (Evaluator::*below)(), char x, char y, Op op)
    {
        Item first = (this->*below)();
        bool isX = eat(x);
        if (!isX && !eat(y))
            return first;
        Placed a = placed(first);
        for (;;) {
            const Placed b = placed((this->*below)());
            a = Joined(a, b, Arithmetic(a.v, b.v, [&](double l, double r) { return op(isX, l, r); }));
            isX = eat(x);
            if (!isX && !eat(y))
                return ItemOf(std::move(a));
        }
    }
    Item additive()
    {
        return binaryLevel(&Evaluator::term, '+', '-', [](bool plus, double x, double y) { return Value::Num(plus ? x + y : x - y); });
    }
    Item term()
    {
        return binaryLevel(&Evaluator::power, '*', '/', [](bool times, double x, double y) {
            return times ? Value::Num(x * y) : y == 0 ? Value::Err("#DIV/0!") : Value::Num(x / y);
        });
    }
    Item power()
    {
        Item first = unary();
        if (!eat('^'))
            return first;
        Placed a = placed(first);
        do {
            const Placed b = placed(unary());
            a = Joined(a, b, Arithmetic(a.v, b.v, Power));
        } while (eat('^'));
        return ItemOf(std::move(a));
    }
    Item unary()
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
        Item it = operand();
        if (signs.empty())
            return it;
        Placed p = placed(it);
        Value& v = p.v;
        for (auto s = signs.rbegin(); s != signs.rend(); ++s)
            if (*s == '-') {
                v = AsNumber(v);
                if (v.kind == Value::Error)
                    break;
                v.number = -v.number;
            }
        return ItemOf(std::move(p));
    }
    Item operand()
    {
        Item it = intersection();
        if (!eat('%'))
            return it;
        Placed p = placed(it);
        p.v = AsNumber(p.v);
        if (p.v.kind == Value::Number)
            p.v.number /= 100;
        return ItemOf(std::move(p));
    }

    // The reference operators, done before all others: ":" joins two references into the range
    // that spans both ("A1:INDEX(A1:A8,3)"), and blanks between two references name the cells they
    // share ("A1:C3 B2:D2" is B2:C2), #NULL! when they share none.
    Item intersection()
    {
        Item a = span();
        // An error met along a chain ("A1:A8 D1:D8 A1:D8", whose first two share no cell) passes
        // on through the rest of it.
        for (bool chained = false; (IsReference(a) || (chained && a.v.kind == Value::Error)) && intersectionFollows(); chained = true)
            a = ReferenceOperator(a, span(), false);
        return a;
    }
    Item span()
    {
        Item a = primary();
        for (;;) {
            size_t p = pos_;
            while (p < f_.size() && f_[p] == ' ')
                ++p;
            if (p >= f_.size() || f_[p] != ':')
                return a;
            pos_ = p + 1;
            skip();
            if (pos_ >= f_.size() || f_[pos_] == ',' || f_[pos_] == ')') {
                fail("#REF!"); // "B2:" with nothing after
                return a;
            }
            a = ReferenceOperator(a, primary(), true);
        }
    }
    // Whether blanks and then what may start a reference follow; if so, read the blanks.
    bool intersectionFollows()
    {
        size_t p = pos_;
        while (p < f_.size() && f_[p] == ' ')
            ++p;
        if (p == pos_ || p >= f_.size())
            return false;
        const char c = f_[p];
        if (!(IsNameStart(c) || c == '$' || c == '\'' || c == '(' || AreaAt(f_, p)))
            return false;
        pos_ = p;
        return true;
    }
    static bool IsReference(const Item& it) { return it.range || !it.areas.empty(); }
    // A reference operator between `a` and `b`: ":" (`spanning`: the range spanning both) or a
    // blank (the cells both hold, #NULL! when none); an error of either side passes on, the left
    // one's first; anything but two ranges of one sheet is #VALUE!.
    static Item ReferenceOperator(const Item& a, const Item& b, bool spanning)
    {
        for (const Item* e : {&a, &b})
            if (!IsReference(*e) && e->v.kind == Value::Error)
                return Item{e->v};
        if (!a.range || !b.range || a.range->sheet != b.range->sheet)
            return Item{Value::Err("#VALUE!")};
        const Range& x = *a.range;
        const Range& y = *b.range;
        const Range r = spanning ? Range{std::min(x.r1, y.r1), std::min(x.c1, y.c1), std::max(x.r2, y.r2), std::max(x.c2, y.c2), x.sheet}
                                 : Range{std::max(x.r1, y.r1), std::max(x.c1, y.c1), std::min(x.r2, y.r2), std::min(x.c2, y.c2), x.sheet};
        if (r.r1 > r.r2 || r.c1 > r.c2)
            return Item{Value::Err("#NULL!")};
        Item out;
        out.range = r;
        out.built = a.built || b.built;
        return out;
    }

    // The first cell of `area` whose evaluation waits on this formula's; nothing when none.
    std::optional<CellKey> waitingIn(const Range& area) const
    {
        const Worksheet* s = &sheet(area);
        for (auto it = path_.lower_bound(CellKey{s, area.r1, area.c1}); it != path_.end() && it->ws == s && it->row <= area.r2; ++it)
            if (it->col >= area.c1 && it->col <= area.c2)
                return *it;
        return std::nullopt;
    }
    // Lists the formula cells of `area` not computed yet, row by row, as missing, or meets them
    // as waiting on this one where they do; the whole area counts as read, so that the formula is
    // computed again when a cell of it changes (and a loop closed through it is found).
    void waitForCells(const Range& area)
    {
        const Worksheet& s = sheet(area);
        noteRead(s, area.r1, area.c1, area.r2, area.c2);
        s.eachIndexed(area, [&](const Worksheet::CellIndex::Entry& e) {
            if (!e.isNumber && e.cell->kind == Worksheet::Cell::Formula && e.cell->stamp != s.computed_) {
                const CellKey key{&s, e.row, e.col};
                if (path_.count(key))
                    metWaiting(key);
                else
                    missing_.push_back(key);
            }
            return true;
        });
    }
    // Notes `key`, a cell waiting on this one, as met (the first one met only).
    void metWaiting(const std::optional<CellKey>& key) const
    {
        if (key)
            ++loop_.met;
        if (key && !loop_) {
            loop_.cell = key;
            loop_.sure = missing_.empty();
        }
    }

public:
    // Whether the formula called a function the worksheet lacks, and whether it used a value the
    // worksheet did not compute (Worksheet::ComputedHere).
    bool lacking() const { return lacking_; }
    // The error such a formula shows without the value a file held: #NAME? for a function the
    // worksheet lacks or an array constant, #REF! for a reference the sheet cannot hold (the first
    // the formula met).
    const char* lackingError() const { return lackingError_ ? lackingError_ : "#NAME?"; }
    bool fromFile() const { return fromFile_; }
    // Whether it called a function of the moment (NOW, TODAY).
    bool momentary() const { return names_->momentary; }
    // The cells it read, each range once (Worksheet::Cell::reads).
    std::vector<Range> takeReads()
    {
        std::vector<Range> out = std::move(names_->reads);
        std::sort(out.begin(), out.end(), [](const Range& a, const Range& b) {
            return std::tie(a.sheet, a.c1, a.r1, a.c2, a.r2) < std::tie(b.sheet, b.c1, b.r1, b.c2, b.r2);
        });
        out.erase(std::unique(out.begin(), out.end()), out.end());
        out.shrink_to_fit();
        return out;
    }
    // The cell's formula is an array formula over several cells, the block starting at (row, col):
    // the parts of it the same in every cell are worked out once for the block.
    void setBlock(int row, int col) { block_ = std::make_pair(row, col); }

    // The lines kept for the searches of lookups (equalPlace, lineCells): a whole row or column of
    // the sheet, gathered once and kept until a cell changes, each search taking the stretch its
    // range covers. A formula cell of the line with no value yet when it is gathered is noted as
    // waiting, and taken in by the first search over it once it has its value. Where one in the
    // stretch searched still has none, the search lists those cells as missing (or meets them as
    // waiting on this formula), as reading the stretch would, and the formula is computed again
    // once they have their values. A range growing or moving with the formula's row, down a
    // column of formulas computed row by row, so costs each cell once.

    // What a kept line holds of a computed formula cell at `place`: its value (0 for a cell of a
    // loop, as held() gives it); its place is noted in `fromFile` where the value rests on one the
    // worksheet did not compute.
    static Value KeptValue(const Worksheet::Cell& c, long place, std::vector<long>& fromFile)
    {
        if (c.loop)
            return Value::Num(0);
        if (c.fromFile)
            fromFile.insert(std::upper_bound(fromFile.begin(), fromFile.end(), place), place);
        return c.value;
    }
    // Gathers the cells of line `at` of `s` (its row `at` when `row`, else its column) that hold a
    // value into `line` through add(place, value), in order of places (their columns, or rows).
    template <class Line, class Add> static void GatherLine(const Worksheet& s, bool row, int at, Line& line, Add&& add)
    {
        const Range whole = row ? Range{at, 1, at, kMaxCols} : Range{1, at, kMaxRows, at};
        s.eachIndexed(whole, [&](const Worksheet::CellIndex::Entry& e) {
            ++s.gathered_;
            const long place = row ? e.col : e.row;
            if (e.isNumber)
                add(place, Value::Num(e.number));
            else if (e.cell->kind != Worksheet::Cell::Formula)
                add(place, Plain(*e.cell));
            else if (e.cell->stamp != s.computed_)
                line.waiting.insert(line.waiting.end(), place);
            else
                add(place, KeptValue(*e.cell, place, line.fromFile));
            return true;
        });
    }
    // Takes into `line`, kept of line `at` of `s`, the formula cells noted as waiting from place
    // `first` to `last` that have their values now, through take(cells), the cells in order of
    // places. Lists those that have none yet as missing, or meets them as waiting on this formula,
    // and returns whether there were any.
    template <class Line, class Take> bool takeComputed(const Worksheet& s, bool row, int at, int first, int last, Line& line, Take&& take)
    {
        std::vector<std::pair<long, Value>> cells;
        bool waits = false;
        for (auto it = line.waiting.lower_bound(first); it != line.waiting.end() && *it <= last;) {
            const long place = *it;
            const CellKey key{&s, row ? at : static_cast<int>(place), row ? static_cast<int>(place) : at};
            const Worksheet::Cell* c = s.find(key.row, key.col);
            ++s.gathered_;
            if (c && c->kind == Worksheet::Cell::Formula && c->stamp != s.computed_) {
                if (path_.count(key))
                    metWaiting(key);
                else
                    missing_.push_back(key);
                waits = true;
                ++it;
                continue;
            }
            if (c && c->kind == Worksheet::Cell::Formula)
                cells.emplace_back(place, KeptValue(*c, place, line.fromFile));
            it = line.waiting.erase(it);
        }
        if (!cells.empty())
            take(std::move(cells));
        return waits;
    }
    // Whether a cell from place `first` to `last` of a kept line rests on a value the worksheet did
    // not compute.
    static bool KeptFromFile(const Worksheet::ValueCaches::KeptLine& line, long first, long last)
    {
        const auto it = std::lower_bound(line.fromFile.begin(), line.fromFile.end(), first);
        return it != line.fromFile.end() && *it <= last;
    }

    // The place (from 0) of the first cell of the line `at` of `r` (its row `at` when `row`, else
    // its column) holding a value equal to `v` as an exact match finds it (FirstEqual in
    // functions_lookup.cpp; FunctionArgs::equalPlace), or -1; nothing for a text with wildcards.
    std::optional<long> equalPlace(const Range& r, bool row, int at, const Value& v)
    {
        if (v.kind == Value::Text ? v.text.find_first_of("*?~") != std::string::npos : v.kind != Value::Number && v.kind != Value::Logical)
            return std::nullopt;
        using LineValues = Worksheet::ValueCaches::LineValues;
        const Worksheet& s = sheet(r);
        const int first = row ? r.c1 : r.r1, last = row ? r.c2 : r.r2;
        std::shared_ptr<LineValues>& kept = s.caches().lines[{row, at}];
        if (!kept) {
            kept = std::make_shared<LineValues>();
            GatherLine(s, row, at, *kept, [&](long place, const Value& c) { kept->add(place, c); });
        }
        LineValues& line = *kept;
        noteRead(s, row ? at : first, row ? first : at, row ? at : last, row ? last : at);
        // With cells still to compute, what is found here is not used.
        if (takeComputed(s, row, at, first, last, line, [&](std::vector<std::pair<long, Value>>&& cells) {
                for (const auto& [place, c] : cells)
                    line.add(place, c);
            }))
            return -1;
        fromFile_ = fromFile_ || KeptFromFile(line, first, last);
        const long place = line.find(v, first, last);
        return place < 0 ? -1 : place - first;
    }

    // The cells of the line `at` of the sheet of `r` that hold a value (FunctionArgs::lineCells):
    // the whole line as kept.
    std::shared_ptr<const LineCells> lineCells(const Range& r, bool row, int at)
    {
        using WholeLine = Worksheet::ValueCaches::WholeLine;
        const Worksheet& s = sheet(r);
        const int first = row ? r.c1 : r.r1, last = row ? r.c2 : r.r2;
        std::shared_ptr<WholeLine>& kept = s.caches().lineCells[{row, at}];
        if (!kept) {
            kept = std::make_shared<WholeLine>();
            GatherLine(s, row, at, *kept, [&](long place, const Value& c) { kept->cells.add(place, c); });
        }
        WholeLine& line = *kept;
        noteRead(s, row ? at : first, row ? first : at, row ? at : last, row ? last : at);
        // With cells still to compute, what is found here is not used.
        if (!takeComputed(s, row, at, first, last, line, [&](std::vector<std::pair<long, Value>>&& cells) { line.cells.insert(std::move(cells)); }))
            fromFile_ = fromFile_ || KeptFromFile(line, first, last);
        return std::shared_ptr<const LineCells>(kept, &line.cells);
    }

    // The conditional functions' kept groupings and results (FunctionArgs::placesMeeting,
    // keptResult).
    //
    // The places of the cells of `r` meeting `k`: from the grouping of r's cells by value, made
    // once and kept until a cell changes, once every formula cell of the range had its value (one
    // waiting on this formula has none yet). The groupings kept stay within a few times the cells
    // of the sheet, those kept before dropped where one would take them past that.
    std::optional<std::vector<long>> placesMeeting(const Range& r, const Criterion& k)
    {
        if (!Groupable(k))
            return std::nullopt;
        using CriteriaGroups = Worksheet::ValueCaches::CriteriaGroups;
        const Worksheet& s = sheet(r);
        Worksheet::ValueCaches& caches = s.caches();
        const long width = r.c2 - r.c1 + 1;
        const std::tuple<int, int, int, int, bool> key{r.r1, r.c1, r.r2, r.c2, DayCount::From1904()};
        std::shared_ptr<const CriteriaGroups> groups;
        if (const auto it = caches.criteriaGroups.find(key); it != caches.criteriaGroups.end()) {
            groups = it->second;
            noteRead(s, r.r1, r.c1, r.r2, r.c2);
            fromFile_ = fromFile_ || groups->fromFile;
        } else {
            auto made = std::make_shared<CriteriaGroups>();
            const size_t missingBefore = missing_.size();
            const int waitingBefore = loop_.met;
            const bool fromFileBefore = std::exchange(fromFile_, false);
            size_t cells = 0;
            eachValue(r, [&](int rr, int cc, const Value& c) {
                ++cells;
                const long place = (rr - r.r1) * width + (cc - r.c1);
                if (c.kind == Value::Number) {
                    made->numbers.emplace_back(c.number, place);
                } else if (c.kind == Value::Text) {
                    made->texts[QString::fromStdString(c.text).toCaseFolded()].push_back(place);
                    if (const std::optional<double> n = TextAsNumber(c.text))
                        made->numbers.emplace_back(*n, place);
                }
                return true;
            });
            ws_.tested_ += cells;
            std::sort(made->numbers.begin(), made->numbers.end());
            made->fromFile = fromFile_;
            fromFile_ = fromFileBefore || made->fromFile;
            if (missing_.size() == missingBefore && loop_.met == waitingBefore) {
                const size_t size = made->size(), most = 4 * s.index().entries.size() + 65536;
                if (caches.groupedKept + size > most) {
                    caches.criteriaGroups.clear();
                    caches.groupedKept = 0;
                }
                caches.groupedKept += size;
                caches.criteriaGroups.emplace(key, made);
            }
            groups = std::move(made);
        }
        std::vector<long> places;
        if (k.v.kind == Value::Text) {
            const auto it = groups->texts.constFind(QString::fromStdString(k.v.text).toCaseFolded());
            if (it != groups->texts.cend())
                places = *it;
        } else {
            // Numbers equal to 15 significant digits (CompareNumbers) lie within a hair of each other.
            const double x = k.v.number, hair = 2e-15 * std::fabs(x);
            for (auto it = std::lower_bound(groups->numbers.begin(), groups->numbers.end(), x - hair,
                                            [](const std::pair<double, long>& e, double lo) { return e.first < lo; });
                 it != groups->numbers.end() && it->first <= x + hair; ++it)
                if (CompareNumbers(it->first, x) == 0)
                    places.push_back(it->second);
            std::sort(places.begin(), places.end());
        }
        ws_.tested_ += places.size();
        return places;
    }
    void readsWhole(const Range& r) { noteRead(sheet(r), r.r1, r.c1, r.r2, r.c2); }
    void tested(size_t n) const { ws_.tested_ += n; }
    // What `work` gives for a conditional call of inputs `key` over the ranges `over`, kept on the
    // formula's sheet for the next call of the same inputs while no cell changes, when every
    // formula cell it read had its value and it met no cell waiting on this formula. Only calls
    // over cells of the workbook are kept (not over an array worked out for the formula alone).
    Value keptResult(const std::string& key, const std::vector<Range>& over, const std::function<Value()>& work)
    {
        const bool keepable = std::all_of(over.begin(), over.end(), [&](const Range& r) {
            return !r.sheet || r.sheet == &ws_ || (ws_.Book() && r.sheet->Book() == ws_.Book());
        });
        if (!keepable)
            return work();
        std::map<std::string, Worksheet::ValueCaches::KeptResult>& results = ws_.caches().results;
        std::vector<Range>& reads = names_->reads;
        if (const auto it = results.find(key); it != results.end()) {
            reads.insert(reads.end(), it->second.reads.begin(), it->second.reads.end());
            names_->sealed = reads.size();
            fromFile_ = fromFile_ || it->second.fromFile;
            return it->second.value;
        }
        const size_t missingBefore = missing_.size(), readsBefore = reads.size();
        const int waitingBefore = loop_.met;
        names_->sealed = readsBefore;
        const bool fromFileBefore = std::exchange(fromFile_, false);
        Value v = work();
        const bool readFromFile = fromFile_;
        fromFile_ = fromFileBefore || readFromFile;
        if (missing_.size() == missingBefore && loop_.met == waitingBefore) {
            names_->sealed = reads.size();
            if (results.size() >= ws_.index().entries.size() + 65536)
                results.clear();
            Worksheet::ValueCaches::KeptResult& kept = results[key];
            kept.value = v;
            kept.reads.assign(reads.begin() + static_cast<std::ptrdiff_t>(readsBefore), reads.end());
            kept.fromFile = readFromFile;
        }
        return v;
    }

    // A print of everything the formula read: the values of the references it holds as written
    // (EachReference), of the ranges given to the functions the worksheet lacks and of every
    // other cell it read (the ranges INDIRECT and OFFSET built, a SUMIF's range summed), each
    // cell by its place within its range, so that moving the cells with their formula keeps it;
    // the values given to the functions it lacks, the hidden and filtered rows of the ranges
    // given them, and the formulas of the names it used (or that they were none). A value held
    // with the formula stands while the print is the one it was held with. A formula cell not
    // computed yet is listed as missing. Each range is printed once however often it is named,
    // and kept for the next formula that names it (a block of an array formula prints its
    // ranges once).
    uint64_t inputsPrint()
    {
        uint64_t h = lackingArgs_;
        Mix(h, &names_->namesPrint, sizeof names_->namesPrint);
        std::vector<std::pair<const Worksheet*, Range>> ranges;
        std::set<std::tuple<const Worksheet*, int, int, int, int>> listed;
        auto list = [&](const Worksheet& s, const Range& at) {
            if (listed.emplace(&s, at.r1, at.c1, at.r2, at.c2).second)
                ranges.emplace_back(&s, at);
        };
        EachReference(ws_, f_, list, row_, col_);
        for (const Range& area : lackingAreas_)
            list(sheet(area), area);
        const std::vector<Range> read = names_->reads; // printing reads them again
        for (const Range& r : read)
            list(r.sheet ? *r.sheet : ws_, r);
        for (const auto& [s, r] : ranges) {
            // A range running to the sheet's last row or column (whole lines, or the part within
            // the sheet of one reaching past it) counts as running there, whatever its length: the
            // rows a deletion brings into it from past the end hold nothing.
            const int shape[2] = {r.r2 >= kMaxRows ? -1 : r.r2 - r.r1, r.c2 >= kMaxCols ? -1 : r.c2 - r.c1};
            Mix(h, shape, sizeof shape);
            noteRead(*s, r.r1, r.c1, r.r2, r.c2);
            const uint64_t print = RangePrinter::Print(*s, r, [&, on = s](int row, int col, const Worksheet::Cell& c) -> std::optional<Value> {
                ++ws_.printed_;
                Value scratch;
                if (c.kind == Worksheet::Cell::Formula && c.stamp != on->computed_) {
                    held(*on, row, col, c, scratch); // listed as missing
                    return std::nullopt;
                }
                return held(*on, row, col, c, scratch);
            });
            Mix(h, &print, sizeof print);
        }
        for (const Range& area : lackingAreas_) {
            const Worksheet& s = sheet(area);
            for (const std::vector<int>* lines : {&s.HiddenRows, &s.FilteredRows}) {
                for (auto it = std::lower_bound(lines->begin(), lines->end(), area.r1); it != lines->end() && *it <= area.r2; ++it) {
                    const int place = *it - area.r1;
                    Mix(h, &place, sizeof place);
                }
                Mix(h, "|", 1);
            }
        }
        return h;
    }
    static void Mix(uint64_t& h, const void* p, size_t n)
    {
        for (size_t k = 0; k < n; ++k) {
            h ^= static_cast<const unsigned char*>(p)[k];
            h *= 1099511628211ULL;
        }
    }
    static void mixValue(uint64_t& h, const Value& v)
    {
        const int kind = static_cast<int>(v.kind);
        Mix(h, &kind, sizeof kind);
        Mix(h, &v.number, sizeof v.number);
        Mix(h, v.text.data(), v.text.size());
    }

private:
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

    // What is inside parentheses: an expression, which stays a reference when it is one ("(B2)",
    // "((A1:A3))"); or references separated by commas, a union ("(A1,A2)", "((A1:A3),C1)"), each
    // itself a reference or a union, which gives their areas. A reference to no cell ("#REF!", a
    // sheet of no such name) in a union makes it #REF!; anything else but references in it is no
    // formula.
    Item parenthesis()
    {
        ++pos_;
        if (!enter())
            return {};
        Item first = expr();
        if (eat(',')) {
            std::vector<Range> areas;
            Value error;
            bool built = false;
            auto take = [&](const Item& it) {
                if (IsReference(it)) {
                    const std::span<const Range> more = FunctionArgs::AreasOf(it);
                    areas.insert(areas.end(), more.begin(), more.end());
                    built = built || it.built;
                } else if (it.v.kind == Value::Error) {
                    if (error.kind != Value::Error)
                        error = it.v;
                } else {
                    fail("#NAME?");
                }
            };
            take(first);
            do
                take(expr());
            while (err_.empty() && eat(','));
            first = error.kind == Value::Error ? Item{error} : Item{Value::Err("#VALUE!"), {}, false, std::move(areas)};
            first.built = built && error.kind != Value::Error;
        }
        --depth_;
        if (!eat(')'))
            fail("#NAME?");
        return first;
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

    // What a name that stands for a formula gives, worked out on this formula's sheet: a
    // reference, a union's areas or a value. A name met again within its own formula, or past the
    // most names one formula may work out, gives #NAME?, as a formula that cannot be read does.
    Item nameFormula(const Worksheet::DefinedName& n)
    {
        constexpr int kMostNames = 10000;
        if (names_->open.count(&n) > 0 || ++names_->taken > kMostNames || depth_ >= kMaxFormulaDepth)
            return {Value::Err("#NAME?"), {}};
        names_->open.insert(&n);
        if (n.relative)
            ++names_->ownCell;
        // A reference without "$" counts from the cell using the name, as if written in A1.
        const std::string text = "(" + (n.relative ? NameFormulaFrom(n.formula, row_ - 1, col_ - 1) : n.formula) + ")";
        Evaluator inner(ws_, row_, col_, text, path_, missing_, loop_);
        inner.names_ = names_;
        inner.depth_ = depth_ + 1;
        // A name used in an argument worked out element by element is worked out so too.
        inner.element_ = element_;
        inner.array_ = array_;
        Item it = inner.primary();
        fromFile_ = fromFile_ || inner.fromFile_;
        if (inner.lacking_) {
            markLacking(inner.lackingError_);
            Mix(lackingArgs_, &inner.lackingArgs_, sizeof inner.lackingArgs_);
            for (const Range& area : inner.lackingAreas_)
                noteLackingArea(area);
        }
        inner.skip();
        element_.rows = std::max(element_.rows, inner.element_.rows);
        element_.cols = std::max(element_.cols, inner.element_.cols);
        element_.runsOut = std::min(element_.runsOut, inner.element_.runsOut);
        element_.held = element_.held || inner.element_.held;
        element_.pastEnd = element_.pastEnd || inner.element_.pastEnd;
        element_.placeTaken = element_.placeTaken || inner.element_.placeTaken;
        names_->open.erase(&n);
        if (!inner.err_.empty())
            return {Value::Err(inner.err_), {}};
        if (inner.pos_ != text.size())
            return {Value::Err("#NAME?"), {}};
        return it;
    }

    Item primary()
    {
        skip();
        if (pos_ >= f_.size()) {
            fail("#NAME?");
            return {};
        }
        const char c = f_[pos_];
        if (c == '(')
            return parenthesis();
        // An array constant ({1,2;3,4}) is not computed here: the cell shows what a workbook file
        // held with its formula, as for a function the worksheet lacks.
        if (c == '{') {
            markLacking("#NAME?");
            fail("#NAME?");
            pos_ = f_.size();
            return {};
        }
        if (c == '"') {
            const size_t end = QuotedTextEnd(f_, pos_);
            if (end == std::string_view::npos) {
                fail("#NAME?");
                pos_ = f_.size();
                return {};
            }
            std::string text;
            for (size_t k = pos_ + 1; k + 1 < end; ++k) {
                text += f_[k];
                if (f_[k] == '"')
                    ++k; // the second quote of ""
            }
            pos_ = end;
            return {Value::Str(std::move(text)), {}};
        }
        // A reference that names nothing any more, as written in a workbook file or by a deletion.
        if (const size_t end = LostReferenceEnd(f_, pos_); end != std::string_view::npos) {
            pos_ = end;
            return {Value::Err("#REF!"), {}};
        }
        // A reference the sheet cannot hold is not computed here (a defined name of such a
        // spelling is the name).
        if (const std::optional<ForeignReference> r = ForeignReferenceAt(f_, pos_);
            r && !(NameEnd(f_, pos_) == r->end && ws_.NameSeen(f_.substr(pos_, r->end - pos_)))) {
            markLacking("#REF!");
            pos_ = r->end;
            return {Value::Err("#REF!"), {}};
        }
        if (const std::optional<AreaToken> t = AreaAt(f_, pos_)) {
            pos_ = t->end;
            const std::optional<Range> r = resolve(*t);
            if (!r)
                return {Value::Err("#REF!"), {}};
            return {{}, r};
        }
        // A name of another sheet's own ("Calc!Tax"): a sheet of no such name is #REF!, as a
        // reference to one is, and so is a name that names no cells any more; a name that sheet
        // does not have is #NAME?.
        if (const std::optional<QualifiedName> q = QualifiedNameAt(ws_, f_, pos_)) {
            const std::string_view written = f_.substr(pos_, q->end - pos_);
            pos_ = q->end;
            if (q->range)
                return {{}, q->range};
            if (q->name && !q->name->formula.empty()) {
                noteName(written, q->name->formula);
                return nameFormula(*q->name);
            }
            const char* error = q->sheet && !q->named ? "#NAME?" : "#REF!";
            noteName(written, error);
            return {Value::Err(error), {}};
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
        if (IsNameStart(c)) {
            const size_t nameAt = pos_;
            const size_t end = wordEnd(pos_);
            const std::string name = Upper(f_.substr(pos_, end - pos_));
            pos_ = end;
            if (!eat('(')) {
                pos_ = end; // the blanks after a name may be the intersection operator
                if (isLogicalWord(name))
                    return {Value::Bool(name == "TRUE"), {}};
                // A defined name stands for its range or its formula; one that names nothing any
                // more gives #REF!.
                if (const std::optional<Range> r = ws_.NameRange(name))
                    return {{}, *r};
                const Worksheet::DefinedName* seen = ws_.NameSeen(name);
                if (seen && !seen->formula.empty()) {
                    noteName(name, seen->formula);
                    return nameFormula(*seen);
                }
                noteName(name, seen ? "#REF!" : "#NAME?");
                return {Value::Err(seen ? "#REF!" : "#NAME?"), {}};
            }
            const SheetFunction* fn = FindFunction(name);
            // A part of an array formula the same in every cell of its block, worked out already.
            const bool partOfBlock = block_ && array_ && element_.on && fn;
            if (partOfBlock)
                if (std::optional<Item> kept = keptPart(nameAt))
                    return std::move(*kept);
            if (!enter())
                return {};
            if (fn && (std::strcmp(fn->name, "NOW") == 0 || std::strcmp(fn->name, "TODAY") == 0))
                names_->momentary = true;
            PartWatch watch;
            if (partOfBlock)
                watchPart(watch);
            const bool elements = fn && TakesArrays(*fn);
            // In an array formula every argument a function takes as a range takes an expression
            // over ranges as the array of its values: INDEX(B1:B8,MATCH(1,(A1:A8=3)*(C1:C8="x"),0)),
            // AND(A1:A8>0), ROWS(D1:D8*2). The totals and MATCH take the array as it is; the others
            // take it as cells of a sheet of its own. Outside array formulas ROW and COLUMN of a
            // range there give every line's number: SUM(ROW(A1:A5)) is 15. Every other argument
            // takes one value, worked out at the place at hand as in any function: LARGE's k in
            // {=LARGE(B1:B5,ROW(A1:A3))} is 1, 2 and 3 down the block it fills.
            const bool asArrays = fn && array_ && (TotalsArrays(*fn) || SearchesArrays(*fn));
            std::vector<Item> args;
            // Worked out place by place, each argument has a shape of its own (the ranges it reads
            // where one value is wanted), and so has the function's result (call).
            const Element outer = element_;
            std::vector<Shape> shapes;
            if (!eat(')')) {
                do {
                    skip();
                    if (pos_ < f_.size() && (f_[pos_] == ',' || f_[pos_] == ')')) {
                        args.push_back({{}, {}, true});
                        if (element_.on)
                            shapes.push_back({});
                        continue;
                    }
                    if (element_.on)
                        beginShape();
                    const bool ranged = fn && TakesRange(*fn, args.size());
                    const size_t argStart = pos_;
                    const bool stopAtError = fn && TakesArrays(*fn);
                    Item arg = elements || (array_ && ranged) ? elementArgument(stopAtError) : expr();
                    auto blanksFrom = [&](size_t p) {
                        while (p < f_.size() && f_[p] == ' ')
                            ++p;
                        return p;
                    };
                    if (ranged && !array_ && lastCall_.fn && GivesLines(*lastCall_.fn) && lastCall_.begin == argStart &&
                        blanksFrom(lastCall_.end) == blanksFrom(pos_) && err_.empty()) {
                        pos_ = argStart;
                        if (element_.on)
                            beginShape();
                        arg = elementArgument(stopAtError);
                    }
                    if (!arg.array.empty() && !elements && !(asArrays && ranged))
                        arg = arrayRange(arg);
                    if (element_.on) {
                        shapes.push_back(shapeNow());
                        // Whether the argument's value lies past its own end.
                        shapes.back().past = !IsReference(arg) && arg.past;
                    }
                    // A built reference given to a function is read whole, as one written is (the
                    // loops of those are found before the formula is computed): a cell of it
                    // waiting on this one (its own cell among them) is a loop even where the
                    // function does not look at that cell, or stops at an error before it, and a
                    // formula cell of it not computed yet is waited for, so that the loop is found
                    // whatever the order the cells are computed in. A function that never reads
                    // the cells of its references (ROWS) makes none.
                    if (arg.built && (!fn || !ReadsNoCells(*fn)))
                        for (const Range& area : FunctionArgs::AreasOf(arg)) {
                            waitForCells(area);
                            if (partOfBlock)
                                watch.areas.push_back(area);
                        }
                    args.push_back(std::move(arg));
                } while (eat(','));
                if (!eat(')'))
                    fail("#NAME?");
            }
            --depth_;
            Item result = call(fn, args, shapes, outer);
            lastCall_ = {fn, nameAt, pos_};
            if (partOfBlock)
                keepPart(watch, fn, nameAt, result);
            return result;
        }
        fail("#NAME?");
        pos_ = f_.size();
        return {};
    }

    // A function's result: a value, or the reference it gave (FunctionArgs::giveRange). Worked out
    // place by place (`outer`: the place's state before the call), the result has a shape: that
    // of its arguments together, as for an operator's operands; for IF and CHOOSE, that of the
    // branch chosen when the test is one value, and when the test is an array, that of the test
    // and every branch together, so that a place past the end of the test, or of the branch chosen
    // there, is #N/A as it is past a shorter operand (a test down one column with a branch along a
    // row gives a whole table). A place past the end of a range read in an argument gives #N/A,
    // except to IFERROR and the IS functions, which take that #N/A; their result is #N/A past
    // its own shape.
    Item call(const SheetFunction* fn, const std::vector<Item>& args, const std::vector<Shape>& shapes, const Element& outer)
    {
        if (!fn) {
            markLacking("#NAME?");
            for (const Item& arg : args) {
                for (const Range& area : FunctionArgs::AreasOf(arg))
                    noteLackingArea(area);
                if (!IsReference(arg)) {
                    mixValue(lackingArgs_, arg.v);
                    for (const Value& v : arg.array)
                        mixValue(lackingArgs_, v);
                }
            }
            return Item{Value::Err("#NAME?")};
        }
        const int n = static_cast<int>(args.size());
        if (n < fn->minArgs || (fn->maxArgs >= 0 && n > fn->maxArgs))
            return Item{Value::Err("#VALUE!")};
        const bool places = element_.on;
        if (places)
            beginShape();
        FunctionArgs a(*this, args);
        Value v = fn->eval(a);
        std::optional<Item> given = a.given();
        // INDIRECT and OFFSET build the reference they give; INDEX gives part of the one it is given.
        if (given && IsReference(*given) && !given->built)
            given->built = std::strcmp(fn->name, "INDIRECT") == 0 || std::strcmp(fn->name, "OFFSET") == 0 ||
                           (std::strcmp(fn->name, "INDEX") == 0 && !args.empty() && args[0].built);
        if (places) {
            const Shape read = shapeNow(); // the ranges the function read where one value is wanted
            Shape result;
            bool noValue = read.past; // a value the function took lies past its end
            if (GivesArgument(*fn)) {
                Shape test = shapes.empty() ? Shape{} : shapes[0];
                test.merge(read);
                const size_t chosen = given ? a.givenArgument() : SIZE_MAX;
                if (test.rows == 1 && test.cols == 1) {
                    // The branch chosen as it stands, past its end where it is.
                    result = chosen < shapes.size() ? shapes[chosen] : Shape{};
                } else {
                    Shape branches;
                    for (size_t i = 1; i < args.size(); ++i) {
                        branches.merge(shapes[i]);
                        if (args[i].range)
                            branches.merge(Shape{args[i].range->r2 - args[i].range->r1 + 1, args[i].range->c2 - args[i].range->c1 + 1});
                    }
                    result = test;
                    result.merge(branches);
                    noValue = noValue || (chosen < shapes.size() && shapes[chosen].past) || PastOf(result);
                    // A range chosen at the place gives its cell there.
                    if (given && given->range) {
                        element_.pastEnd = false;
                        v = single(*given->range);
                        noValue = noValue || element_.pastEnd;
                    } else if (given) {
                        v = given->v;
                    }
                    given.reset();
                }
            } else {
                result = read;
                for (const Shape& s : shapes) {
                    result.merge(s);
                    noValue = noValue || s.past;
                }
                // IFERROR and the IS functions take an #N/A past a shorter range; their own
                // result is #N/A past its end.
                if (TakesErrors(*fn))
                    noValue = PastOf(result);
            }
            element_.rows = std::max(outer.rows, result.rows);
            element_.cols = std::max(outer.cols, result.cols);
            element_.pastEnd = outer.pastEnd;
            if (!given) {
                Item out{noValue ? Value::Err("#N/A") : std::move(v)};
                out.past = PastOf(result);
                if (out.v.kind == Value::Number && !std::isfinite(out.v.number))
                    out.v = Value::Err("#NUM!");
                return out;
            }
        }
        if (given)
            return std::move(*given);
        if (v.kind == Value::Number && !std::isfinite(v.number))
            return Item{Value::Err("#NUM!")};
        return Item{std::move(v)};
    }

    const Worksheet& ws_;
    const int row_, col_;
    std::string_view f_;
    const std::set<CellKey>& path_;
    std::vector<CellKey>& missing_;
    LoopMet& loop_;
    size_t pos_ = 0;
    int depth_ = 0;
    std::string err_;
    // The names whose formulas are being worked out for this cell's formula, and how many it has
    // worked out: shared with the evaluators of those formulas.
    struct NameWork {
        std::set<const Worksheet::DefinedName*> open;
        int taken = 0;
        // Sheets of their own holding the arrays worked out for functions that take ranges
        // (arrayRange): ranges of them may be given on as references while the formula is worked out.
        std::deque<Worksheet> arrays;
        // The cells of the workbook read (a null sheet: the formula's own), in order; those from
        // `sealed` on may still grow by the cells read next to them.
        std::vector<Range> reads;
        size_t sealed = 0;
        // A print of the names used and what they stood for (the formula of a name of a formula,
        // or that there was no such name).
        uint64_t namesPrint = 1469598103934665603ULL;
        // How often the formula's own cell was taken (ROW(), implicit intersection, a name's or
        // an R1C1 reference counting from it), and whether a function of the moment was called.
        int ownCell = 0;
        bool momentary = false;
    };
    // The function call read last: where it starts and ends.
    struct Call {
        const SheetFunction* fn = nullptr;
        size_t begin = 0, end = 0;
    } lastCall_;
    NameWork ownNames_;
    NameWork* names_ = &ownNames_;
    // The first cell of the block of several cells the formula fills, if it does (setBlock).
    std::optional<std::pair<int, int>> block_;
    bool array_ = false;
    bool lacking_ = false, fromFile_ = false;
    const char* lackingError_ = nullptr;
    void markLacking(const char* error)
    {
        lacking_ = true;
        if (!lackingError_)
            lackingError_ = error;
    }
    // What the functions the worksheet lacks were given: the values, folded into a print, and
    // the ranges, whose cells and hidden rows inputsPrint reads (a range INDIRECT or OFFSET built
    // and a SUBTOTAL's value are inputs the formula's text does not show).
    uint64_t lackingArgs_ = 1469598103934665603ULL;
    std::vector<Range> lackingAreas_;
    // The ranges listed, each once however often it was given (a lacking function worked out at
    // every place of a SUMPRODUCT is given its range at each of them).
    std::set<std::tuple<const Worksheet*, int, int, int, int>> lackingSeen_;
    // What a call in an array formula's block did besides giving its result, watched from its
    // start: it is a part of the formula the same in every cell of the block when it took neither
    // the place at hand nor the formula's own cell, listed no cell still to compute, met no loop,
    // called no function the worksheet lacks or of the moment, and used no name (one naming nothing
    // among them: what it stood for is part of the print of what the cell read).
    struct PartWatch {
        size_t missing = 0, reads = 0, lackingAreas = 0;
        int taken = 0, ownCell = 0;
        uint64_t lackingArgs = 0, namesPrint = 0;
        bool lacking = false, fromFile = false, momentary = false;
        Element element;
        std::vector<Range> areas; // the ranges built from values given to the function
    };
    void watchPart(PartWatch& w)
    {
        w.missing = missing_.size();
        names_->sealed = w.reads = names_->reads.size();
        w.lackingAreas = lackingAreas_.size();
        w.taken = names_->taken;
        w.ownCell = names_->ownCell;
        w.lackingArgs = lackingArgs_;
        w.namesPrint = names_->namesPrint;
        w.lacking = lacking_;
        w.momentary = names_->momentary;
        w.element = element_;
        element_.placeTaken = false;
        w.fromFile = std::exchange(fromFile_, false);
    }
    void keepPart(const PartWatch& w, const SheetFunction* fn, size_t begin, const Item& result)
    {
        const bool readFromFile = fromFile_;
        fromFile_ = w.fromFile || readFromFile;
        const bool placeTaken = element_.placeTaken;
        element_.placeTaken = w.element.placeTaken || placeTaken;
        if (!err_.empty() || loop_ || missing_.size() != w.missing || lacking_ != w.lacking || lackingArgs_ != w.lackingArgs ||
            lackingAreas_.size() != w.lackingAreas || names_->taken != w.taken || names_->namesPrint != w.namesPrint ||
            names_->ownCell != w.ownCell || names_->momentary ||
            placeTaken || !(element_ == w.element) || result.past)
            return;
        Worksheet::ValueCaches::Part p;
        p.result = result;
        p.reads.assign(names_->reads.begin() + static_cast<std::ptrdiff_t>(w.reads), names_->reads.end());
        p.areas = w.areas;
        p.fromFile = readFromFile;
        p.end = pos_;
        p.fn = fn;
        ws_.caches().parts.insert_or_assign({block_->first, block_->second, begin}, std::move(p));
    }
    // The call starting at `begin` as a part kept of the block: what it gave, with the cells it
    // read noted and a loop looked for in the built ranges given it; nothing when none was kept.
    std::optional<Item> keptPart(size_t begin)
    {
        const std::map<std::tuple<int, int, size_t>, Worksheet::ValueCaches::Part>& parts = ws_.caches().parts;
        const auto it = parts.find({block_->first, block_->second, begin});
        if (it == parts.end())
            return std::nullopt;
        const Worksheet::ValueCaches::Part& p = it->second;
        names_->reads.insert(names_->reads.end(), p.reads.begin(), p.reads.end());
        names_->sealed = names_->reads.size();
        fromFile_ = fromFile_ || p.fromFile;
        for (const Range& area : p.areas)
            metWaiting(waitingIn(area));
        pos_ = p.end;
        lastCall_ = {p.fn, begin, p.end};
        return p.result;
    }

    // Notes the cells of `s` from (r1, c1) to (r2, c2) as read, unless they lie on a sheet of
    // the arrays worked out (no cell of the workbook) or one of the last few noted holds them; a
    // cell just below one of those in its column joins it, so that columns read cell by cell side
    // by side (SUMPRODUCT's ranges) are noted as a range each.
    void noteRead(const Worksheet& s, int r1, int c1, int r2, int c2) const
    {
        const Worksheet* on = &s == &ws_ ? nullptr : &s;
        if (on && (!ws_.Book() || on->Book() != ws_.Book()))
            return;
        std::vector<Range>& reads = names_->reads;
        constexpr size_t kLast = 8;
        const bool cell = r1 == r2 && c1 == c2;
        for (size_t k = reads.size(); k > names_->sealed && k + kLast > reads.size(); --k) {
            Range& x = reads[k - 1];
            if (x.sheet != on)
                continue;
            if (x.r1 <= r1 && r2 <= x.r2 && x.c1 <= c1 && c2 <= x.c2)
                return;
            if (cell && x.c1 == c1 && x.c2 == c1 && x.r2 + 1 == r1) {
                x.r2 = r1;
                return;
            }
        }
        reads.push_back(Range{r1, c1, r2, c2, on});
    }
    // Notes a name the formula used and what it stood for, for the print of what it read.
    void noteName(std::string_view name, std::string_view what) const
    {
        Mix(names_->namesPrint, name.data(), name.size());
        Mix(names_->namesPrint, "|", 1);
        Mix(names_->namesPrint, what.data(), what.size());
        Mix(names_->namesPrint, "|", 1);
    }
    void noteLackingArea(const Range& area)
    {
        if (lackingSeen_.emplace(area.sheet, area.r1, area.c1, area.r2, area.c2).second)
            lackingAreas_.push_back(area);
    }
};

Value FunctionArgs::cell(int row, int col) { return ev_.cell(nullptr, row, col); }
Value FunctionArgs::cell(const Range& r, int row, int col) { return ev_.cell(r.sheet, row, col); }
bool FunctionArgs::blank(int row, int col) const { return ev_.blank(nullptr, row, col); }
bool FunctionArgs::blank(const Range& r, int row, int col) const { return ev_.blank(r.sheet, row, col); }

bool FunctionArgs::eachCell(const Range& r, const std::function<bool(int, int, const Value&)>& f)
{
    return ev_.eachValue(r, f);
}

Value FunctionArgs::value(size_t i) { return omitted(i) ? Value{} : ev_.single(items_[i]); }

int FunctionArgs::formulaRow() const { return ev_.row(); }
bool FunctionArgs::dates1904() const { return DayCount::From1904(); }
int FunctionArgs::formulaCol() const { return ev_.col(); }
Value FunctionArgs::lineAt(const Range& r, bool row) { return ev_.lineAt(r, row); }
std::optional<Range> FunctionArgs::reference(const std::string& text, bool a1) const { return ev_.reference(text, a1); }
std::optional<long> FunctionArgs::equalPlace(const Range& r, bool row, int at, const Value& v) { return ev_.equalPlace(r, row, at, v); }
std::shared_ptr<const LineCells> FunctionArgs::lineCells(const Range& r, bool row, int at) { return ev_.lineCells(r, row, at); }
std::optional<std::vector<long>> FunctionArgs::placesMeeting(const Range& r, const Criterion& k) { return ev_.placesMeeting(r, k); }
void FunctionArgs::readsWhole(const Range& r) { ev_.readsWhole(r); }
void FunctionArgs::tested(size_t n) { ev_.tested(n); }
Value FunctionArgs::keptResult(const std::string& key, const std::vector<Range>& over, const std::function<Value()>& work)
{
    return ev_.keptResult(key, over, work);
}
bool FunctionArgs::rowHidden(const Range& r, int row) const { return ev_.sheet(r).RowHidden(row); }
bool FunctionArgs::rowFiltered(const Range& r, int row) const { return ev_.sheet(r).RowFiltered(row); }

Value FunctionArgs::giveRange(const Range& r)
{
    givenArgument_ = SIZE_MAX;
    given_ = Item{};
    given_->range = r;
    return {};
}

Value FunctionArgs::giveArgument(size_t i)
{
    givenArgument_ = i;
    given_ = items_[i];
    given_->omitted = false;
    return {};
}

Value FunctionArgs::numbers(std::vector<double>& out, bool lenient, size_t first, size_t last)
{
    for (size_t i = first; i < std::min(last, items_.size()); ++i) {
        const Item& it = items_[i];
        if (it.omitted) {
            out.push_back(0);
            continue;
        }
        if (const std::span<const Range> areas = AreasOf(it); !areas.empty()) {
            for (const Range& r : areas)
                if (Value error = ev_.rangeNumbers(r, out, lenient); error.kind == Value::Error)
                    return error;
            continue;
        }
        if (!it.array.empty()) {
            // An array an array formula worked out: its numbers, as a range gives them.
            for (const Value& v : it.array)
                if (v.kind == Value::Number)
                    out.push_back(v.number);
                else if (v.kind == Value::Error && !lenient)
                    return v;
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

Value Evaluator::Compute(const Worksheet& ws, int row, int col)
{
    auto cellOf = [](const CellKey& c) -> const Worksheet::Cell& { return *c.ws->find(c.row, c.col); };
    auto done = [](const Worksheet::Cell& c, const Worksheet& s) { return c.stamp == s.computed_; };
    // Depth first over the formula cells still to compute: a cell whose formula names cells
    // without a value stays on the list under them and is computed again once they have one. The
    // cells entered and not yet computed are the path to the cell on top, each waiting on the
    // next. A cell's loops as written are found as it is entered, so a cell of such a loop is never
    // computed: it shows 0.
    //
    // A loop through a reference built from values (INDIRECT, OFFSET) is a loop only where every
    // cell of it reads the next whatever the cells not computed yet come to hold, so that what is
    // marked does not hang on the cell asked first: a formula meeting a cell waiting on it after
    // one still to compute waits for that one first (it may build another address then), and a
    // cell of the path waits for sure only on the first cell still to compute its formula met (the
    // cells met after it may not be read once it has its value). Where the path from the cell met
    // to the formula holds a cell that waits on the next only maybe, that cell is worked out again
    // first, the cells it had met before now computed.
    std::vector<CellKey> work{{&ws, row, col}}, order;
    // For each cell of `order`: the first cell still to compute its formula met when last worked out.
    std::vector<std::optional<CellKey>> waitsOn;
    std::set<CellKey> path;
    std::vector<CellKey> missing;
    LoopMet loop;
    while (!work.empty()) {
        const CellKey cur = work.back();
        const Worksheet::Cell& cell = cellOf(cur);
        if (done(cell, *cur.ws)) {
            work.pop_back(); // listed twice and computed meanwhile
            continue;
        }
        if (path.insert(cur).second) {
            if (LoopFinder::Find(*cur.ws, cur.row, cur.col) && done(cell, *cur.ws)) {
                // found to be part of a loop
                path.erase(cur);
                work.pop_back();
                continue;
            }
            order.push_back(cur);
            waitsOn.emplace_back();
        }
        missing.clear();
        loop = LoopMet{};
        ++cur.ws->runs_;
        const Worksheet::Cell::FileFormula* file = cell.file.get();
        const bool array = file && file->rows > 0;
        Evaluator ev(*cur.ws, cur.row, cur.col, cell.text, path, missing, loop);
        // Each cell of an array formula's block is its place of the array.
        const std::optional<Range> block = array ? cur.ws->blockOf(cur.row, cur.col) : std::nullopt;
        if (block && (block->r1 != block->r2 || block->c1 != block->c2))
            ev.setBlock(block->r1, block->c1);
        Value v = ev.Run(array, block ? cur.row - block->r1 : 0, block ? cur.col - block->c1 : 0);
        // A formula the worksheet cannot compute shows what the file held while the cells it
        // names hold what they held then, and its error once they changed.
        // Otherwise it shows its own error, whatever a function around the part it cannot
        // compute would make of that error (COUNT, IFERROR and ISERROR take it as an error value).
        if (ev.lacking()) {
            bool held = false;
            if (file && file->held) {
                const uint64_t print = ev.inputsPrint();
                if (missing.empty()) {
                    if (!file->inputs)
                        file->inputs = print;
                    if (*file->inputs == print) {
                        v = *file->held;
                        held = true;
                    }
                }
            }
            if (!held)
                v = Value::Err(ev.lackingError());
        }
        if (loop.sure) {
            // A loop the references as written do not show: a reference built to a cell waiting on
            // this one, or a function reading beyond the range it was given (SUMIF's range summed
            // takes the shape of the range tested). The cells from the one met back to this one wait
            // on each other: they are its cells, unless one of them waits on the next only maybe.
            auto from = std::find(order.begin(), order.end(), *loop.cell);
            if (from == order.end())
                from = order.end() - 1; // (cannot be: the cell met is on the path)
            const size_t first = static_cast<size_t>(from - order.begin());
            size_t maybe = first;
            while (maybe + 1 < order.size() && waitsOn[maybe] == order[maybe + 1])
                ++maybe;
            if (maybe + 1 < order.size()) {
                // Worked out again from that cell on; the cells above it on the path wait no more.
                for (size_t k = maybe + 1; k < order.size(); ++k)
                    path.erase(order[k]);
                while (!(work.back() == order[maybe]))
                    work.pop_back();
                order.resize(maybe + 1);
                waitsOn.resize(maybe + 1);
                continue;
            }
            // Nothing computed so far read any of them, since none had a value.
            for (size_t k = first; k < order.size(); ++k) {
                LoopFinder::MarkLoop(*order[k].ws, order[k].row, order[k].col);
                order[k].ws->builtLoop_ = true;
                path.erase(order[k]);
            }
            order.resize(first);
            waitsOn.resize(first);
            continue;
        }
        if (!missing.empty()) {
            // Computed again once they have their values; a loop met after them may be none then.
            waitsOn.back() = missing.front();
            work.insert(work.end(), missing.rbegin(), missing.rend());
            continue;
        }
        cell.value = std::move(v);
        cell.fromFile = ev.lacking() || ev.fromFile();
        cell.lacking = ev.lacking();
        cell.loop = false;
        cell.momentary = ev.momentary();
        cell.reads = ev.takeReads();
        cell.stamp = cur.ws->computed_;
        cur.ws->noteComputed(cur.row, cur.col);
        path.erase(cur);
        order.pop_back();
        waitsOn.pop_back();
        work.pop_back();
    }
    const Worksheet::Cell& c = *ws.find(row, col);
    return c.loop ? Value::Num(0) : c.value;
}

Value RangePrinter::ConstantValue(const Worksheet::Cell& c) { return Evaluator::Plain(c); }

Worksheet::ValueCaches& Worksheet::caches() const
{
    if (!caches_.p)
        caches_.p = std::make_shared<ValueCaches>();
    return *caches_.p;
}

size_t Worksheet::CellsKeptForSearches() const
{
    size_t n = 0;
    if (const ValueCaches* k = caches_.p.get()) {
        for (const auto& [at, line] : k->lines)
            n += line->size();
        for (const auto& [at, line] : k->lineCells)
            n += line->cells.size();
    }
    return n;
}

size_t Worksheet::CellsKeptForCriteria() const
{
    size_t n = 0;
    if (const ValueCaches* k = caches_.p.get())
        for (const auto& [at, groups] : k->criteriaGroups) {
            n += groups->numbers.size();
            for (const std::vector<long>& places : groups->texts)
                n += places.size();
        }
    return n;
}

void Worksheet::ValueCaches::LineValues::add(long place, const Value& v)
{
    auto into = [place](std::vector<long>& places) { places.insert(std::upper_bound(places.begin(), places.end(), place), place); };
    if (v.kind == Value::Number)
        numbers.emplace(v.number, place);
    else if (v.kind == Value::Text)
        into(texts[QString::fromStdString(v.text).toCaseFolded()]);
    else if (v.kind == Value::Logical)
        into(logical[v.number != 0]);
}

long Worksheet::ValueCaches::LineValues::find(const Value& v, long first, long last) const
{
    // The first of `places` from `first` to `last`, or -1.
    auto within = [&](const std::vector<long>& places) {
        const auto it = std::lower_bound(places.begin(), places.end(), first);
        return it != places.end() && *it <= last ? *it : -1;
    };
    if (v.kind == Value::Logical)
        return within(logical[v.number != 0]);
    if (v.kind == Value::Text) {
        const auto it = texts.constFind(QString::fromStdString(v.text).toCaseFolded());
        return it == texts.constEnd() ? -1 : within(*it);
    }
    // Numbers equal to 15 significant digits (CompareNumbers) lie within a hair of each other:
    // for each number there, its first place in the stretch.
    const double x = v.number, hair = 2e-15 * std::fabs(x);
    constexpr long kBefore = std::numeric_limits<long>::min(), kAfter = std::numeric_limits<long>::max();
    long found = -1;
    for (auto it = numbers.lower_bound({x - hair, kBefore}); it != numbers.end() && it->first <= x + hair;
         it = numbers.upper_bound({it->first, kAfter})) {
        if (CompareNumbers(it->first, x) != 0)
            continue;
        const auto at = numbers.lower_bound({it->first, first});
        if (at != numbers.end() && at->first == it->first && at->second <= last && (found < 0 || at->second < found))
            found = at->second;
    }
    return found;
}

size_t Worksheet::ValueCaches::LineValues::size() const
{
    size_t n = numbers.size() + logical[0].size() + logical[1].size();
    for (const std::vector<long>& places : texts)
        n += places.size();
    return n;
}

Value Worksheet::evaluate(int row, int col) const
{
    const Cell* c = find(row, col);
    if (!c)
        return {};
    if (c->kind != Cell::Formula)
        return Evaluator::Plain(*c);
    if (c->stamp == computed_)
        return c->loop ? Value::Num(0) : c->value;
    return Evaluator::Compute(*this, row, col);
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

// Calls f(name) with the name, in upper case, of each function a formula calls, in order.
template <class F> void ForEachCall(std::string_view formula, F f)
{
    for (size_t i = 0; i < formula.size();) {
        const char c = formula[i];
        if (c == '"' || c == '\'') {
            // A text, or a sheet's name in quotes.
            size_t k = i + 1;
            while (k < formula.size() && !(formula[k] == c && (k + 1 >= formula.size() || formula[k + 1] != c)))
                k += formula[k] == c ? 2 : 1;
            i = k + 1;
            continue;
        }
        if (!IsNameStart(c) || (i > 0 && (IsWordChar(formula[i - 1]) || formula[i - 1] == '.' || formula[i - 1] == '$'))) {
            ++i;
            continue;
        }
        const size_t end = NameEnd(formula, i);
        size_t q = end;
        while (q < formula.size() && formula[q] == ' ')
            ++q;
        if (q < formula.size() && formula[q] == '(')
            f(Upper(formula.substr(i, end - i)));
        i = end;
    }
}

} // namespace

std::vector<std::string> FunctionsLacking(std::string_view formula)
{
    std::vector<std::string> out;
    ForEachCall(formula, [&](std::string name) {
        if (IsSheetFunction(name))
            return;
        // Newer functions as workbook files write them: "_xlfn.CONCAT", "_xlfn._xlws.SORT".
        for (const std::string_view prefix : {"_XLFN.", "_XLWS."})
            if (name.compare(0, prefix.size(), prefix) == 0)
                name.erase(0, prefix.size());
        if (std::find(out.begin(), out.end(), name) == out.end())
            out.push_back(std::move(name));
    });
    return out;
}

bool HoldsArrayConstant(std::string_view formula)
{
    for (size_t i = 0; i < formula.size(); ++i) {
        const char c = formula[i];
        if (c == '{')
            return true;
        if (c == '"' || c == '\'') {
            // A text, or a sheet's name in quotes, may hold a brace of its own.
            size_t k = i + 1;
            while (k < formula.size() && !(formula[k] == c && (k + 1 >= formula.size() || formula[k + 1] != c)))
                k += formula[k] == c ? 2 : 1;
            i = k;
        }
    }
    return false;
}

bool FunctionArgs::eachCellButSubtotals(const Range& r, const std::function<bool(int, int, const Value&)>& f)
{
    return ev_.eachValue(r, f, Evaluator::callsSubtotal);
}

namespace formula_detail {

const SheetFunction* FindFunction(std::string_view upperName)
{
    const std::vector<SheetFunction>& t = SheetFunctions();
    const auto it = std::lower_bound(t.begin(), t.end(), upperName,
                                     [](const SheetFunction& f, std::string_view n) { return f.name < n; });
    return it != t.end() && it->name == upperName ? &*it : nullptr;
}

} // namespace formula_detail

} // namespace kel::sheet

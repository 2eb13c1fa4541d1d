// The worksheet functions of logic and lookups.
#include "sheet/functions.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <vector>

namespace kel::sheet {

namespace {

// Logical functions

Value If(FunctionArgs& a)
{
    const Value test = a.logical(0);
    if (test.kind == Value::Error)
        return test;
    const size_t branch = test.number != 0 ? 1 : 2;
    if (branch >= a.size())
        return Value::Bool(false);
    // A branch left out ("IF(A1,,1)") gives 0; a reference stays one ("SUM(IF(A1,B1:B9,C1:C9))").
    return a.omitted(branch) ? Value::Num(0) : a.giveArgument(branch);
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
        if (const std::span<const Range> areas = a.areas(i); !areas.empty()) {
            Value error;
            for (const Range& r : areas)
                if (error.kind != Value::Error)
                    a.eachCell(r, [&](int, int, const Value& v) {
                        if (v.kind == Value::Error) {
                            error = v;
                            return false;
                        }
                        if (v.kind == Value::Number || v.kind == Value::Logical)
                            take(v.number != 0);
                        return true;
                    });
            if (error.kind == Value::Error)
                return error;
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
Value IsLogical(FunctionArgs& a) { return Value::Bool(a.value(0).kind == Value::Logical); }
// ISERROR: any error value; ISERR: any but #N/A; ISNA: #N/A alone.
Value IsError(FunctionArgs& a) { return Value::Bool(a.value(0).kind == Value::Error); }
Value IsErr(FunctionArgs& a)
{
    const Value v = a.value(0);
    return Value::Bool(v.kind == Value::Error && v.text != "#N/A");
}
Value IsNa(FunctionArgs& a)
{
    const Value v = a.value(0);
    return Value::Bool(v.kind == Value::Error && v.text == "#N/A");
}
Value Na(FunctionArgs&) { return Value::Err("#N/A"); }
Value True(FunctionArgs&) { return Value::Bool(true); }
Value False(FunctionArgs&) { return Value::Bool(false); }
// The index-th argument after the index, counted from 1, as it stands (a reference stays one); a
// left-out one gives 0.
Value Choose(FunctionArgs& a)
{
    const Value x = a.number(0);
    if (x.kind == Value::Error)
        return x;
    const double i = std::trunc(NearWhole(x.number));
    if (i < 1 || i >= static_cast<double>(a.size()))
        return Value::Err("#VALUE!");
    const size_t k = static_cast<size_t>(i);
    return a.omitted(k) ? Value::Num(0) : a.giveArgument(k);
}
// Only a cell that holds nothing is blank; a formula giving "" is not. A range of several cells
// is the cell it gives where one value is wanted (in the formula's own row or column, or at
// SUMPRODUCT's place at hand).
Value IsBlank(FunctionArgs& a)
{
    const std::optional<Range>& r = a.range(0);
    if (r && (r->r1 != r->r2 || r->c1 != r->c2))
        return Value::Bool(a.value(0).kind == Value::Empty);
    return Value::Bool(r && a.blank(*r, r->r1, r->c1));
}

// Lookups

// The place (from 0) of the first of `cells` of the kind of `v` that equals it (a text with
// wildcards: that it matches), or -1.
long FirstEqual(const Value& v, const std::vector<Value>& cells)
{
    for (size_t i = 0; i < cells.size(); ++i) {
        const Value& c = cells[i];
        if (c.kind == v.kind && (v.kind == Value::Text ? WildcardMatch(v.text, c.text) : CompareValues(c, v) == 0))
            return static_cast<long>(i);
    }
    return -1;
}

// -1, 0 or 1 as `a` comes before, with or after `b`, two values of one kind.
int CompareAlike(const Value& a, const Value& b)
{
    return a.kind == Value::Text ? CompareTexts(a.text, b.text) : CompareNumbers(a.number, b.number);
}

// The place (from 0) of `v` in a line sorted ascending (`type` 1: the last cell not above it) or
// descending (-1: the last not below it), found by halving the line as other spreadsheets do, so
// that a line out of order gives what theirs give too; -1 when there is none. The value sought is
// compared with the cells of its own kind alone (numbers with numbers, texts with texts, logical
// values with logical values): the others are passed over as if empty.
//  - A text or a logical value sought passes over a first cell beyond it (a heading).
//  - Halving: a cell before `v` in the order searched moves the search past it, a cell beyond it
//    moves it back, an equal one moves it on and is remembered. The cells before `v` met must
//    come in order, each not before the one met last; one that does not shows the line out of
//    order, and the search starts again from its first cell.
//  - From the last equal cell met, else the last cell met before `v` (or the first cell), the
//    cells are looked at one by one up to one beyond it, or, once one equal to `v` is met, up to
//    one that is not equal. The last cell reached is found.
// On a sorted line that is the last cell of the kind of `v` not above it (not below it), found at
// the cost of a few cells, however long the line. The line searched is the stretch of `line`
// from place `firstPlace` to `lastPlace`; the place found is counted from `firstPlace`.
long SortedPlace(const LineCells& line, long firstPlace, long lastPlace, const Value& v, int type)
{
    const LineCells::Cells& l = *line.of(v.kind);
    const long lo = std::lower_bound(l.places.begin(), l.places.end(), firstPlace) - l.places.begin();
    const long n = (std::upper_bound(l.places.begin(), l.places.end(), lastPlace) - l.places.begin()) - lo;
    const std::span<const Value> cells(l.values.data() + lo, static_cast<size_t>(n));
    const int sign = type > 0 ? 1 : -1;
    // Below 0: the cell comes before `v` in the order searched; 0: equal; above 0: beyond it.
    auto side = [&](long i) { return sign * CompareAlike(cells[static_cast<size_t>(i)], v); };
    const long start = n > 0 && v.kind != Value::Number && side(0) > 0 ? 1 : 0;
    if (start >= n)
        return -1;
    long last = start, equal = -1;
    const Value* reached = &cells[static_cast<size_t>(start)];
    bool outOfOrder = false;
    for (long from = start, to = n - 1; from <= to;) {
        const long mid = from + (to - from) / 2;
        const int s = side(mid);
        if (s == 0) {
            equal = mid;
        } else if (s < 0) {
            if (sign * CompareAlike(cells[static_cast<size_t>(mid)], *reached) < 0) {
                outOfOrder = true;
                break;
            }
            reached = &cells[static_cast<size_t>(mid)];
            last = mid;
        }
        if (s <= 0)
            from = mid + 1;
        else
            to = mid - 1;
    }
    long found = -1;
    bool equalRun = false;
    for (long i = outOfOrder ? start : equal >= 0 ? equal : last; i < n; ++i) {
        const int s = side(i);
        if (s > 0 || (equalRun && s != 0))
            break;
        equalRun = equalRun || s == 0;
        found = i;
    }
    return found >= 0 ? l.places[static_cast<size_t>(lo + found)] - firstPlace : -1;
}

// The place of `v` in the first row of `r` (`row`) or its first column, sorted as `type` says.
long SortedPlace(FunctionArgs& a, const Range& r, bool row, const Value& v, int type)
{
    return SortedPlace(*a.lineCells(r, row, row ? r.r1 : r.c1), row ? r.c1 : r.r1, row ? r.c2 : r.r2, v, type);
}

// The values of row (or column) `at` of `r`, from its first cell on.
std::vector<Value> Line(FunctionArgs& a, const Range& r, bool row, int at)
{
    std::vector<Value> out;
    if (row)
        for (int c = r.c1; c <= r.c2; ++c)
            out.push_back(a.cell(r, at, c));
    else
        for (int rr = r.r1; rr <= r.r2; ++rr)
            out.push_back(a.cell(r, rr, at));
    return out;
}

Value Match(FunctionArgs& a)
{
    const Value v = a.value(0);
    if (v.kind == Value::Error)
        return v;
    const std::optional<Range>& r = a.range(1);
    // An array of one row or one column (in an array formula) is searched as a range is.
    const FunctionArgs::Item& searched = a.item(1);
    const bool array = !r && !searched.array.empty();
    if (!r && !array)
        return a.isUnion(1) || a.value(1).kind == Value::Error ? a.notRange(1) : Value::Err("#N/A");
    int type = 1;
    if (a.size() > 2) {
        const Value t = a.number(2);
        if (t.kind == Value::Error)
            return t;
        type = t.number > 0 ? 1 : t.number < 0 ? -1 : 0;
    }
    if (array ? searched.arrayRows > 1 && searched.arrayCols > 1 : r->r1 != r->r2 && r->c1 != r->c2)
        return Value::Err("#N/A");
    if (v.kind == Value::Empty)
        return Value::Err("#N/A");
    const bool row = !array && r->r1 == r->r2;
    long at = -1;
    if (type != 0 && array) {
        LineCells cells;
        for (size_t i = 0; i < searched.array.size(); ++i)
            cells.add(static_cast<long>(i), searched.array[i]);
        at = SortedPlace(cells, 0, static_cast<long>(searched.array.size()) - 1, v, type);
    } else if (type != 0) {
        at = SortedPlace(a, *r, row, v, type);
    } else {
        const std::optional<long> equal = array ? std::nullopt : a.equalPlace(*r, row, row ? r->r1 : r->c1, v);
        at = equal ? *equal : FirstEqual(v, array ? searched.array : Line(a, *r, row, row ? r->r1 : r->c1));
    }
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
        return a.notRange(1);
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
    // The index is checked as the number it is, so that one too large for a whole number of the
    // machine (1e10) is out of range like any other.
    const double wanted = std::trunc(n.number);
    if (wanted < 1)
        return Value::Err("#VALUE!");
    if (wanted > (vertical ? r->c2 - r->c1 + 1 : r->r2 - r->r1 + 1))
        return Value::Err("#REF!");
    const int index = static_cast<int>(wanted);
    if (v.kind == Value::Empty)
        return Value::Err("#N/A");
    long at = -1;
    if (approximate) {
        at = SortedPlace(a, *r, !vertical, v, 1);
    } else {
        const std::optional<long> equal = a.equalPlace(*r, !vertical, vertical ? r->c1 : r->r1, v);
        at = equal ? *equal : FirstEqual(v, Line(a, *r, !vertical, vertical ? r->c1 : r->r1));
    }
    if (at < 0)
        return Value::Err("#N/A");
    const int k = static_cast<int>(at);
    return vertical ? a.cell(*r, r->r1 + k, r->c1 + index - 1) : a.cell(*r, r->r1 + index - 1, r->c1 + k);
}
Value VLookup(FunctionArgs& a) { return TableLookup(a, true); }
Value HLookup(FunctionArgs& a) { return TableLookup(a, false); }

// The cell at a row and column of a range, counted from 1, as a reference: a range of one row or
// one column takes the place along it alone; row 0 (or left out) stands for every row, column 0
// for every column, so that INDEX(A1:D8,0,4) is D1:D8. Of a union, the area-th area (from 1);
// the area number of a single range is 1. A value in place of the range is its only cell.
Value Index(FunctionArgs& a)
{
    const std::span<const Range> areas = a.areas(0);
    if (areas.empty() && a.omitted(0))
        return Value::Err("#VALUE!");
    // A value in place of the range that is an error passes on.
    if (areas.empty() && a.value(0).kind == Value::Error)
        return a.value(0);
    Value numbers[3];
    for (size_t i = 1; i < 4; ++i) {
        numbers[i - 1] = a.number(i, i == 3 ? 1 : 0);
        if (numbers[i - 1].kind == Value::Error)
            return numbers[i - 1];
    }
    double row = std::trunc(numbers[0].number), col = std::trunc(numbers[1].number);
    const double area = std::trunc(numbers[2].number);
    if (area < 1)
        return Value::Err("#VALUE!");
    if (area > static_cast<double>(std::max<size_t>(areas.size(), 1)))
        return Value::Err("#REF!");
    const std::optional<Range> rr = areas.empty() ? std::nullopt : std::optional<Range>(areas[static_cast<size_t>(area) - 1]);
    const int rows = rr ? rr->r2 - rr->r1 + 1 : 1, cols = rr ? rr->c2 - rr->c1 + 1 : 1;
    if (a.size() == 2 && rows == 1) {
        col = row;
        row = 0;
    }
    if (row < 0 || col < 0)
        return Value::Err("#VALUE!");
    if (row > rows || col > cols)
        return Value::Err("#REF!");
    if (!rr)
        return a.value(0);
    Range r = *rr;
    if (row > 0)
        r.r1 = r.r2 = rr->r1 + static_cast<int>(row) - 1;
    if (col > 0)
        r.c1 = r.c2 = rr->c1 + static_cast<int>(col) - 1;
    return a.giveRange(r);
}

// References and their places

// The range argument i names, as the reference functions want it: one rectangle. A union is
// #VALUE!, and so is a value; an error passes on.
std::optional<Range> OneRange(FunctionArgs& a, size_t i, Value& error)
{
    if (const std::optional<Range>& r = a.range(i))
        return r;
    error = a.notRange(i);
    return std::nullopt;
}

// ROW and COLUMN: the row (column) of the reference, of the formula's own cell when it is left
// out; of a range, its first, or inside SUMPRODUCT the one at each place (ROW(A1:A5) is 1 to 5).
Value LineOf(FunctionArgs& a, bool row)
{
    if (a.size() == 0 || a.omitted(0))
        return Value::Num(row ? a.formulaRow() : a.formulaCol());
    Value error;
    const std::optional<Range> r = OneRange(a, 0, error);
    return r ? a.lineAt(*r, row) : error;
}
Value Row(FunctionArgs& a) { return LineOf(a, true); }
Value Column(FunctionArgs& a) { return LineOf(a, false); }

// ROWS and COLUMNS: how many rows (columns) the reference spans; a value is one; a union #VALUE!.
Value LinesOf(FunctionArgs& a, bool rows)
{
    if (const std::optional<Range>& r = a.range(0))
        return Value::Num(rows ? r->r2 - r->r1 + 1 : r->c2 - r->c1 + 1);
    const FunctionArgs::Item& it = a.item(0);
    if (a.isUnion(0) || it.v.kind == Value::Error)
        return a.notRange(0);
    if (!it.array.empty())
        return Value::Num(rows ? it.arrayRows : it.arrayCols);
    return Value::Num(1);
}
Value Rows(FunctionArgs& a) { return LinesOf(a, true); }
Value Columns(FunctionArgs& a) { return LinesOf(a, false); }

// The range `rows` rows down and `cols` columns right of the reference, `height` rows by `width`
// columns (the reference's own size when left out), as a reference; #REF! where it leaves the
// sheet, #VALUE! for a height or width below 1.
Value Offset(FunctionArgs& a)
{
    Value error;
    const std::optional<Range> from = OneRange(a, 0, error);
    if (!from)
        return error;
    Value n[4];
    for (size_t i = 1; i < 5; ++i) {
        const double fallback = i == 3 ? from->r2 - from->r1 + 1 : i == 4 ? from->c2 - from->c1 + 1 : 0;
        n[i - 1] = a.number(i, fallback);
        if (n[i - 1].kind == Value::Error)
            return n[i - 1];
    }
    const double height = std::trunc(n[2].number), width = std::trunc(n[3].number);
    if (height < 1 || width < 1)
        return Value::Err("#VALUE!");
    const double r1 = from->r1 + std::trunc(n[0].number), c1 = from->c1 + std::trunc(n[1].number);
    if (r1 < 1 || c1 < 1 || r1 + height - 1 > kMaxRows || c1 + width - 1 > kMaxCols)
        return Value::Err("#REF!");
    Range r = *from;
    r.r1 = static_cast<int>(r1);
    r.c1 = static_cast<int>(c1);
    r.r2 = r.r1 + static_cast<int>(height) - 1;
    r.c2 = r.c1 + static_cast<int>(width) - 1;
    return a.giveRange(r);
}

// The reference a text names ("B"&A2, "Data!A1:A6", a defined name; "R2C3" when a1 is FALSE), as
// a reference; #REF! when it names none.
Value Indirect(FunctionArgs& a)
{
    const Value text = a.text(0);
    if (text.kind == Value::Error)
        return text;
    bool a1 = true;
    if (!a.omitted(1)) {
        const Value v = a.logical(1);
        if (v.kind == Value::Error)
            return v;
        a1 = v.number != 0;
    }
    const std::optional<Range> r = a.reference(text.text, a1);
    return r ? a.giveRange(*r) : Value::Err("#REF!");
}

// LOOKUP: the last value not above the value sought in the lookup range (sorted ascending; other
// kinds passed over), and the cell at the same place of the result range: along its row when it
// is one row or one cell, else down its first column, also beyond its end. Without a result range,
// a range wider than high is searched along its first row and gives its last row's cell, any
// other down its first column giving its last column's.
Value LookupFn(FunctionArgs& a)
{
    const Value v = a.value(0);
    if (v.kind == Value::Error)
        return v;
    const std::optional<Range>& r = a.range(1);
    if (!r)
        return a.isUnion(1) || a.value(1).kind == Value::Error ? a.notRange(1) : Value::Err("#N/A");
    std::optional<Range> result;
    if (!a.omitted(2)) {
        result = a.range(2);
        if (!result)
            return a.notRange(2);
    }
    if (v.kind == Value::Empty)
        return Value::Err("#N/A");
    const bool alongRow = r->c2 - r->c1 > r->r2 - r->r1;
    const long at = SortedPlace(a, *r, alongRow, v, 1);
    if (at < 0)
        return Value::Err("#N/A");
    const int k = static_cast<int>(at);
    if (!result)
        return alongRow ? a.cell(*r, r->r2, r->c1 + k) : a.cell(*r, r->r1 + k, r->c2);
    const bool resultRow = result->r1 == result->r2;
    const int row = result->r1 + (resultRow ? 0 : k), col = result->c1 + (resultRow ? k : 0);
    if (row > kMaxRows || col > kMaxCols)
        return Value::Err("#REF!");
    return a.cell(*result, row, col);
}

} // namespace

void LineCells::add(long place, const Value& v)
{
    if (Cells* to = of(v.kind)) {
        to->places.push_back(place);
        to->values.push_back(v);
    }
}

void LineCells::insert(std::vector<std::pair<long, Value>>&& cells)
{
    for (const Value::Kind kind : {Value::Number, Value::Text, Value::Logical}) {
        Cells& to = *of(kind);
        const auto k = std::count_if(cells.begin(), cells.end(), [&](const auto& c) { return c.second.kind == kind; });
        if (k == 0)
            continue;
        size_t old = to.places.size(), at = old + static_cast<size_t>(k);
        to.places.resize(at);
        to.values.resize(at);
        for (auto c = cells.rbegin(); c != cells.rend(); ++c) {
            if (c->second.kind != kind)
                continue;
            for (; old > 0 && to.places[old - 1] > c->first; --old) {
                --at;
                to.places[at] = to.places[old - 1];
                to.values[at] = std::move(to.values[old - 1]);
            }
            --at;
            to.places[at] = c->first;
            to.values[at] = std::move(c->second);
        }
    }
}

bool GivesArgument(const SheetFunction& f) { return f.eval == If || f.eval == Choose; }
bool SearchesArrays(const SheetFunction& f) { return f.eval == Match; }
bool GivesLines(const SheetFunction& f) { return f.eval == Row || f.eval == Column; }
bool ReadsNoCells(const SheetFunction& f) { return GivesLines(f) || f.eval == Rows || f.eval == Columns; }
bool TakesErrors(const SheetFunction& f)
{
    for (Value (*e)(FunctionArgs&) : {IfError, IsNumber, IsText, IsLogical, IsError, IsErr, IsNa, IsBlank})
        if (f.eval == e)
            return true;
    return false;
}

std::span<const SheetFunction> LookupFunctions()
{
    // clang-format off
    static const SheetFunction table[] = {
        {"AND", 1, kMany, And, "logical1, logical2, ...", "TRUE when every argument is TRUE (a number is TRUE unless it is 0); texts and empty cells of a range are left out.", "AND(B2>0,C2>=100)", "TRUE"},
        {"COLUMN", 0, 1, Column, "reference", "The column number of the reference (of its first column for a range; inside SUMPRODUCT, in an array formula and as the range a function takes, of each of its columns in turn: SUM(COLUMN(A1:D1)) is 10), or of the formula's own cell when it is left out.", "COLUMN(C2)", "3"},
        {"COLUMNS", 1, 1, Columns, "range", "How many columns the range spans.", "COLUMNS(A1:C1)", "3"},
        {"CHOOSE", 2, kMany, Choose, "index, value1, value2, ...", "The index-th of the values, counted from 1 (a reference stays one: SUM(CHOOSE(2,A1:A3,C1:C3)) adds C1:C3); #VALUE! when there is no such value.", "CHOOSE(2,\"hit\",\"stand\",\"double\")", "stand"},
        {"FALSE", 0, 0, False, "", "The logical value FALSE.", "FALSE()", "FALSE"},
        {"HLOOKUP", 3, 4, HLookup, "value, table, row_index, approximate", "Finds the value in the first row of the table and gives the cell in that column and the row_index-th row; with approximate FALSE only an equal value, else the last value not above it in a row sorted ascending; #N/A when there is none.", "HLOOKUP(\"Hands\",A1:C5,3,FALSE)", "80"},
        {"IF", 2, 3, If, "logical_test, value_if_true, value_if_false", "value_if_true when the test is TRUE (a number that is not 0), else value_if_false (FALSE when it is left out); a reference stays one, so that SUM(IF(A1>0,B1:B9,C1:C9)) adds the range chosen.", "IF(B3>0,\"win\",\"loss\")", "loss"},
        {"IFERROR", 2, 2, IfError, "value, value_if_error", "The value, or value_if_error when the value is an error such as #DIV/0! or #N/A.", "IFERROR(B2/C4,\"no hands\")", "no hands"},
        {"INDEX", 2, 4, Index, "range, row, column, area", "The cell of the range at that row and column, counted from 1, as a reference (so it may end a range: A1:INDEX(A1:A9,3) is A1:A3); a range of one row or one column needs only the place along it; row or column 0 gives the whole column or row. Of a union of ranges in parentheses, area says which range (from 1; 1 when left out).", "INDEX((A2:A5,C2:C5),2,1,2)", "80"},
        {"INDIRECT", 1, 2, Indirect, "reference_text, a1", "The reference the text names, as a reference: a cell or range (\"C3\", \"Sheet2!A1:A9\") or a defined name; with a1 FALSE in the R1C1 form (\"R3C2\", \"R[-1]C\" counted from the formula's cell, \"R2\" a whole row, \"C4\" a whole column); #REF! when it names none, or has blanks around it.", "INDIRECT(\"C\"&3)", "80"},
        {"ISBLANK", 1, 1, IsBlank, "value", "TRUE when the value is a cell that holds nothing.", "ISBLANK(C4)", "TRUE"},
        {"ISERR", 1, 1, IsErr, "value", "TRUE when the value is an error other than #N/A.", "ISERR(B2/C4)", "TRUE"},
        {"ISERROR", 1, 1, IsError, "value", "TRUE when the value is any error, #N/A included.", "ISERROR(NA())", "TRUE"},
        {"ISLOGICAL", 1, 1, IsLogical, "value", "TRUE when the value is a logical value (TRUE or FALSE).", "ISLOGICAL(B2>0)", "TRUE"},
        {"ISNA", 1, 1, IsNa, "value", "TRUE when the value is the error #N/A.", "ISNA(MATCH(\"Sun\",A2:A5,0))", "TRUE"},
        {"ISNUMBER", 1, 1, IsNumber, "value", "TRUE when the value is a number.", "ISNUMBER(B4)", "FALSE"},
        {"ISTEXT", 1, 1, IsText, "value", "TRUE when the value is a text.", "ISTEXT(A2)", "TRUE"},
        {"LOOKUP", 2, 3, LookupFn, "value, lookup_range, result_range", "Finds the last value not above the value in lookup_range (sorted ascending) and gives the cell at the same place of result_range; without result_range, the last row's (or for a range wider than high, the last column's) cell; #N/A when there is none.", "LOOKUP(\"Tue\",A2:A3,C2:C3)", "80"},
        {"MATCH", 2, 3, Match, "value, range, match_type", "The place of the value in a range of one row or column: match_type 0 the first equal value (texts may hold * and ?), 1 or left out the last value not above it in ascending order, -1 the last value not below it in descending order; #N/A when there is none.", "MATCH(20,B2:B5,0)", "4"},
        {"NA", 0, 0, Na, "", "The error #N/A, \"no value available\".", "NA()", "#N/A"},
        {"NOT", 1, 1, Not, "logical", "TRUE for FALSE and FALSE for TRUE.", "NOT(B3>0)", "TRUE"},
        {"OFFSET", 3, 5, Offset, "reference, rows, columns, height, width", "The range rows down and columns right of the reference, height rows by width columns (the reference's size when left out), as a reference; #REF! where it would leave the sheet.", "SUM(OFFSET(A1,1,2,2,1))", "180"},
        {"OR", 1, kMany, Or, "logical1, logical2, ...", "TRUE when any argument is TRUE (a number is TRUE unless it is 0); texts and empty cells of a range are left out.", "OR(B2<0,B3<0)", "TRUE"},
        {"ROW", 0, 1, Row, "reference", "The row number of the reference (of its first row for a range; inside SUMPRODUCT, in an array formula and as the range a function takes, of each of its rows in turn: SUM(ROW(A1:A5)) is 15), or of the formula's own cell when it is left out.", "ROW(C5)", "5"},
        {"ROWS", 1, 1, Rows, "range", "How many rows the range spans.", "ROWS(A2:C5)", "4"},
        {"TRUE", 0, 0, True, "", "The logical value TRUE.", "TRUE()", "TRUE"},
        {"VLOOKUP", 3, 4, VLookup, "value, table, column_index, approximate", "Finds the value in the first column of the table and gives the cell in that row and the column_index-th column; with approximate FALSE only an equal value, else the last value not above it in a column sorted ascending; #N/A when there is none.", "VLOOKUP(\"Tue\",A2:C5,3,FALSE)", "80"},
    };
    // clang-format on
    return table;
}

} // namespace kel::sheet

#pragma once
// What the worksheet functions share, inside the sheet library: the arguments of a call as the
// evaluator (formula_eval.cpp) hands them over, the conversions of values that operators and
// functions make, comparisons, the conditions of COUNTIF and its kin, and the tables of the
// families of functions (functions_math.cpp, functions_text.cpp, functions_lookup.cpp,
// functions_date.cpp), which SheetFunctions gathers into one list.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "sheet/formula.h"
#include "sheet/worksheet.h"

namespace kel::sheet {

inline constexpr int kMany = -1; // a function's largest count of arguments: no upper limit

std::span<const SheetFunction> MathFunctions();
std::span<const SheetFunction> TextFunctions();
std::span<const SheetFunction> LookupFunctions();
std::span<const SheetFunction> DateFunctions();

std::string Upper(std::string_view s);
// A number result, or #NUM! when it overflowed or has no value.
Value Checked(double x);

// The conversions of one value that operators and the arguments of functions make: an error
// stays the error; an empty cell is 0, "" or FALSE; a text naming a day ("2026-12-17") is that
// day in the count of days of the workbook whose formula is worked out (DayCount).
Value AsNumber(const Value& v);
// The count of days of the workbook whose formula is being worked out: from 1904 while a
// DayCount made with true lives, else from 1900.
class DayCount {
public:
    explicit DayCount(bool from1904);
    ~DayCount();
    DayCount(const DayCount&) = delete;
    DayCount& operator=(const DayCount&) = delete;
    static bool From1904();

private:
    bool before_;
};
std::string LogicalText(bool b);
Value AsText(const Value& v);
// A number is TRUE when it is not 0; of texts only "TRUE" and "FALSE" (any letter case) are
// logical values.
Value AsLogical(const Value& v);

// Two numbers that agree to 15 significant digits are equal, as they are shown: 0.1+0.2 = 0.3.
int CompareNumbers(double a, double b);
int CompareTexts(const std::string& a, const std::string& b);
// -1, 0 or 1 as `a` comes before, with or after `b` (neither an error): numbers before texts
// before logical values, texts without regard to letter case; an empty cell compares as 0, ""
// or FALSE, whatever the other side is.
int CompareValues(Value a, Value b);

enum CompareOp { kEq, kNe, kLt, kLe, kGt, kGe };
bool Holds(int c, CompareOp op);

// Whether `text` matches `pattern` without regard to letter case: "*" stands for any run of
// characters, "?" for any one, "~" takes the next character as it is.
bool WildcardMatch(const std::string& pattern, const std::string& text);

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
Value Power(double x, double y);

// x rounded to `digits` decimal places (to tens, hundreds... when negative): to the nearest with
// halves away from zero (mode 0), away from zero (mode 1) or towards zero (mode -1). The scaled
// number is first taken to 15 significant digits, the digits a number is shown with, so that
// 2.675 rounds to 2.68 and 0.1*3 rounds up to 0.3, as a user reads them.
double RoundDigits(double x, double digits, int mode);
// x as it is shown, to 15 significant digits.
double Shown15(double x);
// The whole number x agrees with to 15 significant digits (SQRT(3)^4 is 9), else x itself: what
// INT, TRUNC, FLOOR, CEILING and MOD take a number near a whole one for.
double NearWhole(double x);

// The starts of the characters of a UTF-8 text, and its length after the last.
std::vector<size_t> CharStarts(const std::string& s);
// `count` characters of `s` from character `from` (from 0).
std::string Chars(const std::string& s, size_t from, size_t count);
size_t CharCount(const std::string& s);

// Whether a text is longer than a cell may hold (kMaxCellText characters).
bool TooLongText(const std::string& s);
// A text result, or #VALUE! when it is longer than a cell may hold.
Value TextResult(std::string s);

class Evaluator;

// The cells of a line (a row or a column) that hold a value, in order, as the searches of a sorted
// line take them (VLOOKUP, HLOOKUP, MATCH and LOOKUP looking for the last value not above the one
// sought): the numbers, the texts and the logical values each as a list of its own, since a search
// compares the value sought with cells of its own kind alone; each cell with its place along the
// line (a search takes the stretch of places its range covers). Empty cells and errors are left
// out.
struct LineCells {
    struct Cells {
        std::vector<long> places;
        std::vector<Value> values;
    };
    Cells numbers, texts, logical;
    // The list of the cells of kind `k`; null for a kind no list holds (empty cells, errors).
    Cells* of(Value::Kind k)
    {
        return k == Value::Number ? &numbers : k == Value::Text ? &texts : k == Value::Logical ? &logical : nullptr;
    }
    const Cells* of(Value::Kind k) const { return const_cast<LineCells*>(this)->of(k); }
    // Adds a cell past every cell added so far.
    void add(long place, const Value& v);
    // Adds cells at any places not held yet, given in order of places: each list is merged from
    // its end, at the cost of the cells that follow the first one added.
    void insert(std::vector<std::pair<long, Value>>&& cells);
    size_t size() const { return numbers.values.size() + texts.values.size() + logical.values.size(); }
};

// Whether a function takes arrays: an argument that is an expression over ranges ("(A1:A3>0)*1")
// is evaluated element by element and given as the array of its values (SUMPRODUCT).
bool TakesArrays(const SheetFunction& f);
// Whether a function totals its arguments' numbers (SUM, AVERAGE, MAX, LARGE, ...): in an array
// formula it takes an expression over ranges as the array of its values in each argument it takes
// as a range (TakesRange), as SUMPRODUCT does everywhere; LARGE's k stays one value.
bool TotalsArrays(const SheetFunction& f);
// Whether a function searches its second argument (MATCH): in an array formula it takes an
// expression over ranges there as the array of its values.
bool SearchesArrays(const SheetFunction& f);
// Whether argument i of a function is one it takes as a range (each of SUM's and AND's, INDEX's
// first, VLOOKUP's table, COUNTIF's range, ...): in an array formula an expression over ranges
// there is worked out place by place and taken as the cells of its values.
bool TakesRange(const SheetFunction& f, size_t i);
// Whether a function gives a line's number for each place of a range (ROW, COLUMN).
bool GivesLines(const SheetFunction& f);
// Whether a function takes only where its references lie and how large they are, never the values
// of their cells (ROW, COLUMN, ROWS, COLUMNS): a reference there that holds the formula's own
// cell makes no loop.
bool ReadsNoCells(const SheetFunction& f);
// Whether a function gives one of its arguments from the second on as it stands (IF, CHOOSE).
bool GivesArgument(const SheetFunction& f);
// Whether a function looks at an error instead of passing it on (IFERROR and the IS functions):
// worked out place by place, a place past the end of a range in its arguments is an #N/A it
// takes like any other.
bool TakesErrors(const SheetFunction& f);

// The arguments of one call: each a value, or a range (a reference, a range, a defined name or a
// function giving a reference that makes up the whole argument), or a union of them in parentheses
// ("(A1:A3,C1)"), or left out ("IF(A1,,2)"), or for a function that takes arrays an array.
struct Criterion;
class FunctionArgs {
public:
    struct Item {
        Value v;
        std::optional<Range> range{};
        bool omitted = false;
        // A union's areas in order (more than one; `range` is then empty and `v` #VALUE!, what a
        // union gives where one value is wanted).
        std::vector<Range> areas{};
        // An array (TakesArrays): its values row by row, arrayRows by arrayCols; `v` is #VALUE!.
        std::vector<Value> array{};
        int arrayRows = 0, arrayCols = 0;
        // Worked out place by place: the value lies past its own end at the place at hand (it is
        // #N/A, and an operator meeting it gives #N/A before any error of its other operand).
        bool past = false;
        // A reference built from values (INDIRECT, OFFSET, and what INDEX, a range operator or a
        // union makes of one), which the references of the formula as written do not show.
        bool built = false;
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
    // The areas of argument i where a function takes references: a range's one, a union's
    // several; none for a value.
    std::span<const Range> areas(size_t i) const
    {
        return i < items_.size() ? AreasOf(items_[i]) : std::span<const Range>();
    }
    static std::span<const Range> AreasOf(const Item& it)
    {
        return it.range ? std::span<const Range>(&*it.range, 1) : std::span<const Range>(it.areas);
    }
    bool isUnion(size_t i) const { return i < items_.size() && !items_[i].areas.empty(); }
    // What argument i gives where a range is wanted and it is none: its error passed on, else
    // #VALUE!.
    Value notRange(size_t i) const
    {
        const bool error = i < items_.size() && !items_[i].range && items_[i].areas.empty() && items_[i].v.kind == Value::Error;
        return error ? items_[i].v : Value::Err("#VALUE!");
    }

    // Argument i as one value: a range of one cell gives that cell's value; a larger range the
    // cell it shares with the formula's own row (a range of one column) or column (one row), else
    // #VALUE!; a union #VALUE!; a left-out argument is empty.
    Value value(size_t i);
    // The same converted as operators convert it.
    Value number(size_t i) { return AsNumber(value(i)); }
    // An argument that may be left out: its number, or `fallback` when it is left out.
    Value number(size_t i, double fallback) { return omitted(i) ? Value::Num(fallback) : number(i); }
    Value text(size_t i) { return AsText(value(i)); }
    Value logical(size_t i) { return AsLogical(value(i)); }

    // A cell of the formula's own sheet, and a cell of the sheet of range `r` (which may be
    // another sheet of the workbook).
    Value cell(int row, int col);
    Value cell(const Range& r, int row, int col);
    // Whether the cell holds nothing at all (no constant, no formula).
    bool blank(int row, int col) const;
    bool blank(const Range& r, int row, int col) const;

    // Calls f(row, col, value) for the cells of `r` that hold something, row by row, until f
    // returns false; the cells passed over are empty. Its cost is that of the cells that hold
    // something, however large `r` is. Returns whether it went to the end.
    bool eachCell(const Range& r, const std::function<bool(int, int, const Value&)>& f);

    // The numbers of all arguments, as the sums and statistics take them: a range (each area of
    // a union) gives its numbers and passes on its first error (texts, logical values and empty
    // cells left out); a value in the formula counts as a number (TRUE is 1, "2" is 2, a left-out
    // argument 0) or is #VALUE!. `lenient` (COUNT): values that are no numbers and errors are
    // left out instead. Only the arguments from `first` to before `last` when given (LARGE takes
    // its first alone). Returns the error met, else an empty value.
    Value numbers(std::vector<double>& out, bool lenient = false, size_t first = 0, size_t last = SIZE_MAX);

    // Whether the formula's workbook counts its days from 1904 (sheetdate.h).
    bool dates1904() const;
    // The cell of the formula.
    int formulaRow() const;
    int formulaCol() const;
    // The row (`row`) or column of range `r` a function of the place takes (ROW, COLUMN): inside
    // an argument worked out element by element, the row or column of `r` at the place at hand
    // (#N/A past its end; the range gives the argument its size along that line); elsewhere its
    // first.
    Value lineAt(const Range& r, bool row);
    // The cells a reference written as a text names, on the formula's sheet or the sheet it names
    // ("B3", "Data!A1:A6", "'My sheet'!C2", a defined name; with `a1` false "R2C3", "R[1]C[-1]"
    // counted from the formula's own cell); nothing when the text names none.
    std::optional<Range> reference(const std::string& text, bool a1) const;
    // The place (from 0) of the first cell of row `at` of `r` (column `at` when not `row`) whose
    // value equals `v` as an exact-match search takes it (a cell of another kind passed over,
    // texts without regard to letter case, numbers to 15 significant digits), or -1; nothing
    // for a text with wildcards, which is matched cell by cell. The line is not read again for
    // every search: the values of the sheet's whole row (column) are kept for the searches of any
    // stretch of it, so that one costs no more than a lookup.
    std::optional<long> equalPlace(const Range& r, bool row, int at, const Value& v);
    // The cells of row `at` of the sheet of `r` (column `at` when not `row`) that hold a value, as
    // a search of a sorted line takes them, their places being their columns (rows): all of the
    // sheet's row, kept for the searches of any stretch of it. A search takes r's stretch.
    std::shared_ptr<const LineCells> lineCells(const Range& r, bool row, int at);
    // The places of the cells of `r` that meet criterion `k`, each as (row - r.r1) * width +
    // (col - r.c1) with the width of `r`, in order of rows; nothing for a criterion no grouping
    // answers (Groupable). The range counts as read. Its cells are grouped by value once and the
    // grouping kept for the next criterion until a cell changes, so that a search costs what
    // the cells meeting it cost.
    std::optional<std::vector<long>> placesMeeting(const Range& r, const Criterion& k);
    // The cells of `r` count as read, all of them, whichever of them a function looks at.
    void readsWhole(const Range& r);
    // What `work` gives, computed by a call of a conditional function over the ranges `over`
    // whose inputs `key` spells in full (the function, its ranges and its criteria): kept for the
    // next call with the same inputs until a cell changes, once every formula cell it read had
    // its value; a call kept gives the value without computing it, the cells it read counting as
    // read.
    Value keptResult(const std::string& key, const std::vector<Range>& over, const std::function<Value()>& work);
    // Counts `n` cells compared with a criterion or grouped by value (Worksheet::CellsTestedForCriteria).
    void tested(size_t n);
    // Whether a row of the sheet of `r` is hidden, and whether an autofilter hides it.
    bool rowHidden(const Range& r, int row) const;
    bool rowFiltered(const Range& r, int row) const;
    // As eachCell, leaving out the cells holding a formula that calls SUBTOTAL.
    bool eachCellButSubtotals(const Range& r, const std::function<bool(int, int, const Value&)>& f);

    // A function that gives a reference (INDEX, CHOOSE, IF) hands it over as its result with
    // these, so that it can stand as a range argument or as either end of a range: the range, or
    // argument i as it stands (a reference, a union or a value). What it then returns is not used.
    Value giveRange(const Range& r);
    Value giveArgument(size_t i);
    // The reference given, if any, taken (the evaluator's), and which argument it was (SIZE_MAX
    // for none or a range of its own).
    std::optional<Item> given() { return std::exchange(given_, std::nullopt); }
    size_t givenArgument() const { return givenArgument_; }

private:
    Evaluator& ev_;
    const std::vector<Item>& items_;
    std::optional<Item> given_;
    size_t givenArgument_ = SIZE_MAX;
};

// A condition of COUNTIF, SUMIF, AVERAGEIF and their forms of several criteria: a value the cells are compared with, or a text
// such as ">0", "<>win", "=", "w*" (an operator, then a number, a logical value, an error value or
// a text with wildcards).
struct Criterion {
    CompareOp op = kEq;
    Value v;            // Number, Text, Logical or Error
    bool bare = false;  // "" without an operator: empty cells and empty texts
};
Criterion ReadCriterion(const Value& c);
bool Meets(const Criterion& k, const Value& cell);
// Whether a grouping of cells by value answers the criterion exactly: equality to a number (the
// cells holding it to 15 significant digits, and the texts that spell it) or to a text without
// wildcards (the texts equal to it without regard to letter case).
bool Groupable(const Criterion& k);
// The number a text cell is to an equality with a number (a number written as text), in the
// workbook's count of days; nothing for any other text.
std::optional<double> TextAsNumber(std::string_view text);

} // namespace kel::sheet

#pragma once
// The formula language of the worksheet: reading a cell reference inside a formula, the
// evaluator behind Worksheet::ValueAt (formula_eval.cpp) and the table of the functions it knows,
// from which the help page of the functions is made.
//
// Formulas take numbers, texts in quotes, the logical values TRUE and FALSE, the error values
// (#N/A, #DIV/0!, ...; a reference to cells that are gone as workbook files write it, "Data!#REF!"
// or "#REF!A1:A3", is #REF!), cell references, ranges and defined names (a sheet's own name also after
// that sheet's name: "Calc!Tax"); the reference operators ":" (the range spanning two references,
// "A1:INDEX(A1:A9,3)") and a blank (their intersection, "A1:C3 B2:D2"), then % ^ * / + - & and the
// comparisons = <> < > <= >= (in that order of precedence); and the functions of the table, of
// which INDEX, CHOOSE and IF give references. Errors are values: an operator or a function given
// an error gives that error, except those made to test for one (IFERROR, ISNUMBER, ...). A range
// or a reference given to a function counts only its numbers where numbers are summed, and so do
// the areas of a union, references in parentheses separated by commas ("SUM((A1:A3,C1))"); a
// value typed into the formula is converted (TRUE is 1, "2" is 2, "x" is #VALUE!). Where one value
// is wanted, a range gives the cell it shares with the formula's own row or column (implicit
// intersection); SUMPRODUCT works an expression over ranges out cell by cell.
#include <cstddef>
#include <functional>
#include <string>
#include <optional>
#include <string_view>
#include <vector>

#include "sheet/worksheet.h"

namespace kel::sheet {

// One reference inside a formula: where it starts and ends and what it names.
struct RefToken {
    size_t begin = 0, end = 0;
    bool absCol = false, absRow = false;
    int row = 0, col = 0;
};

// Reads a reference at `pos` ("A1", "$A$1"); the character before must not be a letter, digit or
// "_" (so function names and numbers are not taken for references).
std::optional<RefToken> RefAt(std::string_view f, size_t pos);

// A reference as a formula writes it: a cell ("B3"), a range of cells ("A2:C9"), whole columns
// ("B:B", "$A:$C") or whole rows ("3:3", "2:5"), each after the name of another sheet and "!"
// where it names one ("Sheet3!A1", "'Session results'!B2:B9").
struct AreaToken {
    enum Kind { Cell, Cells, Cols, Rows } kind = Cell;
    size_t begin = 0, end = 0; // the whole reference, its sheet's name included
    bool hasSheet = false;
    std::string sheet; // the sheet's name without quotes
    // The corners as written (b is a for a cell); whole columns have row 0, whole rows column 0.
    RefToken a, b;
    // A reference reaching past the sheet's last row or column, as the larger grid of other
    // programs' files holds it ("A10:A100000"; RewriteAreas): its corners lie on that grid.
    bool beyond = false;
    // The cells named, corners in order; whole columns run over every row, whole rows over every
    // column.
    Range range() const;
};

// Whether the reference or name that starts at `begin` of `f` follows the number of a link to
// another workbook ("[1]Sheet1!A2", "[1]Sheet1!Rate"): it names that workbook's sheet, never one
// of this workbook of the same name.
inline bool InOtherWorkbook(std::string_view f, size_t begin) { return begin > 0 && begin <= f.size() && f[begin - 1] == ']'; }

// Reads a reference at `pos` as AreaAt describes; the character before must not be a letter,
// digit, "_", "$", "." or "!".
std::optional<AreaToken> AreaAt(std::string_view f, size_t pos);
// The reference written back ("$A:$C", "'Session results'!B2:B9").
std::string AreaText(const AreaToken& t);
// A sheet's name as a reference writes it before "!": in quotes (an apostrophe doubled) unless
// it is a plain word that cannot be taken for a cell.
std::string SheetRefName(std::string_view name);

// The grid of the workbook files of other programs, larger than the sheet.
inline constexpr long kWideRows = 1048576;
inline constexpr long kWideCols = 16384;
// A reference the sheet cannot hold: one reaching past its last row or column ("A100000",
// "A1:A100000", "IW3", "1:20000", after a sheet's name or not), one into another workbook
// ("[1]Sheet1!A2", "'[2]Tax rates'!B3", "[1]!Total") or one over several sheets
// ("Jan:'Mar 2026'!A1:A5"). A formula holding one is not computed here, as one calling a function
// the worksheet lacks (Worksheet::SetHeldValue).
// What of this workbook it names: the cells of it within the sheet (past row 16,384 only: the
// rows up to there; nothing when it lies wholly past the sheet), on the sheet named before it
// (empty: the formula's own), or on every sheet from `sheet` to `lastSheet` in tab order (over
// several sheets).
enum class ForeignKind { Beyond, OtherBook, Sheets };
struct ForeignReference {
    size_t end = 0;
    ForeignKind kind = ForeignKind::Beyond;
    std::string sheet, lastSheet;
    std::optional<Range> cells;
    size_t cellsAt = 0; // over several sheets: where what follows "!" starts
};
// Reads one at `pos`, where a reference may start (as AreaAt); nothing when there is none.
std::optional<ForeignReference> ForeignReferenceAt(std::string_view f, size_t pos);
// Those a formula holds outside its quoted texts, each once, as written.
std::vector<std::string> ForeignReferences(std::string_view formula);

// The end (just past the closing quote) of the quoted text that opens at `pos` (f[pos] is '"'),
// where "" inside stands for one quote; npos when the text is never closed.
size_t QuotedTextEnd(std::string_view f, size_t pos);

// Calls `write(token)` for every reference of a formula outside its quoted texts and puts what
// it returns in the reference's place; all else is copied. With `beyond`, a reference of this
// workbook reaching past the sheet's last row or column ("A10:A100000", "Data!1:20000") is handed
// over too, its corners on the larger grid (AreaToken::beyond); without, it is copied as it
// stands, as references into other workbooks and over several sheets always are.
std::string RewriteAreas(const std::string& formula, const std::function<std::string(const AreaToken&)>& write, bool beyond = false);

// A reference over several sheets ("Jan:Mar!A1", "'Jan 2026':Mar!B2:B9"): where it starts and
// ends, its first and last sheets' names without quotes and what follows "!".
struct SheetSpanToken {
    size_t begin = 0, end = 0;
    std::string first, last, cells;
};
// Calls `write(token)` for every reference over several sheets of a formula outside its quoted
// texts and puts what it returns in its place.
std::string RewriteSheetSpans(const std::string& formula, const std::function<std::string(const SheetSpanToken&)>& write);
// The span written back: each sheet's name as SheetRefName writes it ("'Jan 2026':Mar!A1").
std::string SheetSpanText(const SheetSpanToken& t);

// A defined name after its sheet's name ("Calc!Tax", "'Tax rates'!Rate"): where it starts and
// ends, the sheet's name without quotes and the name.
struct SheetNameToken {
    size_t begin = 0, end = 0;
    std::string sheet, name;
};
// Reads one at `pos` (not a function's name: no "(" follows; not TRUE or FALSE); the character
// before must not be a letter, digit, "_", "$", ".", "!", "#" or apostrophe.
std::optional<SheetNameToken> SheetNameAt(std::string_view f, size_t pos);
// Calls `write(token)` for every name of a sheet's own named with its sheet, outside the quoted
// texts and the references of a formula, and puts what it returns in its place.
std::string RewriteSheetNames(const std::string& formula, const std::function<std::string(const SheetNameToken&)>& write);

// The arguments of one function call as the evaluator hands them over (functions.h).
class FunctionArgs;

// The worksheet functions formulas can use, as the evaluator knows them: any other name gives
// #NAME?, a call with fewer or more arguments than the function takes gives #VALUE!. Each has
// its arguments as shown to the user, one line saying what it gives, and an example with the
// text its cell shows; an example may use the cells of FunctionExampleCells.
struct SheetFunction {
    const char* name;
    int minArgs, maxArgs;
    Value (*eval)(FunctionArgs&);
    const char* arguments;
    const char* description;
    const char* example; // a formula without "="
    const char* result;  // what the example's cell shows
};
const std::vector<SheetFunction>& SheetFunctions();
bool IsSheetFunction(std::string_view upperName);
// The functions a formula calls that are not among them, each once in order of its first call,
// without the prefix workbook files write before newer functions ("_xlfn.CONCAT" is CONCAT).
std::vector<std::string> FunctionsLacking(std::string_view formula);
// Whether a formula holds an array constant ({1,2;3,4}), which the worksheet does not compute.
bool HoldsArrayConstant(std::string_view formula);

// The small table of results the examples of SheetFunctions work on: a cell and its entry each.
struct ExampleCell {
    const char* ref;
    const char* entry;
};
const std::vector<ExampleCell>& FunctionExampleCells();

} // namespace kel::sheet

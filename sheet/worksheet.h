#pragma once
// The worksheet model of the spreadsheet window: a grid of cells holding numbers, texts and
// formulas, with their number formats, alignment and font, a selection, frozen panes and a
// modified flag. Formulas are those of sheet/formula.h. Rows and columns count from 1.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/status.h"
#include "sheet/drawing.h"
#include "sheet/numformat.h"

namespace kel::sheet {

inline constexpr int kMaxRows = 16384;
inline constexpr int kMaxCols = 256;
// The deepest nesting of parentheses and function calls a formula may have; a deeper formula
// gives the parser's error (#NAME?).
inline constexpr int kMaxFormulaDepth = 256;
// The longest text a cell holds, in characters (UTF-16 units, as spreadsheets count them).
inline constexpr size_t kMaxCellText = 32767;
// Whether a text (UTF-8) is longer than a cell holds.
inline bool OverCellLimit(std::string_view text)
{
    if (text.size() <= kMaxCellText)
        return false;
    size_t units = 0;
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if ((c & 0xC0) != 0x80)
            units += c >= 0xF0 ? 2 : 1;
    }
    return units > kMaxCellText;
}
// The first kMaxCellText characters (UTF-16 units) of a text, cut between whole characters.
std::string CutToCellLimit(const std::string& text);
// The most row page breaks, and the most column page breaks, a sheet keeps (the workbook
// writer's limit).
inline constexpr size_t kMaxPageBreaks = 1023;
// Line sizes in pixels of the view at 100 %: the sizes of a new sheet's rows and columns, and the
// largest the workbook format keeps (409 points high, 255 characters wide).
inline constexpr int kStandardRowHeight = 20;
inline constexpr int kStandardColWidth = 72;
inline constexpr int kMaxRowHeight = 545;
inline constexpr int kMaxColWidth = 1785;
// The most columns a text runs over, either way.
inline constexpr int kRunOverReach = 64;

// Whether a sheet's tab shows: shown, hidden (the user may show it again) or hidden so that only a
// macro shows it again.
enum SheetTabState : int { kSheetShown = 0, kSheetHidden = 1, kSheetVeryHidden = 2 };

// Horizontal alignment codes of a cell.
enum HAlignCode : int { kAlignGeneral = 1, kAlignLeft = 2, kAlignCenter = 3, kAlignRight = 4, kAlignAcross = 7 };

// The number formats the toolbar's style tools give.
inline constexpr const char* kCurrencyFormat = "$#,##0.00";
inline constexpr const char* kPercentFormat = "0%";
inline constexpr const char* kCommaFormat = "#,##0.00";

// Border sides of a cell and the line styles a side may have.
enum BorderSide : int { kBorderLeft = 1, kBorderRight = 2, kBorderTop = 4, kBorderBottom = 8, kBorderAll = 15 };
enum BorderLine : int { kLineThin = 1, kLineMedium = 2, kLineThick = 3, kLineDashed = 4, kLineDouble = 5 };
// Colours are 0xRRGGBB; kNoColor means the default (no fill, the automatic font colour).
inline constexpr int32_t kNoColor = -1;

struct CellFormat {
    std::string numberFormat{}; // empty: general
    int hAlign = kAlignGeneral;
    bool bold = false, italic = false, underline = false;
    std::string fontName{};  // empty: the sheet's default font
    int fontSize = 0;      // twentieths of a point; 0: the default size
    int32_t fontColor = kNoColor;
    int32_t fillColor = kNoColor;
    int borders = 0;           // BorderSide bits
    int borderLine = kLineThin; // the line of every drawn side
    int32_t borderColor = kNoColor;
    bool operator==(const CellFormat&) const = default;
    bool plain() const { return *this == CellFormat{}; }
};

struct Value {
    enum Kind { Empty, Number, Text, Error, Logical } kind = Empty;
    double number = 0; // the number; 1 for TRUE and 0 for FALSE
    std::string text; // the text, or the error's code such as "#DIV/0!"
    static Value Num(double v) { return {Number, v, {}}; }
    static Value Str(std::string t) { return {Text, 0, std::move(t)}; }
    static Value Err(std::string e) { return {Error, 0, std::move(e)}; }
    static Value Bool(bool b) { return {Logical, b ? 1.0 : 0.0, {}}; }
};
// The error values a formula may give or name ("#N/A", "#DIV/0!", ...), spelt exactly.
bool IsErrorCode(std::string_view t);

class Worksheet;
class Workbook;
struct LoopGraph;

struct Range {
    int r1 = 1, c1 = 1, r2 = 1, c2 = 1;
    // The sheet of a range a formula names on another sheet of its workbook; null for the
    // formula's own sheet (and wherever a range is just a place on a sheet).
    const Worksheet* sheet = nullptr;
    bool operator==(const Range&) const = default;
};

// "A" for 1, "Z" for 26, "AA" for 27.
std::string ColumnName(int col);
// "B3" for row 3, column 2.
std::string RefText(int row, int col);
// A reference such as "B3" or "$B$3" (letter case ignored); nothing when it is not one or lies
// outside the sheet.
std::optional<std::pair<int, int>> ParseRef(std::string_view text);
// A reference or a range such as "A2:A9" (the corners in any order).
std::optional<Range> ParseRange(std::string_view text);

// Whether a formula holds a reference with a part without "$" ("$A1", "B:B").
bool RelativeFormula(const std::string& formula);

// Whether `name` may name a range: a letter (of any script) or "_" first, then letters, digits,
// "_" or ".", at most 255 characters, and not a cell reference such as "AB12".
bool ValidRangeName(std::string_view name);

// The fields of tab- and line-separated text, row by row, as Worksheet::PasteText puts them into
// cells: a field that starts with a quotation mark and has its closing one right before a tab, a
// line break or the end is quoted (the marks are no part of it, "" inside stands for one, and it
// may hold tabs and line breaks); any other runs to the next tab or line break as it stands. A
// line break at the end ends the last line.
std::vector<std::vector<std::string>> TextBlockFields(const std::string& text);
// The rows and columns of those fields.
std::pair<int, int> TextBlockSize(const std::string& text);

// Whether a block of `rows` by `cols` cells pasted with its top-left cell at (row, col) lies
// within the sheet; the refusal to show otherwise (nothing of a block that does not fit is
// pasted).
Status PasteFits(int row, int col, int rows, int cols);

class Worksheet {
public:
    // A copy is a sheet of no workbook; a sheet assigned to keeps its own workbook.
    Worksheet() = default;
    Worksheet(const Worksheet&) = default;
    Worksheet(Worksheet&&) = default;
    Worksheet& operator=(const Worksheet&) = default;
    Worksheet& operator=(Worksheet&&) = default;
    ~Worksheet();

    // Typing into a cell: "=..." is a formula, a number text is a number, a date or a time
    // ("2024-03-15", "15/03/2024" in the user's date order, "13:45", "1:45 PM") is its serial
    // with a date or time format unless the cell already shows dates, a span of time ("36:00",
    // "27:15:00") is its number of days shown in hours, TRUE or FALSE (any letter case) a logical
    // value, an error's name ("#N/A", also after an apostrophe) that error, an empty text clears
    // the contents (the format stays), anything else is text. A leading apostrophe makes the rest
    // text as it stands ("'00123", "'=A1"); the apostrophe itself is not kept.
    void SetEntry(int row, int col, const std::string& entry);
    void SetNumber(int row, int col, double v);
    void SetLogical(int row, int col, bool v);
    // A text is a text whatever it spells ("#N/A" included).
    void SetText(int row, int col, const std::string& text);
    // An error value as a constant (`code` one of the error values a formula gives, "#N/A").
    void SetError(int row, int col, const std::string& code);
    // A formula without its leading "=".
    void SetFormula(int row, int col, const std::string& formula);
    // An array formula, as workbook files hold them: it is computed place by place over the
    // ranges it names, as SUMPRODUCT works its arguments out ({=SUM(A1:A5*B1:B5)} multiplies the
    // ranges cell by cell and adds the products), and fills `rows` by `cols` cells from its own:
    // each cell of that block holds the formula and shows its own place of the result
    // ({=A1:A3*2} over three cells shows A1*2, A2*2 and A3*2; a place past the end of the ranges
    // is #N/A; a result of one value shows in every cell). The entry bar shows it in braces
    // ("{=SUM(A1:A5*B1:B5)}") in every cell of the block, and that entry gives one of a single cell.
    // What the block's cells held before is replaced. (formula_blocks.cpp)
    void SetArrayFormula(int row, int col, const std::string& formula, int rows = 1, int cols = 1);
    // The rows and columns of the array formula whose block starts at the cell; {0, 0} for any
    // other cell. (A block some of whose cells were replaced leaves each of its other cells an
    // array formula of that cell alone.)
    std::pair<int, int> ArraySize(int row, int col) const;
    // An array formula over several cells is one block: an edit changes all of its cells or none.
    // The block of such a formula a cell is part of, while every cell of it holds its place of the
    // formula; nothing for a cell of none (an array formula of one cell included).
    std::optional<Range> ArrayBlock(int row, int col) const;
    // The blocks of the sheet's array formulas over several cells, in order of their first cells
    // (celledits.cpp).
    std::vector<Range> ArrayBlocks() const;
    // The refusal of a change of the cells of `r` that would change part of such a block only
    // (kPartOfArray); none when every block lies wholly within `r` or wholly outside it.
    Status ChangesWholeArrays(const Range& r) const;
    static constexpr const char* kPartOfArray = "You cannot change only part of an array.";
    // The value a workbook file held with the formula of the cell (of its place, for a cell of an
    // array formula's block), which the cell shows where the worksheet cannot compute its formula
    // (Uncomputable) while everything the formula reads holds what it held when the formula was
    // first computed after the value was set (when the file was read): the cells it names, those
    // it reads through references it builds (INDIRECT, OFFSET), and the names it uses; once any of
    // them holds anything else the cell shows the formula's own error (#NAME? for a function the
    // worksheet lacks, #REF! for a reference the sheet cannot hold), as it does without a value
    // held.
    void SetHeldValue(int row, int col, const Value& v);
    std::optional<Value> HeldValue(int row, int col) const;
    // Whether the cell's own formula holds what the worksheet does not compute: a function it
    // lacks (FunctionsLacking in sheet/formula.h), an array constant, or a reference the sheet
    // cannot hold (ForeignReferenceAt), itself or in a name it uses.
    bool Uncomputable(int row, int col) const;
    // Whether the cell's value is the worksheet's own: false for an uncomputable formula, and for
    // a formula using the value of one, directly or through other cells.
    bool ComputedHere(int row, int col) const;

    // What the entry bar shows: the formula with "=", the text, the error value, a number in
    // general form, or a number in a date or time format as its date and time are typed
    // ("3/15/2024 13:45:00" in the user's date order, "13:45:00" for a time of day; a span of time
    // shown in hours as "36:00:00"), so that typing it again gives the same value and keeps the
    // format. A text that would not type back as text (see TypedAsText in sheet/typedentry.h)
    // shows with a leading apostrophe ("'00123").
    std::string Entry(int row, int col) const;
    // The formula without "=", empty when the cell holds none.
    std::string Formula(int row, int col) const;
    bool HasFormula(int row, int col) const;
    Value ValueAt(int row, int col) const;
    // The cell's text as shown: its value through its number format (a number in the general
    // form in full; the drawing of the cell shortens it to the column).
    std::string Text(int row, int col) const;
    // The same with what the drawing needs: the colour the format gives, whether the text is a
    // number's, in the general form, and where a fill repeats.
    NumberText Shown(int row, int col) const;
    // 0 empty; 1 a number; 2 a text; 3 a logical value; 4 a formula giving a number; 5 a formula
    // giving a text; 6 a formula giving a logical value; -1 and -4 an error constant and a
    // formula giving an error.
    int TypeCode(int row, int col) const;

    const CellFormat& Format(int row, int col) const;
    void SetFormat(int row, int col, const CellFormat& f);
    // Applies `change` to the format of every cell of `r`.
    template <class F> void ChangeFormat(const Range& r, F change)
    {
        for (int row = r.r1; row <= r.r2; ++row)
            for (int col = r.c1; col <= r.c2; ++col) {
                CellFormat f = Format(row, col);
                change(f);
                SetFormat(row, col, f);
            }
    }

    // The last row and column that hold anything (0 for an empty sheet).
    int UsedRows() const;
    int UsedCols() const;
    bool Empty() const { return cells_.empty(); }

    // Selection and active cell.
    Range Selection() const { return sel_; }
    void SetSelection(const Range& r);
    void SetSelection(int r1, int c1, int r2, int c2) { SetSelection(Range{r1, c1, r2, c2}); }
    int ActiveRow() const { return activeRow_; }
    int ActiveCol() const { return activeCol_; }
    void SetActiveCell(int row, int col);

    // Tab- and line-separated text (TextBlockFields) put into the cells from (row, col) on; each
    // piece is read as an entry, but for an error's name, which stays the text it is ("#N/A"), or
    // with PieceAs::FigureOrText (the tables other windows push) as
    // the number EntryNumber reads or else as the text it is, so a label or a name ("3/2", "Mar
    // 15") never becomes a date, a formula or a logical value, or with PieceAs::Text as the text
    // it is. A piece longer than a cell holds is cut to kMaxCellText characters, as typing is, and
    // counted in `cut`. Returns the range filled.
    struct TextCut {
        int cells = 0;          // the cells whose piece was cut
        int row = 0, col = 0;   // the first of them
        // What to tell the user; empty when nothing was cut.
        std::string Notice() const;
    };
    enum class PieceAs { Entry, FigureOrText, Text };
    Range PasteText(int row, int col, const std::string& text, TextCut* cut = nullptr, PieceAs as = PieceAs::Entry);
    // The cells of `r` as text, tab-separated, one line per row; a text holding a tab or a line
    // break, or starting with a quotation mark, in quotation marks (as TextBlockFields reads it).
    std::string CopyText(const Range& r) const;
    // The cells of `r` with their formats, to be pasted or painted elsewhere.
    struct Clip {
        int rows = 0, cols = 0;
        // The top-left cell copied: a formula pasted elsewhere moves its relative references by
        // the distance from there to where it is pasted.
        int row = 1, col = 1;
        // Cells cut: pasting moves them from the sheet they were copied from (see MoveCells)
        // when it is this sheet or a sheet of the same workbook, instead of copying them.
        bool cut = false;
        uint64_t from = 0; // the Serial of that sheet
        // The sheet's Edits when the cells were copied: once the sheet has changed since, the
        // cut is over (its cells may no longer be where they were cut) and pasting it is refused.
        uint64_t edits = 0;
        std::vector<std::string> entries;
        // Which entries are texts, pasted as they are rather than read as typed (a text "7" stays
        // a text); none listed: every entry is read as typed.
        std::vector<bool> texts;
        std::vector<CellFormat> formats;
        std::vector<Value> values; // what the cells showed when copied
        // For each entry that starts an array formula over several cells copied whole, the rows
        // and columns of its block: pasted, it fills as many again, and the block's other entries
        // (kFilled) are left to it. {0, 0} for every other entry.
        std::vector<std::pair<int, int>> arrays;
        static constexpr std::pair<int, int> kFilled{-1, -1};
    };
    Clip CopyCells(const Range& r) const;
    // Whether `clip` may be pasted with its top-left cell at (row, col); the refusal to show
    // otherwise: the block must fit on the sheet (PasteFits), and cells cut must still be where
    // they were cut (their sheet unchanged since) and hold no part of a merged range, nor land on
    // part of one; and no paste lands on part of an array formula's block, nor does a cut take
    // part of one (kPartOfArray).
    Status CanPaste(int row, int col, const Clip& clip) const;
    // Returns the range pasted. A paste that CanPaste refuses changes nothing and returns the
    // single cell (row, col).
    Range PasteCells(int row, int col, const Clip& clip);
    // Paste Special: only the values (formulas give their results), only the formulas and
    // constants (formats stay), or only the formats. The cells are copied, cut or not. Returns
    // the range pasted; a block that does not fit (PasteFits), or whose contents would land on
    // part of an array formula's block, changes nothing and returns the single cell (row, col).
    enum PasteWhat : int { kPasteAll = 0, kPasteValues = 1, kPasteFormulas = 2, kPasteFormats = 3 };
    Range PasteSpecial(int row, int col, const Clip& clip, PasteWhat what);
    // Applies the formats of `clip` over `r`, repeating them as a tile.
    void PaintFormats(const Range& r, const Clip& clip);
    // Fill Down (Fill Right): the first row (column) of `r` pasted over each of its other rows
    // (columns), formats with it; formulas move as pasted, and an array formula's block lying
    // within the first row (column) fills each one as a block. Refused with kPartOfArray, changing
    // nothing, where the cells filled hold part of a block.
    Status Fill(const Range& r, bool down);

    // 1 contents and formats, 2 formats, 3 contents. Clearing the contents of part of an array
    // formula's block is refused (ChangesWholeArrays) and changes nothing.
    Status Clear(const Range& r, int kind);

    // Puts the rows of `r` in order of its first column: key 1 ascending, -1 descending (SortLines
    // with that one key).
    void Sort(const Range& r, int key);

    // Inserting and deleting whole rows and columns; the formulas follow the cells they name, and
    // a reference to a deleted cell becomes #REF!, as a defined name of deleted cells names
    // nothing (lost, #REF!). An insertion that would push an entry or a merged cell off the end of
    // the sheet is refused, with the message to show, and changes nothing; a defined name of empty
    // cells pushed off is lost.
    // An insertion or deletion that would cut through an array formula's block (lines inserted
    // within it, some of its lines deleted, or part of it moving) is refused the same way; one
    // that moves a whole block moves it intact.
    Status InsertRows(int at, int count);
    Status DeleteRows(int at, int count);
    Status InsertCols(int at, int count);
    Status DeleteCols(int at, int count);
    // Inserting and deleting the cells of `r` only: the cells below (down, up) or to the right
    // (right, left) of it move; formulas naming moved cells follow them. A merged range moves
    // whole with the cells or stays whole: a shift that would move part of one and leave the rest
    // is refused, with the message to show, and changes nothing (so merged ranges never come to
    // overlap).
    // An insertion that would push an entry or a merged cell off the end of the sheet is refused
    // the same way.
    Status InsertCells(const Range& r, bool shiftDown);
    Status DeleteCells(const Range& r, bool shiftUp);

    // Defined names usable in formulas in place of the range they name (letter case ignored, the
    // spelling kept). A name is the workbook's, usable on every sheet of the workbook, or a sheet's
    // own, usable only in that sheet's formulas; there it hides a workbook name of the same
    // spelling. A workbook name is kept by the sheet its range lies on (and moves to another
    // sheet when that one is deleted); a sheet's own name is kept by its sheet (and goes with it)
    // and may name cells of another sheet of the workbook. A name may also stand for a formula: a
    // union of ranges ("Data!$A$1:$A$3,Data!$C$1:$C$3"), a constant ("0.5") or any formula
    // ("Data!$A$1*2"), as workbook files hold such names; its formula is worked out where it is
    // used, on the sheet of the formula using it.
    struct DefinedName {
        std::string name; // as spelt
        bool book = false; // the workbook's
        // The sheet its range lies on, when that is another sheet (a sheet's own name only).
        std::string sheet;
        Range range;
        // Its cells were deleted or replaced by cells pasted over them: it names nothing any more
        // (#REF!), and the formulas using it give #REF!.
        bool lost = false;
        // The formula it stands for, without "=" and with the sheets of its references named;
        // empty for a name of one range (`range`, `sheet`).
        std::string formula;
        // Its formula holds a reference without "$" ("Sheet1!$A1"): such a reference counts from
        // the cell that uses the name, as if the name were written in A1 (used in E2, $A1 is
        // A2), and inserting or deleting lines moves only its "$" parts (RelativeFormula).
        bool relative = false;
        // Hidden from the user's list of names, as a workbook file may mark one; formulas use it
        // all the same.
        bool hidden = false;
    };
    // By (workbook's or not, the name in upper case).
    using NameTable = std::map<std::pair<bool, std::string>, DefinedName>;
    // DefineName refuses an invalid name. A workbook name of the same spelling that another sheet
    // of the workbook keeps is replaced; `onSheet` is the sheet the range of a sheet's own name
    // lies on when it is another one.
    bool DefineName(const std::string& name, const Range& r, bool book = false, const std::string& onSheet = {});
    // The same for a name that names nothing (#REF!), as one whose cells a paste replaced.
    bool DefineLostName(const std::string& name, bool book = false, const std::string& onSheet = {});
    // The same for a name that stands for a formula (without "="), as a workbook file gives it: a
    // workbook name is kept by this sheet. A name the formulas cannot use (ValidRangeName) is
    // kept all the same, to be written back, when it is 1 to 255 characters of no blank or
    // control character.
    bool DefineFormulaName(const std::string& name, const std::string& formula, bool book = false);
    // Hides the name of that scope from the list of names, or shows it; false when there is none.
    // A name defined again keeps being hidden or shown.
    bool SetNameHidden(const std::string& name, bool book, bool hidden);
    // Removes the name: the workbook's or the sheet's own one as `book` says; when not said, the
    // one this sheet's formulas use. False when there was none.
    bool RemoveName(const std::string& name, std::optional<bool> book = std::nullopt);
    // The name this sheet's formulas mean by `name`, and the range it gives them (its sheet set
    // when it lies on another sheet); nothing when there is none, its sheet is gone, it is lost or
    // it stands for a formula.
    const DefinedName* NameSeen(std::string_view name) const;
    std::optional<Range> NameRange(std::string_view name) const;
    // The names this sheet keeps: its own, and the workbook names whose range lies on it.
    const NameTable& Names() const { return names_; }
    // The names this sheet's formulas can use, in order of names: its own and the workbook's.
    std::vector<DefinedName> NamesSeen() const;

    // Page breaks: a row break starts a page at that row, a column break at that column.
    // AddPageBreak puts them before the active cell (none before row or column 1); it refuses, with
    // a message and adding neither, when a break would go beyond kMaxPageBreaks of its kind.
    std::vector<int> RowBreaks, ColBreaks;
    Status AddPageBreak();
    // The range printed (none: the used area) and the rows and columns printed on every page.
    std::optional<Range> PrintArea;
    std::optional<std::pair<int, int>> PrintTitleRows, PrintTitleCols;
    // From the selection: the print area is the selection; print titles are its rows, or its
    // columns when it spans whole columns.
    void SetPrintAreaFromSelection();
    void SetPrintTitlesFromSelection();

    // View options of the sheet.
    struct Options {
        bool gridlines = true;      // grid lines shown (and printed when printGridlines)
        bool headings = true;       // row and column headings shown
        bool showFormulas = false;  // cells show their formulas instead of their values
        bool showZeros = true;      // zero values shown
        bool printGridlines = false;
        bool printHeadings = false;
        bool operator==(const Options&) const = default;
    } ViewOptions;

    // Rows and columns hidden from view and from printing. Hiding or showing rows recomputes the
    // formulas (SUBTOTAL leaves hidden rows out).
    std::vector<int> HiddenRows, HiddenCols;
    bool RowHidden(int row) const;
    bool ColHidden(int col) const;
    void SetRowsHidden(int r1, int r2, bool hidden);
    void SetColsHidden(int c1, int c2, bool hidden);
    // An autofilter a workbook file holds, the sheet's own or a table's (a database range of
    // another program): the cells it covers (its heading row first) and its element as the file
    // gives it (its criteria), written back as it was read over the range it covers then. Its
    // criteria follow their columns when columns are inserted or deleted; a criterion whose
    // column is deleted goes with it.
    // The rows it hides are hidden rows that are also filtered rows: every SUBTOTAL leaves them
    // out. A file marks a hidden row one way only, and a row hidden within the filter's list
    // (below its heading row) is read as one the filter hides: so a row hidden there is one of
    // the filter's rows however it was hidden (by hand too), and a row shown is none.
    struct AutoFilter {
        Range range;
        std::string xml;
        // The table part it came from, written back as a table part with its range and columns
        // as they are then; empty for the sheet's own autofilter.
        std::string table;
        bool operator==(const AutoFilter&) const = default;
    };
    std::optional<AutoFilter> Filter;
    std::vector<int> FilteredRows;
    bool RowFiltered(int row) const;

    // Row heights and column widths, in pixels of the view at 100 % (a point is 4/3 of a pixel).
    // A line without a size of its own takes the sheet's default; RowHeights and ColWidths hold
    // only the sizes that differ from it. A hidden line keeps its size for when it is shown again.
    // Setting a size of 0 hides the lines and leaves their size as it was; a size above 0 shows
    // them. Sizes are clamped to kMaxRowHeight and kMaxColWidth.
    int DefaultRowHeight = kStandardRowHeight;
    int DefaultColWidth = kStandardColWidth;
    std::map<int, int> RowHeights, ColWidths;
    int RowHeight(int row) const;
    int ColWidth(int col) const;
    void SetRowHeight(int r1, int r2, int height);
    void SetColWidth(int c1, int c2, int width);
    void SetDefaultRowHeight(int height);
    void SetDefaultColWidth(int width);

    // A text too long for its cell runs over the empty cells beside it, on screen and on paper
    // alike: to the right, to the left when aligned right, both ways when centred, passing over
    // hidden columns, up to the first cell that holds something or is merged (and no further
    // than kRunOverReach columns). Only a text value of one line in a cell that is not merged
    // runs over, and none while the sheet shows its formulas. `width(col)` is a column's width as
    // shown or printed (0 for a hidden one, below 0 for one not shown beside it: the run stops
    // there), `textWidth` the text's width and `margin` the room kept at either side of a text,
    // all in one unit. Gives the part of the row the text may be drawn in (x0 to x1) and where it
    // starts, from the cell's left edge, and the columns of that part; nothing when the text fits
    // its cell or does not run over.
    struct TextRun {
        double x0 = 0, x1 = 0, textX = 0;
        int c1 = 0, c2 = 0; // the columns it is drawn over
    };
    std::optional<TextRun> RunOver(int row, int col, double textWidth, double margin,
                                   const std::function<double(int)>& width) const;

    // Protection of the sheet: while it is on, nothing may change its cells, their formats, its
    // line sizes or its objects (the spreadsheet window refuses every such command).
    bool Protected = false;

    // The next cell after (row, col), by rows, whose shown text contains `what` (letter case
    // ignored), wrapping round to the start; nothing when no cell does.
    std::optional<std::pair<int, int>> Find(const std::string& what, int row, int col) const;
    // Replaces `what` by `with` (letter case ignored) in what the user typed into every cell that
    // holds it: a text cell's text, and for any other cell what typing it gives (a formula with
    // its "=", a number or date as typed); the new text is read again as typed, so a text typed
    // bare may become a number ("A12" with "A" replaced by nothing is 12), while a text typed as a
    // text (after an apostrophe, as "'02139" or "'1/2" must be) stays a text. Cells that do not
    // hold `what` stay as they are.
    // Returns the number of cells changed. A text that would grow longer than a cell holds is left
    // as it is and counted in `tooLong`. With `within` only the cells of that range are looked
    // at. An array formula over several cells changes as one: its formula, which each of its cells
    // holds, is replaced for the whole block (counted once); where that would change part of a
    // block only (the block reaching out of `within`), nothing changes, 0 is returned and
    // `refused` says why.
    int ReplaceAll(const std::string& what, const std::string& with, int* tooLong = nullptr,
                   const std::optional<Range>& within = std::nullopt, Status* refused = nullptr);

    // The sum of the numeric run above the active cell, or else to its left: the formula it put
    // there, or nothing when both neighbours were empty (the cell is left as it was).
    std::optional<std::string> AutoSum();

    // Merged cells: each range shows as one cell, the contents and format of its top left cell
    // over the whole of it. The ranges do not overlap and each has more than one cell.
    std::vector<Range> Merged;
    // The merged range that holds (row, col), if any.
    const Range* MergedAt(int row, int col) const;
    // Adds a merged range; false (nothing added) for a single cell, a range outside the sheet or
    // one that overlaps a range merged already.
    bool AddMerged(const Range& r);

    // Frozen rows and columns at the top and left.
    int FrozenRows = 0, FrozenCols = 0;

    // The first frozen row and column: the frozen rows are FirstFrozenRow to FirstFrozenRow +
    // FrozenRows - 1 and stay at the top of the view (the rows above them are out of view while
    // the panes are frozen); likewise the columns at the left.
    int FirstFrozenRow = 1, FirstFrozenCol = 1;

    // How the sheet is printed: orientation, paper (the workbook format's paper code: 0 the
    // printer's own, 1 Letter, 5 Legal, 8 A3, 9 A4, 11 A5) and margins in inches.
    struct PageSetup {
        bool landscape = false;
        int paper = 0;
        double left = 0.7, right = 0.7, top = 0.75, bottom = 0.75;
        bool operator==(const PageSetup&) const = default;
    } Page;

    // The sheet's default font: every cell without a font of its own shows and prints in it.
    // An empty name and size 0 mean the program's own font.
    struct Font {
        std::string name;
        int size = 0; // twentieths of a point
        bool bold = false, italic = false;
        bool operator==(const Font&) const = default;
    } DefaultFont;

    // Sorts the lines of `r`: by rows (the rows change places, keys are columns) or by columns
    // (keys are rows). Up to three keys, each a sheet column (or row) and its order; the first
    // decides, the next ones break its ties. Numbers come before texts, empty keys last either
    // way; equal lines keep their order. Sorting rows, a row's hidden and filtered marks move
    // with it. As other spreadsheets sort, a formula moved with its line
    // is that formula copied to its new place (its relative references count from there, a
    // running total SUM($B$2:B5) moved to row 3 sums $B$2:B3), and references to the sorted cells
    // from anywhere else stay at their addresses. A merged cell or an array formula's block
    // within one line moves with it; one that spans two lines of `r` or reaches out of it refuses
    // the sort, with the message to show, and nothing changes.
    struct SortKey {
        int line = 0; // the column (or row) of the key; 0 none
        bool descending = false;
    };
    Status SortLines(const Range& r, bool byRows, const std::vector<SortKey>& keys);

    // The graphical and forms objects drawn over the cells.
    Drawing Objects;

    std::string TableName;
    std::string Name = "Sheet1"; // the sheet's tab
    int Tag = 0; // the file type the sheet was read or written in; 0 for a new sheet
    bool Modified = false;
    // How the CSV file the sheet was read from is written (sheet/sheetcsv.h), so that saving it
    // as CSV writes it the same way; a new sheet's CSV file is UTF-8 separated by commas.
    struct CsvLayout {
        char separator = ',';
        enum Charset : int { Utf8, Utf8Bom, Windows1252, Utf16Le, Utf16Be } charset = Utf8;
        // The first cell of the file that lay beyond the sheet and was not read (0 when none):
        // saving over that file asks first.
        int beyondRow = 0, beyondCol = 0;
        // A file separated by semicolons whose figures have a decimal point (as earlier versions
        // of this program wrote them): read and written as a comma-separated file's figures.
        bool pointFigures = false;
        bool operator==(const CsvLayout&) const = default;
    } Csv;
    // Whether a workbook file hides the sheet's tab (another program hides a sheet so): the sheet
    // is shown here and written back as hidden as it was.
    int TabState = kSheetShown;
    // Whether the workbook counts its days from 1904 (day 0 is 1 January 1904) instead of 1900:
    // its dates are computed, shown, typed and saved in that count (sheet/sheetdate.h).
    bool Dates1904 = false;

    // What the workbook file the sheet was read from holds that saving does not write, each said
    // as the user knows it ("notes", "hyperlinks", ...): of this sheet here, and of the whole
    // workbook in the part its sheets share. Writing the sheet empties both, the file written no
    // longer holding any of it.
    std::vector<std::string> NotKept;
    struct BookParts {
        // The links to other workbooks that names and formulas count by number ("[1]Sheet1!$A$1"):
        // each link's part and the relationships naming the other workbook, written back as read.
        struct Link {
            std::string part, rels;
        };
        std::vector<Link> links;
        std::vector<std::string> notKept;
        // The workbook file they were read from: saving over it names what it leaves out, also
        // once the workbook stands for another file (saved as CSV).
        std::string file;
    };
    std::shared_ptr<BookParts> FileParts;

    // Recomputing after a change is automatic; Recalc only drops what was computed (on every
    // sheet of the workbook, since formulas may name cells of other sheets).
    void Recalc() const { dropComputed(); }

    // A number no other sheet made while the program runs has (a copy gets its own).
    uint64_t Serial() const { return serial_.v; }
    // A count that grows with every change of the sheet's cells, formats or names, from wherever
    // it comes: its own edits, a change of another sheet that rewrites its formulas or names (a
    // sheet renamed or deleted, lines inserted, cells moved or sorted), a workbook name defined or
    // removed, and every assignment of another sheet to it. Two equal readings mean no such
    // change between.
    uint64_t Edits() const { return edits_.v; }

    // The workbook the sheet belongs to (see sheet/workbook.h); null for a sheet on its own.
    Workbook* Book() const { return book_.p; }
    // The sheet of the same workbook named `name` (letter case ignored): this sheet when it has
    // that name; null when no sheet has it.
    const Worksheet* SheetNamed(std::string_view name) const;

    // The formula cells of this sheet that are part of a circular reference (a formula that
    // reaches its own cell again through the cells it names), in order of rows: each shows 0
    // until the loop is broken. Computes every formula of the sheet.
    std::vector<std::pair<int, int>> CircularCells() const;
    // Whether the cell is part of a circular reference found so far (ValueAt computes it).
    bool InLoop(int row, int col) const;
    // How many times a formula of this sheet has been run (a formula naming cells not computed
    // yet runs again once they are); what measuring the work of computing counts.
    uint64_t FormulaRuns() const { return runs_; }
    // How many places the formulas of this sheet have worked an argument out at, where a function
    // works an expression over ranges out cell by cell (SUMPRODUCT): what measuring that work counts.
    uint64_t PlacesWorked() const { return places_; }
    // How many cells the prints of what formulas it cannot compute were given have read (a value
    // held for such a formula stands while its print stays): what measuring that work counts.
    uint64_t CellsPrinted() const { return printed_; }
    // How many formula cells the edits of this sheet's cells have looked at to drop their values
    // (those reading the cells edited, and the values of the moment): what measuring the work of
    // an edit counts.
    uint64_t ReadersLooked() const { return looked_; }
    // How many cells the lines kept for the searches of lookups hold now (the values of a line
    // searched for an equal value, the cells of a line searched in order): what measuring the
    // memory they take counts.
    size_t CellsKeptForSearches() const;
    // How many cells the searches of lookups have gathered: those of the whole rows and columns
    // kept for them, the formula cells taken in once they had their values, and those of the
    // stretches read alone where a formula cell had none yet. What measuring that work counts.
    uint64_t CellsGatheredForSearches() const { return gathered_; }
    // How many cells COUNTIF, SUMIF, AVERAGEIF and their forms of several criteria in this
    // sheet's formulas have looked at: those compared with a criterion one by one, and those
    // grouped by value for the criteria a grouping answers. What measuring that work counts.
    uint64_t CellsTestedForCriteria() const { return tested_; }
    // How many places the groupings of this sheet's cells kept for those functions hold now
    // (each cell of a range grouped by value, and a text spelling a number once more): what
    // measuring the memory they take counts.
    size_t CellsKeptForCriteria() const;

    // Calls f(row, col) for every cell of `r` that holds anything (contents or a format), row by
    // row, until f returns false; returns whether it went to the end. Its cost is that of the
    // cells held, however large `r` is.
    template <class F> bool ForEachCell(const Range& r, F f) const
    {
        auto it = cells_.lower_bound({r.r1, r.c1});
        while (it != cells_.end() && it->first.first <= r.r2) {
            const auto [row, col] = it->first;
            if (col < r.c1) {
                it = cells_.lower_bound({row, r.c1});
            } else if (col > r.c2) {
                it = cells_.lower_bound({row + 1, r.c1});
            } else {
                if (!f(row, col))
                    return false;
                ++it;
            }
        }
        return true;
    }
    // How many cells of `r` hold anything.
    long CellsIn(const Range& r) const;

    // Moves the cells of `from` (contents and formats) to the block whose top-left cell is
    // (row, col), as cutting and pasting does: their formulas keep naming the cells they named,
    // and formulas anywhere in the workbook that named a moved cell (or a range wholly within
    // the moved cells) now name its new place, as do the defined names of ranges wholly within
    // them. What was in the target block is replaced, and a reference to a replaced cell (or a
    // range wholly within them) becomes #REF!. Merged ranges wholly within `from` move with the
    // cells; those wholly within the target block go. A defined name of cells the moved ones
    // replace (a range wholly within them) is lost, as a reference to them is. The block must fit
    // on the sheet (see
    // CanPaste). Returns the block filled.
    Range MoveCells(const Range& from, int row, int col);
    // The same with the cells coming from `source`, another sheet of the same workbook.
    Range MoveCellsFrom(Worksheet& source, const Range& from, int row, int col);

private:
    struct Cell {
        enum Kind { None, Number, Text, Formula, Logical, Error } kind = None;
        double number = 0; // the number; 1 or 0 for a logical value
        std::string text; // text, the formula without "=", or the error value's code
        CellFormat format;
        // What the formula computed, good while `stamp` is the sheet's `computed_`: its value, or
        // that the cell is part of a circular reference (`loop`: it shows 0), and whether the value
        // rests on one the worksheet does not compute (ComputedHere).
        mutable uint64_t stamp = 0;
        mutable bool loop = false;
        mutable bool fromFile = false;
        mutable bool lacking = false; // Uncomputable
        // Whether the value is one of the moment (NOW, TODAY): worked out again after every edit.
        mutable bool momentary = false;
        // The cells the formula read when it was last computed (a null sheet: its own), which an
        // edit of any of them makes it compute again (formula_deps.cpp).
        mutable std::vector<Range> reads;
        // Of the first cell of an array formula's block: whether every cell of the block holds
        // its place of the formula, as found while `blockStamp` is the sheet's `computed_`.
        mutable uint64_t blockStamp = 0;
        mutable bool blockWhole = false;
        mutable Value value;
        // The block of an array formula (its size, and the cell's place in it: 0, 0 for its first
        // cell) and the value a file held with the formula (SetArrayFormula, SetHeldValue), with
        // the print of the inputs that value stands for once first computed; null for an
        // ordinary formula without a value held and for every other cell.
        struct FileFormula {
            int rows = 0, cols = 0;
            int row = 0, col = 0;
            std::optional<Value> held;
            mutable std::optional<uint64_t> inputs;
        };
        std::shared_ptr<const FileFormula> file;
    };
    using Key = std::pair<int, int>;
    Cell* find(int row, int col);
    const Cell* find(int row, int col) const;
    Cell& at(int row, int col);
    // The entry that gives the cell again exactly: a number to its last digit (a copy and a sort
    // move cells through it); `text` tells whether it is a text to put back as it is.
    std::string exactEntry(int row, int col, bool* text = nullptr) const;
    // Puts back an entry exactEntry gave.
    void putEntry(int row, int col, const std::string& entry, bool text);
    // Puts entry `k` of `clip` pasted `rows` rows and `cols` columns away from where it was copied.
    void putPasted(int row, int col, const Clip& clip, size_t k, int rows, int cols);
    // Pastes the copied (not cut) cells of `clip` with their formats from (row, col) on, as
    // CanPaste has let them; returns the range pasted.
    Range pasteCopy(int row, int col, const Clip& clip);
    void changed();
    // The contents of (row, col), a cell that held no formula before and holds none now, changed:
    // only the formulas that read it, directly or through others, compute again
    // (formula_deps.cpp).
    void contentsChanged(int row, int col);
    // The formula of (row, col) was computed: what it read joins the index of the readers of
    // cells, where there is one (formula_deps.cpp).
    void noteComputed(int row, int col) const;
    void dropIfBlank(int row, int col);
    void shift(bool rows, int at, int count, int bandLo = 1, int bandHi = 1 << 30);
    Status keepsEntriesOnSheet(bool rows, int at, int count, int bandLo, int bandHi) const;
    Status shiftChecked(bool rows, int at, int count, int bandLo, int bandHi);
    // The sheet a cut `clip` was copied from: this one or one of its workbook; null when the
    // clip holds no cut or its sheet is not reachable from here (it is pasted as a copy then).
    Worksheet* cutSource(const Clip& clip) const;

    // The block of the array formula the cell is part of while each of its cells holds its place
    // of the formula; a cell of a block some of whose cells were replaced is an array formula of
    // its own cell alone. Nothing for a cell of no array formula.
    std::optional<Range> blockOf(int row, int col) const;

    friend class Evaluator;
    friend class LoopFinder;
    friend class RangePrinter;
    friend class Workbook;
    Value evaluate(int row, int col) const;
    // The name this sheet's formulas mean by `name` and the sheet that keeps it.
    std::pair<const DefinedName*, const Worksheet*> nameKept(std::string_view name) const;
    // Drops the computed values and the loops found, on every sheet of the workbook.
    void dropComputed() const;
    // The same on this sheet alone.
    void forget() const;
    // Every formula of the sheet rewritten by `f`; whether any changed.
    template <class F> bool rewriteFormulas(F f)
    {
        bool any = false;
        for (auto& [k, c] : cells_)
            if (c.kind == Cell::Formula)
                if (std::string t = f(c.text); t != c.text) {
                    c.text = std::move(t);
                    any = true;
                }
        return any;
    }
    // A change of another sheet rewrote this one's formulas or names (that change drops what
    // was computed): the sheet has changed.
    void touched();
    bool defineName(const std::string& name, const Range& r, bool book, const std::string& onSheet, bool lost,
                    const std::string& formula = {});
    // The formula of every name of this sheet that stands for one rewritten by `f`, as a formula
    // of another sheet is (their references all name their sheets); whether any changed.
    // With `relativeToo` false the names whose references count from the cell using them are
    // left as they are (a rewrite by the cells' places does not apply to them).
    template <class F> bool rewriteNameFormulas(F f, bool relativeToo = true)
    {
        bool any = false;
        for (auto& [k, n] : names_)
            if (!n.formula.empty() && (relativeToo || !n.relative))
                if (std::string t = f(n.formula); t != n.formula) {
                    n.formula = std::move(t);
                    n.relative = RelativeFormula(n.formula);
                    any = true;
                }
        return any;
    }

    std::map<Key, Cell> cells_;
    NameTable names_;
    Range sel_;
    int activeRow_ = 1, activeCol_ = 1;
    // A number no other sheet's computing has had: the cells computed since the last change carry
    // it (Cell::stamp), and a change takes a new one, which drops every value computed before.
    // A copy keeps the values computed, with the cells.
    static uint64_t NewStamp();
    mutable uint64_t computed_ = NewStamp();
    // What the computing makes of the sheet when first needed and drops with what was computed
    // (see forget): a copy, or a sheet assigned to, makes its own.
    template <class T> struct Derived {
        std::shared_ptr<T> p;
        Derived() = default;
        Derived(const Derived&) {}
        Derived& operator=(const Derived&)
        {
            p.reset();
            return *this;
        }
    };
    // The formula cells and their references as the search for loops keeps them (formula_loops.cpp).
    mutable Derived<LoopGraph> graph_;
    // The formula cells that read each cell, from what they read when computed: one index for
    // all the sheets of a workbook, which each of them holds (formula_deps.cpp).
    struct Readers;
    mutable Derived<Readers> readers_;
    // What the formulas worked out from the values of this sheet's cells and keep for the next
    // formula until any cell of the workbook changes: the places of the values of the lines
    // searched for an equal value, the prints of ranges, and the parts of array formulas that
    // are the same in every cell of their blocks (formula_eval.cpp, formula_blocks.cpp).
    struct ValueCaches;
    mutable Derived<ValueCaches> caches_;
    ValueCaches& caches() const;
    // Whether a loop was found by following the references a function built (INDIRECT,
    // OFFSET) rather than those written: such a loop may end with any edit, so edits compute
    // everything again while one is marked.
    mutable bool builtLoop_ = false;
    // Whether any formula of the sheet was computed since all that was computed was dropped.
    mutable bool someComputed_ = false;
    // The cells held, in one array by rows and then columns, for the formulas to read ranges
    // from: the cells of a row lie together and each row's first is found at once. Every change
    // of the cells drops it (changed), so it never outlives the cells it points at.
    struct CellIndex {
        struct Entry {
            int32_t row;
            int16_t col;
            bool isNumber; // a number cell: its number is here, read without going to the cell
            union {
                double number;    // isNumber
                const Cell* cell; // otherwise
            };
        };
        std::vector<Entry> entries;
        // For each row from 0 to one past the last held: its first entry, or the next row's.
        std::vector<uint32_t> rowStart;
        // The last row with a cell that holds a value (a constant or a formula; not a format
        // alone); 0 when none does.
        int lastValueRow = 0;
    };
    mutable Derived<CellIndex> index_;
    const CellIndex& index() const;
    // The cells of `r` that hold anything, as ForEachCell walks them, read from the index: f(entry).
    template <class F> bool eachIndexed(const Range& r, F&& f) const
    {
        const CellIndex& x = index();
        const CellIndex::Entry* const e = x.entries.data();
        const size_t n = x.entries.size();
        const int r2 = r.r2, c1 = r.c1, c2 = r.c2;
        const int r1 = std::clamp(r.r1, 0, static_cast<int>(x.rowStart.size()) - 1);
        // Outside the range's columns, the next cell is stepped to while the row holds only a few
        // more, and the row's first cell in the range (or the next row) looked up when it holds
        // many: the steps wait on no memory read, so a narrow range beside a few columns is
        // read at the pace of its own cells.
        constexpr size_t kSteps = 8;
        for (size_t i = x.rowStart[static_cast<size_t>(r1)]; i < n;) {
            const CellIndex::Entry& at = e[i];
            if (at.row > r2)
                break;
            if (at.col >= c1 && at.col <= c2) {
                if (!f(at))
                    return false;
                ++i;
            } else if (i + kSteps >= n || e[i + kSteps].row != at.row) {
                ++i;
            } else if (at.col < c1) {
                const CellIndex::Entry* rowEnd = e + x.rowStart[static_cast<size_t>(at.row) + 1];
                i = static_cast<size_t>(std::lower_bound(&at, rowEnd, c1, [](const CellIndex::Entry& a, int c) { return a.col < c; }) - e);
            } else {
                i = x.rowStart[static_cast<size_t>(at.row) + 1];
            }
        }
        return true;
    }
    mutable uint64_t runs_ = 0, places_ = 0, printed_ = 0, looked_ = 0, gathered_ = 0;
    mutable uint64_t tested_ = 0;
    struct SerialNumber {
        uint64_t v;
        SerialNumber();
        SerialNumber(const SerialNumber&) : SerialNumber() {}
        SerialNumber& operator=(const SerialNumber&) { return *this; }
    } serial_;
    // Another sheet assigned to this one is a change of it too.
    struct EditCount {
        uint64_t v = 0;
        EditCount() = default;
        EditCount(const EditCount&) {}
        EditCount& operator=(const EditCount&)
        {
            ++v;
            return *this;
        }
    } edits_;
    // The workbook; copying a sheet does not copy it.
    struct BookLink {
        Workbook* p = nullptr;
        BookLink() = default;
        BookLink(const BookLink&) {}
        BookLink& operator=(const BookLink&) { return *this; }
    } book_;
};

// A formula's references moved as `shift` says: for rows (or columns) at or after `at`, by
// `count` (negative for a deletion of -count rows from `at` on). A reference into deleted cells
// becomes #REF!; a range keeps the part that is left.
// With a band, only references whose other coordinate (the column when `rows`) lies within
// [bandLo, bandHi] move: the cells shifted by an insertion or deletion of cells.
std::string ShiftFormula(const std::string& formula, bool rows, int at, int count, int bandLo = 1,
                         int bandHi = 1 << 30);

// A formula copied from one cell to another `rows` rows down and `cols` columns right (negative
// for up and left): its relative references move as far, its "$" parts stay, and a reference
// moved off the sheet becomes #REF!. Texts in quotes and defined names stay as they are.
std::string CopyFormula(const std::string& formula, int rows, int cols);
// The formula of a name whose references count from the cell using it (stored as used in A1), as
// used `rows` rows down and `cols` columns right of A1; negative, the formula typed in a cell that
// far from A1 as stored. Its relative references move as far round the larger grid of workbook
// files, past its last line to its first, as those files count them: stored, the row above is
// row 1,048,576 ("Sheet1!$A1048576" used in B5 is Sheet1!$A4). Its "$" parts stay.
std::string NameFormulaFrom(const std::string& formula, int rows, int cols);

// The notice that the formula of (row, col) of `ws` closes a circular reference.
std::string CircularNotice(const Worksheet& ws, int row, int col);

} // namespace kel::sheet

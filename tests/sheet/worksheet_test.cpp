// The worksheet model: entries and formulas, AutoSum, sorting, rows and columns inserted and
// deleted under formulas, find and replace, and pasted text.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <filesystem>
#include <random>
#include <tuple>

#include <QLocale>

#include "base/scratchfolder.h"
#include "platform/zip.h"
#include "sheet/formula.h"
#include "sheet/sheetfile.h"
#include "sheet/workbook.h"
#include "sheet/typedentry.h"
#include "sheet/worksheet.h"
#include "tests/processlocale.h"

namespace kel::sheet {
namespace {

TEST(Worksheet, ReferencesAndRanges)
{
    EXPECT_EQ(RefText(3, 2), "B3");
    EXPECT_EQ(ColumnName(27), "AA");
    EXPECT_EQ(ColumnName(256), "IV");
    EXPECT_EQ(ParseRef("$c$12"), std::make_pair(12, 3));
    EXPECT_FALSE(ParseRef("A0"));
    EXPECT_FALSE(ParseRef("IW1"));
    EXPECT_EQ(ParseRange("A9:A2"), (Range{2, 1, 9, 1}));
}

TEST(Worksheet, FormulasComputeFromTheCells)
{
    Worksheet ws;
    ws.SetEntry(1, 1, "10");
    ws.SetEntry(2, 1, "2.5");
    ws.SetEntry(3, 1, "text");
    ws.SetEntry(4, 1, "=SUM(A1:A3)");
    ws.SetEntry(5, 1, "=A1*2+A2^2-(A1/4)");
    ws.SetEntry(6, 1, "=average(a1:a2)");
    ws.SetEntry(7, 1, "=A1/0");
    ws.SetEntry(8, 1, "=A9");
    ws.SetEntry(9, 1, "=A8+1");
    ws.SetEntry(10, 1, "=MAX(A1:A2)-MIN(A1:A2)+COUNT(A1:A3)");
    ws.SetEntry(11, 1, "=A3+1");
    ws.SetEntry(12, 1, "=FOO(1)");
    ws.SetEntry(13, 1, "=ROUND(A2*1.11,1)");
    const struct {
        int row;
        Value::Kind kind;
        double number;
        const char* text;
    } cases[] = {
        {4, Value::Number, 12.5, ""},   {5, Value::Number, 23.75, ""}, {6, Value::Number, 6.25, ""},
        {7, Value::Error, 0, "#DIV/0!"}, {8, Value::Number, 0, ""}, {9, Value::Number, 0, ""},
        {10, Value::Number, 9.5, ""},   {11, Value::Error, 0, "#VALUE!"}, {12, Value::Error, 0, "#NAME?"},
        {13, Value::Number, 2.8, ""},
    };
    for (const auto& c : cases) {
        const Value v = ws.ValueAt(c.row, 1);
        EXPECT_EQ(v.kind, c.kind) << "row " << c.row;
        if (c.kind == Value::Number)
            EXPECT_DOUBLE_EQ(v.number, c.number) << "row " << c.row;
        else
            EXPECT_EQ(v.text, c.text) << "row " << c.row;
    }
    // A change is seen at once.
    ws.SetEntry(1, 1, "20");
    EXPECT_DOUBLE_EQ(ws.ValueAt(4, 1).number, 22.5);
    EXPECT_EQ(ws.Entry(4, 1), "=SUM(A1:A3)");
    EXPECT_TRUE(ws.Modified);
}

// 100,000 running totals snake down the columns (A1 = 1, A2 = A1+1, ..., B1 = A16384+1, ...): a
// chain far deeper than the machine's stack would take if each reference evaluated the cell it
// names from inside its own evaluation.
TEST(Worksheet, LongChainsOfReferencesEvaluateAndRecalculate)
{
    constexpr int kCells = 100000;
    auto at = [](int i) { return std::pair{i % kMaxRows + 1, i / kMaxRows + 1}; };
    Worksheet ws;
    ws.SetNumber(1, 1, 1);
    for (int i = 1; i < kCells; ++i) {
        const auto [r, c] = at(i);
        const auto [pr, pc] = at(i - 1);
        ws.SetFormula(r, c, RefText(pr, pc) + "+1");
    }
    const auto [lr, lc] = at(kCells - 1);
    // Asked from the bottom first, then after an edit of the first cell.
    EXPECT_DOUBLE_EQ(ws.ValueAt(lr, lc).number, kCells);
    ws.SetNumber(1, 1, 11);
    EXPECT_DOUBLE_EQ(ws.ValueAt(lr, lc).number, kCells + 10);
    EXPECT_DOUBLE_EQ(ws.ValueAt(2, 2).number, kMaxRows + 12);

    // A loop anywhere in a long chain is a circular reference: every cell on it shows 0; a cell
    // named twice on one path is no loop.
    ws.SetFormula(1, 1, RefText(lr, lc) + "-" + std::to_string(kCells));
    EXPECT_EQ(ws.ValueAt(lr, lc).kind, Value::Number);
    EXPECT_EQ(ws.ValueAt(lr, lc).number, 0);
    EXPECT_EQ(ws.ValueAt(1, 1).number, 0);
    EXPECT_EQ(ws.ValueAt(5000, 3).number, 0);
    EXPECT_TRUE(ws.InLoop(5000, 3));

    Worksheet small;
    small.SetNumber(1, 1, 2);
    small.SetFormula(1, 2, "A1*3");
    small.SetFormula(1, 3, "A1+B1+SUM(A1:B1)");   // B1 reached twice, once through the range
    small.SetFormula(1, 4, "C1+B1");
    small.SetFormula(2, 1, "B2");                 // A2 -> B2 -> A2
    small.SetFormula(2, 2, "A2+1");
    small.SetFormula(2, 3, "C2");                 // names itself
    small.SetFormula(2, 4, "SUM(D1:D3)");         // its own range
    EXPECT_DOUBLE_EQ(small.ValueAt(1, 4).number, 22);
    for (int c = 1; c <= 4; ++c) {
        EXPECT_EQ(small.ValueAt(2, c).kind, Value::Number) << RefText(2, c);
        EXPECT_EQ(small.ValueAt(2, c).number, 0) << RefText(2, c);
    }
    EXPECT_EQ(small.CircularCells(), (std::vector<std::pair<int, int>>{{2, 1}, {2, 2}, {2, 3}, {2, 4}}));
}

// Nesting of parentheses and function calls stops at kMaxFormulaDepth with the parser's error,
// whether the formula is typed or set as read from a file; any number of signs reads.
TEST(Worksheet, DeeplyNestedFormulasGiveTheParsersError)
{
    auto nested = [](int depth, const std::string& open, const std::string& close) {
        std::string f;
        for (int i = 0; i < depth; ++i)
            f += open;
        f += "1";
        for (int i = 0; i < depth; ++i)
            f += close;
        return f;
    };
    const struct {
        std::string formula;
        Value::Kind kind;
        double number;
    } cases[] = {
        {nested(kMaxFormulaDepth, "(", ")"), Value::Number, 1},
        {nested(kMaxFormulaDepth + 1, "(", ")"), Value::Error, 0},
        {nested(20000, "(", ")"), Value::Error, 0},
        {nested(20000, "(", ""), Value::Error, 0}, // never closed
        {nested(kMaxFormulaDepth, "SUM(", ")"), Value::Number, 1},
        {nested(kMaxFormulaDepth + 1, "ABS(", ")"), Value::Error, 0},
        {nested(10000, "-(", ")"), Value::Error, 0},
        {nested(kMaxFormulaDepth, "-(", ")"), Value::Number, 1},
        {std::string(50000, '-') + "1", Value::Number, 1},
        {std::string(50001, '-') + "1", Value::Number, -1},
        {"-+-2%", Value::Number, 0.02},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.formula.size() << " characters from " << c.formula.substr(0, 12));
        Worksheet ws;
        ws.SetEntry(1, 1, "=" + c.formula);
        ws.SetFormula(2, 1, c.formula);
        ws.SetFormula(3, 1, "A1+A2");
        for (int r = 1; r <= 3; ++r) {
            const Value v = ws.ValueAt(r, 1);
            ASSERT_EQ(v.kind, c.kind) << "row " << r;
            if (c.kind == Value::Number)
                EXPECT_DOUBLE_EQ(v.number, r == 3 ? 2 * c.number : c.number);
            else
                EXPECT_EQ(v.text, "#NAME?");
        }
    }
}

// The worksheet reads and shows its numbers one way under every locale the program may run under,
// as its files hold them: a point for the decimal sign and commas between thousands, in what is
// typed, in what the cells show and in formulas (a decimal comma typed stays a text). The order of
// day and month of a typed date is the user's (Qt's default locale, which the program takes from
// its environment).
TEST(Worksheet, NumbersAreTypedAndShownOneWayInEveryLocale)
{
    const QLocale was;
    const struct {
        const char* process;
        QLocale user;
        const char* date; // 15 March 2024 as the user types it
    } locales[] = {
        {"C.UTF-8", QLocale(QLocale::English, QLocale::UnitedStates), "3/15/2024"},
        {"de_DE.UTF-8", QLocale(QLocale::German, QLocale::Germany), "15.03.2024"},
        {"fr_FR.UTF-8", QLocale(QLocale::French, QLocale::France), "15/03/2024"},
    };
    for (const auto& l : locales) {
        SCOPED_TRACE(l.process);
        const test::ProcessLocale under(l.process);
        QLocale::setDefault(l.user);
        Worksheet ws;
        ws.SetEntry(1, 1, "1234.5");
        ws.SetEntry(1, 2, "1,5");
        ws.SetEntry(1, 3, "1,500");
        ws.SetEntry(1, 4, "=A1*2+0.25");
        ws.SetEntry(1, 5, l.date);
        ws.SetEntry(1, 6, "=1/3");
        ws.SetEntry(1, 7, "2");
        ws.SetEntry(1, 8, "=TEXT(A1,\"#,##0.00\")&\" \"&VALUE(\"2.5\")");
        EXPECT_EQ(ws.ValueAt(1, 1).number, 1234.5);
        EXPECT_EQ(ws.Entry(1, 1), "1234.5");
        EXPECT_EQ(ws.ValueAt(1, 2).kind, Value::Text);
        EXPECT_EQ(ws.ValueAt(1, 3).number, 1500);
        EXPECT_EQ(ws.Text(1, 4), "2469.25");
        EXPECT_EQ(ws.ValueAt(1, 5).number, 45366);
        EXPECT_EQ(ws.Text(1, 6), "0.333333333333333");
        EXPECT_EQ(ws.Text(1, 8), "1,234.50 2.5");
        ws.ChangeFormat({1, 1, 1, 1}, [](CellFormat& f) { f.numberFormat = "#,##0.00"; });
        EXPECT_EQ(ws.Text(1, 1), "1,234.50");
        // A condition's figure in a number format.
        ws.ChangeFormat({1, 7, 1, 7}, [](CellFormat& f) { f.numberFormat = "[>=1.5]0.0;0.00"; });
        EXPECT_EQ(ws.Text(1, 7), "2.0");
    }
    QLocale::setDefault(was);
}

TEST(Worksheet, NumberFormatsShapeTheText)
{
    Worksheet ws;
    ws.SetNumber(1, 1, 1234.5);
    ws.ChangeFormat({1, 1, 1, 1}, [](CellFormat& f) { f.numberFormat = kCurrencyFormat; });
    EXPECT_EQ(ws.Text(1, 1), "$1,234.50");
    ws.ChangeFormat({1, 1, 1, 1}, [](CellFormat& f) { f.numberFormat = kCommaFormat; });
    EXPECT_EQ(ws.Text(1, 1), "1,234.50");
    ws.SetNumber(1, 1, 0.256);
    ws.ChangeFormat({1, 1, 1, 1}, [](CellFormat& f) { f.numberFormat = kPercentFormat; });
    EXPECT_EQ(ws.Text(1, 1), "26%");
    ws.SetEntry(2, 1, "12%");
    EXPECT_DOUBLE_EQ(ws.ValueAt(2, 1).number, 0.12);
    EXPECT_EQ(ws.Text(2, 1), "12%");
}

TEST(Worksheet, AutoSumTakesTheRunAboveOrToTheLeft)
{
    const struct {
        std::vector<std::tuple<int, int, const char*>> cells;
        int row, col;
        const char* formula;
        Range selection;
    } cases[] = {
        {{{2, 1, "1"}, {3, 1, "2"}, {4, 1, "3"}, {5, 1, "4"}}, 6, 1, "Sum(A2:A5)", {2, 1, 5, 1}},
        {{{1, 1, "1"}, {2, 1, "2"}, {3, 1, "3"}, {4, 1, "4"}}, 5, 1, "Sum(A1:A4)", {1, 1, 4, 1}},
        {{{2, 1, "5"}, {3, 1, "word"}}, 4, 1, "Sum(A2:A3)", {2, 1, 3, 1}},
        {{{1, 1, "5"}}, 2, 1, "Sum(A1:A1)", {1, 1, 1, 1}},
        {{{1, 2, "5"}, {2, 1, "7"}}, 2, 2, "Sum(B1:B1)", {1, 2, 1, 2}},
        {{{3, 2, "1"}, {3, 3, "2"}, {3, 4, "3"}}, 3, 5, "Sum(B3:D3)", {3, 2, 3, 4}},
    };
    for (const auto& c : cases) {
        Worksheet ws;
        for (const auto& [r, col, e] : c.cells)
            ws.SetEntry(r, col, e);
        ws.SetActiveCell(c.row, c.col);
        EXPECT_EQ(ws.AutoSum(), std::optional<std::string>(c.formula));
        EXPECT_EQ(ws.Formula(c.row, c.col), c.formula);
        EXPECT_EQ(ws.Selection(), c.selection) << c.formula;
    }
    // The run above: AutoSum of A2:A5 is their sum.
    Worksheet ws;
    ws.PasteText(1, 1, "\n1\n2\n3\n4");
    ws.SetActiveCell(6, 1);
    ws.AutoSum();
    EXPECT_DOUBLE_EQ(ws.ValueAt(6, 1).number, 10);
    // Both neighbours empty: nothing is written (no half formula that shows #NAME?); the window
    // opens the cell's editor for the user to complete the sum.
    Worksheet empty;
    empty.SetActiveCell(1, 1);
    EXPECT_FALSE(empty.AutoSum());
    EXPECT_EQ(empty.TypeCode(1, 1), 0);
    EXPECT_FALSE(empty.Modified);
}

TEST(Worksheet, PastedStatisticsRowSums)
{
    // A row as the statistics grid puts it on the clipboard: labels, then figures with
    // separators, percentages and money.
    Worksheet ws;
    const Range r = ws.PasteText(1, 1, "Seat\tRounds\tWon\tWin %\r\n1\t10,000\t$1,234.50\t1.5%\r\n");
    EXPECT_EQ(r, (Range{1, 1, 2, 4}));
    EXPECT_DOUBLE_EQ(ws.ValueAt(2, 2).number, 10000);
    EXPECT_DOUBLE_EQ(ws.ValueAt(2, 3).number, 1234.5);
    EXPECT_DOUBLE_EQ(ws.ValueAt(2, 4).number, 0.015);
    ws.SetActiveCell(2, 5);
    EXPECT_EQ(ws.AutoSum(), std::optional<std::string>("Sum(A2:D2)"));
    EXPECT_DOUBLE_EQ(ws.ValueAt(2, 5).number, 1 + 10000 + 1234.5 + 0.015);
}

// Text pasted from another program: an error's name there was a text and stays one, and an
// apostrophe marks a text before it as before any other entry.
TEST(Worksheet, PastedErrorNamesAreTextsWithoutTheirApostrophe)
{
    Worksheet ws;
    ws.PasteText(1, 1, "#N/A\t'#N/A\t'note\t#DIV/0!\r\n");
    const char* texts[] = {"#N/A", "#N/A", "note", "#DIV/0!"};
    for (int c = 1; c <= 4; ++c) {
        SCOPED_TRACE(c);
        EXPECT_EQ(ws.ValueAt(1, c).kind, Value::Text);
        EXPECT_EQ(ws.ValueAt(1, c).text, texts[c - 1]);
    }
}

TEST(Worksheet, SortOrdersRowsByTheFirstColumn)
{
    Worksheet ws;
    ws.PasteText(1, 1, "3\tc\n1\ta\n\tempty\nb\tt\n2\tb");
    ws.SetFormat(1, 2, CellFormat{.bold = true});
    ws.Sort({1, 1, 5, 2}, 1);
    EXPECT_EQ(ws.CopyText({1, 1, 5, 2}), "1\ta\r\n2\tb\r\n3\tc\r\nb\tt\r\n\tempty\r\n");
    EXPECT_TRUE(ws.Format(3, 2).bold); // formats travel with their rows
    ws.Sort({1, 1, 5, 2}, -1);
    EXPECT_EQ(ws.CopyText({1, 1, 5, 1}), "b\r\n3\r\n2\r\n1\r\n\r\n");
}

TEST(Worksheet, FormulasFollowInsertedAndDeletedRows)
{
    Worksheet ws;
    ws.PasteText(1, 1, "1\n2\n3\n4");
    ws.SetEntry(6, 1, "=SUM(A1:A4)+A2");
    ws.SetEntry(6, 2, "=$A$3");
    ws.InsertRows(2, 2);
    EXPECT_EQ(ws.Formula(8, 1), "SUM(A1:A6)+A4");
    EXPECT_EQ(ws.Formula(8, 2), "$A$5");
    EXPECT_DOUBLE_EQ(ws.ValueAt(8, 1).number, 12);
    ws.DeleteRows(4, 2); // the former rows 2 and 3
    EXPECT_EQ(ws.Formula(6, 1), "SUM(A1:A4)+#REF!");
    EXPECT_EQ(ws.Formula(6, 2), "#REF!");
    EXPECT_EQ(ws.ValueAt(6, 1).kind, Value::Error);
    EXPECT_EQ(ShiftFormula("SUM(B1:D1)*C1", false, 3, -1), "SUM(B1:C1)*#REF!");
    EXPECT_EQ(ShiftFormula("SUM(B1:B2)", false, 2, -1), "SUM(#REF!)");
    EXPECT_EQ(ShiftFormula("\"A1\"&A1", true, 1, 1), "\"A1\"&A2");
    ws.InsertCols(1, 1);
    EXPECT_EQ(ws.Entry(1, 2), "1");
    EXPECT_EQ(ws.Formula(6, 2), "SUM(B1:B4)+#REF!");
}

TEST(Worksheet, FindAndReplace)
{
    Worksheet ws;
    ws.PasteText(1, 1, "apple\tpear\nApple pie\t3");
    EXPECT_EQ(ws.Find("APPLE", 1, 1), std::make_pair(2, 1));
    EXPECT_EQ(ws.Find("apple", 2, 1), std::make_pair(1, 1)); // wraps round
    EXPECT_FALSE(ws.Find("plum", 1, 1));
    EXPECT_EQ(ws.ReplaceAll("apple", "plum"), 2);
    EXPECT_EQ(ws.Entry(2, 1), "plum pie");
    EXPECT_EQ(ws.ReplaceAll("3", "4"), 1);
    EXPECT_DOUBLE_EQ(ws.ValueAt(2, 2).number, 4);
}

TEST(Worksheet, ClearKinds)
{
    Worksheet ws;
    ws.SetEntry(1, 1, "5");
    ws.SetFormat(1, 1, CellFormat{.bold = true});
    Worksheet contents = ws, formats = ws;
    contents.Clear({1, 1, 1, 1}, 3);
    EXPECT_EQ(contents.TypeCode(1, 1), 0);
    EXPECT_TRUE(contents.Format(1, 1).bold);
    formats.Clear({1, 1, 1, 1}, 2);
    EXPECT_EQ(formats.Entry(1, 1), "5");
    EXPECT_FALSE(formats.Format(1, 1).bold);
    ws.Clear({1, 1, 1, 1}, 1);
    EXPECT_TRUE(ws.Empty());
}

TEST(Worksheet, DefinedNamesStandForTheirRangesAndFollowTheirCells)
{
    Worksheet ws;
    ws.PasteText(1, 1, "1\n2\n3");
    EXPECT_TRUE(ws.DefineName("Data", {1, 1, 3, 1}));
    EXPECT_TRUE(ws.DefineName("_first.cell", {1, 1, 1, 1}));
    ws.SetEntry(1, 3, "=SUM(data)+_First.Cell");
    ws.SetEntry(2, 3, "=AVERAGE(Data)");
    ws.SetEntry(3, 3, "=Nowhere+1");
    EXPECT_DOUBLE_EQ(ws.ValueAt(1, 3).number, 7);
    EXPECT_DOUBLE_EQ(ws.ValueAt(2, 3).number, 2);
    EXPECT_EQ(ws.Text(3, 3), "#NAME?");
    // Names that would read as something else are refused.
    for (const char* bad : {"", "1st", "A1", "ab12", "R", "c", "has space", "semi;colon"})
        EXPECT_FALSE(ws.DefineName(bad, {1, 1, 1, 1})) << bad;
    // A row inserted above moves the named cells and the name with them; deleting them leaves
    // the name naming nothing (#REF!), as a reference to them.
    ws.InsertRows(1, 1);
    EXPECT_EQ(ws.NameRange("DATA"), std::optional<Range>(Range{2, 1, 4, 1}));
    EXPECT_DOUBLE_EQ(ws.ValueAt(2, 3).number, 7);
    ws.DeleteRows(2, 3);
    EXPECT_FALSE(ws.NameRange("Data"));
    ASSERT_TRUE(ws.NameSeen("Data"));
    EXPECT_TRUE(ws.NameSeen("Data")->lost);
    ws.RemoveName("_first.cell");
    ws.RemoveName("Data");
    EXPECT_TRUE(ws.Names().empty());
}

TEST(Worksheet, InsertingAndDeletingCellsShiftsOnlyTheirBand)
{
    // A1:B3 numbered, C1 sums column B. Cells B1:B1 inserted with shift down move B only.
    struct Case {
        const char* what;
        bool insert, vertical;
        Range r;
        std::vector<std::pair<const char*, const char*>> after; // cell, entry
    };
    const Case cases[] = {
        {"insert B1, shift down", true, true, {1, 2, 1, 2}, {{"B1", ""}, {"B2", "10"}, {"B4", "30"}, {"A1", "1"}, {"A2", "2"}, {"D1", "=SUM(B2:B4)"}}},
        {"delete B1, shift up", false, true, {1, 2, 1, 2}, {{"B1", "20"}, {"B2", "30"}, {"B3", ""}, {"A1", "1"}, {"D1", "=SUM(B1:B2)"}}},
        {"insert A2, shift right", true, false, {2, 1, 2, 1}, {{"A2", ""}, {"B2", "2"}, {"C2", "20"}, {"A1", "1"}, {"B1", "10"}}},
        {"delete A1, shift left", false, false, {1, 1, 1, 1}, {{"A1", "10"}, {"A2", "2"}, {"B2", "20"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Worksheet ws;
        ws.PasteText(1, 1, "1\t10\n2\t20\n3\t30");
        ws.SetEntry(1, 4, "=SUM(B1:B3)");
        if (c.insert)
            ws.InsertCells(c.r, c.vertical);
        else
            ws.DeleteCells(c.r, c.vertical);
        for (const auto& [ref, entry] : c.after) {
            const auto at = ParseRef(ref);
            EXPECT_EQ(ws.Entry(at->first, at->second), entry) << ref;
        }
    }
}

// An insertion never pushes an entry off the end of the sheet: it is refused and changes nothing.
// Only the lines that move count, and a cell that holds a format alone may go.
TEST(Worksheet, InsertionsPushNoEntryOffTheSheet)
{
    const struct {
        const char* what;
        int row, col;       // the cell at the sheet's end
        bool entry;         // an entry there, else a format only
        std::function<Status(Worksheet&)> insert;
        bool refused;
    } cases[] = {
        {"a row with an entry on the last row", kMaxRows, 3, true, [](Worksheet& w) { return w.InsertRows(5, 1); }, true},
        {"rows short of the entry", kMaxRows - 3, 3, true, [](Worksheet& w) { return w.InsertRows(5, 3); }, false},
        {"rows that reach it", kMaxRows - 3, 3, true, [](Worksheet& w) { return w.InsertRows(5, 4); }, true},
        {"rows below the entry", kMaxRows - 1, 3, true, [](Worksheet& w) { return w.InsertRows(kMaxRows, 1); }, false},
        {"a row with a format only on the last row", kMaxRows, 3, false, [](Worksheet& w) { return w.InsertRows(5, 1); }, false},
        {"a column with an entry in the last column", 4, kMaxCols, true, [](Worksheet& w) { return w.InsertCols(2, 1); }, true},
        {"cells shifted down over the entry's column", kMaxRows, 3, true,
         [](Worksheet& w) { return w.InsertCells({2, 2, 2, 4}, true); }, true},
        {"cells shifted down beside the entry's column", kMaxRows, 3, true,
         [](Worksheet& w) { return w.InsertCells({2, 4, 2, 5}, true); }, false},
        {"cells shifted right over the entry's row", 4, kMaxCols, true,
         [](Worksheet& w) { return w.InsertCells({3, 1, 5, 1}, false); }, true},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        Worksheet ws;
        ws.SetEntry(1, 1, "=SUM(C2:C9)");
        if (k.entry) {
            ws.SetEntry(k.row, k.col, "7");
        } else {
            CellFormat bold;
            bold.bold = true;
            ws.SetFormat(k.row, k.col, bold);
        }
        const Status s = k.insert(ws);
        EXPECT_EQ(!s, k.refused) << s.message();
        if (k.refused) {
            EXPECT_NE(s.message().find(RefText(k.row, k.col)), std::string::npos) << s.message();
            EXPECT_EQ(ws.Entry(k.row, k.col), "7");
            EXPECT_EQ(ws.Entry(1, 1), "=SUM(C2:C9)");
        }
    }
}

// Inserted and deleted cells move a merged range whole or leave it whole: a shift that would
// move part of one and leave the rest is refused with a message naming it and changes nothing,
// so merged ranges never come to overlap.
TEST(Worksheet, InsertedAndDeletedCellsKeepMergedCellsWhole)
{
    struct Case {
        const char* what;
        std::vector<Range> merged;
        bool insert, vertical;
        Range r;
        std::vector<Range> after; // empty: refused
        const char* named = "";   // the merged range the refusal names
    };
    const Case cases[] = {
        {"deleted up under a merge reaching beyond them", {{1, 1, 1, 3}, {3, 1, 3, 2}}, false, true, {1, 1, 2, 2}, {}, "A1:C1"},
        {"inserted down over one", {{3, 1, 3, 3}, {1, 1, 1, 2}}, true, true, {1, 1, 2, 2}, {}, "A3:C3"},
        {"deleted left under one", {{2, 3, 3, 4}}, false, false, {1, 1, 2, 2}, {}, "C2:D3"},
        {"a merge within the moved cells moves whole", {{3, 1, 3, 2}, {1, 3, 1, 4}}, true, true, {1, 1, 2, 2}, {{5, 1, 5, 2}, {1, 3, 1, 4}}},
        {"a merge above them stays", {{1, 1, 1, 3}}, true, true, {2, 1, 2, 2}, {{1, 1, 1, 3}}},
        {"a merge before them stays", {{1, 1, 3, 1}}, true, false, {2, 2, 2, 2}, {{1, 1, 3, 1}}},
        {"part of a merge within the band deleted: it shrinks", {{1, 1, 3, 2}}, false, true, {2, 1, 2, 2}, {{1, 1, 2, 2}}},
        {"moved left whole", {{1, 3, 2, 4}}, false, false, {1, 1, 2, 2}, {{1, 1, 2, 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Worksheet ws;
        ws.PasteText(1, 1, "a\tb\tc\td\ne\tf\tg\th\ni\tj\tk\tl");
        for (const Range& m : c.merged)
            ASSERT_TRUE(ws.AddMerged(m));
        const Worksheet before = ws;
        const Status s = c.insert ? ws.InsertCells(c.r, c.vertical) : ws.DeleteCells(c.r, c.vertical);
        if (c.after.empty()) {
            ASSERT_FALSE(s);
            EXPECT_NE(s.message().find(c.named), std::string::npos) << s.message();
            EXPECT_EQ(ws.Merged, before.Merged);
            for (int r = 1; r <= 6; ++r)
                for (int col = 1; col <= 6; ++col)
                    EXPECT_EQ(ws.Entry(r, col), before.Entry(r, col)) << RefText(r, col);
        } else {
            EXPECT_TRUE(s) << s.message();
            EXPECT_EQ(ws.Merged, c.after);
        }
    }
}

// Any sequence of inserted and deleted cells leaves merged ranges that do not overlap, each of
// more than one cell, and a save keeps every one of them.
TEST(Worksheet, NoShiftOfCellsLeavesMergedCellsOverlapping)
{
    ScratchFolder dir{std::filesystem::temp_directory_path(), "sheetmerges", ""};
    std::mt19937 random(102);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    for (int round = 0; round < 20; ++round) {
        Worksheet ws;
        for (int k = 0; k < 6; ++k) {
            const int r = pick(1, 8), c = pick(1, 6);
            ws.AddMerged({r, c, r + pick(0, 2), c + pick(0, 2)});
        }
        for (int step = 0; step < 30; ++step) {
            const int r = pick(1, 8), c = pick(1, 6);
            const Range at{r, c, r + pick(0, 2), c + pick(0, 2)};
            const bool vertical = pick(0, 1) == 1;
            pick(0, 1) == 1 ? ws.InsertCells(at, vertical) : ws.DeleteCells(at, vertical);
            for (size_t i = 0; i < ws.Merged.size(); ++i) {
                const Range& a = ws.Merged[i];
                EXPECT_FALSE(a.r1 == a.r2 && a.c1 == a.c2);
                for (size_t j = i + 1; j < ws.Merged.size(); ++j) {
                    const Range& b = ws.Merged[j];
                    ASSERT_FALSE(a.r1 <= b.r2 && b.r1 <= a.r2 && a.c1 <= b.c2 && b.c1 <= a.c2)
                        << "round " << round << " step " << step << ": " << RefText(a.r1, a.c1) << " and " << RefText(b.r1, b.c1);
                }
            }
        }
        const std::filesystem::path path = dir.path() / "merges.xlsx";
        ASSERT_TRUE(SaveXlsx(ws, path));
        Worksheet back;
        ASSERT_TRUE(LoadXlsx(back, path));
        std::vector<Range> kept = back.Merged, had = ws.Merged;
        auto order = [](const Range& a, const Range& b) { return std::tie(a.r1, a.c1) < std::tie(b.r1, b.c1); };
        std::sort(kept.begin(), kept.end(), order);
        std::sort(had.begin(), had.end(), order);
        EXPECT_EQ(kept, had) << "round " << round;
    }
}

TEST(Worksheet, PasteSpecialTakesValuesFormulasOrFormats)
{
    Worksheet ws;
    ws.PasteText(1, 1, "2\t=A1*10");
    CellFormat bold;
    bold.bold = true;
    bold.fillColor = 0x00FF00;
    ws.SetFormat(1, 2, bold);
    const Worksheet::Clip clip = ws.CopyCells({1, 1, 1, 2});
    struct Case {
        Worksheet::PasteWhat what;
        const char* entry; // of D5 after pasting at C5 (B1's copy, its reference moved as far)
        bool formatted;
    };
    for (const Case& c : {Case{Worksheet::kPasteAll, "=C5*10", true}, Case{Worksheet::kPasteValues, "20", false},
                          Case{Worksheet::kPasteFormulas, "=C5*10", false}, Case{Worksheet::kPasteFormats, "old", true}}) {
        SCOPED_TRACE(c.what);
        Worksheet to = ws;
        to.SetEntry(5, 4, "old");
        const Range done = to.PasteSpecial(5, 3, clip, c.what);
        EXPECT_EQ(done, (Range{5, 3, 5, 4}));
        EXPECT_EQ(to.Entry(5, 4), c.entry);
        EXPECT_EQ(to.Format(5, 4) == bold, c.formatted);
    }
}

// A formula copied from one cell to another: relative parts move by the distance, "$" parts stay,
// a reference moved off the sheet becomes #REF!, quoted texts and names stay.
TEST(Worksheet, CopiedFormulasMoveTheirRelativeReferences)
{
    const struct {
        const char* formula;
        int rows, cols;
        const char* copied;
    } cases[] = {
        {"LEN(A4)", 2, 1, "LEN(B6)"},
        {"$A$1+$A1+A$1+A1", 3, 2, "$A$1+$A4+C$1+C4"},
        {"SUM(A1:B2)*2", 1, 1, "SUM(B2:C3)*2"},
        {"SUM($A1:B$2)", 4, 4, "SUM($A5:F$2)"},
        {"A1-1", -1, 0, "#REF!-1"},
        {"B2+1", 0, -2, "#REF!+1"},
        {"IV1", 0, 1, "#REF!"},
        {"A16384", 1, 0, "#REF!"},
        {"SUM(A1:A3)", 0, -1, "SUM(#REF!)"},
        {"\"A1\"&A1&\"B2:B3\"", 1, 0, "\"A1\"&A2&\"B2:B3\""},
        {"SUM(Data)+Rate*A1", 1, 1, "SUM(Data)+Rate*B2"},
        {"SUM(B:B)+SUM($A:$C)+SUM(3:3)+SUM(2:$5)", 2, 1, "SUM(C:C)+SUM($A:$C)+SUM(5:5)+SUM(4:$5)"},
        {"Sheet3!A1*2+'Session results'!$B2", 1, 1, "Sheet3!B2*2+'Session results'!$B3"},
        {"LOG10(A1)+ROUND(B1,2)", 1, 0, "LOG10(A2)+ROUND(B2,2)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CopyFormula(c.formula, c.rows, c.cols), c.copied) << c.formula;
}

TEST(Worksheet, PastedFormulasMoveFromTheCopiedCellToThePastedCell)
{
    Worksheet ws;
    ws.SetEntry(4, 1, "Blackjack");
    ws.SetEntry(6, 2, "Ace");
    ws.SetEntry(1, 2, "=LEN(A4)");
    ws.SetEntry(1, 3, "=$A$4&\"-\"&B1");
    const Worksheet::Clip clip = ws.CopyCells({1, 2, 1, 3});
    ws.PasteCells(3, 3, clip);
    EXPECT_EQ(ws.Entry(3, 3), "=LEN(B6)");
    EXPECT_EQ(ws.Entry(3, 4), "=$A$4&\"-\"&C3");
    EXPECT_DOUBLE_EQ(ws.ValueAt(3, 3).number, 3);
    EXPECT_EQ(ws.Text(3, 4), "Blackjack-3");
    // Paste Special: formulas and all move the same way; values do not.
    for (const auto what : {Worksheet::kPasteAll, Worksheet::kPasteFormulas}) {
        ws.PasteSpecial(2, 2, clip, what);
        EXPECT_EQ(ws.Entry(2, 2), "=LEN(A5)") << what;
    }
    // Pasted off the sheet's top the reference has no cell to name.
    Worksheet::Clip low = ws.CopyCells({3, 3, 3, 3});
    ws.PasteCells(1, 3, low);
    EXPECT_EQ(ws.Entry(1, 3), "=LEN(B4)");
    ws.PasteCells(1, 1, ws.CopyCells({1, 2, 1, 2}));
    EXPECT_EQ(ws.Entry(1, 1), "=LEN(#REF!)");
    EXPECT_EQ(ws.Text(1, 1), "#REF!");

    // Copied with its data into another workbook, the formula names the pasted data.
    Worksheet src;
    src.SetEntry(4, 1, "doubles");
    src.SetEntry(1, 2, "=LEN(A4)");
    Worksheet other;
    other.PasteCells(2, 3, src.CopyCells({1, 1, 4, 2}));
    EXPECT_EQ(other.Entry(2, 4), "=LEN(C5)");
    EXPECT_DOUBLE_EQ(other.ValueAt(2, 4).number, 7);
}

// Cut and paste moves the cells: their formulas keep naming what they named, and formulas that
// named a moved cell, or a range wholly within the moved cells, name its new place.
TEST(Worksheet, CutAndPasteMovesCellsAndTheReferencesToThem)
{
    Worksheet ws;
    ws.PasteText(1, 1, "1\t=A1*10\n2\t=A2*10");
    ws.SetEntry(1, 4, "=A1+B2");
    ws.SetEntry(2, 4, "=SUM(A1:B2)");
    ws.SetEntry(3, 4, "=SUM(A1:A3)"); // reaches out of the moved block
    ws.SetEntry(4, 4, "=SUM(A:A)+\"A1\"");
    ws.SetEntry(5, 1, "5");
    Worksheet::Clip clip = ws.CopyCells({1, 1, 2, 2});
    clip.cut = true;
    const Range done = ws.PasteCells(10, 5, clip);
    EXPECT_EQ(done, (Range{10, 5, 11, 6}));
    const struct {
        const char* cell;
        const char* entry;
    } after[] = {
        {"A1", ""}, {"B2", ""}, {"E10", "1"}, {"F10", "=E10*10"}, {"F11", "=E11*10"},
        {"D1", "=E10+F11"}, {"D2", "=SUM(E10:F11)"}, {"D3", "=SUM(A1:A3)"}, {"D4", "=SUM(A:A)+\"A1\""},
    };
    for (const auto& a : after) {
        const auto at = ParseRef(a.cell);
        EXPECT_EQ(ws.Entry(at->first, at->second), a.entry) << a.cell;
    }
    EXPECT_DOUBLE_EQ(ws.ValueAt(1, 4).number, 21);
    EXPECT_DOUBLE_EQ(ws.ValueAt(2, 4).number, 33);

    // Between two sheets of a workbook: the moved formula names its old sheet for what stayed.
    Workbook book;
    Worksheet a, b;
    a.Name = "Sheet1";
    b.Name = "Totals";
    book.Insert(a);
    book.Insert(b);
    a.PasteText(1, 1, "3\t=A1+A2\n4");
    a.SetEntry(1, 3, "=B1*2");
    Worksheet::Clip c2 = a.CopyCells({1, 2, 1, 2});
    c2.cut = true;
    b.PasteCells(2, 2, c2);
    EXPECT_EQ(b.Entry(2, 2), "=Sheet1!A1+Sheet1!A2");
    EXPECT_EQ(a.Entry(1, 3), "=Totals!B2*2");
    EXPECT_DOUBLE_EQ(a.ValueAt(1, 3).number, 14);

    // Cut in a sheet of no workbook of this one (or one since closed): pasted as a copy.
    Worksheet elsewhere;
    elsewhere.SetEntry(1, 1, "=B1+1");
    Worksheet::Clip c3 = elsewhere.CopyCells({1, 1, 1, 1});
    c3.cut = true;
    b.PasteCells(5, 5, c3);
    EXPECT_EQ(b.Entry(5, 5), "=F5+1");
    EXPECT_EQ(elsewhere.Entry(1, 1), "=B1+1");
    Worksheet copy = b; // a copy is another sheet
    EXPECT_NE(copy.Serial(), b.Serial());
}

// Formulas naming other sheets of the workbook, whole columns and whole rows.
TEST(Worksheet, ReferencesToOtherSheetsWholeColumnsAndRows)
{
    Workbook book;
    Worksheet s1, s2, s3, results;
    s1.Name = "Sheet1";
    s2.Name = "Sheet2";
    s3.Name = "Sheet3";
    results.Name = "Session results";
    for (Worksheet* s : {&s1, &s2, &s3, &results})
        book.Insert(*s);
    s3.SetEntry(1, 1, "21");
    s2.PasteText(1, 1, "1\n2\n3\ntext\n4");
    s2.SetEntry(16000, 1, "100");
    results.PasteText(1, 2, "Won\n10\n-5\n20\n\n15");
    s1.PasteText(1, 1, "1\t2\t3\n4\t5\t6\n7\t8\t9");
    s1.SetEntry(5, 2, "x");
    const struct {
        const char* formula;
        double value;
    } cases[] = {
        {"Sheet3!A1*2", 42},
        {"sheet3!$A$1+1", 22},
        {"SUM('Session results'!B2:B9)", 40},
        {"COUNT('Session results'!B:B)", 4},
        {"SUM(Sheet2!A:A)", 110},
        {"AVERAGE(Sheet2!A1:A5)", 2.5},
        {"SUM(B:B)", 15},
        {"SUM($A:$C)", 45},
        {"SUM(3:3)", 24},
        {"SUM(2:3)", 39},
        {"COUNTA(B:B)", 4},
        {"MAX(A:A)-MIN(1:1)", 6},
        {"COUNTIF(A:C,\">4\")", 5},
        {"SUMIF(A:A,\">1\",C:C)", 15},
        {"Sheet1!B2+B2", 10},
        {"IFERROR(Nowhere!A1,-1)", -1},
    };
    for (const auto& c : cases) {
        s1.SetEntry(20, 5, std::string("=") + c.formula);
        const Value v = s1.ValueAt(20, 5);
        EXPECT_EQ(v.kind, Value::Number) << c.formula << " gives " << s1.Text(20, 5);
        EXPECT_DOUBLE_EQ(v.number, c.value) << c.formula;
    }
    s1.SetEntry(21, 5, "=Nowhere!A1");
    EXPECT_EQ(s1.Text(21, 5), "#REF!");

    // A change on the other sheet is seen at once.
    s1.SetEntry(1, 5, "=Sheet3!A1*2");
    s1.SetEntry(2, 5, "=SUM(Sheet2!A:A)");
    EXPECT_DOUBLE_EQ(s1.ValueAt(1, 5).number, 42);
    s3.SetEntry(1, 1, "5");
    s2.SetEntry(9000, 1, "1000");
    EXPECT_DOUBLE_EQ(s1.ValueAt(1, 5).number, 10);
    EXPECT_DOUBLE_EQ(s1.ValueAt(2, 5).number, 1110);

    // Renaming a sheet rewrites the formulas that name it, quoted when the name needs it;
    // deleting it leaves #REF!.
    s1.SetEntry(3, 5, "=SUM('Session results'!B2:B9)+\"Sheet3!A1\"");
    book.Rename(s3, "Bank roll");
    EXPECT_EQ(s1.Entry(1, 5), "='Bank roll'!A1*2");
    EXPECT_DOUBLE_EQ(s1.ValueAt(1, 5).number, 10);
    book.Rename(results, "Results");
    EXPECT_EQ(s1.Entry(3, 5), "=SUM(Results!B2:B9)+\"Sheet3!A1\"");
    book.Rename(s2, "A1");
    EXPECT_EQ(s1.Entry(2, 5), "=SUM('A1'!A:A)");
    EXPECT_DOUBLE_EQ(s1.ValueAt(2, 5).number, 1110);
    book.Remove(s3);
    EXPECT_EQ(s1.Entry(1, 5), "=#REF!*2");
    EXPECT_EQ(s1.Text(1, 5), "#REF!");

    // A sheet on its own reaches only itself by name.
    Worksheet alone;
    alone.SetEntry(1, 1, "4");
    alone.SetEntry(1, 2, "=Sheet1!A1+1");
    alone.SetEntry(1, 3, "=Sheet9!A1+1");
    EXPECT_DOUBLE_EQ(alone.ValueAt(1, 2).number, 5);
    EXPECT_EQ(alone.Text(1, 3), "#REF!");
}

// Rows and columns inserted and deleted move whole-column and whole-row ranges too, and leave
// references to other sheets alone.
TEST(Worksheet, InsertedLinesMoveWholeColumnsAndRows)
{
    EXPECT_EQ(ShiftFormula("SUM(B:B)+SUM(3:4)+Other!B2", false, 1, 1), "SUM(C:C)+SUM(3:4)+Other!B2");
    EXPECT_EQ(ShiftFormula("SUM(B:B)+SUM(3:4)+Other!B2", true, 2, 2), "SUM(B:B)+SUM(5:6)+Other!B2");
    EXPECT_EQ(ShiftFormula("SUM(B:C)", false, 2, -1), "SUM(B:B)");
    EXPECT_EQ(ShiftFormula("SUM(3:3)", true, 3, -1), "SUM(#REF!)");
    // A sheet's rows inserted move the references that name it from any sheet of the workbook.
    Workbook book;
    Worksheet data, totals;
    totals.Name = "Totals";
    book.Insert(data);
    book.Insert(totals);
    data.PasteText(1, 1, "1\n2\n3");
    data.SetEntry(1, 2, "=SUM(Sheet1!A1:A3)+A3");
    totals.SetEntry(1, 1, "=SUM(Sheet1!A1:A3)+Sheet1!A3+A3");
    data.InsertRows(2, 2);
    EXPECT_EQ(data.Entry(1, 2), "=SUM(Sheet1!A1:A5)+A5");
    EXPECT_EQ(totals.Entry(1, 1), "=SUM(Sheet1!A1:A5)+Sheet1!A5+A3");
    data.DeleteRows(5, 1);
    EXPECT_EQ(totals.Entry(1, 1), "=SUM(Sheet1!A1:A4)+#REF!+A3");
}

// A formula that gives an empty cell's value shows 0; a circular reference shows 0 in every cell
// of its loop, whichever cell is computed first, and the cells of the loop are known.
TEST(Worksheet, EmptyReferencesShowZeroAndLoopsShowZero)
{
    Worksheet ws;
    ws.SetEntry(1, 1, "=E1");
    ws.SetEntry(2, 1, "=IF(TRUE,E1)");
    ws.SetEntry(3, 1, "=ISBLANK(E1)");
    for (int r = 1; r <= 2; ++r) {
        EXPECT_EQ(ws.ValueAt(r, 1).kind, Value::Number);
        EXPECT_EQ(ws.Text(r, 1), "0");
    }
    EXPECT_EQ(ws.Text(3, 1), "TRUE");

    struct Case {
        const char* what;
        std::vector<std::pair<const char*, const char*>> entries;
        std::vector<std::pair<const char*, double>> values;
        std::vector<const char*> loop;
    };
    const Case cases[] = {
        {"two cells", {{"A8", "=A9"}, {"A9", "=A8"}}, {{"A8", 0}, {"A9", 0}}, {"A8", "A9"}},
        {"itself", {{"E1", "=E1+1"}, {"F1", "=E1+1"}}, {{"E1", 0}, {"F1", 1}}, {"E1"}},
        {"through IFERROR", {{"G1", "=IFERROR(G2,5)"}, {"G2", "=G1"}}, {{"G1", 0}, {"G2", 0}}, {"G1", "G2"}},
        {"through a range", {{"B1", "=SUM(B2:B4)"}, {"B2", "2"}, {"B3", "=B1*2"}, {"C1", "=B3+1"}},
         {{"B1", 0}, {"B3", 0}, {"C1", 1}}, {"B1", "B3"}},
        {"two loops through one cell", {{"A1", "=B1+C1"}, {"B1", "=A1+1"}, {"C1", "=A1+2"}, {"D1", "=B1+C1+1"}},
         {{"A1", 0}, {"B1", 0}, {"C1", 0}, {"D1", 1}}, {"A1", "B1", "C1"}},
        {"no loop", {{"A1", "=B1+C1"}, {"B1", "=C1*2"}, {"C1", "3"}}, {{"A1", 9}}, {}},
    };
    for (const Case& c : cases) {
        // Every order of asking gives the same values.
        for (size_t first = 0; first < c.values.size(); ++first) {
            SCOPED_TRACE(std::string(c.what) + ", first " + c.values[first].first);
            Worksheet s;
            for (const auto& [ref, entry] : c.entries) {
                const auto at = ParseRef(ref);
                s.SetEntry(at->first, at->second, entry);
            }
            for (size_t k = 0; k < c.values.size(); ++k) {
                const auto& [ref, value] = c.values[(first + k) % c.values.size()];
                const auto at = ParseRef(ref);
                const Value v = s.ValueAt(at->first, at->second);
                EXPECT_EQ(v.kind, Value::Number) << ref << " " << s.Text(at->first, at->second);
                EXPECT_DOUBLE_EQ(v.number, value) << ref;
            }
            std::vector<std::pair<int, int>> loop;
            for (const char* ref : c.loop)
                loop.push_back(*ParseRef(ref));
            std::sort(loop.begin(), loop.end());
            EXPECT_EQ(s.CircularCells(), loop);
        }
    }
    // Breaking the loop brings the values back.
    Worksheet s;
    s.SetEntry(8, 1, "=A9");
    s.SetEntry(9, 1, "=A8+1");
    EXPECT_TRUE(s.InLoop(9, 1) || s.ValueAt(9, 1).number == 0);
    EXPECT_EQ(s.CircularCells().size(), 2u);
    s.SetEntry(9, 1, "7");
    EXPECT_DOUBLE_EQ(s.ValueAt(8, 1).number, 7);
    EXPECT_TRUE(s.CircularCells().empty());
    EXPECT_NE(CircularNotice(s, 8, 1).find("Sheet1!A8"), std::string::npos);
}

// A function over the whole sheet, a name for it or whole columns costs what the cells that hold
// something cost: these cases would each visit 4,194,304 cells otherwise. Empty cells are counted
// without being visited; a range holding an error gives it at once.
TEST(Worksheet, FunctionsOverTheWholeSheetVisitOnlyTheCellsHeld)
{
    Workbook book;
    Worksheet ws, other, calc;
    other.Name = "Other";
    calc.Name = "Calc";
    for (Worksheet* s : {&ws, &other, &calc})
        book.Insert(*s);
    ws.PasteText(1, 1, "5\t-2\tx\n\t7\t\n3\t\tTRUE");
    ws.SetEntry(16384, 256, "10");
    other.SetEntry(9000, 200, "4");
    constexpr double kAll = 16384.0 * 256.0;
    const struct {
        const char* formula;
        double value;
    } cases[] = {
        {"COUNTIF(Sheet1!A1:IV16384,\">0\")", 4},
        {"COUNTIF(Sheet1!A1:IV16384,\"\")", kAll - 7},
        {"COUNTIF(Sheet1!A1:IV16384,\"<>x\")", kAll - 1},
        {"COUNTBLANK(Sheet1!A1:IV16384)", kAll - 7},
        {"COUNTBLANK(Other!A:IV)", kAll - 1},
        {"COUNTA(Sheet1!A1:IV16384)", 7},
        {"COUNT(Sheet1!A:IV)", 5},
        {"SUM(Sheet1!A1:IV16384)", 23},
        {"AVERAGEIF(Sheet1!A1:IV16384,\">0\")", 25.0 / 4},
        {"SUMIF(Sheet1!A1:IV16384,\"<5\",Sheet1!A1:IV16384)", 1},
        {"SUMIF(Sheet1!A1:A3,\"\",Sheet1!B1:B3)", 7},
        {"SUMIF(Sheet1!A:A,\"\",Sheet1!B:B)", 7},
        {"AVERAGE(Sheet1!1:16384)+MAX(Sheet1!A1:IV16384)-MIN(Sheet1!A:IV)", 23.0 / 5 + 12},
        {"SUM(Other!1:16384)", 4},
        {"OR(Sheet1!A1:IV16384)", 1},
        {"COUNTIFS(Sheet1!A1:IV16384,\">0\",Sheet1!A1:IV16384,\"<7\")", 2},
        {"COUNTIFS(Sheet1!A:IV,\"\",Other!A:IV,\"\")", kAll - 8},
        {"SUMIFS(Sheet1!B:B,Sheet1!A:A,\"\")", 7},
        {"AVERAGEIFS(Sheet1!A1:IV16384,Sheet1!A1:IV16384,\"<>x\")", 23.0 / 5},
    };
    for (int round = 0; round < 3; ++round)
        for (const auto& c : cases) {
            calc.SetEntry(1, 1, std::string("=") + c.formula);
            const Value v = calc.ValueAt(1, 1);
            EXPECT_NE(v.kind, Value::Error) << c.formula << " gives " << calc.Text(1, 1);
            EXPECT_DOUBLE_EQ(v.number, c.value) << c.formula;
        }
    // An error the function gives is given at once.
    ws.SetEntry(2, 1, "=1/0");
    for (const char* f : {"SUM(Sheet1!A1:IV16384)", "AVERAGE(Sheet1!A:IV)", "SUMIF(Sheet1!A1:IV16384,\"#DIV/0!\",Sheet1!A1:IV16384)"}) {
        calc.SetEntry(1, 2, std::string("=") + f);
        EXPECT_EQ(calc.Text(1, 2), "#DIV/0!") << f;
    }
    EXPECT_EQ(ws.CellsIn({1, 1, kMaxRows, kMaxCols}), 8);
    // A name for (almost) the whole sheet.
    ws.SetEntry(2, 1, "");
    ASSERT_TRUE(ws.DefineName("Most", {1, 1, kMaxRows - 1, kMaxCols}));
    ws.SetEntry(16384, 1, "=COUNTIF(Most,\">0\")*100+SUM(Most)");
    EXPECT_DOUBLE_EQ(ws.ValueAt(16384, 1).number, 313);
}


// A workbook whose formulas name other sheets and whole columns saves them as other programs
// write them, and reads back computing the same values.
TEST(Worksheet, ReferencesToOtherSheetsSaveAndReadBack)
{
    ScratchFolder dir{std::filesystem::temp_directory_path(), "sheetrefs", ""};
    const std::filesystem::path path = dir.path() / "book.xlsx";
    {
        Workbook book;
        Worksheet a, b, c;
        b.Name = "Sheet2";
        c.Name = "Session results";
        for (Worksheet* s : {&a, &b, &c})
            book.Insert(*s);
        b.PasteText(1, 1, "1\n2\n3");
        c.PasteText(2, 2, "10\n20");
        a.SetEntry(1, 1, "=SUM(Sheet2!A:A)");
        a.SetEntry(2, 1, "=SUM('Session results'!B2:B9)*2");
        a.SetEntry(3, 1, "=Sheet2!A3+SUM(2:2)");
        ASSERT_TRUE(SaveXlsxBook({&a, &b, &c}, path));
    }
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(ReadPackagePart(path, "xl/worksheets/sheet1.xml", bytes));
    const std::string part(bytes.begin(), bytes.end());
    EXPECT_NE(part.find("<f>SUM(Sheet2!A:A)</f><v>6</v>"), std::string::npos) << part;
    EXPECT_NE(part.find("Session results"), std::string::npos);
    std::vector<Worksheet> back;
    ASSERT_TRUE(LoadXlsxBook(back, path));
    ASSERT_EQ(back.size(), 3u);
    Workbook book;
    for (Worksheet& s : back)
        book.Insert(s);
    EXPECT_EQ(back[0].Entry(2, 1), "=SUM('Session results'!B2:B9)*2");
    EXPECT_DOUBLE_EQ(back[0].ValueAt(1, 1).number, 6);
    EXPECT_DOUBLE_EQ(back[0].ValueAt(2, 1).number, 60);
    EXPECT_DOUBLE_EQ(back[0].ValueAt(3, 1).number, 63);
    back[1].SetEntry(10, 1, "4");
    EXPECT_DOUBLE_EQ(back[0].ValueAt(1, 1).number, 10);
}
// Two quotes inside a quoted text stand for one quote: the formula reads them so, and a
// reference-like text between them is left alone wherever references are rewritten.
TEST(Worksheet, DoubledQuotesInsideTextsStandForOneQuote)
{
    const struct {
        const char* formula;
        const char* shown;
    } reads[] = {
        {"=A1&\" \"\"x\"\"\"", "ab \"x\""},
        {"=\"\"\"\"", "\""},
        {"=\"\"", ""},
        {"=LEN(\"a\"\"b\")", "3"},
        {"=\"say \"\"A1\"\"\"&A1", "say \"A1\"ab"},
        {"=\"a\"\"\"&\"b\"", "a\"b"},
        {"=\"\"\"A1\"&A1&\"B1\"\"\"", "\"A1abB1\""},
        {"=\"open \"\"", "#NAME?"},
        {"=\"a\"\"", "#NAME?"},
    };
    Worksheet ws;
    ws.SetEntry(1, 1, "ab");
    for (const auto& c : reads) {
        ws.SetEntry(3, 2, c.formula);
        EXPECT_EQ(ws.Text(3, 2), c.shown) << c.formula;
    }

    // Copy, inserted lines and a renamed sheet rewrite only the references outside the texts.
    EXPECT_EQ(CopyFormula("\"A1\"\"B2\"&A1&\"\"\"C3\"", 1, 1), "\"A1\"\"B2\"&B2&\"\"\"C3\"");
    EXPECT_EQ(CopyFormula("\"\"\"\"&A1&\"\"\"\"", 2, 0), "\"\"\"\"&A3&\"\"\"\"");
    EXPECT_EQ(ShiftFormula("\"x\"\"A2\"&A2", true, 1, 1), "\"x\"\"A2\"&A3");
    Workbook book;
    Worksheet data, other;
    other.Name = "Other";
    book.Insert(data);
    book.Insert(other);
    other.SetEntry(1, 1, "5");
    data.SetEntry(1, 1, "=\"Other!A1 \"\"\"&Other!A1&\"\"\" Other!A1\"");
    EXPECT_EQ(data.Text(1, 1), "Other!A1 \"5\" Other!A1");
    book.Rename(other, "Bank roll");
    EXPECT_EQ(data.Entry(1, 1), "=\"Other!A1 \"\"\"&'Bank roll'!A1&\"\"\" Other!A1\"");
    data.InsertRows(1, 1);
    EXPECT_EQ(data.Entry(2, 1), "=\"Other!A1 \"\"\"&'Bank roll'!A1&\"\"\" Other!A1\"");
    data.SetEntry(3, 1, "=\"\"\"A3\"\"\"&A2");
    data.InsertRows(1, 1);
    EXPECT_EQ(data.Entry(4, 1), "=\"\"\"A3\"\"\"&A3");
    data.PasteCells(6, 2, data.CopyCells({4, 1, 4, 1}));
    EXPECT_EQ(data.Entry(6, 2), "=\"\"\"A3\"\"\"&B5");

    // Saved and opened again, the entry and its value are the same.
    ScratchFolder dir{std::filesystem::temp_directory_path(), "sheetquotes", ""};
    const std::filesystem::path path = dir.path() / "quotes.xlsx";
    ws.SetEntry(3, 2, reads[0].formula);
    ASSERT_TRUE(SaveXlsx(ws, path));
    Worksheet back;
    ASSERT_TRUE(LoadXlsx(back, path));
    EXPECT_EQ(back.Entry(3, 2), reads[0].formula);
    EXPECT_EQ(back.Text(3, 2), "ab \"x\"");
}
// The entry bar shows a date or time as it is typed, so that typing it again keeps the value
// and the format; what cannot be typed back exactly shows as its number. Copies and sorts keep
// every number to its last digit, and texts as texts.
TEST(Worksheet, DateEntriesTypeBackToTheSameValueAndFormat)
{
    const struct {
        const char* what;
        double serial;
        const char* format;
        bool asDate; // the entry is a date or time, not the number
    } cases[] = {
        {"a day", 45366, "yyyy-mm-dd", true},
        {"a day and time", 45366 + 49500 / 86400.0, "d mmm yyyy h:mm", true},
        {"a time of day", 49500 / 86400.0, "h:mm", true},
        {"a time with seconds", 32730 / 86400.0, "h:mm:ss AM/PM", true},
        {"midnight", 0, "h:mm", true},
        {"the first day", 1, "yyyy-mm-dd", true},
        {"the last day", 2958465, "dddd", true},
        {"a time with decimals of a second", 45366 + 49500.25 / 86400.0, "h:mm:ss", true},
        {"a time of day with decimals of a second", 49500.125 / 86400.0, "h:mm:ss.000", true},
        {"a time finer than a thousandth of a second", 45366 + 49500.0004 / 86400.0, "h:mm:ss", false},
        {"a span below zero", -1.5 / 24, "[h]:mm;-[h]:mm", true},
        {"a span with decimals of a second", (36 * 3600 + 0.5) / 86400.0, "[h]:mm:ss.0", true},
        {"a negative number", -3, "yyyy-mm-dd", false},
        {"past the last day", 2958466.5, "yyyy-mm-dd", false},
        {"a number in a general cell", 45366, "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Worksheet ws;
        ws.SetNumber(1, 1, c.serial);
        ws.ChangeFormat({1, 1, 1, 1}, [&](CellFormat& f) { f.numberFormat = c.format; });
        const std::string entry = ws.Entry(1, 1);
        EXPECT_EQ(entry == GeneralText(c.serial), !c.asDate) << entry;
        ws.SetEntry(1, 1, entry);
        EXPECT_NEAR(ws.ValueAt(1, 1).number, c.serial, 1e-9) << entry;
        EXPECT_EQ(ws.Format(1, 1).numberFormat, c.format);
        // Typed into a cell of no format, it is the same value again.
        ws.SetEntry(2, 1, entry);
        EXPECT_NEAR(ws.ValueAt(2, 1).number, c.serial, 1e-9) << entry;
    }
    Worksheet ws;
    ws.SetEntry(1, 1, "2024-03-15 13:45");
    EXPECT_NE(ws.Entry(1, 1).find("13:45:00"), std::string::npos) << ws.Entry(1, 1);
    EXPECT_NE(ws.Entry(1, 1).find("2024"), std::string::npos) << ws.Entry(1, 1);
    ws.SetEntry(2, 1, "13:45");
    EXPECT_EQ(ws.Entry(2, 1), "13:45:00");

    // Copied, pasted and sorted, numbers keep every digit whatever their format shows.
    const double exact[] = {45366 + 49500.25 / 86400.0, 45366 + 49500 / 86400.0, 0.30000000000000004, -0.0, 1e-300};
    Worksheet src;
    for (int i = 0; i < 5; ++i) {
        src.SetNumber(i + 1, 1, exact[i]);
        src.ChangeFormat({i + 1, 1, i + 1, 1}, [&](CellFormat& f) { f.numberFormat = i < 2 ? "yyyy-mm-dd h:mm" : ""; });
    }
    src.PasteCells(1, 2, src.CopyCells({1, 1, 5, 1}));
    src.SortLines({1, 1, 5, 1}, true, {{1, false}});
    auto same = [](const Value& v, double x) { return v.kind == Value::Number && std::memcmp(&v.number, &x, sizeof x) == 0; };
    const int sorted[] = {3, 4, 2, 1, 0};
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(same(src.ValueAt(i + 1, 2), exact[i])) << "pasted " << i;
        EXPECT_EQ(src.Format(i + 1, 2).numberFormat, i < 2 ? "yyyy-mm-dd h:mm" : "") << i;
        EXPECT_TRUE(same(src.ValueAt(i + 1, 1), exact[sorted[i]])) << "sorted " << i;
    }
    EXPECT_EQ(src.ValueAt(6, 1).kind, Value::Empty);

    // Texts that would read as something else when typed stay the texts they are.
    const char* texts[] = {"7", "2024-03-15", "TRUE", "=A1+1", "5%"};
    Worksheet t;
    for (int i = 0; i < 5; ++i)
        t.SetText(i + 1, 1, texts[i]);
    t.PasteCells(1, 2, t.CopyCells({1, 1, 5, 1}));
    t.PasteSpecial(1, 3, t.CopyCells({1, 1, 5, 1}), Worksheet::kPasteFormulas);
    t.SortLines({1, 1, 5, 1}, true, {{1, true}});
    for (int col = 2; col <= 3; ++col)
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(t.ValueAt(i + 1, col).kind, Value::Text) << texts[i];
            EXPECT_EQ(t.Text(i + 1, col), texts[i]);
        }
    t.Sort({1, 2, 5, 2}, 1);
    for (int i = 1; i <= 5; ++i)
        EXPECT_EQ(t.ValueAt(i, 2).kind, Value::Text) << t.Text(i, 2);
}

// A typed percentage or amount of money takes a format with the decimals typed.
TEST(Worksheet, TypedPercentagesAndAmountsKeepTheirDecimals)
{
    const struct {
        const char* typed;
        double value;
        const char* format;
        const char* shown;
    } cases[] = {
        {"0.5%", 0.005, "0.00%", "0.50%"},  {"5%", 0.05, "0%", "5%"},          {"12.25%", 0.1225, "0.00%", "12.25%"},
        {"-1.357%", -0.01357, "0.00%", "-1.36%"}, {"$1.50", 1.5, "$#,##0.00", "$1.50"}, {"$3", 3, "$#,##0", "$3"},
        {"-$1,234.5", -1234.5, "$#,##0.00", "-$1,234.50"}, {"$1,000", 1000, "$#,##0", "$1,000"},
        {"0.5", 0.5, "", "0.5"},
    };
    for (const auto& c : cases) {
        Worksheet ws;
        ws.SetEntry(1, 1, c.typed);
        EXPECT_DOUBLE_EQ(ws.ValueAt(1, 1).number, c.value) << c.typed;
        EXPECT_EQ(ws.Format(1, 1).numberFormat, c.format) << c.typed;
        EXPECT_EQ(ws.Text(1, 1), c.shown) << c.typed;
    }
    // A cell with a format keeps it.
    Worksheet ws;
    ws.ChangeFormat({1, 1, 1, 1}, [](CellFormat& f) { f.numberFormat = "0.000%"; });
    ws.SetEntry(1, 1, "5%");
    EXPECT_EQ(ws.Text(1, 1), "5.000%");
}

// Pasted text longer than a cell holds is cut to the limit, as typing is, and said; replacing
// does not pass it either; the workbook then saves.
TEST(Worksheet, PastedTextsAreHeldToTheCellLimit)
{
    const std::string card = "\xF0\x9F\x82\xA1"; // two UTF-16 units
    const std::string longText = std::string(40000, 'x');
    const std::string edge = std::string(kMaxCellText - 1, 'y') + card + "z";
    Worksheet ws;
    Worksheet::TextCut cut;
    ws.PasteText(2, 2, "short\t" + longText + "\n" + edge + "\t=\"" + std::string(kMaxCellText, 'q') + "\"", &cut);
    EXPECT_EQ(ws.Entry(2, 2), "short");
    EXPECT_EQ(ws.Entry(2, 3), std::string(kMaxCellText, 'x'));
    EXPECT_EQ(ws.Entry(3, 2), std::string(kMaxCellText - 1, 'y')); // the card would pass the limit
    EXPECT_EQ(ws.Entry(3, 3).size(), kMaxCellText);
    EXPECT_EQ(cut.cells, 3);
    EXPECT_EQ(cut.row, 2);
    EXPECT_EQ(cut.col, 3);
    EXPECT_EQ(cut.Notice(), "A cell holds at most 32,767 characters: the texts pasted into 3 cells, the first C2, were cut to that length.");
    Worksheet::TextCut none;
    ws.PasteText(5, 1, std::string(kMaxCellText - 2, 'w') + card, &none);
    EXPECT_EQ(none.cells, 0);
    EXPECT_EQ(none.Notice(), "");
    // Replacing cannot grow a text past the limit either: the cell stays as it was.
    int tooLong = 0;
    ws.SetEntry(7, 1, "ab");
    EXPECT_EQ(ws.ReplaceAll("w", "ww", &tooLong), 0);
    EXPECT_EQ(tooLong, 1);
    EXPECT_EQ(ws.ReplaceAll("b", "bb", &tooLong), 1);
    EXPECT_EQ(ws.Entry(7, 1), "abb");
    EXPECT_EQ(ws.Entry(5, 1).size(), kMaxCellText + 2); // the card counts twice
    ScratchFolder dir{std::filesystem::temp_directory_path(), "sheetcut", ""};
    const Status saved = SaveXlsx(ws, dir.path() / "cut.xlsx");
    EXPECT_TRUE(saved) << saved.message();
}

// Sorting leaves every reference to the sorted cells from outside them at its address, whether it
// names its sheet or not and from whichever sheet, as other spreadsheets leave them.
TEST(Worksheet, SortLeavesReferencesToTheSortedCellsAtTheirAddresses)
{
    Workbook book;
    Worksheet data, other;
    data.Name = "Sheet1";
    other.Name = "Other";
    book.Insert(data);
    book.Insert(other);
    data.PasteText(1, 1, "3\n1\n2");
    data.SetEntry(1, 3, "=A1*10+Sheet1!A1+'Sheet1'!$A$1+SUM(Sheet1!A1:A3)+Other!A1");
    other.SetEntry(1, 1, "=Sheet1!A1+SUM(Sheet1!A:A)");
    data.SortLines({1, 1, 3, 1}, true, {{1, false}});
    EXPECT_EQ(data.Entry(1, 3), "=A1*10+Sheet1!A1+'Sheet1'!$A$1+SUM(Sheet1!A1:A3)+Other!A1");
    EXPECT_EQ(other.Entry(1, 1), "=Sheet1!A1+SUM(Sheet1!A:A)");
    EXPECT_DOUBLE_EQ(other.ValueAt(1, 1).number, 7); // the 1 sorted into A1
    EXPECT_EQ(data.Text(1, 3), "25"); // 10 + 1 + 1 + 6 + 7
}

// The entries of `r`, row by row: what a paste that changes nothing leaves as it was.
std::vector<std::string> EntriesOf(const Worksheet& ws, const Range& r)
{
    std::vector<std::string> out;
    for (int row = r.r1; row <= r.r2; ++row)
        for (int col = r.c1; col <= r.c2; ++col)
            out.push_back(ws.Entry(row, col));
    return out;
}

// Cut A5:A6, change the sheet, paste at C1: any change of the cut cells' sheet ends the cut, so
// that the paste moves nothing (never the cells that now stand where the cut ones stood). A
// change of another sheet leaves the cut as it was.
TEST(Worksheet, AnEditBetweenCutAndPasteEndsTheCut)
{
    struct Case {
        const char* what;
        void (*edit)(Worksheet& ws, Worksheet& other);
        bool moves;
    };
    const Case cases[] = {
        {"nothing", [](Worksheet&, Worksheet&) {}, true},
        {"another sheet typed into", [](Worksheet&, Worksheet& o) { o.SetEntry(5, 1, "x"); }, true},
        {"rows inserted before", [](Worksheet& ws, Worksheet&) { ws.InsertRows(1, 2); }, false},
        {"rows inserted inside", [](Worksheet& ws, Worksheet&) { ws.InsertRows(6, 1); }, false},
        {"rows inserted after", [](Worksheet& ws, Worksheet&) { ws.InsertRows(9, 1); }, false},
        {"a row deleted before", [](Worksheet& ws, Worksheet&) { ws.DeleteRows(1, 1); }, false},
        {"a column inserted before", [](Worksheet& ws, Worksheet&) { ws.InsertCols(1, 1); }, false},
        {"cells inserted above", [](Worksheet& ws, Worksheet&) { ws.InsertCells({1, 1, 1, 1}, true); }, false},
        {"cells deleted above", [](Worksheet& ws, Worksheet&) { ws.DeleteCells({2, 1, 2, 1}, true); }, false},
        {"typed into the cut cells", [](Worksheet& ws, Worksheet&) { ws.SetEntry(5, 1, "typed"); }, false},
        {"typed elsewhere", [](Worksheet& ws, Worksheet&) { ws.SetEntry(9, 4, "typed"); }, false},
        {"sorted", [](Worksheet& ws, Worksheet&) { ws.Sort({1, 1, 8, 1}, -1); }, false},
        {"sorted by keys", [](Worksheet& ws, Worksheet&) { ws.SortLines({1, 1, 8, 1}, true, {{1, true}}); }, false},
        {"cleared", [](Worksheet& ws, Worksheet&) { ws.Clear({5, 1, 5, 1}, 1); }, false},
        {"content replaced", [](Worksheet& ws, Worksheet&) { ws = Worksheet(); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Workbook book;
        Worksheet ws, other;
        other.Name = "Other";
        book.Insert(ws);
        book.Insert(other);
        ws.PasteText(1, 1, "r1\nr2\nr3\nr4\nr5\nr6\nr7\nr8");
        Worksheet::Clip clip = ws.CopyCells({5, 1, 6, 1});
        clip.cut = true;
        c.edit(ws, other);
        const Range area{1, 1, 12, 6};
        const std::vector<std::string> before = EntriesOf(ws, area);
        const Status can = ws.CanPaste(1, 3, clip);
        EXPECT_EQ(can.ok(), c.moves) << can.message();
        ws.PasteCells(1, 3, clip);
        if (c.moves) {
            EXPECT_EQ(ws.Entry(1, 3), "r5");
            EXPECT_EQ(ws.Entry(2, 3), "r6");
            EXPECT_EQ(ws.Entry(5, 1), "");
            EXPECT_EQ(ws.Entry(4, 1), "r4");
            EXPECT_EQ(ws.Entry(7, 1), "r7");
        } else {
            EXPECT_NE(can.message().find("cut them again"), std::string::npos) << can.message();
            EXPECT_EQ(EntriesOf(ws, area), before);
        }
    }
}

// Cut and pasted onto cells that formulas name: a reference to a replaced cell (or to a range
// wholly within the replaced cells) has nothing left to name and becomes #REF!; references to the
// moved cells follow them; the moved formulas keep naming what they named.
TEST(Worksheet, CutCellsPastedOverNamedCells)
{
    const struct {
        const char* what;
        Range cut;
        const char* to;
        std::vector<std::pair<const char*, const char*>> after; // cell, entry ("Other!" for the other sheet)
    } cases[] = {
        {"one cell onto the one beside it", {1, 1, 1, 1}, "B1", {{"B1", "100"}, {"C1", "=B1*#REF!"}, {"A1", ""}}},
        {"ranges of the replaced cells", {1, 1, 2, 1}, "B1",
         {{"D1", "=SUM(#REF!)+SUM(B1:B3)"}, {"D2", "=SUM(B1:B2)"}, {"Other!A1", "=#REF!+Sheet1!B3"}}},
        {"formulas inside the block", {1, 1, 3, 1}, "C1", {{"C2", "=C1*2"}, {"C3", "=E1+#REF!"}, {"C1", "100"}}},
        {"onto part of itself", {1, 1, 3, 1}, "A2", {{"A3", "=A2*2"}, {"A4", "=E1+C2"}, {"E2", "=A3+#REF!+A4"}, {"A1", ""}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Workbook book;
        Worksheet ws, other;
        ws.Name = "Sheet1";
        other.Name = "Other";
        book.Insert(ws);
        book.Insert(other);
        ws.PasteText(1, 1, "100\t5\t=A1*B1\t=SUM(B1:B2)+SUM(B1:B3)\n=A1*2\t6\t\t=SUM(A1:A2)\n=E1+C2");
        ws.SetEntry(2, 5, "=A2+A4+A3");
        other.SetEntry(1, 1, "=Sheet1!B1+Sheet1!B3");
        Worksheet::Clip clip = ws.CopyCells(c.cut);
        clip.cut = true;
        const auto at = ParseRef(c.to);
        ASSERT_TRUE(ws.CanPaste(at->first, at->second, clip));
        ws.PasteCells(at->first, at->second, clip);
        for (const auto& [cell, entry] : c.after) {
            const std::string ref = cell;
            const bool there = ref.starts_with("Other!");
            const auto p = ParseRef(there ? ref.substr(6) : ref);
            EXPECT_EQ((there ? other : ws).Entry(p->first, p->second), entry) << cell;
        }
    }
    // The case as a user meets it: the product no longer squares the moved number.
    Worksheet ws;
    ws.PasteText(1, 1, "100\t5\t=A1*B1");
    Worksheet::Clip clip = ws.CopyCells({1, 1, 1, 1});
    clip.cut = true;
    ws.PasteCells(1, 2, clip);
    EXPECT_EQ(ws.Text(1, 3), "#REF!");
}

// A defined name whose cells a paste replaces is lost, as a direct reference to them is: the
// formulas using it give #REF! (alone, in a union, and a sheet's own name named with its sheet from
// the other sheet), and a save keeps it lost. A name of cells only partly replaced, or of the moved
// cells, keeps naming cells.
TEST(Worksheet, NamesOfCellsAPasteReplacesAreLost)
{
    const struct {
        const char* what;
        int scope; // 0 the workbook's, 1 Sheet1's own, 2 Other's own (of Sheet1's cells)
        Range named, cut;
        const char* to;
        const char* shown; // what =SUM(Rate)*2 shows on the name's sheet
    } cases[] = {
        {"the workbook's, its one cell replaced", 0, {1, 2, 1, 2}, {1, 1, 1, 1}, "B1", "#REF!"},
        {"the sheet's own", 1, {1, 2, 1, 2}, {1, 1, 1, 1}, "B1", "#REF!"},
        {"another sheet's own", 2, {1, 2, 1, 2}, {1, 1, 1, 1}, "B1", "#REF!"},
        {"a range replaced whole by a block", 0, {1, 2, 2, 2}, {1, 1, 2, 1}, "B1", "#REF!"},
        {"a range replaced in part", 0, {1, 2, 2, 2}, {1, 1, 1, 1}, "B1", "212"},
        {"the name of the moved cell", 0, {1, 1, 1, 1}, {1, 1, 1, 1}, "B1", "200"},
    };
    ScratchFolder dir{std::filesystem::temp_directory_path(), "sheetlostname", ""};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Workbook book;
        Worksheet ws, other;
        other.Name = "Other";
        book.Insert(ws);
        book.Insert(other);
        ws.PasteText(1, 1, "100\t5\n\t6");
        ASSERT_TRUE(c.scope == 2 ? other.DefineName("Rate", c.named, false, "Sheet1") : ws.DefineName("Rate", c.named, c.scope == 0));
        Worksheet& user = c.scope == 2 ? other : ws;
        user.SetEntry(5, 1, "=SUM(Rate)*2");
        user.SetEntry(7, 1, "=SUM((Rate,Z9))*2");
        Worksheet& asker = c.scope == 2 ? ws : other; // the sheet that names a sheet's own name with its sheet
        if (c.scope != 0)
            asker.SetEntry(8, 1, c.scope == 1 ? "=SUM(Sheet1!Rate)*2" : "=SUM(Other!Rate)*2");
        ws.SetEntry(6, 1, "=B1*2");
        EXPECT_NE(user.Text(5, 1), "#REF!");
        EXPECT_EQ(user.Text(7, 1), user.Text(5, 1));
        if (c.scope != 0) {
            EXPECT_EQ(asker.Text(8, 1), user.Text(5, 1));
        }
        Worksheet::Clip clip = ws.CopyCells(c.cut);
        clip.cut = true;
        const auto at = ParseRef(c.to);
        ws.PasteCells(at->first, at->second, clip);
        EXPECT_EQ(user.Text(5, 1), c.shown);
        EXPECT_EQ(user.Text(7, 1), c.shown);
        if (c.scope != 0) {
            EXPECT_EQ(asker.Text(8, 1), c.shown);
        }
        EXPECT_EQ(ws.Entry(6, 1), "=#REF!*2"); // as the reference to B1 does
        // Saved and read back, as it was.
        const std::filesystem::path path = dir.path() / "lost.xlsx";
        ASSERT_TRUE(SaveXlsxBook({&ws, &other}, path));
        std::vector<Worksheet> back;
        ASSERT_TRUE(LoadXlsxBook(back, path));
        ASSERT_EQ(back.size(), 2u);
        Workbook again;
        for (Worksheet& s : back)
            again.Insert(s);
        EXPECT_EQ(back[c.scope == 2 ? 1 : 0].Text(5, 1), c.shown);
        EXPECT_EQ(back[c.scope == 2 ? 1 : 0].Text(7, 1), c.shown);
        if (c.scope != 0) {
            EXPECT_EQ(back[c.scope == 2 ? 0 : 1].Text(8, 1), c.shown);
        }
    }
}

// A block that would reach past the sheet's edge is refused whole, cut or copied, by Paste and
// Paste Special alike: nothing is erased, nothing pasted, no formula loses its cell.
TEST(Worksheet, APasteThatDoesNotFitIsRefusedAndChangesNothing)
{
    const struct {
        const char* what;
        Range from;
        int row, col;
        bool cut, special, fits;
    } cases[] = {
        {"cut, at the last-but-one column", {1, 1, 1, 3}, 1, kMaxCols - 1, true, false, false},
        {"copied, at the last column", {1, 1, 1, 3}, 1, kMaxCols, false, false, false},
        {"pasted special at the last-but-one column", {1, 1, 1, 3}, 1, kMaxCols - 1, false, true, false},
        {"cut, two rows at the last row", {1, 1, 2, 1}, kMaxRows, 2, true, false, false},
        {"cut, up to the last column exactly", {1, 1, 1, 3}, 1, kMaxCols - 2, true, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Worksheet ws;
        ws.PasteText(1, 1, "1\t2\t3\n4");
        ws.SetEntry(3, 1, "=SUM(A1:C1)+C1");
        Worksheet::Clip clip = ws.CopyCells(c.from);
        clip.cut = c.cut;
        const Range edge{1, kMaxCols - 2, 2, kMaxCols};
        const std::vector<std::string> before = EntriesOf(ws, {1, 1, 3, 3}), edgeBefore = EntriesOf(ws, edge);
        const Status fits = PasteFits(c.row, c.col, clip.rows, clip.cols);
        EXPECT_EQ(fits.ok(), c.fits);
        EXPECT_EQ(ws.CanPaste(c.row, c.col, clip).ok(), c.fits);
        if (c.special)
            ws.PasteSpecial(c.row, c.col, clip, Worksheet::kPasteAll);
        else
            ws.PasteCells(c.row, c.col, clip);
        if (c.fits) {
            EXPECT_EQ(ws.Entry(1, kMaxCols), "3");
            EXPECT_EQ(ws.Entry(3, 1), "=SUM(IT1:IV1)+IV1");
            continue;
        }
        EXPECT_NE(fits.message().find("cannot be pasted"), std::string::npos) << fits.message();
        EXPECT_EQ(EntriesOf(ws, {1, 1, 3, 3}), before);
        EXPECT_EQ(EntriesOf(ws, edge), edgeBefore);
        EXPECT_DOUBLE_EQ(ws.ValueAt(3, 1).number, 9);
    }
    // Text from elsewhere is measured the same way.
    EXPECT_EQ(TextBlockSize("a\tb\tc\r\nd\r\n"), std::make_pair(2, 3));
    EXPECT_FALSE(PasteFits(1, kMaxCols - 1, 2, 3));
}

// Merged cells within the cut block move with it; merged cells the block lands on wholly go; a
// cut or a paste that would split a merged range is refused.
TEST(Worksheet, MergedCellsMoveWithTheirCutCells)
{
    Worksheet ws;
    ws.SetEntry(1, 1, "Title");
    ASSERT_TRUE(ws.AddMerged({1, 1, 1, 2}));
    ASSERT_TRUE(ws.AddMerged({5, 5, 5, 6}));   // lies wholly where the block lands
    ASSERT_TRUE(ws.AddMerged({10, 1, 11, 1})); // half of it cut below
    ASSERT_TRUE(ws.AddMerged({20, 4, 20, 5})); // half of it under the block below
    Worksheet::Clip clip = ws.CopyCells({1, 1, 2, 3});
    clip.cut = true;
    ASSERT_TRUE(ws.CanPaste(5, 5, clip));
    ws.PasteCells(5, 5, clip);
    EXPECT_EQ(ws.Entry(5, 5), "Title");
    EXPECT_EQ(ws.MergedAt(1, 1), nullptr);
    ASSERT_NE(ws.MergedAt(5, 6), nullptr);
    EXPECT_EQ(*ws.MergedAt(5, 6), (Range{5, 5, 5, 6}));
    EXPECT_EQ(ws.Merged.size(), 3u);

    for (const auto& [from, at] : {std::pair{Range{11, 1, 12, 1}, ParseRef("H1")}, std::pair{Range{30, 1, 30, 2}, ParseRef("C20")}}) {
        Worksheet::Clip part = ws.CopyCells(from);
        part.cut = true;
        const std::vector<Range> merged = ws.Merged;
        const Status s = ws.CanPaste(at->first, at->second, part);
        EXPECT_FALSE(s);
        EXPECT_NE(s.message().find("merged"), std::string::npos) << s.message();
        ws.PasteCells(at->first, at->second, part);
        EXPECT_EQ(ws.Merged, merged);
    }
}

// Cut cells carry the defined names of their cells with them, whichever sheet keeps the name and
// whichever sheet the cells go to; the formulas using the names keep their values.
TEST(Worksheet, DefinedNamesFollowTheirCutCells)
{
    const struct {
        const char* what;
        bool otherSheet; // pasted on the other sheet, else on the cells' own
    } cases[] = {{"within the sheet", false}, {"to another sheet", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Workbook book;
        Worksheet data, other;
        data.Name = "Data";
        other.Name = "My Totals";
        book.Insert(data);
        book.Insert(other);
        data.PasteText(1, 1, "5\n7");
        ASSERT_TRUE(data.DefineName("Rate", {1, 1, 2, 1}, true));        // the workbook's
        ASSERT_TRUE(data.DefineName("Here", {1, 1, 1, 1}));              // Data's own
        ASSERT_TRUE(other.DefineName("There", {2, 1, 2, 1}, false, "Data")); // another sheet's own, of Data's cells
        data.SetEntry(5, 1, "=SUM(Rate)+Here");
        other.SetEntry(5, 1, "=SUM(Rate)*There");
        Worksheet::Clip clip = data.CopyCells({1, 1, 2, 1});
        clip.cut = true;
        Worksheet& to = c.otherSheet ? other : data;
        ASSERT_TRUE(to.CanPaste(3, 3, clip));
        to.PasteCells(3, 3, clip);
        EXPECT_EQ(data.Text(5, 1), "17");
        EXPECT_EQ(other.Text(5, 1), "84");
        const std::optional<Range> rate = other.NameRange("Rate");
        ASSERT_TRUE(rate);
        EXPECT_EQ(rate->sheet, c.otherSheet ? nullptr : &data);
        EXPECT_EQ((Range{rate->r1, rate->c1, rate->r2, rate->c2}), (Range{3, 3, 4, 3}));
    }
}

// A leading apostrophe marks an entry as text: the cell holds and shows the text without it,
// the entry bar shows it with one exactly when typing the text alone would give something else,
// and the text stays a text through copy and paste and through both file formats.
TEST(Worksheet, ALeadingApostropheMakesTheEntryText)
{
    const struct {
        const char* typed;
        const char* shown;
        const char* entry; // as the entry bar shows it
    } cases[] = {
        {"'12345678901234567", "12345678901234567", "'12345678901234567"},
        {"'=A1", "=A1", "'=A1"},
        {"'007", "007", "'007"},
        {"'TRUE", "TRUE", "'TRUE"},
        {"'2024-03-15", "2024-03-15", "'2024-03-15"},
        {"' 5%", " 5%", "' 5%"},
        {"''quoted", "'quoted", "''quoted"},
        {"'plain", "plain", "plain"},
        {"plain", "plain", "plain"},
        {"=", "=", "="},
    };
    ScratchFolder dir{std::filesystem::temp_directory_path(), "sheetquote", ""};
    Worksheet ws;
    for (int i = 0; i < static_cast<int>(std::size(cases)); ++i)
        ws.SetEntry(i + 1, 1, cases[i].typed);
    ws.PasteCells(1, 2, ws.CopyCells({1, 1, static_cast<int>(std::size(cases)), 1}));
    ASSERT_TRUE(SaveXlsx(ws, dir.path() / "quote.xlsx"));
    ASSERT_TRUE(SaveCsv(ws, dir.path() / "quote.csv"));
    Worksheet xlsx, csv;
    ASSERT_TRUE(LoadXlsx(xlsx, dir.path() / "quote.xlsx"));
    ASSERT_TRUE(LoadCsv(csv, dir.path() / "quote.csv"));
    for (int i = 0; i < static_cast<int>(std::size(cases)); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.typed);
        const int row = i + 1;
        EXPECT_EQ(ws.TypeCode(row, 1), 2);
        EXPECT_EQ(ws.Text(row, 1), c.shown);
        EXPECT_EQ(ws.Entry(row, 1), c.entry);
        EXPECT_EQ(TypedAsText(c.shown), std::string(c.entry) == c.shown);
        // Typed again, the entry gives the same cell.
        Worksheet again;
        again.SetEntry(1, 1, ws.Entry(row, 1));
        EXPECT_EQ(again.Text(1, 1), c.shown);
        EXPECT_EQ(again.TypeCode(1, 1), 2);
        for (const auto& [what, sheet, col] : {std::tuple{"pasted", &ws, 2}, std::tuple{"xlsx", &xlsx, 1}, std::tuple{"csv", &csv, 1}}) {
            EXPECT_EQ(sheet->Text(row, col), c.shown) << what;
            EXPECT_EQ(sheet->Entry(row, col), c.entry) << what;
        }
    }
    // The apostrophe alone leaves the cell empty.
    ws.SetEntry(1, 1, "'");
    EXPECT_EQ(ws.TypeCode(1, 1), 0);
}
} // namespace
} // namespace kel::sheet

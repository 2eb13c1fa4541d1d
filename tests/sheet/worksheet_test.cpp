// The worksheet model: entries and formulas, AutoSum, sorting, rows and columns inserted and
// deleted under formulas, find and replace, and pasted text.
#include <gtest/gtest.h>

#include "sheet/worksheet.h"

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
        {7, Value::Error, 0, "#DIV/0!"}, {8, Value::Error, 0, "#REF!"}, {9, Value::Error, 0, "#REF!"},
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

    // A loop anywhere in a long chain is the circular-reference error, for every cell on it and
    // every cell that depends on it; a cell named twice on one path is no loop.
    ws.SetFormula(1, 1, RefText(lr, lc) + "-" + std::to_string(kCells));
    EXPECT_EQ(ws.ValueAt(lr, lc).text, "#REF!");
    EXPECT_EQ(ws.ValueAt(1, 1).text, "#REF!");
    EXPECT_EQ(ws.ValueAt(5000, 3).text, "#REF!");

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
    for (int c = 1; c <= 4; ++c)
        EXPECT_EQ(small.ValueAt(2, c).text, "#REF!") << RefText(2, c);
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
    // A row inserted above moves the named cells and the name with them; deleting them drops it.
    ws.InsertRows(1, 1);
    EXPECT_EQ(ws.NameRange("DATA"), std::optional<Range>(Range{2, 1, 4, 1}));
    EXPECT_DOUBLE_EQ(ws.ValueAt(2, 3).number, 7);
    ws.DeleteRows(2, 3);
    EXPECT_FALSE(ws.NameRange("Data"));
    ws.RemoveName("_first.cell");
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
        const char* entry; // of D5 after pasting at C5 (B1's copy)
        bool formatted;
    };
    for (const Case& c : {Case{Worksheet::kPasteAll, "=A1*10", true}, Case{Worksheet::kPasteValues, "20", false},
                          Case{Worksheet::kPasteFormulas, "=A1*10", false}, Case{Worksheet::kPasteFormats, "old", true}}) {
        SCOPED_TRACE(c.what);
        Worksheet to = ws;
        to.SetEntry(5, 4, "old");
        const Range done = to.PasteSpecial(5, 3, clip, c.what);
        EXPECT_EQ(done, (Range{5, 3, 5, 4}));
        EXPECT_EQ(to.Entry(5, 4), c.entry);
        EXPECT_EQ(to.Format(5, 4) == bold, c.formatted);
    }
}
} // namespace
} // namespace kel::sheet

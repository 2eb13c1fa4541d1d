// An edit computes again what depends on it and nothing else, and what the worksheet keeps from
// one formula to the next (the places of a line searched for an equal value, the cells of a line
// searched in order, the parts of an array formula the same in every cell of its block, an array
// of SUMPRODUCT ending at its first error) never shows anything but what a full recalculation of
// the workbook shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "sheet/formula.h"
#include "sheet/functions.h"
#include "sheet/workbook.h"
#include "sheet/worksheet.h"
#include "tests/sheet/testbook.h"

namespace kel::sheet::recalc {
namespace {

using Book = TestBook;

bool Same(const Value& a, const Value& b) { return a.kind == b.kind && a.number == b.number && a.text == b.text; }

std::string Shown(const Value& v)
{
    return v.kind == Value::Number ? std::to_string(v.number) : v.kind == Value::Empty ? std::string("(empty)") : v.text;
}

// Computes every formula of the workbook, sheet by sheet and row by row.
void ComputeAll(const Workbook& book)
{
    for (const Worksheet* s : book.Sheets())
        s->ForEachCell({1, 1, kMaxRows, kMaxCols}, [&](int r, int c) {
            s->ValueAt(r, c);
            return true;
        });
}

// Whether every cell shows what it shows once all that was computed is dropped and computed again
// (a failure names the first cell that does not).
testing::AssertionResult ShowsAFullRecalculation(const Workbook& book)
{
    std::map<std::tuple<const Worksheet*, int, int>, Value> shown;
    for (const Worksheet* s : book.Sheets())
        s->ForEachCell({1, 1, kMaxRows, kMaxCols}, [&](int r, int c) {
            shown[{s, r, c}] = s->ValueAt(r, c);
            return true;
        });
    book.Changed();
    for (const auto& [at, was] : shown) {
        const auto& [s, r, c] = at;
        const Value v = s->ValueAt(r, c);
        if (!Same(v, was))
            return testing::AssertionFailure() << s->Name << "!" << RefText(r, c) << " " << s->Entry(r, c) << " showed " << Shown(was)
                                               << ", recalculated " << Shown(v);
    }
    return testing::AssertionSuccess();
}

// The entries of A1 to A`rows`, each followed by "|".
std::string LineEntries(const Worksheet& ws, int rows)
{
    std::string line;
    for (int i = 1; i <= rows; ++i)
        line += ws.Entry(i, 1) + "|";
    return line;
}

// The place a search gives, 0 for #N/A (any other value shows as -1).
int PlaceOf(const Value& v)
{
    if (v.kind == Value::Error && v.text == "#N/A")
        return 0;
    return v.kind == Value::Number ? static_cast<int>(v.number) : -1;
}

uint64_t Runs(const Workbook& book)
{
    uint64_t n = 0;
    for (const Worksheet* s : book.Sheets())
        n += s->FormulaRuns();
    return n;
}

// A running total down B over A, a total of C growing with the row down D, and a column of another
// sheet reading A: an edit runs the formulas reading the cell edited, directly or through others,
// once each (computed in order of rows), and no other.
TEST(Recalc, AnEditRunsTheFormulasThatReadTheCellAndNoOther)
{
    constexpr int kRows = 300;
    Book b;
    Worksheet& s = b.Add("Sheet1");
    Worksheet& other = b.Add("Other");
    for (int r = 1; r <= kRows; ++r) {
        const std::string n = std::to_string(r);
        s.SetNumber(r, 1, r);
        s.SetFormula(r, 2, r == 1 ? std::string("A1") : "B" + std::to_string(r - 1) + "+A" + n);
        s.SetNumber(r, 3, 2 * r);
        s.SetFormula(r, 4, "SUM(C$1:C" + n + ")");
        other.SetFormula(r, 1, "Sheet1!A" + n + "*2");
    }
    const struct {
        const char* what;
        void (*edit)(Worksheet&);
        uint64_t runs;
    } cases[] = {
        {"a number into a cell no formula reads", [](Worksheet& ws) { ws.SetNumber(5, 26, 1); }, 0},
        {"a text into a cell no formula reads", [](Worksheet& ws) { ws.SetEntry(400, 1, "note"); }, 0},
        {"A250: the totals from B250 on and Other!A250", [](Worksheet& ws) { ws.SetNumber(250, 1, -1); }, 51 + 1},
        {"C1: every total of D", [](Worksheet& ws) { ws.SetNumber(1, 3, 7); }, kRows},
        {"a text into A10", [](Worksheet& ws) { ws.SetEntry(10, 1, "ten"); }, kRows - 9 + 1},
        {"A10 back to a number", [](Worksheet& ws) { ws.SetEntry(10, 1, "10"); }, kRows - 9 + 1},
        {"A300 cleared", [](Worksheet& ws) { ws.SetEntry(kRows, 1, ""); }, 1 + 1},
        {"C150 set to what it holds", [](Worksheet& ws) { ws.SetNumber(150, 3, 300); }, kRows - 149},
    };
    ComputeAll(*b.book);
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        const uint64_t before = Runs(*b.book);
        k.edit(s);
        ComputeAll(*b.book);
        EXPECT_EQ(Runs(*b.book) - before, k.runs);
        EXPECT_TRUE(ShowsAFullRecalculation(*b.book));
    }
    EXPECT_EQ(s.ValueAt(kRows, 2).number, kRows * (kRows + 1) / 2 - 251 - kRows);
}

// The cells a formula reads beyond what it names count as read: the range INDIRECT or OFFSET
// builds (and no longer the one it built before), the range a SUMIF sums in the shape of the
// range it tests, the line an exact VLOOKUP searched; a value of the moment (NOW) is computed
// again at every edit.
TEST(Recalc, CellsReadThroughBuiltReferencesCount)
{
    Book b;
    Worksheet& s = b.Add("Sheet1");
    for (int r = 1; r <= 6; ++r) {
        s.SetNumber(r, 1, r);
        s.SetNumber(r, 2, 10 * r);
        s.SetText(r, 5, "k" + std::to_string(r));
        s.SetNumber(r, 6, 100 + r);
    }
    s.SetEntry(1, 3, "A5");
    s.SetEntry(1, 4, "=SUM(INDIRECT(C1))");
    s.SetEntry(2, 4, "=SUM(OFFSET(A1,C2,0,2,1))"); // C2 empty: A1:A2
    s.SetEntry(3, 4, "=SUMIF(A3:A4,\">1\",B1)");  // sums B1:B2
    s.SetEntry(4, 4, "=VLOOKUP(\"K4\",E1:F6,2,FALSE)");
    s.SetEntry(5, 4, "=NOW()>0");
    ComputeAll(*b.book);
    auto at = [&](int r) { return s.ValueAt(r, 4).number; };
    EXPECT_EQ(at(1), 5);
    EXPECT_EQ(at(2), 3);
    EXPECT_EQ(at(3), 30);
    EXPECT_EQ(at(4), 104);
    const struct {
        const char* what;
        int row, col;
        const char* entry;
        int formula;    // the row of the formula of D that changes
        double shows;   // what it shows then
        uint64_t runs;  // the formulas run: it and NOW()
    } cases[] = {
        {"A5, which INDIRECT names", 5, 1, "50", 1, 50, 2},
        {"C1: INDIRECT names A6", 1, 3, "A6", 1, 6, 2},
        {"A5, which INDIRECT no longer names", 5, 1, "5", 0, 0, 1},
        {"C2: OFFSET moves down 3", 2, 3, "3", 2, 9, 2},
        {"A2, which OFFSET left", 2, 1, "20", 0, 0, 1},
        {"B2, which SUMIF sums beyond the B1 it names", 2, 2, "1", 3, 11, 2},
        {"F4, what VLOOKUP finds", 4, 6, "44", 4, 44, 2},
        {"E2, in the line VLOOKUP searched", 2, 5, "K4", 4, 102, 2},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        const uint64_t before = s.FormulaRuns();
        s.SetEntry(k.row, k.col, k.entry);
        ComputeAll(*b.book);
        EXPECT_EQ(s.FormulaRuns() - before, k.runs);
        if (k.formula > 0) {
            EXPECT_EQ(at(k.formula), k.shows);
        }
        EXPECT_TRUE(ShowsAFullRecalculation(*b.book));
        ComputeAll(*b.book);
    }
}

// Values of the moment (TODAY, NOW) are computed again after every edit, they and what reads
// them, and each edit drops them once: typed entries, with the cells computed between them as a
// window computes them, look at as many cells the thousandth time as the second, and a paste of
// many cells into a column nothing reads looks at each of them once, not once a cell pasted.
TEST(Recalc, ValuesOfTheMomentAreDroppedOnceAnEdit)
{
    constexpr int kMoments = 20;
    Book b;
    Worksheet& s = b.Add("Sheet1");
    for (int r = 1; r <= kMoments; ++r) {
        s.SetNumber(r, 1, 45000 + r);
        s.SetFormula(r, 2, (r % 2 ? "TODAY()-A" : "NOW()-A") + std::to_string(r));
    }
    s.SetFormula(1, 3, "SUM(B1:B" + std::to_string(kMoments) + ")");
    ComputeAll(*b.book);
    std::vector<uint64_t> looked, runs;
    for (int entry = 1; entry <= 1000; ++entry) {
        const uint64_t lookedBefore = s.ReadersLooked(), runsBefore = Runs(*b.book);
        s.SetNumber(40, 5, entry);
        ComputeAll(*b.book);
        looked.push_back(s.ReadersLooked() - lookedBefore);
        runs.push_back(Runs(*b.book) - runsBefore);
    }
    // Each entry runs the values of the moment and the sum of them again (twice: it comes first
    // and waits on them), and no more.
    EXPECT_EQ(runs.front(), static_cast<uint64_t>(kMoments + 2));
    EXPECT_EQ(runs.back(), runs.front());
    EXPECT_EQ(looked.back(), looked[1]);
    EXPECT_LE(looked.back(), static_cast<uint64_t>(2 * kMoments + 2));

    std::string figures;
    for (int r = 1; r <= 1000; ++r)
        figures += std::to_string(r % 7) + "\n";
    const uint64_t before = s.ReadersLooked();
    s.PasteText(1, 8, figures);
    EXPECT_LE(s.ReadersLooked() - before, static_cast<uint64_t>(2 * kMoments + 2));
    const uint64_t runsBefore = Runs(*b.book);
    ComputeAll(*b.book);
    EXPECT_EQ(Runs(*b.book) - runsBefore, static_cast<uint64_t>(kMoments + 2));
}

// Generated workbooks of two sheets whose formulas read cells every way the worksheet reads them
// (ranges, whole lines, other sheets, names, built references, lookups, conditions, SUMPRODUCT,
// array formulas over blocks, loops), edited over and over, mostly their constants: after each
// edit every cell shows what a full recalculation gives.
TEST(Recalc, GeneratedEditsShowWhatAFullRecalculationGives)
{
    const char* const formulas[] = {
        "=SUM(A1:A6)", "=A2*2+B3", "=SUM(INDIRECT(\"A\"&C1))", "=SUM(INDIRECT(D2))", "=SUM(OFFSET(A1,C2,0,2,1))",
        "=SUMIF(A1:A4,\">2\",B1)", "=VLOOKUP(C3,A1:B8,2,FALSE)", "=VLOOKUP(C3,A1:B8,2)", "=MATCH(E1,A1:A10,0)",
        "=HLOOKUP(E2,A1:H3,2,FALSE)", "=COUNTIF(A1:H1,\">3\")", "=SUMPRODUCT((A1:A6>2)*B1:B6)", "=Data!A1+Sheet1!B2",
        "=ISBLANK(F5)", "=COUNTA(E1:E8)", "=IF(A1>3,B1,C1)", "=INDEX(A1:C8,C4,2)", "=G1+1", "=SUM(Total)", "=Rate*2",
        "=SUM(A:A)", "=SUM(3:3)", "=LOOKUP(C5,A1:A8,B1:B8)", "=COUNTBLANK(A1:B8)", "=MATCH(\"b*\",D1:D8,0)", "=H2+H3",
        "=SUM(Data!A1:B4)", "=SUMPRODUCT(A1:A4*1,B1:B4*1)", "=Data!G1*3",
    };
    const char* const arrays[] = {"A1:A4/SUM(A1:A4*1)", "B1:B3*SUM(C1:C3)+ROW()", "A1:A2&\"!\"", "IFERROR(1/A1:A3,0)*SUM(B1:B3)"};
    const char* const constants[] = {"0", "1", "2", "3", "5", "-4", "2.5", "x", "b2", "B1:B4", "A3", "TRUE", "", "K", "k"};
    for (unsigned seed = 1; seed <= 40; ++seed) {
        std::mt19937 rng(seed);
        auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
        Book b;
        Worksheet* sheets[] = {&b.Add("Sheet1"), &b.Add("Data")};
        for (Worksheet* ws : sheets)
            for (int r = 1; r <= 10; ++r)
                for (int c = 1; c <= 8; ++c)
                    ws->SetEntry(r, c, pick(0, 3) == 0 ? formulas[pick(0, static_cast<int>(std::size(formulas)) - 1)]
                                                       : constants[pick(0, static_cast<int>(std::size(constants)) - 1)]);
        sheets[1]->DefineName("Total", {1, 2, 3, 2}, true);
        sheets[0]->DefineFormulaName("Rate", "Data!$A$2+1", true);
        for (int step = 0; step < 60; ++step) {
            Worksheet& ws = *sheets[pick(0, 1)];
            const int r = pick(1, 10), c = pick(1, 8);
            std::string what = ws.Name + "!" + RefText(r, c) + " ";
            switch (pick(0, 9)) {
            case 0: {
                const char* f = formulas[pick(0, static_cast<int>(std::size(formulas)) - 1)];
                what += std::string("typed ") + f;
                ws.SetEntry(r, c, f);
                break;
            }
            case 1: {
                const char* f = arrays[pick(0, static_cast<int>(std::size(arrays)) - 1)];
                const int rows = pick(1, 3);
                what += std::string("array ") + f + " over " + std::to_string(rows) + " rows";
                ws.SetArrayFormula(r, c, f, rows, 1);
                break;
            }
            default: {
                const char* e = constants[pick(0, static_cast<int>(std::size(constants)) - 1)];
                // An edit of part of an array block is refused by the window; here it takes the cell.
                what += std::string("typed \"") + e + "\"";
                ws.SetEntry(r, c, e);
                break;
            }
            }
            SCOPED_TRACE("seed " + std::to_string(seed) + ", step " + std::to_string(step) + ": " + what);
            const testing::AssertionResult same = ShowsAFullRecalculation(*b.book);
            EXPECT_TRUE(same);
            if (!same)
                return;
        }
    }
}

// Generated workbooks of two sheets, edited over and over while only some of their cells were
// computed since the edit before (as a window computes the cells it shows): after any run of
// edits every cell shows what a full recalculation gives. The formulas of columns E to H read the
// constants of A to D and the formulas of the columns before their own (P in a reference stands
// for that column: in P1, P:P, Data!P1, not in the names of functions), every way the worksheet
// reads cells, so no loop hides a stale value.
TEST(Recalc, PartlyComputedWorkbooksShowWhatAFullRecalculationGives)
{
    const char* const formulas[] = {
        "=SUM(A1:A6)", "=A2*2+B3", "=SUM(INDIRECT(\"A\"&MOD(C1,9)+1))", "=SUM(INDIRECT(D2))", "=SUM(OFFSET(A1,C2,0,C3,1))",
        "=SUMIF(A1:A4,\">2\",B1)", "=VLOOKUP(C3,A1:P8,2,FALSE)", "=VLOOKUP(C3,A1:B8,2)", "=MATCH(P1,A1:A10,0)",
        "=MATCH(C1,A1:A10,1)", "=MATCH(C2,A1:A10,-1)", "=LOOKUP(C5,A1:A8,B1:B8)", "=HLOOKUP(D2,A1:D3,2)",
        "=COUNTIF(A1:A9,P3)", "=SUMIFS(B1:B9,A1:A9,\">1\",C1:C9,\"<4\")", "=SUMPRODUCT((A1:A6>2)*P1:P6)", "=Data!A1+Sheet1!B2",
        "=ISBLANK(P5)", "=COUNTA(P1:P8)", "=IF(A1>3,B1,P1)", "=INDEX(A1:C8,C4,2)", "=SUM(INDEX(A1:P8,0,C4))", "=SUM(Total)",
        "=Rate*2", "=SUM(A:A)", "=COUNTBLANK(A1:B8)", "=P2+P3", "=SUM(Sheet1:Data!A1:B2)", "=Data!P1*3", "=A:A",
        "=SUBTOTAL(109,P1:P8)", "=LARGE(A1:A8,C1)", "=RANK(A1,A1:A8)", "=SUM(CHOOSE(C2,A1:A3,P1:P3))", "=OFFSET(B1,C1,0)",
        "=IFERROR(INDIRECT(D5),-1)", "=Rel", "=SUM(Rel2)", "=ROW()+A1", "=TEXT(A1,\"0.0\")&P1", "=SUM(P:P)",
        "=SUM(Sheet1:Data!P1:P3)", "=MATCH(A2,P1:P10,0)", "=MATCH(C1,P1:P10)", "=VLOOKUP(A2,P1:P8,1,TRUE)",
        "=LOOKUP(C2,P1:P9)", "=HLOOKUP(B1,A1:P4,3,FALSE)", "=MATCH(C3,P1:P10,-1)",
    };
    const char* const arrays[] = {"A1:A4/SUM(A1:A4*1)", "P1:P3*SUM(C1:C3)+ROW()", "LARGE(A1:A8,ROW(A1:A3))",
                                  "SUM(IF(P1:P6>C1,1,0))", "IF(A1:A3>0,B1:B3,P1:P3)", "A1:A3*COUNTIF(P1:P8,\">1\")",
                                  "INDEX(A1:A8,MATCH(LARGE(B1:B8,ROW(A1:A3)),B1:B8,0))"};
    const char* const constants[] = {"0", "1", "2", "3", "5", "-4", "2.5", "x", "b2", "B1:B4", "A3", "TRUE", "", "k", "Data!A2", "7"};
    auto inColumn = [](std::string f, int col) {
        for (size_t i = 0; i < f.size(); ++i) {
            const bool named = i > 0 && (std::isalnum(static_cast<unsigned char>(f[i - 1])) || f[i - 1] == '_');
            const bool reference = i + 1 < f.size() && (std::isdigit(static_cast<unsigned char>(f[i + 1])) || f[i + 1] == ':' || f[i + 1] == ')');
            if (f[i] == 'P' && !named && reference)
                f[i] = static_cast<char>('A' + col - 2);
        }
        return f;
    };
    for (const auto& list : {std::span<const char* const>(formulas), std::span<const char* const>(arrays)})
        for (const char* f : list)
            for (int col = 5; col <= 8; ++col)
                ASSERT_TRUE(FunctionsLacking(inColumn(f, col)).empty()) << inColumn(f, col) << " calls a function the worksheet lacks";
    for (unsigned seed = 1; seed <= 150; ++seed) {
        std::mt19937 rng(seed);
        auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
        auto any = [&](const auto& list) { return list[pick(0, static_cast<int>(std::size(list)) - 1)]; };
        Book b;
        Worksheet* sheets[] = {&b.Add("Sheet1"), &b.Add("Data")};
        for (Worksheet* ws : sheets)
            for (int r = 1; r <= 10; ++r)
                for (int c = 1; c <= 8; ++c)
                    ws->SetEntry(r, c, c >= 5 && pick(0, 1) == 0 ? inColumn(any(formulas), c) : any(constants));
        sheets[1]->DefineName("Total", {1, 2, 3, 2}, true);
        sheets[0]->DefineFormulaName("Rate", "Data!$A$2+1", true);
        sheets[0]->DefineFormulaName("Rel", "Sheet1!$A1+Sheet1!$B2", true);
        sheets[0]->DefineFormulaName("Rel2", "Sheet1!$A1:$B3", true);
        std::string edits;
        for (int step = 0; step < 60; ++step) {
            Worksheet& ws = *sheets[pick(0, 1)];
            const int r = pick(1, 10), c = pick(1, 4), fc = pick(5, 8);
            switch (pick(0, 15)) {
            case 0: {
                const std::string f = inColumn(any(formulas), fc);
                edits += ws.Name + "!" + RefText(r, fc) + " " + f + "; ";
                ws.SetEntry(r, fc, f);
                break;
            }
            case 1: {
                const std::string f = inColumn(any(arrays), fc);
                edits += ws.Name + "!" + RefText(r, fc) + " {=" + f + "} over 3 rows; ";
                ws.SetArrayFormula(r, fc, f, 3, 1);
                break;
            }
            case 2:
                edits += ws.Name + " rows " + std::to_string(r) + "-" + std::to_string(r + 1) + " hidden or shown; ";
                ws.SetRowsHidden(r, r + 1, pick(0, 1) == 0);
                break;
            default: {
                // Mostly constants, now and then over a formula.
                const char* e = any(constants);
                const int col = pick(0, 7) == 0 ? fc : c;
                edits += ws.Name + "!" + RefText(r, col) + " \"" + e + "\"; ";
                ws.SetEntry(r, col, e);
                break;
            }
            }
            // Some cells computed, or none, or all.
            const int computed = pick(0, 3);
            for (const Worksheet* s : sheets)
                s->ForEachCell({1, 1, kMaxRows, kMaxCols}, [&](int row, int col) {
                    if (computed == 0 || (computed == 1 && pick(0, 2) == 0))
                        s->ValueAt(row, col);
                    return true;
                });
            if (pick(0, 3) != 0)
                continue;
            SCOPED_TRACE("seed " + std::to_string(seed) + ", step " + std::to_string(step) + ": " + edits);
            ASSERT_TRUE(ShowsAFullRecalculation(*b.book));
            for (const Worksheet* s : sheets) {
                const std::vector<std::pair<int, int>> loops = s->CircularCells();
                ASSERT_TRUE(loops.empty()) << s->Name << "!" << RefText(loops[0].first, loops[0].second) << " closes a loop";
            }
            edits.clear();
        }
    }
}

// An exact search (MATCH type 0, VLOOKUP and HLOOKUP with FALSE) finds what looking at the cells
// one by one from the first finds: the first cell of the kind of the value sought that equals it,
// texts without regard to letter case (wildcards where the text holds them), numbers to 15
// significant digits; on generated lines, searched again after their cells change.
TEST(Recalc, ExactSearchesFindWhatACellByCellSearchFinds)
{
    const char* const entries[] = {"1", "2", "2.5", "0.3", "=0.1+0.2", "1.0000000000000002", "1e-300", "0", "-0", "Win", "win",
                                   "WIN", "wine", "Straße", "STRASSE", "TRUE", "FALSE", "=1/0", "=NA()", "'5", "5", "",
                                   "=\"w\"&\"in\"", "a*b", "a~b", "?", "3000000000000000.5"};
    const char* const sought[] = {"1", "2.5", "=0.3", "=1+2^-52", "1e-300", "0", "win", "W?N", "w*", "Win*", "a~*b", "~?",
                                  "straße", "TRUE", "FALSE", "5", "'5", "=1/0", "", "missing", "3000000000000000"};
    constexpr int kLine = 24, kSought = 8;
    for (unsigned seed = 1; seed <= 40; ++seed) {
        std::mt19937 rng(seed);
        auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
        Worksheet ws;
        auto fillLine = [&](int row) {
            ws.SetEntry(row, 1, entries[pick(0, static_cast<int>(std::size(entries)) - 1)]);
            ws.SetNumber(row, 2, row);
            // The same line along row 40.
            ws.SetEntry(40, row, ws.Entry(row, 1));
            ws.SetNumber(41, row, row);
        };
        for (int r = 1; r <= kLine; ++r)
            fillLine(r);
        for (int k = 1; k <= kSought; ++k) {
            const std::string n = std::to_string(k);
            ws.SetEntry(k, 5, sought[pick(0, static_cast<int>(std::size(sought)) - 1)]);
            ws.SetFormula(k, 6, "MATCH(E" + n + ",A1:A24,0)");
            ws.SetFormula(k, 7, "VLOOKUP(E" + n + ",A1:B24,2,FALSE)");
            ws.SetFormula(k, 8, "HLOOKUP(E" + n + ",A40:X41,2,FALSE)");
        }
        for (int round = 0; round < 6; ++round) {
            for (int k = 1; k <= kSought; ++k) {
                const Value v = ws.ValueAt(k, 5);
                long found = -1;
                for (int i = 0; i < kLine && found < 0 && v.kind != Value::Error && v.kind != Value::Empty; ++i) {
                    const Value c = ws.ValueAt(i + 1, 1);
                    if (c.kind == v.kind && (v.kind == Value::Text ? WildcardMatch(v.text, c.text) : CompareValues(c, v) == 0))
                        found = i;
                }
                const Value expected = v.kind == Value::Error ? v : found < 0 ? Value::Err("#N/A") : Value::Num(static_cast<double>(found + 1));
                SCOPED_TRACE("seed " + std::to_string(seed) + ", round " + std::to_string(round) + ": " + ws.Entry(k, 5) + " in " +
                             LineEntries(ws, kLine));
                EXPECT_TRUE(Same(ws.ValueAt(k, 6), expected)) << "MATCH gives " << Shown(ws.ValueAt(k, 6)) << ", expected " << Shown(expected);
                EXPECT_TRUE(Same(ws.ValueAt(k, 7), expected)) << "VLOOKUP gives " << Shown(ws.ValueAt(k, 7));
                EXPECT_TRUE(Same(ws.ValueAt(k, 8), expected)) << "HLOOKUP gives " << Shown(ws.ValueAt(k, 8));
            }
            // Cells of the line changed before the next round.
            for (int i = 0; i < 4; ++i)
                fillLine(pick(1, kLine));
        }
    }
}

// Generated sorted lines (ascending for match type 1, descending for -1, as Sort leaves them:
// numbers, then texts, then logical values; with equal values, values equal to 15 significant
// digits, texts differing only in letter case, empty cells and errors among them): each search
// gives the last cell of the kind of the value sought that is not above it (not below it), as
// looking at the cells one by one from the first gives; on lines searched again after their cells
// change.
TEST(Recalc, SortedSearchesGiveTheLastCellNotBeyondTheValueSought)
{
    const char* const values[] = {"1", "2", "2", "2.5", "0.3", "=0.1+0.2", "-4", "0", "7", "1e-300", "win", "Win", "wine",
                                  "a", "b", "B", "bb", "TRUE", "FALSE"};
    const char* const sought[] = {"1", "2", "2.4", "=0.3", "0", "-5", "8", "b", "WIN", "c", "A", "TRUE", "FALSE", "0.3"};
    constexpr int kLine = 24, kSought = 6;
    for (unsigned seed = 1; seed <= 60; ++seed) {
        std::mt19937 rng(seed);
        auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
        const int type = seed % 2 ? 1 : -1;
        Worksheet ws;
        auto fillLine = [&] {
            std::vector<std::string> entries;
            for (int i = pick(4, kLine); i > 0; --i)
                entries.push_back(values[pick(0, static_cast<int>(std::size(values)) - 1)]);
            // Sorted by the values they give.
            std::vector<std::pair<Value, std::string>> sorted;
            Worksheet scratch;
            for (const std::string& e : entries) {
                scratch.SetEntry(1, 1, e);
                sorted.emplace_back(scratch.ValueAt(1, 1), e);
            }
            std::stable_sort(sorted.begin(), sorted.end(), [&](const auto& a, const auto& b) {
                return type * CompareValues(a.first, b.first) < 0;
            });
            for (int i = 1; i <= kLine; ++i) {
                ws.SetEntry(i, 1, "");
                ws.SetEntry(40, i, "");
            }
            int at = 1;
            for (const auto& [v, e] : sorted) {
                // Now and then an empty cell or an error between them.
                if (const int gap = pick(0, 9); gap < 2)
                    ws.SetEntry(at++, 1, gap == 0 ? "=1/0" : "");
                if (at > kLine)
                    break;
                ws.SetEntry(at++, 1, e);
                if (at > kLine)
                    break;
            }
            for (int i = 1; i <= kLine; ++i) {
                ws.SetEntry(40, i, ws.Entry(i, 1));
                ws.SetNumber(i, 2, i);
                ws.SetNumber(41, i, i);
            }
        };
        for (int k = 1; k <= kSought; ++k) {
            const std::string r = std::to_string(k);
            ws.SetFormula(k, 6, "MATCH(E" + r + ",A1:A24," + std::to_string(type) + ")");
            ws.SetFormula(k, 7, "VLOOKUP(E" + r + ",A1:B24,2)");
            ws.SetFormula(k, 8, "HLOOKUP(E" + r + ",A40:X41,2,TRUE)");
            ws.SetFormula(k, 9, "LOOKUP(E" + r + ",A1:A24,B1:B24)");
            ws.SetFormula(k, 10, "MATCH(E" + r + ",A40:X40," + std::to_string(type) + ")");
        }
        for (int round = 0; round < 4; ++round) {
            fillLine();
            for (int k = 1; k <= kSought; ++k)
                ws.SetEntry(k, 5, sought[pick(0, static_cast<int>(std::size(sought)) - 1)]);
            for (int k = 1; k <= kSought; ++k) {
                const Value v = ws.ValueAt(k, 5);
                int found = 0;
                for (int i = 1; i <= kLine; ++i) {
                    const Value c = ws.ValueAt(i, 1);
                    if (c.kind == v.kind && type * CompareValues(c, v) <= 0)
                        found = i;
                }
                SCOPED_TRACE("seed " + std::to_string(seed) + ", round " + std::to_string(round) + ": " + ws.Entry(k, 5) + " in " +
                             LineEntries(ws, kLine));
                for (const int col : {6, 10})
                    EXPECT_EQ(PlaceOf(ws.ValueAt(k, col)), found) << ws.Formula(k, col) << " gives " << Shown(ws.ValueAt(k, col));
                if (type == 1) {
                    for (const int col : {7, 8, 9})
                        EXPECT_EQ(PlaceOf(ws.ValueAt(k, col)), found) << ws.Formula(k, col) << " gives " << Shown(ws.ValueAt(k, col));
                }
            }
        }
    }
}

// Searches in order of stretches of a column and of a row (ranges moving from formula to formula,
// as filled down without $) give what the same searches give on a sheet holding that stretch
// alone: on generated lines of numbers, texts, logical values, empty cells, errors and formulas
// giving them, whatever cells are computed first, and after cells of the line change.
TEST(Recalc, SearchesOfAStretchOfALineGiveWhatTheStretchAloneGives)
{
    const char* const entries[] = {"1",  "2",    "2",    "3.5",          "7",     "-1",   "b",     "B",  "c",  "TRUE",
                                   "FALSE", "", "", "=1/0", "=2+2", "=\"b\"&\"b\"", "=1=1", "=NA()", "=5-1", "=\"\""};
    const char* const sought[] = {"0", "2", "3", "4", "8", "b", "bb", "z", "TRUE", "FALSE"};
    constexpr int kLine = 30, kSought = 8;
    for (unsigned seed = 1; seed <= 40; ++seed) {
        std::mt19937 rng(seed);
        auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
        auto any = [&](const auto& list) { return list[pick(0, static_cast<int>(std::size(list)) - 1)]; };
        Worksheet ws;
        // The line down A, and the same along row 40; beside each cell its row (column).
        auto fill = [&](int i) {
            const char* e = any(entries);
            ws.SetEntry(i, 1, e);
            ws.SetEntry(40, i, e);
        };
        for (int i = 1; i <= kLine; ++i) {
            fill(i);
            ws.SetNumber(i, 2, i);
            ws.SetNumber(41, i, i);
        }
        // Searches of E{k} over the stretch from `first` to `last`: MATCH, VLOOKUP and LOOKUP down
        // A, HLOOKUP and MATCH along row 40.
        auto searches = [](const std::string& k, int first, int last, int type) {
            const std::string a = std::to_string(first), b = std::to_string(last), t = std::to_string(type);
            const std::string along = ColumnName(first) + "40:" + ColumnName(last);
            return std::vector<std::string>{"MATCH(E" + k + ",A" + a + ":A" + b + "," + t + ")", "VLOOKUP(E" + k + ",A" + a + ":B" + b + ",2)",
                                            "LOOKUP(E" + k + ",A" + a + ":A" + b + ",B" + a + ":B" + b + ")",
                                            "HLOOKUP(E" + k + "," + along + "41,2)", "MATCH(E" + k + "," + along + "40," + t + ")"};
        };
        struct Stretch {
            int first, last, type;
        };
        std::vector<Stretch> stretches;
        for (int k = 1; k <= kSought; ++k) {
            // Half of them moving with the row.
            const int first = k <= kSought / 2 ? k : pick(1, kLine), last = std::min(kLine, first + pick(0, kLine / 2));
            stretches.push_back({first, last, pick(0, 1) ? 1 : -1});
            ws.SetEntry(k, 5, any(sought));
            const std::vector<std::string> f = searches(std::to_string(k), first, last, stretches.back().type);
            for (size_t j = 0; j < f.size(); ++j)
                ws.SetFormula(k, 6 + static_cast<int>(j), f[j]);
        }
        for (int round = 0; round < 4; ++round) {
            // Some of the searches and of the line's cells computed first, in any order.
            std::vector<std::pair<int, int>> first;
            for (int k = 1; k <= kSought; ++k)
                for (int c = 6; c <= 10; ++c)
                    first.emplace_back(k, c);
            for (int i = 1; i <= kLine; ++i)
                first.emplace_back(i, 1);
            std::shuffle(first.begin(), first.end(), rng);
            first.resize(static_cast<size_t>(pick(0, static_cast<int>(first.size()))));
            for (const auto& [r, c] : first)
                ws.ValueAt(r, c);
            for (int k = 1; k <= kSought; ++k) {
                const Stretch& s = stretches[static_cast<size_t>(k - 1)];
                Worksheet alone;
                for (int i = s.first; i <= s.last; ++i) {
                    const int at = i - s.first + 1;
                    alone.SetEntry(at, 1, ws.Entry(i, 1));
                    alone.SetNumber(at, 2, i);
                    alone.SetEntry(40, at, ws.Entry(40, i));
                    alone.SetNumber(41, at, i);
                }
                alone.SetEntry(1, 5, ws.Entry(k, 5));
                const std::vector<std::string> f = searches("1", 1, s.last - s.first + 1, s.type);
                SCOPED_TRACE("seed " + std::to_string(seed) + ", round " + std::to_string(round) + ": " + ws.Entry(k, 5) + " in " +
                             LineEntries(ws, kLine));
                for (size_t j = 0; j < f.size(); ++j) {
                    alone.SetFormula(1, 6 + static_cast<int>(j), f[j]);
                    const Value v = ws.ValueAt(k, 6 + static_cast<int>(j)), expected = alone.ValueAt(1, 6 + static_cast<int>(j));
                    EXPECT_TRUE(Same(v, expected)) << ws.Formula(k, 6 + static_cast<int>(j)) << " gives " << Shown(v) << ", alone "
                                                   << Shown(expected);
                }
            }
            // Cells of the line changed before the next round.
            for (int i = 0; i < 5; ++i)
                fill(pick(1, kLine));
        }
    }
}

// Approximate lookups whose table moves with the row (VLOOKUP(A{i},F{i}:G{i+n-1},2) and
// MATCH(A{i},F{i}:F{i+n-1}) filled down), into a table of figures or of formulas: every formula
// finds the last key not above the figure sought in its own stretch, and what is kept for the
// searches is one list of the keys' column, not one for each stretch; the same after a key changes.
TEST(Recalc, LookupsOverMovingRangesKeepOneListOfTheLine)
{
    constexpr int n = 400;
    for (const bool formulas : {false, true}) {
        SCOPED_TRACE(formulas ? "keys computed" : "keys typed");
        Worksheet ws;
        for (int r = 1; r <= n; ++r) {
            const std::string i = std::to_string(r), end = std::to_string(r + n - 1);
            ws.SetNumber(r, 1, 2.0 * ((r * 7919L) % n) + 1);
            ws.SetFormula(r, 4, "VLOOKUP(A" + i + ",F" + i + ":G" + end + ",2)");
            ws.SetFormula(r, 5, "MATCH(A" + i + ",F" + i + ":F" + end + ")");
            if (formulas)
                ws.SetFormula(r, 6, "2*ROW()");
            else
                ws.SetNumber(r, 6, 2 * r);
            ws.SetNumber(r, 7, r);
        }
        for (const int changed : {0, n / 2}) {
            if (changed)
                ws.SetNumber(changed, 6, 2 * changed + 1.5); // still in order
            for (int r = 1; r <= n; ++r) {
                // The last key 2j (2j + 1.5 for the one changed) not above the figure sought, j from r.
                const double x = ws.ValueAt(r, 1).number;
                int j = std::min(n, static_cast<int>(x / 2));
                if (j == changed && 2 * j + 1.5 > x)
                    --j;
                SCOPED_TRACE("row " + std::to_string(r) + ", seeking " + Shown(ws.ValueAt(r, 1)));
                EXPECT_TRUE(Same(ws.ValueAt(r, 4), j >= r ? Value::Num(j) : Value::Err("#N/A"))) << Shown(ws.ValueAt(r, 4));
                EXPECT_TRUE(Same(ws.ValueAt(r, 5), j >= r ? Value::Num(j - r + 1) : Value::Err("#N/A"))) << Shown(ws.ValueAt(r, 5));
            }
            // The keys' column, once every key has its value.
            EXPECT_EQ(ws.CellsKeptForSearches(), static_cast<size_t>(n));
        }
    }
}

// Exact lookups whose table moves with the row (VLOOKUP(A{i},F{i}:G{i+n-1},2,FALSE) filled down)
// find each key in their own stretch, and the values kept for them stay within some times the
// sheet's cells, not one copy of each stretch (n * n / 2 values).
TEST(Recalc, ExactLookupsOverMovingRangesKeepAboutTheSheetsSize)
{
    constexpr int n = 1500;
    Worksheet ws;
    for (int r = 1; r <= n; ++r) {
        const std::string i = std::to_string(r), end = std::to_string(r + n - 1);
        ws.SetNumber(r, 1, 2.0 * ((r * 7919L) % n) + 2);
        ws.SetFormula(r, 4, "VLOOKUP(A" + i + ",F" + i + ":G" + end + ",2,FALSE)");
        ws.SetNumber(r, 6, 2 * r);
        ws.SetNumber(r, 7, r);
    }
    for (int r = 1; r <= n; ++r) {
        const int j = static_cast<int>(ws.ValueAt(r, 1).number / 2);
        ASSERT_TRUE(Same(ws.ValueAt(r, 4), j >= r ? Value::Num(j) : Value::Err("#N/A"))) << "row " << r << ": " << Shown(ws.ValueAt(r, 4));
    }
    EXPECT_LE(ws.CellsKeptForSearches(), static_cast<size_t>(100 * n));
}

// Approximate lookups over ten rows moving down a column of formula keys (VLOOKUP(A{i},F{i}:G{i+9},2)
// and MATCH(A{i},F{i}:F{i+9}) filled down, F{i} =2*ROW()), computed all at once, row by row
// downwards or upwards: each finds the last key not above the figure sought in its own window, and
// though nearly every formula meets a key computed since the one before, the cells gathered for
// the searches stay within some times the rows, not the whole column once for each formula.
TEST(Recalc, LookupsOverAWindowMovingDownFormulaKeysGatherTheColumnSeldom)
{
    constexpr int n = 2000;
    for (const char* order : {"at once", "downwards", "upwards"}) {
        SCOPED_TRACE(order);
        Worksheet ws;
        for (int r = 1; r <= n; ++r) {
            const std::string i = std::to_string(r), end = std::to_string(r + 9);
            ws.SetNumber(r, 1, 2.0 * (r + r % 13) + 1);
            ws.SetFormula(r, 4, "VLOOKUP(A" + i + ",F" + i + ":G" + end + ",2)");
            ws.SetFormula(r, 5, "MATCH(A" + i + ",F" + i + ":F" + end + ")");
            ws.SetFormula(r, 6, "2*ROW()");
            ws.SetNumber(r, 7, r);
        }
        if (order[0] == 'a')
            ws.Recalc();
        for (int k = 0; k < n; ++k) {
            const int r = order[0] == 'u' ? n - k : k + 1, j = std::min({r + r % 13, r + 9, n});
            ASSERT_TRUE(Same(ws.ValueAt(r, 4), Value::Num(j))) << "row " << r << ": " << Shown(ws.ValueAt(r, 4));
            ASSERT_TRUE(Same(ws.ValueAt(r, 5), Value::Num(j - r + 1))) << "row " << r << ": " << Shown(ws.ValueAt(r, 5));
        }
        EXPECT_GE(ws.CellsGatheredForSearches(), static_cast<uint64_t>(n)); // the column, once at least
        EXPECT_LE(ws.CellsGatheredForSearches(), static_cast<uint64_t>(100 * n));
    }
}

// Searches over a range growing with the row, filled down a log: the last key not above (below)
// the value sought among the keys above, or whether a key appears there for the first time, over
// keys typed or computed row by row (a running total, 2*ROW()). Computed all at once in order of
// rows, search by search down or up, and again after an input and a key half way down change, each
// gives what looking at the keys above one by one gives; the cells gathered for the searches stay
// within a few times the rows (one list of the keys' column, each computed key taken in once),
// and what is kept is that one list.
TEST(Recalc, SearchesOverRangesGrowingWithTheRowGatherEachCellOnce)
{
    constexpr int n = 2000;
    auto at = [](int i) { return std::to_string(i); };
    auto runningTotal = [at](int i) { return i == 1 ? std::string("=A1") : "=B" + at(i - 1) + "+A" + at(i); };
    auto typedFigure = [](int i) { return std::to_string(i * 7919L % (n / 4)); };
    auto computedFigure = [](int) { return "=MOD(ROW()*7919," + std::to_string(n / 4) + ")"; };
    auto smallFigure = [](int i) { return 1.0 + i * 37 % 11; };
    auto oddFigure = [](int i) { return 2.0 * (i * 7919L % n) + 1; };
    const struct {
        const char* name;
        std::function<double(int)> input; // A{i}
        std::function<std::string(int)> key, search; // B{i}, E{i}
        // 1 or -1: the keys ascend (descend) and the search finds the last not above (below) the
        // value sought; 0: the first equal to it.
        int type;
        std::function<double(const Worksheet&, int)> sought;
        // What the search of row i gives for key j found (0: none); D{j} is 10j.
        std::function<Value(int, int)> gives;
    } idioms[] = {
        {"MATCH over a running total", smallFigure, runningTotal, [at](int i) { return "MATCH(B" + at(i) + "/2,$B$1:B" + at(i) + ")"; }, 1,
         [](const Worksheet& ws, int i) { return ws.ValueAt(i, 2).number / 2; },
         [](int j, int) { return j ? Value::Num(j) : Value::Err("#N/A"); }},
        {"LOOKUP over a running total", smallFigure, runningTotal,
         [at](int i) { return "LOOKUP(B" + at(i) + "/2,$B$1:B" + at(i) + ",$D$1:D" + at(i) + ")"; }, 1,
         [](const Worksheet& ws, int i) { return ws.ValueAt(i, 2).number / 2; },
         [](int j, int) { return j ? Value::Num(10 * j) : Value::Err("#N/A"); }},
        {"VLOOKUP between computed keys", oddFigure, [](int) { return std::string("=2*ROW()"); },
         [at](int i) { return "VLOOKUP(A" + at(i) + ",$B$1:$D" + at(i) + ",3)"; }, 1, [](const Worksheet& ws, int i) { return ws.ValueAt(i, 1).number; },
         [](int j, int) { return j ? Value::Num(10 * j) : Value::Err("#N/A"); }},
        {"MATCH down computed keys descending", oddFigure, [](int) { return std::string("=-2*ROW()"); },
         [at](int i) { return "MATCH(-A" + at(i) + ",$B$1:B" + at(i) + ",-1)"; }, -1, [](const Worksheet& ws, int i) { return -ws.ValueAt(i, 1).number; },
         [](int j, int) { return j ? Value::Num(j) : Value::Err("#N/A"); }},
        {"first time a typed figure appears", smallFigure, typedFigure, [at](int i) { return "MATCH(B" + at(i) + ",$B$1:B" + at(i) + ",0)=ROW()"; }, 0,
         [](const Worksheet& ws, int i) { return ws.ValueAt(i, 2).number; }, [](int j, int i) { return Value::Bool(j == i); }},
        {"first time a computed figure appears", smallFigure, computedFigure,
         [at](int i) { return "MATCH(B" + at(i) + ",$B$1:B" + at(i) + ",0)=ROW()"; }, 0, [](const Worksheet& ws, int i) { return ws.ValueAt(i, 2).number; },
         [](int j, int i) { return Value::Bool(j == i); }},
        {"exact VLOOKUP among computed figures", smallFigure, computedFigure,
         [at](int i) { return "VLOOKUP(B" + at(i) + ",$B$1:$D" + at(i) + ",3,FALSE)"; }, 0,
         [](const Worksheet& ws, int i) { return ws.ValueAt(i, 2).number; }, [](int j, int) { return Value::Num(10 * j); }},
    };
    for (const auto& idiom : idioms)
        for (const char* order : {"in order of rows", "search by search down", "from the last search up"}) {
            SCOPED_TRACE(std::string(idiom.name) + ", " + order);
            Worksheet ws;
            for (int i = 1; i <= n; ++i) {
                ws.SetNumber(i, 1, idiom.input(i));
                ws.SetEntry(i, 2, idiom.key(i));
                ws.SetFormula(i, 5, idiom.search(i));
                ws.SetNumber(i, 4, 10 * i);
            }
            for (int phase = 0; phase < 3; ++phase) {
                if (phase == 1) {
                    ws.SetNumber(n / 2, 1, ws.ValueAt(n / 2, 1).number + 5);
                } else if (phase == 2) {
                    // A key typed in place: between its neighbours for a sorted column, a figure
                    // of the rows above for the others.
                    const double k = idiom.type ? (ws.ValueAt(n / 2 - 1, 2).number + ws.ValueAt(n / 2, 2).number) / 2 : ws.ValueAt(3, 2).number;
                    ws.SetNumber(n / 2, 2, k);
                }
                const uint64_t before = ws.CellsGatheredForSearches();
                // Searching row by row down, each search needs the key of its own row first (as a
                // search left of the keys would).
                if (order[0] == 'i')
                    ws.CircularCells();
                for (int k = 0; k < n && order[0] != 'i'; ++k)
                    ws.ValueAt(order[0] == 's' ? k + 1 : n - k, 5);
                EXPECT_LE(ws.CellsGatheredForSearches() - before, static_cast<uint64_t>(4 * n)) << "phase " << phase;
                // The keys' column (and row 1, the first range being one cell).
                EXPECT_LE(ws.CellsKeptForSearches(), static_cast<size_t>(n + 4)) << "phase " << phase;
                std::vector<double> keys(n + 1);
                for (int k = 1; k <= n; ++k)
                    keys[static_cast<size_t>(k)] = ws.ValueAt(k, 2).number;
                for (int i = 1; i <= n; ++i) {
                    const double x = idiom.sought(ws, i);
                    int j = 0;
                    for (int k = 1; k <= i; ++k)
                        if (idiom.type ? idiom.type * CompareNumbers(keys[static_cast<size_t>(k)], x) <= 0 : j == 0 && keys[static_cast<size_t>(k)] == x)
                            j = k;
                    const Value expected = idiom.gives(j, i);
                    ASSERT_TRUE(Same(ws.ValueAt(i, 5), expected)) << "phase " << phase << ", E" << i << " " << ws.Formula(i, 5) << " gives "
                                                                  << Shown(ws.ValueAt(i, 5)) << ", expected " << Shown(expected);
                }
            }
        }
    // Along a row: HLOOKUP over the keys to the left, computed, filled right.
    constexpr int m = 250;
    for (const bool exact : {false, true}) {
        SCOPED_TRACE(exact ? "exact HLOOKUP along a row" : "HLOOKUP along a row");
        Worksheet ws;
        for (int c = 1; c <= m; ++c) {
            const std::string col = ColumnName(c);
            ws.SetFormula(1, c, exact ? "MOD(COLUMN()*31,50)" : "2*COLUMN()");
            ws.SetNumber(2, c, 10 * c);
            ws.SetNumber(3, c, exact ? c * 31 % 50 : 2.0 * (c * 31 % m) + 1);
            ws.SetFormula(4, c, "HLOOKUP(" + col + "3,$A$1:" + col + "2,2" + (exact ? ",FALSE)" : ")"));
        }
        ws.CircularCells();
        for (int c = 1; c <= m; ++c) {
            const int x = static_cast<int>(ws.ValueAt(3, c).number);
            int j = exact ? 0 : std::min(c, x / 2);
            for (int k = 1; exact && k <= c && j == 0; ++k)
                if (k * 31 % 50 == x)
                    j = k;
            ASSERT_TRUE(Same(ws.ValueAt(4, c), j ? Value::Num(10 * j) : Value::Err("#N/A"))) << RefText(4, c) << " gives " << Shown(ws.ValueAt(4, c));
        }
        EXPECT_LE(ws.CellsGatheredForSearches(), static_cast<uint64_t>(4 * m));
    }
}

// Generated logs searched over ranges growing and shrinking with the row (sorted both ways, exact,
// MATCH, VLOOKUP, LOOKUP; HLOOKUP along a row), over keys typed and computed (running totals,
// figures, texts, logical values, errors, empty cells), edited over and over, some cells computed
// between the edits in any order: after any run of edits every cell shows what a full
// recalculation gives, and every search what it gives over the keys' values typed in place.
TEST(Recalc, GeneratedEditsOfSearchesOverGrowingRangesShowWhatAFullRecalculationGives)
{
    constexpr int n = 24;
    const char* const inputs[] = {"1", "2", "3", "0", "-1", "4.5", "x", "b", "TRUE", "", "=1/0", "7"};
    // Keys; R stands for the row before, r for the row.
    const char* const keys[] = {"1", "2", "5", "b", "c", "TRUE", "", "=1/0", "=BR+Ar", "=2*ROW()", "=Ar", "=MOD(ROW()*7,5)",
                                "=IF(ISNUMBER(Ar),Ar,\"t\"&ROW())", "=-ROW()", "=Ar>1", "=BR"};
    const char* const searches[] = {"MATCH(Ar,$B$1:Br)",          "MATCH(Ar,$B$1:Br,-1)",       "MATCH(Br,$B$1:Br,0)=ROW()",
                                    "VLOOKUP(Ar,$B$1:Cr,2)",       "LOOKUP(Ar,$B$1:Br,$A$1:Ar)", "VLOOKUP(Ar,$B$1:Br,1,FALSE)",
                                    "MATCH(Ar,Br:$B$24)",          "MATCH(Ar,Br:$B$24,0)",       "HLOOKUP(Ar,$B$1:Cr,2,FALSE)"};
    auto in = [](std::string f, int row) {
        for (size_t i = 0; i + 1 < f.size(); ++i)
            if ((f[i] == 'A' || f[i] == 'B' || f[i] == 'C') && (f[i + 1] == 'r' || f[i + 1] == 'R')) {
                const std::string at = std::to_string(f[i + 1] == 'r' ? row : std::max(1, row - 1));
                f.replace(i + 1, 1, at);
            }
        return f;
    };
    // Along row 30 the same keys; row 31 the figures sought, row 32 and 33 searches of the keys to
    // the left of their column.
    auto along = [](int c) {
        const std::string col = ColumnName(c);
        return std::vector<std::string>{"HLOOKUP(" + col + "31,$A$30:" + col + "30,1)", "HLOOKUP(" + col + "31,$A$30:" + col + "30,1,FALSE)"};
    };
    // A key of row r; the first row's takes the input beside it in place of the key before.
    auto key = [in](std::string f, int r) { return in(r == 1 && f.find("BR") != std::string::npos ? std::string("=Ar") : f, r); };
    auto alongKey = [](const char* k, int c) {
        std::string f = c == 1 && std::string_view(k).find("BR") != std::string_view::npos ? "=Ar" : k;
        const std::string col = ColumnName(c), before = ColumnName(std::max(1, c - 1));
        for (const auto& [from, to] : {std::pair<std::string, std::string>{"BR", before + "30"}, {"Ar", col + "31"}, {"ROW()", "COLUMN()"}})
            for (size_t i = f.find(from); i != std::string::npos; i = f.find(from, i + to.size()))
                f.replace(i, from.size(), to);
        return f;
    };
    for (unsigned seed = 1; seed <= 60; ++seed) {
        std::mt19937 rng(seed);
        auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
        auto any = [&](const auto& list) { return list[pick(0, static_cast<int>(std::size(list)) - 1)]; };
        Book b;
        Worksheet& ws = b.Add("Sheet1");
        for (int r = 1; r <= n; ++r) {
            ws.SetEntry(r, 1, any(inputs));
            ws.SetEntry(r, 2, key(any(keys), r));
            for (size_t k = 0; k < std::size(searches); ++k)
                ws.SetEntry(r, 3 + static_cast<int>(k), "=" + in(searches[k], r));
            ws.SetEntry(30, r, alongKey(any(keys), r));
            ws.SetEntry(31, r, any(inputs));
            const std::vector<std::string> f = along(r);
            for (size_t k = 0; k < f.size(); ++k)
                ws.SetFormula(32 + static_cast<int>(k), r, f[k]);
        }
        std::string edits;
        for (int step = 0; step < 40; ++step) {
            const int r = pick(1, n);
            switch (pick(0, 3)) {
            case 0:
                ws.SetEntry(r, 1, any(inputs));
                break;
            case 1:
                ws.SetEntry(r, 2, key(any(keys), r));
                break;
            case 2:
                ws.SetEntry(30, r, alongKey(any(keys), r));
                break;
            default:
                ws.SetEntry(31, r, any(inputs));
                break;
            }
            edits += RefText(r, 1) + "/" + RefText(r, 2) + "/" + RefText(30, r) + " ";
            // Some cells computed, or none, or all, in any order.
            std::vector<std::pair<int, int>> cells;
            ws.ForEachCell({1, 1, kMaxRows, kMaxCols}, [&](int row, int col) {
                cells.emplace_back(row, col);
                return true;
            });
            std::shuffle(cells.begin(), cells.end(), rng);
            cells.resize(static_cast<size_t>(pick(0, static_cast<int>(cells.size()))));
            for (const auto& [row, col] : cells)
                ws.ValueAt(row, col);
            if (pick(0, 2) != 0)
                continue;
            SCOPED_TRACE("seed " + std::to_string(seed) + ", step " + std::to_string(step) + ": " + edits);
            // The keys' values typed in place, the searches as they are.
            Worksheet typed;
            ws.ForEachCell({1, 1, kMaxRows, kMaxCols}, [&](int row, int col) {
                if (!(row <= n && col == 2) && row != 30) {
                    typed.SetEntry(row, col, ws.Entry(row, col));
                    return true;
                }
                const Value v = ws.ValueAt(row, col);
                switch (v.kind) {
                case Value::Number:
                    typed.SetNumber(row, col, v.number);
                    break;
                case Value::Text:
                    typed.SetText(row, col, v.text);
                    break;
                case Value::Logical:
                    typed.SetLogical(row, col, v.number != 0);
                    break;
                case Value::Error:
                    typed.SetError(row, col, v.text);
                    break;
                default:
                    break;
                }
                return true;
            });
            bool same = true;
            ws.ForEachCell({1, 1, kMaxRows, kMaxCols}, [&](int row, int col) {
                if (ws.HasFormula(row, col) && !(row <= n && col == 2) && row != 30 && !Same(ws.ValueAt(row, col), typed.ValueAt(row, col))) {
                    ADD_FAILURE() << RefText(row, col) << " " << ws.Entry(row, col) << " gives " << Shown(ws.ValueAt(row, col))
                                  << ", over the keys typed " << Shown(typed.ValueAt(row, col));
                    same = false;
                }
                return same;
            });
            ASSERT_TRUE(same);
            ASSERT_TRUE(ShowsAFullRecalculation(*b.book));
            edits.clear();
        }
    }
}

// The parts of an array formula over several cells that do not depend on the place or the cell
// (a SUM over the ranges, a COUNTIF) are worked out once for the block; ROW() and the ranges read
// place by place stay each cell's own. A = 1, 2, 3, the block over B1:B3.
TEST(Recalc, PartsOfAnArrayBlockTheSameInEveryCellAreWorkedOutOnce)
{
    const struct {
        const char* formula;
        double shows[3];
    } cases[] = {
        {"A1:A3/SUM(A1:A3*1)", {1.0 / 6, 2.0 / 6, 3.0 / 6}},
        {"SUM(A1:A3*1)*ROW()", {6, 12, 18}},
        {"A1:A3+ROW()", {2, 4, 6}},
        {"A1:A3*COUNTIF(A1:A3,\">1\")", {2, 4, 6}},
        {"SUM(A1:A3*ROW(A1:A3))", {14, 14, 14}},
        {"INDEX(A1:A3,ROW()-ROW(B$1)+1)*SUM(A1:A3*1)", {6, 12, 18}},
        {"SUM(IF(A1:A3>ROW(),1,0))", {2, 1, 0}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.formula);
        Worksheet ws;
        for (int r = 1; r <= 3; ++r)
            ws.SetNumber(r, 1, r);
        ws.SetArrayFormula(1, 2, k.formula, 3, 1);
        for (int r = 1; r <= 3; ++r)
            EXPECT_DOUBLE_EQ(ws.ValueAt(r, 2).number, k.shows[r - 1]) << "B" << r << " " << ws.ValueAt(r, 2).text;
        ws.SetNumber(2, 1, 20);
        Worksheet fresh;
        for (int r = 1; r <= 3; ++r)
            fresh.SetNumber(r, 1, ws.ValueAt(r, 1).number);
        fresh.SetArrayFormula(1, 2, k.formula, 3, 1);
        for (int r = 1; r <= 3; ++r)
            EXPECT_TRUE(Same(ws.ValueAt(r, 2), fresh.ValueAt(r, 2))) << "B" << r << " after A2 changed";
    }
    // {=A1:A100/SUM(A1:A100*1)}: the SUM's hundred places are worked out once, not in every cell.
    Worksheet ws;
    for (int r = 1; r <= 100; ++r)
        ws.SetNumber(r, 1, r);
    ws.SetArrayFormula(1, 2, "A1:A100/SUM(A1:A100*1)", 100, 1);
    const uint64_t before = ws.PlacesWorked();
    for (int r = 1; r <= 100; ++r)
        EXPECT_DOUBLE_EQ(ws.ValueAt(r, 2).number, r / 5050.0);
    EXPECT_LE(ws.PlacesWorked() - before, 100u);
    ws.SetNumber(100, 1, 0);
    for (int r = 1; r <= 100; ++r)
        EXPECT_DOUBLE_EQ(ws.ValueAt(r, 2).number, r == 100 ? 0 : r / 4950.0);
    EXPECT_LE(ws.PlacesWorked() - before, 200u);
}

// SUMPRODUCT gives the first error of its arrays, in the order of their places and then of its
// arguments: an array worked out place by place stops there. Whole columns times whole rows
// ((B:C>0)*13:45) are #N/A past the two columns, found at the third place.
TEST(Recalc, SumproductEndsAtTheFirstErrorOfItsArrays)
{
    Worksheet ws;
    for (int r = 1; r <= 16000; ++r) {
        ws.SetNumber(r, 2, r % 5 - 2);
        ws.SetNumber(r, 3, r % 7);
    }
    ws.SetFormula(1, 5, "SUMPRODUCT((B:C>0)*13:45)");
    const uint64_t before = ws.PlacesWorked();
    EXPECT_EQ(ws.ValueAt(1, 5).text, "#N/A");
    EXPECT_LE(ws.PlacesWorked() - before, 10u);

    // Generated columns holding errors, multiplied in two arrays of one shape or two.
    const char* const entries[] = {"1", "2", "-1", "0", "=1/0", "=NA()", "x", "", "TRUE"};
    for (unsigned seed = 1; seed <= 60; ++seed) {
        std::mt19937 rng(seed);
        auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
        Worksheet s;
        for (int r = 1; r <= 6; ++r)
            for (int c = 1; c <= 2; ++c)
                s.SetEntry(r, c, entries[pick(0, static_cast<int>(std::size(entries)) - 1)]);
        const int rowsB = pick(0, 3) == 0 ? 5 : 6;
        s.SetFormula(1, 4, "SUMPRODUCT(A1:A6*2,B1:B" + std::to_string(rowsB) + "+0)");
        // Worked out here: x*2 and x+0 place by place, the first error by place and then argument.
        auto term = [&](int r, int c, bool times) {
            const Value v = s.ValueAt(r, c);
            return Arithmetic(v, Value::Num(times ? 2 : 0), [&](double a, double b) { return Value::Num(times ? a * b : a + b); });
        };
        Value expected = Value::Num(0);
        if (rowsB != 6) {
            expected = Value::Err("#VALUE!");
        } else {
            double sum = 0;
            for (int r = 1; r <= 6 && expected.kind != Value::Error; ++r) {
                const Value a = term(r, 1, true), b = term(r, 2, false);
                if (a.kind == Value::Error)
                    expected = a;
                else if (b.kind == Value::Error)
                    expected = b;
                else
                    sum += a.number * b.number;
            }
            if (expected.kind != Value::Error)
                expected = Value::Num(sum);
        }
        EXPECT_TRUE(Same(s.ValueAt(1, 4), expected)) << "seed " << seed << " gives " << Shown(s.ValueAt(1, 4)) << ", expected "
                                                     << Shown(expected);
    }
}

} // namespace
} // namespace kel::sheet::recalc

// COUNTIF, SUMIF, AVERAGEIF and their forms of several criteria: what they give is what comparing
// every cell with the criterion gives, whether a grouping of the range's cells by value answers
// the criterion or not, and what they keep from one formula to the next never shows anything but
// what a full recalculation of the workbook shows.
#include <gtest/gtest.h>

#include <QLocale>

#include <map>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "sheet/functions.h"
#include "sheet/workbook.h"
#include "sheet/worksheet.h"
#include "tests/sheet/testbook.h"

namespace kel::sheet::criteria {
namespace {

bool Same(const Value& a, const Value& b) { return a.kind == b.kind && a.number == b.number && a.text == b.text; }

std::string Shown(const Value& v)
{
    return v.kind == Value::Number ? std::to_string(v.number) : v.kind == Value::Empty ? std::string("(empty)") : v.text;
}

// What the conditional functions give of the cells of A1:A`rows` and B1:B`rows`, worked out cell by
// cell: how many cells of A meet `k` (and with `also` their cell of B), and the total and mean of
// the numbers of B beside them (the first error there the result).
struct CellByCell {
    Value count, sum, mean;
};
CellByCell Expected(const Worksheet& ws, int rows, const Criterion& k, const Criterion* also = nullptr)
{
    double count = 0, sum = 0, numbers = 0;
    Value error;
    for (int r = 1; r <= rows; ++r) {
        if (!Meets(k, ws.ValueAt(r, 1)) || (also && !Meets(*also, ws.ValueAt(r, 2))))
            continue;
        ++count;
        const Value b = ws.ValueAt(r, 2);
        if (b.kind == Value::Error && error.kind != Value::Error)
            error = b;
        if (b.kind == Value::Number) {
            sum += b.number;
            ++numbers;
        }
    }
    if (error.kind == Value::Error)
        return {Value::Num(count), error, error};
    return {Value::Num(count), Value::Num(sum), numbers == 0 ? Value::Err("#DIV/0!") : Value::Num(sum / numbers)};
}

// A column of values of every kind, and criteria of every kind in D (those a grouping answers and
// those it does not): each function gives what comparing the cells one by one gives.
TEST(Criteria, EveryCriterionGivesWhatComparingEachCellGives)
{
    const char* const column[] = {
        "5",      "'5",      "'05",        "5.000000000000001", "'5.0",   "win",    "Win",   "'WIN",   "'win ", "wins",
        "Straße", "STRASSE", "TRUE",       "FALSE",             "#N/A",   "=\"#N/A\"", "=NA()", "0",      "",      "'2024-03-15",
        "=2+3",   "=\"win\"", "=A1=5",     "1E-20",             "-0",     "'",      "=\"\"", "w?n",    "'=5",   "#DIV/0!",
    };
    const char* const criteria[] = {
        "5",  "'5",   "=5",    "5.0000000000000004", "5.01", "0",     "'win",   "'=win", "'WIN",  "'Straße",
        "'strasse", "'win ", "'2024-03-15", "2024-03-15", "TRUE", "=\"#N/A\"", "'<>5",  "'>4",    "'w*",   "'w~?n",
        "'",  "'=",   "'<>",   "'<>win",             "1E-20", "'5.0",  "=A12",   "'wi?",   "'=5.0", "=A22",
    };
    constexpr int kRows = static_cast<int>(std::size(column));
    // Dates typed in the user's order of day and month.
    const QLocale was;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    Worksheet ws;
    for (int r = 1; r <= kRows; ++r) {
        ws.SetEntry(r, 1, column[r - 1]);
        // Figures beside them, a text and an error among them.
        ws.SetEntry(r, 2, r == 7 ? "'x" : r == 13 ? "=1/0" : std::to_string(r * 1.5));
    }
    const Criterion positive = ReadCriterion(Value::Str(">3"));
    for (int j = 1; j <= static_cast<int>(std::size(criteria)); ++j) {
        ws.SetEntry(j, 4, criteria[j - 1]);
        const std::string d = "D" + std::to_string(j), a = "$A$1:$A$" + std::to_string(kRows), b = "$B$1:$B$" + std::to_string(kRows);
        const std::string formulas[] = {
            "COUNTIF(" + a + "," + d + ")",
            "SUMIF(" + a + "," + d + "," + b + ")",
            "AVERAGEIF(" + a + "," + d + "," + b + ")",
            "COUNTIFS(" + a + "," + d + ")",
            "SUMIFS(" + b + "," + a + "," + d + ")",
            "AVERAGEIFS(" + b + "," + a + "," + d + ")",
            "COUNTIFS(" + a + "," + d + "," + b + ",\">3\")",
            "SUMIFS(" + b + "," + b + ",\">3\"," + a + "," + d + ")",
        };
        for (int f = 0; f < 8; ++f)
            ws.SetFormula(j, 5 + f, formulas[f]);
    }
    for (int j = 1; j <= static_cast<int>(std::size(criteria)); ++j) {
        const Criterion k = ReadCriterion(ws.ValueAt(j, 4));
        SCOPED_TRACE(std::string("criterion ") + criteria[j - 1]);
        const CellByCell one = Expected(ws, kRows, k), two = Expected(ws, kRows, k, &positive);
        const Value expected[] = {one.count, one.sum, one.mean, one.count, one.sum, one.mean, two.count, two.sum};
        for (int f = 0; f < 8; ++f)
            EXPECT_TRUE(Same(ws.ValueAt(j, 5 + f), expected[f]))
                << ws.Formula(j, 5 + f) << " gives " << Shown(ws.ValueAt(j, 5 + f)) << ", cell by cell " << Shown(expected[f]);
    }
    QLocale::setDefault(was);
}

// An error's name as the criterion meets the cells holding that error and the texts spelling it,
// as other spreadsheets count them; "<>" leaves both out.
TEST(Criteria, AnErrorsNameMeetsTheErrorAndItsTextAlike)
{
    Worksheet ws;
    const char* const cells[] = {"#N/A", "", "=NA()", "'n/a", "#DIV/0!", "=\"#DIV/0!\""};
    for (int r = 1; r <= 6; ++r) {
        ws.SetEntry(r, 1, cells[r - 1]);
        ws.SetNumber(r, 2, 1 << (r - 1));
    }
    ws.SetText(2, 1, "#N/A");
    ASSERT_EQ(ws.ValueAt(6, 1).kind, Value::Text);
    const struct {
        const char* formula;
        double gives;
    } cases[] = {
        {"COUNTIF(A1:A6,\"#N/A\")", 3},     {"COUNTIF(A1:A6,\"=#N/A\")", 3},      {"COUNTIF(A1:A6,\"<>#N/A\")", 3},
        {"SUMIF(A1:A6,\"#N/A\",B1:B6)", 7}, {"COUNTIFS(A1:A6,\"#N/A\")", 3},      {"SUMIFS(B1:B6,A1:A6,\"#DIV/0!\")", 48},
        {"COUNTIF(A1:A6,A2)", 3},           {"COUNTIF(A1:A6,\"#DIV/0!\")", 2},    {"COUNTIF(A1:A6,\"n/a\")", 1},
    };
    for (const auto& k : cases) {
        ws.SetEntry(1, 4, std::string("=") + k.formula);
        EXPECT_TRUE(Same(ws.ValueAt(1, 4), Value::Num(k.gives))) << k.formula << " gives " << Shown(ws.ValueAt(1, 4));
    }
}

// A running count over a column of a few texts repeated, B{i} =COUNTIF($A$1:A{i},"win") and
// C{i} =COUNTIF($A$1:A{i},A{i}) filled down: every range is another, so each is grouped once and
// the groupings kept hold every cell of their ranges. What they keep stays within a few times the
// sheet's cells (kept for every row, they would hold the square of the rows), computed as an
// opened workbook is and again after a result is typed, and every count is right.
TEST(Criteria, RunningCountsOfRepeatedTextsKeepWithinTheSheetsSize)
{
    constexpr int n = 2000;
    auto result = [](int r) { return r % 3 != 0 ? "win" : "loss"; };
    Worksheet ws;
    for (int r = 1; r <= n; ++r) {
        const std::string i = std::to_string(r);
        ws.SetText(r, 1, result(r));
        ws.SetFormula(r, 2, "COUNTIF($A$1:A" + i + ",\"win\")");
        ws.SetFormula(r, 3, "COUNTIF($A$1:A" + i + ",A" + i + ")");
    }
    const size_t most = 4 * static_cast<size_t>(3 * n) + 65536 + n;
    for (const bool edited : {false, true}) {
        SCOPED_TRACE(edited ? "after A10 typed" : "opened");
        if (edited)
            ws.SetText(10, 1, "win");
        ws.CircularCells();
        EXPECT_LE(ws.CellsKeptForCriteria(), most);
        int wins = 0, losses = 0;
        for (int r = 1; r <= n; ++r) {
            const bool win = ws.ValueAt(r, 1).text == "win";
            (win ? wins : losses) += 1;
            ASSERT_EQ(ws.ValueAt(r, 2).number, wins) << "B" << r;
            ASSERT_EQ(ws.ValueAt(r, 3).number, win ? wins : losses) << "C" << r;
        }
        EXPECT_LE(ws.CellsKeptForCriteria(), most);
    }
}

// Generated edits of a log of keys (A) and figures (B) with the conditional functions over it on
// every row, over the whole log, over the rows down to their own and from another sheet: cells
// typed (numbers, texts, numbers written as texts, formulas, errors), cleared, copied, rows inserted
// and deleted, with some cells computed between the edits and others not. After each edit every
// cell shows what it shows once all that was computed is dropped and computed again.
TEST(Criteria, GeneratedEditsShowWhatAFullRecalculationGives)
{
    constexpr int kRows = 30;
    const std::string a = "$A$1:$A$" + std::to_string(kRows), b = "$B$1:$B$" + std::to_string(kRows);
    const char* const keys[] = {"1", "2", "3", "'2", "p", "P", "'p ", "=1+1", "=\"P\"", "", "TRUE", "#N/A"};
    const char* const figures[] = {"1", "2.5", "-4", "'x", "", "=A2", "#DIV/0!", "1E300", "=ROW()"};
    for (unsigned seed = 1; seed <= 25; ++seed) {
        std::mt19937 rng(seed);
        auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
        TestBook book;
        Worksheet& s = book.Add("Log");
        Worksheet& other = book.Add("Other");
        for (int r = 1; r <= kRows; ++r) {
            const std::string i = std::to_string(r);
            s.SetEntry(r, 1, keys[pick(0, 6)]);
            s.SetEntry(r, 2, figures[pick(0, 2)]);
            s.SetFormula(r, 4, "SUMIF(" + a + ",A" + i + "," + b + ")");
            s.SetFormula(r, 5, "COUNTIF(" + a + ",A" + i + ")");
            s.SetFormula(r, 6, "AVERAGEIF(" + a + ",A" + i + "," + b + ")");
            s.SetFormula(r, 7, "SUMIFS(" + b + "," + a + ",A" + i + "," + b + ",\">1\")");
            s.SetFormula(r, 8, "COUNTIF(A$1:A" + i + ",A" + i + ")");
            s.SetFormula(r, 9, "COUNTIFS(" + a + ",\"p\"," + b + ",B" + i + ")+SUMIF(A1:A5,2,B" + i + ")");
            other.SetFormula(r, 1, "SUMIF(Log!" + a + ",Log!A" + i + ",Log!" + b + ")");
        }
        for (int step = 0; step < 30; ++step) {
            std::string what;
            const int r = pick(1, kRows), c = pick(1, 2);
            switch (pick(0, 7)) {
            case 0:
            case 1:
            case 2: {
                const char* entry = c == 1 ? keys[pick(0, static_cast<int>(std::size(keys)) - 1)]
                                           : figures[pick(0, static_cast<int>(std::size(figures)) - 1)];
                what = std::string("typed ") + entry + " into " + RefText(r, c);
                s.SetEntry(r, c, entry);
                break;
            }
            case 3: {
                what = "cleared " + RefText(r, 1) + ":" + RefText(r + 2, 2);
                (void)s.Clear({r, 1, r + 2, 2}, 3);
                break;
            }
            case 4: {
                const int to = pick(1, kRows);
                what = "copied " + RefText(r, 1) + ":" + RefText(r + 1, 2) + " to " + RefText(to, 1);
                s.PasteCells(to, 1, s.CopyCells({r, 1, r + 1, 2}));
                break;
            }
            case 5:
                what = "inserted row " + std::to_string(r);
                ASSERT_TRUE(s.InsertRows(r, 1));
                break;
            case 6:
                what = "deleted row " + std::to_string(r);
                ASSERT_TRUE(s.DeleteRows(r, 1));
                break;
            default:
                what = "typed " + std::to_string(r) + " into " + RefText(r, 2) + " of every third row";
                for (int row = r % 3 + 1; row <= kRows; row += 3)
                    s.SetNumber(row, 2, r);
                break;
            }
            SCOPED_TRACE("seed " + std::to_string(seed) + ", step " + std::to_string(step) + ": " + what);
            // Some cells computed now, the rest when the next step asks for everything.
            if (pick(0, 1) == 0)
                for (int k = 0; k < 20; ++k)
                    s.ValueAt(pick(1, kRows + 2), pick(4, 9));
            std::map<std::tuple<const Worksheet*, int, int>, Value> shown;
            for (const Worksheet* ws : book.book->Sheets())
                ws->ForEachCell({1, 1, kMaxRows, kMaxCols}, [&](int row, int col) {
                    shown[{ws, row, col}] = ws->ValueAt(row, col);
                    return true;
                });
            book.book->Changed();
            for (const auto& [at, was] : shown) {
                const auto& [ws, row, col] = at;
                const Value now = ws->ValueAt(row, col);
                ASSERT_TRUE(Same(now, was)) << ws->Name << "!" << RefText(row, col) << " " << ws->Entry(row, col) << " showed "
                                            << Shown(was) << ", recalculated " << Shown(now);
            }
        }
    }
}

} // namespace
} // namespace kel::sheet::criteria

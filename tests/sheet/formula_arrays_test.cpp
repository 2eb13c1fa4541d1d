// Expressions over ranges worked out place by place, inside SUMPRODUCT and in one-cell array
// formulas, checked on generated formulas against a small evaluator of arrays of its own written
// here (not the worksheet's code):
// - an operator or a function of the place gives an array as large as its operands along each
//   line; an operand of one row (column) gives every row (column) the same values; a place past
//   the end of a longer operand's shorter partner is #N/A;
// - IF and CHOOSE with one test give the branch chosen whole; with a test that is an array, the
//   shape the test and the branches make together, as an operator's operands do, each place
//   taking its branch's value there (#N/A past the end of the test or of that branch);
// - IFERROR and the IS functions take an #N/A past a shorter range like any other error, and their
//   own result is #N/A past its end where it meets a longer range.
// The same formulas worked out by LibreOffice and Gnumeric (recorded by
// tools/sheetcompare/compare_arrays.py in the fixture fixtures/formula_arrays.tsv) show no figure of the
// worksheet that both programs contradict, other than where places past a shorter operand count:
// both programs cut an operation to the shorter operand, the worksheet gives #N/A there.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "sheet/formula.h"
#include "sheet/functions.h"
#include "sheet/worksheet.h"

namespace kel::sheet::formula_arrays {
namespace {

// The data every formula works on, A1:D8.
constexpr double kData[8][4] = {
    {34, 10, 1, 10}, {2, 20, 2, 20}, {3, 30, -3, 30}, {4, 40, 4, 5},
    {5, 0, 5, 7},    {6, 60, 6, 6},  {7, 70, 0, 4},   {8, 80, 8, 5},
};

// A value of the reference evaluator: a number, a logical value or an error.
struct RV {
    enum Kind { Num, Bool, Err } kind = Num;
    double n = 0;
    std::string err;
    static RV Number(double x) { return {Num, x, {}}; }
    static RV Logical(bool b) { return {Bool, b ? 1.0 : 0.0, {}}; }
    static RV Error(const char* e) { return {Err, 0, e}; }
};

// An array of values, row by row.
struct Arr {
    int rows = 1, cols = 1;
    std::vector<RV> v{RV{}};
    // The value at (i, j): a line of one broadcasts along it; past the end is #N/A (`past` set).
    RV at(int i, int j, bool& past) const
    {
        const int r = rows == 1 ? 0 : i, c = cols == 1 ? 0 : j;
        if (r >= rows || c >= cols) {
            past = true;
            return RV::Error("#N/A");
        }
        return v[static_cast<size_t>(r * cols + c)];
    }
    bool one() const { return rows == 1 && cols == 1; }
};

Arr Make(int rows, int cols) { return Arr{rows, cols, std::vector<RV>(static_cast<size_t>(rows * cols))}; }
int Along(int a, int b) { return a == 1 ? b : b == 1 ? a : std::max(a, b); }

// A generated expression: its text and its value, and whether its value met a place past the end
// of a shorter operand (where the other programs cut the operation to the shorter one instead).
struct Expr {
    std::string text;
    Arr value;
    bool uneven = false;
};

class Generator {
public:
    explicit Generator(uint64_t seed) : state_(seed) {}

    // A whole formula of one of the forms compared, and its value.
    std::pair<std::string, RV> formula(bool& uneven, bool& array)
    {
        const int form = pick(9);
        array = form > 0;
        Expr e = form == 8 ? compare(2) : expr(3);
        uneven = e.uneven;
        const Arr& a = e.value;
        std::string text;
        RV out;
        auto total = [&](bool count, bool most) {
            double s = count ? 0 : most ? -HUGE_VAL : 0;
            bool any = false;
            for (const RV& x : a.v) {
                if (x.kind == RV::Err && !count)
                    return x;
                if (x.kind != RV::Num)
                    continue;
                any = true;
                s = count ? s + 1 : most ? std::max(s, x.n) : s + x.n;
            }
            return RV::Number(most && !any ? 0 : s);
        };
        switch (form) {
        case 0: {
            text = "SUMPRODUCT(" + e.text + ")";
            out = RV::Number(0);
            for (const RV& x : a.v) {
                if (x.kind == RV::Err)
                    return {text, x};
                out.n += x.kind == RV::Num ? x.n : 0;
            }
            return {text, out};
        }
        case 1:
            return {"SUM(" + e.text + ")", total(false, false)};
        case 2:
            return {"COUNT(" + e.text + ")", total(true, false)};
        case 3:
            return {"MAX(" + e.text + ")", total(false, true)};
        // ROWS and COLUMNS of one value that is an error give that error.
        case 4:
            return {"ROWS(" + e.text + ")", a.one() && a.v[0].kind == RV::Err ? a.v[0] : RV::Number(a.rows)};
        case 5:
            return {"COLUMNS(" + e.text + ")", a.one() && a.v[0].kind == RV::Err ? a.v[0] : RV::Number(a.cols)};
        case 6:
            return {"COUNTA(" + e.text + ")", RV::Number(a.rows * a.cols)};
        case 7: {
            const int r = 1 + pick(a.rows + 1), c = 1 + pick(a.cols + 1);
            text = "INDEX(" + e.text + "," + std::to_string(r) + "," + std::to_string(c) + ")";
            if (a.one() && a.v[0].kind == RV::Err)
                return {text, a.v[0]};
            if (r > a.rows || c > a.cols)
                return {text, RV::Error("#REF!")};
            return {text, a.v[static_cast<size_t>((r - 1) * a.cols + c - 1)]};
        }
        default: {
            text = "AND(" + e.text + ")";
            bool all = true;
            for (const RV& x : a.v) {
                if (x.kind == RV::Err)
                    return {text, x};
                all = all && x.n != 0;
            }
            return {text, RV::Logical(all)};
        }
        }
    }

private:
    int pick(int n)
    {
        state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<int>((state_ >> 33) % static_cast<uint64_t>(n));
    }

    // A range of A1:D8 (one cell, part of a column, part of a row or a block) and its values.
    Expr range()
    {
        static const int kRanges[][4] = {{1, 1, 8, 1}, {1, 4, 8, 4}, {1, 2, 3, 2}, {5, 3, 8, 3}, {2, 4, 6, 4}, {1, 1, 1, 4},
                                         {3, 1, 3, 3}, {1, 1, 4, 2}, {1, 3, 8, 4}, {1, 1, 1, 1}, {4, 4, 4, 4}, {5, 1, 8, 1}};
        const int* r = kRanges[pick(static_cast<int>(std::size(kRanges)))];
        Expr e;
        e.text = std::string(1, static_cast<char>('A' + r[1] - 1)) + std::to_string(r[0]);
        if (r[0] != r[2] || r[1] != r[3])
            e.text += ":" + std::string(1, static_cast<char>('A' + r[3] - 1)) + std::to_string(r[2]);
        e.value = Make(r[2] - r[0] + 1, r[3] - r[1] + 1);
        for (int i = 0; i < e.value.rows; ++i)
            for (int j = 0; j < e.value.cols; ++j)
                e.value.v[static_cast<size_t>(i * e.value.cols + j)] = RV::Number(kData[r[0] - 1 + i][r[1] - 1 + j]);
        return e;
    }

    static Expr constant(int k)
    {
        Expr e;
        e.text = std::to_string(k);
        e.value.v[0] = RV::Number(k);
        return e;
    }

    // `op` of the values of `a` and `b` at each place.
    template <class Op>
    static Expr combine(const std::string& text, const Expr& a, const Expr& b, Op op)
    {
        Expr e;
        e.text = text;
        e.uneven = a.uneven || b.uneven;
        e.value = Make(Along(a.value.rows, b.value.rows), Along(a.value.cols, b.value.cols));
        for (int i = 0; i < e.value.rows; ++i)
            for (int j = 0; j < e.value.cols; ++j) {
                bool past = false;
                const RV x = a.value.at(i, j, past), y = b.value.at(i, j, past);
                e.uneven = e.uneven || past;
                RV& out = e.value.v[static_cast<size_t>(i * e.value.cols + j)];
                out = past ? RV::Error("#N/A") : x.kind == RV::Err ? x : y.kind == RV::Err ? y : op(x.n, y.n);
            }
        return e;
    }

    // x > k, a logical value at each place.
    Expr compare(int depth)
    {
        const Expr a = depth > 0 && pick(2) ? expr(depth - 1) : range();
        const int k = pick(30);
        return combine("(" + a.text + ">" + std::to_string(k) + ")", a, constant(k), [](double x, double y) { return RV::Logical(x > y); });
    }

    // IF(test, t, f) or CHOOSE(index, t, f): `index` gives 1 or 2 at each place.
    static Expr choose(const std::string& text, const Expr& test, bool byIndex, const Expr& t, const Expr& f)
    {
        Expr e;
        e.text = text;
        e.uneven = test.uneven;
        auto branch = [&](const RV& c) { return byIndex ? (c.n == 1 ? &t : &f) : (c.n != 0 ? &t : &f); };
        if (test.value.one()) {
            const RV& c = test.value.v[0];
            if (c.kind == RV::Err) {
                e.value.v[0] = c;
                return e;
            }
            const Expr* b = branch(c);
            e.value = b->value;
            e.uneven = e.uneven || b->uneven;
            return e;
        }
        e.value = Make(Along(test.value.rows, Along(t.value.rows, f.value.rows)), Along(test.value.cols, Along(t.value.cols, f.value.cols)));
        for (int i = 0; i < e.value.rows; ++i)
            for (int j = 0; j < e.value.cols; ++j) {
                bool past = false;
                const RV c = test.value.at(i, j, past);
                RV& out = e.value.v[static_cast<size_t>(i * e.value.cols + j)];
                if (c.kind == RV::Err) {
                    out = c;
                } else {
                    const Expr* b = branch(c);
                    out = b->value.at(i, j, past);
                    e.uneven = e.uneven || b->uneven;
                }
                e.uneven = e.uneven || past;
            }
        return e;
    }

    Expr expr(int depth)
    {
        if (depth == 0)
            return pick(5) ? range() : constant(pick(9));
        switch (pick(9)) {
        case 0:
        case 1: {
            const Expr a = expr(depth - 1), b = expr(depth - 1);
            const int op = pick(3);
            const char sign = "+-*"[op];
            return combine("(" + a.text + sign + b.text + ")", a, b, [op](double x, double y) {
                return RV::Number(op == 0 ? x + y : op == 1 ? x - y : x * y);
            });
        }
        case 2: {
            // A division that meets #DIV/0! where a value equals k.
            const Expr a = expr(depth - 1);
            const int k = pick(9);
            const Expr d = combine("(" + a.text + "-" + std::to_string(k) + ")", a, constant(k),
                                   [](double x, double y) { return RV::Number(x - y); });
            return combine("1/" + d.text, constant(1), d,
                           [](double x, double y) { return y == 0 ? RV::Error("#DIV/0!") : RV::Number(x / y); });
        }
        case 3: {
            // A test of one cell, or over a range.
            const Expr test = pick(3) == 0 ? combine("A1>100", range1(), constant(100), [](double x, double y) { return RV::Logical(x > y); })
                                           : compare(depth - 1);
            const Expr t = expr(depth - 1), f = expr(depth - 1);
            return choose("IF(" + test.text + "," + t.text + "," + f.text + ")", test, false, t, f);
        }
        case 4: {
            Expr index;
            if (pick(2)) {
                index = constant(1 + pick(2));
            } else {
                const Expr c = compare(depth - 1);
                index = combine("1+" + c.text, constant(1), c, [](double x, double y) { return RV::Number(x + y); });
            }
            const Expr t = expr(depth - 1), f = expr(depth - 1);
            return choose("CHOOSE(" + index.text + "," + t.text + "," + f.text + ")", index, true, t, f);
        }
        case 5: {
            const Expr a = expr(depth - 1);
            const int k = pick(9);
            Expr e = combine("IFERROR(" + a.text + "," + std::to_string(k) + ")", a, constant(k),
                             [](double x, double) { return RV::Number(x); });
            // IFERROR takes the error, the place past a shorter range included.
            for (int i = 0; i < e.value.rows; ++i)
                for (int j = 0; j < e.value.cols; ++j) {
                    bool past = false;
                    const RV x = a.value.at(i, j, past);
                    e.value.v[static_cast<size_t>(i * e.value.cols + j)] = x.kind == RV::Err ? RV::Number(k) : x;
                }
            return e;
        }
        case 6: {
            const Expr a = expr(depth - 1);
            const int which = pick(3);
            const char* name = which == 0 ? "ISNA" : which == 1 ? "ISERROR" : "ISNUMBER";
            Expr e = a;
            e.text = std::string(name) + "(" + a.text + ")*1";
            for (RV& x : e.value.v) {
                const bool is = which == 0 ? x.kind == RV::Err && x.err == "#N/A" : which == 1 ? x.kind == RV::Err : x.kind == RV::Num;
                x = RV::Number(is ? 1 : 0);
            }
            return e;
        }
        default:
            return range();
        }
    }

    // A1 alone.
    static Expr range1()
    {
        Expr e;
        e.text = "A1";
        e.value.v[0] = RV::Number(kData[0][0]);
        return e;
    }

    uint64_t state_;
};

std::string Shown(const RV& v)
{
    if (v.kind == RV::Err)
        return v.err;
    if (v.kind == RV::Bool)
        return v.n != 0 ? "TRUE" : "FALSE";
    std::ostringstream s;
    s.precision(15);
    s << v.n;
    return s.str();
}

// What the worksheet gives: its error code, TRUE or FALSE, a text, or the number to 15 digits.
std::string ShownHere(const Value& v)
{
    if (v.kind == Value::Error)
        return v.text;
    if (v.kind == Value::Logical)
        return v.number != 0 ? "TRUE" : "FALSE";
    if (v.kind == Value::Text)
        return v.text;
    return Shown(RV::Number(v.number));
}

bool SameFigure(const std::string& a, const std::string& b)
{
    if (a == b)
        return true;
    char* ea = nullptr;
    char* eb = nullptr;
    const double x = std::strtod(a.c_str(), &ea), y = std::strtod(b.c_str(), &eb);
    return !a.empty() && !b.empty() && *ea == 0 && *eb == 0 && std::fabs(x - y) <= 1e-9 * std::max(1.0, std::fabs(x));
}

struct Generated {
    std::string formula; // as typed: "=..." or "{=...}"
    std::string expected;
    bool uneven = false;
};

std::vector<Generated> Formulas(int count)
{
    std::vector<Generated> out;
    Generator g(20261217);
    for (int i = 0; i < count; ++i) {
        bool uneven = false, array = false;
        const auto [f, v] = g.formula(uneven, array);
        out.push_back({array ? "{=" + f + "}" : "=" + f, Shown(v), uneven});
    }
    return out;
}

Worksheet DataSheet()
{
    Worksheet ws;
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 4; ++c)
            ws.SetNumber(r + 1, c + 1, kData[r][c]);
    return ws;
}

// Each generated formula gives what the reference evaluator gives. With KELVANE_WRITE_FORMULAS set
// to a path, the formulas and the data are written there for the comparison with other programs.
TEST(FormulaArrays, GeneratedFormulasGiveWhatArraysMake)
{
    const std::vector<Generated> formulas = Formulas(1500);
    Worksheet ws = DataSheet();
    int uneven = 0;
    for (size_t i = 0; i < formulas.size(); ++i) {
        const int row = 20 + static_cast<int>(i);
        ws.SetEntry(row, 10, formulas[i].formula);
        EXPECT_TRUE(SameFigure(ShownHere(ws.ValueAt(row, 10)), formulas[i].expected))
            << formulas[i].formula << " gives " << ShownHere(ws.ValueAt(row, 10)) << ", arrays make " << formulas[i].expected;
        uneven += formulas[i].uneven ? 1 : 0;
    }
    // The generated formulas reach both kinds of places.
    EXPECT_GT(uneven, 100);
    EXPECT_LT(uneven, 1400);
    if (const char* path = std::getenv("KELVANE_WRITE_FORMULAS")) {
        std::ofstream out(path);
        for (const Generated& g : formulas)
            out << g.formula << "\n";
    }
}

// LibreOffice's and Gnumeric's figures for the same formulas on the same data: where both give the
// same figure, the worksheet gives it too, unless the formula meets a place past a shorter operand.
TEST(FormulaArrays, NoFigureBothOtherProgramsContradict)
{
    std::ifstream in(std::string(KELVANE_TEST_DIR) + "/fixtures/formula_arrays.tsv");
    ASSERT_TRUE(in) << "fixture formula_arrays.tsv";
    std::map<std::string, const Generated*> byFormula;
    const std::vector<Generated> formulas = Formulas(1500);
    for (const Generated& g : formulas)
        byFormula[g.formula] = &g;
    Worksheet ws = DataSheet();
    int row = 20, compared = 0, agreed = 0, choices = 0;
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        std::string formula, lo, gn;
        if (!std::getline(fields, formula, '\t') || !std::getline(fields, lo, '\t') || !std::getline(fields, gn, '\t'))
            continue;
        const auto it = byFormula.find(formula);
        ASSERT_NE(it, byFormula.end()) << formula << " is not among the generated formulas";
        ws.SetEntry(row, 10, formula);
        const std::string here = ShownHere(ws.ValueAt(row++, 10));
        ++compared;
        if (!SameFigure(lo, gn))
            continue;
        ++agreed;
        if (SameFigure(here, lo))
            continue;
        ++choices;
        EXPECT_TRUE(it->second->uneven) << formula << " gives " << here << "; LibreOffice and Gnumeric give " << lo;
    }
    EXPECT_EQ(compared, 1500);
    EXPECT_GT(agreed, 300);
    std::cout << compared << " formulas compared, " << agreed << " where both programs agree, " << choices
              << " of those differing where places past a shorter operand count\n";
}

// The sheet the examples below work on, the one LibreOffice and Gnumeric were given:
//        A    B      C    D
//   1    34   win    1    10
//   2    2    push   2    20
//   3    3    loss   3    30
//   4    4    push   4    5
//   5    5    1      5    7
//   6    6           6    6
//   7    7    2      7    4
//   8    8    x      8    5
Worksheet ExampleSheet()
{
    Worksheet ws;
    const char* b[] = {"win", "push", "loss", "push", "1", "", "2", "x"};
    const double d[] = {10, 20, 30, 5, 7, 6, 4, 5};
    for (int r = 1; r <= 8; ++r) {
        ws.SetNumber(r, 1, r == 1 ? 34 : r);
        ws.SetEntry(r, 2, b[r - 1]);
        ws.SetNumber(r, 3, r);
        ws.SetNumber(r, 4, d[r - 1]);
    }
    return ws;
}

struct Example {
    const char* entry; // "=..." or "{=...}"
    const char* shown;
};

void ExpectExamples(const std::vector<Example>& examples)
{
    Worksheet ws = ExampleSheet();
    for (size_t i = 0; i < examples.size(); ++i) {
        const int row = 20 + static_cast<int>(i);
        ws.SetEntry(row, 10, examples[i].entry);
        const Value v = ws.ValueAt(row, 10);
        EXPECT_TRUE(SameFigure(ShownHere(v), examples[i].shown)) << examples[i].entry << " gives " << ShownHere(v);
    }
}

// IF or CHOOSE with one test gives the branch chosen, whole; IFERROR and the IS functions take the
// #N/A of a place past a shorter range; their result met with a longer range is #N/A past its end.
// A test that is an array and shorter than a branch is a shorter operand like any other: #N/A past
// its end. (LibreOffice gives these figures, but where it cuts to the shorter operand: 30, 60, 17,
// 60 and 470 for the #N/A below, and 6 for the test down three rows over a branch of four.)
TEST(FormulaArrays, OneTestChoosesABranchWhole)
{
    ExpectExamples({
        {"=SUMPRODUCT(IF(A1>100,D1:D8,1))", "1"},
        {"=SUMPRODUCT(IF(A1<100,D1:D8,1))", "87"},
        {"=SUMPRODUCT(IF(TRUE,A1:A8,A1:B8)*D1:D8)", "629"},
        {"=SUMPRODUCT(CHOOSE(2,D1:D8,D4))", "5"},
        {"=SUMPRODUCT(CHOOSE(1,D1:D8,D4))", "87"},
        {"=SUMPRODUCT(IF(A1>100,D1:D8*2,1))", "1"},
        {"=SUMPRODUCT(IF(A1<100,D1:D8*2,1))", "174"},
        {"=SUMPRODUCT(IFERROR(D1:D8+D5:D8,0))", "87"},
        {"=SUMPRODUCT(IFERROR(D1:D8*D5:D8,0))", "335"},
        {"=SUMPRODUCT(ISNA(A3:D3*C1:D8))", "0"},
        {"=SUMPRODUCT(ISNA(D1:D8/0+D5:D8)*1)", "4"},
        {"=SUMPRODUCT(IFERROR(1/(A1:A8-3),0)*D1:D8)", "-7.17741935483871"},
        {"=SUMPRODUCT(IF(A2:A4>3,D1:D8,0))", "#N/A"},
        {"=SUMPRODUCT(IF(A2:A4>1,D1:D8,1))", "#N/A"},
        {"=SUMPRODUCT(CHOOSE(A2:A3,D1:D8,D1:D2,7))", "#N/A"},
        {"=SUMPRODUCT(ISNUMBER(A1:A3)*D1:D8)", "#N/A"},
        {"=SUMPRODUCT(IFERROR(A1:A3,1)*D1:D8)", "#N/A"},
        {"=SUMPRODUCT(IF(C1:C3>0,C1:C3,A1:B4))", "#N/A"},
        {"=SUMPRODUCT(IF(C1:C8>0,C1:C3,A1:B8))", "#N/A"},
        {"=SUMPRODUCT(IF(C1:C4>2,C1:C4,A1:B4))", "50"},
    });
}

// In an array formula every argument a function takes as a range takes an expression over ranges
// as the array of its values, as LibreOffice and Gnumeric take it (where they differ, SUMIF and
// AVERAGEIF follow Gnumeric, which sums the array given, and SUMIFS and AVERAGEIFS LibreOffice,
// which takes them); ROW and COLUMN of a range there give every line's number, in array formulas
// and others alike.
TEST(FormulaArrays, EveryFunctionTakingARangeTakesAnArray)
{
    ExpectExamples({
        {"{=AND(A1:A8>0)}", "TRUE"},
        {"{=AND(A1:A8>2)}", "FALSE"},
        {"{=AND(D1:D8>2,A1:A8>1)}", "TRUE"},
        {"{=OR(B1:B8=\"push\")}", "TRUE"},
        {"{=OR(D1:D8>25)}", "TRUE"},
        {"{=OR(D1:D8>30)}", "FALSE"},
        {"{=COUNT(IF(A1:A8>3,A1:A8,\"x\"))}", "6"},
        {"{=COUNTA(IF(A1:A8>3,A1:A8,\"\"))}", "8"},
        {"{=COUNTA(D1:D8*2)}", "8"},
        {"{=COUNTBLANK(IF(A1:A8>3,\"\",1))}", "6"},
        {"{=ROWS(D1:D8*2)}", "8"},
        {"{=ROWS(IF(A1:A8>3,1,0))}", "8"},
        {"{=COLUMNS(A1:D1*2)}", "4"},
        {"{=INDEX(D1:D8*2,3)}", "60"},
        {"{=INDEX(A1:D8*1,2,4)}", "20"},
        {"{=MATCH(20,D1:D8*1,0)}", "2"},
        {"{=LOOKUP(15,D1:D3*1,C1:C3*10)}", "10"},
        {"{=VLOOKUP(20,D1:D8*1,1,FALSE)}", "20"},
        {"{=HLOOKUP(10,C1:D2*1,2,FALSE)}", "20"},
        {"{=RANK(20,D1:D8*1)}", "2"},
        {"{=LARGE(D1:D8*2,2)}", "40"},
        {"{=SMALL(D1:D8*2,2)}", "10"},
        {"{=PERCENTILE(D1:D8*2,0.5)}", "13"},
        {"{=QUARTILE(D1:D8*2,1)}", "10"},
        {"{=MEDIAN(D1:D8*2)}", "13"},
        {"{=MIN(D1:D8*2)}", "8"},
        {"{=AVERAGE(D1:D8*2)}", "21.75"},
        {"{=STDEV(D1:D8*2)}", "18.5914726996776"},
        {"{=STDEVP(D1:D8*2)}", "17.3907302894387"},
        {"{=VAR(D1:D8*2)}", "345.642857142857"},
        {"{=VARP(D1:D8*2)}", "302.4375"},
        {"{=SUMSQ(D1:D2*2)}", "2000"},
        {"{=PRODUCT(D1:D2*2)}", "800"},
        {"{=SUMPRODUCT(D1:D8*2)}", "174"},
        {"{=SUM(D1:D8*2)}", "174"},
        {"{=MAX(D1:D8*2)}", "60"},
        {"{=CORREL(C1:C8*1,D1:D8*1)}", "-0.580342357994237"},
        {"{=SLOPE(C1:C8*1,D1:D8*1)}", "-0.15292415788386"},
        {"{=INTERCEPT(C1:C8*1,D1:D8*1)}", "6.16305021698698"},
        {"{=COUNTIF(D1:D8*2,\">10\")}", "5"},
        {"{=COUNTIFS(D1:D8*2,\">10\")}", "5"},
        {"{=COUNTIFS(D1:D8*2,\">10\",C1:C8,\">2\")}", "3"},
        {"{=SUMIF(D1:D8,\">10\",C1:C8*2)}", "10"},
        {"{=SUMIF(D1:D8*2,\">10\")}", "146"},
        {"{=AVERAGEIF(D1:D8*2,\">10\")}", "29.2"},
        {"{=SUMIFS(D1:D8*2,C1:C8,\">3\")}", "54"},
        {"{=AVERAGEIFS(D1:D8*2,C1:C8,\">3\")}", "10.8"},
        {"{=NETWORKDAYS(45000,45010,45000+C1:C3)}", "6"},
        {"{=WORKDAY(45000,5,45000+C1:C3)}", "45009"},
        // ROW and COLUMN of a range in an argument taken as a range: the whole line of numbers.
        {"=SUM(ROW(A1:A5))", "15"},
        {"=SUM(ROW(A1:B5))", "15"},
        {"=SUM(COLUMN(A1:D1))", "10"},
        {"=MAX(ROW(A1:A5))", "5"},
        {"=MAX(ROW(A1:A5),7)", "7"},
        {"=COUNT(ROW(A1:A5))", "5"},
        {"=COUNTA(ROW(A1:A5))", "5"},
        {"=ROWS(ROW(A1:A5))", "5"},
        {"=INDEX(ROW(A1:A5),3)", "3"},
        {"=SUM(ROW(A2:A5),COLUMN(B1:C1))", "19"},
        {"=SUMPRODUCT(SUM(ROW(A1:A5)))", "15"},
        // Elsewhere ROW of a range is its first row (Gnumeric; LibreOffice gives 15 for the
        // second).
        {"=ROW(A1:A5)", "1"},
        {"=SUM(ROW(A1:A5)*2)", "2"},
        {"=SUM(ROW(A1))", "1"},
    });
}

// The call of `name` in a function's example ("EDATE(...)" in "TEXT(EDATE(...),...)"): where it
// starts and its arguments as written; nothing when it has none.
struct ExampleCall {
    std::string before, after; // the example around the call's arguments
    std::vector<std::string> args;
};
std::optional<ExampleCall> CallIn(const std::string& example, const std::string& name)
{
    size_t at = example.find(name + "(");
    while (at != std::string::npos && at > 0 && (std::isalnum(static_cast<unsigned char>(example[at - 1])) || example[at - 1] == '.'))
        at = example.find(name + "(", at + 1);
    if (at == std::string::npos)
        return std::nullopt;
    ExampleCall call;
    size_t i = at + name.size() + 1;
    call.before = example.substr(0, i);
    int depth = 0;
    std::string arg;
    for (; i < example.size(); ++i) {
        const char c = example[i];
        if (c == '"') {
            const size_t end = example.find('"', i + 1);
            arg += example.substr(i, end - i + 1);
            i = end;
            continue;
        }
        if (depth == 0 && (c == ',' || c == ')')) {
            call.args.push_back(arg);
            arg.clear();
            if (c == ')')
                break;
            continue;
        }
        depth += c == '(' ? 1 : c == ')' ? -1 : 0;
        arg += c;
    }
    call.after = example.substr(i);
    if (call.args.size() == 1 && call.args[0].empty())
        return std::nullopt;
    return call;
}

std::string Joined(const ExampleCall& call, size_t i, const std::string& arg)
{
    std::string out = call.before;
    for (size_t k = 0; k < call.args.size(); ++k)
        out += (k ? "," : "") + (k == i ? arg : call.args[k]);
    return out + call.after;
}

// Every argument a function takes as one value takes an array place by place, in every function of
// the table: in a block of three cells, `{=F(..., CHOOSE(ROW(A1:A3),v1,v2,v3), ...)}` shows in its
// k-th cell what `=F(..., vk, ...)` shows. Each function is taken as its example calls it, on the
// example cells, each argument it does not take as a range in turn (its example's value and two
// others of its kind: a number plus 1 and doubled, a text in capitals and without its first
// character, a logical value reversed, an error and then numbers).
TEST(FormulaArrays, EveryArgumentTakingOneValueTakesAnArrayPlaceByPlace)
{
    Worksheet ws;
    for (const ExampleCell& c : FunctionExampleCells())
        ws.SetEntry(ParseRef(c.ref)->first, ParseRef(c.ref)->second, c.entry);
    int row = 20, checked = 0;
    std::set<std::string> functions;
    for (const SheetFunction& fn : SheetFunctions()) {
        const std::optional<ExampleCall> call = CallIn(fn.example, fn.name);
        if (!call)
            continue;
        for (size_t i = 0; i < call->args.size(); ++i) {
            const std::string& x = call->args[i];
            // Ranges, arguments taken as ranges and references (ROW(C5), ISBLANK(C4), OFFSET's
            // start) are not one value; nor are those of OFFSET, whose SUM totals the cells it gives.
            const std::optional<AreaToken> ref = AreaAt(x, 0);
            if (TakesRange(fn, i) || (ref && ref->end == x.size()) || x.find(':') != std::string::npos || fn.name == std::string("OFFSET"))
                continue;
            ws.SetFormula(row, 8, x);
            const Value v = ws.ValueAt(row, 8);
            std::vector<std::string> variants = {x};
            if (v.kind == Value::Number)
                variants.insert(variants.end(), {"(" + x + ")+1", "(" + x + ")*2"});
            else if (v.kind == Value::Text)
                variants.insert(variants.end(), {"UPPER(" + x + ")", "MID(" + x + ",2,99)"});
            else if (v.kind == Value::Logical)
                variants.insert(variants.end(), {"NOT(" + x + ")", x});
            else
                variants.insert(variants.end(), {"1", "2"});
            const std::string array = "CHOOSE(ROW(A1:A3)," + variants[0] + "," + variants[1] + "," + variants[2] + ")";
            const std::string block = Joined(*call, i, array);
            ws.SetArrayFormula(row, 10, block, 3, 1);
            for (int k = 0; k < 3; ++k) {
                const std::string plain = Joined(*call, i, variants[static_cast<size_t>(k)]);
                ws.SetFormula(row + k, 11, plain);
                EXPECT_EQ(ShownHere(ws.ValueAt(row + k, 10)), ShownHere(ws.ValueAt(row + k, 11)))
                    << "{=" << block << "} at its place " << k + 1 << "; =" << plain;
            }
            functions.insert(fn.name);
            ++checked;
            row += 3;
        }
    }
    // The functions whose k was refused are among those checked, and most of the table is.
    for (const char* name : {"LARGE", "SMALL", "PERCENTILE", "QUARTILE", "ROUND", "IF", "MID", "DATE"})
        EXPECT_TRUE(functions.count(name)) << name;
    EXPECT_GE(functions.size(), 70u);
    std::cout << checked << " arguments of " << functions.size() << " functions checked\n";
}

} // namespace
} // namespace kel::sheet::formula_arrays

// Worksheet speed: opening, recalculating and saving workbook files of formulas, with and without
// circular references. Each sheet has a twin without its loop, so the two can be read side by side:
//   running_total       B1 =SUM(A$1:A1)+A1 filled down (the range grows with the row);
//   running_total_loop  B1 =SUM(B$1:B1)+A1 filled down: every total includes its own cell;
//   beside_total        A the row, B1 =A1 and B2 =B1+A2 down, C1 =A1+B1 down;
//   self_beside_total   the same with C1 =C1+B1 down: a column of cells naming themselves;
//   wide_100k           10,000 rows of 10 cells (2 numbers, 8 formulas: sums, averages, an IF,
//                       a running total and a lookup into a fixed block), no loop.
// Open reads the file and looks for loops as the spreadsheet window does on opening (which computes
// every formula); recalc drops what was computed and computes every formula again; save drops what
// was computed and writes the file (which computes every formula it writes).
//
// Sheets whose cost should grow with what an edit changes, not with the square of the sheet:
//   held_block          {=MMULT(A1:An,1)} over B1:Bn, a function the worksheet lacks, with the
//                       values a file held for it (each cell shows its held value);
//   array_share         {=A1:An/SUM(A1:An)} over B1:Bn: the SUM is the same in every cell;
//   vlookup             D{i} =VLOOKUP(A{i},$F$1:$G$n,2,FALSE), texts sought in a table of texts;
//   running_maxifs      C{i} =MAXIFS(A$1:A{i},B$1:B{i},"x") with the values a file held;
//   whole_lines         16,000 rows of numbers in B and C and =SUMPRODUCT((B:C>0)*13:45);
//   paste_over_read     a column of figures pasted as text over column B, which every formula
//                       reads (D{i} =SUM($B$1:$B$n)-B{i}), every formula computed before: the
//                       paste alone;
//   sorted_lookup       D{i} =VLOOKUP(A{i},$F$1:$G$n,2) and E{i} =MATCH(A{i},$F$1:$F$n), the
//                       last argument left out: figures sought in a table sorted ascending,
//                       falling between its keys;
//   shifting_lookup     D{i} =VLOOKUP(A{i},F{i}:G{i+n-1},2) and E{i} =MATCH(A{i},F{i}:F{i+n-1}), the
//                       same without $, filled down: every formula searches its own stretch of
//                       the table's keys;
//   window_formula_keys D{i} =VLOOKUP(A{i},F{i}:G{i+9},2) and E{i} =MATCH(A{i},F{i}:F{i+9}) filled
//                       down, the keys formulas (F{i} =2*ROW()): every formula searches ten keys,
//                       one of them computed since the formula before;
//   today               B{i} =TODAY()-A{i}, a value of the moment in every row;
//   growing_match       a running total (B1 =A1, B{i} =B{i-1}+A{i}) and C{i} =MATCH(B{i}/2,$B$1:B{i}),
//                       a sorted search over what is above;
//   growing_vlookup     keys B{i} =2*ROW() and D{i} =VLOOKUP(A{i},$B$1:$C{i},2): a sorted search
//                       over the keys above, falling between them;
//   first_seen          figures with repeats in B and C{i} =MATCH(B{i},$B$1:B{i},0)=ROW(), whether
//                       a figure appears for the first time;
//   sumif_per_row       a log of players' numbers in A (50 players) and figures in B, with a
//                       player's total on every row: C{i} =SUMIF($A$1:$A$n,A{i},$B$1:$B$n);
//   ifs_per_row         the same log with C{i} =COUNTIF($A$1:$A$n,A{i}), D{i}
//                       =AVERAGEIF($A$1:$A$n,A{i},$B$1:$B$n), E{i} =SUMIFS($B$1:$B$n,$A$1:$A$n,A{i})
//                       and F{i} =COUNTIFS($A$1:$A$n,A{i},$B$1:$B$n,">2").
// Edit types a number into one cell and computes every formula again (what the window and the
// file written show): "apart" into a cell no formula reads, "input" into a cell every formula (or,
// for the running columns, the later half; for shifting_lookup, the earlier half; for
// window_formula_keys, ten rows) reads, in place of a key for the lookups; for today, the day of
// one row; for the growing searches, a figure (a key) half way down; for the per-row totals, the
// player of the middle row. Paste puts a column of figures as text into the sheet and computes
// every formula again: over the figures sought of the lookups, into a column nothing reads of
// today. The counter `shown` is a signature
// of the values every formula shows afterwards, so a change that alters a figure shows.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <utility>

#include "base/scratchfolder.h"
#include "sheet/sheetfile.h"
#include "sheet/worksheet.h"

namespace {

namespace fs = std::filesystem;
using kel::sheet::Worksheet;

enum Shape {
    kRunningTotal,
    kRunningTotalLoop,
    kBesideTotal,
    kSelfBesideTotal,
    kWide,
    kHeldBlock,
    kArrayShare,
    kVlookup,
    kRunningMaxifs,
    kWholeLines,
    kSortedLookup,
    kShiftingLookup,
    kWindowFormulaKeys,
    kToday,
    kGrowingMatch,
    kGrowingVlookup,
    kFirstSeen,
    kSumifPerRow,
    kIfsPerRow
};

Worksheet Make(Shape shape, int rows)
{
    Worksheet ws;
    for (int r = 1; r <= rows; ++r) {
        const std::string n = std::to_string(r);
        ws.SetNumber(r, 1, r);
        switch (shape) {
        case kRunningTotal:
            ws.SetFormula(r, 2, "SUM(A$1:A" + n + ")+A" + n);
            break;
        case kRunningTotalLoop:
            ws.SetFormula(r, 2, "SUM(B$1:B" + n + ")+A" + n);
            break;
        case kBesideTotal:
        case kSelfBesideTotal:
            ws.SetFormula(r, 2, r == 1 ? std::string("A1") : "B" + std::to_string(r - 1) + "+A" + n);
            ws.SetFormula(r, 3, (shape == kSelfBesideTotal ? "C" : "A") + n + "+B" + n);
            break;
        case kHeldBlock:
        case kArrayShare:
            break; // the block is set below
        case kVlookup: {
            // The table's keys in another order than the keys sought.
            const int k = static_cast<int>((static_cast<long>(r) * 7919) % rows) + 1;
            ws.SetText(r, 1, "key" + n);
            ws.SetFormula(r, 4, "VLOOKUP(A" + n + ",$F$1:$G$" + std::to_string(rows) + ",2,FALSE)");
            ws.SetText(r, 6, "Key" + std::to_string(k));
            ws.SetNumber(r, 7, k);
            break;
        }
        case kRunningMaxifs:
            ws.SetText(r, 2, r % 3 == 0 ? "y" : "x");
            ws.SetFormula(r, 3, "_xlfn.MAXIFS(A$1:A" + n + ",B$1:B" + n + ",\"x\")");
            ws.SetHeldValue(r, 3, kel::sheet::Value::Num(r % 3 == 0 ? r - 1 : r));
            break;
        case kWholeLines:
            ws.SetNumber(r, 2, r % 5 - 2);
            ws.SetNumber(r, 3, r % 7);
            break;
        case kSortedLookup: {
            const std::string table = "$F$1:$G$" + std::to_string(rows), keys = "$F$1:$F$" + std::to_string(rows);
            ws.SetNumber(r, 1, 2.0 * static_cast<double>((static_cast<long>(r) * 7919) % rows) + 1);
            ws.SetFormula(r, 4, "VLOOKUP(A" + n + "," + table + ",2)");
            ws.SetFormula(r, 5, "MATCH(A" + n + "," + keys + ")");
            ws.SetNumber(r, 6, 2 * r);
            ws.SetNumber(r, 7, r);
            break;
        }
        case kShiftingLookup: {
            const std::string end = std::to_string(r + rows - 1);
            ws.SetNumber(r, 1, 2.0 * static_cast<double>((static_cast<long>(r) * 7919) % rows) + 1);
            ws.SetFormula(r, 4, "VLOOKUP(A" + n + ",F" + n + ":G" + end + ",2)");
            ws.SetFormula(r, 5, "MATCH(A" + n + ",F" + n + ":F" + end + ")");
            ws.SetNumber(r, 6, 2 * r);
            ws.SetNumber(r, 7, r);
            break;
        }
        case kWindowFormulaKeys: {
            const std::string end = std::to_string(r + 9);
            ws.SetNumber(r, 1, 2.0 * (r + r % 13) + 1);
            ws.SetFormula(r, 4, "VLOOKUP(A" + n + ",F" + n + ":G" + end + ",2)");
            ws.SetFormula(r, 5, "MATCH(A" + n + ",F" + n + ":F" + end + ")");
            ws.SetFormula(r, 6, "2*ROW()");
            ws.SetNumber(r, 7, r);
            break;
        }
        case kGrowingMatch:
            ws.SetNumber(r, 1, static_cast<double>((static_cast<long>(r) * 7919) % 97 + 1));
            ws.SetFormula(r, 2, r == 1 ? std::string("A1") : "B" + std::to_string(r - 1) + "+A" + n);
            ws.SetFormula(r, 3, "MATCH(B" + n + "/2,$B$1:B" + n + ")");
            break;
        case kGrowingVlookup:
            ws.SetNumber(r, 1, 2.0 * static_cast<double>((static_cast<long>(r) * 7919) % rows) + 1);
            ws.SetFormula(r, 2, "2*ROW()");
            ws.SetNumber(r, 3, r);
            ws.SetFormula(r, 4, "VLOOKUP(A" + n + ",$B$1:$C" + n + ",2)");
            break;
        case kFirstSeen:
            ws.SetNumber(r, 2, static_cast<double>((static_cast<long>(r) * 7919) % (rows / 4 + 1)));
            ws.SetFormula(r, 3, "MATCH(B" + n + ",$B$1:B" + n + ",0)=ROW()");
            break;
        case kToday:
            ws.SetNumber(r, 1, 45000 + r % 400);
            ws.SetFormula(r, 2, "TODAY()-A" + n);
            break;
        case kSumifPerRow:
        case kIfsPerRow: {
            const std::string n2 = std::to_string(rows), keys = "$A$1:$A$" + n2, figures = "$B$1:$B$" + n2;
            ws.SetNumber(r, 1, 1 + (r * 37) % 50);
            ws.SetNumber(r, 2, r % 9 * 0.5);
            if (shape == kSumifPerRow) {
                ws.SetFormula(r, 3, "SUMIF(" + keys + ",A" + n + "," + figures + ")");
                break;
            }
            ws.SetFormula(r, 3, "COUNTIF(" + keys + ",A" + n + ")");
            ws.SetFormula(r, 4, "AVERAGEIF(" + keys + ",A" + n + "," + figures + ")");
            ws.SetFormula(r, 5, "SUMIFS(" + figures + "," + keys + ",A" + n + ")");
            ws.SetFormula(r, 6, "COUNTIFS(" + keys + ",A" + n + "," + figures + ",\">2\")");
            break;
        }
        case kWide:
            ws.SetNumber(r, 2, r % 7 * 0.5);
            ws.SetFormula(r, 3, "A" + n + "+B" + n);
            ws.SetFormula(r, 4, "C" + n + "*2");
            ws.SetFormula(r, 5, "SUM(A" + n + ":D" + n + ")");
            ws.SetFormula(r, 6, r == 1 ? std::string("E1") : "F" + std::to_string(r - 1) + "+E" + n);
            ws.SetFormula(r, 7, "IF(E" + n + ">D" + n + ",1,0)");
            ws.SetFormula(r, 8, "AVERAGE(A" + n + ":C" + n + ")");
            ws.SetFormula(r, 9, "MAX($A$1:$B$10)+H" + n);
            ws.SetFormula(r, 10, "I" + n + "-D" + n);
            break;
        }
    }
    const std::string last = std::to_string(rows);
    if (shape == kHeldBlock) {
        ws.SetArrayFormula(1, 2, "MMULT(A1:A" + last + ",1)", rows, 1);
        for (int r = 1; r <= rows; ++r)
            ws.SetHeldValue(r, 2, kel::sheet::Value::Num(r));
    } else if (shape == kArrayShare) {
        ws.SetArrayFormula(1, 2, "A1:A" + last + "/SUM(A1:A" + last + ")", rows, 1);
    } else if (shape == kWholeLines) {
        ws.SetFormula(1, 5, "SUMPRODUCT((B:C>0)*13:45)");
    }
    return ws;
}

// The cell of each sheet that every formula (or the later half of a running column) reads.
std::pair<int, int> InputCell(Shape shape, int rows)
{
    switch (shape) {
    case kVlookup:
        return {rows / 2, 7}; // a value of the table
    case kWholeLines:
        return {20, 2};
    case kSortedLookup:
    case kShiftingLookup:
    case kWindowFormulaKeys:
        return {rows / 2, 6}; // a key of the table
    case kGrowingVlookup:
    case kFirstSeen:
        return {rows / 2, 2};
    default:
        return {rows / 2, 1};
    }
}

// A signature of what every formula shows: the sum of the numbers and logical values (TRUE 1)
// and the count of each error.
double Shown(const Worksheet& ws)
{
    double sum = 0;
    ws.ForEachCell({1, 1, kel::sheet::kMaxRows, kel::sheet::kMaxCols}, [&](int r, int c) {
        if (ws.HasFormula(r, c)) {
            const kel::sheet::Value v = ws.ValueAt(r, c);
            sum += v.kind == kel::sheet::Value::Number || v.kind == kel::sheet::Value::Logical ? v.number
                   : v.kind == kel::sheet::Value::Error                                             ? 1e9
                                                                                                    : 0;
        }
        return true;
    });
    return sum;
}

// The file of each sheet, written once for the run.
const fs::path& FileOf(Shape shape, int rows)
{
    static kel::ScratchFolder dir(fs::temp_directory_path(), "kelvane-bench-sheet-", "");
    static std::map<std::pair<int, int>, fs::path> files;
    fs::path& p = files[{shape, rows}];
    if (p.empty()) {
        p = dir.path() / ("sheet" + std::to_string(shape) + "-" + std::to_string(rows) + ".xlsx");
        if (!kel::sheet::SaveXlsx(Make(shape, rows), p).ok())
            std::fprintf(stderr, "cannot write %s\n", p.string().c_str());
    }
    return p;
}

bool Load(benchmark::State& state, Worksheet& ws, Shape shape, int rows)
{
    if (kel::sheet::LoadXlsx(ws, FileOf(shape, rows)).ok())
        return true;
    state.SkipWithError("the sheet's file does not open");
    return false;
}

void BM_Open(benchmark::State& state, Shape shape, int rows)
{
    FileOf(shape, rows);
    for (auto _ : state) {
        Worksheet ws;
        if (!Load(state, ws, shape, rows))
            return;
        benchmark::DoNotOptimize(ws.CircularCells());
    }
}

void BM_Recalc(benchmark::State& state, Shape shape, int rows)
{
    Worksheet ws;
    if (!Load(state, ws, shape, rows))
        return;
    for (auto _ : state) {
        ws.Recalc();
        benchmark::DoNotOptimize(ws.CircularCells());
    }
}

// One cell typed into, alternately two values, and every formula computed again.
void BM_Edit(benchmark::State& state, Shape shape, int rows, bool input)
{
    Worksheet ws;
    if (!Load(state, ws, shape, rows))
        return;
    ws.CircularCells();
    const auto [row, col] = input ? InputCell(shape, rows) : std::make_pair(3, 26);
    const double was = ws.ValueAt(row, col).number;
    long k = 0;
    for (auto _ : state) {
        ws.SetNumber(row, col, ++k % 2 ? was + 1 : was);
        benchmark::DoNotOptimize(ws.CircularCells());
    }
    ws.SetNumber(row, col, was + 1);
    state.counters["shown"] = Shown(ws);
}

void BM_Save(benchmark::State& state, Shape shape, int rows)
{
    Worksheet ws;
    if (!Load(state, ws, shape, rows))
        return;
    const fs::path out = FileOf(shape, rows).parent_path() / "saved.xlsx";
    for (auto _ : state) {
        ws.Recalc();
        if (!kel::sheet::SaveXlsx(ws, out).ok()) {
            state.SkipWithError("the sheet does not save");
            return;
        }
    }
}

// A column of figures pasted as text over column B, which every formula of the sheet reads
// (D1 =SUM($B$1:$B$rows)-B1 filled down), everything computed before each paste: the paste enters
// the cells one by one, and drops each formula once, not once for every cell pasted.
void BM_PasteOverRead(benchmark::State& state, int rows)
{
    Worksheet ws;
    std::string text;
    const std::string all = "SUM($B$1:$B$" + std::to_string(rows) + ")";
    for (int r = 1; r <= rows; ++r) {
        ws.SetNumber(r, 2, r);
        ws.SetFormula(r, 4, all + "-B" + std::to_string(r));
        text += std::to_string(r % 7) + "\n";
    }
    int k = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (int r = 1; r <= rows; ++r)
            benchmark::DoNotOptimize(ws.ValueAt(r, 4));
        state.ResumeTiming();
        ws.PasteText(1, 2, ++k % 2 ? text : "0\n" + text);
    }
}

// A column of figures pasted as text (alternately two columns), and every formula computed again;
// everything computed before each paste.
void BM_Paste(benchmark::State& state, Shape shape, int rows)
{
    Worksheet ws;
    if (!Load(state, ws, shape, rows))
        return;
    ws.CircularCells();
    const int col = shape == kToday ? 4 : 1;
    std::string text[2];
    for (int r = 1; r <= rows; ++r)
        for (int k = 0; k < 2; ++k)
            text[k] += std::to_string(shape == kToday ? r % 7 + k : 2 * ((r * 31 + k) % rows) + 1) + "\n";
    int k = 0;
    for (auto _ : state) {
        ws.PasteText(1, col, text[++k % 2]);
        benchmark::DoNotOptimize(ws.CircularCells());
    }
    state.counters["shown"] = Shown(ws);
}

} // namespace

#define KEL_SHEET(name, shape, rows)                                                                                   \
    BENCHMARK_CAPTURE(BM_Open, name, shape, rows)->Unit(benchmark::kMillisecond);                                      \
    BENCHMARK_CAPTURE(BM_Recalc, name, shape, rows)->Unit(benchmark::kMillisecond);                                    \
    BENCHMARK_CAPTURE(BM_Save, name, shape, rows)->Unit(benchmark::kMillisecond);

KEL_SHEET(running_total_800, kRunningTotal, 800)
KEL_SHEET(running_total_loop_800, kRunningTotalLoop, 800)
KEL_SHEET(running_total_8000, kRunningTotal, 8000)
KEL_SHEET(running_total_loop_8000, kRunningTotalLoop, 8000)
KEL_SHEET(beside_total_4000, kBesideTotal, 4000)
KEL_SHEET(self_beside_total_4000, kSelfBesideTotal, 4000)
KEL_SHEET(beside_total_8000, kBesideTotal, 8000)
KEL_SHEET(self_beside_total_8000, kSelfBesideTotal, 8000)
KEL_SHEET(wide_100k, kWide, 10000)

#define KEL_SHEET_EDITS(name, shape, rows)                                                                             \
    BENCHMARK_CAPTURE(BM_Open, name, shape, rows)->Unit(benchmark::kMillisecond);                                      \
    BENCHMARK_CAPTURE(BM_Recalc, name, shape, rows)->Unit(benchmark::kMillisecond);                                    \
    BENCHMARK_CAPTURE(BM_Edit, name##_apart, shape, rows, false)->Unit(benchmark::kMillisecond);                       \
    BENCHMARK_CAPTURE(BM_Edit, name##_input, shape, rows, true)->Unit(benchmark::kMillisecond);

KEL_SHEET_EDITS(held_block_6000, kHeldBlock, 6000)
KEL_SHEET_EDITS(held_block_8000, kHeldBlock, 8000)
KEL_SHEET_EDITS(array_share_16000, kArrayShare, 16000)
KEL_SHEET_EDITS(vlookup_2000, kVlookup, 2000)
KEL_SHEET_EDITS(vlookup_4000, kVlookup, 4000)
KEL_SHEET_EDITS(vlookup_8000, kVlookup, 8000)
KEL_SHEET_EDITS(vlookup_16000, kVlookup, 16000)
KEL_SHEET_EDITS(running_maxifs_16000, kRunningMaxifs, 16000)
KEL_SHEET_EDITS(whole_lines_16000, kWholeLines, 16000)
KEL_SHEET_EDITS(sumif_per_row_4000, kSumifPerRow, 4000)
KEL_SHEET_EDITS(sumif_per_row_8000, kSumifPerRow, 8000)
KEL_SHEET_EDITS(sumif_per_row_16000, kSumifPerRow, 16000)
KEL_SHEET_EDITS(ifs_per_row_4000, kIfsPerRow, 4000)
KEL_SHEET_EDITS(ifs_per_row_8000, kIfsPerRow, 8000)
KEL_SHEET_EDITS(ifs_per_row_16000, kIfsPerRow, 16000)

// Costs that should not grow with the square of the sheet: approximate lookups into a sorted
// table, and a value of the moment in every row.
#define KEL_SHEET_PASTE(name, shape, rows)                                                                             \
    KEL_SHEET_EDITS(name, shape, rows)                                                                                 \
    BENCHMARK_CAPTURE(BM_Paste, name, shape, rows)->Unit(benchmark::kMillisecond);

KEL_SHEET_PASTE(sorted_lookup_2000, kSortedLookup, 2000)
KEL_SHEET_PASTE(sorted_lookup_4000, kSortedLookup, 4000)
KEL_SHEET_PASTE(sorted_lookup_8000, kSortedLookup, 8000)
KEL_SHEET_PASTE(sorted_lookup_16000, kSortedLookup, 16000)
KEL_SHEET_PASTE(shifting_lookup_2000, kShiftingLookup, 2000)
KEL_SHEET_PASTE(shifting_lookup_4000, kShiftingLookup, 4000)
KEL_SHEET_PASTE(shifting_lookup_8000, kShiftingLookup, 8000)
KEL_SHEET_PASTE(shifting_lookup_16000, kShiftingLookup, 16000)
KEL_SHEET_PASTE(window_formula_keys_2000, kWindowFormulaKeys, 2000)
KEL_SHEET_PASTE(window_formula_keys_4000, kWindowFormulaKeys, 4000)
KEL_SHEET_PASTE(window_formula_keys_8000, kWindowFormulaKeys, 8000)
KEL_SHEET_PASTE(window_formula_keys_16000, kWindowFormulaKeys, 16000)
KEL_SHEET_PASTE(today_2000, kToday, 2000)
KEL_SHEET_PASTE(today_4000, kToday, 4000)
KEL_SHEET_PASTE(today_8000, kToday, 8000)
KEL_SHEET_PASTE(today_16000, kToday, 16000)

// Searches over a range that grows with the row: they should cost about what the same searches
// over a fixed range cost.
#define KEL_SHEET_GROWING(name, shape, rows)                                                                           \
    KEL_SHEET_EDITS(name, shape, rows)                                                                                 \
    BENCHMARK_CAPTURE(BM_Save, name, shape, rows)->Unit(benchmark::kMillisecond);

KEL_SHEET_GROWING(growing_match_4000, kGrowingMatch, 4000)
KEL_SHEET_GROWING(growing_match_8000, kGrowingMatch, 8000)
KEL_SHEET_GROWING(growing_match_16000, kGrowingMatch, 16000)
KEL_SHEET_GROWING(growing_vlookup_4000, kGrowingVlookup, 4000)
KEL_SHEET_GROWING(growing_vlookup_8000, kGrowingVlookup, 8000)
KEL_SHEET_GROWING(growing_vlookup_16000, kGrowingVlookup, 16000)
KEL_SHEET_GROWING(first_seen_4000, kFirstSeen, 4000)
KEL_SHEET_GROWING(first_seen_8000, kFirstSeen, 8000)
KEL_SHEET_GROWING(first_seen_16000, kFirstSeen, 16000)

BENCHMARK_CAPTURE(BM_PasteOverRead, paste_over_read_8000, 8000)->Unit(benchmark::kMillisecond)->Iterations(4);
BENCHMARK_CAPTURE(BM_PasteOverRead, paste_over_read_16000, 16000)->Unit(benchmark::kMillisecond)->Iterations(4);

BENCHMARK_MAIN();

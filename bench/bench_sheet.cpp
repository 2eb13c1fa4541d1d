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

enum Shape { kRunningTotal, kRunningTotalLoop, kBesideTotal, kSelfBesideTotal, kWide };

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
    return ws;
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

BENCHMARK_MAIN();

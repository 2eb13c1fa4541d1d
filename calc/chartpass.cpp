/*
 * Builds chart data by typing inputs into a calculator's rows through ChartPassHost, running the
 * calculation and reading the answers back as text. RunChartPass settles the result charts first,
 * which take a single calculation; otherwise it looks up a sweep, finds the two ends of its range
 * and steps between them. The points go into ChartHandOver, which has to be filled before
 * ShowChart blocks on the modal window. A calculation that fails ends the pass with false and no
 * chart.
 */
#include "calc/chartpass.h"

#include <cmath>
#include <optional>

#include "base/format.h"
#include "base/vbnum.h"
#include "calc/runcalc.h"

namespace kel::calc {

namespace {

// boundCode does two jobs: it names the calculation that finds the ends of the range, and -1 marks
// a chart that plots hands instead of risk. The step divides by points - 1, so points must be at
// least 2.
constexpr ChartSweep kSweeps[] = {
    {"Goal/Risk", "Goal", "Risk", 0, kCodeGoal, 19},
    {"Win Rate/Risk", "Win Rate", "Risk", 2, kCodeWinRate, 19},
    {"Bankroll/Risk", "Bankroll", "Risk", 1, kCodeBankroll, 19},
    {"Hands/Risk", "Hands", "Risk", 4, kCodeHands, 19},
    {"Goal/Hands", "Goal", "Hands", 0, -1, 19},
    {"Bankroll/Hands", "Bankroll", "Hands", 1, -1, 20},
    {"Goal/Bankroll/Risk", "Goal", "Risk", 0, kCodeGoal, 19},
};

// The calculator whose answer a chart of "Risk" plots: the risk of ruin given a goal and a time
// constraint.
constexpr const char* kRiskOfRuinTool = "N1";

// Numbers go into the boxes in plain decimal form, without separators, with the user's decimal
// sign as the boxes read it.
std::string Plain(double v) { return Format(v, "General Number"); }
// A single-precision figure with the seven digits it holds, not the double's reading of them.
std::string Plain(float v) { return FormatSingle(v, "General Number"); }

double Number(ChartPassHost& host, int row)
{
    const std::optional<double> v = RowNumber(host.Row(row));
    return v ? *v : 0;
}

// The result charts: the Actual or Range calculation, then the chart.
bool ResultChart(ChartHandOver& h, ChartPassHost& host, int code)
{
    if (!host.Run(code))
        return false;
    // The mode is -1 only while the modal window is open.
    h.ComputedChartMode = -1;
    host.ShowChart();
    host.HideProgress();
    h.ComputedChartMode = 0;
    return true;
}

} // namespace

const ChartSweep* FindSweep(const std::string& tool)
{
    for (const ChartSweep& s : kSweeps)
        if (tool == s.tool)
            return &s;
    return nullptr;
}

bool RunChartPass(const std::string& tool, const std::string& currentTool, ChartHandOver& h, ChartPassHost& host)
{
    if (tool == "Actual Results Chart" || tool == "Range Chart")
        h.ChartYName = "Risk";
    // currentTool is tested before the sweep table, so after Actual or Range a sweep name in tool
    // is not looked up.
    if (currentTool == "Actual") {
        host.SetCaption(1, " Amount won/lost:");
        h.ChartXName = "Actual";
        return ResultChart(h, host, kCodeActual);
    }
    if (currentTool == "Range") {
        host.SetCaption(5, " Confidence Probability:");
        host.SetCaption(0, " Probable Results Range:");
        h.ChartXName = "Range Chart";
        return ResultChart(h, host, kCodeRange);
    }
    const ChartSweep* sw = FindSweep(tool);
    if (!sw)
        return false;
    h.ChartXName = sw->xName;
    h.ChartYName = sw->yName;
    const bool family = tool == "Goal/Bankroll/Risk";
    const bool hands = sw->boundCode < 0;
    const int n = sw->points;
    const int r = sw->row;

    if (family) {
        if (const std::optional<double> g = RowNumber(host.Row(0)))
            h.ChartGoal = static_cast<float>(*g);
    }

    double lo = 0, hi = 0;
    for (int s = 0; s < (family ? 10 : 1); ++s) {
        // The bankroll falls by twelfths of the goal: 1200 gives 1200, 1100 and so on down to 300.
        // ChartGoal keeps the goal because the sweep overwrites row 0.
        if (family)
            host.SetRow(1, Plain(h.ChartGoal - h.ChartGoal * static_cast<float>(s) / 12.0f));
        // The ends are found for the first curve only, so every curve of the family shares the x
        // values in ChartData2.
        if (s == 0) {
            host.ShowProgress(0);
            if (tool == "Goal/Hands") {
                lo = 1.05 * Number(host, 1);
                hi = 1.95 * Number(host, 1);
            } else if (tool == "Bankroll/Hands") {
                lo = 0.5 * Number(host, 0);
                hi = 1.0 * Number(host, 0);
            } else {
                host.SetRow(5, "99.5");
                if (!host.Run(sw->boundCode))
                    return false;
                lo = Number(host, r);
                host.SetRow(5, "1");
                if (!host.Run(sw->boundCode))
                    return false;
                hi = Number(host, r);
            }
            if (tool == "Bankroll/Risk") {
                // The swap makes the 99.5 per cent answer the upper end; 1234 is then rounded up
                // to 1300.
                std::swap(lo, hi);
                lo = 0;
                if (hi > 800)
                    hi = 100 * Fix((hi + 99) / 100);
            } else if (tool == "Hands/Risk") {
                std::swap(lo, hi);
                if (hi > 8000) {
                    lo = 1000 * Fix(lo / 1000);
                    hi = 1000 * Fix((hi + 999) / 1000);
                }
            } else if (tool == "Win Rate/Risk") {
                std::swap(lo, hi);
                // With 19 points the step equals lo, so the samples are multiples of hi / 19 and
                // zero is left out.
                lo = hi / 19;
            } else if (tool == "Goal/Risk" || family) {
                if (lo > 500) {
                    lo = 100 * Fix(lo / 100);
                    hi = 100 * Fix((hi + 99) / 100);
                }
            }
        }
        for (int i = 0; i < n; ++i) {
            double x = lo + (hi - lo) / (n - 1) * i;
            // Win rates keep two decimals (1.237 becomes 1.23), other inputs none. The truncated x
            // is both run and stored, so each point matches its answer.
            x = tool == "Win Rate/Risk" ? Fix(100 * x) / 100 : Fix(x);
            host.SetRow(r, Plain(x));
            if (!(hands ? host.Run(kCodeHands) : host.RunAs(kCodeBarrier, kRiskOfRuinTool)))
                return false;
            h.ChartData2[static_cast<size_t>(i)] = static_cast<float>(x);
            double y;
            if (hands) {
                y = Number(host, 4);
            } else {
                // Row 5 now holds the answer: "12.5%" is stored as 0.125, and unreadable text as
                // 0.
                std::string p = host.Row(5);
                if (!p.empty())
                    p.pop_back(); // the "%"
                const std::optional<double> v = RowNumber(p);
                y = (v ? *v : 0) / 100;
            }
            h.Data(i, s) = static_cast<float>(y);
            host.ShowProgress(family ? 0.5 * (i + 1) + 10 * s : 5.0 * (i + 1));
        }
    }
    h.ComputedChartMode = -1;
    host.ShowChart();
    host.HideProgress();
    h.ComputedChartMode = 0;
    return true;
}

} // namespace kel::calc

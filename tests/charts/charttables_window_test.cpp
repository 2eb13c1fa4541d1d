// Every kind of chart against the statistics table of the same run: a cell of the chart, at the
// scale its axis shows it (per cent axes show a hundred times the value), equals the table cell
// that holds the same figure. Money is kept in tenths of a unit; a chart labelled in units
// shows units, as the tables do. (In the window test program for the real run it shares.)
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "charts/builders.h"
#include "base/vbnum.h"
#include "charts/window/chartview.h"
#include "records/usersettings.h"
#include "stats/renderer.h"
#include "tests/charts/realrun.h"

namespace kel {
namespace {

// A table cell's number as shown ("1,234", "-$0.46", ".083%", "19.740%") and half its last
// digit, the most the shown text can be off.
struct Shown {
    bool ok = false;
    double value = 0, tolerance = 0;
};
Shown ReadShown(std::string text)
{
    std::string digits;
    int decimals = -1;
    for (char ch : text) {
        if (ch == '-' || (ch >= '0' && ch <= '9'))
            digits += ch;
        else if (ch == '.') {
            digits += ch;
            decimals = 0;
            continue;
        }
        if (decimals >= 0 && ch >= '0' && ch <= '9')
            ++decimals;
    }
    if (digits.empty() || digits.find_first_of("0123456789") == std::string::npos)
        return {};
    return {true, Val(digits), 0.5 * std::pow(10.0, -std::max(decimals, 0))};
}

struct Cell {
    const char* key;        // chart key
    const char* row;        // chart row label
    const char* series;     // chart series label
    bool shareOfRow;        // the chart stacks its row to 100 per cent: the cell's share of its row
    int table;              // statistics table type
    const char* tableRow;   // its row label (column 0)
    int column;             // its column
};

const Cell kCells[] = {
    // Hand types: units bet and won in units, hands as counted.
    {"Hand Types Units", "Hard-DD", "Units Bet", false, 1, "Hard DD", 5},
    {"Hand Types Units", "Split", "Units Won/Lost", false, 1, "Splits", 6},
    {"Hand Types W/L/T", "Insure", "Units W/L", false, 1, "Ins.", 6},
    {"Hand Types W/L/T", "Soft-DD", "Hands Won", false, 1, "Soft DD", 2},
    {"MP Hand Types", "Hard-DD", "Player 1", false, 1, "Hard DD", 1},
    // Bet sizes: the share of hands won at a bet of 2 units.
    {"Units Bet Percentages", "2", "Won", true, 122, "2", 3},
    // Depth: units won, the advantage, the bets.
    {"Hand Depth Won/Lost", "1", "Won/Lost", false, 3, "1", 8},
    {"Hand Depth Won/Lost", "2", "Advantage", false, 4, "2", 9},
    {"Hand Depth Betting", "5", "Total Bet", false, 3, "5", 6},
    {"Hand Depth Percentages", "3", "Lost", true, 4, "3", 3},
    // True and running counts.
    {"True Count Won/Lost", "0", "Won/Lost", false, 12, "0", 5},
    {"True Count Won/Lost", "2", "Advantage", false, 12, "+2", 8},
    {"Running Count Won/Lost", "0", "Won/Lost", false, 13, "0", 5},
    {"True Count Cumulative", "0", "Won/Lost", false, 18, "0", 5},
    {"True Count Cumulative", "1", "Advantage", false, 18, "+1", 8},
    {"Running Count Cumulative", "-3", "Won/Lost", false, 19, "-3", 5},
    {"True Count Betting", "0", "Total Bet", false, 14, "0", 10},
    {"True Count Percentages", "-1", "Won", true, 14, "-1", 1},
    {"MP True Count Advantage", "0", "Player 1", false, 12, "0", 8},
    // Distributions: shares of the hands and of the units bet.
    {"True Count Distribution", "0", "Hands", false, 110, "0", 1},
    {"True Count Distribution", "-1", "Units Bet", false, 110, "-1", 2},
    {"Running Count Distribution", "2", "Hands", false, 111, "+2", 1},
    {"Hand Depth Distribution", "1", "Hands", false, 4, "1", 7},
    {"Hand Depth Distribution", "1", "Units Bet", false, 4, "1", 8},
    // Streaks and hours.
    {"Hands in a Row", "1", "Won", false, 5, "1", 1},
    {"Hands in a Row", "3", "Lost", false, 5, "3", 2},
    {"Hours in a Row", "2", "Won", false, 30, "2", 1},
    {"Units per Hour", "1", "Won", false, 24, "0", 1},
    {"Units per Hour", "2", "Lost", false, 24, "<1", 4},
    // Dealt hands: hard 11 and A,7 against a 10.
    {"Number Dealt", "11", "10", false, 6, "11", 9},
    {"Units Won/Lost", "11", "10", false, 7, "11", 9},
    {"Advantage", "A,7", "10", false, 8, "A,7", 9},
    {"Average Bet", "11", "10", false, 9, "11", 9},
    {"Total Bet", "12", "10", false, 10, "12", 9},
    {"Percentage of Dealt Hands", "11", "10", false, 11, "11", 9},
    {"Win Rate", "11", "10", false, 25, "11", 9},
    {"Won/Lost per Hand", "11", "10", false, 26, "11", 9},
};

TEST(ChartsAgainstTables, EveryChartKindShowsTheTablesFigures)
{
    const RealRun& run = SampleRun();
    ASSERT_TRUE(run.ok) << run.error;
    UserSettingsRecord settings;
    const StatsConfig config = StatsConfigFrom(run.param, run.setup, settings);
    const StatsTableRegistry registry = StatsTableRegistry::Core();
    for (const Cell& c : kCells) {
        SCOPED_TRACE(std::string(c.key) + " [" + c.row + ", " + c.series + "]");
        const ChartSpec spec = DrawChartSpec(c.key, ChartInputs{*run.results, config}, LookInputs{});
        int row = -1;
        for (int r = 0; r < spec.rows(); ++r)
            if (spec.rowLabels[static_cast<size_t>(r)] == c.row)
                row = r;
        const int k = spec.seriesIndex(c.series);
        ASSERT_GE(row, 0);
        ASSERT_GE(k, 0);
        double charted = spec.value(row, k);
        if (c.shareOfRow) {
            double sum = 0;
            for (int j = 0; j < spec.seriesCount(); ++j)
                sum += spec.hasValue(row, j) ? spec.value(row, j) : 0;
            charted = charted / sum * 100;
        } else {
            // As the axis shows it.
            const ChartAxis& axis = spec.series[static_cast<size_t>(k)].secondaryAxis ? spec.secondaryAxis : spec.valueAxis;
            charted *= AxisLabelFormOf(axis.format).scale;
        }

        StatsView view;
        view.tableType = c.table;
        view.gridWidthPx = 900;
        view.gridHeightPx = 600;
        // The cumulative charts add up from the highest count down: the tables' downward view.
        view.reverseAccumulation = c.table == 18 || c.table == 19;
        const auto shown = ShowStats(registry, *run.results, config, view);
        ASSERT_TRUE(shown.has_value());
        const TableModel& g = shown->main;
        int tableRow = -1;
        for (int r = 0; r < g.rows(); ++r)
            if (g.text(r, 0) == c.tableRow)
                tableRow = r;
        ASSERT_GE(tableRow, 0);
        const std::string text = g.text(tableRow, c.column);
        if (text.empty()) {
            // A figure of exactly nothing (a depth whose wins and losses cancel) is left blank in
            // the table and drawn as nothing in the chart.
            EXPECT_EQ(charted, 0.0) << "table cell []";
            continue;
        }
        const Shown t = ReadShown(text);
        ASSERT_TRUE(t.ok) << "table cell [" << text << "]";
        EXPECT_NEAR(charted, t.value, t.tolerance + 1e-6 * std::fabs(t.value)) << "table cell [" << text << "]";
    }
}

} // namespace
} // namespace kel

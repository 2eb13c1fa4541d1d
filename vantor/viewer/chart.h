#pragma once
// The viewer's chart command "Chart &It!": one optimal-betting measure of the summary grid `GB`
// (row 2) charted against the shuffle point, for the viewed run and up to three other stored runs.
// Every point is one recalculation of the viewer with its shuffle-point spin box `XP(0)` set to
// that point; the points go into the chart hand-over state, which the chart window draws.
//
// The viewed run stays in memory while compared runs are loaded, and it is put back after each
// of them (also when a compared run cannot be opened), so the viewer always ends on its own run.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/status.h"
#include "state/charthandover.h"
#include "vantor/viewer/opener.h"
#include "vantor/viewer/viewer.h"

namespace kel {

// A chart button of the selection window: its index (the chart kind and the `GB` column charted)
// and caption, listed in their places in the window, top down.
struct VantorChartButton {
    int16_t index;
    const char* caption;
};
inline constexpr std::array<VantorChartButton, 7> kVantorChartButtons{{
    {8, "Optimal DI"},
    {9, "c-SCORE"},
    {7, "Risk of Ruin"},
    {4, "Win Rate $/Hour"},
    {2, "Win/Loss% (IBA)"},
    {1, "Average Bet"},
    {6, "Std. Dev. per Hour"},
}};
inline constexpr const char* kVantorChartXName = "Shuffle Point (Cards)";
inline constexpr std::array<const char*, 3> kVantorChartNoRun{"No second Strategy", "No third Strategy",
                                                               "No fourth Strategy"};

// The selection window's answer to a chart button: `ChartKind`, `ChartKindCaption` and the
// compared runs. `picked` holds the position chosen in each of the three run lists (-1 none);
// `archives` the archive number of each position (the item data of the viewer's run list). A
// list counts only while every list before it has a choice.
void ChooseVantorChart(ChartHandOver& h, int16_t kind, const std::string& caption, const std::array<int, 3>& picked,
                       const std::vector<int32_t>& archives);

// A `GB` cell as a chart value: one trailing "%" dropped, the grid's own leading "$" of a money
// figure dropped, an empty cell 0, the rest read as a number of the user's locale (a text that is
// no number counts as 0).
float VantorChartValue(std::string text);

// The chart title: "Six Deck S17 DAS Spread 1-12 Average Bet".
std::string VantorChartTitle(const VantorViewer& v, const std::string& caption);

// What the command needs around the viewer: the selection window (shown modally; it resets
// `ChartKind` to 0 and leaves it 0 when cancelled), the opening of a stored run by archive
// number, the chart window (modal), the hourglass pointer and the messages.
struct VantorChartHost {
    std::function<void(ChartHandOver&)> choose;
    std::function<Status(int32_t archive, VantorViewerOpening& out)> open;
    std::function<void()> showChart;
    std::function<void(bool busy)> busy;
    std::function<void(const std::string&)> say;
};

// The whole command: selection, sweeps, chart, and again, until the selection is cancelled.
// Returns the number of charts shown.
int RunVantorChartCommand(VantorViewer& v, ChartHandOver& h, const VantorChartHost& host);

// One series: every shuffle point of `XP(0)` from its minimum to its maximum, one recalculation
// each; `ChartData2` gets the points and series `series` of `ChartData` the values. Leaves
// `XP(0)` on the range's maximum and returns the value it had before.
double SweepVantorChartSeries(VantorViewer& v, ChartHandOver& h, int series);

} // namespace kel

#pragma once
// The statistics charts: each chart key's builder fills a ChartSpec from the results of one
// seat row of a finished run. DrawChartSpec gives a chart its whole frame: the house look, the
// builder of the key and the finishing touches (title placement and colours).
#include <string>
#include <vector>

#include "charts/chartplan.h"
#include "records/results.h"
#include "stats/statsinput.h"

namespace kel {

struct ChartInputs {
    const ResultSet& results; // the results as charted (combined views already folded)
    const StatsConfig& config;
    int seat = 0;             // seat row charted, 0..6
    bool flat = false;        // the "Three-D" setting is off
    bool backdrop = true;     // the Backdrop switch after the house look
    bool smoothing = false;
    // The players of the multi-player charts: seat numbers 1..7 at list positions 0..n-1.
    std::vector<int> playerSeats{1};
    // Series of the multi-player charts are named "Seat n" instead of "Player n".
    bool seatNames = false;
};

// Fills `spec` (already in the house look, its title set to the key) for `key`; false when no
// builder knows the key or the seat row is outside 0..6 (the chart keeps the house look).
bool BuildStatsChart(const std::string& key, const ChartInputs& in, ChartSpec& spec);

// The whole drawing of a key: house look, builder, finishing layout.
ChartSpec DrawChartSpec(const std::string& key, const ChartInputs& in, const LookInputs& look);

// Keys with a builder.
std::vector<std::string> BuiltChartKeys();

// The frame the won/lost/tied charts share: a stacked 3-D area of the series "Won", "Lost" and
// "Tied" filling 100 per cent of each row, smoothed on request, legend at the bottom left, no
// rows yet.
void StackedWonLostTied(ChartSpec& spec, const ChartInputs& in, const std::string& title, View3D view, double ratio);

// The builders, one per family, each for its own keys (false for others).
bool BuildSummaryChart(const std::string& key, const ChartInputs& in, ChartSpec& spec);
// The Summary chart's footnote when the seat has no hands by running count at all.
extern const char* const kNoRunningCountHands;
// The footnotes of other charts with nothing to show: the dealt hands and the depths are, like
// the running counts, collected only with "Massive Data" on; any other chart says plainly that
// the seat has no figures for it.
extern const char* const kNoDealtHands;
extern const char* const kNoDepthHands;
extern const char* const kNoFigures;
// The footnote for a chart of `key` that shows no value other than 0 (empty when it shows one;
// the dealt-hand charts, which say so by the hands dealt, are not judged here).
std::string EmptyChartNote(const std::string& key, const ChartSpec& spec);
// Depth and streak charts.
bool BuildDepthStreakChart(const std::string& key, const ChartInputs& in, ChartSpec& spec);
// Bet-size, hand-type and dealt-hand charts.
bool BuildHandChart(const std::string& key, const ChartInputs& in, ChartSpec& spec);
// Multi-player charts (one series per entry of playerSeats).
bool BuildMultiPlayerChart(const std::string& key, const ChartInputs& in, ChartSpec& spec);
// Count won/lost, distribution, betting, percentage, cumulative and floating-advantage charts.
bool BuildCountChart(const std::string& key, const ChartInputs& in, ChartSpec& spec);

} // namespace kel

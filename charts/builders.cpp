/*
 * Turns a chart key and one seat's results into a ChartSpec. DrawChartSpec lays down the house
 * look and a default title, BuildStatsChart then offers the key to the builder families, and a
 * chart left without values gets a footnote. The finishing colours and title place come last, so
 * they override what a builder set.
 */
#include "charts/builders.h"

#include <cmath>
#include <memory>

#include "charts/chartkeys.h"

namespace kel {

const char* const kNoDealtHands = "No dealt hands for this seat: the run collects them only with \"Massive Data\" on.";
const char* const kNoDepthHands = "No hands by depth in the shoe for this seat: the run collects them only with "
                                  "\"Massive Data\" on.";
const char* const kNoFigures = "Nothing to chart: the run holds no figures of this chart for this seat.";

namespace {

using Builder = bool (*)(const std::string&, const ChartInputs&, ChartSpec&);

const std::vector<Builder>& Builders()
{
    // The order matters: BuildStatsChart stops at the first builder that returns true.
    static const std::vector<Builder> builders = {
        BuildSummaryChart, BuildDepthStreakChart, BuildHandChart, BuildMultiPlayerChart, BuildCountChart,
    };
    return builders;
}

} // namespace

bool BuildStatsChart(const std::string& key, const ChartInputs& in, ChartSpec& spec)
{
    if (in.seat < 0 || in.seat >= kSeats)
        return false;
    for (Builder b : Builders())
        if (b(key, in, spec))
            return true;
    return false;
}

ChartSpec DrawChartSpec(const std::string& key, const ChartInputs& in, const LookInputs& look)
{
    ChartSpec spec;
    bool backdrop = look.backdrop;
    // DefaultLook receives the switch by pointer and may change it, so the code below reads the
    // local backdrop, not look.backdrop.
    spec.look = DefaultLook(look, &backdrop);
    if (look.flat)
        spec.view = View3D{90, 0};
    spec.setSeries(1);
    spec.title = "    " + key;

    // The look decides flat and backdrop here; whatever the caller put in those two fields of in
    // is overwritten in the copy.
    ChartInputs drawn = in;
    drawn.flat = look.flat;
    drawn.backdrop = backdrop;
    // A footnote written by the builder is kept, and a key no builder accepts gets none.
    if (BuildStatsChart(key, drawn, spec) && spec.footnote.empty())
        spec.footnote = EmptyChartNote(key, spec);

    // Finishing layout: the title moves to the top left except for the dealt-hand charts.
    spec.title = "   " + spec.title;
    spec.look.titleText = chart_colour::White;
    spec.titlePlace = IsDealtHandKey(key) ? TitlePlace::TopCentre : TitlePlace::TopLeft;
    if (look.flat)
        spec.look.legendText = chart_colour::Black;
    if (!backdrop)
        spec.look.axisText = chart_colour::Blue;
    return spec;
}

std::string EmptyChartNote(const std::string& key, const ChartSpec& spec)
{
    // The dealt-hand charts tell by the hands dealt (an advantage of 0 is a figure to show).
    if (IsDealtHandKey(key))
        return {};
    // One value that is neither NaN nor 0 is enough to count as a figure, so a chart of negative
    // values alone is not empty.
    for (const ChartSeries& series : spec.series)
        for (double v : series.values)
            if (!std::isnan(v) && v != 0)
                return {};
    if (key.find("Running Count") != std::string::npos || key == "Running CountPercentages")
        return kNoRunningCountHands;
    if (key.find("Hand Depth") != std::string::npos)
        return kNoDepthHands;
    return kNoFigures;
}

void StackedWonLostTied(ChartSpec& spec, const ChartInputs& in, const std::string& title, View3D view, double ratio)
{
    spec.title = title;
    spec.setRows(0);
    spec.type = ChartType::Area3D;
    spec.setSeries(3);
    spec.stacked = true;
    const char* labels[] = {"Won", "Lost", "Tied"};
    for (int k = 0; k < 3; ++k) {
        spec.series[static_cast<size_t>(k)].label = labels[k];
        spec.series[static_cast<size_t>(k)].smoothed = in.smoothing;
    }
    // A flat chart keeps the view the caller has already set.
    if (!in.flat)
        spec.view = view;
    spec.plotRatio = ratio;
    spec.legend = LegendPlace::BottomLeft;
    spec.valueAxis.percentOfRow = true;
}

std::vector<std::string> BuiltChartKeys()
{
    std::vector<std::string> keys;
    const auto results = std::make_unique<ResultSet>();
    const StatsConfig config;
    for (const ChartKeyTool& t : ChartKeyTools()) {
        ChartSpec spec;
        // A key is listed if its builder accepts it on default-constructed results, so builders
        // must return true for their own keys even without data. ChartInputs holds references,
        // which is why results and config are locals that outlive it.
        if (BuildStatsChart(t.name, ChartInputs{*results, config}, spec))
            keys.push_back(t.name);
    }
    return keys;
}

} // namespace kel

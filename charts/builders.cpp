#include "charts/builders.h"

#include <memory>

#include "charts/chartkeys.h"

namespace kel {

namespace {

using Builder = bool (*)(const std::string&, const ChartInputs&, ChartSpec&);

const std::vector<Builder>& Builders()
{
    static const std::vector<Builder> builders = {
        BuildSummaryChart,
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
    spec.look = DefaultLook(look, &backdrop);
    if (look.flat)
        spec.view = View3D{90, 0};
    spec.setSeries(1);
    spec.title = "    " + key;

    ChartInputs drawn = in;
    drawn.flat = look.flat;
    drawn.backdrop = backdrop;
    BuildStatsChart(key, drawn, spec);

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

std::vector<std::string> BuiltChartKeys()
{
    std::vector<std::string> keys;
    const auto results = std::make_unique<ResultSet>();
    const StatsConfig config;
    for (const ChartKeyTool& t : ChartKeyTools()) {
        ChartSpec spec;
        if (BuildStatsChart(t.name, ChartInputs{*results, config}, spec))
            keys.push_back(t.name);
    }
    return keys;
}

} // namespace kel

// Charts of results by depth in the shoe ("Hand Depth Won/Lost", "Hand Depth Percentages") and
// of streaks ("Hands in a Row", "Hours in a Row", "Units per Hour").
#include <string>

#include "charts/builders.h"
#include "charts/chartlabels.h"

namespace kel {

namespace {

void Frame(ChartSpec& spec, const ChartInputs& in, ChartType type, int series)
{
    spec.type = type;
    spec.setSeries(series);
    if (in.smoothing)
        for (ChartSeries& s : spec.series)
            s.smoothed = true;
    spec.legend = LegendPlace::BottomLeft;
}

void DepthWonLost(const ChartInputs& in, ChartSpec& spec)
{
    const ResultSet& r = in.results;
    const int s = in.seat;
    spec.title = "    Hand Depth Won/Lost & Advantage ";
    spec.setRows(0);
    Frame(spec, in, ChartType::Combination3D, 2);
    spec.series[1].kind = SeriesKind::Area;
    spec.series[0].kind = SeriesKind::Line;
    spec.series[0].penWidth = 3;
    spec.series[0].label = "Advantage";
    spec.series[1].label = "Won/Lost";
    if (!in.flat)
        spec.view = View3D{20, 10};
    spec.plotRatio = 1.35;
    spec.valueAxis.format = "0.0%";
    spec.secondaryAxis = ChartAxis{true, "0.0E+##_);[RED]-0.0E+##", false, false, {}};
    spec.series[1].secondaryAxis = true;
    spec.categoryLabelsStanding = true;
    for (int d = 0; d < 80; ++d) {
        const double bet = r.Result061(d, s);
        if (!(bet > 0))
            continue;
        const int row = spec.addRow(std::to_string(d + 1));
        spec.set(row, 1, Single(r.Result060(d, s) / 10));
        // A depth holding a ten-thousandth of the bets or less, and advantages of 3 per cent
        // or more, show 3 per cent.
        const float share = static_cast<float>(bet / r.Result024(s));
        const float adv = static_cast<float>(r.Result060(d, s) / bet);
        spec.set(row, 0, !(share > 0.0001f) || adv >= 0.03f ? 0.03 : static_cast<double>(adv));
    }
}

void DepthPercentages(const ChartInputs& in, ChartSpec& spec)
{
    const ResultSet& r = in.results;
    const int s = in.seat;
    StackedWonLostTied(spec, in, "    Hand Depth Won/Lost/Tied ", View3D{40, 28}, 1.6);
    for (int d = 0; d < 80; ++d) {
        const double won = r.Result062(d, s), lost = r.Result063(d, s), tied = r.Result064(d, s);
        if (!(won + lost + tied > 0))
            continue;
        const int row = spec.addRow(std::to_string(d + 1));
        spec.set(row, 0, won);
        spec.set(row, 1, lost);
        spec.set(row, 2, tied);
    }
}

void Streaks(const std::string& key, const ChartInputs& in, ChartSpec& spec)
{
    const ResultSet& r = in.results;
    const int s = in.seat;
    spec.title = "    Streaks (" + key + ")";
    spec.setRows(20);
    Frame(spec, in, ChartType::Area3D, 2);
    spec.series[1].label = "Lost";
    spec.series[0].label = "Won";
    if (!in.flat)
        spec.view = View3D{25, 10};
    spec.plotRatio = 1.7;
    spec.valueAxis.logarithmic = true;
    if (key == "Hands in a Row") {
        for (int i = 0; i < 20; ++i) {
            spec.rowLabels[static_cast<size_t>(i)] = std::to_string(i + 1);
            spec.set(i, 0, r.Result055(i, s));
            spec.set(i, 1, r.Result055(i + 21, s));
        }
        return;
    }
    // The hour charts list the losses first.
    spec.series[0].label = "Lost";
    spec.series[1].label = "Won";
    if (key == "Hours in a Row") {
        for (int i = 0; i < 20; ++i) {
            spec.rowLabels[static_cast<size_t>(i)] = std::to_string(i + 1);
            spec.set(i, 1, r.Result056(i, s));
            spec.set(i, 0, r.Result056(i + 21, s));
        }
        return;
    }
    // Units per hour: position i pairs the hours won and lost by i - 1 whole units (position 0:
    // the even hours, as "Won"); positions without a winning hour are left out.
    spec.setRows(0);
    for (int i = 0; i <= 208; ++i) {
        const int64_t won = r.Result057(i, s);
        if (won < 1)
            continue;
        const int row = spec.addRow(std::to_string(i + 1));
        spec.set(row, 1, static_cast<double>(won));
        spec.set(row, 0, static_cast<double>(r.Result057(i + 210, s)));
    }
}

} // namespace

bool BuildDepthStreakChart(const std::string& key, const ChartInputs& in, ChartSpec& spec)
{
    if (key == "Hand Depth Won/Lost")
        DepthWonLost(in, spec);
    else if (key == "Hand Depth Percentages")
        DepthPercentages(in, spec);
    else if (key == "Hands in a Row" || key == "Hours in a Row" || key == "Units per Hour")
        Streaks(key, in, spec);
    else
        return false;
    return true;
}

} // namespace kel

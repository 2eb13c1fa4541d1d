// "Summary Chart": how the seat's hands ended at plus and at minus running counts, as a doughnut
// of two rings (won, blackjacks, lost, tied, in per cent of the four).
#include <cmath>
#include <cstdint>

#include "charts/builders.h"

namespace kel {

const char* const kNoRunningCountHands = "No hands by running count for this seat: the run collects them only with "
                                         "\"Massive Data\" on.";

namespace {

struct HalfSums {
    double won = 0, lost = 0;
    int64_t tied = 0, blackjacks = 0; // whole numbers, as the counts are
};

HalfSums SumHalf(const ResultSet& r, int s, int from, int to)
{
    HalfSums h;
    for (int i = from; i <= to; ++i) {
        h.won += r.Result070(i, s);
        h.lost += r.Result071(i, s);
        h.tied = static_cast<int64_t>(std::nearbyint(static_cast<double>(h.tied) + r.Result072(i, s)));
        h.blackjacks = static_cast<int64_t>(std::nearbyint(static_cast<double>(h.blackjacks) + r.Result073(i, s)));
    }
    return h;
}

// Writes the ring of `row`; false when the half has no won, lost or tied hands.
bool WriteRing(ChartSpec& spec, int row, const char* label, const HalfSums& h)
{
    const double tied = static_cast<double>(h.tied), bj = static_cast<double>(h.blackjacks);
    if (!(h.won + h.lost + tied > 0))
        return false;
    const double total = h.won + h.lost + tied + bj;
    spec.rowLabels[static_cast<size_t>(row)] = label;
    spec.set(row, 0, h.won / total * 100);
    spec.set(row, 1, bj / total * 100);
    spec.set(row, 2, h.lost / total * 100);
    spec.set(row, 3, tied / total * 100);
    return true;
}

} // namespace

bool BuildSummaryChart(const std::string& key, const ChartInputs& in, ChartSpec& spec)
{
    if (key != "Summary Chart")
        return false;
    const int s = in.seat;
    spec.title = "    Plus Counts vs. Minus Counts ";
    spec.type = ChartType::Doughnut3D;
    spec.setSeries(4);
    spec.setRows(2);
    spec.look.gradientFrom = chart_colour::DarkGreen;
    spec.look.ovalGradient = true;
    spec.pointLabelText = in.backdrop ? chart_colour::Yellow : chart_colour::Blue;
    spec.pointLabelFontPt = 10;
    const char* names[] = {"Won", "BJ's", "Lost", "Tied"};
    for (int k = 0; k < 4; ++k) {
        ChartSeries& series = spec.series[static_cast<size_t>(k)];
        series.label = names[k];
        series.pointLabels = true;
        series.pullOut = 0.1;
    }
    spec.ringSides = 5;
    spec.interiorRatio = 0.5;
    if (!in.flat)
        spec.view = View3D{46, 30};
    else
        spec.view = View3D{spec.view ? spec.view->rotation : 0, 90};
    spec.legend = LegendPlace::Hidden;

    // Running count 0 belongs to the plus counts (positions 0..70 are +70 down to 0).
    const bool plus = WriteRing(spec, 0, "Positive Counts", SumHalf(in.results, s, 0, 70));
    const bool minus = WriteRing(spec, 1, "Negative Counts", SumHalf(in.results, s, 71, 140));
    if (!minus)
        spec.setRows(1);
    // Nothing to draw: say why rather than show an empty plot.
    if (!plus && !minus)
        spec.footnote = kNoRunningCountHands;
    return true;
}

} // namespace kel

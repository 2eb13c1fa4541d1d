// Standard deviations and variances of the round results by true count, per hand, per 100
// hands, per hour and per shoe, as bet ("Real") and per unit bet ("Normalized").
#include <cmath>

#include "base/format.h"
#include "stats/counttables.h"
#include "stats/counttables_detail.h"

namespace kel {

using namespace count_detail;

namespace {

constexpr int kCols = 9;

void LayOutDeviations(TableModel& g, const CountScheme& scheme, const StatsView& view,
                      const std::string& title)
{
    g.setFixed(2, 1);
    g.resize(scheme.dataRows() + 2, kCols);
    PaintBlocks(g, 2);

    const double w = view.gridWidthPx;
    const double t = view.twipsPerPixel;
    const int first = Twips(w / 21 * t + t);
    const int rest = Twips((t * w - first - 25 * t) / 8);
    g.setColWidth(0, first);
    for (int c = 1; c < kCols; ++c)
        g.setColWidth(c, rest);
    g.setColAlign(7, CellAlign::CenterCenter);
    g.setColAlign(8, CellAlign::CenterCenter);

    static const char* const kRow1[kCols] = {"", "Hand", "100", "Hour", "Shoe",
                                             "Hand", "100", "Hour", "Shoe"};
    g.setText(0, 0, "");
    g.setText(1, 0, "");
    for (int c = 1; c < kCols; ++c) {
        g.setText(0, c, (c <= 4 ? "Real " : "Normalized ") + title);
        g.setText(1, c, kRow1[c]);
    }
    WriteCountLabels(g, 2, scheme);
    g.setMergeRow(0, true);
}

} // namespace

void BuildCountDeviations(const StatsInput& in, StatsDisplay& d)
{
    const bool deviations = in.view.tableType == count_type::StandardDeviations;
    const CountScheme scheme = CountSchemeFor(false, in);
    TableModel& g = d.main;
    LayOutDeviations(g, scheme, in.view, deviations ? "Standard Deviation" : "Variance");

    const ResultSet& r = in.results;
    const int s = in.view.seat;
    const FormatLocale& loc = in.fmt.loc();
    const double exponent = deviations ? 0.5 : 1.0;
    const double hours = r.Result123;
    // Shoes of the sample: the shoe count scaled down to the share of the run's rounds the
    // squares cover. The run driver keeps the sample's hours beside the run's hours, and the
    // length of the sample depends on the engine that played the run, so the share is taken
    // from those two figures rather than from a fixed number of rounds.
    const double runHours = r.Result003;
    const double shoes = hours > 0 && hours < runHours ? r.Result122 * (hours / runHours) : r.Result122;

    auto cell = [&](int row, int col, double base, const char* pattern) {
        g.setText(row, col, Format(std::pow(base, exponent), pattern, loc));
    };
    for (int i = 0; i <= scheme.lastIndex; ++i) {
        const int row = i + 2;
        const double n = r.Result087(i, s);
        if (n == 0)
            continue;
        const double sums[2] = {r.Result085(i, s) / 100, r.Result086(i, s) / 100};
        for (int k = 0; k < 2; ++k) {
            const int c = 1 + 4 * k;
            cell(row, c, sums[k] / n, "###.00");
            cell(row, c + 1, sums[k] / (n / 100), "###0.00");
            // No hours or no finished shoe yet: nothing to divide by, the cell stays empty.
            if (hours > 0)
                cell(row, c + 2, sums[k] / hours, "###0.00");
            if (shoes > 0)
                cell(row, c + 3, sums[k] / shoes, "###0.00");
        }
    }
}

} // namespace kel

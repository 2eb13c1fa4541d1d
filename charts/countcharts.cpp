// Charts of one seat against the running count, the true count or the depth in the shoe:
// won/lost with advantage, distribution, betting, percentages and cumulative figures, and the
// floating-advantage surface by count step and deck section.
#include <cmath>
#include <string>

#include "charts/builders.h"
#include "charts/chartlabels.h"

namespace kel {

namespace {

// Selects which result arrays an AxisData reads and how its positions are labelled.
enum class Axis { Running, True, Depth };

// One axis of one seat: the positions in visiting order (counts from the lowest up, depths from
// the first round) and the arrays that hold each figure there.
struct AxisData {
    Axis axis;
    // Held by reference: the results must outlive this object.
    const ResultSet& r;
    int s;

    // The count arrays are centred: 141 positions run from +70 to -70, 81 from +40 to -40. Depth
    // has 80 positions, for rounds 1 to 80.
    int size() const { return axis == Axis::Running ? 141 : axis == Axis::True ? 81 : 80; }
    // Visiting position k (0..size-1) from the lowest count up, or from depth 0.
    int at(int k) const { return axis == Axis::Depth ? k : size() - 1 - k; }
    // Takes an array position i, not a visiting position k. Running position 140 reads "-70",
    // depth position 0 reads "1". True counts are never halved here; charts that honour half
    // counts use TrueCountLabel.
    std::string plainLabel(int i) const
    {
        return std::to_string(axis == Axis::Running ? 70 - i : axis == Axis::True ? 40 - i : i + 1);
    }
    // This and the getters below take the array position i, so a loop over k must go through at(k)
    // first.
    double rounds(int i) const { return axis == Axis::Running ? r.Result069(i, s) : axis == Axis::True ? r.Result077(i, s) : r.Result059(i, s); }
    double won(int i) const { return axis == Axis::Running ? r.Result070(i, s) : axis == Axis::True ? r.Result078(i, s) : r.Result062(i, s); }
    double lost(int i) const { return axis == Axis::Running ? r.Result071(i, s) : axis == Axis::True ? r.Result079(i, s) : r.Result063(i, s); }
    double tied(int i) const { return axis == Axis::Running ? r.Result072(i, s) : axis == Axis::True ? r.Result080(i, s) : r.Result064(i, s); }
    // Bets and winLoss share one scale: the charts divide either by 10 to show an amount, but not
    // when one is divided by the other, as the factor cancels.
    double bet(int i) const { return axis == Axis::Running ? r.Result074(i, s) : axis == Axis::True ? r.Result082(i, s) : r.Result061(i, s); }
    double winLoss(int i) const { return axis == Axis::Running ? r.Result075(i, s) : axis == Axis::True ? r.Result083(i, s) : r.Result060(i, s); }
    // By depth there is no split figure to add, so the term is 0.
    double splits(int i) const { return axis == Axis::Running ? r.Result076(i, s) : axis == Axis::True ? r.Result084(i, s) : 0; }
};

// A prefix test on the key. Anything that starts with neither count name is taken as depth, so the
// caller must already have accepted the key.
Axis AxisOf(const std::string& key)
{
    if (key.rfind("Running Count", 0) == 0)
        return Axis::Running;
    if (key.rfind("True Count", 0) == 0)
        return Axis::True;
    return Axis::Depth;
}

// Leaves the spec without rows and with the wanted number of series, ready for addRow. Labels,
// kinds and axis formats are set by the caller afterwards, since the series do not exist before
// this.
void Common(ChartSpec& spec, const ChartInputs& in, const std::string& title, ChartType type, int series, View3D view,
            double ratio)
{
    // Rows are dropped first so that a reused spec keeps no old values; the charts add only the
    // positions they accept.
    spec.setRows(0);
    spec.title = title;
    spec.type = type;
    spec.setSeries(series);
    if (in.smoothing)
        for (ChartSeries& c : spec.series)
            c.smoothed = true;
    // In the flat look the view is not set here, which leaves the choice to the look.
    if (!in.flat)
        spec.view = view;
    spec.legend = LegendPlace::BottomLeft;
    spec.plotRatio = ratio;
    spec.categoryLabelsStanding = true;
}

// Advantage as a line on the primary axis, won/lost as an area on the secondary axis.
void AdvantageAndWonLost(ChartSpec& spec)
{
    // Needs at least two series, so Common must have run. The callers write advantage to series 0
    // and won/lost to series 1, in line with these labels.
    spec.series[0].label = "Advantage";
    spec.series[0].kind = SeriesKind::Line;
    spec.series[0].penWidth = 3;
    spec.series[1].label = "Won/Lost";
    spec.series[1].kind = SeriesKind::Area;
    spec.series[1].secondaryAxis = true;
    spec.valueAxis.format = "0.0%";
    // The part after the semicolon formats negative amounts, in red.
    spec.secondaryAxis = ChartAxis{true, "0.0E+##_);[RED]-0.0E+##", false, false, {}};
}

// Handles the two count axes only; depth has its own chart in BuildDepthStreakChart.
void WonLost(const std::string& key, const ChartInputs& in, ChartSpec& spec)
{
    const AxisData a{AxisOf(key), in.results, in.seat};
    const bool tc = a.axis == Axis::True;
    Common(spec, in, tc ? "    True Count Won/Lost & Advantage " : "    Running Count Won/Lost & Advantage ",
           ChartType::Combination3D, 2, View3D{40, 10}, 1.42);
    AdvantageAndWonLost(spec);
    // The seat's trueEdge setting turns on half-count labels, for the true count only: position 35
    // then reads "2.5" instead of "5".
    const bool half = tc && in.config.trueEdge[static_cast<size_t>(in.seat)];
    for (int k = 0; k < a.size(); ++k) {
        const int i = a.at(k);
        // A count needs both won and lost hands to be drawn, so one-sided samples do not appear.
        if (a.won(i) == 0 || a.lost(i) == 0)
            continue;
        // A ratio of two figures on the same scale, so no division by 10: winLoss 15 on bet 1000
        // gives 0.015, shown as 1.5%.
        const float adv = static_cast<float>(a.winLoss(i) / a.bet(i));
        // Advantages of 20 per cent or more either way are left out so that they don't stretch the
        // axis. Written as a negated test, it also drops NaN from 0 / 0.
        if (!(adv > -0.2f && adv < 0.2f))
            continue;
        const int row = spec.addRow(tc ? TrueCountLabel(i, half) : Format3(70 - i));
        spec.set(row, 1, Single(a.winLoss(i) / 10));
        spec.set(row, 0, static_cast<double>(adv));
    }
}

// Two passes: the first totals hands and bets over all positions, the second writes each accepted
// position as a share of those totals. Positions left out still count in the totals, so the drawn
// shares may add up to less than 1.
void Distribution(const std::string& key, const ChartInputs& in, ChartSpec& spec)
{
    const AxisData a{AxisOf(key), in.results, in.seat};
    const char* title = a.axis == Axis::Running ? "    Running Count Distribution "
                        : a.axis == Axis::True  ? "    True Count Distribution "
                                                : "    Hand Depth  Distribution ";
    Common(spec, in, title, ChartType::Line3D, 2, View3D{11, 10}, a.axis == Axis::Running ? 1.62 : 1.85);
    spec.series[0].label = "Hands";
    spec.series[1].label = "Units Bet";
    // On a logarithmic axis small shares at the ends stay readable beside the large ones in the
    // middle.
    spec.valueAxis.logarithmic = true;
    spec.valueAxis.format = "#.###%";
    // By depth the hands are the sum of the outcomes; on the count axes they are rounds plus
    // splits.
    auto hands = [&](int i) {
        return a.axis == Axis::Depth ? a.lost(i) + a.won(i) + a.tied(i) : a.splits(i) + a.rounds(i);
    };
    double h = 0, u = 0;
    for (int i = 0; i < a.size(); ++i) {
        h += hands(i);
        // The count axes total bets divided by 10, and the share below divides by 10 again to
        // match. Bets of 300 and 100 give u = 40, and 300 / 40 / 10 = 0.75, the same as 300 / 400
        // by depth.
        u += a.axis == Axis::Depth ? a.bet(i) : a.bet(i) / 10;
    }
    for (int k = 0; k < a.size(); ++k) {
        const int i = a.at(k);
        const double share = hands(i) / h;
        // Depth keeps every position with a hand; a count needs more than one hand in ten
        // thousand. With no hands at all the share is NaN, which fails the test and is skipped.
        if (a.axis == Axis::Depth ? !(hands(i) > 0) : !(share > 0.0001))
            continue;
        const int row = spec.addRow(a.plainLabel(i));
        spec.set(row, 0, share);
        spec.set(row, 1, a.axis == Axis::Depth ? a.bet(i) / u : a.bet(i) / u / 10);
    }
}

// Total bet is a line on the primary axis and average bet a bar on the secondary one, because
// their sizes differ too much to share a scale.
void Betting(const std::string& key, const ChartInputs& in, ChartSpec& spec)
{
    const AxisData a{AxisOf(key), in.results, in.seat};
    const char* title = a.axis == Axis::Running ? "    Running Count Betting "
                        : a.axis == Axis::True  ? "    True Count Betting "
                                                : "    Hand Depth Betting ";
    const double ratio = a.axis == Axis::Running ? 1.6 : a.axis == Axis::True ? 1.85 : 1.5;
    Common(spec, in, title, ChartType::Combination3D, 2, View3D{11, 10}, ratio);
    spec.series[0].label = "Total Bet";
    spec.series[0].kind = SeriesKind::Line;
    spec.series[1].label = "Average Bet";
    spec.series[1].kind = SeriesKind::Bar;
    spec.series[1].secondaryAxis = true;
    spec.valueAxis.format = "#.0E+#0";
    spec.secondaryAxis.shown = true;
    for (int k = 0; k < a.size(); ++k) {
        const int i = a.at(k);
        // Hands are rounds and splits on the count axes, rounds alone by depth.
        const float n = static_cast<float>(a.axis == Axis::Depth ? a.rounds(i) : a.splits(i) + a.rounds(i));
        // Also guards the division by n below.
        if (!(n > 0))
            continue;
        const int row = spec.addRow(a.plainLabel(i));
        spec.set(row, 0, Single(a.bet(i) / 10));
        // Bet 500 over 20 rounds and 5 splits gives 50 in total and 50 / 25 = 2 on average.
        spec.set(row, 1, Single(a.bet(i) / 10 / n));
    }
}

// Writes plain numbers of hands, not percentages. Series 0, 1 and 2 must be given won, lost and
// tied in that order.
void Percentages(const std::string& key, const ChartInputs& in, ChartSpec& spec)
{
    const AxisData a{key == "True Count Percentages" ? Axis::True : Axis::Running, in.results, in.seat};
    const bool tc = a.axis == Axis::True;
    StackedWonLostTied(spec, in, tc ? "    True Count Won/Lost/Tied " : "    Running Count Won/Lost/Tied ", View3D{46, 10}, 1.5);
    spec.categoryLabelsStanding = true;
    const bool half = tc && in.config.trueEdge[static_cast<size_t>(in.seat)];
    for (int k = 0; k < a.size(); ++k) {
        const int i = a.at(k);
        // Positions without any outcome have nothing to stack and get no row.
        if (!(a.won(i) + a.lost(i) + a.tied(i) > 0))
            continue;
        const int row = spec.addRow(tc ? TrueCountLabel(i, half) : a.plainLabel(i));
        spec.set(row, 0, a.won(i));
        spec.set(row, 1, a.lost(i));
        spec.set(row, 2, a.tied(i));
    }
}

// Each row shows the result of playing that position and all before it. On the count axes that
// means this count and every higher one; by depth, this round and every earlier one.
void Cumulative(const std::string& key, const ChartInputs& in, ChartSpec& spec)
{
    const AxisData a{AxisOf(key), in.results, in.seat};
    const char* title = a.axis == Axis::Running ? "    Running Count Cumulative "
                        : a.axis == Axis::True  ? "    True Count Cumulative "
                                                : "    Hand Depth Cumulative ";
    Common(spec, in, title, ChartType::Combination3D, 2, View3D{26, 10}, 1.35);
    AdvantageAndWonLost(spec);
    // hands is a grand total needed for the threshold and is complete before the main loop starts;
    // bet and won are running sums. By depth hands stays 0 and is not read.
    double hands = 0, bet = 0, won = 0;
    if (a.axis != Axis::Depth)
        for (int i = 0; i < a.size(); ++i)
            hands += a.splits(i) + a.rounds(i);
    // From the top of the count axis (or the first round) down: every position adds to the sums,
    // written or not.
    for (int i = 0; i < a.size(); ++i) {
        // Add before the test: moving these below the continue would lose the skipped positions
        // from every later row.
        bet += a.bet(i);
        won += a.winLoss(i);
        // With no hands on a count axis this is 0 / 0, which compares false, so no row is written.
        const bool passes = a.axis == Axis::Depth ? a.bet(i) > 0 : (a.splits(i) + a.rounds(i)) / hands > 0.0001;
        if (!passes)
            continue;
        const int row = spec.addRow(a.plainLabel(i));
        spec.set(row, 1, won / 10);
        // Uses the sums, not this position's own figures: bets 100 and 300 with results 10 and -2
        // give 8 / 400 = 0.02 in the second row.
        spec.set(row, 0, won / bet);
    }
}

// Sets up a fixed grid of 11 counts by 8 deck sections itself instead of calling Common, so the
// smoothing switch has no effect here.
void FloatingAdvantage(const ChartInputs& in, ChartSpec& spec)
{
    const ResultSet& r = in.results;
    const int s = in.seat;
    spec.title = "    Floating Advantage ";
    // The flat look draws the same grid as a contour map.
    spec.type = in.flat ? ChartType::Contour2D : ChartType::Surface3D;
    spec.look.gradientFrom = chart_colour::DarkGreen;
    spec.setRows(11);
    spec.setSeries(8);
    const auto& start = in.config.sectionStart; // elements 1..7: first card of sections 2..8
    // The first and last labels stand apart from the loop because section 1 has no start element
    // and section 8 no end. With start[1] = 53 and start[2] = 105 the first two read "Cards 1-52"
    // and "Cards 53-104".
    spec.series[0].label = "Cards 1-" + std::to_string(start[1] - 1);
    for (int k = 2; k <= 7; ++k)
        spec.series[static_cast<size_t>(k - 1)].label =
            "Cards " + std::to_string(start[static_cast<size_t>(k - 1)]) + "-" + std::to_string(start[static_cast<size_t>(k)] - 1);
    spec.series[7].label = "Cards " + std::to_string(start[7]) + "-End";
    spec.rowLabels[0] = "0";
    for (int row = 1; row < 11; ++row)
        spec.rowLabels[static_cast<size_t>(row)] = "+" + std::to_string(row);
    if (!in.flat)
        spec.view = View3D{100, 48};
    spec.legend = LegendPlace::BottomRight;
    spec.plotRatio = 2;
    spec.valueAxis.format = "#0.00%";
    spec.seriesAxis.shown = true;
    // Row j is the count step itself, 0 to 10, as labelled above; negative counts are not charted.
    // The result arrays take the section first, then the count step, then the seat.
    for (int j = 0; j <= 10; ++j)
        for (int b = 0; b < 8; ++b) {
            const double hands = r.Result106(b, j, s) + r.Result099(b, j, s);
            const double bet = r.Result104(b, j, s);
            // Cells with fewer than 20000 hands, or no bets, are written as 0 and not left empty,
            // so the surface has a value at every point and thin samples don't raise spikes.
            spec.set(j, b, hands >= 20000 && bet != 0 ? Single(r.Result105(b, j, s) / bet) : 0.0);
        }
}

} // namespace

// Returns false with the spec untouched when the key is not one of these charts, as
// BuildDepthStreakChart does, so the two can be tried in turn. Two depth keys, "Hand Depth
// Won/Lost" and "Hand Depth Percentages", are refused here because that builder handles them.
bool BuildCountChart(const std::string& key, const ChartInputs& in, ChartSpec& spec)
{
    if (key == "Running Count Won/Lost" || key == "True Count Won/Lost")
        WonLost(key, in, spec);
    else if (key == "Running Count Distribution" || key == "True Count Distribution" || key == "Hand Depth Distribution")
        Distribution(key, in, spec);
    else if (key == "True Count Betting" || key == "Running Count Betting" || key == "Hand Depth Betting")
        Betting(key, in, spec);
    else if (key == "True Count Percentages" || key == "Running CountPercentages")
        Percentages(key, in, spec);
    else if (key == "True Count Cumulative" || key == "Running Count Cumulative" || key == "Hand Depth Cumulative")
        Cumulative(key, in, spec);
    else if (key == "Floating Advantage")
        FloatingAdvantage(in, spec);
    else
        return false;
    return true;
}

} // namespace kel

// Multi-player charts: every player of the run is one series (or one bubble).
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "charts/builders.h"
#include "charts/chartlabels.h"

namespace kel {

namespace {

std::string PlayerLabel(const ChartInputs& in, int p)
{
    return (in.seatNames ? "Seat " : "Player ") + std::to_string(p);
}

// Here p counts from 0, while playerSeats holds seat numbers from 1: seat 3 becomes row 2. The
// clamp keeps a number out of range from indexing beyond the results.
int SeatRow(const ChartInputs& in, int p) { return std::clamp(in.playerSeats[static_cast<size_t>(p)] - 1, 0, kSeats - 1); }

// A player whose seat played no hand in the run (a seat without a strategy): his series has
// nothing to show and is left off the chart and its legend.
bool PlayedNothing(const ChartInputs& in, int p)
{
    const ResultSet& r = in.results;
    const int s = SeatRow(in, p);
    // Either a positive Result024 or a positive sum of the three counts is enough to keep the
    // player on the chart.
    return !(r.Result024(s) > 0) && !(r.Result006(s) + r.Result007(s) + r.Result008(s) > 0);
}

// Each player takes three neighbouring series, for the spread, the advantage and the bubble size.
// Player 2 has p = 1 and so uses series 3, 4 and 5.
void SpreadVsAdvantage(const ChartInputs& in, ChartSpec& spec)
{
    const ResultSet& r = in.results;
    const int n = static_cast<int>(in.playerSeats.size());
    spec.title = "    MP Spread vs. Advantage ";
    spec.type = ChartType::Bubble2D;
    spec.setRows(1);
    spec.setSeries(3 * n);
    for (int p = 0; p < n; ++p) {
        // Only the first of the three carries the name, so a player is labelled once.
        ChartSeries& x = spec.series[static_cast<size_t>(3 * p)];
        x.label = PlayerLabel(in, p + 1);
        x.pointLabels = true;
        for (int k = 0; k < 3; ++k)
            spec.series[static_cast<size_t>(3 * p + k)].absent = PlayedNothing(in, p);
    }
    spec.valueAxis.format = "0.0%";
    spec.plotRatio = 1.7;
    spec.bubbleScale = 0.04;
    for (int p = 0; p < n; ++p) {
        const int s = SeatRow(in, p);
        // The bounds start crossed, so largest stays below smallest exactly when no bet size
        // qualifies.
        int smallest = 999, largest = -999;
        // Here j is the bet in units, stored at index j - 1.
        for (int j = 1; j <= 51; ++j)
            if (r.Result067(1, j - 1, s) > 0) {
                smallest = std::min(smallest, j);
                largest = std::max(largest, j);
            }
        // A player who won no hand has no spread and gets no bubble.
        if (largest < smallest)
            continue;
        // The cast avoids an integer division: bets from 3 to 8 units give 2.67, not 2.
        spec.set(0, 3 * p, static_cast<double>(largest) / smallest);
        const double bet = r.Result024(s);
        spec.set(0, 3 * p + 1, bet > 0 ? (r.Result011(s) - 1) / (bet - 1) : 0.0);
        // The same size for each player, so only a bubble's position carries information.
        spec.set(0, 3 * p + 2, 0.3);
    }
}

// Decides which positions PlayerSeries visits and how they are labelled; HandTypes has five fixed
// rows instead.
enum class Axis { TrueCount, RunningCount, Depth, HandTypes };

// One position of an axis for one seat: the player test and the player's value.
struct Cell {
    bool passes = false;
    double value = 0;
};

// The key selects an axis and a cell function, which gives one seat's value at one position. The
// loop at the end then visits the axis, asks that function for each player and adds a row where at
// least one passes. A new key needs a branch here and an entry in BuildMultiPlayerChart.
void PlayerSeries(const std::string& key, const ChartInputs& in, ChartSpec& spec)
{
    const ResultSet& r = in.results;
    const int n = static_cast<int>(in.playerSeats.size());
    spec.title = "    " + key + " ";
    spec.type = ChartType::Line3D;
    // Rows are appended as positions qualify; the hand types set their five themselves.
    spec.setRows(0);
    spec.setSeries(n);
    for (int p = 0; p < n; ++p) {
        ChartSeries& c = spec.series[static_cast<size_t>(p)];
        c.penWidth = 2;
        c.label = PlayerLabel(in, p + 1);
        c.smoothed = in.smoothing;
        c.absent = PlayedNothing(in, p);
    }
    if (n == 7)
        spec.series[6].fill = chart_colour::DarkGreen;
    // The branches below may replace this view; it is applied at the very end, and only when the
    // chart is not flat.
    View3D view{0, 12};
    spec.legend = LegendPlace::BottomLeft;
    spec.plotRatio = 1.7;
    spec.valueAxis.format = "0.0%";
    spec.categoryLabelsStanding = true;

    const std::string money = "$####0.00_);[RED]-$####0.00";
    const double hours = r.Result003;
    auto unit = [&](int s) { return static_cast<double>(in.config.unitSize[static_cast<size_t>(s)]); };
    // Both ends are excluded, so with a bound of 0.05 a ratio of 0.03 passes and 0.06 does not.
    // The callers test den for zero first.
    auto inBand = [](double num, double den, float bound) {
        const float q = static_cast<float>(num / den);
        return q > -bound && q < bound;
    };
    // The three tests for nonzero come before the division and drop counts without data. What
    // remains must have an advantage strictly within 5% either way, which keeps thinly played
    // counts from stretching the axis.
    auto tcAdv = [&](int s, int i) {
        return r.Result078(i, s) != 0 && r.Result079(i, s) != 0 && r.Result082(i, s) != 0 &&
               inBand(r.Result083(i, s), r.Result082(i, s), 0.05f);
    };
    // The same test as tcAdv on the running count tables, whose index goes up to 140 instead of
    // 80.
    auto rcAdv = [&](int s, int i) {
        return r.Result070(i, s) != 0 && r.Result071(i, s) != 0 && r.Result074(i, s) != 0 &&
               inBand(r.Result075(i, s), r.Result074(i, s), 0.05f);
    };
    // Leaves the cell failing when either number is not positive. 48 blackjacks in 1,000 hands
    // give 0.048; a rate of 0.15 or more is rejected.
    auto bjRate = [](double bj, double hands, Cell& c) {
        if (!(bj > 0) || !(hands > 0))
            return;
        const double rate = 1 / (hands / bj);
        if (rate > 0 && rate < static_cast<double>(0.15f)) {
            c.passes = true;
            c.value = Single(rate);
        }
    };
    // The largest win or loss of any player at any count of the axis.
    auto largest = [&](bool trueCount) {
        double m = -9999999;
        for (int p = 0; p < n; ++p)
            for (int i = 0; i <= (trueCount ? 80 : 140); ++i)
                m = std::max(m, trueCount ? r.Result083(i, SeatRow(in, p)) : r.Result075(i, SeatRow(in, p)));
        return m;
    };

    Axis axis = Axis::TrueCount;
    // The branches assign lambdas of different types, hence std::function. They refer to locals of
    // this function, so it must not outlive the call. For the hand types it stays empty and must
    // not be called.
    std::function<Cell(int s, int pos)> cell;
    if (key == "MP True Count Advantage") {
        cell = [&](int s, int i) {
            return tcAdv(s, i) ? Cell{true, Single(r.Result083(i, s) / r.Result082(i, s))} : Cell{};
        };
    } else if (key == "MP Running Count Advantage") {
        axis = Axis::RunningCount;
        cell = [&](int s, int i) {
            return rcAdv(s, i) ? Cell{true, Single(r.Result075(i, s) / r.Result074(i, s))} : Cell{};
        };
    } else if (key == "MP True Count Win Rate" || key == "MP Running Count Win Rate") {
        const bool tc = key == "MP True Count Win Rate";
        axis = tc ? Axis::TrueCount : Axis::RunningCount;
        spec.valueAxis.format = money;
        if (tc)
            view = View3D{0, 6};
        // Computed once here, since it scans the whole axis for each player and the cell function
        // runs for each position.
        const double m = largest(tc);
        // tc and m are captured by value because they end with this branch, while the function is
        // called further down.
        cell = [&, tc, m](int s, int i) {
            const double won = tc ? r.Result083(i, s) : r.Result075(i, s);
            // The zero test guards the division. Totals within 1% of the largest are left out:
            // with m = 50,000, a total of 500 or less in size fails.
            if (m == 0 || !(std::fabs(won / m) > 0.01) || !(tc ? tcAdv(s, i) : rcAdv(s, i)))
                return Cell{};
            // Tenths won per hour times the seat's unit: 3,000 tenths in 10 hours at a unit of 25
            // give 750.
            return Cell{true, hours != 0 ? Single(won / hours * unit(s) / 10) : 0.0};
        };
    } else if (key == "MP True Count BJ Rate") {
        view = View3D{0, 6};
        cell = [&](int s, int i) {
            Cell c;
            bjRate(r.Result081(i, s), r.Result084(i, s) + r.Result077(i, s), c);
            return c;
        };
    } else if (key == "MP Running Count BJ Rate") {
        axis = Axis::RunningCount;
        view = View3D{0, 6};
        cell = [&](int s, int i) {
            Cell c;
            bjRate(r.Result073(i, s), r.Result076(i, s) + r.Result069(i, s), c);
            return c;
        };
    } else if (key == "MP Hand Depth" || key == "MP Hand Depth Win Rate") {
        const bool rate = key == "MP Hand Depth Win Rate";
        axis = Axis::Depth;
        view = View3D{0, rate ? 6.0 : 4.0};
        if (rate)
            spec.valueAxis.format = money;
        // Each player's depth is tested and capped against his own seat's bets.
        cell = [&, rate](int s, int d) {
            const double bet = r.Result061(d, s);
            if (!(bet > 0))
                return Cell{};
            const float share = static_cast<float>(bet / r.Result024(s));
            const double won = r.Result060(d, s);
            if (!(share > 0.0001f) || static_cast<float>(won / 10 / bet) >= 0.03f)
                return Cell{true, 0.03};
            if (rate)
                return Cell{true, hours != 0 ? Single(won / 10 / hours * unit(s)) : 0.0};
            return Cell{true, Single(won / 10 / bet * 10)};
        };
    } else {
        // BuildMultiPlayerChart admits a fixed list of keys, so only "MP Hand Types" gets here.
        axis = Axis::HandTypes;
    }

    if (axis == Axis::HandTypes) {
        view = View3D{6, 12};
        spec.plotRatio = 3.11;
        spec.valueAxis.format = "#.E+#0";
        spec.type = ChartType::Bar3D;
        for (ChartSeries& c : spec.series)
            c.shape = BarShape::Cylinder;
        spec.setRows(5);
        const char* const labels[] = {"Insure", "Surrender", "Split", "Soft-DD", "Hard-DD"};
        for (int row = 0; row < 5; ++row) {
            spec.rowLabels[static_cast<size_t>(row)] = labels[row];
            for (int p = 0; p < n; ++p)
                spec.set(row, p, std::fabs(r.Result067(0, 51 + row, SeatRow(in, p))));
        }
    } else {
        // Positions in visiting order: counts from the lowest up, depths from the first round.
        std::vector<int> positions;
        // Indices run against the counts: true count index 80 is -40 and index 0 is +40, while
        // running count index 140 is -70. Walking them downwards puts the lowest count first.
        if (axis == Axis::TrueCount)
            for (int i = 80; i >= 0; --i)
                positions.push_back(i);
        else if (axis == Axis::RunningCount)
            for (int i = 140; i >= 0; --i)
                positions.push_back(i);
        else
            for (int d = 0; d < 80; ++d)
                positions.push_back(d);
        // The cells of a position are gathered before the row is added, because one passing player
        // is enough to keep it for them all.
        for (int pos : positions) {
            std::vector<Cell> cells;
            bool any = false;
            for (int p = 0; p < n; ++p) {
                cells.push_back(cell(SeatRow(in, p), pos));
                any = any || cells.back().passes;
            }
            if (!any)
                continue;
            const std::string label = axis == Axis::TrueCount ? Format3(40 - pos)
                                      : axis == Axis::RunningCount ? Format3(70 - pos)
                                                                   : std::to_string(pos + 1);
            const int row = spec.addRow(label);
            // A player who fails at a position others pass is charted as 0, so each series has a
            // value in each row.
            for (int p = 0; p < n; ++p)
                spec.set(row, p, cells[static_cast<size_t>(p)].passes ? cells[static_cast<size_t>(p)].value : 0.0);
        }
    }
    if (!in.flat)
        spec.view = view;
}

} // namespace

// Returns false with spec untouched for an unknown key or a run without players, for which there
// would be no series to draw.
bool BuildMultiPlayerChart(const std::string& key, const ChartInputs& in, ChartSpec& spec)
{
    static const char* const keys[] = {"MP True Count Advantage", "MP Running Count Advantage", "MP Hand Depth",
                                       "MP True Count Win Rate",  "MP Running Count Win Rate",  "MP Hand Depth Win Rate",
                                       "MP Hand Types",           "MP True Count BJ Rate",      "MP Running Count BJ Rate"};
    if (in.playerSeats.empty())
        return false;
    if (key == "MP Spread vs. Advantage") {
        SpreadVsAdvantage(in, spec);
        return true;
    }
    for (const char* k : keys)
        if (key == k) {
            PlayerSeries(key, in, spec);
            return true;
        }
    return false;
}

} // namespace kel

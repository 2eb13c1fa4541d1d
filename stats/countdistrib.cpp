#include "stats/countdistrib.h"

#include <array>

#include "base/format.h"
#include "stats/counttables.h"
#include "stats/counttables_detail.h"

namespace kel {

using namespace distrib_type;
using count_detail::MarkNegative;
using count_detail::PaintBlocks;
using count_detail::WriteCountLabels;

namespace {

constexpr int kFirstRow = 2;

bool isRunningType(int type)
{
    return type == RunningDistributions || type == RunningCumDistributions || type == RunningContributions ||
           type == RunningCumContributions;
}

// The shared frame: two heading rows, the count labels of the seat's scheme in column 0 and a
// green body.
void layOutCountRows(TableModel& g, const CountScheme& scheme, int cols)
{
    g.setFixed(2, 1);
    g.resize(kFirstRow + scheme.dataRows(), cols);
    PaintBlocks(g, kFirstRow);
    for (int c = 7; c < cols; ++c)
        g.setColAlign(c, CellAlign::CenterCenter);
    WriteCountLabels(g, kFirstRow, scheme);
    g.setMergeRow(0, true);
}

// The indices a fill visits, as (index, grid row) in order: from the highest count down, or from
// the lowest up when `upward`.
template <typename F>
void forEachIndex(const CountScheme& scheme, bool upward, F&& f)
{
    const int rows = scheme.dataRows();
    for (int k = 0; k < rows; ++k) {
        const int shown = upward ? rows - 1 - k : k;
        f(shown * scheme.step, kFirstRow + shown);
    }
}

// ---------------------------------------------------------------------------------------------
// Distributions

void layOutDistributions(TableModel& g, const CountScheme& scheme, const StatsView& view)
{
    layOutCountRows(g, scheme, 1 + kDistributionColumns);
    const double w = view.gridWidthPx;
    const double t = view.twipsPerPixel;
    g.setColWidth(0, WidthTwips((w / 23 + 3) * t));
    for (int c = 1; c <= kDistributionColumns; ++c)
        g.setColWidth(c, WidthTwips((2 * w / 21 - 2) * t));
    static const char* const kRow0[] = {"", "Total", "Total", "BJs", "BJs", "Splits", "Splits",
                                        "Double Downs", "Double Downs", "Insurance", "Insurance"};
    static const char* const kRow1[] = {"", "Hands", "Bet", "Hands", "Bet", "Hands", "Bet",
                                        "Hands", "Bet", "Hands", "Bet"};
    WriteHeadingRows(g, kRow0, kRow1);
}

using Quantities = std::array<double, kDistributionColumns>;

void writeShares(TableModel& g, int row, const Quantities& part, const Quantities& total,
                 const StatsFormatContext& fmt)
{
    for (int k = 0; k < kDistributionColumns; ++k)
        if (total[k] != 0) // a column without any of its quantity stays empty
            g.setText(row, k + 1, FmtPct(100 * part[k] / total[k], "###.00", fmt));
}

} // namespace

Quantities DistributionQuantities(const ResultSet& r, bool running, int s, int i)
{
    if (running)
        return {r.Result069(i, s) + r.Result076(i, s), r.Result074(i, s), r.Result073(i, s), r.Result133(i, s),
                r.Result076(i, s),                      r.Result129(i, s), r.Result126(i, s), r.Result128(i, s),
                r.Result125(i, s),                      r.Result127(i, s)};
    return {r.Result077(i, s) + r.Result084(i, s), r.Result082(i, s), r.Result081(i, s), r.Result098(i, s),
            r.Result084(i, s),                      r.Result094(i, s), r.Result091(i, s), r.Result093(i, s),
            r.Result090(i, s),                      r.Result092(i, s)};
}

void BuildDistributions(const StatsInput& in, StatsDisplay& d)
{
    const int type = in.view.tableType;
    const bool running = isRunningType(type);
    const CountScheme scheme = CountSchemeFor(running, in);
    TableModel& g = d.main;
    layOutDistributions(g, scheme, in.view);

    const ResultSet& r = in.results;
    const int s = in.view.seat;
    Quantities total{};
    double rounds = 0;
    forEachIndex(scheme, false, [&](int i, int) {
        const Quantities q = DistributionQuantities(r, running, s, i);
        for (int k = 0; k < kDistributionColumns; ++k)
            total[k] += q[k];
        rounds += running ? r.Result069(i, s) : r.Result077(i, s);
    });

    if (type == TrueDistributions || type == RunningDistributions) {
        if (rounds <= 0)
            return;
        forEachIndex(scheme, false, [&](int i, int row) {
            writeShares(g, row, DistributionQuantities(r, running, s, i), total, in.fmt);
        });
        return;
    }

    // Cumulative: every row is shown, the top one too, since in the upward direction it is the
    // row that completes the distribution (100 %).
    const bool downward = in.view.reverseAccumulation;
    d.pictures[0] = !downward;
    d.pictures[2] = downward;
    Quantities sum{};
    forEachIndex(scheme, !downward, [&](int i, int row) {
        const Quantities q = DistributionQuantities(r, running, s, i);
        for (int k = 0; k < kDistributionColumns; ++k)
            sum[k] += q[k];
        writeShares(g, row, sum, total, in.fmt);
    });
}

// ---------------------------------------------------------------------------------------------
// Contributions of insurance, double downs and splits

namespace {

// One group's stored figures at a count: B in units (insurance: the initial bets of the insured
// rounds), L in half units.
struct GroupFigures {
    double bet = 0, winLoss = 0;
};

enum Group { Insurance, Doubles, Splits, kGroups };

std::array<GroupFigures, kGroups> ContributionsAt(const ResultSet& r, bool running, int s, int i)
{
    if (running)
        return {{{r.Result127(i, s), r.Result130(i, s)},
                 {r.Result128(i, s), r.Result131(i, s)},
                 {r.Result129(i, s), r.Result132(i, s)}}};
    return {{{r.Result092(i, s), r.Result095(i, s)},
             {r.Result093(i, s), r.Result096(i, s)},
             {r.Result094(i, s), r.Result097(i, s)}}};
}

// The advantage of a group in percent is L / B times this: insurance over the initial bets of
// the insured rounds, a double down over the whole bet on the doubled hand (twice the units
// added), a split round over its total bet.
constexpr double kAdvantageFactor[kGroups] = {50, 25, 50};

void layOutContributions(TableModel& g, const CountScheme& scheme, const StatsView& view)
{
    layOutCountRows(g, scheme, 13);
    const double w = view.gridWidthPx;
    const double t = view.twipsPerPixel;
    g.setColWidth(0, WidthTwips((w / 23 + 3) * t));
    const int offsets[] = {7, 7, -15, -20};
    for (int c = 1; c <= 12; ++c)
        g.setColWidth(c, WidthTwips((w / 12 + offsets[(c - 1) % 4]) * t));
    static const char* const kRow0[] = {"", "Insurance", "Insurance", "Insurance", "Insurance",
                                        "Double Downs", "Double Downs", "Double Downs", "Double Downs",
                                        "Splits", "Splits", "Splits", "Splits"};
    static const char* const kRow1[] = {"", "Bet", "Win/Lose", "Rate", "EV", "Bet", "Win/Lose", "Rate", "TBA",
                                        "Bet", "Win/Lose", "Rate", "TBA"};
    WriteHeadingRows(g, kRow0, kRow1);
}

struct ContributionContext {
    const StatsFormatContext& fmt;
    double hours;
    int unitSize;
    bool cumulative;
    const char* insurancePattern;
};

// One group's four cells of a row from its (possibly accumulated) figures.
void writeGroup(TableModel& g, int row, Group grp, const GroupFigures& f, const ContributionContext& cx)
{
    const int c = 1 + 4 * grp;
    auto amount = [&](double v) { return FmtSng(static_cast<float>(v), cx.fmt); };
    // Insurance keeps the initial bets, so half of it is the insurance stake; the double-down
    // and split bets are kept in units already.
    g.setText(row, c, amount(grp == Insurance ? f.bet * 5 / 10 : f.bet));
    g.setText(row, c + 1, amount(f.winLoss * 5 / 10));
    if (f.bet != 0 && cx.hours > 0) {
        const double rate = f.winLoss * 5 / 10 / cx.hours * cx.unitSize;
        g.setText(row, c + 2, cx.cumulative ? Format(rate, "Currency", cx.fmt.loc())
                                            : FormatSingle(static_cast<float>(rate), "Currency", cx.fmt.loc()));
    }
    const bool advantageShown = f.bet != 0 && (!cx.cumulative || f.winLoss != 0);
    if (advantageShown) {
        const char* pattern = grp == Insurance ? cx.insurancePattern : "###.0";
        g.setText(row, c + 3, FmtPct(f.winLoss / f.bet * kAdvantageFactor[grp], pattern, cx.fmt));
    }
    if (f.winLoss < 0)
        for (int k = 1; k <= 3; ++k)
            MarkNegative(g, row, c + k, false);
}

} // namespace

void BuildContributions(const StatsInput& in, StatsDisplay& d)
{
    const int type = in.view.tableType;
    const bool running = isRunningType(type);
    const bool cumulative = type == TrueCumContributions || type == RunningCumContributions;
    const CountScheme scheme = CountSchemeFor(running, in);
    TableModel& g = d.main;
    layOutContributions(g, scheme, in.view);

    const ResultSet& r = in.results;
    const int s = in.view.seat;
    const ContributionContext cx{in.fmt, r.Result003, in.config.unitSize[s], cumulative,
                                 type == TrueContributions ? "###.00" : "###.0"};
    if (!cumulative) {
        forEachIndex(scheme, false, [&](int i, int row) {
            const auto groups = ContributionsAt(r, running, s, i);
            for (int grp = 0; grp < kGroups; ++grp)
                writeGroup(g, row, static_cast<Group>(grp), groups[grp], cx);
        });
        return;
    }

    const bool downward = in.view.reverseAccumulation;
    d.pictures[0] = !downward;
    d.pictures[2] = downward;
    std::array<GroupFigures, kGroups> sum{};
    forEachIndex(scheme, !downward, [&](int i, int row) {
        const auto groups = ContributionsAt(r, running, s, i);
        for (int grp = 0; grp < kGroups; ++grp) {
            sum[grp].bet += groups[grp].bet;
            sum[grp].winLoss += groups[grp].winLoss;
            writeGroup(g, row, static_cast<Group>(grp), sum[grp], cx);
        }
    });
}

} // namespace kel

/*
 * Builds four tables from one seat's figures for 80 depth steps. BuildHandDepth first lays the
 * grid out for the table type, then runs the matching fill function. Each fill reads a step
 * through DepthAt and hands either that step or a running sum to a row writer shared by the plain
 * and the cumulative table. The distribution columns need the grand totals, so they are written in
 * a second pass over the steps. Bets and results stay in tenths of a unit until a cell is written.
 */
#include "stats/handdepth.h"

#include <cmath>
#include <string>

#include "base/format.h"
#include "stats/counttables.h"
#include "stats/counttables_detail.h"

namespace kel {

using namespace depth_type;
using count_detail::MarkNegative;
using count_detail::PaintBlocks;

namespace {

constexpr int kFirstRow = 2;
// The last of the 80 step rows: 2 + 80 - 1 = 81. The grid is sized to kLastRow + 1, which counts
// the two heading rows as well.
constexpr int kLastRow = kFirstRow + kDepthSteps - 1; // 81

// One depth step of the seat, as the results file keeps it.
struct DepthFigures {
    double rounds = 0;  // N: rounds begun at the step (the table's, not the seat's)
    double cards = 0;   // C: cards taken before those rounds
    double winLoss = 0; // W, tenths of a unit
    double bet = 0;     // B, tenths of a unit
    double won = 0, lost = 0, tied = 0, splits = 0;
    double rcSum = 0, tcSum = 0; // running-count and true-count indices summed over the rounds
    // Splits stay outside the sum: 45 won, 48 lost and 7 tied make 100 hands, however many splits
    // were counted. This is the denominator of the percentages, while averages per round divide by
    // rounds.
    double hands() const { return won + lost + tied; }
};

DepthFigures DepthAt(const ResultSet& r, int s, int d)
{
    DepthFigures f;
    f.rounds = r.Result136(d);
    f.cards = r.Result058(d);
    f.winLoss = r.Result060(d, s);
    f.bet = r.Result061(d, s);
    f.won = r.Result062(d, s);
    f.lost = r.Result063(d, s);
    f.tied = r.Result064(d, s);
    f.splits = r.Result065(d, s);
    f.tcSum = r.Result152(d, s);
    f.rcSum = r.Result153(d, s);
    return f;
}

bool isWonLostLayout(int type) { return type == WonLost || type == Cumulative; }

// A result of exactly 0 counts as not negative and turns green. Both branches style only the cell,
// so the text has to be written separately.
void signColour(TableModel& g, int r, int c, double v)
{
    if (v < 0)
        MarkNegative(g, r, c, false);
    else
        g.setColours(r, c, colour::Green, colour::Black);
}

void writeRowLabels(TableModel& g, const StatsInput& in)
{
    const FormatLocale& loc = in.fmt.loc();
    for (int d = 0; d < kDepthSteps; ++d) {
        if (!in.config.shoeDepth)
            g.setText(kFirstRow + d, 0, std::to_string(d + 1));
        else if (d < 32)
            g.setText(kFirstRow + d, 0, Format(d / 4.0, "#.00", loc)); // quarter decks
    }
}

// Won/lost layout (types 3 and 22): 13 columns, widths adjusted by whole pixels.
void layOutWonLost(TableModel& g, const StatsInput& in)
{
    g.setFixed(2, 1);
    g.resize(kLastRow + 1, 13);
    PaintBlocks(g, kFirstRow);
    const double w = in.view.gridWidthPx;
    const double t = in.view.twipsPerPixel;
    g.setColWidth(0, WidthTwips(w / 14 * t - 8 * t));
    g.setColWidth(1, WidthTwips(w / 12 * t - 13 * t));
    g.setColWidth(2, WidthTwips(w / 12 * t - 11 * t));
    // Offsets are in pixels and scaled to twips with the width. For a grid 840 pixels wide at 15
    // twips per pixel, column 3 gets 70 * 15 + 5 * 15 = 1125 twips. The array starts at column 3,
    // hence the index c - 3.
    const int offsets[] = {5, 5, 5, 5, -9, 5, -3, -4}; // columns 3..10
    for (int c = 3; c <= 10; ++c)
        g.setColWidth(c, WidthTwips(w / 12 * t + offsets[c - 3] * t));
    for (int c = 11; c <= 12; ++c)
        g.setColWidth(c, WidthTwips(w / 22 * t + 2 * t));
    for (int c = 7; c <= 12; ++c)
        g.setColAlign(c, CellAlign::CenterCenter);

    // Neighbouring columns repeat their group's title because row 0 is merged at the end of the
    // layout. Changing one of the copies would split the group's heading.
    static const char* const kRow0[] = {"", "Avg. Depth", "Avg. Depth", "Hands", "Hands", "Hands", "Units",
                                        "Units", "Units", "Dollars per Hour", "Dollars per Hour", "Average",
                                        "Average"};
    static const char* const kRow1[] = {"", "Cards", "Shoe", "Won", "Lost", "Tied", "Total Bet", "Avg Bet",
                                        "Won/Lost", "Action", "Win Rate", "RC", "TC"};
    WriteHeadingRows(g, kRow0, kRow1);
    // The cumulative table keeps the corner free for its arrow.
    if (in.view.tableType == WonLost)
        g.setText(1, 0, in.config.shoeDepth ? "Depth" : "Hand");
    writeRowLabels(g, in);
    g.setMergeRow(0, true);
}

// Percentages layout (types 4 and 23): 12 columns, widths adjusted by the grid scale.
void layOutPercentages(TableModel& g, const StatsInput& in)
{
    g.setFixed(2, 1);
    g.resize(kLastRow + 1, 12);
    PaintBlocks(g, kFirstRow);
    const double w = in.view.gridWidthPx;
    const double t = in.view.twipsPerPixel;
    const double scale = t / 12; // the grid scale: 1.25 at 15 twips per pixel
    g.setColWidth(0, WidthTwips(w / 12 * t - 9 * t));
    // Unlike the won/lost offsets these are multiplied by the grid scale, not by whole pixels. At
    // 15 twips per pixel, 168 becomes 210 twips (14 pixels) and -30 becomes -37.5 twips (2.5
    // pixels less).
    const int offsets[] = {168, -30, -30, -30, -30, -30, -30, -30, 30, -50, -30}; // columns 1..11
    for (int c = 1; c <= 11; ++c)
        g.setColWidth(c, WidthTwips(w / 12 * t + offsets[c - 1] * scale));
    for (int c = 7; c <= 11; ++c)
        g.setColAlign(c, CellAlign::CenterCenter);

    static const char* const kRow0[] = {"", "", "Including Ties", "Including Ties", "Including Ties",
                                        "Excluding Ties", "Excluding Ties", "Distribution", "Distribution",
                                        "Advantage", "Advantage", ""};
    static const char* const kRow1[] = {"", "Bets", "Won", "Lost", "Tied", "Won", "Lost", "Percent", "Bets",
                                        "Units", "S.E.", "Splits"};
    WriteHeadingRows(g, kRow0, kRow1);
    if (in.view.tableType == Percentages) {
        g.setText(0, 0, in.config.shoeDepth ? "Shoe" : "Hand");
        g.setText(1, 0, "Depth");
    }
    writeRowLabels(g, in);
    g.setMergeRow(0, true);
}

// What the won/lost tables write from one row's figures, of one step or accumulated.
struct WonLostRow {
    // The plain table fills this by position, and since every field is a double, a changed order
    // would still compile but put figures in the wrong columns.
    double rounds, bet, won, lost, tied, winLoss, rcSum, tcSum;
};

// Holds a reference to the input, so it must not outlive the BuildHandDepth call that creates it.
// The hours are the whole run's, not those of one step.
struct DepthContext {
    const StatsInput& in;
    int seat;
    double hours;
    bool allSeats;
    const FormatLocale& loc() const { return in.fmt.loc(); }
};

// Average depth of the step's own rounds: cards taken, and the share of the shoe.
void writeAverageDepth(TableModel& g, int row, const DepthFigures& f, const DepthContext& cx)
{
    // With the shoe-depth option the row itself already names the depth, so both columns stay
    // blank. They also do for a step without rounds, which would divide by zero.
    if (cx.in.config.shoeDepth || f.rounds <= 0)
        return;
    g.setText(row, 1, FormatSingle(static_cast<float>(f.cards) / static_cast<float>(f.rounds), "####.00", cx.loc()));
    const double shoe = 52.0 * cx.in.config.decks;
    // With 6 decks the shoe has 312 cards, so 1560 cards over 10 rounds average 156 cards, or 50
    // percent of the shoe.
    if (shoe > 0)
        g.setText(row, 2, FmtPct(f.cards / f.rounds / shoe * 100, "###0.00", cx.in.fmt));
}

// Columns 3 to 12 of a won/lost row. `single` forms the quotients in single precision, as the
// per-step table does.
void writeWonLost(TableModel& g, int row, const WonLostRow& v, const DepthContext& cx, bool single)
{
    const StatsFormatContext& fmt = cx.in.fmt;
    const FormatLocale& loc = cx.loc();
    auto num = [&](double x) { return single ? FmtSng(static_cast<float>(x), fmt) : FmtDbl(x, fmt); };
    auto pattern = [&](double x, const char* p) {
        return single ? FormatSingle(static_cast<float>(x), p, loc) : Format(x, p, loc);
    };
    // In single mode both operands are narrowed before the division, not just the quotient, so the
    // last digits can differ from a double-precision division of the same figures.
    auto ratio = [&](double a, double b) {
        return single ? static_cast<double>(static_cast<float>(a) / static_cast<float>(b)) : a / b;
    };
    const double unit = cx.in.config.unitSize[cx.seat];

    g.setText(row, 3, num(v.won));
    g.setText(row, 4, num(v.lost));
    g.setText(row, 5, num(v.tied));
    g.setText(row, 6, num(v.bet / 10));
    if (v.rounds > 0)
        g.setText(row, 7, pattern(ratio(v.bet / 10, v.rounds), "#######.000"));
    // Has to follow the average bet above, because it overwrites that cell.
    if (cx.allSeats)
        g.setText(row, 7, "-"); // the seats' bets are not added up, the rounds are the table's
    g.setText(row, 8, num(v.winLoss / 10));
    signColour(g, row, 8, v.winLoss);
    if (cx.hours > 0 && v.bet > 0) {
        // Tenths to units, units per hour, then dollars: a bet sum of 5000 over 2 hours with a
        // unit of 10 dollars gives 500 / 2 * 10 = 2500 per hour. Without hours or bets both dollar
        // cells stay unwritten.
        g.setText(row, 9, pattern(ratio(v.bet / 10, cx.hours) * unit, "Currency"));
        g.setText(row, 10, pattern(ratio(v.winLoss / 10, cx.hours) * unit, "Currency"));
    }
    if (v.winLoss < 0)
        MarkNegative(g, row, 10, false);
    // The sum holds indices, so 70 is taken off their mean: 725 over 10 rounds gives 72.5 - 70 =
    // 2.5. A sum of 0 is taken as no data and leaves the cell blank. Column 12 does the same with
    // 40.
    if (v.rounds > 0 && v.rcSum > 0)
        g.setText(row, 11, pattern(ratio(v.rcSum, v.rounds) - 70, "##0.0"));
    if (v.rounds > 0 && v.tcSum > 0)
        g.setText(row, 12, pattern(ratio(v.tcSum, v.rounds) - 40, "##0.0"));
}

void fillWonLost(TableModel& g, const DepthContext& cx)
{
    const ResultSet& r = cx.in.perSeat;
    for (int d = 0; d < kDepthSteps; ++d) {
        const int row = kFirstRow + d;
        const DepthFigures f = DepthAt(r, cx.seat, d);
        writeAverageDepth(g, row, f, cx);
        // Empty steps are written too, so their hand counts and units show as zero. The cumulative
        // table leaves such rows blank.
        writeWonLost(g, row, {f.rounds, f.bet, f.won, f.lost, f.tied, f.winLoss, f.rcSum, f.tcSum}, cx, true);
    }
}

// The rows in the order of accumulation: from the deepest step up, or from the first one down.
int rowAt(int k, bool downward) { return downward ? kFirstRow + k : kLastRow - k; }

void fillCumulative(TableModel& g, const DepthContext& cx, bool downward)
{
    const ResultSet& r = cx.in.perSeat;
    WonLostRow sum{};
    for (int k = 0; k < kDepthSteps; ++k) {
        const int row = rowAt(k, downward);
        // The step's own figures are kept apart from the sum because the average depth is still
        // that of this step, while the other columns show the accumulated values.
        const DepthFigures f = DepthAt(r, cx.seat, row - kFirstRow);
        // The sum survives the gap: steps with 5, 0 and 7 rounds, in order of accumulation, show
        // figures over 5 rounds, a blank row, then figures over 12.
        if (f.rounds == 0)
            continue; // a step without rounds adds nothing and shows nothing
        sum.bet += f.bet;
        sum.rounds += f.rounds;
        sum.won += f.won;
        sum.lost += f.lost;
        sum.tied += f.tied;
        sum.winLoss += f.winLoss;
        sum.rcSum += f.rcSum;
        sum.tcSum += f.tcSum;
        writeAverageDepth(g, row, f, cx);
        writeWonLost(g, row, sum, cx, false);
    }
}

// Percentages of one row from its hands (accumulated or not); `rowHands` decides whether the
// row has anything to show.
struct PercentRow {
    // Filled by position from the plain table, so the field order matters here as in WonLostRow.
    double hands, won, lost, tied, splits, winLoss, bet;
};

void writePercentages(TableModel& g, int row, const PercentRow& v, double rowHands, double rowBet,
                      const DepthContext& cx)
{
    const StatsFormatContext& fmt = cx.in.fmt;
    // Tests the row's own hands, so a cumulative row stays blank where its step had none. The
    // divisions by v.hands hold because the accumulated hands include this row's.
    if (rowHands != 0) {
        g.setText(row, 1, FmtDbl(v.hands, fmt));
        g.setText(row, 2, FmtPct(v.won * 100 / v.hands, "#######.00", fmt));
        g.setText(row, 3, FmtPct(v.lost * 100 / v.hands, "#######.00", fmt));
        g.setText(row, 4, FmtPct(v.tied * 100 / v.hands, "#######.00", fmt));
        g.setText(row, 11, FmtPct(v.splits * 100 / v.hands, "#######.00", fmt));
        // Ties drop out of the denominator: with 45 won, 48 lost and 7 tied, the win share is 45
        // percent including ties and 45 / 93 = 48.39 percent without them. A row of ties alone
        // leaves both cells blank.
        const double decided = v.won + v.lost;
        if (decided != 0) {
            g.setText(row, 5, FmtPct(v.won * 100 / decided, "#######.00", fmt));
            g.setText(row, 6, FmtPct(v.lost * 100 / decided, "#######.00", fmt));
        }
    }
    // Bet and result are both in tenths, so the factor cancels: -5 over 1000 is -0.5 percent. The
    // row's own bet decides whether there is an advantage; without one the cell shows a green
    // zero, even in a cumulative row.
    const double advantage = rowBet > 0 ? v.winLoss / v.bet * 100 : 0;
    g.setText(row, 9, FmtPct(advantage, "#######.000", fmt));
    signColour(g, row, 9, advantage);
    g.setText(row, 10, rowHands > 0 ? DepthStandardErrorText(v.hands, cx.loc()) : std::string());
}

// The distribution columns: each row's share of the hands (7) and of the units bet (8), added up
// from the top row down when `running`.
void writeDistribution(TableModel& g, const ResultSet& r, int s, double hands, double bet, bool running,
                       const StatsFormatContext& fmt)
{
    double h = 0, b = 0;
    for (int d = 0; d < kDepthSteps; ++d) {
        const DepthFigures f = DepthAt(r, s, d);
        const double n = f.hands();
        h = running ? h + n : n;
        b = running ? b + f.bet : f.bet;
        // Comes after the additions, so skipping an empty row loses nothing from the running
        // shares. With 20, 0 and 30 hands of 200, the rows show 10 percent, nothing, then 25
        // percent.
        if (running && n == 0)
            continue;
        if (hands != 0)
            g.setText(kFirstRow + d, 7, FmtPct(h / hands * 100, "###0.00", fmt));
        if (bet != 0)
            g.setText(kFirstRow + d, 8, FmtPct(b / bet * 100, "###0.00", fmt));
    }
}

void fillPercentages(TableModel& g, const DepthContext& cx)
{
    const ResultSet& r = cx.in.perSeat;
    double hands = 0, bet = 0;
    for (int d = 0; d < kDepthSteps; ++d) {
        const DepthFigures f = DepthAt(r, cx.seat, d);
        const double n = f.hands();
        bet += f.bet;
        hands += n;
        writePercentages(g, kFirstRow + d, {n, f.won, f.lost, f.tied, f.splits, f.winLoss, f.bet}, n, f.bet, cx);
    }
    // Runs after the loop because each share needs the totals over all 80 steps.
    writeDistribution(g, r, cx.seat, hands, bet, false, cx.in.fmt);
}

void fillCumPercentages(TableModel& g, const DepthContext& cx, bool downward)
{
    const ResultSet& r = cx.in.perSeat;
    PercentRow sum{};
    for (int k = 0; k < kDepthSteps; ++k) {
        const int row = rowAt(k, downward);
        const DepthFigures f = DepthAt(r, cx.seat, row - kFirstRow);
        const double n = f.hands();
        // The step is added before its row is written, so each row includes itself. The sum and
        // the step's own hands and bet go on together: the first supplies the figures, the others
        // decide what is shown.
        sum.bet += f.bet;
        sum.hands += n;
        sum.won += f.won;
        sum.lost += f.lost;
        sum.tied += f.tied;
        sum.winLoss += f.winLoss;
        sum.splits += f.splits;
        writePercentages(g, row, sum, n, f.bet, cx);
    }
    // The distribution columns run from the top row down whatever the direction.
    writeDistribution(g, r, cx.seat, sum.hands, sum.bet, true, cx.in.fmt);
}

} // namespace

std::string DepthStandardErrorText(double hands, const FormatLocale& loc)
{
    // The standard deviation of the sum over n hands, divided by n, in percent. For 10400 hands:
    // sqrt(1.04 * 10400) = 104, and 104 * 100 / 10400 = 1 percent. Four times the hands halve it.
    const double e = hands > 0 ? std::sqrt(1.04 * hands) * 100 / hands : 0;
    return StandardErrorPctText(e, loc);
}

void BuildHandDepth(const StatsInput& in, StatsDisplay& d)
{
    const int type = in.view.tableType;
    TableModel& g = d.main;
    // The layout goes first: it sizes the grid the fill functions write into and paints the
    // blocks, on top of which single cells get their sign colours.
    if (isWonLostLayout(type))
        layOutWonLost(g, in);
    else
        layOutPercentages(g, in);

    const bool downward = in.view.reverseAccumulation;
    if (type == Cumulative || type == CumPercentages) {
        // Both flags are set each time, so exactly one of the two pictures is on and turning the
        // accumulation round also clears the other.
        d.pictures[0] = !downward;
        d.pictures[2] = downward;
    }
    const DepthContext cx{in, in.view.seat, in.perSeat.Result003, in.view.seatView == SeatView::AllSeats};
    switch (type) {
    case WonLost:
        fillWonLost(g, cx);
        break;
    case Cumulative:
        fillCumulative(g, cx, downward);
        break;
    case Percentages:
        fillPercentages(g, cx);
        break;
    case CumPercentages:
        fillCumPercentages(g, cx, downward);
        break;
    default:
        break;
    }
}

} // namespace kel

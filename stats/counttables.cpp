/*
 * Fills the won/lost and cumulative tables by count, and supplies the row scheme, labels, figures
 * and cell rules that the other count tables share. A CountScheme fixes which stored indices are
 * shown and how rows are labelled; CountFiguresAt then reads one index from the true-count or
 * running-count results. Both builders lay out and colour the grid first, then walk the indices,
 * adding each one's figures to a CountTotals. The won/lost table writes every count on its own and
 * the sums in row 2, while the cumulative table writes the sums so far into every row it fills.
 * Figures stay in their stored units until a cell is written.
 */
#include "stats/counttables.h"

#include <cmath>

#include "base/format.h"
#include "base/vbnum.h"
#include "stats/counttables_detail.h"

namespace kel {

// ---------------------------------------------------------------------------------------------
// Schemes, labels and figures

CountScheme CountSchemeFor(bool running, bool halfPoints, bool trueEdge)
{
    // Index 0 is the highest count, and the first and last rows collect everything beyond the
    // labelled range. lastIndex must be a multiple of step, because the cumulative walk counts
    // back from it and would otherwise visit the indices in between.
    CountScheme s;
    s.running = running;
    if (!running) {
        s.lastIndex = 80;
        s.halfLabels = trueEdge;
        return s;
    }
    s.lastIndex = 140;
    if (halfPoints) {
        s.halfLabels = true; // every half point has its own row
    } else if (trueEdge) {
        s.step = 2; // the running count is kept doubled: the even indices are the whole counts
    }
    return s;
}

CountScheme CountSchemeFor(bool running, const StatsInput& in)
{
    int seat = in.view.seat;
    // Both settings belong to the seat, so two seats of one run can have different rows.
    return CountSchemeFor(running, in.config.halfPoints[seat], in.config.trueEdge[seat]);
}

// Labels row k, counted from the top. The two end rows are open ranges, which leaves rows - 2
// labelled counts placed evenly around zero.
std::string CountRowLabel(const CountScheme& scheme, int k)
{
    const int rows = scheme.dataRows();
    if (scheme.halfLabels) {
        // With 81 rows the top is 39 half counts: row 1 gets 39, row 40 gets 0 and row 79 gets
        // -39.
        const int top = (rows - 3) / 2; // highest labelled count, in half counts
        if (k == 0)
            return ">";
        if (k == rows - 1)
            return "<";
        return CountLabel(static_cast<int16_t>(top - (k - 1)));
    }
    // Here a row is a whole count: 71 rows give h = 34, so the labels run ">34", "+34" down to
    // "-34", then "<-34".
    const int h = (rows - 3) / 2;
    if (k == 0)
        return ">" + std::to_string(h);
    if (k == rows - 1)
        return "<" + std::to_string(-h);
    int c = h - (k - 1);
    // Only positive counts need a sign added; to_string already writes the minus, and zero has
    // none.
    return c > 0 ? "+" + std::to_string(c) : std::to_string(c);
}

// Copies the stored figures without converting them: bet and winLoss are in tenths of a unit,
// initialBets in fifths. The running branch leaves squares and squareCount unset, so only the
// true-count tables can show a variance.
CountFigures CountFiguresAt(const ResultSet& r, bool running, int s, int i)
{
    CountFigures f;
    if (running) {
        f.rounds = r.Result069(i, s);
        f.won = r.Result070(i, s);
        f.lost = r.Result071(i, s);
        f.pushed = r.Result072(i, s);
        f.blackjacks = r.Result073(i, s);
        f.bet = r.Result074(i, s);
        f.winLoss = r.Result075(i, s);
        f.splits = r.Result076(i, s);
        f.initialBets = r.Result124(i, s);
        f.insurances = r.Result125(i, s);
        f.doubles = r.Result126(i, s);
    } else {
        f.rounds = r.Result077(i, s);
        f.won = r.Result078(i, s);
        f.lost = r.Result079(i, s);
        f.pushed = r.Result080(i, s);
        f.blackjacks = r.Result081(i, s);
        f.bet = r.Result082(i, s);
        f.winLoss = r.Result083(i, s);
        f.splits = r.Result084(i, s);
        f.squares = r.Result086(i, s);
        f.squareCount = r.Result087(i, s);
        f.initialBets = r.Result089(i, s);
        f.insurances = r.Result090(i, s);
        f.doubles = r.Result091(i, s);
    }
    return f;
}

// ---------------------------------------------------------------------------------------------
// Cell rules

double StandardErrorPct(double hands)
{
    // The error shrinks with the square root of the hands: 10,000 hands give 100 * sqrt(12500) /
    // 10000, about 1.118 percent. No hands give 0, which StandardErrorPctText turns into an empty
    // cell.
    return hands > 0 ? 100 * std::sqrt(1.25 * hands) / hands : 0;
}

std::string StandardErrorText(double hands, const FormatLocale& loc)
{
    return StandardErrorPctText(StandardErrorPct(hands), loc);
}

std::string StandardErrorPctText(double s, const FormatLocale& loc)
{
    // The tests run from large to small, and the limits belong to the upper case: 500 hands give
    // exactly 5 and read "High". Below 0.03 a third decimal is kept, as two would leave hardly any
    // of the figure.
    if (s >= 5)
        return "High";
    if (s >= 0.03)
        return Format(s, "0.00", loc);
    if (s > 0)
        return Format(s, "0.000", loc);
    return {};
}

// Both arguments are in tenths of a unit, so the units cancel. The result is a fraction, not a
// percentage, and AdvantageText multiplies it by 100.
double TotalBetAdvantage(double winLoss, double bet) { return bet != 0 ? winLoss / bet : 0; }

double InitialBetAdvantage(double winLoss, double initialBets)
{
    // The 2 reconciles tenths with fifths: a loss of 10 (one unit) on initial bets of 250 (50
    // units) is -10 / 500 = -0.02.
    return initialBets != 0 ? winLoss / (2 * initialBets) : 0;
}

namespace count_detail {

int Twips(double v) { return static_cast<int>(RoundHalfEven(v)); }

// The alignment is changed only on request; otherwise the cell keeps the one it has.
void MarkNegative(TableModel& g, int r, int c, bool leftAligned)
{
    g.setColours(r, c, colour::Red, colour::Yellow);
    if (leftAligned)
        g.cell(r, c).look.align = CellAlign::LeftTop;
}

// Column 0 is left out of both blocks. The headings are taken to be rows 0 and 1 whatever
// firstDataRow is, so a table with a totals row passes 2 and recolours that row afterwards.
void PaintBlocks(TableModel& g, int firstDataRow)
{
    const int last = g.cols() - 1;
    CellLook body;
    body.back = colour::Green;
    body.fore = colour::Black;
    g.paint(firstDataRow, 1, g.rows() - 1, last, body);
    CellLook head;
    head.back = colour::Silver;
    head.fore = colour::Black;
    g.paint(0, 1, 1, last, head);
}

// Must follow PaintBlocks, which would otherwise paint over row 2.
void TotalsRowLook(TableModel& g)
{
    CellLook look;
    look.back = colour::Yellow;
    look.fore = colour::Blue;
    g.paint(2, 1, 2, g.cols() - 1, look);
}

void WriteCountLabels(TableModel& g, int firstRow, const CountScheme& scheme)
{
    for (int k = 0; k < scheme.dataRows(); ++k)
        g.setText(firstRow + k, 0, CountRowLabel(scheme, k));
}

std::string AdvantageText(double advantage, const StatsFormatContext& fmt)
{
    return FmtPct(100 * advantage, "###0.000", fmt);
}

} // namespace count_detail

using namespace count_detail;

namespace {

// Money per hour of a total in tenths of a unit, in the seat's betting unit.
struct MoneyRate {
    // Zero hours would divide by zero, so callers test hours first. The locale is held by
    // reference and must outlive this object.
    double hours;
    int unitSize;
    const FormatLocale& loc;
    std::string operator()(double tenths) const
    {
        // 5000 tenths in 2 hours at a unit of 10 is 500 / 2 * 10 = 2500 an hour.
        return Format(tenths / 10 / hours * unitSize, "Currency", loc);
    }
};

// The shared layout of the won/lost and cumulative tables.
void LayOutCountGrid(TableModel& g, const CountScheme& scheme, const StatsView& view)
{
    const bool trueCount = !scheme.running;
    // The twelfth column is the variance, which needs the squares stored for true counts only.
    const int cols = trueCount ? 12 : 11;
    g.setFixed(3, 1);
    g.resize(scheme.dataRows() + 3, cols);
    PaintBlocks(g, 2);

    const double w = view.gridWidthPx;
    const double t = view.twipsPerPixel;
    // With 23 parts, column 0 takes one and the eleven others two each. The running table has one
    // column fewer and divides by 21, so its columns are wider.
    const double n = trueCount ? 23 : 21;
    const double band = w / n * 2 * t;
    const int offsets[] = {9, 9, 9, 9, 6, -7, -8, -11, -11, -16, -16};
    g.setColWidth(0, Twips(w / 23 * t + 9 * t));
    for (int c = 1; c < cols; ++c)
        g.setColWidth(c, Twips(band + offsets[c - 1] * t));
    for (int c = 7; c < cols; ++c)
        g.setColAlign(c, CellAlign::CenterCenter);

    static const char* const kRow0[] = {"", "Hands", "Hands", "Hands", "Hands", "",
                                        "Dollars/Hour", "Dollars/Hour", "Advantage", "Advantage",
                                        "Advantage", "Advantage"};
    static const char* const kRow1[] = {"", "Win", "Lose", "Tie", "Total", "Win/Lose",
                                        "Action", "WinRate", "TBA", "IBA", "S. E.", "Var."};
    for (int c = 0; c < cols; ++c) {
        g.setText(0, c, kRow0[c]);
        g.setText(1, c, kRow1[c]);
    }
    g.setText(2, 0, "TOT");
    WriteCountLabels(g, 3, scheme);
    g.setMergeRow(0, true);
}

// The running totals of a fill, over the indices it shows.
struct CountTotals {
    double won = 0, lost = 0, pushed = 0, hands = 0, initialBets = 0, bet = 0, winLoss = 0;
    double squareCount = 0, squares = 0;

    // Adds the figures in their stored units, so the totals can go through the same advantage and
    // money helpers as a single count.
    void add(const CountFigures& f)
    {
        won += f.won;
        lost += f.lost;
        pushed += f.pushed;
        hands += f.hands();
        initialBets += f.initialBets;
        bet += f.bet;
        winLoss += f.winLoss;
        squareCount += f.squareCount;
        squares += f.squares;
    }
};

bool IsRunningType(int type)
{
    return type == count_type::RunningWonLost || type == count_type::RunningCumulative;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// True-count and running-count won/lost

void BuildCountWonLost(const StatsInput& in, StatsDisplay& d)
{
    const bool running = IsRunningType(in.view.tableType);
    const CountScheme scheme = CountSchemeFor(running, in);
    TableModel& g = d.main;
    LayOutCountGrid(g, scheme, in.view);

    const ResultSet& r = in.results;
    const int s = in.view.seat;
    const FormatLocale& loc = in.fmt.loc();
    const double hours = r.Result003;
    const MoneyRate money{hours, in.config.unitSize[s], loc};
    auto sng = [&](double v) { return FmtSng(static_cast<float>(v), in.fmt); };
    auto dbl = [&](double v) { return FmtDbl(v, in.fmt); };

    TotalsRowLook(g);
    CountTotals t;
    // One pass fills the rows and gathers the totals, so row 2 can only be written after the loop.
    for (int i = 0; i <= scheme.lastIndex; i += scheme.step) {
        const int row = i / scheme.step + 3;
        const CountFigures f = CountFiguresAt(r, running, s, i);
        const double h = f.hands();
        g.setText(row, 1, sng(f.won));
        g.setText(row, 2, sng(f.lost));
        g.setText(row, 3, sng(f.pushed));
        g.setText(row, 4, sng(h));
        g.setText(row, 5, sng(f.winLoss / 10));
        t.add(f);

        // A count without bets gives 0 here, so its advantage cells are still written, unlike the
        // standard error, which stays empty without hands.
        const double tba = TotalBetAdvantage(f.winLoss, f.bet);
        const double iba = InitialBetAdvantage(f.winLoss, f.initialBets);
        g.setText(row, 8, AdvantageText(tba, in.fmt));
        g.setText(row, 9, AdvantageText(iba, in.fmt));
        g.setText(row, 10, StandardErrorText(h, loc));
        if (running) {
            if (f.blackjacks > 0 && h > 0)
                g.setText(row, 6, Format(h / f.blackjacks, "####0.00", loc)); // hands per blackjack
            if (iba < 0)
                MarkNegative(g, row, 9, true);
            if (tba < 0)
                MarkNegative(g, row, 8, true);
        } else if (iba < 0) {
            MarkNegative(g, row, 8, false);
            MarkNegative(g, row, 9, false);
        }
        // Comes after the hands per blackjack because it writes the same column 6: the ratio
        // remains only where no hourly figure can be shown.
        if (hours > 0 && f.won != 0) {
            g.setText(row, 7, money(f.winLoss));
            g.setText(row, 6, money(f.bet));
        }
        if (f.winLoss < 0) {
            MarkNegative(g, row, 5, false);
            MarkNegative(g, row, 7, false);
        }
        // The squares are of tenths of a unit, hence the 100: a sum of 130,000 over 1000 gives 1.3
        // squared units.
        if (!running && f.squareCount != 0)
            g.setText(row, 11, Format(f.squares / 100 / f.squareCount, "###.000", loc));
    }

    // Totals row.
    g.setText(2, 1, dbl(t.won));
    g.setText(2, 2, dbl(t.lost));
    g.setText(2, 3, dbl(t.pushed));
    g.setText(2, 4, dbl(t.hands));
    g.setText(2, 5, dbl(t.winLoss / 10));
    if (t.initialBets != 0 && (running || t.hands != 0))
        g.setText(2, 6, Format(t.hands / t.initialBets, "####0.00", loc));
    else if (running)
        g.setText(2, 6, "0.00");
    const double tba = TotalBetAdvantage(t.winLoss, t.bet);
    const double iba = InitialBetAdvantage(t.winLoss, t.initialBets);
    g.setText(2, 9, AdvantageText(iba, in.fmt));
    g.setText(2, 8, AdvantageText(tba, in.fmt));
    if (running) {
        if (iba < 0)
            MarkNegative(g, 2, 9, true);
        if (tba < 0)
            MarkNegative(g, 2, 8, true);
    } else if (tba < 0) {
        MarkNegative(g, 2, 9, true);
    }
    g.setText(2, 10, StandardErrorText(t.hands, loc));
    if (hours > 0) {
        // The hourly rates come from the seat's own stored totals, not from the sums gathered in
        // t.
        g.setText(2, 7, money(r.Result011(s)));
        g.setText(2, 6, money(r.Result024(s)));
    }
    if (r.Result011(s) < 0)
        MarkNegative(g, 2, 7, true);
    // The total variance is likewise taken from stored seat totals and is left empty while their
    // number is zero.
    if (!running && r.Result134(s) > 0)
        g.setText(2, 11, Format(r.Result088(s) / 100 / r.Result134(s), "###0.00", loc));
}

// ---------------------------------------------------------------------------------------------
// Cumulative tables: each row holds its count together with every count on one side of it.

void BuildCountCumulative(const StatsInput& in, StatsDisplay& d)
{
    const bool running = IsRunningType(in.view.tableType);
    const CountScheme scheme = CountSchemeFor(running, in);
    TableModel& g = d.main;
    LayOutCountGrid(g, scheme, in.view);

    // The arrow over the count column shows which way the totals run.
    const bool downward = in.view.reverseAccumulation;
    // Exactly one of the two arrows is on, matching the direction of the walk below.
    d.pictures[0] = !downward;
    d.pictures[2] = downward;

    // The last row of the walk holds the totals, so the totals row is hidden.
    TotalsRowLook(g);
    g.setRowHeight(2, 0);

    const ResultSet& r = in.results;
    const int s = in.view.seat;
    const FormatLocale& loc = in.fmt.loc();
    const double hours = r.Result003;
    const MoneyRate money{hours, in.config.unitSize[s], loc};
    auto dbl = [&](double v) { return FmtDbl(v, in.fmt); };

    CountTotals t;
    const int last = scheme.lastIndex;
    for (int k = 0; k <= last; k += scheme.step) {
        // Upward by default: from the lowest count (the last index) to the highest.
        const int i = downward ? k : last - k;
        // The row depends on the index, not on the step of the walk, so each count keeps its place
        // in both directions. Upward with a last index of 80, the walk starts at index 80 in row
        // 83 and ends at index 0 in row 3, which then holds the full sums.
        const int row = i / scheme.step + 3;
        t.add(CountFiguresAt(r, running, s, i));
        // Rows before the first count with hands stay empty. Later counts without hands are still
        // filled and repeat the sums so far.
        if (t.hands <= 0)
            continue;
        g.setText(row, 1, dbl(t.won));
        g.setText(row, 2, dbl(t.lost));
        g.setText(row, 3, dbl(t.pushed));
        g.setText(row, 4, dbl(t.hands));
        g.setText(row, 5, dbl(t.winLoss / 10));
        if (t.winLoss < 0)
            MarkNegative(g, row, 5, false);
        // The sign of this one advantage colours both advantage cells; the two share winLoss as
        // their numerator.
        const double iba = InitialBetAdvantage(t.winLoss, t.initialBets);
        g.setText(row, 8, AdvantageText(TotalBetAdvantage(t.winLoss, t.bet), in.fmt));
        g.setText(row, 9, AdvantageText(iba, in.fmt));
        if (iba < 0) {
            MarkNegative(g, row, 8, false);
            MarkNegative(g, row, 9, false);
        }
        // Uses the hands summed so far, so the error gets smaller as the walk goes on.
        g.setText(row, 10, StandardErrorText(t.hands, loc));
        if (hours > 0 && t.won != 0) {
            g.setText(row, 7, money(t.winLoss));
            g.setText(row, 6, money(t.bet));
        }
        if (t.winLoss < 0)
            MarkNegative(g, row, 7, false);
        // Pools the squares before dividing, so each count weighs by its number of entries instead
        // of its variance being averaged.
        if (!running && t.squareCount != 0)
            g.setText(row, 11, Format(t.squares / 100 / t.squareCount, "###.000", loc));
    }
}

} // namespace kel

// Count percentage tables: how the hands at each count ended, how often the player split,
// doubled, insured and got a blackjack, and what was bet.
#include "base/format.h"
#include "stats/counttables.h"
#include "stats/counttables_detail.h"

namespace kel {

using namespace count_detail;

namespace {

constexpr int kCols = 13;

// Frames the grid as two heading rows, a totals row and one row per shown count. PaintBlocks
// starts at row 2, so it paints the totals row like the body; the caller must run TotalsRowLook
// afterwards to give that row its own colours.
void LayOutPercentages(TableModel& g, const CountScheme& scheme, const StatsView& view)
{
    g.setFixed(3, 1);
    g.resize(scheme.dataRows() + 3, kCols);
    PaintBlocks(g, 2);

    const double w = view.gridWidthPx;
    const double t = view.twipsPerPixel;
    // A band is two twenty-fifths of the grid width, so twelve bands and the single twenty-fifth
    // of column 0 fill it. At 1000 pixels and 15 twips per pixel a band is 1200 twips, and columns
    // 1 to 9 get 1200 - 45 = 1155.
    const double band = w / 25 * 2 * t;
    g.setColWidth(0, Twips(w / 25 * t + 3 * t));
    for (int c = 1; c <= 9; ++c)
        g.setColWidth(c, Twips(band - 3 * t));
    g.setColWidth(10, Twips(band + 15 * t));
    g.setColWidth(11, Twips(band - 6 * t));
    g.setColWidth(12, Twips(band - 8 * t));
    for (int c = 7; c < kCols; ++c)
        g.setColAlign(c, CellAlign::CenterCenter);

    static const char* const kRow0[kCols] = {
        "", "Including Ties", "Including Ties", "Including Ties", "Excluding Ties", "Excluding Ties",
        "Percentages", "Percentages", "Percentages", "Percentages", "Bets", "Bets", "Bets"};
    static const char* const kRow1[kCols] = {"",       "Win",  "Lose",   "Tie",  "Win",
                                             "Lose",   "Splits", "DD's", "Insur.", "BJ's",
                                             "Total Bet", "T Avg.", "I Avg."};
    for (int c = 0; c < kCols; ++c) {
        g.setText(0, c, kRow0[c]);
        g.setText(1, c, kRow1[c]);
    }
    g.setText(2, 0, "TOT");
    WriteCountLabels(g, 3, scheme);
    g.setMergeRow(0, true);
}

// Sums for the totals row over the same indices the rows show. The bets are added in whole units,
// the initial bets as they are stored.
struct PctTotals {
    double units = 0, hands = 0, won = 0, lost = 0, pushed = 0, splits = 0, initialBets = 0;
    double rounds = 0, doubles = 0, insurances = 0, blackjacks = 0;
};

} // namespace

void BuildCountPercentages(const StatsInput& in, StatsDisplay& d)
{
    const bool running = in.view.tableType == count_type::RunningPercentages;
    const CountScheme scheme = CountSchemeFor(running, in);
    TableModel& g = d.main;
    LayOutPercentages(g, scheme, in.view);
    TotalsRowLook(g);

    const FormatLocale& loc = in.fmt.loc();
    // Divides without a check, so each use below sits behind a test that its denominator is not
    // zero.
    auto pct = [&](double part, double whole) { return FmtPct(100 * part / whole, "###.00", in.fmt); };
    auto avg = [&](double v) { return Format(v, "####0.00", loc); };

    // Every cell of a column, totals row included, shares one denominator: splits, insurances
    // and blackjacks per round, doubles per hand without pushes, average bets per round.
    PctTotals t;
    for (int i = 0; i <= scheme.lastIndex; i += scheme.step) {
        // Rows follow the step, not the index: with a step of 2, index 10 lands in row 5 + 3 = 8.
        const int row = i / scheme.step + 3;
        const CountFigures f = CountFiguresAt(in.results, running, in.view.seat, i);
        const double hands = f.hands();
        // Hands that were won or lost; the "Excluding Ties" columns and the double downs are
        // measured against these.
        const double decided = hands - f.pushed;
        // Bets are stored in tenths of a unit: 250 means 25 units.
        const double units = f.bet / 10;
        t.units += units;
        t.hands += hands;
        t.won += f.won;
        t.lost += f.lost;
        t.pushed += f.pushed;
        t.splits += f.splits;
        t.initialBets += f.initialBets;
        t.rounds += f.rounds;
        t.doubles += f.doubles;
        t.insurances += f.insurances;
        t.blackjacks += f.blackjacks;

        g.setText(row, 10, FmtSng(static_cast<float>(units), in.fmt));
        if (hands > 0 && f.rounds != 0 && units > 0)
            g.setText(row, 11, avg(units / f.rounds));
        // Initial bets are stored in fifths of a unit, hence the 5: a stored 500 over 50 rounds is
        // 500 / 250 = 2 units a round.
        if (hands > 0 && f.rounds != 0 && f.initialBets > 0)
            g.setText(row, 12, avg(f.initialBets / (5 * f.rounds)));
        if (hands != 0) {
            g.setText(row, 1, pct(f.won, hands));
            g.setText(row, 2, pct(f.lost, hands));
            g.setText(row, 3, pct(f.pushed, hands));
        }
        // Zero when every hand at this count was a push; the three cells then stay empty while the
        // columns including ties are still filled.
        if (decided != 0) {
            g.setText(row, 4, pct(f.won, decided));
            g.setText(row, 5, pct(f.lost, decided));
            g.setText(row, 7, pct(f.doubles, decided));
        }
        if (f.rounds != 0) {
            g.setText(row, 6, pct(f.splits, f.rounds));
            g.setText(row, 8, pct(f.insurances, f.rounds));
            g.setText(row, 9, pct(f.blackjacks, f.rounds));
        }
    }

    // Without any hands the totals row keeps only its label.
    if (t.hands <= 0)
        return;
    // Unlike pct, this checks the denominator itself and gives an empty text for zero, so the
    // totals below need no tests of their own.
    auto total = [&](double part, double whole) {
        return whole != 0 ? FmtPct(100 * part / whole, "####0.00", in.fmt) : std::string();
    };
    const double decided = t.hands - t.pushed;
    if (t.rounds != 0) {
        g.setText(2, 11, avg(t.units / t.rounds));
        g.setText(2, 12, avg(t.initialBets / (t.rounds * 5)));
    }
    // Ratios of the summed figures, not averages of the row percentages, so a count with many
    // hands weighs more than a rare one.
    g.setText(2, 1, total(t.won, t.hands));
    g.setText(2, 2, total(t.lost, t.hands));
    g.setText(2, 3, total(t.pushed, t.hands));
    g.setText(2, 4, total(t.won, decided));
    g.setText(2, 5, total(t.lost, decided));
    g.setText(2, 6, total(t.splits, t.rounds));
    g.setText(2, 7, total(t.doubles, decided));
    g.setText(2, 8, total(t.insurances, t.rounds));
    g.setText(2, 9, total(t.blackjacks, t.rounds));
    g.setText(2, 10, FmtSng(static_cast<float>(t.units), in.fmt));
}

} // namespace kel

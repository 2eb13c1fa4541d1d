/*
 * Fills five statistics grids from the per-seat results: bonuses by seat, custom bonus rules by
 * seat, custom side bets by true count, session outcomes by seat and a list of event counters.
 * Each builder fixes and sizes the grid in d.main first, then paints and labels it, and writes
 * figures last, because the painting helpers work from the grid's current size. Stored amounts
 * come in half units or tenths of a unit, so builders scale them to whole units before the shared
 * helpers turn them into dollars per hour or percentages. Results and configuration are only read.
 */
#include "stats/extratables.h"

#include <string>

#include "base/format.h"
#include "stats/counttables.h"
#include "stats/counttables_detail.h"

namespace kel {

namespace {

// The grid's shape, and a green body with black text from (bodyRow, bodyCol) to the last cell.
void openGrid(TableModel& g, int fixedRows, int fixedCols, int rows, int cols, int bodyRow, int bodyCol)
{
    g.setFixed(fixedRows, fixedCols);
    g.resize(rows, cols);
    // The body's last cell is rows - 1, cols - 1, so the grid must already have its size. With a
    // bodyRow of 1 the green also covers heading row 1, which is why callers run headingRowLook
    // afterwards.
    g.paint(bodyRow, bodyCol, rows - 1, cols - 1, CellLook{colour::Green, colour::Black, std::nullopt});
}

// Heading row 1: silver, black, centred across the whole row.
void headingRowLook(TableModel& g)
{
    // The width comes from g.cols(), so this works only after the resize, and it has to follow the
    // body paint or the green would replace it.
    g.paint(1, 0, 1, g.cols() - 1, HeadingLook());
}

// Every column `px` pixels wide (as twips) and centred.
void evenColumns(TableModel& g, double px, int twipsPerPixel)
{
    // This sets every column, so a caller that wants a narrower label column must set that width
    // after this call.
    for (int c = 0; c < g.cols(); ++c) {
        g.setColWidth(c, WidthTwips(px * twipsPerPixel));
        g.setColAlign(c, CellAlign::CenterCenter);
    }
}

// Dollars per hour of `units` for the seat; none before any hours were played.
std::string dollarRate(double units, double hours, int unitSize, const FormatLocale& loc, bool single)
{
    // This guards the division below; the caller then writes an empty text instead of a rate.
    if (hours == 0)
        return {};
    // For example, 30 units over 2 hours at a unit size of 25 give 30 / 2 * 25 = 375 per hour.
    const double v = units / hours * unitSize;
    // Single precision keeps about seven significant digits, so a large amount can show different
    // last digits than it would as a double. Callers use it for the cells of single rules and
    // counts, and double for totals.
    return single ? FormatSingle(static_cast<float>(v), "Currency", loc) : Format(v, "Currency", loc);
}

// A percentage written as the number itself with a literal "%": the pattern does not scale it.
std::string literalPercent(double v, const FormatLocale& loc, bool single)
{
    // Callers must pass a value already multiplied by 100. The sign is appended after formatting
    // because a percent sign inside the pattern would multiply by 100 again.
    return (single ? FormatSingle(static_cast<float>(v), "##.000", loc) : Format(v, "##.000", loc)) + "%";
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Bonuses (126)

void BuildBonuses(const StatsInput& in, StatsDisplay& d)
{
    TableModel& g = d.main;
    // Two heading rows and one row per seat: nine rows hold seven seats, so kSeats cannot grow
    // without this count.
    openGrid(g, 2, 1, 9, 10, 1, 1);
    const double w = in.view.gridWidthPx;
    for (int c = 0; c < 10; ++c)
        g.setColWidth(c, WidthTwips(w / 10 * in.view.twipsPerPixel));
    for (int c = 7; c <= 9; ++c)
        g.setColAlign(c, CellAlign::CenterCenter);
    static const char* const kRow0[] = {"Seat", "Blackjack Bonuses", "Blackjack Bonuses", "Blackjack Bonuses",
                                        "Five/Six Card Hands", "Five/Six Card Hands", "Five/Six Card Hands",
                                        "678/777 Bonuses", "678/777 Bonuses", "678/777 Bonuses"};
    static const char* const kRow1[] = {"Seat", "Number", "Units Won", "Win Rate", "Number", "Units Won",
                                        "Win Rate", "Number", "Units Won", "Win Rate"};
    WriteHeadingRows(g, kRow0, kRow1);
    for (int s = 0; s < kSeats; ++s)
        g.setText(s + 2, 0, std::to_string(s + 1));
    g.setMergeCol(0, true);
    headingRowLook(g);
    g.setMergeRow(0, true);

    const ResultSet& r = in.perSeat;
    const FormatLocale& loc = in.fmt.loc();
    for (int s = 0; s < kSeats; ++s) {
        const int row = s + 2;
        const double counts[] = {r.Result116(s), r.Result117(s), r.Result118(s)};
        const double amounts[] = {r.Result119(s), r.Result120(s), r.Result121(s)}; // half units
        for (int k = 0; k < 3; ++k) {
            // Each bonus kind owns three neighbouring columns: k = 1 puts its number in column 4,
            // its units in 5 and its rate in 6.
            const int c = 1 + 3 * k;
            g.setText(row, c, FmtDbl(counts[k], in.fmt));
            // Amounts are half units, so a stored 3 shows as 1.5 units.
            g.setText(row, c + 1, FmtDbl(amounts[k] / 2, in.fmt));
            if (amounts[k] > 0)
                g.setText(row, c + 2, dollarRate(amounts[k] / 2, r.Result003, in.config.unitSize[s], loc, false));
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Custom bonuses (127)

void BuildCustomBonuses(const StatsInput& in, StatsDisplay& d)
{
    constexpr int kRules = 10;
    TableModel& g = d.main;
    // Rows are two headings plus three for each of seven seats; columns are seat, stat, ten rules
    // and the total.
    openGrid(g, 2, 2, 23, 13, 1, 2);
    const double w = in.view.gridWidthPx;
    const int t = in.view.twipsPerPixel;
    evenColumns(g, w / 13 + 4, t);
    g.setColWidth(0, WidthTwips((w / 13 - 28) * t));
    g.setColWidth(1, WidthTwips((w / 13 - 28) * t));
    for (int c = 2; c <= 12; ++c)
        g.setText(0, c, "Rule");
    g.setText(1, 0, "Seat");
    g.setText(1, 1, "Stat");
    for (int k = 0; k < kRules; ++k)
        g.setText(1, k + 2, std::to_string(k + 1));
    g.setText(1, 12, "Total");
    static const char* const kStats[] = {"#", "IBA", "WR"};
    for (int s = 0; s < kSeats; ++s)
        for (int k = 0; k < 3; ++k) {
            // The seat number is repeated on all three of its rows, so the merged column 0 has
            // equal texts to join. Seat index 2 takes rows 8 to 10.
            g.setText(3 * s + 2 + k, 0, std::to_string(s + 1));
            g.setText(3 * s + 2 + k, 1, kStats[k]);
        }
    g.setMergeCol(0, true);
    headingRowLook(g);
    g.setMergeRow(0, true);

    const ResultSet& r = in.perSeat;
    const FormatLocale& loc = in.fmt.loc();
    const double hours = r.Result003;
    for (int s = 0; s < kSeats; ++s) {
        const int row = 3 * s + 2;
        // Amounts are in halves and bets in tenths, hence the factor 1000 below: an amount of 6 is
        // 3 units, initial bets of 2000 are 200 units, and 6 / 2 / 2000 * 1000 gives 1.5 percent.
        const double initialBets = r.Result135(s); // tenths of a unit
        const int unit = in.config.unitSize[s];
        // IBA: the units paid (half the amount) over the initial bets, in percent.
        auto iba = [&](double amount, bool single) { return literalPercent(amount / 2 / initialBets * 1000, loc, single); };
        double count = 0, amount = 0;
        for (int k = 0; k < kRules; ++k) {
            const double c = r.Result141(k, s);
            const double a = r.Result142(k, s);
            // A rule that never applied leaves its three cells empty and stays out of both sums,
            // so the Total column adds up exactly the rules shown.
            if (!(c > 0))
                continue;
            count += c;
            amount += a;
            g.setText(row, k + 2, FmtDbl(c, in.fmt));
            if (initialBets != 0)
                g.setText(row + 1, k + 2, iba(a, true));
            g.setText(row + 2, k + 2, dollarRate(a / 2, hours, unit, loc, true));
        }
        g.setText(row, 12, FmtDbl(count, in.fmt));
        // Besides avoiding a division by zero, this leaves the total blank when the amounts add up
        // to 0.
        if (initialBets != 0 && amount != 0)
            g.setText(row + 1, 12, iba(amount, false));
        if (amount != 0)
            g.setText(row + 2, 12, dollarRate(amount / 2, hours, unit, loc, false));
    }
}

// ---------------------------------------------------------------------------------------------
// Custom side bets (129)

void BuildCustomSideBets(const StatsInput& in, StatsDisplay& d)
{
    constexpr int kSideBets = 3;
    constexpr int kTotalRow = 2;
    TableModel& g = d.main;
    g.setFixed(3, 1);
    // Three top rows plus 81 true-count rows, and a label column plus four columns for each of
    // three side bets.
    g.resize(84, 13);
    count_detail::PaintBlocks(g, 2);
    // The green body starts at row 2, the totals row, so the yellow must be painted after it.
    count_detail::TotalsRowLook(g);
    const double w = in.view.gridWidthPx;
    const int t = in.view.twipsPerPixel;
    evenColumns(g, w / 13 + 1, t);
    g.setColWidth(0, WidthTwips((w / 14 - 28) * t));
    static const char* const kHeads[] = {"Units Bet", "# Won", "EV", "WR"};
    for (int b = 0; b < kSideBets; ++b)
        for (int k = 0; k < 4; ++k) {
            g.setText(0, 4 * b + 1 + k, "Side Bet " + std::to_string(b + 1));
            g.setText(1, 4 * b + 1 + k, kHeads[k]);
        }
    g.setText(kTotalRow, 0, "TOT");
    // Fixed options are passed instead of the seat's own, giving the plain true-count axis of 81
    // indices. Labels start at row 3 to match the row = i + 3 used for the figures below.
    count_detail::WriteCountLabels(g, 3, CountSchemeFor(false, false, false));
    g.setMergeCol(0, true);
    headingRowLook(g);
    g.setMergeRow(0, true);

    const ResultSet& r = in.perSeat;
    const int s = in.view.seat;
    const FormatLocale& loc = in.fmt.loc();
    const double hours = r.Result003;
    const int unit = in.config.unitSize[s];
    auto ev = [&](double returned, double wagered, bool single) {
        // Returns include the stake, so 100 is subtracted to leave the net result: 950 returned on
        // 1000 wagered is 95 - 100 = -5 percent. Both are in tenths, which cancel out.
        return literalPercent(returned / wagered * 100 - 100, loc, single);
    };
    for (int b = 0; b < kSideBets; ++b) {
        const int c = 4 * b + 1;
        double won = 0, returned = 0, wagered = 0;
        for (int i = 0; i <= 80; ++i) {
            const double n = r.Result143(b, s, i);
            const double ret = r.Result144(b, s, i); // tenths of a unit, stakes included
            const double bet = r.Result145(b, s, i); // tenths of a unit
            // A count is skipped only if it has neither a bet nor a return. One with a return but
            // no bet still counts in the totals, and its EV cell stays empty.
            if (!(bet > 0) && ret == 0)
                continue;
            won += n;
            returned += ret;
            wagered += bet;
            const int row = i + 3;
            g.setText(row, c + 1, FmtDbl(n, in.fmt));
            g.setText(row, c, FmtDbl(bet / 10, in.fmt));
            if (bet != 0)
                g.setText(row, c + 2, ev(ret, bet, true));
            // The rate uses the net result, returns less stakes, converted from tenths to units.
            g.setText(row, c + 3, dollarRate((ret - bet) / 10, hours, unit, loc, true));
        }
        g.setText(kTotalRow, c + 1, FmtDbl(won, in.fmt));
        g.setText(kTotalRow, c, FmtDbl(wagered / 10, in.fmt));
        if (wagered != 0 && returned != 0)
            g.setText(kTotalRow, c + 2, ev(returned, wagered, false));
        g.setText(kTotalRow, c + 3, dollarRate((returned - wagered) / 10, hours, unit, loc, false));
    }
}

// ---------------------------------------------------------------------------------------------
// Session data (128)

void BuildSessionData(const StatsInput& in, StatsDisplay& d)
{
    TableModel& g = d.main;
    openGrid(g, 2, 1, 9, 10, 2, 1);
    const double w = in.view.gridWidthPx;
    const int t = in.view.twipsPerPixel;
    evenColumns(g, w / 10 + 4, t);
    g.setColWidth(0, WidthTwips((w / 10 - 40) * t));
    static const char* const kRow0[] = {"", "Parameters", "Parameters", "Parameters", "Results", "Results",
                                        "Results", "Results", "Results", "Results"};
    static const char* const kRow1[] = {"Seat", "Bankroll", "Target", "Max Rounds", "Sessions", "Won", "Lost",
                                        "Pushed", "Hit Target", "Bankrupt"};
    WriteHeadingRows(g, kRow0, kRow1);
    g.setMergeCol(0, true);
    headingRowLook(g);
    g.setMergeRow(0, true);

    const ResultSet& r = in.perSeat;
    const FormatLocale& loc = in.fmt.loc();
    // Here the percent sign is part of the pattern, which scales by 100, so this takes a plain
    // fraction, unlike literalPercent.
    auto share = [&](double v) { return Format(v, "##.00%", loc); };
    for (int s = 0; s < kSeats; ++s) {
        const double n = r.Result146(s);
        if (!(n > 0))
            continue; // a seat without sessions leaves its row empty
        const double ahead = r.Result147(s), behind = r.Result148(s);
        const double target = r.Result149(s), bankrupt = r.Result150(s);
        const int row = s + 2;
        g.setText(row, 0, std::to_string(s + 1));
        g.setText(row, 1, std::to_string(in.config.sessionBankroll));
        g.setText(row, 2, std::to_string(in.config.sessionTarget));
        g.setText(row, 3, std::to_string(in.config.sessionMaxRounds));
        g.setText(row, 4, FmtDbl(n, in.fmt));
        // The four counters are treated as separate outcomes: sessions that hit the target are
        // added to those ahead, and bankrupt ones to those behind. With 200 sessions, 50 ahead, 60
        // behind, 40 at target and 30 bankrupt, won is 90 / 200 = 45%, lost is 45%, and the
        // remaining 20 make 10% pushed. Columns 8 and 9 repeat parts of won and lost, so they do
        // not add to the 100%.
        g.setText(row, 5, share((target + ahead) / n));
        g.setText(row, 6, share((bankrupt + behind) / n));
        g.setText(row, 7, share((n - ahead - behind - bankrupt - target) / n));
        g.setText(row, 8, share(target / n));
        g.setText(row, 9, share(bankrupt / n));
    }
}

// ---------------------------------------------------------------------------------------------
// Miscellaneous stats (130)

void BuildMiscellaneous(const StatsInput& in, StatsDisplay& d)
{
    // The position of a label is the index of its counter in Result151, so the order must not
    // change. A new entry also needs the loop bound of 11 and the row count of 12 raised.
    static const char* const kLabels[] = {
        "Dealer Errors: Pay Push",        "Dealer Errors: Push Losing Hands",
        "Dealer Errors: Pay Early Bets",  "Dealer Errors: Bust on Long Hand 21",
        "Dealer Errors: Lose Push",       "Dealer Errors: Push Winning Hands",
        "Dealer Errors: No Bust on Long Hand 22", "Random Shuffles",
        "Real Shuffles",                  "Failed Shuffles",
        "Ran out of Cards",
    };
    TableModel& g = d.main;
    openGrid(g, 1, 1, 12, 3, 1, 1);
    const int t = in.view.twipsPerPixel;
    g.setColWidth(0, 270 * t);
    g.setColWidth(1, 100 * t);
    // The third column exists in the grid but takes no width.
    g.setColWidth(2, 0);
    g.setColAlign(0, CellAlign::LeftCenter);
    g.setColAlign(1, CellAlign::CenterCenter);
    g.paint(1, 0, 11, 0, CellLook{std::nullopt, std::nullopt, CellAlign::LeftCenter});
    g.setText(0, 0, "Stat");
    g.setText(0, 1, "Value");
    // A counter of 0 shows an empty value; its row still stands in the table and in the reports.
    g.setEveryRowReported(true);
    for (int i = 0; i < 11; ++i) {
        g.setText(i + 1, 0, kLabels[i]);
        // The counter as the run kept it; showing it leaves the results as they are.
        g.setText(i + 1, 1, FmtDbl(in.perSeat.Result151(i), in.fmt));
    }
}

} // namespace kel

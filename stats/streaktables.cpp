/*
 * Fills the main grid with streak lengths, hourly results or bankroll excursions, one builder for
 * each layout. Each builder sizes the grid first, then sets widths and headings, and last writes
 * the figures from the per-seat results. The streak and hourly tables add up the seats of the
 * current view before taking shares, while the excursion table gives each seat a row of its own.
 * AddStreakTables ties the builders to their table types; hands and hours share one builder, which
 * tells them apart by the view's table type.
 */
#include "stats/streaktables.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/format.h"
#include "stats/seatcombine.h"

namespace kel {

namespace {

using namespace streak_type;

// Paints down to the grid's last row, so the grid must have its final size before this is called.
void WhiteBody(TableModel& g, int firstRow, int lastCol)
{
    g.paint(firstRow, 1, g.rows() - 1, lastCol, CellLook{colour::White, colour::Black, std::nullopt});
}

// A share held in single precision, as a percentage with three decimals.
std::string StreakShare(double v, const FormatLocale& loc)
{
    return FormatSingle(static_cast<float>(v), "###0.000%", loc);
}

} // namespace

void BuildStreaks(const StatsInput& in, StatsDisplay& d)
{
    const bool hours = in.view.tableType == HoursInARow;
    TableModel& g = d.main;
    g.setFixed(2, 1);
    g.resize(kStreakLengths + 2, 11);
    WhiteBody(g, 2, 10);

    const double w = in.view.gridWidthPx;
    const double t = in.view.twipsPerPixel;
    const int col0 = WidthTwips(w / 15 * t);
    // Columns 1 to 4 get 6 pixels more than a tenth of the remaining width and columns 5 to 10 get
    // 4 less; 4 x 6 equals 6 x 4, so together they still fill it, apart from rounding.
    const int wide = WidthTwips((t * w - col0) / 10 + 6 * t);
    const int narrow = wide - static_cast<int>(10 * t);
    g.setColWidth(0, col0);
    for (int c = 1; c <= 10; ++c)
        g.setColWidth(c, c <= 4 ? wide : narrow);

    static const char* const kGroups[] = {"Consecutive (Number)", "Consecutive (Ratio)", "Consecutive (%)",
                                          "Time Spent (%)", "At Least (%)"};
    g.setText(0, 0, "");
    g.setText(1, 0, hours ? "Hours" : "Hands");
    for (int c = 1; c <= 10; ++c) {
        // Each win and lose pair carries the same group text, which lets the merged row 0 show it
        // as one heading: columns 1 and 2 take group 0, columns 9 and 10 group 4.
        g.setText(0, c, kGroups[(c - 1) / 2]);
        g.setText(1, c, c % 2 ? "Win" : "Lose");
    }
    g.setMergeRow(0, true);
    for (int c = 0; c <= 8; ++c)
        g.setMergeCol(c, true);
    for (int c = 5; c <= 10; ++c)
        g.setColAlign(c, CellAlign::CenterCenter);

    // The streak arrays are kept per seat: the seats of a combined view are added here, and their
    // hours counted once for each seat that played.
    const ResultSet& r = in.perSeat;
    const std::vector<int> seats = SeatsOfView(in.view.seatView, in.view.seat, in.config);
    double handsPlayed = 0;
    for (int s : seats)
        handsPlayed += HandsPlayed(r, s);
    // The run's hours count once for each seat that played: 100 hours with two such seats give a
    // base of 200. The lower limit of 1 keeps the run's hours as the base when no seat counts as
    // played.
    const double base = hours ? r.Result003 * std::max(1, SeatsThatPlayed(r, seats)) : handsPlayed;
    // Streaks won lie at indices 0 to 20 and streaks lost at 21 to 41, so callers add
    // kStreakLengths to reach the losing side.
    auto count = [&](int i) {
        double n = 0;
        for (int s : seats)
            n += hours ? r.Result056(i, s) : r.Result055(i, s);
        return n;
    };

    const FormatLocale& loc = in.fmt.loc();
    // Shares of at least the row's length: the rows run from the longest streaks down.
    double atLeastWin = 0, atLeastLose = 0;
    // With a base of 1000, one winning streak in the last row gives 24 / 1000 = 2.4%; two streaks
    // of 20 in the row above add 4%, so that row shows 6.4%. Running upwards would break these
    // sums.
    for (int i = kStreakLengths - 1; i >= 0; --i) {
        const int row = i + 2;
        g.setText(row, 0, std::to_string(i + 1));
        // The length label is already written, so a view without hands still shows its row
        // headings.
        if (!(handsPlayed > 0))
            continue;
        const double win = count(i), lose = count(i + kStreakLengths);
        // The row of 21 or more counts as 24 in the at-least shares, as 21 in its own time share.
        const double weight = i < kStreakLengths - 1 ? i + 1 : 24;
        g.setText(row, 1, FmtSng(static_cast<float>(win), in.fmt));
        g.setText(row, 2, FmtSng(static_cast<float>(lose), in.fmt));
        // Without hours played there is nothing to take the shares of.
        if (!(base > 0))
            continue;
        atLeastWin += weight * win / base;
        atLeastLose += weight * lose / base;
        const struct {
            double n, atLeast;
            int col;
        } sides[] = {{win, atLeastWin, 1}, {lose, atLeastLose, 2}};
        for (const auto& side : sides) {
            // A side without streaks leaves its cells blank, which also avoids dividing by zero
            // below. Its running share was updated before this point, so the shorter lengths stay
            // right.
            if (!(side.n > 0))
                continue;
            // For 50 streaks of length 3 in 1000 hands, the ratio is one in 20, the share 5% and
            // the time spent 3 x 50 / 1000 = 15%.
            g.setText(row, side.col + 2, FmtDbl(1 / (side.n / base), in.fmt));
            g.setText(row, side.col + 4, StreakShare(side.n / base, loc));
            g.setText(row, side.col + 6, StreakShare((i + 1) * side.n / base, loc));
            g.setText(row, side.col + 8, StreakShare(side.atLeast, loc));
        }
    }
    // Replaces the "21" the loop wrote in the last row, so it has to come after the loop.
    g.setText(kStreakLengths + 1, 0, ">20");
    g.paint(1, 1, 1, 7, CellLook{colour::Silver, colour::Black, std::nullopt});
}

void BuildUnitsPerHour(const StatsInput& in, StatsDisplay& d)
{
    TableModel& g = d.main;
    g.setFixed(2, 1);
    g.resize(kHourBuckets + 2, 7);
    WhiteBody(g, 2, 6);

    const double w = in.view.gridWidthPx;
    const double p = in.view.twipsPerPixel;
    const int col0 = WidthTwips(w / 12 * p);
    g.setColWidth(0, col0);
    // Six equal columns share what the first column leaves, with 23 pixels kept free.
    for (int c = 1; c <= 6; ++c)
        g.setColWidth(c, WidthTwips((w * p - col0 - 23 * p) / 6));

    static const char* const kHeads[] = {"Units", "Win (Number)", "Win (Percent)", "Cum%",
                                         "Lose (Number)", "Lose (Percent)", "Cum%"};
    g.setText(0, 0, "");
    for (int c = 0; c <= 6; ++c) {
        if (c > 0)
            g.setText(0, c, "Units per Hour");
        g.setText(1, c, kHeads[c]);
    }
    g.setMergeRow(0, true);
    for (int c = 0; c <= 6; ++c)
        g.setMergeCol(c, true);
    for (int c = 3; c <= 6; ++c)
        g.setColAlign(c, CellAlign::CenterCenter);

    // Hours of the seats of the view, by bucket; a count stored negative counts by its size.
    const ResultSet& r = in.perSeat;
    const std::vector<int> seats = SeatsOfView(in.view.seatView, in.view.seat, in.config);
    std::vector<float> won(kHourBuckets), lost(kHourBuckets);
    float sumWon = 0, sumLost = 0;
    for (int k = 0; k < kHourBuckets; ++k) {
        for (int s : seats) {
            // Winning hours fill the first kHourBuckets entries of the array and losing hours the
            // next kHourBuckets.
            won[k] += static_cast<float>(std::llabs(r.Result057(k, s)));
            lost[k] += static_cast<float>(std::llabs(r.Result057(kHourBuckets + k, s)));
        }
        sumWon += won[k];
        sumLost += lost[k];
    }
    const float all = sumWon + sumLost;

    const FormatLocale& loc = in.fmt.loc();
    // Repeated subtraction in single precision can leave wonAbove slightly below zero; taking the
    // absolute value keeps a minus sign out of the cell.
    auto pct = [&loc](float v, const char* pattern) { return FormatSingle(std::fabs(v), pattern, loc); };
    float wonAbove = sumWon; // hours that won at least this bucket
    float lostUpTo = 0;      // hours that lost at most this bucket
    // Both running sums include the row's own bucket: lostUpTo grows before the row is written,
    // wonAbove shrinks after it. If the only hours were won {10, 30} and lost {40, 20}, the first
    // row would show 40% and 80%, the second 30% and 100%.
    for (int k = 0; k < kHourBuckets; ++k) {
        const int row = k + 2;
        lostUpTo += lost[k];
        g.setText(row, 1, FmtSng(won[k], in.fmt));
        g.setText(row, 4, FmtSng(lost[k], in.fmt));
        // With no hours recorded the counts are still written as zeros, but there is no total to
        // take shares of.
        if (all != 0) {
            g.setText(row, 3, pct(wonAbove / all, "##0.0%"));
            g.setText(row, 2, pct(won[k] / all, "##0.000%"));
            g.setText(row, 6, pct((sumWon + lostUpTo) / all, "##0.0%"));
            g.setText(row, 5, pct(lost[k] / all, "##0.000%"));
        }
        wonAbove -= won[k];
    }
    g.setText(2, 0, "0");
    g.setText(3, 0, "<1");
    // Bucket k holds k - 1 units, because buckets 0 and 1 are taken by "0" and "<1"; the loop runs
    // from "1" at k = 2 to "207" at k = 208.
    for (int k = 2; k < kHourBuckets - 1; ++k)
        g.setText(k + 2, 0, std::to_string(k - 1));
    g.setText(kHourBuckets + 1, 0, ">207");
    g.paint(1, 1, 1, 4, CellLook{colour::Silver, colour::Black, std::nullopt});
}

void BuildBankrollExcursions(const StatsInput& in, StatsDisplay& d)
{
    TableModel& g = d.main;
    g.setFixed(2, 1);
    g.resize(kSeats + 2, kExcursionBins + 1);
    WhiteBody(g, 2, kExcursionBins);
    for (int c = 7; c <= kExcursionBins; ++c)
        g.setColAlign(c, CellAlign::CenterCenter);

    const double w = in.view.gridWidthPx;
    const double t = in.view.twipsPerPixel;
    // The seat column takes one part in 21 of the width and the ten bins two parts each, which
    // adds up to the whole grid.
    g.setColWidth(0, WidthTwips(w / 21 * t));
    for (int c = 1; c <= kExcursionBins; ++c)
        g.setColWidth(c, WidthTwips(w / 21 * 2 * t));

    // Each depth column is headed by the lower limit of its bin, in units.
    static const char* const kBins[kExcursionBins] = {"<=50", ">50",  ">100", ">200", ">300",
                                                      ">400", ">500", ">750", ">1000", ">2000"};
    g.setText(0, 0, "Seat");
    g.setText(1, 0, "Seat");
    for (int b = 0; b < kExcursionBins; ++b) {
        g.setText(0, b + 1, "Negative Bankroll Excursions");
        g.setText(1, b + 1, kBins[b]);
    }
    g.setMergeRow(0, true);
    g.setMergeCol(0, true);

    // Every seat's own row, whatever seat is on view.
    const ResultSet& r = in.perSeat;
    // Runs over all kSeats rows rather than the seats in play, matching the fixed grid size. The
    // results are indexed bin first, then seat.
    for (int s = 0; s < kSeats; ++s) {
        g.setText(s + 2, 0, std::to_string(s + 1));
        for (int b = 0; b < kExcursionBins; ++b)
            g.setText(s + 2, b + 1, FmtSng(static_cast<float>(r.Result047(b, s)), in.fmt));
    }
}

void AddStreakTables(StatsTableRegistry& registry)
{
    // BuildStreaks reads the type from the view, not from this registration, so the view must
    // carry the type being built; otherwise it shows hands.
    registry.add(HandsInARow, BuildStreaks);
    registry.add(HoursInARow, BuildStreaks);
    registry.add(UnitsPerHour, BuildUnitsPerHour);
    registry.add(BankrollExcursions, BuildBankrollExcursions);
}

} // namespace kel

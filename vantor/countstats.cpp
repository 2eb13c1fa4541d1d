/*
 * Fills one pass's per-count statistics and writes them into the viewer's grids as it goes. Rounds
 * and win/loss are first accumulated over depth, so later steps read a row's totals at the shuffle
 * point from the running sums. The played share follows, then each row's expected result, which
 * the histogram loop divides by the mean squared result to get the Kelly bet. That same loop
 * gathers the squared results of the custom bets, from which the closing lines take the
 * deviations.
 */
#include "vantor/countstats.h"

#include <cmath>

#include "base/format.h"
#include "stats/cellformat.h"

namespace kel {

namespace {

std::string Pct(double v, const char* pattern)
{
    return FmtPct(v, pattern, StatsFormatContext{});
}

} // namespace

void CountStatistics(VantorViewState& s, const VantorGame& game, const VantorDepthSums& sums, VantorCalc& c)
{
    VantorCountStats& st = c.stats;
    const int spc = c.shufflePointCell;
    const int lastRow = game.lastRow();
    const bool chart = s.computedChartMode;
    const bool departure = s.backCounting && s.departureAdjust;

    for (int r = c.firstRow; r <= lastRow; ++r) {
        auto& rounds = st.cumRounds[static_cast<size_t>(r)];
        auto& win = st.cumWin[static_cast<size_t>(r)];
        rounds[0] = win[0] = 0;
        for (int d = 0; d <= spc; ++d) {
            const size_t cell = static_cast<size_t>(VantorGame::Cell(r, d));
            rounds[static_cast<size_t>(d + 1)] = game.occ[cell] + rounds[static_cast<size_t>(d)];
            win[static_cast<size_t>(d + 1)] = game.winLoss[cell] + win[static_cast<size_t>(d)];
        }
    }

    // Row 0 is read from the game itself because the running sums above start at the first counted
    // row and may leave it out. The value is a number of rounds until the back-counting branch
    // turns it into a percentage.
    st.lowRowPct = 0;
    if (departure)
        for (int d = 0; d <= spc; ++d)
            st.lowRowPct += game.occ[static_cast<size_t>(VantorGame::Cell(0, d))];

    double played = sums.played[static_cast<size_t>(spc)];
    // An empty run counts as one round, so the divisions by `played` below stay finite.
    if (played == 0)
        played = 1;
    s.playedRounds = played;
    st.allRounds = sums.all[static_cast<size_t>(spc)];
    if (s.backCounting) {
        const double pct = 100 * played / st.allRounds;
        s.backCountingCaption = "Back-Counting " + Pct(pct, "####0.0");
        const VantorSpin& entry = s.XP(vantorxp::Entry);
        // Slot 3 belongs to the lowest entry setting: with a minimum of -1, an entry of 2 goes to
        // slot 6.
        const int at = static_cast<int>(entry.value - entry.min) + 3;
        if (at >= 0 && at < static_cast<int>(s.entryPlayedPct.size()))
            s.entryPlayedPct[static_cast<size_t>(at)] = static_cast<float>(pct);
        st.lowRowPct = static_cast<float>(100 * st.lowRowPct / st.allRounds);
        st.playedShare = played / st.allRounds;
    } else {
        s.backCountingCaption = "Back-Counting";
        st.playedShare = 1;
    }

    if (played > 0)
        for (int r = c.firstRow; r <= lastRow; ++r) {
            const int R = r + 2;
            const double n = st.CumRounds(r, spc);
            const double w = st.CumWin(r, spc);
            if (!chart)
                s.ga.setText(R, 1, Pct(n / played / 10 * 1000, "###.00"));
            // With 20 half units won in 1000 rounds `e` is 0.1, so 1 goes to the grid and 0.01
            // unit per round to `rowEV`.
            const double e = n > 0 ? 5 * w / n : 0;  // ten times the result per round in units
            if (!chart)
                s.ga.setText(R, 2, Pct(e * 10, "###0.00"));
            st.rowEV[static_cast<size_t>(R)] = e / 10;
            // The standard error assumes a variance of 1.25 per round instead of the row's own:
            // 10000 rounds give sqrt(12500) x 100 / 10000 = 1.12.
            const double se = n > 0 ? std::sqrt(n * 1.25) * 100 / n : 0;
            if (!chart)
                s.ga.setText(R, 3, se == 0 ? std::string() : Format(se, "0.00"));
        }

    if (s.spreadMax > kVantorSpreadCap)
        s.spreadMax = kVantorSpreadCap;

    st.custSq = 0;
    for (int r = c.firstRow; r <= lastRow; ++r) {
        const int R = r + 2;
        double q = 0;
        for (int k = 0; k < vantorgame::kBins; ++k) {
            const double v = (k + 1) / 2.0;
            const double bet = v * c.custUnits[static_cast<size_t>(R)];
            for (int d = 0; d <= spc; ++d) {
                const double h = game.Hist(k, r, d);
                st.custSq += h * bet * bet;
                q += h * v * v;
            }
        }
        const double n = st.CumRounds(r, spc);
        if (n > 0) {
            const double m = q / n;
            // A bankroll of 1000 units, an expected result of 0.01 and a mean square of 1.25 give
            // a bet of 8 units. Losing counts are held at 0, which keeps -1 free as the mark of a
            // row without rounds.
            double t = m != 0 ? s.bankrollUnits * st.rowEV[static_cast<size_t>(R)] / m : 1;
            if (t < 0)
                t = 0;
            // This column is written even while the chart window recomputes.
            s.ga.setText(R, 5, Format(t, "###0.00"));
            st.kellyUnits[static_cast<size_t>(R)] = t;
            if (!chart)
                s.ga.setText(R, 4, Format(std::sqrt(m), "###0.000"));
            st.rowVar[static_cast<size_t>(R)] = m;
        } else {
            st.kellyUnits[static_cast<size_t>(R)] = -1;
        }
    }

    s.gb.setText(3, 5, Format(std::sqrt(st.custSq / played), "##0.000"));
    // Variance grows with the rounds played in an hour, so the root comes last: 100 hands, a share
    // of 1 and a mean square of 4 give 20 units.
    st.custSDHour = std::sqrt(s.XP(vantorxp::HandsPerHour).value * st.playedShare * st.custSq / played);
    // No adjustment and 19 percent of the rounds in the lowest row give sqrt(0.81) = 0.9. Only the
    // grid text is divided by it; `custSDHour` stays unadjusted.
    st.departureFactor =
        departure ? static_cast<float>(std::sqrt((s.XP(vantorxp::Departure).value + 100 - st.lowRowPct) / 100)) : 1.0f;
    if (st.departureFactor == 0)
        st.departureFactor = 1;
    s.gb.setText(3, 6, Format(st.custSDHour / st.departureFactor, "##0.000"));
}

} // namespace kel

// Statistics of a multi-seat round: each settled seat files into its own block of every table
// (true count seat x 81, running count seat x 141, depth seat x 80, bet size seat x 56, hand type
// seat x 200, floating advantage seat x 88), with the same amounts the single-table loop files:
// results in tenths (result per unit x bet), stakes in half units, bets in units. Streaks and
// hours are kept per player, drawdowns per seat; the squared results per player.
#include <algorithm>

#include "engine/multiseat_loop.h"
#include "engine/roundstats_cells.h"

namespace kel {

void MultiSeatLoop::FileSeat(int s)
{
    const SeatRound& sr = r[s];
    const SeatPlay& p = seat[s];
    BetSizeStats& bs = st.bs;
    CallTrackers& player = playerTrack[static_cast<size_t>(p.player)];
    const size_t streakBase = 42 * static_cast<size_t>(p.player);
    const size_t base = 56 * static_cast<size_t>(s);
    RoundCells cells(st, player.HandStreak, streakBase, static_cast<size_t>(sr.tcRow), static_cast<size_t>(sr.rcRow),
                     static_cast<size_t>(sr.depth), static_cast<size_t>(sr.fCell), base, 200 * static_cast<size_t>(s),
                     sr.bet, mass, sr.fOn);
    const int32_t b = sr.bet;
    const int32_t S = sr.splits, D = sr.doubles;

    if (sr.insuranceBet != 0)
        cells.Insurance(sr.insuranceResult);
    cells.HandStarts(sr.blackjack != 0);

    // Surrender (row 52: stake in units, result in half units).
    if (sr.surrendered) {
        ++bs.zxply1tableu1[base + 52];
        bs.zxply1tableu5[base + 52] += b;
        bs.zxply1tableu6[base + 52] -= b;
        cells.HandLost();
    }

    // Doubles (rows 54 soft, 55 hard); a dealer blackjack that returns the doubles leaves none.
    bs.zxply1tableu1[base + 54] += sr.softDoubles;
    bs.zxply1tableu5[base + 54] += static_cast<int64_t>(sr.softDoubles) * b;
    bs.zxply1tableu1[base + 55] += sr.hardDoubles;
    bs.zxply1tableu5[base + 55] += static_cast<int64_t>(sr.hardDoubles) * b;

    if (sr.doubledSettled)
        cells.DoubleResult(sr.softDoubled[1], sr.doubledResult);
    // The first hand, judged with its insurance.
    if (!sr.surrendered)
        cells.FirstHand(sr.firstResult + sr.insuranceResult, S > 0, true);
    cells.SplitHands(S, sr.result, sr.doubled, sr.softDoubled);

    // The round's totals: T per unit of the bet, W = T x b in tenths (with a custom rule's fixed
    // payout), V the stake in half units.
    const int32_t T = sr.roundResult;
    const int64_t W = static_cast<int64_t>(T) * b + sr.fixedPayout;
    const int64_t V = 2 * static_cast<int64_t>(b) * (1 + S + D) + sr.insuranceBet;
    if (sdOn)
        ++st.tc.zxsttccntsqh[static_cast<size_t>(sr.tcRow)];
    cells.Totals(W, V, S, D);
    if (!mass)
        return;
    cells.HandType(sr.first, sr.second, up - 1, W, V);

    seatTrack[static_cast<size_t>(s)].Drawdown(W, st.sk.zxplymdeutab, 10 * static_cast<size_t>(s));
    // Hours: the player's hands add up into his hour; his last hand closes his round of it.
    player.HourResult += W;
    if (s + 1 >= n || !seat[s + 1].multiHand || r[s + 1].bet <= 0)
        player.Hour(0, z.tables.RoundsPerHour, st.sk.zxstreakunhr, st.sk.zxstreakhurs, 420 * static_cast<size_t>(p.player),
                    streakBase);
}

void MultiSeatLoop::FileSquares()
{
    // Per player: R the results per unit of all his hands, B the bet of his main seat; filed at
    // his main seat's true-count row.
    TrueCountStats& tc = st.tc;
    for (int s = 0; s < n;) {
        int e = s + 1;
        while (e < n && seat[e].multiHand)
            ++e;
        int64_t R = 0;
        for (int q = s; q < e; ++q)
            if (r[q].bet > 0)
                R += r[q].roundResult;
        if (r[s].bet > 0 && R != 0) {
            const auto t = static_cast<size_t>(r[s].tcRow);
            const double R2 = static_cast<double>(R * R);
            const double B = r[s].bet;
            tc.zxsttccntsqn[t] += R2;
            tc.zxsttccntsqr[t] += R2 * B * B;
        }
        s = e;
    }
}

} // namespace kel

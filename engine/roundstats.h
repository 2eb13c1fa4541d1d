#pragma once
// Round statistics: what a round adds to the tables the accessors read, at three moments.
// `FileRoundStart` at the start of every round (played, sat out, or started again on a fresh
// shoe), `FileAfterBet` once the bet of a played round is placed, `FileRound` once the round is
// settled. Amounts: results in tenths (result per unit x bet), stakes in half units, bets in
// units. The tables by running count, depth, hand type and floating advantage, the rows 0..50 of
// the bet-size tables, streaks, hours and drawdowns are filled only with the detailed statistics.
#include <algorithm>

#include "engine/roundloop.h"
#include "engine/roundstats_cells.h"
#include "engine/roundstats_track.h"

namespace kel {

inline void FileRoundStart(RoundLoop& loop)
{
    if (!loop.s.mass)
        return;
    DepthStats& dp = loop.st.dp;
    const int32_t cp = loop.cp_;
    if (loop.s.depthInCards) {
        ++dp.zxstathndocc2[static_cast<size_t>(std::clamp(cp / 13, 0, 79))];
    } else {
        const auto d = static_cast<size_t>(std::clamp(loop.rs.RoundInShoe, 0, 79));
        dp.zxstatcrddep[d] += cp - 1;  // cards used since the shuffle, burned ones included
        ++dp.zxstathndocc2[d];
    }
}

// The depth sums and the floating-advantage cell of a played round, taken right after the bet.
inline void FileAfterBet(RoundLoop& loop)
{
    if (!loop.s.mass)
        return;
    DepthStats& dp = loop.st.dp;
    const auto d = static_cast<size_t>(loop.depthIndex);
    dp.zxstatRCdep[d] += loop.rcIndex;
    dp.zxstatTCdep[d] += loop.countIndex;  // the index the bet was sized by
    const int32_t step = loop.statsIndex - 40 - loop.t.loaded.StrategyCountBase;
    loop.rs.FloatCellValid = step >= 0 && step <= 10 ? -1 : 0;
    if (loop.rs.FloatCellValid)
        loop.floatCell = loop.t.PenetrationBand[static_cast<size_t>(std::clamp(loop.cp_, 0, kPenetrationPositions - 1))] +
                         8 * step;
}

// Counting by inference: each seat before the player's that the round recorded, also in rounds
// the player sits out (with the bet of the last round he played in this call).
inline void FileInference(RoundLoop& loop, int32_t b)
{
    InferenceStats& inf = loop.st.inf;
    for (int i = 0; i < loop.inferenceCount; ++i) {
        const InferenceSeat& seat = loop.inferenceSeats[static_cast<size_t>(i)];
        const auto c = static_cast<size_t>(seat.cell);
        ++inf.zxinfn[c];
        inf.zxinfu[c] += b;
        inf.zxinf[c] += seat.tags;
        if (seat.step == 1) {
            const auto g = static_cast<size_t>(20 * (loop.UpCard - 1) + seat.drawn - 1);
            ++inf.zxinfnb[g];
            inf.zxinfub[g] += b;
            inf.zxinfb[g] += seat.tags;
        }
    }
}

[[gnu::always_inline]] inline void FileRound(RoundLoop& loop)
{
    if (loop.s.inferenceData && loop.inferenceCount > 0)
        FileInference(loop, loop.sitOut ? loop.lastBetPlayed : loop.bet);
    if (loop.sitOut)
        return;

    StatsTables& st = loop.st;
    BetSizeStats& bs = st.bs;
    CallTrackers& tr = loop.trackers;
    const SettledRound& o = loop.settled;
    const bool mass = loop.s.mass;
    RoundCells cells(st, tr.HandStreak, 0, static_cast<size_t>(loop.statsIndex), static_cast<size_t>(loop.rcIndex),
                     static_cast<size_t>(loop.depthIndex), static_cast<size_t>(loop.floatCell), 0, 0, loop.bet, mass,
                     loop.rs.FloatCellValid != 0);
    const int32_t b = loop.bet;
    const int32_t S = loop.SplitCount, D = loop.DoubleCount;
    const HandEnd end = loop.handEnd;

    if (loop.InsuranceBet != 0)
        cells.Insurance(loop.InsuranceResult);
    cells.HandStarts(end == HandEnd::Blackjack);

    // Surrenders (row 52: stake in units, result in half units). A surrender after a double
    // stakes and loses both bets; its double was taken back when it surrendered.
    const bool surrendered = end == HandEnd::Surrendered || end == HandEnd::SurrenderedAfterDouble;
    if (surrendered) {
        const int32_t stake = end == HandEnd::Surrendered ? b : 2 * b;
        ++bs.zxply1tableu1[52];
        bs.zxply1tableu5[52] += stake;
        bs.zxply1tableu6[52] -= stake;
        cells.HandLost();
    }
    if (loop.splitSurrenders > 0) {
        bs.zxply1tableu1[52] += loop.splitSurrenders;
        bs.zxply1tableu5[52] += 2 * b * loop.splitSurrenders;
        bs.zxply1tableu6[52] -= 2 * b * loop.splitSurrenders;
    }

    // Doubles (rows 54 soft, 55 hard). A dealer blackjack that returns the doubles leaves none.
    if (D > 0) {
        bs.zxply1tableu1[54] += loop.softDoubles;
        bs.zxply1tableu5[54] += static_cast<int64_t>(loop.softDoubles) * b;
        bs.zxply1tableu1[55] += loop.hardDoubles;
        bs.zxply1tableu5[55] += static_cast<int64_t>(loop.hardDoubles) * b;
    }

    if (o.doubledSettled)
        cells.DoubleResult(loop.MainSoftDoubled, o.doubledResult);
    // A surrendered hand's loss is counted in its streak once, above.
    if (o.firstFiled)
        cells.FirstHand(o.firstResult, S > 0, !surrendered);
    cells.SplitHands(S, loop.HandResult, loop.SplitHandDoubled, loop.SplitHandSoftDoubled);

    // The round's totals: T per unit of the bet, W = T x b in tenths, V the stake in half units.
    const int32_t T = loop.RoundResult;
    const int64_t W = static_cast<int64_t>(T) * b;
    const int64_t V = 2 * static_cast<int64_t>(b) * (1 + S + D) + loop.InsuranceBet;
    if (loop.s.sdOn) {
        TrueCountStats& tc = st.tc;
        const auto t = static_cast<size_t>(loop.statsIndex);
        const int64_t T2 = static_cast<int64_t>(T) * T;
        tc.zxsttccntsqn[t] += static_cast<double>(T2);
        tc.zxsttccntsqr[t] += static_cast<double>(T2) * b * b;
        ++tc.zxsttccntsqh[t];
    }
    cells.Totals(W, V, S, D);

    if (mass) {
        cells.HandType(loop.FirstCard, loop.PlayerSecond, loop.UpCard - 1, W, V);
        tr.Drawdown(W, st.sk.zxplymdeutab);
        tr.Hour(W, loop.t.RoundsPerHour, st.sk.zxstreakunhr, st.sk.zxstreakhurs);
    }

    loop.z.log.Record(W);
}

// The bottom search at the end of a full call, on the call's own tables by true count.
inline void BottomSearch(ZrG& z)
{
    z.FindBot = BottomSearchResult(z.stats.tc.zxsttccntocc, z.stats.tc.zxsttccnttwl);
}

} // namespace kel

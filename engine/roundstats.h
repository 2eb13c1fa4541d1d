#pragma once
// Round statistics: what a round adds to the tables the accessors read, at three moments.
// `FileRoundStart` at the start of every round (played, sat out, or started again on a fresh
// shoe), `FileAfterBet` once the bet of a played round is placed, `FileRound` once the round is
// settled. Amounts: results in tenths (result per unit x bet), stakes in half units, bets in
// units. The tables by running count, depth, hand type and floating advantage, the rows 0..50 of
// the bet-size tables, streaks, hours and drawdowns are filled only with the detailed statistics.
#include <algorithm>

#include "engine/roundloop.h"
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

// The cells a settled round (at a multi-seat table, a seat's round) files into with the detailed
// statistics: the rows by running count, depth and bet size, the floating-advantage cell (when
// `floatOn`) and the first of the hand-type cells (a seat's block).
struct DetailedCells {
    size_t rc = 0, depth = 0, betRow = 0, floatCell = 0, handBase = 0;
    bool floatOn = false;
};

// A settled round's sums in the tables only the detailed statistics fill: b the bet, S the splits,
// D the doubles, W the result in tenths, V the stake in half units, c1 and c2 the first two cards
// as dealt. The standard and the multi-seat loops file through it.
[[gnu::always_inline]] inline void FileDetailedRound(StatsTables& st, const DetailedCells& at, int32_t b, int32_t S,
                                                     int32_t D, int64_t W, int64_t V, int64_t splitStake, int32_t c1,
                                                     int32_t c2, int32_t upCard)
{
    RunningCountStats& rc = st.rc;
    DepthStats& dp = st.dp;
    BetSizeStats& bs = st.bs;
    FloatStats& fl = st.fl;
    const size_t r = at.rc, d = at.depth, row = at.betRow, f = at.floatCell;
    rc.zxstrccntDD[r] += D;
    rc.zxstrccntDDub[r] += D * b;
    ++dp.zxstathndocc[d];
    rc.zxstrccnttubI[r] += b;
    rc.zxstrccnttub[r] += V;
    dp.zxstatbethnd[d] += V;
    bs.zxply1tableu5[row] += V;
    rc.zxstrccnttwl[r] += W;
    dp.zxstatuwlhnd[d] += W;
    bs.zxply1tableu6[row] += W;
    if (S > 0) {
        rc.zxstrccntSPLwl[r] += W;
        rc.zxstrccntspl[r] += S;
        rc.zxstrccntsplub[r] += static_cast<int32_t>(splitStake);
        dp.zxstatspldep[d] += S;
    }
    if (at.floatOn) {
        fl.zxsttccntsplf[f] += S;
        fl.zxsttccnttwlf[f] += W;
        fl.zxsttccnttubf[f] += V;
    }

    // By the first two cards as dealt and the up card: pairs and soft hands, and hard hands.
    HandTypeStats& ht = st.ht;
    const int32_t u = upCard - 1;
    if (c1 == c2 || c1 == 1 || c2 == 1) {
        const size_t cell = at.handBase + static_cast<size_t>(c1 == c2 ? u + 10 * (c1 + 9) : u + 10 * (c1 + c2 - 2));
        ++ht.zxspvdocctab[cell];
        if (W > 0)
            ++ht.zxwnbyhandsp[cell];
        else if (W == 0)
            ++ht.zxpsbyhandsp[cell];
        ht.zxtotunbetsp[cell] += V;
        ht.zxply1tabdpu[cell] += W;
    } else {
        const size_t cell = at.handBase + static_cast<size_t>(u + 10 * (c1 + c2 - 2));
        ++ht.zxhtvdocctab[cell];
        if (W > 0)
            ++ht.zxwnbyhandtp[cell];
        else if (W == 0)
            ++ht.zxpsbyhandtp[cell];
        ht.zxtotunbethd[cell] += V;
        ht.zxply1tablup[cell] += W;
    }
}

[[gnu::always_inline]] inline void FileRound(RoundLoop& loop)
{
    if (loop.s.inferenceData && loop.inferenceCount > 0)
        FileInference(loop, loop.sitOut ? loop.lastBetPlayed : loop.bet);
    if (loop.sitOut)
        return;

    StatsTables& st = loop.st;
    TrueCountStats& tc = st.tc;
    RunningCountStats& rc = st.rc;
    BetSizeStats& bs = st.bs;
    DepthStats& dp = st.dp;
    FloatStats& fl = st.fl;
    StreakTable& handStreaks = st.sk.zxstreakhnds;
    CallTrackers& tr = loop.trackers;
    const SettledRound& o = loop.settled;

    const bool mass = loop.s.mass;
    const bool fOn = mass && loop.rs.FloatCellValid != 0;
    const auto t = static_cast<size_t>(loop.statsIndex);
    const auto r = static_cast<size_t>(loop.rcIndex);
    const auto d = static_cast<size_t>(loop.depthIndex);
    const auto f = static_cast<size_t>(loop.floatCell);
    const int32_t b = loop.bet;
    const auto row = static_cast<size_t>(std::min(b, 51) - 1);  // 51 units and more share row 50
    const int32_t S = loop.SplitCount, D = loop.DoubleCount;
    const HandEnd end = loop.handEnd;

    // Insurance, in half units of result: the insurance stake is half the bet.
    if (loop.InsuranceBet != 0) {
        const int32_t ins = loop.InsuranceResult > 0 ? 2 * b : -b;
        ++bs.zxply1tableu1[51];
        bs.zxply1tableu5[51] += b;
        bs.zxply1tableu6[51] += ins;
        if (ins > 0)
            ++bs.zxply1tableu2[51];
        ++tc.zxsttccntINS[t];
        tc.zxsttccntINSub[t] += b;
        tc.zxsttccntINSwl[t] += ins;
        if (mass) {
            ++rc.zxstrccntINS[r];
            rc.zxstrccntINSub[r] += b;
            rc.zxstrccntINSwl[r] += ins;
        }
    }

    // The hand starts; a blackjack, whatever the dealer holds.
    ++tc.zxsttccntocc[t];
    if (mass)
        ++rc.zxstrccntocc[r];
    if (fOn)
        ++fl.zxsttccntoccf[f];
    if (end == HandEnd::Blackjack) {
        ++tc.zxsttccntpbj[t];
        tc.zxsttccntpbjub[t] += b;
        if (fOn)
            ++fl.zxsttccntpbjf[f];
        if (mass) {
            ++rc.zxstrccntpbj[r];
            rc.zxstrccntpbjub[r] += b;
        }
    }

    // Surrenders (row 52: stake in units, result in half units). A surrender after a double
    // stakes and loses both bets; its double was taken back when it surrendered.
    if (end == HandEnd::Surrendered || end == HandEnd::SurrenderedAfterDouble) {
        const int32_t stake = end == HandEnd::Surrendered ? b : 2 * b;
        ++bs.zxply1tableu1[52];
        bs.zxply1tableu5[52] += stake;
        bs.zxply1tableu6[52] -= stake;
        if (mass)
            StreakLoss(tr.HandStreak, handStreaks);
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

    // A hand's own result: won and pushed counts, streaks, and its double's result.
    auto handWon = [&] {
        ++tc.zxsttccnthdw[t];
        if (mass) {
            ++rc.zxstrccnthdw[r];
            ++dp.zxstatwindep[d];
            ++bs.zxply1tableu2[row];
            StreakWin(tr.HandStreak, handStreaks);
        }
        if (fOn)
            ++fl.zxsttccnthdwf[f];
    };
    auto handPushed = [&] {
        ++tc.zxsttccnthdt[t];
        if (mass) {
            ++rc.zxstrccnthdt[r];
            ++dp.zxstattiedep[d];
            ++bs.zxply1tableu4[row];
        }
        if (fOn)
            ++fl.zxsttccnthdtf[f];
    };
    auto doubleResult = [&](bool soft, int32_t v) {
        const size_t ddRow = soft ? 54 : 55;
        const int64_t amount = static_cast<int64_t>(v) * b;
        bs.zxply1tableu6[ddRow] += amount;
        if (v > 0)
            ++bs.zxply1tableu2[ddRow];
        else if (v == 0)
            ++bs.zxply1tableu4[ddRow];
        tc.zxsttccntDDwl[t] += amount;
        if (mass)
            rc.zxstrccntDDwl[r] += amount;
    };

    if (o.doubledSettled)
        doubleResult(loop.MainSoftDoubled, o.doubledResult);
    if (o.firstFiled) {
        if (o.firstResult > 0) {
            handWon();
            if (S > 0)
                ++bs.zxply1tableu2[53];
        } else if (o.firstResult == 0) {
            handPushed();
            if (S > 0)
                ++bs.zxply1tableu4[53];
        } else if (mass && end != HandEnd::Surrendered && end != HandEnd::SurrenderedAfterDouble) {
            StreakLoss(tr.HandStreak, handStreaks);
        }
    }
    for (int h = 2; h <= S + 1; ++h) {
        const auto hi = static_cast<size_t>(h);
        const int32_t v = loop.HandResult[hi];
        if (v > 0) {
            handWon();
            ++bs.zxply1tableu2[53];
        } else if (v == 0) {
            handPushed();
            ++bs.zxply1tableu4[53];
        } else if (mass) {
            StreakLoss(tr.HandStreak, handStreaks);
        }
        if (loop.SplitHandDoubled[hi])
            doubleResult(loop.SplitHandSoftDoubled[hi], 2 * v);
    }

    // The round's totals: T per unit of the bet, W = T x b in tenths, V the stake in half units.
    const int32_t T = loop.RoundResult;
    const int64_t W = static_cast<int64_t>(T) * b;
    const int64_t V = 2 * static_cast<int64_t>(b) * (1 + S + D) + loop.InsuranceBet;
    const int64_t splitStake = static_cast<int64_t>(1 + S + D) * b;
    if (loop.s.sdOn) {
        const int64_t T2 = static_cast<int64_t>(T) * T;
        tc.zxsttccntsqn[t] += static_cast<double>(T2);
        tc.zxsttccntsqr[t] += static_cast<double>(T2) * b * b;
        ++tc.zxsttccntsqh[t];
    }
    tc.zxsttccnttwl[t] += W;
    tc.zxsttccnttub[t] += V;
    tc.zxsttccnttubI[t] += b;
    tc.zxsttccntDD[t] += D;
    tc.zxsttccntDDub[t] += D * b;
    if (S > 0) {
        tc.zxsttccntSPLwl[t] += W;
        bs.zxply1tableu6[53] += W;
        bs.zxply1tableu5[53] += splitStake;
        tc.zxsttccntspl[t] += S;
        tc.zxsttccntsplub[t] += static_cast<int32_t>(splitStake);
        bs.zxply1tableu1[53] += S + 1;
    }
    bs.zxply1tableu1[row] += S + 1;

    if (mass) {
        FileDetailedRound(st, DetailedCells{r, d, row, f, 0, fOn}, b, S, D, W, V, splitStake, loop.FirstCard,
                          loop.PlayerSecond, loop.UpCard);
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

#pragma once
// The filing both round loops share: what one settled seat's round adds to the tables, given the
// cells it files at. The single-table loop files at the tables' own rows; a multi-seat seat at its
// block of each table (bet size seat x 56, hand type seat x 200, streaks player x 42), so the
// offsets are part of the cells. Everything here is force-inlined into the loops' filing, where
// the single-table loop's zero offsets fold away.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "engine/roundstats_track.h"
#include "engine/stats_tables.h"

namespace kel {

struct RoundCells {
    StatsTables& st;
    int32_t& handStreak;  // the player's hand streak
    size_t streakBase;    // his block of the hand-streak table
    size_t t, r, d, f;    // true count, running count, depth and floating-advantage cells
    size_t bsBase;        // the seat's block of the bet-size tables: rows 0..55 from here
    size_t htBase;        // the seat's block of the hand-type tables
    size_t row;           // the bet-size row of the bet: 51 units and more share row 50
    int32_t b;            // the bet, in units
    bool mass;            // the detailed statistics
    bool fOn;             // the floating-advantage cell is valid

    RoundCells(StatsTables& tables, int32_t& streak, size_t streakAt, size_t tc, size_t rc, size_t depth,
               size_t fCell, size_t betAt, size_t handTypeAt, int32_t bet, bool detailed, bool floatOn)
        : st(tables), handStreak(streak), streakBase(streakAt), t(tc), r(rc), d(depth), f(fCell), bsBase(betAt),
          htBase(handTypeAt), row(betAt + static_cast<size_t>(std::min(bet, 51) - 1)), b(bet), mass(detailed),
          fOn(detailed && floatOn)
    {
    }

    // Insurance (row 51), in half units of result: the insurance stake is half the bet.
    [[gnu::always_inline]] void Insurance(int32_t insuranceResult)
    {
        TrueCountStats& tc = st.tc;
        BetSizeStats& bs = st.bs;
        const int32_t ins = insuranceResult > 0 ? 2 * b : -b;
        ++bs.zxply1tableu1[bsBase + 51];
        bs.zxply1tableu5[bsBase + 51] += b;
        bs.zxply1tableu6[bsBase + 51] += ins;
        if (ins > 0)
            ++bs.zxply1tableu2[bsBase + 51];
        ++tc.zxsttccntINS[t];
        tc.zxsttccntINSub[t] += b;
        tc.zxsttccntINSwl[t] += ins;
        if (mass) {
            RunningCountStats& rc = st.rc;
            ++rc.zxstrccntINS[r];
            rc.zxstrccntINSub[r] += b;
            rc.zxstrccntINSwl[r] += ins;
        }
    }

    // The hand starts; a blackjack, whatever the dealer holds.
    [[gnu::always_inline]] void HandStarts(bool blackjack)
    {
        TrueCountStats& tc = st.tc;
        RunningCountStats& rc = st.rc;
        FloatStats& fl = st.fl;
        ++tc.zxsttccntocc[t];
        if (mass)
            ++rc.zxstrccntocc[r];
        if (fOn)
            ++fl.zxsttccntoccf[f];
        if (blackjack) {
            ++tc.zxsttccntpbj[t];
            tc.zxsttccntpbjub[t] += b;
            if (fOn)
                ++fl.zxsttccntpbjf[f];
            if (mass) {
                ++rc.zxstrccntpbj[r];
                rc.zxstrccntpbjub[r] += b;
            }
        }
    }

    // A hand's own result: won, pushed or lost counts and streaks.
    [[gnu::always_inline]] void HandWon()
    {
        ++st.tc.zxsttccnthdw[t];
        if (mass) {
            ++st.rc.zxstrccnthdw[r];
            ++st.dp.zxstatwindep[d];
            ++st.bs.zxply1tableu2[row];
            StreakWin(handStreak, st.sk.zxstreakhnds, streakBase);
        }
        if (fOn)
            ++st.fl.zxsttccnthdwf[f];
    }
    [[gnu::always_inline]] void HandPushed()
    {
        ++st.tc.zxsttccnthdt[t];
        if (mass) {
            ++st.rc.zxstrccnthdt[r];
            ++st.dp.zxstattiedep[d];
            ++st.bs.zxply1tableu4[row];
        }
        if (fOn)
            ++st.fl.zxsttccnthdtf[f];
    }
    [[gnu::always_inline]] void HandLost()
    {
        if (mass)
            StreakLoss(handStreak, st.sk.zxstreakhnds, streakBase);
    }

    // A doubled hand's result `v` (tenths per unit, doubled), soft or hard (rows 54, 55).
    [[gnu::always_inline]] void DoubleResult(bool soft, int32_t v)
    {
        BetSizeStats& bs = st.bs;
        const size_t ddRow = bsBase + (soft ? 54 : 55);
        const int64_t amount = static_cast<int64_t>(v) * b;
        bs.zxply1tableu6[ddRow] += amount;
        if (v > 0)
            ++bs.zxply1tableu2[ddRow];
        else if (v == 0)
            ++bs.zxply1tableu4[ddRow];
        st.tc.zxsttccntDDwl[t] += amount;
        if (mass)
            st.rc.zxstrccntDDwl[r] += amount;
    }

    // The first hand's result as judged (row 53 counts it when the seat split); a loss counts in
    // the streak when `lossCounts`.
    [[gnu::always_inline]] void FirstHand(int32_t result, bool split, bool lossCounts)
    {
        if (result > 0) {
            HandWon();
            if (split)
                ++st.bs.zxply1tableu2[bsBase + 53];
        } else if (result == 0) {
            HandPushed();
            if (split)
                ++st.bs.zxply1tableu4[bsBase + 53];
        } else if (lossCounts) {
            HandLost();
        }
    }

    // The hands split off, 2..S + 1: results undoubled, and the doubles among them.
    template <typename Results, typename Flags>
    [[gnu::always_inline]] void SplitHands(int32_t S, const Results& result, const Flags& doubled,
                                           const Flags& softDoubled)
    {
        for (int h = 2; h <= S + 1; ++h) {
            const auto hi = static_cast<size_t>(h);
            const int32_t v = result[hi];
            if (v > 0) {
                HandWon();
                ++st.bs.zxply1tableu2[bsBase + 53];
            } else if (v == 0) {
                HandPushed();
                ++st.bs.zxply1tableu4[bsBase + 53];
            } else {
                HandLost();
            }
            if (doubled[hi])
                DoubleResult(softDoubled[hi], 2 * v);
        }
    }

    // The round's totals: W the result in tenths, V the stake in half units, S splits, D doubles.
    [[gnu::always_inline]] void Totals(int64_t W, int64_t V, int32_t S, int32_t D)
    {
        TrueCountStats& tc = st.tc;
        BetSizeStats& bs = st.bs;
        const int64_t splitStake = static_cast<int64_t>(1 + S + D) * b;
        tc.zxsttccnttwl[t] += W;
        tc.zxsttccnttub[t] += V;
        tc.zxsttccnttubI[t] += b;
        tc.zxsttccntDD[t] += D;
        tc.zxsttccntDDub[t] += D * b;
        if (S > 0) {
            tc.zxsttccntSPLwl[t] += W;
            bs.zxply1tableu6[bsBase + 53] += W;
            bs.zxply1tableu5[bsBase + 53] += splitStake;
            tc.zxsttccntspl[t] += S;
            tc.zxsttccntsplub[t] += static_cast<int32_t>(splitStake);
            bs.zxply1tableu1[bsBase + 53] += S + 1;
        }
        bs.zxply1tableu1[row] += S + 1;
        if (!mass)
            return;

        RunningCountStats& rc = st.rc;
        DepthStats& dp = st.dp;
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
        if (fOn) {
            FloatStats& fl = st.fl;
            fl.zxsttccntsplf[f] += S;
            fl.zxsttccnttwlf[f] += W;
            fl.zxsttccnttubf[f] += V;
        }
    }

    // By the first two cards as dealt (c1, c2) and the up card u (0 the ace): pairs and soft
    // hands, and hard hands; detailed statistics only.
    [[gnu::always_inline]] void HandType(int32_t c1, int32_t c2, int32_t u, int64_t W, int64_t V)
    {
        HandTypeStats& ht = st.ht;
        if (c1 == c2 || c1 == 1 || c2 == 1) {
            const size_t cell = htBase + static_cast<size_t>(c1 == c2 ? u + 10 * (c1 + 9) : u + 10 * (c1 + c2 - 2));
            ++ht.zxspvdocctab[cell];
            if (W > 0)
                ++ht.zxwnbyhandsp[cell];
            else if (W == 0)
                ++ht.zxpsbyhandsp[cell];
            ht.zxtotunbetsp[cell] += V;
            ht.zxply1tabdpu[cell] += W;
        } else {
            const size_t cell = htBase + static_cast<size_t>(u + 10 * (c1 + c2 - 2));
            ++ht.zxhtvdocctab[cell];
            if (W > 0)
                ++ht.zxwnbyhandtp[cell];
            else if (W == 0)
                ++ht.zxpsbyhandtp[cell];
            ht.zxtotunbethd[cell] += V;
            ht.zxply1tablup[cell] += W;
        }
    }
};

} // namespace kel

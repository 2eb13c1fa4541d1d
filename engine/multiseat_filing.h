#pragma once
// Statistics of a multi-seat round: each settled seat files into its own block of every table
// (true count seat x 81, running count seat x 141, depth seat x 80, bet size seat x 56, hand type
// seat x 200, floating advantage seat x 88), with the same amounts the single-table loop files:
// results in tenths (result per unit x bet), stakes in half units, bets in units. Streaks and
// hours are kept per player, drawdowns per seat; the squared results per player.
// Inline: `FileSeats` files every settled seat in the round loop, once a round.
#include <algorithm>

#include "engine/multiseat_loop.h"
#include "engine/roundstats.h"

namespace kel {

// The squared result of a player of one seat, filed with his seat's round.
[[gnu::always_inline]] inline void MultiSeatLoop::FileSquare(int s)
{
    // A push adds +0.0, which leaves the sums as they are: no branch on the result.
    const SeatRound& sr = r[s];
    const int64_t R = sr.roundResult;
    const double R2 = static_cast<double>(R * R);
    const double B = sr.bet;
    TrueCountStats& tc = st.tc;
    const auto t = static_cast<size_t>(sr.tcRow);
    tc.zxsttccntsqn[t] += R2;
    tc.zxsttccntsqr[t] += R2 * B * B;
}

// The filing of one seat, inlined into FileSeats; FileSeat is its out-of-line form.
[[gnu::always_inline]] inline void MultiSeatLoop::FileSeatInline(int s)
{
    const SeatRound& sr = r[s];
    const SeatPlay& p = seat[s];
    TrueCountStats& tc = st.tc;
    RunningCountStats& rc = st.rc;
    BetSizeStats& bs = st.bs;
    DepthStats& dp = st.dp;
    FloatStats& fl = st.fl;
    StreakTable& handStreaks = st.sk.zxstreakhnds;
    CallTrackers& player = playerTrack[static_cast<size_t>(p.player)];
    const size_t streakBase = 42 * static_cast<size_t>(p.player);

    const bool fOn = mass && sr.fOn;
    const auto t = static_cast<size_t>(sr.tcRow);
    const auto rr = static_cast<size_t>(sr.rcRow);
    const auto d = static_cast<size_t>(sr.depth);
    const auto f = static_cast<size_t>(sr.fCell);
    const int32_t b = sr.bet;
    const size_t base = 56 * static_cast<size_t>(s);
    const size_t row = base + static_cast<size_t>(std::min(b, 51) - 1);  // 51 units and more share row 50
    const int32_t S = sr.splits, D = sr.doubles;

    // Insurance (row 51), in half units of result: the insurance stake is half the bet.
    if (sr.insuranceBet != 0) {
        const int32_t ins = sr.insuranceResult > 0 ? 2 * b : -b;
        ++bs.zxply1tableu1[base + 51];
        bs.zxply1tableu5[base + 51] += b;
        bs.zxply1tableu6[base + 51] += ins;
        if (ins > 0)
            ++bs.zxply1tableu2[base + 51];
        ++tc.zxsttccntINS[t];
        tc.zxsttccntINSub[t] += b;
        tc.zxsttccntINSwl[t] += ins;
        if (mass) {
            ++rc.zxstrccntINS[rr];
            rc.zxstrccntINSub[rr] += b;
            rc.zxstrccntINSwl[rr] += ins;
        }
    }

    ++tc.zxsttccntocc[t];
    if (mass)
        ++rc.zxstrccntocc[rr];
    if (fOn)
        ++fl.zxsttccntoccf[f];
    if (sr.blackjack != 0) {
        ++tc.zxsttccntpbj[t];
        tc.zxsttccntpbjub[t] += b;
        if (fOn)
            ++fl.zxsttccntpbjf[f];
        if (mass) {
            ++rc.zxstrccntpbj[rr];
            rc.zxstrccntpbjub[rr] += b;
        }
    }

    // Surrender (row 52: stake in units, result in half units).
    if (sr.surrendered) {
        ++bs.zxply1tableu1[base + 52];
        bs.zxply1tableu5[base + 52] += b;
        bs.zxply1tableu6[base + 52] -= b;
        if (mass)
            StreakLoss(player.HandStreak, handStreaks, streakBase);
    }

    // Doubles (rows 54 soft, 55 hard); a dealer blackjack that returns the doubles leaves none.
    bs.zxply1tableu1[base + 54] += sr.softDoubles;
    bs.zxply1tableu5[base + 54] += static_cast<int64_t>(sr.softDoubles) * b;
    bs.zxply1tableu1[base + 55] += sr.hardDoubles;
    bs.zxply1tableu5[base + 55] += static_cast<int64_t>(sr.hardDoubles) * b;

    auto handWon = [&]() __attribute__((always_inline)) {
        ++tc.zxsttccnthdw[t];
        if (mass) {
            ++rc.zxstrccnthdw[rr];
            ++dp.zxstatwindep[d];
            ++bs.zxply1tableu2[row];
            StreakWin(player.HandStreak, handStreaks, streakBase);
        }
        if (fOn)
            ++fl.zxsttccnthdwf[f];
    };
    auto handPushed = [&]() __attribute__((always_inline)) {
        ++tc.zxsttccnthdt[t];
        if (mass) {
            ++rc.zxstrccnthdt[rr];
            ++dp.zxstattiedep[d];
            ++bs.zxply1tableu4[row];
        }
        if (fOn)
            ++fl.zxsttccnthdtf[f];
    };
    auto doubleResult = [&](bool soft, int32_t v) __attribute__((always_inline)) {
        const size_t ddRow = base + (soft ? 54 : 55);
        const int64_t amount = static_cast<int64_t>(v) * b;
        bs.zxply1tableu6[ddRow] += amount;
        if (v > 0)
            ++bs.zxply1tableu2[ddRow];
        else if (v == 0)
            ++bs.zxply1tableu4[ddRow];
        tc.zxsttccntDDwl[t] += amount;
        if (mass)
            rc.zxstrccntDDwl[rr] += amount;
    };

    if (sr.doubledSettled)
        doubleResult(sr.softDoubled[1], sr.doubledResult);
    // The first hand, judged with its insurance.
    const int32_t first = sr.firstResult + sr.insuranceResult;
    if (!sr.surrendered) {
        if (first > 0) {
            handWon();
            if (S > 0)
                ++bs.zxply1tableu2[base + 53];
        } else if (first == 0) {
            handPushed();
            if (S > 0)
                ++bs.zxply1tableu4[base + 53];
        } else if (mass) {
            StreakLoss(player.HandStreak, handStreaks, streakBase);
        }
    }
    for (int h = 2; h <= S + 1; ++h) {
        const auto hi = static_cast<size_t>(h);
        const int32_t v = sr.result[hi];
        if (v > 0) {
            handWon();
            ++bs.zxply1tableu2[base + 53];
        } else if (v == 0) {
            handPushed();
            ++bs.zxply1tableu4[base + 53];
        } else if (mass) {
            StreakLoss(player.HandStreak, handStreaks, streakBase);
        }
        if (sr.doubled[hi])
            doubleResult(sr.softDoubled[hi], 2 * v);
    }

    // The round's totals: T per unit of the bet, W = T x b in tenths (with a custom rule's fixed
    // payout), V the stake in half units.
    const int32_t T = sr.roundResult;
    const int64_t W = static_cast<int64_t>(T) * b + sr.fixedPayout;
    const int64_t V = 2 * static_cast<int64_t>(b) * (1 + S + D) + sr.insuranceBet;
    const int64_t splitStake = static_cast<int64_t>(1 + S + D) * b;
    tc.zxsttccnttwl[t] += W;
    tc.zxsttccnttub[t] += V;
    tc.zxsttccnttubI[t] += b;
    tc.zxsttccntDD[t] += D;
    tc.zxsttccntDDub[t] += D * b;
    if (sdOn) {
        ++tc.zxsttccntsqh[t];
        if (oneHandEach)
            FileSquare(s);
    }
    if (S > 0) {
        tc.zxsttccntSPLwl[t] += W;
        bs.zxply1tableu6[base + 53] += W;
        bs.zxply1tableu5[base + 53] += splitStake;
        tc.zxsttccntspl[t] += S;
        tc.zxsttccntsplub[t] += static_cast<int32_t>(splitStake);
        bs.zxply1tableu1[base + 53] += S + 1;
    }
    bs.zxply1tableu1[row] += S + 1;

    if (!mass)
        return;
    FileDetailedRound(st, DetailedCells{rr, d, row, f, 200 * static_cast<size_t>(s), fOn}, b, S, D, W, V, splitStake,
                      sr.first, sr.second, up);

    seatTrack[static_cast<size_t>(s)].Drawdown(W, st.sk.zxplymdeutab, 10 * static_cast<size_t>(s));
    // Hours: the player's hands add up into his hour; his last hand closes his round of it.
    player.HourResult += W;
    if (s + 1 >= n || !seat[s + 1].multiHand || r[s + 1].bet <= 0)
        player.Hour(0, z.tables.RoundsPerHour, st.sk.zxstreakunhr, st.sk.zxstreakhurs, 420 * static_cast<size_t>(p.player),
                    streakBase);
}

// Every settled seat's round, one call a round.
[[gnu::always_inline]] inline void MultiSeatLoop::FileSeats()
{
    ForEachSeat([this](int s) __attribute__((always_inline)) {
        if (r[s].bet > 0)
            FileSeatInline(s);
    });
}

} // namespace kel

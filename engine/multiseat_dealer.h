#pragma once
// The dealer's hand and the settlement of every seat at a multi-seat table, with the single-table
// settlement rules (settle_rules.h). Inline: `SettleSeats` runs them in the round loop once a
// round, without a call per step.
#include <algorithm>

#include "engine/multiseat_loop.h"

namespace kel {

[[gnu::always_inline]] inline void MultiSeatLoop::DealerTurn()
{
    // The dealer plays while a hand at the table is still in play, and in a game without hole
    // card with an ace or a ten up when the rules make him complete his hand.
    const bool plays = (m.DealerCompletes != 0 && (up == 1 || up == 10)) || bustedHands < playingHands;
    if (!plays)
        return;
    EnsureHole();
    if (DealerBlackjack()) {
        dealerTotal = 21;
        if (dealerBJKnown)
            return;  // found by the peek: nobody played on
        dealerBJKnown = true;
        const bool noHoleRule = noHole && m.NoHoleRule != 2;
        for (int s = 0; s < n; ++s) {
            SeatRound& sr = r[s];
            if (sr.bet <= 0)
                continue;
            if (noHoleRule && m.NoHoleRule == 0) {
                // Every bet of the seat is lost, doubles and split hands included.
                sr.presetResult = -10 * (1 + sr.doubles + sr.splits);
                continue;
            }
            if (noHoleRule && m.NoHoleRule == 1)
                sr.presetResult = sr.total[1] > 21 ? -10 * sr.busts : -10 * (1 + sr.busts);
            else if (noHoleRule)
                sr.presetResult = sr.busts == sr.doubles + sr.splits + 1 ? -10 * sr.busts : -10 * (1 + sr.busts);
            else
                sr.presetResult = -10;
            // Only the first bet (and the busted hands) are taken: the doubles and splits go back.
            sr.doubles = sr.splits = sr.hardDoubles = sr.softDoubles = 0;
            sr.doubled.fill(false);
            sr.softDoubled.fill(false);
        }
        return;
    }
    int32_t total = up + hole;
    bool soft = up == 1 || hole == 1;
    int32_t draws = 0;
    total = DealerDrawsToStop(total, soft, dealerSoftStop, draws, [this] { return Draw(); });
    dealerTotal = LongHandErrors(total, draws, err3, thr3, err6, thr6, z.aux, st.seat.zMiscPots);
}

[[gnu::always_inline]] inline void MultiSeatLoop::Settle(int s)
{
    SeatRound& sr = r[s];
    auto& pots = st.seat.zMiscPots;
    int32_t res;
    if (sr.surrendered) {
        res = -5;
    } else if (sr.blackjack != 0) {
        res = bjPayoff;
        if (dealerBJKnown)
            res = tiedBJLoses ? -10 : tiedBJWins ? bjPayoff : 0;
    } else if (dealerBJKnown) {
        res = sr.presetResult;
    } else {
        res = SettleFirstHand(sr.total[1], dealerTotal, sr.doubled[1], settle, z.aux, pots);
        sr.doubledSettled = sr.doubled[1];
        sr.doubledResult = res;
        sr.result[1] = sr.doubled[1] ? res / 2 : res;
    }
    if (settle.firstHandErrors)
        res = FirstHandErrors(res, settle, z.aux, pots);
    sr.firstResult = res;

    // Split hands 2 and on; no dealer error touches them. A dealer blackjack found after play
    // already took what it takes.
    for (int h = 2; h <= sr.splits + 1; ++h) {
        const auto hi = static_cast<size_t>(h);
        if (dealerBJKnown) {
            sr.result[hi] = -10;
            continue;
        }
        const int32_t v = HandVersusDealer(sr.total[hi], dealerTotal, settle);
        sr.result[hi] = v;
        res += sr.doubled[hi] ? 2 * v : v;
    }

    sr.preBonus = res;
    if (settle.bonusesOn && sr.splits == 0) {
        const BonusHand hand{sr.total[1], sr.handCards, sr.first, sr.second, sr.nextCard};
        const BonusPaid paid = CardBonuses(hand, res, settle, z.aux);
        if (paid.count[0] + paid.count[1] + paid.count[2] != 0) {
            SeatStats& seatStats = st.seat;
            const auto i = static_cast<size_t>(s);
            seatStats.zxBonusN1[i] += paid.count[0];
            seatStats.zxBonusN3[i] += paid.count[1];
            seatStats.zxBonusN2[i] += paid.count[2];
            seatStats.zxBonusU1[i] += static_cast<int64_t>(paid.amount[0]) * sr.bet;
            seatStats.zxBonusU3[i] += static_cast<int64_t>(paid.amount[1]) * sr.bet;
            seatStats.zxBonusU2[i] += static_cast<int64_t>(paid.amount[2]) * sr.bet;
            res += paid.total();
        }
    }
    sr.roundResult = res + sr.insuranceResult;
    lastResult[s] = sr.roundResult;
    lastSplits[s] = sr.splits;
    lastDoubles[s] = sr.doubles;
}

[[gnu::always_inline]] inline void MultiSeatLoop::SettleSeats()
{
    dealerFrom = cp_;
    DealerTurn();
    dealerTo = cp_;
    ForEachSeat([this](int s) __attribute__((always_inline)) {
        if (r[s].bet > 0) {
            Settle(s);
            if constexpr (kTrackingBuild)
                if (custOn)
                    CustomRules(s);
        }
    });
}

} // namespace kel

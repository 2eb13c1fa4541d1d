#pragma once
// Settlement of the player's hands, in tenths of a unit per unit of the bet: the first hand
// against the dealer with the dealer's mistakes, the split hands, the card bonuses and the
// insurance. A blackjack, a surrender and a dealer blackjack were fixed while the hand was played.
// Leaves the round's total in `RoundResult` (the next bet and the bankroll read it) and what the
// statistics need in `settled`.
#include "engine/roundloop.h"
#include "engine/settle_rules.h"

namespace kel {

[[gnu::always_inline]] inline void Settle(RoundLoop& loop)
{
    const SettleRules& r = loop.settle;
    AuxRandom& aux = loop.z.aux;
    auto& pots = loop.st.seat.zMiscPots;
    SettledRound& o = loop.settled;
    o = SettledRound{};

    const bool surrendered =
        loop.handEnd == HandEnd::Surrendered || loop.handEnd == HandEnd::SurrenderedAfterDouble;
    if (loop.handEnd == HandEnd::Played) {
        const int32_t v = SettleFirstHand(loop.FinalTotal, loop.DealerTotal, loop.MainDoubled, r, aux, pots);
        loop.HandResult[1] = loop.MainDoubled ? v / 2 : v;
        loop.RoundResult = v;
        o.doubledSettled = loop.MainDoubled;
        o.doubledResult = v;
    }
    // The dealer's mistakes: on every first hand but a surrender at a table of one, which goes
    // straight to the bonuses.
    const bool lonelySurrender = surrendered && loop.s.alone;
    if (r.firstHandErrors && !lonelySurrender)
        loop.RoundResult = FirstHandErrors(loop.RoundResult, r, aux, pots);
    loop.FirstHandResult = loop.RoundResult;
    o.firstFiled = !lonelySurrender;
    o.firstResult = loop.RoundResult + loop.InsuranceResult;

    // Split hands 2 and on; no dealer error touches them. After a dealer blackjack that takes
    // every bet, the round's result already holds them all.
    const bool allTaken = loop.handEnd == HandEnd::DealerBlackjack;
    for (int h = 2; h <= loop.SplitCount + 1; ++h) {
        const auto hi = static_cast<size_t>(h);
        const int32_t v = HandVersusDealer(loop.SplitHandTotals[hi], loop.DealerTotal, r);
        loop.HandResult[hi] = v;
        if (!allTaken)
            loop.RoundResult += loop.SplitHandDoubled[hi] ? 2 * v : v;
    }

    if (r.bonusesOn && loop.SplitCount == 0) {
        const BonusHand hand{loop.FinalTotal, loop.HandCards, loop.FirstCard, loop.PlayerSecond, loop.NextCard};
        const BonusPaid paid = CardBonuses(hand, loop.RoundResult, r, aux);
        if (paid.total() != 0 || paid.count[0] + paid.count[1] + paid.count[2] != 0) {
            SeatStats& seat = loop.st.seat;
            const int32_t b = loop.bet;
            seat.zxBonusN1[0] += paid.count[0];
            seat.zxBonusN3[0] += paid.count[1];
            seat.zxBonusN2[0] += paid.count[2];
            seat.zxBonusU1[0] += static_cast<int64_t>(paid.amount[0]) * b;
            seat.zxBonusU3[0] += static_cast<int64_t>(paid.amount[1]) * b;
            seat.zxBonusU2[0] += static_cast<int64_t>(paid.amount[2]) * b;
            loop.RoundResult += paid.total();
        }
    }
    loop.RoundResult += loop.InsuranceResult;
}

} // namespace kel

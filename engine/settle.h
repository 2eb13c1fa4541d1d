#pragma once
// Settlement of the player's hands against the dealer, in tenths of a unit per unit of the bet:
// a win +10, a loss -10, a push 0, doubled hands twice that; a blackjack, a surrender and a dealer
// blackjack were fixed while the hand was played. Leaves the round's total (with insurance) in
// `RoundResult`, which the next bet and the bankroll read.
//
// Dealer errors and card bonuses act on the first hand here as well; they are not built yet.
#include "engine/roundloop.h"

namespace kel {

// One hand of total `hand` against the dealer: +10, -10 or 0.
inline int32_t SettleHand(const RoundLoop& loop, int32_t hand)
{
    int32_t dealer = loop.DealerTotal;
    if (loop.t.DealerPush22 != 0 && dealer == 22 && hand < 22)
        dealer = hand;
    if (hand > 21)
        return -10;
    if (hand > dealer || dealer > 21)
        return 10;
    if (hand < dealer)
        return -10;
    const SimConfig& c = loop.c;
    if (c.DealerWinsAnyTie != 0) {
        const int32_t rule = hand == 17 ? c.DealerWinsTie17 : hand == 18 ? c.DealerWinsTie18 : hand == 19 ? c.DealerWinsTie19
                           : hand == 20 ? c.DealerWinsTie20 : hand == 21 ? c.DealerWinsTie21 : 0;
        if (rule != 0)
            return -10;
    }
    return 0;
}

inline void Settle(RoundLoop& loop)
{
    if (loop.handEnd == HandEnd::Played) {
        const int32_t first = SettleHand(loop, loop.FinalTotal);
        loop.HandResult[1] = first;
        loop.RoundResult = loop.FirstHandResult = loop.MainDoubled ? 2 * first : first;
        for (int h = 2; h <= loop.SplitCount + 1; ++h) {
            const auto hi = static_cast<size_t>(h);
            const int32_t v = SettleHand(loop, loop.SplitHandTotals[hi]);
            loop.HandResult[hi] = v;
            loop.RoundResult += loop.SplitHandDoubled[hi] ? 2 * v : v;
        }
    } else {
        loop.FirstHandResult = loop.RoundResult;
    }
    loop.RoundResult += loop.InsuranceResult;
}

} // namespace kel

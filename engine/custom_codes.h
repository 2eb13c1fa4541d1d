#pragma once
// The codes of the custom bonuses and side bets, as the set-up window stores them: how many cards,
// which total and which cards a hand must have. The index generator prices the bonuses with them,
// the shuffle-tracking loop pays bonuses and side bets by them.
#include <cstdint>

namespace kel {

// Card-count codes: 0 any, 1..6 exactly code + 1 cards, 7 and above more than code - 5.
inline bool CardCountFits(int32_t code, int32_t cards)
{
    if (code == 0)
        return true;
    if (code <= 6)
        return cards == code + 1;
    return cards > code - 5;
}

// Total codes: 0 any, 1..24 exactly code + 1, 25..48 above code - 23, 49 and above below code - 46.
inline bool TotalFits(int32_t code, int32_t total)
{
    if (code == 0)
        return true;
    if (code <= 24)
        return total == code + 1;
    if (code <= 48)
        return total > code - 23;
    return total < code - 46;
}

// The rank 1..13 of a card identity (rank + 13 x (suit - 1), any number of decks' worth).
inline int32_t IdRank(int32_t card)
{
    while (card > 13)
        card -= 13;
    return card;
}

// Required-card codes: 1..13 a card of that rank, 14 any ten-valued card.
inline bool CardFits(int32_t code, int32_t card)
{
    const int32_t rank = IdRank(card);
    return code == 14 ? rank >= 10 : rank == code;
}

} // namespace kel

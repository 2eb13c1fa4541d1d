#pragma once
// The plays whose index runs the other way: the play is made while the count is below the index
// ("Split < Value", "Surrender < Value"), stored as index - 31500. One table for the index
// generator's searches and the windows that show and store their results. Cards by value, the
// ace 1; the dealer by his up card.
#include <algorithm>
#include <array>

namespace kel::play {

struct HandAgainstUp {
    int hand;  // the pair's card value, or the hard total of a surrender
    int up;
};

// Pairs split only below the index: 8,8 against a ten, 3,3 and 6,6 against a seven.
inline constexpr std::array<HandAgainstUp, 3> kReversedSplits{{{8, 10}, {3, 7}, {6, 7}}};
// Hands surrendered only below the index: 17 against an ace.
inline constexpr std::array<HandAgainstUp, 1> kReversedSurrenders{{{17, 1}}};

inline bool IsReversedSplit(int pair, int up)
{
    return std::any_of(kReversedSplits.begin(), kReversedSplits.end(),
                       [&](const HandAgainstUp& h) { return h.hand == pair && h.up == up; });
}

inline bool IsReversedSurrender(int total, int up)
{
    return std::any_of(kReversedSurrenders.begin(), kReversedSurrenders.end(),
                       [&](const HandAgainstUp& h) { return h.hand == total && h.up == up; });
}

} // namespace kel::play

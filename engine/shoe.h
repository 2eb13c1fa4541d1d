#pragma once
// The shoe: position p holds the value of the card there (1 = ace, 2..9, 10 = any ten-valued
// card). Positions above the shoe size hold the wrap-around copy the round loop writes after
// every shuffle. Nothing is ever removed: dealing only moves the card pointer.
#include <array>
#include <cstdint>

namespace kel {

inline constexpr int kShoeSlots = 470;
inline constexpr int kShufflePositions = 16000;

struct Shoe {
    std::array<int16_t, kShoeSlots + 1> ShoeCards{};  // elements 1..470
    // Random shoe positions 1..N, drawn in bulk, for the index generator's searches.
    std::array<int16_t, kShufflePositions + 1> ShufflePositions{};  // elements 1..16,000
    int32_t WrapLength = 0;
    // The last shuffle left the shoe in a uniformly random order: the cards past the card pointer
    // lie as it left them, unseen. False after the set-up lays the shoe out and for a stacked shoe.
    bool Mixed = false;
};

} // namespace kel

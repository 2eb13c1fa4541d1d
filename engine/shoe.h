#pragma once
// The shoe: position p holds the value of the card there (1 = ace, 2..9, 10 = any ten-valued
// card). Positions above the shoe size hold the wrap-around copy the round loop writes after
// every shuffle. Nothing is ever removed: dealing only moves the card pointer.
#include <array>
#include <cstdint>

namespace kel {

inline constexpr int kShoeSlots = 470;
inline constexpr int kShufflePositions = 16000;
inline constexpr int kShuffleOffsetSpan = 15420;  // start offsets lie in 1..15421

struct Shoe {
    std::array<int16_t, kShoeSlots + 1> ShoeCards{};  // elements 1..470
    // Random shoe positions 1..N, drawn in bulk; a shuffle reads a window of them from a random
    // start. Reusing one table for many shuffles is what keeps the shuffle cheap.
    std::array<int16_t, kShufflePositions + 1> ShufflePositions{};  // elements 1..16,000
    int32_t WrapLength = 0;
};

} // namespace kel

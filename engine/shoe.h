#pragma once
// The shoe: position p holds the value of the card there (1 = ace, 2..9, 10 = any ten-valued
// card). Positions above the shoe size hold the wrap-around copy the round loop writes after
// every shuffle. Nothing is ever removed: dealing only moves the card pointer.
#include <array>
#include <cstdint>

namespace kel {

inline constexpr int kShoeSlots = 470;

struct Shoe {
    std::array<int16_t, kShoeSlots + 1> ShoeCards{};  // elements 1..470
    int32_t WrapLength = 0;
};

} // namespace kel

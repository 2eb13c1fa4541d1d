#pragma once
// The Fisher-Yates pass of the round loops' shuffles: from the top of a shoe of n cards, each of
// positions 1..count takes the card of a uniform position from itself to n. The random numbers
// come from the RANMAR stream, one value serving two positions.
#include <algorithm>
#include <cstdint>

#include "engine/ranmar.h"

namespace kel {

namespace fisher_yates {

// Values taken beyond one a step, for the steps whose value is drawn again (about one in a
// hundred).
inline constexpr int32_t kSpareValues = 8;

struct Redrawn {
    const int32_t* v;    // the values still taken and unread: v .. end - 1
    const int32_t* end;
    uint32_t a, b;       // the pair
};

// The values v .. end - 1 are taken from the generator; `later` more steps will read one each.
// Draws the pair of a step (a below n, b below n - 1) again until a value serves, taking more
// values when the spare ones run out. Out of line, so the pass that seldom needs it keeps its
// values in registers.
Redrawn DrawPairAgain(Ranmar& r, const int32_t* v, const int32_t* end, int32_t later, uint32_t n);

} // namespace fisher_yates

// Positions 1..count of a shoe of n cards (at most 416), top down: `swap(i, j)` exchanges
// positions i and j, j uniform in i..n. With count n - 1 or more the whole shoe comes out in a
// uniformly random order. With fewer, the order is uniformly random as well when the cards below
// `count` lie in an order that is itself uniformly random and that nothing has seen; each step
// draws the card of its position from all that are left, so what was dealt and what was not are
// mixed alike.
template <typename Swap>
inline void FisherYatesTop(Ranmar& r, int32_t n, int32_t count, Swap&& swap)
{
    const int32_t steps = (std::min(count, n - 1) + 1) / 2;  // two positions a step
    if (steps <= 0)
        return;
    const int32_t* v = r.Take(steps + fisher_yates::kSpareValues);
    const int32_t* end = v + steps + fisher_yates::kSpareValues;
    auto range = static_cast<uint32_t>(n);
    for (int32_t i = 1, k = steps - 1; k >= 0; --k, i += 2, range -= 2) {
        uint32_t a, b;
        if (!Ranmar::TwoBelow(*v++, range, range - 1, a, b)) [[unlikely]] {
            const fisher_yates::Redrawn d = fisher_yates::DrawPairAgain(r, v, end, k, range);
            v = d.v;
            end = d.end;
            a = d.a;
            b = d.b;
        }
        swap(i, i + static_cast<int32_t>(a));
        swap(i + 1, i + 1 + static_cast<int32_t>(b));
    }
}

} // namespace kel

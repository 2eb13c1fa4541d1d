#pragma once
// The shuffle-tracking engine (build 5) on the shipped sample configuration: the multi-seat
// fixture, plus hand-shuffle procedures written into the test's data folder and a round loop
// driven round by round.
#include <gtest/gtest.h>

#include <vector>

#include "../multiseat/multiseat_fixture.h"
#include "records/shufflerecord.h"

namespace kel::test {

// One step of a hand-shuffle procedure.
struct Step {
    char kind = 0;
    int from = 0, to = 0, byCards = 0, amount = 0, spread = 0, amount2 = 0, pairs = 0, pairsSpread = 0;
};

inline void PutSteps(ShuffleRecord& r, const std::vector<Step>& steps)
{
    r.clear();
    r.setStepKind(1, 'Z');
    r.setAmount(1, 6);
    int slot = 2;
    for (const Step& s : steps) {
        r.setStepKind(slot, s.kind);
        r.setFromPile(slot, static_cast<int16_t>(s.from));
        r.setToPile(slot, static_cast<int16_t>(s.to));
        r.setByCards(slot, static_cast<int16_t>(s.byCards));
        r.setAmount(slot, static_cast<int16_t>(s.amount));
        r.setPlusMinus(slot, static_cast<int16_t>(s.spread));
        r.setAmount2(slot, static_cast<int16_t>(s.amount2));
        r.setGrabs(slot, static_cast<int16_t>(s.pairs));
        r.setGrabsPlusMinus(slot, static_cast<int16_t>(s.pairsSpread));
        ++slot;
    }
}

// A dealer's shuffle: the undealt cards plugged into the discards, riffled and restacked in four
// pairs of grabs, stripped, and riffled and restacked again. The result lies in pile 20.
inline std::vector<Step> CasinoShuffle()
{
    return {
        {'P', 2, 1, 0, 50, 5},
        {'&', 1, 5, 0, 0, 0, 5, 4, 3},
        {'S', 5, 0, 0, 8, 2},
        {'&', 5, 20, 0, 0, 0, 5, 4, 3},
    };
}

class TrackingTest : public MultiSeatTest {
protected:
    // The Real Shuffle simulator with procedure USH<n>.dat made of `steps`, at this precision.
    void RealShuffle(const std::vector<Step>& steps, int16_t precision = 0, int n = 1)
    {
        ShuffleRecord r;
        PutSteps(r, steps);
        ASSERT_TRUE(WriteShuffleFile(dir / ShuffleFileName(n), r).ok());
        sp.setI16(3717, 4);
        sp.setI32(6227, n);
        sp.setI16(6237, precision);
    }
    // Shoe contents: `each` cards of values 1..9 and `tens` ten-valued cards.
    void Shoe(int each, int tens)
    {
        for (int v = 1; v <= 9; ++v)
            sp.setI16(3620 + 2 * (v - 1), static_cast<int16_t>(each));
        sp.setI16(3638, static_cast<int16_t>(tens));
    }
};

// A loop ready to play rounds, the call and block starts done.
struct TrackLoop {
    explicit TrackLoop(ZrG& z) : loop(z)
    {
        loop.BeginCall();
        loop.BeginBlock();
    }
    MultiSeatLoop loop;
};

} // namespace kel::test

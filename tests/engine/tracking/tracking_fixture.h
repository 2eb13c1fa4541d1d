#pragma once
// The shuffle-tracking engine (build 5) on the shipped sample configuration: the multi-seat
// fixture, plus hand-shuffle procedures written into the test's data folder and a round loop
// driven round by round.
#include <gtest/gtest.h>

#include <vector>

#include "../multiseat/multiseat_fixture.h"
#include "records/shufflerecord.h"

namespace kel::test {

using Step = cfg::ShuffleStep;
using cfg::CasinoShuffle;
using cfg::PutShuffleSteps;

class TrackingTest : public MultiSeatTest {
protected:
    // The Real Shuffle simulator with procedure USH<n>.dat made of `steps`, at this precision.
    void RealShuffle(const std::vector<Step>& steps, int16_t precision = 0, int n = 1)
    {
        ShuffleRecord r;
        PutShuffleSteps(r, steps);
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

#pragma once
// One call of the Vantor round loop. It plays the standard round (engine/roundloop.h) with the
// Vantor build's changes: the zone's cut replaces the configured one, the players do not come and
// go, every round is played and bet by the true count, and only the statistics the Vantor
// tables need are kept. Each round is filed by the position of its first card and its count.
//
// `DoSimVantor` runs a whole call; tests drive a `VantorCall` round by round and read what the
// last round filed.
#include <cstdint>

#include "engine/roundloop.h"
#include "engine/vantor.h"

namespace kel {

class VantorCall {
public:
    // Start of a call: settings, zone and cut, tables cleared.
    explicit VantorCall(ZrG& engine);

    void BeginBlock(int block) { loop.BeginBlock(block); }
    // One round, from the shuffle test to its filing.
    void PlayRound();
    // Occupancy of the early-stop cells is past the call's half budget.
    bool StopEarly() const;
    // End of a call: cell sums into half units, the bottom search when asked for, the configured
    // cut and players back.
    void Finish(bool bottomSearch);

    ZrG& z;
    RoundLoop loop;
    vantor::Layout layout;
    vantor::CallSums sums;
    bool findBot = false;

    // What the last round filed.
    int32_t lastIndex = 0, lastPosition = 0, lastRoundInShoe = 0, lastTenths = 0;

private:
    int32_t savedCut_ = 0, savedMinPlayers_ = 0;
};

// `DoSim` of the Vantor build.
void DoSimVantor(ZrG& z);

} // namespace kel

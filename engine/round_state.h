#pragma once
// State of the round loop that lives from one round, or one call, to the next. A new set-up
// leaves the card pointer at the fresh-shoe mark; the first call after it starts this state
// over (see RoundLoop::BeginCall).
#include <cstdint>

namespace kel {

struct RoundState {
    // The current round's floating-advantage cell is valid (only rounds played with the detailed
    // statistics set it; a new set-up clears it, so a run without them leaves the f tables empty).
    int32_t FloatCellValid = 0;

    // The counts, kept as the running count + 70 (70 = a running count of 0).
    int32_t RunningCount = 70;
    int32_t SideCountA = 0;
    int32_t AcesSeen = 0, TensSeen = 0;
    int32_t BettingSideCount = 0;

    // Rounds since the shuffle, 0-based (-1 right after one). Never clamped: the shuffle and
    // Wonging rules count real rounds; only the depth statistics hold it to 0..79.
    int32_t RoundInShoe = -1;
    int32_t WorkingCut = 0;        // the cut position taken at the last shuffle
    int32_t ReshuffleRequest = 0;  // the session rules ask for a fresh shoe before the next round

    // Betting memory.
    int32_t LastBetUncapped = 1;
    int32_t LastSurrendered = 0;
    int32_t BankrollComponent = 0, BankrollColumn = 0;

    // Playing-table tier by bankroll; the offsets outlive a call, the tier number does not.
    int32_t TierPlayOffset = 0, TierInsOffset = 0;
};

} // namespace kel

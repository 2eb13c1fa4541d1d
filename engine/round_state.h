#pragma once
// State of the round loop that lives from one round, or one call, to the next.
#include <cstdint>

namespace kel {

struct RoundState {
    // The current round's floating-advantage cell is valid (only rounds played with the detailed
    // statistics set it; a new set-up clears it, so a run without them leaves the f tables empty).
    int32_t FloatCellValid = 0;
};

} // namespace kel

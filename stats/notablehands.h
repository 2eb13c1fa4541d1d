#pragma once
// The special-hands table (type 17, chosen only through the settings' table type): one row per
// seat with its five- and six-card wins, three-card sequences, blackjacks and longest streaks.
// These figures come from a loaded results file; a run adds nothing into them.
#include "stats/renderer.h"

namespace kel {

inline constexpr int kSpecialHandsType = 17;

void BuildSpecialHands(const StatsInput& in, StatsDisplay& d);

} // namespace kel

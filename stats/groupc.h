#pragma once
// The group C tables (hand depth, count distributions and contributions, bonuses, custom side
// bets, sessions and the miscellaneous counters) join the table dispatch here, each under its
// table type. A builder keeps its totals to itself, so no figure of one display reaches the next.
#include "stats/renderer.h"

namespace kel {

void AddGroupCTables(StatsTableRegistry& registry);

} // namespace kel

#pragma once
// The group B tables (hand types and bet sizes, the count tables, floating advantage and
// counting by inference) join the table dispatch here, each under its table type. A builder
// keeps its totals to itself, so no figure of one display reaches the next.
#include "stats/renderer.h"

namespace kel {

void AddGroupBTables(StatsTableRegistry& registry);

} // namespace kel

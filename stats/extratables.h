#pragma once
// The per-seat tables of bonuses, custom bonuses, custom side bets, sessions and the run's
// miscellaneous counters. Each lays its grid out and fills it in one go.
//
// - Bonuses (126): per seat, the blackjack, five/six-card and 678/777 bonuses paid, the units
//   they paid and their dollar win rate.
// - Custom bonuses (127): per seat three rows ("#", "IBA", "WR") over custom rules 1 to 10 and
//   their total.
// - Custom side bets (129): side bets 1 to 3 of the viewed seat by true count, with a total row.
// - Session data (128): the session settings and how each seat's sessions ended.
// - Miscellaneous stats (130): dealer errors, shuffles and running out of cards.
//
// These arrays are each seat's own: the seat views add nothing into them.
#include "stats/renderer.h"

namespace kel {

namespace extra_type {
inline constexpr int Bonuses = 126;
inline constexpr int CustomBonuses = 127;
inline constexpr int SessionData = 128;
inline constexpr int CustomSideBets = 129;
inline constexpr int MiscellaneousStats = 130;
} // namespace extra_type

void BuildBonuses(const StatsInput& in, StatsDisplay& d);        // 126
void BuildCustomBonuses(const StatsInput& in, StatsDisplay& d);  // 127
void BuildCustomSideBets(const StatsInput& in, StatsDisplay& d); // 129
void BuildSessionData(const StatsInput& in, StatsDisplay& d);    // 128
void BuildMiscellaneous(const StatsInput& in, StatsDisplay& d);  // 130

} // namespace kel

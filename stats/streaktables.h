#pragma once
// The streak tables of the viewed seat: winning and losing streaks of hands (type 5) and of hours
// (type 30) by length, the distribution of hourly results (type 24), and the negative bankroll
// excursions of every seat by depth (type 16).
#include "stats/renderer.h"

namespace kel {

namespace streak_type {
inline constexpr int HandsInARow = 5;
inline constexpr int BankrollExcursions = 16;
inline constexpr int UnitsPerHour = 24;
inline constexpr int HoursInARow = 30;
} // namespace streak_type

// Streak rows: lengths 1..20 and one row for 21 or more.
inline constexpr int kStreakLengths = 21;
// Hourly result buckets: 0, below 1 unit, 1..207 units, above 207 units.
inline constexpr int kHourBuckets = 210;
// Excursion depth bins: up to 50 units, .., above 2000 units.
inline constexpr int kExcursionBins = 10;

void BuildStreaks(const StatsInput& in, StatsDisplay& d);            // 5, 30
void BuildUnitsPerHour(const StatsInput& in, StatsDisplay& d);       // 24
void BuildBankrollExcursions(const StatsInput& in, StatsDisplay& d); // 16

void AddStreakTables(StatsTableRegistry& registry);

} // namespace kel

#pragma once
// Tables of the viewed seat by the count at which each round began, one row per count index
// (row 2 + k for the k-th index shown, highest count first, with the count tables' labels):
//
// - distributions (110 true count, 111 running count) and their cumulative forms (20, 21): each
//   count's share of the hands, units bet, blackjacks, splits, double downs and insurance;
// - contributions (112, 113) and their cumulative forms (116, 117): what insurance, double downs
//   and splits bet and won at each count, their dollar win rate and advantage.
//
// The cumulative forms add the counts up from the lowest count upwards, or from the highest
// count downwards when the accumulation is reversed.
#include "records/results.h"
#include "stats/renderer.h"

namespace kel {

namespace distrib_type {
inline constexpr int TrueCumDistributions = 20;
inline constexpr int RunningCumDistributions = 21;
inline constexpr int TrueDistributions = 110;
inline constexpr int RunningDistributions = 111;
inline constexpr int TrueContributions = 112;
inline constexpr int RunningContributions = 113;
inline constexpr int TrueCumContributions = 116;
inline constexpr int RunningCumContributions = 117;
} // namespace distrib_type

// The ten quantities of a distribution row, in column order: hands (rounds and splits), units
// bet, blackjacks, units bet on them, splits, units bet in split rounds, double downs, units
// added by doubling, insurance bets taken, units bet on insurance.
inline constexpr int kDistributionColumns = 10;
std::array<double, kDistributionColumns> DistributionQuantities(const ResultSet& r, bool running, int seat,
                                                                int index);

void BuildDistributions(const StatsInput& in, StatsDisplay& d);  // 20, 21, 110, 111
void BuildContributions(const StatsInput& in, StatsDisplay& d);  // 112, 113, 116, 117

} // namespace kel

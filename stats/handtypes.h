#pragma once
// The hand-type and bet-size tables: the results of the viewed seat row by row for the
// insurance, surrender, split and double hands (types 1 and 2) or for each initial bet of 1 to
// 50 units and above (types 121 and 122), as won/lost figures (1, 121) or as percentages and
// money per hour (2, 122). All four read the bet-size array Result067 (statistic k, row r,
// seat): k 0 hands, 1 won, 2 lost, 3 pushed, 4 units bet and 5 win/loss (tenths of a unit);
// rows 0..49 bets of r + 1 units, 50 bets above 50 units, 51 insurance, 52 surrender,
// 53 splits, 54 soft doubles, 55 hard doubles.
#include <string>

#include "stats/renderer.h"

namespace kel {

namespace handtype_type {
inline constexpr int HandTypesWonLost = 1;
inline constexpr int HandTypesPercentages = 2;
inline constexpr int UnitsBetWonLost = 121;
inline constexpr int UnitsBetPercentages = 122;
} // namespace handtype_type

// Result067 rows of the hand types.
namespace bet_row {
inline constexpr int Above50 = 50;
inline constexpr int Insurance = 51;
inline constexpr int Surrender = 52;
inline constexpr int Splits = 53;
inline constexpr int SoftDoubles = 54;
inline constexpr int HardDoubles = 55;
} // namespace bet_row

// One row of Result067 at one seat.
struct BetRowFigures {
    double hands = 0, won = 0, lost = 0, pushed = 0;
    double bet = 0;     // tenths of a unit
    double winLoss = 0; // tenths of a unit
};
BetRowFigures BetRowAt(const ResultSet& r, int row, int seat);

// Standard error of the mean result per unit staked of a hand-type row, in percent; 0 for a row
// without hands. See the definition for the formula.
double HandTypeStandardErrorPct(int betRow, const BetRowFigures& f);

void BuildHandTypesWonLost(const StatsInput& in, StatsDisplay& d);    // 1, 121
void BuildHandTypesPercentages(const StatsInput& in, StatsDisplay& d); // 2, 122

} // namespace kel

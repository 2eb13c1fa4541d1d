#pragma once
// The dealt-hands tables: one figure of the viewed seat for every first-two-card hand (rows)
// against every dealer up card (columns), with row and column totals. Thirteen table types share
// one grid and one fill scheme and differ only in the figure of a cell and how its totals pool.
//
// Grid rows 5..19 are the hard two-card totals 5..19 (hard hand index = total - 2), rows 22..40
// the hands with an ace and the pairs (soft/pair index 1..19: A,2..A,9, A,X, A,A, 2,2..9,9, X,X),
// row 41 the column totals; rows 2..4, 20 and 21 only refer to the rows holding those totals.
// Columns 1..10 are the up cards 2..10 and the ace (up-card index = column - 1), column 11 the
// row totals.
#include <optional>
#include <vector>

#include "records/results.h"
#include "stats/renderer.h"
#include "stats/tablemodel.h"

namespace kel {

namespace dealt_type {
inline constexpr int NumberDealt = 6;
inline constexpr int UnitsWonLost = 7;
inline constexpr int Advantage = 8;
inline constexpr int AverageBet = 9;
inline constexpr int TotalBet = 10;
inline constexpr int PercentageDealt = 11;
inline constexpr int WinRate = 25;
inline constexpr int WonLostPerHand = 26;
inline constexpr int HandsWon = 200;
inline constexpr int HandsLost = 201;
inline constexpr int HandsPushed = 202;
inline constexpr int WonExcludingPushes = 203;
inline constexpr int LostExcludingPushes = 204;
} // namespace dealt_type

inline constexpr int kDealtRows = 42;
inline constexpr int kDealtCols = 12;
inline constexpr int kDealtTotalRow = 41;
inline constexpr int kDealtTotalCol = 11;

// The hand a body row shows: the family and the hand index within it.
struct DealtHand {
    bool softOrPair = false;
    int index = 0;
};
std::optional<DealtHand> DealtHandOfRow(int row);

// The figures of one hand against one up card, added over `seats`. Money in tenths of a unit;
// `moneyWinLoss` weighs each seat's win/loss by its unit size.
struct DealtFigures {
    double dealt = 0, won = 0, pushed = 0;
    double bet = 0, winLoss = 0, moneyWinLoss = 0;
    double lost() const { return dealt - pushed - won; }
};
DealtFigures DealtFiguresAt(const ResultSet& r, const std::vector<int>& seats, const StatsConfig& config,
                            DealtHand hand, int upCard);

// The shared grid: headings, labels, reference rows, widths and the white body.
void LayOutDealtHands(TableModel& g, const StatsView& view);

// Every dealt-hands type; the seats of the view are added together.
void BuildDealtHands(const StatsInput& in, StatsDisplay& d);

void AddDealtHandsTables(StatsTableRegistry& registry);

} // namespace kel

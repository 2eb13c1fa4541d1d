#pragma once
// The all-seats and multi-hand views of the count and bet-size tables: the per-seat entries of
// the seats concerned are added into one seat (all seats into seat 0), so the tables read the
// combined seat like any other. The rows of the results are players: a multi-seat run adds every
// hand of a player into his own row, so the multi-hand (player) view has nothing to add and
// shows each row as it is.
//
// The combination always works on a copy made for the display: the results of the run are never
// changed by viewing them, and every display combines afresh from the per-seat figures.
#include <memory>
#include <vector>

#include "records/results.h"
#include "stats/statsinput.h"

namespace kel {

// Adds the seats of `view` into their combined seat, in `results` (a display copy). The arrays
// combined are the bet-size array Result067, every count array (Result069..Result098 and
// Result124..Result133, initial bets and squared results included), the deck-section arrays
// Result099..Result109 and the seat totals the count tables set beside them (won/lost Result011,
// total bet Result024, squared results Result088, rounds played Result134); nothing else
// changes. PerSeat and MultiHand change nothing.
void CombineSeats(ResultSet& results, SeatView view, const StatsConfig& config);

// The seats whose figures make up seat `seat` in `view`, the seat itself first: every seat in
// play for seat 0 of the all-seats view, else the seat alone. Tables that read arrays the combination leaves per seat add these
// seats themselves.
std::vector<int> SeatsOfView(SeatView view, int seat, const StatsConfig& config);

// Hands played by a seat (won, lost and pushed), and how many of `seats` played any.
double HandsPlayed(const ResultSet& results, int seat);
int SeatsThatPlayed(const ResultSet& results, const std::vector<int>& seats);

// A display copy of `results` combined for `view`.
std::unique_ptr<ResultSet> CombinedCopy(const ResultSet& results, SeatView view,
                                        const StatsConfig& config);

} // namespace kel

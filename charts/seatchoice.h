#pragma once
// The seat choice of the charts window: one seat, all seats together, or the players (whose
// hands the results already hold together, one row per player), and the seat lists the window
// offers.
//
// Combined views are folded on a copy of the results made for the charts: the results of the
// run are never changed by charting them, so going back to one seat needs no reload.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "records/results.h"
#include "stats/statsinput.h"

namespace kel {

inline constexpr int kChartAllSeats = 7;
inline constexpr int kChartMultiHand = 8;
inline constexpr int16_t kChartOn = 0;
inline constexpr int16_t kChartOff = 2;

class ChartSeatChoice {
public:
    // The window's load: `seatCount` seats listed, combined views off, the seat the statistics
    // window shows (0..6) charted.
    void Load(int seatCount, int statsSeat);
    // A seat chosen: 0..6 one seat, 7 all seats, 8 switches the multi-hand players on or off.
    // False when nothing changed (all seats chosen again).
    bool Select(int seat, const StatsConfig& config);
    // The text of a seat tool chosen ("All" or a seat number); false for any other text.
    bool SelectText(const std::string& text, const StatsConfig& config);

    SeatView view() const;
    bool multiHandOn() const { return state[kChartMultiHand] == kChartOn; }
    bool allOn() const { return state[kChartAllSeats] == kChartOn; }
    // The seat lists' entries ("1".."7").
    std::vector<std::string> listItems() const;
    // What the seat tools show: "All" under the all-seats view, else the charted seat's number.
    std::string seatText() const;

    int16_t ChartSeat = 0;     // the seat row charted, 0..6
    int16_t PrevChartSeat = 0;
    std::array<int16_t, 9> state{};     // ChartSeatState: 0 chosen, 2 not
    std::array<int16_t, 9> listed{};    // ChartSeatListed[1..7]: -1 offered
    int16_t playerCount = 0;            // ChartPlayerCount
    std::array<int16_t, 8> playerSeat{}; // ChartPlayerSeat[1..7]: seat number at list position
    int seatCount = 1;

private:
    void ListAll();
};

// Adds seat row `from` into seat row `into` in the per-seat arrays the charts read beside the
// count tables: run totals (sums, or the larger or smaller value for the extremes), drawdowns,
// dealt-hand grids, depth arrays and streaks of hands. The count tables, the bet-size table and
// the deck-section arrays are combined by CombineSeats; won/lost and units bet are added there.
void FoldSeat(ResultSet& results, int into, int from);

// A copy of `results` with the seats of `view` folded into their first seat.
std::unique_ptr<ResultSet> FoldedResults(const ResultSet& results, SeatView view, const StatsConfig& config);

} // namespace kel

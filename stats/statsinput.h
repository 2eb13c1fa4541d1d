#pragma once
// What a statistics table is built from besides the results: the run's configuration, as far
// as the tables read it, and the statistics window's view state.
#include <array>
#include <cstdint>
#include <string>

#include "stats/cellformat.h"

namespace kel {

class SimParamRecord;
class SimSetupRecord;
class UserSettingsRecord;

inline constexpr int kSeats = 7;

struct StatsConfig {
    int simType = 0;           // 0 Standard, 1 Multi-Tracking, 2 Vantor, 3 index generator, 4 Real Shuffle
    int seatCount = 1;         // seats in play, 1..7
    int roundsPerHour = 0;
    double roundsRequested = 0;
    std::array<int, kSeats> unitSize{};
    // Hands each player plays at once, by player (the set-up's seat tabs are the players). The
    // results hold one row per player, every hand of a player already added into his row, so no
    // row of the tables is a further hand of another row's player.
    std::array<int, kSeats> handsPerSeat{};
    std::array<bool, kSeats> halfPoints{};      // the seat's running count moves in half points
    std::array<bool, kSeats> trueEdge{};        // the seat keeps its true count in half counts
    std::array<int, 20> hiddenSummaryCols{};    // non-zero hides that Summary column
    // First card of deck sections 2..8 of the floating-advantage statistics, at elements 1..7
    // (section 1 starts at card 1; element 0 is not used).
    std::array<int, 8> sectionStart{};
    bool shoeDepth = false;    // depth steps are quarter decks, not round numbers
    int decks = 0;             // decks in the shoe
    int32_t sessionBankroll = 0, sessionTarget = 0, sessionMaxRounds = 0;

    // Seats whose rows the Summary fills: all seats in play for the multi-seat simulators,
    // else the one seat the standard simulators use.
    int summarySeats() const;
};

// The configuration fields the tables read, taken from the current records.
StatsConfig StatsConfigFrom(const SimParamRecord& param, const SimSetupRecord& setup,
                            const UserSettingsRecord& settings);

// The seat positions at the table that hold a player's second or later hand: the players take
// their seats in player order, player i the next `handsPerPlayer`[i] seats, for the first
// `players` players. Seat positions, not rows of the results: the results hold one row per
// player. A walk that never leaves seats 0..6; a player with no hands takes no seat.
std::array<bool, kSeats> ExtraHandSeats(const std::array<int, kSeats>& handsPerPlayer, int players);

// The seat buttons: one seat, all seats, or the multi-hand players.
enum class SeatView { PerSeat, AllSeats, MultiHand };

struct StatsView {
    int tableType = 0;
    int seat = 0;                 // the seat read, 0..6 (0 for all seats, a player's first seat
                                  // for the multi-hand view)
    SeatView seatView = SeatView::PerSeat;
    bool pending = false;         // no statistics exist yet
    bool printing = false;        // the report panel is printing the statistics
    std::string chartKey;         // caption of the table tool chosen last
    int gridWidthPx = 0;          // width of the main grid
    int gridHeightPx = 0;         // height of the main grid
    int windowWidthTwips = 0;     // outer width of the statistics window
    int twipsPerPixel = 15;
    int defaultRowHeightTwips = 240;
    int sortMode = 0;             // 0 none, 3 ascending, 4 descending
    int sortCol = 0;
    bool reverseAccumulation = false;
    const FormatLocale* locale = nullptr; // null: the program's current locale
};

} // namespace kel

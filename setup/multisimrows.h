#pragma once
// The MultiSim comparison: archived runs (typically the runs of one MultiSim set) side by side,
// one row per seat of every run, with hands, money per hour, units won, advantage, standard
// deviations, performance figures and the run's names. The grid is a TableModel: two heading
// rows, then the rows of the runs in the order they were loaded.
//
// Headless: the comparison window shows the grid this code builds.
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/status.h"
#include "records/results.h"
#include "records/simparam.h"
#include "records/simsetup.h"
#include "records/usersettings.h"
#include "stats/tablemodel.h"

namespace kel::multisim {

namespace fs = std::filesystem;

inline constexpr int kCompareCols = 20;
inline constexpr int kHeadingRows = 2;

// An empty comparison grid: the two heading rows, columns centred, row 0 merging its group
// captions.
TableModel ComparisonGrid();

// The figures of one seat (0..6) of a run, before formatting. Absent parts are not computed for
// the seat (no rounds, no hours, no deviation data).
struct SeatFigures {
    double hands = 0;
    double skipped = 0;
    std::optional<double> playedShare;   // share of the rounds the seat played
    double unitsWon = 0;
    std::optional<double> tba;           // percent of the total amount bet
    std::optional<double> iba;           // percent of the initial bets
    double se = 0;                       // standard error of the advantage, percent; 0 without hands
    std::optional<double> winRate;       // dollars per hour
    std::optional<double> action;        // dollars bet per hour
    // Standard deviations in units (per round played) and the performance figures (per round
    // dealt, as the Summary has them): shown only with deviation data.
    std::optional<double> sdHand, sdHour, sd100, sdShoe;
    std::optional<double> di, score;     // a losing seat shows 0
    std::optional<double> n0;            // rounds to overcome one standard deviation
};
SeatFigures FiguresOfSeat(const ResultSet& results, const SimParamRecord& param, int seat);

// Seats a run adds rows for: the players for the multi-seat simulators, else 1.
int SeatsOfRun(const SimParamRecord& param);

// Appends the rows of one run after the `rowBase` rows already in the grid (heading rows not
// counted); the grid is cut or grown to hold exactly those rows. Returns the rows added.
// `extraHands` (when given) receives the seat positions that hold a further hand of a multi-hand
// player; the rows themselves are players.
int DoFill(TableModel& grid, int rowBase, const ResultSet& results, const SimParamRecord& param,
           const SimSetupRecord& setup, std::array<bool, 7>* extraHands = nullptr);

// The archived runs among the keys of a selection (a group node already stands for its
// children): keys that are not an archived run's file name (sl<N>.SZP) are left out.
std::vector<std::string> ArchivedRunKeys(const std::vector<std::string>& keys);

// Loads each archived run in turn (unpacked to the data folder's temp.SZZ) and appends its rows.
// Nothing of the program's own configuration, results or results path is touched: each run is
// read into records of its own. An unpacking failure stops the loading with "Compression error: "
// and the reason; the rows already added stay. `settings`' extend flag is cleared.
struct LoadOutcome {
    int runs = 0;     // runs whose rows were added
    int rows = 0;     // rows in the grid (heading rows not counted)
    std::string error;
};
LoadOutcome DoMLoad(const fs::path& dataFolder, const std::vector<std::string>& keys, UserSettingsRecord& settings,
                    TableModel& grid);

// The grid as text: cells separated by tabs, rows by line ends (what goes to the spreadsheet).
std::string GridText(const TableModel& grid);

} // namespace kel::multisim

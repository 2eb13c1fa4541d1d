#pragma once
// The summaries table `GS` of the Vantor viewer: one measure of a stored run for one deck count,
// every simulated rule set side by side, four penetration blocks and three bet spreads. Each cell
// is the viewer's own table calculation (`Docalc`, vantor/calcframe.h) run once more on a copy of
// the viewer's settings, with the cell's game, shuffle point and spread ramp as custom bets: the
// per-count statistics, optimal bets, unit search and figures are the viewer's, written once.
//
// The build works on copies: the viewer's game, settings and grids are left as they were.
#include <array>
#include <string>

#include "stats/tablemodel.h"
#include "vantor/calcstate.h"
#include "vantor/resultsfile.h"

namespace kel {

// The choices of the summaries panel.
struct VantorSummaryChoice {
    int measure = 0;        // `OptTable`: 0 "Win Rate" .. 7 "Opt. c-SCORE"
    int deckIndex = 0;      // `OptDecks2`: 0 eight .. 4 one deck
    bool backCounting = false;      // `OptBC2`
    int entryCount = 1;             // `XP(6)`
    bool optimalBackCount = false;  // `optCBC`
};

inline constexpr int kVantorSummaryRows = 23;
inline constexpr int kVantorSummaryCols = 17;

// The heads, widths and colours of an empty `GS`.
TableModel EmptyVantorSummary();

// Penetration labels (rows 2, 5, 11, 17), spread labels (rows 2, 3, 4) and the ramp of each
// spread in units (count rows 2..8) of a deck index.
struct VantorSummaryLayout {
    std::array<const char*, 4> penetration{};
    std::array<const char*, 3> spreads{};
    std::array<std::array<int, 7>, 3> ramps{};
};
VantorSummaryLayout VantorSummaryLayoutOf(int deckIndex, bool backCounting);

// The depth cell of penetration block b (0..3) as the viewer's calculation counts the shuffle
// point: the block's cards dealt, turned into the cell by the same shuffle-point range the
// viewer's calculation takes for the deck count and the run's layout mark.
int VantorSummaryShuffleCell(int deckIndex, int block, int16_t layoutMark);

// The number pattern of a cell of `measure` showing `value`.
const char* VantorSummaryPattern(int measure, double value);

struct VantorSummaryOutcome {
    bool built = false;
    std::string message;   // to show; the build ended early
    int calculations = 0;  // runs of the calculation
};

// One cell: the measure of `game` with the custom bets of `ramp` (units per count row 2..8, the
// last bet for every higher row) at depth cell `shuffleCell`, the calculation run on `state`
// (a copy of the viewer's). Empty when the game has no rounds up to that point.
std::optional<double> VantorSummaryCell(VantorViewState& state, const VantorGame& game, int shuffleCell,
                                        const std::array<int, 7>& ramp, const VantorSummaryChoice& choice,
                                        VantorSummaryOutcome& outcome);

// The whole table into `gs` (its data cells cleared first). `view` is the viewer's state at the
// start of the build; `header` the loaded run's header (rule sets and deck counts simulated).
VantorSummaryOutcome BuildVantorSummary(const VantorResultsFile& file, const VantorViewState& view,
                                        const VantorSummaryChoice& choice, TableModel& gs);

} // namespace kel

#pragma once
// One game of a Vantor set (one deck count, one rule set) in memory, the same for every stored
// layout: per cell (count row x 105 + depth cell) the rounds played and their win/loss in half
// units, and a ten-bin histogram of the rounds' absolute results stored bin-major (entry =
// bin x cells + cell; bin k holds results of k + 1 half units). The run adds into it, the results
// file stores it, and the calculation, the viewer and the summaries read it.
#include <array>
#include <cstdint>
#include <vector>

#include "records/vantorresults.h"

namespace kel {

// The stored layouts (VantorLayout, records/vantorresults.h): the old layout's 12 rows of 79 depth
// cells are moved into the normal cells on reading.

namespace vantorgame {
inline constexpr int kDepthCells = 105;
inline constexpr int kBins = 10;
inline constexpr int kMaxRows = 19;
inline constexpr int kMaxCells = kMaxRows * kDepthCells;  // 1995
inline constexpr int kMaxHist = kBins * kMaxCells;        // 19950
inline constexpr int kOldRows = 12, kOldDepthCells = 79, kOldCells = kOldRows * kOldDepthCells;
// The highest layout mark the Vantor run writes, and the mark from which the deeper shuffle
// points of six and eight decks are stored.
inline constexpr int16_t kLayoutMark = 79;
inline constexpr int16_t kDeepShufflePointsMark = 78;
} // namespace vantorgame

// Facts of a layout: records per game (P), record length, last count row (`QVRowCount`) and the
// cells of one game (`QVCells`).
struct VantorLayoutInfo {
    int parts;
    size_t recordLength;
    int lastRow;
    int cells;
    int histEntries() const { return vantorgame::kBins * cells; }
};
VantorLayoutInfo InfoOf(VantorLayout layout);

struct VantorGame {
    VantorLayout layout = VantorLayout::Normal;
    VantorHeaderFields header;
    // Sized for the extended layout; entries past `cells()` stay 0.
    std::vector<float> hist = std::vector<float>(vantorgame::kMaxHist, 0.0f);
    std::vector<float> occ = std::vector<float>(vantorgame::kMaxCells, 0.0f);
    std::vector<float> winLoss = std::vector<float>(vantorgame::kMaxCells, 0.0f);

    // `QVRowCount`: 13, or 18 with the extended count range; an old game reads as 13.
    int lastRow() const { return layout == VantorLayout::Extended ? 18 : 13; }
    int cells() const { return (lastRow() + 1) * vantorgame::kDepthCells; }
    static int Cell(int row, int depth) { return row * vantorgame::kDepthCells + depth; }
    float Hist(int bin, int row, int depth) const
    {
        return hist[static_cast<size_t>(bin * cells() + Cell(row, depth))];
    }
    // Empties the cells and the histogram; the header stays.
    void ClearCells();
    bool operator==(const VantorGame&) const = default;
};

// Rounds by depth cell, summed over the count rows (`DepthOccAll`) and over the rows played from
// the back-counting entry row on (`DepthOccPlayed`); entry d covers depth cells 0..d. Entry 105
// is never written.
struct VantorDepthSums {
    std::array<float, 106> all{};
    std::array<float, 106> played{};
};
VantorDepthSums DepthSums(const VantorGame& game, int entryRow);

// Whether the set simulated the game of deck count `deckCount` (1, 2, 4, 6, 8) and rule choice
// `ruleChoice` (0..8, "H17 D10" 8): its rule set is not marked excluded and its deck count is
// marked included, tested bitwise on the 16-bit flags as stored.
bool VantorGameSimulated(const VantorHeaderFields& header, int deckCount, int ruleChoice);
// Whether the game holds rounds in any cell: a game its header includes but the run never played
// has no figures to show.
bool VantorGameHoldsRounds(const VantorGame& game);

// True count shown two rows above table row 0, the base of the count labels: lowest true count
// tracked - 2, or -3 in sets without one.
int VantorTopCount(int16_t lowestTCIndex);
// Table row of the back-counting entry count, or 0 without back-counting; held to the rows of
// the table (a count below the table plays every row, one above it none).
int VantorEntryRow(const VantorGame& game, bool backCounting, int entryCount);

} // namespace kel

#pragma once
// The Vantor round loop of the Vantor build: every round is filed by true-count row and by the
// position in the shoe it starts from, into cells of 105 depth columns per row. The program adds
// each call's cells into its own tables and later turns them into bet tables by count and depth.
//
// This header holds the cell arithmetic (plain functions, tested on their own) and the per-call
// accumulator; vantor_loop.cpp drives the rounds.
#include <array>
#include <cstdint>

#include "engine/roundstats_track.h"
#include "engine/stats_tables.h"

namespace kel {

namespace vantor {

inline constexpr int32_t kColumns = 105;          // depth columns per row
inline constexpr int32_t kRows = 14, kRowsExtended = 19;
inline constexpr int32_t kCells = kColumns * kRows;                  // 1470
inline constexpr int32_t kCellsExtended = kColumns * kRowsExtended;  // 1995
// Result-size bins per cell: bin k holds rounds whose result is k + 1 half units in size; the
// top bin also takes every larger result. The program's calculation reads all ten bins, so all
// ten are filled.
inline constexpr int32_t kFoldBins = 10;
// The cells whose occupancy decides the early stop: 0, 79, ..., 869.
inline constexpr int32_t kStopCells = 12, kStopStep = 79;
// One-deck shoes also file every round by its number in the deck, from this column on.
inline constexpr int32_t kRoundColumnBase = 30;
// Bottom search: the per-round result is held to five half units (25 tenths) in its sums.
inline constexpr int32_t kBottomClampTenths = 25;

// Zone start and cut of a shoe. Rounds starting before the zone share column 0; a round may
// start from any position up to `lastStart`.
struct Zone {
    int32_t start = 0;
    int32_t lastStart = 0;
};

// `players` is the configured number of players at the table (used by one-deck shoes only).
Zone ZoneFor(int32_t cards, int32_t players);

// Row of a true-count index t (true count + 40) for a table whose first counted index is
// `first`: 0 below it, then one row per index, the top row for everything above.
constexpr int32_t Row(int32_t t, int32_t first, bool extended)
{
    const int32_t top = extended ? kRowsExtended - 1 : kRows - 1;
    if (t < first)
        return 0;
    const int32_t row = t - first + 1;
    return row < top ? row : top;
}

// Depth column of a round whose first card is at shoe position `position`. Held to the row:
// the last start position of the six- and eight-deck cuts lies 105 cards behind the zone
// start, and a column of 105 would file the round in the next row's first cell.
constexpr int32_t Column(int32_t position, int32_t zoneStart)
{
    const int32_t c = position - zoneStart;
    return c < 0 ? 0 : c > kColumns - 1 ? kColumns - 1 : c;
}

// Bin of a non-zero result of r half units.
constexpr int32_t FoldBin(int32_t r)
{
    const int32_t a = r < 0 ? -r : r;
    return (a < kFoldBins ? a : kFoldBins) - 1;
}

// Occupancy of the early-stop cells.
int64_t StopCellRounds(const int32_t* occ);

// What one call adds up besides the program's tables: the cell results in tenths (turned into
// half units once per cell at the end of the call, so a result that is not a whole number of
// half units, such as a 6:5 blackjack, is not rounded round by round), and the clamped results
// by true count of the bottom search.
struct CallSums {
    std::array<int64_t, kCellsExtended> cellTenths{};
    std::array<int64_t, kTrueCountCells> bottomTenths{};
};

// The Vantor table layout of the current set-up.
struct Layout {
    int32_t first = 0;           // first counted true-count index
    bool extended = false;
    int32_t size = kCells;       // N, the cells of one table
    bool oneDeck = false;
    Zone zone;
};

// Files one played round: true-count index t (0..80), first card at shoe `position`,
// `roundInShoe` rounds dealt before it since the shuffle, result `tenths` per unit of bet
// (insurance and bonuses included).
inline void FileRound(const Layout& l, VantorStats& qv, CallSums& sums, int32_t t,
                      int32_t position, int32_t roundInShoe, int32_t tenths)
{
    const int32_t base = kColumns * Row(t, l.first, l.extended);
    const auto r = static_cast<int32_t>(TenthsToHalfUnits(tenths));
    const int32_t bin = r != 0 ? l.size * FoldBin(r) : -1;
    auto file = [&](int32_t v) {
        sums.cellTenths[static_cast<size_t>(v)] += tenths;
        if (bin >= 0)
            ++qv.zQVNwlsq[static_cast<size_t>(v + bin)];
        ++qv.zQVNocc[static_cast<size_t>(v)];
    };
    file(base + Column(position, l.zone.start));
    if (l.oneDeck) {
        const int32_t c = kRoundColumnBase + roundInShoe;
        file(base + (c < kColumns - 1 ? c : kColumns - 1));
    }
}

// The bottom-search sum of one round, for rounds that start inside the first part of the shoe.
inline void FileBottom(const Layout& l, CallSums& sums, int32_t t, int32_t position,
                       int32_t roundInShoe, int32_t tenths)
{
    const bool early = l.oneDeck ? roundInShoe < 3 : position <= l.zone.start;
    if (early)
        sums.bottomTenths[static_cast<size_t>(t)] +=
            tenths < -kBottomClampTenths ? -kBottomClampTenths
            : tenths > kBottomClampTenths ? kBottomClampTenths : tenths;
}

// End of a call: the cell sums into the program's half units, the bottom-search sums into the
// true-count results.
void FinishCall(const Layout& l, StatsTables& st, const CallSums& sums);

} // namespace vantor

} // namespace kel

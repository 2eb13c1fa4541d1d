#pragma once
// The common frame of the index searches (index-generator build). A search fixes the player's
// hand and the dealer's up card, lays the rest of the shoe out, shuffles it again and again and
// at every position plays both decisions against the same dealer cards, filing the results under
// the count row the player would hold there (row = count + 40). Passes repeat until the row at
// which the first decision starts to win stops moving.
//
// Here: the settings a search reads once per call (`Frame`), the shoe, dealer and player
// primitives of the inner loops, the speed presets, and the pass analysis that every search shares
// (the scan that finds a pass's row is each search's own). Results are in tenths of a unit per
// unit bet unless a search says otherwise; nothing here allocates.
#include <array>
#include <cstdint>
#include <utility>

#include "engine/index_state.h"
#include "engine/zrg.h"
#include "inputs/play/playloader.h"

namespace kel::idx {

inline constexpr int16_t kAlwaysCode = -9999;   // the decision is taken at every count
inline constexpr int16_t kNeverCode = 9999;     // at none
inline constexpr int kColumnCells = 30;         // cells of one dealer column
inline constexpr int kReversedOffset = play::kReversedBase;  // "while below" codes: threshold - 31500

// Searches: passes and precision by the configuration's speed setting.
struct Preset {
    int32_t speed;
    int32_t passes;
    float precision;
};
struct PresetTable {
    std::array<Preset, 5> rows;
    int used;
    Preset other;
};

// What a search reads from the set-up, gathered once per call.
struct Frame {
    explicit Frame(ZrG& engine);

    ZrG& z;
    IndexSearch& s;
    const IndexSettings& set;
    int16_t* shoe;
    const int16_t* positions;
    const uint8_t* tct;
    std::array<int32_t, 11> tag{};
    int32_t irc = 0;
    int32_t burn = 0;
    int32_t startCard = 0;
    int32_t shoeCards = 0;
    bool usesRC = false;
    int32_t rcOffset = 0;       // decision count = row + rcOffset (the strategy cells' units)
    int32_t softLimit = 7;
    bool tiesLose = false;
    bool holeMode = false;
    int32_t tenTag = 0;
    int16_t* hardStand;
    int16_t* softStand;
    int16_t* hardDouble;
    int16_t* softDouble;
    int16_t* split;
    int16_t* surrender;
    // The result arrays the program reads through GetReport1..3: first decision, second
    // decision, weighted samples, by row.
    double* sumWin1;
    double* sumWin2;
    double* sumWeight;
};

// Set-up shared by every search: the pivot row at 40, the cut-card position, the range of the
// random positions and the result arrays cleared. `shoeSizeCut` is taken off the shoe for the
// random positions (the cards that stay out of the shuffle).
void BeginSearch(Frame& f, int32_t shoeSizeCut);

// The passes and precision of the speed setting.
void ApplyPreset(Frame& f, const PresetTable& table);

// Refills the 16,000 random shoe positions from RANMAR: 1..ShoeSize.
void RefillPositions(Frame& f);

// A random start offset 1..span + 1 from the plain generator.
int32_t RandomOffset(Frame& f, float span);

// The dealer's two cards in hole-card mode, rotating through the splits of the two-card total
// `code` (4..20 hard, 21..26 ace plus 1..6) with the step number q.
void SplitDealerCode(int32_t code, int32_t q, int32_t& up, int32_t& hole);

// Base of the strategy cells of a hand against the dealer: cell = base + hand total.
int32_t CellBase(bool holeMode, int32_t up, int32_t hole);

// Lays the cards of `comp` out in value order (aces first) from position `from` on; positions
// past the last card hold tens. Returns the last position filled.
int32_t FillShoe(Frame& f, int32_t from, const std::array<int32_t, 11>& comp);

// Yields to the host; true when the search must stop.
bool YieldAborted(ZrG& z);

// A strategy cell's decision at count e; "while below" codes (-31899..-31001) hold only below
// their threshold.
inline bool Takes(int32_t e, int32_t code)
{
    return e >= code && (!play::IsReversedIndex(code) || e < code + kReversedOffset);
}

inline int32_t ClampRC(int32_t rc) { return rc < 0 ? 0 : rc > 140 ? 140 : rc; }

// The true-count row of a clamped running-count index with `column` cards through the table.
inline int32_t TrueRow(const Frame& f, int32_t rc, int32_t column)
{
    column = column < 1 ? 1 : column > kTCColumns - 1 ? kTCColumns - 1 : column;
    return f.tct[rc * kTCColumns + column];
}

// The count row of a position: running-count mode takes the running-count index from `lo` to
// `hi` (row = index - 30), else -1; true-count mode looks the row up.
inline int32_t PositionRow(const Frame& f, int32_t rc, int32_t column, int32_t hi)
{
    if (f.usesRC)
        return rc >= 30 && rc <= hi ? rc - 30 : -1;
    return TrueRow(f, rc, column);
}

// The random-swap shuffle over positions first..last: position i trades with the random position
// (table entry k + i) + base, skipping entries that fall past `last`.
inline void ShuffleShoe(int16_t* shoe, const int16_t* positions, int32_t k, int32_t first, int32_t last,
                        int32_t base)
{
    for (int32_t i = first; i <= last; ++i) {
        int32_t q = k + i;
        if (q > kShufflePositions)
            q -= kShufflePositions;
        int32_t j = positions[q] + base;
        while (j > last) {
            if (++k > kShufflePositions)
                k -= kShufflePositions;
            q = k + i;
            if (q > kShufflePositions)
                q -= kShufflePositions;
            j = positions[q] + base;
        }
        std::swap(shoe[i], shoe[j]);
    }
}

// The dealer's hand from up card and hole card, drawing from `pos`: soft hands draw while their
// total with the ace as one is below `softLimit`, hard hands to 17. Over 21 is a bust.
inline int32_t DealerTotal(const int16_t* shoe, int32_t& pos, int32_t up, int32_t hole, int32_t softLimit)
{
    int32_t sum = up + hole;
    bool soft = up == 1 || hole == 1;
    for (;;) {
        if (soft) {
            if (sum > 11) {
                soft = false;
                continue;
            }
            if (sum >= softLimit)
                return sum + 10;
        } else if (sum >= 17) {
            return sum;
        }
        const int32_t c = shoe[pos++];
        sum += c;
        if (c == 1 && sum < 12)
            soft = true;
    }
}

// Plays a hand on by the stand tables at decision count e, drawing from `pos`: `sum` counts aces
// as one; while a hand holding an ace is 11 or less it is soft and stands by the soft table (worth
// sum + 10), otherwise by the hard table; over 21 is a bust. Returns the final total.
inline int32_t PlayOn(const int16_t* shoe, int32_t& pos, const int16_t* hard, const int16_t* soft, int32_t base,
                      int32_t sum, bool ace, int32_t e)
{
    for (;;) {
        if (ace && sum <= 11) {
            if (e >= soft[base + sum])
                return sum + 10;
        } else if (sum > 21 || e >= hard[base + sum]) {
            return sum;
        }
        const int32_t c = shoe[pos++];
        sum += c;
        ace = ace || c == 1;
    }
}

// One hand against the dealer in stakes: +1, -1 or 0. `tieLoses`: a tie loses (the dealer wins
// ties, or holds a blackjack).
inline int32_t Versus(int32_t total, int32_t dealer, bool tieLoses)
{
    if (total > 21)
        return -1;
    if (dealer > 21 || total > dealer)
        return 1;
    if (total < dealer)
        return -1;
    return tieLoses ? -1 : 0;
}

// --- Pass analysis ---------------------------------------------------------------------------

struct PassRules {
    bool freeze = true;
    int32_t freezeFrom = 2;          // in units of t (the pass, doubled where a search says)
    bool splitLimits = false;        // the split searches' freezing limits
    int32_t edge78From = 5;          // row 78 twice running ends the search
    int32_t edgeStopFrom = 23;       // the edge stops
    int32_t steepStopFrom = 7;
    int32_t confidenceMid = 15;      // in passes
    int32_t confidenceLate = 24;
    int32_t sameLimit = 3;           // the search ends above these
    int32_t same2Limit = 2;
    bool weightGuard = true;         // tests at a row only when it holds samples
    bool negateBelow = true;         // the row below the index must favour the second decision
    bool settledNeedsSameRow = false;
    int32_t tFactor = 1;
    int32_t pivotStops = kIndexPivotRow;
    int32_t pivotBelow = kIndexPivotRow;
};

struct PassState {
    int32_t RowIdx = kIndexLastRow;
    int32_t LowRow = kIndexLastRow;
    int32_t FirstRow = -1;
    int32_t PrevRow = -999;
    int32_t SameCount = 0;
    int32_t SameCount2 = 0;

    void StartScan()
    {
        RowIdx = kIndexLastRow;
        LowRow = kIndexLastRow;
        FirstRow = -1;
    }
};

// The scans' test of a row: sampled often enough (more than `minimum` samples, with weight) and
// `usable`; the first row that passes is the scan's `FirstRow`.
bool Qualifies(const Frame& f, PassState& ps, int32_t row, int64_t minimum = 20000, bool usable = true);

// The steps after a pass's scan (and after `AdVan` and the default row 40): freezing decided
// rows, the settled neighbourhood, the stability counters, the edge stops and the confidence
// tests. Returns true when the search ends; `PrevRow` then holds the result row.
bool FinishPass(Frame& f, PassState& ps, const PassRules& r, int32_t pass);

// Half the expected result of the first decision at a row (0 without samples).
double Ev1(const Frame& f, int32_t row);
double Ev2(const Frame& f, int32_t row);

// The code a later search of the same run reads for the analysed hand: the found row as a
// threshold in the strategy cells' units, always or never at the edge rows. A count without a ten
// tag finds no row: the sign of the advantage decides.
int16_t FoundCode(const Frame& f, int32_t row, bool firstBetterAtZero);

// The same for a decision taken below a count: taken while the decision count is below the
// threshold row `belowRow` (edge rows: always or never).
int16_t FoundBelowCode(const Frame& f, int32_t belowRow, bool always, bool never);

// Adds the tallies of one count step (or composition) into the results, rows 2..78:
// first decision x w1, second decision x w2, samples x wCount.
void AddTallies(Frame& f, double w1, double w2, double wCount);

} // namespace kel::idx

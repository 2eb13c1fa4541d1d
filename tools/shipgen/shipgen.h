#pragma once
// The generator of the shipped data folder seed (data/shipped): the included playing strategies
// RUZ<n>.dat, the built-in betting strategies sambet<n>.zr, the standard hand shuffles USH<n>.dat,
// the sample configurations, the short sounds and the chart title picture. Everything is derived from code and the calculator, so the same call always
// writes the same bytes; a test regenerates the files and compares them with the committed ones.
#include <array>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>
#include <vector>

#include "base/status.h"
#include "records/betstrategy.h"
#include "records/inference.h"
#include "records/shufflerecord.h"
#include "records/simparam.h"
#include "records/simsetup.h"
#include "records/strategy.h"
#include "tools/bjcalc/bjcalc.h"

namespace kel::shipgen {

namespace fs = std::filesystem;

// Stored codes of fixed plays: in the hit/stand tables the player hits while the count is below
// the cell, in the others he acts at or above it.
constexpr int16_t kAlwaysAct = -9999;  // stand, double, split, surrender always
constexpr int16_t kNeverAct = 9999;    // hit always; never double, split, surrender
constexpr int16_t kKeep = -32222;      // in a modification set: the earlier table set's cell holds

// The six tables of one rule combination as stored codes: [table kind j][row k][column t], table
// kinds and rows in the strategy file's order, columns 2..10, ace.
using TableSet = std::array<std::array<std::array<int16_t, 10>, 10>, 6>;

// The rule combinations the loader tells apart: single or multiple decks, dealer hits soft 17,
// double after split, no hole card.
constexpr int kCombos = 16;
constexpr int ComboIndex(bool multiDeck, bool h17, bool das, bool noHole)
{
    return (multiDeck ? 8 : 0) + (h17 ? 4 : 0) + (das ? 2 : 0) + (noHole ? 1 : 0);
}
// The deck counts the two deck classes are calculated for.
constexpr int kSingleDeckDecks = 1;
constexpr int kMultiDeckDecks = 6;
bjcalc::Rules ComboRules(int combo);

// Basic strategy as stored codes, one table set per rule combination.
using ComboTables = std::array<TableSet, kCombos>;
TableSet ToTableSet(const bjcalc::BasicStrategy& s);
ComboTables CalculateBasicTables();

// Writes `wanted` (one table set per combination) into the record's table sets 0..6 and the
// table-set flags, the way the strategy loader chooses among them: sets 0..3 hold the deck class
// and soft-17 combinations, 4 and 5 modify them for double after split and 6 for no hole card.
// A modification cell that fits some combinations and not others takes whichever choice fits
// more of them. Returns how many (combination, cell) pairs the stored sets cannot reproduce.
int EncodeTableSets(const ComboTables& wanted, StrategyRecord& rec);

// One published count-index play: table kind j, row k, column t and the index.
struct IndexPlay {
    int kind, row, column, index;
};
// The Hi-Lo multi-deck plays: the eighteen most valuable index plays and the four surrenders.
std::span<const IndexPlay> HiLoIndexPlays();
// Puts index plays into a table set where they agree with its fixed play (an index at or below
// zero where the play is always made, at or above zero where it never is).
void ApplyIndexPlays(TableSet& t, std::span<const IndexPlay> plays);

// ---- generated count indexes ----------------------------------------------------------------
// The counts other than Hi-Lo carry indexes made by the index generator (kelvane-indexgen): the
// seventeen plays of the Hi-Lo eighteen and insurance, generated for each count on its own
// strategy's basic tables, dealer stands on soft 17, double after split, 75 % dealt, the true
// count per exact deck remaining rounded down (running-count strategies: in their own running
// count). The committed table is tools/shipgen/generated_indexes.inc.

// The cells generated, in the order of every table's codes (index field unused).
std::span<const IndexPlay> GeneratedIndexCells();
inline constexpr size_t kGeneratedCells = 17;

// One generation: the strategy whose count and basic tables it runs on, the decks, and the
// strategies that take its indexes: a table generated for two decks or more serves their games of
// two decks and more (the insurance index from two decks up too), one generated for a single deck
// their single-deck games. A strategy without a single-deck table keeps basic strategy there.
struct GeneratedIndexJob {
    const char* count;
    int seatStrategy;
    int decks;
    std::array<int, 5> strategies; // 0 ends the list
};
std::span<const GeneratedIndexJob> GeneratedIndexJobs();

// The generator's result for a job: the codes of the cells (generator codes: a finite index,
// 32000 or -32000 for a fixed play) and the insurance index in tenths (9999 never, -9999 always).
struct GeneratedIndexTable {
    int seatStrategy;
    int decks;
    std::array<int, kGeneratedCells> codes;
    int insurance;
};
// The committed tables; nullptr when a job has none yet.
const GeneratedIndexTable* FindGeneratedIndexes(int seatStrategy, int decks);
// The committed table of a job as index plays in the strategy file's codes (fixed plays as
// kAlwaysAct / kNeverAct).
std::vector<IndexPlay> GeneratedIndexPlays(const GeneratedIndexTable& t);

// The hole-card strategy: multiple decks, dealer stands on soft 17, doubling after a split.
bjcalc::HoleCardStrategy CalculateHoleCardStrategy();

// The whole set of files, written into `folder` (created when missing). The second form takes
// the calculator's results when the caller has them already.
Status GenerateShippedData(const fs::path& folder);
Status GenerateShippedData(const fs::path& folder, const ComboTables& basic, const bjcalc::HoleCardStrategy& hole);

// Pieces, for the tests. Without `countIndexes` a count strategy carries basic strategy only
// (the index generator's starting point).
Status BuildPlayingStrategy(int number, const ComboTables& basic, const bjcalc::HoleCardStrategy& hole,
                            StrategyRecord& rec, MultiParamRecord& extra, bool countIndexes = true);
Status BuildBettingStrategy(int number, BetStrategyRecord& rec);

// The standard hand shuffles, written as USH<n>.dat: shuffle 0 (the one the library never
// deletes) and common casino procedures, in the order the generator writes them.
struct StandardShuffle {
    int number;
    std::string_view name;
    int decks; // the START step's deck count
};
std::span<const StandardShuffle> StandardShuffles();
// The record of a standard shuffle, checked with CheckShuffle.
Status BuildStandardShuffle(int number, ShuffleRecord& rec);
// Ok when the procedure passes the import check and the interpreter ends it with every card of
// the shoe, each once, on its final pile: on shoes of one to eight decks with from one card to
// all of them played, under every precision, with and without matched uneven grabs.
Status CheckShuffle(const ShuffleRecord& rec);

// The point values (tenths, by rank 1..10) of an included playing strategy's count; all 0 for a
// strategy without a count.
std::array<int, 11> CountTenths(int number);

// ---- counting by inference ------------------------------------------------------------------
// The shipped counting-by-inference strategy, USC<kInferenceStrategy>.dat: the High-Low count of
// the included strategies 30 and 31, a six-deck shoe, the other players at the table playing as
// the engine's average players, the dealer looking under an ace or a ten. Its number lies outside
// the user numbers, so no strategy the user makes takes it.
inline constexpr int kInferenceStrategy = 30100;
inline constexpr int kInferenceCountStrategy = 31;
inline constexpr int kInferenceDecks = 6;
inline constexpr std::string_view kInferenceStrategyName = "High-Low Inference, 6 Decks";

// What the cards of the other seats tell, summed over every way the cards fall: per up card
// (1 ace .. 10) and Method A column (0 no card drawn, 1 one card, 3 two, 5 three or more), and per
// up card and drawn card (1..10) for hands that drew exactly one card, the chance of such an
// unbusted hand and the chance times the count of its two face-down cards.
struct InferenceTables {
    double handWeight[11][7]{}, handCount[11][7]{};
    double drawWeight[11][11]{}, drawCount[11][11]{};
};
// The seat plays by the engine's tables for the other players of style `otherStyle`; `tags` are
// the count's points by rank 1..10.
InferenceTables CalculateInferenceTables(const std::array<double, 11>& tags, int decks, int otherStyle);
// A table value: the average count in tenths of a point, rounded halves to even, within -50..50;
// 0 where no hand of that kind is dealt.
int16_t InferenceValue(double count, double weight);
Status BuildInferenceStrategy(int number, InferenceRecord& rec);

// The included configurations, written as <name>.zra and <name>.cfa.
inline constexpr std::string_view kSampleConfiguration = "Simple Sample Configuration";
inline constexpr std::string_view kVantorConfiguration = "QVd";
Status BuildConfiguration(std::string_view name, SimParamRecord& param, SimSetupRecord& setup);

} // namespace kel::shipgen

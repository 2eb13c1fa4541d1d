#pragma once
// The playing-strategy loader: reduces a stored strategy (all rule variants, optional extra
// dealer columns) to one set of six working index tables for the rules, deck count, index-limit
// mode and index range in force. The program's strategy windows and the engine's set-up both use
// it; where they want different things the request says so explicitly.
// Standard library only (plus the record types), so the engine can link it.
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>

#include "base/status.h"
#include "records/strategy.h"

namespace kel::play {

// Table kinds as the strategy record numbers them.
enum TableKind : int {
    kSplit = 0,
    kHardStand = 1,
    kSoftDouble = 2,
    kHardDouble = 3,
    kSoftStand = 4,
    kSurrender = 5,
};
constexpr int kTableKinds = 6;

// Rule variants (table sets) of the record.
enum RuleVariant : int {
    kVariantBase = 0,
    kVariantMultiDeck = 1,
    kVariantH17 = 2,
    kVariantMultiDeckH17 = 3,
    kVariantDas = 4,
    kVariantDasMultiDeck = 5,
    kVariantNoHole = 6,
};

constexpr int kRows = 10;     // hand rows 0..9
constexpr int kColumns = 23;  // dealer columns 0..9 (2..9, ten, ace), 10..22 extra columns
constexpr int kCells = kRows * kColumns;

// Index codes with a fixed meaning.
constexpr int kNever = 32000;        // beyond any count: the action is never taken
constexpr int kAlways = -32000;      // the action is always taken
constexpr int kNoEntry = -32222;     // a modification set cell at or below this keeps the base value
constexpr int kReversedBase = 31500; // reversed ("while below") indexes: index -/+ 31500
constexpr int kNoRangeUpper = 99;    // the index range of a seat without one
constexpr int kNoRangeLower = -99;

// A count index in whole points of the count, as opposed to a code: fixed plays (9999, -9999,
// 32000, -32000), special codes (1000 and above) and reversed indexes.
constexpr bool IsCountIndex(int code) { return code > -1000 && code < 1000; }

// What a card adds to a red/black count on average, in tenths of a point: the mean of its red tag
// and its black tag (a black tag of 1000 and above stands for "as red"). The builds whose shoe holds
// no suits count every card so; the mean of two whole tags may be a half point.
double MeanRedBlackTag(int32_t red, int32_t black);

// The value of a card of rank r (1 ace .. 10 ten-valued) in the strategy's count, in tenths of a
// point, as the engines count it: the mean of the two tags for a red/black count, else its tag
// (the oldest files' 10000 is half a point).
double CountValueTenths(const StrategyRecord& strat, int r);

// One stored cell (variant v, table kind j, row k, column t); columns 10..22 come from record 2.
int16_t StoredCell(const StrategyRecord& rec, const MultiParamRecord* extra, int v, int j, int k, int t);

// The six working tables, element (row k, column l) at k + 10 l.
struct WorkingTables {
    std::array<std::array<int16_t, kCells>, kTableKinds> t{};
    int16_t& at(int kind, int k, int l) { return t[kind][k + kRows * l]; }
    int16_t at(int kind, int k, int l) const { return t[kind][k + kRows * l]; }
    bool operator==(const WorkingTables&) const = default;
};

struct LoadRequest {
    // Index-limit mode: 0 all indexes, 1 Illustrious 18, 2 Sweet 16; +100 for the Fab 4
    // surrender plays.
    int mode = 0;
    int deckClass = 1;          // decks the strategy is loaded for, 1..8
    bool das = false;           // double after split allowed
    bool h17 = false;           // dealer hits soft 17
    bool noHoleCard = false;    // European no-hole-card game
    int indexUpper = 99;        // highest index kept (99 = no limit)
    int indexLower = -99;       // lowest index kept (-99 = no limit)

    // Where the engine and the program differ:
    // the engine also resolves the deck-dependent codes 1040, 1041 and the group codes
    // 1043..1047 for the deck class; the program shows them as codes.
    bool resolveDeckCodes = false;
    // the engine counts a half-point strategy in half points, so its pivot is doubled.
    bool halfPointPivot = false;
    // the program drops the index range for a strategy with extra dealer columns.
    bool extraColumnsDropRange = false;
};

// Requests as the two callers build them.
LoadRequest EngineRequest();
LoadRequest ProgramRequest();

struct LoadResult {
    WorkingTables tables;
    int columnsLimit = 9;                 // last dealer column filled: 9, or 22 with record 2
    bool extraColumns = false;            // record 2 was used
    std::array<int32_t, 11> tags{};       // point values of card values 1..10, tenths
    std::array<int32_t, 11> tags2{};      // black-card point values, tenths
    int32_t countBasis = 0;               // 0 half decks, 1 decks, 2 running count, 3 quarter decks
    int32_t insuranceIndex = 0;           // tenths, or 9999 / -9999
    bool insuranceByPivot = false;
    int32_t pivotCount = 1;
    int32_t strategyCountBase = 0;
    int indexUpper = 99;                  // the range actually applied
    int indexLower = -99;
    std::string name;                     // trimmed strategy name
};

// The index-range rule for one cell. A player who keeps only the indexes lower..upper takes an
// index above the range as "never" and one below it as "always". A reversed index (act while the
// count is below it), in either stored encoding (index + 31500 and index - 31500), turns the
// other way: above the range "always", below it "never". Fixed plays keep their meaning and
// the codes of 1000 and above pass unchanged.
int16_t ClampIndex(int code, int upper, int lower);

// True for a reversed ("while below") index code in either encoding; `index` gets its index.
bool IsReversedIndex(int code, int* index = nullptr);

// Runs the load over records already in memory. `extra` is record 2 when the strategy has one
// (ignored otherwise); `basic` is record 1 of the complete basic strategy (strategy 5).
// Columns above the strategy's last column are left as `out.tables` held them.
void LoadStrategyTables(const StrategyRecord& strat, const MultiParamRecord* extra,
                        const StrategyRecord& basic, const LoadRequest& req, LoadResult& out);

// The number part of a strategy file name: strategies 8..17 live in files 100..109.
std::string StrategyFileName(int n);

// The whole load from files: strategy n and the basic strategy 5. A missing file is an error
// naming it; nothing is created.
Status LoadStrategyFromFolder(const std::filesystem::path& folder, int n, const LoadRequest& req,
                              LoadResult& out, StrategyRecord* recOut = nullptr,
                              MultiParamRecord* extraOut = nullptr);

} // namespace kel::play

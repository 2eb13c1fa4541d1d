#pragma once
// The Vantor results file temp.SZZ: a random-access file of fixed-length records. Game (deck
// index d, rule slot s) occupies records (d x 8 + s) x P + 1 .. + P (P = 3 normal, 4 extended,
// 2 old); the normal and extended layouts follow the 42 game slots with the run's
// SimSetupRecord and SimParamRecord. Deck index 0..4 is eight, six, four, two and one deck; rule
// slot 0..7 is 4 x H17 + 2 x LS + DAS, slot 9 the one-deck "H17 D10" game, slot 8 unused.
//
// Reading works on the whole file in memory and checks, before anything is taken from a game,
// that the file holds the game's records, that the header's small fields are in range and that
// every cell the tables compute with is one the engine can produce (finite rounds and histogram
// counts from 0 to `kVantorMaxCellRounds`, a win/loss of at most `kVantorMaxRoundHalfUnits` a
// round of its cell; a game without rounds reads with an empty histogram); a damaged file gives a
// message and leaves the caller's game as it was. Writing is for the Vantor
// run: the set's start (header copies in every game record and the configuration), then each
// finished game.
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/fieldtable.h"
#include "base/status.h"
#include "engine/izrg.h"
#include "records/archivelog.h"
#include "records/simparam.h"
#include "records/simsetup.h"
#include "vantor/game.h"

namespace kel {

namespace fs = std::filesystem;

inline constexpr const char* kVantorResultsFileName = "temp.SZZ";
// Deck counts by deck index.
inline constexpr std::array<int, 5> kVantorDeckCounts{8, 6, 4, 2, 1};
inline constexpr int kVantorOneDeckIndex = 4;
inline constexpr int kVantorD10Slot = 9;
inline constexpr int kVantorD10Choice = 8;   // "H17 D10" in the rule list
inline constexpr int kVantorMaxPlayers = 7;
// The highest true-count index (true count + 40) the engine counts, + 1: the largest lowest
// tracked index that still leaves a row of its own.
inline constexpr int16_t kVantorMaxLowestTCIndex = 81;
// The most rounds one cell of a game can hold: a run deals at most 300,000 million rounds a game
// and files a round into two cells at most (one deck), with room to spare.
inline constexpr double kVantorMaxCellRounds = 1e12;
// The largest result of one round in half units: the engine keeps a round's result as a 32-bit
// number of tenths of a unit, five tenths to the half unit.
inline constexpr double kVantorMaxRoundHalfUnits = 2147483647.0 / 5;

// Deck index of a deck count (8, 6, 4, 2, 1), none for any other count.
std::optional<int> VantorDeckIndex(int deckCount);
// Rule slot of the rule list's choice 0..8 ("H17 D10", choice 8, is slot 9).
int VantorSlotOfRuleChoice(int choice);
// The layout a catalogue record names: kind "C" is the old layout, otherwise the extended-range
// flag chooses between extended and normal.
VantorLayout VantorLayoutOf(const ArchiveLogRecord& log);

// Record number (from 1) of part k (1..P) of a game, and of the two configuration records.
long VantorRecordNumber(VantorLayout layout, int deckIndex, int slot, int part);
long VantorSetupRecordNumber(VantorLayout layout);  // 127 normal, 169 extended
long VantorParamRecordNumber(VantorLayout layout);  // 128 normal, 170 extended

// The fields of a game's header record and of each of its block records in `layout`, with the
// values the engine and the run write in them. A game that holds rounds is read only when its
// header and its blocks hold values of these ranges, and each cell's win/loss no more than its
// rounds can win or lose; the header's small fields are checked for every game.
const FieldTable& VantorHeaderFieldTable(VantorLayout layout);
const FieldTable& VantorBlockFieldTable(VantorLayout layout);

// A game that a set can hold: deck index 0..4, slot 0..7, or slot 9 with one deck.
Status CheckVantorGame(int deckIndex, int slot);
// "six decks, H17 DAS", for messages.
std::string VantorGameName(int deckIndex, int slot);

// A game as the viewer's lists choose it: deck index 0..4 and rule choice 0..8 ("H17 D10" 8).
struct VantorGameChoice {
    int deckChoice = 0;
    int ruleChoice = 0;
    bool operator==(const VantorGameChoice&) const = default;
};
// Whether a set with `header` simulated the game of `choice` (a game it can hold at all).
bool VantorSetHolds(const VantorHeaderFields& header, VantorGameChoice choice);
// The game a stored run opens on: `wanted` when the run holds it; otherwise the wanted deck count
// when the run holds any game of it, else the first deck count it holds (eight, six, four, two,
// one), with the wanted rule set when the run holds it there, else the first rule set it holds
// there. None when the run holds no game at all.
std::optional<VantorGameChoice> VantorHeldGame(const VantorHeaderFields& header, VantorGameChoice wanted);

// How a game is taken in. The viewer halves the rounds of the first 948 cells of a normal-layout
// game whose layout mark is 78 (written when those cells were counted twice); the summaries use
// the rounds as stored.
struct VantorReadOptions {
    bool halveMark78Rounds = true;
};

class VantorResultsFile {
public:
    // The file in `file`, read whole; or a file's bytes, as taken out of an archive. A length that
    // no set of the layout has is refused.
    static Status Load(const fs::path& file, VantorLayout layout, VantorResultsFile& out);
    static Status FromImage(std::vector<uint8_t> image, VantorLayout layout, VantorResultsFile& out);

    VantorLayout layout() const { return layout_; }
    std::span<const uint8_t> image() const { return image_; }

    // Game (deck index, slot) into `game`, replaced whole on success and left alone on failure.
    Status ReadGame(int deckIndex, int slot, VantorGame& game, VantorReadOptions options = {}) const;
    // The set's header, as every game record carries it (that of the first game), checked as a
    // game's header is.
    Status ReadHeader(VantorHeaderFields& header) const;
    // The configuration the set was run with, checked as Configuration Open checks one; old sets
    // have none.
    Status ReadConfig(SimSetupRecord& setup, SimParamRecord& param) const;

private:
    VantorLayout layout_ = VantorLayout::Normal;
    std::vector<uint8_t> image_;
};

// The records of one game, P x 24,004 bytes (normal or extended layout).
std::vector<uint8_t> EncodeVantorGame(const VantorGame& game);

// Start of a set: the header with `header`'s small fields (and empty cells) as every game
// record, then the configuration records. Any earlier file is replaced whole.
Status WriteVantorSetStart(const fs::path& file, VantorLayout layout, const VantorHeaderFields& header,
                           const SimSetupRecord& setup, const SimParamRecord& param);
// A finished game over its records; the set must have been started in the game's layout.
Status WriteVantorGame(const fs::path& file, int deckIndex, int slot, const VantorGame& game);

// The run's totals of one game over its engine calls. The engine starts its cells at zero in
// every call, so these sums are the only running totals; they are kept in double precision and
// narrowed to the file's single precision when stored.
class VantorGameSums {
public:
    explicit VantorGameSums(VantorLayout layout);
    void Clear();
    // One engine call's cells: zQVNwlsq (histogram), zQVNocc and zQVNwl.
    void AddEngineCells(const IZrG& engine);
    // The sums into the game's cells and histogram; its layout and header are set by the caller.
    void StoreInto(VantorGame& game) const;

private:
    VantorLayout layout_;
    int cells_;
    std::vector<double> hist_, occ_, winLoss_;
};

} // namespace kel

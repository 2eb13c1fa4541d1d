#pragma once
// The definition pages of the playing-strategy configurator without widgets: the strategy type
// with its affecting options, the point count, the side-counted cards, the insurance rule and the
// group indexes, as the controls hold them (cell texts, ticks, the chosen option). ShowDefinition
// fills them from a strategy record, CollectDefinition writes them back before the record is
// saved; the grid checks, option handlers and the table-set map are here too, so the window only
// mirrors this state.
//
// Point values are stored in tenths and shown as numbers with at most one decimal; insurance
// indexes are stored in tenths and shown and typed as whole numbers; starting counts and group
// indexes are stored as shown. Every conversion to a whole number rounds halves to the even
// neighbour. Nothing is lost on the way: a cell left empty, or
// still showing the text it was given from the record, keeps the stored value exactly, and a
// value the field can't hold is clamped (point values to -67..67) or refused by the cell check.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "records/strategy.h"

namespace kel::play {

// Working copy of the table-set map: [rule variant 0..7][table kind 0..6].
using TableSetMapWork = std::array<std::array<int16_t, 7>, 8>;

// The affecting options in the order of the record's TableSetFlags.
enum AffectingOption : int { kOptDas = 0, kOptMultiDeck = 1, kOptH17 = 2, kOptNoHole = 3 };
using AffectingOptions = std::array<bool, 4>;
// Their check boxes' control-array indexes in both windows that show them (the numbers of the
// option flags of the rules, 200 for multiple decks).
inline constexpr std::array<int, 4> kAffectingBoxes{0, 200, 6, 23};

// Insurance rule options 0..3: never, red seven rule, insurance decks table, insurance hand table.
enum InsuranceOption : int { kNeverInsure = 0, kRedSeven = 1, kDecksTable = 2, kHandsTable = 3 };

inline constexpr int kPointLimit = 67; // largest point value a card may have, either sign
inline constexpr const char* kNonNumeric = "Non-numeric character";

// The table-set map of the affecting options: every entry of variants 0..6 is 4, the base variant
// and each ticked option's variants get code 2 (3 for the seventh entry of the multiple-deck and
// soft-17 variants). Variant 7 is left as it is.
void BuildTableSetMap(const AffectingOptions& options, TableSetMapWork& work);
// The same, keeping what the Modify Tables window marked: a table that still belongs to the
// strategy keeps its state "opened there" (0) or "copied" (1) from `work` as it was. A map that
// never held a built state (all its entries 0 or 1) has no marks to keep.
void RebuildTableSetMap(const AffectingOptions& options, TableSetMapWork& work);

// A stored value in tenths as shown: 5 -> "0.5", -20 -> "-2", 0 -> "0", -5 -> "-0.5".
std::string ShowTenths(int16_t tenths);
// An insurance index in tenths as its grid shows it, a whole number: 25 -> "2", 35 -> "4",
// -15 -> "-2".
std::string ShowInsurance(int16_t tenths);
// A number as a cell shows it: whole numbers without decimals, others with up to 7 significant
// digits.
std::string ShowNumber(double v);

// Conversions from a cell to the stored value (see the header comment).
int16_t CollectWhole(std::string_view cell, int16_t stored);
// An insurance index: the cell's whole number (halves to even) in tenths, "2.5" -> 20.
int16_t CollectInsurance(std::string_view cell, int16_t stored);
// Point values: the cell's value in tenths after it is clamped to -67..67; `cell` then shows the
// clamped value.
int16_t CollectPointValue(std::string& cell, int16_t stored);
// A tick: a box that shows what the record held keeps the stored value, else -1 or 0.
int16_t CollectFlag(bool ticked, int16_t stored);

enum class DefinitionGrid { G10, G11, G12, G13 };

struct CellCheck {
    bool refused = false;
    std::string text;    // the cell's text afterwards (unchanged when refused)
    std::string message; // the message for a refusal
};
// The check of a grid cell when the user leaves it: G10 keeps the typed number with half points
// and its whole part without; G11 keeps it; G12 and G13 round it to a whole number. Text that is
// not a number is refused, and so is a number the record can't hold.
CellCheck CheckCell(DefinitionGrid grid, std::string_view text, bool halves);

struct DefinitionPages {
    // Strategy type page.
    bool advanced = false;
    AffectingOptions affecting{};
    bool affectingEnabled = false;

    // Counts page: ranks 1 (ace) .. 10 at index rank - 1.
    std::array<std::string, 10> pointValues;
    std::array<std::string, 10> blackValues; // shown only with red/black values
    bool redBlack = false;
    bool halves = false;
    int divisor = -1; // the chosen true-count divisor option, -1 none
    std::array<std::string, 8> startCounts; // 1..8 decks

    // Insurance page.
    int insuranceRule = -1; // InsuranceOption, -1 none
    std::array<std::string, 8> insuranceDecks;  // 1..8 decks
    std::array<std::string, 10> insuranceHands; // "<13", "13" .. "20", "BJ"
    bool handsTableOffered = false;             // the hand-table option may be chosen

    // Side-count page: ranks 1..10 at index rank - 1.
    std::array<bool, 10> sideCount{};

    // Group indexes: group I..V by 1..8 decks.
    std::array<std::array<std::string, 8>, 5> groups;

    TableSetMapWork work{};

    bool decksTableEnabled() const { return insuranceRule == kDecksTable; }
    bool handsTableEnabled() const { return insuranceRule == kHandsTable; }
    int pointRows() const { return redBlack ? 4 : 3; }
};

// Shows `rec` in the pages. A record that holds only the older starting count and step gets its
// eight starting counts filled (and marked so) in memory.
void ShowDefinition(StrategyRecord& rec, DefinitionPages& p);

// Writes the pages into `rec` (including the half-point flag); cells showing clamped values are
// updated.
void CollectDefinition(DefinitionPages& p, StrategyRecord& rec);

// The table-set map of `rec` into the pages' working copy, after the Modify Tables window wrote it.
void TakeTableSetMap(const StrategyRecord& rec, DefinitionPages& p);

// Option handlers.
void ChooseSingle(DefinitionPages& p);   // unticks and disables the affecting options
void ChooseAdvanced(DefinitionPages& p); // enables them, ticks as they were
void SetAffecting(DefinitionPages& p, int option, bool ticked);
// Red/black values: ticking shows the record's black values in the extra row.
void SetRedBlack(DefinitionPages& p, bool ticked, const StrategyRecord& rec);
// Half points: unticking cuts every point value to its whole part.
void SetHalves(DefinitionPages& p, bool ticked);
void SelectInsuranceRule(DefinitionPages& p, int option);

} // namespace kel::play

#pragma once
// The rules of the attach window without widgets: the index-limit boxes, the index range boxes,
// the "Multiple deck" box's deck class, the family descriptions of the strategies and the loader
// request built from the settings the window changes.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "inputs/play/playloader.h"

namespace kel::play {

// The four index-limit boxes: one choice of full indexes, Illustrious 18 or Sweet 16, with the
// Fab 4 surrender plays as an addition to the last two (the box is enabled only with them).
struct IndexLimitBoxes {
    bool full = false, illustrious = false, sweet = false, fab4 = false;
    bool fab4Enabled = false;
    bool operator==(const IndexLimitBoxes&) const = default;
};

// Control-array indexes of the boxes.
enum IndexLimitBox : int { kFullIndexes = 50, kIllustrious18 = 51, kSweet16 = 52, kFab4 = 53 };

// The boxes for an index-limit mode (0 full, 1 Illustrious 18, 2 Sweet 16, plus 100 with Fab 4).
// A mode outside those values shows as full indexes.
IndexLimitBoxes IndexLimitsForMode(int mode);

// The mode the boxes stand for; `previous` keeps its choice when none of the three is ticked.
int IndexLimitModeOf(const IndexLimitBoxes& boxes, int previous);

// The user changed box `box` to `ticked`: the boxes after the window's own follow-up changes.
IndexLimitBoxes IndexLimitChanged(IndexLimitBoxes boxes, int box, bool ticked);

// The index range boxes, checked when the user leaves either ("To:" first).
struct IndexRangeCheck {
    bool ok = false;
    int refusedBox = -1; // 0 "To:", 1 "From:"
    std::string message;
    int16_t upper = 99, lower = -99;
    bool upperTaken = false; // "To:" was taken even though "From:" was refused
    std::string toText, fromText; // the boxes' texts afterwards
};
inline constexpr const char* kRangeNotNumeric = "Non-numeric character found in Point Count Range";
IndexRangeCheck CheckIndexRange(std::string_view toText, std::string_view fromText, int16_t upper, int16_t lower);
// A range bound as its box shows it: a blank, then the number.
std::string RangeText(int16_t bound);

// "Multiple deck": the deck class after the box changed (6 when ticked on a single-deck class, 1
// when unticked on a multiple-deck class), and the seat's deck-class flag for it.
int16_t DeckClassAfterMultipleDeck(int16_t deckClass, bool ticked);
constexpr int16_t SeatDeckClassFlag(int16_t deckClass) { return deckClass > 2 ? -1 : 0; }

// The family description shown for strategy n; none leaves the text shown before.
inline constexpr const char* kBasicDescription =
    "Two Basic Strategies are included: The Composite strategy works for any rules; The Complete Basic Strategy "
    "varies by decks and rules.";
std::optional<std::string> StrategyDescription(int n);

// The loader request of the program for the settings the attach window keeps: index-limit mode,
// deck class (1 single deck, any other value multiple deck), the three rules and the range.
LoadRequest ProgramLoadRequest(int indexLimitMode, int deckClass, bool das, bool h17, bool noHole, int upper,
                               int lower);

} // namespace kel::play

#pragma once
// The Vantor window's Rules page without widgets: the house rules and the true-count settings that
// every game of a set shares, how its rule boxes keep each other consistent, how it is stored
// into the configuration records, the window's custom true-count table (ctc.def), and where a
// game fetched from the online conditions service puts its ticks on the Setup page.
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>

#include "base/status.h"
#include "records/customtable.h"
#include "records/simparam.h"
#include "records/simsetup.h"

namespace kel {

inline constexpr const char* kVantorCustomTableFile = "ctc.def";

// The page's controls as values; the rule boxes by their form index (optx(n)).
struct VantorRulesPage {
    std::string strategyCaption;  // pnlbased
    int16_t aceAdjust = 0;        // sp(15)
    int16_t tcRound = 0;          // opttcd: 0 Round, 1 Truncate, 2 Floor
    int16_t tcResSmall = 2;       // cmbTCR(0), one and two decks: "Quarter Deck"
    int16_t tcResLarge = 1;       // cmbTCR(1), four to eight decks: "Half Deck"
    bool custTCOn = false;        // optCustTCOn
    int16_t burnCards = 0;        // sp(12)
    int16_t splitHands = 4;       // sp(2)
    int16_t hardDouble = 5;       // cmbHDD: "Any hard hand"
    int16_t softDouble = 2;       // cmbSDD: "Any soft hand"
    int16_t doubleCards = 2;      // sp(3)
    // optx(4) no Ace splits, optx(5) resplit Aces, optx(8) burn cards shown, optx(13) draws after
    // Ace split, optx(17) peek on 10, optx(18) peek on Ace, optx(23) no hole card.
    std::array<bool, 24> box{};
};
inline constexpr std::array<int, 7> kVantorRuleBoxes{4, 5, 8, 13, 17, 18, 23};

// The other boxes after box `index` was set to `value`.
void VantorRuleBoxClicked(VantorRulesPage& page, int index, bool value);
// Peek code: 0 none, 1 on Ace and 10, 2 on Ace only.
uint8_t VantorPeekCode(bool peekAce, bool peek10);

// The page as the records hold it (the page's initial values), and the page into the records:
// the rules (DoSaveZra) and the strategy and count settings of seat 0 (DoSaveCfa).
VantorRulesPage VantorRulesFromRecords(const SimParamRecord& param, const SimSetupRecord& setup);
void StoreVantorRules(const VantorRulesPage& page, SimParamRecord& param);
void StoreVantorSeat(const VantorRulesPage& page, SimSetupRecord& setup);

// ctc.def of `folder` into `table` and seat `seat`'s custom table of `param`; a seat left without
// rows gets the ten-row default. A missing file holds no tables. A file that is no record of seven
// seats' tables (emptied, cut short, a column whose row count or values no window writes) is refused
// by its name: nothing of it is kept, and the seat gets the default.
Status LoadVantorCustomTable(const std::filesystem::path& folder, int seat, CustomTableRecord& table,
                             SimParamRecord& param);
// Seat `seat`'s table of `param` into `table` and ctc.def.
Status SaveVantorCustomTable(const std::filesystem::path& folder, int seat, const SimParamRecord& param,
                             CustomTableRecord& table);

// A game fetched from the online service: the deck box to tick (deck index, -1 for a deck count
// that has none) and the rule box 4 x H17 + 2 x LS + DAS. A deck count of 0 counts as one deck.
struct VantorTablewisePick {
    int deckIndex = -1;
    int ruleBox = 0;
};
VantorTablewisePick VantorPickOfGame(int deckCount, bool h17, bool ls, bool das);

} // namespace kel

#pragma once
// The index generator's run plan: the table-set passes the set-up's options ask for, the shoe and
// start-card checks, the shuffle point kept at the same share of a pass's shoe, and the running-
// count offset between the configured shoe and the strategy's own starting count.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "index/indexcodes.h"
#include "records/simparam.h"
#include "records/strategy.h"

namespace kel::ind {

// The set-up's table-set options (check boxes optSets(0..3)).
struct TableSetOptions {
    bool s17AndH17 = false; // "S17 && H17"
    bool sdAndShoe = false; // "SD && Shoe"
    bool addDAS = false;    // "Add DAS"
    bool addENH = false;    // "Add ENH"
};
TableSetOptions OptionsOf(const SimParamRecord& param);

// One pass: the rules it sets (-1 keeps the code left by the passes before), its decks (0 keeps
// the current deck number), the set its indexes are stored under and the caption suffix.
struct PassSpec {
    int tableSetIndex = 0;
    std::string suffix;
    int decks = 0;
    int h17 = -1;
    int das = -1;
    int enhc = -1;
    PassFlags flags;
};
// The passes in their order. The shoe passes run with 6 decks, or the start decks when those are
// 6 or 8.
std::vector<PassSpec> PlanPasses(const TableSetOptions& o, int startDecks);

// Deck numbers of the insurance cells: 1, 2, 4, 6 and 8 with "All", else the current one.
std::vector<int> InsuranceDecks(bool allDecks, int currentDecks);

// Share of the shoe dealt before the shuffle, from the set-up's " Decks" and
// " Shuffle Point/Cards" values (single precision, as the check and the passes use it).
float DealtFraction(int shufflePointCards, int decks);
// The shuffle point that keeps the same share for `decks` decks (halves to even).
int16_t ShufflePointFor(float dealtFraction, int decks);
// A standard shoe of `decks` decks into the configuration's card counts.
void SetStandardShoe(SimParamRecord& param, int decks);

// The shoe checks before any pass: too many or too few cards (the window stays open), or a start
// card too near the shuffle point (the window closes).
struct ShoeCheck {
    std::string message;
    bool closeWindow = false;
    bool ok() const { return message.empty(); }
};
ShoeCheck CheckShoe(const SimParamRecord& param, float dealtFraction);

// The configured shoe's initial running count in the strategy's point values (tenths), and the
// offset the engine adds so that its count starts where the strategy's own starting count for the
// deck number says.
int32_t InitialRunningCount(const SimParamRecord& param, const std::array<int32_t, 11>& tags,
                            const std::array<int32_t, 11>& tags2, bool redBlack);
int32_t RunningCountAdjust(int32_t initialRunningCount, const StrategyRecord& strategy, int deckClass);

// What keeps a table run from generating what was chosen, said before it starts: no table and
// no insurance chosen, or a chosen table none of whose cells is selected in the set-up's
// selection tables (the normal or the hole-card ones). Empty when every chosen table has a cell.
std::string NothingToGenerate(const SimParamRecord& param, bool holeCard);

// The six custom rules the engine does not evaluate (10..15) switched off.
void SwitchOffLastCustomRules(SimParamRecord& param);

} // namespace kel::ind

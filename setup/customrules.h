#pragma once
// The custom rules of a configuration, without widgets: rule r (0..15; 0..9 "Bonus 1".."Bonus 10",
// 10..15 "SideBet 1".."SideBet 6") as the window's controls show it, and the reverse. Item k of
// rule r of a two-dimensional field sits at element r + 16k.
//
// The record's names for the rule fields: CustomRuleChoices (player hand codes), CustomRuleChecks
// (switches: 0 enabled, 1 "Split Hands Count", 2 "Hand must Win", 3 "DD Hands Count", 4 "Ace
// Counts as 1"), CustomVariablePay, CustomFixedPay (tenths), SideBetCount, SideBetBet (tenths),
// CustomFirstTwoOnly, CustomBelowCount ("< Count"), SideBetCountsSet (the side-bet counts have had
// their default), SideBetsMerged, CustomDealerChoices, CustomExactCards, CustomAutoWin.
#include <array>
#include <string>
#include <vector>

#include "records/simparam.h"

namespace kel::custom {

inline constexpr int kRules = 16;
inline constexpr int kFirstSideBet = 10;
inline constexpr int kAlwaysCount = -99; // a side bet's count condition that places it always

// The items of the condition lists; a code is the position of the chosen item.
const std::vector<std::string>& CardCountItems(); // "# of Cards", 13 items
const std::vector<std::string>& TotalItems();     // "Hand Total" / "Dealer Total", 72 items
const std::vector<std::string>& SuitItems();      // "Suits", 7 items
const std::vector<std::string>& CardItems();      // exact cards, 15 items

// "Bonus 1" .. "SideBet 6".
std::string RuleCaption(int r);

// What the window's controls show of one rule. Codes are list positions (-1 none); switches are
// on or off; the four amounts are the texts of their boxes.
struct RuleControls {
    std::array<int, 3> hand{};     // CM(100..102)
    std::array<int, 3> dealer{};   // DM(100..102)
    std::array<int, 14> cards{};   // CME(200..213)
    bool enabled = false;          // CH(0)
    bool splitHandsCount = false;  // CH(1)
    bool handMustWin = false;      // CH(2)
    bool aceCountsAsOne = false;   // CH(3)
    bool automaticWin = false;     // CH(4)
    bool ddHandsCount = false;     // CH(139)
    bool lessCount = false;        // CH(52)
    std::string variable;          // TX(100), whole number
    std::string fixed;             // TX(101), "###0.0"
    std::string count;             // TX(10), whole number
    std::string stake;             // TX(200), "###0.0"
    bool firstTwoOnly = false;     // CH2, for all rules
    bool sideBetsMerged = false;   // CH3, for all side bets
    bool operator==(const RuleControls&) const = default;
};

// The four number boxes: TX(100) ":10 Variable", TX(101) "Fixed", TX(10) "Count", TX(200) "Bet".
enum class Box { Variable, Fixed, Count, Stake };

// Why the text typed into `box` is refused: the payoffs and the stake must lie within what a run
// carries exactly ("The :10 Variable payoff must be between 0 and 100000."). "" for a number in
// range, and for text that is no number at all (SaveUp keeps the stored value for it, as ever).
std::string BoxRefusal(Box box, const std::string& text);
// The text a box shows once it is left: a number in the box's own form (whole, or "###0.0": 2
// typed into "Fixed" shows 2.0), else `shown`, what the box showed before.
std::string BoxShown(Box box, const std::string& text, const std::string& shown);

// `LoadUp`: rule r as the controls show it.
RuleControls LoadUp(const SimParamRecord& param, int r);
// `SaveUp`: the controls into rule r. An amount whose text is not a number, does not fit, or is
// refused by BoxRefusal keeps its stored value; switches are stored -1 on, 0 off.
void SaveUp(const RuleControls& c, int r, SimParamRecord& param);

// The first opening of a configuration gives the six side bets the count condition -99 and
// marks that done; later openings keep the counts the user set.
void InitSideBetCounts(SimParamRecord& param);

// The controls of "&Clear Rule": every list on "Any", every switch off, amounts 0 and the count
// -99; the two switches for all rules stay as they are.
RuleControls ClearedRule(const RuleControls& current);

// "&Clear All": every code, switch and amount of all sixteen rules 0, the side bets' counts -99,
// "First two cards only" and "Side Bets are Merged" off. "Automatic Win", "< Count" and the
// side-bet count mark keep their values.
void ClearAll(SimParamRecord& param);

bool RuleEnabled(const SimParamRecord& param, int r);
void SetRuleEnabled(SimParamRecord& param, int r, bool on);

} // namespace kel::custom

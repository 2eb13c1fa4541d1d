/*
 * Translates one custom rule at a time between the simulation record and a RuleControls value.
 * LoadUp turns stored numbers into list codes, switches and box texts; SaveUp reverses that,
 * passing the four amount texts through BoxRefusal and the same scaling that BoxShown uses. A list
 * code is simply a position in one of the item lists, so those lists and the stored codes belong
 * together. The remaining functions reset rules, set the side-bet default counts or flip a single
 * enable switch, working directly on the record or on a fresh RuleControls.
 */
#include "setup/customrules.h"

#include <algorithm>
#include <optional>

#include "base/boxnumber.h"
#include "base/format.h"
#include "base/vbnum.h"
#include "records/customamounts.h"

namespace kel::custom {

namespace {

constexpr size_t kRuleAmounts = 5905; // 5 x 16 Long, item k of rule r at element r + 16k
// Items per rule in each two-dimensional field. LoadUp and SaveUp move only items 0 to 2 of the
// hand and dealer codes, while ClearAll walks the full 9 and 4, so the items beyond the third
// survive a save but not a clear.
constexpr int kHandItems = 9, kSwitchItems = 5, kAmountItems = 5, kDealerItems = 4, kCardItems = 14;

// Items are grouped by k first, with the sixteen rules side by side: rule 12, item 2 sits at 12 +
// 16 * 2 = 44. Both indexes must already be in range, because r = 16 would land on rule 0 of the
// next item.
size_t At(int r, int k) { return static_cast<size_t>(r + kRules * k); }
int16_t Flag(bool on) { return on ? -1 : 0; }

// Dividing by 10.0 rather than 10 keeps the last digit: 25 shows as 2.5, not 2.0.
std::string Tenths(int32_t v) { return Format(v / 10.0, "###0.0"); }

// A box's text as a whole number (`scale` 10 for the amounts kept in tenths); false when the
// text is not a number or the result does not fit.
bool Amount(const std::string& text, double scale, int32_t& out)
{
    if (!IsBoxNumeric(text))
        return false;
    // The scale is applied before the conversion to a whole number, so "2.5" with scale 10 becomes
    // 25 instead of losing its fraction. When the conversion fails, out is left untouched.
    const std::optional<int32_t> v = CLng(BoxVal(text) * scale);
    if (!v)
        return false;
    out = *v;
    return true;
}

// The stored value of an amount box (tenths for the fixed payoff and the stake).
bool Stored(Box box, const std::string& text, int32_t& out)
{
    return Amount(text, box == Box::Fixed || box == Box::Stake ? 10.0 : 1.0, out);
}

// Count has no limits of its own, so it yields nullopt and BoxRefusal accepts it unconditionally;
// a count too large to store is caught later by Stored.
std::optional<CustomAmount> Limited(Box box)
{
    switch (box) {
    case Box::Variable: return CustomAmount::Variable;
    case Box::Fixed: return CustomAmount::Fixed;
    case Box::Stake: return CustomAmount::Stake;
    case Box::Count: return std::nullopt;
    }
    return std::nullopt;
}

std::vector<std::string> Numbered(const char* prefix, int from, int to)
{
    std::vector<std::string> out;
    for (int i = from; i <= to; ++i)
        out.push_back(prefix + std::to_string(i));
    return out;
}

void Append(std::vector<std::string>& to, const std::vector<std::string>& more) { to.insert(to.end(), more.begin(), more.end()); }

} // namespace

// Positions are what the record stores: "Any" is 0, "2" to "7" are 1 to 6, and ">2" to ">7" are 7
// to 12. Inserting or reordering an item would change the meaning of codes already saved.
const std::vector<std::string>& CardCountItems()
{
    static const std::vector<std::string> items = [] {
        std::vector<std::string> v{"Any"};
        Append(v, Numbered("", 2, 7));
        Append(v, Numbered(">", 2, 7));
        return v;
    }();
    return items;
}

// The same rule on positions holds here: "2" to "25" take 1 to 24, ">2" to ">25" take 25 to 48,
// and "<3" to "<25" take 49 to 71.
const std::vector<std::string>& TotalItems()
{
    static const std::vector<std::string> items = [] {
        std::vector<std::string> v{"Any"};
        Append(v, Numbered("", 2, 25));
        Append(v, Numbered(">", 2, 25));
        Append(v, Numbered("<", 3, 25));
        return v;
    }();
    return items;
}

const std::vector<std::string>& SuitItems()
{
    static const std::vector<std::string> items{"Any", "Suited", "Spade", "Club", "Heart", "Diam.", "Ident."};
    return items;
}

const std::vector<std::string>& CardItems()
{
    static const std::vector<std::string> items{"Any", "A", "2", "3", "4", "5", "6", "7",
                                                "8",   "9", "T", "J", "Q", "K", "X"};
    return items;
}

std::string RuleCaption(int r)
{
    // Side bets restart their numbering at 1, so rule 12 reads "SideBet 3".
    return r < kFirstSideBet ? "Bonus " + std::to_string(r + 1) : "SideBet " + std::to_string(r - kFirstSideBet + 1);
}

std::string BoxRefusal(Box box, const std::string& text)
{
    const std::optional<CustomAmount> a = Limited(box);
    // An empty result does not prove the text usable: it also covers Count and text that is no
    // number. Callers that need the value must test Stored as well, as BoxShown and SaveUp do.
    if (!a || !IsBoxNumeric(text))
        return {};
    // A number too large for the field is refused as out of range, not taken as no number.
    const double v = BoxVal(text);
    int32_t stored = 0;
    // The limits are compared with the number as typed, not with its tenths, while
    // CustomAmountStorable gets the scaled value. Stored comes first because it fills in the value
    // that the last test reads.
    if (!Stored(box, text, stored) || v < CustomAmountLowest(*a) || v > CustomAmountHighest(*a) ||
        !CustomAmountStorable(*a, stored))
        return CustomAmountRange(*a);
    return {};
}

std::string BoxShown(Box box, const std::string& text, const std::string& shown)
{
    int32_t stored = 0;
    // Either test failing brings back the earlier text. Stored is still needed after BoxRefusal,
    // since non-numeric text and an oversized count pass the refusal test.
    if (!BoxRefusal(box, text).empty() || !Stored(box, text, stored))
        return shown;
    return box == Box::Fixed || box == Box::Stake ? Tenths(stored) : std::to_string(stored);
}

RuleControls LoadUp(const SimParamRecord& p, int r)
{
    RuleControls c;
    for (int k = 0; k < 3; ++k) {
        c.hand[static_cast<size_t>(k)] = p.CustomRuleChoices(At(r, k));
        c.dealer[static_cast<size_t>(k)] = p.CustomDealerChoices(At(r, k));
    }
    for (int k = 0; k < kCardItems; ++k)
        c.cards[static_cast<size_t>(k)] = p.CustomExactCards(At(r, k));
    // Any nonzero switch reads as on, although SaveUp writes only -1 or 0. The item numbers must
    // match those in SaveUp; ddHandsCount is item 3 and aceCountsAsOne item 4, which is not the
    // order of the struct's fields.
    c.enabled = p.CustomRuleChecks(At(r, 0)) != 0;
    c.splitHandsCount = p.CustomRuleChecks(At(r, 1)) != 0;
    c.handMustWin = p.CustomRuleChecks(At(r, 2)) != 0;
    c.ddHandsCount = p.CustomRuleChecks(At(r, 3)) != 0;
    c.aceCountsAsOne = p.CustomRuleChecks(At(r, 4)) != 0;
    c.automaticWin = p.CustomAutoWin(static_cast<size_t>(r)) != 0;
    c.variable = std::to_string(p.CustomVariablePay(static_cast<size_t>(r)));
    c.fixed = Tenths(p.CustomFixedPay(static_cast<size_t>(r)));
    c.count = std::to_string(p.SideBetCount(static_cast<size_t>(r)));
    c.stake = Tenths(p.SideBetBet(static_cast<size_t>(r)));
    c.lessCount = p.CustomBelowCount(static_cast<size_t>(r)) != 0;
    c.firstTwoOnly = p.CustomFirstTwoOnly() != 0;
    c.sideBetsMerged = p.SideBetsMerged() != 0;
    return c;
}

void SaveUp(const RuleControls& c, int r, SimParamRecord& p)
{
    const auto u = static_cast<size_t>(r);
    for (int k = 0; k < 3; ++k) {
        p.setCustomRuleChoices(At(r, k), static_cast<int16_t>(c.hand[static_cast<size_t>(k)]));
        p.setCustomDealerChoices(At(r, k), static_cast<int16_t>(c.dealer[static_cast<size_t>(k)]));
    }
    for (int k = 0; k < kCardItems; ++k)
        p.setCustomExactCards(At(r, k), static_cast<int16_t>(c.cards[static_cast<size_t>(k)]));
    p.setCustomRuleChecks(At(r, 0), Flag(c.enabled));
    p.setCustomRuleChecks(At(r, 1), Flag(c.splitHandsCount));
    p.setCustomRuleChecks(At(r, 2), Flag(c.handMustWin));
    p.setCustomRuleChecks(At(r, 3), Flag(c.ddHandsCount));
    p.setCustomRuleChecks(At(r, 4), Flag(c.aceCountsAsOne));
    p.setCustomAutoWin(u, Flag(c.automaticWin));
    int32_t v = 0;
    // On success the lambda leaves the converted amount in the shared v, so each setter has to run
    // straight after its own take. On failure the setter is skipped and the record keeps its
    // previous amount.
    auto take = [&](Box box, const std::string& text) {
        return BoxRefusal(box, text).empty() && Stored(box, text, v);
    };
    if (take(Box::Variable, c.variable))
        p.setCustomVariablePay(u, v);
    if (take(Box::Fixed, c.fixed))
        p.setCustomFixedPay(u, v);
    if (take(Box::Count, c.count))
        p.setSideBetCount(u, v);
    if (take(Box::Stake, c.stake))
        p.setSideBetBet(u, v);
    p.setCustomBelowCount(u, Flag(c.lessCount));
    // These last two values have no rule index: saving any one rule sets them for the whole
    // configuration, which is why ClearedRule carries them over.
    p.setCustomFirstTwoOnly(Flag(c.firstTwoOnly));
    p.setSideBetsMerged(Flag(c.sideBetsMerged));
}

void InitSideBetCounts(SimParamRecord& p)
{
    // Only a mark of exactly -1 counts as done. The mark is set together with the defaults, so a
    // second call changes nothing.
    if (p.SideBetCountsSet() == -1)
        return;
    p.setSideBetCountsSet(-1);
    for (int r = kFirstSideBet; r < kRules; ++r)
        p.setSideBetCount(static_cast<size_t>(r), kAlwaysCount);
}

RuleControls ClearedRule(const RuleControls& current)
{
    // A fresh RuleControls already has code 0, "Any", in each list and its switches off, so only
    // the texts and the two shared switches need filling in. The record changes only when the
    // result goes through SaveUp.
    RuleControls c;
    c.variable = "0";
    c.fixed = "0";
    c.count = std::to_string(kAlwaysCount);
    c.stake = "0";
    c.firstTwoOnly = current.firstTwoOnly;
    c.sideBetsMerged = current.sideBetsMerged;
    return c;
}

void ClearAll(SimParamRecord& p)
{
    for (int r = 0; r < kRules; ++r) {
        for (int k = 0; k < kCardItems; ++k)
            p.setCustomExactCards(At(r, k), 0);
        for (int k = 0; k < kDealerItems; ++k)
            p.setCustomDealerChoices(At(r, k), 0);
        for (int k = 0; k < kSwitchItems; ++k)
            p.setCustomRuleChecks(At(r, k), 0);
        for (int k = 0; k < kAmountItems; ++k)
            p.setI32(kRuleAmounts, At(r, k), 0);
        for (int k = 0; k < kHandItems; ++k)
            p.setCustomRuleChoices(At(r, k), 0);
    }
    p.setCustomFirstTwoOnly(0);
    // Only rules 10 to 15 receive -99 here; the bonus rules do not.
    for (int r = kFirstSideBet; r < kRules; ++r)
        p.setSideBetCount(static_cast<size_t>(r), kAlwaysCount);
    p.setSideBetsMerged(0);
}

bool RuleEnabled(const SimParamRecord& p, int r) { return p.CustomRuleChecks(At(r, 0)) != 0; }

void SetRuleEnabled(SimParamRecord& p, int r, bool on) { p.setCustomRuleChecks(At(r, 0), Flag(on)); }

} // namespace kel::custom

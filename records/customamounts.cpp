/*
 * Checks the stored amounts of enabled custom rules against fixed limits and words the messages
 * that name them. The limits live in one pair of helpers in stored units, and the public functions
 * turn them into typed units or text through the same tenths test, so the number shown and the
 * number enforced can't drift apart.
 */
#include "records/customamounts.h"

namespace kel {

namespace {

// Rules 0 to 9 are bonuses and 10 to 15 side bets, so index 10 is named "SideBet 1" and index 15
// "SideBet 6".
constexpr int kRules = 16, kFirstSideBet = 10;

const char* Label(CustomAmount a)
{
    switch (a) {
    case CustomAmount::Variable: return "The :10 Variable payoff";
    case CustomAmount::Fixed: return "The Fixed payoff";
    case CustomAmount::Stake: return "The side bet's Bet";
    }
    return "";
}

int32_t Highest(CustomAmount a)
{
    switch (a) {
    case CustomAmount::Variable: return kMaxVariablePay;
    case CustomAmount::Fixed: return kMaxFixedPay;
    case CustomAmount::Stake: return kMaxSideBetStake;
    }
    return 0;
}

// A payoff may be negative (a rule that costs the seat); a side bet's stake may not.
int32_t Lowest(CustomAmount a) { return a == CustomAmount::Stake ? 0 : -Highest(a); }

bool InTenths(CustomAmount a) { return a != CustomAmount::Variable; }

std::string RuleName(int r)
{
    return r < kFirstSideBet ? "Bonus " + std::to_string(r + 1) : "SideBet " + std::to_string(r - kFirstSideBet + 1);
}

// A limit as the box shows it: whole, or units with one decimal.
std::string Shown(CustomAmount a, int32_t stored)
{
    if (!InTenths(a))
        return std::to_string(stored);
    // The sign is written separately because -5 / 10 is 0 and would lose it: -5 shows as "-0.5".
    // Widening to 64 bits first keeps the negation defined for the lowest 32-bit value.
    const int64_t whole = stored < 0 ? -static_cast<int64_t>(stored) : stored;
    return (stored < 0 ? "-" : "") + std::to_string(whole / 10) + "." + std::to_string(whole % 10);
}

} // namespace

double CustomAmountLowest(CustomAmount a) { return InTenths(a) ? Lowest(a) / 10.0 : Lowest(a); }

double CustomAmountHighest(CustomAmount a) { return InTenths(a) ? Highest(a) / 10.0 : Highest(a); }

std::string CustomAmountRange(CustomAmount a)
{
    return std::string(Label(a)) + " must be between " + Shown(a, Lowest(a)) + " and " + Shown(a, Highest(a)) + ".";
}

// Both ends are allowed. The 64-bit parameter lets a caller test a number before narrowing it to
// the field.
bool CustomAmountStorable(CustomAmount a, int64_t stored) { return stored >= Lowest(a) && stored <= Highest(a); }

// Stops at the first fault, testing variable, fixed, then stake within a rule. A stake of -5 in
// rule 10 gives "The side bet's Bet of SideBet 1 is -0.5; it must be between 0.0 and 1000.0."
std::string CustomAmountRefusal(const SimParamRecord& param)
{
    for (int r = 0; r < kRules; ++r) {
        const auto u = static_cast<size_t>(r);
        if (param.CustomRuleChecks(u) == 0)
            continue;
        struct Stored {
            CustomAmount a;
            int32_t value;
            bool used;
        };
        const bool sideBet = r >= kFirstSideBet;
        const bool autoWin = !sideBet && param.CustomAutoWin(u) != 0;
        // "Automatic Win" replaces a bonus's variable payoff; its fixed payoff is still paid.
        const Stored amounts[] = {{CustomAmount::Variable, param.CustomVariablePay(u), !autoWin},
                                  {CustomAmount::Fixed, param.CustomFixedPay(u), true},
                                  {CustomAmount::Stake, param.SideBetBet(u), sideBet}};
        for (const Stored& s : amounts)
            if (s.used && !CustomAmountStorable(s.a, s.value))
                return std::string(Label(s.a)) + " of " + RuleName(r) + " is " + Shown(s.a, s.value) +
                       "; it must be between " + Shown(s.a, Lowest(s.a)) + " and " + Shown(s.a, Highest(s.a)) +
                       ". Change it in Custom Rules and start again.";
    }
    return {};
}

} // namespace kel

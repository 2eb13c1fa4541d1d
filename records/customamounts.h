#pragma once
// The amounts of the custom bonuses and side bets that a run carries exactly. A round's result is
// kept in tenths per unit of the bet in 32 bits, and the run's sums hand out at most 2^53 exactly:
// with every one of the sixteen rules paying on each of a seat's four hands at the largest bet of
// 200 units, these limits keep one round within the first and a million rounds within the second.
// The Custom Rules window refuses amounts outside them as they are typed, and the start of a run
// and the engine refuse a configuration that holds one.
#include <cstdint>
#include <string>

#include "records/simparam.h"

namespace kel {

inline constexpr int32_t kMaxVariablePay = 100000; // ":10 Variable": 100000 pays 10,000 to 1
inline constexpr int32_t kMaxFixedPay = 100000;    // "Fixed", in tenths: 10,000.0 units
inline constexpr int32_t kMaxSideBetStake = 10000; // "Bet", in tenths of the bet: 1,000.0 bets

// The four amounts of a rule (the count condition is no amount).
enum class CustomAmount { Variable, Fixed, Stake };

// The limits of an amount as the user types it (":10 Variable" whole, "Fixed" and "Bet" in units
// with one decimal), and the message that names them.
double CustomAmountLowest(CustomAmount a);
double CustomAmountHighest(CustomAmount a);
std::string CustomAmountRange(CustomAmount a); // "The :10 Variable payoff must be between -100000 and 100000."

// Whether a stored amount (tenths where the field holds tenths) lies within its limits.
bool CustomAmountStorable(CustomAmount a, int64_t stored);

// The first enabled rule of `param` (bonuses 1 to 10, then side bets 1 to 6) holding an amount
// outside its limits, in words naming the rule and the range; "" when every enabled rule is sound.
// A rule that is not enabled plays no part in a run and is not examined.
std::string CustomAmountRefusal(const SimParamRecord& param);

} // namespace kel

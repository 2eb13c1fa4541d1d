#include "records/customamounts.h"

#include <gtest/gtest.h>

namespace kel {
namespace {

// A configuration whose enabled rules hold an amount a run cannot carry is refused, naming the
// rule, the amount and the range; rules that are off, and a bonus's variable payoff under
// "Automatic Win", play no part and are not examined.
TEST(CustomAmounts, OutOfRangeAmountsOfEnabledRulesAreRefused)
{
    struct Case {
        const char* name;
        void (*set)(SimParamRecord&);
        const char* refusal; // "" passes
    };
    const Case cases[] = {
        {"none enabled", [](SimParamRecord& p) { p.setCustomVariablePay(3, 99999999); }, ""},
        {"at the limits",
         [](SimParamRecord& p) {
             p.setCustomRuleChecks(10, -1);
             p.setCustomVariablePay(10, kMaxVariablePay);
             p.setCustomFixedPay(10, kMaxFixedPay);
             p.setSideBetBet(10, kMaxSideBetStake);
         },
         ""},
        {"side bet paying 99999999",
         [](SimParamRecord& p) {
             p.setCustomRuleChecks(10, -1);
             p.setCustomVariablePay(10, 99999999);
         },
         "The :10 Variable payoff of SideBet 1 is 99999999; it must be between -100000 and 100000. Change it in Custom "
         "Rules and start again."},
        // A rule may cost the seat: a negative payoff is carried like a positive one.
        {"negative fixed payoff",
         [](SimParamRecord& p) {
             p.setCustomRuleChecks(2, -1);
             p.setCustomFixedPay(2, -15);
         },
         ""},
        {"fixed payoff below its range",
         [](SimParamRecord& p) {
             p.setCustomRuleChecks(2, -1);
             p.setCustomFixedPay(2, -kMaxFixedPay - 1);
         },
         "The Fixed payoff of Bonus 3 is -10000.1; it must be between -10000.0 and 10000.0. Change it in Custom Rules "
         "and start again."},
        {"negative stake of a side bet",
         [](SimParamRecord& p) {
             p.setCustomRuleChecks(11, -1);
             p.setSideBetBet(11, -5);
         },
         "The side bet's Bet of SideBet 2 is -0.5; it must be between 0.0 and 1000.0. Change it in Custom Rules and "
         "start again."},
        {"stake of a side bet",
         [](SimParamRecord& p) {
             p.setCustomRuleChecks(15, -1);
             p.setSideBetBet(15, kMaxSideBetStake + 1);
         },
         "The side bet's Bet of SideBet 6 is 1000.1; it must be between 0.0 and 1000.0. Change it in Custom Rules and "
         "start again."},
        {"a bonus's stake box is not its own",
         [](SimParamRecord& p) {
             p.setCustomRuleChecks(0, -1);
             p.setSideBetBet(0, -7);
         },
         ""},
        {"automatic win replaces the variable payoff",
         [](SimParamRecord& p) {
             p.setCustomRuleChecks(4, -1);
             p.setCustomAutoWin(4, -1);
             p.setCustomVariablePay(4, 99999999);
         },
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SimParamRecord p;
        c.set(p);
        EXPECT_EQ(CustomAmountRefusal(p), c.refusal);
    }
    EXPECT_EQ(CustomAmountRange(CustomAmount::Variable), "The :10 Variable payoff must be between -100000 and 100000.");
    EXPECT_EQ(CustomAmountRange(CustomAmount::Fixed), "The Fixed payoff must be between -10000.0 and 10000.0.");
}

} // namespace
} // namespace kel

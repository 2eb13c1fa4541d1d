// Settlement rules on their own: a hand against the dealer with the tie and dealer-22 rules, the
// dealer's mistakes on the first hand, and the card bonuses.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "engine/settle_rules.h"

namespace kel {
namespace {

using Pots = std::array<int32_t, 11>;

// Every error at a rate of 1000 per 1000 fires on its occasion (a draw above 0).
SettleRules WithErrors(std::initializer_list<int> errors)
{
    SettleRules r;
    for (int e : errors) {
        r.errorOn[static_cast<size_t>(e)] = true;
        // A threshold is one minus the rate, so a rate of 1000 per 1000 becomes 0 and practically
        // each draw exceeds it.
        r.errorThreshold[static_cast<size_t>(e)] = 0.0f;
    }
    // Set even for an empty list, so a row without errors still runs with the first-hand switch on
    // and shows that nothing fires.
    r.firstHandErrors = true;
    return r;
}

TEST(SettleRules, HandAgainstDealer)
{
    // Results are in tenths of the bet. The player's bust counts before the dealer's: 22 against
    // 22 loses even with push22. That rule needs a dealer total of exactly 22, so 21 against 26
    // still wins 10. A dealer total of 0 loses to a standing 18, and the tie rule goes by total,
    // so 17 against 17 stays a push when only 18 is marked.
    struct Case {
        int32_t hand, dealer;
        bool tie18, push22;
        int32_t want;
    } cases[] = {
        {20, 19, false, false, 10},  {19, 20, false, false, -10}, {22, 17, false, false, -10},
        {18, 22, false, false, 10},  {18, 0, false, false, 10},   {18, 18, false, false, 0},
        {18, 18, true, false, -10},  {17, 17, true, false, 0},    {18, 22, false, true, 0},
        {22, 22, false, true, -10},  {21, 26, false, true, 10},   {12, 22, true, true, 0},
    };
    for (const Case& c : cases) {
        SettleRules r;
        r.tieLoses[18] = c.tie18;
        r.push22 = c.push22;
        EXPECT_EQ(HandVersusDealer(c.hand, c.dealer, r), c.want)
            << c.hand << " v " << c.dealer << " tie18 " << c.tie18 << " push22 " << c.push22;
    }
}

TEST(SettleRules, RulesReadFromTheSettings)
{
    SimConfig c;
    SetupTables t;
    c.DealerWinsTie19 = -1;
    // With this switch and the one for 19 both on, only 19 may come out as a losing tie; the
    // general switch must not mark the other totals.
    c.DealerWinsAnyTie = -1;
    t.DealerPush22 = -1;
    t.DealerErrorOn[kLosePushes] = -1;
    t.DealerErrorThreshold[kLosePushes] = 0.75f;
    c.BonusesOn = 1;
    c.BonusPay[AJBlackjackPay] = 30;
    c.AJBlackjackChance = 0.25f;
    const SettleRules r = SettleRules::From(c, t);
    // Checks the neighbours of 19 as well, so a shifted index into tieLoses would show up.
    for (int total = 16; total <= 22; ++total)
        EXPECT_EQ(r.tieLoses[static_cast<size_t>(total)], total == 19) << total;
    EXPECT_TRUE(r.push22);
    EXPECT_TRUE(r.errorOn[kLosePushes]);
    EXPECT_FALSE(r.errorOn[kPayPushes]);
    // No setting of its own is given above; one dealer error switched on is enough here to turn on
    // the first-hand errors.
    EXPECT_TRUE(r.firstHandErrors);
    EXPECT_FLOAT_EQ(r.errorThreshold[kLosePushes], 0.75f);
    EXPECT_TRUE(r.bonusesOn);
    EXPECT_EQ(r.pay[AJBlackjackPay], 30);
    EXPECT_FLOAT_EQ(r.chance[AJBlackjackPay], 0.25f);
    // No chance was set for this bonus, so it must come through as certain, unlike the 0.25 above.
    EXPECT_FLOAT_EQ(r.chance[Sevens777Pay], 1.0f);
}

TEST(SettleRules, FirstHandWithDealerErrors)
{
    // The last array holds how often each error fired, indexed by error number. Errors act in turn
    // on the running result: 17 against 19 starts at -10, becomes 0 as a pushed loss, then -10
    // again as a lost push, so two errors are counted. A push already paid is at 10 and gives the
    // lose-pushes error no occasion.
    struct Case {
        const char* what;
        std::initializer_list<int> errors;
        int32_t total, dealer;
        bool doubled, tie18;
        int32_t want;
        std::array<int32_t, 7> fired;
    } cases[] = {
        {"pay pushes then lose pushes: the push stays paid", {kPayPushes, kLosePushes}, 18, 18, false, false, 10,
         {1, 0, 0, 0, 0, 0, 0}},
        {"push losing hands then lose pushes: lost again", {kPushLosingHands, kLosePushes}, 17, 19, false, false, -10,
         {0, 1, 0, 0, 1, 0, 0}},
        {"pay early bets: busted hand against a dealer bust", {kPayEarlyBets}, 24, 23, false, false, 0,
         {0, 0, 1, 0, 0, 0, 0}},
        {"pay early bets: doubled busted hand against a dealer bust", {kPayEarlyBets}, 24, 23, true, false, 0,
         {0, 0, 1, 0, 0, 0, 0}},
        {"pay early bets: busted hand against a dealer 20", {kPayEarlyBets}, 24, 20, false, false, -10,
         {0, 0, 0, 0, 0, 0, 0}},
        {"doubled push lost under the tie rule", {}, 18, 18, true, true, -20, {0, 0, 0, 0, 0, 0, 0}},
        {"pay pushes on a doubled push pays one unit", {kPayPushes}, 19, 19, true, false, 10, {1, 0, 0, 0, 0, 0, 0}},
        {"push winning hands on a doubled win", {kPushWinningHands}, 20, 19, true, false, 0, {0, 0, 0, 0, 0, 1, 0}},
        {"errors off leave a doubled bust", {}, 23, 0, true, false, -20, {0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SettleRules r = WithErrors(c.errors);
        r.tieLoses[18] = c.tie18;
        AuxRandom aux;
        aux.Seed(7);
        Pots pots{};
        // Settling comes first because the error step works on its result. For a doubled 20
        // against 19 the win is 20 tenths, which the push-winning-hands error brings to 0. Both
        // calls get the same pots, so the counts checked below cover the two steps together.
        int32_t v = SettleFirstHand(c.total, c.dealer, c.doubled, r, aux, pots);
        v = FirstHandErrors(v, r, aux, pots);
        EXPECT_EQ(v, c.want) << c.what;
        for (int e = 0; e < 7; ++e)
            EXPECT_EQ(pots[static_cast<size_t>(e)], c.fired[static_cast<size_t>(e)]) << c.what << ", error " << e;
    }
}

TEST(SettleRules, DealerErrorsFireAtTheirRate)
{
    // 250 per 1000: a pushed hand is paid about one time in four.
    SettleRules r;
    r.errorOn[kPayPushes] = true;
    // Gives 0.75, so only draws in the top quarter of the range from 0 to 1 fire.
    r.errorThreshold[kPayPushes] = 1.0f - 250.0f / 1000.0f;
    AuxRandom aux;
    aux.Seed(11);
    // Cleared once, before the loop: the calls add to the same counters, and the total is divided
    // by kN at the end.
    Pots pots{};
    constexpr int kN = 200000;
    for (int i = 0; i < kN; ++i)
        FirstHandErrors(0, r, aux, pots);
    // Standard deviation of a share with chance 0.25: about 0.00097 for 200000 hands, so five of
    // them allow roughly 0.245 to 0.255.
    const double sd = std::sqrt(0.25 * 0.75 / kN);
    EXPECT_NEAR(pots[kPayPushes] / static_cast<double>(kN), 0.25, 5 * sd);
}

TEST(SettleRules, CardBonuses)
{
    SettleRules r;
    r.bonusesOn = true;
    // Makes each bonus certain, so the expected counts and amounts don't depend on random draws.
    r.chance.fill(1.0f);
    r.pay[FiveCardPay] = 10;
    r.pay[SixCardPay] = 20;
    r.pay[Five21Pay] = 30;
    r.pay[Six21Pay] = 40;
    r.pay[Sevens777Pay] = 50;
    r.pay[Run678Pay] = 60;
    // A hand is its total, its number of cards and its first three cards. Bonuses add up: a
    // five-card 21 gets 10 + 30 = 40 from two bonuses. A six-card 21 gets 10 + 20 + 40 = 70 from
    // three, without the five-card 21 bonus. Slot 1 of the results takes the three-card bonuses
    // and slot 2 those for the number of cards; 8, 6, 7 shows that a run may come in any order.
    struct Case {
        const char* what;
        BonusHand hand;
        std::array<int32_t, 3> count, amount;
    } cases[] = {
        {"five cards standing on 20", {20, 5, 2, 3, 4}, {0, 0, 1}, {0, 0, 10}},
        {"five-card 21", {21, 5, 2, 3, 4}, {0, 0, 2}, {0, 0, 40}},
        {"six-card 21", {21, 6, 2, 3, 2}, {0, 0, 3}, {0, 0, 70}},
        {"six cards on 19", {19, 6, 2, 3, 2}, {0, 0, 2}, {0, 0, 30}},
        {"seven-seven-seven", {21, 3, 7, 7, 7}, {0, 1, 0}, {0, 50, 0}},
        {"eight-six-seven", {21, 3, 8, 6, 7}, {0, 1, 0}, {0, 60, 0}},
        {"seven-seven and a six is no run", {20, 3, 7, 7, 6}, {0, 0, 0}, {0, 0, 0}},
        {"four cards", {21, 4, 2, 2, 7}, {0, 0, 0}, {0, 0, 0}},
        {"busted five cards", {25, 5, 2, 3, 4}, {0, 0, 0}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        AuxRandom aux;
        // The result passed is a win of 10 for each row, the busted one included, so there it is
        // the total of 25 that must stop the bonus.
        const BonusPaid paid = CardBonuses(c.hand, 10, r, aux);
        EXPECT_EQ(paid.count, c.count) << c.what;
        EXPECT_EQ(paid.amount, c.amount) << c.what;
    }
}

TEST(SettleRules, BonusMustWin)
{
    SettleRules r;
    r.bonusesOn = true;
    r.bonusMustWin = true;
    r.pay[FiveCardPay] = 10;
    AuxRandom aux;
    const BonusHand fiveCards{20, 5, 2, 3, 4};
    // A push is not a win, so under this rule it pays no bonus, just like the loss below.
    EXPECT_EQ(CardBonuses(fiveCards, 0, r, aux).total(), 0);
    EXPECT_EQ(CardBonuses(fiveCards, -10, r, aux).total(), 0);
    EXPECT_EQ(CardBonuses(fiveCards, 10, r, aux).total(), 10);
    r.bonusMustWin = false;
    EXPECT_EQ(CardBonuses(fiveCards, -10, r, aux).total(), 10);
    // The main switch overrides the rest: even a winning five-card hand with a pay of 10 gets
    // nothing.
    r.bonusesOn = false;
    EXPECT_EQ(CardBonuses(fiveCards, 10, r, aux).total(), 0);
}

TEST(SettleRules, SuitedBonusesPayByChance)
{
    // "AJ Blackjack" at 30 tenths pays about one blackjack in four; a 21 of three cards never.
    SettleRules r;
    r.bonusesOn = true;
    r.pay[AJBlackjackPay] = 30;
    r.chance[AJBlackjackPay] = 0.25f;
    AuxRandom aux;
    aux.Seed(3);
    constexpr int kN = 200000;
    int paid = 0;
    for (int i = 0; i < kN; ++i) {
        // The card count is 2, so the 5 in the third place is not part of the blackjack. The
        // result of 15 is a blackjack win at three to two.
        const BonusPaid p = CardBonuses(BonusHand{21, 2, 1, 10, 5}, 15, r, aux);
        paid += p.count[0];
        EXPECT_EQ(p.amount[0], 30 * p.count[0]);
        // Also totals 21 and wins, but with three cards it is no blackjack, so the total must be 0
        // in each pass, whatever the draw.
        EXPECT_EQ(CardBonuses(BonusHand{21, 3, 5, 6, 10}, 10, r, aux).total(), 0);
    }
    const double sd = std::sqrt(0.25 * 0.75 / kN);
    EXPECT_NEAR(paid / static_cast<double>(kN), 0.25, 5 * sd);
}

} // namespace
} // namespace kel

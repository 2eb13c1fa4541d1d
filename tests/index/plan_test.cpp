// The index generator's run plan: table-set passes, shoe checks, shuffle points and the
// running-count offset.
#include <gtest/gtest.h>

#include "index/indexplan.h"

#include <functional>
#include <string>
#include <vector>

namespace kel::ind {
namespace {

// Flattens a plan into one string with a bracket per pass (set index, suffix, deck number), so a
// single comparison checks the number of passes, their order and their contents.
std::string Suffixes(const std::vector<PassSpec>& passes)
{
    std::string s;
    for (const PassSpec& p : passes)
        s += "[" + std::to_string(p.tableSetIndex) + p.suffix + "/" + std::to_string(p.decks) + "]";
    return s;
}

TEST(Passes, OrderSetsAndDecks)
{
    // Without options a single pass over set 0 remains. Its deck number is 0 although 6 was asked
    // for, as only passes split into shoe and single deck carry one.
    EXPECT_EQ(Suffixes(PlanPasses({}, 6)), "[0/0]");
    EXPECT_EQ(Suffixes(PlanPasses({true, true, true, true}, 2)),
              "[1: S17, Shoe/6][0: S17, SD/1][3: H17, Shoe/6][2: H17, SD/1][5: Shoe, DAS/6][4: SD, DAS/1][6: NH/0]");
    // The shoe pass takes the 8 decks asked for, while in the plan above, asked for 2, it runs
    // with 6. The single-deck pass has 1 in both.
    EXPECT_EQ(Suffixes(PlanPasses({false, true, false, false}, 8)), "[1: Shoe/8][0: SD/1]");
    EXPECT_EQ(Suffixes(PlanPasses({true, false, true, false}, 4)), "[0: S17/0][2: H17/0][4: DAS/0]");

    const auto p = PlanPasses({true, true, true, false}, 6);
    // h17 is an instruction to the run: 0 or 1 sets the rule and -1 leaves it alone. flags.h17
    // says separately whether the pass belongs to an H17 set, so the two can differ within one
    // pass.
    EXPECT_EQ(p[0].h17, 0);
    EXPECT_EQ(p[2].h17, 1);
    EXPECT_TRUE(p[2].flags.h17);
    EXPECT_TRUE(p[3].flags.h17);
    EXPECT_EQ(p[3].h17, -1); // keeps the H17 code of the pass before
    EXPECT_TRUE(p[4].flags.das);
    EXPECT_FALSE(p[4].flags.h17);
    EXPECT_EQ(p[4].h17, -1); // the DAS passes keep the H17 rule
    EXPECT_EQ(p[4].das, 1);
    // With the first argument true the deck number passed in plays no part in choosing the list;
    // with false it is the whole list.
    EXPECT_EQ(InsuranceDecks(true, 6), (std::vector<int>{1, 2, 4, 6, 8}));
    EXPECT_EQ(InsuranceDecks(false, 2), (std::vector<int>{2}));
}

// What a table run would leave out of what was chosen: every case names the tables concerned.
TEST(Plan, NothingToGenerate)
{
    struct Case {
        const char* name;
        std::function<void(SimParamRecord&)> set;
        bool holeCard;
        std::vector<std::string> named; // empty: the run may start
        // Null when no wording is checked. Only a null phrase together with an empty list of names
        // means that the result must be an empty string.
        const char* phrase;
    };
    auto cell = [](SimParamRecord& p, int kind, int maskRow, int col) {
        p.setIndexTables(static_cast<size_t>(kind), -1);
        // The selection is one flat array: 7 kinds to a row, 10 rows to a column. The row counts
        // from 0 and the column from 1, so row 1, column 9 lies at kind + 7 + 560.
        p.setIndexSelection(static_cast<size_t>(kind + 7 * maskRow + 70 * (col - 1)), 1);
    };
    // Ticks the same table box as cell() but marks the cell in the separate hole-card selection.
    // Columns may pass 10 here: column 23 in row 0 lies at kind + 1540.
    auto cellHC = [](SimParamRecord& p, int kind, int maskRow, int col) {
        p.setIndexTables(static_cast<size_t>(kind), -1);
        p.setIndexSelectionHC(static_cast<size_t>(kind + 7 * maskRow + 70 * (col - 1)), 1);
    };
    const Case cases[] = {
        {"nothing chosen", [](SimParamRecord&) {}, false, {}, "No index table is chosen"},
        {"insurance only", [](SimParamRecord& p) { p.setAddInsurance(-1); }, false, {}, nullptr},
        {"surrender ticked, no cell", [](SimParamRecord& p) { p.setIndexTables(kSurrender, -1); }, false,
         {"\"Surrender\" table is"}, "No cell of the"},
        {"surrender cell", [&](SimParamRecord& p) { cell(p, kSurrender, 0, 10); }, false, {}, nullptr},
        // Dealer 2 to 6 are no surrender cells of the normal layout.
        {"surrender cell against a six", [&](SimParamRecord& p) { cell(p, kSurrender, 0, 5); }, false,
         {"\"Surrender\""}, nullptr},
        {"two empty of three", [&](SimParamRecord& p) {
             // Hard H/S has a selected cell and must not hide the two ticked tables without one,
             // so the message is still expected and speaks of tables in the plural.
             cell(p, kHardHS, 1, 9);
             p.setIndexTables(kSplit, -1);
             p.setIndexTables(kHardDD, -1);
         },
         false, {"\"Split\"", "\"Hard DD\"", "tables is"}, "clear the tables' boxes"},
        // The "AT" row of the hole-card soft doubles is never generated.
        {"soft DD hole card AT only", [&](SimParamRecord& p) { cellHC(p, kSoftDD, 0, 3); }, true, {"\"Soft DD\""}, nullptr},
        {"hole card cells in the normal table", [&](SimParamRecord& p) { cell(p, kHardHS, 0, 1); }, true,
         {"\"Hard H/S\""}, nullptr},
        {"hole card cell", [&](SimParamRecord& p) { cellHC(p, kHardHS, 0, 23); }, true, {}, nullptr},
    };
    for (const Case& c : cases) {
        // A fresh record for each case, so that boxes and cells set by one case cannot reach the
        // next.
        SimParamRecord p;
        c.set(p);
        const std::string why = NothingToGenerate(p, c.holeCard);
        if (c.named.empty() && !c.phrase) {
            EXPECT_EQ(why, "") << c.name;
            continue;
        }
        EXPECT_FALSE(why.empty()) << c.name;
        for (const std::string& n : c.named)
            EXPECT_NE(why.find(n), std::string::npos) << c.name << ": " << why;
        if (c.phrase) {
            EXPECT_NE(why.find(c.phrase), std::string::npos) << c.name << ": " << why;
        }
    }
}

TEST(Shoe, CardCountsAndStartCard)
{
    SimParamRecord p;
    auto shoe = [&](int aces, int tens) {
        // The other values are emptied too, which makes the total exactly aces + tens. Slot 0
        // holds the aces and slot 9 the tens.
        for (size_t v = 0; v < 10; ++v)
            p.setShoeCounts(v, 0);
        p.setShoeCounts(0, static_cast<int16_t>(aces));
        p.setShoeCounts(9, static_cast<int16_t>(tens));
    };
    // Both limits are inclusive: 36 cards pass and 35 fail, then 16 + 400 = 416 pass and 17 + 400
    // = 417 fail.
    shoe(0, 36);
    EXPECT_TRUE(CheckShoe(p, 1.0f).ok());
    shoe(0, 35);
    EXPECT_EQ(CheckShoe(p, 1.0f).message, "Cannot specify fewer than 36 cards.");
    // A wrong card count leaves the window open, unlike the starting card refusal at the end of
    // this test.
    EXPECT_FALSE(CheckShoe(p, 1.0f).closeWindow);
    shoe(16, 400);
    EXPECT_TRUE(CheckShoe(p, 1.0f).ok());
    shoe(17, 400);
    EXPECT_EQ(CheckShoe(p, 1.0f).message, "Cannot specify more than 416 cards.");

    shoe(0, 100);
    p.setIndexStartCard(47); // 0.5 x 100 - 47 = 3 passes
    EXPECT_TRUE(CheckShoe(p, 0.5f).ok());
    p.setIndexStartCard(48); // 2 closes the window
    const ShoeCheck c = CheckShoe(p, 0.5f);
    EXPECT_EQ(c.message, "The Starting Card is too high.");
    EXPECT_TRUE(c.closeWindow);
}

TEST(Shoe, ShufflePointKeepsItsShare)
{
    // 78 of 6 x 52 = 312 cards stay behind the shuffle point, which is a quarter, so 0.75 is
    // dealt.
    const float dealt = DealtFraction(78, 6); // 75 %
    EXPECT_FLOAT_EQ(dealt, 0.75f);
    // The undealt quarter is carried over to the new shoe size: 0.25 x 52 = 13 for one deck and
    // 0.25 x 416 = 104 for eight.
    EXPECT_EQ(ShufflePointFor(dealt, 1), 13);
    EXPECT_EQ(ShufflePointFor(dealt, 8), 104);
    EXPECT_EQ(ShufflePointFor(DealtFraction(26, 1), 1), 26);
    // 1 - dealt = 0.125 of 2 decks is 13; of 1 deck 6.5, to the even 6.
    EXPECT_EQ(ShufflePointFor(DealtFraction(13, 2), 1), 6);
    SimParamRecord p;
    // Two decks hold 2 x 4 = 8 aces. Slot 9 takes all four ten-valued ranks, hence 2 x 16 = 32.
    SetStandardShoe(p, 2);
    EXPECT_EQ(p.ShoeCounts(0), 8);
    EXPECT_EQ(p.ShoeCounts(9), 32);
}

TEST(RunningCount, OffsetFromTheShoeAndTheStrategy)
{
    SimParamRecord p;
    SetStandardShoe(p, 6);
    // Point values are indexed by card value, 1 for the ace up to 10 for the tens, and are held in
    // tenths: 10 stands for one point.
    std::array<int32_t, 11> hilo{}, none{};
    for (int v = 2; v <= 6; ++v)
        hilo[static_cast<size_t>(v)] = 10;
    hilo[1] = hilo[10] = -10;
    EXPECT_EQ(InitialRunningCount(p, hilo, none, false), 0); // balanced
    std::array<int32_t, 11> ko = hilo;
    ko[7] = 10;
    // Six decks hold 24 sevens at one point each, so the whole shoe sums to +24, and the count
    // starts at the negative of that sum.
    EXPECT_EQ(InitialRunningCount(p, ko, none, false), -24); // unbalanced by 4 a deck
    // Red and black point values: the mean of the two sums, halves to even.
    std::array<int32_t, 11> red = hilo, black = hilo;
    red[7] = 10;
    // Only the red values count the seven: the sums are 24 and 0, their mean is 12.
    EXPECT_EQ(InitialRunningCount(p, red, black, true), -12);
    StrategyRecord s;
    // Start counts are indexed by decks - 1, so slot 5 serves the six decks asked for below. The
    // adjustment is what the shoe's count differs from the strategy's: -24 - (-20) = -4.
    s.setStartCounts(5, -20);
    EXPECT_EQ(RunningCountAdjust(-24, s, 6), -4);
}

TEST(CustomRules, LastSixSwitchedOff)
{
    SimParamRecord p;
    for (size_t r = 0; r < 16; ++r) {
        p.setCustomRuleChecks(r, -1);
        // A rule's choice is stored 32 slots after its check. Both are filled for all 16 rules, so
        // the calls below can show that slot 9 is kept and that clearing starts at slot 10.
        p.setCustomRuleChoices(r + 32, 3);
    }
    SwitchOffLastCustomRules(p);
    EXPECT_EQ(p.CustomRuleChecks(9), -1);
    EXPECT_EQ(p.CustomRuleChecks(10), 0);
    EXPECT_EQ(p.CustomRuleChoices(9 + 32), 3);
    EXPECT_EQ(p.CustomRuleChoices(15 + 32), 0);
}

} // namespace
} // namespace kel::ind

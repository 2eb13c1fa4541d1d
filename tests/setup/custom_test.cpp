// The checks and conversions of the custom-table, side-count and custom-rules windows.
#include <gtest/gtest.h>

#include "records/customtable.h"
#include "setup/betsidecount.h"
#include "setup/customrules.h"
#include "setup/customtables.h"

namespace kel::custom {
namespace {

std::vector<std::string> Col(std::initializer_list<const char*> v) { return {v.begin(), v.end()}; }

TEST(CustomGrid, DoStuffOfTheDefaultTables)
{
    const std::vector<DerivedRow> tc = DoStuff(Col({"6", "5", "4", "3", "2.5", "2", "1.5", "1", "0.5", "0.25"}));
    const std::vector<DerivedRow> tcWant = {
        {"5.02-6.", "260-312"}, {"4.02-5.", "208-259"}, {"3.02-4.", "156-207"}, {"2.52-3.", "130-155"},
        {"2.02-2.5", "104-129"}, {"1.52-2.", "78-103"},  {"1.02-1.5", "52-77"},  {"0.52-1.", "26-51"},
        {"0.27-0.5", "13-25"},  {"0-0.25", "0-12"}};
    EXPECT_EQ(tc, tcWant);
    const std::vector<DerivedRow> bp = DoStuff(Col({"8", "6", "5", "4", "3", "2"}));
    const std::vector<DerivedRow> bpWant = {{"6.02-8.", "312-416"}, {"5.02-6.", "260-311"}, {"4.02-5.", "208-259"},
                                            {"3.02-4.", "156-207"}, {"2.02-3.", "104-155"}, {"0-2.", "0-103"}};
    EXPECT_EQ(bp, bpWant);
}

TEST(CustomGrid, DoStuffLeavesRowsItCannotDeriveEmpty)
{
    const std::vector<DerivedRow> got = DoStuff(Col({"6", "6", "x", "2", ""}));
    EXPECT_EQ(got[0], DerivedRow{}); // the next row does not start lower
    EXPECT_EQ(got[1], DerivedRow{}); // the next row is not a number
    EXPECT_EQ(got[2], DerivedRow{});
    EXPECT_EQ(got[3], DerivedRow{}); // the last row is empty
    EXPECT_EQ(got[4], DerivedRow{});
}

TEST(CustomGrid, SetDecksNoShoeHoldsDeriveNothingAndAreRefusedWhereTyped)
{
    // 1e18 decks (beyond any whole number of cards), none, a negative and nine: no range is
    // derived from them, on their own row or on the row above.
    for (const char* bad : {"1e18", "-1e18", "0", "-1", "9", "8.01"}) {
        const std::vector<DerivedRow> got = DoStuff(Col({"6", bad, "1"}));
        EXPECT_EQ(got[0], DerivedRow{}) << bad;
        EXPECT_EQ(got[1], DerivedRow{}) << bad;
        EXPECT_EQ(got[2], (DerivedRow{"0-1.", "0-51"})) << bad;
        EXPECT_TRUE(SetDecksOutOfRange(bad)) << bad;
    }
    EXPECT_EQ(DoStuff(Col({"8", "1e18"}))[1], DerivedRow{});
    for (const char* fine : {"8", "0.01", ".5", "", "x"})
        EXPECT_FALSE(SetDecksOutOfRange(fine)) << fine;
}

std::vector<TrueCountRow> Rows(std::initializer_list<std::pair<const char*, const char*>> v)
{
    std::vector<TrueCountRow> out;
    for (auto [d, f] : v)
        out.push_back({d, f});
    return out;
}

TEST(CustomGrid, ChkSaveTrueCountCases)
{
    struct Case {
        const char* what;
        std::vector<TrueCountRow> rows;
        bool divide;
        std::optional<CheckFailure> want;
    };
    const Case cases[] = {
        {"eight decks and a thousandth", Rows({{"8", "16"}, {"0.001", "1"}}), true, std::nullopt},
        {"above eight", Rows({{"8.01", "16"}, {"1", "1"}}), true, CheckFailure{kDecksRange, 1, 0}},
        {"zero decks", Rows({{"2", "16"}, {"0", "1"}}), true, CheckFailure{kDecksRange, 2, 0}},
        {"negative decks", Rows({{"-1", "16"}, {"0.5", "1"}}), true, CheckFailure{kDecksRange, 1, 0}},
        {"same decks twice", Rows({{"6", "12"}, {"6", "10"}}), true, CheckFailure{kDecksDecrease, 2, 0}},
        {"empty before decks", Rows({{"9", "1"}, {"5", "1"}, {"4", ""}}), true, CheckFailure{kEmptyCell, 3, 3}},
        {"letters", Rows({{"6", "1"}, {"5a", "1"}}), true, CheckFailure{kNonNumeric, 2, 0}},
        {"zero divisor", Rows({{"6", "12"}, {"5", "0"}}), true, CheckFailure{kZeroDivisor, 2, 3}},
        {"zero multiplier", Rows({{"6", "12"}, {"5", "0"}}), false, std::nullopt},
        {"too large", Rows({{"6", "1e39"}, {"5", "1"}}), false, CheckFailure{kTooLarge, 1, 3}},
    };
    for (const Case& c : cases) {
        SimParamRecord p;
        StoreDefaultTrueCountTable(3, p);
        const SimParamRecord before = p;
        EXPECT_EQ(ChkSaveTrueCount(c.rows, c.divide, 3, p), c.want) << c.what;
        if (c.want)
            EXPECT_TRUE(p == before) << c.what;
        else
            EXPECT_EQ(p.CustomTCRows(3), static_cast<int16_t>(c.rows.size())) << c.what;
    }
}

TEST(CustomGrid, ChkSaveTrueCountStoresOneSeatAndKeepsLaterRows)
{
    SimParamRecord p;
    StoreDefaultTrueCountTable(3, p);
    StoreDefaultTrueCountTable(4, p);
    ASSERT_EQ(ChkSaveTrueCount(Rows({{"4", "2"}, {"2.5", "1.5"}}), false, 3, p), std::nullopt);
    EXPECT_EQ(p.CustomTCRows(3), 2);
    EXPECT_EQ(p.CustomTCMode(3), 0);
    EXPECT_EQ(p.CustomTCDecks(7 * 1 + 3), 2.5f);
    EXPECT_EQ(p.CustomTCFactor(7 * 1 + 3), 1.5f);
    EXPECT_EQ(p.CustomTCDecks(7 * 2 + 3), 4.0f); // row 2 of the earlier table stays
    EXPECT_EQ(p.CustomTCFactor(7 * 1 + 4), 10.0f); // seat 4 untouched
    EXPECT_EQ(p.CustomTCMode(4), 1);
}

TEST(CustomGrid, ChkSaveBigPlayerRoundsCountsAndKeepsThemOnAFailure)
{
    std::vector<BigPlayerRow> rows = {{"6", "2.5", "3.5"}, {"5", "-1.5", "9"}, {"5", "1", "1"}};
    SimParamRecord p;
    StoreDefaultBigPlayerTable(p);
    const SimParamRecord before = p;
    EXPECT_EQ(ChkSaveBigPlayer(rows, p), (CheckFailure{kDecksDecrease, 3, 0}));
    EXPECT_TRUE(p == before);
    EXPECT_EQ(rows[0].count1, "2");
    EXPECT_EQ(rows[0].count2, "4");
    EXPECT_EQ(rows[1].count1, "-2");

    rows[2].setDecks = "4";
    ASSERT_EQ(ChkSaveBigPlayer(rows, p), std::nullopt);
    EXPECT_EQ(p.BigPlayerRows(), 3);
    EXPECT_EQ(p.BigPlayerCol3(1), -2);
    EXPECT_EQ(p.BigPlayerCol4(1), 9); // Count 2 above Count 1 is accepted
    EXPECT_EQ(p.BigPlayerDecks(2), 4.0f);
    EXPECT_EQ(p.BigPlayerDecks(5), 2.0f); // rows past the table stay

    const std::pair<std::vector<BigPlayerRow>, CheckFailure> failures[] = {
        {{{"6", "1", ""}, {"5", "1", "1"}}, {kEmptyCell, 1, 4}},
        {{{"6", "1", "1"}, {"5", "40000", "1"}}, {kCountRange, 2, 3}},
        {{{"6", "x", "1"}, {"5", "1", "1"}}, {kNonNumeric, 1, 3}},
    };
    for (auto [r, want] : failures)
        EXPECT_EQ(ChkSaveBigPlayer(r, p), want) << want.message;
}

TEST(BetSideCount, CellsShowPointsAndTheIrc)
{
    SimSetupRecord s;
    s.setBetSCValues(7 * 1 + 2, 10);
    s.setBetSCValues(7 * 5 + 2, -5);
    s.setBetSCValues(7 * 10 + 2, 670);
    s.setBetSCInitial(2, -4);
    const SideCountCells cells = BetSideCountCells(s, 2);
    EXPECT_EQ(cells[1], "1");
    EXPECT_EQ(cells[5], "-0.5");
    EXPECT_EQ(cells[2], "0");
    EXPECT_EQ(cells[10], "67");
    EXPECT_EQ(cells[11], "-4");
}

TEST(BetSideCount, ValidateAndStoreCases)
{
    const std::pair<const char*, std::optional<std::string>> validate[] = {
        {"", std::string()}, {"1.9", std::string("1")}, {"-1.5", std::string("-1")}, {"x", std::nullopt}, {"0.5", std::string("0")}};
    for (auto [text, want] : validate)
        EXPECT_EQ(ValidateSideCountCell(text), want) << text;

    SideCountCells cells;
    cells[1] = "0.5";
    cells[2] = "100";
    cells[3] = "-80";
    cells[4] = "abc";
    cells[5] = "";
    cells[6] = "0.25"; // 2.5 tenths, half to even
    cells[11] = "2.5";
    SimSetupRecord s;
    s.setBetSCValues(7 * 4 + 1, 33);
    StoreBetSideCount(cells, 1, s);
    EXPECT_EQ(s.BetSCValues(7 * 1 + 1), 5);
    EXPECT_EQ(s.BetSCValues(7 * 2 + 1), 670);
    EXPECT_EQ(s.BetSCValues(7 * 3 + 1), -670);
    EXPECT_EQ(s.BetSCValues(7 * 4 + 1), 0);
    EXPECT_EQ(s.BetSCValues(7 * 5 + 1), 0);
    EXPECT_EQ(s.BetSCValues(7 * 6 + 1), 2);
    EXPECT_EQ(s.BetSCInitial(1), 2);
    cells[11] = "3.5";
    StoreBetSideCount(cells, 1, s);
    EXPECT_EQ(s.BetSCInitial(1), 4);
    EXPECT_EQ(s.BetSCValues(7 * 1 + 0), 0); // another seat untouched
}

TEST(CustomRules, ListsHoldTheirItems)
{
    EXPECT_EQ(CardCountItems().size(), 13u);
    EXPECT_EQ(CardCountItems()[7], ">2");
    EXPECT_EQ(TotalItems().size(), 72u);
    EXPECT_EQ(TotalItems()[24], "25");
    EXPECT_EQ(TotalItems()[25], ">2");
    EXPECT_EQ(TotalItems()[49], "<3");
    EXPECT_EQ(TotalItems()[71], "<25");
    EXPECT_EQ(SuitItems().size(), 7u);
    EXPECT_EQ(CardItems().size(), 15u);
    EXPECT_EQ(CardItems()[14], "X");
    EXPECT_EQ(RuleCaption(9), "Bonus 10");
    EXPECT_EQ(RuleCaption(10), "SideBet 1");
}

TEST(CustomRules, SaveUpAndLoadUpRoundTripAndAmountsConvert)
{
    SimParamRecord p;
    RuleControls c = LoadUp(p, 12);
    c.hand = {3, 30, 1};
    c.dealer = {0, 5, 6};
    c.cards[13] = 14;
    c.enabled = c.ddHandsCount = c.lessCount = c.firstTwoOnly = true;
    c.variable = "15";
    c.fixed = "2.5";
    c.count = "-3";
    c.stake = "1";
    SaveUp(c, 12, p);
    EXPECT_EQ(p.CustomRuleChoices(12 + 16 * 1), 30);
    EXPECT_EQ(p.CustomDealerChoices(12 + 16 * 2), 6);
    EXPECT_EQ(p.CustomExactCards(12 + 16 * 13), 14);
    EXPECT_EQ(p.CustomRuleChecks(12), -1);
    EXPECT_EQ(p.CustomRuleChecks(12 + 16 * 3), -1);
    EXPECT_EQ(p.CustomFixedPay(12), 25);
    EXPECT_EQ(p.SideBetBet(12), 10);
    EXPECT_EQ(p.SideBetCount(12), -3);
    EXPECT_EQ(p.CustomFirstTwoOnly(), -1);

    RuleControls back = LoadUp(p, 12);
    EXPECT_EQ(back.fixed, "2.5");
    EXPECT_EQ(back.stake, "1.0");
    c.fixed = "2.5";
    c.stake = "1.0";
    EXPECT_EQ(back, c);

    // Letters keep the stored amount; 2 shows as 2.0.
    back.fixed = "abc";
    back.variable = "";
    SaveUp(back, 12, p);
    EXPECT_EQ(p.CustomFixedPay(12), 25);
    EXPECT_EQ(p.CustomVariablePay(12), 15);
    back.fixed = "2";
    SaveUp(back, 12, p);
    EXPECT_EQ(LoadUp(p, 12).fixed, "2.0");
}

// The amount boxes: what a box refuses as it is left (an amount a run could not carry, with its
// range) and the form it shows a number in; a refused amount never reaches the record.
TEST(CustomRules, AmountBoxesRefuseWhatARunCannotCarryAndShowTheirForm)
{
    struct Case {
        Box box;
        const char* typed;
        const char* refusal; // "" taken
        const char* shown;   // before the edit the box showed "7"
    };
    const Case cases[] = {
        {Box::Fixed, "2", "", "2.0"},
        {Box::Fixed, "2.55", "", "2.6"},
        {Box::Stake, "1", "", "1.0"},
        {Box::Variable, "15.5", "", "16"},
        {Box::Count, "-3", "", "-3"},
        {Box::Variable, "100000", "", "100000"},
        {Box::Variable, "100001", "The :10 Variable payoff must be between -100000 and 100000.", "7"},
        {Box::Variable, "99999999", "The :10 Variable payoff must be between -100000 and 100000.", "7"},
        {Box::Variable, "1e300", "The :10 Variable payoff must be between -100000 and 100000.", "7"},
        {Box::Variable, "-1", "", "-1"},
        {Box::Variable, "-100001", "The :10 Variable payoff must be between -100000 and 100000.", "7"},
        {Box::Fixed, "-2.5", "", "-2.5"},
        {Box::Stake, "-1", "The side bet's Bet must be between 0.0 and 1000.0.", "7"},
        {Box::Fixed, "10000.1", "The Fixed payoff must be between -10000.0 and 10000.0.", "7"},
        {Box::Stake, "1000.1", "The side bet's Bet must be between 0.0 and 1000.0.", "7"},
        {Box::Count, "99999999", "", "99999999"},
        {Box::Fixed, "abc", "", "7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(BoxRefusal(c.box, c.typed), c.refusal);
        EXPECT_EQ(BoxShown(c.box, c.typed, "7"), c.shown);
    }

    SimParamRecord p;
    RuleControls r = LoadUp(p, 10);
    r.variable = "40";
    SaveUp(r, 10, p);
    r.variable = "99999999";
    r.stake = "5000";
    SaveUp(r, 10, p);
    EXPECT_EQ(p.CustomVariablePay(10), 40);
    EXPECT_EQ(p.SideBetBet(10), 0);
}

TEST(CustomRules, SideBetCountsGetTheirDefaultOnce)
{
    SimParamRecord p;
    InitSideBetCounts(p);
    EXPECT_EQ(p.SideBetCountsSet(), -1);
    for (size_t r = 10; r < 16; ++r)
        EXPECT_EQ(p.SideBetCount(r), -99);
    EXPECT_EQ(p.SideBetCount(9), 0);
    p.setSideBetCount(11, 4);
    InitSideBetCounts(p);
    EXPECT_EQ(p.SideBetCount(11), 4);
}

TEST(CustomRules, ClearRuleAndClearAll)
{
    SimParamRecord p;
    for (int r = 0; r < 16; ++r) {
        RuleControls c;
        c.hand = {1, 2, 3};
        c.cards.fill(4);
        c.enabled = c.automaticWin = c.lessCount = c.firstTwoOnly = c.sideBetsMerged = true;
        c.variable = c.fixed = c.count = c.stake = "5";
        SaveUp(c, r, p);
    }
    p.setCustomRuleChoices(16 * 8 + 2, 7); // an unused item
    p.setSideBetCountsSet(-1);

    RuleControls cleared = ClearedRule(LoadUp(p, 3));
    EXPECT_TRUE(cleared.firstTwoOnly);
    EXPECT_TRUE(cleared.sideBetsMerged);
    SaveUp(cleared, 3, p);
    EXPECT_EQ(p.SideBetCount(3), -99); // a bonus's hidden count
    EXPECT_EQ(p.CustomRuleChecks(3), 0);
    EXPECT_EQ(p.CustomFixedPay(3), 0);

    ClearAll(p);
    for (size_t r = 0; r < 16; ++r) {
        EXPECT_EQ(p.CustomRuleChoices(r), 0);
        EXPECT_EQ(p.CustomExactCards(r + 16 * 13), 0);
        EXPECT_EQ(p.CustomRuleChecks(r), 0);
        EXPECT_EQ(p.CustomFixedPay(r), 0);
        EXPECT_EQ(p.SideBetCount(r), r >= 10 ? -99 : 0);
        EXPECT_EQ(p.CustomAutoWin(r), r == 3 ? 0 : -1); // rule 3 was cleared alone before
        EXPECT_EQ(p.CustomBelowCount(r), r == 3 ? 0 : -1);
    }
    EXPECT_EQ(p.CustomRuleChoices(16 * 8 + 2), 0);
    EXPECT_EQ(p.CustomFirstTwoOnly(), 0);
    EXPECT_EQ(p.SideBetsMerged(), 0);
    EXPECT_EQ(p.SideBetCountsSet(), -1);
}

} // namespace
} // namespace kel::custom

// Bet sizing: the won or lost ramp chosen by the last hand, the count column, multi-hand codes,
// the first bet after a shuffle, the low-bankroll rule, betting errors, the cap, and heat periods.
#include <gtest/gtest.h>

#include "round_fixture.h"

namespace kel {
namespace {

constexpr int kWon = 5, kLost = 2, kKept = 9;

class BetTest : public test::RoundTest {
protected:
    void SetUp() override
    {
        RoundTest::SetUp();
        Setup();
        SetupTables& t = z->tables;
        for (int k = 0; k < kBetRows; ++k)
            for (int col = 0; col < kBetColumns; ++col) {
                t.WonBetTable[BetCell(col, k)] = kWon;
                t.LostBetTable[BetCell(col, k)] = kLost;
            }
        t.CountPivot = {70, 40};
    }
    // Bets once from the given last-hand state; the previous bet was kKept units.
    int Bet(int32_t countIndex, int32_t lastResult, int32_t splits = 0, int32_t doubles = 0, bool surrendered = false)
    {
        RoundLoop& l = Loop();
        z->round.LastBetUncapped = kKept;
        z->round.LastSurrendered = surrendered ? -1 : 0;
        l.countIndex = countIndex;
        l.RoundResult = lastResult;
        l.SplitCount = splits;
        l.DoubleCount = doubles;
        l.PlaceBet();
        return l.bet;
    }
    // Last-hand codes: tie below/above, split below/above, double below/above, surrender below/above.
    void Codes(std::array<int32_t, 8> codes, bool inUse)
    {
        z->tables.LastHandOptions = codes;
        z->tables.LastHandTableInUse = inUse ? -1 : 0;
    }
};

struct LastHandCase {
    const char* name;
    std::array<int32_t, 8> codes;
    bool inUse;
    int32_t countIndex, lastResult, splits, doubles;
    bool surrendered;
    int want;
};

const LastHandCase kLastHand[] = {
    {"PushTieCode3Won", {3, 3, 3, 3, 3, 3, 3, 3}, false, 40, 0, 0, 0, false, kWon},
    {"PushTieCode2Keeps", {2, 2, 3, 3, 3, 3, 3, 3}, false, 40, 0, 0, 0, false, kKept},
    {"PushTieCodeLost", {-1, -1, 3, 3, 3, 3, 3, 3}, false, 40, 0, 0, 0, false, kLost},
    {"PushTieCode0IsWon", {-1, 0, 3, 3, 3, 3, 3, 3}, false, 40, 0, 0, 0, false, kWon},
    {"TieCodeBelowPivot", {-1, 0, 3, 3, 3, 3, 3, 3}, false, 39, 0, 0, 0, false, kLost},
    {"AllThreesFollowALoss", {3, 3, 3, 3, 3, 3, 3, 3}, true, 40, -10, 1, 0, false, kLost},
    {"AllThreesFollowAWin", {3, 3, 3, 3, 3, 3, 3, 3}, true, 40, 10, 0, 1, false, kWon},
    {"SplitCodeBeforeDoubleCode", {3, 3, -1, -1, 0, 0, 3, 3}, true, 40, 10, 1, 1, false, kLost},
    {"SplitCode0IsWon", {-1, -1, 0, 0, 3, 3, 3, 3}, true, 40, -10, 1, 0, false, kWon},
    {"SplitCode3BelowPivotFollowsResult", {3, 3, 3, -1, 3, 3, 3, 3}, true, 39, 10, 1, 0, false, kWon},
    {"SplitCode3AbovePivotIsLost", {3, 3, 3, -1, 3, 3, 3, 3}, true, 40, 10, 1, 0, false, kLost},
    {"DoubleCodeKeeps", {3, 3, 3, 3, 2, 2, 3, 3}, true, 40, 20, 0, 1, false, kKept},
    {"SurrenderCodeLost", {3, 3, 3, 3, 3, 3, -1, -1}, true, 40, -5, 0, 0, true, kLost},
};

class LastHand : public BetTest, public ::testing::WithParamInterface<LastHandCase> {};

TEST_P(LastHand, ChoosesTheRamp)
{
    const LastHandCase& lc = GetParam();
    Codes(lc.codes, lc.inUse);
    EXPECT_EQ(Bet(lc.countIndex, lc.lastResult, lc.splits, lc.doubles, lc.surrendered), lc.want);
}

INSTANTIATE_TEST_SUITE_P(Bets, LastHand, ::testing::ValuesIn(kLastHand),
                         [](const ::testing::TestParamInfo<LastHandCase>& info) { return info.param.name; });

TEST_F(BetTest, CountColumnsAroundTheBase)
{
    // Betting by true count with the ramp starting at -1: the bet is the column + 1.
    z->tables.BetTableBase = -1;
    for (int col = 0; col < 22; ++col)
        z->tables.WonBetTable[BetCell(col, 1)] = static_cast<int16_t>(col + 1);
    z->tables.LastBet = 1;
    const struct { int trueCount, column; } cases[] = {{-1, 1}, {0, 2}, {-2, 0}, {-9, 0}, {19, 21}, {25, 21}, {18, 20}};
    for (const auto& cs : cases) {
        z->tables.LastBet = 1;
        EXPECT_EQ(Bet(cs.trueCount + 40, 10), cs.column + 1) << "true count " << cs.trueCount;
    }
}

TEST_F(BetTest, RunningCountColumnsAroundTheBase)
{
    // Betting by running count with the ramp starting at +3: a running count equal to the base
    // bets column 1, every count above it one column more, up to column 21 at the base + 20.
    z->tables.BetByRunningCount = -1;
    z->tables.BetTableBase = 3;
    for (int col = 0; col < 22; ++col)
        z->tables.WonBetTable[BetCell(col, 1)] = static_cast<int16_t>(col + 1);
    const struct { int runningCount, column; } cases[] = {
        {3, 1}, {4, 2}, {5, 3}, {12, 10}, {22, 20}, {23, 21}, {30, 21}, {2, 0}, {-20, 0},
    };
    RoundLoop& l = Loop();
    for (const auto& cs : cases) {
        z->tables.LastBet = 1;
        z->round.RunningCount = cs.runningCount + 70;
        l.countIndex = 40;  // the true count would bet column 0
        l.RoundResult = 10;
        l.PlaceBet();
        EXPECT_EQ(l.bet, cs.column + 1) << "running count " << cs.runningCount;
    }
}

TEST_F(BetTest, MultiHandCodesAreDecodedAndCapped)
{
    const struct { int16_t value; int want; } cases[] = {{1003, 6}, {2004, 12}, {250, 200}, {1000, 1}, {0, 1}, {-3, 1}};
    for (const auto& cs : cases) {
        for (auto& v : z->tables.WonBetTable)
            v = cs.value;
        EXPECT_EQ(Bet(40, 10), cs.want) << cs.value;
        EXPECT_EQ(z->tables.LastBet, cs.want);
    }
}

TEST_F(BetTest, FirstBetAfterShuffleIsDecoded)
{
    z->tables.FirstBetAfterShuffle = 1005;  // two hands of five units
    RoundLoop& l = Loop();
    l.StackShoe(nullptr, 0);
    l.countIndex = 40;
    l.RoundResult = 10;
    l.PlaceBet();
    EXPECT_EQ(l.bet, 10);
    l.PlaceBet();  // only the first round after the shuffle
    EXPECT_EQ(l.bet, kWon);
}

TEST_F(BetTest, LowBankrollRuleWithoutDetailedStatistics)
{
    z->sp.setI16(7987, 1);  // "Disallow big bet with low bankroll"
    z->Mass = 0;
    z->tables.WonBetTable[BetCell(0, 1)] = 1;
    z->tables.Bankroll = 19;  // below two minimum bets
    EXPECT_EQ(Bet(60, 10), 1);
    z->tables.Bankroll = 20;
    EXPECT_EQ(Bet(60, 10), kWon);
}

TEST_F(BetTest, BettingErrorsEveryIntervalFlipTheBet)
{
    z->tables.BetErrorInterval[0] = 3;
    for (auto& v : z->tables.WonBetTable)
        v = 1;
    RoundLoop& l = Loop();
    l.countIndex = 40;
    std::vector<int> bets;
    for (int i = 0; i < 6; ++i) {
        l.RoundResult = 10;
        l.PlaceBet();
        bets.push_back(l.bet);
    }
    EXPECT_EQ(bets, (std::vector<int>{1, 1, 2, 1, 1, 2}));
}

TEST_F(BetTest, HeatPeriodsFollowTheirTimers)
{
    z->config.Heat1On = z->config.HeatOn = -1;
    z->config.Heat1Every = 100;
    z->config.Heat1For = 5;
    RoundLoop& l = Loop();
    int round = 0, firstHeat = 0;
    std::vector<int> heatLengths, coolLengths;
    int run = 0;
    bool active = false;
    for (round = 1; round <= 5000; ++round) {
        l.Heat();
        if (l.heat1Active && firstHeat == 0)
            firstHeat = round;
        if (l.heat1Active != active && round > 1) {
            (active ? heatLengths : coolLengths).push_back(run);
            run = 0;
            active = l.heat1Active;
        }
        ++run;
    }
    // The timer falls before its first test: 99 rounds without heat, then heat.
    EXPECT_EQ(firstHeat, 100);
    ASSERT_GT(heatLengths.size(), 10u);
    for (int len : heatLengths) {
        EXPECT_GE(len, 2);
        EXPECT_LE(len, 8);
    }
    for (size_t i = 1; i < coolLengths.size(); ++i) {
        EXPECT_GE(coolLengths[i], 89);
        EXPECT_LE(coolLengths[i], 111);
    }
    EXPECT_FALSE(l.heat2Active);  // level 2 is off, whatever its timer says
}

// Bankroll tiers are given in units; the bankroll is kept in tenths of a unit.
TEST_F(BetTest, BankrollTiersCompareUnitsWithTheBankrollInTenths)
{
    RoundLoop& l = Loop();
    SetupTables& t = z->tables;
    t.BankrollThresholds = {999999999, 50, 20, 999999999, 999999999, 999999999};
    t.PlayTierThresholds = {999999999, 100, 999999999, 999999999, 999999999, 999999999};
    l.s.multiBank = true;
    l.s.bankTiers = true;
    l.s.noMaxSessionLength = true;
    l.sitOut = true; // nothing is won or lost: only the tiers are set
    struct Case {
        int32_t bankrollTenths;
        int32_t betComponent, playTier;
    };
    const Case cases[] = {
        {150, 0, 0},    // 15 units: below every threshold
        {250, 2, 0},    // 25 units: above 20 only
        {600, 1, 0},    // 60 units: the first tier passed is the one taken
        {1001, 1, 1},   // 100.1 units: above the play tier's 100
        {1000, 1, 0},   // exactly 100 units is not above it
        {999999999, 1, 1},
    };
    for (const Case& k : cases) {
        t.Bankroll = k.bankrollTenths;
        l.BankrollRules();
        EXPECT_EQ(t.Bankroll, k.bankrollTenths);
        EXPECT_EQ(z->round.BankrollComponent, k.betComponent) << k.bankrollTenths;
        EXPECT_EQ(z->round.BankrollColumn, 22 * k.betComponent) << k.bankrollTenths;
        EXPECT_EQ(l.playTier, k.playTier) << k.bankrollTenths;
    }
}

} // namespace
} // namespace kel

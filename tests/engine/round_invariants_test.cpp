// The frame of the round loop: cards conserved by every shuffle, positions in the shoe, the wrap
// past the end, blocks and the abort, the first shuffle of a run, players coming and going, and
// the rules that must not loop or be held by the statistics switches.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "round_fixture.h"

namespace kel {
namespace {

std::array<int, 11> Composition(const ZrG& z)
{
    std::array<int, 11> n{};
    for (int p = 1; p <= z.config.ShoeSize; ++p)
        ++n[static_cast<size_t>(z.shoe.ShoeCards[static_cast<size_t>(p)])];
    return n;
}

class InvariantTest : public test::RoundTest {};

TEST_F(InvariantTest, ShufflesKeepTheCardsOfAShortCrowdedShoe)
{
    // One deck, seven players, no cut card: rounds run past the end and into the wrap.
    cfg.SetShoe(4, 16);
    cfg.sp.setI16(1148, 0);
    cfg.ss.setI16(1084, 7);
    cfg.sp.setI16(3719, 4);
    Setup();
    const auto want = Composition(*z);
    RoundLoop& l = Loop();
    int32_t shuffles = z->xnumshuffle;
    for (int block = 1; block <= 8; ++block) {
        l.BeginBlock(block);
        for (int r = 0; r < 5000; ++r) {
            l.PlayRound();
            if (z->xnumshuffle != shuffles) {
                shuffles = z->xnumshuffle;
                ASSERT_EQ(Composition(*z), want);
            }
            ASSERT_GE(z->tables.CardPointer, 1);
        }
    }
    EXPECT_GT(z->stats.seat.zMiscPots[10], 0);  // the shoe ran out, and it was counted
    EXPECT_GT(shuffles, 1000);
}

TEST_F(InvariantTest, PositionsPastTheEndWrapToTheTop)
{
    Setup();
    RoundLoop& l = Loop();
    l.PlayRound();
    const int N = z->config.ShoeSize;
    for (int k = 1; k <= 2 * N; ++k)
        ASSERT_EQ(l.Card(N + k), l.Card((k - 1) % N + 1)) << k;
}

struct AbortCase {
    int abortAtYield;  // 0: Abort is set before the call
    int32_t rounds;
    bool bottomSearch;
};

class AbortTest : public test::RoundTest, public ::testing::WithParamInterface<AbortCase> {};

TEST_P(AbortTest, ReturnsAfterWholeBlocks)
{
    const AbortCase& ac = GetParam();
    Setup();
    struct Ctx {
        ZrG* z;
        int yields, at;
    } ctx{z.get(), 0, ac.abortAtYield};
    z->SetYield(
        [](void* p) {
            auto* c = static_cast<Ctx*>(p);
            if (++c->yields == c->at)
                c->z->Abort = -1;
        },
        &ctx);
    z->Abort = ac.abortAtYield == 0 ? -1 : 0;
    z->FindBot = 99;  // the search can only give -22..19
    z->DoSim();
    EXPECT_EQ(z->Rounds, ac.rounds);
    EXPECT_EQ(z->Rounds % kRoundsPerBlock, 0);
    int64_t played = z->stats.seat.zxhndskptot1[0];
    for (size_t t = 0; t < kTrueCountCells; ++t)
        played += z->stats.tc.zxsttccntocc[t];
    EXPECT_EQ(played, ac.rounds);  // the statistics hold exactly the rounds played
    EXPECT_EQ(z->FindBot != 99, ac.bottomSearch);
}

INSTANTIATE_TEST_SUITE_P(Blocks, AbortTest,
                         ::testing::Values(AbortCase{0, 62500, false}, AbortCase{1, 62500, false},
                                           AbortCase{11, 687500, false}, AbortCase{16, 1000000, false},
                                           AbortCase{-1, 1000000, true}));

TEST_F(InvariantTest, FirstShuffleOfARunIsFullUnbiasedAndNotARunOut)
{
    Setup();
    const std::array<int16_t, kShoeSlots + 1> ranked = z->shoe.ShoeCards;
    RoundLoop& l = Loop();
    ASSERT_TRUE(l.freshSetup);
    l.PlayRound();
    EXPECT_EQ(z->stats.seat.zMiscPots[10], 0);
    EXPECT_EQ(z->xnumshuffle, 1);
    EXPECT_EQ(Composition(*z)[1], 24);

    // Aces start at positions 1..24; after the first shuffle every position holds an ace with
    // chance 1/13.
    const int trials = 26000, N = z->config.ShoeSize;
    int acesFirst = 0, acesLast = 0;
    for (int i = 0; i < trials; ++i) {
        z->shoe.ShoeCards = ranked;
        l.freshSetup = true;
        l.Shuffle();
        acesFirst += z->shoe.ShoeCards[1] == 1;
        acesLast += z->shoe.ShoeCards[static_cast<size_t>(N)] == 1;
    }
    const double p = 1.0 / 13, se = std::sqrt(p * (1 - p) / trials);
    EXPECT_NEAR(acesFirst / double(trials), p, 5 * se);
    EXPECT_NEAR(acesLast / double(trials), p, 5 * se);
}

TEST_F(InvariantTest, PlayersComeAndGoInTurn)
{
    cfg.ss.setI16(1084, 5);
    cfg.sp.setI16(3715, 2);  // two come and go
    cfg.sp.setI16(3719, 5);
    Setup();
    RoundLoop& l = Loop();
    // Loop() began block 1 with 3 players; the next blocks go on from there.
    EXPECT_EQ(z->config.PlayersNow, 3);
    const int wantPlayers[] = {4, 5, 3, 4, 5, 3, 4};
    const int wantSeat[] = {4, 5, 3, 4, 5, 3, 4};
    for (int b = 0; b < 7; ++b) {
        l.BeginBlock(b + 1);
        EXPECT_EQ(z->config.PlayersNow, wantPlayers[b]);
        EXPECT_EQ(z->config.PlayerSeat, wantSeat[b]);
        for (int r = 0; r < 200; ++r)
            l.PlayRound();
    }
}

TEST_F(InvariantTest, LeavingTheTableOnAFreshShoeDoesNotLoop)
{
    Setup();
    SetupTables& t = z->tables;
    t.EntryExitInUse = -1;
    t.EntryMode[0] = 1;       // back in at every shuffle
    t.ExitMode[0] = 3;        // out at a running count of 0 or less ...
    t.ExitValue[0] = 0;
    t.ExitLeavesTable[0] = -1;  // ... leaving the table, which a fresh shoe already meets
    RoundLoop& l = Loop();
    l.StackShoe(nullptr, 0);
    const int32_t before = z->xnumshuffle;
    l.PlayRound();
    EXPECT_EQ(z->xnumshuffle, before + 1);  // one shuffle for leaving, and the round is played
    EXPECT_EQ(z->stats.seat.zxhndskptot1[0], 0);
}

TEST_F(InvariantTest, TablesIndexedByTheClampedCountNotTheCountClamped)
{
    Setup();
    SetupTables& t = z->tables;
    t.BetByRunningCount = -1;
    t.LastHandTableInUse = 0;
    for (int col = 0; col < 22; ++col)
        t.WonBetTable[BetCell(col, 1)] = static_cast<int16_t>(col + 1);
    RoundLoop& l = Loop();
    l.StackShoe(nullptr, 0);
    z->round.RunningCount = -5;  // a running count of -75; the test strategy's tags are all 0
    l.PlayRound();
    EXPECT_EQ(z->round.RunningCount, -5);
    EXPECT_EQ(l.countIndex, 0);
    z->round.RunningCount = 300;
    l.RoundResult = 10;
    t.LastBet = 1;
    l.PlayRound();
    EXPECT_EQ(z->round.RunningCount, 300);
    EXPECT_EQ(l.countIndex, 140);
    EXPECT_EQ(l.bet, 22);  // column 21
    EXPECT_EQ(l.rcIndex, 140);
}

TEST_F(InvariantTest, RoundCounterOfTheShuffleRuleIsNotHeldTo79)
{
    Setup();
    z->config.RoundsPerShoe = 90;
    z->config.CutPosition = z->config.ShoeSize + 1;
    RoundLoop& l = Loop();
    l.StackShoe(nullptr, 0);
    z->round.RoundInShoe = 84;
    const int32_t before = z->xnumshuffle;
    for (int r = 0; r < 5; ++r)
        l.PlayRound();
    EXPECT_EQ(z->round.RoundInShoe, 89);
    EXPECT_EQ(l.depthIndex, 79);
    EXPECT_EQ(z->xnumshuffle, before);
    l.PlayRound();  // the 91st round of the shoe comes from a new one
    EXPECT_EQ(z->xnumshuffle, before + 1);
    EXPECT_EQ(z->round.RoundInShoe, 0);
}

TEST_F(InvariantTest, SessionRulesRunWithoutDetailedStatistics)
{
    cfg.sp.setI16(3694, 0);      // no detailed statistics
    cfg.sp.setI32(6255, 1);      // sessions of one round ...
    cfg.sp.setI16(7983, 1);      // ... each followed by a shuffle
    cfg.sp.setI32(6247, 100);    // a session bankroll of 100 units
    cfg.sp.setI32(6251, 1000);
    Setup();
    RoundLoop& l = Loop();
    for (int r = 0; r < 50; ++r)
        l.PlayRound();
    EXPECT_EQ(z->xnumshuffle, 50);
    EXPECT_EQ(z->tables.Bankroll, 1000);  // reset to the session's start after every round
    EXPECT_EQ(z->stats.seat.zSessNum[0], 0);  // nothing recorded without them
}

} // namespace
} // namespace kel

// Exact rounds on a stacked shoe: one player in seat 1, so the deal is player, up card, player,
// hole card, then the draws in order. Each case gives the round's result in tenths per unit of
// the bet, the cards it used and what it filed.
#include <gtest/gtest.h>

#include <algorithm>

#include "round_fixture.h"

namespace kel {
namespace {

using test::Cell;
using test::kAlways;
using test::kNever;

struct Scenario {
    const char* name;
    void (*rules)(ZrG&);
    std::initializer_list<int> cards;
    int result;      // tenths per unit, insurance included
    int used;        // cards taken from the shoe
    int wins, pushes, blackjacks, splits, doubles, insured;
    bool sitOut = false;
};

void None(ZrG&) {}
void Insurance(ZrG& z)
{
    z.sp.setByte(1160, 1);
    z.tables.InsuranceTable.fill(kAlways);
}
void NoInsuranceButCDList(ZrG& z)
{
    z.tables.CDInsuranceOn = -1;
    z.tables.CDInsurance.fill(1);  // would insure at any count
}
void NoInsuranceButTenCount(ZrG& z)
{
    z.tables.TenCountOn = z.tables.SideCountsOn = -1;
    z.config.ShoeSizeScaled = 100000;  // "more than a third are tens" holds
}
void InsuranceByTenCount(ZrG& z)
{
    NoInsuranceButTenCount(z);
    z.sp.setByte(1160, 1);
}
void Surrender16(ZrG& z)
{
    z.tables.SurrenderFloor = 3;
    z.tables.SurrenderTable[Cell(10, 16)] = kAlways;
}
void Surrender16NoPeekTen(ZrG& z)
{
    Surrender16(z);
    z.tables.PeekTen = 0;
}
void EarlySurrender16(ZrG& z)
{
    Surrender16NoPeekTen(z);
    z.tables.EarlySurrenderTen = -1;
}
void SurrenderPairRow(ZrG& z)
{
    Surrender16(z);
    z.tables.SurrenderTable[Cell(10, 10)] = kAlways;  // the 8-8 row
}
void Surrender77(ZrG& z)
{
    Surrender16(z);
    z.tables.SurrenderTable[Cell(10, 14)] = kAlways;
    z.tables.SurrenderTable[Cell(10, 9)] = kAlways;  // the 7-7 row
}
void TiedBlackjackLoses(ZrG& z) { z.config.TiedBJLoses = -1; }
void ResplitAces(ZrG& z) { z.config.ResplitAces = -1; }
void NoDoubleAfterSplit(ZrG& z) { z.config.DoubleAfterSplit = 0; }
void H17(ZrG& z)
{
    z.config.DealerSoftStop = 8;
    test::WriteBasicStrategy(z.tables, true);
}
void NoHoleCard(ZrG& z)
{
    z.tables.NoHoleCard = -1;
    z.tables.PeekAce = z.tables.PeekTen = 0;
}
void NoHoleCardOriginalBets(ZrG& z)
{
    NoHoleCard(z);
    z.sp.setI16(7739, 2);
}
// "Original Bets && Busted" (1) and "Busted Bets + 1" (3); with `doubleFourteen` the player
// doubles a hard 14 against a ten, so a doubled hand can bust before the dealer's blackjack.
void NoHoleCardRule(ZrG& z, int16_t rule, bool doubleFourteen)
{
    NoHoleCard(z);
    z.sp.setNoHoleOption(rule);
    z.tables.NHDealerChecks = z.tables.NoHoleCard;
    if (doubleFourteen)
        z.tables.HardDoubleTable[Cell(10, 14)] = kAlways;
}
void OriginalAndBusted(ZrG& z) { NoHoleCardRule(z, 1, false); }
void OriginalAndBustedDoubling14(ZrG& z) { NoHoleCardRule(z, 1, true); }
void BustedPlusOne(ZrG& z) { NoHoleCardRule(z, 3, false); }
void BustedPlusOneDoubling14(ZrG& z) { NoHoleCardRule(z, 3, true); }
void SixToFive(ZrG& z) { z.config.BlackjackPayoff = 12; }
void ThreeCardDouble(ZrG& z) { z.config.MaxDoubleCards = 3; }
void MultiCardSurrender16(ZrG& z)
{
    Surrender16(z);
    z.sp.setI16(7743, 1);
}
void SurrenderAfterDouble16(ZrG& z)
{
    Surrender16(z);
    z.sp.setI16(7741, 1);
}
void LongHand21Busts(ZrG& z)
{
    z.tables.DealerErrorOn[3] = -1;
    z.tables.DealerErrorThreshold[3] = -1.0f;  // fires at every occasion
}
void SoftDoubleHard(ZrG& z) { z.tables.SoftDoubleHard = -1; }
void Backcounting(ZrG& z)
{
    z.tables.EntryExitInUse = -1;
    z.tables.EntryMode[0] = 3;   // enter at a running count of +3
    z.tables.EntryValue[0] = 3;
}

const Scenario kScenarios[] = {
    // name, rules, cards, result, used, wins, pushes, blackjacks, splits, doubles, insured
    {"BlackjackPaysThreeToTwo", None, {1, 10, 10, 7}, 15, 4, 1, 0, 1, 0, 0, 0},
    {"BlackjackPushesAPeekedBlackjack", None, {1, 1, 10, 10}, 0, 4, 0, 1, 1, 0, 0, 0},
    {"TiedBlackjackLoses", TiedBlackjackLoses, {1, 1, 10, 10}, -10, 4, 0, 0, 1, 0, 0, 0},
    {"PeekedBlackjackBeatsTwenty", None, {10, 10, 10, 1}, -10, 4, 0, 0, 0, 0, 0, 0},
    {"InsuredTwentyAgainstBlackjack", Insurance, {10, 1, 10, 10}, 0, 4, 0, 1, 0, 0, 0, 1},
    {"InsuredTwentyAgainstEighteen", Insurance, {10, 1, 10, 7}, 5, 4, 1, 0, 0, 0, 0, 1},
    {"EvenMoneyAgainstBlackjack", Insurance, {1, 1, 10, 10}, 10, 4, 1, 0, 1, 0, 0, 1},
    {"EvenMoneyAgainstEighteen", Insurance, {1, 1, 10, 7}, 10, 4, 1, 0, 1, 0, 0, 1},
    {"NoInsuranceOfferedCompositionList", NoInsuranceButCDList, {10, 1, 10, 10}, -10, 4, 0, 0, 0, 0, 0, 0},
    {"NoEvenMoneyOfferedCompositionList", NoInsuranceButCDList, {1, 1, 10, 10}, 0, 4, 0, 1, 1, 0, 0, 0},
    {"NoInsuranceOfferedTenCount", NoInsuranceButTenCount, {10, 1, 10, 10}, -10, 4, 0, 0, 0, 0, 0, 0},
    {"InsuranceByTenCount", InsuranceByTenCount, {10, 1, 10, 10}, 0, 4, 0, 1, 0, 0, 0, 1},
    {"LateSurrender16AgainstTen", Surrender16, {10, 10, 6, 7}, -5, 4, 0, 0, 0, 0, 0, 0},
    {"SurrenderRefusedAgainstBlackjack", Surrender16NoPeekTen, {10, 10, 6, 1, 5}, -10, 5, 0, 0, 0, 0, 0, 0},
    {"EarlySurrenderAgainstTen", EarlySurrender16, {10, 10, 6, 1}, -5, 4, 0, 0, 0, 0, 0, 0},
    {"EightsSplitWhenTheirRowRefuses", Surrender16, {8, 10, 8, 7, 10, 10}, 20, 6, 2, 0, 0, 1, 0, 0},
    {"EightsSurrenderByTheirRow", SurrenderPairRow, {8, 10, 8, 7}, -5, 4, 0, 0, 0, 0, 0, 0},
    {"SevensSurrenderByTheirRow", Surrender77, {7, 10, 7, 8}, -5, 4, 0, 0, 0, 0, 0, 0},
    {"SplitEightsBothWin", None, {8, 6, 8, 10, 10, 10, 10}, 20, 7, 2, 0, 0, 1, 0, 0},
    {"ResplitEights", None, {8, 6, 8, 10, 8, 10, 10, 10, 10}, 30, 9, 3, 0, 0, 2, 0, 0},
    {"SplitAcesTakeOneCardEach", None, {1, 6, 1, 10, 10, 9, 10}, 20, 7, 2, 0, 0, 1, 0, 0},
    {"ResplitAces", ResplitAces, {1, 6, 1, 10, 1, 10, 9, 8, 10}, 30, 9, 3, 0, 0, 2, 0, 0},
    {"DoubleAfterSplit", None, {9, 6, 9, 10, 2, 10, 5, 10}, 30, 8, 2, 0, 0, 1, 1, 0},
    {"NoDoubleAfterSplit", NoDoubleAfterSplit, {9, 6, 9, 10, 2, 10, 5, 10}, 20, 8, 2, 0, 0, 1, 0, 0},
    {"DoubleEleven", None, {6, 6, 5, 10, 10, 10}, 20, 6, 1, 0, 0, 0, 1, 0},
    {"BustAloneDealerDoesNotDraw", None, {10, 10, 2, 10, 10, 5}, -10, 5, 0, 0, 0, 0, 0, 0},
    {"S17DealerStandsOnSoft17", None, {10, 1, 8, 6, 4}, 10, 4, 1, 0, 0, 0, 0, 0},
    {"H17DealerHitsSoft17", H17, {10, 1, 8, 6, 4}, -10, 5, 0, 0, 0, 0, 0, 0},
    {"NoHoleCardAceTakesSecondCard", NoHoleCard, {10, 1, 9, 7}, 10, 4, 1, 0, 0, 0, 0, 0},
    {"NoHoleCardBlackjackWinsAll", NoHoleCard, {6, 10, 5, 10, 1}, -20, 5, 0, 0, 0, 0, 1, 0},
    {"NoHoleCardOriginalBetsOnly", NoHoleCardOriginalBets, {6, 10, 5, 10, 1}, -10, 5, 0, 0, 0, 0, 0, 0},
    // Dealer blackjack without a hole card under rules 1 and 3: the busted hands and the original
    // bet, told apart by a busted double and by which split hand busted.
    {"OriginalAndBustedDoubledBust", OriginalAndBustedDoubling14, {10, 10, 4, 10, 1}, -10, 5, 0, 0, 0, 0, 0, 0},
    {"BustedPlusOneDoubledBust", BustedPlusOneDoubling14, {10, 10, 4, 10, 1}, -20, 5, 0, 0, 0, 0, 0, 0},
    {"OriginalAndBustedSecondSplitHandBusts", OriginalAndBusted, {8, 10, 8, 10, 6, 10, 1}, -20, 7, 0, 0, 0, 0, 0, 0},
    {"OriginalAndBustedFirstSplitHandBusts", OriginalAndBusted, {8, 10, 8, 6, 10, 10, 1}, -10, 7, 0, 0, 0, 0, 0, 0},
    {"BustedPlusOneFirstSplitHandBusts", BustedPlusOne, {8, 10, 8, 6, 10, 10, 1}, -20, 7, 0, 0, 0, 0, 0, 0},
    {"BustedPlusOneBothSplitHandsBust", BustedPlusOne, {8, 10, 8, 6, 10, 6, 10, 1}, -20, 8, 0, 0, 0, 0, 0, 0},
    {"BustedPlusOneNoHandBusts", BustedPlusOne, {8, 10, 8, 10, 10, 1}, -10, 6, 0, 0, 0, 0, 0, 0},
    {"BlackjackPaysSixToFive", SixToFive, {1, 10, 10, 7}, 12, 4, 1, 0, 1, 0, 0, 0},
    {"DoubleOnTheSecondSplitHandWins", None, {9, 6, 9, 10, 5, 2, 10, 10}, 30, 8, 2, 0, 0, 1, 1, 0},
    {"DoubleOnTheSecondSplitHandLoses", None, {9, 6, 9, 10, 5, 2, 3, 4}, -30, 8, 0, 0, 0, 1, 1, 0},
    {"ThreeCardHandDoublesOnNine", ThreeCardDouble, {2, 5, 3, 10, 4, 10, 10}, 20, 7, 1, 0, 0, 0, 1, 0},
    {"MultiCardSurrender", MultiCardSurrender16, {4, 10, 2, 7, 10}, -5, 5, 0, 0, 0, 0, 0, 0},
    {"SurrenderAfterDouble", SurrenderAfterDouble16, {6, 10, 5, 7, 5}, -10, 5, 0, 0, 0, 0, 0, 0},
    {"DealerDrawsOnFromSixteenAfterFourAces", None, {10, 10, 10, 2, 1, 1, 1, 1, 5}, -10, 9, 0, 0, 0, 0, 0, 0},
    {"DealerLongHand21CalledBust", LongHand21Busts, {10, 10, 10, 2, 1, 1, 1, 1, 5}, 10, 9, 1, 0, 0, 0, 0, 0},
    {"SoftDoubleAceCountsOne", None, {1, 5, 7, 10, 8, 10}, 20, 6, 1, 0, 0, 0, 1, 0},
    {"SoftDoubleCountsAsHardBusts", SoftDoubleHard, {1, 5, 7, 10, 8, 10}, -20, 5, 0, 0, 0, 0, 1, 0},
    {"SitOutWhileBackcounting", Backcounting, {10, 10, 9, 9}, 0, 2, 0, 0, 0, 0, 0, 0, true},
};

class RoundScenario : public test::RoundTest, public ::testing::WithParamInterface<Scenario> {};

template <typename Table>
int64_t Sum(const Table& table)
{
    int64_t sum = 0;
    for (size_t i = 0; i < kTrueCountCells; ++i)
        sum += table[i];
    return sum;
}

TEST_P(RoundScenario, PlaysExactly)
{
    const Scenario& sc = GetParam();
    Setup();
    sc.rules(*z);
    RoundLoop& loop = Loop();
    PlayStacked(sc.cards);

    const TrueCountStats& tc = z->stats.tc;
    EXPECT_EQ(z->tables.CardPointer - 1, sc.used);
    EXPECT_EQ(z->stats.seat.zxhndskptot1[0], sc.sitOut ? 1 : 0);
    EXPECT_EQ(Sum(tc.zxsttccntocc), sc.sitOut ? 0 : 1);
    if (sc.sitOut)
        return;
    EXPECT_EQ(loop.RoundResult, sc.result);
    EXPECT_EQ(Sum(tc.zxsttccnttwl), sc.result);
    EXPECT_EQ(Sum(tc.zxsttccnthdw), sc.wins);
    EXPECT_EQ(Sum(tc.zxsttccnthdt), sc.pushes);
    EXPECT_EQ(Sum(tc.zxsttccntpbj), sc.blackjacks);
    EXPECT_EQ(Sum(tc.zxsttccntspl), sc.splits);
    EXPECT_EQ(Sum(tc.zxsttccntDD), sc.doubles);
    EXPECT_EQ(Sum(tc.zxsttccntINS), sc.insured);
    // The stake: two half units per hand and double, one per insured unit.
    EXPECT_EQ(Sum(tc.zxsttccnttub), 2 * (1 + sc.splits + sc.doubles) + sc.insured);
}

INSTANTIATE_TEST_SUITE_P(Stacked, RoundScenario, ::testing::ValuesIn(kScenarios),
                         [](const ::testing::TestParamInfo<Scenario>& info) { return info.param.name; });

// "Split to how many hands" keeps any number up to 32767; a pair of eights met by eights splits to
// that many hands, eight at the most.
class SplitLimit : public test::RoundTest {};

TEST_F(SplitLimit, APairSplitsToEightHandsAtTheMost)
{
    for (const int16_t hands : {int16_t{4}, int16_t{8}, int16_t{10}, int16_t{32767}}) {
        SCOPED_TRACE(hands);
        z = std::make_unique<ZrG>();
        z->InitSeeded(7);
        z->Path = cfg.Path();
        cfg.sp.setSplitHands(hands);
        Setup();
        Loop();
        PlayStacked({8, 6, 8, 10, 8, 8, 8, 8, 8, 8, 8, 8, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10});
        EXPECT_EQ(Sum(z->stats.tc.zxsttccntspl), std::min<int>(hands, 8) - 1);
    }
}

} // namespace
} // namespace kel

namespace kel {
namespace {

// Two players, the simulated one in seat 2: seat 1 first, player first, up card, seat 1 second,
// player second, hole card; seat 1 then plays its fixed strategy before the player.
class TwoPlayerTable : public test::RoundTest {
protected:
    void SetUp() override
    {
        RoundTest::SetUp();
        cfg.ss.setI16(1084, 2);
        cfg.sp.setI16(3719, 2);
        Setup();
        static constexpr int kHiLo[11] = {0, -1, 1, 1, 1, 1, 1, 0, 0, 0, -1};
        for (int v = 1; v <= 10; ++v)
            z->tables.CountTags[static_cast<size_t>(v)] = static_cast<int16_t>(kHiLo[v]);
    }
};

TEST_F(TwoPlayerTable, OtherSeatPlaysFirstAndEveryCardIsCounted)
{
    RoundLoop& l = Loop();
    // Seat 1: 10, 6 against a ten hits a 5. Player 10, 9 stands; dealer 10, 7 stands.
    PlayStacked({10, 10, 10, 6, 9, 7, 5});
    EXPECT_EQ(l.RoundResult, 10);
    EXPECT_EQ(z->tables.CardPointer - 1, 7);
    EXPECT_EQ(z->round.RunningCount, 70 - 3 + 2);  // three tens, a six and a five; the hole 7 is 0
}

TEST_F(TwoPlayerTable, BlackjackLeavesTheDealerOneCard)
{
    RoundLoop& l = Loop();
    // Player ace-ten: done before the dealer's turn, who takes one card and does not draw.
    PlayStacked({10, 1, 10, 6, 10, 7, 5, 3});
    EXPECT_EQ(l.RoundResult, 15);
    EXPECT_TRUE(l.PlayerDone);
    EXPECT_EQ(z->tables.CardPointer - 1, 8);
}

TEST_F(TwoPlayerTable, FaceDownCardsCountOnlyAtTheEndOfTheRound)
{
    z->config.FaceDownDeal = -1;
    RoundLoop& l = Loop();
    // Seat 1 holds 5, 6 face down and doubles hard 11 against a 9: the double card (a 2) is dealt
    // face down and stays uncounted until the round ends; the double turns the 5 and 6 up.
    // Player 10, 9 stands; dealer 9, 7 draws a ten and busts.
    PlayStacked({5, 10, 9, 6, 9, 7, 2, 10});
    EXPECT_EQ(l.DeferredRunning, 1);
    EXPECT_EQ(l.RoundResult, 10);
    EXPECT_EQ(z->tables.CardPointer - 1, 8);
    EXPECT_EQ(z->round.RunningCount, 70 + 3 - 2);  // 5, 6, 2 against two tens
}

} // namespace
} // namespace kel

namespace kel {
namespace {

// Hole carding with multi-card surrender, up card 6 and an ace in the hole: the hand plays from
// the last column of the last hole-card set, whose hard 21 is the tables' last cell but one. A
// hand that hits a hard 21 and draws a ten is a bust; the surrender check after the hit must not
// look at the cell past the tables and surrender it.
class HoleCardRound : public test::RoundTest {};

TEST_F(HoleCardRound, HardTwentyOneHitInTheLastHoleCardColumnBusts)
{
    cfg.sp.setHoleCarding(-1);
    cfg.sp.setHoleCardStrat(0, 101);
    cfg.sp.setHoleCardStrat(1, 101);
    cfg.sp.setHCHands(100);  // the hole card is always seen
    cfg.sp.setMultiCardSurrender(1);
    Setup();
    SetupTables& t = z->tables;
    ASSERT_EQ(t.TableLastCell, 2069);
    for (int cell = kHoleCardSetCells + 1; cell < kPlayCells; ++cell) {
        t.HardHitTable[static_cast<size_t>(cell)] = t.HardHitPlainTable[static_cast<size_t>(cell)] = kNever;
        t.HardDoubleTable[static_cast<size_t>(cell)] = t.SurrenderTable[static_cast<size_t>(cell)] = kNever;
    }
    t.SurrenderFloor = 3;
    RoundLoop& loop = Loop();
    PlayStacked({5, 6, 6, 1, 10, 10});  // 5 and 6 against 6 (ace in the hole), hits 10, 10
    EXPECT_EQ(loop.HoleCardSeenSet, 1380);
    EXPECT_EQ(loop.cellBase, 2040);
    EXPECT_EQ(loop.RoundResult, -10);
    EXPECT_EQ(z->tables.CardPointer - 1, 6);
}

} // namespace
} // namespace kel

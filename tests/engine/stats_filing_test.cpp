// What single rounds file: stacked rounds (one player in seat 1: player, up card, player, hole
// card, then the draws) checked against the tables they must touch, with the detailed
// statistics and the squared sums on.
#include <gtest/gtest.h>

#include <numeric>

#include "round_fixture.h"

namespace kel {
namespace {

using test::Cell;
using test::kAlways;

class StatsFiling : public test::RoundTest {
protected:
    // Detailed statistics on; every bet of `units`.
    void Start(int units = 1)
    {
        cfg.sp.setI16(3694, -1);  // detailed statistics
        Setup();
        for (auto& v : z->tables.WonBetTable)
            v = static_cast<int16_t>(units);
        for (auto& v : z->tables.LostBetTable)
            v = static_cast<int16_t>(units);
        z->tables.LastBet = units;
        z->round.LastBetUncapped = units;
        z->SDOn = -1;
    }
    int t() const { return loop->statsIndex; }

    template <typename Table>
    static int64_t Sum(const Table& table)
    {
        int64_t s = 0;
        for (size_t i = 0; i < Table::kSize; ++i)
            s += table[i];
        return s;
    }
};

TEST_F(StatsFiling, WonRoundOfOneUnit)
{
    Start();
    Loop();
    PlayStacked({10, 9, 10, 10});  // 20 against 19
    const StatsTables& st = z->stats;
    const auto i = static_cast<size_t>(t());
    EXPECT_EQ(st.tc.zxsttccntocc[i], 1);
    EXPECT_EQ(st.tc.zxsttccnthdw[i], 1);
    EXPECT_EQ(st.tc.zxsttccnttwl[i], 10);
    EXPECT_EQ(st.tc.zxsttccnttub[i], 2);
    EXPECT_EQ(st.tc.zxsttccnttubI[i], 1);
    EXPECT_EQ(st.bs.zxply1tableu1[0], 1);
    EXPECT_EQ(st.bs.zxply1tableu5[0], 2);
    EXPECT_EQ(st.bs.zxply1tableu6[0], 10);
    EXPECT_EQ(st.bs.zxply1tableu2[0], 1);
    EXPECT_EQ(st.rc.zxstrccntocc[static_cast<size_t>(loop->rcIndex)], 1);
    EXPECT_EQ(st.dp.zxstathndocc[static_cast<size_t>(loop->depthIndex)], 1);
    EXPECT_EQ(st.ht.zxspvdocctab[8 + 10 * 19], 1);  // a pair of tens against a nine
    EXPECT_EQ(st.ht.zxwnbyhandsp[8 + 10 * 19], 1);
    EXPECT_EQ(st.tc.zxsttccntsqh[i], 1);
    EXPECT_EQ(st.tc.zxsttccntsqn[i], 100.0);
}

TEST_F(StatsFiling, InsuredRoundLostOfThreeUnits)
{
    cfg.sp.setByte(1160, 1);  // insurance offered
    Start(3);
    z->tables.InsuranceTable.fill(kAlways);
    Loop();
    PlayStacked({10, 1, 7, 8});  // 17 against a soft 18; insured, no ten under the ace
    const StatsTables& st = z->stats;
    const auto i = static_cast<size_t>(t());
    EXPECT_EQ(st.tc.zxsttccnttwl[i], -45);  // T = -15
    EXPECT_EQ(st.tc.zxsttccnttub[i], 9);    // 3 x 2 + 3
    EXPECT_EQ(st.tc.zxsttccntINSwl[i], -3);
    EXPECT_EQ(st.tc.zxsttccntINS[i], 1);
    EXPECT_EQ(st.bs.zxply1tableu6[51], -3);
    EXPECT_EQ(st.bs.zxply1tableu5[51], 3);
    EXPECT_EQ(st.bs.zxply1tableu1[51], 1);
    EXPECT_EQ(st.bs.zxply1tableu2[51], 0);
    EXPECT_EQ(st.rc.zxstrccntINSwl[static_cast<size_t>(loop->rcIndex)], -3);
    EXPECT_EQ(st.tc.zxsttccntsqn[i], 225.0);
    EXPECT_EQ(st.tc.zxsttccntsqr[i], 225.0 * 9);
}

TEST_F(StatsFiling, SplitRoundWithADouble)
{
    Start(2);
    Loop();
    // Eights against a ten, split: 8-3 doubles and draws a 5 (16, -20); 8-10 stands (18, +10);
    // the dealer has 17.
    PlayStacked({8, 10, 8, 7, 3, 5, 10});
    const StatsTables& st = z->stats;
    const auto i = static_cast<size_t>(t());
    EXPECT_EQ(loop->RoundResult, -10);
    EXPECT_EQ(st.tc.zxsttccnttwl[i], -20);
    EXPECT_EQ(st.tc.zxsttccnttub[i], 12);  // 2 x 2 x (1 + 1 + 1)
    EXPECT_EQ(st.bs.zxply1tableu1[1], 2);
    EXPECT_EQ(st.bs.zxply1tableu1[53], 2);
    EXPECT_EQ(st.bs.zxply1tableu5[53], 6);
    EXPECT_EQ(st.bs.zxply1tableu6[53], -20);
    EXPECT_EQ(st.tc.zxsttccntDDub[i], 2);
    EXPECT_EQ(st.bs.zxply1tableu6[55], -40);
    EXPECT_EQ(st.bs.zxply1tableu1[55], 1);
    EXPECT_EQ(st.bs.zxply1tableu5[55], 2);
    EXPECT_EQ(st.tc.zxsttccntDDwl[i], -40);
    EXPECT_EQ(st.tc.zxsttccnthdw[i], 1);  // the second hand
    EXPECT_EQ(st.bs.zxply1tableu2[53], 1);
    EXPECT_EQ(st.tc.zxsttccntspl[i], 1);
    EXPECT_EQ(st.tc.zxsttccntsplub[i], 6);
    EXPECT_EQ(st.ht.zxspvdocctab[9 + 170], 1);  // the pair of eights against a ten
    EXPECT_EQ(st.dp.zxstatspldep[static_cast<size_t>(loop->depthIndex)], 1);
}

TEST_F(StatsFiling, BetRowsAndHandTypeCells)
{
    struct Case {
        int units;
        std::initializer_list<int> cards;
        size_t betRow;
        bool soft;
        size_t cell;
    } cases[] = {
        {80, {7, 10, 9, 10, 10}, 50, false, 9 + 140},  // 7-9 against a ten; 80 units share row 50
        {51, {8, 1, 8, 7, 10, 10}, 50, true, 0 + 170},  // eights against an ace
        {50, {1, 5, 6, 10, 3, 10}, 49, true, 4 + 50},   // ace-six against a five
    };
    for (const Case& c : cases) {
        z = std::make_unique<ZrG>();
        z->InitSeeded(7);
        z->Path = cfg.Path();
        Start(c.units);
        Loop();
        PlayStacked(c.cards);
        const StatsTables& st = z->stats;
        EXPECT_EQ(st.bs.zxply1tableu1[c.betRow], 1 + loop->SplitCount) << c.units;
        EXPECT_EQ(Sum(st.bs.zxply1tableu1) - st.bs.zxply1tableu1[53] - st.bs.zxply1tableu1[54] -
                      st.bs.zxply1tableu1[55],
                  1 + loop->SplitCount)
            << c.units;
        EXPECT_EQ((c.soft ? st.ht.zxspvdocctab : st.ht.zxhtvdocctab)[c.cell], 1) << c.units;
        EXPECT_EQ(Sum(st.ht.zxspvdocctab) + Sum(st.ht.zxhtvdocctab), 1) << c.units;
        EXPECT_EQ((c.soft ? st.ht.zxtotunbetsp : st.ht.zxtotunbethd)[c.cell], st.tc.zxsttccnttub[static_cast<size_t>(t())]);
    }
}

TEST_F(StatsFiling, BlackjacksSquared)
{
    for (int units : {1, 3}) {
        z = std::make_unique<ZrG>();
        z->InitSeeded(7);
        z->Path = cfg.Path();
        Start(units);
        Loop();
        PlayStacked({1, 9, 10, 7});
        const auto i = static_cast<size_t>(t());
        EXPECT_EQ(z->stats.tc.zxsttccntpbj[i], 1);
        EXPECT_EQ(z->stats.tc.zxsttccntpbjub[i], units);
        EXPECT_EQ(z->stats.tc.zxsttccntsqn[i], 225.0);
        EXPECT_EQ(z->stats.tc.zxsttccntsqr[i], 225.0 * units * units);
        EXPECT_EQ(z->zxsttccntsqn(static_cast<int32_t>(i)), 225);
    }
}

TEST_F(StatsFiling, CardBonusesAndDealerErrorsInARound)
{
    Start();
    z->config.BonusesOn = 2;
    z->config.BonusPay[Five21Pay] = 30;
    z->config.BonusPay[FiveCardPay] = 20;
    Loop();
    // 3-2 against a ten draws 2, 4, 10: a five-card 21 against 18.
    PlayStacked({3, 10, 2, 8, 2, 4, 10});
    EXPECT_EQ(loop->RoundResult, 10 + 30 + 20);
    EXPECT_EQ(z->stats.seat.zxBonusN2[0], 2);
    EXPECT_EQ(z->stats.seat.zxBonusU2[0], 50);
    EXPECT_EQ(z->stats.tc.zxsttccnttwl[static_cast<size_t>(t())], 60);

    // "Pay Pushes" at every occasion: 18 against 18 is paid.
    z->tables.DealerErrorOn[kPayPushes] = -1;
    z->tables.DealerErrorThreshold[kPayPushes] = 0.0f;
    Loop();
    PlayStacked({10, 10, 8, 8});
    EXPECT_EQ(loop->RoundResult, 10);
    EXPECT_EQ(z->stats.seat.zMiscPots[kPayPushes], 1);
    EXPECT_EQ(z->stats.tc.zxsttccnthdw[static_cast<size_t>(t())], 1);
}

TEST_F(StatsFiling, CardBonusAmountsPassThe32BitRange)
{
    // A block that has already paid 2^31 - 11 tenths of bonuses: one more five-card 21 adds 50
    // without wrapping round, and the accessor hands the whole sum on.
    Start();
    z->config.BonusesOn = 2;
    z->config.BonusPay[Five21Pay] = 30;
    z->config.BonusPay[FiveCardPay] = 20;
    Loop();
    constexpr int64_t before = INT32_MAX - 10;
    z->stats.seat.zxBonusU2[0] = before;
    PlayStacked({3, 10, 2, 8, 2, 4, 10});
    EXPECT_EQ(z->stats.seat.zxBonusU2[0], before + 50);
    EXPECT_EQ(static_cast<const IZrG&>(*z).zxBonusU2(0), static_cast<double>(before + 50));
}

TEST_F(StatsFiling, SessionsEndAtTheTarget)
{
    cfg.sp.setI32(6255, 1000000);  // sessions of a million rounds
    Start();
    z->tables.SessionStart = 1000;
    z->tables.SessionTarget = 1500;
    z->tables.Bankroll = 1495;
    Loop();
    PlayStacked({10, 9, 10, 10});  // +10
    EXPECT_EQ(z->stats.seat.zSessTarget[0], 1);
    EXPECT_EQ(z->stats.seat.zSessNum[0], 1);
    EXPECT_EQ(z->tables.Bankroll, 1000);
}

TEST_F(StatsFiling, NoMaximumSessionLengthEndsNoSession)
{
    cfg.sp.setI16(7975, -1);     // no session target
    cfg.sp.setI16(7977, -1);     // no maximum session length
    cfg.sp.setI16(7983, -1);     // shuffle at the maximum length
    cfg.sp.setI32(6255, 0);      // a length of 0 left in the field
    Start();
    z->tables.SessionStart = z->tables.Bankroll = 100000;
    Loop();
    const int32_t shuffles = z->xnumshuffle;
    PlayStacked({10, 9, 10, 10});
    for (int i = 0; i < 5; ++i)
        loop->PlayRound();
    EXPECT_EQ(z->stats.seat.zSessNum[0], 0);
    EXPECT_EQ(z->round.ReshuffleRequest, 0);
    EXPECT_LE(z->xnumshuffle - shuffles, 2);  // the stacked shoe, and at most one cut card
    EXPECT_NE(z->tables.Bankroll, 100000);    // the bankroll runs on
}

} // namespace
} // namespace kel

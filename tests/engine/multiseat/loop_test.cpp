// The multi-seat round loop: cards kept through every shuffle, every seat's statistics adding
// up to its rounds, stacked rounds for the rules the loop mends, and the house edge of basic
// strategy at a table of one against the published figure.
#include <cmath>
#include <fstream>
#include <iterator>

#include "base/cnum.h"
#include "multiseat_fixture.h"

namespace kel::test {
namespace {

// A loop ready to play rounds, the call and block starts done.
struct Loop {
    explicit Loop(ZrG& z) : loop(z)
    {
        loop.BeginCall();
        loop.BeginBlock();
    }
    MultiSeatLoop loop;
};

template <typename T>
int64_t SeatSum(const ZrG& z, int seat, T (ZrG::*get)(int32_t) const, int cells)
{
    int64_t sum = 0;
    for (int i = 0; i < cells; ++i)
        sum += static_cast<int64_t>((z.*get)(seat * cells + i));
    return sum;
}

TEST_F(MultiSeatTest, EveryShuffleKeepsTheShoesCards)
{
    Seat({1, 2, 1, 1});
    auto z = Engine();
    Loop l(*z);
    std::array<int, 11> expected{};
    for (int v = 1; v <= 10; ++v)
        expected[static_cast<size_t>(v)] = sp.i16(3620 + 2 * (v - 1));
    int shuffles = 0;
    int32_t seen = -1;
    for (int round = 0; round < 20000; ++round) {
        l.loop.PlayRound();
        if (z->xnumshuffle != seen) {
            seen = z->xnumshuffle;
            ++shuffles;
            std::array<int, 11> count{};
            for (int p = 1; p <= z->config.ShoeSize; ++p)
                ++count[static_cast<size_t>(z->shoe.ShoeCards[static_cast<size_t>(p)])];
            ASSERT_EQ(count, expected) << "after shuffle " << seen;
        }
    }
    EXPECT_GT(shuffles, 1000);
}

// Every seat's count at a round start covers exactly the cards dealt since the shuffle, in the
// first round of a call as in any other: a call plays on in the last call's shoe.
TEST_F(MultiSeatTest, CountsCarryOnFromCallToCall)
{
    Seat({1, 1, 1});
    sp.setI16(1356, 0);  // no burn card
    for (size_t p = 0; p < 3; ++p)
        ss.setI16(560, p, cfg::kBasicHighLow);
    auto z = Engine();
    int carried = 0;
    for (int call = 0; call < 4; ++call) {
        Loop l(*z);  // each call makes its loop afresh
        for (int round = 0; round < 5; ++round) {
            l.loop.PlayRound();
            const int32_t start = l.loop.roundStart;
            carried += call > 0 && round == 0 && start > 1;
            for (int s = 0; s < 3; ++s) {
                int32_t expected = 70 + l.loop.seat[s].initialRC;
                for (int32_t p = 1; p < start; ++p)
                    expected += l.loop.seat[s].tags[l.loop.Card(p)];
                ASSERT_EQ(z->seats.RCSaved[s], expected) << "call " << call << " round " << round << " seat " << s;
            }
        }
    }
    EXPECT_GT(carried, 0);  // some call did begin inside a shoe
}

// Every seat files each round it plays once, on every axis, with the same results and stakes;
// a main seat plays or sits out every round.
TEST_F(MultiSeatTest, EverySeatsStatisticsAddUpToItsRounds)
{
    ShipBetting(30001);
    Seat({1, 2, 1, 1});
    sp.setI16(3694, -1);                    // detailed statistics
    sp.setByte(1160, 1);                    // insurance
    sp.setByte(1161, 1);                    // late surrender
    ss.setI16(560, 2, cfg::kBasicHighLow);  // player 2 counts and spreads
    ss.setI16(994, 2, 30001);
    BetStrategyRecord two;                  // player 1 plays two hands of a unit
    ASSERT_TRUE(ReadRecord(cfg::ShippedFolder(KELVANE_SOURCE_DIR) / "sambet30006.zr", 1, two).ok());
    for (int row = 1; row < BetStrategyRecord::kRows; ++row)
        for (int col = 0; col < BetStrategyRecord::kColumns; ++col) {
            two.setWonTable(row, col, 1001);
            two.setLostTable(row, col, 1001);
        }
    ASSERT_TRUE(WriteRecord(dir / "sambet503.zr", 1, two).ok());
    ss.setI16(994, 1, 503);
    BetStrategyRecord wong;
    ASSERT_TRUE(ReadRecord(cfg::ShippedFolder(KELVANE_SOURCE_DIR) / "sambet30006.zr", 1, wong).ok());
    wong.setI16(45, 4);  // player 3 back-counts: in at +1, out at -1
    wong.setI16(47, 1);
    wong.setI16(49, 4);
    wong.setI16(51, -1);
    ASSERT_TRUE(WriteRecord(dir / "sambet501.zr", 1, wong).ok());
    ss.setI16(560, 3, cfg::kBasicHighLow);
    ss.setI16(994, 3, 501);
    auto z = Engine();
    z->SDOn = -1;
    z->Abort = -1;
    z->DoSimM();
    ASSERT_EQ(z->Rounds, 62500);
    for (int s = 0; s < 5; ++s) {
        const int64_t played = SeatSum(*z, s, &ZrG::zxsttccntocc, 81);
        EXPECT_EQ(played, SeatSum(*z, s, &ZrG::zxstrccntocc, 141)) << "seat " << s;
        EXPECT_EQ(played, SeatSum(*z, s, &ZrG::zxstathndocc, 80)) << "seat " << s;
        EXPECT_EQ(played, SeatSum(*z, s, &ZrG::zxsttccntsqh, 81)) << "seat " << s;
        EXPECT_EQ(SeatSum(*z, s, &ZrG::zxsttccnttwl, 81), SeatSum(*z, s, &ZrG::zxstrccnttwl, 141)) << "seat " << s;
        EXPECT_EQ(SeatSum(*z, s, &ZrG::zxsttccnttwl, 81), SeatSum(*z, s, &ZrG::zxstatuwlhnd, 80)) << "seat " << s;
        EXPECT_EQ(SeatSum(*z, s, &ZrG::zxsttccnttub, 81), SeatSum(*z, s, &ZrG::zxstatbethnd, 80)) << "seat " << s;
        int64_t handTypes = 0;
        for (int i = 0; i < 200; ++i)
            handTypes += z->zxhtvdocctab(200 * s + i) + z->zxspvdocctab(200 * s + i);
        EXPECT_EQ(played, handTypes) << "seat " << s;
        int64_t byBet = 0;
        for (int i = 0; i <= 50; ++i)
            byBet += z->zxply1tableu6(56 * s + i);
        EXPECT_EQ(byBet, SeatSum(*z, s, &ZrG::zxsttccnttwl, 81)) << "seat " << s;
        // Seat 2 is player 1's further hand: it plays whenever his main seat does.
        EXPECT_EQ(played + z->zxhndskptot1(s), z->Rounds) << "seat " << s;
        EXPECT_GT(played, 0) << "seat " << s;
    }
    EXPECT_GT(z->zxhndskptot1(4), 0);  // the back-counter sat out
    EXPECT_EQ(z->zMiscPots(7), z->xnumshuffle);
}

// Hands in order of the deal at a table of two: seat 0's first card, seat 1's, the up card,
// the second cards, the hole card, then what the seats and the dealer draw.
class Stacked : public MultiSeatTest {
protected:
    void Play(std::initializer_list<int> cards)
    {
        std::vector<int16_t> v(cards.begin(), cards.end());
        l->loop.StackShoe(v.data(), static_cast<int>(v.size()));
        l->loop.PlayRound();
    }
    void SetUp() override
    {
        MultiSeatTest::SetUp();
        sp.setI16(1356, 0);  // no burn card
    }
    std::unique_ptr<ZrG> z;
    std::unique_ptr<Loop> l;
};

TEST_F(Stacked, SplitAcesTakeOneCardEach)
{
    Seat({1, 1});
    sp.setI16(3530, 4);
    sp.setByte(1264, 1);  // resplit aces, but no draws after an ace split
    z = Engine();
    l = std::make_unique<Loop>(*z);
    // Seat 0: A A against a 6; seat 1: 10 8. Seat 0's hands draw 5, then an ace (resplit), then
    // 2 and 7: 16, 13, 18 with one card each.
    Play({1, 10, 6, 1, 8, 10, 5, 1, 2, 7, 10, 10, 10});
    const SeatRound& r0 = l->loop.r[0];
    EXPECT_EQ(r0.splits, 2);
    EXPECT_EQ(r0.total[1], 16);
    EXPECT_EQ(r0.total[2], 13);
    EXPECT_EQ(r0.total[3], 18);
    EXPECT_EQ(l->loop.r[1].total[1], 18);
}

// A surrender of seat 1 reaches seat 1's own next bet, whatever seat 0 does in between.
TEST_F(Stacked, LastSurrenderBelongsToItsSeat)
{
    Seat({1, 1});
    sp.setByte(1161, 1);  // late surrender
    z = Engine();
    l = std::make_unique<Loop>(*z);
    // Seat 0: 10 9; seat 1: 10 6 against a 10 (surrenders 16 v 10).
    Play({10, 10, 10, 9, 6, 7, 10, 10, 10, 10});
    EXPECT_TRUE(l->loop.r[1].surrendered);
    EXPECT_EQ(z->seats.LastSurrender[1], -1);
    EXPECT_EQ(z->seats.LastSurrender[0], 0);
    l->loop.PlaceBets();  // seat 0 looks its bet up; seat 1's mark is its own to clear
    EXPECT_EQ(z->seats.LastSurrender[1], 0);
    EXPECT_EQ(l->loop.lastResult[1], -5);
}

// A ramp cell of 2005 plays five units at the seat and spreads to the player's further hand;
// the row of the next bet stays within the tables.
TEST_F(Stacked, SpreadBetsGoToTheSamePlayersFurtherHands)
{
    Seat({2, 1});
    BetStrategyRecord spread;
    ASSERT_TRUE(ReadRecord(cfg::ShippedFolder(KELVANE_SOURCE_DIR) / "sambet30006.zr", 1, spread).ok());
    for (int row = 1; row < BetStrategyRecord::kRows; ++row)
        for (int col = 0; col < BetStrategyRecord::kColumns; ++col) {
            spread.setWonTable(row, col, 2150);
            spread.setLostTable(row, col, 2150);
        }
    spread.setMultiHandIncrement(10);
    ASSERT_TRUE(WriteRecord(dir / "sambet502.zr", 1, spread).ok());
    ss.setI16(994, 0, 502);
    z = Engine();
    l = std::make_unique<Loop>(*z);
    l->loop.PlaceBets();
    EXPECT_EQ(l->loop.r[0].bet, 150);
    EXPECT_EQ(l->loop.r[1].bet, 160);                // the further hand: a step more
    EXPECT_EQ(l->loop.r[2].bet, 1);                  // the next player is not spread to
    EXPECT_EQ(z->seats.LastBetRow[0], 200);          // 150 x 3 hands, held to the tables
}

// A round that runs past the end of the shoe deals on from its top, as the single-table loop
// does: seven seats with the cut card behind the last card.
TEST_F(MultiSeatTest, RoundsPastTheShoesEndDealFromItsTop)
{
    Seat({1, 1, 1, 1, 1, 1, 1});
    sp.setI16(1148, 0);  // no cards behind the cut card
    auto z = Engine();
    z->Abort = -1;
    z->DoSimM();
    EXPECT_EQ(z->Rounds, 62500);
    EXPECT_GT(z->zMiscPots(10), 0);  // some rounds did run past the end
    for (int s = 0; s < 7; ++s)
        EXPECT_EQ(SeatSum(*z, s, &ZrG::zxsttccntocc, 81), 62500) << "seat " << s;
}

// Bankroll tiers: the thresholds are entered in units, the bankroll is kept in tenths; each seat
// of a player compares the player's bankroll with its own strategies' thresholds.
TEST_F(MultiSeatTest, BankrollTiersCompareUnitsWithTheBankrollInTenths)
{
    Seat({2});
    auto z = Engine();
    Loop l(*z);
    for (size_t q = 0; q < 2; ++q) {
        z->seatTables[q].BankrollThresholds = {999999999, 50, 200, 1000, 999999999, 999999999};
        z->seatTables[q].PlayTierThresholds = {999999999, 100, 999999999, 999999999, 999999999, 999999999};
    }
    z->seatTables[1].BankrollThresholds[1] = 70;
    for (int q = 0; q < 2; ++q) {
        l.loop.seat[q].multiBank = true;
        l.loop.seat[q].bankTiers = true;
    }
    struct Case {
        int32_t bankrollTenths;
        std::array<int32_t, 2> betTier;
        std::array<int32_t, 2> playTier;
    };
    const Case cases[] = {
        {400, {0, 0}, {0, 0}},        // 40 units: below every threshold
        {600, {1, 0}, {0, 0}},        // 60 units: above seat 0's 50, below seat 1's 70
        {1500, {1, 1}, {1, 1}},       // the first tier passed is the one taken
        {20000, {1, 1}, {1, 1}},
    };
    for (const Case& k : cases) {
        z->seats.Bankroll[0] = k.bankrollTenths;
        l.loop.Sessions();  // nobody played: only the tiers are set
        EXPECT_EQ(z->seats.Bankroll[0], k.bankrollTenths);
        for (size_t q = 0; q < 2; ++q) {
            EXPECT_EQ(z->seats.BetTier[q], k.betTier[q]) << k.bankrollTenths << " seat " << q;
            EXPECT_EQ(z->seats.PlayTier[q], k.playTier[q]) << k.bankrollTenths << " seat " << q;
        }
    }
}

// A seat that counts only the cards it has seen takes its true count that many cards back; the
// last seat is the one that does, having seen none of the other seats' face-down cards nor the
// hole card. The other seats take theirs at the card pointer.
TEST_F(MultiSeatTest, OnlyTheLastSeatCountsTheCardsItHasNotSeen)
{
    Seat({1, 1, 1});
    for (size_t p = 0; p < 7; ++p)
        ss.setI16(1555, p, 0);  // counts the cards seen
    struct Case {
        uint8_t faceDown;
        int16_t holeCard;       // 0: no hole card
        int32_t lastSeat;
    };
    const Case cases[] = {{1, 1, 5}, {0, 1, 1}, {1, 0, 4}, {0, 0, 0}};
    for (const Case& k : cases) {
        sp.setByte(1151, k.faceDown);
        sp.setByte(1163, k.holeCard == 0 ? 1 : 0);
        auto z = Engine();
        Loop l(*z);
        ASSERT_EQ(l.loop.noHole, k.holeCard == 0);
        EXPECT_EQ(l.loop.seat[0].unseen, 0);
        EXPECT_EQ(l.loop.seat[1].unseen, 0);
        EXPECT_EQ(l.loop.seat[2].unseen, k.lastSeat) << int(k.faceDown) << " " << k.holeCard;
        EXPECT_EQ(l.loop.PlayPos(0), z->tables.CardPointer);
        EXPECT_EQ(l.loop.PlayPos(2), z->tables.CardPointer - k.lastSeat);
    }
}

// The multi-seat builds keep no win/loss log: with "Keep a log" set, neither the set-up nor a call
// touches the log of the last standard run.
TEST_F(MultiSeatTest, TheLastRunsLogSurvivesAMultiSeatRun)
{
    const std::string kept(4000, 'x');
    {
        std::ofstream out(dir / "KLog.ZR", std::ios::binary);
        out << kept;
    }
    sp.setI16(5455, -1);
    auto z = Engine();
    EXPECT_EQ(z->log.LogRemaining, 0);
    z->Abort = -1;
    z->DoSimM();
    EXPECT_EQ(z->Rounds, 62500);
    std::ifstream in(dir / "KLog.ZR", std::ios::binary);
    const std::string now((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(now, kept);
}

TEST_F(MultiSeatTest, AbortAfterABlockAndTheNextCall)
{
    auto z = Engine();
    z->Abort = -1;
    z->DoSimM();
    EXPECT_EQ(z->Rounds, 62500);
    z->DoSimM();
    EXPECT_EQ(z->Rounds, 62500);  // still set: one block again
    ASSERT_TRUE(z->NewSim("conf"));
    EXPECT_EQ(z->Abort, 0);
}

// Flat basic strategy at a table of one, six decks S17 DAS to 75 %: published about -0.40 % off
// the top, a few hundredths more to a cut card. Ten million rounds: a standard error of 0.036 %.
TEST_F(MultiSeatTest, OneSeatBasicStrategyHouseEdge)
{
    auto z = Engine(424242);
    double result = 0, bets = 0, rounds = 0;
    for (int call = 0; call < 10; ++call) {
        z->DoSimM();
        ASSERT_EQ(z->Rounds, 1000000);
        for (int t = 0; t <= 80; ++t) {
            result += z->zxsttccnttwl(t);
            bets += z->zxsttccnttubI(t);
            rounds += z->zxsttccntocc(t);
        }
    }
    ASSERT_EQ(rounds, 1e7);
    const double edge = 100.0 * result / (10.0 * bets);
    const double se = 100.0 * 1.15 / std::sqrt(rounds);
    RecordProperty("edge_percent", CFormat("%f", edge));
    EXPECT_GT(edge, -0.45 - 4 * se) << edge;
    EXPECT_LT(edge, -0.40 + 4 * se) << edge;
}

} // namespace
} // namespace kel::test

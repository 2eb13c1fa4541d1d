// The multi-seat set-up: seating players by their hands, per-seat options through the seat's
// player, every seat's tables built as the single-seat set-up builds them, and a second set-up
// that leaves exactly the state of a first.
#include <limits>

#include "multiseat_fixture.h"

namespace kel::test {
namespace {

struct SeatingCase {
    std::vector<int> hands;
    int seats;
    std::vector<int> multiHand;
    std::vector<int> player;
};

class Seating : public MultiSeatTest, public ::testing::WithParamInterface<SeatingCase> {};

TEST_P(Seating, PlayersTakeTheirHandsInOrder)
{
    const SeatingCase& k = GetParam();
    Seat(k.hands);
    auto z = Engine();
    ASSERT_EQ(z->multi.NumSeats, k.seats);
    EXPECT_EQ(z->ss.i16(1084), k.seats);  // the total written into the record copy
    for (int s = 0; s < k.seats; ++s) {
        EXPECT_EQ(z->multi.SeatIsMultiHand[static_cast<size_t>(s)], k.multiHand[static_cast<size_t>(s)]) << "seat " << s;
        EXPECT_EQ(z->multi.SeatPlayer[static_cast<size_t>(s)], k.player[static_cast<size_t>(s)]) << "seat " << s;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Seating,
    ::testing::Values(SeatingCase{{1}, 1, {0}, {0}}, SeatingCase{{1, 2, 1}, 4, {0, 0, -1, 0}, {0, 1, 1, 2}},
                      SeatingCase{{2, 0, 1}, 3, {0, -1, 0}, {0, 0, 1}},
                      SeatingCase{{2, 1, 3}, 6, {0, -1, 0, 0, -1, -1}, {0, 0, 1, 2, 2, 2}},
                      SeatingCase{{1, 1, 1, 1, 1, 1, 1}, 7, {0, 0, 0, 0, 0, 0, 0}, {0, 1, 2, 3, 4, 5, 6}}));

TEST_F(MultiSeatTest, SeatingThatCannotBePlayedIsRefused)
{
    Seat({4, 4});
    Write();
    ZrG z;
    z.Path = dir.string() + "/";
    z.InitSeeded(1);
    EXPECT_FALSE(z.NewSim("conf"));
    EXPECT_NE(z.LastError().find("seven seats"), std::string::npos) << z.LastError();

    Seat({0, 0});
    Write();
    EXPECT_FALSE(z.NewSim("conf"));
}

TEST_F(MultiSeatTest, PerSeatOptionsComeFromTheSeatsPlayer)
{
    Seat({2, 1});
    sp.setByte(1151, 1);                // dealt face down
    for (size_t p = 0; p < 7; ++p) {
        ss.setI16(2148, p, 1);          // everyone peeks right and left
        ss.setI16(2162, p, 1);
    }
    ss.setI16(1513, 1, -1);             // player 1 recounts before insurance
    ss.setI16(1555, 1, 1);              // player 1 counts by the cards in the tray
    sp.setI16(7745, 2, -1);             // "Count by Round" is the seat's own entry: seat 2
    auto z = Engine();
    const MultiSeatSetup& m = z->multi;
    EXPECT_EQ(m.PeekRight[0], 0);       // nobody sits before seat 0
    EXPECT_NE(m.PeekLeft[0], 0);
    EXPECT_NE(m.PeekRight[2], 0);
    EXPECT_EQ(m.PeekLeft[2], 0);        // nobody sits after the last seat
    EXPECT_EQ(m.RecountBeforeInsurance[1], 0);  // seat 1 is player 0's second hand
    EXPECT_NE(m.RecountBeforeInsurance[2], 0);
    EXPECT_NE(m.CountCardsInTray[2], 0);
    EXPECT_NE(m.CountCardsSeen[0], 0);
    EXPECT_NE(m.CountByRound[2], 0);
    EXPECT_EQ(m.CountByRound[1], 0);

    sp.setByte(1151, 0);                // dealt face up: nobody peeks
    z = Engine();
    for (int s = 0; s < 3; ++s)
        EXPECT_EQ(z->multi.PeekAny[static_cast<size_t>(s)], 0);
}

// The tables of seat 2 of a three-player table are those of a one-player table whose player
// has seat 2's player's settings: every seat is set up by the single-seat set-up.
TEST_F(MultiSeatTest, EverySeatIsSetUpAsTheSingleSeatSetUpSetsUpItsSeat)
{
    ShipBetting(30001);
    Seat({1, 1, 1});
    ss.setI16(560, 2, cfg::kBasicHighLow);  // player 2 counts Hi-Lo with indexes
    ss.setI16(994, 2, 30001);
    ss.setI16(546, 2, 2);                   // true count rounded down
    ss.setByte(1458, 2, 'Y');               // with an index range
    ss.setI16(504, 2, 4);
    ss.setI16(1444, 2, -3);
    ss.setI16(476, 2, 2);                   // ace adjustment
    ss.setI16(2190 + 14, 2, 10);            // betting side count: aces +1 at seat 2
    auto three = Engine();

    SimSetupRecord one = ss;
    for (size_t k : {size_t{560}, size_t{994}, size_t{546}, size_t{504}, size_t{1444}, size_t{476}})
        one.setI16(k, 0, ss.i16(k, 2));
    one.setByte(1458, 0, 'Y');
    one.setI16(2190 + 14, 0, 10);
    ss = one;
    Seat({1});
    auto single = Engine(11, "single");

    const SetupTables& a = three->seatTables[2];
    const SetupTables& b = single->seatTables[0];
    EXPECT_EQ(a.SoftHitTable, b.SoftHitTable);
    EXPECT_EQ(a.HardHitTable, b.HardHitTable);
    EXPECT_EQ(a.HardDoubleTable, b.HardDoubleTable);
    EXPECT_EQ(a.SoftDoubleTable, b.SoftDoubleTable);
    EXPECT_EQ(a.SplitTable, b.SplitTable);
    EXPECT_EQ(a.SurrenderTable, b.SurrenderTable);
    EXPECT_EQ(a.InsuranceTable, b.InsuranceTable);
    EXPECT_EQ(a.TrueCountTable, b.TrueCountTable);
    EXPECT_EQ(a.WonBetTable, b.WonBetTable);
    EXPECT_EQ(a.LostBetTable, b.LostBetTable);
    EXPECT_EQ(a.InitialRunningCount, b.InitialRunningCount);
    EXPECT_EQ(a.AceAdjustment, 2);
    EXPECT_EQ(a.BettingSideTags, b.BettingSideTags);
    EXPECT_EQ(a.BettingSideTags[1], 1);
    for (int v = 1; v <= 10; ++v)
        EXPECT_EQ(a.CountTags[static_cast<size_t>(20 + v)], b.CountTags[static_cast<size_t>(v)]) << "card " << v;
    // And the other seats keep the sample's strategy, not seat 2's.
    EXPECT_NE(three->seatTables[0].TrueCountTable, a.TrueCountTable);
    EXPECT_EQ(three->seatTables[0].BettingSideTags[1], 0);
    EXPECT_NE(three->seatTables[0].WonBetTable, a.WonBetTable);
}

// A second set-up on the same object leaves exactly the state of a first on a new object,
// whatever the first set up (more seats, other strategies, a played call, a tracking zone).
TEST_F(MultiSeatTest, SecondSetUpLeavesTheStateOfAFirst)
{
    ShipBetting(30001);
    Seat({2, 1, 1, 1, 1, 1});
    ss.setI16(560, 1, cfg::kBasicHighLow);
    ss.setI16(994, 1, 30001);
    auto z = Engine(5, "first");
    z->SDOn = -1;
    z->Abort = -1;  // one block is enough
    z->DoSimM();
    z->zone.ZoneStart = 17;

    Seat({1});
    ss.setI16(560, 1, cfg::kCompleteBasicStrategy);
    Write("second");
    ASSERT_TRUE(z->NewSim("second")) << z->LastError();
    auto fresh = Engine(5, "second");

    EXPECT_TRUE(z->seatTables == fresh->seatTables);
    EXPECT_TRUE(z->multi == fresh->multi);
    EXPECT_TRUE(z->seats == fresh->seats);
    EXPECT_EQ(z->zone.ZoneStart, 9999);
    EXPECT_EQ(z->zone.ZoneEnd, 9999);
    EXPECT_TRUE(z->tables == fresh->tables);
    EXPECT_EQ(z->Abort, 0);
}

TEST_F(MultiSeatTest, UncheckedBlackjackPaysThreeToTwo)
{
    sp.setI16(3568, 0);   // "Blackjack pays" off
    sp.setI16(3670, 12);  // with a payout that must not be used
    auto z = Engine();
    EXPECT_EQ(z->config.BlackjackPayoff, 15);
    sp.setI16(3568, -1);
    z = Engine();
    EXPECT_EQ(z->config.BlackjackPayoff, 12);
}

TEST_F(MultiSeatTest, SuitedBonusChanceWithoutEnoughSevensIsZero)
{
    sp.setI16(3538 + 2 * 11, -1);  // suited 7-7-7
    sp.setI16(3640 + 2 * 11, 100);
    sp.setI16(3620 + 2 * 6, 2);    // two sevens in the shoe
    auto z = Engine();
    EXPECT_EQ(z->config.Suited777Chance, 0.0f);
    sp.setI16(3620 + 2 * 6, 24);
    z = Engine();
    EXPECT_NEAR(z->config.Suited777Chance, (4.0 / 22) * (5.0 / 23), 1e-6);
}

// Each seat keeps the back-counting rules of its own strategy's components: seat 6's rules do
// not land in another seat's component slots.
TEST_F(MultiSeatTest, ComponentRulesStayWithTheirSeat)
{
    Seat({1, 1, 1, 1, 1, 1, 1});
    BetStrategyRecord wong;
    ASSERT_TRUE(ReadRecord(cfg::ShippedFolder(KELVANE_SOURCE_DIR) / "sambet30006.zr", 1, wong).ok());
    wong.setI16(45, 4);  // enter at a true count of +2
    wong.setI16(47, 2);
    ASSERT_TRUE(WriteRecord(dir / "sambet501.zr", 1, wong).ok());
    ss.setI16(994, 6, 501);
    auto z = Engine();
    for (int s = 0; s < 6; ++s) {
        EXPECT_EQ(z->seatTables[static_cast<size_t>(s)].EntryExitInUse, 0) << "seat " << s;
        EXPECT_EQ(z->seatTables[static_cast<size_t>(s)].EntryMode[0], 0) << "seat " << s;
    }
    EXPECT_NE(z->seatTables[6].EntryExitInUse, 0);
    EXPECT_EQ(z->seatTables[6].EntryMode[0], 4);
    EXPECT_EQ(z->seatTables[6].EntryValue[0], 2);
}

// The big-player entry table of team play: every "Set Decks" of its rows is a number above 0
// and at most 8; anything else (only a damaged file holds it) is refused by row.
TEST_F(MultiSeatTest, BigPlayerEntryTableDecksAreChecked)
{
    Seat({1, 1});
    sp.setI16(7955, -1);  // team play
    sp.setI16(7953, 3);   // three sections
    const float sound[] = {6.0f, 4.0f, 2.0f};
    for (size_t i = 0; i < 3; ++i)
        sp.setF32(7761 + 4 * i, sound[i]);
    auto z = Engine();
    ASSERT_NE(z->multi.BigPlayerOn, 0);

    struct Case { float decks; const char* says; };
    const Case cases[] = {
        {std::numeric_limits<float>::quiet_NaN(), "is not a number"},
        {std::numeric_limits<float>::infinity(), "is not a number"},
        {3.0e38f, "must be above 0 and at most 8"},
        {8.5f, "must be above 0 and at most 8"},
        {0.0f, "must be above 0 and at most 8"},
        {-1.0f, "must be above 0 and at most 8"},
    };
    for (const Case& c : cases) {
        sp.setF32(7761 + 4 * 1, c.decks);
        Write();
        ZrG bad;
        bad.Path = dir.string() + "/";
        bad.InitSeeded(1);
        EXPECT_FALSE(bad.NewSim("conf")) << c.decks;
        EXPECT_NE(bad.LastError().find("big-player entry table"), std::string::npos) << bad.LastError();
        EXPECT_NE(bad.LastError().find("row 2"), std::string::npos) << bad.LastError();
        EXPECT_NE(bad.LastError().find(c.says), std::string::npos) << bad.LastError();
    }
}

} // namespace
} // namespace kel::test

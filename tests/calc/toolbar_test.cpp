// The command bar's rules: seat figures, player tools and chart preconditions.
#include <gtest/gtest.h>

#include "calc/toolbar.h"

namespace kel::calc {
namespace {

TEST(SeatFigures, PerHundredRoundsDealtOrHandsPlayed)
{
    // 1,000,000 rounds dealt, the seat sat out 200,000; won 16,000 units (160,000 tenths); each of
    // its 800,000 results squared sums to 800,000 * 1.3 units^2 (* 100 in tenths).
    SeatResults s{1e6, 2e5, 160000, 800000 * 1.3 * 100, 800000};
    const auto played = SeatFiguresText(s, true);
    ASSERT_TRUE(played);
    EXPECT_EQ(played->winRate, "2.");         // 16,000 units over 8,000 hundreds of hands played
    EXPECT_EQ(*played->sd, "11.402");         // sqrt(1.3 * 100), three decimals
    const auto dealt = SeatFiguresText(s, false);
    EXPECT_EQ(dealt->winRate, "1.6");         // over 10,000 hundreds of rounds dealt
    EXPECT_EQ(*dealt->sd, "10.198");          // sqrt(1.3 * 100 * 0.8)
    s.count = 0; // no squared results: the SD row keeps its text
    EXPECT_FALSE(SeatFiguresText(s, true)->sd);
    s.sitOut = s.rounds; // the seat never played
    EXPECT_EQ(SeatFiguresText(s, true)->winRate, "0.");
    s.rounds = 0; // no simulation
    EXPECT_FALSE(SeatFiguresText(s, true));
}

TEST(PlayerToolsOffered, FollowTheSeatsOfTheLastRun)
{
    using A = std::array<bool, 7>;
    // Seven seats, the first player plays two: "Player 2" is his second seat.
    EXPECT_EQ(PlayerTools(1, 7, {2, 0, 1, 1, 1, 1, 1}), (A{1, 0, 1, 1, 1, 1, 1}));
    EXPECT_EQ(PlayerTools(4, 3, {1, 1, 1, 0, 0, 0, 0}), (A{1, 1, 1, 0, 0, 0, 0}));
    EXPECT_EQ(PlayerTools(4, 7, {3, 0, 0, 4, 0, 0, 0}), (A{1, 0, 0, 1, 0, 0, 0}));
    // Single-seat simulators offer one player whatever the table holds.
    EXPECT_EQ(PlayerTools(0, 7, {1, 1, 1, 1, 1, 1, 1}), (A{1, 0, 0, 0, 0, 0, 0}));
    // A player's seats past the seventh have no entry.
    EXPECT_EQ(PlayerTools(1, 7, {1, 1, 1, 1, 1, 1, 9}), (A{1, 1, 1, 1, 1, 1, 1}));
}

TEST(ChartPreconditions, EachChartNeedsItsCalculator)
{
    const char* risk = "To use the Risk-based charts, you must first enter the top GOAL calculator.";
    EXPECT_EQ(ChartRefusal("Goal/Risk", "Simple"), risk);
    EXPECT_EQ(ChartRefusal("Bankroll/Hands", "Help"), risk);
    EXPECT_FALSE(ChartRefusal("Goal/Risk", "Risk"));
    EXPECT_EQ(ChartRefusal("Actual Results Chart", "Range"),
              "To use the Actual Results Chart, you must first enter the Actual calculator.");
    EXPECT_EQ(ChartRefusal("Range Chart", "Actual"),
              "To use the Range Results Chart, you must first enter the Range calculator under Results.");
    EXPECT_FALSE(ChartRefusal("Range Chart", "Range"));
    EXPECT_FALSE(ChartRefusal("Simple", "Risk"));
}

} // namespace
} // namespace kel::calc

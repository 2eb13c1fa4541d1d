#include <gtest/gtest.h>

#include "stats/handdepth.h"
#include "tests/stats/tablefixture.h"

using namespace kel;
using namespace kel::depth_type;

namespace {

struct HandDepthTest : test::TableFixture {
    HandDepthTest()
    {
        config.decks = 6;
        r->Result003 = 2; // hours
    }

    // Step d of seat 0: rounds N, cards C, won/lost/tied hands, bet and win/loss in tenths.
    void Step(int d, double rounds, double won, double lost, double tied, double bet, double winLoss)
    {
        r->Result136(d) = rounds;
        r->Result062(d, 0) = won;
        r->Result063(d, 0) = lost;
        r->Result064(d, 0) = tied;
        r->Result061(d, 0) = bet;
        r->Result060(d, 0) = winLoss;
    }
};

TEST_F(HandDepthTest, WonLostRowFromItsStep)
{
    // 100 rounds at hand 1, 500 cards taken before them from a six-deck shoe, running-count
    // index 72 and true-count index 39 on average.
    Step(0, 100, 45, 48, 9, 1200, -50);
    r->Result058(0) = 500;
    r->Result153(0, 0) = 7200;
    r->Result152(0, 0) = 3900;
    const TableModel g = Show(WonLost).main;
    ASSERT_EQ(g.rows(), 82);
    ASSERT_EQ(g.cols(), 13);
    EXPECT_EQ(g.fixedRows(), 2);
    ExpectRow(g, 0, {"", "Avg. Depth", "Avg. Depth", "Hands", "Hands", "Hands", "Units", "Units", "Units",
                     "Dollars per Hour", "Dollars per Hour", "Average", "Average"});
    ExpectRow(g, 1, {"Hand", "Cards", "Shoe", "Won", "Lost", "Tied", "Total Bet", "Avg Bet", "Won/Lost", "Action",
                     "Win Rate", "RC", "TC"});
    // Action 120 units / 2 hours x $5, win rate -5 units / 2 hours x $5.
    ExpectRow(g, 2, {"1", "5.00", "1.60%", "45", "48", "9", "120", "1.200", "-5", "$300.00", "-$12.50", "2.0", "-1.0"});
    EXPECT_TRUE(Marked(g, 2, 8));
    EXPECT_TRUE(Marked(g, 2, 10));
    EXPECT_FALSE(Marked(g, 2, 9));
    // A step without rounds: formatted zeros are empty, and nothing is red.
    ExpectRow(g, 3, {"2", "", "", "", "", "", "", "", "", "", "", "", ""});
    EXPECT_EQ(g.cell(3, 8).look.back, colour::Green);
    EXPECT_EQ(g.text(81, 0), "80");
}

TEST_F(HandDepthTest, WonLostEdgeCases)
{
    Step(0, 10, 4, 5, 1, 100, -10);
    r->Result003 = 0;
    {
        // No hours: neither dollar column is written, but the loss still marks the win rate.
        const TableModel g = Show(WonLost).main;
        EXPECT_EQ(g.text(2, 9), "");
        EXPECT_EQ(g.text(2, 10), "");
        EXPECT_TRUE(Marked(g, 2, 10));
    }
    {
        // All seats: the seats' bets are not added up, so no average bet in any row.
        view.seatView = SeatView::AllSeats;
        const TableModel g = Show(WonLost).main;
        for (int row = 2; row <= 81; ++row)
            EXPECT_EQ(g.text(row, 7), "-") << row;
        view.seatView = SeatView::PerSeat;
    }
    {
        // Quarter decks: 32 labelled rows, no average depth.
        config.shoeDepth = true;
        r->Result058(0) = 50;
        const TableModel g = Show(WonLost).main;
        EXPECT_EQ(g.text(1, 0), "Depth");
        EXPECT_EQ(g.text(2, 0), ".00");
        EXPECT_EQ(g.text(3, 0), ".25");
        EXPECT_EQ(g.text(33, 0), "7.75");
        EXPECT_EQ(g.text(34, 0), "");
        EXPECT_EQ(g.rows(), 82);
        EXPECT_EQ(g.text(2, 1), "");
        EXPECT_EQ(g.text(2, 2), "");
        EXPECT_EQ(g.text(2, 3), "4");
    }
}

TEST_F(HandDepthTest, LayoutWidths)
{
    // A grid 600 pixels wide at 15 twips per pixel (grid scale 1.25).
    view.gridWidthPx = 600;
    ExpectWidths(Show(WonLost).main, {523, 555, 585, 825, 825, 825, 825, 615, 825, 705, 690, 439, 439});
    ExpectWidths(Show(Percentages).main, {615, 960, 712, 712, 712, 712, 712, 712, 712, 788, 688, 712});
}

TEST_F(HandDepthTest, StandardErrorThresholds)
{
    struct Case {
        double hands;
        const char* text;
    } cases[] = {{0, ""}, {400, "High"}, {500, "4.56"}, {1'000'000, "0.10"}, {20'000'000, "0.023"}};
    for (const Case& c : cases)
        EXPECT_EQ(DepthStandardErrorText(c.hands, us), c.text) << c.hands;
    // The same in the table: hands won at steps 0..4.
    for (int d = 0; d < 5; ++d)
        Step(d, cases[d].hands, cases[d].hands, 0, 0, cases[d].hands * 10, 0);
    const TableModel g = Show(Percentages).main;
    for (int d = 0; d < 5; ++d)
        EXPECT_EQ(g.text(2 + d, 10), cases[d].text) << cases[d].hands;
}

TEST_F(HandDepthTest, PercentagesRows)
{
    Step(0, 100, 40, 50, 10, 1000, -30);
    r->Result065(0, 0) = 5;
    Step(1, 300, 120, 150, 30, 3000, 60);
    Step(2, 10, 0, 0, 10, 100, 0); // every hand a push
    const TableModel g = Show(Percentages).main;
    ASSERT_EQ(g.cols(), 12);
    ExpectRow(g, 0, {"Hand", "", "Including Ties", "Including Ties", "Including Ties", "Excluding Ties",
                     "Excluding Ties", "Distribution", "Distribution", "Advantage", "Advantage", ""});
    ExpectRow(g, 1, {"Depth", "Bets", "Won", "Lost", "Tied", "Won", "Lost", "Percent", "Bets", "Units", "S.E.",
                     "Splits"});
    // 410 hands and 4,100 tenths bet in all.
    ExpectRow(g, 2, {"1", "100", "40.00%", "50.00%", "10.00%", "44.44%", "55.56%", "24.39%", "24.39%", "-3.000%",
                     "High", "5.00%"});
    EXPECT_TRUE(Marked(g, 2, 9));
    ExpectRow(g, 3, {"2", "300", "40.00%", "50.00%", "10.00%", "44.44%", "55.56%", "73.17%", "73.17%", "2.000%",
                     "High", ""});
    EXPECT_EQ(g.cell(3, 9).look.back, colour::Green);
    ExpectRow(g, 4, {"3", "10", "", "", "100%", "", "", "2.44%", "2.44%", "", "High", ""});
    ExpectRow(g, 5, {"4", "", "", "", "", "", "", "", "", "", "", ""});
}

TEST_F(HandDepthTest, CumulativeWonLostRunsEitherWay)
{
    Step(0, 10, 4, 5, 1, 100, -10);
    Step(2, 20, 10, 8, 2, 300, 40);
    r->Result058(0) = 30;
    r->Result058(2) = 200;
    {
        const StatsDisplay d = Show(Cumulative);
        const TableModel& g = d.main;
        EXPECT_TRUE(d.pictures[0]);
        EXPECT_FALSE(d.pictures[2]);
        EXPECT_EQ(g.text(1, 0), "");
        // Upward: hand 3 holds its own step, hand 1 every step, hand 2 (no rounds) nothing.
        ExpectRow(g, 4, {"3", "10.00", "3.21%", "10", "8", "2", "30", "1.500", "4", "$75.00", "$10.00"});
        ExpectRow(g, 3, {"2", "", "", "", "", "", "", "", "", "", ""});
        ExpectRow(g, 2, {"1", "3.00", "0.96%", "14", "13", "3", "40", "1.333", "3", "$100.00", "$7.50"});
        EXPECT_EQ(g.cell(2, 8).look.back, colour::Green);
    }
    {
        view.reverseAccumulation = true;
        const StatsDisplay d = Show(Cumulative);
        const TableModel& g = d.main;
        EXPECT_TRUE(d.pictures[2]);
        EXPECT_FALSE(d.pictures[0]);
        ExpectRow(g, 2, {"1", "3.00", "0.96%", "4", "5", "1", "10", "1.000", "-1", "$25.00", "-$2.50"});
        EXPECT_TRUE(Marked(g, 2, 8));
        EXPECT_TRUE(Marked(g, 2, 10));
        ExpectRow(g, 4, {"3", "10.00", "3.21%", "14", "13", "3", "40", "1.333", "3", "$100.00", "$7.50"});
    }
}

TEST_F(HandDepthTest, CumulativePercentagesDistributionRunsDownward)
{
    Step(0, 10, 0, 0, 10, 100, 0);   // pushes only
    Step(1, 30, 10, 20, 0, 300, -60);
    Step(3, 60, 30, 30, 0, 600, 0);
    for (bool downward : {false, true}) {
        view.reverseAccumulation = downward;
        const TableModel g = Show(CumPercentages).main;
        EXPECT_EQ(g.text(0, 0), "");
        EXPECT_EQ(g.text(1, 0), "");
        // The distribution adds up from the top in both directions, 100 % at the last step with hands.
        EXPECT_EQ(g.text(2, 7), "10.00%");
        EXPECT_EQ(g.text(3, 7), "40.00%");
        EXPECT_EQ(g.text(4, 7), "");
        EXPECT_EQ(g.text(5, 7), "100%");
        EXPECT_EQ(g.text(5, 8), "100%");
        // A step without hands: only an empty, green advantage cell.
        ExpectRow(g, 4, {"3", "", "", "", "", "", "", "", "", "", "", ""});
        EXPECT_EQ(g.cell(4, 9).look.back, colour::Green);
    }
    {
        view.reverseAccumulation = true;
        const TableModel g = Show(CumPercentages).main;
        // Downward: the first step holds only pushes, so nothing to share out without ties yet.
        ExpectRow(g, 2, {"1", "10", "", "", "100%", "", "", "10.00%", "10.00%", "", "High", ""});
        ExpectRow(g, 3, {"2", "40", "25.00%", "50.00%", "25.00%", "33.33%", "66.67%", "40.00%", "40.00%", "-15.000%",
                         "High", ""});
        EXPECT_TRUE(Marked(g, 3, 9));
        ExpectRow(g, 5, {"4", "100", "40.00%", "50.00%", "10.00%", "44.44%", "55.56%", "100%", "100%", "-6.000%"});
    }
    {
        view.reverseAccumulation = false;
        const TableModel g = Show(CumPercentages).main;
        ExpectRow(g, 5, {"4", "60", "50.00%", "50.00%", "", "50.00%", "50.00%", "100%", "100%", ""});
        ExpectRow(g, 2, {"1", "100", "40.00%", "50.00%", "10.00%", "44.44%", "55.56%", "10.00%", "10.00%", "-6.000%"});
    }
}

} // namespace

#include <gtest/gtest.h>

#include "stats/countdistrib.h"
#include "tests/stats/tablefixture.h"

using namespace kel;
using namespace kel::distrib_type;

namespace {

struct CountDistributionTest : test::TableFixture {
    // Seat 0 at a true-count index: rounds, splits, units bet, blackjacks and their bet, the split
    // bet, double downs and the units they added.
    void TrueIndex(int i, double rounds, double splits, double bet, double bjs, double bjBet, double splitBet,
                   double doubles, double ddBet)
    {
        r->Result077(i, 0) = rounds;
        r->Result084(i, 0) = splits;
        r->Result082(i, 0) = bet;
        r->Result081(i, 0) = bjs;
        r->Result098(i, 0) = bjBet;
        r->Result094(i, 0) = splitBet;
        r->Result091(i, 0) = doubles;
        r->Result093(i, 0) = ddBet;
    }

    void TwoCounts()
    {
        TrueIndex(40, 60, 4, 800, 3, 30, 80, 6, 60); // true count 0
        TrueIndex(41, 40, 1, 200, 1, 10, 20, 2, 20); // true count -1
    }
};

TEST_F(CountDistributionTest, SharesOfEachCount)
{
    TwoCounts();
    const TableModel g = Show(TrueDistributions).main;
    ASSERT_EQ(g.rows(), 83);
    ASSERT_EQ(g.cols(), 11);
    ExpectRow(g, 0, {"", "Total", "Total", "BJs", "BJs", "Splits", "Splits", "Double Downs", "Double Downs",
                     "Insurance", "Insurance"});
    ExpectRow(g, 1, {"", "Hands", "Bet", "Hands", "Bet", "Hands", "Bet", "Hands", "Bet", "Hands", "Bet"});
    // 105 hands (rounds and splits), 1,000 tenths bet, 4 blackjacks, 5 splits, 8 double downs,
    // and no insurance at all: those two columns stay empty.
    ExpectRow(g, 42, {"0", "60.95%", "80.00%", "75.00%", "75.00%", "80.00%", "80.00%", "75.00%", "75.00%", "", ""});
    ExpectRow(g, 43, {"-1", "39.05%", "20.00%", "25.00%", "25.00%", "20.00%", "20.00%", "25.00%", "25.00%", "", ""});
    ExpectRow(g, 41, {"+1", "", "", "", "", "", "", "", "", "", ""});
    EXPECT_EQ(g.text(2, 0), ">39");
    EXPECT_EQ(g.text(82, 0), "<-39");
    EXPECT_EQ(g.mergedSpans().size(), 5u) << "five captions over the ten columns";
    ExpectWidths(g, {645, 1284, 1284, 1284, 1284, 1284, 1284, 1284, 1284, 1284, 1284});

    // Before any round: labels only.
    r = std::make_unique<ResultSet>();
    const TableModel empty = Show(TrueDistributions).main;
    for (int row = 2; row < 83; ++row)
        for (int c = 1; c <= 10; ++c)
            ASSERT_EQ(empty.text(row, c), "") << row << "," << c;
}

TEST_F(CountDistributionTest, CumulativeSharesShowTheCompletingRow)
{
    TwoCounts();
    {
        // Upward: the lowest counts first; every row from true count 0 up holds 100 %, the top
        // row (true count 40 and above) too, and that row stays in view.
        const StatsDisplay d = Show(TrueCumDistributions);
        const TableModel& g = d.main;
        EXPECT_TRUE(d.pictures[0]);
        EXPECT_EQ(g.text(82, 1), "");
        ExpectRow(g, 43, {"-1", "39.05%", "20.00%", "25.00%", "25.00%", "20.00%", "20.00%", "25.00%", "25.00%", "", ""});
        ExpectRow(g, 42, {"0", "100%", "100%", "100%", "100%", "100%", "100%", "100%", "100%", "", ""});
        ExpectRow(g, 2, {">39", "100%", "100%", "100%", "100%", "100%", "100%", "100%", "100%", "", ""});
        EXPECT_NE(g.rowHeight(2), 0);
    }
    {
        view.reverseAccumulation = true;
        const StatsDisplay d = Show(TrueCumDistributions);
        const TableModel& g = d.main;
        EXPECT_TRUE(d.pictures[2]);
        EXPECT_EQ(g.text(41, 1), "");
        EXPECT_EQ(g.text(42, 1), "60.95%");
        EXPECT_EQ(g.text(43, 1), "100%");
        EXPECT_EQ(g.text(82, 1), "100%");
    }
}

TEST_F(CountDistributionTest, RunningCountLabelModes)
{
    struct Case {
        bool halfPoints, trueEdge;
        int rows;
        std::vector<std::pair<int, std::string>> labels;
    } cases[] = {
        {false, false, 143, {{2, ">69"}, {3, "+69"}, {72, "0"}, {142, "<-69"}}},
        {true, false, 143, {{2, ">"}, {3, "34\u00bd"}, {4, "34"}, {71, "+\u00bd"}, {72, "0"}, {141, "-34\u00bd"}, {142, "<"}}},
        {false, true, 73, {{2, ">34"}, {3, "+34"}, {37, "0"}, {72, "<-34"}}},
    };
    for (const Case& c : cases) {
        config.halfPoints[0] = c.halfPoints;
        config.trueEdge[0] = c.trueEdge;
        for (int type : {RunningDistributions, RunningCumDistributions, RunningContributions, RunningCumContributions}) {
            const TableModel g = Show(type).main;
            ASSERT_EQ(g.rows(), c.rows) << type;
            for (const auto& [row, label] : c.labels)
                EXPECT_EQ(g.text(row, 0), label) << type << " row " << row;
        }
    }
    // Half true counts for a seat that keeps its true count in halves.
    config.halfPoints[0] = false;
    config.trueEdge[0] = true;
    const TableModel g = Show(TrueDistributions).main;
    EXPECT_EQ(g.text(2, 0), ">");
    EXPECT_EQ(g.text(3, 0), "19\u00bd");
    EXPECT_EQ(g.text(4, 0), "19");
    EXPECT_EQ(g.text(81, 0), "-19\u00bd");
    EXPECT_EQ(g.text(82, 0), "<");
}

TEST_F(CountDistributionTest, WholeRunningCountsOfADoubledCountSkipOddIndices)
{
    config.trueEdge[0] = true;
    r->Result069(70, 0) = 10; // running count 0
    r->Result069(71, 0) = 30; // a half step, not shown
    r->Result069(72, 0) = 10; // running count -1
    const TableModel g = Show(RunningDistributions).main;
    EXPECT_EQ(g.text(37, 1), "50.00%");
    EXPECT_EQ(g.text(38, 1), "50.00%");
}

struct ContributionTest : test::TableFixture {
    ContributionTest() { r->Result003 = 2; } // hours; the seat's unit is $5

    // Seat 0 at a true-count index: bet and win/loss of insurance, double downs and splits.
    void TrueIndex(int i, double insBet, double insWL, double ddBet, double ddWL, double splitBet, double splitWL)
    {
        r->Result092(i, 0) = insBet;
        r->Result095(i, 0) = insWL;
        r->Result093(i, 0) = ddBet;
        r->Result096(i, 0) = ddWL;
        r->Result094(i, 0) = splitBet;
        r->Result097(i, 0) = splitWL;
    }
};

TEST_F(ContributionTest, EachCountOnItsOwn)
{
    // Insurance on 20 units of initial bets lost 4 half units; double downs added 8 units and won
    // 12 half units; split rounds bet 30 units and lost 6 half units.
    TrueIndex(40, 20, -4, 8, 12, 30, -6);
    TrueIndex(41, 10, 0, 0, 0, 0, 0);    // insured, and the insurance came out even
    TrueIndex(39, 0, 0, 2, 12, 2, -6);   // advantages beyond 99 %
    const TableModel g = Show(TrueContributions).main;
    ASSERT_EQ(g.rows(), 83);
    ASSERT_EQ(g.cols(), 13);
    ExpectRow(g, 0, {"", "Insurance", "Insurance", "Insurance", "Insurance", "Double Downs", "Double Downs",
                     "Double Downs", "Double Downs", "Splits", "Splits", "Splits", "Splits"});
    ExpectRow(g, 1, {"", "Bet", "Win/Lose", "Rate", "EV", "Bet", "Win/Lose", "Rate", "TBA", "Bet", "Win/Lose",
                     "Rate", "TBA"});
    // Insurance: the stake is half the initial bets; EV over the initial bets. Double downs:
    // the units added, TBA over the whole doubled bet. Splits: TBA over the rounds' bets.
    ExpectRow(g, 42, {"0", "10", "-2", "-$5.00", "-10.00%", "8", "6", "$15.00", "37.5%", "30", "-3", "-$7.50",
                      "-10.0%"});
    for (int c : {2, 3, 4, 10, 11, 12})
        EXPECT_TRUE(Marked(g, 42, c)) << c;
    for (int c : {1, 5, 6, 7, 8, 9})
        EXPECT_EQ(g.cell(42, c).look.back, colour::Green) << c;
    ExpectRow(g, 43, {"-1", "5", "", "$0.00", "", "", "", "", "", "", "", "", ""});
    ExpectRow(g, 41, {"+1", "", "", "", "", "2", "6", "$15.00", "150%", "2", "-3", "-$7.50", "-150.0%"});
    ExpectRow(g, 44, {"-2", "", "", "", "", "", "", "", "", "", "", "", ""});
    ExpectWidths(g, {645, 1255, 1255, 925, 850, 1255, 1255, 925, 850, 1255, 1255, 925, 850});

    // The running-count table writes the insurance EV with one decimal.
    r->Result127(70, 0) = 20;
    r->Result130(70, 0) = -4;
    const TableModel rc = Show(RunningContributions).main;
    EXPECT_EQ(rc.text(72, 0), "0");
    EXPECT_EQ(rc.text(72, 4), "-10.0%");
}

TEST_F(ContributionTest, NoHoursNoRate)
{
    TrueIndex(40, 20, -4, 8, 12, 30, -6);
    r->Result003 = 0;
    const TableModel g = Show(TrueContributions).main;
    for (int c : {3, 7, 11})
        EXPECT_EQ(g.text(42, c), "") << c;
    EXPECT_EQ(g.text(42, 4), "-10.00%");
}

TEST_F(ContributionTest, CumulativeEitherWay)
{
    TrueIndex(80, 4, -2, 0, 0, 0, 0);  // true count -40 and below
    TrueIndex(40, 20, -4, 0, 0, 0, 0); // true count 0
    TrueIndex(20, 6, 0, 0, 0, 0, 0);   // true count +20: a bet that came out even
    {
        const StatsDisplay d = Show(TrueCumContributions);
        const TableModel& g = d.main;
        EXPECT_TRUE(d.pictures[0]);
        ExpectRow(g, 82, {"<-39", "2", "-1", "-$2.50", "-25.0%"});
        ExpectRow(g, 43, {"-1", "2", "-1", "-$2.50", "-25.0%"});
        ExpectRow(g, 42, {"0", "12", "-3", "-$7.50", "-12.5%"});
        ExpectRow(g, 2, {">39", "15", "-3", "-$7.50", "-10.0%"});
        EXPECT_TRUE(Marked(g, 2, 2));
    }
    {
        view.reverseAccumulation = true;
        const StatsDisplay d = Show(TrueCumContributions);
        const TableModel& g = d.main;
        EXPECT_TRUE(d.pictures[2]);
        ExpectRow(g, 2, {">39", "", "", "", ""});
        // Only an even bet so far: a rate of nothing, and no advantage while the result is 0.
        ExpectRow(g, 22, {"+20", "3", "", "$0.00", ""});
        ExpectRow(g, 82, {"<-39", "15", "-3", "-$7.50", "-10.0%"});
    }
}

} // namespace

#include <gtest/gtest.h>

#include "stats/sectiontables.h"
#include "tests/stats/tablefixture.h"

using namespace kel;
using namespace kel::section_type;

namespace {

struct Section {
    double rounds, won, lost, pushed, blackjacks, bet, winLoss, splits;
};

void Put(ResultSet& r, int s, int n, int seat, const Section& f)
{
    r.Result099(s, n, seat) = f.rounds;
    r.Result100(s, n, seat) = f.won;
    r.Result101(s, n, seat) = f.lost;
    r.Result102(s, n, seat) = f.pushed;
    r.Result103(s, n, seat) = f.blackjacks;
    r.Result104(s, n, seat) = f.bet;
    r.Result105(s, n, seat) = f.winLoss;
    r.Result106(s, n, seat) = f.splits;
}

// Seat 0, 10 hours at $5 a unit, sections starting every 52 cards. Two cells:
//  section 2, pivot + 2 (row 23): 2,000 hands, 900 won, 1,000 lost, 100 tied, 80 blackjacks,
//  2,000 units bet and 50 won;
//  section 1, pivot + 0 (row 13): 500 hands, 100 units bet and 3 lost.
// The seat played 10,000 hands and bet 10,000 units over all true counts.
struct SectionFixture : test::TableFixture {
    SectionFixture()
    {
        config.sectionStart = {0, 53, 105, 157, 209, 261, 313, 365};
        r->Result003 = 10;
        Put(*r, 1, 2, 0, {1900, 900, 1000, 100, 80, 20000, 500, 100});
        Put(*r, 0, 0, 0, {500, 200, 280, 20, 0, 1000, -30, 0});
        r->Result077(40, 0) = 9500;
        r->Result084(40, 0) = 500;
        r->Result082(40, 0) = 100000;
    }
};

TEST_F(SectionFixture, FloatingAdvantage)
{
    StatsDisplay d = Show(FloatingAdvantage);
    const TableModel& g = d.main;
    ASSERT_EQ(g.rows(), 98);
    EXPECT_EQ(g.fixedRows(), 2);
    // TPP x (k W / 21 + m): the widths add up to W - 19 pixels before rounding.
    ExpectWidths(g, {702, 1344, 1344, 1359, 1359, 1359, 1074, 1404, 1314, 1194, 1059});
    ExpectRow(g, 0, {"", "Hands", "Hands", "Hands", "Hands", "Blackjacks", "Blackjacks", "Dollars/Hour",
                     "Dollars/Hour", "Advantage", "Advantage"});
    ExpectRow(g, 1, {"Pivot+", "Win", "Lose", "Tie", "Total", "Total", "Avg.", "Action", "Win Rate", "Percent",
                     "S. E."});
    EXPECT_EQ(g.text(2, 1), "Cards 1-52");
    EXPECT_EQ(g.text(14, 10), "Cards 53-104");
    EXPECT_EQ(g.text(86, 1), "Cards 365-End");
    EXPECT_TRUE(g.mergeRow(14));
    EXPECT_EQ(g.cell(14, 5).look.back, colour::Silver);
    EXPECT_EQ(g.text(3, 0), "10");
    EXPECT_EQ(g.text(13, 0), "0");

    ExpectRow(g, 23, {"2", "900", "1,000", "100", "2,000", "80", "25.00", "$1,000.00", "$25.0000", "2.500%", "2.50"});
    ExpectRow(g, 13, {"0", "200", "280", "20", "500", "", "", "$50.00", FormatSingle(-1.5f, "$00.0000", us),
                      "-3.000%", "High"});
    EXPECT_TRUE(Marked(g, 13, 8));
    EXPECT_TRUE(Marked(g, 13, 9));
    EXPECT_FALSE(Marked(g, 23, 8));
    // A step without rounds: blank but for its label.
    ExpectRow(g, 3, {"10", "", "", "", "", "", "", "", "", "", ""});

    // No hours played: no money per hour.
    r->Result003 = 0;
    ExpectRow(Show(FloatingAdvantage).main, 23, {"2", "900", "1,000", "100", "2,000", "80", "25.00", "", "",
                                                 "2.500%", "2.50"});
}

TEST_F(SectionFixture, FloatingAdvantagePercentages)
{
    StatsDisplay d = Show(FloatingAdvantagePercentages);
    const TableModel& g = d.main;
    ASSERT_EQ(g.rows(), 98);
    // TPP x (2 W / 25 + m).
    ExpectWidths(g, {999, 1269, 1119, 1269, 1104, 1104, 1104, 1104, 1104, 1074, 1074, 1074});
    ExpectRow(g, 1, {"", "Total Bet", "Avg. Bet", "Win/Lose", "Win", "Lose", "Tie", "Win", "Lose", "Percent",
                     "Units", "Splits"});
    EXPECT_EQ(g.text(86, 11), "Cards 365-End");
    EXPECT_EQ(g.text(3, 0), "+10");

    // 900, 1,000 and 100 of 2,000 hands; 900 and 1,000 of the 1,900 decided; a fifth of the
    // seat's hands and units; 100 splits of 1,900 rounds.
    ExpectRow(g, 23, {"+2", "2,000", "1.00", "50", "45.00%", "50.00%", "5.00%", "47.37%", "52.63%", "20.000%",
                      "20.00%", "5.26%"});
    ExpectRow(g, 13, {"0", "100", "0.20", "-3", "40.00%", "56.00%", "4.00%", "41.67%", "58.33%", "5.000%",
                      "1.00%", ""});
    EXPECT_TRUE(Marked(g, 13, 3));
    EXPECT_FALSE(Marked(g, 13, 4));
    ExpectRow(g, 3, {"+10", "", "", "", "", "", "", "", "", "", "", ""});

    // A run whose true-count arrays hold nothing leaves the distribution blank, not divided by 0.
    r->Result077.clear();
    r->Result084.clear();
    r->Result082.clear();
    ExpectRow(Show(FloatingAdvantagePercentages).main, 23,
              {"+2", "2,000", "1.00", "50", "45.00%", "50.00%", "5.00%", "47.37%", "52.63%", "", "", "5.26%"});
}

// Three cells of each inference table: up card 2 with 12,345 hands whose first two cards count
// -0.4 on average, up card 7 with 87,155 hands counting +2, up card 10 with 500 hands counting
// 0; the units bet are 2, 2 and 2 per hand of 200,000 units.
struct InferenceFixture : test::TableFixture {
    InferenceFixture()
    {
        const int lengthCell[] = {(2 - 1) * 7 + 0, (7 - 1) * 7 + 1, (10 - 1) * 7 + 3};
        const int drawCell[] = {(2 - 1) * 20 + 2, (7 - 1) * 20 + 0, (10 - 1) * 20 + 9};
        const double hands[] = {12345, 87155, 500}, sums[] = {-4938, 174310, 0}, units[] = {24690, 174310, 1000};
        for (int i = 0; i < 3; ++i) {
            r->Result110(lengthCell[i]) = r->Result113(drawCell[i]) = sums[i];
            r->Result111(lengthCell[i]) = r->Result114(drawCell[i]) = hands[i];
            r->Result112(lengthCell[i]) = r->Result115(drawCell[i]) = units[i];
        }
    }
};

TEST_F(InferenceFixture, ByHandLength)
{
    StatsDisplay d = Show(InferenceHandLength);
    const TableModel& g = d.main;
    ASSERT_EQ(g.rows(), 35);
    ExpectWidths(g, {2730, 2730, 2730, 0, 2730, 0, 2730, 0});
    ExpectRow(g, 0, {"", "Cards in Unbusted Hand", "Cards in Unbusted Hand"});
    ExpectRow(g, 1, {"Upcard", "Pat Hand", "Three", "Three", "Four", "Four", "More", "More"});
    ExpectRow(g, 2, {"", "Count", "Count", "Count", "Count", "Count", "Count", "Count"});
    EXPECT_EQ(g.text(13, 4), "Hand Distribution");
    EXPECT_EQ(g.text(24, 7), "Bet Distribution");
    EXPECT_EQ(g.cell(24, 7).look.back, colour::Silver);
    EXPECT_EQ(g.text(25, 0), "Ace");
    EXPECT_EQ(g.text(34, 0), "10");

    ExpectRow(g, 4, {"2", "-0.4"});
    EXPECT_TRUE(Marked(g, 4, 1));
    EXPECT_EQ(g.text(9, 2), "2.0");
    EXPECT_FALSE(Marked(g, 9, 2));
    EXPECT_EQ(g.text(12, 4), "0.0");
    EXPECT_EQ(g.text(15, 1), "12.35%");
    EXPECT_EQ(g.text(23, 4), "0.50%");
    EXPECT_EQ(g.text(26, 1), "12.35%");
    EXPECT_EQ(g.text(34, 4), "0.50%");
    // Cells without hands stay blank on green.
    EXPECT_EQ(g.text(3, 1), "");
    EXPECT_EQ(g.cell(3, 1).look.back, colour::Green);

    // The arrays have no seat: another seat shows the same table.
    view.seat = 3;
    EXPECT_EQ(Show(InferenceHandLength).main, g);
}

TEST_F(InferenceFixture, ByDrawnCard)
{
    const TableModel g = Show(InferenceDraw).main;
    ASSERT_EQ(g.cols(), 11);
    // TPP x W / 11 - TPP = 1239.5 twips, to the even neighbour.
    EXPECT_EQ(g.colWidth(0), 1240);
    EXPECT_EQ(g.colWidth(10), 1240);
    ExpectRow(g, 1, {"", "Ace", "2", "3", "4", "5", "6", "7", "8", "9", "10"});
    EXPECT_EQ(g.text(0, 10), "Drawn Card");
    EXPECT_EQ(g.text(4, 3), "-0.4");
    EXPECT_TRUE(Marked(g, 4, 3));
    EXPECT_EQ(g.text(9, 1), "2.0");
    // "#.0": one decimal, no digit before the point below 1.
    EXPECT_EQ(g.text(15, 3), "12.3%");
    EXPECT_EQ(g.text(23, 10), ".5%");
    EXPECT_EQ(g.text(34, 10), ".5%");

    // Without inference data only the headings, labels and block titles show.
    r->Result113.clear();
    r->Result114.clear();
    r->Result115.clear();
    const TableModel empty = Show(InferenceDraw).main;
    for (int row = 3; row < 35; ++row) {
        if (row == 13 || row == 24)
            continue;
        for (int c = 1; c <= 10; ++c)
            EXPECT_EQ(empty.text(row, c), "") << row << " " << c;
    }
    EXPECT_EQ(empty.text(13, 1), "Hand Distribution");
}

} // namespace

#include <gtest/gtest.h>

#include <cmath>

#include "stats/handtypes.h"
#include "tests/stats/tablefixture.h"

using namespace kel;
using namespace kel::handtype_type;

namespace {

// One Result067 row of a seat: hands, won, lost, pushed, units bet and win/loss (tenths).
void Put(ResultSet& r, int row, int seat, BetRowFigures f)
{
    const double v[] = {f.hands, f.won, f.lost, f.pushed, f.bet, f.winLoss};
    for (int k = 0; k < 6; ++k)
        r.Result067(k, row, seat) = v[k];
}

// Seat 0 of a run of 2 hours with a unit of $5. Bets of 1, 2, 3 and 12 units make 1,000 hands
// and 2,500 units of initial bets.
struct HandTypesFixture : test::TableFixture {
    HandTypesFixture()
    {
        r->Result003 = 2;
        Put(*r, 0, 0, {600, 0, 0, 0, 6000, 0});
        Put(*r, 1, 0, {200, 90, 94, 16, 10000, -600});
        Put(*r, 2, 0, {100, 45, 47, 8, 1000, -30});
        Put(*r, 11, 0, {100, 50, 50, 0, 12000, 0});
        // The hand types: insurance, surrender, splits, soft doubles; no hard doubles.
        Put(*r, bet_row::Insurance, 0, {30000, 9000, 21000, 0, 150000, -15000});
        Put(*r, bet_row::Surrender, 0, {200, 0, 200, 0, 2000, -1000});
        Put(*r, bet_row::Splits, 0, {1000, 450, 450, 100, 20000, 0});
        Put(*r, bet_row::SoftDoubles, 0, {2000, 1100, 800, 100, 40000, 6000});
    }
};

const std::vector<std::string> kWonLostRow0 = {"", "Hands", "Hands", "Hands", "Hands", "Units", "Units",
                                               "Advantage", "Advantage"};
const std::vector<std::string> kWonLostRow1 = {"", "Total", "Won", "Lost", "Tied", "Bet", "Won/Lost",
                                               "Percent", "Std. Dev."};

TEST_F(HandTypesFixture, UnitsBetWonLost)
{
    Put(*r, 3, 0, {4, 2, 2, 0, 160, 0});
    Put(*r, 49, 0, {10000, 0, 0, 0, 0, 0});
    Put(*r, 50, 0, {20000000, 0, 0, 0, 0, 0});
    StatsDisplay d = Show(UnitsBetWonLost);
    const TableModel& g = d.main;
    ASSERT_EQ(g.rows(), 53);
    EXPECT_EQ(g.fixedRows(), 2);
    // 920 pixels at 15 twips: W / 9 x 15 = 1533.33, less 83 or 13 times the grid scale 1.25.
    ExpectWidths(g, {1430, 1517, 1517, 1517, 1517, 1517, 1517, 1517, 1517});
    ExpectRow(g, 0, kWonLostRow0);
    ExpectRow(g, 1, kWonLostRow1);

    // The worked example: a row of 100 hands losing 3 units of 100 bet.
    ExpectRow(g, 4, {"3", "100", "45", "-47", "8", "100", "-3", "-3.000%", "High"});
    for (int c : {3, 6, 7})
        EXPECT_TRUE(Marked(g, 4, c)) << c;
    for (int c : {1, 2, 4, 5, 8})
        EXPECT_EQ(g.cell(4, c).look.back, colour::Green) << c;
    // Standard error sqrt(1.25 n) x 100 / n: 4 hands, 600, 10,000 and 20,000,000.
    EXPECT_EQ(g.text(5, 8), "High");
    EXPECT_EQ(g.text(2, 8), "4.56");
    ExpectRow(g, 51, {"50", "10,000"});
    EXPECT_EQ(g.text(51, 8), "1.12");
    ExpectRow(g, 52, {">50", "20,000,000"});
    EXPECT_EQ(g.text(52, 8), "0.025");
    // A bet size nobody made stays blank, in green.
    for (int c = 1; c <= 8; ++c)
        EXPECT_EQ(g.text(10, c), "") << c;
    EXPECT_EQ(g.cell(10, 8).look.back, colour::Green);
    EXPECT_EQ(d.headerRow, 1);
    EXPECT_EQ(d.sortBase, 1);

    // All seats: the bet-size array of every seat in play adds into seat 0.
    config.seatCount = 2;
    Put(*r, 2, 1, {100, 55, 40, 5, 1000, 90});
    view.seatView = SeatView::AllSeats;
    ExpectRow(Show(UnitsBetWonLost).main, 4, {"3", "200", "100", "-87", "13", "200", "6", "3.000%"});
}

TEST_F(HandTypesFixture, HandTypesWonLostStandardErrors)
{
    StatsDisplay d = Show(HandTypesWonLost);
    const TableModel& g = d.main;
    ASSERT_EQ(g.rows(), 7);
    ASSERT_EQ(g.cols(), 9);
    ExpectRow(g, 1, kWonLostRow1);
    // Each row's error is 100 sqrt((q - m^2) / n) over its outcomes per unit staked:
    //  insurance, 9,000 won at +2 and 21,000 lost at -1: m = -0.1, q = 1.9 -> 0.794;
    //  splits, 450 won and 450 lost of 1,000: m = 0, q = 0.9 -> 3.000;
    //  soft doubles, 1,100 won and 800 lost of 2,000: m = 0.15, q = 0.95 -> 2.153;
    //  a surrender always loses half its stake: 0.
    ExpectRow(g, 2, {"Ins.", "30,000", "9,000", "-21,000", "", "15,000", "-1,500", "-10.000%", "0.79"});
    ExpectRow(g, 3, {"Surr.", "200", "", "-200", "", "200", "-100", "-50%", "0.00"});
    ExpectRow(g, 4, {"Splits", "1,000", "450", "-450", "100", "2,000", "", "", "3.00"});
    ExpectRow(g, 5, {"Soft DD", "2,000", "1,100", "-800", "100", "4,000", "600", "15.000%", "2.15"});
    ExpectRow(g, 6, {"Hard DD", "", "", "", "", "", "", "", ""});
    EXPECT_TRUE(Marked(g, 3, 7));
    EXPECT_NEAR(HandTypeStandardErrorPct(bet_row::Insurance, BetRowAt(*r, bet_row::Insurance, 0)),
                100 * std::sqrt(1.89 / 30000), 1e-9);

    // Without surrenders the row is blank, its error cell too.
    Put(*r, bet_row::Surrender, 0, {});
    ExpectRow(Show(HandTypesWonLost).main, 3, {"Surr.", "", "", "", "", "", "", "", ""});
}

TEST_F(HandTypesFixture, UnitsBetPercentages)
{
    StatsDisplay d = Show(UnitsBetPercentages);
    const TableModel& g = d.main;
    ASSERT_EQ(g.rows(), 53);
    // B = W / 10 x 15 = 1380.
    ExpectWidths(g, {1380, 1380, 1290, 1290, 1320, 1290, 1290, 1290, 1470, 1500});
    ExpectRow(g, 0, {"", "Distribution", "Distribution", "Including Ties", "Including Ties", "Including Ties",
                     "Excluding Ties", "Excluding Ties", "Dollars per Hour", "Dollars per Hour"});
    ExpectRow(g, 1, {"", "Bets", "Units", "Won", "Lost", "Tied", "Won", "Lost", "Action", "Win Rate"});
    EXPECT_EQ(g.cell(1, 4).look.back, colour::Silver);

    // 200 hands, 90 won, 94 lost, 16 tied, 1,000 units bet and 60 lost over 2 hours at $5.
    ExpectRow(g, 3, {"2", "20.00%", "16.00%", "45.00%", "47.00%", "8.00%", "48.91%", "51.09%", "$2,500.00",
                     "-$150.00"});
    EXPECT_TRUE(Marked(g, 3, 9));
    EXPECT_EQ(g.cell(3, 8).look.back, colour::Green);
    // 100 hands of 3 units among 1,000 hands and 2,500 units.
    ExpectRow(g, 4, {"3", "10.00%", "12.00%"});
    // Hands without a win, loss or tie leave the shares of how they ended blank.
    ExpectRow(g, 2, {"1", "60.00%", "24.00%", "", "", "", "", "", "$1,500.00", "$0.00"});
    EXPECT_EQ(g.text(10, 1), "");

    // No hours yet: no money columns, the shares stay.
    r->Result003 = 0;
    ExpectRow(Show(UnitsBetPercentages).main, 3, {"2", "20.00%", "16.00%", "45.00%", "47.00%", "8.00%", "48.91%",
                                                  "51.09%", "", ""});
}

TEST_F(HandTypesFixture, HandTypesPercentages)
{
    r->Result067.clear();
    Put(*r, 0, 0, {8000, 0, 0, 0, 80000, 0});
    Put(*r, bet_row::Insurance, 0, {40, 10, 30, 0, 200, 50});
    Put(*r, bet_row::Splits, 0, {40, 20, 20, 0, 800, 0});
    Put(*r, bet_row::SoftDoubles, 0, {5, 0, 0, 5, 100, 0});
    Put(*r, bet_row::Surrender, 0, {8, 0, 8, 0, 0, -40}); // hands but no units bet
    const TableModel g = Show(HandTypesPercentages).main;
    ASSERT_EQ(g.rows(), 7);
    // Column 2 weighs insurance by half a bet and splits by two bets, over 8,000 units.
    ExpectRow(g, 2, {"Ins.", "0.50%", "0.25%", "25.00%", "75.00%", "", "25.00%", "75.00%", "$50.00", "$12.50"});
    // Hours played but no units bet: no money per hour, the shares stay.
    ExpectRow(g, 3, {"Surr.", "0.10%", "0.05%", "", "100%", "", "", "100%", "", ""});
    ExpectRow(g, 4, {"Splits", "0.50%", "1.00%", "50.00%", "50.00%", "", "50.00%", "50.00%"});
    // Every hand tied: 100 % tied, nothing won or lost among the decided hands.
    ExpectRow(g, 5, {"Soft DD", "0.06%", "0.13%", "", "", "100%", "", ""});
    ExpectRow(g, 6, {"Hard DD", "", "", "", "", "", "", "", "", ""});
}

} // namespace

/*
 * Checks five extra statistics tables by writing raw counters into a result set and comparing the
 * displayed text, along with selected layout and colours. The tests set the fixture's result set,
 * configuration and view first and then call Show, so a counter changed afterwards needs another
 * Show to reach a table. Money is counted in half units or in tenths of a unit, depending on the
 * counter. Win rates turn it into dollars with the seat's unit size and the hours in Result003.
 * Seat indexes start at 0, the seats shown at 1.
 */
#include <gtest/gtest.h>

#include "stats/extratables.h"
#include "tests/stats/tablefixture.h"

using namespace kel;
using namespace kel::extra_type;

namespace {

using ExtraTablesTest = test::TableFixture;

TEST_F(ExtraTablesTest, Bonuses)
{
    r->Result003 = 2; // hours; seat 1's unit is $5
    r->Result116(0) = 3;
    // The cell rounds 3.5 units to 4, but the win rate keeps the fraction: 3.5 x $5 / 2 hours is
    // $8.75, where a rounded 4 would give $10.00.
    r->Result119(0) = 7; // half units: 3.5 units
    r->Result117(1) = 1;
    r->Result120(1) = 40;
    const TableModel g = Show(Bonuses).main;
    ASSERT_EQ(g.rows(), 9);
    ASSERT_EQ(g.cols(), 10);
    ExpectRow(g, 0, {"Seat", "Blackjack Bonuses", "Blackjack Bonuses", "Blackjack Bonuses", "Five/Six Card Hands",
                     "Five/Six Card Hands", "Five/Six Card Hands", "678/777 Bonuses", "678/777 Bonuses",
                     "678/777 Bonuses"});
    ExpectRow(g, 1, {"Seat", "Number", "Units Won", "Win Rate", "Number", "Units Won", "Win Rate", "Number",
                     "Units Won", "Win Rate"});
    // 3.5 units over 2 hours at $5; seat 2's 20 units at $5 too.
    ExpectRow(g, 2, {"1", "3", "4", "$8.75", "", "", "", "", "", ""});
    ExpectRow(g, 3, {"2", "", "", "", "1", "20", "$50.00", "", "", ""});
    // A seat without bonuses keeps its number here, and its figures stay blank instead of showing
    // zeros.
    ExpectRow(g, 8, {"7", "", "", "", "", "", "", "", "", ""});
    EXPECT_EQ(g.cell(1, 3).look.back, colour::Silver);
    EXPECT_EQ(g.cell(2, 3).look.back, colour::Green);
    bool seatSpansHeadings = false;
    // Row, column, rows, columns: the seat heading covers both heading rows, which is why its text
    // is expected in each.
    for (const CellSpan& s : g.mergedSpans())
        seatSpansHeadings |= s == CellSpan{0, 0, 2, 1};
    EXPECT_TRUE(seatSpansHeadings);
}

TEST_F(ExtraTablesTest, CustomBonuses)
{
    r->Result003 = 2;
    // 6,000 units of initial bets; the 30 half units below are 15 units, so IBA is 15 / 6,000 =
    // .250% and WR is 15 x $5 / 2 = $37.50.
    r->Result135(0) = 60000; // tenths of initial bets
    r->Result141(0, 0) = 1;  // rule 1 paid once 30 half units
    r->Result142(0, 0) = 30;
    // A rule that was paid but brought nothing shows .000% and $0.00, which sets it apart from a
    // rule never paid, whose cells are blank.
    r->Result141(3, 0) = 2;  // rule 4 paid twice, nothing
    r->Result141(1, 1) = 5;  // seat 2, without initial bets
    r->Result142(1, 1) = 20;
    const TableModel g = Show(CustomBonuses).main;
    // Two heading rows and three rows for each of seven seats, so the seat with index s starts at
    // row 2 + 3s.
    ASSERT_EQ(g.rows(), 23);
    ASSERT_EQ(g.cols(), 13);
    EXPECT_EQ(g.fixedCols(), 2);
    ExpectRow(g, 0, {"", "", "Rule", "Rule", "Rule", "Rule", "Rule", "Rule", "Rule", "Rule", "Rule", "Rule", "Rule"});
    ExpectRow(g, 1, {"Seat", "Stat", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "Total"});
    ExpectRow(g, 2, {"1", "#", "1", "", "", "2", "", "", "", "", "", "", "3"});
    ExpectRow(g, 3, {"1", "IBA", ".250%", "", "", ".000%", "", "", "", "", "", "", ".250%"});
    ExpectRow(g, 4, {"1", "WR", "$37.50", "", "", "$0.00", "", "", "", "", "", "", "$37.50"});
    // Seat 2 has no initial bets: no IBA row; 10 units over 2 hours at $5.
    ExpectRow(g, 5, {"2", "#", "", "5", "", "", "", "", "", "", "", "", "5"});
    ExpectRow(g, 6, {"2", "IBA", "", "", "", "", "", "", "", "", "", "", ""});
    ExpectRow(g, 7, {"2", "WR", "", "$25.00", "", "", "", "", "", "", "", "", "$25.00"});
    ExpectRow(g, 22, {"7", "WR", "", "", "", "", "", "", "", "", "", "", ""});

    // Paid only nothing: the count and a zero rate, and no total rate.
    r->Result142(0, 0) = 0;
    // The total rates go blank when the amounts add up to zero, although single rules with a count
    // still show a zero rate.
    const TableModel zero = Show(CustomBonuses).main;
    EXPECT_EQ(zero.text(4, 2), "$0.00");
    EXPECT_EQ(zero.text(4, 12), "");
    EXPECT_EQ(zero.text(3, 12), "");
}

TEST_F(ExtraTablesTest, CustomSideBets)
{
    r->Result003 = 2;
    // The last index runs from high counts to low: 0 is the top row, 40 is true count 0 and 80 the
    // bottom row. With three rows above, index 40 lands in row 43.
    r->Result145(0, 0, 40) = 300; // side bet 1 at true count 0: wagered 30 units, returned 33
    r->Result144(0, 0, 40) = 330;
    r->Result143(0, 0, 40) = 4;
    // Together with the 3 units won at count 0 this leaves 0.3 units: .917% of the 32.7 wagered,
    // and 0.3 x $5 / 2 = $0.75.
    r->Result145(0, 0, 41) = 27; // at -1: 2.7 units wagered, never won
    r->Result145(1, 0, 0) = 50;  // side bet 2 at +40 and above: lost everything
    const StatsDisplay d = Show(CustomSideBets);
    const TableModel& g = d.main;
    ASSERT_EQ(g.rows(), 84);
    ASSERT_EQ(g.cols(), 13);
    EXPECT_EQ(g.fixedRows(), 3);
    EXPECT_EQ(d.sortBase, 2) << "the total row stays on top of a sort";
    ExpectRow(g, 1, {"", "Units Bet", "# Won", "EV", "WR", "Units Bet", "# Won", "EV", "WR", "Units Bet", "# Won",
                     "EV", "WR"});
    EXPECT_EQ(g.text(0, 1), "Side Bet 1");
    EXPECT_EQ(g.text(0, 12), "Side Bet 3");
    EXPECT_EQ(g.text(2, 0), "TOT");
    EXPECT_EQ(g.text(3, 0), ">39");
    EXPECT_EQ(g.text(83, 0), "<-39");
    // 3 units won over 2 hours at $5.
    ExpectRow(g, 43, {"0", "30", "4", "10.000%", "$7.50"});
    ExpectRow(g, 44, {"-1", "3", "", "-100.000%", "-$6.75"});
    ExpectRow(g, 45, {"-2", "", "", "", ""});
    // Totals: 32.7 units wagered, 33 returned.
    ExpectRow(g, 2, {"TOT", "33", "4", ".917%", "$0.75", "5", "", "", "-$12.50", "", "", "", "$0.00"});
    EXPECT_EQ(g.cell(2, 1).look.back, colour::Yellow);
    EXPECT_EQ(g.cell(2, 1).look.fore, colour::Blue);
    EXPECT_EQ(g.text(3, 7), "-100.000%");

    // No hours yet: no WR anywhere.
    r->Result003 = 0;
    // Even the third side bet, whose total showed $0.00 without a single wager, has a blank WR
    // once there are no hours to divide by.
    const TableModel none = Show(CustomSideBets).main;
    for (int row = 2; row < 84; ++row)
        for (int c : {4, 8, 12})
            ASSERT_EQ(none.text(row, c), "") << row << "," << c;
}

TEST_F(ExtraTablesTest, SessionData)
{
    config.sessionBankroll = 10000;
    config.sessionTarget = 500;
    config.sessionMaxRounds = 1000;
    // Won is 50 + 30 = 80 of 200 (40%), lost is 40 + 60 = 100 (50%), and the 20 sessions left over
    // are the pushes (10%).
    r->Result146(0) = 200;
    r->Result149(0) = 50; // hit target
    r->Result147(0) = 30; // ahead at the round limit
    r->Result148(0) = 40; // behind at the round limit
    r->Result150(0) = 60; // bankrupt
    r->Result146(2) = 10; // seat 3: every session pushed
    const TableModel g = Show(SessionData).main;
    ASSERT_EQ(g.rows(), 9);
    ASSERT_EQ(g.cols(), 10);
    ExpectRow(g, 0, {"", "Parameters", "Parameters", "Parameters", "Results", "Results", "Results", "Results",
                     "Results", "Results"});
    ExpectRow(g, 1, {"Seat", "Bankroll", "Target", "Max Rounds", "Sessions", "Won", "Lost", "Pushed", "Hit Target",
                     "Bankrupt"});
    ExpectRow(g, 2, {"1", "10000", "500", "1000", "200", "40.00%", "50.00%", "10.00%", "25.00%", "30.00%"});
    // A seat without sessions has a wholly blank row, seat number and parameters included.
    ExpectRow(g, 3, {"", "", "", "", "", "", "", "", "", ""});
    ExpectRow(g, 4, {"3", "10000", "500", "1000", "10", ".00%", ".00%", "100.00%", ".00%", ".00%"});
}

TEST_F(ExtraTablesTest, MiscellaneousStats)
{
    r->Result151(0) = 12;
    // Counter i is shown in row i + 1, below the heading, so index 10 fills the last row.
    r->Result151(10) = 1'500'000'000;
    const TableModel g = Show(MiscellaneousStats).main;
    ASSERT_EQ(g.rows(), 12);
    ASSERT_EQ(g.cols(), 3);
    EXPECT_TRUE(g.colHidden(2));
    ExpectRow(g, 0, {"Stat", "Value"});
    ExpectRow(g, 1, {"Dealer Errors: Pay Push", "12"});
    ExpectRow(g, 2, {"Dealer Errors: Push Losing Hands", ""});
    ExpectRow(g, 7, {"Dealer Errors: No Bust on Long Hand 22", ""});
    ExpectRow(g, 8, {"Random Shuffles", ""});
    ExpectRow(g, 11, {"Ran out of Cards", "1.5000e9"});
    EXPECT_EQ(g.alignmentAt(5, 0), CellAlign::LeftCenter);
    EXPECT_EQ(g.cell(5, 1).look.back, colour::Green);
    EXPECT_EQ(g.colWidth(0), 270 * 15);
    // In a narrow window the scientific form starts above 9,999,999.
    r->Result151(10) = 12'000'000;
    EXPECT_EQ(Show(MiscellaneousStats).main.text(11, 1), "12,000,000");
    view.windowWidthTwips = 9000;
    EXPECT_EQ(Show(MiscellaneousStats).main.text(11, 1), "1.2000e7");
}

} // namespace

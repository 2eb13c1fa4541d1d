#include <gtest/gtest.h>

#include "stats/notablehands.h"
#include "tests/stats/tablefixture.h"

using namespace kel;

namespace {

// Three players; the first plays two hands, the second none, the third one. The rows of the
// results are the players.
struct SpecialHandsFixture : test::TableFixture {
    SpecialHandsFixture()
    {
        config.seatCount = 3;
        config.handsPerSeat = {2, 0, 1, 0, 0, 0, 0};
        r->Result036(0) = 12;
        r->Result037(0) = 3;
        r->Result039(0) = 1;
        r->Result010(0) = 4500;
        r->Result040(0) = 1200;
        r->Result025(0) = 14;
        r->Result027(0) = 3;
        r->Result028(0) = 2;
        r->Result010(1) = 300;
        r->Result025(1) = 9;
        r->Result010(2) = 250;
    }
};

TEST_F(SpecialHandsFixture, OneRowPerSeat)
{
    StatsDisplay d = Show(kSpecialHandsType);
    const TableModel& g = d.main;
    ASSERT_EQ(g.rows(), 9);
    EXPECT_EQ(g.fixedRows(), 2);
    EXPECT_FALSE(d.seatPanelVisible);
    // W / 11 x 15 = 1254.55 twips, less 300, plus 150 or less 165.
    ExpectWidths(g, {955, 1405, 1405, 1405, 1405, 1405, 1405, 1090, 1090, 1090, 1090});
    ExpectRow(g, 0, {"", "5/6 Card Wins", "5/6 Card Wins", "3 Card Seq.", "3 Card Seq.", "Blackjacks",
                     "Blackjacks", "Streaks", "Streaks", "Streaks", "Streaks"});
    ExpectRow(g, 1, {"Seat", "Unbust", "21", "6-7-8", "7-7-7", "Total", "Suited", "Win", "Lose", "Tie", "BJ"});
    // Zero counts print nothing, as do streaks of 0.
    ExpectRow(g, 2, {"1", "12", "3", "", "1", "4,500", "1,200", "14", "", "3", "2"});
    ExpectRow(g, 3, {"2", "", "", "", "", "300", "", "9", "", "", ""});
    ExpectRow(g, 8, {"7", "", "", "", "", "", "", "", "", "", ""});
    EXPECT_EQ(g.cell(8, 10).look.back, colour::White);

    // All seats: seat 0's own figures alone, nothing added.
    view.seatView = SeatView::AllSeats;
    const TableModel all = Show(kSpecialHandsType).main;
    EXPECT_EQ(all.text(2, 5), "4,500");
    ExpectRow(all, 3, {"2", "", "", "", "", "", "", "", "", "", ""});
    ExpectRow(all, 4, {"3", "", "", "", "", "", "", "", "", "", ""});

    // Multi-hand players: the rows are players already, so every row shows its own figures
    // (the player after a two-hand player is not taken for that player's second hand).
    view.seatView = SeatView::MultiHand;
    const TableModel multi = Show(kSpecialHandsType).main;
    EXPECT_EQ(multi.text(2, 5), "4,500");
    ExpectRow(multi, 3, {"2", "", "", "", "", "300", "", "9", "", "", ""});
    EXPECT_EQ(multi.text(4, 5), "250");
}

} // namespace

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "stats/renderer.h"
#include "stats/streaktables.h"
#include "tablefixture.h"

using namespace kel;
using namespace kel::streak_type;

namespace {

struct StreakTablesFixture : test::TableFixture {
    void SetUp() override
    {
        config = StatsConfig{};
        view = StatsView{};
        view.locale = &us;
        view.gridWidthPx = 600;
        view.twipsPerPixel = 15;
        view.windowWidthTwips = 12000;
    }

    // Seat `seat` played `hands` hands.
    void Hands(int seat, double hands)
    {
        r->Result006(seat) = hands / 2;
        r->Result007(seat) = hands * 2 / 5;
        r->Result008(seat) = hands / 10;
    }

    StatsDisplay Display(int type) { return TableFixture::Show(type); }
    TableModel Show(int type) { return Display(type).main; }
};

TEST_F(StreakTablesFixture, HandsInARowWorkedExample)
{
    // 100 hands; winning streaks of 1, 2 and 3 hands counted 10, 5 and 2 times; losing streaks of
    // one hand 20 times.
    Hands(0, 100);
    r->Result055(0, 0) = 10;
    r->Result055(1, 0) = 5;
    r->Result055(2, 0) = 2;
    r->Result055(21, 0) = 20;
    const TableModel g = Show(HandsInARow);
    ASSERT_EQ(g.rows(), 23);
    ASSERT_EQ(g.cols(), 11);
    EXPECT_EQ(g.text(1, 0), "Hands");
    ExpectRow(g, 4, {"3", "2", "", "50", "", "2.000%", "", "6.000%", "", "6.000%", ""});
    ExpectRow(g, 3, {"2", "5", "", "20", "", "5.000%", "", "10.000%", "", "16.000%", ""});
    ExpectRow(g, 2, {"1", "10", "20", "10", "5", "10.000%", "20.000%", "10.000%", "20.000%", "26.000%", "20.000%"});
    for (int row = 5; row <= 22; ++row)
        for (int c : {1, 3, 5, 7, 9})
            EXPECT_EQ(g.text(row, c), "") << row << "," << c;
    EXPECT_EQ(g.text(21, 0), "20");
    EXPECT_EQ(g.text(22, 0), ">20");
    EXPECT_EQ(g.text(0, 1), "Consecutive (Number)");
    EXPECT_EQ(g.text(0, 10), "At Least (%)");
    EXPECT_EQ(g.text(1, 9), "Win");
    EXPECT_EQ(g.text(1, 10), "Lose");
    EXPECT_EQ(g.cell(5, 5).look.back, colour::White); // no cell is coloured by its value
    EXPECT_EQ(g.cell(1, 7).look.back, colour::Silver);
}

TEST_F(StreakTablesFixture, LongStreaksAndTheAtLeastShares)
{
    // One winning streak of 21 or more in 1,000 hands: 21 hands of time spent, 24 in the
    // at-least shares, which every shorter row carries on.
    Hands(0, 1000);
    r->Result055(20, 0) = 1;
    r->Result055(4, 0) = 10;
    const TableModel g = Show(HandsInARow);
    ExpectRow(g, 22, {">20", "1", "", "1,000", "", "0.100%", "", "2.100%", "", "2.400%", ""});
    // Five-hand streaks: 50 hands; at least five hands: 50 + 24.
    ExpectRow(g, 6, {"5", "10", "", "100", "", "1.000%", "", "5.000%", "", "7.400%", ""});
    EXPECT_EQ(g.text(2, 9), ""); // no one-hand streak: no at-least share on that row
}

TEST_F(StreakTablesFixture, HoursInARow)
{
    Hands(0, 5000);
    r->Result003 = 50;
    r->Result056(0, 0) = 4;
    r->Result056(22, 0) = 2; // losing streaks of two hours
    r->Result055(0, 0) = 999;
    TableModel g = Show(HoursInARow);
    EXPECT_EQ(g.text(1, 0), "Hours");
    // One streak in 12.5 hours, shown by the count formatter.
    ExpectRow(g, 2, {"1", "4", "", "13", "", "8.000%", "", "8.000%", "", "8.000%", ""});
    ExpectRow(g, 3, {"2", "", "2", "", "25", "", "4.000%", "", "8.000%", "", "8.000%"});

    // Without hours there is no share to take: the counts show, the shares stay empty.
    r->Result003 = 0;
    g = Show(HoursInARow);
    ExpectRow(g, 2, {"1", "4", "", "", "", "", "", "", "", "", ""});
    // Without hands the tables keep their labels only.
    r->Result003 = 50;
    Hands(0, 0);
    for (int type : {HandsInARow, HoursInARow}) {
        g = Show(type);
        for (int row = 2; row <= 22; ++row)
            for (int c = 1; c <= 10; ++c)
                ASSERT_EQ(g.text(row, c), "") << type << " " << row << "," << c;
        EXPECT_EQ(g.text(2, 0), "1");
    }
}

TEST_F(StreakTablesFixture, StreakLayout)
{
    const StatsDisplay d = Display(HandsInARow);
    const TableModel& g = d.main;
    // 600 pixels at 15 twips: 600 twips for the labels, then 930 and 780, 9,000 in all.
    EXPECT_EQ(g.colWidth(0), 600);
    for (int c = 1; c <= 4; ++c)
        EXPECT_EQ(g.colWidth(c), 930) << c;
    for (int c = 5; c <= 10; ++c)
        EXPECT_EQ(g.colWidth(c), 780) << c;
    EXPECT_EQ(g.alignmentAt(5, 7), CellAlign::CenterCenter);
    EXPECT_EQ(d.headerRow, 1);
    EXPECT_EQ(d.sortTools[1].caption, "Win");
}

TEST_F(StreakTablesFixture, CombinedViewsAddTheSeats)
{
    config.simType = 1;
    config.seatCount = 2;
    Hands(0, 100);
    Hands(1, 300);
    r->Result003 = 10;
    r->Result055(0, 0) = 10;
    r->Result055(0, 1) = 30;
    r->Result056(0, 0) = 2;
    r->Result056(0, 1) = 3;
    r->Result057(5, 0) = 1;
    r->Result057(5, 1) = 4;
    view.seatView = SeatView::AllSeats;
    // 40 streaks in 400 hands; 5 streaks in the 20 hours the two seats played.
    ExpectRow(Show(HandsInARow), 2, {"1", "40", "", "10", "", "10.000%"});
    ExpectRow(Show(HoursInARow), 2, {"1", "5", "", "4", "", "25.000%"});
    EXPECT_EQ(Show(UnitsPerHour).text(7, 1), "5");
    view.seatView = SeatView::PerSeat;
    ExpectRow(Show(HoursInARow), 2, {"1", "2", "", "5", "", "20.000%"});
    EXPECT_EQ(r->Result055(0, 0), 10); // the results stay as they are
}

TEST_F(StreakTablesFixture, UnitsPerHour)
{
    // 50 winning hours: 10 at 0, 30 at 1 unit, 10 above 207; 50 losing: 20 at 0, 30 at 4 units
    // (stored negative).
    r->Result057(0, 0) = 10;
    r->Result057(2, 0) = 30;
    r->Result057(209, 0) = 10;
    r->Result057(210, 0) = 20;
    r->Result057(215, 0) = -30;
    const TableModel g = Show(UnitsPerHour);
    ASSERT_EQ(g.rows(), 212);
    ASSERT_EQ(g.cols(), 7);
    ExpectRow(g, 0, {"", "Units per Hour", "Units per Hour", "Units per Hour", "Units per Hour", "Units per Hour",
                     "Units per Hour"});
    ExpectRow(g, 1, {"Units", "Win (Number)", "Win (Percent)", "Cum%", "Lose (Number)", "Lose (Percent)", "Cum%"});
    ExpectRow(g, 2, {"0", "10", "10.000%", "50.0%", "20", "20.000%", "70.0%"});
    ExpectRow(g, 3, {"<1", "", "0.000%", "40.0%", "", "0.000%", "70.0%"});
    ExpectRow(g, 4, {"1", "30", "30.000%", "40.0%", "", "0.000%", "70.0%"});
    ExpectRow(g, 7, {"4", "", "0.000%", "10.0%", "30", "30.000%", "100.0%"});
    ExpectRow(g, 210, {"207", "", "0.000%", "10.0%", "", "0.000%", "100.0%"});
    ExpectRow(g, 211, {">207", "10", "10.000%", "10.0%", "", "0.000%", "100.0%"});
    // 600 pixels at 15 twips: 750 twips for the labels, the rest less 23 pixels in six.
    EXPECT_EQ(g.colWidth(0), 750);
    EXPECT_EQ(g.colWidth(4), 1318); // (9000 - 750 - 345) / 6 = 1317.5, to the even neighbour

    // No hour counted: empty counts and no shares.
    r = std::make_unique<ResultSet>();
    const TableModel none = Show(UnitsPerHour);
    for (int row = 2; row < 212; ++row)
        for (int c = 1; c <= 6; ++c)
            ASSERT_EQ(none.text(row, c), "") << row << "," << c;
}

TEST_F(StreakTablesFixture, BankrollExcursions)
{
    r->Result047(0, 0) = 12;
    r->Result047(9, 0) = 1;
    r->Result047(3, 4) = 1500;
    view.gridWidthPx = 420;
    for (SeatView seats : {SeatView::PerSeat, SeatView::AllSeats}) {
        view.seatView = seats;
        view.seat = 0;
        const StatsDisplay d = Display(BankrollExcursions);
        const TableModel& g = d.main;
        EXPECT_FALSE(d.seatPanelVisible);
        ASSERT_EQ(g.rows(), 9);
        ASSERT_EQ(g.cols(), 11);
        ExpectRow(g, 1, {"Seat", "<=50", ">50", ">100", ">200", ">300", ">400", ">500", ">750", ">1000", ">2000"});
        ExpectRow(g, 2, {"1", "12", "", "", "", "", "", "", "", "", "1"});
        ExpectRow(g, 6, {"5", "", "", "", "1,500", "", "", "", "", "", ""});
        ExpectRow(g, 8, {"7", "", "", "", "", "", "", "", "", "", ""});
        EXPECT_EQ(g.text(0, 10), "Negative Bankroll Excursions");
        EXPECT_EQ(g.colWidth(0), 300);
        EXPECT_EQ(g.colWidth(5), 600);
        const auto spans = g.mergedSpans();
        EXPECT_NE(std::find(spans.begin(), spans.end(), CellSpan{0, 1, 1, 10}), spans.end());
        EXPECT_NE(std::find(spans.begin(), spans.end(), CellSpan{0, 0, 2, 1}), spans.end());
    }
}

} // namespace

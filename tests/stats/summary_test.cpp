#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "stats/renderer.h"
#include "stats/summary.h"

using namespace kel;

namespace {

// Three players of a multi-seat run of 1,000,000 rounds at 100 rounds per hour (the rows of the
// results are players, each holding all of his hands):
//  player 1 wins 5,000 units with sigma 1.15 per round and never sits out;
//  player 2 plays two hands, loses 3,000 units with sigma 1.10 and sits out 47,000 rounds;
//  player 3, after the two-hand player, breaks even.
struct SummaryFixture : ::testing::Test {
    std::unique_ptr<ResultSet> r = std::make_unique<ResultSet>();
    StatsConfig config;
    StatsFormatContext fmt{9000, 0, nullptr};
    FormatLocale us = FormatLocale::EnglishUS();

    void SetUp() override
    {
        fmt.locale = &us;
        config.simType = 1;
        config.seatCount = 3;
        config.roundsPerHour = 100;
        config.unitSize = {10, 5, 25, 1, 1, 1, 1};
        config.handsPerSeat = {1, 2, 1, 0, 0, 0, 0};

        r->Result004 = 1000000;
        r->Result003 = 10000;
        r->Result122 = 20000;
        seat(0, 430000, 470000, 100000, 0, 50000, 12000000, 10000000, 1000000, 132250000);
        seat(1, 400000, 500000, 80000, 47000, -30000, 9000000, 8000000, 953000, 115313000);
        seat(2, 500, 400, 100, 999000, 0, 10000, 0, 1000, 5000000);
    }

    void seat(int s, double won, double lost, double pushed, double skipped, double wl, double bet,
              double initial, double played, double squares)
    {
        r->Result006(s) = won;
        r->Result007(s) = lost;
        r->Result008(s) = pushed;
        r->Result009(s) = skipped;
        r->Result011(s) = wl;
        r->Result024(s) = bet;
        r->Result135(s) = initial;
        r->Result134(s) = played;
        r->Result088(s) = squares;
    }

    void expectRow(const TableModel& t, int row, const std::vector<std::string>& cells)
    {
        ASSERT_EQ(cells.size(), static_cast<size_t>(kSummaryCols));
        for (int c = 0; c < kSummaryCols; ++c)
            EXPECT_EQ(t.text(row, c), cells[c]) << "row " << row << " column " << c;
    }
};

TEST_F(SummaryFixture, PerSeatViewCells)
{
    TableModel t = BuildSummary(*r, config, SeatView::PerSeat, fmt);
    ASSERT_EQ(t.rows(), kSummaryRows);
    ASSERT_EQ(t.cols(), kSummaryCols);
    expectRow(t, 0, {"", "Hands", "Hands", "Hands", "$/Hour", "$/Hour", "Units\rW/L", "Advan.",
                     "Advan.", "Advan.", "Std Dev", "Std Dev", "Std Dev", "Std Dev", "Performance",
                     "Performance", "Performance"});
    expectRow(t, 1, {"Seat", "Played", "Skip", "%", "Action", "WinRate", "Units\rW/L", "TBA%", "IBA%",
                     "SE", "Hand", "Hour", "100", "Shoe", "DI", "SCORE", "N0"});
    expectRow(t, 2, {"1", "1,000,000", "", "", "$1,200.00", "$5.00", "5,000", "0.417", "0.500",
                     "0.11", "1.15", "11.50", "11.50", "8.1", "4.35", "18.90", "52,900"});
    expectRow(t, 3, {"2", "980,000", "47,000", "95.3%", "$450.00", "-$1.50", "-3,000", "-0.333",
                     "-0.375", "0.11", "1.10", "10.74", "11.00", "7.6", "-2.79", "-7.80", "-"});
    // The player after a two-hand player has risk figures of his own, as every player row does
    // (an even result gives DI and SCORE of 0 and no N0).
    expectRow(t, 4, {"3", "1,000", "999,000", "0.1%", "$2.50", "$0.00", "", "0.000", "", "3.54", "7.07",
                     "2.24", "70.71", "1.6", ".00", ".00", ""});
    for (int row = 5; row < kSummaryRows; ++row)
        expectRow(t, row, {std::to_string(row - 1), "", "", "", "", "", "", "", "", "", "", "", "",
                           "", "", "", ""});

    for (int c : {5, 6, 7, 8}) {
        EXPECT_EQ(t.cell(2, c).look.back, colour::Silver) << c;
        EXPECT_EQ(t.cell(2, c).look.fore, colour::Black) << c;
        EXPECT_EQ(t.cell(3, c).look.back, colour::Red) << c;
        EXPECT_EQ(t.cell(3, c).look.fore, colour::Yellow) << c;
        EXPECT_EQ(t.cell(4, c).look.back, colour::Silver) << c; // exactly even counts as winning
    }
    EXPECT_EQ(t.alignmentAt(3, 9), CellAlign::CenterCenter);
    EXPECT_TRUE(t.mergeRow(0));
    EXPECT_TRUE(t.mergeCol(6));
    EXPECT_FALSE(t.mergeRow(2));
}

TEST_F(SummaryFixture, AllSeatsRowAddsTheSeats)
{
    TableModel t = BuildSummary(*r, config, SeatView::AllSeats, fmt);
    expectRow(t, 2, {"All", "1,981,000", "1,046,000", "65.1%", "$1,652.50", "$3.50", "2,000", "0.095",
                     "0.111", "0.08", "", "", "", "", "", "", ""});
    // Nothing from a per-seat display lingers below the one row.
    for (int row = 3; row < kSummaryRows; ++row)
        for (int c = 0; c < kSummaryCols; ++c)
            EXPECT_EQ(t.text(row, c), "") << row << "," << c;
    // The risk columns have nothing to show in this view, so they take no room.
    for (int c = 10; c <= 16; ++c)
        EXPECT_EQ(t.colWidth(c), 0) << c;
}

TEST_F(SummaryFixture, ColumnHiding)
{
    config.hiddenSummaryCols[4] = -1;
    TableModel t = BuildSummary(*r, config, SeatView::PerSeat, fmt);
    for (int c = 0; c < kSummaryCols; ++c)
        EXPECT_EQ(t.colWidth(c), c == 4 ? 0 : TableModel::kAutoWidth) << c;

    // A standard run fills only the first seat; its empty Skip and % columns take no room.
    config.simType = 0;
    config.hiddenSummaryCols = {};
    t = BuildSummary(*r, config, SeatView::PerSeat, fmt);
    EXPECT_EQ(t.text(2, 1), "1,000,000");
    EXPECT_EQ(t.text(3, 1), "");
    EXPECT_EQ(t.text(3, 0), "2");
    EXPECT_EQ(t.colWidth(0), TableModel::kAutoWidth);
    EXPECT_EQ(t.colWidth(2), 0);
    EXPECT_EQ(t.colWidth(3), 0);
    EXPECT_EQ(t.colWidth(16), TableModel::kAutoWidth);
}

TEST_F(SummaryFixture, EdgeCells)
{
    struct Case {
        const char* what;
        double hands, wl, hours;
        int col;
        const char* text;
    } cases[] = {
        {"SE at exactly 5", 500, 100, 10000, 9, "High"},
        {"SE just below 5", 501, 100, 10000, 9, "5.00"},
        {"SE below 0.03", 20000000, 100, 10000, 9, ".025"},
        {"no hands", 0, 100, 10000, 9, ""},
        {"units beyond the narrow limit", 1000, 123456789, 10000, 6, "1.2346e7"},
        {"no hours yet", 1000, 100, 0, 5, ""},
    };
    for (const Case& c : cases) {
        seat(0, c.hands, 0, 0, 0, c.wl, 1000, 1000, c.hands, 0);
        r->Result003 = c.hours;
        TableModel t = BuildSummary(*r, config, SeatView::PerSeat, fmt);
        EXPECT_EQ(t.text(2, c.col), c.text) << c.what;
    }
    // Action above 9,999 an hour is shown in whole money units.
    r->Result003 = 10000;
    r->Result024(0) = 123456000; // 12,345.6 an hour at unit size 10
    TableModel t = BuildSummary(*r, config, SeatView::PerSeat, fmt);
    EXPECT_EQ(t.text(2, 4), "$12,346");
}

TEST_F(SummaryFixture, RiskColumnsWithoutDeviationData)
{
    r->Result088(0) = 0; // winning seat
    r->Result088(1) = 0; // losing seat
    TableModel t = BuildSummary(*r, config, SeatView::PerSeat, fmt);
    for (int row : {2, 3})
        for (int c = 10; c <= 15; ++c)
            EXPECT_EQ(t.text(row, c), "") << row << "," << c;
    EXPECT_EQ(t.text(2, 16), "");  // N0 of a zero deviation rounds to nothing
    EXPECT_EQ(t.text(3, 16), "-");

    // Before the first shoe is finished no seat shows risk figures.
    SetUp();
    r->Result122 = 0;
    t = BuildSummary(*r, config, SeatView::PerSeat, fmt);
    for (int c = 10; c <= 16; ++c)
        EXPECT_EQ(t.text(2, c), "") << c;
}

TEST_F(SummaryFixture, N0AndScoreDoNotDependOnTheLengthOfAnHour)
{
    for (int perHour : {60, 100}) {
        config.roundsPerHour = perHour;
        r->Result003 = r->Result004 / perHour;
        for (int s : {0, 1}) {
            auto k = SummaryRisk(*r, config, s);
            ASSERT_TRUE(k) << s;
            ASSERT_TRUE(k->di && k->score && k->n0 && k->sigmaHour);
            double winPerRound = r->Result011(s) / 10 / r->Result004;
            double sigmaDealt = std::sqrt(r->Result088(s) / 100 / r->Result004);
            EXPECT_NEAR(*k->score, std::copysign(*k->di * *k->di, winPerRound), 1e-12);
            EXPECT_NEAR(*k->n0 * std::fabs(*k->score), 1e6, 1e-6) << perHour;
            EXPECT_NEAR(*k->n0, std::pow(sigmaDealt / winPerRound, 2), 1e-6) << perHour;
            double share = (r->Result004 - r->Result009(s)) / r->Result004;
            EXPECT_NEAR(*k->sigmaHour, k->sigmaHand * std::sqrt(perHour * share), 1e-9);
        }
        TableModel t = BuildSummary(*r, config, SeatView::PerSeat, fmt);
        EXPECT_EQ(t.text(2, 14), "4.35") << perHour;
        EXPECT_EQ(t.text(2, 15), "18.90") << perHour;
        EXPECT_EQ(t.text(2, 16), "52,900") << perHour;
        EXPECT_EQ(t.text(2, 11), perHour == 60 ? "8.91" : "11.50"); // 1.15 x sqrt(rounds per hour)
    }
}

// A back-counter spends the rounds he sits out at the table, so DI, SCORE and N0 spread both
// the win and the squared results over the rounds dealt. A run of 2,000,000 rounds; the seat
// wins 0.02 units per round it plays with a deviation of 1.2 per round played.
TEST_F(SummaryFixture, RiskFiguresOfASeatThatSitsOutRounds)
{
    struct Case {
        double played;
        const char *di, *score, *n0;
    } cases[] = {
        // Every round: w = 0.02, s = 1.2, DI 16.67, SCORE 277.78, N0 3,600.
        {2000000, "16.67", "277.78", "3,600"},
        // Half the rounds: w = 0.01, s = sqrt(0.72) = 0.8485, DI 11.79, SCORE 138.89, N0 7,200.
        {1000000, "11.79", "138.89", "7,200"},
    };
    r->Result004 = 2000000;
    r->Result003 = 20000;
    for (const Case& c : cases) {
        seat(0, 0.43 * c.played, 0.47 * c.played, 0.1 * c.played, 2000000 - c.played, 0.02 * c.played * 10,
             1.2e7 * c.played / 1e6, 1e7 * c.played / 1e6, c.played, 1.44 * c.played * 100);
        auto k = SummaryRisk(*r, config, 0);
        ASSERT_TRUE(k && k->di && k->score && k->n0) << c.played;
        EXPECT_NEAR(k->sigmaHand, 1.2, 1e-12) << c.played; // the deviation column stays per round played
        TableModel t = BuildSummary(*r, config, SeatView::PerSeat, fmt);
        EXPECT_EQ(t.text(2, 10), "1.20") << c.played;
        EXPECT_EQ(t.text(2, 14), c.di) << c.played;
        EXPECT_EQ(t.text(2, 15), c.score) << c.played;
        EXPECT_EQ(t.text(2, 16), c.n0) << c.played;
    }
    EXPECT_NEAR(*SummaryRisk(*r, config, 0)->n0, 7200, 1e-6);
}

TEST_F(SummaryFixture, ZeroRoundsPerHourLeavesOnlyTheHourEmpty)
{
    config.roundsPerHour = 0;
    TableModel t = BuildSummary(*r, config, SeatView::PerSeat, fmt);
    EXPECT_EQ(t.text(2, 11), "");
    EXPECT_EQ(t.text(2, 10), "1.15");
    EXPECT_EQ(t.text(2, 16), "52,900");
}

TEST_F(SummaryFixture, TotalsLines)
{
    auto lines = TotalsLines(*r, SummaryHands(*r, config), us);
    EXPECT_EQ(lines[0], "Rounds: 1,000,000");
    EXPECT_EQ(lines[1], "Hands: 1,981,000");
    EXPECT_EQ(lines[2], "Shoes: 20,000");
    EXPECT_EQ(lines[3], "Hours: 10,000");
    r->Result004 = 1e9;
    EXPECT_EQ(TotalsLines(*r, 0, us)[0], "Rounds: 1,000,000,000");
    r->Result004 = 1.5e9;
    EXPECT_EQ(TotalsLines(*r, 0, us)[0], "Rounds: 1.5E+9");
}

} // namespace

// Per-count statistics of a fixture game against values worked by hand: share of the played
// rounds, expected result, standard error, standard deviation and Kelly bet per count row, and
// the custom bets' standard deviation per hand and per hour, with and without back-counting.
#include <gtest/gtest.h>

#include <string>

#include "fixture.h"
#include "vantor/calcframe.h"
#include "vantor/countstats.h"

namespace kel {
namespace {

struct Calculated {
    VantorViewState view;
    DocalcOutcome outcome;
    VantorCalc calc;
};

// Docalc on the fixture with custom bets of 10, 20, 40 and 10 in grid rows 2..5 (1, 2, 4 and 1
// units), run as after an edit of the custom bets (so the custom summary row keeps the custom
// figures); the calculation's working values are kept from its last pass.
Calculated Calculate(const VantorGame& g, bool backCounting = false, bool departure = false)
{
    Calculated run{test::SixDeckView(g), {}, {}};
    VantorViewState& s = run.view;
    s.manualMinBet = true;  // the statistics at the unit of 10, not at the Kelly unit
    s.custBets[2] = 10;
    s.custBets[3] = 20;
    s.custBets[4] = 40;
    s.custBets[5] = 10;
    s.backCounting = backCounting;
    s.departureAdjust = departure;
    s.custEdited = true;
    const VantorDepthSums sums =
        DepthSums(g, VantorEntryRow(g, backCounting, static_cast<int>(s.XP(vantorxp::Entry).value)));
    DocalcHooks hooks;
    hooks.pass = [&](VantorViewState& st, VantorCalc& c, std::string& message) {
        const bool ok = CalculationPass(st, g, sums, c, message);
        run.calc = c;
        return ok;
    };
    run.outcome = Docalc(s, g, sums, hooks);
    return run;
}

TEST(VantorCountStats, EveryRowAgainstHandWorkedValues)
{
    const auto g = test::CountStatsGame();
    const Calculated run = Calculate(*g);
    ASSERT_TRUE(run.outcome.completed) << run.outcome.message;
    const VantorViewState& s = run.view;
    const VantorCountStats& st = run.calc.stats;
    EXPECT_EQ(run.calc.shufflePointCell, 2);
    EXPECT_EQ(s.bankrollUnits, 1000);
    EXPECT_DOUBLE_EQ(s.playedRounds, 650);
    EXPECT_DOUBLE_EQ(st.allRounds, 650);

    struct Row {
        int gridRow;
        const char *share, *ev, *se, *sd, *kelly;
        double rowEV, rowVar, kellyUnits;
    };
    // Share n / 650; expected result 5 w / n / 10 units; standard error (1.25 n)^0.5 / n;
    // second moment sum(h v^2) / n; Kelly 1000 units x EV / second moment.
    const Row rows[] = {
        {2, "30.77%", "-7.50%", "7.91", "0.791", "0.00", -0.075, 0.625, 0},
        {3, "", "", "", "", "", 0, 0, -1},
        {4, "61.54%", "7.50%", "5.59", "1.323", "42.86", 0.075, 1.75, 1000 * 0.075 / 1.75},
        {5, "7.69%", "", "15.81", "0.000", "1.00", 0, 0, 1},  // pushes only: a Kelly bet of 1
        {6, "", "", "", "", "", 0, 0, -1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE("grid row " + std::to_string(r.gridRow));
        EXPECT_EQ(s.ga.text(r.gridRow, 1), r.share);
        EXPECT_EQ(s.ga.text(r.gridRow, 2), r.ev);
        EXPECT_EQ(s.ga.text(r.gridRow, 3), r.se);
        EXPECT_EQ(s.ga.text(r.gridRow, 4), r.sd);
        EXPECT_EQ(s.ga.text(r.gridRow, 5), r.kelly);
        EXPECT_NEAR(st.rowEV[static_cast<size_t>(r.gridRow)], r.rowEV, 1e-12);
        EXPECT_NEAR(st.rowVar[static_cast<size_t>(r.gridRow)], r.rowVar, 1e-12);
        EXPECT_NEAR(st.kellyUnits[static_cast<size_t>(r.gridRow)], r.kellyUnits, 1e-9);
    }
    EXPECT_DOUBLE_EQ(st.CumRounds(2, 2), 400);  // depth cell 3 lies behind the shuffle point
    EXPECT_DOUBLE_EQ(st.CumWin(2, 2), 60);

    // Custom bets: 100 (1 x 1)^2 + 100 (0.5 x 1)^2 + 300 (1 x 4)^2 + 100 (2 x 4)^2 = 11,325.
    EXPECT_DOUBLE_EQ(st.custSq, 11325);
    EXPECT_EQ(s.gb.text(3, 5), "4.174");   // (11325 / 650)^0.5
    EXPECT_EQ(s.gb.text(3, 6), "41.741");  // (100 x 11325 / 650)^0.5
    EXPECT_EQ(s.backCountingCaption, "Back-Counting");
    EXPECT_DOUBLE_EQ(st.playedShare, 1);
}

TEST(VantorCountStats, BackCountingPlaysFromTheEntryRow)
{
    const auto g = test::CountStatsGame();
    struct Case {
        bool departure;
        const char* sdHour;
    };
    // Played: rows 2 and 3, 450 of 650 rounds. Hourly: (100 x 450/650 x 11200 / 450)^0.5 =
    // 41.510; with the departure adjustment at 0 and row 0 holding 200 / 650 of the rounds it is
    // divided by (1 - 200/650)^0.5.
    const Case cases[] = {{false, "41.510"}, {true, "49.889"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.departure ? "departure adjustment" : "no departure adjustment");
        const Calculated run = Calculate(*g, true, c.departure);
        ASSERT_TRUE(run.outcome.completed);
        const VantorViewState& s = run.view;
        EXPECT_EQ(run.calc.firstRow, 2);  // entry count 1 with grid row 2 at -1
        EXPECT_DOUBLE_EQ(s.playedRounds, 450);
        EXPECT_NEAR(run.calc.stats.playedShare, 450.0 / 650, 1e-12);
        EXPECT_EQ(s.backCountingCaption, "Back-Counting 69.2%");
        EXPECT_FLOAT_EQ(s.entryPlayedPct[5], static_cast<float>(100 * 450.0 / 650));  // entry 1, lowest -1
        for (int col = 1; col <= 5; ++col) {
            EXPECT_EQ(s.ga.text(2, col), "") << col;  // rows below the entry stay empty
            EXPECT_EQ(s.ga.text(3, col), "") << col;
        }
        EXPECT_EQ(s.ga.text(4, 1), "88.89%");
        EXPECT_EQ(s.ga.text(5, 1), "11.11%");
        EXPECT_DOUBLE_EQ(run.calc.stats.custSq, 11200);
        EXPECT_EQ(s.gb.text(3, 5), "4.989");
        EXPECT_EQ(s.gb.text(3, 6), c.sdHour);
    }
}

TEST(VantorCountStats, ShufflePointDecidesTheDepthCellsCounted)
{
    const auto g = test::CountStatsGame();
    struct Case {
        double shufflePoint;
        int cell;
        const char* row2Share;
        double rounds;
    };
    // The shallowest point counts depth cell 0 alone; the deepest counts cells 0..104.
    const Case cases[] = {{130, 0, "75.00%", 400}, {128, 2, "61.54%", 650}, {26, 104, "84.85%", 1650}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shufflePoint);
        VantorViewState s = test::SixDeckView(*g);
        s.XP(vantorxp::ShufflePoint).value = c.shufflePoint;
        VantorCalc calc;
        std::string message;
        ASSERT_TRUE(CalculationPass(s, *g, DepthSums(*g, 0), calc, message));
        EXPECT_EQ(calc.shufflePointCell, c.cell);
        EXPECT_DOUBLE_EQ(s.playedRounds, c.rounds);
        EXPECT_EQ(s.ga.text(4, 1), c.row2Share);
    }
}

// While the chart window recomputes, the per-count cells keep their text except the Kelly bet.
TEST(VantorCountStats, ChartingRewritesOnlyTheKellyColumn)
{
    const auto g = test::CountStatsGame();
    VantorViewState s = test::SixDeckView(*g);
    s.manualMinBet = true;
    for (int r = 2; r < s.ga.rows(); ++r)
        for (int c = 1; c < s.ga.cols(); ++c)
            s.ga.setText(r, c, "kept");
    s.computedChartMode = true;
    VantorCalc calc;
    std::string message;
    ASSERT_TRUE(CalculationPass(s, *g, DepthSums(*g, 0), calc, message));
    for (int c = 1; c <= 4; ++c)
        EXPECT_EQ(s.ga.text(4, c), "kept") << c;
    EXPECT_EQ(s.ga.text(4, 5), "42.86");
    EXPECT_EQ(s.ga.text(3, 5), "kept");  // no rounds: no Kelly cell
}

// A game without rounds where the calculation counts (its only rounds lie past the shuffle point).
TEST(VantorCountStats, AnEmptyGameShowsZerosAndASpreadAboveTheCapIsHeld)
{
    VantorGame g = test::PlayedGame();
    VantorViewState s = test::SixDeckView(g);
    s.spreadMax = 20000;
    VantorCalc calc;
    std::string message;
    ASSERT_TRUE(CalculationPass(s, g, DepthSums(g, 0), calc, message));
    EXPECT_DOUBLE_EQ(s.playedRounds, 1);
    EXPECT_EQ(s.gb.text(3, 5), "0.000");
    EXPECT_EQ(s.gb.text(3, 6), "0.000");
    EXPECT_EQ(s.spreadMax, kVantorSpreadCap);
    for (int R = 2; R <= 15; ++R)
        EXPECT_EQ(calc.stats.kellyUnits[static_cast<size_t>(R)], -1) << R;
}

} // namespace
} // namespace kel

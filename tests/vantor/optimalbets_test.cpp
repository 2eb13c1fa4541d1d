// The optimal bets of the Vantor calculation on fixture games: the per-count rule (Kelly bet in
// money, held to the spread and to one unit, chips or units whichever lies closer), money bets
// past the 16-bit range, the search that lowers bets for the risk of ruin, and the alternative
// calculation of the ramp that is its own full-Kelly ramp (one or two hands).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "base/format.h"
#include "fixture.h"
#include "vantor/figures.h"
#include "vantor/summary.h"

namespace kel {
namespace {

// Rows whose Kelly bet for a bankroll of 1,000 units is exactly t units: expectation t x 1.3 /
// 1,000 at a mean squared result of 1.3.
double EVForKelly(double t, double bankUnits = 1000) { return t * test::kFixtureRowVar / bankUnits; }

TEST(VantorOptimalBets, PerCountRuleThroughTheCalculation)
{
    // Unit 10, chips of 25, spread 8, 1,000 units.
    const auto g = test::RowsGame({{0, 10000, -0.01},
                                   {1, 10000, EVForKelly(2.2)},
                                   {2, 10000, EVForKelly(4.4)},
                                   {3, 10000, EVForKelly(20)},
                                   {4, 10000, EVForKelly(8.4)}});
    const test::CalcRun run = test::RunDocalc(*g, [](VantorViewState& s) {
        s.manualMinBet = true;
        s.XP(vantorxp::MinChip).value = 25;
        s.spreadMax = 8;
    });
    ASSERT_TRUE(run.outcome.completed) << run.outcome.message;
    struct Case {
        const char* what;
        int gridRow;
        const char* kelly;
        const char* bet;
    };
    const Case cases[] = {
        {"a Kelly bet of 0 still bets the minimum", 2, "0.00", "10"},
        {"2.2 units: chips give 25, units 20, 20 lies closer to 22", 3, "2.20", "20"},
        {"4.4 units: chips give 50 and so do units; 40 is never offered", 4, "4.40", "50"},
        {"above the spread: exactly the spread", 5, "20.00", "80"},
        // 84 held to 80: 75 in chips, 80 in units; 80 lies closer to the uncapped 84.
        {"held to the spread, then the unit multiple", 6, "8.40", "80"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(run.view.ga.text(c.gridRow, 5), c.kelly) << c.what;
        EXPECT_EQ(run.view.ga.text(c.gridRow, 6), c.bet) << c.what;
        EXPECT_EQ(run.calc.optBetMoney[static_cast<size_t>(c.gridRow)], std::stoll(c.bet)) << c.what;
    }
    EXPECT_EQ(run.view.ga.text(7, 6), "");  // no rounds, no bet

    // While the chart window recomputes, the bet cells keep their text but the bets are made.
    const test::CalcRun chart = test::RunDocalc(*g, [](VantorViewState& s) {
        s.manualMinBet = true;
        s.XP(vantorxp::MinChip).value = 25;
        s.spreadMax = 8;
        s.computedChartMode = true;
        for (int r = 2; r < s.ga.rows(); ++r)
            s.ga.setText(r, 6, "kept");
    });
    for (const Case& c : cases) {
        EXPECT_EQ(chart.view.ga.text(c.gridRow, 6), "kept") << c.what;
        EXPECT_EQ(chart.calc.optBetMoney[static_cast<size_t>(c.gridRow)], std::stoll(c.bet)) << c.what;
    }
}

// A unit of 500, chips of 1 and a bankroll of 1,000,000 (2,000 units): 40,000 and 50,000 chips
// are past the 16-bit range and the money stays exact; every figure of the line follows.
TEST(VantorOptimalBets, MoneyBetsAtALargeBankroll)
{
    const auto g = test::RowsGame({{2, 10000, EVForKelly(80, 2000)}, {3, 10000, EVForKelly(400, 2000)}});
    const test::CalcRun run = test::RunDocalc(*g, [](VantorViewState& s) {
        s.manualMinBet = true;
        s.XP(vantorxp::MinBet).value = 500;
        s.XP(vantorxp::MinChip).value = 1;
        s.spreadMax = 100;
        s.bankroll = 1000000;
    });
    ASSERT_TRUE(run.outcome.completed) << run.outcome.message;
    const VantorViewState& s = run.view;
    EXPECT_EQ(s.bankrollUnits, 2000);
    EXPECT_EQ(s.ga.text(4, 5), "80.00");
    EXPECT_EQ(s.ga.text(4, 6), "40000");
    EXPECT_EQ(s.ga.text(5, 6), "50000");
    EXPECT_EQ(run.calc.optBetMoney[4], 40000);
    EXPECT_EQ(run.calc.optBetMoney[5], 50000);
    EXPECT_EQ(s.gb.text(2, 1), "90.000");  // (80 + 100) / 2 units
    // Win per hour: 100 hands x (80 x 0.052 + 100 x 0.26) / 2 units, in money x 500.
    const double win = 100 * (80 * 0.052 + 100 * 0.26) / 2;
    EXPECT_NEAR(s.optFigures.winRate, win, 1e-3);
    EXPECT_EQ(s.gb.text(2, 4), "$" + Format(500 * win, "###0.00"));
}

// "Optimize for Risk of Ruin" on a game of one losing row (-2 %) and one winning row (+2.6 %),
// both with mean squared result 1.3 and 1,000 rounds, unit and chip 1. With the losing row at 1
// and the winning row at b, the risk falls as (52 b - 40) / (b^2 + 1) grows: 6.0 at 1, 12.8 at
// 2, 11.6 at 3. The search lowers the winning row from its Kelly bet while the risk falls
// strictly, so it stops at 2 (1 is worse and is put back).
TEST(VantorOptimalBets, RiskSearchLowersBetsWhileTheRiskFalls)
{
    const auto g = test::RowsGame({{0, 1000, -0.02}, {3, 1000, 0.026}});
    const test::CalcRun run = test::RunDocalc(*g, [](VantorViewState& s) {
        s.function = VantorFunction::OptimizeRisk;
        s.bankroll = 2000;
    });
    ASSERT_TRUE(run.outcome.completed) << run.outcome.message;
    const VantorViewState& s = run.view;
    EXPECT_EQ(s.XP(vantorxp::MinBet).value, 1);
    EXPECT_EQ(s.ga.text(2, 6), "1");
    EXPECT_EQ(s.ga.text(5, 6), "2");
    EXPECT_EQ(s.gb.text(2, 1), "1.500");
    // The exact bets are not shown while optimizing for the risk.
    for (int r = 2; r < s.ga.rows(); ++r)
        EXPECT_EQ(s.ga.text(r, 5), "") << r;
    // The bets before the search (the Kelly bets of the same pass) carry a larger risk.
    const test::CalcRun plain = test::RunDocalc(*g, [&](VantorViewState& v) {
        v.manualMinBet = true;
        v.XP(vantorxp::MinBet).value = 1;
        v.XP(vantorxp::MinChip).value = 1;
        v.bankroll = 2000;
    });
    EXPECT_GT(std::stoi(plain.view.ga.text(5, 6)), 2);
    const double at = [&](double b) {
        return VantorRiskOfRuin(100 * (0.026 * b - 0.02) / 2, std::sqrt(100 * 1.3 * (b * b + 1) / 2), 2000);
    }(2);
    EXPECT_NEAR(s.optFigures.risk, at, 1e-9);
    EXPECT_LT(s.optFigures.risk, plain.view.optFigures.risk);
}

// The alternative calculation (hidden option `OptB`) on one winning row: any bet b on a single
// row is the full-Kelly bet of a bank of b x 1.3 / 0.026 = 50 b units, so the ramp starts at twice
// the spread, is held to the spread (8), and the Kelly bank is 400 units. The Kelly unit of a
// bankroll of 10,000 is 25. The risk of ruin of the ramp at that bankroll of 400 units, at 100
// hands an hour: W = 100 x 0.026 x 8 = 20.8, S = sqrt(100 x 1.3 x 64) = 91.21, so
// ((1 - 0.22804) / (1 + 0.22804))^(400 / 91.21) = 0.62862^4.3853 = 0.13058 (e^-2 is 0.13534).
TEST(VantorOptimalBets, AlternativeRampIsItsOwnFullKellyRamp)
{
    const auto g = test::RowsGame({{3, 1000, 0.026}});
    const test::CalcRun run = test::RunDocalc(*g, [](VantorViewState& s) {
        s.hiddenCalcOff = false;
        s.spreadMax = 8;
    });
    ASSERT_TRUE(run.outcome.completed) << run.outcome.message;
    const VantorViewState& s = run.view;
    EXPECT_EQ(s.ga.text(5, 5), "8.00");
    EXPECT_EQ(s.XP(vantorxp::MinBet).value, 25);
    EXPECT_EQ(s.ga.text(5, 6), "200");
    EXPECT_NEAR(s.qvKellyBank, 400, 1e-9);
    EXPECT_EQ(s.g11.text(0, 1), "400");
    EXPECT_NEAR(s.optFigures.risk, 0.130577, 1e-6);
    EXPECT_EQ(s.gb.text(2, 7), "13.1%");
    EXPECT_EQ(s.gb.text(2, 11), "0.50");
}

// On the ramp game the 18 steps leave every row between one unit and the spread, losing rows at
// one unit, and the ramp at (nearly) the Kelly bets for its own bank.
TEST(VantorOptimalBets, AlternativeRampOnARampGame)
{
    const auto g = test::RampGame();
    for (int spread : {4, 8, 16}) {
        SCOPED_TRACE(spread);
        const test::CalcRun run = test::RunDocalc(*g, [&](VantorViewState& s) {
            s.hiddenCalcOff = false;
            s.manualMinBet = true;
            s.spreadMax = spread;
        });
        ASSERT_TRUE(run.outcome.completed) << run.outcome.message;
        const VantorCalc& c = run.calc;
        for (int r = 0; r <= 13; ++r) {
            const size_t i = static_cast<size_t>(r + 2);
            const double ideal = c.idealUnits[i];
            EXPECT_GE(ideal, 1) << r;
            EXPECT_LE(ideal, spread) << r;
            EXPECT_EQ(run.view.ga.text(r + 2, 5), Format(ideal, "##0.00")) << r;
            if (c.stats.rowEV[i] <= 0) {
                EXPECT_EQ(ideal, 1) << r;
                continue;
            }
        }
        // One more step barely moves the ramp: it is (close to) the Kelly ramp of its own bank.
        VantorRowBets next = c.idealUnits;
        double twoHandVariance = 0;
        const double bank = VantorKellyBankStep(c.rows, c.stats.rowEV, c.stats.rowVar, next, spread, false,
                                                std::nullopt, twoHandVariance);
        EXPECT_GT(bank, 0);
        for (size_t i = 2; i <= 15; ++i)
            EXPECT_NEAR(next[i], c.idealUnits[i], 1e-3 * c.idealUnits[i]) << i;
    }
}

// Two hands (only with the alternative calculation): each step takes three quarters of the
// Kelly bet before the spread, the bets and the average bet read "2x", and the Kelly bank is
// the two-hand one: a correlation of 0.37 gives 1.37 x 1.3 / 2 x 16^2 / (2 x 0.208) x 100 = 548.
TEST(VantorOptimalBets, TwoHandsWithTheAlternativeCalculation)
{
    const auto g = test::RowsGame({{3, 1000, 0.026}});
    const test::CalcRun run = test::RunDocalc(*g, [](VantorViewState& s) {
        s.hiddenCalcOff = false;
        s.twoHands = true;
        s.spreadMax = 8;
    });
    ASSERT_TRUE(run.outcome.completed) << run.outcome.message;
    const VantorViewState& s = run.view;
    EXPECT_NEAR(s.qvKellyBank, 548, 1e-9);
    EXPECT_EQ(s.XP(vantorxp::MinBet).value, 20);  // 10,000 / 548 = 18.2, in chips of 5
    EXPECT_EQ(s.ga.text(5, 6), "2x160");
    EXPECT_EQ(s.gb.text(2, 1), "2x8.000");
    // Deviation per hand of the two hands at 0.3727: (1.3727 x 1.3 / 2 x 16^2)^0.5.
    EXPECT_EQ(s.gb.text(2, 5), Format(std::sqrt(1.3727 * 1.3 / 2 * 256), "###0.000"));
}

// The grids are not redrawn while the passes write them; they are afterwards, except while the
// chart window recomputes.
TEST(VantorOptimalBets, GridsRedrawAfterTheCalculation)
{
    const auto g = test::RowsGame({{3, 1000, 0.026}});
    for (bool chart : {false, true}) {
        const test::CalcRun run = test::RunDocalc(*g, [&](VantorViewState& s) { s.computedChartMode = chart; });
        ASSERT_TRUE(run.outcome.completed);
        EXPECT_EQ(run.view.gridsRedraw, !chart) << chart;
    }
}

} // namespace
} // namespace kel

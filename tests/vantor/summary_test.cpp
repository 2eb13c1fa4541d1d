// The summary of the Vantor calculation on fixture games: the full-Kelly identities (risk of ruin
// near e^-2 at the Kelly bankroll, certainty equivalent half the win rate, c-SCORE = DI^2, N0 =
// (deviation / win)^2), the summary rows against hand-worked values, and the automatic unit size.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "base/format.h"
#include "fixture.h"
#include "vantor/summary.h"

namespace kel {
namespace {

// One count row (+4) of 1,000 rounds at +2.6 %, mean squared result 1.3: the Kelly bet of a
// bankroll of 1,000 units is 1000 x 0.026 / 1.3 = 20 units. With back-counting the game also
// has five losing rows below it, which the player does not play.
std::unique_ptr<VantorGame> SingleRowGame(bool losingRows)
{
    if (losingRows)
        return test::RowsGame({{0, 2000, -0.01},
                               {1, 2000, -0.01},
                               {2, 2000, -0.01},
                               {3, 2000, -0.01},
                               {4, 2000, -0.01},
                               {5, 1000, 0.026}});
    return test::RowsGame({{5, 1000, 0.026}});
}

TEST(VantorSummary, FullKellyIdentities)
{
    struct Case {
        bool backCounted;
        double hands;
        const char* risk;
    };
    // Risk of ruin ((1 - W/S) / (1 + W/S))^(B/S) at B = 1,000 units, worked by hand from the
    // hourly win W = hands x share x 0.52 and deviation S = sqrt(hands x share x 520): at 100
    // hands W/S = 0.228 and B/S = 4.385, (0.772 / 1.228)^4.385 = 0.1306; at 400 hands 0.1154;
    // back-counted (share 1/11) 0.1349 and 0.1352. It comes near e^-2 as W/S falls.
    const Case cases[] = {{false, 100, "13.1%"}, {false, 400, "11.5%"}, {true, 100, "13.5%"}, {true, 25, "13.5%"}};
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.backCounted ? "back-counted" : "one row") + " at " + std::to_string(k.hands));
        const auto g = SingleRowGame(k.backCounted);
        const test::CalcRun run = test::RunDocalc(*g, [&](VantorViewState& s) {
            s.spreadMax = 32;
            s.XP(vantorxp::HandsPerHour).value = k.hands;
            s.backCounting = k.backCounted;
            s.XP(vantorxp::Entry).value = 4;  // the winning row
        });
        ASSERT_TRUE(run.outcome.completed) << run.outcome.message;
        const VantorViewState& s = run.view;
        const VantorLineFigures& opt = s.optFigures;

        // The bets are full Kelly for the bankroll of 1,000 units, and the Kelly unit keeps the unit.
        EXPECT_EQ(s.ga.text(7, 5), "20.00");
        EXPECT_EQ(s.ga.text(7, 6), "200");
        EXPECT_EQ(s.XP(vantorxp::MinBet).value, 10);
        EXPECT_NEAR(s.qvKellyBank, 1000, 1e-9);
        EXPECT_EQ(s.g11.text(0, 1), "1,000");
        EXPECT_EQ(s.g11.text(1, 1), "$10.00");

        // Risk of ruin at the Kelly bankroll: just below e^-2, the further below the larger the
        // hourly win is against the hourly deviation.
        const double r = opt.winRate / opt.sdHour;
        EXPECT_NEAR(opt.risk, std::pow((1 - r) / (1 + r), 1000 / opt.sdHour), 1e-12);
        EXPECT_LT(opt.risk, std::exp(-2.0));
        EXPECT_EQ(s.gb.text(2, 7), k.risk);

        // Certainty equivalent: half the money won per hour; over the win rate one half.
        const double share = k.backCounted ? 1000.0 / 11000 : 1;
        EXPECT_NEAR(opt.winRate, k.hands * 0.52 * share, 1e-9);
        EXPECT_EQ(s.gb.text(2, 10), Format(10 * opt.winRate / 2, "Currency"));
        EXPECT_EQ(s.gb.text(2, 11), "0.50");

        // c-SCORE = DI^2: 10^6 x 0.026^2 / 1.3 = 520 per hand played, times the share of the
        // hands played when back-counting.
        EXPECT_NEAR(opt.score, opt.di * opt.di, 1e-9);
        EXPECT_NEAR(opt.score, 520 * share, 1e-9);

        // N0 = (deviation per hand / win per hand)^2 (as the rounded summary shows them):
        // 1.3 / 0.026^2 over the share played; N0 x c-SCORE = 10^6.
        ASSERT_TRUE(opt.n0);
        const double sdHand = opt.sdHour / std::sqrt(k.hands), winHand = opt.winRate / k.hands;
        EXPECT_NEAR(*opt.n0 / std::pow(sdHand / winHand, 2), 1, 1e-3);
        EXPECT_NEAR(*opt.n0 / (1300 / 0.676 / share), 1, 1e-3);
        EXPECT_NEAR(*opt.n0 * opt.score / 1e6, 1, 1e-3);
        if (!k.backCounted) {
            EXPECT_EQ(s.gb.text(2, 8), "22.80");
            EXPECT_EQ(s.gb.text(2, 9), "520.00");
            EXPECT_EQ(s.g11.text(2, 1), "1,923");
            EXPECT_EQ(s.gb.text(2, 12), "1,923");
        }
    }
}

// "Set Kelly Factor" .5 on the one-row game: the bankroll of 10,000 is bet as 5,000, so the
// row bets 10 units (its Kelly bet for 500 units) and the Kelly bank of the ramp is 500 units:
// the unit stays 10. The Kelly unit size shows the full-Kelly unit of the typed bankroll
// (10,000 / 500), the certainty equivalent uses the halved bankroll (half the money won), and
// the risk of ruin the typed one: twice the Kelly bankroll. At W = 26 and S = sqrt(100 x 1.3 x
// 100) = 114.02 units an hour, B = 1,000: (0.77196 / 1.22804)^(1000 / 114.02) = 0.62862^8.7706 =
// 0.01705 (the square of the risk at the Kelly bankroll; e^-4 would be 0.0183).
TEST(VantorSummary, HalfKellyFactor)
{
    const auto g = SingleRowGame(false);
    const test::CalcRun run = test::RunDocalc(*g, [](VantorViewState& s) {
        s.spreadMax = 32;
        s.function = VantorFunction::SetKelly;
        s.kellyFactor = 0.5;
    });
    ASSERT_TRUE(run.outcome.completed) << run.outcome.message;
    const VantorViewState& s = run.view;
    EXPECT_EQ(s.bankrollMoney, 5000);
    EXPECT_EQ(s.XP(vantorxp::MinBet).value, 10);
    EXPECT_EQ(s.ga.text(7, 6), "100");
    EXPECT_NEAR(s.qvKellyBank, 500, 1e-9);
    EXPECT_EQ(s.g11.text(1, 1), "$20.00");
    EXPECT_NEAR(s.optFigures.winRate, 26, 1e-9);
    EXPECT_EQ(s.gb.text(2, 10), Format(10 * 26 / 2.0, "Currency"));
    EXPECT_EQ(s.gb.text(2, 11), "0.50");
    EXPECT_NEAR(s.optFigures.risk, 0.0170504, 1e-7);
    EXPECT_EQ(s.gb.text(2, 7), "1.7%");
}

// The count-statistics game at a unit of 10 with chips of 5, a spread of 8 and a bankroll of
// 2,000 (200 units); custom bets of 1, 2, 4 and 1 units. Optimal bets: 1 unit at -1 (Kelly 0), 8
// at +1 (Kelly 8.57, held to the spread), 1 at +2 (pushes only).
//   optimal: win 5 x (-30 x 1 + 60 x 8) = 2,250 over 650 rounds, action 3,450; second moment
//     100 + 100 x 0.25 + 300 x 64 + 100 x 256 = 44,925.
//   custom: win 5 x (-30 + 60 x 4) = 1,050, action 1,850, second moment 11,325.
TEST(VantorSummary, SummaryRowsAgainstHandWorkedValues)
{
    const auto g = test::CountStatsGame();
    const test::CalcRun run = test::RunDocalc(*g, [](VantorViewState& s) {
        WriteVantorGridHeads(s);
        s.manualMinBet = true;
        s.bankroll = 2000;
        s.custBets[2] = 10;
        s.custBets[3] = 20;
        s.custBets[4] = 40;
        s.custBets[5] = 10;
        s.custEdited = true;  // the custom row keeps the custom figures
    });
    ASSERT_TRUE(run.outcome.completed);
    const VantorViewState& s = run.view;
    EXPECT_EQ(s.ga.text(2, 6), "10");
    EXPECT_EQ(s.ga.text(3, 6), "");  // no rounds
    EXPECT_EQ(s.ga.text(4, 6), "80");
    EXPECT_EQ(s.ga.text(5, 6), "10");

    // Average bet, %W/L, win rate, $/Hr., deviation per hand and per hour, risk (((1 - w/s) /
    // (1 + w/s))^(B/s) with B = 200: optimal 0.41206^2.4057 = 11.85 %, custom 0.44196^4.7915 =
    // 2.00 %), DI, c-SCORE, CE = 10 x (w - s^2 / 400), CE/WR, N0 = s^2 x 100 / w^2.
    const std::vector<std::string> optimal = {"5.308",  "6.522%", "34.615", "$346.15", "8.314",   "83.136",
                                              "11.8%",  "41.64",  "1733.66", "$173.37", "0.50",   "577"};
    const std::vector<std::string> custom = {"2.846",  "5.676%", "16.154", "$161.54", "4.174",   "41.741",
                                             "2.0%",   "38.70",  "1497.71", "$117.98", "0.73",   "668"};
    for (int col = 1; col <= 12; ++col) {
        EXPECT_EQ(s.gb.text(2, col), optimal[static_cast<size_t>(col - 1)]) << "optimal, column " << col;
        EXPECT_EQ(s.gb.text(3, col), custom[static_cast<size_t>(col - 1)]) << "custom, column " << col;
    }
    // Kelly bank 6,911.5 / 34.615 = 199.67 units; the unit that makes 2,000 one Kelly bank.
    const std::vector<std::pair<std::string, std::string>> g11 = {{"Optimal Kelly Bank (Units)", "200"},
                                                                  {"Optimal Kelly Unit Size", "$10.02"},
                                                                  {"Optimal Bets N0", "577"},
                                                                  {"Custom Bets N0", "668"}};
    for (int r = 0; r < 4; ++r) {
        EXPECT_EQ(s.g11.text(r, 0), g11[static_cast<size_t>(r)].first);
        EXPECT_EQ(s.g11.text(r, 1), g11[static_cast<size_t>(r)].second);
    }
    EXPECT_NEAR(s.qvKellyBank, 599.0 / 3, 1e-9);
    EXPECT_NEAR(s.qvCustWinRate, 1050.0 / 65, 1e-9);
    EXPECT_FLOAT_EQ(s.qvOptWinPct, static_cast<float>(22500.0 / 3450));
    EXPECT_NEAR(s.qvScratch, std::sqrt(44925.0 / 650), 1e-5);
    EXPECT_EQ(s.gb.text(2, 0), "Optimal");
    EXPECT_EQ(s.gb.text(1, 12), "N0");
}

// A back-counting departure adjustment divides the money per hour and the c-SCORE by f and the
// deviation per hour and DI by f^0.5; CE/WR does not change.
TEST(VantorSummary, DepartureAdjustment)
{
    const auto g = SingleRowGame(true);
    auto runWith = [&](bool departure) {
        return test::RunDocalc(*g, [&](VantorViewState& s) {
            s.spreadMax = 32;
            s.manualMinBet = true;
            s.backCounting = true;
            s.departureAdjust = departure;
            s.XP(vantorxp::Entry).value = 4;
        });
    };
    const test::CalcRun plain = runWith(false), adjusted = runWith(true);
    // Row 0 holds 2,000 of 11,000 rounds: f = (0 + 100 - 18.18) / 100.
    const double f = (100 - 100 * 2000.0 / 11000) / 100;
    EXPECT_NEAR(adjusted.calc.departure.f, f, 1e-6);
    auto number = [](const std::string& text) { return Val(text[0] == '$' ? text.substr(1) : text); };
    EXPECT_NEAR(number(adjusted.view.gb.text(2, 3)), number(plain.view.gb.text(2, 3)) / f, 2e-3);
    EXPECT_NEAR(number(adjusted.view.gb.text(2, 4)), number(plain.view.gb.text(2, 4)) / f, 2e-2);
    EXPECT_NEAR(number(adjusted.view.gb.text(2, 6)), number(plain.view.gb.text(2, 6)) / std::sqrt(f), 2e-3);
    // (the share of the lowest row is held in single precision)
    EXPECT_NEAR(adjusted.view.optFigures.di / (plain.view.optFigures.di / std::sqrt(f)), 1, 1e-7);
    EXPECT_NEAR(adjusted.view.optFigures.score / (plain.view.optFigures.score / f), 1, 1e-7);
    EXPECT_NEAR(adjusted.view.optFigures.score, adjusted.view.optFigures.di * adjusted.view.optFigures.di, 1e-9);
    EXPECT_EQ(adjusted.view.gb.text(2, 11), plain.view.gb.text(2, 11));
    EXPECT_EQ(adjusted.view.gb.text(2, 7), plain.view.gb.text(2, 7));  // the risk is not adjusted
}

TEST(VantorSummary, N0AndCertaintyEquivalentAtTheEdges)
{
    struct Case {
        const char* what;
        double ev;
        const char* n0g11;
        const char* n0gb;
        const char* ce;
        const char* ceOverWr;
    };
    // One row at 1 unit (the Kelly bet is below one unit): win 100 x ev, deviation (100 x 1.3)^0.5.
    const Case cases[] = {
        {"N0 past 999,999 in scientific form", 0.001, "1,300,056", "1.3e6", "$0.35", "0.35"},
        {"losing game: no N0, negative CE", -0.02, "", "", "-$20.65", "1.03"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto g = test::RowsGame({{5, 1000, c.ev}});
        const test::CalcRun run = test::RunDocalc(*g, [](VantorViewState& s) { s.manualMinBet = true; });
        ASSERT_TRUE(run.outcome.completed);
        EXPECT_EQ(run.view.g11.text(2, 1), c.n0g11);
        EXPECT_EQ(run.view.gb.text(2, 12), c.n0gb);
        EXPECT_EQ(run.view.gb.text(2, 10), c.ce);
        EXPECT_EQ(run.view.gb.text(2, 11), c.ceOverWr);
    }
}

// The automatic unit: the Kelly unit (bankroll over the Kelly bank, in chips, 1 chip to 25,000),
// or without it the manual unit.
TEST(VantorSummary, KellyUnit)
{
    struct Case {
        const char* what;
        double bankroll;
        bool manual;
        double unit;
    };
    // The count-statistics game's Kelly bank is 199.67 units.
    const Case cases[] = {
        {"10,000 over 199.67 units is 50", 10000, false, 50},
        {"manual: the unit stays", 10000, true, 10},
        {"2,000: 10", 2000, false, 10},
        {"1,000,000: 5,010", 1000000, false, 5010},
    };
    const auto g = test::CountStatsGame();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const test::CalcRun run = test::RunDocalc(*g, [&](VantorViewState& s) {
            s.bankroll = c.bankroll;
            s.manualMinBet = c.manual;
        });
        ASSERT_TRUE(run.outcome.completed);
        EXPECT_EQ(run.view.XP(vantorxp::MinBet).value, c.unit);
        // The figures shown are those of the last pass, at that unit.
        EXPECT_EQ(run.view.bankrollUnits, std::lround(c.bankroll / c.unit));
        // At the Kelly unit the bankroll is one Kelly bank, where the risk is ((1 - r) / (1 +
        // r))^(1/r) for r = w/s = 34.615 / 83.136 = 0.4164: 0.1189, up to the rounding of the unit.
        if (!c.manual) {
            EXPECT_NEAR(run.view.optFigures.risk, 0.1189, 0.005);
        }
    }
}

// The unit search on a model of the risk as a function of the unit: each step moves the unit
// halfway toward the bound on the other side, in chips, and the search ends at the unit whose
// risk came closest to the target.
TEST(VantorSummary, UnitSearchSteps)
{
    struct Case {
        const char* what;
        VantorFunction function;
        double target, start, chip;
        std::function<double(double)> risk;  // of the unit
        double kellyBank, bankrollMoney;
        std::vector<double> units;           // XP(4) after each step that runs the pass again
        double final;
    };
    const Case cases[] = {
        {"risk meets the target exactly", VantorFunction::SetRisk, 0.05, 10, 5, [](double u) { return u / 1000; }, 0, 0,
         {1005, 510, 260, 135, 70, 40, 55, 50}, 50},
        {"closest unit when halving stops", VantorFunction::SetRisk, 0.05, 10, 5, [](double u) { return u / 1002; }, 0, 0,
         {1005, 510, 260, 135, 70, 40, 55, 50, 50}, 50},
        {"unit 1 still too risky", VantorFunction::SetRisk, 0.05, 1, 1, [](double) { return 0.5; }, 0, 0, {1}, 1},
        {"Kelly unit", VantorFunction::BankrollGrowth, 0.135, 10, 5, [](double) { return 0.2; }, 200, 10000, {50}, 50},
        {"Kelly unit held to 25,000", VantorFunction::SetKelly, 0.135, 10, 5, [](double) { return 0.2; }, 10, 1000000,
         {25000}, 25000},
        {"Kelly unit below a chip", VantorFunction::BankrollGrowth, 0.135, 10, 5, [](double) { return 0.2; }, 1e7,
         10000, {5}, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VantorViewState s;
        s.function = c.function;
        s.XP(vantorxp::MinBet).value = c.start;
        s.XP(vantorxp::MinChip).value = c.chip;
        s.qvKellyBank = c.kellyBank;
        s.bankrollMoney = static_cast<int32_t>(c.bankrollMoney);
        VantorCalc calc;
        calc.targetRisk = c.target;
        std::vector<double> units;
        for (int pass = 0; pass < 50; ++pass) {
            calc.opt.risk = c.risk(s.XP(vantorxp::MinBet).value);
            if (UnitSearchStep(s, calc) == UnitSearch::Settled)
                break;
            units.push_back(s.XP(vantorxp::MinBet).value);
        }
        EXPECT_EQ(units, c.units);
        EXPECT_EQ(s.XP(vantorxp::MinBet).value, c.final);
        EXPECT_FALSE(s.textSetting);
    }
}

// "Set Risk of Ruin" 5 % on the count-statistics game: the search settles on a chip multiple
// whose risk lies near 5 %, and the summary shows the figures of that unit.
TEST(VantorSummary, SetRiskOfRuinFindsTheUnit)
{
    const auto g = test::CountStatsGame();
    const test::CalcRun run = test::RunDocalc(*g, [](VantorViewState& s) {
        s.function = VantorFunction::SetRisk;
        s.riskPercent = 5;
    });
    ASSERT_TRUE(run.outcome.completed);
    const double unit = run.view.XP(vantorxp::MinBet).value;
    EXPECT_EQ(std::fmod(unit, 5), 0);
    EXPECT_NEAR(run.view.optFigures.risk, 0.05, 0.01);
    // The same unit set by hand gives the same figures.
    const test::CalcRun manual = test::RunDocalc(*g, [&](VantorViewState& s) {
        s.manualMinBet = true;
        s.XP(vantorxp::MinBet).value = unit;
    });
    EXPECT_EQ(manual.view.gb.text(2, 7), run.view.gb.text(2, 7));
    EXPECT_EQ(manual.view.gb.text(2, 1), run.view.gb.text(2, 1));
}

// Both grids centre every column. The count table merges its heading row, its frequency and deviation headings and equal chip
// amounts down the chips column; the summary rows merge their headings only, so equal optimal
// and custom figures stay in their own rows.
TEST(VantorSummary, GridHeadsMergeAsLaidOut)
{
    VantorViewState s;
    s.ga.resize(7, 7);
    s.gb.resize(4, 13);
    s.gcb.resize(7, 1);
    WriteVantorGridHeads(s);
    const std::vector<std::vector<std::string>> body = {
        // Freq., EV, SE, SD, Exact, Chips
        {"12.1%", "-0.52%", "0.01", "1.14", "1.5", "10"},
        {"12.1%", "-0.31%", "0.01", "1.14", "1.5", "10"},
        {"9.0%", "0.12%", "0.02", "1.15", "2.2", "20"},
        {"7.5%", "0.55%", "0.02", "1.16", "4.0", "20"},
        {"6.1%", "0.97%", "0.03", "1.17", "6.3", "40"},
    };
    for (int r = 0; r < 5; ++r)
        for (int c = 1; c <= 6; ++c)
            s.ga.setText(r + 2, c, body[static_cast<size_t>(r)][static_cast<size_t>(c - 1)]);
    const std::vector<CellSpan> ga = {
        {0, 2, 1, 2}, {0, 5, 1, 2},               // "EV", "Optimal Bets" across
        {0, 1, 2, 1}, {2, 1, 2, 1},               // "Count Freq." down, then equal frequencies
        {0, 4, 2, 1}, {2, 4, 2, 1},               // "Standard Deviation" down, then equal deviations
        {2, 6, 2, 1}, {4, 6, 2, 1},               // equal chip amounts
    };
    EXPECT_EQ(s.ga.mergedSpans(), ga) << "equal exact bets, EVs and errors stay apart";

    for (int c = 1; c <= 12; ++c) {
        s.gb.setText(2, c, "2.0%");
        s.gb.setText(3, c, "2.0%");
    }
    const std::vector<CellSpan> gb = {
        {0, 2, 1, 3}, {0, 5, 1, 2}, {0, 8, 1, 5}, // "Results", "Std Dev", "Performance" across
        {0, 1, 2, 1}, {0, 7, 2, 1},               // "Average Bet" and "Risk of Ruin" down
    };
    EXPECT_EQ(s.gb.mergedSpans(), gb) << "the optimal and custom rows stay apart";
    for (int c = 0; c < 7; ++c)
        EXPECT_EQ(s.ga.alignmentAt(3, c), CellAlign::CenterCenter) << "count table, column " << c;
    for (int c = 0; c < 13; ++c)
        EXPECT_EQ(s.gb.alignmentAt(2, c), CellAlign::CenterCenter) << "summary rows, column " << c;
}

} // namespace
} // namespace kel

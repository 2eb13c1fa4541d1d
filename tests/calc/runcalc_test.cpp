// RunCalculator over the rows of the calculators window: the answers for the default figures, the
// checks and their messages, and the searches inverting their formulas.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "calc/formulas.h"
#include "calc/runcalc.h"
#include "tests/userlocale.h"

namespace kel::calc {
namespace {

// The window's default rows: goal 1400, bankroll 1000, win rate 2.15, SD 27.79, 50,000 hands, 95%.
CalcRows Defaults(const std::string& tool)
{
    CalcRows r;
    r.text = {"1400", "1000", "2.15", "27.79", "50000", "95"};
    r.currentTool = tool;
    r.chartTitle = tool;
    return r;
}

TEST(RunCalculator, AnswersForTheDefaultFigures)
{
    const struct {
        const char* tool;
        int code, row;
        const char* answer;
    } cases[] = {
        {"Risk", 0, 5, "94.29%"},      {"N1", 0, 5, "0.24%"},       {"N2", 0, 5, "0.34%"},
        {"N3", 0, 5, "99.66%"},        {"Trip Risk", 8, 5, "0.251%"}, {"Simple", 9, 5, "0.38%"},
        {"Invert N2", 1, 1, "537"},
    };
    for (const auto& c : cases) {
        CalcRows r = Defaults(c.tool);
        if (c.row == 5)
            r.text[5].clear(); // the answer row starts empty
        const CalcOutcome o = RunCalculator(c.code, r);
        EXPECT_TRUE(o.answered) << c.tool << ": " << o.message;
        EXPECT_EQ(r.text[c.row], c.answer) << c.tool;
        EXPECT_EQ(o.answerReady, c.code <= 4) << c.tool; // trip and simple risk leave the flag alone
    }
    CalcRows inv = Defaults("Invert N2");
    inv.text[5] = "95%";
    RunCalculator(1, inv);
    EXPECT_EQ(inv.text[5], "95"); // one "%" removed, and the row keeps the shortened text
}

TEST(RunCalculator, ActualAndRangeWriteTheirChartValues)
{
    CalcRows r = Defaults("Actual");
    CalcOutcome o = RunCalculator(12, r);
    EXPECT_EQ(r.text[5], "54.80%");
    EXPECT_NEAR(*o.chartZ, -0.12, 0.005);
    EXPECT_EQ(*o.caption5, " Probability of this result or better:");
    EXPECT_EQ(*o.chartNote, " Probability of this result or better: 54.80%, Mean in units: 1,075, Std. Dev: -0.12");
    EXPECT_TRUE(o.answerReady);

    r.text[1] = "-200";
    o = RunCalculator(12, r);
    EXPECT_EQ(r.text[5], "2.01%");
    EXPECT_EQ(*o.caption5, " Probability of this result or worse:");
    r.text[1] = "0";
    o = RunCalculator(12, r);
    EXPECT_EQ(*o.caption5, " Probability of this result or better:");

    CalcRows range = Defaults("Range");
    range.text[1] = "not read"; // the hidden bankroll row plays no part
    o = RunCalculator(13, range);
    ASSERT_TRUE(o.answered) << o.message;
    EXPECT_EQ(range.text[0], "-143 to  2293");
    EXPECT_NEAR(*o.chartZ, 1.96, 0.005);
    EXPECT_EQ(*o.chartNote, "Win/Loss Range in units: -143 to  2293, Mean in units:  1075, Std. Dev: 1.96");
    // A spread far wider than a count of 32,000 units still has its range.
    range.text[3] = "5000";
    o = RunCalculator(13, range);
    EXPECT_TRUE(o.answered);
    const double x = RangeHalfWidth(static_cast<float>(std::sqrt(500.0) * 5000), 0.95);
    EXPECT_GT(x, 32000);
    EXPECT_EQ(range.text[0], GeneralWithSign(1075 - x) + " to " + GeneralWithSign(1075 + x));
}

TEST(RunCalculator, ChecksStopAtTheFirstFailingRow)
{
    const struct {
        const char* tool;
        int code;
        int row;
        const char* text;
        const char* message; // empty: no message
        int focus;
    } cases[] = {
        {"Risk", 0, 0, "x", "Non-numeric character in Goal", 0},
        {"Risk", 0, 1, "12a", "Non-numeric character in Bankroll", 1},
        {"Actual", 12, 1, "lots", "Non-numeric in won/lost", 1},
        {"Risk", 0, 2, "", "Non-numeric character in Win Rate", 2},
        {"Risk", 0, 3, "?", "Non-numeric character in Std. Dev.", 3},
        {"Risk", 0, 4, "many", "Non-numeric character in Hands", 4},
        // Fewer hands than none give no result: refused, where the hands are read.
        {"Range", 13, 4, "-2", kNegativeHands, 4},
        {"Actual", 12, 4, "-100", kNegativeHands, 4},
        {"Trip Risk", 8, 4, "-1", kNegativeHands, 4},
        {"Risk", 0, 4, "-50000", kNegativeHands, 4},
        {"Range", 13, 4, "0", "", -1},
        {"Hands", 2, 5, "most", "Non-numeric character in Percent", 5},
        {"N2", 0, 4, "many", "", -1}, // no limit on hands: the hands row is not read
        {"Goal", 3, 0, "x", "", -1},  // the goal is the answer
        {"Hands", 2, 4, "", "", -1},
    };
    for (const auto& c : cases) {
        CalcRows r = Defaults(c.tool);
        r.text[c.row] = c.text;
        const CalcOutcome o = RunCalculator(c.code, r);
        EXPECT_EQ(o.message, c.message) << c.tool << " row " << c.row;
        EXPECT_EQ(o.focusRow, c.focus) << c.tool << " row " << c.row;
        EXPECT_EQ(o.answered, *c.message == 0) << c.tool << " row " << c.row;
    }
    // Goal and win rate both wrong: only the goal is reported.
    CalcRows r = Defaults("Risk");
    r.text[0] = "a";
    r.text[2] = "b";
    EXPECT_EQ(RunCalculator(0, r).message, "Non-numeric character in Goal");
}

// A row is read as the user's locale writes it: its decimal sign or a point, and digits in its
// groups of three, the form the answers take; a text no form of the locale reads is no number.
TEST(RowNumber, TakesTheLocalesOwnFormAndAPoint)
{
    const std::optional<double> none;
    const struct {
        const char* locale;
        const char* text;
        std::optional<double> value;
    } cases[] = {
        {"C.UTF-8", "2.15", 2.15},          {"C.UTF-8", "1,234", 1234},         {"C.UTF-8", " -1,234,567.5 ", -1234567.5},
        {"C.UTF-8", "2,15", none},          {"C.UTF-8", "12,34.5", none},       {"C.UTF-8", "1,2,3", none},
        {"de_DE.UTF-8", "2,15", 2.15},      {"de_DE.UTF-8", "2.15", 2.15},      {"de_DE.UTF-8", "1.234", 1234},
        {"de_DE.UTF-8", "1.234,5", 1234.5}, {"de_DE.UTF-8", "-1.234.567", -1234567}, {"de_DE.UTF-8", "1,2,3", none},
        {"de_DE.UTF-8", "1.2.3", none},     {"de_DE.UTF-8", "12.34,5", none},   {"fr_FR.UTF-8", "2,15", 2.15},
        {"fr_FR.UTF-8", "2.15", 2.15},      {"fr_FR.UTF-8", "1\xE2\x80\xAF" "234", 1234},
        {"fr_FR.UTF-8", "1\xE2\x80\xAF" "234,5", 1234.5}, {"fr_FR.UTF-8", "2,1x", none},
        // No number begins with a group "0": a point after a leading 0 is a decimal point, a comma
        // after one no group separator.
        {"de_DE.UTF-8", "0.125", 0.125},    {"de_DE.UTF-8", "0.015", 0.015},    {"de_DE.UTF-8", "-0.500", -0.5},
        {"de_DE.UTF-8", "12.345", 12345},   {"de_DE.UTF-8", "0.125,5", none},   {"C.UTF-8", "0,125", none},
        {"C.UTF-8", "-0,500", none},        {"fr_FR.UTF-8", "0.125", 0.125},
    };
    for (const auto& c : cases) {
        kel::test::UserLocale under(c.locale);
        EXPECT_EQ(RowNumber(c.text), c.value) << c.locale << " \"" << c.text << "\"";
    }
}

TEST(RunCalculator, WantedProbabilityMustLieStrictlyBetweenNothingAndCertainty)
{
    for (const char* pct : {"0", "100", "100%", "10000", "-5", "250"})
        for (int code : {1, 2, 3, 13}) {
            CalcRows r = Defaults(code == 1 ? "Bankroll" : code == 2 ? "Hands" : code == 3 ? "Goal" : "Range");
            r.text[5] = pct;
            const CalcOutcome o = RunCalculator(code, r);
            EXPECT_EQ(o.message, kOutOfRange) << pct << " code " << code;
            EXPECT_FALSE(o.answered);
        }
    CalcRows r = Defaults("Range");
    r.text[5] = "99.99";
    EXPECT_TRUE(RunCalculator(13, r).answered);
}

TEST(RunCalculator, EdgesOfTheWinRate)
{
    CalcRows r = Defaults("Simple");
    r.text[2] = "-1";
    RunCalculator(9, r);
    EXPECT_EQ(r.text[5], "100.00%");
    r.text[2] = "-40"; // below minus one SD
    EXPECT_TRUE(RunCalculator(9, r).answered);
    EXPECT_EQ(r.text[5], "100.00%");
    r.text[2] = "30"; // above one SD: no such random walk
    EXPECT_EQ(RunCalculator(9, r).message, kOutOfRange);

    // No edge: the goal is reached with chance B / G.
    r = Defaults("N3");
    r.text[2] = "0";
    RunCalculator(0, r);
    EXPECT_EQ(r.text[5], "71.43%");
    r = Defaults("N2");
    r.text[2] = "0";
    RunCalculator(0, r);
    EXPECT_EQ(r.text[5], "28.57%");
    // A losing game against a time limit.
    r = Defaults("N1");
    r.text[2] = "-2";
    EXPECT_TRUE(RunCalculator(0, r).answered);
    EXPECT_GT(std::stod(r.text[5]), 50);
}

TEST(RunCalculator, NoDeviationIsACertainOutcome)
{
    // Without a spread the bankroll moves by the win rate alone: 500 hundred hands at +2.15 win
    // 1,075 units (the goal is 400 away, ruin 1,000 away); at -2.15 they lose 1,075. Every answer
    // is a certainty, and none is a failure.
    const struct {
        const char* tool;
        int code;
        const char* winRate;
        int row;
        const char* answer;
    } cases[] = {
        {"Risk", 0, "2.15", 5, "100.00%"},    {"N1", 0, "2.15", 5, "0.00%"},
        {"N2", 0, "2.15", 5, "0.00%"},        {"N3", 0, "2.15", 5, "100.00%"},
        {"Trip Risk", 8, "2.15", 5, "0.000%"}, {"Simple", 9, "2.15", 5, "0.00%"},
        {"Risk", 0, "-2.15", 5, "0.00%"},     {"N1", 0, "-2.15", 5, "100.00%"},
        {"N2", 0, "-2.15", 5, "100.00%"},     {"N3", 0, "-2.15", 5, "0.00%"},
        {"Trip Risk", 8, "-2.15", 5, "100.000%"}, {"Simple", 9, "-2.15", 5, "100.00%"},
        // No drift either: the bankroll stays at 1,000 and reaches neither barrier.
        {"Risk", 0, "0", 5, "0.00%"},         {"N1", 0, "0", 5, "0.00%"},
        {"N2", 0, "0", 5, "0.00%"},           {"N3", 0, "0", 5, "0.00%"},
        {"Trip Risk", 8, "0", 5, "0.000%"},
        {"Range", 13, "2.15", 0, " 1075 to  1075"},
    };
    for (const auto& c : cases) {
        CalcRows r = Defaults(c.tool);
        r.text[3] = "0";
        r.text[2] = c.winRate;
        if (c.row == 5)
            r.text[5].clear();
        const CalcOutcome o = RunCalculator(c.code, r);
        EXPECT_TRUE(o.answered) << c.tool << " " << c.winRate << ": " << o.message;
        EXPECT_EQ(r.text[c.row], c.answer) << c.tool << " " << c.winRate;
    }
    // Actual: a loss of 200 against a certain win of 1,075 is never reached; the mean itself is
    // certain. The chart's z stays finite.
    CalcRows r = Defaults("Actual");
    r.text[3] = "0";
    r.text[1] = "-200";
    CalcOutcome o = RunCalculator(12, r);
    EXPECT_TRUE(o.answered) << o.message;
    EXPECT_EQ(r.text[5], "0.00%");
    ASSERT_TRUE(o.chartZ);
    EXPECT_TRUE(std::isfinite(*o.chartZ));
    EXPECT_LT(*o.chartZ, 0);
    r.text[1] = "1075";
    o = RunCalculator(12, r);
    EXPECT_EQ(r.text[5], "100.00%");
    EXPECT_EQ(*o.chartZ, 0);
    // The searches find the certain step: 400 units at 2.15 per hundred hands take 18,605 hands.
    r = Defaults("Hands");
    r.text[3] = "0";
    ASSERT_TRUE(RunCalculator(2, r).answered);
    EXPECT_NEAR(std::stod(r.text[4]), 18605, 100);
    r = Defaults("Invert N2");
    r.text[3] = "0";
    EXPECT_TRUE(RunCalculator(1, r).answered);
}

TEST(RunCalculator, SearchesThatCannotReachTheProbabilityAreRefused)
{
    // More than 100,000,000 units of bankroll.
    CalcRows r = Defaults("Bankroll");
    r.text[0] = "200000000";
    EXPECT_EQ(RunCalculator(1, r).message, kOutOfRange);
    // 99.9% is above the 99.66% that no limit on hands gives: no number of hands reaches it.
    r = Defaults("Hands");
    r.text[5] = "99.9";
    EXPECT_EQ(RunCalculator(2, r).message, kOutOfRange);
    EXPECT_EQ(r.text[4], "50000");
}

TEST(RunCalculator, AnswersAreFormattedAsTheirRows)
{
    CalcRows r = Defaults("Goal");
    r.text[1] = "10000";
    r.text[4] = "1000000";
    r.text[5] = "50";
    ASSERT_TRUE(RunCalculator(3, r).answered);
    EXPECT_NE(r.text[0].find(','), std::string::npos) << r.text[0]; // goals group thousands
    r = Defaults("Hands");
    r.text[1] = "100";
    r.text[0] = "5000";
    r.text[5] = "40";
    ASSERT_TRUE(RunCalculator(2, r).answered);
    EXPECT_EQ(r.text[4].find(','), std::string::npos) << r.text[4]; // hands do not
    EXPECT_GT(std::stod(r.text[4]), 100000);
    // A grouped answer reads back as an entry of the next calculator.
    r = Defaults("Risk");
    r.text[0] = "1,400";
    RunCalculator(0, r);
    EXPECT_EQ(r.text[5], "94.29%");
}

double Prob(const std::string& tool, double W, double V, double B, double G, double H)
{
    const Diffusion d{W, V};
    if (tool == "Invert N2")
        return GoalProbability(d, B, G);
    return GoalProbabilityWithin(d, B, G, H).p;
}

TEST(Searches, HalveOnceTheyHaveOvershot)
{
    // Halving from 3,000 overshoots to 93.75 (rounded 94); doubling 46.875 back to 93.75 must not
    // end the search on that bound.
    CalcRows r;
    r.text = {"3000", "800", "1.5", "25", "200000", "20"};
    r.currentTool = r.chartTitle = "Bankroll";
    ASSERT_TRUE(RunCalculator(1, r).answered);
    const double B = *RowNumber(r.text[1]);
    EXPECT_LT(B, 90);
    EXPECT_NEAR(GoalProbabilityWithin({1.5, 625}, B, 3000, 2000).p, 0.2, 0.003);
}

// Each search settles on whole units (hundreds of hands, hundredths for the win rate) between the
// last values found too small and too large: its answer lies within two steps of the exact inverse.
TEST(Searches, InvertTheirFormulas)
{
    const struct {
        double goal, bankroll, W, sd, hands, pct;
    } cases[] = {
        {1400, 1000, 2.15, 27.79, 50000, 95}, {1400, 1000, 2.15, 27.79, 50000, 50}, {3000, 800, 1.5, 25, 200000, 20},
        {600, 400, 3, 30, 100000, 80},        {1000, 500, 1, 20, 400000, 60},
    };
    for (const auto& c : cases) {
        const double V = c.sd * c.sd, H = c.hands / 100, p = c.pct / 100;
        auto rows = [&](const char* tool) {
            CalcRows r;
            r.text = {std::to_string(c.goal), std::to_string(c.bankroll), std::to_string(c.W),
                      std::to_string(c.sd), std::to_string(c.hands), std::to_string(c.pct)};
            r.currentTool = r.chartTitle = tool;
            return r;
        };
        for (const char* tool : {"Bankroll", "Invert N2"}) {
            CalcRows r = rows(tool);
            ASSERT_TRUE(RunCalculator(1, r).answered) << tool;
            const double B = *RowNumber(r.text[1]);
            EXPECT_LE(Prob(tool, c.W, V, B - 2, c.goal, H), p + 1e-9) << tool << " " << B;
            EXPECT_GE(Prob(tool, c.W, V, B + 2, c.goal, H), p - 1e-9) << tool << " " << B;
        }
        {
            CalcRows r = rows("Hands");
            const CalcOutcome o = RunCalculator(2, r);
            if (GoalProbability({c.W, V}, c.bankroll, c.goal) > p + 1e-3) {
                ASSERT_TRUE(o.answered) << o.message;
                const double h = *RowNumber(r.text[4]) / 100;
                EXPECT_LE(Prob("Hands", c.W, V, c.bankroll, c.goal, h - 2), p + 1e-9) << h;
                EXPECT_GE(Prob("Hands", c.W, V, c.bankroll, c.goal, h + 2), p - 1e-9) << h;
            }
        }
        {
            CalcRows r = rows("Goal");
            ASSERT_TRUE(RunCalculator(3, r).answered);
            const double g = *RowNumber(r.text[0]);
            EXPECT_GE(Prob("Goal", c.W, V, c.bankroll, g - 2, H), p - 1e-9) << g;
            EXPECT_LE(Prob("Goal", c.W, V, c.bankroll, g + 2, H), p + 1e-9) << g;
        }
        {
            CalcRows r = rows("Risk");
            ASSERT_TRUE(RunCalculator(4, r).answered);
            const double w = *RowNumber(r.text[2]);
            if (w > 0 && w < 7) { // the search runs from 0 to 7 units
                EXPECT_LE(Prob("Risk", w - 0.02, V, c.bankroll, c.goal, H), p + 1e-9) << w;
                EXPECT_GE(Prob("Risk", w + 0.02, V, c.bankroll, c.goal, H), p - 1e-9) << w;
            }
        }
    }
}

} // namespace
} // namespace kel::calc

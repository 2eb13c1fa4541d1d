// The calculators' chart pass: the sampled ranges and their rounding, the points against the
// formulas, the family of bankrolls, the result charts and the failures that show no chart.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <vector>

#include "calc/chartpass.h"
#include "calc/formulas.h"
#include "calc/runcalc.h"
#include "base/boxnumber.h"
#include "tests/userlocale.h"

namespace kel::calc {
namespace {

// Runs the real calculators over rows held in memory.
struct Host : ChartPassHost {
    CalcRows rows;
    ChartHandOver* h = nullptr;
    int shown = 0;
    int16_t modeWhileShown = 0;
    double progress = -1;
    bool progressShown = false;
    std::map<int, std::string> captions;
    std::vector<int> codes;
    // Bound runs answered from a script instead: {code -> {low-bound answer, high-bound answer}}.
    std::map<int, std::pair<std::string, std::string>> bounds;
    int failAtRun = -1; // the run that fails (counting from 0)

    std::string Row(int r) override { return rows.text[static_cast<size_t>(r)]; }
    std::vector<std::string> bankrolls; // every text written into the bankroll row
    void SetRow(int r, const std::string& t) override
    {
        rows.text[static_cast<size_t>(r)] = t;
        if (r == 1)
            bankrolls.push_back(t);
    }
    void SetCaption(int r, const std::string& t) override { captions[r] = t; }
    bool Run(int code) override
    {
        const int n = static_cast<int>(codes.size());
        codes.push_back(code);
        if (n == failAtRun)
            return false;
        if (auto it = bounds.find(code); it != bounds.end()) {
            const int row = code == kCodeGoal ? 0 : code == kCodeWinRate ? 2 : code == kCodeBankroll ? 1 : 4;
            rows.text[static_cast<size_t>(row)] = rows.text[5] == "99.5" ? it->second.first : it->second.second;
            return true;
        }
        return RunCalculator(code, rows).answerReady;
    }
    std::vector<std::string> runAs; // the tools RunAs ran as
    bool RunAs(int code, const std::string& tool) override
    {
        runAs.push_back(tool);
        const std::string kept = rows.currentTool;
        rows.currentTool = tool;
        const bool ok = Run(code);
        rows.currentTool = kept;
        return ok;
    }
    void ShowProgress(double v) override
    {
        progress = v;
        progressShown = true;
    }
    void HideProgress() override { progressShown = false; }
    void ShowChart() override
    {
        ++shown;
        modeWhileShown = h->ComputedChartMode;
    }
};

struct ChartPassTest : ::testing::Test {
    ChartHandOver h;
    Host host;
    void SetUp() override
    {
        host.h = &h;
        host.rows.text = {"1400", "1000", "2.15", "27.79", "50000", "95"};
        host.rows.currentTool = "Risk";
    }
    bool Run(const std::string& tool, const std::string& current = "Risk")
    {
        h.ChartTitle = tool;
        host.rows.chartTitle = tool;
        return RunChartPass(tool, current, h, host);
    }
    std::vector<float> Xs(int n) const { return std::vector<float>(h.ChartData2.begin(), h.ChartData2.begin() + n); }
};

TEST_F(ChartPassTest, RiskChartsFollowTheFormulas)
{
    // Every point of the goal chart is the risk the chart names: the time-limited chance of losing
    // the bankroll before the goal at that goal, as the answer row shows it (two decimals of a
    // percentage); the calculator on view stays the goal probability.
    ASSERT_TRUE(Run("Goal/Risk"));
    EXPECT_EQ(host.shown, 1);
    EXPECT_EQ(host.modeWhileShown, -1);
    EXPECT_EQ(h.ComputedChartMode, 0);
    EXPECT_FALSE(host.progressShown);
    EXPECT_EQ(h.ChartXName, "Goal");
    EXPECT_EQ(h.ChartYName, "Risk");
    const Diffusion d{2.15, 27.79 * 27.79};
    for (int i = 0; i < 19; ++i) {
        const double want = RuinProbabilityWithin(d, 1000, h.ChartData2[static_cast<size_t>(i)], 500).p;
        EXPECT_NEAR(h.Data(i, 0), want, 0.00005 + 1e-6) << "point " << i;
        EXPECT_EQ(h.ChartData2[static_cast<size_t>(i)], std::trunc(h.ChartData2[static_cast<size_t>(i)]));
    }
    EXPECT_LT(h.ChartData2[0], h.ChartData2[18]);
    EXPECT_GT(h.Data(18, 0), h.Data(0, 0)); // a farther goal leaves more time to be ruined
    EXPECT_EQ(host.runAs, std::vector<std::string>(19, "N1"));
    EXPECT_EQ(host.rows.currentTool, "Risk");
    EXPECT_EQ(host.progress, 95);

    // The hands charts take the hands answer of each point.
    ASSERT_TRUE(Run("Goal/Hands"));
    EXPECT_EQ(h.ChartYName, "Hands");
    EXPECT_FLOAT_EQ(h.ChartData2[0], 1050);
    EXPECT_FLOAT_EQ(h.ChartData2[1], 1100);
    EXPECT_FLOAT_EQ(h.ChartData2[18], 1950);
    for (int i = 0; i < 19; ++i) {
        CalcRows r = host.rows;
        r.text[0] = std::to_string(static_cast<int>(h.ChartData2[static_cast<size_t>(i)]));
        ASSERT_TRUE(RunCalculator(kCodeHands, r).answerReady);
        EXPECT_FLOAT_EQ(h.Data(i, 0), static_cast<float>(*RowNumber(r.text[4])));
    }
}

// The chart pass writes every point's inputs into the rows as the user's locale writes them and
// reads the answers back so: each chart is the same under every locale, the rows typed with the
// locale's own decimal sign.
TEST_F(ChartPassTest, EveryChartIsTheSameUnderEveryLocale)
{
    const char* tools[] = {"Goal/Risk",  "Win Rate/Risk",  "Bankroll/Risk", "Hands/Risk",
                           "Goal/Hands", "Bankroll/Hands", "Goal/Bankroll/Risk"};
    std::map<std::string, ChartHandOver> charts;
    for (const char* locale : kel::test::kNumberLocales) {
        kel::test::UserLocale under(locale);
        for (const char* tool : tools) {
            SCOPED_TRACE(std::string(locale) + " " + tool);
            h = ChartHandOver{};
            host.rows.text = {"1400", "1000", BoxText("2.15"), BoxText("27.79"), "50000", "95"};
            ASSERT_TRUE(Run(tool));
            if (!charts.count(tool)) {
                charts[tool] = h;
                continue;
            }
            EXPECT_EQ(h.ChartData2, charts[tool].ChartData2);
            EXPECT_EQ(h.ChartData, charts[tool].ChartData);
        }
    }
}

TEST_F(ChartPassTest, BankrollHandsSweepsHalfTheGoalToTheGoal)
{
    host.rows.text[0] = "1400";
    ASSERT_TRUE(Run("Bankroll/Hands"));
    const std::vector<float> x = Xs(20);
    EXPECT_FLOAT_EQ(x[0], 700);
    EXPECT_FLOAT_EQ(x[1], 736);
    EXPECT_FLOAT_EQ(x[2], 773);
    EXPECT_FLOAT_EQ(x[19], 1400);
    EXPECT_EQ(host.progress, 100);
}

TEST_F(ChartPassTest, BoundsAreRoundedPerChart)
{
    const struct {
        const char* tool;
        int code;
        std::string lowAnswer, highAnswer; // the runs at 99.5% and at 1%
        float first, last;
    } cases[] = {
        {"Bankroll/Risk", kCodeBankroll, "750", "10", 0, 750},
        {"Bankroll/Risk", kCodeBankroll, "812.4", "10", 0, 900},
        {"Hands/Risk", kCodeHands, "12,345", "8,765", 8000, 13000},
        {"Hands/Risk", kCodeHands, "7,900", "1,234", 1234, 7900},
        {"Goal/Risk", kCodeGoal, "500", "1,234.5", 500, 1234},
        {"Goal/Risk", kCodeGoal, "1,234.5", "5,050.2", 1200, 5100},
        {"Win Rate/Risk", kCodeWinRate, "3.8", "0.5", 0.2f, 3.8f},
    };
    for (const auto& c : cases) {
        host.bounds.clear();
        host.bounds[c.code] = {c.lowAnswer, c.highAnswer};
        ASSERT_TRUE(Run(c.tool)) << c.tool;
        EXPECT_FLOAT_EQ(h.ChartData2[0], c.first) << c.tool << " " << c.lowAnswer;
        EXPECT_FLOAT_EQ(h.ChartData2[18], c.last) << c.tool << " " << c.lowAnswer;
    }
    // Win-rate points start at a nineteenth of the upper bound and are truncated to two decimals,
    // never rounded.
    const double lo = 3.8 / 19;
    for (int i = 0; i < 19; ++i) {
        const double x = lo + (3.8 - lo) / 18 * i;
        EXPECT_FLOAT_EQ(h.ChartData2[static_cast<size_t>(i)], static_cast<float>(std::trunc(100 * x) / 100));
    }
}

TEST_F(ChartPassTest, FamilyRunsTenBankrollsAndOneChart)
{
    host.rows.text[0] = "1200";
    ASSERT_TRUE(Run("Goal/Bankroll/Risk"));
    EXPECT_EQ(host.shown, 1);
    EXPECT_FLOAT_EQ(h.ChartGoal, 1200);
    EXPECT_EQ(host.rows.text[1], "300"); // the last series' bankroll stays in its box
    EXPECT_DOUBLE_EQ(host.progress, 99.5);
    // Two bound runs, then 19 points for each of ten series.
    EXPECT_EQ(host.codes.size(), 2u + 190u);
    const Diffusion d{2.15, 27.79 * 27.79};
    for (int s : {0, 4, 9}) {
        const double bankroll = 1200 - 100 * s;
        for (int i : {0, 9, 18}) {
            const double want = RuinProbabilityWithin(d, bankroll, h.ChartData2[static_cast<size_t>(i)], 500).p;
            EXPECT_NEAR(h.Data(i, s), want, 0.00006) << "series " << s << " point " << i;
        }
    }
    // A goal that is no number keeps the previous one.
    host.rows.text[0] = "abc";
    host.bounds[kCodeGoal] = {"1300", "2000"};
    Run("Goal/Bankroll/Risk");
    EXPECT_FLOAT_EQ(h.ChartGoal, 1200);
    // A bankroll a twelfth of the goal apart is written with the digits its single-precision value
    // holds, as the chart's legend shows it.
    host.rows.text[0] = "1400";
    host.bounds.clear();
    host.bankrolls.clear();
    ASSERT_TRUE(Run("Goal/Bankroll/Risk"));
    ASSERT_EQ(host.bankrolls.size(), 10u);
    EXPECT_EQ(host.bankrolls[1], "1283.333");
    EXPECT_EQ(host.bankrolls[8], "466.6667");
    EXPECT_EQ(host.bankrolls[9], "350");
}

TEST_F(ChartPassTest, ResultChartsRunTheirCalculator)
{
    host.rows.text[1] = "-500";
    ASSERT_TRUE(Run("Actual Results Chart", "Actual"));
    EXPECT_EQ(h.ChartXName, "Actual");
    EXPECT_EQ(h.ChartYName, "Risk");
    EXPECT_EQ(host.codes, std::vector<int>{kCodeActual});
    EXPECT_EQ(host.captions[1], " Amount won/lost:");
    EXPECT_EQ(host.shown, 1);

    ASSERT_TRUE(Run("Range Chart", "Range"));
    EXPECT_EQ(h.ChartXName, "Range Chart");
    EXPECT_EQ(host.captions[5], " Confidence Probability:");
    EXPECT_EQ(host.captions[0], " Probable Results Range:");
    EXPECT_EQ(host.shown, 2);
}

TEST_F(ChartPassTest, AFailingRunShowsNoChart)
{
    const struct {
        const char* tool;
        const char* current;
        int failAt;
    } cases[] = {
        {"Actual Results Chart", "Actual", 0}, {"Goal/Risk", "Risk", 0}, {"Goal/Risk", "Risk", 1},
        {"Goal/Risk", "Risk", 7},              {"Goal/Hands", "Risk", 3},
    };
    for (const auto& c : cases) {
        Host fresh;
        fresh.h = &h;
        fresh.rows = host.rows;
        fresh.failAtRun = c.failAt;
        h.ChartTitle = c.tool;
        EXPECT_FALSE(RunChartPass(c.tool, c.current, h, fresh)) << c.tool;
        EXPECT_EQ(fresh.shown, 0);
        EXPECT_EQ(h.ComputedChartMode, 0);
        if (std::string(c.current) != "Actual") {
            EXPECT_TRUE(fresh.progressShown) << "the progress bar stays until the next tool";
        }
    }
}

} // namespace
} // namespace kel::calc

// The chart window's charts: the computed charts from the hand-over state, the default looks, the
// pasted-data chart of a worksheet selection and the chart file.
#include <gtest/gtest.h>

#include <cmath>

#include "sheet/chartmodel.h"
#include "sheet/worksheet.h"

namespace kel::sheet {
namespace {

ChartHandOver Single(const std::string& title, const std::string& x, const std::string& y)
{
    ChartHandOver h;
    h.ChartTitle = title;
    h.ChartXName = x;
    h.ChartYName = y;
    for (int i = 0; i < 20; ++i) {
        h.ChartData2[static_cast<size_t>(i)] = static_cast<float>(1000 + 100 * i);
        h.Data(i, 0) = 0.01f * static_cast<float>(i);
    }
    return h;
}

TEST(ComputedChart, SingleSeriesCharts)
{
    const ChartData c = ComputedChart(Single("Goal/Risk", "Goal", "Risk"));
    EXPECT_EQ(c.title, "     Goal/Risk");
    EXPECT_EQ(c.type, ChartType::Area3D);
    ASSERT_EQ(c.series.size(), 1u);
    ASSERT_EQ(c.pointLabels.size(), 19u);
    EXPECT_EQ(c.pointLabels[4], " 1400");
    EXPECT_FLOAT_EQ(static_cast<float>(c.series[0].values[4]), 0.04f);
    EXPECT_EQ(c.yFormat, "0.0%");
    EXPECT_EQ(c.xTitle, "Goal");
    EXPECT_FALSE(c.legendShown);

    const ChartData hands = ComputedChart(Single("Bankroll/Hands", "Bankroll", "Hands"));
    EXPECT_EQ(hands.pointLabels.size(), 20u);
    EXPECT_EQ(hands.yFormat, "0");
}

TEST(ComputedChart, ComparedRunsAddSeries)
{
    // ChartSim1 absent but ChartSim2 present: three series, the second empty and unlabelled.
    ChartHandOver h = Single("Goal/Risk", "Goal", "Risk");
    h.ChartSim2 = 7;
    h.ChartSeriesLabel = {"  mine ", "two", " three ", "four"};
    h.Data(0, 2) = 0.5f;
    ChartData c = ComputedChart(h);
    ASSERT_EQ(c.series.size(), 3u);
    EXPECT_EQ(c.series[0].label, "mine");
    EXPECT_EQ(c.series[1].label, "");
    EXPECT_EQ(c.series[1].values[0], 0);
    EXPECT_EQ(c.series[2].label, "three");
    EXPECT_FLOAT_EQ(static_cast<float>(c.series[2].values[0]), 0.5f);
    EXPECT_FALSE(c.legendShown);
    EXPECT_EQ(c.type, ChartType::Area3D);

    // The shuffle-point chart with compared runs: a line chart with the legend at the bottom.
    h.ChartXName = "Shuffle Point (Cards)";
    h.ChartSim1 = 3;
    c = ComputedChart(h, 52, 104);
    EXPECT_EQ(c.type, ChartType::Line2D);
    EXPECT_TRUE(c.legendShown && c.legendBottom);
    EXPECT_EQ(c.pointLabels.size(), 53u);
    EXPECT_EQ(c.yFormat, "0.0");
    EXPECT_EQ(c.series.size(), 3u);
}

TEST(ComputedChart, FamilyOfBankrolls)
{
    ChartHandOver h = Single("Goal/Bankroll/Risk", "Goal", "Risk");
    h.ChartGoal = 1200;
    for (int s = 0; s < 10; ++s)
        h.Data(3, s) = static_cast<float>(s);
    const ChartData c = ComputedChart(h);
    EXPECT_EQ(c.type, ChartType::Area2D);
    EXPECT_TRUE(c.legendShown);
    ASSERT_EQ(c.series.size(), 10u);
    for (int p = 1; p <= 10; ++p) {
        EXPECT_EQ(c.series[static_cast<size_t>(p - 1)].label, " " + std::to_string(200 + 100 * p));
        EXPECT_EQ(c.series[static_cast<size_t>(p - 1)].values[3], 10 - p);
    }
}

// Points and the family's bankrolls are single-precision figures: their labels show the digits the
// calculators' boxes show, not the float's reading as a double ("1.46000003814697").
TEST(ComputedChart, LabelsShowTheFiguresOfTheBoxes)
{
    ChartHandOver h = Single("Win Rate/Risk", "Win Rate", "Risk");
    const float rates[] = {0.2f, 0.39f, 1.46f, 3.8f};
    for (size_t i = 0; i < 4; ++i)
        h.ChartData2[i] = rates[i];
    const ChartData c = ComputedChart(h);
    EXPECT_EQ(std::vector<std::string>(c.pointLabels.begin(), c.pointLabels.begin() + 4),
              (std::vector<std::string>{" 0.2", " 0.39", " 1.46", " 3.8"}));

    h.ChartTitle = "Goal/Bankroll/Risk";
    h.ChartGoal = 1400;
    const ChartData f = ComputedChart(h);
    ASSERT_EQ(f.series.size(), 10u);
    EXPECT_EQ(f.series[1].label, " 466.6667"); // 1400 - 8 x 1400 / 12
    EXPECT_EQ(f.series[9].label, " 1400");
    EXPECT_EQ(f.pointLabels[2], " 1.46");
}

TEST(ComputedChart, DensityChartsSplitAtZ)
{
    EXPECT_EQ(DensitySplit(-0.12f, false), 577);
    EXPECT_EQ(DensitySplit(3, false), 1201);
    EXPECT_LE(DensitySplit(-3.005f, false), 0);
    EXPECT_EQ(DensitySplit(0, true), 601);

    ChartHandOver h = Single("Actual Results Chart", "Actual", "Risk");
    h.ChartZ = -0.12f;
    h.ChartNote = "note";
    ChartData c = ComputedChart(h);
    ASSERT_EQ(c.series.size(), 2u);
    ASSERT_EQ(c.series[0].values.size(), 1201u);
    EXPECT_FALSE(c.axisTitlesShown);
    EXPECT_FALSE(c.axisScalesShown);
    EXPECT_EQ(c.footnote, "note");
    // Points 1 to 577 in series 1, 578 to 1201 in series 2; each point in exactly one.
    for (int r = 1; r <= 1201; ++r) {
        const double a = c.series[0].values[static_cast<size_t>(r - 1)], b = c.series[1].values[static_cast<size_t>(r - 1)];
        EXPECT_EQ(r > 577, b > 0) << r;
        EXPECT_EQ(a == 0, b > 0) << r;
    }
    EXPECT_NEAR(c.series[1].values[600], 1 / std::sqrt(2 * M_PI), 1e-6);

    // The result range: the band between -z and z in series 2.
    h.ChartXName = "Range Chart";
    h.ChartZ = 1;
    c = ComputedChart(h);
    EXPECT_GT(c.series[1].values[600], 0);
    EXPECT_GT(c.series[1].values[600 + 199], 0);
    EXPECT_GT(c.series[0].values[600 + 201], 0);
    EXPECT_GT(c.series[0].values[600 - 201], 0);
    h.ChartZ = 0;
    c = ComputedChart(h);
    for (double v : c.series[1].values)
        EXPECT_EQ(v, 0);
}

TEST(ChartLookTest, DefaultLooks)
{
    const ChartLook flat = DefaultLook(-1, 900, 15);
    EXPECT_EQ(flat.legendFontSize, 8);
    EXPECT_EQ(flat.axisLabelFontSize, 10);
    EXPECT_EQ(flat.zTitleFontSize, 10);
    EXPECT_EQ(flat.axisTitleFontSize, 10);
    EXPECT_EQ(flat.axisTextColour, (Rgb{0, 0, 255}));
    EXPECT_EQ(flat.legendTextColour, (Rgb{0, 0, 0}));
    EXPECT_EQ(flat.backdropColour, (Rgb{255, 255, 192}));
    EXPECT_EQ(flat.elevation, 90);
    EXPECT_EQ(flat.rotation, 0);

    const ChartLook narrow = DefaultLook(0, 810, 15);
    EXPECT_EQ(narrow.legendFontSize, 8);
    EXPECT_EQ(narrow.axisLabelFontSize, 10);
    EXPECT_EQ(DefaultLook(0, 811, 15).axisLabelFontSize, 12);
    EXPECT_EQ(DefaultLook(0, 900, 12).titleFontSize, 10);
    EXPECT_EQ(DefaultLook(0, 900, 15).titleFontSize, 12);

    // Back from flat to three-dimensional: the plot base keeps its colour, the y grid stays off.
    const ChartLook back = DefaultLook(0, 900, 15, flat);
    EXPECT_EQ(back.plotBaseColour, (Rgb{255, 255, 192}));
    EXPECT_EQ(back.yGridShown, false);
    EXPECT_TRUE(back.backdropGradient);
    EXPECT_FALSE(DefaultLook(0, 900, 15).plotBaseColour);
}

TEST(SelectionChartTest, LabelsAndTitleRow)
{
    Worksheet ws;
    ws.PasteText(2, 2, "\tx\ty\tz\n" "a\t1\t2\t3\n" "b\t4\tword\t\n" "c\t7\t8\t9\n" "d\t1\t1\t1\n"
                       "e\t1\t1\t1\n" "f\t1\t1\t1\n" "g\t1\t1\t1\n" "h\t1\t1\t1");
    // Row 3 starts with a text label, so row 2 counts as a title row... unless every cell of the
    // second selected row is numeric. Here B3 holds "a": title row left out.
    std::optional<ChartData> c = SelectionChart(ws, {2, 2, 10, 5});
    ASSERT_TRUE(c);
    EXPECT_EQ(c->series.size(), 3u);
    EXPECT_EQ(c->pointLabels.size(), 7u);
    EXPECT_EQ(c->series[0].label, "1");
    EXPECT_EQ(c->pointLabels[0], "b");
    EXPECT_EQ(c->series[1].values[0], 0); // a text is charted as 0
    EXPECT_EQ(c->series[2].values[0], 0); // so is an empty cell

    // With numbers in the whole second row the first row holds the column labels.
    ws.SetEntry(3, 2, "5");
    c = SelectionChart(ws, {2, 2, 10, 5});
    ASSERT_TRUE(c);
    EXPECT_EQ(c->pointLabels.size(), 8u);
    EXPECT_EQ(c->series[0].label, "x");
    EXPECT_EQ(c->series[2].values[0], 3);

    Range limited;
    SelectionChart(ws, {2, 2, 450, 400}, &limited);
    EXPECT_EQ(limited, (Range{2, 2, 300, 300}));
    EXPECT_FALSE(SelectionChart(ws, {2, 2, 2, 5}));
}

TEST(SelectionChartTest, SingleColumnIsOneSeries)
{
    // D1:D3 of numbers: one series of three points numbered 1 to 3; a text on top labels it.
    Worksheet ws;
    ws.PasteText(1, 4, "2\n4\n8");
    std::optional<ChartData> c = SelectionChart(ws, {1, 4, 3, 4});
    ASSERT_TRUE(c);
    ASSERT_EQ(c->series.size(), 1u);
    EXPECT_EQ(c->series[0].values, (std::vector<double>{2, 4, 8}));
    EXPECT_EQ(c->pointLabels, (std::vector<std::string>{"1", "2", "3"}));
    ws.SetEntry(1, 4, "Won");
    c = SelectionChart(ws, {1, 4, 3, 4});
    ASSERT_TRUE(c);
    EXPECT_EQ(c->series[0].label, "Won");
    EXPECT_EQ(c->series[0].values, (std::vector<double>{4, 8}));
    // A lone label has no data.
    EXPECT_FALSE(SelectionChart(ws, {1, 4, 1, 4}));
}

TEST(ChartFile, RoundTrip)
{
    ChartHandOver h = Single("Goal/Risk", "Goal", "Risk");
    const ChartData c = ComputedChart(h);
    EXPECT_EQ(ReadChartFileText(ChartFileText(c)), std::optional<ChartData>(c));
    EXPECT_FALSE(ReadChartFileText("garbage"));
    EXPECT_FALSE(ReadChartFileText("{\"kind\":\"chart\",\"type\":99}"));
}

} // namespace
} // namespace kel::sheet

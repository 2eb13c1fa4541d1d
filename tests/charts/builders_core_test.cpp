// The chart builders of the depth, streak, bet-size, hand-type, dealt-hand, multi-player and
// count charts on small fixtures of results.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "charts/builders.h"
#include "charts/chartkeys.h"

namespace kel {
namespace {

struct Fixture {
    std::unique_ptr<ResultSet> r = std::make_unique<ResultSet>();
    StatsConfig config;
    std::vector<int> players{1};
    bool seatNames = false;
    bool smoothing = false;
    ChartSpec Draw(const std::string& key, int seat = 0, bool flat = false)
    {
        ChartInputs in{*r, config};
        in.seat = seat;
        in.playerSeats = players;
        in.seatNames = seatNames;
        in.smoothing = smoothing;
        LookInputs look;
        look.flat = flat;
        return DrawChartSpec(key, in, look);
    }
};

std::vector<std::string> Labels(const ChartSpec& s) { return s.rowLabels; }

TEST(ChartBuilders, EveryVisibleKeyHasABuilder)
{
    const auto built = BuiltChartKeys();
    for (const ChartKeyTool& t : ChartKeyTools()) {
        const bool has = std::find(built.begin(), built.end(), t.name) != built.end();
        EXPECT_EQ(has, !t.hidden) << t.name;
    }
}

// ---------------------------------------------------------------------------------------------
// Depth and streaks

TEST(DepthCharts, WonLostCapsTheAdvantageAndSkipsDepthsWithoutBets)
{
    Fixture f;
    auto& r = *f.r;
    r.Result024(0) = 1'000'000;
    struct Case {
        int depth;
        double bet, won;
        double advantage;
    } cases[] = {
        {0, 100, 1, 0.03},              // a ten-thousandth of the bets or less: capped
        {1, 10'000, 500, 0.03},         // 5 per cent: capped at 3
        {2, 10'000, -500, -0.05},       // no lower cap
        {3, 10'000, 100, 0.01},
    };
    for (const Case& c : cases) {
        r.Result061(c.depth, 0) = c.bet;
        r.Result060(c.depth, 0) = c.won;
    }
    const ChartSpec s = f.Draw("Hand Depth Won/Lost");
    EXPECT_EQ(s.title, "       Hand Depth Won/Lost & Advantage ");
    EXPECT_EQ(s.type, ChartType::Combination3D);
    ASSERT_EQ(s.rows(), 4);
    EXPECT_EQ(Labels(s), (std::vector<std::string>{"1", "2", "3", "4"}));
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(s.value(i, 0), cases[i].advantage, 1e-7) << i;
        EXPECT_NEAR(s.value(i, 1), cases[i].won / 10, 1e-6) << i;
    }
    EXPECT_TRUE(s.series[1].secondaryAxis);
    EXPECT_EQ(s.series[1].kind, SeriesKind::Area);
    EXPECT_EQ(s.series[0].penWidth, 3);
    EXPECT_EQ(s.valueAxis.format, "0.0%");
    EXPECT_EQ(*s.view, (View3D{20, 10}));

    // Bets at depths 0..39 only: 40 rows.
    Fixture g;
    g.r->Result024(0) = 40;
    for (int d = 0; d < 40; ++d)
        g.r->Result061(d, 0) = 1;
    EXPECT_EQ(g.Draw("Hand Depth Won/Lost").rows(), 40);
}

TEST(DepthCharts, PercentagesStackToTheRowSum)
{
    Fixture f;
    f.r->Result062(4, 0) = 3;
    f.r->Result063(4, 0) = 1;
    const ChartSpec s = f.Draw("Hand Depth Percentages");
    ASSERT_EQ(s.rows(), 1);
    EXPECT_EQ(s.rowLabels[0], "5");
    EXPECT_TRUE(s.stacked);
    EXPECT_TRUE(s.valueAxis.percentOfRow);
    EXPECT_DOUBLE_EQ(s.value(0, 0), 3);
    EXPECT_DOUBLE_EQ(s.value(0, 1), 1);
    EXPECT_DOUBLE_EQ(s.value(0, 2), 0);
}

TEST(StreakCharts, HandsHoursAndUnitsPerHour)
{
    Fixture f;
    auto& r = *f.r;
    r.Result055(0, 0) = 50;  // won 1 hand in a row
    r.Result055(21, 0) = 60; // lost 1
    r.Result055(20, 0) = 9;  // 21 or more: not shown
    r.Result056(2, 0) = 7;
    r.Result056(23, 0) = 8;
    r.Result057(0, 0) = 5;   // even hours
    r.Result057(1, 0) = 4;   // won less than one unit
    r.Result057(211, 0) = 6; // lost less than one unit
    r.Result057(10, 0) = 0;

    const ChartSpec hands = f.Draw("Hands in a Row");
    EXPECT_EQ(hands.title, "       Streaks (Hands in a Row)");
    ASSERT_EQ(hands.rows(), 20);
    EXPECT_EQ(hands.rowLabels[19], "20");
    EXPECT_EQ(hands.series[0].label, "Won");
    EXPECT_DOUBLE_EQ(hands.value(0, 0), 50);
    EXPECT_DOUBLE_EQ(hands.value(0, 1), 60);
    EXPECT_TRUE(hands.valueAxis.logarithmic);

    const ChartSpec hours = f.Draw("Hours in a Row");
    EXPECT_EQ(hours.series[0].label, "Lost");
    EXPECT_EQ(hours.series[1].label, "Won");
    EXPECT_DOUBLE_EQ(hours.value(2, 1), 7);
    EXPECT_DOUBLE_EQ(hours.value(2, 0), 8);

    const ChartSpec units = f.Draw("Units per Hour");
    ASSERT_EQ(units.rows(), 2);
    EXPECT_EQ(Labels(units), (std::vector<std::string>{"1", "2"}));
    EXPECT_DOUBLE_EQ(units.value(0, 1), 5); // even hours under "Won"
    EXPECT_DOUBLE_EQ(units.value(0, 0), 0);
    EXPECT_DOUBLE_EQ(units.value(1, 1), 4);
    EXPECT_DOUBLE_EQ(units.value(1, 0), 6);

    // Smoothing smooths every series; the flat look sets no view of its own.
    f.smoothing = true;
    const ChartSpec flat = f.Draw("Hands in a Row", 0, true);
    EXPECT_TRUE(flat.series[0].smoothed && flat.series[1].smoothed);
    EXPECT_EQ(*flat.view, (View3D{90, 0}));
}

// ---------------------------------------------------------------------------------------------
// Bet size, hand types, dealt hands

TEST(BetSizeChart, RowsOnlyForBetsPlaced)
{
    Fixture f;
    auto& r = *f.r;
    for (int b : {0, 1, 4}) {
        r.Result067(4, b, 0) = 10.0 * (b + 1) * 100;
        r.Result067(1, b, 0) = 40;
        r.Result067(2, b, 0) = 50;
        r.Result067(3, b, 0) = 10;
    }
    const ChartSpec s = f.Draw("Units Bet Percentages");
    EXPECT_EQ(s.title, "       Units Won/Lost/Tied ");
    EXPECT_EQ(Labels(s), (std::vector<std::string>{"1", "2", "5"}));
    // The three values of a row share one factor: won is 40 per cent of the row.
    for (int row = 0; row < 3; ++row)
        EXPECT_NEAR(s.value(row, 0) / (s.value(row, 0) + s.value(row, 1) + s.value(row, 2)), 0.4, 1e-6);
    EXPECT_TRUE(s.valueAxis.percentOfRow);
}

TEST(HandTypeCharts, FiveRowsAlwaysAndSignedUnits)
{
    Fixture f;
    auto& r = *f.r;
    r.Result067(1, 53, 2) = 7;    // splits won
    r.Result067(2, 53, 2) = -3;   // stored negative: shown as its size
    r.Result067(5, 53, 2) = -120; // units lost on splits
    r.Result067(4, 55, 2) = 400;
    const ChartSpec hands = f.Draw("Hand Types W/L/T", 2);
    EXPECT_EQ(hands.title, "       Hand Types (Hands)");
    ASSERT_EQ(hands.rows(), 5);
    EXPECT_EQ(Labels(hands), (std::vector<std::string>{"Insure", "Surrender", "Split", "Soft-DD", "Hard-DD"}));
    EXPECT_DOUBLE_EQ(hands.value(2, 0), 7);
    EXPECT_DOUBLE_EQ(hands.value(2, 1), 3);
    EXPECT_DOUBLE_EQ(hands.value(2, 3), -12); // stored in tenths, charted in units
    EXPECT_DOUBLE_EQ(hands.value(0, 0), 0);
    EXPECT_TRUE(hands.series[3].secondaryAxis);
    EXPECT_EQ(*hands.series[3].fill, chart_colour::Orange);
    EXPECT_EQ(hands.series[0].shape, BarShape::Cylinder);
    EXPECT_EQ(hands.series[3].shape, BarShape::Hexagon);

    const ChartSpec units = f.Draw("Hand Types Units", 2);
    ASSERT_EQ(units.seriesCount(), 2);
    EXPECT_FALSE(units.stacked);
    EXPECT_DOUBLE_EQ(units.value(4, 0), 40);
    EXPECT_DOUBLE_EQ(units.value(2, 1), -12);
}

TEST(DealtHandCharts, GridLabelsValuesAndZeroDivisors)
{
    Fixture f;
    auto& r = *f.r;
    const int s = 3;
    f.config.unitSize[s] = 25;
    r.Result003 = 100;       // hours
    r.Result134(s) = 1000;   // rounds
    r.Result049(9, 9, s) = -50; // hard 11 against an ace
    r.Result051(9, 9, s) = 4;
    r.Result053(9, 9, s) = 200;
    r.Result052(0, 10, s) = 2; // a pair of aces against a 2, never bet (a fixture's oddity)
    struct Case {
        const char* key;
        double value;
        const char* format;
    } cases[] = {{"Number Dealt", 4, "#.E+#0"},         {"Units Won/Lost", -5, "#.E+#0"},
                 {"Win Rate", -50.0 / 100 * 25 / 10, "$#.E+#0"}, {"Won/Lost per Hand", -1.25, "#.E+#0"},
                 {"Advantage", -0.25, "#0.00%"},        {"Average Bet", 5, "#######.0"},
                 {"Total Bet", 20, "#.E+#0"},           {"Percentage of Dealt Hands", 0.004, "#.0%"}};
    for (const Case& c : cases) {
        const ChartSpec d = f.Draw(c.key, s);
        ASSERT_EQ(d.rows(), 34) << c.key;
        ASSERT_EQ(d.seriesCount(), 10);
        EXPECT_EQ(d.title, std::string("       Hands Dealt (") + c.key + ") ");
        EXPECT_EQ(d.titlePlace, TitlePlace::TopCentre);
        EXPECT_EQ(d.valueAxis.format, c.format);
        EXPECT_NEAR(d.value(6, 0), c.value, 1e-6) << c.key; // row "11", column "A"
        // Never dealt or never bet: 0, not an error.
        EXPECT_EQ(d.value(0, 5), 0) << c.key;
        EXPECT_FALSE(std::isnan(d.value(24, 1))) << c.key;
    }
    EXPECT_DOUBLE_EQ(f.Draw("Average Bet", s).value(24, 1), 0); // A,A against 2: dealt, no bets
    const ChartSpec d = f.Draw("Number Dealt", s);
    EXPECT_EQ(d.rowLabels[14], "19");
    EXPECT_EQ(d.rowLabels[15], "A,2");
    EXPECT_EQ(d.rowLabels[23], "A,X");
    EXPECT_EQ(d.rowLabels[24], "A,A");
    EXPECT_EQ(d.rowLabels[25], "2,2");
    EXPECT_EQ(d.rowLabels[33], "X,X");
    EXPECT_EQ(d.series[0].label, "A");
    EXPECT_EQ(d.series[9].label, "10");
    EXPECT_EQ(d.type, ChartType::Surface3D);
    EXPECT_EQ(f.Draw("Number Dealt", s, true).type, ChartType::Contour2D);
}

// A chart with nothing but zeros says why under the plot: a run without "Massive Data" has no
// dealt hands, no hands by running count and none by depth; a seat with figures gets no note.
TEST(EmptyCharts, SayWhyThereIsNothingToShow)
{
    Fixture f;
    struct Case {
        const char* key;
        const char* note;
    } cases[] = {
        {"Advantage", kNoDealtHands},
        {"Number Dealt", kNoDealtHands},
        {"Running Count Won/Lost", kNoRunningCountHands},
        {"Running CountPercentages", kNoRunningCountHands},
        {"MP Running Count Advantage", kNoRunningCountHands},
        {"Hand Depth Won/Lost", kNoDepthHands},
        {"MP Hand Depth", kNoDepthHands},
        {"Hands in a Row", kNoFigures},
        {"Summary Chart", kNoRunningCountHands},
        {"Bet Size", ""}, // no builder: the house look only
    };
    for (const Case& c : cases)
        EXPECT_EQ(f.Draw(c.key).footnote, c.note) << c.key;

    // One hand dealt, a push: the dealt-hand charts have a hand to show, though its advantage
    // is 0.
    auto& r = *f.r;
    r.Result051(2, 9, 0) = 1;
    r.Result053(2, 9, 0) = 10;
    EXPECT_EQ(f.Draw("Advantage").footnote, "");
    EXPECT_EQ(f.Draw("Number Dealt").footnote, "");
}

// ---------------------------------------------------------------------------------------------
// Multi-player charts

TEST(MultiPlayerCharts, SeriesAreNamedByListPlace)
{
    Fixture f;
    f.players = {2, 5};
    const ChartSpec s = f.Draw("MP True Count Advantage");
    ASSERT_EQ(s.seriesCount(), 2);
    EXPECT_EQ(s.series[0].label, "Player 1");
    EXPECT_EQ(s.series[1].label, "Player 2");
    f.seatNames = true;
    EXPECT_EQ(f.Draw("MP Hand Types").series[1].label, "Seat 2");
    // Seven players: the seventh series is dark green.
    f.players = {1, 2, 3, 4, 5, 6, 7};
    EXPECT_EQ(*f.Draw("MP True Count Advantage").series[6].fill, chart_colour::DarkGreen);
    f.players = {1, 2, 3, 4, 5, 6};
    EXPECT_FALSE(f.Draw("MP True Count Advantage").series[5].fill);
}

TEST(MultiPlayerCharts, TrueCountAdvantageFilterLooksAtEveryPlayer)
{
    Fixture f;
    f.players = {1, 2};
    auto& r = *f.r;
    auto put = [&](int s, int i, double won, double lost, double bet, double wl) {
        r.Result078(i, s) = won;
        r.Result079(i, s) = lost;
        r.Result082(i, s) = bet;
        r.Result083(i, s) = wl;
    };
    put(0, 38, 5, 5, 100, 6);  // count +2: 6 per cent, fails for player 1
    put(1, 38, 5, 5, 100, 2);  // 2 per cent
    put(0, 40, 5, 0, 100, 1);  // count 0: won but lost none
    put(0, 45, 5, 5, 100, 9);  // count -5: every player out of the band
    const ChartSpec s = f.Draw("MP True Count Advantage");
    ASSERT_EQ(s.rows(), 1);
    EXPECT_EQ(s.rowLabels[0], "2");
    EXPECT_DOUBLE_EQ(s.value(0, 0), 0);
    EXPECT_NEAR(s.value(0, 1), 0.02, 1e-7);
    EXPECT_EQ(s.valueAxis.format, "0.0%");
}

TEST(MultiPlayerCharts, WinRateAndBlackjackRateTests)
{
    Fixture f;
    auto& r = *f.r;
    f.config.unitSize[0] = 5;
    r.Result003 = 10;
    auto adv = [&](int i, double wl) {
        r.Result078(i, 0) = 1;
        r.Result079(i, 0) = 1;
        r.Result082(i, 0) = 100000;
        r.Result083(i, 0) = wl;
    };
    adv(40, 1000); // the largest
    adv(41, 10);   // exactly a hundredth of it: left out
    adv(42, 11);
    const ChartSpec w = f.Draw("MP True Count Win Rate");
    ASSERT_EQ(w.rows(), 2);
    EXPECT_EQ(w.rowLabels, (std::vector<std::string>{"-2", "0"}));
    EXPECT_NEAR(w.value(1, 0), 1000.0 / 10 * 5 / 10, 1e-5);
    EXPECT_EQ(*w.view, (View3D{0, 6}));

    // Blackjacks: 1 in 5 hands is not charted, 1 in 20 is.
    r.Result081(10, 0) = 1;
    r.Result077(10, 0) = 5;
    r.Result081(11, 0) = 1;
    r.Result077(11, 0) = 19;
    r.Result084(11, 0) = 1;
    const ChartSpec bj = f.Draw("MP True Count BJ Rate");
    ASSERT_EQ(bj.rows(), 1);
    EXPECT_EQ(bj.rowLabels[0], "29");
    EXPECT_NEAR(bj.value(0, 0), 0.05, 1e-7);
}

TEST(MultiPlayerCharts, DepthUsesEachPlayersOwnSeat)
{
    Fixture f;
    f.players = {1, 3};
    auto& r = *f.r;
    r.Result024(0) = 1000;
    r.Result024(2) = 1'000'000;
    r.Result061(5, 2) = 10'000; // only the second player (seat row 2) bet at depth 5
    r.Result060(5, 2) = 100;
    r.Result061(6, 1) = 500;    // seat row 1 plays for nobody on the list
    const ChartSpec s = f.Draw("MP Hand Depth");
    ASSERT_EQ(s.rows(), 1);
    EXPECT_EQ(s.rowLabels[0], "6");
    EXPECT_DOUBLE_EQ(s.value(0, 0), 0);
    EXPECT_NEAR(s.value(0, 1), 0.01, 1e-7); // against his own seat's bets: not capped
    EXPECT_EQ(*s.view, (View3D{0, 4}));
    // A depth where the player's advantage is 30 per cent or more shows 0.03.
    r.Result060(5, 2) = 30'000;
    EXPECT_DOUBLE_EQ(f.Draw("MP Hand Depth").value(0, 1), 0.03);
    EXPECT_DOUBLE_EQ(f.Draw("MP Hand Depth Win Rate").value(0, 1), 0.03);
}

TEST(MultiPlayerCharts, SpreadVsAdvantageAndHandTypes)
{
    Fixture f;
    f.players = {1, 2};
    auto& r = *f.r;
    r.Result067(1, 0, 0) = 3;  // won at 1 unit
    r.Result067(1, 11, 0) = 1; // and at 12 units
    r.Result011(0) = 51;
    r.Result024(0) = 1001;
    r.Result067(0, 51, 1) = -4; // seat 2 insured four times (stored negative), won nothing
    const ChartSpec s = f.Draw("MP Spread vs. Advantage");
    EXPECT_EQ(s.type, ChartType::Bubble2D);
    ASSERT_EQ(s.seriesCount(), 6);
    ASSERT_EQ(s.rows(), 1);
    EXPECT_DOUBLE_EQ(s.value(0, 0), 12);
    EXPECT_DOUBLE_EQ(s.value(0, 1), 50.0 / 1000.0);
    EXPECT_DOUBLE_EQ(s.value(0, 2), 0.3);
    EXPECT_EQ(s.series[0].label, "Player 1");
    EXPECT_TRUE(s.series[3].pointLabels);
    // The player without a winning hand has spread -1: no bubble.
    for (int k = 3; k < 6; ++k)
        EXPECT_FALSE(s.hasValue(0, k)) << k;

    const ChartSpec h = f.Draw("MP Hand Types");
    ASSERT_EQ(h.rows(), 5);
    EXPECT_DOUBLE_EQ(h.value(0, 1), 4);
    EXPECT_EQ(h.type, ChartType::Bar3D);
    EXPECT_EQ(*h.view, (View3D{6, 12}));
    EXPECT_DOUBLE_EQ(h.plotRatio, 3.11);
}

// A player whose seat played no hand (a seat without a strategy) has nothing to draw: his series
// are marked absent in every multi-player chart; the players who played keep theirs.
TEST(MultiPlayerCharts, SeatsThatPlayedNothingAreLeftOut)
{
    Fixture f;
    f.players = {1, 2, 3};
    auto& r = *f.r;
    for (int s : {0, 2}) {
        r.Result024(s) = 1000;
        r.Result006(s) = 40;
        r.Result007(s) = 50;
    }
    for (const char* key : {"MP True Count Advantage", "MP Running Count Advantage", "MP Hand Depth", "MP True Count Win Rate",
                            "MP Running Count Win Rate", "MP Hand Depth Win Rate", "MP Hand Types", "MP True Count BJ Rate",
                            "MP Running Count BJ Rate", "MP Spread vs. Advantage"}) {
        SCOPED_TRACE(key);
        const ChartSpec s = f.Draw(key);
        const int per = std::string(key) == "MP Spread vs. Advantage" ? 3 : 1;
        ASSERT_EQ(s.seriesCount(), 3 * per);
        for (int p = 0; p < 3; ++p)
            for (int k = 0; k < per; ++k)
                EXPECT_EQ(s.series[static_cast<size_t>(per * p + k)].absent, p == 1) << "player " << p + 1;
    }
}

// ---------------------------------------------------------------------------------------------
// Count charts

TEST(CountCharts, TrueCountWonLostLabelsAndBand)
{
    Fixture f;
    auto& r = *f.r;
    auto put = [&](int i, double wl) {
        r.Result078(i, 0) = 1;
        r.Result079(i, 0) = 1;
        r.Result082(i, 0) = 100;
        r.Result083(i, 0) = wl;
    };
    put(39, 19);  // +1, 0.19: charted
    put(40, 5);   // 0
    put(41, 20);  // -1, exactly 0.2: left out
    put(42, -20); // -2, exactly -0.2: left out
    ChartSpec s = f.Draw("True Count Won/Lost");
    ASSERT_EQ(s.rows(), 2);
    EXPECT_EQ(s.rowLabels, (std::vector<std::string>{"0", "1"})); // count 0 is labelled
    EXPECT_NEAR(s.value(1, 0), 0.19, 1e-7);
    EXPECT_NEAR(s.value(1, 1), 1.9, 1e-6);
    // Half counts for a seat that keeps them.
    f.config.trueEdge[0] = true;
    put(41, 1);
    s = f.Draw("True Count Won/Lost");
    EXPECT_EQ(s.rowLabels, (std::vector<std::string>{"-0.5", "0.0", "0.5"}));
    // The distribution keeps whole steps.
    EXPECT_EQ(f.Draw("True Count Distribution").rowLabels.size(), 0u); // no rounds: no rows
    r.Result077(41, 0) = 10;
    EXPECT_EQ(f.Draw("True Count Distribution").rowLabels, (std::vector<std::string>{"-1"}));
}

TEST(CountCharts, RunningCountDistributionShareThreshold)
{
    Fixture f;
    auto& r = *f.r;
    r.Result069(70, 0) = 9999; // count 0
    r.Result069(69, 0) = 1;    // count +1: exactly a ten-thousandth, left out
    r.Result074(70, 0) = 5000;
    const ChartSpec s = f.Draw("Running Count Distribution");
    ASSERT_EQ(s.rows(), 1);
    EXPECT_EQ(s.rowLabels[0], "0");
    EXPECT_NEAR(s.value(0, 0), 0.9999, 1e-12);
    EXPECT_NEAR(s.value(0, 1), 1.0, 1e-12);
    EXPECT_TRUE(s.valueAxis.logarithmic);
}

TEST(CountCharts, BettingDividesByHandsOrByRounds)
{
    Fixture f;
    auto& r = *f.r;
    r.Result077(40, 0) = 8;
    r.Result084(40, 0) = 2;
    r.Result082(40, 0) = 200;
    r.Result059(0, 0) = 8;
    r.Result061(0, 0) = 200;
    const ChartSpec tc = f.Draw("True Count Betting");
    ASSERT_EQ(tc.rows(), 1);
    EXPECT_DOUBLE_EQ(tc.value(0, 0), 20);
    EXPECT_DOUBLE_EQ(tc.value(0, 1), 2);
    EXPECT_EQ(tc.series[1].kind, SeriesKind::Bar);
    const ChartSpec depth = f.Draw("Hand Depth Betting");
    EXPECT_DOUBLE_EQ(depth.value(0, 1), 2.5);
    EXPECT_EQ(depth.rowLabels[0], "1");
}

TEST(CountCharts, PercentagesAndCumulative)
{
    Fixture f;
    auto& r = *f.r;
    r.Result070(70, 0) = 2; // running count 0
    r.Result072(70, 0) = 2;
    const ChartSpec p = f.Draw("Running CountPercentages");
    ASSERT_EQ(p.rows(), 1);
    EXPECT_EQ(p.rowLabels[0], "0");
    EXPECT_DOUBLE_EQ(p.value(0, 0), 2);
    EXPECT_DOUBLE_EQ(p.value(0, 1), 0);

    // Cumulative from +40 down; a position without its share still adds its sums.
    auto put = [&](int i, double rounds, double bet, double wl) {
        r.Result077(i, 0) = rounds;
        r.Result082(i, 0) = bet;
        r.Result083(i, 0) = wl;
    };
    put(30, 2, 10, 5);        // +10: a share of 2 in 10002 hands, above a ten-thousandth
    put(35, 0, 100, 50);      // +5: no hands, no row, but in the sums
    put(40, 10000, 1000, -100);
    const ChartSpec c = f.Draw("True Count Cumulative");
    ASSERT_EQ(c.rows(), 2);
    EXPECT_EQ(c.rowLabels, (std::vector<std::string>{"10", "0"}));
    EXPECT_DOUBLE_EQ(c.value(0, 1), 0.5);
    EXPECT_DOUBLE_EQ(c.value(0, 0), 0.5);
    EXPECT_DOUBLE_EQ(c.value(1, 1), (5 + 50 - 100) / 10.0);
    EXPECT_DOUBLE_EQ(c.value(1, 0), (5 + 50 - 100) / 1110.0);
}

TEST(CountCharts, FloatingAdvantageGrid)
{
    Fixture f;
    for (int k = 1; k <= 7; ++k)
        f.config.sectionStart[static_cast<size_t>(k)] = 52 * k + 1;
    auto& r = *f.r;
    r.Result099(0, 1, 0) = 19999; // too few hands
    r.Result104(0, 1, 0) = 100;
    r.Result105(0, 1, 0) = 5;
    r.Result099(3, 2, 0) = 19990;
    r.Result106(3, 2, 0) = 10; // splits make it 20000
    r.Result104(3, 2, 0) = 1000;
    r.Result105(3, 2, 0) = 12;
    const ChartSpec s = f.Draw("Floating Advantage");
    ASSERT_EQ(s.rows(), 11);
    ASSERT_EQ(s.seriesCount(), 8);
    EXPECT_EQ(s.series[0].label, "Cards 1-52");
    EXPECT_EQ(s.series[1].label, "Cards 53-104");
    EXPECT_EQ(s.series[7].label, "Cards 365-End");
    EXPECT_EQ(s.rowLabels[0], "0");
    EXPECT_EQ(s.rowLabels[10], "+10");
    EXPECT_DOUBLE_EQ(s.value(1, 0), 0);
    EXPECT_NEAR(s.value(2, 3), 0.012, 1e-9);
    for (int row = 0; row < 11; ++row)
        for (int k = 0; k < 8; ++k)
            EXPECT_TRUE(s.hasValue(row, k));
}

} // namespace
} // namespace kel

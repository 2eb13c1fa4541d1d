// The bet report: one row per shuffle point, deepest first, each row's figures those of the
// viewer's own calculation at that shuffle point alone; the row count and heads of each deck
// count and layout; a game the set did not run gives the head row only; the custom spread caps
// the bets.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "base/format.h"
#include "fixture.h"
#include "vantor/betreport.h"
#include "vantor/summary.h"

namespace kel {
namespace {

// One deck: the ramp game's rounds in depth cell 0, and more in cells 1 and 2 whose edges are
// larger the deeper they lie, so that every shuffle point has figures of its own.
std::unique_ptr<VantorGame> DepthGame()
{
    auto g = test::RampGame();
    const int cells = g->cells();
    for (int depth = 1; depth <= 2; ++depth)
        for (int row = 0; row <= 13; ++row) {
            const size_t from = static_cast<size_t>(VantorGame::Cell(row, 0));
            const size_t to = static_cast<size_t>(VantorGame::Cell(row, depth));
            g->occ[to] = g->occ[from] / 2;
            g->winLoss[to] = g->winLoss[from] / 2 + static_cast<float>(depth * row * 4);
            for (int bin : {1, 3})
                g->hist[static_cast<size_t>(bin * cells) + to] = g->hist[static_cast<size_t>(bin * cells) + from] / 2;
        }
    return g;
}

VantorViewState OneDeckView(const VantorGame& g)
{
    VantorViewState s = test::SixDeckView(g);
    s.deckChoice = 4;
    s.deckCount = 1;
    s.XP(vantorxp::ShufflePoint) = {26, 13, 26};
    s.XP(vantorxp::MinBet) = {10, 1, 25000};
    s.manualMinBet = true;
    WriteVantorGridHeads(s);
    for (int i = 2; i <= 15; ++i) {
        s.ga.setText(i, 0, "c" + std::to_string(i));
        s.custBetsKept[static_cast<size_t>(i)] = i < 6 ? 10 : 40;  // a spread of 4
    }
    return s;
}

// One deck counted in rounds, three rounds offered: rows 3, 2 and 1 rounds, using depth cells
// 0..2, 0..1 and 0..0; each row equals the calculation at its shuffle point alone.
TEST(VantorBetReport, RowsDeepestFirstEqualTheCalculationAtEachShufflePoint)
{
    const auto g = DepthGame();
    VantorViewState view = OneDeckView(*g);
    view.penetrationInRounds = true;
    VantorBetReportChoice choice;
    choice.deckChoice = 4;
    choice.roundsMax = 3;
    const VantorBetReport report = DoGOP(view, *g, choice);
    ASSERT_TRUE(report.simulated);
    ASSERT_EQ(report.gop.rows(), 4);
    ASSERT_EQ(report.gop.cols(), 19);
    EXPECT_EQ(report.gop.text(0, 0), "Rnds");
    EXPECT_EQ(report.gop.text(0, 1), "c2");
    EXPECT_EQ(report.gop.text(0, 14), "c15");

    const int cells[3] = {2, 1, 0};
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        const VantorBetReportRow& row = report.rows[static_cast<size_t>(k)];
        EXPECT_EQ(row.shufflePointCell, cells[k]);
        EXPECT_EQ(report.gop.text(k + 1, 0), std::to_string(3 - k));

        // The main page set to the same shuffle point, with the custom spread.
        auto alone = std::make_unique<VantorViewState>(view);
        alone->XP(vantorxp::ShufflePoint).value = 26 - cells[k];
        alone->spreadMax = 4;
        const VantorDepthSums sums = DepthSums(*g, 0);
        ASSERT_TRUE(Docalc(*alone, *g, sums).completed);
        const VantorLineFigures& want = alone->optFigures;
        EXPECT_DOUBLE_EQ(row.figures.winRate, want.winRate);
        EXPECT_DOUBLE_EQ(row.figures.sdHour, want.sdHour);
        EXPECT_DOUBLE_EQ(row.figures.risk, want.risk);
        EXPECT_DOUBLE_EQ(row.figures.di, want.di);
        EXPECT_DOUBLE_EQ(row.figures.score, want.score);
        // The cells show what the summary grid shows for the optimal bets.
        EXPECT_EQ(report.gop.text(k + 1, 15), alone->gb.text(2, 7));
        EXPECT_EQ(report.gop.text(k + 1, 16), Format(want.winRate, "###0.00"));
        EXPECT_EQ(report.gop.text(k + 1, 17), Format(want.di, "###0.00"));
        EXPECT_EQ(report.gop.text(k + 1, 18), Format(want.score, "###0.00"));
        for (int r = 0; r <= 13; ++r)
            EXPECT_EQ(report.gop.text(k + 1, r + 1), alone->ga.text(r + 2, 6)) << r;
        // The spread of the custom bets caps every bet.
        for (int r = 0; r <= 13; ++r)
            EXPECT_LE(std::stod("0" + report.gop.text(k + 1, r + 1)), 40) << r;
    }
    // The deeper shuffle points hold more of the game: the figures differ row by row.
    EXPECT_GT(report.rows[0].figures.winRate, report.rows[1].figures.winRate);
    EXPECT_GT(report.rows[1].figures.winRate, report.rows[2].figures.winRate);
}

// A losing game: "Score" is 0, not the square of a negative DI.
TEST(VantorBetReport, LosingGameScoresZero)
{
    const auto g = test::RowsGame({{0, 30000, -0.02}, {5, 3000, -0.01}, {13, 100, -0.005}});
    VantorViewState view = OneDeckView(*g);
    VantorBetReportChoice choice;
    choice.deckChoice = 4;
    const VantorBetReport report = DoGOP(view, *g, choice);
    ASSERT_EQ(report.rows.size(), 14u);  // 13 to 26 cards behind
    for (size_t k = 0; k < report.rows.size(); ++k) {
        EXPECT_LT(report.rows[k].figures.winRate, 0) << k;
        EXPECT_EQ(report.rows[k].figures.score, 0) << k;
        EXPECT_EQ(report.gop.text(static_cast<int>(k) + 1, 18), "0.00") << k;
    }
    EXPECT_EQ(report.gop.text(1, 0), "13");
    EXPECT_EQ(report.gop.text(14, 0), "26");
}

TEST(VantorBetReport, RangesHeadsAndGamesNotRun)
{
    const auto g = test::RampGame();
    struct Case {
        int deckChoice;
        int16_t mark;
        int first, last;
    };
    const Case cases[] = {{1, 79, 26, 130}, {1, 77, 26, 104}, {0, 79, 52, 156}, {0, 77, 52, 130}, {3, 79, 26, 52}};
    for (const Case& c : cases) {
        g->header.layoutMark = c.mark;
        const VantorShuffleWalk w = VantorBetReportRange(*g, c.deckChoice, false, 0);
        EXPECT_EQ(w.first, c.first) << c.deckChoice << "/" << c.mark;
        EXPECT_EQ(w.last, c.last) << c.deckChoice << "/" << c.mark;
    }
    EXPECT_EQ(VantorBetReportRange(*g, 4, true, 5).first, 22);

    // Six decks, layout mark 79: 105 rows.
    g->header.layoutMark = 79;
    VantorViewState view = test::SixDeckView(*g);
    view.manualMinBet = true;
    VantorBetReportChoice choice;
    choice.deckChoice = 1;
    VantorBetReport report = DoGOP(view, *g, choice);
    EXPECT_EQ(report.gop.rows(), 106);
    EXPECT_EQ(report.gop.text(1, 0), "26");
    EXPECT_EQ(report.gop.text(105, 0), "130");

    // "H17 D10" with six decks, and a rule set the run left out: the head row alone.
    choice.ruleChoice = 8;
    report = DoGOP(view, *g, choice);
    EXPECT_FALSE(report.simulated);
    EXPECT_EQ(report.gop.rows(), 1);
    EXPECT_EQ(report.gop.text(0, 18), "Score");
    g->header.rules[2] = -1;
    choice.ruleChoice = 2;
    EXPECT_EQ(DoGOP(view, *g, choice).gop.rows(), 1);

    // The extended count range: 24 columns, the figures in columns 20 to 23.
    auto ext = std::make_unique<VantorGame>(*g);
    ext->layout = VantorLayout::Extended;
    VantorViewState extView = test::SixDeckView(*ext);
    extView.manualMinBet = true;
    choice.ruleChoice = 0;
    report = DoGOP(extView, *ext, choice);
    EXPECT_EQ(report.gop.cols(), 24);
    EXPECT_EQ(report.gop.text(0, 20), "Risk");
    EXPECT_EQ(report.gop.text(0, 23), "Score");
}

TEST(VantorBetReport, CustomSpreadIsTheLargestMultipleOfTheFirstCustomBet)
{
    const auto g = test::RampGame();
    VantorViewState s = test::SixDeckView(*g);
    const int32_t bets[] = {10, 10, 20, 40, 80};
    for (int i = 0; i < 5; ++i)
        s.custBetsKept[static_cast<size_t>(i + 2)] = bets[i];
    EXPECT_EQ(VantorCustomSpread(s, *g), 8);
    s.custBetsKept[2] = 0;  // no first bet: multiples of the unit
    s.XP(vantorxp::MinBet).value = 5;
    EXPECT_EQ(VantorCustomSpread(s, *g), 16);
}

} // namespace
} // namespace kel

// The bet report: its own penetration pass at every shuffle point of a small stored run, each row's
// bets and figures worked by hand; the unit search that repeats the pass and carries its unit to
// the next shuffle point and back to the viewer; the row count and heads of each deck count and
// layout; a game the set did not run gives the head row only; the custom spread.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <string>

#include "fixture.h"
#include "vantor/betreport.h"
#include "vantor/figures.h"
#include "vantor/resultsfile.h"
#include "vantor/summary.h"

namespace kel {
namespace {

// The stored run: one deck, "S17", counted in rounds (depth cell d is round d + 1), with rounds in
// three count rows over the first three rounds. Every cell's rounds end 80 % at 1 unit, 10 % at 2
// units and 10 % even, so every row's mean squared result is 0.8 + 0.4 = 1.2.
//
//   count row (true count)   round 1            round 2            round 3
//   0 (-1 and below)         1000, -40 half u   1000, -40          500, -20      edge -2 %
//   4 (3)                     200, +4           200, +8            100, +6
//   8 (7)                      -                100, +10           100, +10      edge +5 %
//
// Up to the shuffle point after round 3 (depth cells 0..2): row 0 2500 rounds, -100 half units;
// row 4 500, +18; row 8 200, +20; 3200 rounds in all. After round 2: 2000/-80, 400/+12, 100/+10,
// 2500 in all. After round 1: 1000/-40, 200/+4, none; 1200 in all.
std::unique_ptr<VantorGame> StoredHandGame(const test::ScratchFolder& folder)
{
    auto g = std::make_unique<VantorGame>();
    g->header = test::AllIncluded();
    const int cells = g->cells();
    auto set = [&](int row, int depth, float n, float win) {
        const size_t cell = static_cast<size_t>(VantorGame::Cell(row, depth));
        g->occ[cell] = n;
        g->winLoss[cell] = win;
        g->hist[static_cast<size_t>(1 * cells) + cell] = 0.8f * n;
        g->hist[static_cast<size_t>(3 * cells) + cell] = 0.1f * n;
    };
    set(0, 0, 1000, -40);
    set(0, 1, 1000, -40);
    set(0, 2, 500, -20);
    set(4, 0, 200, 4);
    set(4, 1, 200, 8);
    set(4, 2, 100, 6);
    set(8, 1, 100, 10);
    set(8, 2, 100, 10);

    const fs::path file = folder.dir / "set";
    EXPECT_TRUE(WriteVantorSetStart(file, VantorLayout::Normal, g->header, SimSetupRecord{}, SimParamRecord{}).ok());
    EXPECT_TRUE(WriteVantorGame(file, kVantorOneDeckIndex, 0, *g).ok());
    VantorResultsFile results;
    EXPECT_TRUE(VantorResultsFile::Load(file, VantorLayout::Normal, results).ok());
    auto stored = std::make_unique<VantorGame>();
    EXPECT_TRUE(results.ReadGame(kVantorOneDeckIndex, 0, *stored).ok());
    return stored;
}

// The viewer as the report meets it: one deck counted in rounds, 60 hands an hour, a unit of 10
// with chips of 5, a bankroll of 10,000, 200 in the hidden "Bankroll (Units)" box, and custom bets
// of 10 up to true count 2 and 40 from 3 on (a spread of 4).
VantorViewState HandView(const VantorGame& g)
{
    VantorViewState s;
    SizeVantorGrids(s, g);
    WriteVantorGridHeads(s);
    for (int i = 2; i <= 15; ++i) {
        s.ga.setText(i, 0, "c" + std::to_string(i));
        s.custBetsKept[static_cast<size_t>(i)] = i < 6 ? 10 : 40;
    }
    s.deckChoice = kVantorOneDeckIndex;
    s.penetrationInRounds = true;
    s.XP(vantorxp::HandsPerHour) = {60, 10, 600};
    s.XP(vantorxp::BankrollUnitsBox) = {200, 100, 32000};
    s.XP(vantorxp::MinBet) = {10, 1, 30000};
    s.XP(vantorxp::MinChip) = {5, 1, 10000};
    s.bankroll = 10000;
    s.simplify = VantorSimplify::MinChipOnly;
    s.manualMinBet = true;
    return s;
}

VantorBetReportChoice HandChoice(bool backCounting)
{
    VantorBetReportChoice c;
    c.deckChoice = kVantorOneDeckIndex;
    c.backCounting = backCounting;
    c.entry = 3;  // count row 4
    c.roundsMax = 3;
    return c;
}

// Case A, the shuffle point after round 3 (the report's first row, "3"), by hand:
// - Kelly bets: 200 x edge / 1.2. Row 0 loses: 0. Row 4: edge (5 x 18 / 500) / 10 = 0.018, so
//   200 x 0.018 / 1.2 = 3.0. Row 8: edge 0.05, 8.33.
// - Bets (unit 10, chips 5, spread 4): row 0 at least one unit, 10; row 4 3 units, 30; row 8 held
//   to the spread, 40. (The viewer's own Kelly bets, 1,000 bankroll units x edge / 1.2, would put
//   row 4 at 15 units and bet 40.)
// - Win: 5 x (-100 x 1 + 18 x 3 + 20 x 4) = 170 tenths of a unit over 3200 rounds: "W/R" at 60
//   hands an hour 170 x 10 x 60 / 100 / 3200 = 0.31875, "0.32"; per 100 rounds 0.53125.
// - Deviation: 3000 x 1 + 600 x 3^2 + 240 x 4^2 = 12240 over 3200 rounds, x 60:
//   sqrt(229.5) = 15.149 an hour.
// - "DI" 0.53125 / 15.149 x 100 = 3.507, "3.51" (the viewer's DI of these bets, the hourly win
//   over the hourly deviation times 10 / sqrt(60), would be 2.72); "Score" 3.507^2 = 12.30.
// - "Risk": ((1 - 0.53125 / 15.149) / (1 + 0.53125 / 15.149)) ^ (1000 / 15.149) = 0.0097, "1.0%".
// After round 2 the rows lose (-0.12 an hour): the risk is 100 %, and "Score" is still the square
// of "DI", 1.51^2 = 2.28.
struct HandRow {
    const char* rounds;
    const char* bet0;  // count row 0 (column 1)
    const char* bet4;  // count row 4 (column 5)
    const char* bet8;  // count row 8 (column 9)
    const char* winRate;
    const char* di;
    const char* score;
    const char* risk;
    double unit;       // the minimum bet the row settled on
};

struct HandCase {
    const char* name;
    bool alternative;  // the hidden option ticked (the calculation of a fresh installation)
    bool automaticUnit;
    bool backCounting;
    bool twoHands;
    double bankroll;
    std::array<HandRow, 3> rows;
};

const HandCase kHandCases[] = {
    // The per-count rule at a unit set by hand. After round 2 row 4's Kelly bet is 2.5 units:
    // 25 is a chip multiple and the whole units 20 lie no closer to it. After round 1 it is 1.67:
    // 15 lies closer than 20. Row 8 has no rounds there: no bet.
    {"per-count rule",
     false, false, false, false, 10000,
     {{{"3", "10", "30", "40", "0.32", "3.51", "12.30", "1.0%", 10},
       {"2", "10", "25", "40", "-0.12", "-1.51", "2.28", "100.0%", 10},
       {"1", "10", "15", "", "-0.85", "-15.19", "230.68", "100.0%", 10}}}},
    // The Kelly unit: at 10 the Kelly bank is 100 x 12240 / 3200 / 0.53125 = 720 units, a unit of
    // 10000 / 720 = 14 in chips of 5, 15; the pass runs again at 15 (the same bets in units, 667
    // bankroll units: 4.6 %). Round 2 starts from 15, loses, and its negative bank gives one chip,
    // 5; round 1 starts from 5.
    {"Kelly unit",
     false, true, false, false, 10000,
     {{{"3", "15", "45", "60", "0.32", "3.51", "12.30", "4.6%", 15},
       {"2", "5", "10", "20", "-0.19", "-2.61", "6.84", "100.0%", 5},
       {"1", "5", "10", "", "-0.80", "-12.83", "164.61", "100.0%", 5}}}},
    // The hidden calculation: the Kelly-bank search takes the win per 100 rounds (x 100 / 60); its
    // ramp settles at the spread for both winning rows, 4 units, 40.
    {"alternative calculation",
     true, false, false, false, 10000,
     {{{"3", "10", "40", "40", "0.49", "4.63", "21.42", "0.5%", 10},
       {"2", "10", "40", "40", "0.10", "0.94", "0.89", "32.9%", 10},
       {"1", "10", "40", "", "-0.60", "-6.30", "39.68", "100.0%", 10}}}},
    // Back-counting from true count 3 (count row 4): row 0 is not played and has no cell; 700 of
    // the 3200 rounds are played after round 3. The risk takes the hourly win (1.26) against the
    // deviation of the rounds played, sqrt(700 / 3200 x 60 x 9240 / 700) = 13.16, with 100
    // bankroll units.
    {"back-counting",
     false, false, true, false, 1000,
     {{{"3", "", "30", "40", "1.26", "15.91", "253.03", "23.3%", 10},
       {"2", "", "25", "40", "0.84", "12.88", "165.99", "24.0%", 10},
       {"1", "", "15", "", "0.15", "4.81", "23.15", "32.9%", 10}}}},
    // Two hands (hidden calculation only): plain amounts in the cells, twice the win (0.975 an hour
    // after round 3, shown rounded half up), the two-hand deviation (correlation 0.3727).
    {"two hands",
     true, false, false, true, 10000,
     {{{"3", "10", "40", "40", "0.98", "5.59", "31.20", "2.1%", 10},
       {"2", "10", "40", "40", "0.19", "1.14", "1.30", "44.5%", 10},
       {"1", "10", "40", "", "-1.20", "-7.60", "57.82", "100.0%", 10}}}},
};

TEST(VantorBetReport, RowsOfAStoredRunEqualTheHandWorkedTable)
{
    test::ScratchFolder folder;
    const auto g = StoredHandGame(folder);
    for (const HandCase& c : kHandCases) {
        SCOPED_TRACE(c.name);
        VantorViewState view = HandView(*g);
        view.hiddenCalcOff = !c.alternative;
        view.manualMinBet = !c.automaticUnit;
        view.twoHands = c.twoHands;
        view.bankroll = c.bankroll;
        const VantorBetReport report = DoGOP(view, *g, HandChoice(c.backCounting));
        ASSERT_TRUE(report.simulated);
        ASSERT_EQ(report.gop.rows(), 4);
        ASSERT_EQ(report.gop.cols(), 19);
        EXPECT_EQ(report.gop.text(0, 0), "Rnds");
        EXPECT_EQ(report.gop.text(0, 1), "c2");
        EXPECT_EQ(report.gop.text(0, 15), "Risk");
        EXPECT_EQ(report.gop.text(0, 18), "Score");
        for (int k = 0; k < 3; ++k) {
            const HandRow& want = c.rows[static_cast<size_t>(k)];
            SCOPED_TRACE(want.rounds);
            const int row = k + 1;
            EXPECT_EQ(report.gop.text(row, 0), want.rounds);
            EXPECT_EQ(report.gop.text(row, 1), want.bet0);
            EXPECT_EQ(report.gop.text(row, 5), want.bet4);
            EXPECT_EQ(report.gop.text(row, 9), want.bet8);
            for (int col : {2, 3, 4, 6, 7, 8, 10, 11, 12, 13, 14})
                EXPECT_EQ(report.gop.text(row, col), "") << col;
            EXPECT_EQ(report.gop.text(row, 16), want.winRate);
            EXPECT_EQ(report.gop.text(row, 17), want.di);
            EXPECT_EQ(report.gop.text(row, 18), want.score);
            EXPECT_EQ(report.gop.text(row, 15), want.risk);
            EXPECT_EQ(report.rows[static_cast<size_t>(k)].unit, want.unit);
            // "Score" is the square of "DI", losing or winning.
            EXPECT_GT(report.rows[static_cast<size_t>(k)].score, 0);
        }
        // The unit of the last shuffle point stays in the minimum bet.
        EXPECT_EQ(view.XP(vantorxp::MinBet).value, c.rows[2].unit);
        EXPECT_EQ(view.spreadMax, 4);
    }
}

// The hidden calculation's search takes the win per 100 rounds, the hourly win x 100 / XP(2)
// (60 hands an hour: x 5/3). With custom bets of 10 and 160 (a spread of 16) its ramp settles
// inside the spread, where the Kelly bank B is the bank of its own ramp: row 4 bets 0.015 B, row
// 8 0.0417 B, and B = 2 (3000 + 0.5517 B^2) / (5/3 x (1.1033 B - 100)), so 0.7356 B^2 - 166.67 B
// - 6000 = 0 and B = 258.2: row 4 3.87 units (40 in chips of 5), row 8 10.76 (110). (Without the
// scaling the search would end at 8.79 and 16 units, 90 and 160.) Then, after round 3, the row
// wins 5 x (-100 + 18 x 4 + 20 x 11) = 960 tenths over 3200 rounds: "W/R" 0.3 x 10 x 60 / 100 =
// 1.80; the deviation sqrt(60 x (3000 + 500 x 1.2 x 16 + 200 x 1.2 x 121) / 3200) = 27.942 an
// hour; "DI" 3 / 27.942 x 100 = 10.74.
TEST(VantorBetReport, TheSearchOfTheHiddenCalculationTakesTheWinPer100Rounds)
{
    test::ScratchFolder folder;
    const auto g = StoredHandGame(folder);
    VantorViewState view = HandView(*g);
    view.hiddenCalcOff = false;
    for (int i = 6; i <= 15; ++i)
        view.custBetsKept[static_cast<size_t>(i)] = 160;
    const VantorBetReport report = DoGOP(view, *g, HandChoice(false));
    ASSERT_TRUE(report.simulated);
    ASSERT_EQ(report.gop.rows(), 4);
    EXPECT_EQ(view.spreadMax, 16);
    EXPECT_EQ(report.gop.text(1, 0), "3");
    EXPECT_EQ(report.gop.text(1, 1), "10");
    EXPECT_EQ(report.gop.text(1, 5), "40");
    EXPECT_EQ(report.gop.text(1, 9), "110");
    EXPECT_NEAR(report.rows[0].kellyBank, 258.18, 0.01);
    EXPECT_EQ(report.gop.text(1, 16), "1.80");
    EXPECT_NEAR(report.rows[0].sdHour, std::sqrt(60 * 41640 / 3200.0), 1e-9);
    EXPECT_EQ(report.gop.text(1, 17), "10.74");
}

// A count that loses shows a Kelly bet of 0.00 in the count grid's Kelly column, as the viewer's
// own calculation shows it, never a negative one. After the last shuffle point of the walk (round
// 1): row 0 loses (-40 half units over 1000 rounds), row 4 wins 5 x 4 / 200 / 10 = 0.01 a round,
// 200 x 0.01 / 1.2 = 1.67 units.
TEST(VantorBetReport, ALosingCountHasAKellyBetOfZero)
{
    test::ScratchFolder folder;
    const auto g = StoredHandGame(folder);
    VantorViewState view = HandView(*g);
    const VantorBetReport report = DoGOP(view, *g, HandChoice(false));
    ASSERT_TRUE(report.simulated);
    EXPECT_EQ(view.ga.text(2, 4), "0.00");
    EXPECT_EQ(view.ga.text(6, 4), "1.67");
    // The losing count still bets one unit.
    EXPECT_EQ(report.gop.text(3, 1), "10");
}

// The viewer's calculation at the same shuffle point bets and scores otherwise: the report is a
// pass of its own.
TEST(VantorBetReport, ItsRowIsNotTheViewersCalculation)
{
    test::ScratchFolder folder;
    const auto g = StoredHandGame(folder);
    VantorViewState view = HandView(*g);
    VantorViewState main = view;
    const VantorBetReport report = DoGOP(view, *g, HandChoice(false));
    main.XP(vantorxp::ShufflePoint) = {24, 13, 26};  // depth cells 0..2
    main.spreadMax = 4;
    main.viewReady = true;
    ASSERT_TRUE(Docalc(main, *g, DepthSums(*g, 0)).completed);
    EXPECT_EQ(main.ga.text(6, 6), "40");           // row 4: 15 Kelly units, held to the spread
    EXPECT_EQ(report.gop.text(1, 5), "30");        // row 4: 3 Kelly units of XP(3)
    EXPECT_EQ(main.gb.text(2, 8), "3.58");         // the viewer's DI of its bets 10, 40, 40
    EXPECT_EQ(report.gop.text(1, 17), "3.51");
}

// The second "Rational Bets" pass of the report rounds to casino chips without the smaller chip:
// after a count bet 18, 60 is held to 45 and becomes 50 (the viewer's own rounding takes 45); on
// the first counted row 60 becomes 50 (the viewer's, measured against no previous bet, 60).
TEST(VantorBetReport, RationalChipsWithoutTheSmallerChip)
{
    struct Case {
        double money, prev;
        bool first;
        double report, viewer;
    };
    const Case cases[] = {
        {60, 18, false, 50, 45}, {44, 18, false, 50, 45}, {140, 40, false, 100, 100},
        {27, 8, false, 20, 20},  {60, 0, true, 50, 60},   {3, 0, false, 3, 3},
        {400, 0, false, 500, 500},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(VantorReportRampBet(c.money, c.prev, c.first), c.report) << c.money << " after " << c.prev;
        EXPECT_EQ(VantorRationalRampBet(c.money, c.prev, c.first), c.viewer) << c.money << " after " << c.prev;
    }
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

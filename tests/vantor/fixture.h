#pragma once
// Fixture games for the Vantor tests and a scratch folder per test.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>

#include "vantor/calcframe.h"
#include "vantor/game.h"

namespace kel::test {

// A folder of the running test's own, removed with the fixture.
class ScratchFolder {
public:
    ScratchFolder()
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "_" + info->name();
        for (char& c : name)
            if (c == '/')
                c = '_';
        dir = std::filesystem::temp_directory_path() / ("kel_vantor_" + name);
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    ~ScratchFolder() { std::filesystem::remove_all(dir); }
    std::filesystem::path dir;
};

// Header of a set that included every rule set and every deck count, without a lowest count
// tracked (table row 0 is true count -1 or lower).
inline VantorHeaderFields AllIncluded()
{
    VantorHeaderFields h;
    for (int d : {1, 2, 4, 6, 8}) {
        h.decks[static_cast<size_t>(d)] = -1;
        h.players[static_cast<size_t>(d)] = 1;
    }
    h.layoutMark = 79;
    h.roundsM = 50;
    return h;
}

// A game every game of whose set is included and that holds rounds in one cell only, the deepest
// depth cell of the lowest count row, past the shuffle points the calculation counts: the
// calculation runs on it and finds no rounds where it counts.
inline VantorGame PlayedGame()
{
    VantorGame g;
    g.header = AllIncluded();
    g.occ[static_cast<size_t>(VantorGame::Cell(0, vantorgame::kDepthCells - 1))] = 1;
    return g;
}

// The viewer as the calculation meets it, on a six-deck game: shuffle point two depth cells
// deep (128 of 26..130 cards behind), 100 hands an hour, a unit of 10 with chips of 5, a
// bankroll of 10,000 (1,000 units).
inline VantorViewState SixDeckView(const VantorGame& game)
{
    VantorViewState s;
    SizeVantorGrids(s, game);
    s.deckCount = 6;
    s.deckChoice = 1;
    s.ruleChoice = 0;
    s.XP(vantorxp::ShufflePoint) = {128, 26, 130};
    s.XP(vantorxp::Entry) = {1, -1, 9};
    s.XP(vantorxp::HandsPerHour) = {100, 10, 600};
    s.XP(vantorxp::MinBet) = {10, 1, 25000};
    s.XP(vantorxp::MinChip) = {5, 1, 500};
    s.bankroll = 10000;
    return s;
}

// Six decks, no lowest count (grid row 2 is true count -1 and below). Up to the shuffle point
// (depth cells 0..2):
//   row 0: 200 rounds, -30 half units; 100 rounds of 1 unit (bin 1), 100 of half a unit (bin 0)
//   row 1: no rounds
//   row 2: 400 rounds, +60 half units; 300 rounds of 1 unit, 100 of 2 units (bin 3)
//   row 3: 50 pushes
// and 1,000 rounds of row 2 in depth cell 3, behind the shuffle point.
inline std::unique_ptr<VantorGame> CountStatsGame()
{
    auto g = std::make_unique<VantorGame>();
    g->header = AllIncluded();
    const int cells = g->cells();
    auto set = [&](int row, int depth, float occ, float win) {
        g->occ[static_cast<size_t>(VantorGame::Cell(row, depth))] = occ;
        g->winLoss[static_cast<size_t>(VantorGame::Cell(row, depth))] = win;
    };
    auto hist = [&](int bin, int row, int depth, float n) {
        g->hist[static_cast<size_t>(bin * cells + VantorGame::Cell(row, depth))] = n;
    };
    set(0, 0, 100, -20);
    set(0, 1, 100, -10);
    hist(1, 0, 0, 100);
    hist(0, 0, 1, 100);
    set(2, 0, 300, 40);
    set(2, 2, 100, 20);
    hist(1, 2, 0, 300);
    hist(3, 2, 2, 100);
    set(3, 1, 50, 0);
    set(2, 3, 1000, 500);
    hist(1, 2, 3, 1000);
    return g;
}

// One count row of a fixture game: its rounds and expected result per round in units. Every
// round lies in depth cell 0 and wins or loses 1 unit (90 %) or 2 units (10 %), so the row's
// mean squared result is 1.3.
struct FixtureRow {
    int row;
    float rounds;
    double ev;
};
inline constexpr double kFixtureRowVar = 1.3;

inline std::unique_ptr<VantorGame> RowsGame(std::initializer_list<FixtureRow> rows)
{
    auto g = std::make_unique<VantorGame>();
    g->header = AllIncluded();
    const int cells = g->cells();
    for (const FixtureRow& r : rows) {
        const size_t cell = static_cast<size_t>(VantorGame::Cell(r.row, 0));
        g->occ[cell] = r.rounds;
        g->winLoss[cell] = static_cast<float>(2 * r.ev * r.rounds);  // half units
        g->hist[static_cast<size_t>(1 * cells) + cell] = 0.9f * r.rounds;
        g->hist[static_cast<size_t>(3 * cells) + cell] = 0.1f * r.rounds;
    }
    return g;
}

// A six-deck game whose advantage grows with the count, from -2 % at -1 and below to +6.2 % at
// +12 and above, with fewer rounds the higher the count.
inline std::unique_ptr<VantorGame> RampGame()
{
    return RowsGame({{0, 30000, -0.02}, {1, 40000, -0.01}, {2, 12000, -0.004}, {3, 8000, 0.002},
                     {4, 5000, 0.008},  {5, 3000, 0.014},  {6, 2000, 0.02},    {7, 1200, 0.025},
                     {8, 800, 0.0325},  {9, 500, 0.038},   {10, 300, 0.045},   {11, 200, 0.05},
                     {12, 100, 0.055},  {13, 100, 0.06}});
}

// A calculation on a fixture game as the viewer runs it, with the working values of its last
// pass kept. `set` adjusts the six-deck view first.
struct CalcRun {
    VantorViewState view;
    DocalcOutcome outcome;
    VantorCalc calc;
};

template <typename Set>
CalcRun RunDocalc(const VantorGame& g, Set&& set, DocalcHooks hooks = {})
{
    CalcRun run{SixDeckView(g), {}, {}};
    set(run.view);
    const VantorDepthSums sums =
        DepthSums(g, VantorEntryRow(g, run.view.backCounting, static_cast<int>(run.view.XP(vantorxp::Entry).value)));
    hooks.pass = [&](VantorViewState& st, VantorCalc& c, std::string& message) {
        const bool ok = CalculationPass(st, g, sums, c, message);
        run.calc = c;
        return ok;
    };
    run.outcome = Docalc(run.view, g, sums, hooks);
    return run;
}

// Fills the 12 count rows over 79 depth cells of `g`: `rounds(row, depth)` rounds a cell, a
// win/loss of rounds x (row - 3) x `edge` (the edge grows with the count), and a result histogram
// with 45 % of the rounds in each of the first two bins and the rest spread over the other eight.
template <typename Rounds>
inline void FillEdgeCells(VantorGame& g, float edge, Rounds rounds)
{
    const int cells = g.cells();
    for (int row = 0; row < 12; ++row)
        for (int d = 0; d < 79; ++d) {
            const size_t cell = static_cast<size_t>(VantorGame::Cell(row, d));
            const float n = rounds(row, d);
            g.occ[cell] = n;
            g.winLoss[cell] = std::round(n * (row - 3) * edge);
            for (int bin = 0; bin < 10; ++bin)
                g.hist[static_cast<size_t>(bin * cells) + cell] = bin < 2 ? n * 0.45f : n * 0.1f / 8;
        }
}

} // namespace kel::test

#pragma once
// The bet report (`DoGOP`): for the shown game, one row per shuffle point the set recorded,
// deepest first, with the optimal bet of every count in money and the figures of the whole game
// at that shuffle point: "Risk", "W/R", "DI" and "Score".
//
// Each row is the viewer's own calculation (`Docalc`) at that shuffle point alone, with the bets
// panel's choices (deck count, rule set, back-counting and its entry count) and the spread of the
// custom bets; so the row's figures are the summary figures of the optimal bets (`GB` row 2) on
// the same time basis, and every shuffle point starts from the viewer's minimum bet. The report
// takes no departure adjustment.
#include <string>
#include <vector>

#include "stats/tablemodel.h"
#include "vantor/calcstate.h"
#include "vantor/game.h"

namespace kel {

// The bets panel's own controls.
struct VantorBetReportChoice {
    int deckChoice = 0;         // OptDecks3: 0 eight .. 4 single deck
    int ruleChoice = 0;         // OptRules3 / Combo1: 0..8
    bool backCounting = false;  // OptBC3
    double entry = 1;           // XP(8): the back-counting entry true count
    int roundsMax = 0;          // XP(12) maximum: rounds offered for a one-deck game (OptRounds)
};

struct VantorBetReportRow {
    int shufflePoint = 0;       // cards behind it, or rounds dealt with OptRounds
    int shufflePointCell = 0;   // last depth cell included
    VantorLineFigures figures;  // of the optimal bets
    double unit = 0;            // the minimum bet the row's calculation settled on
};

struct VantorBetReport {
    TableModel gop;             // row 0 the heads; rows 1.. one per shuffle point
    std::vector<VantorBetReportRow> rows;
    int colOffset = 0;          // 5 with the extended count range
    bool simulated = false;     // the set holds the chosen game
    double lastUnit = 0;        // XP(4) as the last row left it
};

// Custom bets as whole multiples of the first one (of the unit when the first is 0), and the
// report's spread: the largest multiple.
int VantorCustomSpread(const VantorViewState& viewer, const VantorGame& game);

// First and last shuffle point in cards behind it for the deck choice (one deck counted in rounds
// with `roundsMax` > 0: the first is 27 - roundsMax, never below the one-deck range).
struct VantorShuffleWalk {
    int first = 0, last = 0;
};
VantorShuffleWalk VantorBetReportRange(const VantorGame& game, int deckChoice, bool rounds, int roundsMax);

// The report for `game`, the game of the chosen deck count and rule set as the viewer loaded it.
// `viewer` is the main page as it stands (its grids give the count labels); it is not changed.
VantorBetReport DoGOP(const VantorViewState& viewer, const VantorGame& game, const VantorBetReportChoice& choice);

} // namespace kel

#pragma once
// The bet report (`DoGOP`): for the game of the bets panel's deck count and rule set, one row per
// shuffle point the set recorded, deepest first, with the bet of every count in money and four
// figures of the whole game at that shuffle point: "Risk", "W/R", "DI" and "Score".
//
// The report makes a penetration pass of its own at every shuffle point (two with "Rational
// Bets"), not the viewer's calculation:
// - the count statistics are those of the rounds up to the shuffle point, with the squared
//   results summed once for the whole walk;
// - a count's Kelly bet is the hidden "Bankroll (Units)" box XP(3) times its edge over its mean
//   squared result; the spread is the largest custom bet as a multiple of the first one, with no
//   upper limit;
// - the bets come from the per-count rule, or, while the hidden option is ticked (as it is on a
//   fresh installation), from the ramp that is its own full-Kelly ramp, with the win of the
//   Kelly-bank search taken per 100 rounds, casino chips without the smaller-chip fall-back in the
//   second "Rational Bets" pass, the spread cap in every pass and the unit as it stands;
// - "W/R" is the hourly win in units; "DI" is the win per 100 rounds over the hourly deviation,
//   with no hours or departure factor, and "Score" its square, so a losing line scores as much
//   as a winning one of the same size; "Risk" is the risk of ruin of the win per 100 rounds (per
//   hour with back-counting) against the hourly deviation;
// - unless the minimum bet is set by hand, the unit search repeats the pass with another unit
//   (the Kelly unit, or halving toward a set risk of ruin); the unit found is the first guess of
//   the next shuffle point and stays in the minimum bet when the report is done.
// The viewer's own guards, its minimum bet of 2, its risk mode and its "Bankroll not numeric"
// stop are not part of the pass.
#include <array>
#include <optional>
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

// One row of the report as its last repetition of the pass left it.
struct VantorBetReportRow {
    int shufflePoint = 0;       // cards behind it, or rounds dealt with OptRounds
    int shufflePointCell = 0;   // last depth cell included
    // The bet in money of each count row that has rounds at this shuffle point.
    std::array<std::optional<double>, vantorgame::kMaxRows> bets{};
    double winRate = 0;         // "W/R": win per hour in units
    double sdHour = 0;          // deviation per hour in units
    double di = 0;              // "DI" (0 without a deviation)
    double score = 0;           // "Score"
    double risk = 1;            // "Risk", 0..1
    double unit = 0;            // XP(4) at the last repetition
    double kellyBank = 0;       // `QVKellyBank` after the row
    int repetitions = 0;        // repetitions of the pass, over both "Rational Bets" passes
};

struct VantorBetReport {
    TableModel gop;             // row 0 the heads; rows 1.. one per shuffle point
    std::vector<VantorBetReportRow> rows;
    int colOffset = 0;          // 5 with the extended count range
    bool simulated = false;     // the set holds the chosen game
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

// The chip amount of a money bet in the second "Rational Bets" pass of the report's alternative
// calculation: held to 2.5 x the previous count's chip bet `prev` first (not on the first counted
// row, nor after a count without one), then rounded to casino chips, with no smaller chip taken
// when the rounding passes that limit.
double VantorReportRampBet(double money, double prev, bool firstRow);

// The report for `game`, the game of the chosen deck count and rule set as the viewer loaded it,
// from the viewer's controls and state as they stand (the inputs the viewer copies in before a
// calculation). It leaves in `viewer` what the report's passes set: the minimum bet XP(4) as the
// unit search left it, the Kelly bank, `GA` column 4 (the Kelly units of the last shuffle point),
// the deck count, spread, bankroll, pass code and played rounds of the last pass; the viewer's
// next calculation replaces the rest.
VantorBetReport DoGOP(VantorViewState& viewer, const VantorGame& game, const VantorBetReportChoice& choice);

} // namespace kel

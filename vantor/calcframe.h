#pragma once
// The frame of the Vantor table calculation `docalc`: when it runs, its one or two passes
// ("Rational Bets" makes two, the second with the Kelly bank rounded to a chip amount), the
// re-run after a custom-bet edit, the custom column afterwards, and the first stage of each pass,
// which reads the settings, decides whether the shown game was simulated and fixes the shuffle
// point and the first counted row. The per-count statistics follow (vantor/countstats.h).
//
// The viewer copies its controls into a `VantorViewState`, calls `Docalc` with the loaded game
// and its depth sums, then shows the state's grids, values and `view`.
#include <functional>
#include <optional>
#include <utility>
#include <string>

#include "vantor/calcstate.h"
#include "vantor/figures.h"
#include "vantor/game.h"

namespace kel {

// The range of the shuffle-point spinner XP(0) (cards behind the shuffle point) for a shoe of
// `shoeCards` cards in a set of layout mark `layoutMark`; the depth cell counted up to is the
// range's top less the spinner's value. None for a shoe of another size.
std::optional<std::pair<int, int>> VantorShufflePointRange(int shoeCards, int16_t layoutMark);

// Step 1: the guard flags let a calculation run.
bool DocalcMayRun(const VantorViewState& state);

// "Rational Bets": the Kelly unit in money rounded to an amount of chips (`RationalChipAmount`,
// vantor/figures.h), and the bank in units that the second pass takes from it.
double RoundedBankUnits(double bankroll, double kellyBank);

// Start of a pass (steps 8 and 9.1): minimum bet, custom bets in units, target risk, bankroll,
// the unit search's start and the visibility of the inputs.
void BeginPass(VantorViewState& state, VantorCalc& calc);
// Head of the pass loop (steps 9.2 to 9.14). False ends `docalc`; `message` then holds what to
// show, if anything.
bool PassHead(VantorViewState& state, const VantorGame& game, VantorCalc& calc, std::string& message);
// One calculation pass: its start, then its head, the per-count statistics, the optimal bets and
// the summary figures, repeated while the automatic unit size changes the unit; then the
// summary rows and the reference-book step.
bool CalculationPass(VantorViewState& state, const VantorGame& game, const VantorDepthSums& sums, VantorCalc& calc,
                     std::string& message);

struct DocalcHooks {
    // One pass; `CalculationPass` when empty. False ends `docalc` at once.
    std::function<bool(VantorViewState&, VantorCalc&, std::string& message)> pass;
    // The viewer's custom-bet edit handler, run with row 1 and column 0 when the custom bets are
    // frozen; it reads the custom column back and runs `docalc` once more.
    std::function<void()> customBetEdit;
};

struct DocalcOutcome {
    bool ran = false;        // the guards let it run
    bool completed = false;  // no pass ended it early
    int passes = 0;
    std::string message;     // to show through the message window
};

DocalcOutcome Docalc(VantorViewState& state, const VantorGame& game, const VantorDepthSums& sums,
                     const DocalcHooks& hooks = {});

} // namespace kel

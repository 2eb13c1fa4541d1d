#pragma once
// The reference-book table: for the shown deck count and rules, the per-count statistics with
// the bets of three play-all and three back-counting spreads on the left, and on the right one
// optimal and one practical row per spread with Kelly bank, average bet, win/loss, win and
// deviation per 100 hands, risk of ruin, N0, DI and SCORE.
//
// The book command (`BuildReferenceBook`) sets the viewer's controls for each case and runs the
// calculation again and again; at the end of each pass the book step (`ReferenceBookStep`)
// records what the pass found: "Opt." rows and "Optimal $" bets from calls with a bankroll of
// 1,000,000 under "Only Min Chip Size" (money divided by 100, so it reads as for 10,000),
// "Pract." rows and "Practical $" bets from the second "Rational Bets" pass at 10,000. Each block
// is recorded once: a repeated pass overwrites its own record instead of adding to the bet lists,
// and the calculation that frozen custom bets run inside a call is left out, so the table does
// not depend on the freeze. The table is drawn from the record
// (`RenderReferenceBook`) into `state.book.table`.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "vantor/calcframe.h"
#include "vantor/calcstate.h"
#include "vantor/game.h"

namespace kel {

// The bankroll spinner XP(9): the amount its value v stands for (1 to 1,000,000 in growing
// steps), and the two positions the book uses.
double VantorBankrollOfIndex(int v);
inline constexpr int kBookPracticalBankIndex = 558;  // 10,000
inline constexpr int kBookOptimalBankIndex = 877;    // 1,000,000

// A list of three bets as the table shows it: each a whole number; `collapse` (practical bets)
// shows one value when all are equal; otherwise three zeros show as "0". Values that are missing
// show empty.
std::string VantorFoldBets(const std::vector<std::optional<double>>& values, bool collapse);
// The viewer's `DoComb`: the same for a text of a leading character and comma-separated values
// (",25,25,25").
std::string VantorDoComb(const std::string& text, bool collapse);

// The step at the end of a pass (after the summary rows); does nothing outside a book build.
void ReferenceBookStep(VantorViewState& state, const VantorCalc& calc);

// The table as far as the build has recorded it; complete (22 columns, lists folded, cells
// cleaned) once the last block is in.
TableModel RenderReferenceBook(const VantorBookBuild& build, int deckChoice);

struct VantorBookHooks {
    DocalcHooks docalc;  // passed to every calculation
    // The spread spinner's change handler (the viewer's default ramp of custom bets); without it
    // the top of the spread follows XP(7).
    std::function<void(VantorViewState&)> spreadChanged;
    // Shows the finished table (modal `frmPQA3`).
    std::function<void(const TableModel&)> show;
};

struct VantorBookRun {
    bool built = false;
    std::string message;  // shown instead of building
    int calls = 0;        // calculations run, trial calls included
    int trials = 0;
};

// The book command (`cmdPQA(0)`). Every block is computed at its own spread; afterwards the
// controls the build set (spinners, back-counting, simplify option, rounds mode, spread, bankroll,
// custom bets) are as they were before it.
VantorBookRun BuildReferenceBook(VantorViewState& state, const VantorGame& game, const VantorBookHooks& hooks = {});

} // namespace kel

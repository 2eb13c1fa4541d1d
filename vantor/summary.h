#pragma once
// The summary of a calculation pass and of the whole calculation: the optimal and the custom bet
// lines compared in the summary grid `GB` (row 2 "Optimal", row 3 "Custom": average bet, win per
// 100 units bet, win rate and money per hour, deviation per hand and per hour, risk of ruin, DI,
// c-SCORE, then CE, CE/WR and N0), the Kelly bank of the optimal ramp, and the small grid `G11`
// (Kelly bank, Kelly unit size, the two N0 figures).
//
// Between the per-pass figures and the summary rows stands the automatic unit size: unless the
// user sets the minimum bet by hand, a pass is repeated with another unit, either the Kelly unit
// (bankroll over the Kelly bank) or the result of a halving search that brings the risk of ruin
// of the optimal bets to the target risk.
#include "vantor/calcstate.h"
#include "vantor/game.h"

namespace kel {

// The heads of `GB` (and its row captions), `GA`, `GCB` and the captions of `G11`, as the viewer
// shows them; two-line heads are joined with a carriage return.
void WriteVantorGridHeads(VantorViewState& state);

// Per pass, after the optimal bets: the figures of both lines into `GB` rows 2 and 3, and the
// Kelly bank of the optimal ramp into `qvKellyBank`.
void SummaryFigures(VantorViewState& state, const VantorGame& game, VantorCalc& calc);

// Per pass, after the figures: the average optimal bet (`GB` row 2, column 1); when optimizing
// for the risk of ruin the exact-bet column of `GA` is emptied afterwards.
void AverageOptimalBet(VantorViewState& state, const VantorGame& game, VantorCalc& calc);

// The end of a pass: whether the pass runs again with another unit (XP(4) then holds it).
enum class UnitSearch { Settled, Again };
UnitSearch UnitSearchStep(VantorViewState& state, VantorCalc& calc);

// After the last pass: the grids redraw again (unless the chart window is recomputing), `G11`,
// and `GB` columns 10 (CE), 11 (CE/WR) and 12 (N0) of both rows; the N0 figures are kept in the
// calculation's line figures.
void SummaryRows(VantorViewState& state, VantorCalc& calc);

// The number a cell formatted with `pattern` shows (figures that are read back from what the
// summary shows carry its rounding, whatever the locale's form of the text).
double VantorShownValue(double value, const char* pattern);

} // namespace kel

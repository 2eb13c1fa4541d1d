#pragma once
// The optimal bets of a calculation pass, after the per-count statistics: each count row's bet in
// money (column 6 of `GA`, and `optBetMoney` for the figures that follow).
//
// Normally each count bets its Kelly bet for the bankroll, held to the top of the spread and to at
// least one unit and made playable (a chip multiple, or a unit multiple when that lies closer).
// With the hidden option `OptB` the ramp is instead the one that is its own full-Kelly ramp (18
// steps of the Kelly-bank search), simplified, rounded to casino chips in the second "Rational
// Bets" pass and then made playable; only this calculation plays two hands. When optimizing for
// the risk of ruin, each count's bet is then lowered, money step by money step, for as long as
// that strictly lowers the risk of the whole ramp.
#include "vantor/calcstate.h"
#include "vantor/game.h"

namespace kel {

// The per-count rule: the Kelly bet `kelly` (units) as a bet in money.
double PerCountOptimalBet(double kelly, double unit, double chip, double spreadMax);

// Win rate, deviation per hour and risk of ruin of the current optimal bets played as one hand
// (bets below one unit count as one, above the spread as the spread in the deviation).
VantorLineFigures OptimalOneHandFigures(const VantorViewState& state, const VantorCalc& calc);

// The stage: per-count rule or alternative calculation, then the risk search when optimizing
// for the risk of ruin. Needs `calc.rows` for the pass.
void OptimalBets(VantorViewState& state, const VantorGame& game, VantorCalc& calc);

// Its parts.
void PerCountOptimalBets(VantorViewState& state, const VantorGame& game, VantorCalc& calc);
void AlternativeOptimalBets(VantorViewState& state, const VantorGame& game, VantorCalc& calc);
void OptimizeBetsForRisk(VantorViewState& state, const VantorGame& game, VantorCalc& calc);

} // namespace kel

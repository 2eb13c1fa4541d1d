#pragma once
// The per-count statistics of a calculation pass: for every counted row, the rounds and win/loss
// accumulated up to the shuffle point, and from them the count's share of the played rounds, its
// expected result, standard error, standard deviation and Kelly bet (columns 1 to 5 of `GA`);
// then the standard deviation per hand and per hour of the custom bets (`GB` row 3, columns 5
// and 6). Back-counting plays the rows from the entry count on: the played share and the
// caption of the back-counting option follow from it.
//
// Results in half units (the stored win/loss) become units here: a round's expected result in
// units is 5 x win / rounds / 10, and histogram bin k stands for a result of (k + 1) / 2 units.
#include "vantor/calcstate.h"
#include "vantor/game.h"

namespace kel {

// The largest spread the calculation takes, in units.
inline constexpr int kVantorSpreadCap = 16000;

// Runs after the head of the pass (vantor/calcframe.h) has fixed the shuffle point and the first
// counted row; rows below that row are neither computed nor written.
void CountStatistics(VantorViewState& state, const VantorGame& game, const VantorDepthSums& sums, VantorCalc& calc);

} // namespace kel

#pragma once
// The hand-depth tables: the viewed seat's results by how deep into the shoe each round began.
// A depth step is the round's number in the shoe (rows "1" to "80", the last holding every later
// round too) or, with the configuration's "Shoe Depth" option, the quarter deck in which the
// round began (rows ".00" to "7.75"). Grid row 2 + d shows step d.
//
// Won/lost (type 3) and its cumulative form (22) share one layout, the percentages (4) and their
// cumulative form (23) another. The cumulative tables add the steps up from the deepest one
// upwards, or from the first one down when the accumulation is reversed.
//
// The depth arrays are the seat's own: the seat views add nothing into them, so the all-seats
// view shows seat 1's figures and no average bet.
#include "stats/renderer.h"

namespace kel {

namespace depth_type {
inline constexpr int WonLost = 3;
inline constexpr int Percentages = 4;
inline constexpr int Cumulative = 22;
inline constexpr int CumPercentages = 23;
} // namespace depth_type

inline constexpr int kDepthSteps = 80;

// The text of the standard error of an advantage over `hands` hands, in percent, for hands of
// variance 1.04: "High" from 5 on, then two or three decimals; empty without hands.
std::string DepthStandardErrorText(double hands, const FormatLocale& loc);

void BuildHandDepth(const StatsInput& in, StatsDisplay& d); // 3, 4, 22, 23

} // namespace kel

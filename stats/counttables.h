#pragma once
// The count tables: results row by row over the true count or the running count at the start of
// the hand. Won/lost (types 12 and 13), cumulative (18 and 19), percentages (14 and 15) and the
// standard deviations and variances by true count (27 and 28).
//
// Both count axes hold the highest count first: true-count index i is true count 40 - i and
// running-count index i is running count 70 - i, each in half counts for a seat that keeps that
// count in half units. Row 3 + i shows index i, except in the running-count scheme that shows
// every second index.
#include <string>

#include "records/results.h"
#include "stats/renderer.h"
#include "stats/tablemodel.h"

namespace kel {

namespace count_type {
inline constexpr int TrueWonLost = 12;
inline constexpr int RunningWonLost = 13;
inline constexpr int TruePercentages = 14;
inline constexpr int RunningPercentages = 15;
inline constexpr int TrueCumulative = 18;
inline constexpr int RunningCumulative = 19;
inline constexpr int StandardDeviations = 27;
inline constexpr int Variances = 28;
} // namespace count_type

// How a count table lays its rows out for one seat.
struct CountScheme {
    bool running = false;    // running-count axis (141 indices), else true count (81)
    bool halfLabels = false; // the count index is in half counts
    int step = 1;            // 2: only the even indices are shown (whole running counts)
    int lastIndex = 80;      // 80 or 140
    int dataRows() const { return lastIndex / step + 1; }
};

// The scheme for the seat's count options. A seat whose running count moves in half points
// shows every running-count index with half labels, whether or not it also keeps its true
// count in half counts.
CountScheme CountSchemeFor(bool running, bool halfPoints, bool trueEdge);
CountScheme CountSchemeFor(bool running, const StatsInput& in);

// The label of data row k (0 = the highest index shown): ">39", "+39" .. "0" .. "-39", "<-39",
// or with half labels ">", "19½", "19" .. "+½", "0", "-½" .. "-19½", "<".
std::string CountRowLabel(const CountScheme& scheme, int k);

// The figures of one count index of one seat, from the arrays of its axis.
struct CountFigures {
    double rounds = 0, won = 0, lost = 0, pushed = 0, blackjacks = 0;
    double bet = 0;         // units bet, tenths of a unit
    double winLoss = 0;     // tenths of a unit
    double splits = 0, initialBets = 0, insurances = 0, doubles = 0;
    double squares = 0;     // true count only: squared round results per unit bet
    double squareCount = 0; // true count only: rounds in that sum
    double hands() const { return rounds + splits; }
};
CountFigures CountFiguresAt(const ResultSet& r, bool running, int seat, int index);

// Cell rules shared by the won/lost and cumulative tables.
// Standard error of the advantage over h hands, in percent (a variance of 1.25 per hand).
double StandardErrorPct(double hands);
std::string StandardErrorText(double hands, const FormatLocale& loc);
// The text of a standard error already in percent: "High" from 5 on, two decimals from 0.03 on,
// three below, and empty for 0.
std::string StandardErrorPctText(double pct, const FormatLocale& loc);
// Advantage over the total bet, and over the initial bets (which count each bet twice).
double TotalBetAdvantage(double winLoss, double bet);
double InitialBetAdvantage(double winLoss, double initialBets);

// Table builders, by type.
void BuildCountWonLost(const StatsInput& in, StatsDisplay& d);   // 12, 13
void BuildCountCumulative(const StatsInput& in, StatsDisplay& d); // 18, 19
void BuildCountPercentages(const StatsInput& in, StatsDisplay& d); // 14, 15
void BuildCountDeviations(const StatsInput& in, StatsDisplay& d);  // 27, 28

} // namespace kel

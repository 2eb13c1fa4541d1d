#pragma once
// The formulas of the Vantor tables, each written once: the Kelly bankroll of a bet ramp and one
// step of the search for the ramp that is its own full-Kelly ramp, the risk of ruin, DI,
// c-SCORE, N0 and certainty equivalent, the rounding of a bet to chips, units, casino
// denominations and the simplify table, and the sums of a bet ramp over the count rows at the
// shuffle point. The viewer's calculation (`docalc`), the bet report and the summaries table
// take their figures from here.
//
// Units: a bet "in units" is a multiple of the minimum bet; money is the minimum bet's currency.
// Win/loss sums are stored in half units, so 5 x win x bet is ten times the win in units. Per-row
// arrays of bets are indexed by grid row (table row + 2), 0..20. Every quotient that becomes a
// whole number here is rounded half to even in double precision: a bet, chip count or unit never
// overflows a narrow integer, whatever the bankroll.
#include <array>
#include <limits>
#include <optional>

namespace kel {

struct VantorGame;
struct VantorCountStats;

namespace vantorfig {
// The risk of ruin aimed at unless the user sets one: the risk of a full-Kelly bankroll (e^-2,
// 13.5 %). Every mode but "Set Risk of Ruin" takes it, and it selects the Kelly unit.
inline constexpr double kKellyRisk = 0.135;
// The Kelly bankroll given to a ramp that loses (and the stand-in for a win of exactly 0).
inline constexpr double kLosingKellyBank = 10000000;
inline constexpr double kZeroWin = -0.01;
// Correlation of the two hands of a player playing two spots: the Kelly search takes 0.37, the
// summary figures 0.3727.
inline constexpr double kTwoHandCorrelationSearch = 0.37;
inline constexpr double kTwoHandCorrelation = 0.3727;
inline constexpr int kSimplifyLevels = 11;
} // namespace vantorfig

using VantorSimplifyLevels = std::array<float, vantorfig::kSimplifyLevels>;
using VantorRowBets = std::array<double, 21>;

// Risk of ruin (0..1) of a game that wins `win` and deviates `sd` per period (in units), played
// from `bank` units with no goal and no time limit: ((1 - win/sd) / (1 + win/sd))^(bank / sd), the
// ruin chance of a walk that wins or loses `sd` a step with mean `win` a step (the calculators'
// "Simple" figure). Near a Kelly bankroll (sd^2 / win) it is close to e^-2, a little below it
// as win / sd grows. No deviation, a losing or break-even game, no bankroll, or a win above the
// deviation (no such walk) give 1.
double VantorRiskOfRuin(double win, double sd, double bank);

// Kelly bankroll in units of a ramp whose `variance` and `win` are taken over the same period:
// variance over win. No variance gives 1; a win of exactly 0 counts as -0.01; `fixedBank` (the
// second "Rational Bets" pass) replaces the result; a negative bank becomes 10,000,000.
double VantorKellyBank(double variance, double win, std::optional<double> fixedBank = std::nullopt);

// The departure adjustment of back-counting: `f` = (adjustment % + 100 - percentage of the rounds
// in the lowest count row) / 100 divides win rates, money per hour and c-SCORE; `g` = f^0.5
// divides deviations per hour and DI. Both are 1 when it is off, and a factor of 0 counts as 1.
struct VantorDeparture {
    double f = 1, g = 1;
};
VantorDeparture VantorDepartureFactors(bool on, double adjustPct, double lowRowPct);

// 10 / square root of the hands per hour: turns hourly figures into per-hand ones in DI.
double VantorHourFactor(double handsPerHour);

// DI of hourly `win` and `sd`: 100 x win / sd x hourFactor, that is 1000 x the win per hand over
// the deviation per hand; 0 without a deviation. c-SCORE is DI squared, 0 for a losing game.
double VantorDI(double win, double sd, double hourFactor);
double VantorScore(double win, double sd, double hourFactor);

// N0: the hands after which the expected win equals one standard deviation, (deviation per hand /
// win per hand)^2, from hourly figures. None unless the game wins.
std::optional<double> VantorN0(double winHour, double sdHour, double handsPerHour);

// Certainty equivalent per hour in money of a unit `unit`, hourly `win` and `sd` in units and a
// bankroll of `bankMoney`: the hourly win less the hourly variance over twice the bankroll, both
// in money, departure-adjusted. Over the win rate (unadjusted) it is 1 - sd^2 / (2 x bank / unit
// x win): one half at a full-Kelly bankroll. None for a win rate of 0.
double VantorCertaintyEquivalent(double unit, double win, double sd, double bankMoney, const VantorDeparture& d);
std::optional<double> VantorCEOverWinRate(double unit, double win, double sd, double bankMoney);

// A money bet made playable: the nearest multiple of `chip` (skipped when `chips` is false or
// there is no chip), replaced by the nearest multiple of `unit` to that amount when that lies
// strictly closer to `reference`, the exact bet in money.
double VantorPlayableBet(double money, double reference, double unit, double chip, bool chips = true);

// "Rational Bets": an amount rounded to casino chips (halves to even): below 3.6 unchanged, up to
// 26 fives, up to 135 quarters (25), up to 159 fifties, up to 379 hundreds, then five hundreds;
// never below 0. When the chip chosen would make the amount exceed `limit` (the previous count's
// bet x 2.5), the next smaller chip is taken: fives for quarters, quarters for fifties, fifties
// for hundreds.
double RationalChipAmount(double amount, double limit = std::numeric_limits<double>::infinity());

// The second "Rational Bets" pass of the alternative calculation: a money bet after the previous
// count's chip bet `prev` (0 when it has none) is first held to 2.5 x prev (never on the first
// counted row), then rounded to casino chips under the same limit.
double VantorRationalRampBet(double money, double prev, bool firstRow);

// The simplify table: `units` becomes the nearest of the 11 levels (the lower level on equal
// distances), never below 0. Levels 9 and 10 are always 1 and 0; they are set in `levels`.
double VantorSimplifiedBet(double units, VantorSimplifyLevels& levels);

// Rounds, win/loss (half units) and the result histogram of each count row up to the shuffle
// point, by table row, and the totals the figures divide by. Rows `firstRow`..`lastRow` are the
// ones played.
struct VantorRowSums {
    int firstRow = 0, lastRow = 13;
    std::array<double, 19> rounds{};
    std::array<double, 19> win{};
    std::array<std::array<double, 10>, 19> hist{};  // rounds by result bin: bin k is (k + 1) / 2 units
    double allRounds = 0;     // rounds of every row
    double playedRounds = 1;  // rounds of the rows played, at least 1
    double playedShare = 1;   // played over all with back-counting, else 1
    bool counted(int row) const { return rounds[static_cast<size_t>(row)] > 0; }
};
VantorRowSums VantorRowSumsAt(const VantorGame& game, const VantorCountStats& stats, int firstRow, int shufflePointCell,
                              double playedRounds);

// Sums of a ramp of bets in units over the counted rows: the win (sum of 5 x win x bet, ten times
// the win in units), the action (sum of bet x rounds) and the second moment from the result
// histogram (sum of rounds x (bet x result)^2), the bet held to `floor`..`cap` for the latter.
struct VantorLineSums {
    double win = 0;
    double action = 0;
    double secondMoment = 0;
};
VantorLineSums VantorLineTotals(const VantorRowSums& rows, const VantorRowBets& units, double floor = 0,
                                double cap = std::numeric_limits<double>::infinity());

// Two-hand variance per played round of a ramp from the rows' mean squared results `rowVar`:
// sum of (1 + correlation) x var / 2 x rounds / played x (2 x bet)^2.
double VantorTwoHandVariance(const VantorRowSums& rows, const VantorRowBets& rowVar, const VantorRowBets& units,
                             double correlation);

// One step of the search for the ramp that is its own full-Kelly ramp: the Kelly bank of the
// ramp `ideal` (variance per played round over win per played round; bets below 1 count as 1 in
// the win), then each row with an edge bets its Kelly bet for that bank, x 0.75 with two hands,
// held to 1..`spreadMax`. Returns the bank; `twoHandVariance` receives the ramp's two-hand
// variance. `winScale` multiplies the win before the bank is formed (the bet report takes the
// win per 100 rounds over the hands of an hour).
double VantorKellyBankStep(const VantorRowSums& rows, const VantorRowBets& rowEV, const VantorRowBets& rowVar,
                           VantorRowBets& ideal, double spreadMax, bool twoHands, std::optional<double> fixedBank,
                           double& twoHandVariance, double winScale = 1);

} // namespace kel

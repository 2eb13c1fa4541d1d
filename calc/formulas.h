#pragma once
// The calculators' model: the bankroll is a Brownian motion with drift. One unit of time is 100
// hands; the win rate per 100 hands is the drift W and the square of the standard deviation per
// 100 hands the variance V per unit of time. Ruin is at 0, the bankroll starts at B, the goal is G.
// Plain functions of plain numbers, called by RunCalculator (runcalc.h) and by the tests.
namespace kel::calc {

// Pi as the calculators have always written it (14 decimals), used in the time-limited series.
inline constexpr double kWorkPi = 3.14159265358979;

// The drift and variance of one player, per 100 hands.
struct Diffusion {
    double W = 0; // win rate, units per 100 hands
    double V = 0; // variance, units squared per 100 hands (SD squared)
};

// Term k's decay rate of the time-limited series: 0.5 (k^2 pi^2 V / G^2 + W^2 / V).
double HalfQuadSum(double k, const Diffusion& d, double goal);

// Chance of reaching G before 0, with no limit on hands: (1 - e^(-2aB)) / (1 - e^(-2aG)),
// a = W / V, written so that no exponential overflows; B / G without drift. Clamped to 0..1 (not a
// number is 0), so a V of 0 gives the certain outcome.
double GoalProbability(const Diffusion& d, double bankroll, double goal);
// Chance of reaching 0 before G, with no limit on hands: the goal probability of the mirrored walk.
double RuinProbability(const Diffusion& d, double bankroll, double goal);

// A time-limited barrier probability and how its series ended.
struct SeriesValue {
    double p = 0;        // clamped to 0..1; 0 when the series was given up
    bool givenUp = false; // the series did not settle within 150 terms (or a term overflowed)
    int terms = 0;
};
// Chance of reaching G before 0 within H hundred hands (the eigenfunction series of the first
// passage between two absorbing barriers). At least 15 terms are summed; summing stops once three
// successive sums agree to five decimals, and is given up after 150 terms.
SeriesValue GoalProbabilityWithin(const Diffusion& d, double bankroll, double goal, double hundreds);
// Chance of reaching 0 before G within H hundred hands.
SeriesValue RuinProbabilityWithin(const Diffusion& d, double bankroll, double goal, double hundreds);

// Chance of losing B at some time within H hundred hands, with no goal (first passage to one
// barrier): e^(-2 mu B / sigma^2) N((mu - B) / sigma) + N((-B - mu) / sigma), mu = W H,
// sigma = SD sqrt(H). Tends to e^(-2 W B / V) as H grows.
double TripRisk(const Diffusion& d, double bankroll, double hundreds);

// Ruin chance of a random walk that wins or loses `sd` per step with mean W per step, starting
// B / sd steps from ruin: ((1 - W/sd) / (1 + W/sd))^(B / sd), limited to 0..1; 1 for W <= 0, 0 for
// W > 0 without a spread.
// False when W is above sd (no such walk).
bool SimpleRisk(double winRate, double sd, double bankroll, double& risk);

// The whole number x of units for which m - x .. m + x holds the result with probability `level`
// (0 < level < 1, central): the smallest whole x with N(x / sigma) above (1 + level) / 2.
double RangeHalfWidth(double sigma, double level);

// The inverse of the standard normal distribution, for 0 < p < 1.
double InverseNormalCdf(double p);

} // namespace kel::calc

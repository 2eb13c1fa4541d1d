#include "calc/formulas.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/normaldist.h"
#include "ui/helpers.h"

namespace kel::calc {

double HalfQuadSum(double k, const Diffusion& d, double goal)
{
    return 0.5 * (k * k * kWorkPi * kWorkPi * d.V / (goal * goal) + d.W * d.W / d.V);
}

namespace {

// A probability as the calculators keep it: above 1 is 1; below 0, or not a number (a division
// by a deviation of 0), is 0.
double Clamped(double p) { return std::isnan(p) ? 0 : std::clamp(p, 0.0, 1.0); }

double UnclampedGoalProbability(const Diffusion& d, double bankroll, double goal)
{
    if (bankroll >= goal)
        return 1;
    if (bankroll <= 0)
        return 0;
    const double a = d.W / d.V;
    if (a == 0)
        return bankroll / goal;
    if (a > 0)
        return std::expm1(-2 * a * bankroll) / std::expm1(-2 * a * goal);
    // Against the drift: the same ratio scaled by e^(2aG), so every exponent is at most 0.
    return (std::exp(2 * a * (goal - bankroll)) - std::exp(2 * a * goal)) / -std::expm1(2 * a * goal);
}

// The value the convergence test compares: the probability rounded to five decimals.
double FiveDecimals(double v)
{
    return std::round(v * 100000.0);
}

} // namespace

double GoalProbability(const Diffusion& d, double bankroll, double goal)
{
    // Without a spread (V = 0) the drift alone decides: a winning player reaches the goal for
    // certain (a = +inf gives 1), a losing one never does (0), and one without drift stays where he
    // is (0 / 0, clamped to 0).
    return Clamped(UnclampedGoalProbability(d, bankroll, goal));
}

double RuinProbability(const Diffusion& d, double bankroll, double goal)
{
    return GoalProbability(Diffusion{-d.W, d.V}, goal - bankroll, goal);
}

SeriesValue GoalProbabilityWithin(const Diffusion& d, double bankroll, double goal, double hundreds)
{
    SeriesValue out;
    if (bankroll >= goal) {
        out.p = 1;
        return out;
    }
    if (bankroll <= 0)
        return out;
    const double x = goal - bankroll;
    if (d.V == 0) {
        // No spread: the bankroll moves by W every hundred hands and the series has no terms to
        // sum (each divides by V). The goal is reached within the hands for certain, or never.
        out.p = d.W > 0 && d.W * hundreds >= x ? 1 : 0;
        return out;
    }
    const double a = d.W / d.V;
    const double limitless = GoalProbability(d, bankroll, goal);
    const double scale = d.V / (goal * goal);
    // P = limitless - sum of the terms; e^(a x) is folded into each term's own exponential.
    double sum = 0;
    double current = std::numeric_limits<double>::quiet_NaN(), previous;
    int k = 0;
    do {
        previous = current;
        current = FiveDecimals(limitless - sum);
        if (k > 0) {
            const double lambda = HalfQuadSum(k, d, goal);
            const double term = std::exp(a * x - lambda * hundreds) / lambda * k * kWorkPi *
                                std::sin(k * kWorkPi * x / goal) * scale;
            if (!std::isfinite(term)) {
                out.givenUp = true;
                break;
            }
            sum += term;
        }
        ++k;
        if (k > 150) {
            out.givenUp = true;
            break;
        }
    } while (k < 15 || previous != current || FiveDecimals(limitless - sum) != current);
    out.terms = k;
    if (out.givenUp)
        return out;
    out.p = Clamped(limitless - sum);
    return out;
}

SeriesValue RuinProbabilityWithin(const Diffusion& d, double bankroll, double goal, double hundreds)
{
    return GoalProbabilityWithin(Diffusion{-d.W, d.V}, goal - bankroll, goal, hundreds);
}

double TripRisk(const Diffusion& d, double bankroll, double hundreds)
{
    if (bankroll <= 0)
        return 1;
    if (hundreds <= 0)
        return 0;
    const double mu = d.W * hundreds;
    const double sigma = std::sqrt(d.V * hundreds);
    const double reflected = NormalCdf((mu - bankroll) / sigma);
    // e^(-2 mu B / sigma^2) overflows against a losing drift, where its factor is tiny: add logs.
    const double first = reflected > 0 ? std::exp(-2 * mu * bankroll / (sigma * sigma) + std::log(reflected)) : 0;
    return Clamped(first + NormalCdf((-bankroll - mu) / sigma));
}

bool SimpleRisk(double winRate, double sd, double bankroll, double& risk)
{
    if (winRate <= 0) {
        risk = 1;
        return true;
    }
    if (sd == 0) {
        // A walk that wins W every step and never loses is never ruined.
        risk = 0;
        return true;
    }
    const double r = winRate / sd;
    const double base = (1 - r) / (1 + r);
    if (base < 0)
        return false;
    risk = std::clamp(std::pow(base, bankroll / sd), 0.0, 1.0);
    return std::isfinite(risk);
}

double InverseNormalCdf(double p) { return NormalQuantile(p); }

double RangeHalfWidth(double sigma, double level)
{
    if (!(sigma > 0))
        return 0;
    const double target = level / 2 + 0.5;
    double x = std::max(0.0, std::floor(sigma * InverseNormalCdf(target)));
    // The approximation above and the distribution the answer is checked with may differ in the
    // last digits: settle on the first whole x that the distribution puts above the level.
    while (NormalCdf(x / sigma) <= target)
        ++x;
    while (x > 0 && NormalCdf((x - 1) / sigma) > target)
        --x;
    return x;
}

} // namespace kel::calc

#include "calc/formulas.h"

#include <algorithm>
#include <cmath>
#include <limits>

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

double InverseNormalCdf(double p)
{
    // Rational approximation of the lower, central and upper regions, then one Halley step
    // against the complementary error function.
    static const double a[] = {-3.969683028665376e+01, 2.209460984245205e+02, -2.759285104469687e+02,
                               1.383577518672690e+02,  -3.066479806614716e+01, 2.506628277459239e+00};
    static const double b[] = {-5.447609879822406e+01, 1.615858368580409e+02, -1.556989798598866e+02,
                               6.680131188771972e+01,  -1.328068155288572e+01};
    static const double c[] = {-7.784894002430293e-03, -3.223964580411365e-01, -2.400758277161838e+00,
                               -2.549732539343734e+00, 4.374664141464968e+00,  2.938163982698783e+00};
    static const double e[] = {7.784695709041462e-03, 3.224671290700398e-01, 2.445134137142996e+00,
                               3.754408661907416e+00};
    const double low = 0.02425;
    double x;
    if (p < low) {
        const double q = std::sqrt(-2 * std::log(p));
        x = (((((c[0] * q + c[1]) * q + c[2]) * q + c[3]) * q + c[4]) * q + c[5]) /
            ((((e[0] * q + e[1]) * q + e[2]) * q + e[3]) * q + 1);
    } else if (p <= 1 - low) {
        const double q = p - 0.5, r = q * q;
        x = (((((a[0] * r + a[1]) * r + a[2]) * r + a[3]) * r + a[4]) * r + a[5]) * q /
            (((((b[0] * r + b[1]) * r + b[2]) * r + b[3]) * r + b[4]) * r + 1);
    } else {
        const double q = std::sqrt(-2 * std::log1p(-p));
        x = -(((((c[0] * q + c[1]) * q + c[2]) * q + c[3]) * q + c[4]) * q + c[5]) /
            ((((e[0] * q + e[1]) * q + e[2]) * q + e[3]) * q + 1);
    }
    const double err = 0.5 * std::erfc(-x / std::sqrt(2.0)) - p;
    const double u = err * std::sqrt(2 * M_PI) * std::exp(x * x / 2);
    return x - u / (1 + x * u / 2);
}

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

// The calculators' formulas against independent evaluations: a finite-difference solution of the
// same diffusion, the closed forms of the infinite horizon and a direct solution of the random walk.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "calc/formulas.h"
#include "ui/helpers.h"

namespace kel::calc {
namespace {

// Solves a tridiagonal system in place (sub, diag, super, rhs -> solution).
void Thomas(std::vector<double> a, std::vector<double> b, std::vector<double> c, std::vector<double>& d)
{
    const size_t n = d.size();
    for (size_t i = 1; i < n; ++i) {
        const double m = a[i] / b[i - 1];
        b[i] -= m * c[i - 1];
        d[i] -= m * d[i - 1];
    }
    d[n - 1] /= b[n - 1];
    for (size_t i = n - 1; i-- > 0;)
        d[i] = (d[i] - c[i] * d[i + 1]) / b[i];
}

// u(x, t): chance that the walk from x reaches G before 0 within t, from u_t = W u_x + V/2 u_xx with
// u(0) = 0, u(G) = 1, u(x, 0) = 0 inside. Crank-Nicolson on a fine grid, started with backward
// Euler steps so the jump at the goal does not ring.
double GoalWithinByGrid(double W, double V, double B, double G, double H)
{
    const int n = 700; // intervals
    const double dx = G / n;
    const int steps = 4000;
    const double dt = H / steps;
    const double diff = V / 2 / (dx * dx), adv = W / (2 * dx);
    std::vector<double> u(n + 1, 0.0);
    u[n] = 1;
    auto step = [&](double theta, double h) {
        const size_t m = n - 1;
        std::vector<double> a(m), b(m), c(m), d(m);
        for (int i = 1; i < n; ++i) {
            const double lo = diff - adv, hi = diff + adv; // coefficients of u[i-1], u[i+1]
            const double explicitPart = lo * u[i - 1] - 2 * diff * u[i] + hi * u[i + 1];
            a[i - 1] = -theta * h * lo;
            b[i - 1] = 1 + theta * h * 2 * diff;
            c[i - 1] = -theta * h * hi;
            d[i - 1] = u[i] + (1 - theta) * h * explicitPart;
            if (i == n - 1)
                d[i - 1] += theta * h * hi * u[n];
        }
        Thomas(a, b, c, d);
        for (int i = 1; i < n; ++i)
            u[i] = d[i - 1];
    };
    for (int s = 0; s < 8; ++s)
        step(1.0, dt / 2); // four whole steps' worth of backward Euler at half size
    for (int s = 4; s < steps; ++s)
        step(0.5, dt);
    const double pos = B / dx;
    const int i = static_cast<int>(pos);
    return u[i] + (pos - i) * (u[i + 1] - u[i]);
}

struct BarrierCase {
    double W, sd, B, G, hands;
};

TEST(Barrier, TimeLimitedSeriesAgreesWithAFiniteDifferenceSolution)
{
    const BarrierCase cases[] = {
        {2.15, 27.79, 1000, 1400, 50000}, // the calculators' default figures
        {2.15, 27.79, 300, 1400, 20000},
        {0, 27.79, 500, 1000, 30000},     // no edge
        {-1.5, 25, 600, 900, 20000},      // losing game
        {5, 20, 200, 2000, 100000},
    };
    for (const BarrierCase& c : cases) {
        const Diffusion d{c.W, c.sd * c.sd};
        const double H = c.hands / 100;
        const SeriesValue goal = GoalProbabilityWithin(d, c.B, c.G, H);
        const SeriesValue ruin = RuinProbabilityWithin(d, c.B, c.G, H);
        ASSERT_FALSE(goal.givenUp);
        ASSERT_FALSE(ruin.givenUp);
        const double goalGrid = GoalWithinByGrid(c.W, d.V, c.B, c.G, H);
        // Ruin before the goal is reaching the goal of the mirrored walk.
        const double ruinGrid = GoalWithinByGrid(-c.W, d.V, c.G - c.B, c.G, H);
        EXPECT_NEAR(goal.p, goalGrid, 1e-4) << c.W << " " << c.B << " " << c.G << " " << c.hands;
        EXPECT_NEAR(ruin.p, ruinGrid, 1e-4) << c.W << " " << c.B << " " << c.G << " " << c.hands;
        EXPECT_LE(goal.p + ruin.p, 1 + 1e-9);
    }
}

TEST(Barrier, WithoutALimitMatchesTheClosedFormAndTheLongLimit)
{
    const Diffusion d{2.15, 27.79 * 27.79};
    const double a = d.W / d.V;
    const double want = (1 - std::exp(-2 * a * 1000)) / (1 - std::exp(-2 * a * 1400));
    EXPECT_NEAR(GoalProbability(d, 1000, 1400), want, 1e-14);
    EXPECT_NEAR(GoalProbability(d, 1000, 1400) + RuinProbability(d, 1000, 1400), 1, 1e-14);
    // A very long limit is no limit.
    EXPECT_NEAR(GoalProbabilityWithin(d, 1000, 1400, 1e6).p, want, 1e-6);
    EXPECT_NEAR(RuinProbabilityWithin(d, 1000, 1400, 1e6).p, 1 - want, 1e-6);
    // An unreachable goal leaves the infinite-horizon risk of ruin e^(-2WB/V).
    EXPECT_NEAR(RuinProbability(d, 1000, 1e7), std::exp(-2 * d.W * 1000 / d.V), 1e-12);
    // No edge: a fair game reaches the goal with chance B / G.
    EXPECT_DOUBLE_EQ(GoalProbability({0, 400}, 250, 1000), 0.25);
    EXPECT_DOUBLE_EQ(RuinProbability({0, 400}, 250, 1000), 0.75);
    // Strong drifts overflow no exponential.
    EXPECT_NEAR(GoalProbability({50, 1}, 100, 100000), 1, 1e-12);
    EXPECT_NEAR(GoalProbability({-50, 1}, 99990, 100000), 0, 1e-12);
    EXPECT_NEAR(RuinProbability({-50, 1}, 100, 100000), 1, 1e-12);
    // Already at the goal or ruined.
    EXPECT_EQ(GoalProbability(d, 1400, 1400), 1);
    EXPECT_EQ(GoalProbabilityWithin(d, 0, 1400, 10).p, 0);
    EXPECT_EQ(RuinProbabilityWithin(d, 0, 1400, 10).p, 1);
}

TEST(TripRiskFormula, MatchesTheSingleBarrierFirstPassageAndItsLimit)
{
    const Diffusion d{2.15, 27.79 * 27.79};
    // Infinite horizon: e^(-2WB/V).
    EXPECT_NEAR(TripRisk(d, 1000, 1e9), std::exp(-2 * d.W * 1000 / d.V), 1e-9);
    // Without drift the reflection principle gives 2 N(-B / sigma).
    EXPECT_NEAR(TripRisk({0, 400}, 200, 100), 2 * 0.5 * std::erfc(200 / (20 * 10) / std::sqrt(2.0)), 1e-12);
    // Against the time-limited double barrier with a goal out of reach.
    EXPECT_NEAR(TripRisk(d, 1000, 500), RuinProbabilityWithin(d, 1000, 20000, 500).p, 1e-4);
    // A losing game overflows nothing and is almost sure ruin over a long trip.
    EXPECT_NEAR(TripRisk({-30, 100}, 100, 1e4), 1, 1e-12);
    EXPECT_EQ(TripRisk(d, 0, 10), 1);
}

// Ruin of a walk winning one unit with chance p, from n units, by solving r(i) = p r(i+1) +
// (1-p) r(i-1) with r(0) = 1 and a far absorbing top.
double WalkRuin(double p, int n)
{
    const int top = 4000;
    std::vector<double> a(top - 1, -(1 - p)), b(top - 1, 1.0), c(top - 1, -p), d(top - 1, 0.0);
    d[0] = 1 - p;
    Thomas(a, b, c, d);
    return d[n - 1];
}

TEST(SimpleRiskFormula, IsTheRandomWalksRuinChance)
{
    const struct {
        double W, sd, B;
    } cases[] = {{0.1, 1, 10}, {0.05, 1, 40}, {2, 10, 100}, {0.3, 1, 3}};
    for (const auto& c : cases) {
        double r = 0;
        ASSERT_TRUE(SimpleRisk(c.W, c.sd, c.B, r));
        const double p = (1 + c.W / c.sd) / 2; // mean W per step of +-sd
        EXPECT_NEAR(r, WalkRuin(p, static_cast<int>(c.B / c.sd)), 1e-9) << c.W << " " << c.B;
    }
    double r = 0;
    EXPECT_TRUE(SimpleRisk(-0.5, 1, 10, r));
    EXPECT_EQ(r, 1);
    EXPECT_TRUE(SimpleRisk(-5, 1, 10, r)); // losing more than a step per step is still sure ruin
    EXPECT_EQ(r, 1);
    EXPECT_TRUE(SimpleRisk(0, 1, 10, r));
    EXPECT_EQ(r, 1);
    EXPECT_TRUE(SimpleRisk(1, 1, 10, r)); // never loses
    EXPECT_EQ(r, 0);
    EXPECT_FALSE(SimpleRisk(1.5, 1, 10, r)); // no walk of +-1 steps wins 1.5 a step
}

TEST(NormalInverse, InvertsTheDistribution)
{
    for (double p : {1e-10, 0.001, 0.02425, 0.1, 0.5, 0.8, 0.975, 0.999, 1 - 1e-9})
        EXPECT_NEAR(0.5 * std::erfc(-InverseNormalCdf(p) / std::sqrt(2.0)), p, 1e-12 * std::max(1.0, p / (1 - p))) << p;
    EXPECT_NEAR(InverseNormalCdf(0.975), 1.959963984540054, 1e-12);
}

TEST(Range, HalfWidthIsTheFirstWholeUnitAboveTheLevel)
{
    // 95% of 50,000 hands at SD 27.79: 1.96 sigma, sigma = 621.4.
    const double sigma = std::sqrt(500.0) * 27.79;
    const double x = RangeHalfWidth(sigma, 0.95);
    EXPECT_EQ(x, 1218);
    EXPECT_GT(NormalCdf(x / sigma), 0.975);
    EXPECT_LE(NormalCdf((x - 1) / sigma), 0.975);
    // Far beyond what a count from zero to 32,000 reaches.
    const double wide = RangeHalfWidth(1e6, 0.99);
    EXPECT_NEAR(wide, 2.5758293e6, 1);
    EXPECT_EQ(RangeHalfWidth(0, 0.95), 0);
}

} // namespace
} // namespace kel::calc

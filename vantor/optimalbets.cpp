/*
 * Turns Kelly sizes per count into playable money bets and leaves them in column 6 of the grid and
 * in optBetMoney. OptimalBets picks one of two ramp calculations by hiddenCalcOff and, in risk
 * mode, passes the ramp on to a greedy search that lowers it. The ramp has to be filled first,
 * because the search starts from the optBetMoney it finds and reads it back in units for its
 * trials. Count row r sits at index r + 2 in the grid and in the per-count arrays.
 */
#include "vantor/optimalbets.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "base/format.h"
#include "base/vbnum.h"

namespace kel {

namespace {

constexpr int kKellySteps = 18;

size_t At(int gridRow) { return static_cast<size_t>(gridRow); }

double Unit(const VantorViewState& s) { return s.XP(vantorxp::MinBet).value; }
double Chip(const VantorViewState& s) { return s.XP(vantorxp::MinChip).value; }

std::string BetText(double money, bool twoHands) { return (twoHands ? "2x" : "") + Format(money, "###0"); }

// The optimal bets in units, as the figures read them.
VantorRowBets OptimalUnits(const VantorViewState& s, const VantorCalc& c)
{
    VantorRowBets units{};
    for (size_t i = 0; i < units.size(); ++i)
        units[i] = static_cast<double>(c.optBetMoney[i]) / Unit(s);
    return units;
}

} // namespace

double PerCountOptimalBet(double kelly, double unit, double chip, double spreadMax)
{
    // The money is capped at the spread while the uncapped Kelly bet goes along as the second
    // argument: unit 10, spread 8 and Kelly 12 give 80 and 120. Rounding to a chip can leave the
    // range, so both limits are applied again below.
    const double money = std::min(kelly, spreadMax) * unit;
    double bet = VantorPlayableBet(money, unit * kelly, unit, chip);
    if (bet < unit)
        bet = unit;
    if (bet > unit * spreadMax)
        bet = unit * spreadMax;
    return bet;
}

VantorLineFigures OptimalOneHandFigures(const VantorViewState& s, const VantorCalc& c)
{
    VantorLineFigures f;
    const VantorRowSums& rows = c.rows;
    const double hands = s.XP(vantorxp::HandsPerHour).value;
    f.sums = VantorLineTotals(rows, OptimalUnits(s, c), 1, s.spreadMax);
    // Evaluated from left to right in double, so 10 / 100 is a tenth here; put in brackets it
    // would be an integer division and give 0.
    f.winRate = hands * f.sums.win * 10 / 100 / rows.allRounds;
    // The second moment is averaged over the played rounds, so the hourly hands are first scaled
    // by the share of rounds played.
    f.sdHour = std::sqrt(hands * rows.playedShare * f.sums.secondMoment / rows.playedRounds);
    f.risk = VantorRiskOfRuin(f.winRate, f.sdHour, s.bankrollUnits);
    return f;
}

void PerCountOptimalBets(VantorViewState& s, const VantorGame& game, VantorCalc& c)
{
    for (int r = c.firstRow; r <= game.lastRow(); ++r) {
        if (!c.rows.counted(r))
            continue;
        const int i = r + 2;
        const double bet = PerCountOptimalBet(c.stats.kellyUnits[At(i)], Unit(s), Chip(s), s.spreadMax);
        if (!s.computedChartMode)
            s.ga.setText(i, 6, Format(bet, "###0"));
        c.optBetMoney[At(i)] = static_cast<int64_t>(RoundHalfEven(bet));
    }
}

void AlternativeOptimalBets(VantorViewState& s, const VantorGame& game, VantorCalc& c)
{
    const VantorRowSums& rows = c.rows;
    VantorCountStats& st = c.stats;
    const int lastRow = game.lastRow();
    const bool secondRational = s.passCode == 2;

    // The search starts from a ramp above its limit: with spread 8 a count with positive
    // expectation begins at 16 units, the others at 1.
    for (int r = c.firstRow; r <= lastRow; ++r)
        c.idealUnits[At(r + 2)] = st.rowEV[At(r + 2)] > 0 ? 2.0 * s.spreadMax : 1;
    const std::optional<double> fixedBank =
        secondRational ? std::optional<double>(s.roundedBankUnits) : std::nullopt;
    for (int step = 0; step < kKellySteps; ++step)
        s.qvKellyBank = VantorKellyBankStep(rows, st.rowEV, st.rowVar, c.idealUnits, s.spreadMax, c.twoHands,
                                            fixedBank, c.twoHandVariance);

    c.prevBetMoney.fill(0);
    // Shifted by one so that the row before row 0 has an element of its own, which stays 0.
    auto prev = [&](int row) -> int64_t& { return c.prevBetMoney[static_cast<size_t>(row + 1)]; };
    const double unit = RoundHalfEven(Unit(s));
    for (int r = c.firstRow; r <= lastRow; ++r) {
        if (!rows.counted(r))
            continue;
        const int i = r + 2;
        double x = c.idealUnits[At(i)];
        // In risk mode the simplifying waits for OptimizeBetsForRisk, which applies it after its
        // search.
        if (!s.riskMode() && c.useSimplifyTable)
            x = VantorSimplifiedBet(x, s.simplifyLevels);
        if (!s.riskMode() && c.minBetMultiples)
            x = std::max(RoundHalfEven(x), 0.0);
        if (secondRational) {
            const double kellyUnitMoney = RoundHalfEven(s.bankroll / s.qvKellyBank);
            if (kellyUnitMoney != 0) {
                const double stepUnit =
                    !s.kellyMode() && c.targetRisk != vantorfig::kKellyRisk ? unit : RoundHalfEven(kellyUnitMoney);
                const double m = RoundHalfEven(stepUnit * x);
                const double before = static_cast<double>(prev(r - 1));
                // With 20 on the row before and 80 wanted here, limited is 50. It decides whether
                // the bet is still below the top of the spread; the ramp function gets the full 80
                // and the 20.
                const bool first = r == c.firstRow;
                // The denomination rounding applies to the bet as the ramp limit leaves it.
                const double limited = !first && before != 0 && 2.5 * before < m ? RoundHalfEven(2.5 * before) : m;
                if (limited < s.spreadMax * stepUnit && stepUnit != 0) {
                    const double y = VantorRationalRampBet(m, before, first);
                    // A row that skips this step leaves its entry at 0, and the next row then has
                    // no ramp limit.
                    prev(r) = static_cast<int64_t>(RoundHalfEven(y));
                    x = y / stepUnit;
                }
            }
            x = std::max(x, 0.0);
        }
        double bet = VantorPlayableBet(unit * x, unit * x, unit, Chip(s), !c.useSimplifyTable);
        if (bet < Unit(s))
            bet = unit;
        if (bet > s.spreadMax * unit && !secondRational)
            bet = s.spreadMax * unit;
        if (!s.computedChartMode)
            s.ga.setText(i, 6, BetText(bet, c.twoHands));
        c.optBetMoney[At(i)] = static_cast<int64_t>(RoundHalfEven(bet));
        s.ga.setText(i, 5, Format(c.idealUnits[At(i)], "##0.00"));
        // Replaces the per-count Kelly figure with the unrounded ramp value, not with the playable
        // bet.
        st.kellyUnits[At(i)] = c.idealUnits[At(i)];
    }
}

void OptimizeBetsForRisk(VantorViewState& s, const VantorGame& game, VantorCalc& c)
{
    const int lastRow = game.lastRow();
    double best = OptimalOneHandFigures(s, c).risk;
    for (int q = c.firstRow; q <= lastRow; ++q) {
        // The reference matters: trial bets are written into optBetMoney itself, where
        // OptimalOneHandFigures reads them, and a rejected cut is put back. If 49 and 48 lower the
        // risk from 50 but 47 leaves it equal, the row ends at 48. Rows are visited once, so later
        // cuts do not reopen an earlier row.
        int64_t& bet = c.optBetMoney[At(q + 2)];
        while (bet > 1) {
            --bet;
            const double risk = OptimalOneHandFigures(s, c).risk;
            if (risk < best) {
                best = risk;
                continue;
            }
            ++bet;
            break;
        }
    }

    const double unit = Unit(s);
    for (int r = c.firstRow; r <= lastRow; ++r) {
        if (!c.rows.counted(r))
            continue;
        const int i = r + 2;
        // The search moves in single money steps, so its results have to be simplified and made
        // playable again before they are shown.
        double t = static_cast<double>(c.optBetMoney[At(i)]) / unit;
        if (c.useSimplifyTable)
            t = VantorSimplifiedBet(t, s.simplifyLevels);
        t = std::min(t, static_cast<double>(s.spreadMax));
        double bet = VantorPlayableBet(t * unit, t * unit, unit, Chip(s), !c.useSimplifyTable);
        if (bet < unit)
            bet = unit;
        if (bet > unit * s.spreadMax)
            bet = unit * s.spreadMax;
        if (!s.computedChartMode)
            s.ga.setText(i, 6, BetText(bet, c.twoHands));
        c.optBetMoney[At(i)] = static_cast<int64_t>(RoundHalfEven(bet));
    }
}

void OptimalBets(VantorViewState& s, const VantorGame& game, VantorCalc& c)
{
    if (s.hiddenCalcOff)
        PerCountOptimalBets(s, game, c);
    else
        AlternativeOptimalBets(s, game, c);
    if (s.riskMode())
        OptimizeBetsForRisk(s, game, c);
}

} // namespace kel

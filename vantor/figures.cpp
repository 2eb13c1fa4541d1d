/*
 * Turns sums over the count rows into bankroll, risk and rate figures, and turns exact bets into
 * playable ones. The functions keep no state: results come back as return values or through
 * reference arguments. `VantorRowSumsAt` condenses the game's depth cells into one total per row,
 * and the ramp functions work on those totals instead of the game. `VantorKellyBankStep` rewrites
 * the ramp it is given, so a caller repeats it on the same array to approach a ramp that
 * reproduces itself.
 */
#include "vantor/figures.h"

#include <algorithm>
#include <cmath>

#include "base/vbnum.h"
#include "vantor/calcstate.h"
#include "vantor/game.h"

namespace kel {

namespace {

// `of` must not be 0. Halves go to the even count: 12.5 in fives is 2.5 chips, which becomes 2 and
// gives 10.
double Multiple(double amount, double of) { return RoundHalfEven(amount / of) * of; }

} // namespace

double VantorRiskOfRuin(double win, double sd, double bank)
{
    // Written as a negated comparison so that a deviation that is not a number also ends here.
    if (!(sd > 0) || !std::isfinite(win) || !std::isfinite(sd) || !std::isfinite(bank))
        return 1;
    const double ratio = win / sd;
    const double base = (1 - ratio) / (1 + ratio);
    // A win above the deviation (or a loss beyond it) leaves no walk of that kind: no risk to
    // evaluate, so the figure stays at 1.
    if (!(base >= 0))
        return 1;
    // A win of 0.01, a deviation of 1 and a bank of 100 give (0.99 / 1.01)^100 = 0.135. A losing
    // game has a base above 1, and the clamp brings its result back to 1.
    const double risk = std::pow(base, bank / sd);
    return std::isfinite(risk) ? std::clamp(risk, 0.0, 1.0) : 1;
}

double VantorKellyBank(double variance, double win, std::optional<double> fixedBank)
{
    if (win == 0)
        win = vantorfig::kZeroWin;
    double bank = variance == 0 ? 1 : variance / win;
    if (fixedBank)
        bank = *fixedBank;
    // Tested after `fixedBank` is applied, so a negative fixed bank is replaced as well.
    if (bank < 0)
        bank = vantorfig::kLosingKellyBank;
    return bank;
}

VantorDeparture VantorDepartureFactors(bool on, double adjustPct, double lowRowPct)
{
    VantorDeparture d;
    if (!on)
        return d;
    d.f = (adjustPct + 100 - lowRowPct) / 100;
    // Callers divide by both factors, so a 0 must not get through.
    if (d.f == 0)
        d.f = 1;
    d.g = std::sqrt(d.f);
    return d;
}

// The product reduces to 10 / sqrt(hands): 100 hands give 1, 400 give 0.5. The hands per hour must
// be above 0.
double VantorHourFactor(double handsPerHour) { return (std::sqrt(handsPerHour) * 1 / 10) * (1 / handsPerHour * 100); }

double VantorDI(double win, double sd, double hourFactor) { return sd == 0 ? 0 : win / sd * 100 * hourFactor; }

double VantorScore(double win, double sd, double hourFactor)
{
    // Squaring would make a loss look like a gain, so a negative win is caught before DI is
    // formed.
    if (win < 0 || sd == 0)
        return 0;
    const double di = VantorDI(win, sd, hourFactor);
    return di * di;
}

std::optional<double> VantorN0(double winHour, double sdHour, double handsPerHour)
{
    // Both figures are rescaled to 100 hands. A win of 2 and a deviation of 20 at 100 hands per
    // hour give n = 20 / 2 x 10 = 100, so N0 is 10000 hands.
    const double sd100 = 10 * sdHour / std::sqrt(handsPerHour);
    const double ev100 = 100 * winHour / handsPerHour;
    if (!(ev100 > 0))
        return std::nullopt;
    const double n = sd100 / ev100 * 10;
    return n * n;
}

double VantorCertaintyEquivalent(double unit, double win, double sd, double bankMoney, const VantorDeparture& d)
{
    // A unit of 10, a win of 2, a deviation of 20, a bank of 2000 and no adjustment give 10 x (2 -
    // 400 / 400) = 10 in money, half of the 20 won.
    const double sdAdj = sd / d.g;
    return unit * (win / d.f - sdAdj * sdAdj / (2 * bankMoney / unit));
}

std::optional<double> VantorCEOverWinRate(double unit, double win, double sd, double bankMoney)
{
    if (win == 0)
        return std::nullopt;
    return unit * (win - sd * sd / (2 * bankMoney / unit)) / (unit * win);
}

double VantorPlayableBet(double money, double reference, double unit, double chip, bool chips)
{
    double bet = chips && chip > 0 ? Multiple(money, chip) : money;
    if (unit > 0) {
        // The unit multiple is taken from the chip amount but judged against the exact bet. An
        // exact bet of 38 with chip 25 and unit 15 first becomes 50, then 45, which is closer to
        // 38.
        const double units = Multiple(bet, unit);
        if (std::fabs(units - reference) < std::fabs(bet - reference))
            bet = units;
    }
    return bet;
}

double RationalChipAmount(double amount, double limit)
{
    if (amount < 3.6)
        return std::max(amount, 0.0);
    // Each band: its upper end, its chip and the smaller chip taken when the ramp limit is passed.
    struct Band {
        double below, chip, smaller;
    };
    // Upper ends are exclusive and the first match wins, so the bands must stay in ascending
    // order. A smaller chip of 0 means there is no fallback, as for fives and for the 500 default.
    static constexpr Band kBands[] = {{26.5, 5, 0}, {135.5, 25, 5}, {159.5, 50, 25}, {379.5, 100, 50}};
    double chip = 500, smaller = 0;
    for (const Band& b : kBands)
        if (amount < b.below) {
            chip = b.chip;
            smaller = b.smaller;
            break;
        }
    double y = Multiple(amount, chip);
    // An amount of 120 under a limit of 120 rounds to 125 in quarters, so it is rounded again in
    // fives and stays 120.
    if (smaller > 0 && limit < y)
        y = Multiple(amount, smaller);
    return std::max(y, 0.0);
}

double VantorRationalRampBet(double money, double prev, bool firstRow)
{
    const double limit = 2.5 * prev;
    // After a bet of 48 the limit is 120, so a bet of 200 is cut to 120 before the chips are
    // chosen.
    if (!firstRow && prev != 0 && limit < money)
        money = RoundHalfEven(limit);
    return RationalChipAmount(money, limit);
}

double VantorSimplifiedBet(double units, VantorSimplifyLevels& levels)
{
    levels[9] = 1;
    levels[10] = 0;
    float best = 999999;
    double bet = units;
    for (float level : levels) {
        const float distance = static_cast<float>(std::fabs(units - level));
        // The strict comparison keeps the earlier level on a tie: 0.5 lies equally far from levels
        // 9 and 10 and becomes 1 unless another level is nearer.
        if (distance < best) {
            best = distance;
            bet = level;
        }
    }
    return std::max(bet, 0.0);
}

// Reads the running sums, so `CountStatistics` must already have filled them for the same first
// row and shuffle point. Rows before `firstRow` stay at 0.
VantorRowSums VantorRowSumsAt(const VantorGame& game, const VantorCountStats& stats, int firstRow, int spc,
                              double playedRounds)
{
    VantorRowSums rows;
    rows.firstRow = firstRow;
    rows.lastRow = game.lastRow();
    for (int r = firstRow; r <= rows.lastRow; ++r) {
        const size_t at = static_cast<size_t>(r);
        rows.rounds[at] = stats.CumRounds(r, spc);
        rows.win[at] = stats.CumWin(r, spc);
        for (int k = 0; k < vantorgame::kBins; ++k) {
            double h = 0;
            for (int d = 0; d <= spc; ++d)
                h += game.Hist(k, r, d);
            rows.hist[at][static_cast<size_t>(k)] = h;
        }
    }
    rows.allRounds = stats.allRounds;
    rows.playedRounds = playedRounds;
    rows.playedShare = stats.playedShare;
    return rows;
}

VantorLineSums VantorLineTotals(const VantorRowSums& rows, const VantorRowBets& units, double floor, double cap)
{
    VantorLineSums sums;
    for (int r = rows.firstRow; r <= rows.lastRow; ++r) {
        if (!rows.counted(r))
            continue;
        const size_t at = static_cast<size_t>(r);
        const double u = units[at + 2];
        sums.win += 5 * rows.win[at] * u;
        sums.action += u * rows.rounds[at];
        // Only the second moment uses the held bet. With a floor of 1, a bet of 0 adds nothing to
        // win or action but still adds the variance of a one-unit bet.
        const double b = std::min(std::max(u, floor), cap);
        for (int k = 0; k < 10; ++k) {
            const double x = b * (k + 1) / 2;
            sums.secondMoment += rows.hist[at][static_cast<size_t>(k)] * x * x;
        }
    }
    return sums;
}

double VantorTwoHandVariance(const VantorRowSums& rows, const VantorRowBets& rowVar, const VantorRowBets& units,
                             double correlation)
{
    double v = 0;
    for (int r = rows.firstRow; r <= rows.lastRow; ++r) {
        const size_t at = static_cast<size_t>(r);
        const double var = rowVar[at + 2];
        const double bet = 2 * units[at + 2];
        // Two equal bets b have a joint variance of 2 x (1 + correlation) x var x b^2, which this
        // product equals. With var 1.25, correlation 0.37 and one unit on each hand in every round
        // it is 3.425.
        v += (var + correlation * var) * 0.5 * rows.rounds[at] / rows.playedRounds * bet * bet;
    }
    return v;
}

double VantorKellyBankStep(const VantorRowSums& rows, const VantorRowBets& rowEV, const VantorRowBets& rowVar,
                           VantorRowBets& ideal, double spreadMax, bool twoHands, std::optional<double> fixedBank,
                           double& twoHandVariance, double winScale)
{
    double winPct = 0;  // win per 100 rounds of all rows, in units
    double oneHand = 0;
    const double hands = twoHands ? 2 : 1;
    for (int r = rows.firstRow; r <= rows.lastRow; ++r) {
        const size_t at = static_cast<size_t>(r);
        const double bet = ideal[at + 2];
        // Win is in half units, so 50 x win / all rounds is the win in units per 100 rounds.
        if (rows.rounds[at] != 0)
            winPct += 10 * 5 * rows.win[at] * std::max(bet, 1.0) / rows.allRounds;
        for (int k = 0; k < 10; ++k) {
            const double x = (k + 1) / 2.0 * bet * hands;
            oneHand += rows.hist[at][static_cast<size_t>(k)] * x * x;
        }
    }
    if (twoHands)
        winPct *= 2;
    winPct *= winScale;
    twoHandVariance = VantorTwoHandVariance(rows, rowVar, ideal, vantorfig::kTwoHandCorrelationSearch);
    // Variance per played round over win per played round, both scaled to all rounds.
    const double variance = twoHands ? rows.playedShare * 100 * twoHandVariance
                                     : rows.playedShare * 100 * oneHand / rows.playedRounds;
    // The bank must be formed from the incoming ramp before the loop below overwrites it.
    const double bank = VantorKellyBank(variance, winPct, fixedBank);

    for (int r = rows.firstRow; r <= rows.lastRow; ++r) {
        double& bet = ideal[static_cast<size_t>(r + 2)];
        const double ev = rowEV[static_cast<size_t>(r + 2)];
        const double var = rowVar[static_cast<size_t>(r + 2)];
        // An edge of 0.01 with variance 1.25 and a bank of 1000 bets 8 units, or 6 with two hands.
        // A row without an edge keeps its incoming bet, so the starting ramp matters there; with
        // two hands that bet shrinks by a quarter each step until it reaches 1.
        if (ev > 0 && var > 0)
            bet = ev / var * bank;
        if (twoHands)
            bet *= 0.75;
        // The lower bound is applied last, so the bet is at least 1 even if `spreadMax` is
        // smaller.
        bet = std::max(std::min(bet, spreadMax), 1.0);
    }
    return bank;
}

} // namespace kel

#include "vantor/calcframe.h"

#include <algorithm>
#include <cmath>

#include "base/vbnum.h"
#include "vantor/countstats.h"
#include "vantor/optimalbets.h"
#include "vantor/referencebook.h"
#include "vantor/resultsfile.h"
#include "vantor/summary.h"

namespace kel {

namespace {

constexpr double kNoChipBank = 9999999999.0;

// Shuffle-point range of XP(0) by shoe: the fewest and the most cards behind the shuffle point.
// Sets from layout mark 78 on store the deeper points of six and eight decks.
struct ShuffleRange {
    int shoeCards, min, max, maxOlder;
};
constexpr std::array<ShuffleRange, 5> kShuffleRanges{{
    {52, 13, 26, 26},
    {104, 26, 52, 52},
    {208, 26, 78, 78},
    {312, 26, 130, 104},
    {416, 52, 156, 130},
}};

int LastGridRow(const VantorGame& game) { return game.lastRow() + 2; }

} // namespace

void VantorSpin::SetRange(double lo, double hi)
{
    min = lo;
    max = hi;
    value = std::clamp(value, lo, hi);
}

void SizeVantorGrids(VantorViewState& state, const VantorGame& game)
{
    const int rows = LastGridRow(game) + 1;
    state.ga.resize(rows, 7);
    state.gcb.resize(rows, 1);
    state.gb.resize(4, 13);
}

std::optional<std::pair<int, int>> VantorShufflePointRange(int shoeCards, int16_t layoutMark)
{
    for (const ShuffleRange& r : kShuffleRanges)
        if (r.shoeCards == shoeCards)
            return std::pair{r.min, layoutMark >= vantorgame::kDeepShufflePointsMark ? r.max : r.maxOlder};
    return std::nullopt;
}

bool DocalcMayRun(const VantorViewState& s)
{
    return !s.updating && !s.summaryMode && s.calcOn && !s.decksChanging;
}

double RoundedBankUnits(double bankroll, double kellyBank)
{
    // The unit and its chip amount are formed in double precision: a Kelly unit past the 16-bit
    // range (a small Kelly bank at a large bankroll) is rounded like any other.
    const double u = RoundHalfEven(bankroll / kellyBank);
    const double c = std::isfinite(u) ? RationalChipAmount(u) : 0;
    return c < 0.001 ? kNoChipBank : bankroll / c;
}

void BeginPass(VantorViewState& s, VantorCalc& c)
{
    VantorSpin& minBet = s.XP(vantorxp::MinBet);
    if (minBet.value == 1 && !s.manualMinBet)
        minBet.value = 2;
    c.minBet = CIntClamped(minBet.value);
    const int lastGridRow = static_cast<int>(c.custUnits.size()) - 1;
    // A minimum bet of 0 keeps the previous units; the head of the pass reports it.
    if (c.minBet != 0)
        for (int r = 2; r <= lastGridRow; ++r)
            c.custUnits[static_cast<size_t>(r)] = static_cast<float>(s.custBets[static_cast<size_t>(r)]) / c.minBet;

    c.unitLow = 0;
    c.unitHigh = 2000;
    c.bestRiskGap = 999999;
    c.bestUnit = 1;
    c.targetRisk = s.function == VantorFunction::SetRisk ? s.riskPercent / 100 : vantorfig::kKellyRisk;

    const double money = s.kellyMode() ? s.kellyFactor * s.bankroll : s.bankroll;
    s.bankrollMoney = CLng(money).value_or(s.bankrollMoney);
    if (c.minBet != 0)
        s.bankrollUnits = CLng(static_cast<double>(s.bankrollMoney) / c.minBet).value_or(s.bankrollUnits);

    const bool manual = s.manualMinBet;
    s.view.minBetCover = !manual;
    s.view.riskCover = !manual && s.function != VantorFunction::SetRisk;
    s.view.kellyCover = !manual && !s.kellyMode();
    s.view.riskKellyControls = !manual;

    c.unitSettled = false;
}

bool PassHead(VantorViewState& s, const VantorGame& game, VantorCalc& c, std::string& message)
{
    VantorSpin& minBet = s.XP(vantorxp::MinBet);
    VantorSpin& minChip = s.XP(vantorxp::MinChip);
    const int lastGridRow = LastGridRow(game);

    if (minBet.value != 0)
        for (int r = 2; r <= lastGridRow; ++r)
            c.custUnits[static_cast<size_t>(r)] =
                static_cast<float>(s.custBets[static_cast<size_t>(r)] / minBet.value);
    const std::optional<int32_t> unit = CLng(minBet.value);
    const std::optional<int32_t> units =
        unit && *unit != 0 ? CLng(static_cast<double>(s.bankrollMoney) / *unit) : std::nullopt;
    if (!units) {
        message = "Bankroll not numeric";
        return false;
    }
    s.bankrollUnits = *units;

    c.handsPerHour = s.XP(vantorxp::HandsPerHour).value;
    c.hourFactor = (std::sqrt(c.handsPerHour) * 1 / 10) * (1 / c.handsPerHour * 100);

    if (!s.viewReady)
        return false;

    if (s.riskMode()) {
        minBet.value = 1;
        minChip.value = 1;
    }
    minBet.enabled = minChip.enabled = !s.riskMode();

    c.twoHands = s.twoHands && !s.hiddenCalcOff;
    c.useSimplifyTable = s.simplify == VantorSimplify::SimplifyTable;
    c.minBetMultiples = s.simplify == VantorSimplify::MinBetMultiples;
    s.view.twoHandsEnabled = !s.hiddenCalcOff;

    c.stats.kellyUnits.fill(0);
    if (s.ruleChoice < 0)
        s.ruleChoice = 0;

    // A game the header includes but that holds no rounds has no figures either.
    const bool simulated = VantorGameSimulated(game.header, s.deckCount, s.ruleChoice) && VantorGameHoldsRounds(game);
    s.view.tables = simulated;
    s.view.notIncluded = !simulated;
    if (!simulated)
        return false;

    s.gridsRedraw = false;
    if (!s.computedChartMode)
        for (int r = 2; r < s.ga.rows(); ++r)
            for (int col = 1; col < s.ga.cols(); ++col)
                s.ga.setText(r, col, {});

    const int decks = kVantorDeckCounts[static_cast<size_t>(std::clamp(s.deckChoice, 0, 4))];
    s.shoeCards = decks * 52;

    VantorSpin& shufflePoint = s.XP(vantorxp::ShufflePoint);
    shufflePoint.SetRange(0, 999);
    if (const auto range = VantorShufflePointRange(s.shoeCards, game.header.layoutMark))
        shufflePoint.SetRange(range->first, range->second);
    c.shufflePointCell = static_cast<int>(shufflePoint.max - shufflePoint.value);

    c.topCount = VantorTopCount(game.header.lowestTCIndex);
    c.firstRow = VantorEntryRow(game, s.backCounting, static_cast<int>(s.XP(vantorxp::Entry).value));
    return true;
}

bool CalculationPass(VantorViewState& s, const VantorGame& game, const VantorDepthSums& sums, VantorCalc& c,
                     std::string& message)
{
    BeginPass(s, c);
    // The unit search repeats the pass from its head with another unit until it settles.
    do {
        if (!PassHead(s, game, c, message))
            return false;
        CountStatistics(s, game, sums, c);
        c.rows = VantorRowSumsAt(game, c.stats, c.firstRow, c.shufflePointCell, s.playedRounds);
        OptimalBets(s, game, c);
        SummaryFigures(s, game, c);
        AverageOptimalBet(s, game, c);
    } while (UnitSearchStep(s, c) == UnitSearch::Again);
    SummaryRows(s, c);
    s.optFigures = c.opt;
    s.custFigures = c.cust;
    ReferenceBookStep(s, c);
    return true;
}

DocalcOutcome Docalc(VantorViewState& s, const VantorGame& game, const VantorDepthSums& sums, const DocalcHooks& hooks)
{
    DocalcOutcome out;
    if (!DocalcMayRun(s))
        return out;
    out.ran = true;

    const int lastGridRow = LastGridRow(game);
    for (int r = 2; r <= lastGridRow; ++r)
        s.custBetsKept[static_cast<size_t>(r)] = s.custBets[static_cast<size_t>(r)];

    VantorCalc calc;
    auto pass = [&](int code) {
        s.passCode = code;
        ++out.passes;
        return hooks.pass ? hooks.pass(s, calc, out.message) : CalculationPass(s, game, sums, calc, out.message);
    };
    for (;;) {
        calc.minBetSaved = s.XP(vantorxp::MinBet).value;
        s.rationalBetsOn = s.simplify == VantorSimplify::RationalBets;
        if (s.rationalBetsOn) {
            if (!pass(1))
                return out;
            s.roundedBankUnits = RoundedBankUnits(s.bankroll, s.qvKellyBank);
            if (!pass(2))
                return out;
        } else if (!pass(0)) {
            return out;
        }
        // After a custom-bet edit everything is computed once more with the minimum bet the
        // user had, whatever the automatic unit search made of it.
        if (calc.rerunDone || !s.custEdited)
            break;
        calc.rerunDone = true;
        s.XP(vantorxp::MinBet).value = calc.minBetSaved;
    }

    if (!s.custEdited) {
        if (!s.freeze)
            for (int r = 2; r <= lastGridRow && r < s.ga.rows() && r < s.gcb.rows(); ++r)
                s.gcb.setText(r, 0, s.ga.text(r, 6));
        if (s.gb.rows() > 3)
            for (int col = 1; col <= 12 && col < s.gb.cols(); ++col)
                s.gb.setText(3, col, s.gb.text(2, col));
        // The custom bets are then the optimal ones, and so is their N0 beside the grid: one set of
        // custom bets feeds the column, the "Custom" row, its N0 and the printed reports.
        if (s.g11.rows() > 3 && s.g11.cols() > 1)
            s.g11.setText(3, 1, s.g11.text(2, 1));
    }
    if (s.freeze && !s.firingCustEdit) {
        s.firingCustEdit = true;
        if (hooks.customBetEdit)
            hooks.customBetEdit();
        s.firingCustEdit = false;
    }
    out.completed = true;
    return out;
}

} // namespace kel

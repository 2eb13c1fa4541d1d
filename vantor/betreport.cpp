#include "vantor/betreport.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "base/format.h"
#include "base/vbnum.h"
#include "vantor/calcframe.h"
#include "vantor/figures.h"
#include "vantor/optimalbets.h"
#include "vantor/resultsfile.h"

namespace kel {

namespace {

constexpr int kKellySteps = 18;
// A bet of this much money or more is kept as 32000 by the alternative calculation.
constexpr double kLargestStoredBet = 32766;
constexpr double kStoredBetCap = 32000;
// The unit search settles long before this; it only keeps a search that cannot settle from
// running on.
constexpr int kMaxRepetitions = 100;
constexpr uint32_t kGreen = 255 * 256;

// Cards behind the shuffle point, fewest and most, by deck index; sets from layout mark 78 on
// store the deeper points of six and eight decks.
struct Range {
    int min, max, maxOlder;
};
constexpr Range kRanges[5] = {{52, 156, 130}, {26, 130, 104}, {26, 78, 78}, {26, 52, 52}, {13, 26, 26}};

size_t At(int i) { return static_cast<size_t>(i); }

// The working values of one report.
struct Walk {
    int firstRow = 0, lastRow = 13;
    int p = 0;                       // depth cell of the shuffle point
    int penRow = 0;
    int colOffset = 0;
    bool twoHands = false, useSimplifyTable = false, minBetMultiples = false;
    double targetRisk = vantorfig::kKellyRisk;
    // Squared results of each count row summed over depth cells 0..d, kept as the table stores
    // its figures (single precision).
    std::array<std::array<float, vantorgame::kDepthCells>, vantorgame::kMaxRows> cumSquare{};
    VantorRowSums rows;              // rounds, win/loss and histogram up to the shuffle point
    VantorRowBets rowEV{}, rowVar{}, kellyUnits{}, idealUnits{};
    std::array<double, 21> optBetMoney{};
    std::array<double, 21> shownBet{};   // the bet in money as its count cell shows it
    double twoHandVariance = 0;      // of the last Kelly-bank step
    int32_t unitLow = 0, unitHigh = 2000, bestUnit = 1;
    double bestRiskGap = 999999;
    bool unitSettled = false;
    // Figures of the current repetition.
    double optWinSum = 0, optWinRate = 0, optSquareSum = 0, optSDHour = 0, optimalRisk = 1;
    double shownWinRate = 0, di = 0, score = 0;
    bool hasDeviation = false;
};

std::string FigureText(double v, bool hasDeviation)
{
    return hasDeviation ? Format(v, "###0.00") : std::string("0");
}

double Unit(const VantorViewState& s) { return s.XP(vantorxp::MinBet).value; }
double Chip(const VantorViewState& s) { return s.XP(vantorxp::MinChip).value; }

// The unit rounded to a chip multiple (the unit search's rounding).
double ToChips(double unit, double chip) { return chip > 0 ? chip * RoundHalfEven(unit / chip) : unit; }

// The count cell of count row r in GOP.
int BetColumn(int r) { return r + 1; }

// Second part of the pass, from the retry point: the per-count statistics and, under the normal
// rule, the bets.
void CountRows(VantorViewState& s, Walk& w, TableModel& gop)
{
    const double unit = Unit(s);
    s.bankrollUnits = CLngClamped(s.bankrollMoney / unit);
    w.useSimplifyTable = s.simplify == VantorSimplify::SimplifyTable;
    w.minBetMultiples = s.simplify == VantorSimplify::MinBetMultiples;
    s.rationalBetsOn = s.simplify == VantorSimplify::RationalBets;

    for (int r = w.firstRow; r <= w.lastRow; ++r) {
        const double n = w.rows.rounds[At(r)];
        w.rowEV[At(r + 2)] = n > 0 ? ((5 * w.rows.win[At(r)]) / n) / 10 : 0;
    }
    for (int r = w.firstRow; r <= w.lastRow; ++r) {
        const size_t i = At(r + 2);
        const double n = w.rows.rounds[At(r)];
        if (!(n > 0)) {
            // The row keeps its mean square, marker and bet of a deeper shuffle point.
            w.kellyUnits[i] = -1;
            continue;
        }
        const double m = w.cumSquare[At(r)][At(w.p)] / n;
        w.rowVar[i] = m;
        double k = m != 0 ? s.XP(vantorxp::BankrollUnitsBox).value * w.rowEV[i] / m : 1;
        if (k < 0)
            k = 0;
        w.kellyUnits[i] = k;
        if (static_cast<int>(i) < s.ga.rows() && s.ga.cols() > 4)
            s.ga.setText(static_cast<int>(i), 4, Format(k, "###0.00"));
        if (s.hiddenCalcOff) {
            const double bet = PerCountOptimalBet(k, unit, Chip(s), s.spreadMax);
            gop.setText(w.penRow, BetColumn(r), Format(bet, "###0"));
            w.shownBet[i] = bet;
            w.optBetMoney[i] = RoundHalfEven(bet);
        }
    }
}

// The alternative calculation: the ramp that is its own full-Kelly ramp, made playable.
void AlternativeBets(VantorViewState& s, Walk& w, TableModel& gop)
{
    const bool secondRational = s.passCode == 2;
    for (int r = w.firstRow; r <= w.lastRow; ++r)
        w.idealUnits[At(r + 2)] = w.rowEV[At(r + 2)] > 0 ? 2.0 * s.spreadMax : 1;
    // Without back-counting the search weighs the win per 100 rounds against the deviation.
    const double winScale = s.backCounting ? 1 : 100 / s.XP(vantorxp::HandsPerHour).value;
    const std::optional<double> fixedBank = secondRational ? std::optional<double>(s.roundedBankUnits) : std::nullopt;
    for (int step = 0; step < kKellySteps; ++step)
        s.qvKellyBank = VantorKellyBankStep(w.rows, w.rowEV, w.rowVar, w.idealUnits, s.spreadMax, w.twoHands, fixedBank,
                                            w.twoHandVariance, winScale);

    std::array<double, 22> prevBetMoney{};  // by count row + 1
    const double unit = Unit(s);
    const double chip = Chip(s);
    const double targetRisk = w.targetRisk;
    for (int r = w.firstRow; r <= w.lastRow; ++r) {
        if (!w.rows.counted(r))
            continue;
        const size_t i = At(r + 2);
        double x = w.idealUnits[i];
        if (w.useSimplifyTable)
            x = VantorSimplifiedBet(x, s.simplifyLevels);
        if (!s.riskMode() && w.minBetMultiples)
            x = std::max(RoundHalfEven(x), 0.0);
        if (secondRational) {
            const double kellyUnitMoney = RoundHalfEven(s.bankroll / s.qvKellyBank);
            if (kellyUnitMoney != 0 && std::isfinite(kellyUnitMoney)) {
                const double stepUnit = !s.kellyMode() && targetRisk != vantorfig::kKellyRisk ? RoundHalfEven(unit)
                                                                                                : kellyUnitMoney;
                const double m = RoundHalfEven(stepUnit * x);
                const double before = prevBetMoney[At(r)];
                const bool first = r == w.firstRow;
                const double limited = !first && before != 0 && 2.5 * before < m ? RoundHalfEven(2.5 * before) : m;
                if (limited < s.spreadMax * stepUnit && stepUnit != 0) {
                    const double y = VantorReportRampBet(m, before, first);
                    prevBetMoney[At(r + 1)] = RoundHalfEven(y);
                    x = y / stepUnit;
                }
            }
            x = std::max(x, 0.0);
        }
        x = std::min(x, static_cast<double>(s.spreadMax));
        const double k = x;
        double bet = unit * x;
        if (!w.useSimplifyTable && chip > 0)
            bet = RoundHalfEven(bet / chip) * chip;
        const double whole = RoundHalfEven(bet / unit) * unit;
        if (std::fabs(bet - unit * k) > std::fabs(whole - unit * k))
            bet = whole;
        if (bet < unit)
            bet = unit;
        if (bet > s.spreadMax * unit && !secondRational)
            bet = s.spreadMax * unit;
        gop.setText(w.penRow, BetColumn(r), Format(bet, "###0"));
        w.shownBet[i] = bet;
        w.optBetMoney[i] = bet < kLargestStoredBet ? RoundHalfEven(bet) : kStoredBetCap;
        if (static_cast<int>(i) < s.ga.rows() && s.ga.cols() > 4)
            s.ga.setText(static_cast<int>(i), 4, Format(w.idealUnits[i], "##0.00"));
        w.kellyUnits[i] = w.idealUnits[i];
    }
}

// A count row counts in the win of the bets when GA column 4 holds its marker (a row with rounds
// always does; a row without them keeps the marker of a deeper shuffle point but wins nothing).
bool Marked(const VantorViewState& s, const Walk& w, int r)
{
    const int i = r + 2;
    return w.rows.counted(r) || (i < s.ga.rows() && s.ga.cols() > 4 && !s.ga.text(i, 4).empty());
}

// "W/R", "DI", "Score" and "Risk" of the bets of this repetition, written in that order ("DI" and
// "Score" of two hands before the risk is formed, of one hand after the deviation).
void RowFigures(VantorViewState& s, Walk& w, TableModel& gop)
{
    const double unit = Unit(s);
    const double hands = s.XP(vantorxp::HandsPerHour).value;
    const double k = w.twoHands ? 2 : 1;
    const VantorRowSums& rows = w.rows;
    auto betUnits = [&](int r) { return w.optBetMoney[At(r + 2)] / unit; };

    w.optWinSum = 0;
    for (int r = w.firstRow; r <= w.lastRow; ++r)
        if (Marked(s, w, r))
            w.optWinSum += 5 * rows.win[At(r)] * betUnits(r);
    // A shuffle point without a round wins nothing (rather than 0 / 0).
    const double perRound = rows.allRounds > 0 ? w.optWinSum / rows.allRounds : 0;
    w.optWinRate = k * perRound * 10 * hands / 100;
    w.shownWinRate = w.optWinRate;
    gop.setText(w.penRow, w.colOffset + 16, Format(w.optWinRate, "###0.00"));
    if (!s.backCounting)
        w.optWinRate = w.optWinRate * 100 / hands;

    auto writeDIScore = [&](double di) {
        w.di = w.hasDeviation ? di : 0;
        w.score = w.hasDeviation ? di * di : 0;
        gop.setText(w.penRow, w.colOffset + 17, FigureText(w.di, w.hasDeviation));
        gop.setText(w.penRow, w.colOffset + 18, FigureText(w.score, w.hasDeviation));
    };
    if (w.twoHands) {
        double v = 0;
        for (int r = w.firstRow; r <= w.lastRow; ++r) {
            const double var = w.rowVar[At(r + 2)];
            const double b = 2 * betUnits(r);
            v += (var * vantorfig::kTwoHandCorrelation + var) * 0.5 * (rows.rounds[At(r)] / rows.playedRounds) * b * b;
        }
        w.optSDHour = std::sqrt(v) * std::sqrt(hands * rows.playedShare);
        w.hasDeviation = w.optSDHour != 0;
        writeDIScore(w.hasDeviation ? w.optWinRate / w.optSDHour * 100 : 0);
    } else {
        w.optSquareSum = 0;
        for (int r = w.firstRow; r <= w.lastRow; ++r) {
            if (w.kellyUnits[At(r + 2)] == -1)
                continue;
            float c = static_cast<float>(betUnits(r));
            if (c < 1)
                c = 1;
            if (c > s.spreadMax)
                c = static_cast<float>(s.spreadMax);
            for (int j = 0; j < vantorgame::kBins; ++j) {
                const double x = c * (j + 1) / 2.0;
                w.optSquareSum += rows.hist[At(r)][At(j)] * x * x;
            }
        }
        w.optSDHour = std::sqrt(rows.playedShare * hands * w.optSquareSum / rows.playedRounds);
        w.hasDeviation = w.optSDHour != 0;
        writeDIScore(w.hasDeviation ? (perRound * 10) / w.optSDHour * 100 : 0);
    }

    const double bank = s.kellyMode() ? s.bankroll / unit : static_cast<double>(s.bankrollUnits);
    w.optimalRisk = VantorRiskOfRuin(w.optWinRate, w.optSDHour, bank);
    gop.setText(w.penRow, w.colOffset + 15, Format(w.optimalRisk, "###0.0%"));
}

enum class Repeat { No, Yes };

// The automatic unit: the Kelly unit, or a halving search toward the target risk of ruin.
Repeat UnitSearch(VantorViewState& s, Walk& w)
{
    if (w.unitSettled || s.manualMinBet)
        return Repeat::No;
    VantorSpin& minBet = s.XP(vantorxp::MinBet);
    const double chip = Chip(s);
    s.textSetting = true;
    if (!s.kellyMode() && w.targetRisk != vantorfig::kKellyRisk) {
        if (!w.useSimplifyTable)
            minBet.value = std::max(ToChips(minBet.value, chip), 1.0);
        if (w.optimalRisk == w.targetRisk) {
            s.textSetting = false;
            return Repeat::No;
        }
        const double u = RoundHalfEven(minBet.value);
        const double gap = std::fabs(w.targetRisk - w.optimalRisk);
        if (gap < w.bestRiskGap) {
            w.bestUnit = CLngClamped(u);
            w.bestRiskGap = gap;
        }
        if (w.optimalRisk > w.targetRisk) {
            w.unitHigh = CLngClamped(u);
            minBet.value = u + w.unitLow == 1 ? 1 : (u + w.unitLow) / 2;
            if (!w.useSimplifyTable)
                minBet.value = std::max(ToChips(minBet.value, chip), 1.0);
        } else {
            w.unitLow = CLngClamped(u);
            minBet.value = (u + w.unitHigh) / 2;
            if (!w.useSimplifyTable)
                minBet.value = ToChips(minBet.value, chip);
        }
        if (minBet.value == u) {
            minBet.value = w.bestUnit;
            w.unitSettled = true;
        }
    } else {
        const VantorRowSums& rows = w.rows;
        if (w.twoHands)
            s.qvKellyBank = w.twoHandVariance == 0 ? 1 : rows.playedShare * 100 * w.twoHandVariance / w.optWinRate;
        else
            s.qvKellyBank = w.optSquareSum == 0 ? 1
                                                : rows.playedShare * 100 * w.optSquareSum / rows.playedRounds / w.optWinRate;
        if (s.passCode == 2)
            s.qvKellyBank = s.roundedBankUnits;
        // A losing ramp's negative bank, and the infinite bank of a win of 0, give one chip.
        const double kellyUnit = RoundHalfEven(s.bankrollMoney / s.qvKellyBank);
        float u = static_cast<float>(std::isfinite(kellyUnit) ? ToChips(kellyUnit, chip) : 0);
        if (!(u >= 1))
            u = static_cast<float>(chip);
        minBet.value = u;
        w.unitSettled = true;
    }
    s.textSetting = false;
    return Repeat::Yes;
}

// One penetration pass at the shuffle point: its first part once, then its second part as often
// as the unit search repeats it.
int PenetrationPass(VantorViewState& s, Walk& w, TableModel& gop)
{
    w.unitLow = 0;
    w.unitHigh = 2000;
    w.bestRiskGap = 999999;
    w.bestUnit = 1;
    w.unitSettled = false;
    int repetitions = 0;
    do {
        ++repetitions;
        CountRows(s, w, gop);
        if (!s.hiddenCalcOff)
            AlternativeBets(s, w, gop);
        RowFigures(s, w, gop);
    } while (repetitions < kMaxRepetitions && UnitSearch(s, w) == Repeat::Yes);
    return repetitions;
}

void WriteHeads(TableModel& gop, int colOffset, bool rounds)
{
    gop.setText(0, 0, rounds ? "Rnds" : "Crds");
    gop.setText(0, colOffset + 16, "W/R");
    gop.setText(0, colOffset + 15, "Risk");
    gop.setText(0, colOffset + 17, "DI");
    gop.setText(0, colOffset + 18, "Score");
}

// The body green on black, every column centred and as wide as its texts.
void FinishGrid(TableModel& gop)
{
    if (gop.rows() > 1)
        gop.paint(1, 1, gop.rows() - 1, gop.cols() - 1, CellLook{kGreen, colour::Black, std::nullopt, false});
    for (int c = 0; c < gop.cols(); ++c) {
        gop.setColAlign(c, CellAlign::CenterCenter);
        gop.setColWidth(c, TableModel::kAutoWidth);
    }
}

} // namespace

int VantorCustomSpread(const VantorViewState& s, const VantorGame& game)
{
    const int lastGridRow = game.lastRow() + 2;
    const int32_t first = s.custBetsKept[2];
    const double base = first != 0 ? first : RoundHalfEven(s.XP(vantorxp::MinBet).value);
    int spread = 0;
    for (int i = 2; i <= lastGridRow; ++i) {
        const double m = RoundHalfEven(s.custBetsKept[static_cast<size_t>(i)] / base);
        if (std::isfinite(m) && m > spread)
            spread = static_cast<int>(std::min(m, 1e9));
    }
    return spread;
}

VantorShuffleWalk VantorBetReportRange(const VantorGame& game, int deckChoice, bool rounds, int roundsMax)
{
    const Range& r = kRanges[std::clamp(deckChoice, 0, 4)];
    VantorShuffleWalk w{r.min, game.header.layoutMark >= vantorgame::kDeepShufflePointsMark ? r.max : r.maxOlder};
    if (deckChoice == kVantorOneDeckIndex && rounds && roundsMax > 0)
        w.first = std::clamp(27 - roundsMax, r.min, w.last);
    return w;
}

double VantorReportRampBet(double money, double prev, bool firstRow)
{
    if (!firstRow && prev != 0 && 2.5 * prev < money)
        money = RoundHalfEven(2.5 * prev);
    return RationalChipAmount(money);
}

VantorBetReport DoGOP(VantorViewState& s, const VantorGame& game, const VantorBetReportChoice& choice)
{
    VantorBetReport report;
    if (!s.viewReady)
        return report;
    auto walk = std::make_unique<Walk>();
    Walk& w = *walk;
    w.colOffset = report.colOffset = s.ga.rows() == 21 ? 5 : 0;
    s.backCounting = choice.backCounting;
    w.lastRow = game.lastRow();
    w.twoHands = s.twoHands && !s.hiddenCalcOff;
    w.useSimplifyTable = s.simplify == VantorSimplify::SimplifyTable;
    s.rationalBetsOn = s.simplify == VantorSimplify::RationalBets;
    w.targetRisk = s.function == VantorFunction::SetRisk ? s.riskPercent / 100 : vantorfig::kKellyRisk;
    s.bankrollMoney = CLngClamped(s.kellyMode() ? s.kellyFactor * s.bankroll : s.bankroll);

    const int cols = 19 + w.colOffset;
    const bool rounds = s.penetrationInRounds && choice.deckChoice == kVantorOneDeckIndex;
    TableModel& gop = report.gop;
    gop.resize(1, cols);
    gop.setFixed(1, 1);
    for (int j = 1; j <= 14 + w.colOffset; ++j)
        gop.setText(0, j, j + 1 < s.ga.rows() ? s.ga.text(j + 1, 0) : std::string());
    WriteHeads(gop, w.colOffset, rounds);

    const int deckCount = kVantorDeckCounts[static_cast<size_t>(std::clamp(choice.deckChoice, 0, 4))];
    // "H17 D10" exists for one deck only.
    report.simulated = VantorGameSimulated(game.header, deckCount, choice.ruleChoice) && VantorGameHoldsRounds(game) &&
                       !(choice.ruleChoice == kVantorD10Choice && deckCount != 1);
    if (!report.simulated)
        return report;
    s.gridsRedraw = false;
    s.deckCount = deckCount;
    const VantorShuffleWalk range = VantorBetReportRange(game, choice.deckChoice, rounds, choice.roundsMax);
    w.firstRow = VantorEntryRow(game, choice.backCounting, static_cast<int>(choice.entry));
    s.spreadMax = VantorCustomSpread(s, game);

    const int span = range.last - range.first;
    gop.resize(span + 2, cols);
    const VantorDepthSums sums = DepthSums(game, w.firstRow);
    for (int r = w.firstRow; r <= w.lastRow; ++r) {
        float total = 0;
        for (int d = 0; d < vantorgame::kDepthCells; ++d) {
            float cell = 0;
            for (int b = 0; b < vantorgame::kBins; ++b) {
                const double size = (b + 1) / 2.0;
                cell = static_cast<float>(cell + size * size * game.Hist(b, r, d));
            }
            total += cell;
            w.cumSquare[At(r)][At(d)] = total;
        }
    }

    VantorRowSums& rows = w.rows;
    rows.firstRow = w.firstRow;
    rows.lastRow = w.lastRow;
    for (int p = span; p >= 0; --p) {
        ++w.penRow;
        w.p = p;
        VantorBetReportRow row;
        row.shufflePoint = rounds ? p + 1 : range.last - p;
        row.shufflePointCell = p;
        gop.setText(w.penRow, 0, std::to_string(row.shufflePoint));

        // Rounds, win/loss and results histogram of each row up to the shuffle point.
        for (int r = w.firstRow; r <= w.lastRow; ++r) {
            double n = 0, win = 0;
            std::array<double, 10> hist{};
            for (int d = 0; d <= p; ++d) {
                const size_t cell = At(VantorGame::Cell(r, d));
                n += game.occ[cell];
                win += game.winLoss[cell];
                for (int b = 0; b < vantorgame::kBins; ++b)
                    hist[At(b)] += game.Hist(b, r, d);
            }
            rows.rounds[At(r)] = n;
            rows.win[At(r)] = win;
            rows.hist[At(r)] = hist;
        }
        s.playedRounds = sums.played[At(p)] != 0 ? sums.played[At(p)] : 1;
        rows.playedRounds = s.playedRounds;
        rows.allRounds = sums.all[At(p)];
        rows.playedShare = choice.backCounting ? s.playedRounds / rows.allRounds : 1;

        if (s.rationalBetsOn) {
            s.passCode = 1;
            row.repetitions += PenetrationPass(s, w, gop);
            s.roundedBankUnits = RoundedBankUnits(s.bankroll, s.qvKellyBank);
            s.passCode = 2;
            row.repetitions += PenetrationPass(s, w, gop);
        } else {
            s.passCode = 0;
            row.repetitions += PenetrationPass(s, w, gop);
        }
        gop.setMergeRow(w.penRow, true);

        for (int r = w.firstRow; r <= w.lastRow; ++r)
            if (rows.counted(r))
                row.bets[At(r)] = w.shownBet[At(r + 2)];
        row.winRate = w.shownWinRate;
        row.sdHour = w.optSDHour;
        row.di = w.di;
        row.score = w.score;
        row.risk = w.optimalRisk;
        row.unit = Unit(s);
        row.kellyBank = s.qvKellyBank;
        report.rows.push_back(row);
    }
    FinishGrid(gop);
    return report;
}

} // namespace kel

#include "vantor/summary.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "base/format.h"
#include "base/vbnum.h"
#include "stats/cellformat.h"
#include "vantor/optimalbets.h"

namespace kel {

namespace {

constexpr double kLargestKellyUnit = 25000;
// The halving search ends well within this many passes; the bound only keeps a pathological unit
// and chip range from running on.
constexpr int kMaxUnitPasses = 100;
constexpr double kN0Scientific = 999999;

size_t At(int gridRow) { return static_cast<size_t>(gridRow); }

std::string Pct(double v, const char* pattern) { return FmtPct(v, pattern, StatsFormatContext{}); }

double Shown(double v, const char* pattern) { return VantorShownValue(v, pattern); }

std::string TwoHandPrefix(bool twoHands) { return twoHands ? "2x" : ""; }

std::string DIText(double win, double sd, double hourFactor, const VantorDeparture& d)
{
    return sd == 0 ? "0" : Format(VantorDI(win, sd, hourFactor) / d.g, "###0.00");
}

std::string ScoreText(double win, double sd, double hourFactor, const VantorDeparture& d)
{
    return win < 0 || sd == 0 ? "0" : Format(VantorScore(win, sd, hourFactor) / d.f, "###0.00");
}

void LineDIAndScore(VantorLineFigures& line, double hourFactor, const VantorDeparture& d)
{
    line.di = VantorDI(line.winRate, line.sdHour, hourFactor) / d.g;
    line.score = VantorScore(line.winRate, line.sdHour, hourFactor) / d.f;
}

} // namespace

double VantorShownValue(double v, const char* pattern)
{
    std::string text = Format(v, pattern, FormatLocale::EnglishUS());
    text.erase(std::remove(text.begin(), text.end(), ','), text.end());
    return Val(text);
}

void WriteVantorGridHeads(VantorViewState& s)
{
    static const char* const kGA[2][7] = {
        {"", "Count\rFreq.", "EV", "EV", "Standard\rDeviation", "Optimal Bets", "Optimal Bets"},
        {"Count", "Count\rFreq.", "Win/Loss", "Std. Error", "Standard\rDeviation", "Exact", "Chips"},
    };
    static const char* const kGB[2][13] = {
        {"", "Average\rBet", "Results", "Results", "Results", "Std Dev", "Std Dev", "Risk of\rRuin", "Performance",
         "Performance", "Performance", "Performance", "Performance"},
        {"Bets", "Average\rBet", "%W/L", "WinRate", "$/Hr.", "Hand", "Hour", "Risk of\rRuin", "DI", "c-SCORE", "CE",
         "CE/WR", "N0"},
    };
    for (int r = 0; r < 2; ++r) {
        for (int c = 0; c < 7 && r < s.ga.rows() && c < s.ga.cols(); ++c)
            s.ga.setText(r, c, kGA[r][c]);
        for (int c = 0; c < 13 && r < s.gb.rows() && c < s.gb.cols(); ++c)
            s.gb.setText(r, c, kGB[r][c]);
    }
    // Every column of both grids is centred.
    for (int c = 0; c < s.ga.cols(); ++c)
        s.ga.setColAlign(c, CellAlign::CenterCenter);
    for (int c = 0; c < s.gb.cols(); ++c)
        s.gb.setColAlign(c, CellAlign::CenterCenter);
    // The count table merges equal neighbours anywhere in its heading row and in the frequency,
    // deviation and chip columns (so equal chip amounts read as one block). The summary rows
    // merge only their two heading rows: the optimal and custom figures stay apart.
    s.ga.setMergeMode(1);
    if (s.ga.rows() > 0)
        s.ga.setMergeRow(0, true);
    for (int c : {1, 4, 6})
        if (c < s.ga.cols())
            s.ga.setMergeCol(c, true);
    s.gb.setMergeMode(2);
    s.gb.setMergeHeadRows(2);
    if (s.gb.rows() > 0)
        s.gb.setMergeRow(0, true);
    for (int c : {1, 7})
        if (c < s.gb.cols())
            s.gb.setMergeCol(c, true);
    if (s.gb.rows() > 3) {
        s.gb.setText(2, 0, "Optimal");
        s.gb.setText(3, 0, "Custom");
    }
    if (s.gcb.rows() > 1 && s.gcb.cols() > 0) {
        s.gcb.setText(0, 0, "Custom");
        s.gcb.setText(1, 0, "Bets");
    }
}

void SummaryFigures(VantorViewState& s, const VantorGame& game, VantorCalc& c)
{
    (void)game;
    const VantorRowSums& rows = c.rows;
    const VantorCountStats& st = c.stats;
    const double hands = s.XP(vantorxp::HandsPerHour).value;
    const double unit = s.XP(vantorxp::MinBet).value;
    const bool two = c.twoHands;
    const VantorDeparture d = VantorDepartureFactors(s.backCounting && s.departureAdjust,
                                                     s.XP(vantorxp::Departure).value, st.lowRowPct);
    c.departure = d;
    VantorLineFigures& cust = c.cust;
    VantorLineFigures& opt = c.opt;

    VantorRowBets custUnits{}, optUnits{};
    for (size_t i = 0; i < custUnits.size(); ++i) {
        custUnits[i] = c.custUnits[i];
        optUnits[i] = static_cast<double>(c.optBetMoney[i]) / unit;
    }
    cust.sums = VantorLineTotals(rows, custUnits);
    cust.sums.secondMoment = st.custSq;
    opt.sums = VantorLineTotals(rows, optUnits, 1, s.spreadMax);

    cust.averageBet = cust.sums.action / rows.playedRounds;
    s.gb.setText(3, 1, TwoHandPrefix(two) + Format(cust.averageBet, "###0.000"));
    if (cust.sums.action != 0) {
        cust.winPct = cust.sums.win * 10 / cust.sums.action;
        s.gb.setText(3, 2, Pct(cust.winPct, "###0.000"));
    }
    opt.winPct = opt.sums.action != 0 ? opt.sums.win * 10 / opt.sums.action : 0;
    s.qvOptWinPct = static_cast<float>(opt.winPct);
    s.gb.setText(2, 2, Pct(s.qvOptWinPct, "###0.000"));

    cust.winRate = hands * cust.sums.win * 10 / 100 / rows.allRounds;
    opt.winRate = hands * opt.sums.win * 10 / 100 / rows.allRounds;
    cust.sdHand = std::sqrt(st.custSq / rows.playedRounds);
    cust.sdHour = st.custSDHour;
    const double hourShare = std::sqrt(hands * rows.playedShare);
    if (two) {
        cust.winRate *= 2;
        opt.winRate *= 2;
        const double vc = VantorTwoHandVariance(rows, st.rowVar, custUnits, vantorfig::kTwoHandCorrelation);
        const double vo = VantorTwoHandVariance(rows, st.rowVar, optUnits, vantorfig::kTwoHandCorrelation);
        cust.sdHand = std::sqrt(vc);
        s.gb.setText(3, 5, Format(cust.sdHand, "###0.000"));
        s.qvScratch = cust.sdHand;
        cust.sdHour = cust.sdHand * hourShare;
        s.gb.setText(3, 6, Format(cust.sdHour / d.g, "###0.000"));
        opt.sdHour = std::sqrt(vo) * hourShare;
    }

    s.gb.setText(3, 3, Format(cust.winRate / d.f, "###0.000"));
    s.gb.setText(3, 4, "$" + Format(unit * cust.winRate / d.f, "###0.00"));
    s.qvCustWinRate = cust.winRate;
    s.gb.setText(2, 3, Format(opt.winRate / d.f, "###0.000"));
    s.gb.setText(2, 4, "$" + Format(unit * opt.winRate / d.f, "###0.00"));

    cust.risk = VantorRiskOfRuin(cust.winRate, cust.sdHour, s.bankroll / unit);
    s.gb.setText(3, 7, Format(cust.risk, "###0.0%"));
    LineDIAndScore(cust, c.hourFactor, d);
    s.gb.setText(3, 8, DIText(cust.winRate, cust.sdHour, c.hourFactor, d));
    s.gb.setText(3, 9, ScoreText(cust.winRate, cust.sdHour, c.hourFactor, d));

    const double v = opt.sums.secondMoment;
    if (!two)
        opt.sdHour = std::sqrt(hands * rows.playedShare * v / rows.playedRounds);
    LineDIAndScore(opt, c.hourFactor, d);
    s.gb.setText(2, 8, DIText(opt.winRate, opt.sdHour, c.hourFactor, d));
    s.gb.setText(2, 9, ScoreText(opt.winRate, opt.sdHour, c.hourFactor, d));

    const double variance = two ? hands * rows.playedShare * c.twoHandVariance
                                : hands * rows.playedShare * v / rows.playedRounds;
    s.qvKellyBank = VantorKellyBank(variance, opt.winRate,
                                    s.passCode == 2 ? std::optional<double>(s.roundedBankUnits) : std::nullopt);

    s.bankrollUnits = CLng(static_cast<double>(s.bankrollMoney) / unit).value_or(s.bankrollUnits);
    const double bank = s.kellyMode() ? s.bankroll / unit : s.bankrollUnits;
    opt.risk = VantorRiskOfRuin(opt.winRate, opt.sdHour, bank);

    s.qvOptSDHour = static_cast<float>(opt.sdHour);
    s.qvScratch = s.qvOptSDHour / std::sqrt(hands);
    opt.sdHand = s.qvScratch;
    s.gb.setText(2, 5, s.backCounting ? Format(std::sqrt(v / rows.playedRounds), "##0.000")
                                      : Format(s.qvScratch, "###0.000"));
    s.gb.setText(2, 6, Format(s.qvOptSDHour / d.g, "###0.000"));
    s.gb.setText(2, 7, Format(opt.risk, "###0.0%"));
}

void AverageOptimalBet(VantorViewState& s, const VantorGame& game, VantorCalc& c)
{
    const double unit = s.XP(vantorxp::MinBet).value;
    c.unitsBetTotal = 0;
    for (int r = c.firstRow; r <= game.lastRow(); ++r)
        if (c.rows.counted(r))
            c.unitsBetTotal += static_cast<double>(c.optBetMoney[At(r + 2)]) / unit * c.rows.rounds[static_cast<size_t>(r)];
    c.opt.averageBet = c.unitsBetTotal / c.rows.playedRounds;
    s.gb.setText(2, 1, TwoHandPrefix(c.twoHands) + Format(c.opt.averageBet, "###0.000"));
    if (s.riskMode())
        for (int r = c.firstRow; r <= game.lastRow(); ++r)
            s.ga.setText(r + 2, 5, {});
}

UnitSearch UnitSearchStep(VantorViewState& s, VantorCalc& c)
{
    if (c.unitSettled || s.manualMinBet)
        return UnitSearch::Settled;
    if (++c.unitPasses > kMaxUnitPasses)
        return UnitSearch::Settled;
    VantorSpin& minBet = s.XP(vantorxp::MinBet);
    const double chip = s.XP(vantorxp::MinChip).value;
    const double risk = c.opt.risk;
    s.textSetting = true;

    if (!s.kellyMode() && c.targetRisk != vantorfig::kKellyRisk) {
        auto toChips = [&] {
            if (!c.useSimplifyTable && chip > 0)
                minBet.value = chip * RoundHalfEven(minBet.value / chip);
        };
        toChips();
        if (!c.useSimplifyTable)
            minBet.value = std::max(minBet.value, 1.0);
        if (risk == c.targetRisk) {
            s.textSetting = false;
            return UnitSearch::Settled;
        }
        const double unit = RoundHalfEven(minBet.value);
        const double gap = std::fabs(c.targetRisk - risk);
        if (risk > c.targetRisk) {
            c.unitHigh = static_cast<int32_t>(unit);
            if (gap < c.bestRiskGap) {
                c.bestUnit = static_cast<int32_t>(unit);
                c.bestRiskGap = gap;
            }
            minBet.value = unit + c.unitLow == 1 ? 1 : (unit + c.unitLow) / 2;
            toChips();
            if (!c.useSimplifyTable)
                minBet.value = std::max(minBet.value, 1.0);
            if (minBet.value == unit) {
                minBet.value = c.bestUnit;
                c.unitSettled = true;
            }
        } else {
            c.unitLow = static_cast<int32_t>(unit);
            if (gap < c.bestRiskGap) {
                c.bestUnit = static_cast<int32_t>(unit);
                c.bestRiskGap = gap;
            }
            minBet.value = (unit + c.unitHigh) / 2;
            if (!c.useSimplifyTable)
                minBet.value = chip > 0 ? chip * RoundHalfEven(minBet.value / chip) : 1;
            if (minBet.value == unit || minBet.value == c.unitHigh) {
                minBet.value = c.bestUnit;
                c.unitSettled = true;
            }
        }
    } else {
        const double kellyUnit = RoundHalfEven(s.bankrollMoney / s.qvKellyBank);
        float u = static_cast<float>(chip > 0 ? chip * RoundHalfEven(kellyUnit / chip) : kellyUnit);
        if (!(u >= 1))
            u = static_cast<float>(chip);
        if (u > kLargestKellyUnit)
            u = static_cast<float>(kLargestKellyUnit);
        minBet.value = u;
        c.unitSettled = true;
    }
    s.textSetting = false;
    return UnitSearch::Again;
}

void SummaryRows(VantorViewState& s, VantorCalc& c)
{
    if (!s.computedChartMode)
        s.gridsRedraw = true;
    const double hands = s.XP(vantorxp::HandsPerHour).value;
    const double unit = s.XP(vantorxp::MinBet).value;
    TableModel& g11 = s.g11;
    if (g11.rows() < 4 || g11.cols() < 2)
        g11.resize(4, 2);
    g11.setColAlign(0, CellAlign::LeftCenter);
    g11.setColAlign(1, CellAlign::RightCenter);
    g11.setText(0, 0, "Optimal Kelly Bank (Units)");
    g11.setText(0, 1, Format(s.qvKellyBank, "#,###,##0"));
    g11.setText(1, 0, "Optimal Kelly Unit Size");
    g11.setText(1, 1, "$" + Format(s.bankroll / s.qvKellyBank, "#,###,##0.00"));
    g11.setText(2, 0, "Optimal Bets N0");
    g11.setText(3, 0, "Custom Bets N0");

    // N0 from the win rate and deviation per hour as the summary rows show them.
    const VantorDeparture& d = c.departure;
    const double custSDShown = c.twoHands ? c.cust.sdHour / d.g : c.stats.custSDHour / c.stats.departureFactor;
    const struct {
        int row;
        double win, sd;
        std::optional<double>& n0;
    } lines[] = {
        {2, Shown(c.opt.winRate / d.f, "###0.000"), Shown(s.qvOptSDHour / d.g, "###0.000"), c.opt.n0},
        {3, Shown(c.cust.winRate / d.f, "###0.000"), Shown(custSDShown, c.twoHands ? "###0.000" : "##0.000"),
         c.cust.n0},
    };
    for (const auto& line : lines) {
        const std::optional<double> n0 = VantorN0(line.win, line.sd, hands);
        line.n0 = n0;
        const std::string text = n0 ? Format(*n0, "#,###,##0") : std::string();
        g11.setText(line.row, 1, text);
        if (!n0)
            s.gb.setText(line.row, 12, {});
        else if (const double shown = Shown(*n0, "#,###,##0"); shown > kN0Scientific)
            s.gb.setText(line.row, 12, Format(shown, "#.0e-0"));
        else
            s.gb.setText(line.row, 12, text);
    }

    // Certainty equivalent, with the departure factors held in single precision.
    VantorDeparture single;
    single.f = static_cast<float>(d.f);
    single.g = static_cast<float>(std::sqrt(static_cast<float>(d.f)));
    const double bankMoney = s.bankrollMoney;
    const struct {
        int row;
        const VantorLineFigures& line;
    } ce[] = {{2, c.opt}, {3, c.cust}};
    for (const auto& e : ce) {
        s.gb.setText(e.row, 10,
                     Format(VantorCertaintyEquivalent(unit, e.line.winRate, e.line.sdHour, bankMoney, single), "Currency"));
        if (const auto ratio = VantorCEOverWinRate(unit, e.line.winRate, e.line.sdHour, bankMoney))
            s.gb.setText(e.row, 11, Format(*ratio, "0.00"));
    }
}

} // namespace kel

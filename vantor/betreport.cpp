#include "vantor/betreport.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "base/format.h"
#include "base/vbnum.h"
#include "vantor/calcframe.h"
#include "vantor/resultsfile.h"

namespace kel {

namespace {

// Cards behind the shuffle point, fewest and most, by deck index; sets from layout mark 78 on
// store the deeper points of six and eight decks.
struct Range {
    int min, max, maxOlder;
};
constexpr Range kRanges[5] = {{52, 156, 130}, {26, 130, 104}, {26, 78, 78}, {26, 52, 52}, {13, 26, 26}};

std::string FigureText(double v, double sd)
{
    return sd == 0 ? std::string("0") : Format(v, "###0.00");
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

VantorBetReport DoGOP(const VantorViewState& viewer, const VantorGame& game, const VantorBetReportChoice& choice)
{
    VantorBetReport report;
    report.colOffset = viewer.ga.rows() == 21 ? 5 : 0;
    const int cols = 19 + report.colOffset;
    const bool rounds = viewer.penetrationInRounds && choice.deckChoice == kVantorOneDeckIndex;
    report.gop.resize(1, cols);
    report.gop.setFixed(1, 1);
    for (int j = 1; j <= 14 + report.colOffset; ++j)
        report.gop.setText(0, j, j + 1 < viewer.ga.rows() ? viewer.ga.text(j + 1, 0) : std::string());
    report.gop.setText(0, 0, rounds ? "Rnds" : "Crds");
    report.gop.setText(0, report.colOffset + 15, "Risk");
    report.gop.setText(0, report.colOffset + 16, "W/R");
    report.gop.setText(0, report.colOffset + 17, "DI");
    report.gop.setText(0, report.colOffset + 18, "Score");
    report.lastUnit = viewer.XP(vantorxp::MinBet).value;

    const int deckCount = kVantorDeckCounts[static_cast<size_t>(std::clamp(choice.deckChoice, 0, 4))];
    // "H17 D10" exists for one deck only.
    report.simulated = VantorGameSimulated(game.header, deckCount, choice.ruleChoice) &&
                       !(choice.ruleChoice == kVantorD10Choice && deckCount != 1);
    if (!report.simulated)
        return report;

    // The main page as the panel sets it up; each shuffle point is calculated from it afresh.
    auto base = std::make_unique<VantorViewState>(viewer);
    VantorViewState& b = *base;
    b.updating = b.decksChanging = b.summaryMode = false;
    b.calcOn = b.viewReady = true;
    b.custEdited = b.firingCustEdit = b.computedChartMode = false;
    b.freeze = false;
    b.book = VantorBookBuild{};
    b.deckChoice = choice.deckChoice;
    b.deckCount = deckCount;
    b.ruleChoice = choice.ruleChoice;
    b.backCounting = choice.backCounting;
    b.departureAdjust = false;
    b.XP(vantorxp::Entry).value = choice.entry;
    b.spreadMax = VantorCustomSpread(viewer, game);
    SizeVantorGrids(b, game);

    const int firstRow = VantorEntryRow(game, b.backCounting, static_cast<int>(choice.entry));
    const VantorDepthSums sums = DepthSums(game, firstRow);
    const VantorShuffleWalk walk = VantorBetReportRange(game, choice.deckChoice, rounds, choice.roundsMax);
    const int span = walk.last - walk.first;
    report.gop.resize(span + 2, cols);

    auto s = std::make_unique<VantorViewState>();
    int penRow = 0;
    for (int p = span; p >= 0; --p) {
        ++penRow;
        *s = b;
        s->XP(vantorxp::ShufflePoint).value = walk.last - p;
        Docalc(*s, game, sums);

        VantorBetReportRow row;
        row.shufflePoint = rounds ? p + 1 : walk.last - p;
        row.shufflePointCell = p;
        row.figures = s->optFigures;
        row.unit = s->XP(vantorxp::MinBet).value;
        report.lastUnit = row.unit;
        report.gop.setText(penRow, 0, std::to_string(row.shufflePoint));
        for (int r = firstRow; r <= game.lastRow(); ++r) {
            std::string bet = s->ga.text(r + 2, 6);
            if (bet.rfind("2x", 0) == 0)
                bet.erase(0, 2);
            report.gop.setText(penRow, r + 1, bet);
        }
        const VantorLineFigures& f = row.figures;
        report.gop.setText(penRow, report.colOffset + 15, Format(f.risk, "###0.0%"));
        report.gop.setText(penRow, report.colOffset + 16, Format(f.winRate, "###0.00"));
        report.gop.setText(penRow, report.colOffset + 17, FigureText(f.di, f.sdHour));
        report.gop.setText(penRow, report.colOffset + 18, FigureText(f.score, f.sdHour));
        report.rows.push_back(row);
    }
    return report;
}

} // namespace kel

#include "vantor/summaries/summaries.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "base/boxnumber.h"
#include "base/format.h"
#include "base/vbnum.h"
#include "base/status.h"
#include "vantor/calcframe.h"
#include "vantor/summary.h"

namespace kel {

namespace {

constexpr uint32_t kGreen = colour::Green;
constexpr std::array<int, 4> kBlockRows{1, 4, 10, 16};

size_t At(int i) { return static_cast<size_t>(i); }

void PaintData(TableModel& gs)
{
    const int last = gs.rows() - 1;
    gs.paint(2, 2, last, kVantorSummaryCols - 1, CellLook{kGreen, colour::Black, std::nullopt, false});
    CellLook small{colour::White, colour::Black, std::nullopt, true};
    for (int c = 4; c < kVantorSummaryCols; c += 2)
        gs.paint(2, c, last, c, small);
    for (int r = 6; r <= last; r += 2)
        gs.paint(r, 2, r, kVantorSummaryCols - 1, small);
}

} // namespace

TableModel EmptyVantorSummary()
{
    TableModel gs(kVantorSummaryRows, kVantorSummaryCols);
    gs.setFixed(2, 2);
    static const char* const kRow1[] = {"S17", "DAS", "DAS", "LS", "LS", "DAS LS", "DAS LS", "H17",
                                        "H17", "DAS", "DAS", "LS",  "LS", "DAS LS", "DAS LS"};
    for (int c = 2; c < kVantorSummaryCols; ++c) {
        gs.setText(0, c, c <= 8 ? "S17" : "H17");
        gs.setText(1, c, kRow1[c - 2]);
        gs.setColAlign(c, CellAlign::CenterCenter);
    }
    gs.setColAlign(0, CellAlign::LeftCenter);
    gs.setColAlign(1, CellAlign::RightCenter);
    gs.setMergeMode(1);
    for (int r : {0, 1})
        gs.setMergeRow(r, true);
    for (int c : {0, 1})
        gs.setMergeCol(c, true);
    PaintData(gs);
    return gs;
}

VantorSummaryLayout VantorSummaryLayoutOf(int deckIndex, bool backCounting)
{
    VantorSummaryLayout l;
    if (deckIndex == 4) {
        l.penetration = {"26", "31", "35", "39"};
        l.spreads = {"1-2", "1-3", "1-4"};
        l.ramps = {{{1, 1, 2, 2, 2, 2, 2}, {1, 1, 2, 3, 3, 3, 3}, {1, 1, 2, 4, 4, 4, 4}}};
        return l;
    }
    if (deckIndex == 3) {
        l.penetration = {"52", "62", "70", "78"};
        l.spreads = {"1-4", "1-6", "1-8"};
        l.ramps = {{{1, 1, 1, 2, 4, 4, 4}, {1, 1, 1, 2, 6, 6, 6}, {1, 1, 1, 2, 8, 8, 8}}};
    } else {
        static constexpr std::array<std::array<const char*, 4>, 3> kPen{
            {{"5.5", "6", "6.5", "7"}, {"4", "4.5", "5", "5.5"}, {"2.5", "3", "3.5", "3.5"}}};
        l.penetration = kPen[At(std::clamp(deckIndex, 0, 2))];
        l.spreads = {"1-8", "1-12", "1-16"};
        l.ramps = {{{1, 1, 1, 2, 4, 6, 8}, {1, 1, 1, 2, 4, 6, 12}, {1, 1, 1, 2, 4, 6, 16}}};
    }
    if (backCounting) {
        l.spreads = {"1-2", "1-3", "1-4"};
        for (int k = 0; k < 3; ++k)
            for (int r = 4; r < 7; ++r)
                l.ramps[At(k)][At(r)] = k + 2;
    }
    return l;
}

int VantorSummaryShuffleCell(int deckIndex, int block, int16_t layoutMark)
{
    const int decks = kVantorDeckCounts[At(std::clamp(deckIndex, 0, 4))];
    const int shoe = decks * 52;
    // Cards dealt at each block: the labels of the table (cards for one and two decks, decks
    // otherwise).
    static constexpr std::array<std::array<double, 4>, 5> kDealt{{{5.5 * 52, 6 * 52, 6.5 * 52, 7 * 52},
                                                                  {4 * 52, 4.5 * 52, 5 * 52, 5.5 * 52},
                                                                  {2.5 * 52, 3 * 52, 3.5 * 52, 3.5 * 52},
                                                                  {52, 62, 70, 78},
                                                                  {26, 31, 35, 39}}};
    const auto range = VantorShufflePointRange(shoe, layoutMark);
    if (!range)
        return 0;
    const double left = std::clamp(shoe - kDealt[At(std::clamp(deckIndex, 0, 4))][At(std::clamp(block, 0, 3))],
                                   static_cast<double>(range->first), static_cast<double>(range->second));
    return static_cast<int>(range->second - left);
}

const char* VantorSummaryPattern(int measure, double value)
{
    if (measure == 4 || measure == 5)
        return "##0.0";
    if (measure == 7)
        return value >= 100 ? "###0" : "##0.0";
    return "##0.00";
}

namespace {

// One run of the viewer's calculation for a cell; false when it ended early.
bool RunCell(VantorViewState& s, const VantorGame& game, int entryCount, VantorSummaryOutcome& outcome)
{
    s.XP(vantorxp::Entry).value = entryCount;
    const VantorDepthSums sums = DepthSums(game, VantorEntryRow(game, s.backCounting, entryCount));
    const DocalcOutcome out = Docalc(s, game, sums);
    ++outcome.calculations;
    if (!out.completed) {
        outcome.message = out.message;
        return false;
    }
    return true;
}

double Measure(const VantorViewState& s, int measure)
{
    const VantorLineFigures& opt = s.optFigures;
    const VantorLineFigures& cust = s.custFigures;
    const bool twoHands = s.twoHands && !s.hiddenCalcOff;
    switch (measure) {
    case 0: return cust.winRate;
    case 1: return twoHands ? opt.winRate / 2 : opt.winRate;
    case 2: return VantorShownValue(cust.di, "###0.00");
    case 3: return VantorShownValue(opt.di, "###0.00");
    case 4: return 100 * std::min(cust.risk, 1.0);
    case 5: return 100 * std::min(opt.risk, 1.0);
    case 6: return cust.winPct;
    default: return opt.winRate < 0 ? 0 : VantorShownValue(opt.score, "###0.0");
    }
}

} // namespace

std::optional<double> VantorSummaryCell(VantorViewState& s, const VantorGame& game, int shuffleCell,
                                        const std::array<int, 7>& ramp, const VantorSummaryChoice& choice,
                                        VantorSummaryOutcome& outcome)
{
    // A game without rounds up to the shuffle point has no figures.
    double rounds = 0;
    for (int row = 0; row <= game.lastRow(); ++row)
        for (int d = 0; d <= shuffleCell && d < vantorgame::kDepthCells; ++d)
            rounds += game.occ[At(VantorGame::Cell(row, d))];
    if (rounds <= 0)
        return std::nullopt;

    // The guards and inputs of the calculation for this cell.
    s.updating = s.summaryMode = s.decksChanging = false;
    s.calcOn = s.viewReady = true;
    s.freeze = s.custEdited = s.firingCustEdit = s.computedChartMode = false;
    s.book.building = false;
    const int decks = kVantorDeckCounts[At(std::clamp(s.deckChoice, 0, 4))];
    s.deckCount = decks;
    if (const auto range = VantorShufflePointRange(decks * 52, game.header.layoutMark))
        s.XP(vantorxp::ShufflePoint) = {static_cast<double>(range->second - shuffleCell),
                                        static_cast<double>(range->first), static_cast<double>(range->second)};
    SizeVantorGrids(s, game);
    // The spread's ramp: each count row's bet in units, row 8's bet for every higher row.
    std::array<int, 21> units{};
    const int last = game.lastRow() + 2;
    for (int r = 2; r <= last; ++r)
        units[At(r)] = CIntClamped(static_cast<double>(ramp[At(std::min(r - 2, 6))]) / ramp[0]);
    const int top = *std::max_element(units.begin(), units.end());
    s.spreadMax = top;
    s.XP(vantorxp::Spread).value = top;
    s.backCounting = choice.backCounting || choice.optimalBackCount;
    auto setBets = [&] {
        for (int r = 2; r <= last; ++r)
            s.custBets[At(r)] = CLngClamped(units[At(r)] * s.XP(vantorxp::MinBet).value);
    };

    // One evaluation at an entry count: the automatic unit first settles, then the cell is
    // computed at that unit with the ramp's bets in it, so that the custom bets stay the ramp.
    auto evaluate = [&](int entry) -> std::optional<double> {
        const bool manual = s.manualMinBet;
        setBets();
        if (!RunCell(s, game, entry, outcome))
            return std::nullopt;
        if (!manual) {
            setBets();
            s.manualMinBet = true;
            const bool ok = RunCell(s, game, entry, outcome);
            s.manualMinBet = false;
            if (!ok)
                return std::nullopt;
        }
        return Measure(s, choice.measure);
    };

    if (!choice.optimalBackCount)
        return evaluate(choice.entryCount);
    int entry = 1;
    if (choice.measure != 7)
        return evaluate(entry);
    float best = 0;
    for (;;) {
        const std::optional<double> v = evaluate(entry);
        if (!v)
            return std::nullopt;
        if (static_cast<float>(*v) > best && entry < 9) {
            best = static_cast<float>(*v);
            ++entry;
            continue;
        }
        return static_cast<double>(best);
    }
}

VantorSummaryOutcome BuildVantorSummary(const VantorResultsFile& file, const VantorViewState& view,
                                        const VantorSummaryChoice& choice, TableModel& gs)
{
    VantorSummaryOutcome outcome;
    if (gs.rows() != kVantorSummaryRows || gs.cols() != kVantorSummaryCols)
        gs = EmptyVantorSummary();
    gs.resize(kVantorSummaryRows, kVantorSummaryCols);
    // No figure of an earlier build stays.
    for (int r = 2; r < kVantorSummaryRows; ++r)
        for (int c = 0; c < kVantorSummaryCols; ++c)
            gs.setText(r, c, {});
    PaintData(gs);

    const int deck = std::clamp(choice.deckIndex, 0, 4);
    const int decks = kVantorDeckCounts[At(deck)];
    auto game = std::make_unique<VantorGame>();
    // The summary takes each game's rounds as stored, whatever the file's layout mark.
    VantorReadOptions asStored;
    asStored.halveMark78Rounds = false;
    if (Status s = file.ReadGame(deck, 0, *game, asStored); !s) {
        outcome.message = s.message();
        return outcome;
    }
    const VantorHeaderFields header = game->header;
    if (header.decks[At(decks)] != -1) {
        for (int r = 2; r < kVantorSummaryRows; ++r)
            for (int c = 2; c < kVantorSummaryCols; ++c)
                gs.setText(r, c, " ");
        outcome.built = true;
        return outcome;
    }

    const VantorSummaryLayout layout = VantorSummaryLayoutOf(deck, choice.backCounting || choice.optimalBackCount);
    for (int b = 0; b < 4; ++b) {
        const int first = b == 0 ? 2 : kBlockRows[At(b)] + 1;
        const int rows = b == 0 ? 3 : 6;
        for (int r = first; r < first + rows; ++r) {
            gs.setText(r, 0, layout.penetration[At(b)]);
            const int k = b == 0 ? r - 2 : (r - first) / 2;
            gs.setText(r, 1, layout.spreads[At(k)]);
        }
    }

    auto state = std::make_unique<VantorViewState>(view);
    state->deckChoice = deck;
    auto write = [&](int row, int col, double value, const char* pattern) {
        gs.setText(row, col, Format(value, pattern));
    };
    auto shown = [&](int row, int col) { return BoxNumber(gs.text(row, col)); };

    for (int rule = 0; rule <= 7; ++rule) {
        if (header.rules[At(rule)] == -1)
            continue;
        if (Status s = file.ReadGame(deck, rule, *game, asStored); !s) {
            outcome.message = s.message();
            return outcome;
        }
        state->ruleChoice = rule;
        const int col = rule == 0 ? 1 : 2 * rule;
        const int c = col + 1;
        for (int b = 0; b < 4; ++b) {
            const int cell = VantorSummaryShuffleCell(deck, b, header.layoutMark);
            for (int k = 1; k <= 3; ++k) {
                const std::optional<double> v =
                    VantorSummaryCell(*state, *game, cell, layout.ramps[At(k - 1)], choice, outcome);
                if (!outcome.message.empty())
                    return outcome;
                const int row = b == 0 ? 1 + k : kBlockRows[At(b)] + 2 * k - 1;
                if (!v)
                    continue;
                const char* pattern = VantorSummaryPattern(choice.measure, *v);
                write(row, c, *v, pattern);
                if (b > 0)
                    if (const auto here = shown(row, c), first = shown(1 + k, c); here && first)
                        write(row + 1, c, *here - *first, pattern);
                if (col != 1 && header.rules[0] == 0)
                    if (const auto here = shown(row, c), s17 = shown(row, 2); here && s17)
                        write(row, col + 2, *here - *s17, pattern);
            }
        }
    }
    gs.resize(decks == 4 ? 17 : kVantorSummaryRows, kVantorSummaryCols);
    outcome.built = true;
    return outcome;
}

} // namespace kel

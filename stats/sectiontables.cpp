/*
 * Fills the display grids for results split by deck section and count step, and for counting by
 * inference. The two floating-advantage tables share one frame, laid out by layOutSections, and
 * read their figures through sectionAt; the inference table builds its own grid of three stacked
 * blocks. Each builder lays out and paints first, then writes headings and figures for the seat in
 * the view, except that the inference arrays are read without a seat. Cells whose divisor would be
 * zero are mostly left blank.
 */
#include "stats/sectiontables.h"

#include "base/format.h"
#include "stats/counttables.h"
#include "stats/counttables_detail.h"

namespace kel {

using namespace section_type;
using count_detail::MarkNegative;

namespace {

// Two heading rows, then twelve rows for each section: its title and the step rows below it.
constexpr int kSectionRows = 2 + 12 * kDeckSections; // 98

CellLook look(uint32_t back, std::optional<CellAlign> align = std::nullopt)
{
    return CellLook{back, colour::Black, align};
}

// The figures of one deck section and count step of one seat.
struct SectionFigures {
    double rounds, won, lost, pushed, blackjacks, bet, winLoss, splits;
    double hands() const { return rounds + splits; } // the rounds and the hands split off them
};

// The values fill SectionFigures by position. All fields are doubles, so a changed order here or
// in the struct would still compile and put figures under the wrong headings.
SectionFigures sectionAt(const ResultSet& r, int s, int n, int seat)
{
    return {r.Result099(s, n, seat), r.Result100(s, n, seat), r.Result101(s, n, seat),
            r.Result102(s, n, seat), r.Result103(s, n, seat), r.Result104(s, n, seat),
            r.Result105(s, n, seat), r.Result106(s, n, seat)};
}

// The section frame both floating-advantage tables share: 98 rows, green body, grey headings,
// a grey title row over each section and the step labels. `widths` gives each column's width
// in pixels from the grid width.
template <typename Width>
void layOutSections(TableModel& g, int cols, const StatsInput& in, Width widths, bool signedSteps)
{
    g.setFixed(2, 1);
    g.resize(kSectionRows, cols);
    const int last = cols - 1;
    // The whole body is painted green first; the section titles are painted grey over it further
    // down, so this order matters.
    g.paint(2, 1, kSectionRows - 1, last, look(colour::Green));
    g.paint(0, 1, 1, last, look(colour::Silver));
    const double w = in.view.gridWidthPx;
    const double tpp = in.view.twipsPerPixel;
    for (int c = 0; c < cols; ++c)
        g.setColWidth(c, WidthTwips(tpp * widths(c, w)));
    for (int c = 7; c < cols; ++c)
        g.setColAlign(c, CellAlign::CenterCenter);

    g.setMergeRow(0, true);
    g.setMergeCol(0, false);
    for (int s = 0; s < kDeckSections; ++s) {
        // Titles stand in rows 2, 14, 26 and so on up to 86, the last section ending at row 97.
        const int title = 12 * s + 2;
        g.paint(title, 1, title, last, look(colour::Silver, CellAlign::CenterCenter));
        const std::string text = SectionTitle(s, in.config);
        // The title is written into each column after the first so that row merging can draw it as
        // one heading across the table.
        for (int c = 1; c <= last; ++c)
            g.setText(title, c, text);
        g.setMergeRow(title, true);
        // Signed labels read "0", "+1", "+2"; step 0 gets no plus sign.
        for (int n = 0; n < kCountSteps; ++n)
            g.setText(SectionStepRow(s, n), 0,
                      (signedSteps && n > 0 ? "+" : "") + std::to_string(n));
    }
}

} // namespace

std::string SectionTitle(int s, const StatsConfig& config)
{
    // Each section ends one card before the next one starts, so the ranges leave no gap. If
    // start[1] is 27 the first title is "Cards 1-26"; if start[2] is 53 and start[3] is 79 the
    // third is "Cards 53-78". The first entry of the array is not read, as the first section
    // begins at card 1.
    const auto& start = config.sectionStart;
    if (s == 0)
        return "Cards 1-" + std::to_string(start[1] - 1);
    if (s == kDeckSections - 1)
        return "Cards " + std::to_string(start[7]) + "-End";
    return "Cards " + std::to_string(start[s]) + "-" + std::to_string(start[s + 1] - 1);
}

// ---------------------------------------------------------------------------------------------
// Floating advantage: hands, blackjacks, money per hour and the advantage with its error.

void BuildFloatingAdvantage(const StatsInput& in, StatsDisplay& d)
{
    TableModel& g = d.main;
    // The shares in kK add up to 21, which spreads the grid width over the columns; kM then
    // corrects each column by some pixels. At a width of 840, column 0 gets 40 + 3 = 43 pixels and
    // column 6 gets 80 - 16 = 64.
    static const int kK[] = {1, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2};
    static const int kM[] = {3, 2, 2, 3, 3, 3, -16, 6, 0, -8, -17};
    layOutSections(g, 11, in, [](int c, double w) { return kK[c] * w / 21 + kM[c]; }, false);
    static const char* const kRow0[] = {"", "Hands", "Hands", "Hands", "Hands", "Blackjacks", "Blackjacks",
                                        "Dollars/Hour", "Dollars/Hour", "Advantage", "Advantage"};
    static const char* const kRow1[] = {"Pivot+", "Win", "Lose", "Tie", "Total", "Total", "Avg.",
                                        "Action", "Win Rate", "Percent", "S. E."};
    WriteHeadingRows(g, kRow0, kRow1);

    const ResultSet& r = in.results;
    const int seat = in.view.seat;
    const FormatLocale& loc = in.fmt.loc();
    const double hours = r.Result003;
    const double unit = in.config.unitSize[seat];
    auto sng = [&](double v) { return FmtSng(static_cast<float>(v), in.fmt); };
    for (int s = 0; s < kDeckSections; ++s) {
        for (int n = 0; n < kCountSteps; ++n) {
            const int row = SectionStepRow(s, n);
            const SectionFigures f = sectionAt(r, s, n, seat);
            // Hands include those split off, so this total can exceed the rounds dealt.
            const double h = f.hands();
            g.setText(row, 1, sng(f.won));
            g.setText(row, 2, sng(f.lost));
            g.setText(row, 3, sng(f.pushed));
            g.setText(row, 4, sng(h));
            g.setText(row, 5, sng(f.blackjacks));
            // This is the number of hands per blackjack, not a rate: 2100 hands with 100
            // blackjacks give "21.00". Without a blackjack the cell stays blank.
            if (h > 0 && f.blackjacks > 0)
                g.setText(row, 6, FormatSingle(static_cast<float>(h / f.blackjacks), "####0.00", loc));
            if (hours > 0 && f.won != 0) {
                // Bets and results are held in tenths of a unit, hence the division by 10. A bet
                // sum of 5000 over 2 hours with a unit of 25 gives 500 units, 250 an hour, and so
                // 6250 in money an hour.
                g.setText(row, 7, FormatSingle(static_cast<float>(f.bet / 10 / hours * unit), "Currency", loc));
                g.setText(row, 8, FormatSingle(static_cast<float>(f.winLoss / 10 / hours * unit), "$00.0000", loc));
            }
            if (f.winLoss < 0)
                MarkNegative(g, row, 8, false);
            // Both sums are in tenths of a unit, so the scale cancels out: -25 on 5000 bet is
            // -0.005, shown as a percentage of -0.5. With nothing bet the advantage counts as 0
            // and is still written.
            const double a = f.bet != 0 ? f.winLoss / f.bet : 0;
            g.setText(row, 9, FmtPct(100 * a, "0.000", in.fmt));
            if (a < 0)
                MarkNegative(g, row, 9, false);
            // The error is worked out from the number of hands alone, not from the squared
            // results.
            g.setText(row, 10, StandardErrorText(h, loc));
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Floating advantage percentages: units, how the hands ended, and each cell's share of the
// seat's hands and units.

void BuildFloatingAdvantagePercentages(const StatsInput& in, StatsDisplay& d)
{
    TableModel& g = d.main;
    // Each of the twelve columns starts from two twenty-fifths of the grid width, and kM adjusts
    // it in pixels: at a width of 1000, column 0 gets 80 - 7 = 73.
    static const int kM[] = {-7, 11, 1, 11, 0, 0, 0, 0, 0, -2, -2, -2};
    layOutSections(g, 12, in, [](int c, double w) { return 2 * w / 25 + kM[c]; }, true);
    static const char* const kRow0[] = {"", "Units", "Units", "Units", "Including Ties", "Including Ties",
                                        "Including Ties", "Excluding Ties", "Excluding Ties",
                                        "Distribution", "Distribution", ""};
    static const char* const kRow1[] = {"", "Total Bet", "Avg. Bet", "Win/Lose", "Win", "Lose", "Tie",
                                        "Win", "Lose", "Percent", "Units", "Splits"};
    WriteHeadingRows(g, kRow0, kRow1);

    const ResultSet& r = in.results;
    const int seat = in.view.seat;
    const FormatLocale& loc = in.fmt.loc();

    // The seat's hands and units bet over every true count.
    double allHands = 0, allUnits = 0;
    // The totals must be complete before the first row is written, since each row's share is taken
    // of them. These arrays and the section arrays are all added up by CombineSeats, so in a
    // combined copy the shares still compare like with like.
    for (int i = 0; i <= 80; ++i) {
        allUnits += r.Result082(i, seat);
        allHands += r.Result077(i, seat) + r.Result084(i, seat);
    }

    auto pct = [&](double v, const char* pattern) { return FmtPct(v, pattern, in.fmt); };
    for (int s = 0; s < kDeckSections; ++s) {
        for (int n = 0; n < kCountSteps; ++n) {
            const int row = SectionStepRow(s, n);
            const SectionFigures f = sectionAt(r, s, n, seat);
            const double h = f.hands();
            // Leaving out ties changes only the divisor. With 200 hands, 90 won, 94 lost and 16
            // pushed, the win share is 45 percent of all hands and about 48.91 percent of the 184
            // decided ones.
            const double decided = h - f.pushed;
            g.setText(row, 1, FmtSng(static_cast<float>(f.bet / 10), in.fmt));
            if (h > 0 && f.bet > 0)
                g.setText(row, 2, Format(f.bet / 10 / h, "####0.00", loc));
            g.setText(row, 3, FmtSng(static_cast<float>(f.winLoss / 10), in.fmt));
            if (f.winLoss < 0)
                MarkNegative(g, row, 3, false);
            if (h != 0) {
                g.setText(row, 4, pct(100 * f.won / h, "###.00"));
                g.setText(row, 5, pct(100 * f.lost / h, "###.00"));
                g.setText(row, 6, pct(100 * f.pushed / h, "###.00"));
            }
            if (decided != 0) {
                g.setText(row, 7, pct(100 * f.won / decided, "###.00"));
                g.setText(row, 8, pct(100 * f.lost / decided, "###.00"));
            }
            // The split share is taken of the rounds, not of the hands, so that 5 splits in 200
            // rounds give 2.5 percent. The two distribution cells also stay blank when the step
            // saw no rounds.
            if (f.rounds != 0) {
                if (allHands != 0)
                    g.setText(row, 9, pct(100 * h / allHands, "###.000"));
                if (allUnits != 0)
                    g.setText(row, 10, pct(100 * f.bet / allUnits, "###.00"));
                g.setText(row, 11, pct(100 * f.splits / f.rounds, "###.00"));
            }
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Counting by inference, by hand length (103) or by the card drawn to a three-card hand (104).

void BuildInference(const StatsInput& in, StatsDisplay& d)
{
    const bool byDraw = in.view.tableType == InferenceDraw;
    const int cols = byDraw ? 11 : 8;
    const int last = cols - 1;
    TableModel& g = d.main;
    g.setFixed(2, 1);
    // Two heading rows and three blocks of eleven rows, each a title and ten up cards.
    g.resize(35, cols);
    g.paint(2, 1, 34, last, look(colour::Green));
    g.paint(0, 1, 1, last, look(colour::Silver));

    const double w = in.view.gridWidthPx;
    const double tpp = in.view.twipsPerPixel;
    for (int c = 0; c < cols; ++c) {
        // The hand-length classes 2, 4 and 6 are never filled: their columns take no room.
        const bool hidden = !byDraw && (c == 3 || c == 5 || c == 7);
        // The hand-length table shares the width among its five visible columns, less two pixels
        // each; the drawn-card table shares it among all eleven, less one pixel. At a width of 660
        // that is 130 and 59 pixels.
        g.setColWidth(c, hidden ? 0 : WidthTwips(byDraw ? tpp * w / 11 - tpp : tpp * w / 5 - 2 * tpp));
        g.setColAlign(c, CellAlign::CenterCenter);
    }
    if (byDraw) {
        for (int c = 1; c <= 10; ++c) {
            g.setText(0, c, "Drawn Card");
            g.setText(1, c, c == 1 ? "Ace" : std::to_string(c));
        }
    } else {
        static const char* const kRow1[] = {"Upcard", "Pat Hand", "Three", "Three", "Four", "Four", "More", "More"};
        g.setText(0, 0, "");
        for (int c = 0; c <= 7; ++c) {
            if (c > 0)
                g.setText(0, c, "Cards in Unbusted Hand");
            g.setText(1, c, kRow1[c]);
        }
    }
    g.setMergeRow(0, true);
    // The title rows of the three blocks. Up card k stands k rows below its title, and the fixed
    // offsets 2, 13 and 24 used when the figures are written must match these numbers.
    const int blocks[] = {2, 13, 24};
    for (int b : blocks)
        for (int k = 1; k <= 10; ++k)
            g.setText(b + k, 0, k == 1 ? "Ace" : std::to_string(k));

    const ResultSet& r = in.results;
    // Cell (up card k, key j): key j is the hand-length class 0..6 or the drawn card 1..10.
    const int keys = byDraw ? 10 : 7;
    // The two sets of arrays have different strides, 20 entries per up card by drawn card and 7 by
    // hand length. Up card 2 with key 3 is entry 22 in the first and entry 10 in the second.
    auto index = [&](int k, int j) { return byDraw ? (k - 1) * 20 + (j - 1) : (k - 1) * 7 + j; };
    // Hand-length classes start at 0 and column 0 holds the labels, so they move one column right;
    // drawn cards start at 1 and need no shift.
    auto column = [&](int j) { return byDraw ? j : j + 1; };
    auto hands = [&](int i) { return byDraw ? r.Result114(i) : r.Result111(i); };
    auto countSum = [&](int i) { return byDraw ? r.Result113(i) : r.Result110(i); };
    auto units = [&](int i) { return byDraw ? r.Result115(i) : r.Result112(i); };
    const int firstKey = byDraw ? 1 : 0;

    double allHands = 0, allUnits = 0;
    // The totals run over all up cards and keys, so the shares of a whole block, not of one row,
    // add up to 100 percent before rounding.
    for (int k = 1; k <= 10; ++k)
        for (int j = firstKey; j < firstKey + keys; ++j) {
            allHands += hands(index(k, j));
            allUnits += units(index(k, j));
        }

    const FormatLocale& loc = in.fmt.loc();
    const char* share = byDraw ? "#.0" : "0.00";
    for (int k = 1; k <= 10; ++k) {
        for (int j = firstKey; j < firstKey + keys; ++j) {
            const int i = index(k, j);
            const double n = hands(i);
            // A combination that never occurred leaves its cell blank in all three blocks, which
            // also keeps the average below from dividing by zero.
            if (n == 0)
                continue;
            const int c = column(j);
            const double sum = countSum(i);
            // The average count for the cell: a sum of -30 over 20 hands shows -1.5. The sign of
            // the sum is enough for the marking below, since the number of hands is positive.
            g.setText(k + 2, c, Format(sum / n, "0.0", loc));
            if (sum < 0)
                MarkNegative(g, k + 2, c, false);
            if (allHands != 0)
                g.setText(k + 13, c, Format(n * 100 / allHands, share, loc) + "%");
            if (allUnits != 0)
                g.setText(k + 24, c, Format(units(i) * 100 / allUnits, share, loc) + "%");
        }
    }

    static const char* const kTitles[] = {"Count", "Hand Distribution", "Bet Distribution"};
    // The block titles are painted after the green body, which would otherwise cover their grey.
    for (int t = 0; t < 3; ++t) {
        for (int c = 1; c <= last; ++c)
            g.setText(blocks[t], c, kTitles[t]);
        g.setMergeRow(blocks[t], true);
        g.paint(blocks[t], 1, blocks[t], last, look(colour::Silver));
    }
}

} // namespace kel

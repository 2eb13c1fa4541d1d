// Bet-size ("Units Bet Percentages"), hand-type ("Hand Types W/L/T", "Hand Types Units") and
// dealt-hand charts (eight keys over the starting hands against the dealer's up card).
#include <cmath>
#include <string>

#include "charts/builders.h"
#include "charts/chartkeys.h"
#include "charts/chartlabels.h"

namespace kel {

namespace {

// Entry 0 labels index 51 of Result067 and entry 4 index 55, the order in which HandTypes reads
// them.
const char* const kHandTypeRows[] = {"Insure", "Surrender", "Split", "Soft-DD", "Hard-DD"};

// Index b of Result067 stands for a bet of b + 1 units, so sizes 1 to 51 are visited. A size
// without bets gets no row, so the labels may skip numbers.
void UnitsBetPercentages(const ChartInputs& in, ChartSpec& spec)
{
    const ResultSet& r = in.results;
    const int s = in.seat;
    StackedWonLostTied(spec, in, "    Units Won/Lost/Tied ", View3D{20, 10}, 1.53);
    for (int b = 0; b <= 50; ++b) {
        const double bet = r.Result067(4, b, s);
        // The negated test skips a NaN as well as zero; bet is the divisor below.
        if (!(bet > 0))
            continue;
        const int row = spec.addRow(std::to_string(b + 1));
        // Column 4 is money in tenths, so this turns a count into a percentage. With 45 of 100
        // hands won at 2 units, bet is 2000 and 45 * 1000 / 2000 * 2 gives 45.
        for (int c = 1; c <= 3; ++c)
            spec.set(row, c - 1, Single(r.Result067(c, b, s) * 1000 / bet * (b + 1)));
    }
}

// Both keys share the five rows. Any key but "Hand Types W/L/T" is drawn in the units form, so the
// caller must pass one of the two.
void HandTypes(const std::string& key, const ChartInputs& in, ChartSpec& spec)
{
    const ResultSet& r = in.results;
    const int s = in.seat;
    const bool hands = key == "Hand Types W/L/T";
    spec.title = hands ? "    Hand Types (Hands)" : "    Hand Types (Units)";
    spec.type = ChartType::Bar3D;
    spec.setRows(5);
    if (hands) {
        spec.setSeries(4);
        spec.stacked = true;
        const char* labels[] = {"Hands Won", "Hands Lost", "Hands Tied", "Units W/L"};
        for (int k = 0; k < 4; ++k) {
            spec.series[static_cast<size_t>(k)].label = labels[k];
            spec.series[static_cast<size_t>(k)].shape = k < 3 ? BarShape::Cylinder : BarShape::Hexagon;
        }
        spec.valueAxis.format = "#.E+#0";
        spec.secondaryAxis = ChartAxis{true, "#.E+#0", false, false, {}};
        // This series is in units while the first three count hands, so it needs a scale of its
        // own.
        spec.series[3].secondaryAxis = true;
        spec.series[3].fill = chart_colour::Orange;
    } else {
        spec.setSeries(2);
        spec.series[0].label = "Units Bet";
        spec.series[0].shape = BarShape::Cylinder;
        spec.series[1].label = "Units Won/Lost";
        spec.series[1].shape = BarShape::Hexagon;
        spec.valueAxis.format = "#.E+#0";
    }
    if (!in.flat)
        spec.view = View3D{20, 10};
    spec.plotRatio = 1.5;
    spec.legend = LegendPlace::BottomLeft;
    // Money is kept in tenths of a unit; the units series show whole units, as the statistics
    // table of the hand types does.
    for (int row = 0; row < 5; ++row) {
        const int br = 51 + row;
        spec.rowLabels[static_cast<size_t>(row)] = kHandTypeRows[row];
        if (hands) {
            for (int c = 1; c <= 3; ++c)
                spec.set(row, c - 1, std::fabs(r.Result067(c, br, s)));
            spec.set(row, 3, Single(r.Result067(5, br, s) / 10));
        } else {
            spec.set(row, 0, Single(r.Result067(4, br, s) / 10));
            spec.set(row, 1, Single(r.Result067(5, br, s) / 10));
        }
    }
}

// Raw sums of one starting hand against one up card: won and bet in tenths of a unit, dealt as a
// count.
struct DealtCell {
    double won, dealt, bet;
};

// Rows 0 to 14 are the totals 5 to 19. Row 15 gives h = 1 and "A,2", row 23 "A,X", row 24 "A,A",
// row 25 "2,2" and row 33 "X,X". DealtHands must fill its rows in the same order.
std::string DealtRowLabel(int row)
{
    if (row < 15)
        return std::to_string(row + 5);
    const int h = row - 14; // soft and pair rows 1..19
    if (h <= 8)
        return "A," + std::to_string(h + 1);
    if (h == 9)
        return "A,X";
    if (h == 10)
        return "A,A";
    if (h <= 18)
        return std::to_string(h - 9) + "," + std::to_string(h - 9);
    return "X,X";
}

void DealtHands(const std::string& key, const ChartInputs& in, ChartSpec& spec)
{
    const ResultSet& r = in.results;
    const int s = in.seat;
    spec.title = "    Hands Dealt (" + key + ") ";
    spec.type = in.flat ? ChartType::Contour2D : ChartType::Surface3D;
    spec.look.gradientFrom = chart_colour::DarkGreen;
    spec.setRows(34);
    spec.setSeries(10);
    spec.series[0].label = "A";
    for (int k = 1; k < 10; ++k)
        spec.series[static_cast<size_t>(k)].label = std::to_string(k + 1);
    for (int row = 0; row < 34; ++row)
        spec.rowLabels[static_cast<size_t>(row)] = DealtRowLabel(row);
    if (!in.flat)
        spec.view = View3D{100, 48};
    spec.legend = LegendPlace::BottomRight;
    spec.plotRatio = 2;
    spec.seriesAxis.shown = true;

    struct Form {
        const char* key;
        const char* format;
    } forms[] = {{"Number Dealt", "#.E+#0"},   {"Units Won/Lost", "#.E+#0"},   {"Win Rate", "$#.E+#0"},
                 {"Won/Lost per Hand", "#.E+#0"}, {"Advantage", "#0.00%"},     {"Average Bet", "#######.0"},
                 {"Total Bet", "#.E+#0"},      {"Percentage of Dealt Hands", "#.0%"}};
    for (const Form& f : forms)
        if (key == f.key)
            spec.valueAxis.format = f.format;

    const double hours = r.Result003;
    const double unit = in.config.unitSize[static_cast<size_t>(s)];
    const double rounds = r.Result134(s);
    // A zero divisor charts as 0. With won 50, dealt 20 and bet 400, the result per hand is 0.25
    // units, the average bet 2 units and the advantage 0.125; the advantage needs no division by
    // 10 because both its terms are in tenths.
    auto value = [&](const DealtCell& c) -> double {
        if (key == "Number Dealt")
            return c.dealt;
        if (key == "Units Won/Lost")
            return c.won / 10;
        if (key == "Win Rate")
            return hours != 0 ? c.won / hours * unit / 10 : 0;
        if (key == "Won/Lost per Hand")
            return c.dealt != 0 ? c.won / 10 / c.dealt : 0;
        if (key == "Advantage")
            return c.bet != 0 ? c.won / c.bet : 0;
        if (key == "Average Bet")
            return c.dealt != 0 ? c.bet / c.dealt / 10 : 0;
        if (key == "Total Bet")
            return c.bet / 10;
        return rounds != 0 ? c.dealt / rounds : 0; // Percentage of Dealt Hands
    };
    bool dealt = false;
    for (int row = 0; row < 34; ++row) {
        const bool hard = row < 15;
        // Row 0 reads index 3 of the hard tables and row 14 index 17; the soft and pair tables
        // start at 1, so row 15 reads 1 and row 33 reads 19.
        const int h = hard ? row + 3 : row - 14;
        for (int u = 0; u < 10; ++u) {
            const DealtCell c = hard ? DealtCell{r.Result049(u, h, s), r.Result051(u, h, s), r.Result053(u, h, s)}
                                     : DealtCell{r.Result050(u, h, s), r.Result052(u, h, s), r.Result054(u, h, s)};
            // The results keep the ace last and the chart shows it first: u = 9 goes to series 0,
            // u = 0 (the two) to series 1.
            spec.set(row, u == 9 ? 0 : u + 1, Single(value(c)));
            // Tests the count whatever the key charts, since a cell with hands can still have the
            // value 0.
            dealt = dealt || c.dealt > 0;
        }
    }
    // Nothing dealt: say why rather than show a flat surface.
    if (!dealt)
        spec.footnote = kNoDealtHands;
}

} // namespace

// Returns false with spec untouched when the key belongs to none of these charts.
bool BuildHandChart(const std::string& key, const ChartInputs& in, ChartSpec& spec)
{
    if (key == "Units Bet Percentages")
        UnitsBetPercentages(in, spec);
    else if (key == "Hand Types W/L/T" || key == "Hand Types Units")
        HandTypes(key, in, spec);
    else if (IsDealtHandKey(key))
        DealtHands(key, in, spec);
    else
        return false;
    return true;
}

} // namespace kel

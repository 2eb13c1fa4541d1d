#include "stats/handtypes.h"

#include <algorithm>
#include <cmath>

#include "base/format.h"
#include "stats/counttables.h"
#include "stats/counttables_detail.h"

namespace kel {

using namespace handtype_type;
using count_detail::MarkNegative;

namespace {

constexpr int kHandTypeRows = 5;  // insurance .. hard doubles
constexpr int kBetSizeRows = 51;  // 1 .. 50 units and above

bool isBetSizeType(int type) { return type == UnitsBetWonLost || type == UnitsBetPercentages; }

int gridRows(int type) { return (isBetSizeType(type) ? kBetSizeRows : kHandTypeRows) + 2; }

// The Result067 row shown in grid row g.
int betRowOf(int type, int g) { return isBetSizeType(type) ? g - 2 : g + 49; }

std::string rowLabel(int type, int g)
{
    static const char* const kHandTypes[kHandTypeRows] = {"Ins.", "Surr.", "Splits", "Soft DD", "Hard DD"};
    if (!isBetSizeType(type))
        return kHandTypes[g - 2];
    const int r = g - 2;
    return r == bet_row::Above50 ? ">50" : std::to_string(r + 1);
}

void writeRowLabels(TableModel& g, int type)
{
    for (int row = 2; row < g.rows(); ++row)
        g.setText(row, 0, rowLabel(type, row));
}

// Green for a value of 0 or more (the text colour stays), red with yellow text below 0.
void signColour(TableModel& g, int r, int c, double v)
{
    if (v < 0)
        MarkNegative(g, r, c, false);
    else
        g.cell(r, c).look.back = colour::Green;
}

} // namespace

BetRowFigures BetRowAt(const ResultSet& r, int row, int s)
{
    BetRowFigures f;
    f.hands = r.Result067(0, row, s);
    f.won = r.Result067(1, row, s);
    f.lost = r.Result067(2, row, s);
    f.pushed = r.Result067(3, row, s);
    f.bet = r.Result067(4, row, s);
    f.winLoss = r.Result067(5, row, s);
    return f;
}

// The advantage of a hand-type row is its mean result x per unit staked on those hands. Each
// outcome has a fixed x: insurance pays 2 to 1 (x = +2 won, -1 lost); a split hand or a doubled
// hand wins or loses its stake (x = +1 won, -1 lost) or pushes (x = 0); a surrender always
// loses half its stake (x = -1/2, so its standard error is 0). With n hands of the row, w won,
// l lost and the row's win and loss results xw and xl:
//     mean   m  = (w * xw + l * xl) / n
//     square q  = (w * xw^2 + l * xl^2) / n
//     SE        = 100 * sqrt((q - m^2) / n)   (percent of the stake)
// which is the standard error of the mean of n independent results drawn from the outcome
// frequencies the engine files for the row. The file keeps no squares of the stakes of a row,
// so its hands count alike: exact for a flat bet; under a bet spread the advantage (weighted by
// the stakes) spreads somewhat more than this.
double HandTypeStandardErrorPct(int betRow, const BetRowFigures& f)
{
    if (f.hands <= 0 || betRow == bet_row::Surrender)
        return 0;
    const double xWon = betRow == bet_row::Insurance ? 2 : 1;
    const double xLost = -1;
    const double n = f.hands;
    const double mean = (f.won * xWon + f.lost * xLost) / n;
    const double square = (f.won * xWon * xWon + f.lost * xLost * xLost) / n;
    return 100 * std::sqrt(std::max(0.0, square - mean * mean) / n);
}

// ---------------------------------------------------------------------------------------------
// Won/lost: hands, units and the advantage with its standard error.

void BuildHandTypesWonLost(const StatsInput& in, StatsDisplay& d)
{
    const int type = in.view.tableType;
    TableModel& g = d.main;
    g.setFixed(2, 1);
    g.resize(gridRows(type), 9);
    const int last = g.rows() - 1;
    g.paint(2, 1, last, 8, CellLook{colour::White, colour::Black, std::nullopt});

    const double w = in.view.gridWidthPx;
    const double t = in.view.twipsPerPixel;
    const double scale = t / 12; // the grid scale: 1.25 at 15 twips per pixel
    g.setColWidth(0, WidthTwips(w / 9 * t - 83 * scale));
    for (int c = 1; c <= 8; ++c)
        g.setColWidth(c, WidthTwips(w / 9 * t - 13 * scale));
    g.setColAlign(7, CellAlign::CenterCenter);
    g.setColAlign(8, CellAlign::CenterCenter);

    static const char* const kRow0[] = {"", "Hands", "Hands", "Hands", "Hands", "Units", "Units",
                                        "Advantage", "Advantage"};
    static const char* const kRow1[] = {"", "Total", "Won", "Lost", "Tied", "Bet", "Won/Lost",
                                        "Percent", "Std. Dev."};
    WriteHeadingRows(g, kRow0, kRow1);
    writeRowLabels(g, type);
    g.paint(2, 8, last, 8, CellLook{colour::Green, colour::Black, std::nullopt});

    const ResultSet& r = in.results;
    const int s = in.view.seat;
    const FormatLocale& loc = in.fmt.loc();
    for (int row = 2; row <= last; ++row) {
        const int br = betRowOf(type, row);
        const BetRowFigures f = BetRowAt(r, br, s);
        const double counts[] = {f.hands, f.won, -f.lost, f.pushed};
        for (int c = 1; c <= 4; ++c) {
            g.setText(row, c, FmtDbl(counts[c - 1], in.fmt));
            signColour(g, row, c, counts[c - 1]);
        }
        const double units[] = {f.bet / 10, f.winLoss / 10};
        for (int c = 5; c <= 6; ++c) {
            g.setText(row, c, FmtSng(static_cast<float>(units[c - 5]), in.fmt));
            signColour(g, row, c, units[c - 5]);
        }
        // Units won per unit bet, doubles and splits included.
        const double a = f.bet != 0 ? f.winLoss / f.bet : 0;
        g.setText(row, 7, FmtPct(a * 100, "######0.000", in.fmt));
        signColour(g, row, 7, a);

        if (isBetSizeType(type))
            g.setText(row, 8, StandardErrorText(f.hands, loc));
        else if (br == bet_row::Surrender)
            g.setText(row, 8, f.hands > 0 ? Format(0.0, "0.00", loc) : std::string());
        else
            g.setText(row, 8, StandardErrorPctText(HandTypeStandardErrorPct(br, f), loc));
    }

    // A surrendered hand loses half its bet, whatever else the row adds up to.
    if (!isBetSizeType(type)) {
        if (r.Result067(0, bet_row::Surrender, s) > 0) {
            g.setText(3, 7, "-50%");
            MarkNegative(g, 3, 7, false);
        } else {
            g.setText(3, 7, "");
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Percentages: how often the row occurs, how its hands ended, and money per hour.

void BuildHandTypesPercentages(const StatsInput& in, StatsDisplay& d)
{
    const int type = in.view.tableType;
    TableModel& g = d.main;
    g.setFixed(2, 1);
    g.resize(gridRows(type), 10);
    const int last = g.rows() - 1;
    g.paint(1, 1, last, 9, CellLook{colour::Green, colour::Black, std::nullopt});

    const double w = in.view.gridWidthPx;
    const double t = in.view.twipsPerPixel;
    const double b = w / 10 * t;
    const double offsets[] = {0, 0, -6, -6, -4, -6, -6, -6, 6, 8};
    for (int c = 0; c <= 9; ++c)
        g.setColWidth(c, WidthTwips(b + offsets[c] * t));

    static const char* const kRow0[] = {"", "Distribution", "Distribution", "Including Ties",
                                        "Including Ties", "Including Ties", "Excluding Ties",
                                        "Excluding Ties", "Dollars per Hour", "Dollars per Hour"};
    static const char* const kRow1[] = {"", "Bets", "Units", "Won", "Lost", "Tied", "Won", "Lost",
                                        "Action", "Win Rate"};
    WriteHeadingRows(g, kRow0, kRow1);
    writeRowLabels(g, type);
    for (int c = 7; c <= 9; ++c)
        g.setColAlign(c, CellAlign::CenterCenter);
    g.paint(1, 0, 1, 9, CellLook{colour::Silver, colour::Black, CellAlign::CenterCenter});
    g.setMergeRow(0, true);

    const ResultSet& r = in.results;
    const int s = in.view.seat;
    const FormatLocale& loc = in.fmt.loc();

    // Hands and units of initial bets over every bet size (a bet above 50 units counts 51).
    double allHands = 0, allUnits = 0;
    for (int br = 0; br <= bet_row::Above50; ++br) {
        const double h = r.Result067(0, br, s);
        allHands += h;
        allUnits += (br + 1) * h;
    }

    const double hours = r.Result003;
    auto pct = [&](double v) { return FmtPct(v, "###0.00", in.fmt); };
    auto money = [&](double tenths) {
        return FormatSingle(static_cast<float>(tenths / 10 / hours * in.config.unitSize[s]), "Currency", loc);
    };
    for (int row = 2; row <= last; ++row) {
        const int br = betRowOf(type, row);
        const BetRowFigures f = BetRowAt(r, br, s);
        const double h = f.hands;
        if (h != 0) {
            g.setText(row, 3, pct(f.won * 100 / h));
            g.setText(row, 4, pct(f.lost * 100 / h));
            g.setText(row, 5, pct(f.pushed * 100 / h));
            const double decided = f.won + f.lost;
            if (decided != 0) {
                g.setText(row, 6, pct(f.won * 100 / decided));
                g.setText(row, 7, pct(f.lost * 100 / decided));
            }
        }
        if (hours > 0 && f.bet > 0) {
            g.setText(row, 9, money(f.winLoss));
            g.setText(row, 8, money(f.bet));
        }
        if (f.winLoss < 0)
            MarkNegative(g, row, 9, false);

        // The units of the row's hands: its bet for a bet size; half a bet for insurance and
        // surrender, two bets for the splits and doubles.
        double weight = br + 1.0;
        if (!isBetSizeType(type))
            weight = (br == bet_row::Insurance || br == bet_row::Surrender) ? 0.5 : 2;
        if (allHands != 0)
            g.setText(row, 1, pct(h / allHands * 100));
        if (allUnits != 0)
            g.setText(row, 2, pct(h * weight / allUnits * 100));
    }
}

} // namespace kel

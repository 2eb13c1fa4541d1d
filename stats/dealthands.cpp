#include "stats/dealthands.h"

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <utility>

#include "base/format.h"
#include "stats/seatcombine.h"

namespace kel {

namespace {

using namespace dealt_type;

constexpr int kUpCards = 10;

// What a fill writes into one cell: a text (none leaves the cell as it is) and the value whose
// sign colours it (none leaves its colours alone).
struct Out {
    std::optional<std::string> text;
    std::optional<double> colourBy;
};

// The three work sums a fill gathers per up card and per row.
struct Sums {
    double a = 0, b = 0, c = 0;
    Sums& operator+=(const Sums& o)
    {
        a += o.a;
        b += o.b;
        c += o.c;
        return *this;
    }
};

// Where a total sits: the "Tot" row, or the "Totals" column of a hard or a soft/pair row.
enum class TotalAt { Column, HardRow, SoftRow };

struct Rule {
    std::function<std::pair<Out, Sums>(const DealtFigures&)> body;
    std::function<Out(const Sums&, TotalAt)> total;
    std::function<Out(const Sums&)> grand;
};

// Green for 0 or more; red with yellow text below 0.
void ColourBySign(TableModel& g, int r, int c, double v)
{
    if (v < 0)
        g.setColours(r, c, colour::Red, colour::Yellow);
    else
        g.setColours(r, c, colour::Green, colour::Black);
}

void Put(TableModel& g, int r, int c, const Out& o)
{
    if (o.text)
        g.setText(r, c, *o.text);
    if (o.colourBy)
        ColourBySign(g, r, c, *o.colourBy);
}

// The fill every dealt-hands type follows: the hard rows, then the soft and pair rows, the
// "Tot" row, the "Totals" column and the grand total last. A total pools its cells' sums.
void Fill(TableModel& g, const Rule& rule, const std::function<DealtFigures(DealtHand, int)>& figures)
{
    std::array<Sums, kUpCards> col{};
    std::array<Sums, kDealtTotalRow> row{}; // by grid row - 1
    for (int r = 5; r < kDealtTotalRow; ++r) {
        const auto hand = DealtHandOfRow(r);
        if (!hand)
            continue;
        for (int u = 0; u < kUpCards; ++u) {
            auto [out, add] = rule.body(figures(*hand, u));
            Put(g, r, u + 1, out);
            col[u] += add;
            row[r - 1] += add;
        }
    }
    for (int u = 0; u < kUpCards; ++u)
        Put(g, kDealtTotalRow, u + 1, rule.total(col[u], TotalAt::Column));
    for (int r = 5; r <= 19; ++r)
        Put(g, r, kDealtTotalCol, rule.total(row[r - 1], TotalAt::HardRow));
    // Nothing adds into the "Tot" row's own row sum: its cell here only holds the place of the
    // grand total.
    for (int r = 22; r <= kDealtTotalRow; ++r)
        Put(g, r, kDealtTotalCol, rule.total(r < kDealtTotalRow ? row[r - 1] : Sums{}, TotalAt::SoftRow));
    Sums all;
    for (const Sums& s : col)
        all += s;
    Put(g, kDealtTotalRow, kDealtTotalCol, rule.grand(all));
}

// Number dealt (6) and its share of the rounds played (11).
Rule CountRule(int type, const StatsInput& in, double seatFactor)
{
    const bool share = type == PercentageDealt;
    const double rounds = in.perSeat.Result004 * seatFactor;
    // Before the first round there is nothing to take a share of.
    const bool based = !share || rounds != 0;
    const StatsFormatContext fmt = in.fmt;
    auto text = [share, based, fmt](double v, const char* pattern) -> std::string {
        if (!based)
            return {};
        return share ? Format(v, pattern, fmt.loc()) : FmtDbl(v, fmt);
    };
    Rule rule;
    rule.body = [=](const DealtFigures& f) {
        const double v = share ? (based ? f.dealt / rounds : 0) : f.dealt;
        return std::pair{Out{text(v, "#.000%"), v}, Sums{v, 0, 0}};
    };
    rule.total = [=](const Sums& s, TotalAt) { return Out{text(s.a, "#.000%"), s.a}; };
    rule.grand = [=](const Sums& s) { return Out{text(s.a, "#.0%"), s.a}; };
    return rule;
}

// Units won/lost (7), total bet (10), win rate (25) and won/lost per hand (26). The sums gather
// the cell value, the hands dealt and the raw win/loss.
Rule MoneyRule(int type, const StatsInput& in)
{
    const double hours = in.perSeat.Result003;
    const bool perHour = hours > 0;
    const StatsFormatContext fmt = in.fmt;
    const FormatLocale* loc = &fmt.loc();
    Rule rule;
    rule.body = [=](const DealtFigures& f) {
        double v = 0;
        std::string text;
        switch (type) {
        case UnitsWonLost:
            v = f.winLoss / 10;
            text = FmtDbl(v, fmt);
            break;
        case TotalBet:
            v = f.bet / 10;
            text = FmtDbl(v, fmt);
            break;
        case WinRate:
            // Money per hour of each seat's play, summed over the seats of the view.
            if (perHour) {
                v = f.moneyWinLoss / hours / 10;
                text = Format(v, "$###0.00", *loc);
            }
            break;
        default: // WonLostPerHand: a cell without hands shows 0
            if (f.dealt != 0)
                v = f.winLoss / 10 / f.dealt;
            text = Format(v, "##0.00", *loc);
            break;
        }
        return std::pair{Out{text, v}, Sums{v, f.dealt, f.winLoss}};
    };
    auto sumText = [=](double a) -> std::string {
        if (type == WinRate)
            return perHour ? Format(a, "$###0.00", *loc) : std::string();
        return FmtDbl(a, fmt);
    };
    rule.total = [=](const Sums& s, TotalAt at) {
        if (type != WonLostPerHand)
            return Out{sumText(s.a), s.a};
        if (s.b != 0)
            return Out{Format(s.c / s.b / 10, "##0.00", *loc), s.c};
        // No hand here: the text of the plain sum (empty); only a soft or pair row is coloured.
        return Out{sumText(s.a), at == TotalAt::SoftRow ? std::optional<double>(s.c) : std::nullopt};
    };
    rule.grand = [=](const Sums& s) {
        if (type == WonLostPerHand && s.b != 0)
            return Out{Format(s.c / s.b / 10, "##0.000", *loc), s.a};
        return Out{sumText(s.a), s.a};
    };
    return rule;
}

// Advantage (8) and average bet (9): a numerator and a denominator pooled per total.
Rule RatioRule(int type, const StatsInput& in)
{
    const bool advantage = type == Advantage;
    const FormatLocale* loc = &in.fmt.loc();
    Rule rule;
    rule.body = [=](const DealtFigures& f) {
        // Type 9 gathers the bet in hundreds of units, so that one total formula
        // (numerator x 100 / denominator) gives a percentage for type 8 and units per hand here.
        // A cell with nothing to divide by shows 0.
        const Sums add = advantage ? Sums{f.winLoss, f.bet, 0} : Sums{f.bet / 1000, f.dealt, 0};
        const double den = advantage ? f.bet : f.dealt;
        double v = 0;
        if (den != 0)
            v = advantage ? f.winLoss * 100 / f.bet : f.bet / f.dealt / 10;
        return std::pair{Out{Format(v, "##0.00", *loc), v}, add};
    };
    rule.total = [loc](const Sums& s, TotalAt) {
        if (s.b == 0)
            return Out{std::nullopt, s.a};
        return Out{Format(s.a * 100 / s.b, "##0.00", *loc), s.a};
    };
    // The grand total is written even with nothing to divide by: then it shows the plain sum.
    rule.grand = [loc](const Sums& s) {
        const double v = s.b == 0 ? s.a : s.a * 100 / s.b;
        return Out{Format(v, "##0.00", *loc), v};
    };
    return rule;
}

// Hands won, lost, pushed, and won or lost among the decided hands (200..204): fractions of 0
// to 1, every cell green.
Rule OutcomeRule(int type, const StatsInput& in)
{
    const FormatLocale* loc = &in.fmt.loc();
    Rule rule;
    rule.body = [=](const DealtFigures& f) {
        double n = 0, d = f.dealt;
        switch (type) {
        case HandsWon: n = f.won; break;
        case HandsLost: n = f.lost(); break;
        case HandsPushed: n = f.pushed; break;
        case WonExcludingPushes: n = f.won; d = f.dealt - f.pushed; break;
        default: n = f.lost(); d = f.dealt - f.pushed; break; // LostExcludingPushes
        }
        Out out{std::nullopt, 0.0};
        if (d != 0)
            out.text = Format(n / d, "#0.000", *loc);
        return std::pair{out, Sums{0, d, n}};
    };
    rule.total = [loc](const Sums& s, TotalAt at) {
        Out out{std::nullopt, 0.0};
        if (s.b != 0)
            out.text = Format(s.c / s.b, at == TotalAt::Column ? "#0.000" : "##0.000", *loc);
        return out;
    };
    rule.grand = [loc](const Sums& s) {
        Out out{std::nullopt, 0.0};
        if (s.b != 0)
            out.text = Format(s.c / s.b, "##0.000", *loc);
        return out;
    };
    return rule;
}

const char* const kRowLabels[kDealtRows] = {
    nullptr, "",    "2",   "3",   "4",   "5",   "6",   "7",   "8",   "9",   "10",
    "11",    "12",  "13",  "14",  "15",  "16",  "17",  "18",  "19",  "20",  "21",
    "A,2",   "A,3", "A,4", "A,5", "A,6", "A,7", "A,8", "A,9", "A,X", "A,A", "2,2",
    "3,3",   "4,4", "5,5", "6,6", "7,7", "8,8", "9,9", "X,X", "Tot"};

const std::pair<int, const char*> kReferenceRows[] = {
    {2, "See A,A"}, {3, "See A,2"}, {4, "See A,3 and 2,2"}, {20, "See A,9 and X,X"}, {21, "See A,X"}};

} // namespace

std::optional<DealtHand> DealtHandOfRow(int row)
{
    if (row >= 5 && row <= 19)
        return DealtHand{false, row - 2};
    if (row >= 22 && row <= 40)
        return DealtHand{true, row - 21};
    return std::nullopt;
}

DealtFigures DealtFiguresAt(const ResultSet& r, const std::vector<int>& seats, const StatsConfig& config,
                            DealtHand hand, int u)
{
    DealtFigures f;
    const int h = hand.index;
    for (int s : seats) {
        double winLoss = 0;
        if (hand.softOrPair) {
            f.dealt += r.Result052(u, h, s);
            f.won += r.Result140(u, h, s);
            f.pushed += r.Result138(u, h, s);
            f.bet += r.Result054(u, h, s);
            winLoss = r.Result050(u, h, s);
        } else {
            f.dealt += r.Result051(u, h, s);
            f.won += r.Result139(u, h, s);
            f.pushed += r.Result137(u, h, s);
            f.bet += r.Result053(u, h, s);
            winLoss = r.Result049(u, h, s);
        }
        f.winLoss += winLoss;
        f.moneyWinLoss += winLoss * config.unitSize[s];
    }
    return f;
}

void LayOutDealtHands(TableModel& g, const StatsView& view)
{
    g.setFixed(2, 1);
    g.resize(kDealtRows, kDealtCols);
    g.paint(1, 1, 2, kDealtTotalCol, CellLook{colour::Silver, colour::Black, std::nullopt});
    g.paint(2, 1, kDealtTotalRow, kDealtTotalCol, CellLook{colour::White, colour::Black, std::nullopt});
    for (int c = 7; c < kDealtCols; ++c)
        g.setColAlign(c, CellAlign::CenterCenter);

    const double w = view.gridWidthPx;
    const double t = view.twipsPerPixel;
    g.setColWidth(0, WidthTwips(w / 23 * t - t));
    for (int c = 1; c < kDealtCols; ++c)
        g.setColWidth(c, WidthTwips(w / 11.5 * t - (c >= 3 && c <= 6 ? 2 * t : t)));

    g.setText(1, 0, "");
    for (int c = 1; c <= 9; ++c)
        g.setText(1, c, std::to_string(c + 1));
    g.setText(1, 10, "Ace");
    g.setText(1, kDealtTotalCol, "Totals");
    for (int c = 1; c < kDealtCols; ++c)
        g.setText(0, c, "Dealer Up Card");
    for (int r = 1; r < kDealtRows; ++r)
        g.setText(r, 0, kRowLabels[r]);
    for (const auto& [r, text] : kReferenceRows) {
        for (int c = 1; c < kDealtCols; ++c)
            g.setText(r, c, text);
        g.setMergeRow(r, true);
    }
    g.setMergeRow(0, true);
}

void BuildDealtHands(const StatsInput& in, StatsDisplay& d)
{
    const int type = in.view.tableType;
    TableModel& g = d.main;
    LayOutDealtHands(g, in.view);

    // The dealt-hands arrays are kept per seat: the seats of a combined view are added here.
    const std::vector<int> seats = SeatsOfView(in.view.seatView, in.view.seat, in.config);
    // A combined share is taken of the rounds of every seat that played.
    const double seatFactor = std::max(1, SeatsThatPlayed(in.perSeat, seats));
    Rule rule;
    switch (type) {
    case NumberDealt: case PercentageDealt:
        rule = CountRule(type, in, seatFactor);
        break;
    case UnitsWonLost: case TotalBet: case WinRate: case WonLostPerHand:
        rule = MoneyRule(type, in);
        break;
    case Advantage: case AverageBet:
        rule = RatioRule(type, in);
        break;
    default:
        rule = OutcomeRule(type, in);
        break;
    }
    Fill(g, rule, [&](DealtHand hand, int u) { return DealtFiguresAt(in.perSeat, seats, in.config, hand, u); });
}

void AddDealtHandsTables(StatsTableRegistry& registry)
{
    for (int type : {NumberDealt, UnitsWonLost, Advantage, AverageBet, TotalBet, PercentageDealt, WinRate,
                     WonLostPerHand, HandsWon, HandsLost, HandsPushed, WonExcludingPushes, LostExcludingPushes})
        registry.add(type, BuildDealtHands);
}

} // namespace kel

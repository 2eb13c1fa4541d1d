#include "stats/summary.h"

#include <cmath>

#include "base/format.h"
#include "stats/renderer.h"

namespace kel {

namespace {

const char* const kHeadRow0[kSummaryCols] = {
    "", "Hands", "Hands", "Hands", "$/Hour", "$/Hour", "Units\rW/L", "Advan.", "Advan.", "Advan.",
    "Std Dev", "Std Dev", "Std Dev", "Std Dev", "Performance", "Performance", "Performance"};
const char* const kHeadRow1[kSummaryCols] = {
    "Seat", "Played", "Skip", "%", "Action", "WinRate", "Units\rW/L", "TBA%", "IBA%", "SE",
    "Hand", "Hour", "100", "Shoe", "DI", "SCORE", "N0"};

// The additive figures of one seat, or of several seats added together.
struct SeatFigures {
    double hands = 0;       // hands played
    double skipped = 0;     // rounds sat out
    double seatRounds = 0;  // rounds dealt to the seats (the run's rounds once per seat)
    double wonTenths = 0;   // won/lost, tenths of a unit
    double betTenths = 0;   // total bet, tenths of a unit
    double initialBets = 0; // sum of initial bets (same scale as the won/lost)
    double wonMoney = 0;    // won/lost in money: units times each seat's unit size
    double betMoney = 0;    // total bet in money
};

SeatFigures figuresOf(const ResultSet& r, int s)
{
    SeatFigures f;
    f.hands = r.Result006(s) + r.Result007(s) + r.Result008(s);
    f.skipped = r.Result009(s);
    f.seatRounds = r.Result004;
    f.wonTenths = r.Result011(s);
    f.betTenths = r.Result024(s);
    f.initialBets = r.Result135(s);
    return f;
}

void addMoney(SeatFigures& f, const ResultSet& r, const StatsConfig& c, int s)
{
    f.wonMoney += r.Result011(s) / 10.0 * c.unitSize[s];
    f.betMoney += r.Result024(s) / 10.0 * c.unitSize[s];
}

SeatFigures& operator+=(SeatFigures& a, const SeatFigures& b)
{
    a.hands += b.hands;
    a.skipped += b.skipped;
    a.seatRounds += b.seatRounds;
    a.wonTenths += b.wonTenths;
    a.betTenths += b.betTenths;
    a.initialBets += b.initialBets;
    a.wonMoney += b.wonMoney;
    a.betMoney += b.betMoney;
    return a;
}

std::string bigCount(double v, const FormatLocale& loc)
{
    return Format(v, v > 1e9 ? "#.###E+##" : "###,###,###,###,##0", loc);
}

void fillFigures(TableModel& t, int r, const SeatFigures& f, double hours,
                 const StatsFormatContext& fmt)
{
    const FormatLocale& loc = fmt.loc();
    t.setText(r, 1, Format(f.hands, "###,###,###,##0", loc));
    t.setText(r, 6, FmtSng(static_cast<float>(f.wonTenths / 10), fmt));
    t.setText(r, 2, FmtSng(static_cast<float>(f.skipped), fmt));
    if (f.seatRounds != 0 && f.skipped != 0)
        t.setText(r, 3, FormatSingle(static_cast<float>((f.seatRounds - f.skipped) / f.seatRounds),
                                     "##0.0%", loc));
    if (f.betTenths > 0)
        t.setText(r, 7, Format(f.wonTenths / f.betTenths * 100, "###0.000", loc));

    // Standard error of the advantage, in percent, from the hands played.
    double x = f.hands > 0 ? std::sqrt(1.25 * f.hands) * 100 / f.hands : 0;
    if (x >= 5)
        t.setText(r, 9, "High");
    else if (x != 0)
        t.setText(r, 9, Format(x, x >= 0.03 ? "0.00" : ".000", loc));

    if (hours > 0) {
        float won = static_cast<float>(f.wonMoney / hours);
        float action = static_cast<float>(f.betMoney / hours);
        t.setText(r, 5, FormatSingle(won, "currency", loc));
        t.setText(r, 4, FormatSingle(action, std::fabs(action) > 9999 ? "$###,###,###" : "currency", loc));
    }
    if (f.initialBets != 0)
        t.setText(r, 8, Format(f.wonTenths / f.initialBets * 100, "###0.000", loc));

    bool losing = f.wonTenths < 0;
    for (int c : {5, 6, 7, 8})
        t.setColours(r, c, losing ? colour::Red : colour::Silver, losing ? colour::Yellow : colour::Black);
}

void fillRisk(TableModel& t, int r, const RiskFigures& k, const ResultSet& results, int s,
              const FormatLocale& loc)
{
    // Without deviation data the deviations say nothing; the win-rate figures still stand.
    bool deviations = results.Result088(s) != 0;
    if (deviations) {
        t.setText(r, 10, Format(k.sigmaHand, "###0.00", loc));
        if (k.sigmaHour)
            t.setText(r, 11, Format(*k.sigmaHour, *k.sigmaHour > 99 ? "###0.0" : "###0.00", loc));
        t.setText(r, 12, Format(k.sigma100, k.sigma100 > 99 ? "###0.0" : "###0.00", loc));
        t.setText(r, 13, Format(k.sigmaShoe, "###0.0", loc));
    }
    if (k.di)
        t.setText(r, 14, Format(*k.di, "###.00", loc));
    if (k.score)
        t.setText(r, 15, Format(*k.score, "###.00", loc));
    double won = results.Result011(s);
    if (won > 0 && k.n0)
        t.setText(r, 16, Format(*k.n0, "#,###,###", loc));
    else if (won < 0)
        t.setText(r, 16, "-");
}

} // namespace

std::optional<RiskFigures> SummaryRisk(const ResultSet& r, const StatsConfig& c, int s)
{
    // Every row is a player of his own (his further hands are already in his row), so every row
    // that played gets its figures.
    if (s < 0 || s >= kSeats || !(r.Result134(s) > 0) || !(r.Result122 > 0) || !(r.Result004 > 0))
        return std::nullopt;
    RiskFigures k;
    double v = r.Result088(s) / 100; // squared results in units squared
    double played = r.Result134(s);
    k.sigmaHand = std::sqrt(v / played);
    k.sigma100 = std::sqrt(v / (played / 100));
    k.sigmaShoe = std::sqrt(v / r.Result122);
    double share = (r.Result004 - r.Result009(s)) / r.Result004; // share of rounds played
    if (c.roundsPerHour > 0 && share > 0)
        k.sigmaHour = std::sqrt(v / (played / (c.roundsPerHour * share)));

    // Per round dealt: a seat that sits out rounds still spends them at the table, so its win
    // and its deviation are both spread over every round of the run. DI, SCORE and N0 are all
    // per round, so the length of an hour does not enter them: SCORE = DI^2 and
    // N0 x SCORE = 1,000,000. For a seat that plays every round nothing differs from the
    // figures per round played.
    double dealt = r.Result004;
    double winPerRound = r.Result011(s) / 10 / dealt;
    double sigmaDealt = std::sqrt(v / dealt);
    if (k.sigmaHand != 0) {
        double di = 1000 * winPerRound / sigmaDealt;
        k.di = di;
        k.score = winPerRound < 0 ? -(di * di) : di * di;
    }
    if (winPerRound != 0) {
        double ratio = sigmaDealt / winPerRound;
        k.n0 = ratio * ratio;
    }
    return k;
}

double SummaryHands(const ResultSet& r, const StatsConfig& c)
{
    double hands = 0;
    for (int s = 0; s < c.summarySeats(); ++s)
        hands += r.Result006(s) + r.Result007(s) + r.Result008(s);
    return hands;
}

std::array<std::string, 4> TotalsLines(const ResultSet& r, double hands, const FormatLocale& loc)
{
    return {"Rounds: " + bigCount(r.Result004, loc), "Hands: " + bigCount(hands, loc),
            "Shoes: " + Format(r.Result122, "###,###,###,###,##0", loc),
            "Hours: " + Format(r.Result003, "###,###,###,###,##0", loc)};
}

TableModel BuildSummary(const ResultSet& results, const StatsConfig& config, SeatView view,
                        const StatsFormatContext& fmt)
{
    TableModel t;
    t.setBandLook(2, 1, HeadingLook());
    t.resize(kSummaryRows, kSummaryCols);
    t.setFixed(2, 1);
    for (int c = 0; c < kSummaryCols; ++c) {
        t.setText(0, c, kHeadRow0[c]);
        t.setText(1, c, kHeadRow1[c]);
        t.setColAlign(c, CellAlign::CenterCenter);
    }
    t.setMergeMode(2);
    t.setMergeRow(0, true);
    t.setMergeCol(6, true);

    int seats = config.summarySeats();
    double hours = results.Result003;
    if (view == SeatView::AllSeats) {
        t.setText(2, 0, "All");
        SeatFigures all;
        for (int s = 0; s < seats; ++s) {
            all += figuresOf(results, s);
            addMoney(all, results, config, s);
        }
        if (seats > 0)
            fillFigures(t, 2, all, hours, fmt);
        // Deviations do not add across seats, so the risk columns stay empty here.
    } else {
        for (int s = 0; s < kSeats; ++s)
            t.setText(s + 2, 0, std::to_string(s + 1));
        for (int s = 0; s < seats; ++s) {
            SeatFigures f = figuresOf(results, s);
            addMoney(f, results, config, s);
            fillFigures(t, s + 2, f, hours, fmt);
            if (auto risk = SummaryRisk(results, config, s))
                fillRisk(t, s + 2, *risk, results, s, fmt.loc());
        }
    }

    // Columns the user switched off, and columns with nothing to show, take no room.
    for (int c = 0; c < kSummaryCols; ++c) {
        bool hidden = config.hiddenSummaryCols[c] != 0 || t.columnEmpty(c, 2, kSummaryRows - 1);
        t.setColWidth(c, hidden ? 0 : TableModel::kAutoWidth);
    }
    return t;
}

} // namespace kel

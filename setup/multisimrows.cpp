/*
 * Turns archived simulation runs into rows of a comparison table and, on request, into
 * tab-separated text. DoMLoad filters the keys, unpacks one run at a time, reads its configuration
 * and then its results, and hands both to DoFill. DoFill takes each seat's numbers from
 * FiguresOfSeat and formats them, leaving a cell blank where a figure is absent. The running row
 * count in LoadOutcome places each run below the one before. Loading writes no headings, so the
 * grid has to come from ComparisonGrid first.
 */
#include "setup/multisimrows.h"

#include <algorithm>
#include <cmath>

#include "archive/operations.h"
#include "base/datafolder.h"
#include "base/format.h"
#include "base/text1252.h"
#include "stats/renderer.h"
#include "stats/statsinput.h"
#include "stats/summary.h"

namespace kel::multisim {

namespace {

// A group caption is repeated over each column it covers, since row 0 merges its neighbours:
// "Hands" stands three times, above Played, Skipped and %.
constexpr const char* kHead0[kCompareCols] = {
    "",          "Hands",     "Hands",     "Hands",     "Dollars/Hour",   "Dollars/Hour", "Units",
    "Advantage", "Advantage", "Advantage", "Std. Dev.", "Std. Dev.",      "Std. Dev.",    "Std. Dev.",
    "Performance", "Performance", "Performance", "Configurations", "Configurations", "Configurations"};
constexpr const char* kHead1[kCompareCols] = {
    "Seat", "Played", "Skipped", "%",    "Action", "WinRate", "W/L", "TBA%", "IBA%", "SE",
    "Hand", "Hour",   "100",     "Shoe", "DI",     "SCORE",   "N0",  "Sim Title", "Playing Strategy",
    "Betting Strategy"};

// Column numbers of the cells written.
enum Col {
    // The order must match kHead0 and kHead1 entry by entry: cScore is 15 and kHead1[15] is
    // "SCORE". A column inserted in just one of the three puts later figures under the wrong
    // heading.
    cSeat = 0, cPlayed, cSkipped, cPct, cAction, cWinRate, cWL, cTBA, cIBA, cSE,
    cHand, cHour, c100, cShoe, cDI, cScore, cN0, cTitle, cPlay, cBet,
};

} // namespace

TableModel ComparisonGrid()
{
    TableModel t;
    t.setBandLook(kHeadingRows, 1, HeadingLook());
    t.resize(kHeadingRows, kCompareCols);
    t.setFixed(kHeadingRows, 1);
    for (int c = 0; c < kCompareCols; ++c) {
        t.setText(0, c, kHead0[c]);
        t.setText(1, c, kHead1[c]);
        t.setColAlign(c, CellAlign::CenterCenter);
        t.setBold(0, c, true);
        t.setBold(1, c, true);
    }
    t.setMergeMode(2);
    t.setMergeRow(0, true);
    return t;
}

int SeatsOfRun(const SimParamRecord& param)
{
    // Types 1 and 4 get a row per player, capped at 7 like the per-seat arrays; a count of 0 gives
    // no rows at all. Other types get one row whatever Players() holds.
    const int type = param.SimType();
    if (type == 1 || type == 4)
        return std::clamp<int>(param.Players(), 0, 7);
    return 1;
}

SeatFigures FiguresOfSeat(const ResultSet& r, const SimParamRecord& param, int s)
{
    SeatFigures f;
    const double rounds = r.Result004;
    const double hours = r.Result003;
    const double unit = param.UnitSize(static_cast<size_t>(s));
    f.hands = r.Result006(s) + r.Result007(s) + r.Result008(s);
    f.skipped = r.Result009(s);
    // Result011 counts tenths of a unit, so 500 is 50 units won. The tenths cancel out in the TBA
    // percentage below, which is why that one does not divide by 10.
    f.unitsWon = r.Result011(s) / 10;
    if (rounds != 0)
        f.playedShare = (rounds - r.Result009(s)) / rounds;
    if (r.Result024(s) > 0)
        f.tba = r.Result011(s) / r.Result024(s) * 100;
    if (r.Result135(s) != 0)
        f.iba = r.Result011(s) / r.Result135(s) * 100;
    // Works out as 100 * sqrt(1.25 / hands): a million hands give about 0.11 percent. The guard
    // keeps zero hands from dividing by zero and leaves se at 0, which DoFill shows as a blank.
    if (f.hands > 0)
        f.se = std::sqrt(f.hands * 1.25) * 100 / f.hands;
    if (hours > 0) {
        // Tenths to units, then per hour, then to dollars: 500 over 10 hours with a 25 dollar unit
        // is 50 units, 5 an hour, 125 dollars an hour.
        f.winRate = r.Result011(s) / 10 / hours * unit;
        f.action = r.Result024(s) / 10 / hours * unit;
    }

    // The deviations and performance figures are those of the statistics window's Summary: the
    // deviations per round the seat played, DI, SCORE and N0 per round dealt, so the length of an
    // hour enters only the hourly deviation.
    StatsConfig config;
    config.simType = param.SimType();
    // At least one seat here, whereas SeatsOfRun may return 0.
    config.seatCount = std::clamp<int>(param.Players(), 1, 7);
    config.roundsPerHour = param.HandsPerHour();
    const auto risk = SummaryRisk(r, config, s);
    if (risk && r.Result088(s) != 0) {
        f.sdHand = risk->sigmaHand;
        f.sdHour = risk->sigmaHour;
        f.sd100 = risk->sigma100;
        f.sdShoe = risk->sigmaShoe;
    }
    if (risk && risk->sigmaHand != 0) {
        // A losing seat has no positive expectation to measure: DI and SCORE show 0.
        const double di = risk->di ? std::max(*risk->di, 0.0) : 0.0;
        f.di = di;
        // Squared after the clamp on purpose: a DI of -3 squared directly would give a losing seat
        // a SCORE of 9.
        f.score = di * di;
    }
    if (risk && r.Result011(s) != 0)
        f.n0 = risk->n0;
    return f;
}

int DoFill(TableModel& grid, int rowBase, const ResultSet& results, const SimParamRecord& param,
           const SimSetupRecord& setup, std::array<bool, 7>* extraHands)
{
    const FormatLocale& loc = CurrentFormatLocale();
    const int seats = SeatsOfRun(param);

    // The seat positions that hold a further hand of a multi-hand player: the players take their
    // seats in player order, each as many as his hands (the set-up holds the hands by player).
    // The rows below are the players themselves, each with every hand of his added in.
    if (extraHands) {
        std::array<int, 7> hands{};
        for (size_t i = 0; i < 7; ++i)
            hands[i] = setup.SeatHands(i);
        *extraHands = ExtraHandSeats(hands, seats);
    }

    // Sizes the grid to end with this run: with rowBase 3 and two seats it has 7 rows, and the
    // seats go to rows 5 and 6. Rows beyond that are dropped, so a rowBase that is too small
    // overwrites or cuts earlier runs.
    grid.resize(kHeadingRows + rowBase + seats, kCompareCols);
    const std::string title = TrimField(setup.ConfigName()) + " " + TrimField(setup.Title());
    for (int s = 0; s < seats; ++s) {
        const int row = kHeadingRows + rowBase + s;
        const SeatFigures f = FiguresOfSeat(results, param, s);
        // The row is emptied first because the writes below skip absent figures; otherwise text or
        // colours from an earlier fill would remain in those cells.
        for (int c = 0; c < kCompareCols; ++c)
            grid.cell(row, c) = Cell{};
        auto put = [&](int col, const std::string& text) { grid.setText(row, col, text); };

        put(cSeat, std::to_string(s + 1));
        put(cPlayed, Format(f.hands, "0.00e-0", loc));
        put(cWL, Format(f.unitsWon, "0.00e-0", loc));
        if (f.skipped > 0)
            put(cSkipped, Format(f.skipped, "0.00e-0", loc));
        if (f.playedShare)
            put(cPct, Format(*f.playedShare, "##0.0%", loc));
        if (f.tba)
            put(cTBA, Format(*f.tba, "###0.000", loc));
        // 500 hands or fewer reach 5 percent and read "High". Below 0.03, from about 13.9 million
        // hands, a third decimal is shown.
        if (f.se >= 5)
            put(cSE, "High");
        else if (f.se > 0)
            put(cSE, Format(f.se, f.se >= 0.03 ? "0.00" : ".000", loc));
        if (f.winRate)
            put(cWinRate, Format(*f.winRate, "Currency", loc));
        if (f.action)
            put(cAction, Format(*f.action, std::abs(*f.action) > 9999 ? "000,000" : "Currency", loc));
        if (f.iba)
            put(cIBA, Format(*f.iba, "###0.000", loc));
        if (f.sdHand)
            put(cHand, Format(*f.sdHand, "###0.00", loc));
        if (f.sdHour)
            put(cHour, Format(*f.sdHour, *f.sdHour > 99 ? "###0.0" : "###0.00", loc));
        if (f.n0)
            put(cN0, Format(*f.n0, "#,###,###", loc));
        if (f.sd100)
            put(c100, Format(*f.sd100, *f.sd100 > 99 ? "###0.0" : "###0.00", loc));
        // Unlike the other deviations, a shoe deviation of 1 or less is left blank.
        if (f.sdShoe && *f.sdShoe > 1)
            put(cShoe, Format(*f.sdShoe, "###0.00", loc));
        if (f.di)
            put(cDI, Format(*f.di, "###.00", loc));
        if (f.score)
            put(cScore, Format(*f.score, "###.00", loc));
        put(cTitle, title);
        put(cPlay, TrimField(setup.PlayStratName(static_cast<size_t>(s))));
        put(cBet, TrimField(setup.BetStratName(static_cast<size_t>(s))));

        // Tests the raw result, not the formatted text, so a tiny loss that rounds to zero is
        // still coloured. Breaking even is not.
        if (results.Result011(s) < 0)
            for (int c : {cWinRate, cWL, cTBA, cIBA})
                grid.setColours(row, c, colour::Red, colour::Yellow);
    }
    for (int c = 0; c < kCompareCols; ++c)
        grid.setColWidth(c, TableModel::kAutoWidth);
    grid.setMergeCol(cDI, true);
    return seats;
}

std::vector<std::string> ArchivedRunKeys(const std::vector<std::string>& keys)
{
    std::vector<std::string> runs;
    // The length test comes first because size() - 4 would wrap around on a shorter key. The
    // suffix comparison is case-sensitive, and the order and any duplicates of the selection are
    // kept.
    for (const std::string& key : keys)
        if (key.size() >= 4 && key.compare(key.size() - 4, 4, ".SZP") == 0 && IsBareName(key))
            runs.push_back(key);
    return runs;
}

LoadOutcome DoMLoad(const fs::path& dataFolder, const std::vector<std::string>& keys, UserSettingsRecord& settings,
                    TableModel& grid)
{
    LoadOutcome out;
    auto results = std::make_unique<ResultSet>();
    for (const std::string& key : ArchivedRunKeys(keys)) {
        // Sits inside the loop, so the flag is cleared before unpacking is tried but stays as it
        // was when no key qualifies.
        settings.setExternalRun(0);
        if (Status s = ExtractRunFile(dataFolder, key); !s) {
            out.error = s.message();
            break;
        }
        // Every run is unpacked under this same file name, so a run has to be read completely
        // before the next one is extracted.
        const fs::path runFile = ResolveInFolder(dataFolder, kRunFileName);
        ArchivedConfig archived;
        if (Status s = ReadArchivedConfig(runFile, archived); !s) {
            out.error = ArchivedRunRefusal(key, s);
            break;
        }
        // One ResultSet serves all the runs; clearing it keeps figures of the previous run out of
        // the next.
        results->clear();
        if (Status s = ReadResultsFile(runFile, *results); !s) {
            out.error = ArchivedRunRefusal(key, s);
            break;
        }
        // The count so far is the rowBase: after a run of 5 seats the next starts at grid row 7.
        // The first run passes 0, which cuts away rows left from an earlier load.
        out.rows += DoFill(grid, out.rows, *results, archived.param, archived.setup);
        ++out.runs;
    }
    // The heading rows and the seat column in bold.
    for (int r = 0; r < grid.rows(); ++r)
        grid.setBold(r, cSeat, true);
    return out;
}

std::string GridText(const TableModel& grid)
{
    std::string text;
    for (int r = 0; r < grid.rows(); ++r) {
        for (int c = 0; c < grid.cols(); ++c) {
            // The tab goes before each cell but the first, so a row of 20 cells has 19 tabs, and
            // blank cells still hold their column.
            if (c > 0)
                text += '\t';
            text += grid.text(r, c);
        }
        text += "\r\n";
    }
    return text;
}

} // namespace kel::multisim

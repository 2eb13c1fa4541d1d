/*
 * Builds a table that compares optimal and practical bets over several spreads by driving the
 * viewer's own calculation. BuildReferenceBook sets the controls for a block and runs Docalc;
 * ReferenceBookStep picks out the pass that belongs to the block and files its figures in s.book;
 * RenderReferenceBook redraws the table from that store. The parts communicate through s.book, so
 * block, building and recording must be set before a calculation. Within a block the practical
 * calculation precedes the optimal one, whose recording step files both sets of bets.
 */
#include "vantor/referencebook.h"

#include <algorithm>
#include <cmath>

#include "base/boxnumber.h"
#include "base/format.h"
#include "base/vbnum.h"
#include "vantor/summary.h"

namespace kel {

namespace {

constexpr int kBookRows = 18;
constexpr int kBuildCols = 25;
constexpr int kShownCols = 22;
constexpr int kFirstLine = 3;   // book row of the first strategy row and the first count row
constexpr int kLastLine = 14;
constexpr int kLastCountRow = 16;
constexpr int kColWidth = 800;
constexpr const char* kCR = "\r";
constexpr int kOneDeck = 4;     // deck choice "Single"
constexpr int kDoubleDeck = 3;

// Labels of the strategy rows (book rows 3..14) by deck class, and the spread of each row.
const char* const kLabels[3][12] = {
    {"PA Opt. (1-8)", "PA Pract. (1-8)", "PA Opt. (1-12)", "PA Pract. (1-12)", "PA Opt. (1-16)", "PA Pract. (1-16)",
     "BC Opt. (1-2)", "BC Pract. (1-2)", "BC Opt. (1-3)", "BC Pract. (1-3)", "BC Opt. (1-4)", "BC Pract. (1-4)"},
    {"PA Opt. (1-4)", "PA Pract. (1-4)", "PA Opt. (1-6)", "PA Pract. (1-6)", "PA Opt. (1-8)", "PA Pract. (1-8)",
     "BC Opt. (1-2)", "BC Pract. (1-2)", "BC Opt. (1-3)", "BC Pract. (1-3)", "BC Opt. (1-4)", "BC Pract. (1-4)"},
    {"PA Opt. (1-2)", "PA Pract. (1-2)", "PA Opt. (1-3)", "PA Pract. (1-3)", "PA Opt. (1-4)", "PA Pract. (1-4)",
     "BC Opt. (1-2)", "BC Pract. (1-2)", "BC Opt. (1-3)", "BC Pract. (1-3)", "BC Opt. (1-4)", "BC Pract. (1-4)"},
};
const char* const kSpreadTexts[12] = {"1-8", "1-8", "1-12", "1-12", "1-16", "1-16",
                                      "1-2", "1-2", "1-3", "1-3", "1-4", "1-4"};

// Top of the spread of the play-all blocks 0, 2, 4 by deck choice.
int PlayAllSpread(int deckChoice, int slot)
{
    static constexpr int kSpreads[3][3] = {{8, 12, 16}, {4, 6, 8}, {2, 3, 4}};
    // Deck choice 3 with slot 1 gives class 1 and a spread of 6; choices other than 3 and 4 share
    // class 0.
    const int deckClass = deckChoice == kOneDeck ? 2 : deckChoice == kDoubleDeck ? 1 : 0;
    return kSpreads[deckClass][slot];
}

// The single deck gets no back-counting blocks, so its book is complete after the last play-all
// block.
int LastBlock(int deckChoice) { return deckChoice == kOneDeck ? 4 : 10; }

std::string DropLast(std::string text)
{
    if (!text.empty())
        text.pop_back();
    return text;
}

std::string WithoutCurrency(std::string text)
{
    for (const char* sign : {"$", "\xE2\x82\xAC", "\xC2\xA5", "\xC2\xA3", " "})
        for (size_t at; (at = text.find(sign)) != std::string::npos;)
            text.erase(at, std::char_traits<char>::length(sign));
    return text;
}

// A figure of the viewer's grids, written in the user's locale.
std::optional<double> Amount(const std::string& text)
{
    if (!IsBoxNumeric(text))
        return std::nullopt;
    return BoxVal(text);
}

// Book columns 12..24 of the optimal row of `GB` as the pass leaves them, with the conversions of
// the pass into money for a bankroll of 10,000.
VantorBookLine BookLine(const VantorViewState& s, const VantorCalc& c, bool optimal)
{
    // The line starts as a copy of the grid row; the cells that need money or another format are
    // then overwritten, so the copying has to come first.
    VantorBookLine line;
    line.set = true;
    for (int col = 0; col < 13 && col < s.gb.cols(); ++col)
        line.text[static_cast<size_t>(col)] = s.gb.text(2, col);
    // The deviation per hand is dropped: columns 17 and 18 take the deviation per hour and the risk.
    line.text[5] = line.text[6];
    line.text[6] = line.text[7];

    const VantorLineFigures& opt = c.opt;
    const VantorDeparture& d = c.departure;
    const double unitMoney = RoundHalfEven(s.bankrollMoney / s.qvKellyBank);
    // Optimal figures are brought down by a factor of 100, as RecordBets does with the bets. The
    // division comes before the rounding: a bankroll of 1,000,000 with a Kelly bank of 400 gives
    // 2500 above and 25 here.
    const double unitMoney100 = RoundHalfEven(s.bankrollMoney / (s.qvKellyBank * 100));
    const bool averageNumeric = !c.twoHands;
    double averageMoney = 0;
    if (averageNumeric) {
        averageMoney = VantorShownValue(opt.averageBet, "###0.000") * unitMoney;
        line.text[1] = Format(averageMoney, "Currency");
    }
    // The deviation passes through its display format before it is multiplied; starting from the
    // raw value could change the last digits of the money figure.
    const double sdUnits = VantorShownValue(s.qvOptSDHour / d.g, "###0.000");
    const double sdMoney = sdUnits * (optimal ? unitMoney100 : unitMoney);
    line.text[5] = Format(sdMoney, "##,##0.00");
    line.sdMoney = VantorShownValue(sdMoney, "##,##0.00");
    line.text[7] = opt.n0 ? Format(VantorShownValue(*opt.n0, "#,###,##0"), "##,###,###") : std::string();
    line.text[0] = Format(VantorShownValue(s.qvKellyBank, "#,###,##0"), "##,###,###");
    if (optimal) {
        if (averageNumeric)
            line.text[1] = Format(VantorShownValue(averageMoney, "0.00") / 100, "Currency");
        const double perHour = VantorShownValue(s.XP(vantorxp::MinBet).value * opt.winRate / d.f, "###0.00");
        line.text[4] = Format(perHour / 100, "Currency");
    }
    // Left unset when the grid shows no percentage; the renderer then falls back on the cell text.
    if (!line.text[2].empty())
        line.winPct = VantorShownValue(s.qvOptWinPct, s.qvOptWinPct > 99 ? "#####0" : "###0.000");
    return line;
}

void RecordBets(VantorViewState& s, VantorBookBuild& b, bool optimal)
{
    const bool backCounting = b.block > 5;
    // Blocks 0, 2, 4 and blocks 6, 8, 10 both map to slots 0, 1, 2; backCounting decides which
    // pair of columns they belong to.
    const size_t slot = static_cast<size_t>((b.block % 6) / 2);
    // The practical pass parks its texts in b.texts and returns. The optimal pass of the same
    // block then files them beside its own bets, so swapping the two would pair bets of different
    // spreads.
    if (!optimal) {
        for (int i = 2; i <= kLastCountRow; ++i) {
            const int viewerRow = i - 1;
            std::string& text = b.texts[static_cast<size_t>(i)];
            if (viewerRow < 2 || viewerRow >= s.ga.rows()) {
                // Clears what an earlier block may have left for a row that the grid does not have
                // now.
                text.clear();
                continue;
            }
            if (backCounting && s.ga.text(viewerRow, 6).empty())
                s.ga.setText(viewerRow, 6, "0");
            text = s.ga.text(viewerRow, 6);
        }
        return;
    }
    for (int i = kFirstLine; i <= kLastCountRow; ++i) {
        const int viewerRow = i - 1;
        const std::string cell = viewerRow < s.ga.rows() ? s.ga.text(viewerRow, 6) : std::string();
        VantorBookBet best;
        best.set = true;
        // A count without a bet (below the back-counting entry) bets nothing at that spread.
        best.value = Amount(cell) ? *Amount(cell) / 100 : 0;
        best.text = Amount(cell) ? Format(*best.value, "##,###.00") : "0";
        VantorBookBet practical;
        practical.set = true;
        practical.text = b.texts[static_cast<size_t>(i)];
        // Stays empty for a text that is not a number, and VantorFoldBets then keeps an empty
        // place for it in the list.
        practical.value = Amount(practical.text);
        auto& row = b.bets[static_cast<size_t>(i - kFirstLine)];
        row[backCounting ? 2 : 0][slot] = best;
        row[backCounting ? 3 : 1][slot] = practical;
    }
}

std::string BackCountHead(const VantorViewState& s)
{
    if (s.deckChoice == kOneDeck)
        return "Back-Counting";
    // Entries 5 to 7 are read here, while chooseEntry puts its trial scores into 1 to 3 of the
    // same array; the two ranges must stay apart.
    return "Back-Count " + Format(s.entryPlayedPct[5], "##0") + "% " + Format(s.entryPlayedPct[6], "##0") + "% " +
           Format(s.entryPlayedPct[7], "##0") + "%";
}

} // namespace

double VantorBankrollOfIndex(int v)
{
    struct Step {
        int from;
        double base, step;
    };
    // Listed from the highest start down because the first step that v reaches is taken; in rising
    // order 100 would catch the larger indexes as well. Index 450 falls into the step from 400: 50
    // x 25 + 1700 = 2950. Below 100 the index is itself the bankroll.
    static constexpr Step kSteps[] = {{700, 115000, 5000}, {600, 15000, 1000}, {500, 4200, 100}, {400, 1700, 25},
                                      {300, 700, 10},      {200, 300, 5},      {100, 100, 2}};
    for (const Step& s : kSteps)
        if (v >= s.from)
            return (v - s.from) * s.step + s.base;
    return v;
}

std::string VantorFoldBets(const std::vector<std::optional<double>>& values, bool collapse)
{
    // Values are compared as formatted whole numbers, so 25.2 and 25.4 count as equal. Three bets
    // of 10 fold to "10" with collapse and stay "10,10,10" without it; three zeros give "0" either
    // way.
    std::vector<std::string> parts;
    for (const std::optional<double>& v : values)
        parts.push_back(v ? Format(*v, "####0") : std::string());
    if (parts.empty())
        return {};
    const bool allEqual = std::all_of(parts.begin(), parts.end(), [&](const std::string& p) { return p == parts[0]; });
    if (collapse && allEqual)
        return parts[0];
    if (!collapse && allEqual && parts[0] == "0")
        return "0";
    std::string joined;
    for (size_t i = 0; i < parts.size(); ++i)
        joined += (i ? "," : "") + parts[i];
    return joined;
}

std::string VantorDoComb(const std::string& text, bool collapse)
{
    if (text.empty())
        return {};
    std::vector<std::optional<double>> values;
    // Skips the first character, the comma that RenderReferenceBook puts before each bet, so
    // ",10,20" yields 10 and 20.
    size_t start = 1;
    for (;;) {
        const size_t comma = text.find(',', start);
        values.push_back(Amount(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start)));
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    return VantorFoldBets(values, collapse);
}

void ReferenceBookStep(VantorViewState& s, const VantorCalc& c)
{
    VantorBookBuild& b = s.book;
    // The calculation the frozen custom bets run inside a call recomputes the custom row; the
    // book keeps what the call itself found, so it is the same with or without the freeze.
    if (!b.building || !s.calcOn || s.firingCustEdit)
        return;
    const double index = s.XP(vantorxp::BankrollIndex).value;
    // A calculation can run several passes, and the pair of bank index and pass code singles out
    // the one to keep: pass 0 for the optimal row, pass 2 for the practical one. The driver must
    // therefore set the bank index to one of the two book values, or nothing is filed.
    const bool optimal = index == kBookOptimalBankIndex && s.passCode == 0;
    const bool practical = index == kBookPracticalBankIndex && s.passCode == 2;
    if (!optimal && !practical)
        return;
    // Block 0 fills rows 3 and 4, block 10 rows 13 and 14.
    const int row = b.block + (optimal ? 3 : 4);
    if (row < kFirstLine || row > kLastLine)
        return;
    // Stored before the recording test, because chooseEntry reads the score of trial calls made
    // with recording off.
    b.score = VantorShownValue(c.opt.score, "###0.00");

    // The count columns on the left come from the first play-all block; later blocks leave them as
    // they are.
    if (b.block == 0) {
        b.leftRows = std::min(s.ga.rows(), static_cast<int>(b.left.size()));
        for (int i = 0; i < b.leftRows; ++i)
            for (int col = 0; col < 5 && col < s.ga.cols(); ++col)
                b.left[static_cast<size_t>(i)][static_cast<size_t>(col)] = s.ga.text(i, col);
    }
    if (optimal) {
        for (int r = 0; r < 2; ++r)
            for (int col = 0; col < 13 && col < s.gb.cols(); ++col)
                b.heads[static_cast<size_t>(r)][static_cast<size_t>(col)] = s.gb.text(r, col);
        b.headsSet = true;
    }
    // Trial calls write this line too; the recorded call that follows them overwrites it with the
    // figures of the chosen entry.
    b.lines[static_cast<size_t>(row - kFirstLine)] = BookLine(s, c, optimal);
    if (b.block == 6) {
        const std::string& caption = s.backCountingCaption;
        // Keeps what follows the first 14 characters of the caption; a caption of 14 or fewer
        // leaves the brackets empty.
        b.backCountGroup = std::string("Back") + kCR + "Counting" + kCR + "TC>=+1" + kCR + "(" +
                           (caption.size() > 14 ? caption.substr(14) : std::string()) + ")";
    }
    if (b.recording) {
        RecordBets(s, b, optimal);
        // Tied to the recorded optimal pass of the last block, so a trial of that block cannot
        // finish the book early.
        if (optimal && b.block == LastBlock(s.deckChoice)) {
            b.finished = true;
            b.backCountHead = BackCountHead(s);
        }
    }
    // Runs after the finished flag is set, so the last recorded pass yields the table in its final
    // form.
    b.table = RenderReferenceBook(b, s.deckChoice);
}

TableModel RenderReferenceBook(const VantorBookBuild& b, int deckChoice)
{
    TableModel t(kBookRows, kBuildCols);
    t.setFixed(3, 0);
    t.setMergeMode(2);
    for (int r = 0; r <= 2; ++r)
        t.setMergeRow(r, true);
    for (int col = 0; col < kBuildCols; ++col)
        t.setColAlign(col, CellAlign::CenterCenter);

    // Grid row i lands one row lower, because row 0 of the book is a hidden extra row. The
    // captured cells go in before the fixed heads, which then replace the ones they share.
    for (int i = 0; i < b.leftRows && i + 1 < kBookRows; ++i)
        for (int col = 0; col < 5; ++col)
            t.setText(i + 1, col, b.left[static_cast<size_t>(i)][static_cast<size_t>(col)]);
    if (b.headsSet)
        for (int r = 0; r < 2; ++r)
            for (int col = 0; col < 13; ++col)
                t.setText(r + 1, 12 + col, b.heads[static_cast<size_t>(r)][static_cast<size_t>(col)]);
    for (int row = kFirstLine; row <= kLastLine; ++row) {
        const VantorBookLine& line = b.lines[static_cast<size_t>(row - kFirstLine)];
        if (line.set)
            for (int col = 0; col < 13; ++col)
                t.setText(row, 12 + col, line.text[static_cast<size_t>(col)]);
    }

    // Heads and labels.
    const int deckClass = deckChoice == kOneDeck ? 2 : deckChoice == kDoubleDeck ? 1 : 0;
    for (int row = kFirstLine; row <= kLastLine; ++row) {
        const size_t k = static_cast<size_t>(row - kFirstLine);
        if (row <= 8)
            t.setText(row, 9, std::string("Play") + kCR + "All");
        else if (!b.backCountGroup.empty())
            t.setText(row, 9, b.backCountGroup);
        t.setText(row, 10, kSpreadTexts[k]);
        t.setText(row, 11, kLabels[deckClass][k]);
    }
    const struct {
        int row, col;
        const char* text;
    } heads[] = {
        {1, 10, "Bet"},   {2, 10, "Spread"},        {2, 0, "TC"},           {1, 5, "Play-All Bets"},
        {1, 6, "Play-All Bets"}, {2, 5, "Optimal $"}, {2, 7, "Optimal $"},  {2, 6, "Practical $"},
        {2, 8, "Practical $"}, {1, 11, "Bet"},       {2, 11, "Spread"},      {1, 12, "Kelly"},
        {2, 12, "Bank"},  {1, 9, ""},               {2, 9, "Style"},        {1, 13, "Avg."},
        {2, 16, "$/100"}, {1, 17, "Risk Measures"}, {1, 18, "Risk Measures"}, {1, 19, "Risk Measures"},
        {2, 17, "SD/100"}, {2, 18, "ROR"},          {2, 19, "N0"},          {2, 21, "SCORE"},
        {1, 20, "Rankings"}, {1, 21, "Rankings"},
        {1, 1, "TC"},     {2, 2, "%W/L"},           {1, 4, "Std."},         {2, 4, "Dev."},
    };
    for (const auto& h : heads)
        t.setText(h.row, h.col, h.text);
    t.setText(1, 8, t.text(1, 7));
    // This text stays out of sight, since the row gets height 0 just below.
    for (int col = 0; col <= 4; ++col)
        t.setText(0, col, "4.5/6 S17 DAS");
    t.setRowHeight(0, 0);

    // Bets: one value per recorded spread.
    for (int row = kFirstLine; row <= kLastCountRow; ++row)
        for (int k = 0; k < 4; ++k) {
            const auto& slots = b.bets[static_cast<size_t>(row - kFirstLine)][static_cast<size_t>(k)];
            std::string text;
            std::vector<std::optional<double>> values;
            for (const VantorBookBet& bet : slots)
                if (bet.set) {
                    text += "," + bet.text;
                    values.push_back(bet.value);
                }
            // Odd k are the practical columns, where equal bets fold into one; optimal columns
            // keep the whole list unless all are zero. Until the book is finished the raw text
            // with its leading comma is shown, for example ",25.00,30.00".
            const bool practical = k % 2 == 1;
            t.setText(row, 5 + k, b.finished && !values.empty() ? VantorFoldBets(values, practical) : text);
        }

    // Colours: grey heads, labels and the first column, white body and top row.
    const CellLook grey{colour::Silver, std::nullopt, std::nullopt, false};
    const CellLook white{colour::White, std::nullopt, std::nullopt, false};
    // The rectangles overlap and the later one decides, so the white body has to come before the
    // grey label columns and the white top row last.
    t.paint(0, 0, 2, kBuildCols - 1, grey);
    t.paint(3, 0, kBookRows - 1, kBuildCols - 1, white);
    t.paint(0, 9, 17, 11, grey);
    t.paint(0, 0, kBookRows - 1, 0, grey);
    t.paint(17, 0, 17, 4, grey);
    t.paint(0, 3, 0, kBuildCols - 1, white);
    for (int col = 0; col < kBuildCols; ++col)
        t.setColWidth(col, kColWidth);

    // An unfinished book leaves here with its 25 build columns and uncleaned figures; the steps
    // below belong to the final form.
    if (!b.finished)
        return t;

    for (int row = kFirstLine; row <= 17; ++row) {
        // Empty cells are passed over, so a row without figures does not gain any.
        auto clean = [&](int col, auto&& change) {
            if (!t.text(row, col).empty())
                t.setText(row, col, change(t.text(row, col)));
        };
        // Rows 15 to 17 have no strategy line, so the null pointer sends them to the text-based
        // alternatives.
        const VantorBookLine* line =
            row <= kLastLine ? &b.lines[static_cast<size_t>(row - kFirstLine)] : nullptr;
        clean(14, [&](const std::string& text) {
            // The stored number is formatted anew where there is one; otherwise the last character
            // of the text is cut off.
            return line && line->winPct ? Format(*line->winPct, "###.00") : DropLast(text);
        });
        clean(17, [&](const std::string& text) {
            return line && line->sdMoney ? Format(*line->sdMoney, "###.00") : text;
        });
        for (int col : {1, 2, 18})
            clean(col, DropLast);
        for (int col : {13, 16})
            clean(col, WithoutCurrency);
    }
    t.setRowHeight(17, 0);
    t.setText(1, 7, b.backCountHead);
    t.setText(1, 8, b.backCountHead);
    for (int col = 0; col < kBuildCols; ++col)
        t.setColWidth(col, TableModel::kAutoWidth);
    // Width 0 hides these columns but keeps their cells, so the column numbers used elsewhere
    // still hold. It must follow the loop above, which would widen them again.
    for (int col : {3, 15, 9, 10})
        t.setColWidth(col, 0);
    // Drops columns 22 to 24, which were filled only as part of the 13 copied figures.
    t.resize(kBookRows, kShownCols);
    const struct {
        int col;
        const char* top;
        const char* bottom;
    } twoLine[] = {{1, "TC", "Freq."}, {2, "EV", "%W/L"},   {4, "Std.", "Dev."},
                   {11, "Bet", "Spread"}, {12, "Kelly", "Bank"}, {13, "Avg.", "Bet"}};
    // Both head rows get the same text so that the column merge has equal cells to join into one
    // two-line head.
    for (const auto& h : twoLine) {
        const std::string text = std::string(h.top) + kCR + h.bottom;
        t.setText(1, h.col, text);
        t.setText(2, h.col, text);
        t.setMergeCol(h.col, true);
    }
    return t;
}

VantorBookRun BuildReferenceBook(VantorViewState& s, const VantorGame& game, const VantorBookHooks& hooks)
{
    VantorBookRun run;
    // Refused before any state is touched, so this return has nothing to restore.
    if (s.twoHands) {
        run.message = "Vantor function is not available for two hand play.";
        return run;
    }
    VantorSpin& bankIndex = s.XP(vantorxp::BankrollIndex);
    VantorSpin& entry = s.XP(vantorxp::Entry);
    // What the viewer shows before the book: its controls come back once the table is built.
    const auto keptXp = s.xp;
    const bool keptBackCounting = s.backCounting, keptRounds = s.penetrationInRounds;
    const VantorSimplify keptSimplify = s.simplify;
    const int keptSpread = s.spreadMax;
    const double keptBankroll = s.bankroll;
    const auto keptCustBets = s.custBets;
    const auto keptCustBetsKept = s.custBetsKept;
    // Index and bankroll have to move together: ReferenceBookStep recognises a pass by the index,
    // while the bankroll is a separate field that would otherwise keep the value of the last
    // setting.
    auto setBankIndex = [&](int v) {
        bankIndex.value = v;
        s.bankroll = VantorBankrollOfIndex(v);
    };
    // Each block is computed at its own spread, whatever else the spinner's handler does.
    auto setSpread = [&](int spread) {
        s.XP(vantorxp::Spread).value = spread;
        if (hooks.spreadChanged)
            hooks.spreadChanged(s);
        s.spreadMax = spread;
    };
    // Setting the entry spinner past its range fails and leaves it as it was.
    auto setEntry = [&](double v) {
        if (v >= entry.min && v <= entry.max)
            entry.value = v;
    };
    // calcOn is raised for the length of the call because ReferenceBookStep ignores passes without
    // it. The depth sums are taken anew because the entry row depends on the entry spinner and on
    // back-counting, both of which change between calls.
    auto call = [&] {
        s.calcOn = true;
        const VantorDepthSums sums =
            DepthSums(game, VantorEntryRow(game, s.backCounting, static_cast<int>(entry.value)));
        Docalc(s, game, sums, hooks.docalc);
        ++run.calls;
        s.calcOn = false;
    };
    // The entry count (minimum + 2, + 3 or + 4) whose trial gives the best optimal c-SCORE; on
    // equal scores the lower one.
    auto chooseEntry = [&] {
        for (int k = 1; k <= 3; ++k) {
            // Where the count lies past the spinner's range, setEntry leaves the previous one and
            // the trial repeats it. The equal score then loses to the lower count.
            setEntry(entry.min + k + 1);
            s.book.recording = false;
            call();
            ++run.trials;
            s.book.recording = true;
            s.entryPlayedPct[static_cast<size_t>(k)] = static_cast<float>(s.book.score);
        }
        const auto& score = s.entryPlayedPct;
        // The strict comparisons keep the lower count on a tie: scores 40, 42, 42 give best 2 and
        // the entry minimum + 3.
        int best = 1;
        if (score[2] > score[1])
            best = 2;
        if (score[3] > score[1] && score[3] > score[2])
            best = 3;
        setEntry(entry.min + best + 1);
    };

    // Starts from an empty store, so rows of an earlier book cannot mix with this one; building
    // has to be set after the reset, which would wipe it.
    s.book = VantorBookBuild{};
    s.book.building = true;
    s.book.table.resize(kBookRows, kBuildCols);
    s.penetrationInRounds = false;
    s.entryPlayedPct.fill(0);
    setBankIndex(kBookPracticalBankIndex);
    s.backCounting = false;
    setEntry(entry.min + 2);

    for (int slot = 0; slot < 3; ++slot) {
        s.book.block = 2 * slot;
        setSpread(PlayAllSpread(s.deckChoice, slot));
        s.simplify = VantorSimplify::RationalBets;
        setBankIndex(kBookPracticalBankIndex);
        call();
        setBankIndex(kBookOptimalBankIndex);
        s.simplify = VantorSimplify::MinChipOnly;
        // Set again although the spread is the same, so that the spreadChanged hook runs with the
        // optimal bank index and the new simplification in place.
        setSpread(PlayAllSpread(s.deckChoice, slot));
        call();
    }
    if (s.deckChoice != kOneDeck)
        for (int i = 2; i <= 4; ++i) {
            s.calcOn = false;
            s.backCounting = true;
            s.simplify = VantorSimplify::RationalBets;
            s.book.block = 2 * i + 2;
            setBankIndex(kBookPracticalBankIndex);
            setSpread(i);
            chooseEntry();
            call();
            setBankIndex(kBookOptimalBankIndex);
            s.simplify = VantorSimplify::MinChipOnly;
            setSpread(i);
            // The entry is chosen anew, since another bankroll and simplification can favour a
            // different count than the practical trials did.
            chooseEntry();
            call();
        }

    // Stays false when the last block's optimal pass was not recorded; the show hook is then
    // skipped, but the controls are still restored.
    run.built = s.book.finished;
    if (run.built && hooks.show)
        hooks.show(s.book.table);
    // Cleared before the controls return, so later calculations in the viewer no longer write into
    // the book; the finished table stays in s.book.
    s.book.building = false;
    s.xp = keptXp;
    s.backCounting = keptBackCounting;
    s.penetrationInRounds = keptRounds;
    s.simplify = keptSimplify;
    s.spreadMax = keptSpread;
    s.bankroll = keptBankroll;
    s.custBets = keptCustBets;
    s.custBetsKept = keptCustBetsKept;
    // Calculation ends switched on whatever it was before, because the calls above leave it off.
    // The entry percentages are not restored and keep the last trial scores.
    s.calcOn = true;
    return run;
}

} // namespace kel

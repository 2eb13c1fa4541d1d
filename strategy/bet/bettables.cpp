// The bet tables: the Basic ramp GB and its conversion into won/lost tables (DoConv), the
// Advanced grid G1 over the last bets the tables can reach (Dog1), the Last Hand Activity Table
// G2, and the checks of typed cells.
#include <algorithm>
#include <array>

#include "base/vbnum.h"
#include "records/betstrategy.h"
#include "state/programstate.h"
#include "strategy/bet/betcodes.h"
#include "strategy/bet/betform.h"

namespace kel::bet {

namespace {

constexpr int kRows = BetStrategyRecord::kRows;
constexpr int kColumns = BetStrategyRecord::kColumns;
constexpr int kMaxUnits = 200;
constexpr int kBasicElements = 23;

constexpr const char* kTooMuch = "Cannot bet more than 200 units in one round.";
constexpr const char* kUnitBelowOne = "Must bet at least one unit without using an advanced strategy.";
constexpr const char* kHandBelowOne =
    "Must play at least one hand without using an advanced strategy. Fill in the Hands column.";

bool InColumns(int c) { return c >= 0 && c < kColumns; }
bool InRows(long long r) { return r >= 1 && r < kRows; }

// A ramp cell as DoConv reads it: rounded; empty or unreadable text counts as 1.
long long RampValue(const std::string& text)
{
    double v = 0;
    if (!CellNumber(text, v))
        return 1;
    v = RoundHalfEven(v);
    // The limit of a million either way keeps the cast defined and lets DoConv multiply hands by
    // units without overflow.
    return v > 1e6 ? 1000000 : v < -1e6 ? -1000000 : static_cast<long long>(v);
}

} // namespace

// Both ends of the range count, so -2 to 6 gives 9 levels. A reversed range still gives one, and
// the result stays within the width of the tables.
int BetForm::levels() const
{
    const BetStrategyRecord& r = st_.BetStrategy;
    return std::clamp(r.EndLevel() - r.LowestLevel() + 1, 1, kColumns);
}

// Levels are numbered from 1, so LevelBase is the column just before the first level. The result
// can lie outside the tables, and callers test it before use.
int BetForm::levelColumn(int k) const { return st_.BetStrategy.LevelBase() + k; }

// Follows the won and lost tables from one unit and from the bet after a shuffle, and returns in
// ascending order the total units of the bets they lead to. A total is also a table row: 2 hands
// of 5 units lead to row 10.
std::vector<int> BetForm::ReachableRows() const
{
    const BetStrategyRecord& r = st_.BetStrategy;
    std::array<bool, kRows> in{};
    in[1] = true;
    const long long shuffle = static_cast<long long>(r.ShuffleHands()) * r.ShuffleBet();
    if (InRows(shuffle))
        in[static_cast<size_t>(shuffle)] = true;
    const int n = levels();
    auto add = [&in](int code) {
        const long long total = static_cast<long long>(CodeHands(code)) * CodeUnits(code);
        if (InRows(total))
            in[static_cast<size_t>(total)] = true;
    };
    // Rows are scanned upwards, so a higher total is followed in the same pass while a lower one
    // waits for the next. If row 1 leads to 4 and 4 to 2, row 2 is expanded in the second pass.
    for (int pass = 0; pass < 10; ++pass)
        for (int row = 1; row < kRows; ++row) {
            if (!in[static_cast<size_t>(row)])
                continue;
            for (int k = 1; k <= n; ++k) {
                const int c = levelColumn(k);
                if (!InColumns(c))
                    continue;
                add(r.WonTable(row, c));
                add(r.LostTable(row, c));
            }
        }
    std::vector<int> out;
    for (int row = 1; row < kRows; ++row)
        if (in[static_cast<size_t>(row)])
            out.push_back(row);
    return out;
}

// Redraws the Advanced grid and the Basic ramp from the record, so a typed value survives only if
// it was stored there first. In G1, level k stands in column k + 1, after the two columns that
// name the last bet and its result.
void BetForm::Dog1()
{
    const BetStrategyRecord& r = st_.BetStrategy;
    const std::vector<int> reachable = ReachableRows();
    const int n = levels();
    const int start = r.LowestLevel(), end = r.EndLevel();
    G1.setCols(n + 2);
    G1.setRows(2);
    for (int c = 0; c < G1.cols(); ++c) {
        G1.setCell(0, c, "");
        G1.setCell(1, c, "");
    }
    G1.setCell(1, 0, "Last Bet");
    G1.setCell(1, 1, "Last Hand");
    const std::string heading = n == 1 ? "No Count" : r.RunningCount() != 0 ? "Running Count" : "True Count";
    for (int k = 1; k <= n; ++k) {
        G1.setCell(0, k + 1, heading);
        std::string label = std::to_string(start + k - 1);
        if (n == 1)
            label.clear();
        else if (k == 1)
            label += "<=";
        else if (k == n)
            label = std::to_string(end) + ">=";
        G1.setCell(1, k + 1, label);
    }
    // Two heading rows come first, so each total gets an even row for won and the odd row after it
    // for lost. G1_AfterEdit and StoreStrategy rely on this.
    for (int row : reachable) {
        const int won = G1.rows();
        G1.setRows(won + 2);
        G1.setCell(won, 0, std::to_string(row));
        G1.setCell(won, 1, "Won");
        G1.setCell(won + 1, 0, std::to_string(row));
        G1.setCell(won + 1, 1, "Lost");
        for (int k = 1; k <= n; ++k) {
            const int c = levelColumn(k);
            if (!InColumns(c))
                continue;
            G1.setCell(won, k + 1, ShowX(r.WonTable(row, c)));
            G1.setCell(won + 1, k + 1, ShowX(r.LostTable(row, c)));
        }
    }

    GB.setRows(n + 1);
    for (int k = 1; k <= n; ++k) {
        const int c = levelColumn(k);
        const bool inside = c >= 0 && c < kBasicElements;
        GB.setCell(k, 1, inside ? std::to_string(r.BasicUnits(c)) : "");
        GB.setCell(k, 2, inside ? std::to_string(r.BasicHands(c)) : "");
    }
    DoFcnt();
}

// Turns the ramp, one bet per count, into tables that also depend on the last bet: the row is the
// total of the level just played, the column is the count now, and the entry is the ramp bet after
// the check boxes have limited it. Most rows that match no level stay zero until StoreStrategy
// fills them.
void BetForm::DoConv()
{
    BetStrategyRecord& r = st_.BetStrategy;
    for (int row = 0; row < kRows; ++row)
        for (int c = 0; c < kColumns; ++c) {
            r.setWonTable(row, c, 0);
            r.setLostTable(row, c, 0);
        }
    for (int row = 1; row < kRows; ++row)
        for (int c = 0; c <= std::min<int>(r.LevelBase(), kColumns - 1); ++c) {
            r.setWonTable(row, c, 1);
            r.setLostTable(row, c, 1);
        }

    const int n = GB.rows() - 1;
    long long most = 0;
    for (int i = 1; i <= n; ++i) {
        double v = 0;
        if (!CellNumber(GB.cell(i, 2), v))
            GB.setCell(i, 2, "1");
        if (!CellNumber(GB.cell(i, 1), v))
            GB.setCell(i, 1, "1");
        most = std::max(most, RampValue(GB.cell(i, 2)));
        most = std::max<long long>(most, sp[2].value);
    }
    auto hands = [this](int level) { return RampValue(GB.cell(level, 2)); };
    auto units = [this](int level) { return RampValue(GB.cell(level, 1)); };
    auto code = [&](int level) { return LevelCode(hands(level), units(level)); };

    const bool noIncreaseAfterLoss = boxes["opta"].checked, noDecreaseAfterWin = boxes["optb"].checked;
    const bool noLargeIncreases = boxes["optf"].checked, noLargeDecreases = boxes["optf2"].checked;
    // When two levels have the same total, such as 2 hands of 5 units and 1 hand of 10, both write
    // row 10 and the later level's entries remain.
    for (int j = 1; j <= n; ++j) {
        const long long total = hands(j) * units(j);
        const int e = code(j);
        // A level that is no bet of 1 to 200 units has no row of its own to fill.
        if (!InRows(total))
            continue;
        const int row = static_cast<int>(total);
        for (int k = 1; k <= n; ++k) {
            const int c = levelColumn(k);
            if (!InColumns(c))
                continue;
            const int bet = code(k);
            // Row 1 is a starting point in ReachableRows, but a first level of several hands
            // totals more than 1. Row 1 therefore gets the plain ramp bets, without the limits
            // below.
            if (e > 1000 && j == 1) {
                r.setWonTable(1, c, static_cast<int16_t>(bet));
                r.setLostTable(1, c, static_cast<int16_t>(bet));
            }
            // Codes are compared as numbers. With one-hand levels of 1, 2, 4 and 8 units and a
            // last bet of 4, opta holds the 8 down to 4 after a loss, and optb holds the 1 up to 4
            // after a win.
            int won = bet, lost = bet;
            if (noIncreaseAfterLoss && lost > e)
                lost = e;
            if (noDecreaseAfterWin && won < e)
                won = e;
            // The step limits work on what the two rules above left. In the same ramp, a jump from
            // 2 to 8 is cut to 4, and a drop from 8 to 1 stops at 4.
            if (noLargeIncreases && j < n) {
                const int f = code(j + 1);
                won = std::min(won, f);
                lost = std::min(lost, f);
            }
            if (noLargeDecreases && j > 1) {
                const int g = code(j - 1);
                won = std::max(won, g);
                lost = std::max(lost, g);
            }
            r.setWonTable(row, c, static_cast<int16_t>(won));
            r.setLostTable(row, c, static_cast<int16_t>(lost));
        }
    }
    // This comes before code(1) is read again, so the shuffle row below is filled with one hand
    // instead of none.
    if (n >= 1 && GB.cell(1, 2) == "0")
        GB.setCell(1, 2, "1");

    // The bet after a shuffle may total something no level does. With 3 hands of 2 units and no
    // level totalling 6, the empty cells of row 6 get the first level's bet.
    const long long shuffle = static_cast<long long>(r.ShuffleHands()) * r.ShuffleBet();
    if (InRows(shuffle) && n >= 1) {
        const int first = code(1);
        for (int c = std::max(r.LevelBase() + 1, 0); c < kColumns; ++c) {
            if (r.WonTable(static_cast<int>(shuffle), c) == 0)
                r.setWonTable(static_cast<int>(shuffle), c, static_cast<int16_t>(first));
            if (r.LostTable(static_cast<int>(shuffle), c) == 0)
                r.setLostTable(static_cast<int>(shuffle), c, static_cast<int16_t>(first));
        }
    }
    r.setMaxHands(static_cast<int16_t>(std::min<long long>(most, 7)));
    Dog1();
}

// A refused entry is blanked and marked in reopen, while the record keeps its earlier value. The
// limits apply to the number as typed; only the stored value is rounded.
void BetForm::GB_AfterEdit(int row, int col, const std::string& text)
{
    if (row < 1 || row >= GB.rows() || (col != 1 && col != 2))
        return;
    GB.setCell(row, col, text);
    // The other cell of the row, column 3 - col, is read for the product: 3 hands typed beside 70
    // units make 210 and are refused. If it holds no number, only the typed cell is checked.
    double v = 0, other = 0;
    const char* refusal = nullptr;
    if (!CellNumber(text, v))
        refusal = "Invalid numeric";
    else if (col == 2 && v > 7)
        refusal = "Cannot play more than seven hands";
    else if (v < 1)
        refusal = col == 1 ? kUnitBelowOne : kHandBelowOne;
    else if (v > kMaxUnits || (CellNumber(GB.cell(row, 3 - col), other) && v * other > kMaxUnits))
        refusal = kTooMuch;
    if (refusal) {
        message(refusal);
        GB.setCell(row, col, "");
        reopen = {"GB", row, col};
        return;
    }
    const int c = levelColumn(row);
    if (c < 0 || c >= kBasicElements)
        return;
    const auto value = static_cast<int16_t>(RoundHalfEven(v));
    if (col == 1)
        st_.BetStrategy.setBasicUnits(c, value);
    else
        st_.BetStrategy.setBasicHands(c, value);
}

void BetForm::G1_AfterEdit(int row, int col, const std::string& text)
{
    if (row < 2 || row >= G1.rows() || col < 2 || col >= G1.cols())
        return;
    G1.setCell(row, col, text);
    // 0 stands for text that is no bet and -1 for a bet above 200 units.
    const int code = SplitX(text);
    if (code == 0) {
        message("Invalid input");
        G1.setCell(row, col, "");
        return;
    }
    if (code == -1) {
        message("Total bet in a round cannot exceed 200 units");
        G1.setCell(row, col, "");
        reopen = {"G1", row, col};
        return;
    }
    double last = 0;
    if (!CellNumber(G1.cell(row, 0), last) || !(last >= 1 && last < kRows))
        return;
    // Level 1 stands in grid column 2, so this equals levelColumn(col - 1).
    const int c = col + st_.BetStrategy.LevelBase() - 1;
    if (!InColumns(c))
        return;
    BetStrategyRecord& r = st_.BetStrategy;
    if (row % 2 == 0)
        r.setWonTable(static_cast<int>(last), c, static_cast<int16_t>(code));
    else
        r.setLostTable(static_cast<int>(last), c, static_cast<int16_t>(code));
    // An edit can make a new total reachable or cut one off. With 4 totals there are 8 rows below
    // the headings; a fifth needs its own pair, so the grid is redrawn.
    if (2 * static_cast<int>(ReachableRows().size()) != G1.rows() - 2)
        Dog1();
}

void BetForm::G2_CellPicked(int row, int col)
{
    if (col <= 0 || col > 2 || row <= 1 || row > 5)
        return;
    G2inVisible = false;
    // Cells are numbered 0 to 7 row by row: row 2, column 1 gives 0 and row 5, column 2 gives 7.
    // StoreStrategy and ShowStrategy count the same way.
    LastHandCell = 2 * row + col - 5;
    // The position in this list is the value stored, so the order must match kLastHandWords.
    G2inItems = {"Won", "Lost", "Last bet"};
    if (row != 5)
        G2inItems.push_back("Last Hand Status");
    const int v = st_.BetStrategy.LastHandTable(LastHandCell);
    G2inIndex = v >= 0 && v < static_cast<int>(G2inItems.size()) ? v : -1;
    G2inVisible = true;
}

void BetForm::G2in_Click(int index)
{
    if (index < 0 || index >= static_cast<int>(G2inItems.size()))
        return;
    st_.BetStrategy.setLastHandTable(LastHandCell, static_cast<int16_t>(index));
    StoreStrategy();
    // StoreStrategy reads the old word still standing in G2 back into the record, so the choice is
    // set again before ShowStrategy draws it.
    st_.BetStrategy.setLastHandTable(LastHandCell, static_cast<int16_t>(index));
    ShowStrategy();
    G2inVisible = false;
}

} // namespace kel::bet

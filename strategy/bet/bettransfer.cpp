// Between the betting record and the window's controls: showing, storing with the completion of
// the tables, the checks before a strategy is written, saving and leaving, and the count labels.
#include <algorithm>

#include "base/datafolder.h"
#include "base/vbnum.h"
#include "records/betstrategy.h"
#include "state/programstate.h"
#include "strategy/bet/betcodes.h"
#include "strategy/bet/betform.h"

namespace kel::bet {

namespace {

constexpr int kRows = BetStrategyRecord::kRows;
constexpr int kColumns = BetStrategyRecord::kColumns;

// A word's position is the value kept in the record's last hand table.
const char* const kLastHandWords[] = {"Won", "Lost", "Last Bet", "Last Hand Status"};

// Flags are stored as -1 for on; the code that shows them tests for non-zero.
int16_t Flag(bool on) { return on ? -1 : 0; }

// The value of a numeric cell rounded to a whole number; `fallback` for other text.
long long WholeCell(const std::string& text, long long fallback)
{
    double v = 0;
    if (!CellNumber(text, v))
        return fallback;
    const double r = RoundHalfEven(v);
    // Limiting the number first keeps the cast defined for huge input.
    return r > 1e9 ? 1000000000LL : r < -1e9 ? -1000000000LL : static_cast<long long>(r);
}

} // namespace

// Returns whether the strategy may be written, stopping at the first problem with a message. It is
// not a pure check: a Basic strategy that passes the ramp tests is also converted and shown again.
// With no strategy open there is nothing to refuse.
bool BetForm::ValidateStrategy()
{
    if (Activating)
        return false;
    if (!StratOpen)
        return true;
    if (isBasic()) {
        for (int i = 1; i < GB.rows(); ++i) {
            double units = 0, hands = 0;
            if (!CellNumber(GB.cell(i, 1), units) || !CellNumber(GB.cell(i, 2), hands)) {
                message("Non-numeric cell.");
                return false;
            }
            if (units < 1) {
                message("Must bet at least one unit without using an advanced strategy.");
                return false;
            }
            if (hands < 1) {
                message("Must play at least one hand without using an advanced strategy. Fill in the Hands column.");
                return false;
            }
            if (hands * units > 200) {
                message("Cannot bet more than 200 units in one round.");
                return false;
            }
        }
        ResetAndConvert();
    } else {
        // Rows and columns 0 and 1 are headings. Only a plain number below 1 is refused here;
        // empty cells and other text pass, and G1Row and G1Col remember the refused cell.
        for (int i = 2; i < G1.rows(); ++i)
            for (int j = 2; j < G1.cols(); ++j) {
                double v = 0;
                if (CellNumber(G1.cell(i, j), v) && v < 1) {
                    message("Cannot bet less than one unit.");
                    G1Row = i;
                    G1Col = j;
                    return false;
                }
            }
    }
    // The list positions mean 0 off, 1 shuffle, 2 hand number, 3 running count and 4 true count.
    // Play must stop at a lower count than it starts, so starting and stopping both at 5 is
    // refused, while hand numbers must rise.
    const int s = comb[3].index, e = comb[4].index;
    const int start = sp[50].value, stop = sp[51].value;
    const char* refusal = nullptr;
    if (s == 0 && e != 0)
        refusal = "If Start Play is set to OFF then Stop Play must be set to OFF.";
    else if (s != 0 && e == 0)
        refusal = "If Stop Play is set to OFF then Start Play must be set to OFF.";
    else if (s == 1 && e == 1)
        refusal = "Start Play and Stop Play cannot both be set to SHUFFLE.";
    else if ((s == 4 && e == 3) || (s == 3 && e == 4))
        refusal = "Start Play and Stop Play cannot bet set to different Count methods (RC vs. TC.)";
    else if (s == 3 && e == 3 && stop >= start)
        refusal = "Stop Play must be set to a lower RC than Start Play.";
    else if (s == 4 && e == 4 && stop >= start)
        refusal = "Stop Play must be set to a lower TC than Start Play.";
    else if (s == 2 && e == 2 && stop <= start)
        refusal = "Start Play must be set to a lower Hand Number than Stop Play.";
    if (refusal) {
        // The page with these settings is brought up before the message, so the user sees what to
        // change.
        setPage(kWongingPage);
        message2(refusal);
        return false;
    }
    return true;
}

// Copies the controls into the record and completes the tables. The order matters: DoConv takes
// the shuffle bet from the record, and the grid can be read back only after DoConv has redrawn it.
// Nothing is stored while loading, activating or showing, when the controls may not yet match the
// record.
void BetForm::StoreStrategy()
{
    if (Loading || Activating || Showing)
        return;
    BetStrategyRecord& r = st_.BetStrategy;
    sp[19].max = 100;
    const bool reset = boxes["optr"].checked;
    for (int i : {5, 6, 19, 2})
        sp[i].enabled = reset;
    for (const char* p : {"Panel3D5(5)", "Panel3D5(7)", "Panel3D5(11)", "Panel3D5(2)"})
        ctls[p].enabled = reset;
    // Without a reset after a shuffle, the shuffle bet falls back to one hand of one unit, and its
    // spinners are locked.
    if (!reset) {
        for (int i : {5, 6, 19, 2})
            sp[i].value = 1;
        r.setShuffleHands(1);
    }
    r.setRunningCount(Flag(boxes["optrun"].checked));

    const bool basic = isBasic();
    int maxHands = 1;
    // A bet code holds the hands less one in its thousands, so 2005 means 3 hands. Empty cells
    // give code 0 and count as one hand.
    if (r.IsBasic() != -1)
        for (int i = 2; i < G1.rows(); ++i)
            for (int j = 2; j < G1.cols(); ++j)
                maxHands = std::max(maxHands, SplitX(G1.cell(i, j)) / 1000 + 1);

    r.setStartPlayMode(static_cast<int16_t>(comb[3].index));
    r.setStopPlayMode(static_cast<int16_t>(comb[4].index));
    r.setEnterShoeMultipleTimes(Flag(boxes["optOnce"].checked));
    r.setForceShuffleOnExit(Flag(boxes["OptForce"].checked));
    // A list set to off stores 0, whatever its disabled spinner still shows.
    r.setStartPlayValue(static_cast<int16_t>(comb[3].index > 0 ? sp[50].value : 0));
    r.setStopPlayValue(static_cast<int16_t>(comb[4].index > 0 ? sp[51].value : 0));

    r.setShuffleBet(static_cast<int16_t>(sp[19].value));
    r.setMultiHandIncrement(static_cast<int16_t>(sp[10].value));
    r.setNoIncreaseAfterLoss(Flag(boxes["opta"].checked));
    r.setNoDecreaseAfterWin(Flag(boxes["optb"].checked));
    r.setSameBetAfterPush(Flag(boxes["opte"].checked));
    r.setNoLargeIncreases(Flag(boxes["optf"].checked));
    r.setNoLargeDecreases(Flag(boxes["optf2"].checked));
    r.setResetAfterShuffle(Flag(reset));

    if (st_.AttachMode != 0) {
        st_.SimSetup.setBetStratName(static_cast<size_t>(Seat()), r.StratName());
        if (link_.seatCaption)
            link_.seatCaption(r.StratName());
    }

    // Words are matched without regard to case. A cell that matches none of them leaves the
    // record's value as it was.
    for (int row = 0; row < 4; ++row)
        for (int side = 0; side < 2; ++side) {
            const std::string text = G2.cell(2 + row, 1 + side);
            for (int v = 0; v < 4; ++v)
                if (EqualsNoCase(text, kLastHandWords[v]))
                    r.setLastHandTable(2 * row + side, static_cast<int16_t>(v));
        }

    // DoConv ends in Dog1, so for a Basic strategy the loop below reads the newly converted bets,
    // not the previous grid.
    if (basic)
        DoConv();

    // The grid back into the tables. A cell that names no bet is left empty, to be filled below.
    for (int j = 2; j + 1 < G1.rows(); j += 2) {
        const long long last = WholeCell(G1.cell(j, 0), -1);
        if (last < 0 || last >= kRows)
            continue;
        for (int k = 2; k < G1.cols(); ++k) {
            const int c = k + r.LevelBase() - 1;
            if (c < 0 || c >= kColumns)
                continue;
            // Zero marks an entry still to be filled, so the -1 of a bet that is too large is
            // stored as zero too.
            r.setWonTable(static_cast<int>(last), c, static_cast<int16_t>(std::max(0, SplitX(G1.cell(j, k)))));
            r.setLostTable(static_cast<int>(last), c, static_cast<int16_t>(std::max(0, SplitX(G1.cell(j + 1, k)))));
        }
    }

    // Counts beyond the range bet like its ends; a last bet without a row of its own bets like the
    // nearest higher one that has one.
    const int high = r.HighestColumn(), low = r.LowestColumn();
    // The bet at each end of the range is copied outwards in every row. A lowest column of 0 has
    // nothing below it to fill.
    for (int row = 1; row < kRows; ++row) {
        if (high >= 0 && high < kColumns)
            for (int c = high + 1; c < kColumns; ++c) {
                r.setWonTable(row, c, r.WonTable(row, high));
                r.setLostTable(row, c, r.LostTable(row, high));
            }
        if (low > 0 && low < kColumns)
            for (int c = 0; c < low; ++c) {
                r.setWonTable(row, c, r.WonTable(row, low));
                r.setLostTable(row, c, r.LostTable(row, low));
            }
    }
    // Going downwards lets a filled row pass its bet on to the next one. If only rows 5 and 10
    // have bets, rows 9 to 6 take those of row 10 and rows 4 to 1 those of row 5; rows above 10
    // stay zero.
    for (int row = kRows - 2; row >= 1; --row)
        for (int c = 0; c < kColumns; ++c) {
            if (r.WonTable(row, c) == 0)
                r.setWonTable(row, c, r.WonTable(row + 1, c));
            if (r.LostTable(row, c) == 0)
                r.setLostTable(row, c, r.LostTable(row + 1, c));
        }

    // The most hands in any round must also cover the bet after a shuffle: a ramp of up to 2 hands
    // with 3 after a shuffle gives 3. Ramp cells count for at most 7.
    if (basic) {
        maxHands = 0;
        for (int i = 1; i < GB.rows(); ++i)
            maxHands = static_cast<int>(std::max<long long>(maxHands, std::min<long long>(WholeCell(GB.cell(i, 2), 0), 7)));
        maxHands = std::max(maxHands, sp[6].value);
    } else {
        maxHands = std::max(maxHands, sp[2].value);
    }
    r.setMaxHands(static_cast<int16_t>(maxHands));
}

// Copies the record into the controls. While Showing is set, StoreStrategy returns at once and
// listChanged does not store, so half-filled controls cannot overwrite the record.
void BetForm::ShowStrategy()
{
    if (Loading || Showing)
        return;
    Showing = true;
    BetStrategyRecord& r = st_.BetStrategy;
    coverBoxesFromRecord();

    SpinBusy = true;
    if (r.ShuffleHands() == 0)
        r.setShuffleHands(1);
    // The Basic and Advanced pages have twin spinners, so most values are set twice. setSpin
    // ignores a value outside the spinner's limits and leaves the old one.
    const std::pair<int, int> values[] = {
        {4, r.LowestLevel()}, {16, r.LowestLevel()}, {3, r.EndLevel()},       {0, r.EndLevel()},
        {5, r.ShuffleBet()},  {19, r.ShuffleBet()},  {6, r.ShuffleHands()},   {2, r.ShuffleHands()},
        {10, r.MultiHandIncrement()},
    };
    for (const auto& [i, v] : values)
        setSpin(i, v);
    SpinBusy = false;

    RunCountBusy = true;
    boxes["optrun"].checked = boxes["optrun2"].checked = r.RunningCount() != 0;
    RunCountBusy = false;

    if (r.StartPlayMode() >= 0 && r.StartPlayMode() <= 4)
        comb[3].index = r.StartPlayMode();
    if (r.StopPlayMode() >= 0 && r.StopPlayMode() <= 4)
        comb[4].index = r.StopPlayMode();
    // The lists must be applied before the spinners 50 and 51 are set, because they decide the
    // limits. A start at true count -3 fits -40 to 40, but setSpin would drop it under the 1 to
    // 100 of a hand number.
    listChanged(3);
    listChanged(4);
    boxes["optOnce"].checked = r.EnterShoeMultipleTimes() != 0;
    boxes["OptForce"].checked = r.ForceShuffleOnExit() != 0;
    setSpin(50, r.StartPlayValue());
    setSpin(51, r.StopPlayValue());

    for (int i = 0; i < 8; ++i) {
        const int v = r.LastHandTable(i);
        if (v >= 0 && v <= 3)
            G2.setCell(2 + i / 2, 1 + i % 2, kLastHandWords[v]);
    }
    // Drawn last, since Dog1 ends in DoFcnt, whose captions use the spinner values just set.
    Dog1();
    Showing = false;
}

void BetForm::coverBoxesFromRecord()
{
    const BetStrategyRecord& r = st_.BetStrategy;
    boxes["opta"].checked = r.NoIncreaseAfterLoss() != 0;
    boxes["optb"].checked = r.NoDecreaseAfterWin() != 0;
    boxes["opte"].checked = r.SameBetAfterPush() != 0;
    boxes["optf"].checked = r.NoLargeIncreases() != 0;
    boxes["optf2"].checked = r.NoLargeDecreases() != 0;
    boxes["optr"].checked = boxes["optr2"].checked = r.ResetAfterShuffle() != 0;
}

void BetForm::StoreOnChange()
{
    if (!Activating)
        StoreStrategy();
}

// Rebuilds the tables from the ramp and shows them. DoConv leaves gaps between the level totals,
// so a caller that needs complete tables has to run StoreStrategy afterwards.
void BetForm::ResetAndConvert()
{
    cmdReset_Click();
    DoConv();
    ShowStrategy();
}

void BetForm::ConvertAndShow()
{
    ResetAndConvert();
    ShowStrategy();
}

// A strategy that fails its checks keeps the window open. A display-only strategy is left without
// checking or writing.
void BetForm::SaveAndClose()
{
    if (st_.BetDisplayOnly == 0 && StratOpen) {
        if (!ValidateStrategy())
            return;
        if (isBasic()) {
            ResetAndConvert();
            // Fills the rows the conversion left at zero, so the written file holds complete
            // tables.
            StoreStrategy();
        }
        if (Status s = writeStrategy(); !s)
            message(s.message());
    }
    setPage(kNullPage);
    UnCheck();
    CurCommand.clear();
    UnCheck();
    // With the wizard on, the window is not closed but activated again in attach mode.
    if (st_.WizardOn != 0) {
        st_.AttachMode = -1;
        ActivateDone = false;
        Form_Activate();
        return;
    }
    unloaded = true;
    if (hooks_.close)
        hooks_.close();
}

void BetForm::DoFcnt()
{
    const BetStrategyRecord& r = st_.BetStrategy;
    const bool half = TrueEdge();
    const int last = GB.rows() - 1;
    // LevelBase plus CountOffset is the low end of the range, as spinChange sets them. For -2 to
    // 6, row 1 is -2 and row 9 is 6, shown as <=-2 and >=6.
    for (int i = 1; i <= last; ++i)
        GB.setCell(i, 0, CStr3(i + r.LevelBase() + r.CountOffset() - 1, half));
    if (last >= 1) {
        GB.setCell(last, 0, ">=" + GB.cell(last, 0));
        GB.setCell(1, 0, "<=" + GB.cell(1, 0));
    }
    GB.setCell(0, 0, r.RunningCount() != 0 ? "RC" : "TC");
    // A single level applies at every count, so its row would wrongly carry both signs; the label
    // and the heading are cleared.
    if (r.LowestLevel() == r.EndLevel()) {
        GB.setCell(0, 0, "");
        GB.setCell(1, 0, "");
    }
    // These captions repeat the start and stop values only when the list is set to true count and
    // TrueEdge holds.
    Ctl& f10 = ctls["FCnt(10)"];
    f10.visible = comb[3].index == 4 && half;
    f10.text = CStr3(sp[50].value, half);
    Ctl& f11 = ctls["FCnt(11)"];
    f11.visible = comb[4].index == 4 && half;
    f11.text = CStr3(sp[51].value, half);
}

} // namespace kel::bet

/*
 * Combines up to six betting or playing strategies into one stored multi-strategy. Form_Load runs
 * first: it fills the rows from the stored record when BetAttachFlag is -1, otherwise it reserves
 * a new number. The click handlers then change the rows, and cmdSave_Click lets BuildMultiSlots
 * check and pack them before it writes the file and gives the seat the number. Nested windows hand
 * their answers over through the shared program state, so the attach handlers put the seat's own
 * number back afterwards. DefBetStratNo ends as the saved number, or as 0 on exit.
 */
#include "strategy/bet/multistrat.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <vector>

#include "base/boxnumber.h"
#include "base/datafolder.h"
#include "base/fieldtable.h"
#include "base/recordfile.h"
#include "records/betstrategy.h"
#include "records/strategyfile.h"
#include "state/programstate.h"
#include "strategy/bet/betlibrary.h"

namespace kel::bet {

namespace {

constexpr const char* kIncludedComponent =
    "You cannot modify one of the included strategies as they are included primarily as examples. Click OK to "
    "display it.";

// Strips blanks at both ends and keeps those inside: "  Ace 5 " gives "Ace 5". Only the space
// character counts, so a tab stays.
std::string Trim(const std::string& s)
{
    const size_t a = s.find_first_not_of(' ');
    if (a == std::string::npos)
        return {};
    // A non-blank was found above, so find_last_not_of cannot fail here and the length is at least
    // 1.
    return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

// A bankroll entry: a whole number, empty as 0; -1 when it is no whole number from 0 to below the
// end marker (a decimal is refused, never read without its decimal sign).
long long BankrollValue(const std::string& text)
{
    if (Trim(text).empty())
        return 0;
    const std::optional<double> v = BoxNumber(text);
    // The range is tested before the cast below, so the cast never sees a value it cannot hold.
    // "12.5", "-5" and "999999999" all give -1.
    if (!v || *v != std::trunc(*v) || *v < 0 || *v >= kEndBankroll)
        return -1;
    return static_cast<long long>(*v);
}

} // namespace

// Both columns rise from row to row, so rows attached without touching their switch values pass
// the order checks of BuildMultiSlots. Rows start out disabled and without a name, as MultiRow
// sets them.
std::array<MultiRow, kMultiRows> DefaultMultiRows()
{
    static constexpr int kCards[kMultiRows] = {1, 53, 105, 157, 209, 261};
    static constexpr const char* kBank[kMultiRows] = {"1", "50", "200", "1000", "2000", "3000"};
    std::array<MultiRow, kMultiRows> rows;
    for (int k = 0; k < kMultiRows; ++k) {
        rows[static_cast<size_t>(k)].startCard = kCards[k];
        rows[static_cast<size_t>(k)].bankroll = kBank[k];
    }
    return rows;
}

std::string BuildMultiSlots(std::array<MultiRow, kMultiRows>& rows, int mode, const std::string& name,
                            MultiKind kind, MultiSlots& out)
{
    // Cards mode: every row stands for a hand size, so each row left empty plays the strategy of
    // the row above it. Rows attached after a gap keep their own strategies.
    if (kind == MultiKind::Playing && mode == kByCards)
        for (size_t k = 1; k < kMultiRows; ++k)
            if (!rows[k].enabled) {
                // Working downwards lets a copy be copied again: with only rows 0 and 3 attached,
                // rows 1 and 2 take row 0's strategy and rows 4 and 5 take row 3's.
                rows[k].name = rows[k - 1].name;
                rows[k].stratNo = rows[k - 1].stratNo;
                rows[k].enabled = true;
            }

    // Only enabled rows among 1 to 5 are collected, so gaps close up when the slots are written.
    // Row 0 is handled apart because its enabled flag is never set.
    std::vector<size_t> used;
    for (size_t k = 1; k < kMultiRows; ++k)
        if (rows[k].enabled)
            used.push_back(k);
    // The leading 0 stands for the starting strategy, so the first used row must switch above 0.
    // With rows 1 and 3 in use at their design values, cards becomes 0, 53, 157.
    std::vector<long long> cards{0}, banks{0};
    for (size_t k : used) {
        cards.push_back(rows[k].startCard);
        banks.push_back(BankrollValue(rows[k].bankroll));
    }
    for (size_t i = 0; i + 1 < cards.size(); ++i) {
        // Equal switch points are refused too, since one of the two strategies would have no range
        // of its own.
        if (mode == kByStartCard && cards[i] >= cards[i + 1])
            return "Start cards are not in order.";
        // An unreadable bankroll is -1 and is passed over here, so that the user gets the message
        // about whole numbers below and not one about order. An empty box counts as 0 and is
        // refused here in bankroll mode, as 0 is not above the leading 0.
        if (mode == kByBankroll && banks[i + 1] >= 0 && banks[i] >= banks[i + 1])
            return "Bankrolls are not in order.";
    }
    // Bankrolls are stored whatever the Decision Factor, as whole numbers below the end marker.
    for (size_t i = 1; i < banks.size(); ++i)
        if (banks[i] < 0)
            return "A bankroll must be a whole number below " + std::to_string(kEndBankroll) + ".";
    if (name.empty())
        return "You must supply a strategy name.";
    // The names are counted after the Cards fill, so a row filled from the one above counts as
    // well.
    const auto named = std::count_if(rows.begin(), rows.end(), [](const MultiRow& r) { return !r.name.empty(); });
    if (named < 2)
        return "Must have at least two strategies.";
    if (rows[0].name.empty())
        return "No starting strategy.";
    // The switch points of a sixth strategy would have to give way to the end marker, which must
    // lie within the first six slots, and the sixth strategy would never play.
    if (mode != kByCards && used.size() == kMultiRows - 1)
        return "A strategy that switches by start card or bankroll combines at most five strategies. Remove one "
               "of them.";

    // The output is cleared only once every check has passed; a refusal leaves the caller's slots
    // as they were.
    out = MultiSlots{};
    out.number[0] = rows[0].stratNo;
    // The starting strategy always begins at card 1 and bankroll 1, whatever row 0 holds in its
    // switch fields.
    out.startCard[0] = 1;
    out.bankroll[0] = 1;
    size_t slot = 1;
    for (size_t k : used) {
        out.number[slot] = rows[k].stratNo;
        out.startCard[slot] = static_cast<int16_t>(rows[k].startCard);
        out.bankroll[slot] = static_cast<int32_t>(BankrollValue(rows[k].bankroll));
        ++slot;
    }
    out.components = static_cast<int>(slot);
    // The end marker goes into the slot after the last strategy: three used rows give start cards
    // 1, 53, 105, 157, 9999 with design values. In Cards mode all six slots are taken, so the
    // marker lands on slot 5 and replaces its switch values, while its strategy number stays.
    const size_t end = std::min<size_t>(slot, kMultiRows - 1);
    out.startCard[end] = kEndStartCard;
    out.bankroll[end] = kEndBankroll;
    return {};
}

// The seat is held to 0 to 6 because it is used as an index into the set-up record without a
// further check.
MultiForm::MultiForm(ProgramState& st, MultiKind k, int seat, MultiHooks hooks)
    : kind(k), st_(st), seat_(std::clamp(seat, 0, 6)), hooks_(std::move(hooks))
{
}

void MultiForm::message(const std::string& text)
{
    if (hooks_.message)
        hooks_.message(text);
}

// Reads into local records, so the working record in the program state is untouched, and a failed
// read leaves the row as it was. The caller decides what to do with the row then; enabled is not
// set here.
bool MultiForm::readComponent(int k, int16_t n)
{
    MultiRow& r = rows[static_cast<size_t>(k)];
    if (kind == MultiKind::Betting) {
        BetStrategyRecord rec;
        if (Status s = ReadBetStrategy(st_.DataFolder, n, rec); !s) {
            message("Betting strategy " + std::to_string(n) + " could not be read: " + s.message());
            return false;
        }
        r.name = Trim(rec.StratName());
        r.hands = rec.MaxHands();
    } else {
        StrategyRecord rec;
        MultiParamRecord extra;
        if (Status s = LoadStrategy(st_.DataFolder, n, rec, extra); !s) {
            message("Playing strategy " + std::to_string(n) + " could not be read: " + s.message());
            return false;
        }
        r.name = Trim(rec.StrategyName());
    }
    r.stratNo = n;
    return true;
}

// Reserves the number the new strategy will be saved under and notes it in the settings. On
// failure the settings keep their last number and MultiStratNo is unchanged.
bool MultiForm::takeNewNumber()
{
    if (kind == MultiKind::Betting) {
        // Worked on as a copy, so the settings change only when a free number was found.
        int16_t last = st_.UserSettings.LastBetStratNo();
        if (Status s = NextBetStrategyNo(st_.DataFolder, last); !s) {
            message(s.message());
            return false;
        }
        st_.UserSettings.setLastBetStratNo(last);
        MultiStratNo = last;
    } else {
        // Numbers below 20001 are single strategies; one whose file is there is taken already.
        int n = std::max<int>(st_.UserSettings.LastMultiStratNo() + 1, kFirstMultiPlayNo);
        // Starts after the last number given out and skips numbers whose file exists: with a last
        // number of 0 and RUZ20001.dat present, the result is 20002. The count runs in an int, so
        // it can reach the limit before it is narrowed to 16 bits.
        while (n < BetStrategyRecord::kFirstBuiltIn && ExistsInFolder(st_.DataFolder, "RUZ" + std::to_string(n) + ".dat"))
            ++n;
        if (n >= BetStrategyRecord::kFirstBuiltIn) {
            message("There is no free number for a new multi-strategy: they are numbered " +
                    std::to_string(kFirstMultiPlayNo) + " to " + std::to_string(BetStrategyRecord::kFirstBuiltIn - 1) + ".");
            return false;
        }
        st_.UserSettings.setLastMultiStratNo(static_cast<int16_t>(n));
        MultiStratNo = static_cast<int16_t>(n);
    }
    // The number is used up even when the window is then cancelled.
    if (Status s = st_.SaveSettings(); !s)
        message(s.message());
    return true;
}

void MultiForm::Form_Load()
{
    rows = DefaultMultiRows();
    name.clear();
    // -1 means edit the strategy in DefBetStratNo; any other value means create a new one.
    if (st_.BetAttachFlag == -1) {
        MultiStratNo = st_.DefBetStratNo;
        MultiSlots slots;
        std::string stored;
        if (kind == MultiKind::Betting) {
            if (Status s = ReadBetStrategy(st_.DataFolder, MultiStratNo, st_.BetStrategy); !s)
                message("Betting strategy " + std::to_string(MultiStratNo) + " could not be read: " + s.message());
            const BetStrategyRecord& b = st_.BetStrategy;
            for (int j = 0; j < 8; ++j) {
                slots.number[static_cast<size_t>(j)] = b.ComponentNo(j);
                slots.startCard[static_cast<size_t>(j)] = b.ComponentStartCard(j);
                slots.bankroll[static_cast<size_t>(j)] = b.ComponentBankroll(j);
            }
            // Any stored kind other than 1 is taken as start card, as betting strategies have no
            // Cards mode.
            mode = b.ComponentSwitchKind() == 1 ? kByBankroll : kByStartCard;
            stored = b.StratName();
        } else {
            MultiParamRecord extra;
            if (Status s = LoadStrategy(st_.DataFolder, MultiStratNo, st_.Strategy, extra); !s)
                message("Playing strategy " + std::to_string(MultiStratNo) + " could not be read: " + s.message());
            const StrategyRecord& p = st_.Strategy;
            for (int j = 0; j < 8; ++j) {
                slots.number[static_cast<size_t>(j)] = p.DepthStrategies(j);
                slots.startCard[static_cast<size_t>(j)] = p.DepthStartCards(j);
                slots.bankroll[static_cast<size_t>(j)] = p.DepthBankrolls(j);
            }
            // A stored mode outside 0 to 2 is brought to the nearest valid one, so the window
            // always has a Decision Factor to show.
            mode = std::clamp<int>(p.DepthSwitchMode(), kByStartCard, kByCards);
            stored = p.StrategyName();
        }
        for (int k = 0; k < kMultiRows; ++k) {
            const size_t j = static_cast<size_t>(k);
            // In Cards mode every one of the six slots holds a strategy, even slot 5 under the end
            // marker, so the marker test must not skip any. In the other modes the marker and the
            // zero slots behind it mean an unused row.
            const bool cards = kind == MultiKind::Playing && mode == kByCards;
            if (!cards && (slots.startCard[j] == kEndStartCard || slots.startCard[j] == 0))
                continue;
            MultiRow& r = rows[j];
            // Row 0 has no switch point to edit and in Cards mode the stored values are not switch
            // points, so in both cases the design values stay.
            if (k > 0 && !cards) {
                r.startCard = slots.startCard[j];
                r.bankroll = std::to_string(slots.bankroll[j]);
            }
            // A component whose file is gone stays in its row under its number, so that saving
            // again never drops it unnoticed.
            if (!readComponent(k, slots.number[j])) {
                r.stratNo = slots.number[j];
                r.name = "Strategy " + std::to_string(slots.number[j]);
            }
            if (k > 0)
                r.enabled = true;
        }
        name = Trim(stored);
    } else {
        // Without a number there is nothing to save under, so the window closes from within its
        // own loading. The close hook must therefore be ready before Form_Load is called.
        if (!takeNewNumber()) {
            MultiStratNo = 0;
            cmdExit_Click();
            return;
        }
        // A new strategy starts with the Decision Factor of the record already in memory.
        if (kind == MultiKind::Betting)
            mode = st_.BetStrategy.ComponentSwitchKind() == 1 ? kByBankroll : kByStartCard;
        else
            mode = std::clamp<int>(st_.Strategy.DepthSwitchMode(), kByStartCard, kByCards);
    }
}

void MultiForm::cmdAtt_Click(int k)
{
    if (k < 0 || k >= kMultiRows)
        return;
    if (kind == MultiKind::Betting)
        attachBet(k);
    else
        attachPlay(k);
}

// Borrows the seat to receive the pick: the betting window leaves its choice in the seat's
// BetStrat, which is read into row k and then overwritten with the kept number. The seat changes
// for good only in cmdSave_Click.
void MultiForm::attachBet(int k)
{
    if (!hooks_.betWindow)
        return;
    const size_t s = static_cast<size_t>(seat_);
    const int16_t keptSeat = st_.SimSetup.BetStrat(s);
    const std::string keptCaption = hooks_.seatCaption ? hooks_.seatCaption() : std::string();
    const int16_t keptFlag = st_.BetAttachFlag;
    st_.AttachMode = -1;
    st_.UserStratTree = 0;
    st_.AttachCancelled = 0;
    st_.BetAttachFlag = 0;
    st_.BetSeat = static_cast<int16_t>(seat_);
    st_.BetStratNo[0] = keptSeat;
    hooks_.betWindow();
    // -99 marks a window left without attaching; the row then stays as it was, and only the
    // restoring below runs.
    if (st_.AttachCancelled != -99) {
        const int16_t n = st_.SimSetup.BetStrat(s);
        BetStrategyRecord rec;
        if (Status r = ReadBetStrategy(st_.DataFolder, n, rec); !r) {
            message("Betting strategy " + std::to_string(n) + " could not be read: " + r.message());
        } else {
            // The pick becomes the working record, so fields that cmdSave_Click does not set are
            // later saved with the values this record holds.
            st_.BetStrategy = rec;
            // The engine reads the component files as they are: store the converted layout.
            if (n < BetStrategyRecord::kFirstBuiltIn)
                if (Status w = WriteBetStrategy(st_.DataFolder, n, rec); !w)
                    message(w.message());
            MultiRow& row = rows[static_cast<size_t>(k)];
            row.name = Trim(rec.StratName());
            row.stratNo = n;
            row.hands = rec.MaxHands();
            if (k > 0)
                row.enabled = true;
        }
    }
    // These lines run after a cancel or a failed read as well, so the caption and number of the
    // seat never keep a mere component.
    st_.AttachMode = 0;
    st_.BetAttachFlag = keptFlag;
    st_.SimSetup.setBetStrat(s, keptSeat);
    if (hooks_.setSeatCaption)
        hooks_.setSeatCaption(keptCaption);
}

void MultiForm::attachPlay(int k)
{
    if (!hooks_.pickPlay)
        return;
    const size_t s = static_cast<size_t>(seat_);
    const int16_t keptSeat = st_.SimSetup.PlayStrat(s);
    st_.AttachMode = -1;
    // The row is handed over counted from 1, so that row 0 differs from the resting value 0.
    st_.UserStratTree = static_cast<int16_t>(k + 1);
    const int16_t n = hooks_.pickPlay(k);
    st_.UserStratTree = 0;
    st_.AttachMode = 0;
    // Any number the attach window leaves is the choice, the composite basic strategy 0 included;
    // below 0 it was left without attaching, or no window could be opened.
    if (n >= 0) {
        StrategyRecord rec;
        MultiParamRecord extra;
        if (Status r = LoadStrategy(st_.DataFolder, n, rec, extra); !r) {
            message("Playing strategy " + std::to_string(n) + " could not be read: " + r.message());
        } else {
            st_.Strategy = rec;
            MultiRow& row = rows[static_cast<size_t>(k)];
            row.name = Trim(rec.StrategyName());
            row.stratNo = n;
            if (k > 0)
                row.enabled = true;
        }
    }
    // Restored even after a cancel, because the attach window works on the seat itself.
    st_.SimSetup.setPlayStrat(s, keptSeat);
}

// Empties the row but keeps its start card and bankroll, ready for the next attach. In Cards mode
// a removed row from 1 to 5 is filled again from the row above when saving.
void MultiForm::cmdRem_Click(int k)
{
    if (k < 0 || k >= kMultiRows)
        return;
    MultiRow& r = rows[static_cast<size_t>(k)];
    r.stratNo = -1;
    r.hands = 0;
    r.name.clear();
    if (k > 0)
        r.enabled = false;
}

// Opens the row's betting strategy for editing, or for display only when it is an included one.
// The hand-over values must be set before the window opens and are reset afterwards, so that a
// later attach does not start in edit or display mode.
void MultiForm::SSMod_Click(int k)
{
    if (kind != MultiKind::Betting || k < 0 || k >= kMultiRows || !hooks_.betWindow)
        return;
    const int16_t m = rows[static_cast<size_t>(k)].stratNo;
    // Covers both 0, a row never filled, and -1, a removed one.
    if (m <= 0) {
        message("Attach a strategy to this row first.");
        return;
    }
    const int16_t keptFlag = st_.BetAttachFlag;
    st_.BetAttachFlag = -1;
    st_.DefBetStratNo = m;
    st_.CallerStratEdit[1] = -1;
    st_.AttachMode = 0;
    if (m >= BetStrategyRecord::kFirstBuiltIn) {
        message(kIncludedComponent);
        st_.BetDisplayOnly = -1;
        hooks_.betWindow();
    } else {
        hooks_.betWindow();
        // The record in memory is the seat's strategy again, as before the edit.
        if (Status s = ReadBetStrategy(st_.DataFolder, st_.SimSetup.BetStrat(static_cast<size_t>(seat_)),
                                       st_.BetStrategy);
            !s)
            message(s.message());
        // The edit may have changed the name or the seats needed, so the row is read again from
        // the file.
        readComponent(k, m);
    }
    st_.CallerStratEdit[1] = 0;
    st_.BetDisplayOnly = 0;
    st_.BetAttachFlag = keptFlag;
}

// Betting strategies stop at bankroll: a request for 2 becomes 1 there and stays 2 for playing
// strategies.
void MultiForm::optSpeed_Click(int m)
{
    const int top = kind == MultiKind::Playing ? kByCards : kByBankroll;
    mode = std::clamp(m, static_cast<int>(kByStartCard), top);
}

std::string MultiForm::SwitchHeading() const
{
    return mode == kByStartCard ? "Start Card" : mode == kByBankroll ? "Bankroll" : "Cards";
}

// The strategy needing the most seats decides: rows with 1, 3 and 2 hands give 3. Removed rows
// count as 0.
int MultiForm::MaxSeats() const
{
    int most = 0;
    for (const MultiRow& r : rows)
        most = std::max<int>(most, r.hands);
    return most;
}

void MultiForm::cmdSave_Click()
{
    // The name on one line, as every name box stores it: a pasted tab is a blank, in the
    // strategy's record and the seat's caption alike (blanks alone are a name here).
    name = ShownLine(name);
    MultiSlots slots;
    // The checks come before the working record is touched, so a refusal changes nothing in it and
    // leaves the window open. Rows filled in Cards mode do stay filled.
    if (std::string refusal = BuildMultiSlots(rows, mode, name, kind, slots); !refusal.empty()) {
        message(refusal);
        return;
    }
    const size_t s = static_cast<size_t>(seat_);
    if (kind == MultiKind::Betting) {
        BetStrategyRecord& b = st_.BetStrategy;
        // All eight slots are written, unused ones as 0, so no component of an earlier record
        // survives behind the end marker.
        for (int j = 0; j < 8; ++j) {
            const size_t i = static_cast<size_t>(j);
            b.setComponentNo(j, slots.number[i]);
            b.setComponentStartCard(j, slots.startCard[i]);
            b.setComponentBankroll(j, slots.bankroll[i]);
        }
        b.setStratName(name);
        b.setMultiDepth(-1);
        b.setShortName(name);
        b.setMaxHands(static_cast<int16_t>(MaxSeats()));
        b.setComponentSwitchKind(static_cast<int16_t>(mode));
        // The seat gets the number only after the file is written. If writing fails, the window
        // stays open with its rows and saving can be tried again.
        if (Status w = WriteBetStrategy(st_.DataFolder, MultiStratNo, b); !w) {
            message("Betting strategy " + std::to_string(MultiStratNo) + " could not be saved: " + w.message());
            return;
        }
        st_.SimSetup.setBetStrat(s, MultiStratNo);
    } else {
        StrategyRecord& p = st_.Strategy;
        for (int j = 0; j < 8; ++j) {
            const size_t i = static_cast<size_t>(j);
            p.setDepthStrategies(j, slots.number[i]);
            p.setDepthStartCards(j, slots.startCard[i]);
            p.setDepthBankrolls(j, slots.bankroll[i]);
        }
        p.setMultiDepth(-1);
        p.setStrategyName(name);
        p.setDepthSwitchMode(static_cast<int16_t>(mode));
        // Only record 1 is written: the record must not promise a record 2 the file lacks.
        p.setHasRecord2(0);
        if (Status w = WriteRecord(StrategyPath(st_.DataFolder, MultiStratNo), 1, p); !w) {
            message("Playing strategy " + std::to_string(MultiStratNo) + " could not be saved: " + w.message());
            return;
        }
        st_.SimSetup.setPlayStrat(s, MultiStratNo);
    }
    if (hooks_.setSeatCaption)
        hooks_.setSeatCaption(name);
    // Tells the opener which strategy was saved. It is set before the close hook runs, so the
    // value is there when the window closes.
    st_.DefBetStratNo = MultiStratNo;
    saved = true;
    closed = true;
    if (hooks_.close)
        hooks_.close();
}

// Leaves without saving: DefBetStratNo 0 tells the opener that there is no result, and saved stays
// false. The seat's strategy is not touched.
void MultiForm::cmdExit_Click()
{
    st_.DefBetStratNo = 0;
    closed = true;
    if (hooks_.close)
        hooks_.close();
}

} // namespace kel::bet

/*
 * Builds the ports through which the launchers open the program's windows. Most windows take no
 * arguments, so a port writes the hand-over into the shared ProgramState, calls the window through
 * Entries() and reads the answer from the same state. The order matters: fields are set before the
 * call, and the flags meant for one opening are reset after it. A port stays empty when its entry
 * is missing, which the launchers show as a disabled button. PickMultiComponent uses the attach
 * window in the same way, but without a port.
 */
#include "setup/launchwindows.h"

#include "base/recordfile.h"
#include "platform/dialogs.h"
#include "records/strategyfile.h"
#include "setup/frmfa.h"
#include "state/entries.h"
#include "state/programstate.h"
#include "strategy/play/programload.h"

namespace kel::setup {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// The state's switches are 16-bit numbers, with -1 for on and 0 for off.
int16_t Flag(bool on) { return on ? -1 : 0; }

// What the playing-strategy windows and the loader read besides the settings record.
void HandOver(ProgramState& st, const PlayHandOver& h)
{
    st.PlaySeat = static_cast<int16_t>(h.seat);
    st.StratDecks = h.stratDecks;
    st.IndexLimitMode = h.indexLimitMode;
}

} // namespace

// The ports keep a pointer to the state and the owner widget, so both must outlive them. Which
// windows exist is decided here, once per call; a window added later appears when the launchers
// ask for ports again.
LaunchPorts ProgramLaunchPorts(ProgramState& st, QWidget* owner, std::function<void()> doactivate)
{
    const AppEntries& e = Entries();
    ProgramState* s = &st;
    LaunchPorts p;

    if (e.frmsystems)
        p.frmsystems = [s](const PlayHandOver& h) {
            HandOver(*s, h);
            // Both flags are written on each opening, since at most one may be on; for a primary
            // strategy both are 0.
            s->SideCountPick = Flag(h.pick == PlayPick::SideCount);
            s->InferencePick = Flag(h.pick == PlayPick::Inference);
            s->UserStratTree = 0;
            s->BetStratDirty = 0;
            // Only callers that afterwards run doactivate give up the handle; the hole-card
            // strategies leave it alone.
            if (h.fromSetup)
                s->SetupHwnd = 0;
            Entries().frmsystems();
            s->SideCountPick = 0;
            s->InferencePick = 0;
            const AttachResult r = AttachResultOf(*s);
            // The value -99 marks a window left without attaching, the same test that
            // PickMultiComponent makes.
            return PlayAnswer{r.name, r.indexLimitMode, r.defined, s->AttachCancelled == -99};
        };
    p.LoadStrategy = [s](const PlayHandOver* h) {
        // Without a hand-over the loader works with the seat, deck class and limit mode that the
        // last window left in the state.
        if (h)
            HandOver(*s, *h);
        PlayLoad out;
        if (Status status = LoadStrategy(*s); !status) {
            out.message = status.message();
            return out;
        }
        out.ok = true;
        out.name = s->CurStratName;
        out.halfPoints = s->Strategy.HalfPoints() != 0;
        return out;
    };
    if (e.frmdefine)
        p.frmdefine = [s](int16_t current) {
            s->StratListOnly = -1;
            s->SetupHwnd = 0;
            // A negative number leaves PlayStratNo as it is, so the window opens on the strategy
            // handed around last.
            if (current >= 0)
                s->PlayStratNo[0] = current;
            Entries().frmdefine();
            s->StratListOnly = 0;
            return s->PlayStratNo[0];
        };
    if (e.frmWhich)
        p.frmWhich = [](const std::string& previous, const std::string& fresh) {
            return Entries().frmWhich(previous, fresh);
        };
    // Takes a pointer to the entry, so both multi-strategy windows share one body. DefBetStratNo
    // carries the number in and the result out: a window that leaves it alone returns the strategy
    // it was given.
    auto multi = [s](std::function<void()> AppEntries::*window) {
        return [s, window](int16_t edit) {
            s->DefBetStratNo = edit;
            s->BetAttachFlag = Flag(edit != 0);
            s->SetupHwnd = 0;
            (Entries().*window)();
            s->BetAttachFlag = 0;
            s->AttachMode = 0;
            return s->DefBetStratNo;
        };
    };
    if (e.frmMultP)
        p.frmMultP = multi(&AppEntries::frmMultP);
    if (e.frmMultB)
        p.frmMultB = multi(&AppEntries::frmMultB);
    if (e.frmtabhn)
        p.frmtabhn = [s] {
            s->TabhnEdit = 0;
            s->TabhnKind = 0;
            s->TabhnCount = 0;
            Entries().frmtabhn();
        };
    // The number is not passed on, so a caller has to use setPlayStratNo first, as SSShow_Click
    // does.
    if (e.frmmodify)
        p.frmmodify = [](int16_t) { Entries().frmmodify(); };
    p.setPlayStratNo = [s](int16_t n) { s->PlayStratNo[0] = n; };
    p.ReadStrategy = [s](int16_t n) {
        // A missing file leaves the strategy in memory as it was.
        StrategyRecord rec;
        if (ReadRecord(StrategyPath(s->DataFolder, n), 1, rec))
            s->Strategy = rec;
    };

    if (e.FRMSIMBET)
        p.FRMSIMBET = [s](const BetHandOver& h) {
            const int16_t kept = s->BetStratNo[0];
            s->SetupHwnd = 0;
            s->BetSeat = static_cast<int16_t>(h.seat);
            s->BetStratNo[0] = h.betStratNo;
            s->DefBetStratNo = h.defBetStratNo;
            s->AttachMode = Flag(h.attach);
            s->BetAttachFlag = Flag(h.attachFlag);
            s->BetDisplayOnly = Flag(h.displayOnly);
            s->UserStratTree = Flag(h.userTree);
            s->HeatBetSlot = static_cast<int16_t>(h.heatSlot);
            s->AttachCancelled = 0;
            s->BetStratDirty = 0;
            Entries().FRMSIMBET();
            // The answer is taken before the clean-up, because for a heat slot BetStratNo gets its
            // old value back below.
            const BetAnswer answer{s->BetStratNo[0], s->BetStratDirty != 0};
            s->HeatBetSlot = 0;
            s->UserStratTree = 0;
            s->AttachMode = 0;
            s->BetAttachFlag = 0;
            s->BetDisplayOnly = 0;
            // A heat slot borrows the hand-over number for the window only.
            if (h.heatSlot != 0)
                s->BetStratNo[0] = kept;
            return answer;
        };
    if (e.frmBetSC)
        p.frmBetSC = [s](int seat) {
            s->BetSeat = static_cast<int16_t>(seat);
            Entries().frmBetSC();
        };

    // Returns an empty function for a missing entry, so the launchers' tests of the port work. The
    // return type is spelled out because the two returns have different types.
    auto plain = [](std::function<void()> AppEntries::*window) -> std::function<void()> {
        if (!(Entries().*window))
            return {};
        return [window] { (Entries().*window)(); };
    };
    p.frmBonusNew = plain(&AppEntries::frmBonusNew);
    p.frmCustTC = plain(&AppEntries::frmCustTC);
    p.frmCustBP = plain(&AppEntries::frmCustBP);
    p.frmstd = plain(&AppEntries::frmstd);
    p.frmSTSel = plain(&AppEntries::frmSTSel);
    p.frmstdef = plain(&AppEntries::frmstdef);
    p.frmSTSet = plain(&AppEntries::frmSTSet);
    p.frmstrip = plain(&AppEntries::frmstrip);
    // This dialog is created here and needs no entry, so its port is always filled. It is modal:
    // exec returns when it is closed.
    p.frmFA = [s, owner] {
        frmFA dialog(s->SimParam, owner);
        dialog.exec();
    };

    p.confirm = [owner](const std::string& title, const std::string& question) {
        return Dialogs().questionDefaultNo(owner, Q(title), Q(question));
    };
    p.doactivate = std::move(doactivate);
    return p;
}

// Lets the user pick one component of a multi-strategy for a seat. The result is the strategy
// number, or -1 when the window is missing or was left without attaching, so the caller can tell
// that from strategy 0.
int16_t PickMultiComponent(ProgramState& st, int seat, int row)
{
    const SeatPlaySettings set = SeatPlayHandOver(st.SimSetup, seat);
    st.UserSettings.setDeckClass(set.deckClass);
    st.StratDecks = set.deckClass;
    st.UserSettings.setStratNo(0);
    st.SetupHwnd = 0;
    st.UserSettings.setIndexRange(0, set.indexUpper);
    st.UserSettings.setIndexRange(1, set.indexLower);
    st.IndexLimitMode = set.indexLimitMode;
    st.PlaySeat = static_cast<int16_t>(seat);
    if (!Entries().frmsystems)
        return -1;
    Entries().frmsystems();
    // Left without attaching, the component stays as it was; otherwise whatever the window leaves
    // is the choice, strategy 0 included.
    if (st.AttachCancelled == -99)
        return -1;
    const int16_t n = st.UserSettings.StratNo();
    // Only the first component decides the seat's deck class, rules and index range; picks for
    // later rows leave the seat's settings alone.
    if (row == 0 && n >= 0)
        StoreSeatPlaySettings(st.SimSetup, seat, st.UserSettings, st.IndexLimitMode);
    return n;
}

} // namespace kel::setup

// Attaching strategies to the seat shown on the Playing and Betting pages.
//
// A seat never ends up with a strategy that was refused: whatever the windows left in the seat's
// field, a strategy that cannot be read or does not fit the vacant seats gives way to the number
// the seat had before, and only a strategy that was read is written back (never one of the
// strategies shipped with the program).
#include <algorithm>
#include <string>

#include "base/datafolder.h"
#include "base/recordfile.h"
#include "base/text1252.h"
#include "records/inference.h"
#include "setup/launchers.h"

namespace kel::setup {

namespace {

constexpr const char* kBetTabs = "vtab5";

// Separates the numbers cmddt_Click sends to the multi-strategy window from those it opens as
// ordinary tables: 20001 goes to the former, 20000 and 30113 to the latter.
bool MultiDepthPlay(int16_t n) { return n > 20000 && n != 30112 && n != 30113 && n != 30114; }

} // namespace

// Only types 1 and 4 limit the hands. The hands of the tabbed seats are added up and the seat's
// own are exchanged for the new count: with 2, 3 and 1 hands, changing the middle seat to 4 gives
// 4 + 6 - 3 = 7, which fits, while 5 gives 8 and is refused.
bool BetStrategyFits(const SimSetupRecord& S, int simType, int tabCount, int seat, int hands)
{
    if (simType != 1 && simType != 4)
        return true;
    int taken = 0;
    for (int k = 0; k < std::min(tabCount, 7); ++k)
        taken += S.i16(1070, k);
    return hands + taken - S.i16(1070, seat) <= 7;
}

SeatPlaySettings SeatPlayHandOver(const SimSetupRecord& S, int seat)
{
    SeatPlaySettings s;
    // The seat keeps only two deck classes: StoreSeatPlaySettings writes -1 for class 3 and above
    // and 0 below, so a class of 4 comes back as 6 and 2 as 1.
    s.deckClass = S.i16(434, seat) != 0 ? 6 : 1;
    s.indexLimitMode = S.i16(1465, seat);
    // The index bounds count only once StoreSeatPlaySettings has marked the seat with 'Y'; without
    // the mark the stored numbers are not read.
    if (S.ch(1458 + static_cast<size_t>(seat)) == 'Y') {
        s.indexUpper = S.i16(504, seat);
        s.indexLower = S.i16(1444, seat);
    }
    return s;
}

// Copies the user settings into the seat's fields, so it must run while U() still holds the
// strategy being attached. The limit mode is passed separately because the window's answer carries
// it.
void StoreSeatPlaySettings(SimSetupRecord& S, int seat, const UserSettingsRecord& us, int16_t indexLimitMode)
{
    S.setI16(434, seat, us.DeckClass() >= 3 ? -1 : 0);
    S.setI16(420, seat, us.GetFlag(0));
    S.setI16(448, seat, us.GetFlag(6));
    S.setI16(462, seat, us.GetFlag(23));
    S.setI16(504, seat, us.IndexRange(0));
    S.setI16(1444, seat, us.IndexRange(1));
    S.setI16(1465, seat, indexLimitMode);
    S.setCh(1458 + static_cast<size_t>(seat), 'Y');
}

// ---------------------------------------------------------------------------------------------
// Shared steps

PlayHandOver Launchers::handOver(int seat, PlayPick pick) const
{
    const SeatPlaySettings set = SeatPlayHandOver(*form_.context().simSetup, seat);
    return PlayHandOver{seat, set.deckClass, set.indexLimitMode, pick};
}

// The hand-over is given no strategy number, so callers set U().StratNo() first. A missing loader
// port counts as a failed load, which lets callers use one failure path.
PlayLoad Launchers::load(const PlayHandOver* h, bool report)
{
    PlayLoad got = ports_.LoadStrategy ? ports_.LoadStrategy(h) : PlayLoad{false, NotAvailableYet("The strategy loader"), {}, false};
    if (!got.ok && report)
        message(got.message);
    return got;
}

int16_t Launchers::which(const std::string& previous, const std::string& fresh)
{
    if (ports_.frmWhich)
        return ports_.frmWhich(previous, fresh);
    // Until the program has the choice window, the same choice is asked as a plain question; with
    // no way to ask, the seat keeps what it had.
    if (!ports_.confirm)
        return 0;
    return ports_.confirm("Select", "Use the new strategy \"" + RTrimField(fresh) + "\" instead of \"" +
                                        RTrimField(previous) + "\"?")
               ? 1
               : 0;
}

bool Launchers::readBet(int16_t n, BetStrategyRecord& rec, bool report)
{
    if (Status s = ReadBetStrategy(form_.context().dataFolder, n, rec); !s) {
        if (report)
            message("Betting strategy " + std::to_string(n) + " cannot be read: " + s.message());
        return false;
    }
    return true;
}

// The seat keeps the strategy it had: the settings record points at it again and, when the
// attach window loaded another, it is loaded back.
void Launchers::restorePlay(int16_t previous)
{
    // An unchanged number is not loaded again, so a strategy that failed under its own number is
    // not tried twice.
    if (U().StratNo() == previous)
        return;
    U().setStratNo(previous);
    load(nullptr, false);
}

// ---------------------------------------------------------------------------------------------
// Playing page

void Launchers::cmdsys_Click()
{
    if (!ports_.frmsystems)
        return message(NotAvailableYet("The playing-strategy attach window"));
    const int s = playSeat();
    const SeatPlaySettings set = SeatPlayHandOver(S(), s);
    const int16_t a = S().i16(560, s);
    // The user settings take over the seat's values before the window opens, and the window's
    // choice is read back from U().StratNo() afterwards; a keeps the old number for going back.
    U().setDeckClass(set.deckClass);
    U().setStratNo(a);
    U().setIndexRange(0, set.indexUpper);
    U().setIndexRange(1, set.indexLower);
    PlayHandOver h = handOver(s, PlayPick::Primary);
    const PlayAnswer ans = ports_.frmsystems(h);
    if (ans.cancelled)
        return doactivate(); // the window put back everything it changed: the seat stays as it was
    h.indexLimitMode = ans.indexLimitMode;

    // The chosen strategy is loaded (which also proves its file), and a strategy defined from
    // inside the window is offered against the seat's previous one.
    PlayLoad got = load(nullptr, true);
    // The panel still shows the previous name here, so the question can name both strategies. If
    // the seat had 12 and the window defined 40, an answer of 0 loads 12 again, so the settings
    // stored below are those of 12.
    if (got.ok && U().StratNo() != a && ans.defined && which(m().text("pnlbased"), got.name) == 0) {
        U().setStratNo(a);
        got = load(nullptr, true);
    }
    if (!got.ok) {
        restorePlay(a);
        doactivate();
        return;
    }
    doactivate();
    m().setText("pnlbased", got.name);
    // Names lie 30 characters apart by seat, so seat 2 starts at 210 + 60 = 270. The seat's fields
    // are written only after a successful load, which keeps name, settings and number in step.
    S().setText(210 + 30 * static_cast<size_t>(s), 30, got.name);
    StoreSeatPlaySettings(S(), s, U(), h.indexLimitMode);
    S().setI16(560, s, U().StratNo());
    S().setCh(1365 + static_cast<size_t>(s), got.halfPoints ? 'Y' : 'N');
    form_.SaveConfig();
    form_.doseats();
}

void Launchers::cmdSC_Click()
{
    if (!ports_.frmsystems)
        return message(NotAvailableYet("The playing-strategy attach window"));
    const int s = playSeat();
    const SeatPlaySettings set = SeatPlayHandOver(S(), s);
    const int16_t a = S().i16(1672, s);
    U().setDeckClass(set.deckClass);
    U().setStratNo(a);
    U().setIndexRange(0, set.indexUpper);
    U().setIndexRange(1, set.indexLower);
    const PlayAnswer ans = ports_.frmsystems(handOver(s, PlayPick::SideCount));
    doactivate();
    if (ans.cancelled)
        return;
    const int16_t n = U().StratNo();
    std::string name;
    // Number 0 means no side-count strategy: nothing is loaded, and the empty name clears the
    // panel and the seat's field.
    if (n != 0) {
        const PlayLoad got = load(nullptr, true);
        if (!got.ok)
            return restorePlay(a);
        name = got.name;
    }
    // These are the same seat fields cmdsys_Click writes, so attaching a side-count strategy also
    // replaces the deck class, flags and index bounds stored with the main one.
    StoreSeatPlaySettings(S(), s, U(), ans.indexLimitMode);
    m().setText("pnlSC", name);
    S().setText(0 + 30 * static_cast<size_t>(s), 30, name);
    S().setI16(1672, s, n);
    form_.SaveConfig();
}

// Attaches inference tables by reading record 1 of their file, such as USC7.dat for number 7,
// rather than through the strategy loader; a failed read leaves the seat's fields unwritten.
void Launchers::cmdInf_Click()
{
    if (!ports_.frmsystems)
        return message(NotAvailableYet("The playing-strategy attach window"));
    const int s = playSeat();
    const int16_t a = S().i16(2120, s);
    U().setDeckClass(SeatPlayHandOver(S(), s).deckClass);
    U().setStratNo(a);
    if (ports_.frmsystems(handOver(s, PlayPick::Inference)).cancelled)
        return doactivate();
    doactivate();
    const int16_t n = U().StratNo();
    std::string name;
    if (n != 0) {
        InferenceRecord inf;
        const fs::path file = ResolveInFolder(form_.context().dataFolder, "USC" + std::to_string(n) + ".dat");
        if (Status st = ReadRecord(file, 1, inf); !st) {
            message("Inference tables " + std::to_string(n) + " cannot be read: " + st.message());
            U().setStratNo(a);
            return;
        }
        name = inf.InferenceName();
    }
    m().setText("pnlInf", name);
    S().setText(1910 + 30 * static_cast<size_t>(s), 30, name);
    S().setI16(2120, s, n);
    form_.SaveConfig();
}

void Launchers::cmddefine_Click()
{
    if (!ports_.frmdefine)
        return message(NotAvailableYet("The playing-strategy configurator"));
    const int s = playSeat();
    const int16_t a = S().i16(560, s);
    U().setStratNo(a);
    const int16_t defined = ports_.frmdefine(a);
    doactivate();
    if (defined == U().StratNo())
        return;
    U().setStratNo(defined);
    const PlayLoad got = load(nullptr, true);
    if (!got.ok)
        return restorePlay(a);
    if (which(m().text("pnlbased"), got.name) == 1) {
        m().setText("pnlbased", got.name);
    } else {
        // A declined strategy is already loaded, so the seat's former one has to be loaded over it
        // before its number is stored below.
        U().setStratNo(a);
        load(nullptr, true);
    }
    S().setI16(560, s, U().StratNo());
}

void Launchers::cmdMultP_Click() { multiPlay(0); }

void Launchers::multiPlay(int16_t edit)
{
    if (!ports_.frmMultP)
        return message(NotAvailableYet("The multi-strategy window"));
    const int s = playSeat();
    const int16_t assembled = ports_.frmMultP(edit);
    doactivate();
    // Zero or a negative answer leaves the seat's strategy as it was; the configuration is saved
    // and the tabs refreshed either way.
    if (assembled > 0)
        S().setI16(560, s, assembled);
    form_.SaveConfig();
    form_.doseats();
}

void Launchers::cmdDefine2_Click()
{
    if (!ports_.frmdefine)
        return message(NotAvailableYet("The playing-strategy configurator"));
    ports_.frmdefine(-1);
    doactivate();
}

void Launchers::cmddt_Click()
{
    const int16_t n = S().i16(560, playSeat());
    if (MultiDepthPlay(n))
        multiPlay(n);
    else
        LoadSeatStrategy();
}

void Launchers::LoadSeatStrategy()
{
    if (!ports_.frmtabhn)
        return message(NotAvailableYet("The strategy tables window"));
    const int s = playSeat();
    U().setStratNo(S().i16(560, s));
    form_.setRuleTableFlags(s);
    const SeatPlaySettings set = SeatPlayHandOver(S(), s);
    U().setIndexRange(0, set.indexUpper);
    U().setIndexRange(1, set.indexLower);
    // The deck class is U()'s own after setRuleTableFlags, where handOver would take the one
    // derived from the seat's field 434.
    const PlayHandOver h{s, U().DeckClass(), set.indexLimitMode, PlayPick::Primary};
    if (!load(&h, true).ok)
        return;
    ports_.frmtabhn();
    doactivate();
}

// ---------------------------------------------------------------------------------------------
// Betting page

bool Launchers::AttachBetStrategy(int16_t previous)
{
    // The caller has already put the candidate in field 994 and passes the number to return to.
    // Both refusals write that number back before the hands, name or flag of the seat change.
    const int s = betSeat();
    const int16_t n = S().i16(994, s);
    if (!readBet(n, bet_, true)) {
        S().setI16(994, s, previous);
        return false;
    }
    const int hands = bet_.MaxHands();
    if (!BetStrategyFits(S(), simType(), m().tabCount(kBetTabs), s, hands)) {
        message(kNoVacantSeats);
        S().setI16(994, s, previous);
        return false;
    }
    m().setText("pnlh", std::to_string(hands));
    // Stored before doseats, because reloading the Betting page fills pnlh from this field, and
    // the fit tests of other seats count it.
    S().setI16(1070, s, static_cast<int16_t>(hands));
    // A record of the older layout goes back converted; the shipped strategies never do.
    if (n < BetStrategyRecord::kFirstBuiltIn)
        if (Status st = WriteBetStrategy(form_.context().dataFolder, n, bet_); !st)
            message(st.message());
    m().setText("pnlbbbased", bet_.StratName());
    form_.doseats();
    S().setText(784 + 30 * static_cast<size_t>(s), 30, m().text("pnlbbbased"));
    S().setCh(1372 + static_cast<size_t>(s), m().checked("optTrueEdge") ? 'Y' : 'N');
    form_.SaveConfig();
    return true;
}

void Launchers::SSAttBet_Click()
{
    if (!ports_.FRMSIMBET)
        return message(NotAvailableYet("The betting-strategy window"));
    const int s = betSeat();
    const int16_t old = S().i16(994, s);
    BetHandOver h;
    h.seat = s;
    h.betStratNo = old;
    h.attach = true;
    h.userTree = true;
    const BetAnswer ans = ports_.FRMSIMBET(h);
    // A strategy created or changed in the window without being attached there is offered
    // against the seat's previous one.
    if (ans.betStratNo != S().i16(994, s) && ans.dirty) {
        const std::string previousName = m().text("pnlbbbased");
        // This can differ from old if the window changed the field itself; it is the fallback for
        // a failed attach, while a declined offer returns to old.
        const int16_t before = S().i16(994, s);
        S().setI16(994, s, ans.betStratNo);
        if (AttachBetStrategy(before)) {
            const std::string fresh = bet_.StratName();
            if (which(previousName, fresh) == 1) {
                m().setText("pnlbbbased", fresh);
                S().setText(784 + 30 * static_cast<size_t>(s), 30, fresh);
            } else {
                S().setI16(994, s, old);
            }
        }
    }
    doactivate();
    // Needed even after the offer: when it was declined, field 994 holds old again while bet_,
    // pnlh and the seat's hands still belong to the refused strategy, and attaching once more
    // brings them in line.
    AttachBetStrategy(old);
}

void Launchers::cmddefinebet_Click()
{
    if (!ports_.FRMSIMBET)
        return message(NotAvailableYet("The betting-strategy window"));
    const int s = betSeat();
    const size_t ss = static_cast<size_t>(s);
    const int16_t t = S().i16(994, s);
    const std::string keptName = S().text(784 + 30 * ss, 30);
    const std::string keptName2 = S().text(574 + 30 * ss, 30);
    BetHandOver h;
    h.seat = s;
    h.betStratNo = t;
    const BetAnswer ans = ports_.FRMSIMBET(h);
    if (ans.betStratNo != S().i16(994, s)) {
        const std::string previousName = m().text("pnlbbbased");
        S().setI16(994, s, ans.betStratNo);
        if (AttachBetStrategy(t)) {
            const std::string fresh = bet_.StratName();
            if (which(previousName, fresh) == 1) {
                m().setText("pnlbbbased", fresh);
                S().setText(784 + 30 * ss, 30, fresh);
            } else {
                S().setI16(994, s, t);
                // The first attach already stored the declined strategy's hands and name, so the
                // former strategy is attached again to replace them.
                AttachBetStrategy(t);
            }
        }
    }
    doactivate();

    // The seat's strategy must fit the vacant seats. One that does not gives way to the strategy
    // the seat had before the window opened; each is tried once, so the search ends, and when
    // neither can be used the seat stays exactly as it was.
    const int16_t candidates[] = {S().i16(994, s), t};
    bool found = false;
    for (size_t k = 0; k < 2 && !found; ++k) {
        const int16_t n = candidates[k];
        if (k == 1 && n == candidates[0])
            break;
        // Written before the test because the accepted number is read back from this field after
        // the loop.
        S().setI16(994, s, n);
        if (!readBet(n, bet_, true))
            continue;
        m().setText("pnlbbbased", RTrimField(S().text(784 + 30 * ss, 30)));
        if (BetStrategyFits(S(), simType(), m().tabCount(kBetTabs), s, bet_.MaxHands())) {
            found = true;
            break;
        }
        message(kNoVacantSeatsDefine);
        // The second candidate is the seat's former strategy, so its names must be back before the
        // next pass shows them in the panel.
        S().setText(784 + 30 * ss, 30, keptName);
        S().setText(574 + 30 * ss, 30, keptName2);
    }
    // Neither could be used: number and names return to their values on entry, and the steps below
    // that store the hand count, the strategy file and the configuration are skipped.
    if (!found) {
        S().setI16(994, s, t);
        S().setText(784 + 30 * ss, 30, keptName);
        S().setText(574 + 30 * ss, 30, keptName2);
        m().setText("pnlbbbased", RTrimField(keptName));
        return;
    }
    const int16_t n = S().i16(994, s);
    m().setText("pnlh", std::to_string(bet_.MaxHands()));
    S().setI16(1070, s, bet_.MaxHands());
    if (n < BetStrategyRecord::kFirstBuiltIn)
        if (Status st = WriteBetStrategy(form_.context().dataFolder, n, bet_); !st)
            message(st.message());
    form_.doseats();
    m().setText("pnlbbbased", RTrimField(S().text(784 + 30 * ss, 30)));
    form_.SaveConfig();
}

// Index 0 opens the seat's strategy for editing and 1 for display only. Strategies numbered from
// kFirstBuiltIn up are refused for editing but can still be shown.
void Launchers::Command3D3_Click(int index)
{
    const int s = betSeat();
    const int16_t n = S().i16(994, s);
    if (n >= BetStrategyRecord::kFirstBuiltIn && index == 0)
        return message(kIncludedBetStrategy);
    BetStrategyRecord rec;
    if (!readBet(n, rec, true))
        return;
    if (rec.MultiDepth() != 0) {
        if (!ports_.frmMultB)
            return message(NotAvailableYet("The multi-strategy window"));
        const int16_t assembled = ports_.frmMultB(n);
        doactivate();
        if (assembled != 0) {
            S().setI16(994, s, assembled);
            AttachBetStrategy(n);
        }
        return;
    }
    if (!ports_.FRMSIMBET)
        return message(NotAvailableYet("The betting-strategy window"));
    BetHandOver h;
    h.seat = s;
    h.betStratNo = n;
    h.defBetStratNo = n;
    h.attachFlag = true;
    h.displayOnly = index == 1;
    ports_.FRMSIMBET(h);
    doactivate();
    // The number is unchanged, but the edited file may now have a different hand count, so it is
    // read and checked against the vacant seats again.
    if (index == 0)
        AttachBetStrategy(n);
}

void Launchers::cmdMultB_Click()
{
    if (!ports_.frmMultB)
        return message(NotAvailableYet("The multi-strategy window"));
    const int s = betSeat();
    const int16_t assembled = ports_.frmMultB(0);
    doactivate();
    if (assembled > 0) {
        const int16_t before = S().i16(994, s);
        S().setI16(994, s, assembled);
        AttachBetStrategy(before);
    }
}

void Launchers::cmdSCB_Click()
{
    if (!ports_.frmBetSC)
        return message(NotAvailableYet("The betting side-count window"));
    const int s = betSeat();
    ports_.frmBetSC(s);
    bool active = false;
    // Each side count holds one 16-bit field per seat, seven to a count, with counts from 1: seat
    // 2, count 1 lies at 2190 + 2 * 9 = 2208. One nonzero field among the ten is enough to show
    // the seat as active.
    for (int c = 1; c <= 10; ++c)
        active = active || S().i16(2190 + 2 * static_cast<size_t>(s + 7 * c)) != 0;
    m().setText("pnlSCB", active ? "Betting SC active" : "");
}

void Launchers::cmdCustTC_Click()
{
    if (!ports_.frmCustTC)
        return message(NotAvailableYet("The custom true-count window"));
    ports_.frmCustTC();
    if (!m().checked("optCustTCOn"))
        message(kCustomTcOff);
}

} // namespace kel::setup

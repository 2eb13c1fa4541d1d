// getcfg, StoreConfig and SaveConfig: the configuration records and the set-up page controls.
// The order of the steps matters: setting a control raises its handler, and later steps
// override what earlier ones put into shared controls (the ace-jack boxes, the seat pages).
#include <algorithm>
#include <cmath>

#include "base/boxnumber.h"
#include "base/datafolder.h"
#include "base/recordfile.h"
#include "base/text1252.h"
#include "base/version.h"
#include "base/vbnum.h"
#include "records/configfields.h"
#include "records/configfiles.h"
#include "records/customtable.h"
#include "setup/setupconv.h"
#include "setup/multisim.h"
#include "setup/setupform.h"

namespace kel::setup {

namespace {
// Offsets of the fields bound here ("P n" in SimParamRecord, "S n" in SimSetupRecord).
constexpr size_t kSimName = 455, kDeckClass = 346, kShuffleNo = 1152; // UserSettingsRecord
constexpr size_t kFlags1 = 22, kFlags2 = 183;
// The lists are columns of 18 two-byte values, 36 bytes each, and partly adjoin: a 19th dealer
// card would land on the first player card at 5197, and a 19th kind on the count at 5449. Row
// numbers therefore have to stay below kCdMaxRows.
constexpr size_t kCdCount = 5449, kCdDealer = 5161, kCdCards = 5197, kCdKind = 5413, kCdSuited = 7999;
constexpr int kCdMaxRows = 18;

// For the one-byte flags, where anything but 0 is on. Many other options are two-byte fields and
// are read with i16 instead.
bool Flag(const SimParamRecord& p, size_t off) { return p.byte(off) != 0; }
} // namespace

// The controls are declared before the tab handlers are attached. The handlers capture this, so
// the form has to stay at its address for as long as the model can raise them.
SetupForm::SetupForm(SetupContext ctx, SetupHooks hooks) : ctx_(std::move(ctx)), hooks_(std::move(hooks))
{
    DeclareSetupControls(model_);
    model_.on("vtab1", [this](int) { vtab1_Change(); });
    model_.on("vtab3", [this](int) { vtab3_Change(); });
    model_.on("vtab5", [this](int) { vtab5_Change(); });
    model_.on("VTab9", [this](int) { VTab9_Change(); });
}

// Without a showMessage callback the text is dropped; callers rely on their return value, not on
// the message, to stop.
void SetupForm::message(const std::string& text)
{
    if (ctx_.showMessage)
        ctx_.showMessage(text);
}

// The typed number is compared as long long before it is narrowed, so one too large for an int
// cannot wrap round into the range. A refused number leaves the spinner as it was.
bool SetupForm::SpinTyped(const std::string& name, int index, long long typed)
{
    const Control& c = model_.get(name, index);
    if (typed >= c.min && typed <= c.max)
        return model_.setSpin(index, static_cast<int>(typed), name);
    message(SpinRangeMessage(model_, c, typed));
    return false;
}

// Reads the record field, not the cmbSim list; StoreConfig is what copies the list's choice into
// it.
int SetupForm::simType() const { return ctx_.simParam->i16(3717); }

// A flag number outside 0 to 260 reads as off.
bool SetupForm::GetFlag(const UserSettingsRecord& us, int n)
{
    if (n < 0 || n > 260)
        return false;
    // Flags lie in two blocks of one character each, split at 100: flag 23 is at 22 + 23 = 45,
    // flag 150 at 183 + 50 = 233. SetFlag uses the same split.
    size_t off = n < 100 ? kFlags1 + n : kFlags2 + (n - 100);
    return us.ch(off) == 'Y';
}

void SetupForm::SetFlag(UserSettingsRecord& us, int n, int value)
{
    if (n < 0 || n > 260)
        return;
    size_t off = n < 100 ? kFlags1 + n : kFlags2 + (n - 100);
    // Only -1 is stored as 'Y'; another non-zero value such as 1 becomes 'N', so a caller has to
    // pass a -1/0 truth value.
    us.setCh(off, value == -1 ? 'Y' : 'N');
}

// ---------------------------------------------------------------------------------------------
// getcfg

void SetupForm::getcfg()
{
    SetupModel& m = model_;
    // Stays on for the whole load. StoreConfig and SaveConfig return at once while it is not 0, so
    // a handler raised by a control set below cannot write a half-loaded page over the record.
    LoadingCfg = -1;
    seatSpinnersLoaded_ = false;
    // No seat page is shown yet. SaveConfig copies a page back only when its seat is within 0 to 6
    // and equals the shown one, so -1 keeps stale controls out of the new record.
    BetSeat = PlaySeat = TCSeat = -1;
    playShown_ = betShown_ = tcShown_ = -1;

    // Indexes page, with the shuffle cut percentage of the Complex page.
    if (P().i16(5453) == 0)
        P().setI16(5453, 6);
    // A zero here counts as not set. The default goes into the record itself, and before the
    // controls are filled, so both agree.
    if (P().f32(4451) == 0)
        P().setF32(4451, 1.0f);
    loadIndexesFirst();

    // Option groups are selected only if a button with the stored number exists; a number without
    // one leaves the group as it is.
    if (m.has("OptNH", P().i16(7739)))
        m.select("OptNH", P().i16(7739));
    if (m.has("optP", P().i16(6237)))
        m.select("optP", P().i16(6237));
    if (m.has("optCut", P().i16(6239)))
        m.select("optCut", P().i16(6239));
    m.setText("Text3", TrimField(P().text(4455, 40)));
    m.setText("Text5", RatioText(P().f32(4451)));
    // Pairs of box index and field offset. The offsets do not follow the box order (box 1 is at
    // 4505, box 2 at 4499), and storeIndexes holds the same table: a change to one has to be made
    // in both.
    static const std::pair<int, size_t> indOpt[] = {{0, 4497}, {1, 4505}, {2, 4499}, {3, 4503},
                                                    {4, 4507}, {5, 4509}, {6, 5159}, {7, 5451}};
    for (auto [i, off] : indOpt)
        m.setChecked("optIndOpt", i, P().i16(off) != 0);

    // Complex page: dealer errors, then the session options.
    for (int i = 0; i < 7; ++i) {
        m.setChecked("OptDlrErr", i, P().i16(6259, i) != 0);
        // A zero rate becomes 1 in the record before its spinner is set.
        if (P().i16(6279, i) == 0)
            P().setI16(6279, i, 1);
        m.setSpin(i, P().i16(6279, i), "spDE");
    }
    for (int i = 0; i < 7; ++i)
        m.setChecked("SessOpt1", i, P().i16(7975, i) != 0);

    // Raised by hand once the index type boxes are filled and IndexTypesLoading is off again;
    // while that flag is on, DoIndMaskCD returns without drawing the hand list.
    m.raise("optType", 0);
    if (hooks_.DoIndMask)
        hooks_.DoIndMask();
    DoIndMaskCD();

    // Configuration page, first group.
    m.setSpin(9, S().i16(1084));
    m.setSpin(14, P().i16(3715));
    m.setSpin(82, P().i16(3719));
    // Set only after spinners 9, 14 and 82 hold this configuration's values; until then they may
    // still show those of the previous one.
    seatSpinnersLoaded_ = true;
    m.setSpin(0, P().byte(1147));
    m.setSpin(10, P().i16(1148));
    m.setChecked("opte", 255, P().i16(7735) != 0);
    m.setChecked("opte", 179, S().i16(1493) != 0);
    m.setChecked("optx", 7, Flag(P(), 1151));
    m.setChecked("opte", 188, P().i16(5455) != 0);

    loadPayoffs();
    loadRules();
    // Has to come after loadPayoffs. That step sets boxes 80 to 103, and the ace-jack byte then
    // decides boxes 80 to 82 afresh; in the other order the payoff flags would win.
    loadAceJack();

    m.setSpin(1, P().i16(1348));
    m.setSpin(12, P().i16(1356));
    m.setText("Text2", RoundsText(P().currency(2850)));

    loadComplexDefaultsAndTexts();

    // Configuration page, second group.
    m.setChecked("optx", 8, Flag(P(), 1367));
    m.setChecked("optx", 79, Flag(P(), 3714));
    m.setChecked("opte", 174, Flag(P(), 1368));
    m.setChecked("opte", 1, P().i16(3694) != 0);
    // The simulator type is put into the list before DoSimV runs, so the hook finds the loaded
    // type there.
    m.setListIndex("cmbSim", -1, P().i16(3717));
    if (hooks_.DoSimV)
        hooks_.DoSimV();
    m.setChecked("opte", 0, S().i16(1641) != 0);
    m.setChecked("opte", 3, P().i16(11211) != 0);
    m.setSpin(8, P().i16(1399));
    m.setChecked("optnr", P().i16(1401) >= 1);
    m.setChecked("optrox", S().i16(1497) != 0);
    m.setSpin(13, P().i16(1401));
    m.setSpin(16, S().i16(1495));

    caption_ = S().SetupCaption(ctx_.appTitle);
    m.notify("caption");

    // Fills optvary for the current betting tab, and setRuleTableFlags reads that box two steps
    // later. Rule boxes 0, 6 and 23, which it reads as well, were filled by loadRules.
    loadSeatControls();
    loadTeamPlay();
    setRuleTableFlags(m.currentTab("vtab5"));

    doseats();
    // Loading ends only after doseats, so whatever the seat pages raise still falls under the
    // guard. From here on the page can be stored.
    LoadingCfg = 0;
    if (hooks_.DoBlink1)
        hooks_.DoBlink1();
}

void SetupForm::loadIndexesFirst()
{
    SetupModel& m = model_;
    m.setSpin(19, P().i16(4449));
    m.setSpin(18, P().i16(6241));
    m.setSpin(20, P().i16(5453));
    // Spinner 11 and the type boxes are set with this flag on, so a handler that reaches
    // DoIndMaskCD does not rebuild the hand grid from a page that is only partly filled.
    IndexTypesLoading = -1;
    m.setSpin(11, P().i16(kCdCount));
    m.setChecked("optCreate", P().i16(4501) != 0);
    // Types run from 1 to 6, so the field's first element at 4425 is left alone and the last one
    // is at 4437, just before the speed at 4439.
    for (int i = 1; i <= 6; ++i)
        m.setChecked("optType", i, P().i16(4425, i) != 0);
    IndexTypesLoading = 0;
    for (int i = 0; i < 4; ++i)
        m.setChecked("optSets", i, P().i16(4441, i) != 0);
    if (m.has("optSpeed", P().i16(4439)))
        m.select("optSpeed", P().i16(4439));
}

void SetupForm::loadPayoffs()
{
    SetupModel& m = model_;
    // Payoff k belongs to box 80 + k, a link that storePayoffs also uses to name a bonus in its
    // message. Amount 14 is skipped both here and there.
    for (int k = 0; k <= 23; ++k)
        m.setChecked("optx", 80 + k, P().i16(3538, k) != 0);
    for (int k = 0; k <= 15; ++k)
        if (k != 14)
            m.setText("BonusP", k, std::to_string(P().i16(3640, k)));
    for (int c = 0; c < 10; ++c)
        m.setCell("GShoe", 2, c, std::to_string(P().i16(3620, c)));
}

void SetupForm::loadRules()
{
    SetupModel& m = model_;
    m.setChecked("optx", 1, Flag(P(), 3692));
    m.setChecked("optx", 0, Flag(P(), 1155));
    m.setSpin(2, P().i16(3530));
    m.setListIndex("cmbHDD", -1, P().i16(3532));
    m.setListIndex("cmbSDD", -1, P().i16(3534));
    m.setSpin(3, P().i16(3536));
    m.setChecked("optx", 52, Flag(P(), 1158));
    m.setChecked("optx", 4, Flag(P(), 1159));
    m.setChecked("optx", 13, Flag(P(), 3693));
    m.setListIndex("cmbOther", -1, P().i16(3721));
    m.setChecked("optx", 5, Flag(P(), 1264));
    m.setChecked("optx", 20, Flag(P(), 1160));
    m.setChecked("optx", 200, P().i16(7741) != 0);
    m.setChecked("optx", 201, P().i16(7743) != 0);
    m.setChecked("optx", 202, P().i16(7995) != 0);
    m.setChecked("optx", 6, Flag(P(), 1162));
    // The box is cleared first and then checked only if the stored byte says so, which leaves
    // nothing over from the configuration loaded before.
    m.setChecked("optx", 23, false);
    if (HoleCardShown(P().byte(1163)))
        m.setChecked("optx", 23, true);
    // One byte holds both surrender boxes; SurrenderCode packs them again when the rules are
    // stored.
    SurrenderBoxes sur = SurrenderShown(P().byte(1161));
    m.setChecked("optx", 2, sur.late);
    m.setChecked("optx", 34, sur.earlyVsTen);
    // One byte drives two boxes: 0 clears both, 2 leaves 18 checked and 17 clear, and another
    // value checks both. The case of 2 is applied last because the general rule has just checked
    // both.
    uint8_t peek = P().byte(1164);
    m.setChecked("optx", 18, peek != 0);
    m.setChecked("optx", 17, peek != 0);
    if (peek == 2) {
        m.setChecked("optx", 18, true);
        m.setChecked("optx", 17, false);
    }
}

void SetupForm::loadAceJack()
{
    SetupModel& m = model_;
    // The clearing removes what loadPayoffs put into these three boxes; after it the ace-jack byte
    // alone decides them.
    m.setChecked("optx", 80, false);
    m.setChecked("optx", 81, false);
    m.setChecked("optx", 82, false);
    AceJackBoxes aj = AceJackShown(P().byte(1169));
    if (aj.ajBlackjack)
        m.setChecked("optx", 80, true);
    if (aj.ajSpades)
        m.setChecked("optx", 81, true);
    if (aj.ajBlack)
        m.setChecked("optx", 82, true);
}

void SetupForm::loadComplexDefaultsAndTexts()
{
    SetupModel& m = model_;
    // From here on a zero means never set and is replaced in the record before the boxes are
    // filled, so a stored 0 in these fields does not survive a load.
    if (P().i32(6243) == 0)
        P().setI32(6243, 50);
    if (P().i32(6247) == 0)
        P().setI32(6247, 500);
    if (P().i32(6251) == 0)
        P().setI32(6251, 600);
    if (P().i32(6255) == 0)
        P().setI32(6255, 400);
    // The first heat value stands for all four: if it is 0, the other three are overwritten too,
    // even when they are not 0. If it is set, a 0 in the others is kept.
    if (P().i32(8035) == 0) {
        P().setI32(8035, 100);
        P().setI32(8039, 5);
        P().setI32(8043, 300);
        P().setI32(8047, 25);
    }
    m.setText("TextShuf", std::to_string(P().i32(6243)));
    // The index steps by four bytes, so the three boxes show the fields at 6247, 6251 and 6255
    // that were given defaults above.
    for (int i = 0; i < 3; ++i)
        m.setText("SessText", i, std::to_string(P().i32(6247, i)));
    for (int i = 0; i < 4; ++i)
        m.setText("HeatText", i, std::to_string(P().i32(8035, i)));
    m.setChecked("HeatOn", 0, P().i16(8051) != 0);
    m.setChecked("HeatOn", 1, P().i16(8053) != 0);
    m.setChecked("HeatOn", 2, P().i16(8971) != 0);
    // Index -1 names a control that is not part of an array.
    m.setSpin(-1, P().i16(8969), "HCHands");
    m.setSpin(-1, P().i16(10583), "HCInsure");
    if (m.has("OptHCPeak", P().i16(10585)))
        m.select("OptHCPeak", P().i16(10585));
    for (int i = 0; i < 4; ++i)
        m.setText("SSPanel10", i, P().text(8071 + 50 * i, 50));
    m.setText("pnlHC", 0, P().text(8885, 42));
    m.setText("pnlHC", 1, P().text(8927, 42));
}

void SetupForm::loadSeatControls()
{
    SetupModel& m = model_;
    // The play page follows vtab3 and the betting page vtab5, so the two can show different seats.
    // A tab outside 0 to 6 loads nothing for its page.
    int s = m.currentTab("vtab3");
    if (s >= 0 && s <= 6) {
        // Each seat has 30 bytes in every one of these text blocks: for seat 2, pnlbased is at 210
        // + 60 = 270. The trimmed text also goes back into the record, so that record and panel
        // hold the same.
        for (auto [name, off] : {std::pair{"pnlbased", 210}, {"pnlSC", 0}, {"pnlSCB", 1700}, {"pnlInf", 1910}}) {
            std::string t = TrimField(S().text(off + 30 * s, 30));
            m.setText(name, -1, t);
            S().setText(off + 30 * s, 30, t);
        }
    }
    int b = m.currentTab("vtab5");
    if (b >= 0 && b <= 6) {
        m.setChecked("optTrueEdge", S().ch(1372 + b) == 'Y');
        std::string t = TrimField(S().text(784 + 30 * b, 30));
        m.setText("pnlbbbased", -1, t);
        S().setText(784 + 30 * b, 30, t);
        m.setChecked("optvary", S().i16(1088, b) != 0);
        m.setChecked("OptTenSC", S().i16(2134, b) != 0);
        m.setChecked("optPeekRL", 1, S().i16(2148, b) != 0);
        m.setChecked("optPeekRL", 0, S().i16(2162, b) != 0);
    }
}

void SetupForm::loadTeamPlay()
{
    SetupModel& m = model_;
    // Percentages that add up to 0 mean that no plan was entered. The defaults 20, 50, 10, 0 and
    // 20 then come to the 100 that the start of a run demands with Team Play on, and the
    // big-player table is reset along with them.
    int sum = 0;
    for (int i = 0; i < 5; ++i)
        sum += P().i16(7959, i);
    if (sum == 0) {
        static const int16_t pct[] = {20, 50, 10, 0, 20};
        for (int i = 0; i < 5; ++i)
            if (i != 3)
                P().setI16(7959, i, pct[i]);
        StoreDefaultBigPlayerTable(P());
    }
    m.setChecked("optTeam", P().i16(7955) != 0);
    if (m.has("optCall", P().i16(7957)))
        m.select("optCall", P().i16(7957));
    for (int c = 1; c <= 5; ++c)
        m.setCell("G10", 1, c, std::to_string(P().i16(7959, c - 1)));
}

// Option flags 0, 6 and 23 and the deck class tell strategy loading which rule tables to use:
// the rules the seat's strategy was attached for when "Use specified tables" is checked, the
// Rules page otherwise.
void SetupForm::setRuleTableFlags(int seat)
{
    SetupModel& m = model_;
    if (m.checked("optvary")) {
        // With specified tables but no valid seat there are no seat rules to read: the deck class
        // falls back to 6 and the three flags keep their values.
        if (seat < 0 || seat > 6) {
            U().setI16(kDeckClass, 6);
            return;
        }
        // These four seat fields are runs of seven two-byte values, 14 bytes apart from 420 to
        // 462. The deck class from a seat is either 6 or 1, whereas the Rules page below passes on
        // the value of spinner 0.
        SetFlag(U(), 0, S().i16(420, seat));
        SetFlag(U(), 6, S().i16(448, seat));
        SetFlag(U(), 23, S().i16(462, seat));
        U().setI16(kDeckClass, S().i16(434, seat) != 0 ? 6 : 1);
    } else {
        SetFlag(U(), 0, m.checkValue("optx", 0));
        SetFlag(U(), 6, m.checkValue("optx", 6));
        SetFlag(U(), 23, m.checkValue("optx", 23));
        U().setI16(kDeckClass, static_cast<int16_t>(m.spin(0)));
    }
}

void SetupForm::DoIndMaskCD()
{
    // Does nothing while loadIndexesFirst fills the page; getcfg calls it again once the flag is
    // off.
    if (IndexTypesLoading)
        return;
    SetupModel& m = model_;
    // The list has room for 18 hands; a count outside 1..18 in the record is brought inside.
    int n = std::clamp<int>(P().i16(kCdCount), 1, kCdMaxRows);
    // The corrected count goes back into the record as well as the spinner. The grid gets one row
    // more than there are hands, because hands start at row 1.
    P().setI16(kCdCount, static_cast<int16_t>(n));
    m.setSpin(11, n);
    m.setRows("GCD", n + 1);
    for (int r = 1; r <= n; ++r) {
        size_t e = static_cast<size_t>(r - 1);
        m.setCell("GCD", r, 0, CdCardText(P().i16(kCdDealer, e)));
        std::array<int16_t, 5> cards{};
        // Each card position is a column of 18 values, 36 bytes long: the third card of hand 2 is
        // at 5197 + 72 + 2 = 5271.
        for (size_t j = 0; j < 5; ++j)
            cards[j] = P().i16(kCdCards + 36 * j, e);
        m.setCell("GCD", r, 1, CdCardsText(cards));
        m.setCell("GCD", r, 2, std::to_string(P().i16(kCdKind, e)));
        // Check state 1 stands for the stored -1 and state 2 for anything else; storeIndexes
        // reverses this by subtracting 2.
        m.setCellCheck("GCD", r, 3, P().i16(kCdSuited, e) == -1 ? 1 : 2);
    }
}

// ---------------------------------------------------------------------------------------------
// StoreConfig

bool SetupForm::StoreConfig()
{
    // False here means that nothing was touched. A later false can leave the record partly updated
    // in memory, so a caller must not write it to a file after that.
    if (LoadingCfg != 0)
        return false;
    SetupModel& m = model_;
    P().setI16(8271, 0);
    P().setText(11237, 10, ProgramVersion());

    storeIndexes();
    storeComplexErrorsAndSessions();

    // Configuration page. The players and the seats go with the player count, as the seat tabs
    // store them: a saved configuration reopens with the Players that come and go and Your Seat
    // the page showed.
    S().setI16(1084, static_cast<int16_t>(m.spin(9)));
    storePlayers();
    S().setI16(1497, static_cast<int16_t>(m.checkValue("optrox")));
    // The field is one byte, so the spinner is held to 0 to 255 instead of wrapping.
    P().setByte(1147, static_cast<uint8_t>(std::clamp(m.spin(0), 0, 255)));
    P().setI16(1148, static_cast<int16_t>(m.spin(10)));
    P().setI16(7735, static_cast<int16_t>(m.checkValue("opte", 255)));
    S().setI16(1493, m.checked("opte", 179) ? -1 : 0);
    P().setByte(1151, m.checked("optx", 7) ? 1 : 0);
    P().setByte(1152, 0);

    storeRules();

    P().setI16(1348, static_cast<int16_t>(m.spin(1)));
    // The maximum bet in units is 50 unless a MultiSim set varies it: then each run keeps the
    // value its expansion gave it.
    if (!multisim::VariesMaxBet(P()))
        P().setI16(1350, 50);
    // Burn cards not below a shuffle point the shoe is dealt to come down under it as the seat
    // tabs bring them, said now: the file then holds the burn cards every run deals.
    if (const int burn = m.spin(12), under = BurnCardsUnderShufflePoint(burn, m.spin(10), m.spin(13));
        under != burn && m.setSpin(12, under))
        message(BurnCardsUnderShufflePointText(burn, m.spin(10), under));
    P().setI16(1356, static_cast<int16_t>(m.spin(12)));

    // Stops before the rounds, payoffs and team play are copied; the fields stored above keep
    // their new values.
    if (!storeComplexTexts())
        return false;

    // An untouched box passes the exact stored number along, so the form in which the box shows it
    // cannot alter it. Only typed text is taken at its word.
    RoundsParse rounds = ParseRounds(m.text("Text2"), UntypedRounds());
    if (!rounds.ok) {
        message("Number of hands is not numeric");
        return false;
    }
    // The box is rewritten with the accepted text. A note informs the user but does not stop the
    // store.
    m.setText("Text2", rounds.text);
    if (!rounds.note.empty())
        message(rounds.note);
    P().setCurrency(2850, rounds.rounds);
    P().setI32(1362, P().i32(1358));

    P().setByte(1367, m.checked("optx", 8) ? 1 : 0);
    P().setByte(3714, m.checked("optx", 79) ? 1 : 0);
    P().setByte(1368, m.checked("opte", 174) ? 1 : 0);
    P().setI16(3694, static_cast<int16_t>(m.checkValue("opte", 1)));
    P().setI16(3717, static_cast<int16_t>(m.listIndex("cmbSim")));
    S().setI16(1641, static_cast<int16_t>(m.checkValue("opte", 0)));
    P().setI16(11211, static_cast<int16_t>(m.checkValue("opte", 3)));
    P().setI16(1401, static_cast<int16_t>(m.spin(13)));
    S().setI16(1495, static_cast<int16_t>(m.spin(16)));
    // Works on the value just stored from spinner 13 and needs fields 1497 and 1495 in their new
    // state, so all three have to be written before it.
    P().setI16(1401, RuleOfX(P().i16(1401), S().i16(1497) != 0, S().i16(1495), P().byte(1117)));
    // storeRules set this byte to 0. It becomes 1 only once the text boxes have passed, so a store
    // stopped by a bad number leaves it at 0.
    P().setByte(1263, 1);

    // Bad amounts in these two steps are reported or skipped one by one and keep their stored
    // values; they do not make the store fail.
    storePayoffs();
    storeTeamPlay();

    return writeRecord(".zra", P().raw(), SimParamRecord::kLength);
}

// No value means that the user typed in the box and its text counts; otherwise the stored number
// comes back exactly.
std::optional<double> SetupForm::UntypedRounds() const
{
    if (model_.typed("Text2"))
        return std::nullopt;
    return ctx_.simParam->currency(2850);
}

void SetupForm::storeIndexes()
{
    SetupModel& m = model_;
    // The hand list, row by row, as many rows as the record held before this store.
    int n = std::clamp<int>(P().i16(kCdCount), 0, kCdMaxRows);
    // Each cell is parsed and written to the same record element that DoIndMaskCD draws it from,
    // so the two layouts have to match.
    for (int r = 1; r <= n; ++r) {
        size_t e = static_cast<size_t>(r - 1);
        CdDealer dealer = ParseCdDealer(m.cell("GCD", r, 0));
        m.setCell("GCD", r, 0, dealer.cellText);
        P().setI16(kCdDealer, e, dealer.card);
        std::array<int16_t, 5> cards{};
        for (size_t j = 0; j < 5; ++j)
            cards[j] = P().i16(kCdCards + 36 * j, e);
        cards = CdCardsOfCell(m.cell("GCD", r, 1), cards, m.cellTyped("GCD", r, 1));
        for (size_t j = 0; j < 5; ++j)
            P().setI16(kCdCards + 36 * j, e, cards[j]);
        // A blank or unreadable kind keeps the stored one, and a number above 10 is held there: 12
        // is stored as 10.
        std::string kind = m.cell("GCD", r, 2);
        int16_t k;
        if (!Trim(kind).empty() && ParseInt16(kind, k))
            P().setI16(kCdKind, e, std::min<int16_t>(k, 10));
        // Only the two drawn states are stored, 1 as -1 and 2 as 0; another state leaves the field
        // alone.
        int state = m.cellCheck("GCD", r, 3);
        if (state == 1 || state == 2)
            P().setI16(kCdSuited, e, static_cast<int16_t>(state - 2));
    }
    // Redraws the list from the parsed values and sets spinner 11 to the record's count, which is
    // then the number stored from that spinner below.
    DoIndMaskCD();

    P().setI16(4449, static_cast<int16_t>(m.spin(19)));
    P().setI16(6241, static_cast<int16_t>(m.spin(18)));
    P().setI16(5453, static_cast<int16_t>(m.spin(20)));
    P().setI16(kCdCount, static_cast<int16_t>(m.spin(11)));
    P().setI16(4501, static_cast<int16_t>(m.checkValue("optCreate")));
    for (int i = 1; i <= 6; ++i)
        P().setI16(4425, i, static_cast<int16_t>(m.checkValue("optType", i)));
    for (int i = 0; i < 4; ++i)
        P().setI16(4441, i, static_cast<int16_t>(m.checkValue("optSets", i)));
    // These three groups keep their fields through their Click handlers; selecting the stored
    // option again leaves the user's choice in place.
    if (m.has("optSpeed", P().i16(4439)))
        m.select("optSpeed", P().i16(4439));
    if (m.has("optP", P().i16(6237)))
        m.select("optP", P().i16(6237));
    if (m.has("optCut", P().i16(6239)))
        m.select("optCut", P().i16(6239));
    std::string name = TrimField(m.text("Text3"));
    P().setText(4455, 40, name);
    // Taken before the box may be rewritten; RatioOfBox gets it together with the stored ratio, so
    // it knows whether the text is the user's own.
    bool ratioTyped = m.typed("Text5");
    if (!IsBoxNumeric(m.text("Text5"))) {
        // A text that is no number stands for 1.0, whatever ratio was stored before.
        m.setText("Text5", BoxText("1.0"));
        ratioTyped = true;
    }
    // A ratio beyond what a float holds would be stored as infinity: refused, the stored one stays.
    if (const float ratio = RatioOfBox(m.text("Text5"), P().f32(4451), ratioTyped); boxTakes("Text5", -1, 4451, ratio))
        P().setF32(4451, ratio);
    else
        m.setText("Text5", RatioText(P().f32(4451)));
    static const std::pair<int, size_t> indOpt[] = {{0, 4497}, {1, 4505}, {2, 4499}, {3, 4503},
                                                    {4, 4507}, {5, 4509}, {6, 5159}, {7, 5451}};
    for (auto [i, off] : indOpt)
        P().setI16(off, static_cast<int16_t>(m.checkValue("optIndOpt", i)));
    P().setI16(5455, static_cast<int16_t>(m.checkValue("opte", 188)));
    // A negative result means that no button is selected, and the stored option then stays.
    int speed = m.selected("optSpeed");
    if (speed >= 0)
        P().setI16(4439, static_cast<int16_t>(speed));
    int nh = m.selected("OptNH");
    if (nh >= 0)
        P().setI16(7739, static_cast<int16_t>(nh));
}

void SetupForm::storeComplexErrorsAndSessions()
{
    SetupModel& m = model_;
    // Mirrors the loops in getcfg: seven error switches, their seven rates and seven session
    // options.
    for (int i = 0; i < 7; ++i) {
        P().setI16(6259, i, static_cast<int16_t>(m.checkValue("OptDlrErr", i)));
        P().setI16(6279, i, static_cast<int16_t>(m.spin(i, "spDE")));
    }
    for (int i = 0; i < 7; ++i)
        P().setI16(7975, i, static_cast<int16_t>(m.checkValue("SessOpt1", i)));
}

void SetupForm::storeRules()
{
    SetupModel& m = model_;
    // Writes a box as 1 or 0 into a one-byte field. Options in two-byte fields take checkValue
    // instead, so the field's width decides which form is right.
    auto flag = [&](size_t off, int box) { P().setByte(off, m.checked("optx", box) ? 1 : 0); };
    flag(3692, 1);
    P().setI16(3530, static_cast<int16_t>(m.spin(2)));
    P().setI16(3532, static_cast<int16_t>(m.listIndex("cmbHDD")));
    P().setI16(3534, static_cast<int16_t>(m.listIndex("cmbSDD")));
    P().setI16(3536, static_cast<int16_t>(m.spin(3)));
    flag(1155, 0);
    flag(1158, 52);
    flag(1159, 4);
    flag(1264, 5);
    flag(3693, 13);
    P().setI16(3721, static_cast<int16_t>(m.listIndex("cmbOther")));
    flag(1160, 20);
    P().setI16(7741, static_cast<int16_t>(m.checkValue("optx", 200)));
    P().setI16(7743, static_cast<int16_t>(m.checkValue("optx", 201)));
    P().setI16(7995, static_cast<int16_t>(m.checkValue("optx", 202)));
    // Surrender, hole card, peek and ace-jack boxes are packed into one code byte each, the
    // counterparts of the decoding in loadRules and loadAceJack.
    P().setByte(1161, SurrenderCode(m.checked("optx", 2), m.checked("optx", 34)));
    flag(1162, 6);
    P().setByte(1163, HoleCardCode(m.checked("optx", 23)));
    P().setByte(1164, PeekCode(m.checked("optx", 18), m.checked("optx", 17)));
    P().setByte(1166, 0);
    P().setByte(1168, 0);
    // storePayoffs also keeps boxes 80 to 82 as separate flags, but on loading this byte wins.
    P().setByte(1169, AceJackCode(m.checked("optx", 80), m.checked("optx", 81), m.checked("optx", 82)));
    P().setByte(1263, 0);
}

bool SetupForm::storeComplexTexts()
{
    SetupModel& m = model_;
    // The one text in this method that stops the whole store. The box is set to 1000 and given the
    // focus, while the stored number stays unchanged until the next store.
    if (!IsBoxNumeric(m.text("TextShuf"))) {
        message("Shuffles before new decks is not numeric");
        m.setText("TextShuf", "1000");
        if (hooks_.setFocus)
            hooks_.setFocus("TextShuf");
        return false;
    }
    // Rounded to four decimals before it becomes a whole number: 2.50004 turns into 2.5 first. A
    // number past the field's range is held at its end.
    double shuffles = RoundHalfEven(BoxVal(m.text("TextShuf")) * 10000.0) / 10000.0;
    P().setI32(6243, CLngClamped(shuffles));
    // Two billion still fits a signed 32-bit field, which ends at 2147483647, so this box is
    // lowered here and not refused below.
    if (BoxVal(m.text("SessText", 2)) > 2000000000.0)
        m.setText("SessText", 2, "2000000000");
    // The digit-only boxes can still be left empty: such a box keeps the stored number, as it
    // does a number its field cannot take (a pasted sign) or a pasted text that is no number,
    // which are said.
    auto int32Box = [&](const char* name, int index, size_t off) {
        // A number past the field's range is refused by the box's name, never held at the range's end.
        const std::string& t = m.text(name, index);
        // A blank box keeps the stored number silently. Other text passes NAN to boxTakes, which
        // refuses it and shows the message.
        if (!IsBoxNumeric(t)) {
            if (!Trim(t).empty())
                boxTakes(name, index, off, NAN);
        } else if (const double v = RoundHalfEven(BoxVal(t)); boxTakes(name, index, off, v)) {
            P().setI32(off, static_cast<int32_t>(v));
        }
        // The box shows what is stored (digits past a 32-bit number are held at its end).
        m.setText(name, index, std::to_string(P().i32(off)));
    };
    // The index counts boxes and the offset counts bytes, hence the step of 4 for these 32-bit
    // fields.
    for (int i = 0; i < 3; ++i)
        int32Box("SessText", i, 6247 + 4 * i);
    for (int i = 0; i < 4; ++i)
        int32Box("HeatText", i, 8035 + 4 * i);
    P().setI16(8051, static_cast<int16_t>(m.checkValue("HeatOn", 0)));
    P().setI16(8053, static_cast<int16_t>(m.checkValue("HeatOn", 1)));
    P().setI16(8971, static_cast<int16_t>(m.checkValue("HeatOn", 2)));
    P().setI16(8969, static_cast<int16_t>(m.spin(-1, "HCHands")));
    P().setI16(10583, static_cast<int16_t>(m.spin(-1, "HCInsure")));
    int peak = m.selected("OptHCPeak");
    if (peak >= 0)
        P().setI16(10585, static_cast<int16_t>(peak));
    return true;
}

void SetupForm::storePayoffs()
{
    SetupModel& m = model_;
    for (int k = 0; k <= 23; ++k)
        P().setI16(3538, k, static_cast<int16_t>(m.checkValue("optx", 80 + k)));
    for (int k = 0; k <= 15; ++k) {
        if (k == 14)
            continue;
        // The parsed text goes back into the box in either case, but the field changes only when
        // the parse succeeded. After a failure the loop goes on, so one bad bonus does not block
        // the others.
        AmountParse a = ParseBonusAmount(m.text("BonusP", k), P().i16(3640, k));
        m.setText("BonusP", k, a.text);
        if (!a.ok) {
            message("Non-Numeric Bonus amount for " + m.get("optx", 80 + k).label);
            continue;
        }
        P().setI16(3640, k, a.value);
    }
    for (int c = 0; c < 10; ++c) {
        AmountParse a = ParseShoeCount(m.cell("GShoe", 2, c), P().i16(3620, c));
        m.setCell("GShoe", 2, c, a.text);
        if (!a.ok) {
            message("Non-numeric in Shoe Contents table");
            continue;
        }
        P().setI16(3620, c, a.value);
    }
}

void SetupForm::storeTeamPlay()
{
    SetupModel& m = model_;
    P().setI16(7955, static_cast<int16_t>(m.checkValue("optTeam")));
    int call = m.selected("optCall");
    if (call >= 0)
        P().setI16(7957, static_cast<int16_t>(call));
    // As at the start of a run: an empty cell is 0, and a cell that is no number keeps the stored
    // value (the start of a run names it when Team Play is on). A number the field cannot take is
    // refused as typed, by the cell's name.
    for (int c = 1; c <= 5; ++c) {
        const std::string cell = Trim(m.cell("G10", 1, c));
        const size_t off = 7959 + 2 * static_cast<size_t>(c - 1);
        // Skipped without a message, and the cell keeps its text, unlike a number out of range
        // further down.
        if (!cell.empty() && !IsBoxNumeric(cell))
            continue;
        // Halves go to the even neighbour: 12.5 becomes 12 and 13.5 becomes 14.
        const double v = cell.empty() ? 0.0 : RoundHalfEven(BoxVal(cell));
        const std::string label = "Percent for " + std::to_string(c) + (c == 1 ? " round" : " rounds") + " to entry";
        if (FieldAccepts(SimParamFieldAt(off), v)) {
            P().setI16(off, static_cast<int16_t>(v));
        } else {
            // The message quotes the cell as typed, so it has to come before the cell is set back
            // to the stored percentage.
            message(BoxRefusal(label, SimParamFieldAt(off), cell));
            m.setCell("G10", 1, c, std::to_string(P().i16(off)));
        }
    }
}

bool SetupForm::boxTakes(const std::string& name, int index, size_t offset, double v)
{
    // A number past what the field's type holds (a float's infinity) is never typed in, whatever
    // an earlier build left in a file.
    const FileField& field = SimParamFieldAt(offset);
    // The finite test comes first, so infinity and NAN are refused whatever range the field
    // allows.
    if (std::isfinite(v) && FieldAccepts(field, v))
        return true;
    const Control& box = model_.get(name, index);
    std::string label = box.label;
    // The two heat levels' boxes share their labels: the level tells them apart.
    if (!box.group.empty() && box.group.find("Heat") != std::string::npos)
        label += " of " + box.group;
    message(BoxRefusal(label, field, box.text));
    return false;
}

bool SetupForm::writeRecord(const std::string& ext, std::span<const uint8_t> bytes, size_t recordLength)
{
    // The trimmed name is put back into the settings, so later readers see the name the file was
    // written under. An empty one fails without a message.
    std::string name = TrimField(U().text(kSimName, 50));
    U().setText(kSimName, 50, name);
    if (name.empty())
        return false; // no configuration to write to
    // Checked before the name becomes part of a path, since a folder part in it could lead out of
    // the data folder.
    if (!IsBareName(name)) {
        message("The configuration name \"" + name + "\" is not a plain file name; nothing was saved.");
        return false;
    }
    fs::path file = ResolveInFolder(ctx_.dataFolder, name + ext);
    Status st = WriteRecord(file, recordLength, 1, bytes);
    if (!st) {
        message(st.message());
        return false;
    }
    return true;
}

// Writes the seat record as it stands in memory and copies no controls into it; edits on the seat
// pages have to be stored beforehand.
bool SetupForm::WriteSeatFile()
{
    return writeRecord(".cfa", S().raw(), SimSetupRecord::kLength);
}

// ---------------------------------------------------------------------------------------------
// SaveConfig

void SetupForm::SaveConfig()
{
    // Without an open configuration, or during a load, the controls do not describe a record that
    // could be saved.
    if (LoadingCfg != 0 || ConfigOpen == 0)
        return;
    SetupModel& m = model_;

    // The clamp turns a missing tab (-1) into seat 0, so the case without a valid seat does not
    // arise here.
    setRuleTableFlags(std::clamp(m.currentTab("vtab3"), 0, 6));

    // A store stopped by a bad number leaves the record half copied: nothing is written then.
    bool stored = StoreConfig();

    // Each seat page goes back only into the seat whose values it shows.
    if (PlaySeat >= 0 && PlaySeat <= 6 && PlaySeat == playShown_) {
        // The seat picks its 30-byte slot in each text block and its element in each two-byte
        // field, at the offsets loadSeatControls reads from.
        int p = PlaySeat;
        S().setText(210 + 30 * p, 30, m.text("pnlbased"));
        S().setText(0 + 30 * p, 30, m.text("pnlSC"));
        S().setText(1700 + 30 * p, 30, m.text("pnlSCB"));
        S().setText(1910 + 30 * p, 30, m.text("pnlInf"));
        S().setI16(1088, p, static_cast<int16_t>(m.checkValue("optvary")));
        S().setI16(2134, p, static_cast<int16_t>(m.checkValue("OptTenSC")));
        S().setI16(2148, p, static_cast<int16_t>(m.checkValue("optPeekRL", 1)));
        S().setI16(2162, p, static_cast<int16_t>(m.checkValue("optPeekRL", 0)));
        P().setI16(1385, p, static_cast<int16_t>(m.spin(7)));
    }
    if (TCSeat >= 0 && TCSeat <= 6 && TCSeat == tcShown_) {
        int t = TCSeat;
        // Four boxes with seven seats each, 14 bytes per box: box 2 of seat 3 is at 1499 + 28 + 6
        // = 1533.
        for (int i = 0; i < 4; ++i)
            S().setI16(1499 + 14 * i, t, static_cast<int16_t>(m.checkValue("optCalc", i)));
        if (int k = m.selected("optseen"); k >= 0)
            S().setI16(1555, t, static_cast<int16_t>(k));
        // The choice is kept out of the record while this seat's field at 1479 is -1; the stored
        // option then stays.
        if (int k = m.selected("opttcd"); k >= 0 && S().i16(1479, t) != -1)
            S().setI16(546, t, static_cast<int16_t>(k));
        if (int k = m.selected("opttde"); k >= 0)
            S().setI16(1400, t, static_cast<int16_t>(k));
        S().setI16(1569, t, static_cast<int16_t>(m.spin(8)));
        S().setI16(1583, t, static_cast<int16_t>(m.spin(4)));
        for (int i = 0; i < 3; ++i)
            S().setI16(1597 + 14 * i, t, static_cast<int16_t>(m.listIndex("cmbTCR", i)));
        P().setI16(7685, t, static_cast<int16_t>(m.checkValue("optCustTCOn")));
        P().setI16(7745, t, static_cast<int16_t>(m.checkValue("optRoundCount")));
    }
    // The seat must also have a tab of its own: with four tabs, seats 4 to 6 are not written.
    if (BetSeat >= 0 && BetSeat <= 6 && BetSeat < m.tabCount("vtab3") && BetSeat == betShown_) {
        int b = BetSeat;
        S().setText(784 + 30 * b, 30, m.text("pnlbbbased"));
        S().setCh(1372 + b, m.checked("optTrueEdge") ? 'Y' : 'N');
        P().setI16(1334, b, static_cast<int16_t>(m.spin(5)));
        P().setI16(1371, b, static_cast<int16_t>(m.spin(6)));
        S().setI16(476, b, static_cast<int16_t>(m.spin(15)));
    }
    P().setI32(6227, U().i16(kShuffleNo)); // widened: the engine reads all four bytes

    // The seat pages have reached the records in memory by now, even after a failed store; only
    // the files are held back.
    if (!stored)
        return;
    // StoreConfig already wrote the .zra file, but before the seat pages and field 6227 were
    // copied, so it is written again. The .cfa file goes first: if it fails, the second .zra write
    // is skipped, and the saved hook runs only when both succeed.
    if (writeRecord(".cfa", S().raw(), SimSetupRecord::kLength) && writeRecord(".zra", P().raw(), SimParamRecord::kLength) &&
        hooks_.saved)
        hooks_.saved(TrimField(U().text(kSimName, 50)));
}

} // namespace kel::setup

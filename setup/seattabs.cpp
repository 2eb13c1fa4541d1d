// The seat tabs of the Playing, Betting and TC Calc pages: which seats exist, and moving each
// page's controls to the seat chosen (storing the seat they showed first).
#include <algorithm>

#include "base/text1252.h"
#include "base/vbnum.h"
#include "records/configfiles.h"
#include "setup/setupconv.h"
#include "setup/setupform.h"

namespace kel::setup {

void SetupForm::doseats()
{
    SetupModel& m = model_;
    m.setSpinMax(9, 7);
    if (OpeningConfig)
        return;
    int n = m.spin(9);

    if (IsMultiSeatType(simType())) {
        for (const char* t : {"vtab5", "vtab3", "VTab9"})
            m.setTabsPerRow(t, 7);
    } else {
        for (const char* t : {"vtab5", "vtab3", "VTab9"})
            m.setTabsPerRow(t, 5);
    }
    // Only the first row's caption is built; the other two copy it, so the three pages have the
    // same tabs and tabCount is right for the steps below.
    m.setText("vtab5", SeatTabCaption(simType(), n));
    m.setText("vtab3", m.text("vtab5"));
    m.setText("VTab9", m.text("vtab5"));

    // Burn cards that leave too few cards for a round at this table are refused by name when the
    // run starts, never cut here. Those not below the shuffle point the shoe is dealt to come down
    // under it, said when the user's change brought them there.
    int decks = m.spin(0);
    const int burn = m.spin(12);
    const int under = BurnCardsUnderShufflePoint(burn, m.spin(10), m.spin(13));
    // The spinner is lowered first and LoadingCfg tested after, so the value is also corrected
    // during a load, only without the message.
    if (under != burn && m.setSpin(12, under) && LoadingCfg == 0)
        message(BurnCardsUnderShufflePointText(burn, m.spin(10), under));

    storePlayers();

    // Comes after the captions because the limit depends on the tab count; a single deck with
    // spinner 13 at 7 or less keeps its present limit.
    if (decks > 1 || m.spin(13) > 7)
        m.setSpinMax(13, RoundsPerShoeMax(decks, m.tabCount("vtab5")));

    // While SeatReload is set, seatFrame loads seats for pages not on show as well; otherwise it
    // would mark them as holding no seat.
    SeatReload = -1;
    vtab3_Change();
    vtab5_Change();
    VTab9_Change();
    SeatReload = 0;

    struct Page { const char* tabs; int* global; void (SetupForm::*handler)(); };
    const Page pages[] = {{"vtab3", &PlaySeat, &SetupForm::vtab3_Change},
                          {"vtab5", &BetSeat, &SetupForm::vtab5_Change},
                          {"VTab9", &TCSeat, &SetupForm::VTab9_Change}};
    for (const Page& p : pages) {
        // A row that shrank below its current tab shows its last seat: tab 6 with 4 tabs loads
        // seat 3. The handler first puts the old tab into the global, so the right number must be
        // written after it.
        if (m.tabCount(p.tabs) < m.currentTab(p.tabs) + 1) {
            SeatReload = -1;
            (this->*p.handler)();
            *p.global = m.tabCount(p.tabs) - 1;
            SeatReload = 0;
        }
    }
    for (const char* t : {"vtab5", "vtab3", "VTab9"})
        if (m.tabCount(t) < m.currentTab(t) + 1)
            m.setCurrentTab(t, m.tabCount(t) - 1);
}

void SetupForm::storePlayers()
{
    // Until the seat spinners have been filled, storing them would overwrite the record's values
    // with ones that never came from it.
    if (!seatSpinnersLoaded_)
        return;
    const int n = model_.spin(9);
    P().setByte(1117, static_cast<uint8_t>(std::clamp(n, 0, 255)));
    P().setI16(3715, static_cast<int16_t>(model_.spin(14)));
    // Never more than the players: 5 in spinner 82 with 3 players is stored as 3.
    P().setI16(3719, static_cast<int16_t>(std::min(model_.spin(82), n)));
}

// Each range starts one card after the previous limit: 20 and 60 give "21 -" and "61 - End of
// Shoe".
void ShowCardRanges(SetupModel& m)
{
    m.setText("LBLC", 1, std::to_string(m.spin(8) + 1) + " -");
    m.setText("LBLC", 2, std::to_string(m.spin(4) + 1) + " - End of Shoe");
}

void SetupForm::ResetSeatTabs()
{
    SetupModel& m = model_;
    for (const char* tabs : {"vtab3", "vtab5", "VTab9"})
        if (m.currentTab(tabs) > 0)
            m.userSelectTab(tabs, 0);
    m.setVisible("pnlres", -1, false);
}

void SetupForm::vtab1_Change()
{
    // Saved first, because the handlers below refill the controls with another seat's values.
    SaveConfig();
    if (ConfigOpen)
        doseats();
    int pg = page();
    // Running the page's handler also gives its seat number back, which seatFrame set to -1 while
    // another page was on show.
    if (pg == kPlayingPage)
        vtab3_Change();
    else if (pg == kBettingPage)
        vtab5_Change();
    else if (pg == kTcCalcPage)
        VTab9_Change();
    else if (pg == kArchivePage && hooks_.ReloadArchiveTree)
        hooks_.ReloadArchiveTree();

    bool seatPage = pg == kPlayingPage || pg == kBettingPage || pg == kTcCalcPage;
    if (hooks_.commandBar)
        hooks_.commandBar(seatPage && IsMultiSeatType(simType()), pg == kTcCalcPage || pg < 5);
    if (hooks_.CopyLit)
        hooks_.CopyLit();
    helpContextId_ = HelpContextForPage(pg);
    model_.notify("helpContextId");
}

// A tab past the end becomes the last seat, and with no tabs the outer clamp turns -1 into 0, so
// the result is an index into the seven-seat fields.
int SetupForm::clampSeat(const char* tabs, int tab) const
{
    int count = model_.tabCount(tabs);
    int s = tab > count - 1 ? count - 1 : tab;
    return std::clamp(s, 0, 6);
}

// The order matters: the controls are saved while shown still names the seat they hold, then the
// new seat is loaded, and only then does shown move on.
void SetupForm::seatFrame(const char* tabs, int ownPage, int& global, int& shown, void (SetupForm::*load)(int))
{
    SaveConfig();
    global = model_.currentTab(tabs);
    // -1 tells others that this page holds no seat, as cmdCopy_Click tests for PlaySeat.
    if (!SeatReload && page() != ownPage) {
        global = -1;
        return;
    }
    int tab = global;
    if (tab > 0 && !IsMultiSeatType(simType())) {
        // The "Other Players" tab: one general strategy for everyone else.
        model_.setText("pnlres", SetupForm::kOtherPlayersText);
        model_.setVisible("pnlres", -1, true);
        model_.setVisible("cmbOther", -1, true);
        return;
    }
    model_.setText("pnlres", SetupForm::kReservedSeatText);
    int s = clampSeat(tabs, tab);
    (this->*load)(s);
    shown = s;
    model_.setVisible("pnlres", -1, false);
}

void SetupForm::vtab3_Change() { seatFrame("vtab3", kPlayingPage, PlaySeat, playShown_, &SetupForm::loadPlayingSeat); }
void SetupForm::vtab5_Change() { seatFrame("vtab5", kBettingPage, BetSeat, betShown_, &SetupForm::loadBettingSeat); }
void SetupForm::VTab9_Change() { seatFrame("VTab9", kTcCalcPage, TCSeat, tcShown_, &SetupForm::loadTcSeat); }

void SetupForm::loadPlayingSeat(int s)
{
    SetupModel& m = model_;
    m.setVisible("cmbOther", -1, false);
    bool rounding = S().i16(1479, s) != -1;
    for (int k = 0; k < 3; ++k) {
        m.setEnabled("opttcd", k, rounding);
        m.setEnabled("opttde", k, rounding);
    }
    m.setText("SSPanel2", 11, "Player #" + std::to_string(s + 1) + " Playing Strategies");
    m.setText("pnlbased", -1, RTrimField(S().text(210 + 30 * s, 30)));
    m.setText("pnlSC", -1, RTrimField(S().text(0 + 30 * s, 30)));
    m.setText("pnlSCB", -1, RTrimField(S().text(1700 + 30 * s, 30)));
    m.setText("pnlInf", -1, RTrimField(S().text(1910 + 30 * s, 30)));
    if (m.has("opttde", S().i16(1400, s)))
        m.select("opttde", S().i16(1400, s));
    m.setChecked("optvary", S().i16(1088, s) != 0);
    m.setChecked("OptTenSC", S().i16(2134, s) != 0);
    m.setChecked("optPeekRL", 1, S().i16(2148, s) != 0);
    m.setChecked("optPeekRL", 0, S().i16(2162, s) != 0);
    m.setSpin(7, P().i16(1385, s));
}

void SetupForm::loadBettingSeat(int s)
{
    SetupModel& m = model_;
    m.setText("SSPanel2", 15, "Player #" + std::to_string(s + 1) + " Betting Strategy");
    m.setText("pnlbbbased", -1, RTrimField(S().text(784 + 30 * s, 30)));
    m.setChecked("optTrueEdge", S().ch(1372 + s) == 'Y');
    m.setSpin(5, P().i16(1334, s));
    m.setSpin(6, P().i16(1371, s));
    m.setText("pnlh", -1, std::to_string(S().i16(1070, s)));
    m.setSpin(15, S().i16(476, s));
    // loadPlayingSeat fills the same panel from stored text; here it is worked out from the ten
    // counts, and one nonzero count is enough.
    m.setText("pnlSCB", -1, "");
    for (int c = 1; c <= 10; ++c)
        if (S().i16(2190 + 2 * (s + 7 * c)) != 0) {
            m.setText("pnlSCB", -1, "Betting SC active");
            break;
        }
}

void SetupForm::loadTcSeat(int s)
{
    SetupModel& m = model_;
    // The first choice is always shown on, whatever field 1499 holds; only the other three are
    // read from the seat.
    m.setChecked("optCalc", 0, true);
    for (int i = 1; i < 4; ++i)
        m.setChecked("optCalc", i, S().i16(1499 + 14 * i, s) != 0);
    m.setChecked("optCustTCOn", P().i16(7685, s) != 0);
    m.setChecked("optRoundCount", P().i16(7745, s) != 0);
    for (auto [name, off] : {std::pair{"optseen", 1555}, {"opttcd", 546}, {"opttde", 1400}})
        if (m.has(name, S().i16(off, s)))
            m.select(name, S().i16(off, s));
    m.setSpin(8, S().i16(1569, s));
    m.setSpin(4, S().i16(1583, s));
    // Must follow both spinners, since it builds the labels from their values.
    ShowCardRanges(m);
    for (int i = 0; i < 3; ++i)
        m.setListIndex("cmbTCR", i, S().i16(1597 + 14 * i, s));
}

} // namespace kel::setup

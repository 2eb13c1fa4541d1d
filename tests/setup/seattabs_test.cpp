#include <gtest/gtest.h>

#include "base/recordfile.h"
#include "fixture.h"
#include "setup/setupconv.h"

using namespace kel;
using namespace kel::setup;
using namespace kel::setup::test;

TEST(SeatTabs, DoseatsTabsBurnAndSeats)
{
    struct Case {
        int simType, players, decks, shufflePoint, burn, roundsPerShoe, yourSeat;
        const char* caption; int burnAfter; int roundsMax; int seatStored;
    };
    const Case cases[] = {
        {1, 3, 6, 234, 1, 0, 3, "Seat #1|Seat #2|Seat #3", 1, 25, 3},
        {0, 3, 6, 234, 1, 0, 3, "Sim Player|Other Players", 1, 34, 3},
        // The burn cards come below the shuffle point the shoe is dealt to.
        {4, 7, 6, 10, 300, 0, 7, "Seat #1|Seat #2|Seat #3|Seat #4|Seat #5|Seat #6|Seat #7", 9, 13, 7},
        {1, 7, 6, 78, 100, 0, 7, "Seat #1|Seat #2|Seat #3|Seat #4|Seat #5|Seat #6|Seat #7", 77, 13, 7},
        {0, 1, 6, 78, 77, 0, 1, "Sim Player|Other Players", 77, 34, 1},
        // They stay as set past what a round at the table leaves (Start refuses those by name), and
        // where no shuffle point is dealt to: one of 0 (the whole shoe), or a fixed number of
        // rounds per shoe.
        {4, 7, 6, 0, 300, 0, 7, "Seat #1|Seat #2|Seat #3|Seat #4|Seat #5|Seat #6|Seat #7", 300, 13, 7},
        {1, 7, 6, 10, 300, 5, 7, "Seat #1|Seat #2|Seat #3|Seat #4|Seat #5|Seat #6|Seat #7", 300, 13, 7},
        {0, 3, 1, 40, 2, 3, 7, "Sim Player|Other Players", 2, 32767, 3}, // one deck, few rounds: no new cap
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.caption) + " decks " + std::to_string(c.decks));
        Env env("doseats");
        MakeConfig({.seed = 20, .simType = c.simType, .players = c.players, .decks = c.decks,
                    .shufflePoint = c.shufflePoint, .burn = c.burn, .roundsPerShoe = c.roundsPerShoe},
                   env.P, env.S);
        env.P.setI16(3719, static_cast<int16_t>(c.yourSeat));
        env.form.getcfg();
        SetupModel& m = env.form.model();
        for (const char* tabs : {"vtab3", "vtab5", "VTab9"}) {
            EXPECT_EQ(m.text(tabs), c.caption) << tabs;
            EXPECT_EQ(m.get(tabs).tabsPerRow, IsMultiSeatType(c.simType) ? 7 : 5);
        }
        EXPECT_EQ(m.spin(12), c.burnAfter);
        env.form.doseats();
        EXPECT_EQ(m.spin(12), c.burnAfter);
        EXPECT_EQ(env.P.BurnCards(), c.burn);
        // What the records hold as they are shown is not the user's change: nothing is said.
        EXPECT_TRUE(env.messages.empty()) << env.messages.front();
        EXPECT_EQ(m.spinMax(13), c.roundsMax);
        EXPECT_EQ(env.P.byte(1117), c.players);
        EXPECT_EQ(env.P.i16(3719), c.seatStored);
        EXPECT_EQ(m.spinMax(9), 7);
    }
}

// A configuration shown after another keeps its own Your Seat and Players that come and go: the
// seat tabs rebuilt as its player count is shown do not store the seats the pages still held for
// the configuration before (as the next run of a MultiSim set or batch is shown after the last).
TEST(SeatTabs, ShowingAConfigurationKeepsItsOwnSeats)
{
    for (int simType : {1, 4, 0}) {
        SCOPED_TRACE(simType);
        Env env("own-seats");
        MakeConfig({.seed = 23, .simType = simType, .players = 1}, env.P, env.S);
        env.P.setI16(3719, 1);
        env.P.setI16(3715, 0);
        env.form.ConfigOpen = -1;
        env.form.getcfg();
        ASSERT_EQ(env.form.model().spin(82), 1);
        // The next configuration: five players, the user at seat 4, three that come and go.
        env.S.setPlayers(5);
        env.P.setI16(3719, 4);
        env.P.setI16(3715, 3);
        env.form.getcfg();
        EXPECT_EQ(env.form.model().spin(82), 4);
        EXPECT_EQ(env.form.model().spin(14), 3);
        EXPECT_EQ(env.P.i16(3719), 4);
        EXPECT_EQ(env.P.i16(3715), 3);
        EXPECT_EQ(env.P.byte(1117), 5);
    }
}

namespace {
void OpenOnPage(Env& env, int page)
{
    env.form.ConfigOpen = -1;
    env.form.getcfg();
    env.form.model().setCurrentTab("vtab1", page);
}
} // namespace

TEST(SeatTabs, SwitchingSeatStoresTheSeatShownAndLoadsTheNext)
{
    Env env("switch");
    MakeConfig({.seed = 21, .simType = 1, .players = 4}, env.P, env.S);
    OpenOnPage(env, kPlayingPage);
    SetupModel& m = env.form.model();
    EXPECT_EQ(env.form.PlaySeat, 0);
    EXPECT_EQ(m.spin(7), 10);
    m.setSpin(7, 42);
    m.userSelectTab("vtab3", 2);

    EXPECT_EQ(env.P.i16(1385, 0), 42);
    EXPECT_EQ(env.form.PlaySeat, 2);
    EXPECT_EQ(m.spin(7), 12);
    EXPECT_EQ(m.text("SSPanel2", 11), "Player #3 Playing Strategies");
    ASSERT_TRUE(std::filesystem::exists(env.file(".zra")));
    SimParamRecord onDisk;
    ASSERT_TRUE(ReadRecord(env.file(".zra"), 1, onDisk).ok());
    EXPECT_EQ(onDisk.i16(1385, 0), 42);
    EXPECT_TRUE(std::filesystem::exists(env.file(".cfa")));
}

TEST(SeatTabs, FewerPlayersNeverStoreOneSeatIntoAnother)
{
    Env env("drop");
    MakeConfig({.seed = 22, .simType = 1, .players = 5}, env.P, env.S);
    for (const char* tabs : {"vtab3", "vtab5", "VTab9"})
        env.form.model().setCurrentTab(tabs, 4);
    OpenOnPage(env, kPlayingPage);
    SetupModel& m = env.form.model();
    ASSERT_EQ(env.form.PlaySeat, 4);
    ASSERT_EQ(env.form.TCSeat, 4);
    m.setSpin(7, 77); // seat 5's playing errors
    m.setSpin(8, 55); // seat 5's first card range

    m.setSpin(9, 2);
    env.form.doseats();

    // Seat 5 keeps what was typed for it; seat 2 keeps its own values.
    EXPECT_EQ(env.P.i16(1385, 4), 77);
    EXPECT_EQ(env.S.i16(1569, 4), 55);
    EXPECT_EQ(env.P.i16(1385, 1), 11);
    EXPECT_EQ(env.S.i16(1569, 1), 27);
    // All three pages end on the last seat left, showing its values.
    for (const char* tabs : {"vtab3", "vtab5", "VTab9"})
        EXPECT_EQ(m.currentTab(tabs), 1) << tabs;
    EXPECT_EQ(env.form.PlaySeat, 1);
    EXPECT_EQ(env.form.BetSeat, 1);
    EXPECT_EQ(env.form.TCSeat, 1);
    EXPECT_EQ(m.spin(7), 11);
    EXPECT_EQ(m.spin(8), 27);
    EXPECT_EQ(m.text("SSPanel2", 11), "Player #2 Playing Strategies");

    // A later save stores the controls into seat 2, where they belong.
    env.form.SaveConfig();
    EXPECT_EQ(env.P.i16(1385, 4), 77);
    EXPECT_EQ(env.P.i16(1385, 1), 11);
}

TEST(SeatTabs, OtherPlayersTab)
{
    Env env("others");
    MakeConfig({.seed = 23, .simType = 0, .players = 4}, env.P, env.S);
    OpenOnPage(env, kPlayingPage);
    SetupModel& m = env.form.model();
    EXPECT_FALSE(m.visible("pnlres"));
    m.userSelectTab("vtab3", 1);

    EXPECT_TRUE(m.visible("pnlres"));
    EXPECT_TRUE(m.visible("cmbOther"));
    EXPECT_EQ(m.text("pnlres"), SetupForm::kOtherPlayersText);
    EXPECT_EQ(env.form.PlaySeat, 1);
    EXPECT_EQ(m.spin(7), 10); // still seat 1's controls (not reloaded)
    // The controls hold the sim player's values: saving leaves seat 2's fields alone.
    env.form.SaveConfig();
    EXPECT_EQ(env.P.i16(1385, 1), 11);

    m.userSelectTab("vtab3", 0);
    EXPECT_FALSE(m.visible("pnlres"));
    EXPECT_FALSE(m.visible("cmbOther"));
    EXPECT_EQ(env.form.PlaySeat, 0);
}

TEST(SeatTabs, TcCalcSeatLoad)
{
    Env env("tc");
    MakeConfig({.seed = 24, .simType = 4, .players = 3}, env.P, env.S);
    env.S.setI16(1499, 2, 0);
    env.S.setI16(1479, 2, -1);
    env.S.setI16(1555, 2, 1);
    env.S.setI16(546, 2, 2);
    env.S.setI16(1597, 2, 3);
    OpenOnPage(env, kTcCalcPage);
    SetupModel& m = env.form.model();
    m.userSelectTab("VTab9", 2);
    EXPECT_TRUE(m.checked("optCalc", 0)); // always on, whatever the seat's field holds
    EXPECT_EQ(m.selected("optseen"), 1);
    EXPECT_EQ(m.selected("opttcd"), 2);
    EXPECT_EQ(m.listIndex("cmbTCR", 0), 3);
    EXPECT_EQ(m.spin(8), 28);

    // A seat whose rounding options are off greys them out on its Playing tab.
    m.setCurrentTab("vtab1", kPlayingPage);
    m.userSelectTab("vtab3", 2);
    for (int k = 0; k < 3; ++k) {
        EXPECT_FALSE(m.enabled("opttcd", k));
        EXPECT_FALSE(m.enabled("opttde", k));
    }
    m.userSelectTab("vtab3", 0);
    EXPECT_TRUE(m.enabled("opttcd", 0));

    // Its division is not stored while the options are off.
    m.setCurrentTab("vtab1", kTcCalcPage);
    m.userSelectTab("VTab9", 2);
    m.select("opttcd", 0);
    env.form.SaveConfig();
    EXPECT_EQ(env.S.i16(546, 2), 2);
    EXPECT_EQ(env.S.i16(1499, 2), -1);
}

TEST(SeatTabs, PageChange)
{
    Env env("page");
    MakeConfig({.seed = 25, .simType = 1, .players = 3}, env.P, env.S);
    std::vector<std::string> calls;
    env.form.hooks().ReloadArchiveTree = [&] { calls.push_back("archive"); };
    env.form.hooks().commandBar = [&](bool copy, bool multi) {
        calls.push_back(std::string("copy=") + (copy ? "1" : "0") + " multi=" + (multi ? "1" : "0"));
    };
    OpenOnPage(env, kConfigPage);
    SetupModel& m = env.form.model();

    struct Case { int page; const char* bar; int help; };
    const Case cases[] = {{kBettingPage, "copy=1 multi=1", 54}, {kArchivePage, "copy=0 multi=0", 55},
                          {kTcCalcPage, "copy=1 multi=1", 59}, {kIndexesPage, "copy=0 multi=0", 134},
                          {kRulesPage, "copy=0 multi=1", 51}};
    for (const Case& c : cases) {
        calls.clear();
        m.userSelectTab("vtab1", c.page);
        ASSERT_FALSE(calls.empty());
        EXPECT_EQ(calls.back(), c.bar) << c.page;
        EXPECT_EQ(calls.front() == "archive", c.page == kArchivePage);
        EXPECT_EQ(env.form.helpContextId(), c.help);
    }
    EXPECT_TRUE(std::filesystem::exists(env.file(".zra")));
    EXPECT_TRUE(std::filesystem::exists(env.file(".cfa")));
    // The Betting page loaded its seat when it was shown.
    m.userSelectTab("vtab1", kBettingPage);
    EXPECT_EQ(env.form.BetSeat, 0);
    EXPECT_EQ(m.text("SSPanel2", 15), "Player #1 Betting Strategy");
    EXPECT_EQ(m.text("pnlbbbased"), "Ramp 1-8");
    EXPECT_EQ(m.text("pnlh"), "1");
}

// Burn Cards a change of the user's leaves at or past the shuffle point come below it when the
// seat tabs are rebuilt (a page change, the start of a run), said by the box's name; below it, or
// with no shuffle point dealt to, they stay, and nothing is said.
TEST(SeatTabs, BurnCardsTheUserLeavesAtTheShufflePointComeBelowItAndAreSaid)
{
    const struct {
        int shufflePoint, burn, roundsPerShoe, burnAfter;
        const char* said; // nullptr: nothing
    } cases[] = {
        {78, 100, 0, 77, "Burn Cards was 100, not fewer than the 78 cards of Shuffle Point/Cards; it is now 77."},
        {78, 78, 0, 77, "Burn Cards was 78, not fewer than the 78 cards of Shuffle Point/Cards; it is now 77."},
        {1, 1, 0, 0, "Burn Cards was 1, not fewer than the 1 card of Shuffle Point/Cards; it is now 0."},
        {78, 77, 0, 77, nullptr},
        {0, 100, 0, 100, nullptr},
        {78, 100, 6, 100, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.burn) + " burned, shuffle point " + std::to_string(c.shufflePoint) +
                     ", rounds per shoe " + std::to_string(c.roundsPerShoe));
        Env env("burn-under");
        MakeConfig({.seed = 21, .simType = 0, .players = 1, .decks = 6, .roundsPerShoe = c.roundsPerShoe}, env.P,
                   env.S);
        env.form.ConfigOpen = -1;
        env.form.getcfg();
        SetupModel& m = env.form.model();
        ASSERT_TRUE(m.setSpin(10, c.shufflePoint));
        ASSERT_TRUE(m.setSpin(12, c.burn));
        env.messages.clear();
        env.form.doseats();
        EXPECT_EQ(m.spin(12), c.burnAfter);
        if (c.said) {
            EXPECT_EQ(env.messages, std::vector<std::string>{c.said});
        } else {
            EXPECT_TRUE(env.messages.empty()) << env.messages.front();
        }
        // Stored as shown.
        env.form.SaveConfig();
        EXPECT_EQ(env.P.BurnCards(), c.burnAfter);
    }
}

// Save stores the players at the table, Players that come and go and Your Seat as the
// Configuration page shows them, whether or not the seat tabs were rebuilt since they changed.
TEST(SeatTabs, SaveStoresThePlayersAndSeatsThePageShows)
{
    for (int simType : {0, 1}) {
        SCOPED_TRACE(simType);
        Env env("save-seats");
        MakeConfig({.seed = 24, .simType = simType, .players = 1}, env.P, env.S);
        env.P.setI16(3715, 0);
        env.P.setI16(3719, 1);
        env.form.ConfigOpen = -1;
        env.form.getcfg();
        SetupModel& m = env.form.model();
        ASSERT_TRUE(m.setSpin(9, 3));
        ASSERT_TRUE(m.setSpin(14, 2));
        ASSERT_TRUE(m.setSpin(82, 3));
        env.form.SaveConfig();
        EXPECT_EQ(env.S.Players(), 3);
        EXPECT_EQ(env.P.byte(1117), 3);
        EXPECT_EQ(env.P.i16(3715), 2);
        EXPECT_EQ(env.P.i16(3719), 3);
        SimParamRecord saved;
        ASSERT_TRUE(ReadRecord(env.file(".zra"), 1, saved).ok());
        EXPECT_EQ(saved.i16(3715), 2);
        EXPECT_EQ(saved.i16(3719), 3);
    }
}

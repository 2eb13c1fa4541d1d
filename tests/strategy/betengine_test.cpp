// A betting strategy made in the betting window, saved, read by the engine's set-up and bet by its
// round loop: every bet the engine places is the one the window's ramp and cover option give.
#include <gtest/gtest.h>

#include "../engine/round_fixture.h"
#include "records/usersettings.h"
#include "state/programstate.h"
#include "strategy/bet/betform.h"
#include "strategy/bet/betlibrary.h"

namespace kel {
namespace {

namespace fs = std::filesystem;

class WindowToEngine : public test::RoundTest {};

// The ramp the user types: count levels 1 to 4, the last one two hands of four units.
struct Level {
    const char* units;
    const char* hands;
};
constexpr Level kRamp[] = {{"1", "1"}, {"2", "1"}, {"4", "1"}, {"4", "2"}};

TEST_F(WindowToEngine, ANewStrategyBetsWhatItsRampSays)
{
    fs::copy_file(fs::path(KELVANE_SOURCE_DIR) / "data" / "shipped" / "sambet30000.zr", cfg.dir / "sambet30000.zr");
    ProgramState st;
    st.DataFolder = cfg.dir;
    st.TransitionTime = 0;
    st.UserSettings.setSoundOff(-1);
    ASSERT_TRUE(st.SettingsFile.open(cfg.dir / kSettingsFileName, UserSettingsRecord::kLength, true));
    std::vector<std::string> messages;
    bet::BetFormHooks hooks;
    hooks.message = [&messages](const std::string& t) { messages.push_back(t); };
    bet::BetForm f(st, hooks);

    // "Create a new Betting Strategy" on the start page, based on "1-6 Spread".
    f.Form_Load();
    f.Form_Activate();
    f.cmdDo_Click(0);
    f.SelectNode(bet::BetNodeOfNumber(f.nodes, 30000));
    f.setName("Engine Ramp");
    f.cmdInit_Click();
    ASSERT_TRUE(f.StratOpen) << (messages.empty() ? "" : messages.back());
    const int16_t n = st.BetStratNo[0];
    ASSERT_EQ(n, bet::kFirstNewBetNo);
    ASSERT_EQ(f.page, bet::kBasicPage);

    // The count range 1 to 4 (the end first, so the start never passes it), the ramp, no reset
    // after the shuffle, betting by true count, and "No increase after a loss".
    f.userSpin(3, 4);
    f.userSpin(4, 1);
    ASSERT_EQ(f.GB.rows(), 5);
    for (int k = 1; k <= 4; ++k) {
        f.GB_AfterEdit(k, 1, kRamp[k - 1].units);
        f.GB_AfterEdit(k, 2, kRamp[k - 1].hands);
    }
    if (f.boxes["optrun"].checked)
        f.userCheck("optrun", false);
    f.userCheck("optr", false);
    f.userCheck("opta", true);
    f.DoFlip2("Exit");
    ASSERT_TRUE(f.unloaded);
    ASSERT_TRUE(messages.empty()) << messages.back();
    ASSERT_TRUE(fs::exists(cfg.dir / ("sambet" + std::to_string(n) + ".zr")));

    cfg.ss.setI16(994, n);  // the seat's betting strategy
    cfg.Write();
    ASSERT_TRUE(z->NewSim("conf")) << z->LastError();
    test::WriteBasicStrategy(z->tables);
    EXPECT_EQ(z->tables.FirstBetAfterShuffle, 0);
    EXPECT_EQ(z->tables.BetByRunningCount, 0);

    // Units per round of each level, as typed.
    const int total[] = {1, 2, 4, 8};
    RoundLoop& l = Loop();
    for (int last = 1; last <= 4; ++last)        // the level of the previous bet
        for (int level = 1; level <= 4; ++level) // the level of the coming round's count
            for (int result : {10, -10}) {
                SCOPED_TRACE("after " + std::to_string(total[last - 1]) + " units, true count " +
                             std::to_string(level) + (result > 0 ? ", won" : ", lost"));
                z->tables.LastBet = total[last - 1];
                z->round.LastBetUncapped = total[last - 1];
                z->round.LastSurrendered = 0;
                l.countIndex = level + 40;
                l.RoundResult = result;
                l.SplitCount = l.DoubleCount = 0;
                l.PlaceBet();
                int want = total[level - 1];
                if (result < 0)
                    want = std::min(want, total[last - 1]); // no increase after a loss
                EXPECT_EQ(l.bet, want);
            }
    // Counts below and above the range bet like its ends.
    for (const auto& [trueCount, want] : {std::pair{-6, 1}, std::pair{9, 8}}) {
        z->tables.LastBet = 1;
        z->round.LastBetUncapped = 1;
        l.countIndex = trueCount + 40;
        l.RoundResult = 10;
        l.PlaceBet();
        EXPECT_EQ(l.bet, want) << "true count " << trueCount;
    }
}

} // namespace
} // namespace kel

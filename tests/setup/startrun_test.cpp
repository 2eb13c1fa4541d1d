#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>

#include "fixture.h"
#include "launchvalues.h"
#include "records/betstrategy.h"
#include "records/configfiles.h"
#include "records/customtable.h"
#include "records/inference.h"
#include "records/strategyfile.h"
#include "setup/pagelogic.h"
#include "setup/startrun.h"
#include "shuffle/library.h"
#include "shuffle/trackset.h"

using namespace kel;
using namespace kel::setup;
using namespace kel::setup::test;

namespace {

// A configuration every check passes: built-in betting strategy on every seat, no custom rules,
// no rule the Standard simulator lacks, a standard shoe.
void MakeRunnable(const ConfigSpec& spec, SimParamRecord& P, SimSetupRecord& S)
{
    MakeConfig(spec, P, S);
    for (size_t i = 0; i < 16; ++i)
        P.setI16(5745, i, 0);
    P.setI16(7741, 0);
    P.setI16(7743, 0);
    P.setByte(2867, 0);
    P.setI16(3538, 23, 0); // "Use modified shoe" off
    for (size_t s = 0; s < 7; ++s) {
        S.setI16(994, s, 30000);
        S.setI16(1070, s, 1);
        S.setI16(1414, s, 0);
        S.setI16(1428, s, 0);
        S.setSideCountStrat(s, 0);
        S.setInferenceStrat(s, 0);
    }
    for (size_t k = 0; k < 5; ++k)
        P.setByte(2868 + k, 0);
    P.setHeatOn(0, 0);
    P.setHeatOn(1, 0);
    for (size_t k = 0; k < 4; ++k)
        P.setHeatStrat(k, 0);
    for (size_t k = 0; k < 2; ++k)
        P.setHoleCardStrat(k, 0); // the included strategy 0, read while hole carding is on
    P.setCutChoice(0);
    for (size_t s = 0; s < 7; ++s)
        S.setBetStratName(s, "1-6 Spread");
    // The option windows' blocks as those windows store them: rules of "Any" switched off, no
    // custom true-count tables, the default big-player table and no betting side count.
    for (size_t e = 0; e < 144; ++e)
        P.setCustomRuleChoices(e, 0);
    for (size_t e = 0; e < 80; ++e)
        P.setCustomRuleChecks(e, 0);
    for (size_t e = 0; e < 64; ++e)
        P.setCustomDealerChoices(e, 0);
    for (size_t e = 0; e < 224; ++e)
        P.setCustomExactCards(e, 0);
    for (size_t u = 0; u < 16; ++u) {
        P.setCustomAutoWin(u, 0);
        P.setCustomBelowCount(u, 0);
    }
    P.setCustomFirstTwoOnly(0);
    P.setSideBetsMerged(0);
    for (size_t s = 0; s < 7; ++s) {
        P.setCustomTCRows(s, 0);
        S.setBetSCInitial(s, 0);
    }
    StoreDefaultBigPlayerTable(P);
}

// Betting strategy n of `dir`: a copy of the included "1-6 Spread" with the start-play settings given.
void WriteBetStrategy(const std::filesystem::path& dir, int n, SeatStartPlay play = {})
{
    auto rec = std::make_unique<BetStrategyRecord>();
    ASSERT_TRUE(ReadRecord(BetStrategyPath(dir, 30000), 1, *rec).ok());
    rec->setStartPlayMode(play.startPlayMode);
    rec->setForceShuffleOnExit(play.forceShuffleOnExit);
    if (play.startPlayMode >= 2)
        rec->setStartPlayValue(2);
    ASSERT_TRUE(WriteRecord(dir / ("sambet" + std::to_string(n) + ".zr"), 1, *rec).ok());
}

struct Launch {
    Env env;
    PageLogic logic;
    LaunchValues values;
    LaunchState state{values.refs()};
    int shown = 0;
    RunStarter starter;

    explicit Launch(const std::string& tag, ConfigSpec spec = {})
        : env(tag), logic(env.form), starter(env.form, state, Hooks())
    {
        MakeRunnable(spec, env.P, env.S);
        SeedIncludedStrategies(env.dir);
        // Every seat's playing strategy is in the data folder, as a run needs.
        for (size_t s = 0; s < 7; ++s)
            EXPECT_TRUE(WriteRecord(StrategyPath(env.dir, env.S.PlayStrat(s)), 1, StrategyRecord{}).ok());
        env.form.getcfg();
        env.form.ConfigOpen = -1;
    }
    LaunchHooks Hooks()
    {
        LaunchHooks h;
        h.ShowSimWindow = [this] { ++shown; };
        return h;
    }
    bool run() { return starter.cmdsim_click(); }
    std::string last() const { return env.messages.empty() ? "" : env.messages.back(); }
};

} // namespace

TEST(StartChecks, ShoeSize)
{
    struct Case { int cards; bool refused; };
    for (Case c : {Case{416, false}, {417, true}, {36, false}, {35, true}, {52, false}})
        EXPECT_EQ(!ShoeSizeRefusal(c.cards).empty(), c.refused) << c.cards;
    EXPECT_EQ(ShoeSizeRefusal(417), "Cannot specify more than 416 cards.");
    EXPECT_EQ(ShoeSizeRefusal(35), "Cannot specify fewer than 36 cards.");
}

TEST(StartChecks, RoundsPerShoe)
{
    EXPECT_EQ(MinRoundsPerShoe(6, 7), 4); // 72 / 19.6 = 3.67
    struct Case { int decks, tabs, rounds; bool refused; };
    for (Case c : {Case{6, 7, 3, true}, {6, 7, 0, false}, {6, 7, 4, false}, {1, 7, 1, false}, {1, 2, 1, false},
                   {6, 2, 12, true}, {6, 2, 13, false}})
        EXPECT_EQ(!RoundsPerShoeRefusal(c.decks, c.tabs, c.rounds).empty(), c.refused)
            << c.decks << " decks, " << c.tabs << " tabs, " << c.rounds;
    EXPECT_EQ(RoundsPerShoeRefusal(6, 7, 3),
              "For the number of seats and decks specified, you must specify at least 4 rounds of cards dealt or not "
              "specify Rounds at all.");
}

// Burn Cards is dealt as the user set it, or refused by name when too few cards would stay for a
// round: 6 cards for each seat tab and for the dealer.
TEST(StartChecks, BurnCards)
{
    struct Case { int burn, cards, tabs; bool refused; };
    for (Case c : {Case{294, 312, 2, false}, {295, 312, 2, true}, {264, 312, 7, false}, {265, 312, 7, true},
                   {100, 312, 2, false}, {0, 36, 7, false}, {1, 36, 7, true}})
        EXPECT_EQ(!BurnCardsRefusal(c.burn, c.cards, c.tabs).empty(), c.refused)
            << c.burn << " of " << c.cards << ", " << c.tabs << " tabs";
    EXPECT_EQ(MostBurnCards(312, 7), 264);
    EXPECT_EQ(BurnCardsRefusal(300, 312, 7),
              "Burn Cards is 300, more than the 264 cards a shoe of 312 cards can burn and still deal a round at this "
              "table. Lower Burn Cards on the Setup page and start again.");
}

// The start of a run deals the burn cards the Setup page shows, brought below a shuffle point the
// shoe is dealt to (and said), in the run's records and in the configuration's file; a number that
// leaves too few cards for a round is refused by the box's name, and nothing is cut.
TEST(StartRun, BurnCardsAreDealtAsSetOrRefusedByName)
{
    const struct {
        int simType, players, shufflePoint, burn, dealt;
        const char* refusal;
    } cases[] = {
        {0, 3, 78, 100, 77, ""},
        {0, 3, 78, 60, 60, ""},
        {0, 3, 26, 60, 25, ""},
        {0, 3, 0, 294, 294, ""},
        {0, 3, 0, 295, 295, "Burn Cards is 295, more than the 294 cards a shoe of 312 cards can burn and still deal a "
                            "round at this table. Lower Burn Cards on the Setup page and start again."},
        {1, 7, 10, 264, 9, ""},
        {1, 7, 0, 264, 264, ""},
        {1, 7, 0, 300, 300, "Burn Cards is 300, more than the 264 cards a shoe of 312 cards can burn and still deal a "
                            "round at this table. Lower Burn Cards on the Setup page and start again."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.burn) + " burned, shuffle point " + std::to_string(c.shufflePoint));
        Launch l("sr-burn-" + std::to_string(&c - cases),
                 ConfigSpec{.simType = c.simType, .players = c.players, .decks = 6, .shufflePoint = c.shufflePoint,
                            .burn = c.burn});
        // Shown as the record holds them; the seat tabs rebuilt at the start bring them below the
        // shuffle point.
        l.env.form.model().setSpin(12, c.burn);
        ASSERT_EQ(l.env.form.model().spin(12), c.burn);
        l.env.messages.clear();
        EXPECT_EQ(l.run(), !*c.refusal);
        EXPECT_EQ(l.starter.lastRefusal(), c.refusal);
        EXPECT_EQ(l.shown, *c.refusal ? 0 : 1);
        EXPECT_EQ(l.env.P.BurnCards(), c.dealt);
        SimParamRecord disk;
        ASSERT_TRUE(ReadRecord(l.env.file(".zra"), 1, disk).ok());
        EXPECT_EQ(disk.BurnCards(), c.dealt);
        if (c.dealt != c.burn) {
            ASSERT_FALSE(l.env.messages.empty());
            EXPECT_EQ(l.env.messages.front(), BurnCardsUnderShufflePointText(c.burn, c.shufflePoint, c.dealt));
        }
    }
}

TEST(StartChecks, BlockSizes)
{
    struct Case { double rounds; int32_t limit; bool extending; double done; int32_t first, block; };
    const Case cases[] = {
        {25e6, 10'000'000, false, 0, 10'000'000, 10'000'000},
        {7e6, 10'000'000, false, 0, 7'000'000, 7'000'000},
        {7e6, 5'000'000, false, 0, 5'000'000, 5'000'000},
        // Extending 12 million rounds to 300,000 million under the shorter limit: the first part
        // ends at 15 million.
        {3e11, 5'000'000, true, 12e6, 3'000'000, 5'000'000},
        // An extension whose first part would end within 10,000 rounds of a boundary plays a full one.
        {3e11, 5'000'000, true, 14'995'000, 5'000'000, 5'000'000},
        {20e6, 10'000'000, true, 12e6, 8'000'000, 8'000'000},
    };
    for (const Case& c : cases) {
        BlockPlan p = PlanBlocks(c.rounds, c.limit, c.extending, c.done);
        EXPECT_EQ(p.first, c.first) << c.rounds << " from " << c.done;
        EXPECT_EQ(p.block, c.block) << c.rounds << " from " << c.done;
    }
    EXPECT_EQ(BlockLimit(1, false), 5'000'000);
    EXPECT_EQ(BlockLimit(0, true), 5'000'000);
    EXPECT_EQ(BlockLimit(0, false), 10'000'000);
}

TEST(StartChecks, SimulatorSupport)
{
    struct Case { int type, hands; bool sad, mcs, custom; std::string expectEnd; };
    const Case cases[] = {
        {0, 2, false, false, false, "change the simulator to Multi-Tracking."},
        {1, 2, false, false, false, ""},
        {4, 3, false, false, false, ""},
        {0, 1, true, true, false, ""},
        {1, 1, true, false, false, "Surrender after Double only supported by the Standard simulator in this release. "
                                   "Return to the Setup page and change the simulator to Standard."},
        {4, 1, false, true, false, "Multi-Card Surrender only supported by the Standard simulator in this release. "
                                   "Return to the Setup page and change the simulator to Standard."},
        {0, 1, false, false, true, "change the simulator to Multi-Tracking."},
        {3, 1, false, false, true, ""},
        {2, 1, false, false, true, "change the simulator to Multi-Tracking."},
    };
    for (const Case& c : cases) {
        std::string got = SimulatorRefusal(c.type, c.hands, c.sad, c.mcs, c.custom);
        if (c.expectEnd.empty())
            EXPECT_EQ(got, "") << c.type;
        else
            EXPECT_TRUE(got.ends_with(c.expectEnd)) << c.type << ": " << got;
    }
}

TEST(StartChecks, StartPlay)
{
    struct Case { int16_t mode, force; bool every; };
    for (Case c : {Case{0, 0, true}, {1, -1, true}, {1, 0, false}, {2, -1, false}, {3, 0, false}, {4, 1, false}})
        EXPECT_EQ(PlaysEveryRound({c.mode, c.force}), c.every) << c.mode << "/" << c.force;
}

TEST(StartRun, StandardRunStartsWithDerivedFields)
{
    Launch l("sr-ok");
    l.env.form.model().setText("Text2", "0.5");
    ASSERT_TRUE(l.run()) << l.last();
    EXPECT_EQ(l.shown, 1);
    EXPECT_EQ(l.state.SimRunning, -1);
    EXPECT_DOUBLE_EQ(l.env.P.currency(2850), 5'000'000.0);
    EXPECT_EQ(l.env.P.i32(1358), 5'000'000);
    EXPECT_EQ(l.env.P.i32(1362), 5'000'000);
    EXPECT_EQ(l.env.P.byte(1370), 1);
    EXPECT_EQ(l.env.P.i16(1399), l.env.P.i16(1352));
    EXPECT_EQ(l.env.P.BetFileName(7), "sambet08.bet");
    EXPECT_EQ(l.env.P.PlayFileName2(0), "samply01.ply");
    EXPECT_EQ(l.env.P.raw()[1712 + 12], 0); // padded with code 0, not blanks
    // Stored as the run reads it.
    SimParamRecord disk;
    ASSERT_TRUE(ReadRecord(l.env.file(".zra"), 1, disk));
    EXPECT_EQ(disk.i32(1358), 5'000'000);
}

namespace {
// A multi-betting strategy whose first component number is garbage: the engine would look for
// sambet-6338.zr. Its start-play setting says the seat plays every round, so only the check of
// the file stops it.
void AttachDamagedRamp(Launch& l, int16_t n)
{
    auto rec = std::make_unique<BetStrategyRecord>();
    rec->setTablesConverted(-1);
    rec->setMultiDepth(-1);
    rec->setComponentNo(0, -6338);
    ASSERT_TRUE(WriteRecord(BetStrategyPath(l.env.dir, n), 1, *rec).ok());
    l.env.S.setI16(994, 0, n);
    l.env.S.setBetStratName(0, "My Ramp");
    l.env.form.getcfg(); // the pages show the seat's strategy, as the launch stores them back
}
} // namespace

TEST(StartRun, RefusalsStopBeforeTheWindow)
{
    struct Case {
        const char* name;
        void (*prepare)(Launch&);
        std::string message;
    };
    const Case cases[] = {
        {"multi-hand on Standard", [](Launch& l) { l.env.S.setI16(1070, 0, 2); },
         "Sorry, multi-hand betting strategies are only supported by the Multi-Tracking simulator in this release. "
         "Return to the Setup page and change the simulator to Multi-Tracking."},
        {"custom bonus on Standard", [](Launch& l) { l.env.P.setI16(5745, 3, -1); },
         "Sorry, Custom Bonuses are only supported by the Index Generator, Multi-Tracking and Real Shuffle "
         "simulators. Return to the Setup page and change the simulator to Multi-Tracking."},
        {"modified shoe too big",
         [](Launch& l) {
             SetupModel& m = l.env.form.model();
             m.setChecked("optx", 103, true);
             for (int col = 0; col < 9; ++col)
                 m.setCell("GShoe", 2, col, "32");
             m.setCell("GShoe", 2, 9, "129"); // 417 cards
         },
         "Cannot specify more than 416 cards."},
        {"shuffles text", [](Launch& l) { l.env.form.model().setText("TextShuf", "many"); },
         "Shuffles before new decks is not numeric"},
        {"rounds text", [](Launch& l) { l.env.form.model().setText("Text2", "lots"); }, "Number of hands is not numeric"},
        {"no hands per hour", [](Launch& l) { l.env.form.model().setSpin(1, 0); }, kNoHandsPerHourRefusal},
        {"everyone wongs", [](Launch& l) { l.env.S.setI16(994, 0, 30003); l.env.form.model().setSpin(9, 1); },
         std::string(kWongingRefusal)},
        {"missing betting file",
         [](Launch& l) {
             l.env.S.setI16(994, 0, 12);
             l.env.S.setBetStratName(0, "Gone Ramp");
             l.env.form.getcfg();
         },
         "The betting strategy of Seat #1, \"Gone Ramp\", cannot be used: File not found: sambet12.zr. Attach another "
         "strategy to the seat and start again."},
        {"damaged betting file", [](Launch& l) { AttachDamagedRamp(l, 12); },
         "The betting strategy of Seat #1, \"My Ramp\", cannot be used: The betting strategy file sambet12.zr is "
         "damaged: the strategy number of component 1 is -6338; it must lie between 1 and 32767. Attach another "
         "strategy to the seat and start again."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Launch l(std::string("sr-no-") + std::to_string(&c - cases), ConfigSpec{.decks = 8});
        c.prepare(l);
        EXPECT_FALSE(l.run());
        EXPECT_EQ(l.shown, 0);
        EXPECT_EQ(l.state.SimRunning, 0);
        EXPECT_EQ(l.starter.lastRefusal(), c.message);
    }
}

namespace {
void AttachMyHiLo(Launch& l)
{
    l.env.S.setPlayStrat(0, 111);
    l.env.S.setPlayStratName(0, "My Hi-Lo");
}
} // namespace

// A seat whose strategy file is missing, empty or cut short is refused before the statistics
// window opens, naming the seat, the strategy and the file; the inference strategy only matters
// with the cards dealt face down.
TEST(StartRun, StrategyFilesAreCheckedBeforeTheWindow)
{
    struct Case {
        const char* name;
        void (*prepare)(Launch&);
        std::string message; // "" starts
    };
    const Case cases[] = {
        {"deleted", [](Launch& l) { AttachMyHiLo(l); },
         "The playing strategy of Seat #1, \"My Hi-Lo\", cannot be used: File not found: RUZ111.dat. Attach another "
         "strategy to the seat and start again."},
        {"emptied",
         [](Launch& l) {
             AttachMyHiLo(l);
             ASSERT_TRUE(WriteFileAtomic(l.env.dir / "RUZ111.dat", std::string()).ok());
         },
         "The playing strategy of Seat #1, \"My Hi-Lo\", cannot be used: The strategy file RUZ111.dat is empty. "
         "Attach another strategy to the seat and start again."},
        {"cut short",
         [](Launch& l) {
             AttachMyHiLo(l);
             ASSERT_TRUE(WriteFileAtomic(l.env.dir / "RUZ111.dat", std::string(100, 'x')).ok());
         },
         "The playing strategy of Seat #1, \"My Hi-Lo\", cannot be used: The strategy file RUZ111.dat is damaged: it "
         "holds 100 bytes, not a whole record of 17008 bytes. Attach another strategy to the seat and start again."},
        {"whole", [](Launch& l) { AttachMyHiLo(l); ASSERT_TRUE(WriteRecord(l.env.dir / "RUZ111.dat", 1, StrategyRecord{}).ok()); },
         ""},
        {"side count missing", [](Launch& l) { l.env.S.setSideCountStrat(0, 150); },
         "The side-count strategy of Seat #1, number 150, cannot be used: File not found: RUZ150.dat. Attach another "
         "strategy to the seat and start again."},
        {"inference face up",
         [](Launch& l) {
             l.env.S.setInferenceStrat(0, 120);
             l.env.P.setFaceDown(0);
         },
         ""},
        {"inference face down",
         [](Launch& l) {
             l.env.S.setInferenceStrat(0, 120);
             l.env.S.setInferenceName(0, "Tables");
             l.env.P.setFaceDown(1);
         },
         "The counting-by-inference strategy of Seat #1, \"Tables\", cannot be used: File not found: USC120.dat. "
         "Attach another strategy to the seat and start again."},
        {"inference face down, whole",
         [](Launch& l) {
             l.env.S.setInferenceStrat(0, 120);
             l.env.P.setFaceDown(1);
             ASSERT_TRUE(WriteRecord(l.env.dir / "USC120.dat", 1, InferenceRecord{}).ok());
         },
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Launch l(std::string("sr-files-") + std::to_string(&c - cases));
        c.prepare(l);
        l.env.form.getcfg();
        EXPECT_EQ(l.run(), c.message.empty()) << l.last();
        EXPECT_EQ(l.shown, c.message.empty() ? 1 : 0);
        EXPECT_EQ(l.starter.lastRefusal(), c.message);
    }

    // On the Multi-Tracking simulator every seat plays its own strategy.
    EXPECT_EQ(StrategyFilesRefusal(std::filesystem::temp_directory_path() / "kelvane-no-such-folder", SimParamRecord{},
                                   SimSetupRecord{}, 2, false),
              "The playing strategy of Seat #1, number 0, cannot be used: File not found: RUZ0.dat. Attach another "
              "strategy to the seat and start again.");
}

// A configuration's files, checked without the set-up window (as a batch checks its entries),
// give the refusal the launch itself gives for the same configuration, and nothing for one the
// launch starts.
TEST(StartRun, ConfigurationFilesGiveTheLaunchsOwnRefusal)
{
    struct Case {
        const char* name;
        ConfigSpec spec;
        void (*prepare)(Launch&);
        bool refused;
    };
    const Case cases[] = {
        {"runnable", {}, [](Launch&) {}, false},
        {"deleted playing strategy", {}, [](Launch& l) { AttachMyHiLo(l); }, true},
        {"two hands on the Standard simulator", {}, [](Launch& l) { l.env.S.setI16(1070, 0, 2); }, true},
        {"betting file missing", {}, [](Launch& l) { l.env.S.setI16(994, 0, 100); }, true},
        {"betting file damaged", {}, [](Launch& l) { AttachDamagedRamp(l, 100); }, true},
        {"a side bet paying more than a run carries", ConfigSpec{.simType = 1, .players = 2},
         [](Launch& l) {
             l.env.P.setCustomRuleChecks(10, -1);
             l.env.P.setCustomVariablePay(10, 99999999);
         },
         true},
        {"every seat back-counting", ConfigSpec{.simType = 1, .players = 2},
         [](Launch& l) {
             for (size_t s = 0; s < 7; ++s)
                 l.env.S.setI16(994, s, 30003);
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Launch l(std::string("sr-cfgfiles-") + std::to_string(&c - cases), c.spec);
        c.prepare(l);
        l.env.form.getcfg();
        ASSERT_TRUE(WriteConfigRecords(l.env.dir, "Entry", l.env.P, l.env.S).ok());
        const std::string fromFiles = ConfigurationRefusal(l.env.dir, std::string("Entry"));
        EXPECT_EQ(l.run(), !c.refused) << l.starter.lastRefusal();
        EXPECT_EQ(fromFiles, l.starter.lastRefusal());
    }
}

// "Custom TC On" ticked for a seat the engine sets up stops the launch before the statistics window
// opens when the seat has no custom true-count table, or one the engine cannot use, naming the seat;
// the configuration's files give the same refusal. A seat whose last table set plays by the running
// count (its own strategy, or at a single table the second heat level's) makes no true count and
// reads no table; a seat the run does not play is not looked at.
TEST(StartRun, CustomTrueCountTableOfEverySeatThatUsesItIsChecked)
{
    auto on = [](Launch& l, size_t seat) {
        l.env.P.setCustomTCOn(seat, -1);
        l.env.P.setCustomTCRows(seat, 0);
    };
    // Playing strategy 140 counts by the running count ("No Adjustment"), 141 by half decks.
    auto strategies = [](Launch& l) {
        StrategyRecord rec;
        ASSERT_TRUE(WriteRecord(l.env.dir / "RUZ141.dat", 1, rec).ok());
        rec.setTrueCountDivisor(2);
        ASSERT_TRUE(WriteRecord(l.env.dir / "RUZ140.dat", 1, rec).ok());
    };
    auto noTable = [](int seat) {
        return "\"Custom TC On\" is ticked for Seat #" + std::to_string(seat) +
               ", which has no custom true-count table. Make one with \"Set Custom\" on the TC Calc page, or untick "
               "\"Custom TC On\", and start again.";
    };
    const std::string correct = " Correct it with \"Set Custom\" on the TC Calc page and start again.";
    struct Case {
        const char* name;
        ConfigSpec spec;
        std::function<void(Launch&)> prepare;
        std::string message;  // "" starts
        bool damagedFile = false; // the configuration's files are refused as damaged before the start
    };
    const ConfigSpec twoSeats{.simType = 1, .players = 2};
    const Case cases[] = {
        {"off", {}, [](Launch&) {}, ""},
        {"on without a table", {}, [&](Launch& l) { on(l, 0); }, noTable(1)},
        {"on with the default table", {}, [&](Launch& l) { on(l, 0); StoreDefaultTrueCountTable(0, l.env.P); }, ""},
        {"a table of 25 rows", {},
         [&](Launch& l) {
             on(l, 0);
             StoreDefaultTrueCountTable(0, l.env.P);
             l.env.P.setCustomTCRows(0, 25);
         },
         "The custom true-count table of Seat #1 has 25 rows; it can have 1 to 24." + correct, true},
        {"a divisor that is no number", {},
         [&](Launch& l) {
             on(l, 0);
             StoreDefaultTrueCountTable(0, l.env.P);
             l.env.P.setCustomTCFactor(7 * 3, std::numeric_limits<float>::quiet_NaN());
         },
         "The custom true-count table of Seat #1: \"Divisor\" of row 4 is not a number." + correct, true},
        {"a seat playing by the running count", {},
         [&](Launch& l) {
             on(l, 0);
             strategies(l);
             l.env.S.setPlayStrat(0, 140);
         },
         ""},
        {"the second heat level playing by the running count", {},
         [&](Launch& l) {
             on(l, 0);
             strategies(l);
             l.env.S.setPlayStrat(0, 141);
             l.env.P.setHoleCarding(0);
             l.env.P.setHeatOn(1, -1);
             l.env.P.setHeatStrat(2, 140);
         },
         ""},
        {"the first heat level playing by the running count", {},
         [&](Launch& l) {
             on(l, 0);
             strategies(l);
             l.env.S.setPlayStrat(0, 141);
             l.env.P.setHoleCarding(0);
             l.env.P.setHeatOn(0, -1);
             l.env.P.setHeatStrat(0, 140);
         },
         noTable(1)},
        {"seat 2 at a single table", {}, [&](Launch& l) { on(l, 1); }, ""},
        {"seat 2 at a multi-seat table", twoSeats, [&](Launch& l) { on(l, 1); }, noTable(2)},
        {"seat 3 of two players", twoSeats, [&](Launch& l) { on(l, 2); }, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Launch l(std::string("sr-customtc-") + std::to_string(&c - cases), c.spec);
        c.prepare(l);
        l.env.form.getcfg();
        ASSERT_TRUE(WriteConfigRecords(l.env.dir, "Entry", l.env.P, l.env.S).ok());
        const std::string fromFiles = ConfigurationRefusal(l.env.dir, std::string("Entry"));
        if (c.damagedFile) {
            EXPECT_EQ(fromFiles.rfind("The configuration \"Entry\" is damaged (", 0), 0u) << fromFiles;
            EXPECT_NE(fromFiles.find("of the custom true-count table, Seat #1"), std::string::npos) << fromFiles;
        } else {
            EXPECT_EQ(fromFiles, c.message);
        }
        EXPECT_EQ(RunFilesRefusal(l.env.dir, l.env.P, l.env.S), c.message);
        EXPECT_EQ(l.run(), c.message.empty()) << l.starter.lastRefusal();
        EXPECT_EQ(l.starter.lastRefusal(), c.message);
        EXPECT_EQ(l.shown, c.message.empty() ? 1 : 0);
    }
}

// A Real Shuffle run of a shuffle without steps is refused before the statistics window opens,
// naming the shuffle as the user knows it; with a step it starts.
TEST(StartRun, RealShuffleNeedsAShuffleWithSteps)
{
    Launch l("sr-shuffle", ConfigSpec{.simType = 4, .decks = 8});
    l.env.U.setShuffleNo(2001);
    ShuffleRecord shuffle = BlankShuffle("My Shuffle");
    ASSERT_TRUE(WriteShuffleFile(ShufflePath(l.env.dir, 2001), shuffle));
    EXPECT_FALSE(l.run());
    EXPECT_EQ(l.shown, 0);
    EXPECT_EQ(l.state.SimRunning, 0);
    EXPECT_EQ(l.starter.lastRefusal(), "The shuffle \"My Shuffle\" has no steps. Add its steps in the Shuffle Video "
                                       "Editor, or choose another shuffle in the shuffle library, before starting a "
                                       "Real Shuffle run.");
    EXPECT_EQ(l.last(), l.starter.lastRefusal());
    shuffle.setStepKind(2, 'T');
    shuffle.setFromPile(2, 2);
    shuffle.setToPile(2, 1);
    ASSERT_TRUE(WriteShuffleFile(ShufflePath(l.env.dir, 2001), shuffle));
    EXPECT_TRUE(l.run()) << l.last();
    EXPECT_EQ(l.shown, 1);
    // A step the interpreter can't carry out (the work letter, on pile 150) is refused by the
    // shuffle's file, as the library lists it and as Import refuses it.
    shuffle.setStepKind(3, 'X');
    shuffle.setToPile(3, 150);
    ASSERT_TRUE(WriteShuffleFile(ShufflePath(l.env.dir, 2001), shuffle));
    EXPECT_FALSE(l.run());
    EXPECT_EQ(l.shown, 1);
    EXPECT_EQ(l.starter.lastRefusal(), "The current shuffle cannot be played. The shuffle file USH2001.dat is damaged: "
                                       "Step 3 of the shuffle has an unknown kind \"X\". Choose another shuffle in "
                                       "the shuffle library before starting a Real Shuffle run.");
}

namespace {
// Strategy n of the data folder made unusable: emptied, cut to half its length, or replaced by
// random bytes of its own length.
enum class Damage { Emptied, Halved, Noise };
void DamageFile(const std::filesystem::path& file, Damage how)
{
    std::string bytes;
    ASSERT_TRUE(ReadWholeFile(file, bytes).ok());
    if (how == Damage::Emptied)
        bytes.clear();
    else if (how == Damage::Halved)
        bytes.resize(bytes.size() / 2);
    else
        FillPattern(std::span(reinterpret_cast<uint8_t*>(bytes.data()), bytes.size()), 845u);
    ASSERT_TRUE(WriteFileAtomic(file, bytes).ok());
}
void DamageBetStrategy(const std::filesystem::path& dir, int n, Damage how)
{
    DamageFile(dir / ("sambet" + std::to_string(n) + ".zr"), how);
}

// Seat 1 bets "Depth Switch" (sambet12.zr), a multi-strategy of the included strategy 30000 and,
// from card 100, strategy `second` (an included one, or a user's "Spread Six"), damaged `how`.
void WriteDepthSwitch(Launch& l, int16_t second, Damage how)
{
    auto rec = std::make_unique<BetStrategyRecord>();
    ASSERT_TRUE(ReadRecord(BetStrategyPath(l.env.dir, 30000), 1, *rec).ok());
    rec->setStratName("Spread Six");
    if (second < BetStrategyRecord::kFirstBuiltIn) {
        ASSERT_TRUE(WriteRecord(BetStrategyPath(l.env.dir, second), 1, *rec).ok());
    }
    rec->setStratName("Depth Switch");
    rec->setMultiDepth(-1);
    rec->setComponentNo(0, 30000);
    rec->setComponentNo(1, second);
    for (int k = 1; k < 6; ++k)
        rec->setComponentStartCard(k, k == 1 ? 100 : 9999);
    ASSERT_TRUE(WriteRecord(l.env.dir / "sambet12.zr", 1, *rec).ok());
    l.env.S.setBetStrat(0, 12);
    l.env.S.setBetStratName(0, "Depth Switch");
    DamageBetStrategy(l.env.dir, second, how);
}

// A Real Shuffle run of two players with the cut "Use ST Setup >>>>>", both zones counting, and
// the included strategies on every seat and in both play zones.
void MakeTrackingRun(Launch& l)
{
    l.env.U.setShuffleNo(2001);
    ShuffleRecord shuffle = BlankShuffle("My Shuffle");
    shuffle.setStepKind(2, 'T');
    shuffle.setFromPile(2, 2);
    shuffle.setToPile(2, 1);
    ASSERT_TRUE(WriteShuffleFile(ShufflePath(l.env.dir, 2001), shuffle));
    SimParamRecord& P = l.env.P;
    TrackingToParam(TrackingRecord(), P); // the set-up the tracking window makes of one never set
    SetTrackingDefaults(P);
    P.setCutChoice(4);
    P.setTrackSeat(0);
    P.setSTEnable(1);
    P.setSTEnable2(1);
    for (size_t k = 0; k < 4; ++k) {
        P.setTrackStrat(k, static_cast<int16_t>(k < 2 ? 0 : 30000));
        P.setTrackStratName(k, k < 2 ? "" : "1-6 Spread");
    }
}

// The tracking set-up of a tracking run (MakeTrackingRun) whose counting zones have no betting
// strategy: how the two zones bet (1 counting, 2 a fixed bet, 0 not at all), the tracker's chances
// of the cut (at any count, and from a count difference of the third number), the two slugs' skips,
// and how the cut is chosen (4 "Use ST Setup >>>>>", 0 at random). The defaults are those of
// MakeTrackingRun.
struct ZonesWithoutABet {
    int16_t enable = 1, enable2 = 1;
    std::array<int16_t, 3> cut = {100, 100, 0};
    std::array<int16_t, 2> skips = {0, 0};
    int16_t cutChoice = 4;
};
std::function<void(Launch&)> TrackingRunWith(ZonesWithoutABet z)
{
    return [z](Launch& l) {
        MakeTrackingRun(l);
        SimParamRecord& P = l.env.P;
        P.setTrackStrat(3, 0);
        P.setSTEnable(z.enable);
        P.setSTEnable2(z.enable2);
        for (size_t i = 0; i < z.cut.size(); ++i)
            P.setSTPerc(i, z.cut[i]);
        for (size_t i = 0; i < z.skips.size(); ++i)
            P.setSTSkip(i, z.skips[i]);
        P.setCutChoice(z.cutChoice);
    };
}

// A configuration prepared by a case either starts (begins and ends "") or is refused by Start
// with a message that begins and ends so and names the damage between; a batch entry of the same
// files gets the same refusal.
struct SlotCase {
    const char* name;
    ConfigSpec spec;
    std::function<void(Launch&)> prepare;
    std::string begins, ends; // "" and "": the run starts
    // When the configuration's files are refused as damaged where they are read (a field no window
    // writes), the start of the refusal a batch entry of them gets; "" when it is Start's own.
    std::string damagedFiles = {};
};

template <size_t N>
void ExpectStartsOrRefusals(const SlotCase (&cases)[N], const char* tag)
{
    for (const SlotCase& c : cases) {
        SCOPED_TRACE(c.name);
        Launch l(std::string(tag) + std::to_string(&c - cases), c.spec);
        c.prepare(l);
        l.env.form.getcfg();
        const bool starts = c.begins.empty();
        EXPECT_EQ(l.run(), starts) << l.starter.lastRefusal();
        EXPECT_EQ(l.shown, starts ? 1 : 0);
        const std::string& got = l.starter.lastRefusal();
        EXPECT_TRUE(got.starts_with(c.begins) && got.ends_with(c.ends)) << got;
        if (!c.ends.empty()) {
            EXPECT_GT(got.size(), c.begins.size() + c.ends.size()) << got; // the damage is named
        }
        // Start's own refusal is also the one a batch entry of these files gets.
        ASSERT_TRUE(WriteConfigRecords(l.env.dir, "Entry", l.env.P, l.env.S).ok());
        if (c.damagedFiles.empty())
            EXPECT_EQ(ConfigurationRefusal(l.env.dir, std::string("Entry")), got);
        else
            EXPECT_EQ(ConfigurationRefusal(l.env.dir, std::string("Entry")).rfind(c.damagedFiles, 0), 0u);
    }
}
} // namespace

// Every betting strategy a run reads is checked before the statistics window opens, the included
// ones too, and a strategy of a slot is refused by the name of the slot and of the strategy: the
// seats' strategies with the components of a multi-strategy, the heat levels' strategies while
// heat is on, and the play zones' strategies of a shuffle-tracking run. A tracking run whose
// counting zones would bet from an empty slot is refused.
TEST(StartRun, EveryBettingStrategyARunReadsIsChecked)
{
    const std::string seat1 = "The betting strategy of Seat #1, \"1-6 Spread\", cannot be used: The betting strategy file "
                              "sambet30000.zr ";
    const std::string attach = " Attach another strategy to the seat and start again.";
    using Case = SlotCase;
    const Case cases[] = {
        {"included, emptied", {}, [](Launch& l) { DamageBetStrategy(l.env.dir, 30000, Damage::Emptied); },
         seat1 + "is empty." + attach, ""},
        {"included, halved", {}, [](Launch& l) { DamageBetStrategy(l.env.dir, 30000, Damage::Halved); },
         seat1 + "is damaged: it holds 11753 bytes, not a whole record of 23507 bytes." + attach, ""},
        {"included, random bytes", {}, [](Launch& l) { DamageBetStrategy(l.env.dir, 30000, Damage::Noise); },
         seat1 + "is damaged: ", attach},
        {"the third seat of a table", ConfigSpec{.simType = 1, .players = 3},
         [](Launch& l) {
             l.env.S.setBetStrat(2, 12);
             l.env.S.setBetStratName(2, "Mine");
             WriteBetStrategy(l.env.dir, 12);
             DamageBetStrategy(l.env.dir, 12, Damage::Noise);
         },
         "The betting strategy of Seat #3, \"Mine\", cannot be used: The betting strategy file sambet12.zr is damaged: ",
         attach},
        {"a component of a multi-strategy", {}, [](Launch& l) { WriteDepthSwitch(l, 30001, Damage::Emptied); },
         "The betting strategy of Seat #1, \"Depth Switch\", cannot be used: its component 2 (betting strategy 30001) "
         "cannot be used: The betting strategy file sambet30001.zr is empty." + attach,
         ""},
        {"a component whose file still keeps its name", {}, [](Launch& l) { WriteDepthSwitch(l, 13, Damage::Halved); },
         "The betting strategy of Seat #1, \"Depth Switch\", cannot be used: its component 2 (\"Spread Six\") cannot "
         "be used: The betting strategy file sambet13.zr is damaged: it holds 11753 bytes, not a whole record of 23507 "
         "bytes." + attach,
         ""},
        {"a component whose name is garbled", {}, [](Launch& l) { WriteDepthSwitch(l, 13, Damage::Noise); },
         "The betting strategy of Seat #1, \"Depth Switch\", cannot be used: its component 2 (betting strategy 13) "
         "cannot be used: The betting strategy file sambet13.zr is damaged: ",
         attach},
        {"a heat level while heat is on",
         {},
         [](Launch& l) {
             l.env.P.setHeatOn(1, -1);
             l.env.P.setHeatStrat(3, 30001);
             l.env.P.setHeatStratName(3, "Heavy Cover");
             DamageBetStrategy(l.env.dir, 30001, Damage::Halved);
         },
         "The betting strategy of heat level 2, \"Heavy Cover\", cannot be used: The betting strategy file "
         "sambet30001.zr is damaged: it holds 11753 bytes, not a whole record of 23507 bytes. Attach another strategy "
         "to the heat level and start again.",
         ""},
        {"a heat level while heat is off",
         {},
         [](Launch& l) {
             l.env.P.setHeatStrat(3, 30001);
             DamageBetStrategy(l.env.dir, 30001, Damage::Halved);
         },
         "", ""},
        {"a play zone of a tracking run", ConfigSpec{.simType = 4, .players = 2},
         [](Launch& l) {
             MakeTrackingRun(l);
             l.env.P.setTrackStrat(2, 30001);
             l.env.P.setTrackStratName(2, "Heavy Cover");
             DamageBetStrategy(l.env.dir, 30001, Damage::Noise);
         },
         "The betting strategy of the poor-slug play zone, \"Heavy Cover\", cannot be used: The betting strategy file "
         "sambet30001.zr is damaged: ",
         " Attach another strategy in the Shuffle Tracking Setup window and start again."},
        {"counting zones with a rich-slug strategy", ConfigSpec{.simType = 4, .players = 2},
         [](Launch& l) { MakeTrackingRun(l); }, "", ""},
        {"counting zones without one", ConfigSpec{.simType = 4, .players = 2}, TrackingRunWith({}),
         kEmptyZoneBetRefusal, ""},
        {"only the poor slug counting, without one", ConfigSpec{.simType = 4, .players = 2},
         TrackingRunWith({.enable2 = 0}), kEmptyZoneBetRefusal, ""},
        {"fixed-bet zones without one", ConfigSpec{.simType = 4, .players = 2},
         TrackingRunWith({.enable = 2, .enable2 = 2}), "", ""},
        {"counting zones without one, the cut never got", ConfigSpec{.simType = 4, .players = 2},
         TrackingRunWith({.cut = {0, 0, 0}}), "", ""},
        {"counting zones without one, the cut got at a large count", ConfigSpec{.simType = 4, .players = 2},
         TrackingRunWith({.cut = {0, 1, 0}}), kEmptyZoneBetRefusal, ""},
        // From a difference of 3, which both slugs have at least.
        {"counting zones without one, the cut got at a small count only", ConfigSpec{.simType = 4, .players = 2},
         TrackingRunWith({.cut = {1, 0, 3}, .skips = {3, 2}}), "", ""},
        {"counting zones without one, the poor slug cut at a small count", ConfigSpec{.simType = 4, .players = 2},
         TrackingRunWith({.cut = {1, 0, 3}, .skips = {2, 2}}), kEmptyZoneBetRefusal, ""},
        {"counting zones without one, random cut", ConfigSpec{.simType = 4, .players = 2},
         TrackingRunWith({.cutChoice = 0}), "", ""},
    };
    ExpectStartsOrRefusals(cases, "sr-bet-");
}

namespace {
// Playing strategy n of the data folder: a copy of the included "Complete Basic Strategy".
void WritePlayingStrategy(const std::filesystem::path& dir, int16_t n)
{
    std::filesystem::copy_file(StrategyPath(dir, 5), dir / ("RUZ" + StrategyFileNumber(n) + ".dat"),
                               std::filesystem::copy_options::overwrite_existing);
}
// Every seat plays the included "Complete Basic Strategy", a single strategy: beside it a seat
// reads the heat levels' or hole carding's strategies.
void SingleStrategies(Launch& l)
{
    for (size_t s = 0; s < 7; ++s)
        l.env.S.setPlayStrat(s, 5);
}
// Playing strategy 20001: a multi-depth strategy of the included strategy 5 and, from card 100,
// strategy 150; with `secondPlays` false the list ends after the first.
void WriteDepthStrategy(const std::filesystem::path& dir, bool secondPlays)
{
    StrategyRecord md;
    md.setMultiDepth(-1);
    md.setDepthSwitchMode(0);
    md.setDepthStrategies(0, 5);
    md.setDepthStrategies(1, 150);
    md.setDepthStartCards(0, 1);
    for (int j = 1; j < 6; ++j)
        md.setDepthStartCards(j, j == 1 && secondPlays ? 100 : 9999);
    ASSERT_TRUE(WriteRecord(StrategyPath(dir, 20001), 1, md).ok());
}
// Seat 1 plays "Depth Play", the multi-depth strategy 20001 of WriteDepthStrategy with its second
// component `component`, beside a copy of the included strategy 5 under that number.
void DepthStrategyNaming(Launch& l, int16_t component)
{
    WriteDepthStrategy(l.env.dir, true);
    StrategyRecord md;
    ASSERT_TRUE(ReadRecord(StrategyPath(l.env.dir, 20001), 1, md).ok());
    md.setDepthStrategies(1, component);
    ASSERT_TRUE(WriteRecord(StrategyPath(l.env.dir, 20001), 1, md).ok());
    if (component != 20001)
        std::filesystem::copy_file(StrategyPath(l.env.dir, 5), StrategyPath(l.env.dir, component));
    l.env.S.setPlayStrat(0, 20001);
    l.env.S.setPlayStratName(0, "Depth Play");
}
std::string DepthComponentRefusal(int component)
{
    return "The playing strategy of Seat #1, \"Depth Play\", cannot be used: The strategy file RUZ20001.dat is "
           "damaged: the multi-depth components' strategy number, component 2 is " +
           std::to_string(component) + "; it must be an included or user strategy";
}
} // namespace

// Every playing strategy and inference table a run reads is checked before the statistics window
// opens, the included ones too, and refused by the name of its slot and of the strategy: the
// seats' strategies with the components of a multi-depth strategy that the run plays, the heat
// levels' strategies while heat is on at a single table, the hole-card strategies while hole
// carding is on, the play zones' strategies of a shuffle-tracking run, the basic strategy every
// strategy is loaded with, and the counting-by-inference table of a game dealt face down. A slot
// the run does not read refuses nothing. A tracking player without a seat is refused too, and so
// is a tracking set-up never made or damaged.
TEST(StartRun, EveryPlayingStrategyARunReadsIsChecked)
{
    const std::string seat = " Attach another strategy to the seat and start again.";
    using Case = SlotCase;
    const Case cases[] = {
        {"an included strategy of the seat, random bytes", {},
         [](Launch& l) {
             l.env.S.setPlayStrat(0, 5);
             l.env.S.setPlayStratName(0, "Complete Basic Strategy");
             DamageFile(StrategyPath(l.env.dir, 5), Damage::Noise);
         },
         "The playing strategy of Seat #1, \"Complete Basic Strategy\", cannot be used: The strategy file RUZ5.dat "
         "is damaged: the ",
         seat},
        {"a user's strategy of the third seat, halved", ConfigSpec{.simType = 1, .players = 3},
         [](Launch& l) {
             WritePlayingStrategy(l.env.dir, 150);
             l.env.S.setPlayStrat(2, 150);
             l.env.S.setPlayStratName(2, "My Play");
             DamageFile(StrategyPath(l.env.dir, 150), Damage::Halved);
         },
         "The playing strategy of Seat #3, \"My Play\", cannot be used: The strategy file RUZ150.dat is damaged: it "
         "holds 8504 bytes, not a whole record of 17008 bytes." + seat,
         ""},
        {"a component of a multi-depth strategy", {},
         [](Launch& l) {
             WriteDepthStrategy(l.env.dir, true);
             l.env.S.setPlayStrat(0, 20001);
             l.env.S.setPlayStratName(0, "Depth Play");
         },
         "The playing strategy of Seat #1, \"Depth Play\", cannot be used: its component 2 (playing strategy 150) "
         "cannot be used: File not found: RUZ150.dat." + seat,
         ""},
        {"a component named by the name its damaged file keeps", {},
         [](Launch& l) {
             WriteDepthStrategy(l.env.dir, true);
             WritePlayingStrategy(l.env.dir, 150);
             DamageFile(StrategyPath(l.env.dir, 150), Damage::Halved);
             l.env.S.setPlayStrat(0, 20001);
             l.env.S.setPlayStratName(0, "Depth Play");
         },
         "The playing strategy of Seat #1, \"Depth Play\", cannot be used: its component 2 (\"Complete Basic "
         "Strategy\") cannot be used: The strategy file RUZ150.dat is damaged: it holds 8504 bytes, not a whole record of "
         "17008 bytes." + seat,
         ""},
        {"a component after the last one played", {},
         [](Launch& l) {
             WriteDepthStrategy(l.env.dir, false);
             l.env.S.setPlayStrat(0, 20001);
         },
         "", ""},
        // No strategy has the number 20000, even where a file of that name lies in the folder; a
        // multi-depth strategy is no component either.
        {"a component numbered 20000", {}, [](Launch& l) { DepthStrategyNaming(l, 20000); },
         DepthComponentRefusal(20000), seat},
        {"a multi-depth component", {}, [](Launch& l) { DepthStrategyNaming(l, 20001); }, DepthComponentRefusal(20001),
         seat},
        {"heat level 1 while it is on", {},
         [](Launch& l) {
             SingleStrategies(l);
             l.env.P.setHoleCarding(0);
             l.env.P.setHeatOn(0, -1);
             l.env.P.setHeatStrat(0, 150);
             l.env.P.setHeatStratName(0, "Heat Play");
             WritePlayingStrategy(l.env.dir, 150);
             DamageFile(StrategyPath(l.env.dir, 150), Damage::Noise);
         },
         "The playing strategy of heat level 1, \"Heat Play\", cannot be used: The strategy file RUZ150.dat is "
         "damaged: the ",
         " Attach another strategy to the heat level and start again."},
        {"heat level 2 while only level 1 is on", {},
         [](Launch& l) {
             SingleStrategies(l);
             l.env.P.setHoleCarding(0);
             l.env.P.setHeatOn(0, -1);
             l.env.P.setHeatStrat(2, 150);
         },
         "", ""},
        {"heat at a multi-seat table", ConfigSpec{.simType = 1, .players = 2},
         [](Launch& l) {
             SingleStrategies(l);
             l.env.P.setHoleCarding(0);
             l.env.P.setHeatOn(0, -1);
             l.env.P.setHeatStrat(0, 150);
         },
         "", ""},
        {"hole carding's high strategy", {},
         [](Launch& l) {
             SingleStrategies(l);
             l.env.P.setHoleCarding(-1);
             l.env.P.setHoleCardStrat(0, 150);
             l.env.P.setHoleCardStratName(0, "Peek Play");
         },
         "The HC High Strategy of hole carding, \"Peek Play\", cannot be used: File not found: RUZ150.dat. Attach "
         "another strategy under \"Hole Carding Strategies\" on the Hole Card tab of Nuances and start again.",
         ""},
        {"heat under hole carding", {},
         [](Launch& l) {
             SingleStrategies(l);
             l.env.P.setHoleCarding(-1);
             l.env.P.setHeatOn(0, -1);
             l.env.P.setHeatStrat(0, 150);
         },
         "", ""},
        {"a play zone of a tracking run", ConfigSpec{.simType = 4, .players = 2},
         [](Launch& l) {
             MakeTrackingRun(l);
             SingleStrategies(l);
             l.env.P.setTrackStrat(1, 150);
             l.env.P.setTrackStratName(1, "Zone Play");
             WritePlayingStrategy(l.env.dir, 150);
             DamageFile(StrategyPath(l.env.dir, 150), Damage::Emptied);
         },
         "The playing strategy of the rich-slug play zone, \"Zone Play\", cannot be used: The strategy file "
         "RUZ150.dat is empty. Attach another strategy in the Shuffle Tracking Setup window and start again.",
         ""},
        {"a play zone, random cut", ConfigSpec{.simType = 4, .players = 2},
         [](Launch& l) {
             MakeTrackingRun(l);
             SingleStrategies(l);
             l.env.P.setTrackStrat(1, 150);
             l.env.P.setCutChoice(0);
         },
         "", ""},
        {"a tracking seat plays the first component only", ConfigSpec{.simType = 4, .players = 2},
         [](Launch& l) {
             MakeTrackingRun(l);
             WriteDepthStrategy(l.env.dir, true);
             l.env.S.setPlayStrat(1, 20001);
         },
         "", ""},
        {"the basic strategy", {},
         [](Launch& l) { DamageFile(StrategyPath(l.env.dir, 5), Damage::Halved); },
         "The included basic strategy, \"Complete Basic Strategy\", which every run reads beside its playing "
         "strategies, cannot be used: The strategy file RUZ5.dat is damaged: it holds 8504 bytes, not a whole record "
         "of 17008 bytes. Put the program's own file back and start again.",
         ""},
        {"an inference table, random bytes", {},
         [](Launch& l) {
             std::filesystem::copy_file(std::filesystem::path(KELVANE_SOURCE_DIR) / "data" / "shipped" / "USC30100.dat",
                                        l.env.dir / "USC120.dat");
             DamageFile(l.env.dir / "USC120.dat", Damage::Noise);
             l.env.S.setInferenceStrat(0, 120);
             l.env.S.setInferenceName(0, "Read Them");
             l.env.P.setFaceDown(1);
         },
         "The counting-by-inference strategy of Seat #1, \"Read Them\", cannot be used: The counting-by-inference "
         "strategy file USC120.dat is damaged: ",
         seat},
        {"a tracking player past the table", ConfigSpec{.simType = 4, .players = 2},
         [](Launch& l) {
             MakeTrackingRun(l);
             l.env.P.setTrackSeat(20);
         },
         "The tracking player (Player 3) plays no hand at the table. Choose a player who plays with \"Player\" in the "
         "Shuffle Tracking Setup window, or seat more players, and start again.",
         ""},
        {"a tracking player at the table", ConfigSpec{.simType = 4, .players = 2},
         [](Launch& l) {
             MakeTrackingRun(l);
             l.env.P.setTrackSeat(10);
         },
         "", ""},
        {"a tracking set-up never made", ConfigSpec{.simType = 4, .players = 2},
         [](Launch& l) {
             MakeTrackingRun(l);
             l.env.P.setTrackRows(0, 0);
         },
         kTrackingNeverSetRefusal, ""},
        {"a damaged tracking set-up", ConfigSpec{.simType = 4, .players = 2},
         [](Launch& l) {
             MakeTrackingRun(l);
             l.env.P.setSTNeutral(41);
         },
         "Shuffle tracking: the shuffle-tracking set-up of this configuration is damaged: The neutral count is 41; it "
         "must be a number from -40 to 40. Open \"Shuffle Tracking Setup\" on the Shuffling tab of the Nuances page "
         "to set it up again, and start again.",
         "",
         "The configuration \"Entry\" is damaged (the tracking \"Neutral Count\" is 41; it must be a number from -40 to "
         "40) and cannot be opened."},
    };
    ExpectStartsOrRefusals(cases, "sr-play-");
}

TEST(StartRun, BackCountingSeats)
{
    struct Case {
        const char* name;
        int type, players;
        SeatStartPlay seat0, others;
        bool starts;
    };
    const SeatStartPlay rc{3, 0}, tc{4, -1}, shuffleForced{1, -1}, shuffleOnly{1, 0};
    const Case cases[] = {
        {"multi-tracking, every seat by count", 1, 3, rc, tc, false},
        {"multi-tracking, one seat leaves at the shuffle", 1, 3, rc, shuffleForced, true},
        {"multi-tracking, shuffle start without forced exit", 1, 3, shuffleOnly, shuffleOnly, false},
        {"standard with three players", 0, 3, tc, tc, true},
        {"standard alone", 0, 1, tc, tc, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Launch l(std::string("sr-bc-") + std::to_string(&c - cases), ConfigSpec{.simType = c.type, .players = c.players});
        for (size_t s = 0; s < 7; ++s)
            l.env.S.setI16(994, s, static_cast<int16_t>(s == 0 ? 100 : 101));
        WriteBetStrategy(l.env.dir, 100, c.seat0);
        WriteBetStrategy(l.env.dir, 101, c.others);
        EXPECT_EQ(l.run(), c.starts) << l.starter.lastRefusal();
        if (!c.starts) {
            EXPECT_EQ(l.starter.lastRefusal(), kWongingRefusal);
        }
    }
}

// The included strategies are read from the data folder as the engine reads them: a seat alone
// at the table starts with each of them but "Wong in at +2", and with that one once its file in
// the folder says it plays every round.
TEST(StartRun, IncludedBettingStrategiesAreReadFromTheirFiles)
{
    for (int n = 30000; n <= 30007; ++n) {
        SCOPED_TRACE(n);
        Launch l("sr-bi-" + std::to_string(n), ConfigSpec{.players = 1});
        l.env.form.model().setSpin(9, 1);
        l.env.S.setI16(994, 0, static_cast<int16_t>(n));
        l.env.form.getcfg();
        EXPECT_EQ(l.run(), n != 30003) << l.starter.lastRefusal();
        if (n == 30003) {
            EXPECT_EQ(l.starter.lastRefusal(), kWongingRefusal);
            WriteBetStrategy(l.env.dir, 30003);
            EXPECT_TRUE(l.run()) << l.starter.lastRefusal();
        }
    }
}

// Without "Use modified shoe" the check sees the standard shoe of the configured decks, and the
// grid shows it when the run starts.
TEST(StartRun, StandardShoeIgnoresStaleCounts)
{
    Launch l("sr-shoe", ConfigSpec{.decks = 6});
    SetupModel& m = l.env.form.model();
    ASSERT_FALSE(m.checked("optx", 103));
    for (int col = 0; col < 10; ++col)
        m.setCell("GShoe", 2, col, "50"); // 500 cards left over in the grid
    ASSERT_TRUE(l.run()) << l.starter.lastRefusal();
    for (int col = 0; col < 9; ++col)
        EXPECT_EQ(m.cell("GShoe", 2, col), "24");
    EXPECT_EQ(m.cell("GShoe", 2, 9), "96");
    EXPECT_EQ(l.env.P.i16(3620, 9), 96);
}

TEST(StartRun, ExtendingSizesTheFirstPart)
{
    Launch l("sr-ext");
    l.env.P.setByte(2867, 1); // the shorter limit
    l.env.P.setByte(2860, 2);
    l.env.P.setByte(2861, 2);
    l.env.S.setI16(1414, 0, -1);
    l.state.ExtendingRun = -1;
    l.state.Results->Result004 = 7e6;
    l.env.form.model().setText("Text2", "300000");
    ASSERT_TRUE(l.run()) << l.starter.lastRefusal();
    EXPECT_EQ(l.env.P.i32(1362), 5'000'000);
    EXPECT_EQ(l.env.P.i32(1358), 3'000'000); // the first part ends at 10 million
    // The extension starts in the second 5-million part (an odd one): seat 1, flagged, takes
    // code 7; seat 2 keeps its base code.
    EXPECT_EQ(l.env.P.byte(1032), 7);
    EXPECT_EQ(l.env.P.byte(1033), 2);
    SimParamRecord disk;
    ASSERT_TRUE(ReadRecord(l.env.file(".zra"), 1, disk));
    EXPECT_EQ(disk.i32(1358), 3'000'000);
    EXPECT_EQ(disk.i32(1362), 5'000'000);
}

TEST(StartRun, IndexGeneratorKeepsStoredRounds)
{
    Launch l("sr-ig");
    l.env.P.setCurrency(2850, 40e6);
    l.env.P.setI32(1358, 1'234'567);
    l.env.form.model().setText("Text2", "99");
    l.state.IndexGenRun = -1;
    ASSERT_TRUE(l.run()) << l.starter.lastRefusal();
    EXPECT_DOUBLE_EQ(l.env.P.currency(2850), 40e6);
    EXPECT_EQ(l.env.P.i32(1358), 1'234'567);
    EXPECT_EQ(l.env.P.i32(1362), 1'234'567);
    EXPECT_FALSE(std::filesystem::exists(l.env.file(".zra"))); // nothing re-stored from the pages
}

// An emptied session or heat box reaches the launch only when the pages are not re-stored.
TEST(StartRun, EmptyBoxesAreRefused)
{
    Launch l("sr-empty");
    l.state.AutoSimAfter = -1;
    l.env.form.model().setText("SessText", 0, "");
    EXPECT_FALSE(l.run());
    EXPECT_EQ(l.starter.lastRefusal(), "Session Bankroll is not numeric");

    Launch cap("sr-cap");
    cap.state.AutoSimAfter = -1;
    cap.env.form.model().setText("HeatText", 3, "99999999999999");
    ASSERT_TRUE(cap.run()) << cap.starter.lastRefusal();
    EXPECT_EQ(cap.env.form.model().text("HeatText", 3), "2000000000");
    EXPECT_EQ(cap.env.P.i32(8047), 2'000'000'000);
}

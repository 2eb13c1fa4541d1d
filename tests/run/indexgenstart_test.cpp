// "Start Gen" without a window: the checks and refusals, the snapshot, the strategy number, the
// risk-averse pre-simulation, the second pass of a multi-pass generation and the automatic
// simulation of the generated strategy, each seen through the hooks and the records.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "base/recordfile.h"
#include "records/configfiles.h"
#include "records/keptfiles.h"
#include "run/indexgenstart.h"

namespace kel {
namespace {

namespace fs = std::filesystem;

class StartGen : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = fs::temp_directory_path() /
              ("kelvane-startgen-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        ASSERT_TRUE(settingsFile.open(dir / "namessim.dat", UserSettingsRecord::kLength, true));
        settings.setSimName("Gen");
        settings.setLastUserStratNo(120);
        param.setSimType(3);
        param.setIndexSpeed(1);
        param.setRounds(7e6);
        param.setRiskAversion(1.0f);
        param.setIndexStrategyName("New Indexes");
        setup.setPlayStrat(0, 30);
        setup.setBetStrat(0, 30007);
        results = std::make_unique<ResultSet>();
        for (int t = -40; t <= 40; ++t) {
            results->Result083(40 - t, 0) = t;  // win/loss rises with the count
            results->Result089(40 - t, 0) = 100;
            results->Result086(40 - t, 0) = 400;
            results->Result087(40 - t, 0) = 2;
        }
        ASSERT_TRUE(WriteConfigRecords(dir, "Gen", param, setup));
        // The included betting strategies, as the data folder holds them.
        for (int n : {30006, 30007})
            fs::copy_file(fs::path(KELVANE_SOURCE_DIR) / "data" / "shipped" / ("sambet" + std::to_string(n) + ".zr"),
                          dir / ("sambet" + std::to_string(n) + ".zr"));
    }
    void TearDown() override
    {
        settingsFile.close();
        fs::remove_all(dir);
    }

    void Strategy(int n, const std::string& name)
    {
        StrategyRecord s;
        s.setStrategyName(name);
        ASSERT_TRUE(WriteRecord(dir / ("RUZ" + std::to_string(n) + ".dat"), 1, s));
    }

    IndexGenEnd Start()
    {
        IndexGenContext ctx{dir, param, setup, settings, settingsFile, strategy, results, indexStrategyNumber,
                            indexGenRun, autoSimAfter, simAbort, multiPassDone, playStratNo};
        IndexGenHooks h;
        h.storeConfig = [&] { log.push_back("store"); };
        h.saveConfig = [&] { log.push_back("save"); };
        h.doseats = [&] { log.push_back("doseats"); };
        h.getcfg = [&] {
            log.push_back("getcfg");
            if (onGetcfg)
                onGetcfg();
        };
        h.showMessage = [&](const std::string& t) { messages.push_back(t); };
        h.question = [&](const std::string& title, const std::string& text) {
            questions.push_back(title + ": " + text);
            return yes;
        };
        h.loadStrategy = [&] { log.push_back("load " + std::to_string(playStratNo)); };
        h.launchRun = [&] {
            log.push_back("run");
            if (onRun)
                onRun();
            return launches;
        };
        h.showIndexWindow = [&] {
            log.push_back("window");
            if (onWindow)
                onWindow();
        };
        h.filesRefusal = [&] { return filesRefusal; };
        h.burnRefusal = [&] {
            log.push_back("burn");
            return burnRefusal;
        };
        return StartIndexGenerator(ctx, h);
    }
    std::string Log() const
    {
        std::string s;
        for (const std::string& e : log)
            s += e + ";";
        return s;
    }

    fs::path dir;
    SimParamRecord param;
    SimSetupRecord setup;
    UserSettingsRecord settings;
    OpenRecordFile settingsFile;
    StrategyRecord strategy;
    std::unique_ptr<ResultSet> results;
    int16_t indexStrategyNumber = 0, indexGenRun = 0, autoSimAfter = 0, simAbort = 0, multiPassDone = 0;
    int16_t playStratNo = 0;
    std::vector<std::string> log, messages, questions;
    bool yes = true;
    bool launches = true; // false: the launch refuses the run
    std::function<void()> onRun, onWindow, onGetcfg;
    std::string filesRefusal; // what the check of the strategy files says
    std::string burnRefusal;  // what the launch of a Standard run of the records would say of Burn Cards
};

TEST_F(StartGen, RefusalsComeBeforeAnyRun)
{
    struct Case {
        const char* name;
        std::function<void(SimParamRecord&)> set;
        const char* message;
        bool snapshot;
    };
    const Case cases[] = {
        {"modified shoe, SD & Shoe", [](SimParamRecord& p) { p.setPayoffSwitch(23, -1); p.setIndexSets(1, -1); },
         "You cannot specify the Shoe && SD option with a modified deck.", false},
        {"modified shoe, All", [](SimParamRecord& p) { p.setPayoffSwitch(23, -1); p.setAllIndexes(-1); },
         "You cannot specify the ALL option with a modified deck.", false},
        {"risk aversion below 1", [](SimParamRecord& p) { p.setRAIndexes(-1); p.setRiskAversion(0.99f); },
         "Risk Aversion Ratio cannot be under 1.0", true},
        {"a strategy to create without a name",
         [](SimParamRecord& p) { p.setCreateStrategy(-1); p.setIndexStrategyName("   "); }, kNoStrategyName, false},
        {"a bonus paying more than a run carries",
         [](SimParamRecord& p) { p.setCustomRuleChecks(0, -1); p.setCustomVariablePay(0, 100001); },
         "The :10 Variable payoff of Bonus 1 is 100001; it must be between -100000 and 100000. Change it in Custom Rules "
         "and start again.",
         false},
        {"bad hand", [](SimParamRecord& p) {
             p.setCompDependent(-1);
             p.setCDHandCount(2);
             p.setCDKind(0, 6);
             p.setCDCards(0, 10);
             p.setCDCards(18, 6);
             p.setCDDealer(0, 10);
             p.setCDKind(1, 7); // insurance against a ten
             p.setCDCards(1, 10);
             p.setCDCards(19, 6);
             p.setCDDealer(1, 10);
         },
         "Row 2: Dealer card must be Ace for Insurance.", true},
    };
    for (const Case& c : cases) {
        SimParamRecord saved = param;
        c.set(param);
        fs::remove(dir / "temp.zra");
        log.clear();
        EXPECT_EQ(Start(), IndexGenEnd::Refused) << c.name;
        EXPECT_EQ(messages.back(), c.message) << c.name;
        EXPECT_EQ(fs::exists(dir / "temp.zra"), c.snapshot) << c.name;
        EXPECT_EQ(Log().find("window"), std::string::npos) << c.name;
        param = saved;
    }
    // A ratio of exactly 1 passes, and below 1 only matters with risk-averse indexes.
    param.setRiskAversion(0.5f);
    EXPECT_EQ(Start(), IndexGenEnd::Done);

    // A strategy file the index window's run would read, before anything is written.
    fs::remove(dir / "temp.zra");
    log.clear();
    filesRefusal = "The betting strategy of Seat #1 cannot be used.";
    EXPECT_EQ(Start(), IndexGenEnd::Refused);
    EXPECT_EQ(messages.back(), filesRefusal);
    EXPECT_FALSE(fs::exists(dir / "temp.zra"));
    EXPECT_EQ(Log().find("run"), std::string::npos);
    filesRefusal.clear();

    // The included flat bet the risk-averse pre-simulation plays, emptied: refused unless the
    // pre-simulation is skipped.
    ASSERT_TRUE(WriteFileAtomic(dir / "sambet30006.zr", std::string()).ok());
    param.setRAIndexes(-1);
    param.setRiskAversion(1.0f);
    log.clear();
    EXPECT_EQ(Start(), IndexGenEnd::Refused);
    EXPECT_EQ(messages.back(), "The betting strategy of the risk-averse pre-simulation, \"Flat Bet\", cannot be used: "
                               "The betting strategy file sambet30006.zr is empty. Check \"Skip RA PreSim\" on the "
                               "Indexes page, or put the program's own file back, and start again.");
    EXPECT_EQ(Log().find("run"), std::string::npos);
    param.setSkipRAPreSim(-1);
    EXPECT_EQ(Start(), IndexGenEnd::Done);
}

TEST_F(StartGen, StrategyNumberByName)
{
    param.setCreateStrategy(-1);
    Strategy(30, "New Indexes");  // a shipped number: never matched
    Strategy(150, "Other");
    Strategy(160, "New Indexes");
    yes = false;
    EXPECT_EQ(Start(), IndexGenEnd::Terminated);
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0], "Overwrite Confirm: Strategy New Indexes already exists. Do you wish to overwrite it?");
    EXPECT_EQ(messages.back(), "ZeZurir terminated.");
    EXPECT_TRUE(fs::exists(dir / "temp.zra"));

    yes = true;
    EXPECT_EQ(Start(), IndexGenEnd::Done);
    EXPECT_EQ(indexStrategyNumber, 160);

    param.setIndexStrategyName("Fresh");
    EXPECT_EQ(Start(), IndexGenEnd::Done);
    EXPECT_EQ(indexStrategyNumber, 121);
    UserSettingsRecord saved;
    ASSERT_TRUE(settingsFile.read(1, saved));
    EXPECT_EQ(saved.LastUserStratNo(), 121);

    // Composition-dependent runs write no strategy: the number stays.
    param.setCompDependent(-1);
    param.setCDHandCount(1);
    param.setCDKind(0, 6);
    param.setCDCards(0, 10);
    param.setCDCards(18, 6);
    param.setCDDealer(0, 10);
    EXPECT_EQ(Start(), IndexGenEnd::Done);
    EXPECT_EQ(indexStrategyNumber, 121);
}

TEST_F(StartGen, PreSimulationFillsTheRiskAverseTables)
{
    param.setRAIndexes(-1);
    param.setMaxBetCount(6);
    onRun = [&] {
        EXPECT_EQ(indexGenRun, -1);
        EXPECT_EQ(param.SimType(), 0);
        EXPECT_EQ(setup.BetStrat(0), kFlatBetStrategy);
        EXPECT_EQ(param.Rounds(), 300e6);
        SimParamRecord written;
        ASSERT_TRUE(ReadRecord(dir / "Gen.zra", 1, written));
        EXPECT_EQ(written.Rounds(), 300e6);
    };
    onWindow = [&] {
        EXPECT_EQ(indexGenRun, 0);
        EXPECT_EQ(param.SimType(), 3);
        EXPECT_EQ(param.Rounds(), 7e6);
        EXPECT_EQ(setup.BetStrat(0), 30007);
        EXPECT_FLOAT_EQ(param.RAAdvantageTable(0), 0.05f);
        EXPECT_FLOAT_EQ(param.RAAdvantageTable(40 + 5), 100.0f * 5 / 200);
        EXPECT_FLOAT_EQ(param.RAVarianceTable(40 + 10), param.RAVarianceTable(40 + 6));
    };
    EXPECT_EQ(Start(), IndexGenEnd::Done);
    // The seat tabs bring the burn cards under the shuffle point before the snapshot is taken. The
    // pages take the records back from the pre-simulation before they are saved again, with the
    // configuration's files.
    EXPECT_EQ(Log(), "store;doseats;store;burn;save;doseats;save;load 30;run;getcfg;save;window;save;getcfg;");
    // The snapshot is taken before the pre-simulation: the tables were the window's only.
    EXPECT_FLOAT_EQ(param.RAAdvantageTable(0), 0.0f);
    param.setSkipRAPreSim(-1);
    onWindow = nullptr;
    log.clear();
    EXPECT_EQ(Start(), IndexGenEnd::Done);
    EXPECT_EQ(Log(), "store;doseats;store;window;save;getcfg;");
}

TEST_F(StartGen, MultiPassRunsASecondPassUnlessAborted)
{
    param.setRAIndexes(-1);
    param.setMultiPassRA(-1);
    param.setCreateStrategy(-1);
    int windows = 0;
    onWindow = [&] {
        ++windows;
        if (windows == 2) {
            EXPECT_EQ(multiPassDone, -1);
            EXPECT_EQ(setup.PlayStrat(0), indexStrategyNumber); // the first pass's strategy
        }
    };
    EXPECT_EQ(Start(), IndexGenEnd::Done);
    EXPECT_EQ(windows, 2);
    EXPECT_EQ(multiPassDone, 0);
    EXPECT_EQ(setup.PlayStrat(0), 30); // the snapshot read back

    windows = 0;
    onWindow = [&] {
        ++windows;
        simAbort = -1; // the user aborted the generation
    };
    EXPECT_EQ(Start(), IndexGenEnd::Done);
    EXPECT_EQ(windows, 1);
}

// A pre-simulation its launch refuses (the launch says why) measures nothing: the first pass
// opens no index window and leaves the configuration as the snapshot holds it, in memory and in
// its files; a refused second pass leaves the first pass's strategy and finishes as usual.
TEST_F(StartGen, RefusedPreSimulationGeneratesNothingAndRestoresTheConfiguration)
{
    param.setRAIndexes(-1);
    param.setCreateStrategy(-1);
    // Rounds that are not whole millions, and the engine switch a file may hold: a pre-simulation
    // that ran would leave them rounded and cleared.
    param.setRounds(2.5e6);
    param.setEngineSwitch(-1);
    launches = false;
    // Right after the refused launch (the pages take the records back) the records are the
    // configuration as it was, before any snapshot is read back.
    onRun = [&] { EXPECT_EQ(param.SimType(), 0); };
    onGetcfg = [&] {
        EXPECT_EQ(param.Rounds(), 2.5e6);
        EXPECT_EQ(param.EngineSwitch(), -1);
        EXPECT_EQ(param.SimType(), 3);
        EXPECT_EQ(setup.BetStrat(0), 30007);
    };
    ASSERT_EQ(Start(), IndexGenEnd::Refused);
    EXPECT_EQ(Log(), "store;doseats;store;burn;save;doseats;save;load 30;run;getcfg;getcfg;");
    EXPECT_EQ(indexGenRun, 0);
    auto bytes = [](const fs::path& file) {
        std::string b;
        EXPECT_TRUE(ReadWholeFile(file, b).ok()) << file;
        return b;
    };
    EXPECT_TRUE(bytes(dir / "Gen.zra") == bytes(dir / "temp.zra"));
    EXPECT_TRUE(bytes(dir / "Gen.cfa") == bytes(dir / "temp.cfa"));
    SimParamRecord snapshot;
    ASSERT_TRUE(ReadRecord(dir / "temp.zra", 1, snapshot));
    EXPECT_TRUE(std::equal(param.raw().begin(), param.raw().end(), snapshot.raw().begin()));
    EXPECT_EQ(param.Rounds(), 2.5e6);
    EXPECT_EQ(param.EngineSwitch(), -1);
    EXPECT_EQ(setup.BetStrat(0), 30007);
    onGetcfg = nullptr;
    onRun = nullptr;
    param.setRounds(7e6);

    // The second pass refused: the first pass's window stays the only one.
    param.setMultiPassRA(-1);
    launches = true;
    int windows = 0;
    onWindow = [&] { ++windows; };
    int runs = 0;
    onRun = [&] { launches = ++runs == 1; }; // the first pre-simulation runs, the second is refused
    log.clear();
    EXPECT_EQ(Start(), IndexGenEnd::Done);
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(windows, 1);
    EXPECT_EQ(multiPassDone, 0);
    EXPECT_EQ(setup.PlayStrat(0), 30);
    EXPECT_EQ(param.Rounds(), 7e6);
    // The second pre-simulation ran on the first pass's strategy; the finish follows as after any pass.
    EXPECT_EQ(Log(), "store;doseats;store;burn;save;doseats;save;load 30;run;getcfg;save;window;load " +
                         std::to_string(indexStrategyNumber) + ";run;getcfg;save;getcfg;");
}

TEST_F(StartGen, AutoSimPlaysTheGeneratedStrategyThenRestores)
{
    param.setAutoSim(-1);
    param.setCreateStrategy(-1);
    bool ran = false;
    onRun = [&] {
        ran = true;
        EXPECT_EQ(autoSimAfter, -1);
        EXPECT_EQ(param.SimType(), 0);
        EXPECT_EQ(setup.PlayStrat(0), 121);
        EXPECT_EQ(settings.BatchIndex(), 1);
    };
    EXPECT_EQ(Start(), IndexGenEnd::Done);
    EXPECT_TRUE(ran);
    EXPECT_EQ(autoSimAfter, 0);
    EXPECT_EQ(setup.PlayStrat(0), 30);
    EXPECT_EQ(param.SimType(), 3);
    SimSetupRecord written;
    ASSERT_TRUE(ReadRecord(dir / "Gen.cfa", 1, written));
    EXPECT_EQ(written.PlayStrat(0), 30);
}

// Burn Cards the generation's runs (the pre-simulation, the automatic simulation) would refuse are
// refused with the other checks, before the question of the strategy to overwrite; a generation
// that launches neither is not judged by them.
TEST_F(StartGen, BurnCardsAreRefusedBeforeAnythingIsAsked)
{
    param.setCreateStrategy(-1);
    Strategy(160, "New Indexes");
    burnRefusal = "Burn Cards is 40, more than the 34 cards a shoe of 52 cards can burn and still deal a round at "
                  "this table. Lower Burn Cards on the Setup page and start again.";
    const struct {
        const char* name;
        bool ra, autoSim, refused;
    } cases[] = {
        {"pre-simulation", true, false, true},
        {"automatic simulation", false, true, true},
        {"pre-simulation skipped, no automatic simulation", false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        param.setRAIndexes(c.ra ? -1 : 0);
        param.setAutoSim(c.autoSim ? -1 : 0);
        log.clear();
        messages.clear();
        questions.clear();
        if (c.refused) {
            EXPECT_EQ(Start(), IndexGenEnd::Refused);
            EXPECT_EQ(messages, std::vector<std::string>{burnRefusal});
            EXPECT_TRUE(questions.empty());
            EXPECT_EQ(Log(), "store;doseats;store;burn;");
        } else {
            EXPECT_EQ(Start(), IndexGenEnd::Done);
            EXPECT_EQ(questions.size(), 1u);
            EXPECT_EQ(Log().find("burn"), std::string::npos);
        }
    }
}

// While the configuration's files hold a state of the generation's own (the pre-simulation's, the
// automatic simulation's), the files as the generation found them are kept on disk for a program
// that ends midway to put back at its next start. At the generation's end, done or refused,
// nothing is left kept; a generation that runs neither keeps nothing.
TEST_F(StartGen, TheFilesAsFoundAreKeptOnDiskWhileTheyHoldARunsState)
{
    param.setRAIndexes(-1);
    param.setAutoSim(-1);
    param.setCreateStrategy(-1);
    // The files as each generation finds them.
    std::string zra, cfa;
    auto start = [&] {
        EXPECT_TRUE(ReadWholeFile(dir / "Gen.zra", zra).ok());
        EXPECT_TRUE(ReadWholeFile(dir / "Gen.cfa", cfa).ok());
        return Start();
    };
    const fs::path keptFile = dir / KeptFileName(Keeper::Generation);
    int runs = 0;
    onRun = [&] {
        ++runs;
        SimParamRecord written;
        ASSERT_TRUE(ReadRecord(dir / "Gen.zra", 1, written));
        EXPECT_EQ(written.SimType(), 0); // the run's state
        std::vector<ConfigFilesCopy> kept;
        ASSERT_TRUE(ReadKeptOnDisk(dir, Keeper::Generation, kept).ok());
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(kept[0].name, "Gen");
        EXPECT_TRUE(kept[0].zra == zra);
        EXPECT_TRUE(kept[0].cfa == cfa);
    };
    EXPECT_EQ(start(), IndexGenEnd::Done);
    EXPECT_EQ(runs, 2); // the pre-simulation, then the generated strategy
    EXPECT_FALSE(fs::exists(keptFile));

    launches = false;
    runs = 0;
    EXPECT_EQ(start(), IndexGenEnd::Refused);
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(fs::exists(keptFile));

    launches = true;
    param.setRAIndexes(0);
    param.setAutoSim(0);
    runs = 0;
    onWindow = [&] { EXPECT_FALSE(fs::exists(keptFile)); };
    EXPECT_EQ(start(), IndexGenEnd::Done);
    EXPECT_EQ(runs, 0);
    EXPECT_FALSE(fs::exists(keptFile));
}

} // namespace
} // namespace kel

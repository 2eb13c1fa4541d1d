#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <vector>

#include "base/recordfile.h"
#include "fixture.h"
#include "launchvalues.h"
#include "records/configfiles.h"
#include "records/keptfiles.h"
#include "records/strategyfile.h"
#include "setup/multisim.h"
#include "setup/jobstep.h"
#include "setup/pagelogic.h"
#include "setup/startrun.h"

using namespace kel;
using namespace kel::setup;
using namespace kel::setup::test;

namespace {

void MakeRunnable(unsigned seed, SimParamRecord& P, SimSetupRecord& S)
{
    MakeConfig(ConfigSpec{.seed = seed}, P, S);
    for (size_t i = 0; i < 16; ++i)
        P.setI16(5745, i, 0);
    P.setI16(7741, 0);
    P.setI16(7743, 0);
    P.setI16(3538, 23, 0);
    for (size_t s = 0; s < 7; ++s) {
        S.setI16(994, s, 30000);
        S.setI16(1070, s, 1);
    }
    P.setHeatOn(0, 0);
    P.setHeatOn(1, 0);
    for (size_t k = 0; k < 2; ++k)
        P.setHoleCardStrat(k, 0); // the included strategy 0, read while hole carding is on
    S.setText(1008, 50, "config " + std::to_string(seed));
}

// The set-up window with the chain around it, and a run driver that ends each run the way the
// real one does: MultiSim first, then the batch, then unloading the statistics window.
struct Chain {
    Env env;
    PageLogic logic;
    LaunchValues values;
    LaunchState state{values.refs()};
    int multiSimRuns = 1;
    std::vector<std::string> batch = std::vector<std::string>(201);
    std::vector<std::pair<std::string, int>> runs; // configuration title and BatchIndex of each run
    std::vector<std::pair<std::string, bool>> toolMarks;
    std::map<int, bool> refuseRun; // BatchIndex whose MultiSim values break a check
    bool running = false;
    RunStarter starter;
    JobChain chain;

    explicit Chain(const std::string& tag)
        : env(tag), logic(env.form), starter(env.form, state, LaunchHooks{
                                                                   .unloadBetWindow = {},
                                                                   .multiSimCount = [this] { return multiSimRuns; },
                                                                   .DoMulti = [this] { applyMulti(); },
                                                                   .ShowSimWindow = [this] { started(); },
                                                               }),
          chain(env.U, values.ActivatePending, values.CurrentPageTool,
                JobChainPorts{
                              .readConfiguration = [this](const std::string& n) { return read(n); },
                              .getcfg = [this] { env.form.getcfg(); },
                              .showConfigPage = [this] { env.form.model().userSelectTab("vtab1", kConfigPage); },
                              .multiSimCount = [this] { return multiSimRuns; },
                              .batchEntry = [this](int n) { return batch[static_cast<size_t>(n)]; },
                              .setToolChecked = [this](const std::string& t, bool on) { toolMarks.push_back({t, on}); },
                              // As the program wires it: a refused start ends the set or batch.
                              .cmdsim_click = [this] {
                                  if (!starter.cmdsim_click())
                                      chain.LaunchRefused();
                              },
                          })
    {
        env.form.ConfigOpen = -1;
        SeedIncludedStrategies(env.dir);
    }

    void write(const std::string& name, unsigned seed)
    {
        SimParamRecord P;
        SimSetupRecord S;
        MakeRunnable(seed, P, S);
        // The seats' strategies are in the data folder, as a run needs.
        for (size_t s = 0; s < 7; ++s) {
            S.setSideCountStrat(s, 0);
            S.setInferenceStrat(s, 0);
            ASSERT_TRUE(WriteRecord(StrategyPath(env.dir, S.PlayStrat(s)), 1, StrategyRecord{}));
        }
        ASSERT_TRUE(WriteRecord(env.dir / (name + ".zra"), 1, P));
        ASSERT_TRUE(WriteRecord(env.dir / (name + ".cfa"), 1, S));
    }
    bool read(const std::string& name)
    {
        if (!ReadRecord(env.dir / (name + ".zra"), 1, env.P))
            return false;
        return ReadRecord(env.dir / (name + ".cfa"), 1, env.S).ok();
    }
    void applyMulti()
    {
        if (refuseRun.count(env.U.BatchIndex())) { // a shoe the run cannot deal
            env.form.model().setChecked("optx", 103, true);
            env.P.setI16(3620, 9, 400);
        }
    }
    void started()
    {
        runs.push_back({TrimField(env.S.text(1008, 50)), env.U.BatchIndex()});
        running = true;
    }
    // The end of the current run, then the user closing nothing: the unloaded statistics
    // window hands back to the set-up window, whose activation starts the next link.
    void playOut(int limit = 50)
    {
        while (running && limit-- > 0) {
            running = false;
            state.SimRunning = 0;
            bool unload = false;
            UserSettingsRecord& us = env.U;
            if (us.BatchIndex() < multiSimRuns) {
                us.setBatchIndex(static_cast<int16_t>(us.BatchIndex() + 1));
                unload = true;
            } else {
                us.setBatchIndex(static_cast<int16_t>(us.BatchIndex() + 1));
                if (us.BatchOn() > 0) {
                    int next = us.BatchOn() + 1;
                    if (next <= 200 && !batch[static_cast<size_t>(next)].empty() &&
                        std::filesystem::exists(env.dir / (batch[static_cast<size_t>(next)] + ".zra"))) {
                        us.setBatchOn(static_cast<int16_t>(next));
                        unload = true;
                    } else {
                        us.setBatchOn(0);
                        env.messages.push_back("Batch Complete.");
                    }
                }
            }
            if (unload) {
                chain.StatsWindowUnloaded();
                chain.Form_Activate();
            }
        }
    }
    void startFirst(const std::string& name)
    {
        env.U.setSimName(name);
        ASSERT_TRUE(read(name));
        env.form.getcfg();
        env.U.setBatchIndex(1);
        starter.cmdsim_click();
        playOut();
    }
};

} // namespace

TEST(JobChain, BatchRunsEveryEntryInOrderThenStops)
{
    Chain c("job-batch");
    for (int k = 1; k <= 4; ++k) {
        c.write("entry" + std::to_string(k), 10 + k);
        c.batch[static_cast<size_t>(k)] = "entry" + std::to_string(k);
    }
    c.env.U.setBatchOn(1);
    c.startFirst("entry1");

    ASSERT_EQ(c.runs.size(), 4u);
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(c.runs[static_cast<size_t>(k)].first, "config " + std::to_string(11 + k));
    EXPECT_EQ(c.env.U.BatchOn(), 0);
    EXPECT_EQ(c.env.messages.back(), "Batch Complete.");
    EXPECT_EQ(c.chain.ActivatePending, 0);
    EXPECT_FALSE(c.chain.Timer2Enabled);
    // An activation with nothing under way starts nothing more.
    EXPECT_FALSE(c.chain.Form_Activate());
    EXPECT_EQ(c.runs.size(), 4u);
}

TEST(JobChain, MultiSimSetPlaysEachRunThenStops)
{
    Chain c("job-multi");
    c.multiSimRuns = 4;
    c.write("set", 21);
    c.env.form.model().setCurrentTab("vtab1", kComplexPage);
    c.startFirst("set");

    ASSERT_EQ(c.runs.size(), 4u);
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(c.runs[static_cast<size_t>(k)].second, k + 1);
    EXPECT_EQ(c.env.U.BatchIndex(), 5);
    c.chain.StatsWindowUnloaded();
    EXPECT_TRUE(c.chain.Form_Activate()); // read again, but 5 - 1 is not below 4
    EXPECT_EQ(c.runs.size(), 4u);
    // Each step showed the Configuration page and marked "Setup".
    EXPECT_EQ(c.env.form.page(), kConfigPage);
    EXPECT_EQ(c.chain.CurrentPageTool, "Setup");
    ASSERT_FALSE(c.toolMarks.empty());
    EXPECT_EQ(c.toolMarks.back(), std::make_pair(std::string("Setup"), true));
}

TEST(JobChain, RefusedRunHaltsTheSet)
{
    Chain c("job-refused");
    c.multiSimRuns = 4;
    c.refuseRun[2] = true;
    c.write("set", 31);
    c.startFirst("set");

    ASSERT_EQ(c.runs.size(), 1u);
    EXPECT_EQ(c.env.U.BatchIndex(), 2);
    EXPECT_EQ(c.chain.ActivatePending, 0);
    EXPECT_EQ(c.state.SimRunning, 0);
}

// An entry that Start refuses when its turn comes ends the batch with Start's reason: the batch
// is no longer armed, so no later run carries it on.
TEST(JobChain, RefusedBatchEntryEndsTheBatch)
{
    Chain c("job-batch-refused");
    c.write("good", 61);
    c.write("bad", 62);
    c.write("after", 63);
    SimSetupRecord S;
    ASSERT_TRUE(ReadRecord(c.env.dir / "bad.cfa", 1, S));
    S.setPlayStrat(0, 111);
    S.setPlayStratName(0, "My Hi-Lo");
    ASSERT_TRUE(WriteRecord(c.env.dir / "bad.cfa", 1, S));
    c.batch[1] = "good";
    c.batch[2] = "bad";
    c.batch[3] = "after";
    c.env.U.setBatchOn(1);
    c.startFirst("good");

    ASSERT_EQ(c.runs.size(), 1u);
    EXPECT_EQ(c.env.U.BatchOn(), 0);
    ASSERT_FALSE(c.env.messages.empty());
    EXPECT_EQ(c.env.messages.back(), c.starter.lastRefusal());
    EXPECT_TRUE(c.starter.lastRefusal().find("\"My Hi-Lo\"") != std::string::npos) << c.starter.lastRefusal();
    EXPECT_FALSE(c.chain.Form_Activate());
    EXPECT_EQ(c.runs.size(), 1u);
    // A refusal with no batch under way has nothing to end, and asks for no save.
    EXPECT_FALSE(c.chain.LaunchRefused());
    c.env.U.setBatchOn(2);
    EXPECT_TRUE(c.chain.LaunchRefused());
    EXPECT_EQ(c.env.U.BatchOn(), 0);
}

// A batch entry that is itself a MultiSim set starts from its first run.
TEST(JobChain, NextBatchEntryStartsItsSetAtTheFirstRun)
{
    Chain c("job-batch-multi");
    c.multiSimRuns = 2;
    c.write("a", 41);
    c.write("b", 42);
    c.batch[1] = "a";
    c.batch[2] = "b";
    c.env.U.setBatchOn(1);
    c.startFirst("a");

    const std::vector<std::pair<std::string, int>> expected = {
        {"config 41", 1}, {"config 41", 2}, {"config 42", 1}, {"config 42", 2}};
    EXPECT_EQ(c.runs, expected);
}

// The activation reads the configuration again first; when it is gone the chain ends there.
TEST(JobChain, MissingConfigurationEndsTheChain)
{
    Chain c("job-missing");
    c.multiSimRuns = 3;
    c.write("set", 51);
    c.env.U.setSimName("set");
    c.env.U.setBatchIndex(2);
    std::filesystem::remove(c.env.dir / "set.zra");
    c.chain.StatsWindowUnloaded();
    EXPECT_FALSE(c.chain.Form_Activate()); // the rest of the activation goes on
    EXPECT_TRUE(c.runs.empty());
    EXPECT_EQ(c.chain.ActivatePending, 0);
}

// A set's configuration goes back when the continuation after its last run finds it ended: once,
// through the port that writes its files back as they were kept; a later keep does not replace the
// first (a batch entry's files are kept before its set starts), and the records each run starts
// from are forgotten with it.
TEST(JobChain, EndedSetPutsItsConfigurationBackOnce)
{
    Chain c("job-putback");
    c.multiSimRuns = 3;
    c.write("set", 61);
    c.env.U.setSimName("set");
    ASSERT_TRUE(c.read("set"));
    std::vector<std::string> putBack;
    JobChain chain(c.env.U, c.values.ActivatePending, c.values.CurrentPageTool,
                   JobChainPorts{
                           .readConfiguration = [&](const std::string& n) { return c.read(n); },
                           .getcfg = [&] { c.env.form.getcfg(); },
                           .multiSimCount = [&] { return c.multiSimRuns; },
                           .putBack =
                               [&](const ConfigFilesCopy& copy) {
                                   putBack.push_back(copy.name);
                                   const bool back = PutBackConfigFiles(c.env.dir, copy).ok();
                                   EXPECT_TRUE(back);
                                   return back;
                               },
                       });
    std::string zra, cfa;
    ASSERT_TRUE(ReadWholeFile(c.env.dir / "set.zra", zra).ok());
    ASSERT_TRUE(ReadWholeFile(c.env.dir / "set.cfa", cfa).ok());
    ConfigFilesCopy kept;
    ASSERT_TRUE(KeepConfigFiles(c.env.dir, "set", kept).ok());
    chain.KeepFiles(kept);
    chain.SetStarts("set", c.env.P, c.env.S);
    ConfigFilesCopy later;
    later.name = "other";
    chain.KeepFiles(later); // the first copy stays
    EXPECT_TRUE(chain.FilesKept());
    ASSERT_NE(chain.SetBaseOf("set"), nullptr);
    EXPECT_EQ(chain.SetBaseOf("set")->param, c.env.P);
    EXPECT_EQ(chain.SetBaseOf("other"), nullptr);

    // The runs leave their values in the files.
    for (int k = 1; k <= 3; ++k)
        multisim::ApplyRun(c.env.P, c.env.S, k);
    c.env.P.setBurnCards(25);
    ASSERT_TRUE(WriteRecord(c.env.dir / "set.zra", 1, c.env.P).ok());
    ASSERT_TRUE(WriteRecord(c.env.dir / "set.cfa", 1, c.env.S).ok());

    // Between runs nothing goes back.
    c.env.U.setBatchIndex(3);
    chain.StatsWindowUnloaded();
    chain.Form_Activate();
    EXPECT_TRUE(putBack.empty());
    // After the last run (or an abort) the set has ended.
    for (int16_t index : {int16_t{4}, int16_t{9999}}) {
        c.env.U.setBatchIndex(index);
        chain.StatsWindowUnloaded();
        chain.Form_Activate();
    }
    EXPECT_EQ(putBack, std::vector<std::string>{"set"});
    EXPECT_FALSE(chain.FilesKept());
    EXPECT_EQ(chain.SetBaseOf("set"), nullptr);
    std::string zraAfter, cfaAfter;
    ASSERT_TRUE(ReadWholeFile(c.env.dir / "set.zra", zraAfter).ok());
    ASSERT_TRUE(ReadWholeFile(c.env.dir / "set.cfa", cfaAfter).ok());
    EXPECT_TRUE(zraAfter == zra);
    EXPECT_TRUE(cfaAfter == cfa);

    // A refused launch ends a set as far as it went, and puts its configuration back too.
    chain.KeepFiles(kept);
    chain.LaunchRefused();
    EXPECT_EQ(putBack, (std::vector<std::string>{"set", "set"}));
}

// A batch whose put-back fails for one of its configurations (its file cannot be written) keeps
// that one alone on disk for the next start: the others are back, and a save of theirs before
// then is not written over. With every one back, nothing is kept.
TEST(JobChain, ABatchKeepsOnDiskWhatItCouldNotPutBackAlone)
{
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / "kelvane-job-batch-putback";
    fs::remove_all(dir);
    fs::create_directories(dir);
    UserSettingsRecord us;
    int16_t pending = 0;
    std::string tool;
    std::vector<std::string> tried;
    std::string failing = "B";
    JobChainPorts ports;
    ports.putBack = [&](const ConfigFilesCopy& copy) {
        tried.push_back(copy.name);
        return copy.name != failing;
    };
    ports.keepOnDisk = [&](Keeper k, const std::vector<ConfigFilesCopy>& c) { return KeepOnDisk(dir, k, c); };
    JobChain chain(us, pending, tool, ports);
    auto copyOf = [](const char* name) {
        ConfigFilesCopy c;
        c.name = name;
        c.zra = std::string("kept ") + name;
        return c;
    };
    ASSERT_TRUE(chain.BatchStarts({copyOf("A"), copyOf("B"), copyOf("C")}).ok());
    EXPECT_TRUE(chain.BatchFilesKept());
    chain.PutBackBatch();
    EXPECT_FALSE(chain.BatchFilesKept());
    EXPECT_EQ(tried, (std::vector<std::string>{"A", "B", "C"}));
    std::vector<ConfigFilesCopy> left;
    ASSERT_TRUE(ReadKeptOnDisk(dir, Keeper::Batch, left).ok());
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].name, "B");
    EXPECT_TRUE(left[0].zra == std::optional<std::string>("kept B"));

    failing.clear();
    ASSERT_TRUE(chain.BatchStarts({copyOf("A"), copyOf("B")}).ok());
    chain.PutBackBatch();
    ASSERT_TRUE(ReadKeptOnDisk(dir, Keeper::Batch, left).ok());
    EXPECT_TRUE(left.empty());
    EXPECT_FALSE(fs::exists(dir / KeptFileName(Keeper::Batch)));
    fs::remove_all(dir);
}

// Start Sim is refused while a set or batch is under way: a run of it is going, or its statistics
// window has closed and the next run is about to start.
TEST(JobChain, ChainUnderWayWhileARunOrTheNextLinkIsPending)
{
    struct Case {
        int runs, batchIndex, batchOn;
        bool runGoing, pending, underWay;
    };
    const Case cases[] = {
        {3, 1, 0, true, false, true},    // the set's first run
        {3, 2, 0, false, true, true},    // between runs
        {3, 3, 0, true, false, true},    // its last run
        {3, 4, 0, false, true, false},   // ended
        {3, 9999, 0, false, true, false}, // aborted
        {3, 2, 0, false, false, false},  // halted by a refused launch
        {1, 1, 0, true, false, false},   // a single run
        {1, 2, 2, false, true, true},    // a batch between entries
        {1, 2, 3, true, false, true},    // a batch entry playing
        {1, 2, 0, false, true, false},   // the batch is complete
    };
    for (const Case& k : cases) {
        UserSettingsRecord us;
        us.setBatchIndex(static_cast<int16_t>(k.batchIndex));
        us.setBatchOn(static_cast<int16_t>(k.batchOn));
        EXPECT_EQ(ChainUnderWay(us, k.runs, k.runGoing, k.pending), k.underWay)
            << k.runs << " runs, index " << k.batchIndex << ", batch " << k.batchOn;
    }
}

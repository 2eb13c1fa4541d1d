/*
 * Checks how a request for rounds is split into chunks and blocks, which engine kind is chosen,
 * and what a run leaves behind. The run tests play RunController against a fake engine in a
 * temporary directory; the hooks note engine requests, redraws, messages and window unloads, which
 * the tests compare with the results, settings and files once Run returns. The controller works on
 * the fixture's own settings and results, so a later run in the same test starts from the state
 * the previous one left unless the test sets it again.
 */
#include "run/rundriver.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "records/archivelog.h"
#include "run/tovek.h"
#include "tests/run/fakeengine.h"

namespace kel {
namespace {

namespace fs = std::filesystem;
using testing::FakeZrG;

TEST(RunPlanTest, ChunksCoverTheRequestInWholeBlocks)
{
    struct Case {
        double rounds;
        int64_t chunks;
        int32_t lastBlocks;
    };
    // A block is 62,500 rounds and a chunk holds at most 16 blocks. 1,000,001 rounds need 17
    // blocks, so a second chunk of 1 block follows the full one; 2,500,000 need 40, which gives
    // 16, 16 and 8.
    const Case cases[] = {
        {0, 0, 0},
        {-5, 0, 0},
        {1, 1, 1},
        {62'500, 1, 1},
        {62'501, 1, 2},
        {499'999, 1, 8},
        {1'000'000, 1, 16},
        {1'000'001, 2, 1},
        {1'500'000, 2, 8},
        {2'500'000, 3, 8},
        {3'000'000, 3, 16},
    };
    for (const Case& c : cases) {
        const ChunkPlan plan = PlanChunks(c.rounds);
        EXPECT_EQ(plan.chunks, c.chunks) << c.rounds;
        EXPECT_EQ(plan.lastChunkBlocks, c.lastBlocks) << c.rounds;
        // A request of zero or less has no chunks, so the rounding bounds apply to positive
        // requests only. A partial block is rounded up: 62,501 becomes 125,000, an excess of
        // 62,499, still less than one block.
        if (c.rounds > 0) {
            EXPECT_GE(plan.rounds(), c.rounds);
            EXPECT_LT(plan.rounds() - c.rounds, kRoundsPerBlock);
        }
    }
}

TEST(RunPlanTest, EngineChoice)
{
    struct Case {
        int16_t simType;
        int customRule; // -1 none
        int kind;
    };
    // Custom rules 7 and 15 call for the tracking engine whatever the simulation type: type 1
    // alone gives the multi-seat engine, but with rule 15 it gives tracking.
    const Case cases[] = {
        {0, -1, kEngineStandard}, {1, -1, kEngineMultiSeat}, {4, -1, kEngineTracking},
        {0, 7, kEngineTracking},  {1, 15, kEngineTracking},  {3, -1, kEngineStandard},
    };
    for (const Case& c : cases) {
        SimParamRecord p;
        p.setSimType(c.simType);
        if (c.customRule >= 0)
            p.setCustomRuleChecks(static_cast<size_t>(c.customRule), -1);
        // A custom rule's other switches do not choose the engine.
        p.setCustomRuleChecks(16 + 3, -1);
        EXPECT_EQ(ChooseEngineKind(p), c.kind) << c.simType << " " << c.customRule;
        EXPECT_EQ(NeedsTrackingEngine(p), c.kind == kEngineTracking);
    }
}

// Fixture for whole runs on the fake engine. A test sets the records, flags and callbacks first,
// calls Run, and then reads what the hooks collected.
class RunDriverTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = fs::temp_directory_path() /
              ("kel_rundriver_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        results = std::make_unique<ResultSet>();
        resultsPath = DefaultResultsPath(dir);
        param.setHandsPerHour(100);
        param.setRounds(2'000'000);
        setup.setConfigName("Test Config");
        // The run finds its records by this name, so it has to match the .zra and .cfa files
        // written below.
        settings.setSimName("Test Config");
        settings.setBatchIndex(1);
        ASSERT_TRUE(WriteRecord(dir / "Test Config.zra", 1, param).ok());
        ASSERT_TRUE(WriteRecord(dir / "Test Config.cfa", 1, setup).ok());
        ASSERT_TRUE(settingsFile.open(dir / "namessim.dat", UserSettingsRecord::kLength, true).ok());
        ASSERT_TRUE(settingsFile.write(1, settings).ok());
        // Figures that stay consistent whatever a chunk plays: every round at true count 0.
        engine.value = [this](std::string_view name, int32_t i, int32_t, int32_t) -> double {
            // Index 40 is the slot of true count 0; the other slots stay empty.
            if (i != 40)
                return 0;
            if (name == "zxsttccntocc")
                return engine.Rounds;
            if (name == "zxsttccnthdw")
                return engine.Rounds / 2;
            // A tenth of a unit is lost per round, so 3,000,000 rounds end at -300,000.
            if (name == "zxsttccnttwl")
                return -engine.Rounds / 10;
            if (name == "zxsttccnttubI")
                return engine.Rounds;
            return 0;
        };
    }
    void TearDown() override
    {
        settingsFile.close();
        fs::remove_all(dir);
    }

    // Back to the state of a new test, for tables of whole runs.
    void Fresh()
    {
        // The controller refers to the objects replaced below, so it goes first. The settings file
        // is closed next, because SetUp deletes its directory and opens it anew.
        controller.reset();
        settingsFile.close();
        engine = FakeZrG();
        param = SimParamRecord();
        setup = SimSetupRecord();
        settings = UserSettingsRecord();
        messages.clear();
        kindsAsked.clear();
        noEngine = false;
        reloadOnRedraw = false;
        unloads = 0;
        // SetUp writes the records again and installs the engine's figures, which went with the
        // old fake. The batch list, multiSimCount, indexGenRun, onYield, entryRefusal, progress
        // and yields keep their values, so a table that changes them has to set them for each
        // case.
        SetUp();
    }

    // Most hooks read the fixture when they are called, so a flag such as noEngine can change at
    // any time. entryRefusal is copied here instead and has to be set before Run.
    RunHooks Hooks()
    {
        RunHooks h;
        h.engineFor = [this](int kind, std::string* error) -> IZrG* {
            // The request is noted before a refusal, so kindsAsked also shows the kinds that were
            // not delivered.
            kindsAsked.push_back(kind);
            if (noEngine) {
                *error = "libDravo" + std::to_string(kind) + ".so not found";
                return nullptr;
            }
            return &engine;
        };
        h.yield = [this] {
            ++yields;
            if (onYield)
                onYield();
        };
        h.redraw = [this](const ChunkProgress& p) {
            progress.push_back(p);
            // The statistics window reloads the results file on view as its seat choice is built.
            if (reloadOnRedraw) {
                // Loading replaces the results in memory with those of the file at resultsPath.
                // The totals survive only if the run has already moved that path to its own file
                // and saved the chunk there.
                EXPECT_TRUE(LoadResults(resultsPath, dir, *results).ok());
            }
            // Between chunks the items hold whole chunks only.
            EXPECT_EQ(results->Result004, static_cast<double>(p.roundsPlayed));
        };
        h.showMessage = [this](const std::string& m) { messages.push_back(m); };
        // An unload is the sign that another run follows or that control goes back to the index
        // generator; a run that ends everything leaves the count at 0.
        h.unloadWindow = [this] { ++unloads; };
        h.multiSimCount = [this] { return multiSimCount; };
        h.batchEntryRefusal = entryRefusal;
        return h;
    }

    // Each call builds a new controller but keeps the same engine, so the engine's call counters
    // add up over several runs in one test.
    RunOutcome Run()
    {
        simRunning = -1;
        controller = std::make_unique<RunController>(
            RunContext{dir, settings, settingsFile, param, setup, *results, resultsPath, batch, simRunning, simAbort,
                       indexGenRun},
            Hooks());
        return controller->Run();
    }

    // Adds the rounds of all 81 true counts. With the fake's figures this must equal the rounds
    // played; a chunk counted twice or lost would show here.
    double TrueCountRounds() const
    {
        double sum = 0;
        for (int i = 0; i <= 80; ++i)
            sum += results->Result077(i, 0);
        return sum;
    }

    fs::path dir;
    FakeZrG engine;
    UserSettingsRecord settings;
    OpenRecordFile settingsFile;
    SimParamRecord param;
    SimSetupRecord setup;
    std::unique_ptr<ResultSet> results;
    fs::path resultsPath;
    // Entries 1 to 200 are the batch list and BatchOn is the index of the current one, with 0
    // meaning that no batch is running.
    std::array<std::string, 201> batch;
    int16_t simRunning = 0, simAbort = 0, indexGenRun = 0;
    // 1 means a single run with no set to continue.
    int multiSimCount = 1;
    std::function<std::string(const std::string&)> entryRefusal;
    bool noEngine = false;
    bool reloadOnRedraw = false;

    std::unique_ptr<RunController> controller;
    std::vector<int> kindsAsked;
    std::vector<ChunkProgress> progress;
    std::vector<std::string> messages;
    std::function<void()> onYield;
    int yields = 0;
    int unloads = 0;
};

TEST_F(RunDriverTest, ARunStartsFromZeroedResultsWhateverResultsFileIsOnView)
{
    // An archived run of 2 million rounds was loaded for viewing: its temp.SZZ is the file on view
    // and its results are in memory.
    auto archived = std::make_unique<ResultSet>();
    archived->Result004 = 2'000'000;
    archived->Result077(40, 0) = 2'000'000;
    archived->Result083(40, 0) = -12'345;
    ASSERT_TRUE(WriteResultsFile(dir / "temp.SZZ", *archived).ok());
    // The path now names the archived run's file. A run that kept it would bring the old 2,000,000
    // rounds back at the first redraw.
    resultsPath = dir / "temp.SZZ";
    ASSERT_TRUE(LoadResults(resultsPath, dir, *results).ok());
    reloadOnRedraw = true;
    param.setRounds(3'000'000);

    const RunOutcome out = Run();
    ASSERT_EQ(out.end, RunEnd::Completed) << out.error;
    EXPECT_EQ(resultsPath, DefaultResultsPath(dir));
    EXPECT_EQ(results->Result004, 3'000'000);
    EXPECT_EQ(TrueCountRounds(), 3'000'000);
    // 3,000,000 rounds at a loss of a tenth each give -300,000. Had the archived money stayed in,
    // the figure would be -312,345.
    EXPECT_EQ(results->Result083(40, 0), -300'000); // the run's own money only
    ArchiveLogRecord log;
    ASSERT_TRUE(ReadArchiveLog(dir, out.archiveNumber, log).ok());
    EXPECT_EQ(log.Rounds(), 3'000'000.0f);
}

TEST_F(RunDriverTest, PlaysTheRequestedRoundsAndFinishesTheRun)
{
    param.setRounds(2'500'000);
    param.setMassData(-1);
    const RunOutcome out = Run();

    EXPECT_EQ(out.end, RunEnd::Completed);
    EXPECT_EQ(kindsAsked, std::vector<int>{kEngineStandard});
    // The engine is initialised and set up once for the run, not once for each of the three
    // chunks.
    EXPECT_EQ(engine.initCalls, 1);
    EXPECT_EQ(engine.newSimNames, std::vector<std::string>{"Test Config"});
    EXPECT_EQ(fs::path(engine.Path), fs::path(dir.string() + "/"));
    EXPECT_EQ(engine.Mass, -1);
    EXPECT_EQ(engine.CBI, 0);
    EXPECT_EQ(engine.doSimCalls, 3);
    EXPECT_EQ(engine.doSimMCalls, 0);
    EXPECT_EQ(engine.sdOnAtCall, (std::vector<int32_t>{-1, -1, -1}));
    // The short last chunk stops on the driver's own budget, not as an abort.
    EXPECT_EQ(engine.Abort, 0);
    EXPECT_EQ(out.roundsPlayed, 2'500'000);
    EXPECT_EQ(results->Result004, 2'500'000.0);
    EXPECT_EQ(TrueCountRounds(), 2'500'000.0);
    ASSERT_EQ(progress.size(), 3u);
    EXPECT_EQ(progress.back().chunk, 3);
    EXPECT_EQ(progress.back().roundsPlanned, 2'500'000);

    EXPECT_EQ(simRunning, 0);
    EXPECT_EQ(messages, std::vector<std::string>{"Simulation Complete."});
    // The index moves on even after a single run, here from 1 to 2.
    EXPECT_EQ(settings.BatchIndex(), 2);
    EXPECT_EQ(unloads, 0);

    TovekRecord tovek;
    ASSERT_TRUE(ReadRecord(dir / "TOVEK.DAT", 1, tovek).ok());
    EXPECT_FLOAT_EQ(tovek.HandShare(40), 100.0f);
    EXPECT_FLOAT_EQ(tovek.Advantage(40), -1.0f); // a hundredth of a unit lost per unit bet
    EXPECT_EQ(out.archiveNumber, 1);
    EXPECT_TRUE(fs::exists(dir / "sl1.SZP"));
    ArchiveLogRecord log;
    ASSERT_TRUE(ReadArchiveLog(dir, 1, log).ok());
    EXPECT_EQ(log.Rounds(), 2'500'000.0f);
    EXPECT_EQ(log.Title(), "Test Config");
}

TEST_F(RunDriverTest, AbortStopsAfterTheCurrentBlockAndKeepsConsistentResults)
{
    param.setRounds(5'000'000);
    settings.setBatchOn(0);
    multiSimCount = 3;
    // The user presses stop during the 5th block of the second chunk.
    int blocks = 0;
    onYield = [&] {
        // The test on doSimCalls comes first, so blocks counts only yields made during the second
        // chunk.
        if (engine.doSimCalls == 2 && ++blocks == 5)
            controller->RequestAbort();
    };
    const RunOutcome out = Run();

    EXPECT_EQ(out.end, RunEnd::Aborted);
    EXPECT_EQ(engine.doSimCalls, 2);
    // One full chunk and five blocks: 1,000,000 + 312,500 = 1,312,500 rounds. The block in
    // progress is finished and counted.
    EXPECT_EQ(out.roundsPlayed, 1'000'000 + 5 * 62'500);
    EXPECT_EQ(results->Result004, static_cast<double>(out.roundsPlayed));
    EXPECT_EQ(TrueCountRounds(), results->Result004);
    EXPECT_EQ(results->Result006(0), results->Result004 / 2);
    EXPECT_EQ(messages, std::vector<std::string>{"Aborted"});
    // The caller's abort flag is cleared at the end of the run, while the engine's own flag stays
    // set.
    EXPECT_EQ(simAbort, 0);
    EXPECT_EQ(simRunning, 0);
    EXPECT_EQ(engine.Abort, -1); // cleared by the next run's NewSim
    // The index lands far past the 3 runs of the set and no unload follows, so an abort ends the
    // whole set and not just the current run.
    EXPECT_EQ(settings.BatchIndex(), 9999);
    EXPECT_EQ(settings.BatchOn(), 0);
    EXPECT_EQ(unloads, 0);
    EXPECT_TRUE(fs::exists(dir / "sl1.SZP")); // the partial run is archived
    EXPECT_TRUE(fs::exists(dir / "TOVEK.DAT"));
}

TEST_F(RunDriverTest, NoRoundsRequestedStillFinishesTheRun)
{
    // Zero rounds plan no chunks, so DoSim is never called, but the closing steps still write
    // TOVEK.DAT, archive the run and report completion.
    param.setRounds(0);
    const RunOutcome out = Run();
    EXPECT_EQ(out.end, RunEnd::Completed);
    EXPECT_EQ(engine.doSimCalls, 0);
    EXPECT_EQ(messages, std::vector<std::string>{"Simulation Complete."});
    TovekRecord tovek;
    ASSERT_TRUE(ReadRecord(dir / "TOVEK.DAT", 1, tovek).ok());
    // With no hands, a share worked out as 0/0 would be NaN; zero bytes throughout show that no
    // such value reached the record.
    for (uint8_t b : tovek.raw())
        ASSERT_EQ(b, 0);
    EXPECT_TRUE(fs::exists(dir / "sl1.SZP"));
}

TEST_F(RunDriverTest, MultiSimContinuation)
{
    struct Case {
        int16_t batchIndex;
        int runs;
        bool complete;
        int16_t nextIndex;
        int unloads;
    };
    // The set goes on while the next index is within the number of runs: 1 of 3 moves to 2 and
    // unloads the window, while 3 of 3 moves to 4 and is complete.
    const Case cases[] = {
        {1, 3, false, 2, 1},
        {3, 3, true, 4, 0},
        {1, 1, true, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.batchIndex);
        settings.setBatchIndex(c.batchIndex);
        multiSimCount = c.runs;
        messages.clear();
        unloads = 0;
        param.setRounds(1'000'000);
        Run();
        EXPECT_EQ(messages.empty() ? "" : messages[0], c.complete ? "Simulation Complete." : "");
        EXPECT_EQ(settings.BatchIndex(), c.nextIndex);
        EXPECT_EQ(unloads, c.unloads);
        UserSettingsRecord saved;
        ASSERT_TRUE(settingsFile.read(1, saved).ok());
        if (c.unloads) {
            EXPECT_EQ(saved.BatchIndex(), c.nextIndex); // saved before the window goes
        }
    }
}

TEST_F(RunDriverTest, BatchContinuation)
{
    // The batch entry asks for "Next Config" and the file is "next config.ZRA", so on a
    // case-sensitive file system the lookup itself has to ignore case.
    ASSERT_TRUE(WriteRecord(dir / "next config.ZRA", 1, param).ok()); // found in any letter case
    struct Case {
        const char* label;
        int16_t batchOn;
        std::string nextEntry;
        std::string message; // empty: the batch goes on
        int16_t batchOnAfter;
    };
    // Entries are fixed-width text, so trailing blanks are not part of the name, and an entry of
    // blanks or of zero bytes ends the batch normally. A missing file or a name containing a path
    // ends it with a message that quotes the name.
    const std::vector<Case> cases = {
        {"next entry runs", 1, "Next Config                              ", "", 2},
        {"blank entry", 1, "                                                  ", "Batch Complete.", 0},
        {"zero entry", 1, std::string(50, '\0'), "Batch Complete.", 0},
        {"missing file", 4, "Gone", "Batch ended: the configuration file \"Gone.zra\" was not found.", 0},
        {"not a bare name", 1, "../../etc/passwd", "Batch ended: \"../../etc/passwd\" is not a valid configuration name.",
         0},
        {"after the last entry", 200, "", "Batch Complete.", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        batch.fill("");
        // Entry 200 is the last element of the array, so it has no next entry to fill in.
        if (c.batchOn < 200)
            batch[static_cast<size_t>(c.batchOn + 1)] = c.nextEntry;
        settings.setBatchOn(c.batchOn);
        settings.setBatchIndex(1);
        messages.clear();
        unloads = 0;
        Run();
        // A batch run never reports "Simulation Complete.".
        EXPECT_EQ(messages, c.message.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.message});
        EXPECT_EQ(settings.BatchOn(), c.batchOnAfter);
        // The window is unloaded only when the batch goes on; a message and an unload exclude each
        // other.
        EXPECT_EQ(unloads, c.message.empty() ? 1 : 0);
        UserSettingsRecord saved;
        ASSERT_TRUE(settingsFile.read(1, saved).ok());
        EXPECT_EQ(saved.BatchOn(), c.batchOnAfter);
    }
    EXPECT_FALSE(fs::exists(dir / "Gone.zra")); // the test never creates the file
}

// Before the batch moves to an entry, the entry is checked as Start would check it: a good entry
// runs, one Start would refuse ends the batch naming the entry and Start's reason.
TEST_F(RunDriverTest, BatchEntryThatStartWouldRefuseEndsTheBatch)
{
    ASSERT_TRUE(WriteRecord(dir / "Good.zra", 1, param).ok());
    ASSERT_TRUE(WriteRecord(dir / "Refused.zra", 1, param).ok());
    std::vector<std::string> asked;
    entryRefusal = [&](const std::string& name) {
        asked.push_back(name);
        return name == "Refused" ? std::string("The playing strategy of Seat #1 cannot be used.") : std::string();
    };
    batch.fill("");
    // No file named "First" exists. The run plays the configuration named in the settings, and
    // only the next entry of the list is looked up.
    batch[1] = "First";
    batch[2] = "Good                ";
    batch[3] = "Refused";
    settings.setBatchIndex(1);
    settings.setBatchOn(1);
    Run();
    EXPECT_EQ(settings.BatchOn(), 2);
    EXPECT_EQ(unloads, 1);
    EXPECT_TRUE(messages.empty());

    // The first run moved the index to 2; it is set back so that entry 2 also starts at run 1.
    settings.setBatchIndex(1);
    unloads = 0;
    Run();
    EXPECT_EQ(messages, std::vector<std::string>{"Batch ended at entry 3, \"Refused\": The playing strategy of Seat #1 "
                                                 "cannot be used."});
    EXPECT_EQ(settings.BatchOn(), 0);
    EXPECT_EQ(unloads, 0);
    UserSettingsRecord saved;
    ASSERT_TRUE(settingsFile.read(1, saved).ok());
    EXPECT_EQ(saved.BatchOn(), 0);
    // Each next entry is checked once, by its name without the padding, and the entry already
    // running is not checked.
    EXPECT_EQ(asked, (std::vector<std::string>{"Good", "Refused"}));
}

// A batch entry with a MultiSim set plays its whole set before the batch moves on: the set's
// runs but the last leave the batch on its entry, the last one moves the batch to the next entry
// (or ends it), and "Batch Complete." comes once, after the last run of the last entry.
TEST_F(RunDriverTest, BatchEntryPlaysItsWholeMultiSimSetFirst)
{
    // The steps form one sequence: BatchOn carries over from the previous step, so their order
    // matters.
    struct Step {
        int16_t batchIndex;
        int runs;
        int16_t batchOnAfter;
        int16_t batchIndexAfter;
        const char* message;
    };
    const Step steps[] = {
        {1, 3, 1, 2, ""},
        {2, 3, 1, 3, ""},
        {3, 3, 2, 4, ""},               // the set is done: entry 2 is next
        {1, 1, 0, 2, "Batch Complete."}, // entry 2 has no set; entry 3 is blank
    };
    batch.fill("");
    batch[1] = "Test Config";
    batch[2] = "Test Config";
    settings.setBatchOn(1);
    for (const Step& st : steps) {
        SCOPED_TRACE(std::to_string(settings.BatchOn()) + "/" + std::to_string(st.batchIndex));
        // The index is set by hand because the last run of a set leaves it past the end: after 3
        // of 3 it is 4, while the next entry starts at 1.
        settings.setBatchIndex(st.batchIndex);
        multiSimCount = st.runs;
        messages.clear();
        unloads = 0;
        param.setRounds(1'000'000);
        Run();
        EXPECT_EQ(messages, *st.message ? std::vector<std::string>{st.message} : std::vector<std::string>{});
        EXPECT_EQ(settings.BatchOn(), st.batchOnAfter);
        EXPECT_EQ(settings.BatchIndex(), st.batchIndexAfter);
        // Every step but the last is followed by another run, so only the last one keeps the
        // window.
        EXPECT_EQ(unloads, *st.message ? 0 : 1);
        UserSettingsRecord saved;
        ASSERT_TRUE(settingsFile.read(1, saved).ok());
        EXPECT_EQ(saved.BatchOn(), st.batchOnAfter); // saved before the window goes
    }
}

TEST_F(RunDriverTest, IndexGeneratorRunReturnsWithoutCompletionMessage)
{
    indexGenRun = -1;
    Run();
    EXPECT_TRUE(messages.empty());
    // The window is unloaded although no set or batch continues, so an index generator run hands
    // control back silently.
    EXPECT_EQ(unloads, 1);
}

TEST_F(RunDriverTest, FailuresEndTheRunWithAMessageAndNothingFollows)
{
    struct Case {
        const char* label;
        std::function<void()> arrange;
    };
    // In the multi-seat case the hook still hands over the fake engine, so the refusal has to come
    // from the run itself and not from a missing library.
    const Case cases[] = {
        {"engine missing", [this] { noEngine = true; }},
        {"set-up fails", [this] { engine.newSimFails = true; }},
        {"name with a path", [this] { settings.setSimName("../Test Config"); }},
        {"no hours", [this] { param.setHandsPerHour(0); }},
        {"multi-seat not built", [this] { param.setSimType(1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Fresh resets noEngine, the engine and the records, so the case's own change has to come
        // after it.
        Fresh();
        c.arrange();
        // A batch is under way at entry 3, so the check for 0 below shows that a failure also ends
        // the batch.
        settings.setBatchOn(3);
        // The results on view (an archived run's) are what the statistics window shows again.
        results->Result004 = 2'000'000;
        results->Result083(40, 0) = -12'345;
        resultsPath = dir / "temp.SZZ";
        const RunOutcome out = Run();
        EXPECT_EQ(out.end, RunEnd::Failed);
        EXPECT_FALSE(out.error.empty());
        ASSERT_EQ(messages.size(), 1u);
        // The message may add words around the error, so only its presence is checked.
        EXPECT_NE(messages[0].find(out.error), std::string::npos);
        EXPECT_EQ(engine.doSimCalls + engine.doSimMCalls, 0);
        EXPECT_EQ(simRunning, 0);
        EXPECT_EQ(settings.BatchOn(), 0);
        EXPECT_EQ(unloads, 0);
        EXPECT_FALSE(fs::exists(dir / "sl1.SZP"));
        // The old figures and their path survive, so a run must not zero the results until
        // everything that can refuse it has passed.
        EXPECT_EQ(results->Result004, 2'000'000);
        EXPECT_EQ(results->Result083(40, 0), -12'345);
        EXPECT_EQ(resultsPath, dir / "temp.SZZ");
    }
}

TEST_F(RunDriverTest, RemoveSeatEffectWritesTheTempConfiguration)
{
    param.setRemoveSeatEffect(-1);
    param.setRounds(1'000'000);
    // SetUp saved the record before the flag was set, so the file is written again to agree with
    // the one in memory.
    ASSERT_TRUE(WriteRecord(dir / "Test Config.zra", 1, param).ok());
    Run();
    SimParamRecord temp;
    ASSERT_TRUE(ReadRecord(dir / "Temp.zra", 1, temp).ok());
    EXPECT_EQ(temp.RemoveSeatEffect(), -1);
    EXPECT_TRUE(fs::exists(dir / "Temp.cfa"));
    EXPECT_EQ(engine.newSimNames, std::vector<std::string>{"Test Config"}); // one table: no seat switch
}

} // namespace
} // namespace kel

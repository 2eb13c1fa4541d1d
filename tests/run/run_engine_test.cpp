// A whole run of the shipped sample configuration on the standard engine, linked in statically:
// from the engine's set-up through the chunks to TOVEK.DAT and the archive.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/zrg.h"
#include "records/archivelog.h"
#include "run/rundriver.h"
#include "run/tovek.h"

namespace kel {
namespace {

namespace fs = std::filesystem;

// Base name of the sample's .zra and .cfa files. It is also the run's name in the settings, and
// the archive log has to carry it as its title.
constexpr const char* kSample = "Simple Sample Configuration";

// Plays the real engine through RunController on copies of the shipped files, in a temporary
// directory named after the test so that tests share no files. A test can pass Run a callback that
// acts while the run is in progress.
class RunEngineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = fs::temp_directory_path() /
              ("kel_run_engine_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // An earlier process that died may have left its directory behind, and an old archive in
        // it would upset the expected archive number 1.
        fs::remove_all(dir);
        fs::create_directories(dir);
        for (const auto& entry : fs::directory_iterator(fs::path(KELVANE_SOURCE_DIR) / "data" / "shipped"))
            if (entry.is_regular_file())
                fs::copy_file(entry.path(), dir / entry.path().filename());

        // The sample with the detailed statistics on and a run of 2.5 million rounds.
        ASSERT_TRUE(ReadRecord(dir / (std::string(kSample) + ".zra"), 1, param).ok());
        ASSERT_TRUE(ReadRecord(dir / (std::string(kSample) + ".cfa"), 1, setup).ok());
        param.setMassData(-1);
        param.setRounds(2'500'000);
        // The changed record goes back to disk so that the file and the copy handed to the
        // controller agree. 2,500,000 rounds are 40 blocks of 62,500, planned as chunks of 16, 16
        // and 8 blocks.
        ASSERT_TRUE(WriteRecord(dir / (std::string(kSample) + ".zra"), 1, param).ok());

        settings.setSimName(kSample);
        settings.setBatchIndex(1);
        ASSERT_TRUE(settingsFile.open(dir / "namessim.dat", UserSettingsRecord::kLength, true).ok());
        ASSERT_TRUE(settingsFile.write(1, settings).ok());
        results = std::make_unique<ResultSet>();
        resultsPath = DefaultResultsPath(dir);
    }
    void TearDown() override
    {
        // The file is closed first because some platforms refuse to delete an open file.
        settingsFile.close();
        fs::remove_all(dir);
    }

    RunOutcome Run(const std::function<void()>& onYield = {})
    {
        RunHooks hooks;
        hooks.engineFor = [this](int kind, std::string* error) -> IZrG* {
            if (kind != kEngineStandard) {
                *error = "only the standard engine is linked into this test";
                return nullptr;
            }
            return &engine;
        };
        // onYield is captured by reference and lives only until Run returns, so this hook may be
        // called only while the controller is running.
        hooks.yield = [&] {
            if (onYield)
                onYield();
        };
        hooks.showMessage = [this](const std::string& m) { messages.push_back(m); };
        simRunning = -1;
        // Kept in a member and assigned before its Run starts, so a callback can already call
        // RequestAbort on it.
        controller = std::make_unique<RunController>(
            RunContext{dir, settings, settingsFile, param, setup, *results, resultsPath, batch, simRunning, simAbort,
                       indexGenRun},
            hooks);
        return controller->Run();
    }

    // Rounds, hands and money by true count agree with each other and with the run's totals.
    void ExpectConsistent(int64_t rounds)
    {
        const ResultSet& r = *results;
        EXPECT_EQ(r.Result004, static_cast<double>(rounds));
        EXPECT_DOUBLE_EQ(r.Result003, rounds / static_cast<double>(param.HandsPerHour()));
        double dealt = 0, hands = 0, winLoss = 0, initial = 0;
        // Each slot from 0 to 80 is one true count, with index 40 for count 0.
        for (int i = 0; i <= 80; ++i) {
            dealt += r.Result077(i, 0);
            hands += r.Result077(i, 0) + r.Result084(i, 0);
            winLoss += r.Result083(i, 0);
            initial += r.Result089(i, 0);
            ASSERT_GE(r.Result079(i, 0), 0) << i;
            ASSERT_LE(r.Result078(i, 0) + r.Result080(i, 0), r.Result077(i, 0) + r.Result084(i, 0)) << i;
        }
        // Result009(0) makes up the rounds that the 81 slots leave out. The exact comparison holds
        // because whole numbers of this size are exact in a double.
        EXPECT_EQ(dealt + r.Result009(0), static_cast<double>(rounds)); // every round at one count
        EXPECT_EQ(r.Result134(0), dealt);
        EXPECT_EQ(r.Result006(0) + r.Result007(0) + r.Result008(0), hands);
        EXPECT_EQ(r.Result011(0), winLoss);
        // The run's total is twice the sum of the slots, so the share below divides by the same
        // doubled figure.
        EXPECT_EQ(r.Result135(0), 2 * initial);
        // A counted game with a spread wins or loses a few percent of its initial bets at most.
        ASSERT_GT(initial, 0);
        EXPECT_LT(std::abs(winLoss / (2 * initial)), 0.05);
    }

    fs::path dir;
    ZrG engine;
    UserSettingsRecord settings;
    OpenRecordFile settingsFile;
    SimParamRecord param;
    SimSetupRecord setup;
    std::unique_ptr<ResultSet> results;
    fs::path resultsPath;
    std::array<std::string, 201> batch;
    int16_t simRunning = 0, simAbort = 0, indexGenRun = 0;
    std::unique_ptr<RunController> controller;
    std::vector<std::string> messages;
};

TEST_F(RunEngineTest, SampleConfigurationRunsToTheEnd)
{
    const RunOutcome out = Run();
    ASSERT_EQ(out.end, RunEnd::Completed) << out.error;
    ASSERT_EQ(out.roundsPlayed, 2'500'000);
    ExpectConsistent(out.roundsPlayed);
    EXPECT_EQ(messages, std::vector<std::string>{"Simulation Complete."});

    TovekRecord tovek;
    ASSERT_TRUE(ReadRecord(dir / "TOVEK.DAT", 1, tovek).ok());
    // The 81 percentages are added as floats, so rounding can move the sum slightly off 100.
    float shares = 0;
    for (int j = 0; j <= 80; ++j)
        shares += tovek.HandShare(j);
    EXPECT_NEAR(shares, 100.0f, 0.01f);

    EXPECT_EQ(out.archiveNumber, 1);
    EXPECT_TRUE(fs::exists(dir / "sl1.SZP"));
    ArchiveLogRecord log;
    ASSERT_TRUE(ReadArchiveLog(dir, 1, log).ok());
    EXPECT_EQ(log.Rounds(), 2'500'000.0f);
    EXPECT_EQ(log.Title(), kSample);
}

TEST_F(RunEngineTest, AbortMidRunLeavesConsistentResults)
{
    int blocks = 0;
    const RunOutcome out = Run([&] {
        if (++blocks == 20) // after the prelude, 16 blocks and the redraw: block 2 of chunk 2
            controller->RequestAbort();
    });
    ASSERT_EQ(out.end, RunEnd::Aborted) << out.error;
    // Stopping at the end of block 2 of chunk 2 gives 18 blocks, or 1,125,000 rounds. The bounds
    // accept a stop anywhere inside chunk 2, so they do not depend on the exact number of yields
    // between chunks.
    EXPECT_GT(out.roundsPlayed, 1'000'000);
    EXPECT_LT(out.roundsPlayed, 2'000'000);
    EXPECT_EQ(out.roundsPlayed % kRoundsPerBlock, 0);
    ExpectConsistent(out.roundsPlayed);
    EXPECT_EQ(messages, std::vector<std::string>{"Aborted"});
    EXPECT_TRUE(fs::exists(dir / "sl1.SZP"));
}

} // namespace
} // namespace kel

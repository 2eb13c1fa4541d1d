// MultiSim sets played for real on the standard engine (linked in statically) through the run
// driver, archived, and compared by the comparison rows: the house edge the rows show follows the
// known effect of the varied rule. Flat bets of one unit and basic strategy, so the advantage on
// the total amount bet is the game's house edge; tolerances are several standard errors.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/engine_configs.h"
#include "engine/zrg.h"
#include "records/archivelog.h"
#include "run/rundriver.h"
#include "setup/multisim.h"
#include "setup/multisimrows.h"
#include "ui/helpers.h"

namespace kel::multisim {
namespace {

namespace fs = std::filesystem;

constexpr const char* kName = "MultiSim Set";

class MultiSimEngine : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = fs::temp_directory_path() /
              ("kel_multisim_engine_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir);
        ASSERT_TRUE(benchcfg::WriteEngineConfig(KELVANE_SOURCE_DIR, dir, kName, benchcfg::FlatBasic()).ok());
        ASSERT_TRUE(ReadRecord(dir / (std::string(kName) + ".zra"), 1, param).ok());
        ASSERT_TRUE(ReadRecord(dir / (std::string(kName) + ".cfa"), 1, setup).ok());
        settings.setSimName(kName);
        settings.setBatchIndex(1);
        ASSERT_TRUE(settingsFile.open(dir / "namessim.dat", UserSettingsRecord::kLength, true).ok());
        ASSERT_TRUE(settingsFile.write(1, settings).ok());
    }
    void TearDown() override
    {
        settingsFile.close();
        fs::remove_all(dir);
    }

    // One run of the configuration in the records, as the statistics window plays it.
    RunOutcome Run()
    {
        RunHooks hooks;
        hooks.engineFor = [this](int kind, std::string* error) -> IZrG* {
            if (kind != kEngineStandard) {
                *error = "only the standard engine is linked into this test";
                return nullptr;
            }
            // The run driver seeds the engine from the clock, as every run of the program does, so
            // the runs are independent and the tolerances are standard errors of their own.
            engine = std::make_unique<ZrG>();
            return engine.get();
        };
        hooks.showMessage = [this](const std::string& m) { messages.push_back(m); };
        hooks.multiSimCount = [this] { return static_cast<int>(MultiSimCount(param)); };
        int16_t simRunning = -1, simAbort = 0, indexGenRun = 0;
        results = std::make_unique<ResultSet>();
        RunController controller(RunContext{dir, settings, settingsFile, param, setup, *results, resultsPath,
                                            batch, simRunning, simAbort, indexGenRun},
                                 hooks);
        return controller.Run();
    }

    // The comparison rows' IBA% (the advantage on the initial bets: the house edge) of every row,
    // with the standard error of each from its own run.
    struct Edge {
        double iba = 0, se = 0;
    };
    std::vector<Edge> Compare(const std::vector<std::string>& keys, TableModel& grid)
    {
        const LoadOutcome out = DoMLoad(dir, keys, settings, grid);
        EXPECT_TRUE(out.error.empty()) << out.error;
        std::vector<Edge> edges;
        for (int r = kHeadingRows; r < grid.rows(); ++r) {
            Edge e;
            e.iba = std::stod(grid.text(r, 8));
            // Deviation per round from the "Hand" column; flat bets of one unit.
            const double hands = std::stod(grid.text(r, 1));
            e.se = std::stod(grid.text(r, 10)) / std::sqrt(hands) * 100;
            edges.push_back(e);
        }
        return edges;
    }

    fs::path dir;
    std::unique_ptr<ZrG> engine;
    UserSettingsRecord settings;
    OpenRecordFile settingsFile;
    SimParamRecord param;
    SimSetupRecord setup;
    std::unique_ptr<ResultSet> results;
    fs::path resultsPath;
    std::array<std::string, 201> batch;
    std::vector<std::string> messages;
};

// A two-run set varying H17 on six decks: each run is expanded from the set, played, archived as
// a MultiSim run under its label, and the set continues to its end. Hitting soft 17 costs the
// player about 0.2 %, which the comparison rows show.
TEST_F(MultiSimEngine, SoftSeventeenSetShowsTheCostOfHitting)
{
    param.setRounds(12'000'000);
    WriteSlot(param, 0, {kH17, 0, 0, 0});
    param.setH17(0);
    ASSERT_EQ(MultiSimCount(param), 2);

    std::vector<std::string> keys;
    for (int k = 1; k <= 2; ++k) {
        ASSERT_EQ(settings.BatchIndex(), k);
        ASSERT_TRUE(DoMulti(param, setup, settings, dir, settings.BatchIndex()).ok());
        const RunOutcome out = Run();
        ASSERT_EQ(out.end, RunEnd::Completed) << out.error;
        EXPECT_EQ(out.windowUnloaded, k < 2); // the set goes on after the first run only
        keys.push_back("sl" + std::to_string(out.archiveNumber) + ".SZP");
        ArchiveLogRecord log;
        ASSERT_TRUE(ReadArchiveLog(dir, out.archiveNumber, log).ok());
        EXPECT_EQ(log.Kind(), ArchiveLogRecord::kMultiSimRun);
        EXPECT_EQ(log.Subtitle(), k == 1 ? "S17" : "H17");
    }
    EXPECT_EQ(settings.BatchIndex(), 3);
    EXPECT_EQ(messages, std::vector<std::string>{"Simulation Complete."});

    TableModel grid = ComparisonGrid();
    const std::vector<Edge> e = Compare(keys, grid);
    ASSERT_EQ(e.size(), 2u);
    EXPECT_EQ(grid.text(2, 17), setup.ConfigName() + " S17");
    EXPECT_EQ(grid.text(3, 17), setup.ConfigName() + " H17");
    const double diff = e[0].iba - e[1].iba;
    const double se = std::hypot(e[0].se, e[1].se);
    RecordProperty("h17_cost_percent", std::to_string(diff));
    EXPECT_GT(diff, 0) << "S17 " << e[0].iba << " H17 " << e[1].iba << " se " << se;
    EXPECT_NEAR(diff, 0.2, 4 * se) << "S17 " << e[0].iba << " H17 " << e[1].iba;
}

// Three runs of one deck, two decks and six decks (dealt to 75 %): fewer decks are better for the
// player, by about 0.5 % from one deck to six.
TEST_F(MultiSimEngine, FewerDecksShowABetterEdge)
{
    param.setRounds(20'000'000);
    std::vector<std::string> keys;
    for (int decks : {1, 2, 6}) {
        param.setDecks(static_cast<uint8_t>(decks));
        param.setShufflePoint(static_cast<int16_t>(13 * decks));
        // The shoe the engine deals: four of each rank per deck, sixteen tens.
        for (size_t rank = 0; rank < 10; ++rank)
            param.setShoeCounts(rank, static_cast<int16_t>((rank == 9 ? 16 : 4) * decks));
        setup.setTitle("Decks=" + std::to_string(decks));
        ASSERT_TRUE(WriteRecord(dir / (std::string(kName) + ".zra"), 1, param).ok());
        const RunOutcome out = Run();
        ASSERT_EQ(out.end, RunEnd::Completed) << out.error;
        keys.push_back("sl" + std::to_string(out.archiveNumber) + ".SZP");
    }
    TableModel grid = ComparisonGrid();
    const std::vector<Edge> e = Compare(keys, grid);
    ASSERT_EQ(e.size(), 3u);
    for (size_t i = 0; i + 1 < e.size(); ++i) {
        const double se = std::hypot(e[i].se, e[i + 1].se);
        EXPECT_GT(e[i].iba, e[i + 1].iba) << "row " << i << ": " << e[i].iba << " vs " << e[i + 1].iba << " se " << se;
    }
    const double oneToSix = e[0].iba - e[2].iba;
    const double se = std::hypot(e[0].se, e[2].se);
    RecordProperty("one_to_six_decks_percent", std::to_string(oneToSix));
    // About half a percent off the top; the cut card takes more from one deck than from six.
    EXPECT_GT(oneToSix, 4 * se) << oneToSix;
    EXPECT_LT(oneToSix, 0.6 + 4 * se) << oneToSix;
    // Six decks, S17, DAS, no surrender: about -0.40 % off the top, up to 0.05 % more at a cut card.
    EXPECT_GT(e[2].iba, -0.45 - 4 * e[2].se);
    EXPECT_LT(e[2].iba, -0.40 + 4 * e[2].se);
}

} // namespace
} // namespace kel::multisim

// Off-the-top frequencies of a freshly shuffled six-deck shoe, read from the dealt-hands
// percentage table after a real run of the standard engine (linked in statically) through the
// run driver, with one round per shoe.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "records/usersettings.h"
#include "run/rundriver.h"
#include "stats/dealthands.h"
#include "stats/renderer.h"

namespace kel {

IZrG* StandardEngineForTest(); // a new engine object of the standard build

namespace {

namespace fs = std::filesystem;

constexpr const char* kSample = "Simple Sample Configuration";

// The number shown in a percentage cell ("4.749%").
double ShownPercent(const std::string& text)
{
    EXPECT_FALSE(text.empty());
    EXPECT_EQ(text.back(), '%') << text;
    return std::strtod(text.c_str(), nullptr);
}

TEST(DealtFrequencies, OffTheTopOfASixDeckShoe)
{
    const fs::path dir = fs::temp_directory_path() / "kel_stats_dealt_frequency";
    fs::remove_all(dir);
    fs::create_directories(dir);
    for (const auto& entry : fs::directory_iterator(fs::path(KELVANE_SOURCE_DIR) / "data" / "shipped"))
        if (entry.is_regular_file())
            fs::copy_file(entry.path(), dir / entry.path().filename());

    // The sample (six decks, one player) with the detailed statistics and a fresh shoe every round.
    SimParamRecord param;
    SimSetupRecord setup;
    ASSERT_TRUE(ReadRecord(dir / (std::string(kSample) + ".zra"), 1, param).ok());
    ASSERT_TRUE(ReadRecord(dir / (std::string(kSample) + ".cfa"), 1, setup).ok());
    for (int v = 0; v < 10; ++v)
        ASSERT_EQ(param.ShoeCounts(v), v == 9 ? 96 : 24) << "card " << v + 1;
    param.setMassData(-1);
    param.setRoundsPerShoe(1);
    param.setRounds(10'000'000);
    ASSERT_TRUE(WriteRecord(dir / (std::string(kSample) + ".zra"), 1, param).ok());

    UserSettingsRecord settings;
    settings.setSimName(kSample);
    settings.setBatchIndex(1);
    OpenRecordFile settingsFile;
    ASSERT_TRUE(settingsFile.open(dir / "namessim.dat", UserSettingsRecord::kLength, true).ok());
    ASSERT_TRUE(settingsFile.write(1, settings).ok());

    IZrG* engine = StandardEngineForTest();
    auto results = std::make_unique<ResultSet>();
    fs::path resultsPath = DefaultResultsPath(dir);
    std::array<std::string, 201> batch;
    int16_t simRunning = -1, simAbort = 0, indexGenRun = 0;
    RunHooks hooks;
    hooks.engineFor = [engine](int kind, std::string* error) -> IZrG* {
        if (kind != kEngineStandard) {
            *error = "only the standard engine is linked into this test";
            return nullptr;
        }
        return engine;
    };
    hooks.showMessage = [](const std::string&) {};
    RunController run(RunContext{dir, settings, settingsFile, param, setup, *results, resultsPath, batch, simRunning,
                                 simAbort, indexGenRun},
                      hooks);
    const RunOutcome out = run.Run();
    settingsFile.close();
    ASSERT_EQ(out.end, RunEnd::Completed) << out.error;
    const double rounds = results->Result004;
    ASSERT_EQ(rounds, 10'000'000);
    EXPECT_EQ(results->Result122, rounds); // a shuffle before every round

    StatsView view;
    view.tableType = dealt_type::PercentageDealt;
    view.gridWidthPx = 900;
    view.windowWidthTwips = 16500;
    FormatLocale us = FormatLocale::EnglishUS();
    view.locale = &us;
    const auto display = ShowStats(StatsTableRegistry::Core(), *results, StatsConfigFrom(param, setup, settings), view);
    ASSERT_TRUE(display);
    const TableModel& g = display->main;
    ASSERT_EQ(g.text(30, 0), "A,X");
    ASSERT_EQ(g.text(31, 0), "A,A");
    EXPECT_EQ(g.text(kDealtTotalRow, kDealtTotalCol), "100.0%"); // every round dealt the seat one hand

    // Exact chances of the first two cards of a full shoe of 312 cards: an ace and a ten-valued
    // card in either order, and two aces.
    const double pairs = 312.0 * 311.0;
    struct Case {
        const char* hand;
        int row;
        double chance;
    } cases[] = {{"blackjack", 30, 2 * 24 * 96 / pairs}, {"A,A", 31, 24 * 23 / pairs}};
    for (const Case& c : cases) {
        const double shown = ShownPercent(g.text(c.row, kDealtTotalCol)) / 100;
        const double se = std::sqrt(c.chance * (1 - c.chance) / rounds);
        // Four standard errors, and half a unit of the last decimal the cell shows.
        EXPECT_NEAR(shown, c.chance, 4 * se + 0.000005) << c.hand;
        std::printf("%s: shown %.3f %%, exact %.4f %%, standard error %.4f %%, %.2f standard errors off\n", c.hand,
                    100 * shown, 100 * c.chance, 100 * se, (shown - c.chance) / se);
    }
    fs::remove_all(dir);
}

} // namespace
} // namespace kel

// Off-the-top frequencies of a freshly shuffled six-deck shoe, read from the statistics tables
// after a real run of the standard engine (linked in statically) through the run driver, with
// one round per shoe.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "base/vbnum.h"
#include "records/usersettings.h"
#include "run/rundriver.h"
#include "stats/columnsort.h"
#include "stats/countdistrib.h"
#include "stats/dealthands.h"
#include "stats/handdepth.h"
#include "stats/renderer.h"
#include "stats/sectiontables.h"

namespace kel {

IZrG* StandardEngineForTest(); // a new engine object of the standard build

namespace {

namespace fs = std::filesystem;

constexpr const char* kSample = "Simple Sample Configuration";
constexpr int64_t kRounds = 10'000'000;

// Exact chance of a blackjack in the first two cards of a full shoe of 312 cards: an ace and a
// ten-valued card in either order.
constexpr double kPairs = 312.0 * 311.0;
constexpr double kBlackjackChance = 2 * 24 * 96 / kPairs;

// The number shown in a percentage cell ("4.749%").
double ShownPercent(const std::string& text)
{
    EXPECT_FALSE(text.empty());
    EXPECT_EQ(text.back(), '%') << text;
    return Val(text);
}

struct FreshShoeRun {
    std::unique_ptr<ResultSet> results = std::make_unique<ResultSet>();
    StatsConfig config;
    double rounds = 0;

    TableModel Table(int type) const
    {
        static FormatLocale us = FormatLocale::EnglishUS();
        StatsView view;
        view.tableType = type;
        view.gridWidthPx = 900;
        view.windowWidthTwips = 16500;
        view.locale = &us;
        const auto display = ShowStats(StatsTableRegistry::Core(), *results, config, view);
        EXPECT_TRUE(display);
        return display ? display->main : TableModel{};
    }
};

// Plays the sample (six decks, one player) for kRounds rounds with the detailed statistics and a
// fresh shoe every round, after `adjust` has changed its parameters.
void RunFreshShoes(FreshShoeRun& run, const std::function<void(SimParamRecord&)>& adjust = {})
{
    const fs::path dir = fs::temp_directory_path() / "kel_stats_fresh_shoes";
    fs::remove_all(dir);
    fs::create_directories(dir);
    for (const auto& entry : fs::directory_iterator(fs::path(KELVANE_SOURCE_DIR) / "data" / "shipped"))
        if (entry.is_regular_file())
            fs::copy_file(entry.path(), dir / entry.path().filename());

    SimParamRecord param;
    SimSetupRecord setup;
    ASSERT_TRUE(ReadRecord(dir / (std::string(kSample) + ".zra"), 1, param).ok());
    ASSERT_TRUE(ReadRecord(dir / (std::string(kSample) + ".cfa"), 1, setup).ok());
    for (int v = 0; v < 10; ++v)
        ASSERT_EQ(param.ShoeCounts(v), v == 9 ? 96 : 24) << "card " << v + 1;
    param.setMassData(-1);
    param.setRoundsPerShoe(1);
    param.setRounds(static_cast<int32_t>(kRounds));
    if (adjust)
        adjust(param);
    ASSERT_TRUE(WriteRecord(dir / (std::string(kSample) + ".zra"), 1, param).ok());

    UserSettingsRecord settings;
    settings.setSimName(kSample);
    settings.setBatchIndex(1);
    OpenRecordFile settingsFile;
    ASSERT_TRUE(settingsFile.open(dir / "namessim.dat", UserSettingsRecord::kLength, true).ok());
    ASSERT_TRUE(settingsFile.write(1, settings).ok());

    IZrG* engine = StandardEngineForTest();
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
    RunController controller(RunContext{dir, settings, settingsFile, param, setup, *run.results, resultsPath, batch,
                                        simRunning, simAbort, indexGenRun},
                             hooks);
    const RunOutcome out = controller.Run();
    settingsFile.close();
    ASSERT_EQ(out.end, RunEnd::Completed) << out.error;
    run.rounds = run.results->Result004;
    ASSERT_EQ(run.rounds, param.Rounds());
    EXPECT_EQ(run.results->Result122, run.rounds); // a shuffle before every round
    run.config = StatsConfigFrom(param, setup, settings);
    fs::remove_all(dir);
}

// Compares a chance shown by a table with the exact one: four standard errors of `trials`
// draws, and `slack` for the digits the cells show.
void ExpectChance(const char* what, double shown, double chance, double trials, double slack)
{
    const double se = std::sqrt(chance * (1 - chance) / trials);
    EXPECT_NEAR(shown, chance, 4 * se + slack) << what;
    std::printf("%s: shown %.4f %%, exact %.4f %%, standard error %.4f %%, %.2f standard errors off\n", what,
                100 * shown, 100 * chance, 100 * se, (shown - chance) / se);
}

TEST(FreshShoeFrequencies, DealtHandsTable)
{
    FreshShoeRun run;
    ASSERT_NO_FATAL_FAILURE(RunFreshShoes(run));
    const TableModel g = run.Table(dealt_type::PercentageDealt);
    ASSERT_EQ(g.text(30, 0), "A,X");
    ASSERT_EQ(g.text(31, 0), "A,A");
    EXPECT_EQ(g.text(kDealtTotalRow, kDealtTotalCol), "100.0%"); // every round dealt the seat one hand

    // Blackjacks and two aces; the cells show three decimals of a percentage.
    struct Case {
        const char* hand;
        int row;
        double chance;
    } cases[] = {{"blackjack", 30, kBlackjackChance}, {"A,A", 31, 24 * 23 / kPairs}};
    for (const Case& c : cases)
        ExpectChance(c.hand, ShownPercent(g.text(c.row, kDealtTotalCol)) / 100, c.chance, run.rounds, 0.000005);
}

// Every round starts a fresh shoe, so it falls in the first deck section at the step of a true
// count of 0. The blackjacks of that cell over its rounds (its hands less the hands split off
// them) make the chance of a blackjack off the top.
TEST(FreshShoeFrequencies, FloatingAdvantageTables)
{
    FreshShoeRun run;
    ASSERT_NO_FATAL_FAILURE(RunFreshShoes(run, [](SimParamRecord& p) {
        for (int k = 1; k < 8; ++k)
            p.setFASectionStart(k, static_cast<int16_t>(52 * k + 1));
    }));
    const TableModel fa = run.Table(section_type::FloatingAdvantage);
    const TableModel pct = run.Table(section_type::FloatingAdvantagePercentages);
    ASSERT_EQ(fa.rows(), 98);
    EXPECT_EQ(fa.text(2, 1), "Cards 1-52");

    // The one cell with hands.
    int cellRow = -1;
    for (int s = 0; s < kDeckSections; ++s) {
        for (int n = 0; n < kCountSteps; ++n) {
            const int row = SectionStepRow(s, n);
            if (fa.text(row, 4).empty())
                continue;
            EXPECT_EQ(cellRow, -1) << "hands in row " << cellRow << " and in row " << row;
            cellRow = row;
        }
    }
    ASSERT_GE(cellRow, 3);
    ASSERT_LE(cellRow, 13) << "a fresh shoe's rounds outside the first deck section";
    std::printf("the cell of a fresh shoe: step %s of %s\n", fa.text(cellRow, 0).c_str(), fa.text(2, 1).c_str());

    // All of the seat's hands and units fall in this cell.
    EXPECT_EQ(pct.text(cellRow, 9), "100%");
    EXPECT_EQ(pct.text(cellRow, 10), "100%");

    const double hands = CellNumber(fa.text(cellRow, 4));
    const double blackjacks = CellNumber(fa.text(cellRow, 5));
    const double splitsPerRound = ShownPercent(pct.text(cellRow, 11)) / 100;
    const double rounds = hands / (1 + splitsPerRound);
    EXPECT_NEAR(rounds, run.rounds, run.rounds * 0.0001) << "the splits shown to two decimals of a percentage";
    ExpectChance("blackjack, floating advantage", blackjacks / rounds, kBlackjackChance, run.rounds,
                 kBlackjackChance * 0.0001);
}

// A burn card shown before the first round of a fresh shoe sets the running count of that round
// to its High-Low tag: +1 for a 2 to 6 (120 of the 312 cards), 0 for a 7 to 9 (72), -1 for a ten
// or an ace (120). The running-count distribution shows each count's share of the hands; a split
// counts a hand more, and how often a pair is split hardly depends on the one card burnt, so the
// shares follow the tags' chances well within their standard errors.
TEST(FreshShoeFrequencies, RunningCountOfAShownBurnCard)
{
    FreshShoeRun run;
    ASSERT_NO_FATAL_FAILURE(RunFreshShoes(run, [](SimParamRecord& p) {
        p.setBurnCards(1);
        p.setShowBurn(1);
    }));
    const TableModel g = run.Table(distrib_type::RunningDistributions);
    ASSERT_EQ(g.rows(), 143);
    struct Case {
        const char* label;
        int row;
        double chance;
    } cases[] = {{"+1", 71, 120 / 312.0}, {"0", 72, 72 / 312.0}, {"-1", 73, 120 / 312.0}};
    double sum = 0;
    for (const Case& c : cases) {
        ASSERT_EQ(g.text(c.row, 0), c.label);
        const double shown = ShownPercent(g.text(c.row, 1)) / 100;
        sum += shown;
        ExpectChance((std::string("running count ") + c.label).c_str(), shown, c.chance, run.rounds, 0.00005);
    }
    EXPECT_NEAR(sum, 1, 0.00015) << "no hands at any other count";

    // Every round is the first of its shoe: hand 1 of the depth tables, one burnt card before it.
    const TableModel depth = run.Table(depth_type::WonLost);
    EXPECT_EQ(depth.text(2, 1), "1.00");
    EXPECT_EQ(depth.text(3, 3), "");
    const TableModel pct = run.Table(depth_type::Percentages);
    EXPECT_EQ(pct.text(2, 7), "100%");
    EXPECT_EQ(pct.text(2, 8), "100%");
}

} // namespace
} // namespace kel

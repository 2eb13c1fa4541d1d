// The index generator on the Hi-Lo game of six decks, dealer stands on soft 17, double after
// split (true count per deck remaining, rounded down): it generates the Illustrious 18 (seventeen
// plays and insurance) at the standard speed into a new strategy, whose cells must lie within one
// count of the published indexes. The new strategy (the shipped Hi-Lo strategy's basic tables with
// the generated indexes) then plays 40 million rounds on the standard engine at a 1-12 ramp, as
// does the shipped Hi-Lo strategy: both advantages must be positive and agree within 4 standard
// errors of their difference. Minutes in all: label `long`.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>

#include "base/recordfile.h"
#include "bench/engine_configs.h"
#include "index/indexrun.h"
#include "index_options.h"
#include "platform/enginelib.h"
#include "tests/engine/engine_edge.h"

namespace kel::ind {
namespace {

namespace fs = std::filesystem;
namespace cfg = benchcfg;

constexpr int16_t kGenerated = 400;

struct Published {
    TableKind kind;
    int gridRow, col; // col: 1..9 dealer 2..ten, 10 ace
    int index;
};
// Hard 16 is grid row 2 of the hard hit/stand table, 15 row 3, 13 row 5, 12 row 6; doubling 11
// row 1, 10 row 2, 9 row 3; the pair of tens row 2 of the split table.
const Published kI18[] = {
    {kHardHS, 2, 9, 0},  {kHardHS, 3, 9, 4},  {kHardHS, 6, 2, 2},  {kHardHS, 6, 1, 3},  {kHardHS, 6, 3, 0},
    {kHardHS, 6, 4, -2}, {kHardHS, 6, 5, -1}, {kHardHS, 5, 1, -1}, {kHardHS, 5, 2, -2}, {kHardHS, 2, 8, 5},
    {kHardDD, 2, 9, 4},  {kHardDD, 1, 10, 1}, {kHardDD, 3, 1, 1},  {kHardDD, 2, 10, 4}, {kHardDD, 3, 6, 3},
    {kSplit, 2, 4, 5},   {kSplit, 2, 5, 4},
};

// The standard error of the advantage per unit bet at a ramp.
double RampError(const edge::EngineRun& r)
{
    return r.BetError();
}

TEST(HiLoGenerationLong, IllustriousEighteenWithinOneCountAndPlaysLikeTheShippedStrategy)
{
    const fs::path dir = edge::ScratchFolder("index_hilo_generation");
    fs::remove_all(dir);
    ASSERT_TRUE(cfg::WriteEngineConfig(KELVANE_SOURCE_DIR, dir, "Gen", cfg::HiLoIndexes(1)).ok());
    SimParamRecord param;
    SimSetupRecord setup;
    ASSERT_TRUE(ReadRecord(dir / "Gen.zra", 1, param));
    ASSERT_TRUE(ReadRecord(dir / "Gen.cfa", 1, setup));
    test::ClearIndexOptions(param);
    for (const Published& p : kI18) {
        param.setIndexTables(static_cast<size_t>(p.kind), -1);
        param.setIndexSelection(static_cast<size_t>(p.kind + 7 * (p.gridRow - 1) + 70 * (p.col - 1)), 1);
    }
    param.setAddInsurance(-1);
    param.setCreateStrategy(-1);
    param.setIndexStrategyName("Generated Hi-Lo");
    setup.setConfigName("Gen");
    ASSERT_TRUE(WriteRecord(dir / "Gen.zra", 1, param));
    ASSERT_TRUE(WriteRecord(dir / "Gen.cfa", 1, setup));

    UserSettingsRecord settings;
    settings.setSimName("Gen");
    OpenRecordFile settingsFile;
    ASSERT_TRUE(settingsFile.open(dir / "namessim.dat", UserSettingsRecord::kLength, true));
    StrategyRecord strategy;
    MultiParamRecord multi;
    int16_t simRunning = 0, simAbort = 0;
    std::string lastMessage, message;
    IndexRunContext ctx{dir, param, setup, settings, settingsFile, strategy, multi, kGenerated,
                        simRunning, simAbort, 0, lastMessage};
    IndexRunHooks hooks;
    hooks.engine = [](std::string* error) { return EngineObject(4, error); };
    hooks.showMessage = [&](const std::string& t) { message = t; };
    IndexRun run(std::move(ctx), std::move(hooks));
    ASSERT_TRUE(run.Load());
    ASSERT_EQ(run.Activate(), RunEnd::Completed) << message;
    EXPECT_EQ(message, "Done");

    StrategyRecord generated;
    ASSERT_TRUE(ReadRecord(dir / "RUZ400.dat", 1, generated));
    for (const Published& p : kI18) {
        const int code = generated.IndexTables(0, Spec(p.kind).tableCode, p.gridRow - 1, p.col - 1);
        std::printf("%-22s %d vs %d: %+d (published %+d)\n", Spec(p.kind).title, p.gridRow, p.col, code, p.index);
        EXPECT_LE(std::abs(code - p.index), 1) << Spec(p.kind).title << " row " << p.gridRow << " col " << p.col;
    }
    const int insurance = generated.InsuranceDecks(6);
    std::printf("Insurance: %+.1f (published +3)\n", insurance / 10.0);
    EXPECT_LE(std::abs(insurance - 30), 10);

    // Both strategies at the 1-12 ramp.
    cfg::EngineConfig ramp = cfg::HiLoRamp();
    ramp.mass = false;
    ASSERT_TRUE(cfg::WriteEngineConfig(KELVANE_SOURCE_DIR, dir, "Shipped", ramp).ok());
    ASSERT_TRUE(cfg::WriteEngineConfig(KELVANE_SOURCE_DIR, dir, "Generated", ramp).ok());
    ASSERT_TRUE(ReadRecord(dir / "Generated.cfa", 1, setup));
    for (size_t seat = 0; seat < SimSetupRecord::kSeats; ++seat)
        setup.setPlayStrat(seat, kGenerated);
    ASSERT_TRUE(WriteRecord(dir / "Generated.cfa", 1, setup));
    std::string error;
    IZrG* standard = EngineObject(1, &error);
    ASSERT_NE(standard, nullptr) << error;
    constexpr int kCalls = 40; // 40 million rounds each
    const edge::EngineRun shipped = edge::Play(*standard, dir, "Shipped", false, kCalls);
    const edge::EngineRun mine = edge::Play(*standard, dir, "Generated", false, kCalls);
    fs::remove_all(dir);
    const double z = (mine.Edge() - shipped.Edge()) / std::hypot(RampError(mine), RampError(shipped));
    std::printf("1-12 ramp: generated %.4f %% (se %.4f), shipped %.4f %% (se %.4f), z %.2f\n", mine.Edge(),
                RampError(mine), shipped.Edge(), RampError(shipped), z);
    RecordProperty("generated_advantage_percent", std::to_string(mine.Edge()));
    RecordProperty("shipped_advantage_percent", std::to_string(shipped.Edge()));
    RecordProperty("z", std::to_string(z));
    EXPECT_GT(mine.Edge(), 4 * RampError(mine));
    EXPECT_LT(std::abs(z), 4.0);
}

} // namespace
} // namespace kel::ind

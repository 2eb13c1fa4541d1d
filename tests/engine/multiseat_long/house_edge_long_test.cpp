// The multi-seat engine at a table of one against the standard engine, on the same game: flat
// basic strategy, six decks dealt to 75 %, dealer stands on soft 17, double after split.
//
// The standard engine runs with the Standard simulator type, the multi-seat engine with
// Multi-Tracking and one player of one hand; each plays 100 million rounds (see engine_edge.h for
// the standard errors). The rates must agree within 4 combined standard errors: a chance failure
// comes about once in 16,000 runs. The figures of the last run are kept as test properties.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include "base/cnum.h"
#include "base/recordfile.h"
#include "bench/engine_configs.h"
#include "platform/enginelib.h"
#include "tests/engine/engine_edge.h"

namespace kel {
namespace {

namespace cfg = benchcfg;
using edge::EngineRun;
using edge::Play;

TEST(MultiSeatLong, OneSeatHouseEdgeAgreesWithTheStandardEngine)
{
    const std::filesystem::path dir = edge::ScratchFolder("multiseat");
    ASSERT_TRUE(cfg::WriteEngineConfig(KELVANE_SOURCE_DIR, dir, "standard", cfg::FlatBasic()).ok());
    ASSERT_TRUE(cfg::WriteEngineConfig(KELVANE_SOURCE_DIR, dir, "multi", cfg::FlatBasic()).ok());
    SimParamRecord sp;
    SimSetupRecord ss;
    ASSERT_TRUE(ReadRecord(dir / "multi.zra", 1, sp).ok());
    ASSERT_TRUE(ReadRecord(dir / "multi.cfa", 1, ss).ok());
    sp.setSimType(1);  // Multi-Tracking
    sp.setPlayers(1);
    ss.setSeatHands(0, 1);
    ASSERT_TRUE(WriteRecord(dir / "multi.zra", 1, sp).ok());
    ASSERT_TRUE(WriteRecord(dir / "multi.cfa", 1, ss).ok());

    std::string error;
    IZrG* standard = EngineObject(1, &error);
    ASSERT_NE(standard, nullptr) << error;
    IZrG* multi = EngineObject(3, &error);
    ASSERT_NE(multi, nullptr) << error;

    constexpr int kCalls = 100;  // 100 million rounds each
    const EngineRun a = Play(*standard, dir, "standard", false, kCalls);
    const EngineRun b = Play(*multi, dir, "multi", true, kCalls);
    std::filesystem::remove_all(dir);
    ASSERT_EQ(a.rounds, 1e8);
    ASSERT_EQ(b.rounds, 1e8);
    EXPECT_EQ(a.bets, a.rounds);  // flat bets of one unit
    EXPECT_EQ(b.bets, b.rounds);

    const double combined = std::hypot(a.Error(), b.Error());
    const double z = (b.Edge() - a.Edge()) / combined;
    RecordProperty("standard_edge_percent", CFormat("%f", a.Edge()));
    RecordProperty("standard_error_percent", CFormat("%f", a.Error()));
    RecordProperty("multiseat_edge_percent", CFormat("%f", b.Edge()));
    RecordProperty("multiseat_error_percent", CFormat("%f", b.Error()));
    RecordProperty("z", CFormat("%f", z));
    std::printf("standard %.4f %% (se %.4f %%, sd %.4f), multi-seat %.4f %% (se %.4f %%, sd %.4f), z %.2f\n",
                a.Edge(), a.Error(), a.Deviation(), b.Edge(), b.Error(), b.Deviation(), z);
    EXPECT_LT(std::abs(z), 4.0) << "standard " << a.Edge() << " %, multi-seat " << b.Edge() << " %";
    // The same game has the same spread of results; a fault in either engine's filing of the
    // squares would show here (the estimates from 10^8 rounds agree to well under 1 %).
    EXPECT_NEAR(b.Deviation(), a.Deviation(), 0.01 * a.Deviation());
}

} // namespace
} // namespace kel

// The shuffle-tracking engine with tracking off and shoes from new decks, at a table of one,
// against the standard engine on the same game: flat basic strategy, six decks dealt to 75 %,
// dealer stands on soft 17, double after split. The tracking engine runs with a custom bonus
// switched on that never pays, so its custom-rule step plays every round too.
//
// Each engine plays `KEL_EDGE_CALLS` million rounds through its library (see engine_edge.h for the
// standard errors); the two house edges must agree within 4 combined standard errors (a chance
// failure about once in 16,000 runs). Built twice: a short run for every test run and a long one
// (label `long`) for a tight comparison.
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

#ifndef KEL_EDGE_CALLS
#define KEL_EDGE_CALLS 4
#endif
// The two builds of this file need test names of their own.
#ifndef KEL_EDGE_SUITE
#define KEL_EDGE_SUITE TrackingEngineEdge
#endif

namespace kel {
namespace {

namespace cfg = benchcfg;
using edge::EngineRun;
using edge::Play;

TEST(KEL_EDGE_SUITE, TrackingOffAgreesWithTheStandardEngine)
{
    const std::filesystem::path dir = edge::ScratchFolder("tracking_" + std::to_string(KEL_EDGE_CALLS));
    ASSERT_TRUE(cfg::WriteEngineConfig(KELVANE_SOURCE_DIR, dir, "standard", cfg::FlatBasic()).ok());
    ASSERT_TRUE(cfg::WriteEngineConfig(KELVANE_SOURCE_DIR, dir, "tracking", cfg::FlatBasic()).ok());
    SimParamRecord sp;
    SimSetupRecord ss;
    ASSERT_TRUE(ReadRecord(dir / "tracking.zra", 1, sp).ok());
    ASSERT_TRUE(ReadRecord(dir / "tracking.cfa", 1, ss).ok());
    sp.setSimType(1);
    sp.setPlayers(1);
    ss.setSeatHands(0, 1);
    sp.setI16(6239, 0);          // random cut: no tracking
    sp.setI16(5745, 0, -1);      // bonus 1 on, paying nothing, for a pair of sixes against a king
    sp.setI16(10731, 0, 6);
    sp.setI16(10731 + 32, 0, 6);
    sp.setI16(11115, 0, 13);
    ASSERT_TRUE(WriteRecord(dir / "tracking.zra", 1, sp).ok());
    ASSERT_TRUE(WriteRecord(dir / "tracking.cfa", 1, ss).ok());

    std::string error;
    IZrG* standard = EngineObject(1, &error);
    ASSERT_NE(standard, nullptr) << error;
    IZrG* tracking = EngineObject(5, &error);
    ASSERT_NE(tracking, nullptr) << error;

    const EngineRun a = Play(*standard, dir, "standard", false, KEL_EDGE_CALLS);
    const EngineRun b = Play(*tracking, dir, "tracking", true, KEL_EDGE_CALLS);
    EXPECT_GT(tracking->zyBonusN(0, 0), 0);  // the bonus was found, and paid nothing
    std::filesystem::remove_all(dir);
    ASSERT_EQ(a.rounds, 1e6 * KEL_EDGE_CALLS);
    ASSERT_EQ(b.rounds, 1e6 * KEL_EDGE_CALLS);
    EXPECT_EQ(a.bets, a.rounds);
    EXPECT_EQ(b.bets, b.rounds);

    const double combined = std::hypot(a.Error(), b.Error());
    const double z = (b.Edge() - a.Edge()) / combined;
    RecordProperty("standard_edge_percent", CFormat("%f", a.Edge()));
    RecordProperty("tracking_edge_percent", CFormat("%f", b.Edge()));
    RecordProperty("combined_error_percent", CFormat("%f", combined));
    RecordProperty("z", CFormat("%f", z));
    std::printf("%d million rounds each: standard %.4f %% (se %.4f %%), tracking engine %.4f %% (se %.4f %%), z %.2f\n",
                KEL_EDGE_CALLS, a.Edge(), a.Error(), b.Edge(), b.Error(), z);
    EXPECT_LT(std::abs(z), 4.0) << "standard " << a.Edge() << " %, tracking engine " << b.Edge() << " %";
    EXPECT_NEAR(b.Deviation(), a.Deviation(), 0.1 * a.Deviation());
}

} // namespace
} // namespace kel

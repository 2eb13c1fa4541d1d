// The shuffle-tracking engine with tracking off and shoes from new decks, at a table of one,
// against the standard engine on the same game: flat basic strategy, six decks dealt to 75 %,
// dealer stands on soft 17, double after split. The tracking engine runs with a custom bonus
// switched on that never pays, so its custom-rule step plays every round too.
//
// The two builds hold classes of the same names, so they cannot be linked into one program: the
// test opens both engine libraries the way the program does. Each plays `KEL_EDGE_CALLS` million
// rounds, seeded from the clock as the program's runs are; the standard error of each house edge
// comes from its own run's squared results, and the two must agree within 4 combined standard
// errors (a chance failure about once in 16,000 runs). Built twice: a short run for every test
// run and a long one (label `long`) for a tight comparison.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include "base/recordfile.h"
#include "bench/engine_configs.h"
#include "platform/enginelib.h"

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

struct EngineRun {
    double rounds = 0, result = 0, bets = 0, squares = 0;

    void Add(const IZrG& z)
    {
        for (int t = 0; t <= 80; ++t) {
            rounds += z.zxsttccntocc(t);
            result += z.zxsttccnttwl(t);
            bets += z.zxsttccnttubI(t);
            squares += z.zxsttccntsqn(t);
        }
    }
    double Edge() const { return 100.0 * result / (10.0 * bets); }
    double Deviation() const
    {
        const double mean = result / (10.0 * rounds);
        return std::sqrt(squares / (100.0 * rounds) - mean * mean);
    }
    double Error() const { return 100.0 * Deviation() / std::sqrt(rounds); }
};

EngineRun Play(IZrG& z, const std::filesystem::path& dir, const std::string& name, bool multiSeat, int calls)
{
    EngineRun run;
    z.Path = dir.string() + "/";
    z.Init();
    if (!z.NewSim(name)) {
        ADD_FAILURE() << z.LastError();
        return run;
    }
    z.SDOn = -1;
    for (int call = 0; call < calls; ++call) {
        if (multiSeat)
            z.DoSimM();
        else
            z.DoSim();
        EXPECT_EQ(z.Rounds, 1000000);
        run.Add(z);
    }
    return run;
}

TEST(KEL_EDGE_SUITE, TrackingOffAgreesWithTheStandardEngine)
{
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      ("kelvane_tracking_edge_" + std::to_string(KEL_EDGE_CALLS) + "_" + info->name());
    std::filesystem::remove_all(dir);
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
    RecordProperty("standard_edge_percent", std::to_string(a.Edge()));
    RecordProperty("tracking_edge_percent", std::to_string(b.Edge()));
    RecordProperty("combined_error_percent", std::to_string(combined));
    RecordProperty("z", std::to_string(z));
    std::printf("%d million rounds each: standard %.4f %% (se %.4f %%), tracking engine %.4f %% (se %.4f %%), z %.2f\n",
                KEL_EDGE_CALLS, a.Edge(), a.Error(), b.Edge(), b.Error(), z);
    EXPECT_LT(std::abs(z), 4.0) << "standard " << a.Edge() << " %, tracking engine " << b.Edge() << " %";
    EXPECT_NEAR(b.Deviation(), a.Deviation(), 0.1 * a.Deviation());
}

} // namespace
} // namespace kel

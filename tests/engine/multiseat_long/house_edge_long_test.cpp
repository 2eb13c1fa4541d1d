// The multi-seat engine at a table of one against the standard engine, on the same game: flat
// basic strategy, six decks dealt to 75 %, dealer stands on soft 17, double after split.
//
// The two builds hold classes of the same names, so they cannot be linked into one program; this
// test opens both engine libraries the way the program does (each exports only its factory) and
// runs each on its own configuration in one data folder: the standard engine with the Standard
// simulator type, the multi-seat engine with Multi-Tracking and one player of one hand. Each plays
// 100 million rounds. The standard error of each house edge comes from its own run (the sum of
// the squared round results, which both engines file with `SDOn`), so nothing here assumes the
// game's variance; the two runs are independent (each engine seeds itself from the clock through
// `Init`, as the program's runs do), so the standard error of the difference is the root of the
// sum of the squares. The rates must agree within 4 of those: a chance failure comes about once
// in 16,000 runs. The figures of the last run are kept as test properties.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include "base/recordfile.h"
#include "bench/engine_configs.h"
#include "platform/enginelib.h"

namespace kel {
namespace {

namespace cfg = benchcfg;

// One engine's run: rounds, results in tenths, units bet and the squared results in tenths².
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
    // House edge per unit bet, in percent.
    double Edge() const { return 100.0 * result / (10.0 * bets); }
    // Standard deviation of one round's result, in units.
    double Deviation() const
    {
        const double mean = result / (10.0 * rounds);
        return std::sqrt(squares / (100.0 * rounds) - mean * mean);
    }
    // Standard error of the house edge, in percent (flat bets of one unit).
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

TEST(MultiSeatLong, OneSeatHouseEdgeAgreesWithTheStandardEngine)
{
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "kelvane_multiseat_house_edge";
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
    RecordProperty("standard_edge_percent", std::to_string(a.Edge()));
    RecordProperty("standard_error_percent", std::to_string(a.Error()));
    RecordProperty("multiseat_edge_percent", std::to_string(b.Edge()));
    RecordProperty("multiseat_error_percent", std::to_string(b.Error()));
    RecordProperty("z", std::to_string(z));
    std::printf("standard %.4f %% (se %.4f %%, sd %.4f), multi-seat %.4f %% (se %.4f %%, sd %.4f), z %.2f\n",
                a.Edge(), a.Error(), a.Deviation(), b.Edge(), b.Error(), b.Deviation(), z);
    EXPECT_LT(std::abs(z), 4.0) << "standard " << a.Edge() << " %, multi-seat " << b.Edge() << " %";
    // The same game has the same spread of results; a fault in either engine's filing of the
    // squares would show here (the estimates from 10^8 rounds agree to well under 1 %).
    EXPECT_NEAR(b.Deviation(), a.Deviation(), 0.01 * a.Deviation());
}

} // namespace
} // namespace kel

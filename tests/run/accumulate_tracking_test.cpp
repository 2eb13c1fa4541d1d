// The shuffle-tracking engine's chunks: the multi-seat step and the custom rules, every seat in
// use into its player's row; the custom-rule items are cleared once at the start of the run.
#include <gtest/gtest.h>

#include <memory>

#include "run/accumulate.h"
#include "tests/run/fakeengine.h"

namespace kel {
namespace {

using testing::AccessorCode;
using testing::FakeZrG;

// Runs two chunks through the accumulator against a fake engine whose accessors return a fixed
// code per name and index, then rebuilds each expected cell from those codes. Stale values are
// planted first, so a total matches only if Begin clears the tables and Add sums without clearing
// them again.
TEST(TrackingAccumulate, CustomRulesReachTheirPlayersRows)
{
    SimParamRecord param;
    SimSetupRecord setup;
    param.setHandsPerHour(125);
    param.setByte(1117, 2);   // two players: two hands, then one
    setup.setI16(1070, 0, 2);
    setup.setI16(1070, 1, 1);
    FakeZrG engine;
    auto r = std::make_unique<ResultSet>();
    for (int rule = 0; rule < 16; ++rule)
        r->Result141(rule, 0) = r->Result142(rule, 5) = 9;  // left from an earlier run
    // The first and last corners of the index ranges checked below, so a clear that stops short
    // leaves a 9 behind.
    r->Result143(2, 6, 80) = r->Result144(0, 0, 0) = r->Result145(1, 3, 40) = 9;

    TrackingAccumulator acc(param, setup, std::filesystem::temp_directory_path());
    ASSERT_TRUE(acc.Begin(engine, *r).ok());
    constexpr int kChunks = 2;
    for (int c = 1; c <= kChunks; ++c) {
        // DoSim is not called here, so the round count of each chunk is set by hand.
        engine.Rounds = 1'000'000;
        ASSERT_TRUE(acc.Add(engine, c, *r).ok());
    }
    EXPECT_EQ(r->Result004, 2e6);  // the multi-seat step ran

    // Seats 0 and 1 are the first player's two hands, seat 2 the second player's one; rows 2 to 6
    // must stay zero.
    const int rowOfSeat[3] = {0, 0, 1};
    for (int row = 0; row < 7; ++row)
        for (int rule = 0; rule < 16; ++rule) {
            double n = 0, u = 0;
            // Rules 10 to 15 get no sum, so they must read zero. For rule 2, row 0 expects 2 *
            // (code of seat 0 + code of seat 1).
            for (int s = 0; s < 3; ++s)
                if (rowOfSeat[s] == row && rule <= 9) {
                    n += kChunks * AccessorCode("zyBonusN", rule, s);
                    u += kChunks * AccessorCode("zyBonusU", rule, s) / 5.0;
                }
            EXPECT_FLOAT_EQ(r->Result141(rule, row), static_cast<float>(n)) << rule << " " << row;
            EXPECT_FLOAT_EQ(r->Result142(rule, row), static_cast<float>(u)) << rule << " " << row;
        }
    for (int row = 0; row < 7; ++row)
        for (int kind = 0; kind < 3; ++kind)
            for (int i = 0; i <= 80; ++i) {
                double won = 0, paid = 0, staked = 0;
                for (int s = 0; s < 3; ++s)
                    if (rowOfSeat[s] == row) {
                        // The result's last index runs opposite to the engine's: cell 0 takes
                        // element 80, cell 80 takes element 0.
                        won += kChunks * AccessorCode("zzBonusN", kind, s, 80 - i);
                        paid += kChunks * AccessorCode("zzBonusU", kind, s, 80 - i);
                        staked += kChunks * AccessorCode("zzBonusN2", kind, s, 80 - i);
                    }
                ASSERT_FLOAT_EQ(r->Result143(kind, row, i), static_cast<float>(won)) << kind << " " << row << " " << i;
                ASSERT_FLOAT_EQ(r->Result144(kind, row, i), static_cast<float>(paid)) << kind << " " << row << " " << i;
                ASSERT_FLOAT_EQ(r->Result145(kind, row, i), static_cast<float>(staked)) << kind << " " << row << " " << i;
            }
}

} // namespace
} // namespace kel

// The seat switch of a multi-seat run: players move one place before every chunk but the first,
// the moved set-up is written as Temp, and every engine seat's statistics reach the row of the
// run's player who sits there.
#include <gtest/gtest.h>

#include <filesystem>

#include "base/recordfile.h"
#include "run/accumulate.h"

namespace kel {
namespace {

SimParamRecord Players(int n)
{
    SimParamRecord sp;
    sp.setByte(1117, static_cast<uint8_t>(n));
    return sp;
}

// Three players of one hand, five chunks: (0, 1, 2), (1, 2, 0), (2, 0, 1), (0, 1, 2), (1, 2, 0).
TEST(SeatSwitch, OneHandEachRotatesThePlayers)
{
    SimSetupRecord ss;
    for (size_t p = 0; p < 7; ++p)
        ss.setI16(1070, p, 1);
    SeatMap map = SeatMap::From(Players(3), ss);
    const int orders[5][3] = {{0, 1, 2}, {1, 2, 0}, {2, 0, 1}, {0, 1, 2}, {1, 2, 0}};
    for (int chunk = 0; chunk < 5; ++chunk) {
        if (chunk > 0)
            map.Switch();
        for (int s = 0; s < 3; ++s) {
            EXPECT_EQ(map.RowOfSeat(s), orders[chunk][s]) << "chunk " << chunk + 1 << " seat " << s;
            EXPECT_EQ(map.RowOfPlayer(s), orders[chunk][s]);
        }
    }
}

// Hands (2, 1, 3): the seats follow the moved players' hands, main seats stay main seats.
TEST(SeatSwitch, SeveralHandsMoveWithTheirPlayer)
{
    SimSetupRecord ss;
    ss.setI16(1070, 0, 2);
    ss.setI16(1070, 1, 1);
    ss.setI16(1070, 2, 3);
    SeatMap map = SeatMap::From(Players(3), ss);
    ASSERT_EQ(map.seatsInUse, 6);
    const int rows0[6] = {0, 0, 1, 2, 2, 2};
    for (int s = 0; s < 6; ++s)
        EXPECT_EQ(map.RowOfSeat(s), rows0[s]);
    map.Switch();  // the moved set-up: player 1 (one hand), player 2 (three), player 0 (two)
    const int rows1[6] = {1, 2, 2, 2, 0, 0};
    const bool main1[6] = {true, true, false, false, true, false};
    for (int s = 0; s < 6; ++s) {
        EXPECT_EQ(map.RowOfSeat(s), rows1[s]) << "seat " << s;
        EXPECT_EQ(map.MainSeat(s), main1[s]) << "seat " << s;
    }
}

TEST(SeatSwitch, TempSetUpHoldsTheMovedPlayers)
{
    const auto dir = std::filesystem::temp_directory_path() / "kelvane_seatswitch_temp";
    std::filesystem::create_directories(dir);
    SimParamRecord sp = Players(3);
    SimSetupRecord ss;
    for (size_t p = 0; p < 3; ++p) {
        ss.setI16(560, p, static_cast<int16_t>(100 + p));  // playing strategy
        ss.setI16(2190 + 14, p, static_cast<int16_t>(10 * p));  // a per-player table row
        sp.setI16(1371, p, static_cast<int16_t>(p + 1));   // bet errors per hour
    }
    ss.setI16(560, 5, 555);  // a player beyond the table keeps his entry
    ASSERT_TRUE(WriteSwitchedSetUp(dir, sp, ss, 1).ok());
    SimParamRecord tsp;
    SimSetupRecord tss;
    ASSERT_TRUE(ReadRecord(dir / "Temp.zra", 1, tsp).ok());
    ASSERT_TRUE(ReadRecord(dir / "Temp.cfa", 1, tss).ok());
    for (size_t i = 0; i < 3; ++i) {
        const size_t k = (i + 1) % 3;
        EXPECT_EQ(tss.i16(560, i), 100 + static_cast<int>(k));
        EXPECT_EQ(tss.i16(2190 + 14, i), 10 * static_cast<int>(k));
        EXPECT_EQ(tsp.i16(1371, i), static_cast<int>(k) + 1);
    }
    EXPECT_EQ(tss.i16(560, 5), 555);
    std::filesystem::remove_all(dir);
}

// The shuffle tracker, stored as (player - 1) x 10, is moved with his player: after m switches
// of three players the run's player 2 is the Temp set-up's player (1 - m) mod 3.
TEST(SeatSwitch, TheTrackerMovesWithHisPlayer)
{
    const auto dir = std::filesystem::temp_directory_path() / "kelvane_seatswitch_tracker";
    std::filesystem::create_directories(dir);
    SimParamRecord sp = Players(3);
    SimSetupRecord ss;
    sp.setI16(8763, 10);
    for (auto [offset, stored] : {std::pair{0, 10}, std::pair{1, 0}, std::pair{2, 20}, std::pair{3, 10}}) {
        ASSERT_TRUE(WriteSwitchedSetUp(dir, sp, ss, offset).ok());
        SimParamRecord tsp;
        ASSERT_TRUE(ReadRecord(dir / "Temp.zra", 1, tsp).ok());
        EXPECT_EQ(tsp.i16(8763), stored) << "after " << offset << " switches";
    }
    std::filesystem::remove_all(dir);
}

} // namespace
} // namespace kel

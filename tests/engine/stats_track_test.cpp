// What the detailed statistics follow across rounds: streaks of hands and hours, hours by
// result, drawdowns, and the bottom search over one call's true-count tables.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "engine/roundstats_track.h"

namespace kel {
namespace {

TEST(StatsTrack, HandStreaks)
{
    // +1 win, -1 loss, 0 push (no step).
    struct Case {
        std::vector<int> results;
        std::vector<std::pair<int, int>> recorded;  // element, count
        int32_t open;
    } cases[] = {
        {{1, 1, -1, -1, -1, 1}, {{1, 1}, {23, 1}}, 1},
        {{1, 0, 1, -1}, {{1, 1}}, -1},
        {{-1, 0, 0, -1, 1, -1}, {{22, 1}, {0, 1}}, -1},
        {std::vector<int>(25, 1), {}, 25},
    };
    for (const auto& c : cases) {
        StreakTable table;
        int32_t streak = 0;
        for (int r : c.results) {
            if (r > 0)
                StreakWin(streak, table);
            else if (r < 0)
                StreakLoss(streak, table);
        }
        StreakTable want;
        for (auto [element, count] : c.recorded)
            want[static_cast<size_t>(element)] = count;
        EXPECT_EQ(table.v, want.v);
        EXPECT_EQ(streak, c.open);
    }
    // Streaks of 21 and more share one element each way.
    StreakTable table;
    int32_t streak = 30;
    StreakLoss(streak, table);
    EXPECT_EQ(table[20], 1);
    streak = -21;
    StreakWin(streak, table);
    EXPECT_EQ(table[41], 1);
}

TEST(StatsTrack, Drawdowns)
{
    struct Case {
        std::vector<int64_t> w;
        std::array<int32_t, 10> bins;
    } cases[] = {
        {{10, -10, -10, 30}, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0}},   // a fall of 20 tenths, closed at the new high
        {{10, 0}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},             // a push at the high closes nothing
        {{-600, 600}, {0, 1, 0, 0, 0, 0, 0, 0, 0, 0}},         // back to the high by a win closes it
        {{-600, 599}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {{-25000, 30000, -500, 500}, {1, 0, 0, 0, 0, 0, 0, 0, 0, 1}},
        {{-10, -10}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},          // still open at the end of the call
    };
    for (const auto& c : cases) {
        DrawdownTable table;
        CallTrackers tr;
        for (int64_t w : c.w)
            tr.Drawdown(w, table);
        std::array<int32_t, 10> got{};
        for (size_t i = 0; i < 10; ++i)
            got[i] = table[i];
        EXPECT_EQ(got, c.bins);
    }
    struct Bin {
        int64_t g;
        int bin;
    } bins[] = {{1, 0}, {500, 0}, {501, 1}, {1000, 1}, {2000, 2}, {3000, 3}, {4000, 4}, {5000, 5},
                {7500, 6},  {7501, 7}, {10000, 7}, {20000, 8}, {20001, 9}, {1000000, 9}};
    for (const Bin& b : bins)
        EXPECT_EQ(DrawdownBin(b.g), b.bin) << b.g;
}

TEST(StatsTrack, TenthsToHalfUnits)
{
    const std::pair<int64_t, int64_t> cases[] = {{0, 0},  {2, 0},   {3, 1},   {5, 1},   {10, 2},   {15, 3},
                                                 {-2, 0}, {-3, -1}, {-5, -1}, {-15, -3}, {-45, -9}, {301, 60}};
    for (auto [w, h] : cases)
        EXPECT_EQ(TenthsToHalfUnits(w), h) << w;
}

TEST(StatsTrack, Hours)
{
    // Two rounds an hour.
    struct Case {
        std::vector<int64_t> w;
        std::vector<std::pair<int, int>> hours;   // element of the hour table, count
        std::vector<std::pair<int, int>> streaks;
    } cases[] = {
        {{10, 15}, {{3, 1}}, {}},                       // 25 tenths: 5 half units
        {{-5, 0}, {{211, 1}}, {}},                      // a surrendered unit: half a unit lost
        {{5, -5}, {{0, 1}}, {}},                        // an even hour: no streak step
        {{10, 10, -10, -10, 10}, {{3, 1}, {213, 1}}, {{0, 1}}},  // the fifth round's hour is dropped
        {{2000, 3000, 10, 0}, {{209, 1}, {2, 1}}, {}},  // 1000 half units share element 209
    };
    for (const auto& c : cases) {
        HourTable hours;
        StreakTable streaks;
        CallTrackers tr;
        for (int64_t w : c.w)
            tr.Hour(w, 2, hours, streaks);
        HourTable wantHours;
        for (auto [e, n] : c.hours)
            wantHours[static_cast<size_t>(e)] = n;
        StreakTable wantStreaks;
        for (auto [e, n] : c.streaks)
            wantStreaks[static_cast<size_t>(e)] = n;
        EXPECT_EQ(hours.v, wantHours.v);
        EXPECT_EQ(streaks.v, wantStreaks.v);
        EXPECT_EQ(hours[210], 0);
    }

    // Five 6:5 blackjacks in an hour of five rounds win 6 units: 12 half units, element 7. Turned
    // into half units round by round they would give 5 units (2 half units each).
    HourTable hours;
    StreakTable streaks;
    CallTrackers tr;
    for (int i = 0; i < 5; ++i)
        tr.Hour(12, 5, hours, streaks);
    EXPECT_EQ(hours[7], 1);
    EXPECT_EQ(hours[6], 0);
}

TEST(StatsTrack, BottomSearch)
{
    std::array<int64_t, 81> occ{}, wl{};
    occ[41] = 450000;
    wl[41] = 500;
    wl[40] = -100;
    occ[40] = 420000;
    wl[39] = -300;
    EXPECT_EQ(BottomSearchResult(occ, wl), -1);

    // Never seen winning with enough rounds: the search runs out.
    occ[41] = 400000;
    EXPECT_EQ(BottomSearchResult(occ, wl), -22);

    // Seen winning, but the losing count below has too few rounds of its own.
    occ[41] = 450000;
    occ[40] = 300000;
    EXPECT_EQ(BottomSearchResult(occ, wl), -22);
}

} // namespace
} // namespace kel

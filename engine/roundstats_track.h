#pragma once
// What the detailed statistics follow from round to round within one call: streaks of hands and
// of hours, the hour being played, and the drawdown from the last high of the running result.
// All of it starts at zero in every call, so a streak, an hour or a drawdown never spans two
// calls and what is open at the end of a call is dropped. Plain functions over plain data; the
// round loops call them once per hand or round.
#include <algorithm>
#include <cstdint>

#include "engine/stats_tables.h"

namespace kel {

// Streak tables: element L - 1 for a winning streak of length L, 20 + L for a losing one; 21 and
// longer share one element.
using StreakTable = StatTable2<int32_t, 42, kSeats>;
using HourTable = StatTable2<int32_t, 420, kSeats>;
using DrawdownTable = StatTable2<int32_t, 10, kSeats>;

// A streak is +n after n wins in a row, -n after n losses; a push neither ends nor extends it.
// `base` is the first element of the seat's (or player's) block.
inline void StreakWin(int32_t& streak, StreakTable& table, size_t base = 0)
{
    if (streak < 0) {
        ++table[base + static_cast<size_t>(20 + std::min(-streak, 21))];
        streak = 1;
    } else {
        ++streak;
    }
}

inline void StreakLoss(int32_t& streak, StreakTable& table, size_t base = 0)
{
    if (streak > 0) {
        ++table[base + static_cast<size_t>(std::min(streak, 21) - 1)];
        streak = -1;
    } else {
        --streak;
    }
}

// The bin of a drawdown of g tenths: up to 50, 100, 200, 300, 400, 500, 750, 1,000, 2,000 units,
// more than 2,000.
inline int DrawdownBin(int64_t g)
{
    static constexpr int64_t kUpper[9] = {500, 1000, 2000, 3000, 4000, 5000, 7500, 10000, 20000};
    int bin = 0;
    while (bin < 9 && g > kUpper[bin])
        ++bin;
    return bin;
}

// A round's result W in tenths as half units, to the nearest (W / 5 is never halfway between two
// whole numbers).
inline int64_t TenthsToHalfUnits(int64_t w)
{
    const int64_t twice = 2 * w + 5;  // 10 x (W / 5 + 1/2)
    return twice >= 0 ? twice / 10 : -((-twice + 9) / 10);
}

struct CallTrackers {
    int32_t HandStreak = 0, HourStreak = 0;
    int64_t RunningResult = 0, DrawdownLow = 0, DrawdownPeak = 0;  // tenths
    int64_t HourResult = 0;                                         // tenths
    int32_t HourRounds = 0;

    // Drawdowns: the fall of the running result from a high to its lowest point, recorded when
    // the next high is reached. A round that leaves the result at the high with a push does not
    // close the drawdown.
    void Drawdown(int64_t w, DrawdownTable& table, size_t base = 0)
    {
        RunningResult += w;
        if (RunningResult < DrawdownLow) {
            DrawdownLow = RunningResult;
        } else if (RunningResult > DrawdownPeak || (RunningResult == DrawdownPeak && w != 0)) {
            const int64_t g = DrawdownPeak - DrawdownLow;
            DrawdownPeak = DrawdownLow = RunningResult;
            if (g > 0)
                ++table[base + static_cast<size_t>(DrawdownBin(g))];
        }
    }

    // Hours of `roundsPerHour` rounds: the hour's result in half units by size (element 1 for
    // half a unit won, 1 + w for w whole units, up to 208; 211 and on for losses; 0 for none), and
    // the streaks of winning and losing hours. The hour is summed in tenths and turned into half
    // units once, so results that are no whole half unit (a 6:5 blackjack) are counted exactly.
    void Hour(int64_t w, int32_t roundsPerHour, HourTable& hours, StreakTable& streaks, size_t hourBase = 0,
              size_t streakBase = 0)
    {
        HourResult += w;
        if (++HourRounds != roundsPerHour)
            return;
        const int64_t h = TenthsToHalfUnits(HourResult);
        if (h > 0) {
            StreakWin(HourStreak, streaks, streakBase);
            ++hours[hourBase + static_cast<size_t>(h == 1 ? 1 : 1 + std::min<int64_t>(h / 2, 208))];
        } else if (h < 0) {
            StreakLoss(HourStreak, streaks, streakBase);
            ++hours[hourBase + static_cast<size_t>(h == -1 ? 211 : 211 + std::min<int64_t>(-h / 2, 208))];
        } else {
            ++hours[hourBase];
        }
        HourRounds = 0;
        HourResult = 0;
    }
};

// The bottom search over one call's tables by true count: scanning down from a true count of +20,
// once a count with more than 400,000 rounds has been seen winning, the first well-played count
// that loses with a losing count just below it. The result is the true count of the index below
// the stop (index k - 1 gives k - 41); -22 when the search never stops.
template <typename Occ, typename Wl>
inline int32_t BottomSearchResult(const Occ& occ, const Wl& wl)
{
    constexpr int64_t kEnough = 400000;
    bool seen = false;
    int k = 60;
    for (; k >= 20; --k) {
        const auto i = static_cast<size_t>(k);
        if (wl[i] > 0 && occ[i] > kEnough)
            seen = true;
        if (seen && wl[i - 1] < 0 && wl[i] < 0 && occ[i] > kEnough)
            break;
    }
    return k - 41;
}

} // namespace kel

#pragma once
// The bets of a round at a multi-seat table: a fixed bet placed, every other bet decided by
// `SeatBet` (multiseat_bet.cpp), and the rows of the round's statistics. Inline: `PlayRound`
// places the bets without a call; `PlaceBets` is the same step out of line.
#include <algorithm>

#include "engine/multiseat_loop.h"

namespace kel {

namespace multiseat_bet {
inline int32_t Row(int32_t rc) { return rc < 0 ? 0 : rc > 140 ? 140 : rc; }
} // namespace multiseat_bet

// 16. Row indexes of the round's statistics (inlined into the bet of a round).
[[gnu::always_inline]] inline void MultiSeatLoop::StatsRows(int s)
{
    const SeatPlay& p = seat[s];
    const SetupTables& t = *p.t;
    MultiSeatState& ms = z.seats;
    SeatRound& sr = r[s];
    const int32_t inShoe = z.round.RoundInShoe;
    const int32_t tc = p.playsByRC ? std::clamp(ms.RC[s] - 30, 0, 80) : std::clamp(sr.countIndex, 0, 80);
    sr.tcRow = s * 81 + tc;
    if (mass) {
        const int32_t rc = multiseat_bet::Row(ms.RC[s]);
        sr.rcRow = s * 141 + rc;
        const int32_t depth = m.DepthInCards != 0 ? std::min(cp_ / 13, 79) : std::clamp(inShoe, 0, 79);
        sr.depth = s * 80 + depth;
        if constexpr (kTrackingBuild)
            sr.depth = ZoneDepthRow(s, sr.depth);
        DepthStats& dp = st.dp;
        dp.zxstatRCdep[static_cast<size_t>(sr.depth)] += rc;
        dp.zxstatTCdep[static_cast<size_t>(sr.depth)] += sr.countIndex;
        const int32_t step = tc - 40 - t.loaded.StrategyCountBase;
        sr.fOn = step >= 0 && step <= 10;
        if (sr.fOn)
            sr.fCell = s * 88 + t.PenetrationBand[static_cast<size_t>(std::clamp(roundStart, 0, kPenetrationPositions - 1))] +
                       8 * step;
    }
}

[[gnu::always_inline]] inline void MultiSeatLoop::PlaceBetsInline()
{
    // Only further hands read the bets spread to them.
    if (!oneHandEach)
        extraBets.fill(0);
    ForEachSeat([this](int s) __attribute__((always_inline)) {
        const SeatPlay& p = seat[s];
        if (p.fixedBet > 0) {
            MultiSeatState& ms = z.seats;
            ms.LastSurrender[s] = 0;
            ms.LastBet[s] = p.flatBet;
            ms.LastBetRow[s] = p.fixedBet;
            r[s].bet = p.fixedBet;
            StatsRows(s);
        } else {
            SeatBet(s);
        }
    });
    firstRoundOfShoe = false;
}

} // namespace kel

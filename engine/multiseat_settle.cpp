// Each player's session bankroll and bankroll tiers at a multi-seat table, once his seats are
// settled (the dealer's hand and the settlement: multiseat_dealer.h).
#include <algorithm>
#include <climits>

#include "engine/multiseat_loop.h"

namespace kel {

void MultiSeatLoop::Sessions()
{
    // A player's seats share his bankroll, kept at his main seat; his session is settled once
    // his last hand is.
    MultiSeatState& ms = z.seats;
    SeatStats& ss = st.seat;
    for (int s = 0; s < n;) {
        int e = s + 1;
        while (e < n && seat[e].multiHand)
            ++e;
        const SetupTables& t = *seat[s].t;
        const auto main = static_cast<size_t>(s);
        bool played = false;
        int64_t bankroll = ms.Bankroll[main];
        for (int q = s; q < e; ++q)
            if (r[q].bet > 0) {
                played = true;
                bankroll += static_cast<int64_t>(r[q].roundResult) * r[q].bet + r[q].fixedPayout;
            }
        if (played) {
            ms.Bankroll[main] = static_cast<int32_t>(std::clamp<int64_t>(bankroll, INT32_MIN, INT32_MAX));
            auto endSession = [&](LongTable<kSeats>* how) {
                if (mass) {
                    if (how)
                        ++(*how)[main];
                    ++ss.zSessNum[main];
                }
                ms.Bankroll[main] = t.SessionStart;
                ms.SessionRounds[main] = 0;
            };
            if (ms.Bankroll[main] <= 0)
                endSession(&ss.zSessBankrupt);
            else if (ms.Bankroll[main] >= t.SessionTarget && m.NoSessionTarget == 0)
                endSession(&ss.zSessTarget);
            if (m.NoSessionLimit == 0 && ++ms.SessionRounds[main] >= m.SessionLength) {
                const int32_t b = ms.Bankroll[main];
                endSession(b < t.SessionStart ? &ss.zSessLost : b > t.SessionStart ? &ss.zSessWon : nullptr);
            }
        }
        // Bankroll tiers: the first tier whose threshold (units) the bankroll exceeds.
        const int64_t now = ms.Bankroll[main];
        for (int q = s; q < e; ++q) {
            const SetupTables& tq = *seat[q].t;
            if (seat[q].bankTiers) {
                int k = 0;
                for (int j = 1; j <= 5 && k == 0; ++j)
                    if (now > 10LL * tq.PlayTierThresholds[static_cast<size_t>(j)])
                        k = j;
                ms.PlayTier[q] = k;
            }
            if (seat[q].multiBank) {
                int k = 0;
                for (int j = 1; j <= 5 && k == 0; ++j)
                    if (now > 10LL * tq.BankrollThresholds[static_cast<size_t>(j)])
                        k = j;
                ms.BetTier[q] = k;
            }
        }
        s = e;
    }
}

} // namespace kel

// The dealer's hand and the settlement of every seat at a multi-seat table, with the single-table
// settlement rules (settle_rules.h); then each player's session bankroll and bankroll tiers.
#include <algorithm>
#include <climits>

#include "engine/multiseat_loop.h"

namespace kel {

// The dealer's hand and each seat's settlement are inlined into `SettleSeats`, one call a round.

[[gnu::always_inline]] inline void MultiSeatLoop::DealerTurn()
{
    // The dealer plays while a hand at the table is still in play, and in a game without hole
    // card with an ace or a ten up when the rules make him complete his hand.
    const bool plays = (m.DealerCompletes != 0 && (up == 1 || up == 10)) || bustedHands < playingHands;
    if (!plays)
        return;
    EnsureHole();
    if (DealerBlackjack()) {
        dealerTotal = 21;
        if (dealerBJKnown)
            return;  // found by the peek: nobody played on
        dealerBJKnown = true;
        const bool noHoleRule = noHole && m.NoHoleRule != 2;
        for (int s = 0; s < n; ++s) {
            SeatRound& sr = r[s];
            if (sr.bet <= 0)
                continue;
            if (noHoleRule && m.NoHoleRule == 0) {
                // Every bet of the seat is lost, doubles and split hands included.
                sr.presetResult = -10 * (1 + sr.doubles + sr.splits);
                continue;
            }
            if (noHoleRule && m.NoHoleRule == 1)
                sr.presetResult = sr.total[1] > 21 ? -10 * sr.busts : -10 * (1 + sr.busts);
            else if (noHoleRule)
                sr.presetResult = sr.busts == sr.doubles + sr.splits + 1 ? -10 * sr.busts : -10 * (1 + sr.busts);
            else
                sr.presetResult = -10;
            // Only the first bet (and the busted hands) are taken: the doubles and splits go back.
            sr.doubles = sr.splits = sr.hardDoubles = sr.softDoubles = 0;
            sr.doubled.fill(false);
            sr.softDoubled.fill(false);
        }
        return;
    }
    int32_t total = up + hole;
    bool soft = up == 1 || hole == 1;
    int32_t draws = 0;
    total = DealerDrawsToStop(total, soft, dealerSoftStop, draws, [this] { return Draw(); });
    dealerTotal = LongHandErrors(total, draws, err3, thr3, err6, thr6, z.aux, st.seat.zMiscPots);
}

[[gnu::always_inline]] inline void MultiSeatLoop::Settle(int s)
{
    SeatRound& sr = r[s];
    auto& pots = st.seat.zMiscPots;
    int32_t res;
    if (sr.surrendered) {
        res = -5;
    } else if (sr.blackjack != 0) {
        res = bjPayoff;
        if (dealerBJKnown)
            res = tiedBJLoses ? -10 : tiedBJWins ? bjPayoff : 0;
    } else if (dealerBJKnown) {
        res = sr.presetResult;
    } else {
        res = SettleFirstHand(sr.total[1], dealerTotal, sr.doubled[1], settle, z.aux, pots);
        sr.doubledSettled = sr.doubled[1];
        sr.doubledResult = res;
        sr.result[1] = sr.doubled[1] ? res / 2 : res;
    }
    if (settle.firstHandErrors)
        res = FirstHandErrors(res, settle, z.aux, pots);
    sr.firstResult = res;

    // Split hands 2 and on; no dealer error touches them. A dealer blackjack found after play
    // already took what it takes.
    for (int h = 2; h <= sr.splits + 1; ++h) {
        const auto hi = static_cast<size_t>(h);
        if (dealerBJKnown) {
            sr.result[hi] = -10;
            continue;
        }
        const int32_t v = HandVersusDealer(sr.total[hi], dealerTotal, settle);
        sr.result[hi] = v;
        res += sr.doubled[hi] ? 2 * v : v;
    }

    sr.preBonus = res;
    if (settle.bonusesOn && sr.splits == 0) {
        const BonusHand hand{sr.total[1], sr.handCards, sr.first, sr.second, sr.nextCard};
        const BonusPaid paid = CardBonuses(hand, res, settle, z.aux);
        if (paid.count[0] + paid.count[1] + paid.count[2] != 0) {
            SeatStats& seatStats = st.seat;
            const auto i = static_cast<size_t>(s);
            seatStats.zxBonusN1[i] += paid.count[0];
            seatStats.zxBonusN3[i] += paid.count[1];
            seatStats.zxBonusN2[i] += paid.count[2];
            seatStats.zxBonusU1[i] += static_cast<int64_t>(paid.amount[0]) * sr.bet;
            seatStats.zxBonusU3[i] += static_cast<int64_t>(paid.amount[1]) * sr.bet;
            seatStats.zxBonusU2[i] += static_cast<int64_t>(paid.amount[2]) * sr.bet;
            res += paid.total();
        }
    }
    sr.roundResult = res + sr.insuranceResult;
    lastResult[s] = sr.roundResult;
    lastSplits[s] = sr.splits;
    lastDoubles[s] = sr.doubles;
}

void MultiSeatLoop::SettleSeats()
{
    dealerFrom = cp_;
    DealerTurn();
    dealerTo = cp_;
    for (int s = 0; s < n; ++s)
        if (r[s].bet > 0) {
            Settle(s);
            if constexpr (kTrackingBuild)
                if (custOn)
                    CustomRules(s);
        }
}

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

// Bets at a multi-seat table, seat by seat in dealing order: back-counting in and out, the
// big player of team play, the won or lost ramp of the seat's own betting strategy by its last
// hand, the first bet of a shoe, bets that spread to the player's further hands, the alternating
// bet error, and the row indexes the statistics of the round use.
#include <algorithm>

#include "engine/multiseat_bet.h"

namespace kel {

namespace {
constexpr int kNeverEnter = 1000;  // an entry mode no rule matches
} // namespace

void MultiSeatLoop::FixBets()
{
    for (int s = 0; s < n; ++s) {
        SeatPlay& p = seat[s];
        p.fixedBet = 0;
        bool moves = p.backCount || p.multiHand || p.shuffleBet > 0 || p.altBetEvery > 0 ||
                     (p.betsByRC && !p.playsByRC) || p.flatBet < 1 || p.flatBet > 1000;
        if constexpr (kTrackingBuild)
            moves = moves || (trackingOn && s == trackSeat);
        if (moves)
            continue;
        // What steps 13 and 14 of SeatBet make of the flat bet: one hand, capped.
        const SetupTables& t = *p.t;
        const int32_t cap = t.MaxBetUnits > 0 ? t.MaxBetUnits : 200;
        p.fixedBet = std::max(std::min(p.flatBet, cap), 0);
    }
}

void MultiSeatLoop::PlaceBets()
{
    PlaceBetsInline();
}

void MultiSeatLoop::SignalBigPlayer()
{
    const int last = n - 1;
    if (bpState == -1000 && r[last].countIndex >= m.BPCallTC[static_cast<size_t>(std::clamp(cp_, 0, kPenetrationPositions - 1))])
        bpState = -999;
}

void MultiSeatLoop::BigPlayer(int s, int& entryMode, int32_t& entryValue, int32_t& reenter)
{
    const auto at = static_cast<size_t>(std::clamp(cp_, 0, kPenetrationPositions - 1));
    const int32_t index = r[s].countIndex;
    // Called in: he walks over after a delay of 0 to 3 rounds, or not at all.
    if (bpState == -1000 && index >= m.BPCallTC[at])
        bpState = -999;
    if (bpState != -1000) {
        int32_t code = bpState;
        if (bpState == -999) {
            const auto d = static_cast<int32_t>(z.aux() * 100.0f);
            const auto& pct = m.BPDelayPct;
            code = d >= pct[3] ? 1000 : d >= pct[2] ? 4 : d >= pct[1] ? 3 : d >= pct[0] ? 2 : 1;
        }
        bpState = code - 1;
        if (bpState == 0) {
            // He sits down while the count still holds, and leaves for the rest of the shoe.
            if (index >= m.BPEnterTC[at]) {
                bpEntryMode = 4;
                bpEntryValue = m.BPEnterTC[at] - 40;
            } else {
                bpState = -1000;
            }
        }
    }
    entryMode = bpEntryMode != 0 ? bpEntryMode : kNeverEnter;
    entryValue = bpEntryValue;
    reenter = 1;
}

void MultiSeatLoop::SeatBet(int s)
{
    const SeatPlay& p = seat[s];
    const SetupTables& t = *p.t;
    MultiSeatState& ms = z.seats;
    SeatRound& sr = r[s];
    const int32_t at = std::clamp(cp_, 0, kCardPositions - 1);
    const int32_t inShoe = z.round.RoundInShoe;

    // 1. The betting component in force: by the cards dealt or by the bankroll tier.
    int u = 0;
    if (p.multiStart)
        u = t.EntryExitRuleByPosition[static_cast<size_t>(at)];
    else if (p.multiBank)
        u = ms.BetTier[s];
    u = std::clamp(u, 0, 5);
    int entryMode = t.EntryMode[static_cast<size_t>(u)];
    int32_t entryValue = t.EntryValue[static_cast<size_t>(u)];
    int32_t reenter = t.StatusAfterExit;

    // 2., 3. Team play and back-counting.
    if (p.backCount) {
        if (m.BigPlayerOn != 0 && s == n - 1)
            BigPlayer(s, entryMode, entryValue, reenter);
        int32_t& out = ms.SittingOut[s];
        if (out == -1) {
            bool enter = false;
            switch (entryMode) {
            case 1: enter = true; break;
            case 2: enter = inShoe + 1 >= entryValue; break;
            case 3: enter = ms.RC[s] >= entryValue + 70; break;
            case 4: enter = sr.countIndex >= entryValue + 40; break;
            default: break;
            }
            if (enter)
                out = 0;
        }
        if (out == 0) {
            const int32_t exitValue = t.ExitValue[static_cast<size_t>(u)];
            switch (t.ExitMode[static_cast<size_t>(u)]) {
            case 2:
                if (inShoe + 1 >= exitValue)
                    out = 1;
                break;
            case 3:
                if (ms.RC[s] <= exitValue + 70)
                    out = reenter;
                break;
            case 4:
                if (sr.countIndex <= exitValue + 40)
                    out = reenter;
                break;
            default: break;
            }
        }
        // 4. Out: the seat watches and comes back with the first bet of a shoe.
        if (out != 0) {
            ++st.seat.zxhndskptot1[static_cast<size_t>(s)];
            sr.bet = 0;
            ms.LastBet[s] = p.shuffleBet;
            return;
        }
    }

    // 5.-10. The bet.
    int32_t bet = ms.LastBet[s] > 0 ? ms.LastBet[s] : 1;
    bool clearSurrender = true;
    if (p.multiHand) {
        // A further hand plays only what its main seat spread to it.
        bet = extraBets[s];
        if (bet <= 0) {
            sr.bet = 0;
            return;
        }
    } else if (p.shuffleBet > 0 && firstRoundOfShoe) {
        bet = p.shuffleBet;
    } else if (p.flatBet > 0) {
        bet = p.flatBet;  // what every ramp cell holds
    } else {
        const int32_t pivotCount = p.betsByRC ? ms.RC[s] : sr.countIndex;
        const int side = pivotCount >= t.CountPivot[p.betsByRC ? 0 : 1] ? 1 : 0;
        const std::array<int32_t, 8>& code = t.LastHandOptions;  // tie, split, double, surrender
        // 0 is "Won", -1 "Lost", 2 keeps the last bet, 3 follows the seat's own last result.
        int32_t result = lastResult[s];
        bool keep = false;
        auto fromCode = [&](int32_t v) {
            if (v == 2)
                return true;
            if (v != 3)
                result = v == 0 ? 1 : v;
            return false;
        };
        if (p.lastHandTable) {
            if (lastSplits[s] > 0)
                keep = fromCode(code[static_cast<size_t>(2 + side)]);
            else if (lastDoubles[s] > 0)
                keep = fromCode(code[static_cast<size_t>(4 + side)]);
            else if (ms.LastSurrender[s] != 0)
                keep = fromCode(code[static_cast<size_t>(6 + side)]);
        }
        if (!keep && result == 0) {
            const int32_t tie = code[static_cast<size_t>(side)];
            keep = tie == 2;
            result = tie == 0 ? 1 : tie;
        }
        if (keep) {
            clearSurrender = false;
        } else {
            const std::array<int16_t, kBetColumns * kBetRows>& table = result > 0 ? t.WonBetTable : t.LostBetTable;
            const int32_t base = p.multiStart ? t.ComponentBase[static_cast<size_t>(t.ComponentColumn[static_cast<size_t>(at)])]
                                              : t.BetTableBase;
            int32_t column;
            if (p.betsByRC) {
                const int32_t rc = ms.RC[s];
                column = rc > base + 90 ? 21 : rc < base + 70 ? 0 : rc - base - 69;
            } else {
                const int32_t ci = sr.countIndex;
                column = ci > base + 60 ? 21 : ci < base + 40 ? 0 : ci - base - 39;
            }
            if (p.multiStart)
                column += t.ComponentColumn[static_cast<size_t>(at)];
            else if (p.multiBank)
                column += 22 * ms.BetTier[s];
            if constexpr (kTrackingBuild)
                column += ZoneBetColumn(s);
            column = std::clamp(column, 0, kBetColumns - 1);
            bet = table[BetCell(column, std::clamp(ms.LastBetRow[s], 0, kBetRows - 1))];
            if (m.LowBankrollMinBet != 0 && ms.Bankroll[p.mainSeat] < 10LL * p.lowBankroll)
                bet = t.WonBetTable[BetCell(0, 1)];
        }
    }
    if (clearSurrender)
        ms.LastSurrender[s] = 0;

    // 11. A seat that bets by the running count but plays by the true count plays from its
    // true-count index.
    if (p.betsByRC && !p.playsByRC) {
        const int32_t rc = ms.RC[s];
        if (p.aceAdj != 0) {
            const int32_t expected = c.DepthStep[static_cast<size_t>(std::clamp(cp_, 0, 500))];
            sr.countIndex = TC(s, (expected - ms.Aces[s]) * p.aceAdj + rc, cp_);
        } else {
            sr.countIndex = TC(s, rc, cp_);
        }
    }

    if constexpr (kTrackingBuild)
        ZoneFixedBet(s, bet);

    // 12. The alternating bet error.
    if (p.altBetEvery > 0 && ++altBetCounter[s] >= p.altBetEvery) {
        bet = bet == 1 ? 2 : 1;
        altBetCounter[s] = 0;
    }
    // 13., 14. The bet as decided, then spread: (hands - 1) x 1000 + units plays the units at
    // this seat and at the player's further hands, each a step more.
    ms.LastBet[s] = bet;
    int hands = 1;
    while (bet > 1000 && hands < kMaxSeats) {
        bet -= 1000;
        ++hands;
    }
    const int32_t cap = t.MaxBetUnits > 0 ? t.MaxBetUnits : 200;
    bet = std::min(bet, cap);
    if (bet < 1) {
        sr.bet = 0;  // a ramp cell of no units: the seat does not play this round
        return;
    }
    ms.LastBetRow[s] = std::min(bet * hands, cap);
    for (int j = 1; j < hands; ++j) {
        const int q = s + j;
        if (q >= n || !seat[q].multiHand || seat[q].player != p.player)
            break;
        extraBets[q] = std::clamp(bet + j * p.multiHandStep, 1, cap);
    }
    sr.bet = bet;
    StatsRows(s);
}

} // namespace kel

// Bet sizing: heat periods, the won or lost ramp by the last hand, the count column, the first
// bet after a shuffle, the low-bankroll rule, betting errors and the cap; and after the round the
// session bankroll with its tiers and components.
#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/roundloop.h"

namespace kel {

namespace {

// Heat periods reach 2,000,000,000 hands and a drawn period a half more: held to the Long range.
int32_t RoundAux(double x)
{
    return static_cast<int32_t>(std::nearbyint(std::clamp(x, static_cast<double>(INT32_MIN), static_cast<double>(INT32_MAX))));
}

// A ramp value is units, or (hands - 1) x 1000 + units for several hands at once. One seat plays
// them as a single hand carrying the same total stake.
int32_t DecodeBet(int32_t value)
{
    if (value >= 1000)
        value = (value / 1000 + 1) * (value % 1000);
    return value < 1 ? 1 : value;
}

} // namespace

int32_t RoundLoop::FlatBet() const
{
    const int32_t cell = FlatBetCell(t);
    if (cell == 0 || s.betErrorInterval > 0)
        return 0;
    const int32_t v = DecodeBet(cell);
    return s.firstBetAfterShuffle > 0 && DecodeBet(s.firstBetAfterShuffle) != v ? 0 : v;
}

void RoundLoop::Heat()
{
    // Only "run out" (0 or less) is ever asked of a timer; one that ran out stays at 0, so a level
    // that waits out a long period of the other never counts down past the Long range.
    if (s.heat1On && heat1Timer > 0)
        --heat1Timer;
    if (s.heat2On && heat2Timer > 0)
        --heat2Timer;
    if (heat2Active) {
        if (heat2Timer <= 0) {
            heat2Timer = RoundAux((z.aux() - 0.5) * s.heat2Every / 5.0 + s.heat2Every);
            heat2Active = false;
        }
        return;
    }
    if (heat2Timer <= 0 && s.heat2On) {
        heat2Active = true;
        heat2Timer = RoundAux((z.aux() - 0.5) * s.heat2For + s.heat2For);
    } else if (heat1Active) {
        if (heat1Timer <= 0) {
            heat1Timer = RoundAux((z.aux() - 0.5) * s.heat1Every / 5.0 + s.heat1Every);
            heat1Active = false;
        }
    } else if (heat1Timer <= 0 && s.heat1On) {
        heat1Active = true;
        heat1Timer = RoundAux((z.aux() - 0.5) * s.heat1For + s.heat1For);
    }
}

void RoundLoop::PlaceBet()
{
    if (s.flatBet > 0) {
        // What the sizing below comes to for a flat bet.
        firstRoundAfterShuffle = false;
        rs.LastSurrendered = 0;
        rs.LastBetUncapped = s.flatBet;
        bet = t.LastBet = std::min(s.flatBet, t.MaxBetUnits > 0 ? t.MaxBetUnits : 200);
        return;
    }
    int32_t b = std::max(rs.LastBetUncapped, 1);
    bool keep = false;
    if (s.firstBetAfterShuffle > 0 && firstRoundAfterShuffle) {
        b = DecodeBet(s.firstBetAfterShuffle);
        firstRoundAfterShuffle = false;
        rs.LastSurrendered = 0;
        keep = true;
    }
    if (!keep) {
        const int32_t pivotCount = s.betByRC ? rs.RunningCount : countIndex;
        const int side = pivotCount >= t.CountPivot[s.betByRC ? 0 : 1] ? 1 : 0;
        const std::array<int32_t, 8>& code = t.LastHandOptions;  // tie, split, double, surrender
        // A code of 0 is the editor's "Won": the won ramp. -1 is "Lost", 2 keeps the last bet,
        // 3 follows the last round's result.
        auto fromCode = [&](int32_t v, int32_t& m) {
            if (v == 2)
                return true;
            m = v == 3 ? RoundResult : v == 0 ? 1 : v;
            return false;
        };
        int32_t m = RoundResult;
        if (s.lastHandTable) {
            if (SplitCount > 0)
                keep = fromCode(code[2 + side], m);
            else if (DoubleCount > 0)
                keep = fromCode(code[4 + side], m);
            else if (rs.LastSurrendered != 0)
                keep = fromCode(code[6 + side], m);
        }
        if (!keep && m == 0) {
            // The tie code: 2 keeps the bet, any other code is the result to bet on ("Won" 0).
            const int32_t tie = code[side];
            keep = tie == 2;
            m = tie == 0 ? 1 : tie;
        }
        if (!keep) {
            const std::array<int16_t, kBetColumns * kBetRows>& table = m > 0 ? t.WonBetTable : t.LostBetTable;
            const int32_t at = Position(cp_, kCardPositions - 1);
            const int32_t base = s.multiStart ? t.ComponentBase[static_cast<size_t>(t.ComponentColumn[at])] : t.BetTableBase;
            int32_t column;
            if (s.betByRC) {
                const int32_t rc = rs.RunningCount;
                column = rc > base + 90 ? 21 : rc < base + 70 ? 0 : rc - base - 69;
            } else {
                column = countIndex > base + 60 ? 21 : countIndex < base + 40 ? 0 : countIndex - base - 39;
            }
            if (s.multiStart)
                column += t.ComponentColumn[at];
            else if (s.multiBank)
                column += rs.BankrollColumn;
            else if (s.heatRamps)
                column += 22 * HeatLevel();
            column = std::clamp(column, 0, kBetColumns - 1);
            b = table[BetCell(column, std::clamp(t.LastBet, 0, kBetRows - 1))];
            if (s.lowBankrollRule && t.Bankroll < lowBankrollFloor)
                b = t.WonBetTable[BetCell(0, 1)];
            b = DecodeBet(b);
            rs.LastSurrendered = 0;
        }
    }
    if (s.betErrorInterval > 0 && ++betErrorCounter >= s.betErrorInterval) {
        b = b == 1 ? 2 : 1;
        betErrorCounter = 0;
    }
    rs.LastBetUncapped = b;
    b = std::min(b, t.MaxBetUnits > 0 ? t.MaxBetUnits : 200);
    t.LastBet = b;
    bet = b;
}

void RoundLoop::BankrollRules()
{
    const int32_t start = t.SessionStart;
    auto endSession = [&](LongTable<kSeats>& counter, bool reshuffle) {
        if (s.mass) {
            ++counter[0];
            ++st.seat.zSessNum[0];
        }
        t.Bankroll = start;
        t.SessionRounds = 0;
        if (reshuffle)
            rs.ReshuffleRequest = -1;
    };
    if (!sitOut) {
        // The bankroll is held to the 32-bit range: every threshold it is compared with lies in it.
        const int64_t bankroll = static_cast<int64_t>(t.Bankroll) + static_cast<int64_t>(RoundResult) * bet;
        t.Bankroll = static_cast<int32_t>(std::clamp<int64_t>(bankroll, INT32_MIN, INT32_MAX));
        if (t.Bankroll <= 0)
            endSession(st.seat.zSessBankrupt, s.shuffleAfterBankruptcy);
        if (t.Bankroll >= t.SessionTarget && !s.noSessionTarget)
            endSession(st.seat.zSessTarget, s.shuffleAfterTarget);
    }
    if (!s.noMaxSessionLength && (!sitOut || s.countSkippedRounds))
        ++t.SessionRounds;
    // Without a maximum session length no session ends by its length, whatever length is set.
    if (!s.noMaxSessionLength && t.SessionRounds >= s.maxSessionLength) {
        if (s.mass) {
            if (t.Bankroll < start)
                ++st.seat.zSessLost[0];
            else if (t.Bankroll > start)
                ++st.seat.zSessWon[0];
            ++st.seat.zSessNum[0];
        }
        t.SessionRounds = 0;
        t.Bankroll = start;
        if (s.shuffleAtMaxLength)
            rs.ReshuffleRequest = -1;
    }

    // Tier thresholds are stored in units, the bankroll in tenths of a unit.
    const int64_t bankrollTenths = t.Bankroll;
    if (s.bankTiers) {
        int k = 0;
        for (int j = 1; j <= 5; ++j)
            if (bankrollTenths > 10LL * t.PlayTierThresholds[static_cast<size_t>(j)]) {
                k = j;
                break;
            }
        playTier = k;
        rs.TierPlayOffset = kPlaySetCells * k;
        rs.TierInsOffset = 22 * k;
    }
    if (s.multiBank) {
        int k = 0;
        for (int j = 1; j <= 5; ++j)
            if (bankrollTenths > 10LL * t.BankrollThresholds[static_cast<size_t>(j)]) {
                k = j;
                break;
            }
        rs.BankrollComponent = k;
        rs.BankrollColumn = 22 * k;
    }
}

} // namespace kel

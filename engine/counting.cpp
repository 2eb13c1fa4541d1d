// Counting: the count index of a round, back-counting and Wonging in and out, the indexes play
// and the statistics use after the bet, and the cards the player sees only at the end of a round.
//
// The running count itself is never clamped: a count far beyond the table is real information
// that the next cards bring back. Only the index into a table is held to it.
#include <algorithm>

#include "engine/roundloop.h"

namespace kel {

namespace {
int32_t Row(int32_t r) { return r < 0 ? 0 : r > 140 ? 140 : r; }
} // namespace

int32_t RoundLoop::CountIndex() const
{
    const int32_t rc = rs.RunningCount;
    if (s.betByRC)
        return Row(rc);
    const int32_t column = Position(cp_, kTCColumnMax);
    if (s.aceAdj != 0) {
        const int32_t missing = c.DepthStep[static_cast<size_t>(Position(cp_, 500))] - rs.AcesSeen;
        return TC(rc + s.aceAdj * missing, column);
    }
    if (s.bettingSide)
        return TC(rs.BettingSideCount + rc, column);
    return TC(rc, column);
}

bool RoundLoop::Wong(bool restarted)
{
    int32_t r = 0;
    if (s.multiStart)
        r = t.EntryExitRuleByPosition[static_cast<size_t>(Position(cp_, kCardPositions - 1))];
    else if (s.multiBank)
        r = rs.BankrollComponent;
    else if (s.heatRamps)
        r = HeatLevel();
    r = std::clamp(r, 0, 5);

    if (t.PlayStatus == -1) {
        bool enter = false;
        switch (t.EntryMode[r]) {
        case 1: enter = true; break;
        case 2: enter = rs.RoundInShoe + 1 >= t.EntryValue[r]; break;
        case 3: enter = rs.RunningCount >= t.EntryValue[r] + 70; break;
        case 4: enter = countIndex >= t.EntryValue[r] + 40; break;
        default: break;  // stays out
        }
        if (enter) {
            t.PlayStatus = 0;
            if (t.EntryMode[r] != 1)
                rs.LastBetUncapped = 1;
        }
    }
    if (t.PlayStatus == 0 && !restarted) {
        bool exited = false;
        switch (t.ExitMode[r]) {
        case 2:
            if (rs.RoundInShoe + 1 >= t.ExitValue[r]) {
                t.PlayStatus = 1;
                exited = true;
            }
            break;
        case 3:
            if (rs.RunningCount <= t.ExitValue[r] + 70) {
                t.PlayStatus = t.StatusAfterExit;
                exited = true;
            }
            break;
        case 4:
            if (countIndex <= t.ExitValue[r] + 40) {
                t.PlayStatus = t.StatusAfterExit;
                exited = true;
            }
            break;
        default: break;
        }
        if (exited && t.ExitLeavesTable[r] != 0)
            return true;
    }
    return false;
}

void RoundLoop::AfterBetIndexes()
{
    const int32_t rc = rs.RunningCount;
    const int32_t column = Position(cp_, kTCColumnMax);
    roundIndex = countIndex;
    if (s.betByRC && !s.rcAsTC) {
        if (s.aceAdj != 0) {
            const int32_t missing = c.DepthStep[static_cast<size_t>(Position(cp_, 500))] - rs.AcesSeen;
            roundIndex = TC(rc + s.aceAdj * missing, column);
        } else {
            roundIndex = TC(rc, column);
        }
    }
    int32_t stats = roundIndex;
    if (s.statsByPlainTC)
        stats = TC(rc, column);
    if (s.rcAsTC)
        stats = rc - 30;
    statsIndex = std::clamp(stats, 0, 80);
    rcIndex = Row(rc);
    depthIndex = s.depthInCards ? std::min(cp_ / 13, 79) : std::min(rs.RoundInShoe, 79);

    if (s.countByRound) {
        ResetCounts();
        // Play starts from the count of a fresh shoe, on the scale of the playing tables.
        roundIndex = s.rcAsTC ? s.initialRC + 70 : TC(s.initialRC + 70, column);
    }
}

void RoundLoop::EndOfRoundCounts()
{
    rs.RunningCount += DeferredRunning;
    rs.SideCountA += DeferredSideA;
    rs.BettingSideCount += DeferredBettingSide;
    rs.AcesSeen += DeferredAces;
    rs.TensSeen += DeferredTens;
    if (HoleCard != 0)
        Count(HoleCard);
    rs.RunningCount -= inferenceApplied;
}

} // namespace kel

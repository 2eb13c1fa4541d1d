// The betting-strategy loader: the won and lost ramps, Wonging rules, the first bet after a
// shuffle and the last-hand table of the simulated player's betting strategy (and of the
// components of a multi-strategy, or of the heat levels).
#include <algorithm>

#include "base/recordfile.h"
#include "engine/zrg.h"
#include "records/betramps.h"
#include "records/betstrategy.h"

namespace kel {

namespace {

constexpr size_t kSsBetStrategy = 994;
constexpr size_t kSsHalfPoints = 1365;
constexpr size_t kSsDoroZuru = 1372;
constexpr size_t kSpHeat1BetStrategy = 8059;
constexpr size_t kSpHeat2BetStrategy = 8067;
constexpr size_t kSpZoneBetStrategy = 8781;  // + 2 (zone - 1)
constexpr int32_t kNoThreshold = 999999999;
constexpr int kLastStartCard = 415;
constexpr int kUnusedStartCard = 9999;

using BR = BetStrategyRecord;

} // namespace

void ZrG::ConvBB() { InitBetRamps(tables.BetRecord); }

bool ZrG::NewSim2()
{
    SetupTables& t = tables;
    const fs::path folder = Path.empty() ? fs::path(".") : fs::path(Path);

    // Reads betting strategy n into the record copy; a slot left empty (number 0) reads as an
    // all-zero strategy, which bets 1 unit everywhere after the fill below.
    auto read = [&](int32_t n, bool optional) -> bool {
        if (optional && n == 0) {
            t.BetRecord.clear();
            t.BetRecord.setTablesConverted(-1);
            return true;
        }
        if (Status s = ReadRecord(BetStrategyPath(folder, n), 1, t.BetRecord); !s)
            return Fail(s.message());
        ConvBB();
        return true;
    };
    auto copyRamps = [&](int firstColumn) {
        for (int k = 1; k < kBetRows; ++k)
            for (int c = 0; c < BR::kColumns; ++c) {
                t.WonBetTable[BetCell(firstColumn + c, k)] = t.BetRecord.WonTable(k, c);
                t.LostBetTable[BetCell(firstColumn + c, k)] = t.BetRecord.LostTable(k, c);
            }
    };
    auto fillZeros = [&]() {
        for (int k = 0; k < kBetRows; ++k)
            for (int c = 0; c < t.BetColumns; ++c) {
                int16_t& w = t.WonBetTable[BetCell(c, k)];
                int16_t& l = t.LostBetTable[BetCell(c, k)];
                if (w == 0)
                    w = 1;
                if (l == 0)
                    l = 1;
            }
    };

    // 1. The strategy of the seat's player (the only player in the single-table builds).
    const size_t player = static_cast<size_t>(std::clamp<int>(config.SeatOrder[static_cast<size_t>(std::clamp(t.CurrentSeat, 0, 6))], 0, 6));
    t.MaxBetUnits = 200;
    t.HalfUnitCount = (ss.ch(kSsDoroZuru + player) == 'Y' || ss.ch(kSsHalfPoints + player) == 'Y') ? -1 : 0;
    const int32_t m = t.HalfUnitCount != 0 ? 2 : 1;
    t.EntryExitInUse = 0;
    t.MultiByBankroll = 0;

    auto fillRule = [&](int r) {
        t.EntryMode[r] = t.BetRecord.StartPlayMode();
        t.ExitMode[r] = t.BetRecord.StopPlayMode();
        t.ExitLeavesTable[r] = t.BetRecord.ForceShuffleOnExit();
        if (t.EntryMode[r] < 1 && t.ExitMode[r] < 1)
            t.EntryMode[r] = 1; // back in at every shuffle
        else
            t.EntryExitInUse = -1;
        t.EntryValue[r] = m * t.BetRecord.StartPlayValue();
        t.ExitValue[r] = m * t.BetRecord.StopPlayValue();
    };
    auto firstBetAndLastHand = [&]() {
        t.FirstBetAfterShuffle =
            t.BetRecord.ResetAfterShuffle() == -1 ? (t.BetRecord.ShuffleHands() - 1) * 1000 + t.BetRecord.ShuffleBet() : 0;
        static constexpr int kOrder[8] = {6, 7, 0, 1, 2, 3, 4, 5}; // ties first, then split, double, surrender
        for (int i = 0; i < 8; ++i)
            t.LastHandOptions[i] = t.BetRecord.LastHandTable(kOrder[i]);
        t.StatusAfterExit = t.BetRecord.EnterShoeMultipleTimes() != 0 ? -1 : 1;
        t.BetTableBase = t.BetRecord.CountOffset();
    };

    // 2.
    const int32_t n = ss.i16(kSsBetStrategy, player);
    if (!read(n, false))
        return false;
    t.BetByRunningCount = t.BetRecord.RunningCount();
    if (t.RunningCountAsTrueCount != 0)
        t.BetByRunningCount = -1;
    t.MultiByStartCard = t.BetRecord.MultiDepth();

    if (t.BetRecord.MultiDepth() != 0) {
        // 3. Multi-strategy: components side by side in columns 22c .. 22c + 21.
        if (t.BetRecord.ComponentSwitchKind() == 1) {
            t.MultiByStartCard = 0;
            t.MultiByBankroll = -1;
        }
        t.BetColumns = kBetColumns;
        std::array<int32_t, 6> number{}, start{};
        for (int j = 0; j < 6; ++j) {
            number[j] = t.BetRecord.ComponentNo(j);
            start[j] = t.BetRecord.ComponentStartCard(j);
            const int32_t thr = t.BetRecord.ComponentBankroll(j);
            t.BankrollThresholds[j] = thr == 0 ? kNoThreshold : thr;
        }
        // 9999 closes the list of start cards: later slots are unused, not "from card 415 on".
        t.ComponentColumn.fill(0);
        t.EntryExitRuleByPosition.fill(0);
        for (int c = 1; c <= 5; ++c) {
            if (start[c] <= 0 || start[c] == kUnusedStartCard)
                continue;
            const int from = std::min<int32_t>(start[c], kLastStartCard);
            for (int p = from; p < kCardPositions; ++p) {
                t.ComponentColumn[p] = static_cast<int16_t>(22 * c);
                t.EntryExitRuleByPosition[p] = c;
            }
        }
        for (int c = 0; c <= 5; ++c) {
            if (!read(number[c], c > 0))
                return false;
            copyRamps(22 * c);
            if (c == 0)
                firstBetAndLastHand();
            t.ComponentBase[22 * c] = t.BetRecord.CountOffset();
            fillRule(c);
        }
        fillZeros();
    } else if (config.HeatOn != 0 || (kTrackingBuild && track.TrackingOn != 0)) {
        // 4. Heat: the strategy, then the two heat levels' strategies. Shuffle tracking: the
        // strategy, then the two play zones' strategies.
        const bool heat = config.HeatOn != 0;
        t.BetColumns = 66;
        for (int b = 0; b <= 2; ++b) {
            if (b == 1 && !read(heat ? sp.i32(kSpHeat1BetStrategy) : sp.i16(kSpZoneBetStrategy), true))
                return false;
            if (b == 2 && !read(heat ? sp.i32(kSpHeat2BetStrategy) : sp.i16(kSpZoneBetStrategy + 2), true))
                return false;
            copyRamps(22 * b);
            if (b == 0)
                firstBetAndLastHand();
            t.ComponentBase[22 * b] = t.BetRecord.CountOffset();
            fillRule(b);
        }
        fillZeros();
    } else {
        // 5. A single strategy.
        t.BetColumns = 22;
        t.EntryMode[0] = t.BetRecord.StartPlayMode();
        t.ExitMode[0] = t.BetRecord.StopPlayMode();
        t.ExitLeavesTable[0] = t.BetRecord.ForceShuffleOnExit();
        t.EntryExitInUse = (t.EntryMode[0] >= 1 || t.ExitMode[0] >= 1) ? -1 : 0;
        t.EntryValue[0] = m * t.BetRecord.StartPlayValue();
        t.ExitValue[0] = m * t.BetRecord.StopPlayValue();
        copyRamps(0);
        firstBetAndLastHand();
        // An empty ramp cell bets one unit here as in the multi-strategy and heat paths.
        fillZeros();
    }

    // 8.
    for (int32_t& o : t.LastHandOptions)
        if (o == 1)
            o = -1;
    bool allStatus = true;
    for (int i = 2; i < 8; ++i)
        allStatus = allStatus && t.LastHandOptions[i] == 3;
    t.LastHandTableInUse = allStatus ? 0 : -1;
    return true;
}

} // namespace kel

#pragma once
// Tables the set-up builds from the configuration and the strategy files (playing cells, index
// columns, betting tables, true-count table, composition-dependent lists) for the round loop.
// Everything is a fixed-size array inside the engine object: `NewSim` rebuilds what it fills in
// place, and the round loop reads it without allocating.
#include <array>
#include <cstdint>

#include "records/betstrategy.h"
#include "records/strategy.h"
#include "inputs/play/playloader.h"

namespace kel {

// Playing cells: S table sets of L cells plus cell 0. A cell of set s is s L + 30 u + t for the
// column u (dealer up card - 1, or the hole-card column) and the hand value t.
inline constexpr int kPlaySetCells = 300;       // 10 columns of 30 cells
inline constexpr int kHoleCardSetCells = 690;   // 23 columns of 30 cells
inline constexpr int kMaxTableSets = 6;
inline constexpr int kPlayCells = 3 * kHoleCardSetCells + 1;  // also holds 6 sets of 300
static_assert(kPlayCells >= kMaxTableSets * kPlaySetCells + 1);

inline constexpr int kCardPositions = 471;      // every position the deal reaches, 1..470
inline constexpr int kPenetrationPositions = 501;

// The true-count table: entry (c, r) at 573 r + c for c - 1 cards dealt and running count r - 70.
inline constexpr int kTCColumns = 573;
inline constexpr int kTCRows = 141;

// Betting ramps: count column 0..131 by last bet 0..200, element lastBet * 132 + column.
inline constexpr int kBetColumns = 132;
inline constexpr int kBetRows = 201;
inline constexpr int BetCell(int column, int lastBet) { return lastBet * kBetColumns + column; }

// Composition-dependent byte tables, card indexes 1..10 (ace = 1).
inline constexpr int kCDCard = 11;
inline constexpr int CD2(int set, int up, int a, int b) { return ((set * kCDCard + up) * kCDCard + a) * kCDCard + b; }
inline constexpr int CD3(int set, int up, int a, int b, int c) { return CD2(set, up, a, b) * kCDCard + c; }
inline constexpr int CDIns(int set, int a, int b) { return (set * kCDCard + a) * kCDCard + b; }

// What the playing-strategy loader leaves for the set-up (the state of the last strategy loaded).
struct LoadedStrategy {
    play::WorkingTables index;          // SplitIndex .. SurrenderIndex, element (k, l) at k + 10 l
    std::array<int32_t, 11> StrategyTags{};
    std::array<int32_t, 11> StrategyTags2{};
    int32_t CountBasis = 1;
    int32_t InsuranceIndex = 0;
    int32_t InsuranceByIRC = 0;
    int32_t PivotCount = 1;
    int32_t StrategyCountBase = 0;
    int16_t ColumnsLimit = 9;
    StrategyRecord strategy;            // record 1 of the strategy last loaded (read by XTables)
    MultiParamRecord extra;             // record 2 of the last strategy that had one
    bool operator==(const LoadedStrategy&) const = default;
};

struct SetupTables {
    // --- Playing cells (hot) ---
    std::array<int16_t, kPlayCells> SoftHitTable{};
    std::array<int16_t, kPlayCells> HardHitTable{};
    std::array<int16_t, kPlayCells> HardHitPlainTable{};
    std::array<int16_t, kPlayCells> HardDoubleTable{};
    std::array<int16_t, kPlayCells> SoftDoubleTable{};
    std::array<int16_t, kPlayCells> SplitTable{};
    std::array<int16_t, kPlayCells> SurrenderTable{};
    std::array<int16_t, kPlayCells> SoftHitSideMult{};
    std::array<int16_t, kPlayCells> HardHitSideMult{};
    std::array<int16_t, kPlayCells> HardDoubleSideMult{};
    std::array<int16_t, kPlayCells> SoftDoubleSideMult{};
    std::array<int16_t, kPlayCells> SplitSideMult{};
    int32_t TableSets = 1;              // S
    int32_t SetCells = kPlaySetCells;   // L
    int32_t TableLastCell = 0;          // S L - 1

    // Which set applies: by card position, by bankroll tier, or the second set for hands of
    // three or more cards.
    int32_t MultiDepthPlay = 0, BankrollPlayTiers = 0, MultiCardTables = 0;
    std::array<int16_t, kCardPositions> DepthSetOffsets{};
    std::array<int16_t, kCardPositions> DepthSetNumbers{};
    std::array<int16_t, kCardPositions> DepthInsOffsets{};
    std::array<int32_t, kMaxTableSets> PlayTierThresholds{};

    // --- Composition-dependent and insurance tables ---
    std::array<uint8_t, kMaxTableSets * kCDCard * kCDCard * kCDCard> CDHardHit2{};
    std::array<uint8_t, kMaxTableSets * kCDCard * kCDCard * kCDCard * kCDCard> CDHardHit3{};
    std::array<uint8_t, kMaxTableSets * kCDCard * kCDCard * kCDCard> CDSurrender{};
    std::array<uint8_t, kMaxTableSets * kCDCard * kCDCard * kCDCard> CDDouble{};
    std::array<uint8_t, kMaxTableSets * kCDCard * kCDCard> CDInsurance{};
    int32_t CDHardHit2On = 0, CDHardHit3On = 0, CDSurrenderOn = 0, CDDoubleOn = 0, CDInsuranceOn = 0;
    int32_t CDHitOn = 0;
    std::array<int32_t, 22 * kMaxTableSets> InsuranceTable{};  // 22 s + player total; 9995 never

    // --- Counting ---
    std::array<uint8_t, kTCColumns * kTCRows> TrueCountTable{};
    int32_t RunningCountAsTrueCount = 0, HalfPointRC = 0, HalfUnitCount = 0;  // flags
    int32_t DeckEstimate = 0;
    std::array<int32_t, 2> CountPivot{};            // pivot + 70, pivot + 40
    std::array<int16_t, 71> CountTags{};            // seat * 10 + card value 1..10
    int32_t InitialRunningCount = 0;
    int32_t SideCountsOn = 0, AceAdjustment = 0, AceCountOn = 0, TenCountOn = 0;
    std::array<int32_t, 12> BettingSideTags{};      // card values 1..10, 11 = initial value
    int32_t BettingSideCountOn = 0;
    int32_t SideCountAOn = 0;
    std::array<int32_t, 11> SideCountATags{};
    std::array<int32_t, 501> ExpectedSideA{};
    int32_t StatsByPlainTC = 0;

    // --- Rules and the deal ---
    int32_t SurrenderFloor = 99;
    int32_t EarlySurrenderTen = 0, EarlySurrenderAce = 0, PeekAce = 0, PeekTen = 0;
    int32_t NoHoleCard = 0, NHDealerChecks = 0, SoftDoubleHard = 0, DealerPush22 = 0;
    int32_t HoleCardPosition = 0, DealLength = 0;
    int32_t RoundsPerHour = 0;
    std::array<int32_t, 7> BetErrorInterval{};
    std::array<int32_t, 7> PlayingErrorInterval{};
    std::array<int16_t, kPenetrationPositions> PenetrationBand{};
    std::array<int32_t, 7> DealerErrorOn{};
    std::array<float, 7> DealerErrorThreshold{};
    int32_t VantorFirstIndex = 0, VantorLastIndex = 0, VantorBelowIndex = 0;
    int32_t VantorTopRowCell = 0, VantorTableSize = 0;

    // --- Sessions and round state the set-up starts ---
    int32_t SessionStart = 0, SessionTarget = 0, Bankroll = 0, SessionRounds = 0;
    int32_t CardPointer = 10000;
    int32_t PlayStatus = 0, LastBet = 1, UnseenCards = 0;

    // --- Betting ---
    int32_t MaxBetUnits = 200;
    int32_t BetByRunningCount = 0;
    int32_t MultiByStartCard = 0, MultiByBankroll = 0;
    int32_t BetColumns = 22;                        // C + 1: 22, 66 with heat, 132 multi-strategy
    std::array<int16_t, kBetColumns * kBetRows> WonBetTable{};
    std::array<int16_t, kBetColumns * kBetRows> LostBetTable{};
    std::array<int16_t, kCardPositions> ComponentColumn{};
    std::array<int32_t, kCardPositions> EntryExitRuleByPosition{};
    std::array<int32_t, 6> BankrollThresholds{};
    std::array<int32_t, kBetColumns> ComponentBase{};   // element 22 c
    std::array<int32_t, 6> EntryMode{}, ExitMode{}, ExitLeavesTable{}, EntryValue{}, ExitValue{};
    int32_t EntryExitInUse = 0;
    int32_t StatusAfterExit = 1;
    int32_t BetTableBase = 0;
    int32_t FirstBetAfterShuffle = 0;
    std::array<int32_t, 8> LastHandOptions{};
    int32_t LastHandTableInUse = 0;
    BetStrategyRecord BetRecord;        // the betting record last read

    // --- Inputs of the strategy loader, set by NewSim before each load ---
    int32_t CurrentStrategy = 0, LoaderMode = 0, DeckClass = 1;
    int32_t TableDAS = 0, TableH17 = 0, TableNoHoleCard = 0;
    int32_t IndexUpper = 99, IndexLower = -99;
    int32_t CurrentSeat = 0;

    LoadedStrategy loaded;

    bool operator==(const SetupTables&) const = default;
};

// The ramp cell value every round of a seat bets when nothing can make another one: every cell a
// round can read (the set-up's columns, every row) of both ramps holds it and no last-hand or tie
// code keeps the last bet instead. 0 when the bet is sized round by round. The round loops then
// skip the sizing; the rules around it (the first bet of a shoe, betting errors, the cap) still
// apply.
inline int32_t FlatBetCell(const SetupTables& t)
{
    const int16_t v = t.WonBetTable[0];
    const int columns = t.BetColumns < kBetColumns ? t.BetColumns : kBetColumns;
    for (const auto* table : {&t.WonBetTable, &t.LostBetTable})
        for (int row = 0; row < kBetRows; ++row)
            for (int column = 0; column < columns; ++column)
                if ((*table)[static_cast<size_t>(BetCell(column, row))] != v)
                    return 0;
    const size_t codes = t.LastHandTableInUse != 0 ? t.LastHandOptions.size() : 2;
    for (size_t k = 0; k < codes; ++k)
        if (t.LastHandOptions[k] == 2)
            return 0;
    return v > 0 ? v : 0;
}

} // namespace kel

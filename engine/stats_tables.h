#pragma once
// The statistics tables the round loops fill and the program reads through the accessors. Each
// table is a fixed array inside the engine object, sized for the build: the single-seat builds
// keep one seat block, the multi-seat builds seven blocks (seat 0 first). A table a build never
// fills has no storage at all and reads 0. Tables are named after the accessor that reads them.
//
// The round loop indexes with operator[] (no bounds test); the accessors use get(), which reads
// 0 outside the table.
#include <array>
#include <cstddef>
#include <cstdint>
#include <climits>

#include "engine/build_kind.h"

namespace kel {

template <typename T, size_t N>
struct StatTable {
    static constexpr size_t kSize = N;
    std::array<T, N> v{};

    T& operator[](size_t i) { return v[i]; }
    const T& operator[](size_t i) const { return v[i]; }
    T get(int32_t i) const
    {
        if constexpr (N == 0)
            return T{};
        else
            return (i >= 0 && static_cast<size_t>(i) < N) ? v[static_cast<size_t>(i)] : T{};
    }
    void clear() { v.fill(T{}); }
};

// A table read by (i, j = seat) at element j x I + i.
template <typename T, size_t I, size_t J>
struct StatTable2 : StatTable<T, I * J> {
    T get2(int32_t i, int32_t j) const
    {
        if (i < 0 || j < 0 || static_cast<size_t>(i) >= I || static_cast<size_t>(j) >= J)
            return T{};
        return this->get(j * static_cast<int32_t>(I) + i);
    }
};

// A table read by (i, j = seat, k = true-count index) at element k x (I x J) + j x I + i.
template <typename T, size_t I, size_t J, size_t K>
struct StatTable3 : StatTable<T, I * J * K> {
    T get3(int32_t i, int32_t j, int32_t k) const
    {
        if (i < 0 || j < 0 || k < 0 || static_cast<size_t>(i) >= I || static_cast<size_t>(j) >= J ||
            static_cast<size_t>(k) >= K)
            return T{};
        return this->get((k * static_cast<int32_t>(J) + j) * static_cast<int32_t>(I) + i);
    }
};

// Block lengths per seat, and the table sizes of this build.
inline constexpr size_t kTrueCountCells = 81;     // true count + 40
inline constexpr size_t kRunningCountCells = 141; // running count + 70
inline constexpr size_t kDepthCells = 80;
inline constexpr size_t kFloatCells = 88;
inline constexpr size_t kSeats = 7;

inline constexpr size_t kTcSize = kTrueCountCells * kSeatBlocks;
inline constexpr size_t kRcSize = kRunningCountCells * kSeatBlocks;
inline constexpr size_t kHandSize = kMultiSeatBuild ? 1401 : 201;
inline constexpr size_t kDepthSize = kDepthCells * kSeatBlocks;
inline constexpr size_t kBetSize = kMultiSeatBuild ? 392 : 80;  // 56 rows per seat; single seat keeps 80
inline constexpr size_t kFloatSize = kFloatCells * kSeatBlocks;
inline constexpr size_t kVantorSqSize = kVantorBuild ? 19951 : 0;
inline constexpr size_t kVantorSize = kVantorBuild ? 1995 : 0;
inline constexpr size_t kIndexGenHitSize = kIndexGenBuild ? 3051 : 0;
inline constexpr size_t kReportSize = kIndexGenBuild ? 81 : 0;
inline constexpr size_t kTrackingSeats = kTrackingBuild ? kSeats : 0;

template <size_t N> using LongTable = StatTable<int32_t, N>;
template <size_t N> using SingleTable = StatTable<float, N>;

// Sums of round results and stakes: a million rounds of large bets, or of the custom rules' large
// payouts, pass the 32-bit range, so they are kept in 64 bits and the accessors hand them out
// whole, as Doubles (exact to 2^53).
template <size_t N>
struct WideTable : StatTable<int64_t, N> {};

// Sums of squared results: added in double precision, since a million terms added in single
// precision lose most of their digits.
template <size_t N>
struct SquareTable : StatTable<double, N> {};

// By true count (t), filled every round.
struct TrueCountStats {
    LongTable<kTcSize> zxsttccntocc, zxsttccnthdw, zxsttccnthdt, zxsttccntpbj, zxsttccntspl;
    WideTable<kTcSize> zxsttccnttub, zxsttccnttwl;
    SquareTable<kTcSize> zxsttccntsqr;
    LongTable<kTcSize> zxsttccntsqh;
    SquareTable<kTcSize> zxsttccntsqn;
    LongTable<kTcSize> zxsttccnttubI, zxsttccntINS, zxsttccntDD, zxsttccntINSub, zxsttccntDDub,
        zxsttccntsplub, zxsttccntpbjub, zxsttccntINSwl;
    WideTable<kTcSize> zxsttccntDDwl, zxsttccntSPLwl;
};

// By running count (r), filled with the detailed statistics.
struct RunningCountStats {
    LongTable<kRcSize> zxstrccntocc, zxstrccnthdw, zxstrccnthdt, zxstrccntpbj, zxstrccntspl;
    WideTable<kRcSize> zxstrccnttub, zxstrccnttwl;
    LongTable<kRcSize> zxstrccnttubI, zxstrccntINS, zxstrccntDD, zxstrccntINSub, zxstrccntDDub,
        zxstrccntsplub, zxstrccntpbjub, zxstrccntINSwl;
    WideTable<kRcSize> zxstrccntDDwl, zxstrccntSPLwl;
};

// By the first two cards and the dealer's up card (h).
struct HandTypeStats {
    WideTable<kHandSize> zxply1tablup, zxply1tabdpu;
    LongTable<kHandSize> zxhtvdocctab, zxspvdocctab;
    WideTable<kHandSize> zxtotunbethd, zxtotunbetsp;
    LongTable<kHandSize> zxwnbyhandtp, zxpsbyhandtp, zxwnbyhandsp, zxpsbyhandsp;
};

// By depth in the shoe (d).
struct DepthStats {
    WideTable<kDepthSize> zxstatuwlhnd, zxstatbethnd;
    LongTable<kDepthSize> zxstatwindep, zxstattiedep, zxstatTCdep, zxstatRCdep, zxstatspldep, zxstathndocc;
    LongTable<kDepthCells> zxstatcrddep, zxstathndocc2;  // one block in every build
};

// By bet size (b) and the insurance, surrender, split and double rows.
struct BetSizeStats {
    LongTable<kBetSize> zxply1tableu1, zxply1tableu2, zxply1tableu4;
    WideTable<kBetSize> zxply1tableu5, zxply1tableu6;
};

// Streaks, hours and drawdowns, per seat (per player in the multi-seat builds).
struct StreakStats {
    StatTable2<int32_t, 420, kSeats> zxstreakunhr;
    StatTable2<int32_t, 42, kSeats> zxstreakhurs, zxstreakhnds;
    StatTable2<int32_t, 10, kSeats> zxplymdeutab;
};

// By floating advantage (f): deck section and count step.
struct FloatStats {
    LongTable<kFloatSize> zxsttccntoccf, zxsttccnthdwf, zxsttccnthdtf, zxsttccntpbjf, zxsttccntsplf;
    WideTable<kFloatSize> zxsttccnttubf, zxsttccnttwlf;
    SingleTable<kFloatSize> zxsttccntsqrf;
    LongTable<kFloatSize> zxsttccntsqhf;
    SingleTable<kFloatSize> zxsttccntsqnf;
};

// Counting by inference: by inference cell (c) and by inference up-card cell (g).
struct InferenceStats {
    LongTable<70> zxinf, zxinfn, zxinfu;
    LongTable<200> zxinfb, zxinfnb, zxinfub;
};

// Per seat: sat-out rounds, card bonuses, sessions; and the miscellaneous counters.
struct SeatStats {
    LongTable<kSeats> zxhndskptot1;
    LongTable<kSeats> zxBonusN1, zxBonusN2, zxBonusN3;
    // The card bonuses paid, in tenths times the bet: a large payoff on a large bet passes the
    // 32-bit range within a block, so they are kept in 64 bits and read as Doubles.
    StatTable<int64_t, kSeats> zxBonusU1, zxBonusU2, zxBonusU3;
    LongTable<kSeats> zSessBankrupt, zSessNum, zSessTarget, zSessLost, zSessWon;
    LongTable<11> zMiscPots;
};

// The Vantor tables (Vantor build only).
struct VantorStats {
    LongTable<kVantorSqSize> zQVNwlsq;
    LongTable<kVantorSize> zQVNocc, zQVNwl;
};

// The index generator's report tables (index-generator build only).
struct IndexGenStats {
    StatTable<double, kReportSize> GetReport1, GetReport2, GetReport3;
    LongTable<kIndexGenHitSize> zHardHitI, zHardHitn;
};

// Custom rules and bonuses by seat and count (shuffle-tracking build only). The side bets' stakes
// and the amounts paid, in tenths times the bet, are kept in 64 bits and read as Doubles: a large
// payout or stake on a large bet passes the 32-bit range within a chunk.
struct TrackingStats {
    StatTable2<int32_t, 16, kTrackingSeats> zyBonusN;
    StatTable2<int64_t, 16, kTrackingSeats> zyBonusU;
    StatTable3<int32_t, 3, kTrackingSeats, (kTrackingBuild ? 81 : 0)> zzBonusN;
    StatTable3<int64_t, 3, kTrackingSeats, (kTrackingBuild ? 81 : 0)> zzBonusN2, zzBonusU;
};

struct StatsTables {
    TrueCountStats tc;
    RunningCountStats rc;
    HandTypeStats ht;
    DepthStats dp;
    BetSizeStats bs;
    StreakStats sk;
    FloatStats fl;
    InferenceStats inf;
    SeatStats seat;
    VantorStats qv;
    IndexGenStats ig;
    TrackingStats tr;

    // The tables a new run starts from zero: those that survive between calls made without
    // the detailed statistics, and the inference tables.
    void ClearForNewSim();
};

} // namespace kel

#pragma once
// The build kind of this engine library, fixed at compile time. One source set is compiled once
// per kind; everything a kind does not have is switched off here, at no run-time cost.
//   1 standard single table, 2 Vantor, 3 multi-seat, 4 index generator,
//   5 multi-seat with hand shuffles and shuffle tracking.
#include <cstddef>

#ifndef KELVANE_ENGINE_KIND
#error "KELVANE_ENGINE_KIND must be defined (1..5) for every engine source"
#endif

namespace kel {

inline constexpr int kBuildKind = KELVANE_ENGINE_KIND;
static_assert(kBuildKind >= 1 && kBuildKind <= 5, "unknown engine build kind");

inline constexpr bool kStandardBuild = kBuildKind == 1;
inline constexpr bool kVantorBuild = kBuildKind == 2;
inline constexpr bool kMultiSeatBuild = kBuildKind == 3 || kBuildKind == 5;
inline constexpr bool kIndexGenBuild = kBuildKind == 4;
inline constexpr bool kTrackingBuild = kBuildKind == 5;

// Seat blocks per statistics table: the multi-seat builds keep seven blocks, seat 0 first.
inline constexpr size_t kSeatBlocks = kMultiSeatBuild ? 7 : 1;

} // namespace kel

#pragma once
// An archived run (temp.SZZ, the one member of sl<N>.SZP): the results file, a layout marker, the
// two configuration records and one block per seat (a betting block, then the seat's playing
// strategy). Readers accept the current layout and the two before it:
//   marker -12345679: configuration at 300,004, seat strategies of 17,008 bytes from 317,123;
//   marker -12345678: the same, with seat strategies of 14,082 bytes;
//   no marker:        configuration at 254,000, seats from 271,119 with 14,082-byte strategies.
#include <array>
#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

#include "base/fieldtable.h"
#include "base/status.h"
#include "records/betstrategy.h"
#include "records/results.h"
#include "records/simparam.h"
#include "records/simsetup.h"
#include "records/strategy.h"

namespace kel {

namespace fs = std::filesystem;

inline constexpr const char* kSimArchiveMemberName = "temp.SZZ";
inline constexpr int32_t kSimArchiveMarker = -12345679;
inline constexpr int32_t kSimArchiveMarkerPrevious = -12345678;
inline constexpr size_t kSimArchiveMarkerOffset = 300000;
inline constexpr size_t kSimArchiveBetBlockBytes = 5007;
inline constexpr size_t kSimArchiveOldStrategyBytes = 14082;
inline constexpr size_t kSimArchiveSeats = 7;
inline constexpr size_t kSimArchiveBytes = 471228;

enum class SimArchiveLayout { Current, Previous, Oldest };

struct SimArchiveOffsets {
    size_t setup;          // SimSetupRecord
    size_t param;          // SimParamRecord
    size_t seats;          // first seat block
    size_t strategyBytes;  // playing-strategy part of a seat block
    size_t seatBlock() const { return kSimArchiveBetBlockBytes + strategyBytes; }
    size_t strategy(size_t seat) const { return seats + seat * seatBlock() + kSimArchiveBetBlockBytes; }
};

SimArchiveOffsets SimArchiveOffsetsOf(SimArchiveLayout layout);
// The layout by the marker; an image too short to hold one is of the oldest layout.
SimArchiveLayout DetectSimArchiveLayout(std::span<const uint8_t> image);

// What each seat contributes to an archive.
struct SimArchiveSeat {
    BetStrategyRecord bet;      // its first 5,007 bytes form the seat's betting block
    StrategyRecord strategy;    // record 1 of the seat's playing strategy
};

// The current layout, 471,228 bytes. `seats` holds seats 0..6.
std::vector<uint8_t> BuildSimArchive(const ResultSet& results, const SimSetupRecord& setup,
                                     const SimParamRecord& param, std::span<const SimArchiveSeat, 7> seats);

// The length of a whole run file of each layout: the current one 471,228 bytes, the previous one
// 450,746 (its strategies 14,082 bytes a seat), the oldest 404,742.
size_t SimArchiveLength(SimArchiveLayout layout);
// Whether a run file `bytes` long has the length of a run file of some layout: the oldest layout's
// exactly, or from the previous layout's up to the current one's (earlier writers kept the
// results file's length).
bool IsSimArchiveLength(uint64_t bytes);

// The fields of a run file of the current layout, byte for byte: the results items
// (ResultsFileFields), the zero bytes after them, the layout marker (one of the two markers), the
// configuration's two records and each seat's betting block and playing strategy. The records and
// strategies are checked by the configuration's and the strategy's own checks (ConfigFieldDamage,
// CheckStrategy), so their rows here only mark their bytes; the betting blocks are never read.
const FieldTable& SimArchiveFields();

// The seats whose strategies a run played: one, or the players of a multi-seat run.
size_t SimArchiveSeatsPlayed(const SimParamRecord& param);

// Why `image` cannot be an archived run ("" when it can), told as the first field out of range:
// an image of no layout's length, a results item that holds no number, a configuration the set-up
// pages cannot have stored (ConfigFieldDamage), a played seat's strategy the strategy windows cannot
// have stored (CheckStrategy).
std::string SimArchiveProblem(std::span<const uint8_t> image);

// Readers over an image in memory. A record that the image does not wholly hold is read as far
// as it goes, the rest zero, and reported.
Status ReadSimArchiveConfig(std::span<const uint8_t> image, SimSetupRecord& setup, SimParamRecord& param);
// Seat 0..6; in the older layouts the strategy is 14,082 bytes and the rest of `strategy` is zero.
Status ReadSimArchiveStrategy(std::span<const uint8_t> image, size_t seat, StrategyRecord& strategy);
Status ReadSimArchiveResults(std::span<const uint8_t> image, ResultSet& results);

} // namespace kel

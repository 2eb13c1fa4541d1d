/*
 * Packs a simulation run, its configuration and its seats' strategies into one byte image, and
 * reads such images back in three layouts, though it writes only the newest. Each reader works out
 * the layout afresh from the marker and takes its positions from one offset table, so the readers
 * keep nothing between calls and need no set order. SimArchiveProblem is the thorough check: it
 * goes from length to results to configuration, and that configuration then decides how many
 * strategies are examined. The configuration and strategy readers on their own report only bytes
 * that are not there.
 */
#include "records/simarchive.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "base/lefield.h"
#include "records/configfiles.h"
#include "records/strategyfile.h"

namespace kel {

// The records lie end to end, so each position follows from the one before: 300,004 + 2,676 =
// 302,680, and 302,680 + 14,443 = 317,123. A change to one record's length moves everything behind
// it and would stop stored runs from being read.
SimArchiveOffsets SimArchiveOffsetsOf(SimArchiveLayout layout)
{
    switch (layout) {
    case SimArchiveLayout::Current: return {300004, 302680, 317123, StrategyRecord::kLength};
    case SimArchiveLayout::Previous: return {300004, 302680, 317123, kSimArchiveOldStrategyBytes};
    case SimArchiveLayout::Oldest: break;
    }
    return {254000, 256676, 271119, kSimArchiveOldStrategyBytes};
}

SimArchiveLayout DetectSimArchiveLayout(std::span<const uint8_t> image)
{
    // The marker takes bytes 300,000 to 300,003, so at least 300,004 bytes are needed before it
    // can be read.
    if (image.size() < kSimArchiveMarkerOffset + 4)
        return SimArchiveLayout::Oldest;
    const int32_t marker = le::I32(image.data() + kSimArchiveMarkerOffset);
    if (marker == kSimArchiveMarker)
        return SimArchiveLayout::Current;
    if (marker == kSimArchiveMarkerPrevious)
        return SimArchiveLayout::Previous;
    // A whole run of the oldest layout also has bytes at 300,000, but they belong to the second
    // seat's strategy. Any value there other than the two markers therefore means the oldest
    // layout, not an error.
    return SimArchiveLayout::Oldest;
}

std::vector<uint8_t> BuildSimArchive(const ResultSet& results, const SimSetupRecord& setup,
                                     const SimParamRecord& param, std::span<const SimArchiveSeat, 7> seats)
{
    std::vector<uint8_t> image = EncodeResults(results);
    // The results file's zero tail runs past the marker; the rest of the archive overwrites it.
    image.resize(kSimArchiveBytes, 0);
    // Positions are taken after the resize, which may move the buffer. The last seat ends exactly
    // at its end: 317,123 + 7 * (5,007 + 17,008) = 471,228.
    const SimArchiveOffsets at = SimArchiveOffsetsOf(SimArchiveLayout::Current);
    le::PutI32(image.data() + kSimArchiveMarkerOffset, kSimArchiveMarker);
    std::memcpy(image.data() + at.setup, setup.raw().data(), SimSetupRecord::kLength);
    std::memcpy(image.data() + at.param, param.raw().data(), SimParamRecord::kLength);
    for (size_t s = 0; s < kSimArchiveSeats; ++s) {
        uint8_t* block = image.data() + at.seats + s * at.seatBlock();
        std::memcpy(block, seats[s].bet.raw().data(), kSimArchiveBetBlockBytes);
        std::memcpy(block + kSimArchiveBetBlockBytes, seats[s].strategy.raw().data(), StrategyRecord::kLength);
    }
    return image;
}

size_t SimArchiveLength(SimArchiveLayout layout)
{
    const SimArchiveOffsets at = SimArchiveOffsetsOf(layout);
    return at.seats + kSimArchiveSeats * at.seatBlock();
}

bool IsSimArchiveLength(uint64_t bytes)
{
    // Lengths strictly between 404,742 and 450,746 belong to no layout. This looks at the length
    // alone, so a run that passes may still fail SimArchiveProblem, which ties the length to the
    // marker.
    return bytes == SimArchiveLength(SimArchiveLayout::Oldest) ||
           (bytes >= SimArchiveLength(SimArchiveLayout::Previous) && bytes <= kSimArchiveBytes);
}

const FieldTable& SimArchiveFields()
{
    // Built once, on the first call, and returned by reference afterwards. The rows follow the
    // current layout's offsets only and do not describe an older image.
    static const FieldTable kFields = [] {
        FieldTable t = ResultsFileFields();
        const SimArchiveOffsets at = SimArchiveOffsetsOf(SimArchiveLayout::Current);
        t.push_back({.name = "the zero bytes after the results", .type = FieldType::Reserved, .offset = kResultItemsBytes,
                     .width = kSimArchiveMarkerOffset - kResultItemsBytes});
        t.push_back({.name = "the layout marker", .type = FieldType::I32, .offset = kSimArchiveMarkerOffset,
                     .codes = {kSimArchiveMarker, kSimArchiveMarkerPrevious}});
        t.push_back({.name = "the configuration's seat record (its own check)", .type = FieldType::Reserved,
                     .offset = at.setup, .width = SimSetupRecord::kLength});
        t.push_back({.name = "the configuration's simulation record (its own check)", .type = FieldType::Reserved,
                     .offset = at.param, .width = SimParamRecord::kLength});
        for (size_t seat = 0; seat < kSimArchiveSeats; ++seat) {
            const std::string of = " of seat " + std::to_string(seat + 1);
            t.push_back({.name = "the betting block" + of, .type = FieldType::Reserved,
                         .offset = at.seats + seat * at.seatBlock(), .width = kSimArchiveBetBlockBytes});
            t.push_back({.name = "the playing strategy" + of + " (its own check)", .type = FieldType::Reserved,
                         .offset = at.strategy(seat), .width = at.strategyBytes});
        }
        return t;
    }();
    return kFields;
}

size_t SimArchiveSeatsPlayed(const SimParamRecord& param)
{
    const int simType = param.SimType();
    if (simType != 1 && simType != 4)
        return 1;
    // The clamp keeps a damaged player count usable as a loop bound: 0 gives 1 seat and 9 gives 7,
    // so callers never ask for a seat beyond the last block.
    return static_cast<size_t>(std::clamp<int>(param.Players(), 1, static_cast<int>(kSimArchiveSeats)));
}

std::string SimArchiveProblem(std::span<const uint8_t> image)
{
    const SimArchiveLayout layout = DetectSimArchiveLayout(image);
    const size_t whole = SimArchiveLength(layout);
    // A run of a layout with a marker may be as long as the current layout (earlier writers kept
    // the results file's length); one without a marker ends where its last seat ends, so that a
    // current run whose marker was damaged is not read as one of the oldest layout.
    const size_t longest = layout == SimArchiveLayout::Oldest ? whole : kSimArchiveBytes;
    // For the current layout both bounds are 471,228, so the length must match exactly. A
    // previous-layout image of 460,000 bytes passes, while an oldest-layout image of 404,743 does
    // not.
    if (image.size() < whole || image.size() > longest) {
        const char* which = layout == SimArchiveLayout::Current    ? "the current layout"
                            : layout == SimArchiveLayout::Previous ? "the previous layout"
                                                                   : "the oldest layout (no layout marker at byte 300,001)";
        return "it holds " + std::to_string(image.size()) + " bytes, where a run of " + which + " holds " +
               std::to_string(whole);
    }
    const SimArchiveOffsets at = SimArchiveOffsetsOf(layout);
    // The marker is one of the two, or the image is of the oldest layout: its results items are
    // those held before the configuration.
    if (std::string why = ResultsProblem(image, at.setup); !why.empty())
        return why;
    SimSetupRecord setup;
    SimParamRecord param;
    if (Status s = ReadSimArchiveConfig(image, setup, param); !s)
        return s.message();
    if (std::string why = ConfigFieldDamage(param, &setup); !why.empty())
        return "its configuration: " + why;
    // The seat count comes from the configuration, so this has to follow its checks. Strategies of
    // seats that did not play are not examined and cannot make a run fail.
    for (size_t seat = 0; seat < SimArchiveSeatsPlayed(param); ++seat) {
        StrategyRecord strategy;
        Status s = ReadSimArchiveStrategy(image, seat, strategy);
        if (s)
            s = CheckStrategy(strategy);
        if (!s)
            return "the playing strategy of seat " + std::to_string(seat + 1) + ": " + s.message();
    }
    return {};
}

namespace {

// Copies `width` bytes at `offset` into the front of `out` (the rest zero); reports a short image.
Status copyOut(std::span<const uint8_t> image, size_t offset, size_t width, std::span<uint8_t> out, const char* what)
{
    // Clearing first matters for the older layouts: a 14,082-byte strategy leaves the last 2,926
    // bytes of the record zero, HasRecord2 among them, instead of what the caller's record held
    // before.
    std::fill(out.begin(), out.end(), 0);
    // The offset is compared before the subtraction because the sizes are unsigned and would wrap.
    // With 301,000 bytes and the set-up record at 300,004, 996 bytes are copied and the record is
    // reported as cut short. The width must not exceed the size of `out`.
    const size_t avail = offset < image.size() ? std::min(width, image.size() - offset) : 0;
    if (avail > 0)
        std::memcpy(out.data(), image.data() + offset, avail);
    if (avail < width)
        return Status::Error(std::string("The archived run is incomplete: its ") + what + " is missing or cut short.");
    return Status::Ok();
}

} // namespace

Status ReadSimArchiveConfig(std::span<const uint8_t> image, SimSetupRecord& setup, SimParamRecord& param)
{
    const SimArchiveOffsets at = SimArchiveOffsetsOf(DetectSimArchiveLayout(image));
    Status a = copyOut(image, at.setup, SimSetupRecord::kLength, setup.raw(), "configuration");
    // Both copies run before either status is looked at, so `param` is also overwritten when
    // `setup` was cut short.
    Status b = copyOut(image, at.param, SimParamRecord::kLength, param.raw(), "configuration");
    return a.ok() ? b : a;
}

Status ReadSimArchiveStrategy(std::span<const uint8_t> image, size_t seat, StrategyRecord& strategy)
{
    if (seat >= kSimArchiveSeats) {
        // The record is cleared on this path too, so a caller that ignores the status does not go
        // on with an earlier seat's strategy.
        strategy.clear();
        return Status::Error("No seat " + std::to_string(seat) + " in an archived run.");
    }
    const SimArchiveOffsets at = SimArchiveOffsetsOf(DetectSimArchiveLayout(image));
    return copyOut(image, at.strategy(seat), at.strategyBytes, strategy.raw(), "playing strategy");
}

Status ReadSimArchiveResults(std::span<const uint8_t> image, ResultSet& results)
{
    if (DetectSimArchiveLayout(image) != SimArchiveLayout::Oldest)
        return DecodeResults(image, results);
    // The oldest layout kept fewer result items: its configuration follows them at 254,000, so
    // the items that lie beyond are not in the file and read as zero, never as configuration bytes.
    const size_t held = SimArchiveOffsetsOf(SimArchiveLayout::Oldest).setup;
    // The min keeps the view within a short image, since first() must not be asked for more than
    // the span holds.
    Status s = DecodeResults(image.first(std::min(held, image.size())), results);
    // A view that ends at 254,000 is all this layout has to give, so the decoder's status counts
    // only when the image ends before that.
    return image.size() < held ? s : Status::Ok();
}

} // namespace kel

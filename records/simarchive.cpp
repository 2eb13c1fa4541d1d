#include "records/simarchive.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "base/lefield.h"

namespace kel {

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
    if (image.size() < kSimArchiveMarkerOffset + 4)
        return SimArchiveLayout::Oldest;
    const int32_t marker = le::I32(image.data() + kSimArchiveMarkerOffset);
    if (marker == kSimArchiveMarker)
        return SimArchiveLayout::Current;
    if (marker == kSimArchiveMarkerPrevious)
        return SimArchiveLayout::Previous;
    return SimArchiveLayout::Oldest;
}

std::vector<uint8_t> BuildSimArchive(const ResultSet& results, const SimSetupRecord& setup,
                                     const SimParamRecord& param, std::span<const SimArchiveSeat, 7> seats)
{
    std::vector<uint8_t> image = EncodeResults(results);
    // The results file's zero tail runs past the marker; the rest of the archive overwrites it.
    image.resize(kSimArchiveBytes, 0);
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

namespace {

// Copies `width` bytes at `offset` into the front of `out` (the rest zero); reports a short image.
Status copyOut(std::span<const uint8_t> image, size_t offset, size_t width, std::span<uint8_t> out, const char* what)
{
    std::fill(out.begin(), out.end(), 0);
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
    Status b = copyOut(image, at.param, SimParamRecord::kLength, param.raw(), "configuration");
    return a.ok() ? b : a;
}

Status ReadSimArchiveStrategy(std::span<const uint8_t> image, size_t seat, StrategyRecord& strategy)
{
    if (seat >= kSimArchiveSeats) {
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
    Status s = DecodeResults(image.first(std::min(held, image.size())), results);
    return image.size() < held ? s : Status::Ok();
}

} // namespace kel

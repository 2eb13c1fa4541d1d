/*
 * Converts a run's statistics between their wide in-memory form and the packed results file, and
 * checks such an image. Encoding, decoding and the field table each walk the items through
 * forEachItem and advance a byte position by itemBytes, so the three agree on the layout as long
 * as that walk and that size stay shared. File reading and writing only wrap the image
 * conversions.
 */
#include "records/results.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <limits>
#include <string>
#include <type_traits>

#include "base/datafolder.h"
#include "base/lefield.h"
#include "base/recordfile.h"

namespace kel {

namespace {

// Narrows by saturation instead of wrapping: for int16_t, 40000 becomes 32767 and -40000 becomes
// -32768. The comparison runs in 64 bits, before the cast.
template <typename Int>
Int clampTo(int64_t v)
{
    return static_cast<Int>(std::clamp<int64_t>(v, std::numeric_limits<Int>::min(), std::numeric_limits<Int>::max()));
}

// Writes one element; `p` points at its place in the image.
template <typename T>
void putElement(ResultFileKind kind, uint8_t* p, T v)
{
    // Every branch is compiled for both double and int64_t elements, hence the casts, although the
    // item's kind selects just one at run time.
    switch (kind) {
    case ResultFileKind::Single: le::PutF32(p, static_cast<float>(v)); break;
    case ResultFileKind::Double: le::PutF64(p, static_cast<double>(v)); break;
    case ResultFileKind::Long: le::PutI32(p, clampTo<int32_t>(static_cast<int64_t>(v))); break;
    case ResultFileKind::Integer: le::PutI16(p, clampTo<int16_t>(static_cast<int64_t>(v))); break;
    }
}

template <typename T>
T getElement(ResultFileKind kind, const uint8_t* p)
{
    switch (kind) {
    case ResultFileKind::Single: return static_cast<T>(le::F32(p));
    case ResultFileKind::Double: return static_cast<T>(le::F64(p));
    case ResultFileKind::Long: return static_cast<T>(le::I32(p));
    case ResultFileKind::Integer: return static_cast<T>(le::I16(p));
    }
    return T{};
}

// Bytes the item takes in the file: an Integer item is stored twice.
size_t itemBytes(const ResultItemInfo& info)
{
    // Seven Integer elements take 7 * 2 = 14 bytes per copy, 28 in all; seven Single elements also
    // take 28, but as one copy.
    size_t n = info.stored * ResultFileElementBytes(info.kind);
    return info.kind == ResultFileKind::Integer ? 2 * n : n;
}

} // namespace

size_t ResultFileElementBytes(ResultFileKind kind)
{
    switch (kind) {
    case ResultFileKind::Single: return 4;
    case ResultFileKind::Double: return 8;
    case ResultFileKind::Long: return 4;
    case ResultFileKind::Integer: return 2;
    }
    return 0;
}

void ResultSet::clear()
{
    // The auto parameter is needed because the span holds double for some items and int64_t for
    // others.
    forEachItem([](const ResultItemInfo&, auto elements) {
        std::fill(elements.begin(), elements.end(), 0);
    });
}

std::vector<uint8_t> EncodeResults(const ResultSet& results)
{
    // Zero-filling the full file size up front is what produces the tail, since the walk writes
    // item bytes only.
    std::vector<uint8_t> image(kResultsFileBytes, 0);
    size_t pos = 0;
    results.forEachItem([&](const ResultItemInfo& info, auto elements) {
        const size_t width = ResultFileElementBytes(info.kind);
        // Stops at the stored count, not the size in memory: Result151 has 30 elements but writes
        // 29, and the last one never reaches the file.
        for (size_t i = 0; i < info.stored; ++i)
            putElement(info.kind, image.data() + pos + i * width, elements[i]);
        if (info.kind == ResultFileKind::Integer) // the second copy
            std::memcpy(image.data() + pos + info.stored * width, image.data() + pos, info.stored * width);
        pos += itemBytes(info);
    });
    // Ties the item list to the size constant: a changed kind or stored count trips this in builds
    // with assertions enabled.
    assert(pos == kResultItemsBytes);
    return image;
}

Status DecodeResults(std::span<const uint8_t> image, ResultSet& results)
{
    size_t pos = 0;
    results.forEachItem([&](const ResultItemInfo& info, auto elements) {
        using T = typename decltype(elements)::value_type;
        const size_t width = ResultFileElementBytes(info.kind);
        for (size_t i = 0; i < info.stored; ++i) {
            size_t at = pos + i * width;
            // An element must fit whole. With a 6-byte image Result001 (bytes 0 to 3) is read,
            // while Result002 (bytes 4 to 7) becomes zero, as does everything after it because the
            // position keeps advancing.
            elements[i] = at + width <= image.size() ? getElement<std::remove_cv_t<T>>(info.kind, image.data() + at) : 0;
        }
        pos += itemBytes(info);
    });
    // Measured against the items alone, so an image without the zero tail still decodes
    // successfully.
    if (image.size() < kResultItemsBytes)
        return Status::Error("The results file is incomplete: it holds " + std::to_string(image.size()) + " of " +
                             std::to_string(kResultItemsBytes) + " bytes; the missing statistics were set to zero.");
    return Status::Ok();
}

const FieldTable& ResultsFileFields()
{
    // Built on the first call and shared afterwards. The temporary ResultSet only supplies the
    // item descriptions; its values are not used.
    static const FieldTable kFields = [] {
        FieldTable t;
        auto results = std::make_unique<ResultSet>();
        size_t pos = 0;
        results->forEachItem([&](const ResultItemInfo& info, auto) {
            char name[40];
            std::snprintf(name, sizeof name, "results item %d", info.number);
            FileField f{.name = name, .offset = pos, .count = info.stored};
            switch (info.kind) {
            case ResultFileKind::Single:
                f.type = FieldType::F32;
                // Finite limits on both sides leave infinities outside the range.
                f.lo = -std::numeric_limits<float>::max();
                f.hi = std::numeric_limits<float>::max();
                break;
            case ResultFileKind::Double:
                f.type = FieldType::F64;
                f.lo = -std::numeric_limits<double>::max();
                f.hi = std::numeric_limits<double>::max();
                break;
            case ResultFileKind::Long:
                f.type = FieldType::I32;
                f.lo = std::numeric_limits<int32_t>::min();
                f.hi = std::numeric_limits<int32_t>::max();
                break;
            case ResultFileKind::Integer:
                f.type = FieldType::I16;
                f.lo = std::numeric_limits<int16_t>::min();
                f.hi = std::numeric_limits<int16_t>::max();
                break;
            }
            t.push_back(f);
            // The copy follows the first one directly: Result025 starts at byte 688, its copy at
            // 702, and the next item at 716.
            if (info.kind == ResultFileKind::Integer)
                t.push_back({.name = std::string(name) + ", its second copy", .type = FieldType::Reserved,
                             .offset = pos + info.stored * 2, .width = info.stored * 2});
            pos += itemBytes(info);
        });
        return t;
    }();
    return kFields;
}

std::string ResultsProblem(std::span<const uint8_t> image, size_t end)
{
    // first(end) below requires an end within the image.
    end = std::min(end, image.size());
    FieldTable held;
    // Keeps a field only if its last element ends in time: Result005 covers bytes 16 to 43, so an
    // end of 40 drops it entirely. The count test prevents count - 1 from wrapping around.
    for (const FileField& f : ResultsFileFields())
        if (f.count != 0 && f.ElementOffset(f.count - 1) + f.ElementWidth() <= end)
            held.push_back(f);
    return FieldTableProblem(held, image.first(end));
}

Status WriteResultsFile(const fs::path& file, const ResultSet& results)
{
    return WriteFileAtomic(file, EncodeResults(results));
}

Status ReadResultsFile(const fs::path& file, ResultSet& results)
{
    std::string bytes;
    // Returning before the decode is what leaves the results untouched when the read fails.
    if (Status s = ReadWholeFile(file, bytes); !s)
        return s;
    return DecodeResults({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}, results);
}

fs::path DefaultResultsPath(const fs::path& dataFolder) { return dataFolder / "zrsimout.dat"; }

Status LoadResults(const fs::path& resultsPath, const fs::path& dataFolder, ResultSet& results)
{
    // Compares the paths as written, without consulting the file system.
    if (resultsPath == DefaultResultsPath(dataFolder))
        return Status::Ok();
    return ReadResultsFile(resultsPath, results);
}

} // namespace kel

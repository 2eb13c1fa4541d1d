#pragma once
// The one zip helper of the program (run archives, exported runs, configuration exports).
// Member names are bare file names: no folder part, no "..". Nothing is ever extracted to a path
// taken from the archive; the caller names the target of each member it wants.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/status.h"

namespace kel {

namespace fs = std::filesystem;

struct ZipMember {
    std::string name;               // bare name of the member
    fs::path source;                // file to store, or
    std::span<const uint8_t> bytes; // bytes to store when `source` is empty

    static ZipMember FromFile(std::string name, fs::path source) { return {std::move(name), std::move(source), {}}; }
    static ZipMember FromBytes(std::string name, std::span<const uint8_t> bytes) { return {std::move(name), {}, bytes}; }
};

// Writes a new archive holding exactly `members`, replacing any file of that name only once the
// new archive is complete. At least one member is needed. `comment` becomes the archive comment.
Status WriteZip(const fs::path& archive, std::span<const ZipMember> members, std::string_view comment = {});

// The member names of an archive, in archive order.
Status ListZipMembers(const fs::path& archive, std::vector<std::string>& names);

// The largest member a reader accepts unless it names its own limit: the program's members (a run
// archive's temp.SZZ, results files, records) are well under a megabyte.
inline constexpr uint64_t kZipMemberLimit = uint64_t{16} << 20;

// Reads member `name` (letter case ignored) into `out`. A member whose directory entry claims more
// than `maxBytes`, or more than the archive can hold, is refused as damaged before anything is
// allocated for it; so is one whose data does not match its directory entry.
Status ReadZipMember(const fs::path& archive, std::string_view name, std::vector<uint8_t>& out,
                     uint64_t maxBytes = kZipMemberLimit);

// The first `count` bytes of member `name` (letter case ignored; all of it when it is shorter) and
// the member's whole size as its directory entry records it, without unpacking the rest: a look at
// what a member is. The directory entry is checked as ReadZipMember checks it; the bytes read are
// not checked against the member's checksum, which covers the whole member.
Status ReadZipMemberHead(const fs::path& archive, std::string_view name, size_t count, std::vector<uint8_t>& out,
                         uint64_t& size, uint64_t maxBytes = kZipMemberLimit);

// Reads the member at position `index` of the archive (the order ListZipMembers gives), whatever
// its name, with the same checks as ReadZipMember. Members whose names differ only in letter case
// are told apart this way, as a lookup by name cannot.
Status ReadZipMemberAt(const fs::path& archive, size_t index, std::vector<uint8_t>& out,
                       uint64_t maxBytes = kZipMemberLimit);

// Reads the member at `innerPath` of a document package (an office file is a zip archive whose
// parts sit in folders, such as "xl/worksheets/sheet1.xml") into memory, with the same checks as
// ReadZipMember. Each part of the path must be a bare name; nothing is written to disk.
Status ReadPackagePart(const fs::path& archive, std::string_view innerPath, std::vector<uint8_t>& out,
                       uint64_t maxBytes = kZipMemberLimit);

// Adds the part `innerPath` (each part of the path a bare name) holding `bytes` to the existing
// package `archive`, in place: the caller writes the package to a file of its own first and moves
// it into place once complete. A part of that path already there is refused, unless `replace`:
// then it takes the new bytes and keeps its place in the package.
Status AddPackagePart(const fs::path& archive, std::string_view innerPath, std::span<const uint8_t> bytes,
                      bool replace = false);

// Extracts member `name` (letter case ignored) to `target`, written whole or not at all. The same
// checks as ReadZipMember.
Status ExtractZipMember(const fs::path& archive, std::string_view name, const fs::path& target,
                        uint64_t maxBytes = kZipMemberLimit);

} // namespace kel

#pragma once
// File names in the data folder are matched without regard to case (the files were written on a
// case-insensitive system); new files are written in the case the caller gives.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace kel {

namespace fs = std::filesystem;

// The existing entry of `dir` whose name equals `name` ignoring ASCII case; when there is none,
// dir / name. An exact match wins over a case-insensitive one.
fs::path ResolveInFolder(const fs::path& dir, std::string_view name);

// True when an entry named `name` (any case) exists in `dir`.
bool ExistsInFolder(const fs::path& dir, std::string_view name);

// A name that may be used as a file name inside the data folder: not empty, no path separator
// ('/' or '\\'), no drive colon, not "." or "..", and no ".." anywhere, no control characters.
bool IsBareName(std::string_view name);

// ASCII case-insensitive comparison.
bool EqualsNoCase(std::string_view a, std::string_view b);
// True when `s` ends with `tail`, ignoring ASCII case.
bool EndsWithNoCase(std::string_view s, std::string_view tail);

// The number of a numbered file name: `prefix`, then a positive 32-bit number in plain decimal
// digits, then `suffix`, the letters in any case ("RUZ105.dat" with "ruz" and ".DAT" -> 105).
// Anything else gives nothing.
std::optional<int32_t> NumberInName(std::string_view name, std::string_view prefix, std::string_view suffix);
std::string ToLowerAscii(std::string_view s);
std::string ToUpperAscii(std::string_view s);

} // namespace kel

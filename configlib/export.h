#pragma once
// Export of the current configuration to another computer: one zip file the user names, holding
// the configuration's two files, the playing and betting strategy files of its first seat and the
// settings file, each under its bare name:
//   XX<N>.zra, XX<N>.cfa   the configuration, N its name with every blank written as "XX";
//   RUZ<p>.dat             the first seat's playing strategy p;
//   sambet<b>.zr           the first seat's betting strategy b;
//   namessim.dat           the settings file, without the online service's password.
// The members are gathered in a scratch folder of their own and zipped from there; the zip file
// is replaced only once it is complete, so a failed export leaves no partial zip and no copies in
// the data folder.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "base/status.h"

namespace kel {

namespace fs = std::filesystem;

inline constexpr const char* kExportDefaultName = "send.zip";

// The member names of an export, in the order they are added.
std::vector<std::string> ExportMemberNames(std::string_view configName, int16_t playStrategy, int16_t betStrategy);

// The zip file the export writes for the path the user chose: the path itself, with ".zip"
// added when it has no extension.
fs::path ExportZipPath(const fs::path& chosen);

// Writes the export of configuration `configName` (the settings record's current name) with the
// first seat's strategies `playStrategy` and `betStrategy` to `zipFile`. Every member is read from
// the data folder, but the settings when `settings` gives them (what a session keeping its settings
// to itself holds). Refused, with nothing written, when the name is not a configuration name or a
// member cannot be read ("Compression error: " and the reason).
Status ExportConfiguration(const fs::path& dataFolder, std::string_view configName, int16_t playStrategy,
                           int16_t betStrategy, const fs::path& zipFile, const std::string* settings = nullptr);

} // namespace kel

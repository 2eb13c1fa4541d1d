#pragma once
// A stored Vantor set: temp.SZZ inside the archive sl<N>.SZP, or inside ul<N>.SZP where
// sl<N>.SZP is missing. The member is read into memory; nothing is extracted to a path taken
// from the archive.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "base/status.h"
#include "records/archivelog.h"
#include "vantor/resultsfile.h"

namespace kel {

namespace fs = std::filesystem;

// sl<N>.SZP of `folder` (any letter case), else ul<N>.SZP; empty when neither exists.
fs::path VantorArchivePath(const fs::path& folder, int32_t n);

// The results file of set N, read in `layout` (the layout its catalogue record names).
Status ReadVantorArchive(const fs::path& folder, int32_t n, VantorLayout layout, VantorResultsFile& out);

// Who is blamed when a Vantor set fits the other count range than its entry's flag names: given
// what is wrong with the flag ("has the extended-range flag -1, which names the extended count
// range, but sl5.SZP holds a Vantor run of the normal count range"), the refusal.
using VantorFlagBlame = std::function<std::string(const std::string& flagProblem)>;
// The catalogue's entry for `name`: "The archive catalogue ARC.LOG is damaged: its entry for sl5.SZP
// has the extended-range flag -1, ...".
VantorFlagBlame CatalogueFlagBlame(const std::string& name);

// A set's results file in memory, of the archive `name` whose catalogue entry is `log`, read in the
// layout the entry names. When it does not fit that layout but fits the other count range's, the
// file is sound and the entry's extended-range flag is wrong: the entry is blamed (`blame`, by
// default the catalogue), not the run. Any other failure names the archive.
Status VantorSetOfEntry(std::vector<uint8_t> image, const ArchiveLogRecord& log, const std::string& name,
                        VantorResultsFile& out, const VantorFlagBlame& blame = {});
// The same for set N of the folder; "Compression error: " and why when it cannot be taken out of
// its archive.
Status ReadVantorArchiveOfEntry(const fs::path& folder, int32_t n, const ArchiveLogRecord& log, VantorResultsFile& out);
// Every game the set's header says it holds is read once: a set with a damaged game is refused
// whole by `name`.
Status CheckEveryVantorGame(const VantorResultsFile& file, const std::string& name);
// Whether `image` is a whole Vantor set of the count range its entry names, every game of it read
// (VantorSetOfEntry, then CheckEveryVantorGame): the check the archive's export and import install.
Status CheckVantorSetImage(std::vector<uint8_t> image, const ArchiveLogRecord& log, const std::string& name,
                           const VantorFlagBlame& blame);

} // namespace kel

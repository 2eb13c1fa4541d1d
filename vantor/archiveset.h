#pragma once
// A stored Vantor set: temp.SZZ inside the archive sl<N>.SZP, or inside ul<N>.SZP where
// sl<N>.SZP is missing. The member is read into memory; nothing is extracted to a path taken
// from the archive.
#include <cstdint>
#include <filesystem>

#include "base/status.h"
#include "vantor/resultsfile.h"

namespace kel {

namespace fs = std::filesystem;

// sl<N>.SZP of `folder` (any letter case), else ul<N>.SZP; empty when neither exists.
fs::path VantorArchivePath(const fs::path& folder, int32_t n);

// The results file of set N, read in `layout` (the layout its catalogue record names).
Status ReadVantorArchive(const fs::path& folder, int32_t n, VantorLayout layout, VantorResultsFile& out);

} // namespace kel

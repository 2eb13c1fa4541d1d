#pragma once
// Opening a stored Vantor run for the viewer: archive N of the data folder (its catalogue record
// names the kind and the count range), or the results file that the last Vantor run left in the
// data folder. The run's file is read whole into memory; nothing the viewer shows is half read.
#include <cstdint>
#include <filesystem>
#include <string>

#include "base/status.h"
#include "vantor/resultsfile.h"
#include "vantor/viewer/viewer.h"

namespace kel {

namespace fs = std::filesystem;

struct VantorViewerOpening {
    VantorResultsFile file;
    VantorViewerRun run;
    std::string archiveName;  // sl<N>.SZP or ul<N>.SZP; empty for the last run
};

// Archive N: its catalogue record must be a Vantor run ("N", "U" or "C"); a run that cannot be
// taken out of its archive gives "Compression error: " and the reason.
Status OpenVantorArchiveRun(const fs::path& folder, int32_t n, VantorViewerOpening& out);
// temp.SZZ of the data folder, as the last Vantor run left it: a user run ("U").
Status OpenVantorLastRun(const fs::path& folder, const std::string& title, bool extended, VantorViewerOpening& out);

} // namespace kel

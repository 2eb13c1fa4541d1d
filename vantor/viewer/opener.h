#pragma once
// Opening a stored Vantor run for the viewer: archive N of the data folder (its catalogue record
// names the kind and the count range), or the results file that the last Vantor run left in the
// data folder. The run's file is read whole into memory; nothing the viewer shows is half read.
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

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

// Archive N: its catalogue record must be a sound entry of a Vantor run ("N", "U" or "C"); a run
// that cannot be taken out of its archive gives "Compression error: " and the reason. Every game
// the set holds is read before anything is shown: a damaged one refuses the run by its archive's
// name (the last run by temp.SZZ).
Status OpenVantorArchiveRun(const fs::path& folder, int32_t n, VantorViewerOpening& out);
// temp.SZZ of the data folder, as the last Vantor run left it: a user run ("U").
Status OpenVantorLastRun(const fs::path& folder, const std::string& title, bool extended, VantorViewerOpening& out);

// The "/CL" launch: the archive the archive page last opened (`lastFile`, sl<N>.SZP) in the viewer,
// on the game the command line chooses. The five characters after "/CL" and one separator are the
// deck count (1, 2, 4, 6 or 8), the penetration in percent (three digits) and the rule choice.
struct VantorLaunch {
    int32_t archive = 0;
    bool game = false;                      // the command line names a game
    std::array<int16_t, 3> options{};       // VantorOptions 0..2: rule choice, deck index, shuffle point
};
// "No archive file selected." when `lastFile` does not start with "s" or names no archive number.
Status PlanVantorLaunch(std::string_view commandLine, const std::string& lastFile, VantorLaunch& out);

} // namespace kel

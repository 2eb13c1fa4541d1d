#pragma once
// The file work of the archive commands: deleting archives (a new archive number is claimed with
// ClaimArchiveNumber of records/archivelog.h), editing a catalogue record's title and note, unpacking an archived run for loading or showing,
// and unpacking a zip file the user chose.
//
// Every archive file handled here is named by a bare file name inside the data folder; members of
// an archive are never written under the names they carry, only under names chosen here.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <system_error>
#include <string>
#include <vector>

#include "base/recordfile.h"
#include "index/indexreport.h"
#include "base/status.h"
#include "records/archivelog.h"
#include "records/results.h"
#include "records/simparam.h"
#include "records/simsetup.h"
#include "records/usersettings.h"

namespace kel {

namespace fs = std::filesystem;

inline constexpr const char* kCompressionErrorText = "Compression error: ";
// The run file every archive command unpacks into the data folder, over the one unpacked before.
inline constexpr const char* kRunFileName = "temp.SZZ";
// The index report the report preview reads.
inline constexpr const char* kReportFileName = "temp.rep";

// Deletes the archive file `key` of the folder. With `onlyArchives` the key must end in ".SZP"
// or ".REP" (`runsOnly`: ".SZP" alone). A key that is not a bare name, a refused key and a file
// that cannot be deleted are passed over; returns whether a file was removed.
bool DeleteArchiveFile(const fs::path& folder, const std::string& key, bool onlyArchives, bool runsOnly = false);

// Del All: with `showArchives` (-1) every *.SZP of the folder, else every sl*.SZZ (any letter
// case). Files that cannot be deleted are passed over. Returns the number removed.
int DeleteAllArchives(const fs::path& folder, int16_t showArchives);

// The notes window's result: the title left-justified into 60 characters and the note into 80
// (padded with blanks, a longer text cut), control bytes but tabs and line breaks stored as blanks.
void SetArchiveNotes(ArchiveLogRecord& rec, const std::string& title, const std::string& note);
// Reads record N, sets its title and note as above and writes it back whole.
Status EditArchiveNotes(const fs::path& folder, int32_t n, const std::string& title, const std::string& note);

// Unpacks the run file of archive `key` (sl<N>.SZP) to temp.SZZ in the folder, replacing the one
// unpacked before. Only that member is taken. Failure reads "Compression error: ..." with the
// reason after it.
Status ExtractRunFile(const fs::path& folder, const std::string& key);

// The configuration an archived run file holds (current, previous or oldest layout), the layout
// marker read at its byte 300,001 and the rounds it had played (results item 4).
struct ArchivedConfig {
    SimSetupRecord setup;
    SimParamRecord param;
    int32_t marker = 0;
    float roundsPlayed = 0;
};
// Reads an unpacked run file; a run file with a field out of range (SimArchiveProblem) is refused,
// "It is damaged: ...", and `out` is left as it was.
Status ReadArchivedConfig(const fs::path& runFile, ArchivedConfig& out);
// The same for a run file in memory.
Status ReadArchivedConfig(std::span<const uint8_t> image, ArchivedConfig& out);
// Whether a run file in memory is one the archive writes: "" or "It is damaged: <the first field
// out of range>."
Status CheckRunImage(std::span<const uint8_t> image);

// The run file of archive `key` (sl<N>.SZP), read into memory without unpacking anything into the
// folder, and checked: "Compression error: <why>" when it cannot be taken out of its archive, the
// refusal of ArchivedRunRefusal when it is damaged. `config` receives its configuration.
Status ReadArchivedRunFile(const fs::path& folder, const std::string& key, std::vector<uint8_t>& image,
                           ArchivedConfig& config);
// Writes a run file read so as temp.SZZ of the folder, where the statistics window and Extend
// read it, over the one unpacked before.
Status WriteRunFile(const fs::path& folder, std::span<const uint8_t> image);
// A run file of archive `key` that cannot be read (`why`), as the commands that read one refuse it.
std::string ArchivedRunRefusal(const std::string& key, const Status& why);

// An archived run read whole for a comparison with the run on view: its own results and records,
// so that nothing of it can pass for the run on view.
struct ArchivedRun {
    std::unique_ptr<ResultSet> results = std::make_unique<ResultSet>();
    SimSetupRecord setup;
    SimParamRecord param;
};

// Loads the archived run `archiveName` (a bare file name sl<N>.SZP in `dataFolder`): only its
// run file temp.SZZ is extracted, to `scratch`, which is removed again once read; the folder's own
// temp.SZZ is never touched. Any failure leaves `out` untouched; an archive that cannot be opened
// or holds no run file reports the compression error with its reason after the colon, a run file
// cut short says so. The DozAvade choice and the statistics window's comparisons read the run
// through this one loader.
Status LoadArchivedRun(const fs::path& dataFolder, const std::string& archiveName, const fs::path& scratch,
                       ArchivedRun& out);

// The check of a Vantor run's results file, installed by the program: the Vantor tables' reader
// lies above the archive. It answers whether `image` is a whole Vantor set of the count range
// `entry` names, its damage told of `name`, and, when the set fits the other count range, what
// `blame` makes of the wrong flag (the Vantor side's CheckVantorSetImage). Without one installed,
// a Vantor run's file is checked only as far as it is read out of its archive.
using VantorSetCheck = std::function<Status(std::vector<uint8_t> image, const ArchiveLogRecord& entry,
                                            const std::string& name,
                                            const std::function<std::string(const std::string& flagProblem)>& blame)>;
void SetVantorSetCheck(VantorSetCheck check);
// The installed check on `image` (Ok without one).
Status CheckVantorSet(std::vector<uint8_t> image, const ArchiveLogRecord& entry, const std::string& name,
                      const std::function<std::string(const std::string& flagProblem)>& blame);

// What an archive file holds, as its catalogue entry and its name tell.
enum class ArchiveContent {
    IndexReport, // sl<N>.REP: index report lines
    SimRun,      // sl<N>.SZP of a simulation run: a zip holding its run file temp.SZZ
    VantorRun,   // sl<N>.SZP of a Vantor run: a zip holding its Vantor results file temp.SZZ
};
// The content an archive file of entry `entry` and name `name` holds.
ArchiveContent ContentOf(const ArchiveLogRecord& entry, const std::string& name);

// Whether the archive file `file` holds what an archive of `content` stores: an index report of
// whole lines the report's reader accepts (none at all for a window that generated nothing), a run
// file every field of which is in range (CheckRunImage), or a Vantor results file of the layout
// `entry` names whose every game reads. A damaged one is refused by `name` (the archive's name as
// the user knows it), so nothing is shown, exported or imported from it.
Status CheckArchiveFile(const fs::path& file, ArchiveContent content, const ArchiveLogRecord& entry, const std::string& name);
// The lines of the archived index report `file`, for showing: one without a line holds no index
// and is refused by `name`.
Status ReadArchivedReport(const fs::path& file, const std::string& name, std::vector<ind::IndexReportRecord>& lines);

// Copies the index report sl<N>.REP to temp.rep in the folder; a failure names the path.
Status CopyReportFile(const fs::path& folder, int32_t n);

// Copies a file whole; a failure names the file that could not be read or written.
Status CopyFileReporting(const fs::path& from, const fs::path& to);

// What "UnZip a file" may replace in the folder it unpacks into: `never` names files it never
// writes (the running program's settings file, in its data folder), in any letter case; `replace`
// is asked once, after every member has been unpacked and checked, with the members whose files
// the folder holds already (in the archive's order, `never` left out): true replaces them, false
// keeps them as they are and unpacks the others. Unset, every such file is replaced.
struct UnzipChoices {
    std::vector<std::string> never;
    std::function<bool(const std::vector<std::string>& existing)> replace;
};
// What an unzip that succeeded did: the files written, and the members left out (kept: the
// folder's own file stays; never: a file `never` names).
struct UnzipOutcome {
    std::vector<fs::path> written;
    std::vector<std::string> kept, never;
};

// "UnZip a file": unpacks every member of `archive` into the archive's own folder, as `choices`
// lets it replace files of the same name (found in any letter case). Each member is read by its
// position, never looked up by name. A member whose name is not a bare file name (a folder part,
// "..", a drive) refuses the whole archive before anything is written, and so do two members
// whose names differ only in letter case (they would land on one file) and a damaged member: on
// any failure nothing in the folder changes.
//
// `rename` moves one file (unset: std::filesystem::rename); a test makes one move fail with it.
using RenameFileFn = std::function<void(const fs::path& from, const fs::path& to, std::error_code& ec)>;
Status UnzipIntoOwnFolder(const fs::path& archive, const UnzipChoices& choices, UnzipOutcome& outcome,
                          const RenameFileFn& rename = {});

} // namespace kel

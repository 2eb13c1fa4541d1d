#pragma once
// History files (*.HST): one archived run carried from one installation to another. A history
// file is a zip with two members, "temp.xxx" (the run's archive file byte for byte: sl<N>.SZP, or
// sl<N>.REP for an index report) and "arc.xxx" (the run's catalogue entry as one line of text,
// the descriptor), with the descriptor again as the zip comment. Also here: the automatic import
// at start-up, which first removes the archives of the sample runs by their fixed dates and then
// imports every history file dropped into the data folder's "autoimport" folder.
//
// A history file comes from outside: it is copied to a scratch folder inside the data folder
// before it is read, only its two expected members are taken (under names chosen here), and a
// file holding any member whose name has a folder part is refused whole.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "base/datetext.h"
#include "base/recordfile.h"
#include "base/status.h"
#include "records/archivelog.h"
#include "records/usersettings.h"

namespace kel {

namespace fs = std::filesystem;

inline constexpr const char* kHistoryArchiveMember = "temp.xxx";
inline constexpr const char* kHistoryDescriptorMember = "arc.xxx";
inline constexpr const char* kAutoImportFolder = "autoimport";
inline constexpr size_t kDescriptorMaxChars = 1000;

// The descriptor's date is written in the general date form of the user's locale
// (GeneralDateText, base/datetext.h: "10/16/2001 10:09:26 PM" in the US, "16/10/2001 22:09:26" in
// the UK, "16.10.2001 22:09:26" in Germany). Read back, wherever it was written, it is read in the
// order its form shows (ParseWrittenDate): a 12-hour time with its AM/PM mark puts the month first
// (as every descriptor was written before its date followed the locale), dots, or slashes with a
// 24-hour time, the day, a four-digit first number the year; a date without a time is read by the
// user's locale. Nothing for text that is not a date in any of these ways. `text` is the
// descriptor's Windows-1252 text.
std::optional<double> ParseGeneralDate(std::string_view text);
// True when two catalogue dates fall on the same second.
bool SameSecond(double a, double b);

// The descriptor of a catalogue record, as the Windows-1252 bytes of the line: title (60), kind,
// date, text (40), rounds, note (80) and extended-range flag, joined by "~", every code-0 byte and
// every other control byte but a tab or a line break written as a blank.
std::string BuildHistoryDescriptor(const ArchiveLogRecord& rec);

// Takes the descriptor's parts into `rec`, which holds the defaults of an import: a missing part,
// or one that does not convert, leaves its field as it is. A descriptor of the fixed widths this
// program writes is read by position, so a "~" inside a title, text or note stays part of it;
// any other is split at every "~". The kind comes back as "C", "N", "U" or "X"; any other kind
// becomes "I". The rounds and the flag are read with a point, or with the one decimal comma an
// earlier build wrote under a decimal-comma locale. Returns whether the date part converted; a date
// part that does not convert goes (UTF-8, trimmed) to `unreadDate`, which is emptied otherwise.
bool ApplyHistoryDescriptor(std::string_view descriptor, ArchiveLogRecord& rec, std::string* unreadDate = nullptr);

// Whether archive `key` of the folder can be exported: its catalogue entry (ReadArchiveEntry, which
// `entry` receives, with the rounds its run holds) and its archive file (CheckArchiveFile) sound.
Status CheckHistoryExport(const fs::path& folder, const std::string& key, ArchiveLogRecord& entry);

// Export: writes the history file `target` for archive `key` (sl<N>.SZP or sl<N>.REP) of the
// folder, refused as CheckHistoryExport refuses it; the descriptor carries the entry as the
// archive pages take it. The working files arc.xxx (the descriptor) and temp.xxx (the copy of the
// archive file) are left in the folder. A failed copy names its path; a failed zip reads "Compression error: ".
Status ExportHistory(const fs::path& folder, const std::string& key, const fs::path& target);

struct ImportResult {
    bool duplicate = false;          // the run is in the archive already (automatic import only)
    bool compressionFailure = false; // the file could not be read as a zip
    bool refused = false;            // the file cannot be imported for what it holds
    fs::path archiveFile;            // sl<N>.SZP, or sl<N>.REP for an index report
    ArchiveLogRecord record;         // the catalogue entry written as record N
    std::string notRemoved;          // why the history file, taken in, could not be removed
    std::string unreadDate;          // the descriptor's date when it converts in no way
};

// The sentence an import's message ends with when the descriptor's date converts in no way (the
// run then carries the moment of its import), naming the date; "" otherwise.
std::string UnreadDateSentence(const ImportResult& result);

// The file work of an import that does not depend on what the history file holds: reading the
// file, writing a scratch file (the copy read, the archive file taken out of it) and removing the
// file once taken in. A test puts its own in place to make one fail as a full disk, a file without
// the right to read it or a folder without the right to change it would; an empty member does the
// work on the disk.
struct HistoryFileAccess {
    std::function<Status(const fs::path& file, std::string& bytes)> read;
    std::function<Status(const fs::path& file, std::span<const uint8_t> bytes)> write;
    std::function<Status(const fs::path& file)> remove;
};
void SetHistoryFileAccess(HistoryFileAccess access);

// Import of history file `hst` as archive `n` (already claimed). An index report (kind "X" with
// its "temp.xxx") becomes sl<N>.REP, every other run sl<N>.SZP; a file without "temp.xxx" becomes
// the archive file itself. An imported run ("I") whose archive holds a Vantor set comes in as that
// Vantor run. With `skipDuplicates` a run whose descriptor date equals the date of a catalogue
// record whose archive file exists is not imported, nor one whose archive file the folder holds
// already, byte for byte, whatever its descriptor's date. On success (duplicates included) `hst`
// is removed (when it cannot be, `out.notRemoved` says why); on any failure nothing is left
// behind and `hst` stays where it was. A failure for what the file holds sets `out.refused`; one of the disk around it
// (the file cannot be read, a scratch file or the archive cannot be written) does not.
Status ImportHistory(const fs::path& folder, const fs::path& hst, int32_t n, bool skipDuplicates, ImportResult& out);

// The eight archiving moments of the sample runs that the start-up removes.
const std::vector<std::string>& PurgeStamps();
// Removes sl<i>.SZP of every catalogue record i dated one of the stamps, to the second. Records
// stay, sl<i>.REP files are untouched, failures are ignored. Returns the number removed.
int PurgeStampedArchives(const fs::path& folder);

// The drop folder's history files: entries whose name holds ".hst" (any letter case), by name.
std::vector<fs::path> DroppedHistoryFiles(const fs::path& folder);

// The folder of the drop folder that a history file the automatic import refuses is moved to.
inline constexpr const char* kNotImportedFolder = "not imported";
// Moves `file` into kNotImportedFolder beside it, under a name no file there has; the path it was
// moved to, or nothing when it could not be moved.
fs::path SetAsideHistoryFile(const fs::path& file);

// How long before the automatic import a dropped file must have been last written for a refused
// one to be set aside: a file written since may be a copy still under way.
inline constexpr std::chrono::minutes kDroppedFileSettleTime{2};

// The automatic import at start-up: the purge, then every dropped history file under a newly
// claimed number, duplicates discarded. A file that cannot be imported for what it holds (one that
// is no zip says "Compression error: ") is set aside (SetAsideHistoryFile) with a message, and the
// import goes on with the next file. A refused file that may still be being written stays where
// it is for the next start, with a message saying so: one whose name does not end in ".hst" (a
// download's "walk.HST.part"), one written within kDroppedFileSettleTime before its import, or one
// that changed while it was read. Any other failure (a file that cannot be read, a disk that takes
// nothing more) ends the import with its own text, the file and those after it staying for the
// next start. A file taken in that cannot be removed is named, with why. Messages go to
// `showMessage`.
void AutoImport(const fs::path& folder, UserSettingsRecord& settings, OpenRecordFile& settingsFile,
                const std::function<void(const std::string&)>& showMessage);

} // namespace kel

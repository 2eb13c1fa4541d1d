#pragma once
// The archive catalogue ARC.LOG: record N (212 bytes) describes archive N, the run archive
// sl<N>.SZP or, for kind "X", the index generator's report sl<N>.REP.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "base/fieldtable.h"
#include "base/fixedrecord.h"
#include "base/recordfile.h"
#include "base/status.h"
#include "records/usersettings.h"

namespace kel {

namespace fs = std::filesystem;

inline constexpr const char* kArchiveLogFileName = "ARC.LOG";

class ArchiveLogRecord : public FixedRecord<212> {
public:
    static constexpr size_t kTitle = 0, kTitleWidth = 60;
    static constexpr size_t kSubtitle = 60, kSubtitleWidth = 40;
    static constexpr size_t kDate = 100;
    static constexpr size_t kRounds = 108;
    static constexpr size_t kKind = 112;
    static constexpr size_t kNote = 113, kNoteWidth = 80;
    static constexpr size_t kExtendedRange = 193;

    // Archive kinds.
    static constexpr char kBasicRun = ' ';
    static constexpr char kBatchRun = 'B';
    static constexpr char kMultiSimRun = 'M';
    static constexpr char kImported = 'I';
    static constexpr char kIndexRun = 'X';

    // Text getters return the text without its padding, as it is shown: a control byte (a
    // vertical tab or form feed pasted from a word processor) replaced by a blank, line breaks and
    // tabs kept (ShownText).
    std::string Title() const { return TrimField(ShownText(text(kTitle, kTitleWidth))); }
    void setTitle(std::string_view s) { setText(kTitle, kTitleWidth, s); }
    std::string Subtitle() const { return TrimField(ShownText(text(kSubtitle, kSubtitleWidth))); }
    void setSubtitle(std::string_view s) { setText(kSubtitle, kSubtitleWidth, s); }
    // Days since 30 December 1899, the fraction being the time of day.
    double Date() const { return f64(kDate); }
    void setDate(double d) { setF64(kDate, d); }
    float Rounds() const { return f32(kRounds); }
    void setRounds(float r) { setF32(kRounds, r); }
    char Kind() const { return ch(kKind); }
    void setKind(char k) { setCh(kKind, k); }
    std::string Note() const { return TrimField(ShownText(text(kNote, kNoteWidth))); }
    void setNote(std::string_view s) { setText(kNote, kNoteWidth, s); }
    // Non-zero for a Vantor run stored with the extended count range.
    int16_t ExtendedRange() const { return i16(kExtendedRange); }
    void setExtendedRange(int16_t x) { setI16(kExtendedRange, x); }
};

// Record n of the catalogue in `folder` (found in any letter case). A record past the end of the
// catalogue reads as zeros; a missing catalogue is an error.
Status ReadArchiveLog(const fs::path& folder, long n, ArchiveLogRecord& rec);
// Writes record n. A record past the catalogue's end is written only when the numbers in between
// belong to archives of the folder (made without a record: copied in, or while the catalogue was
// missing), and at most kUnusedCataloguePlaces of them to none; those places get blank records.
// Any other number is refused, so a damaged number never fills the disk with blank records.
Status WriteArchiveLog(const fs::path& folder, long n, const ArchiveLogRecord& rec);
inline constexpr long kUnusedCataloguePlaces = 100;

// The most rounds a catalogue entry holds: a run is asked for at most 300,000 million rounds (the
// set-up's and the Vantor window's rounds boxes), and plays no more than it was asked for.
inline constexpr double kArchiveLogMaxRounds = 300000e6;
// The archive kinds the program writes: blank (a basic run), "B", "M", "I", "X", "N", "U", "C", and
// the code 0 of the oldest Vantor runs.
bool IsArchiveKind(char kind);

// The fields of a catalogue record, each with the values the program writes: a date of the
// calendar (a run archived now, 0 for an empty entry, and whatever date an imported history file
// carries), whole rounds from the least a history file's 32-bit count can carry to
// kArchiveLogMaxRounds, an archive kind, any 16-bit extended-range flag (an import takes the
// carried one as it stands); the texts as they stand (shown with their control bytes replaced) and
// the reserved stretch never read.
const FieldTable& ArchiveLogFields();
// The days of the calendar a catalogue date may name: 1 January 100 to 31 December 9999.
inline constexpr double kArchiveLogFirstDate = -(657434.0 + 86399.0 / 86400.0);
inline constexpr double kArchiveLogLastDate = 2958465.0 + 86399.0 / 86400.0;

// A record the catalogue does not hold (past its end, a catalogue that is missing) or holds as zero
// bytes only (the places the writer leaves between records): no entry was written for its archive,
// which then reads as an empty entry.
bool IsUnwrittenArchiveLogEntry(const ArchiveLogRecord& rec, bool held);
// The empty entry of the archive `archiveName`: blank title, description and note, date and rounds
// 0, and the kind its name tells: "X" for an index report sl<N>.REP, else blank (a basic run). The
// archive (archive/archiveentry.h) fills in what a run archive's own file tells.
ArchiveLogRecord EmptyArchiveLogEntry(const std::string& archiveName = {});

// How many bytes of record n a catalogue of `fileBytes` bytes holds: all 212, none, or the first
// part of the record a cut catalogue ends within.
size_t HeldArchiveLogBytes(uintmax_t fileBytes, long n);
// The entry of a record of which the catalogue holds the first `held` bytes: every field held
// whole as stored, every other field as in `empty`, so a catalogue cut inside a record keeps the
// title, date and rounds that survived. A record not held, or held as zero bytes only, is `empty`.
ArchiveLogRecord HeldArchiveLogEntry(const ArchiveLogRecord& rec, size_t held, const ArchiveLogRecord& empty);

// Why `rec`, read as record N of the catalogue, cannot describe the archive `archiveName` ("" when
// it can): the first field outside the values the program writes, "its entry for sl5.SZP has the
// archive kind "Q", which no archive has", or, for an index report sl<N>.REP, an entry written for
// a run of another kind. An unwritten record (IsUnwrittenArchiveLogEntry) is no damage: it reads as
// the empty entry. Texts are never damage, whatever bytes they hold.
std::string ArchiveLogEntryProblem(const ArchiveLogRecord& rec, bool held, const std::string& archiveName);

// The refusal of a catalogue with unsound entries: "The archive catalogue ARC.LOG is damaged: "
// and the problems, joined by "; ".
std::string ArchiveLogDamageText(const std::string& problems);

// Record n for a command on archive `archiveName` (sl<n>.SZP or sl<n>.REP): an unwritten record
// reads as the empty entry (`empty`, else EmptyArchiveLogEntry), a record the catalogue holds in
// part as HeldArchiveLogEntry, and a record holding a field out of range is refused by the
// catalogue's name and the archive's, so nothing is shown, written or carried on from what it holds.
Status ReadArchiveLogEntry(const fs::path& folder, long n, const std::string& archiveName, ArchiveLogRecord& rec,
                           const ArchiveLogRecord* empty = nullptr);

// The archive number of an archive file name or run key ("sl17.SZP" -> 17, "SL9.rep" -> 9): the
// characters between "sl" and the four-character extension ".SZP" or ".REP" (any case), a
// positive 32-bit number written in plain decimal digits. Anything else gives nothing.
std::optional<int32_t> ArchiveNumberOf(std::string_view name);
bool IsRunArchiveName(std::string_view name);    // sl<N>.SZP
bool IsReportArchiveName(std::string_view name); // sl<N>.REP

// The numbers of the archives in `folder`: of every sl<N>.SZP and sl<N>.REP, in order.
std::set<int32_t> ArchiveNumbersInFolder(const fs::path& folder);

// The number of the next archive: the first that no archive of the folder uses (neither sl<N>.SZP
// nor the index report sl<N>.REP) after `last`, the number last given out. A counter further on
// than WriteArchiveLog can extend the catalogue is not followed: the numbering goes on from there,
// so a new archive's record can always be written, whatever the counter says. Numbers stop at
// kLastArchiveNumber, the most the settings record keeps: past it the lowest number no archive uses
// is given out, and 0 when all of them are used.
int32_t NextArchiveNumber(const fs::path& folder, int32_t last);

// The numbering of every import: takes NextArchiveNumber after `settings.ArchiveCount`, stores it
// there and saves the settings record; refused when no number is free.
Status ClaimArchiveNumber(const fs::path& folder, UserSettingsRecord& settings, OpenRecordFile& settingsFile, int32_t& n);

// sl<N>.SZP / sl<N>.REP as written (the existing file in any letter case when there is one).
fs::path ArchivePath(const fs::path& folder, int32_t n);
fs::path ArchiveReportPath(const fs::path& folder, int32_t n);

} // namespace kel

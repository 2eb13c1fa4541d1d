#pragma once
// The archive catalogue ARC.LOG: record N (212 bytes) describes archive N, the run archive
// sl<N>.SZP or, for kind "X", the index generator's report sl<N>.REP.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>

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

    // Text getters return the text without its padding.
    std::string Title() const { return textTrim(kTitle, kTitleWidth); }
    void setTitle(std::string_view s) { setText(kTitle, kTitleWidth, s); }
    std::string Subtitle() const { return textTrim(kSubtitle, kSubtitleWidth); }
    void setSubtitle(std::string_view s) { setText(kSubtitle, kSubtitleWidth, s); }
    // Days since 30 December 1899, the fraction being the time of day.
    double Date() const { return f64(kDate); }
    void setDate(double d) { setF64(kDate, d); }
    float Rounds() const { return f32(kRounds); }
    void setRounds(float r) { setF32(kRounds, r); }
    char Kind() const { return ch(kKind); }
    void setKind(char k) { setCh(kKind, k); }
    std::string Note() const { return textTrim(kNote, kNoteWidth); }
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

// Why `rec`, read as record N of the catalogue, describes no archive ("" when it does), told of
// the archive `archiveName`: "it holds no entry for sl5.SZP", "its entry for sl5.SZP has no date".
// A record the catalogue does not hold whole (`held` false), or holds as zero bytes only, is no
// entry. A written entry has a kind that is a letter or a blank (or the code 0 of the oldest Vantor
// runs), a date of the calendar, a whole number of rounds and texts without control characters (a
// line break or a tab is text: the notes window stores them).
std::string ArchiveLogEntryProblem(const ArchiveLogRecord& rec, bool held, const std::string& archiveName);

// The refusal of a catalogue with unsound entries: "The archive catalogue ARC.LOG is damaged: "
// and the problems, joined by "; ".
std::string ArchiveLogDamageText(const std::string& problems);

// Record n for a command on archive `archiveName` (sl<n>.SZP or sl<n>.REP): a catalogue that holds
// no sound entry for it is refused by its name and the archive's, so nothing is shown, written or
// carried on from what it holds.
Status ReadArchiveLogEntry(const fs::path& folder, long n, const std::string& archiveName, ArchiveLogRecord& rec);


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

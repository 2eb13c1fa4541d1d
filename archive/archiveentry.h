#pragma once
// The entry of an archive as the trees and the commands take it: record N of ARC.LOG, held against
// what the archive file sl<N>.SZP tells of itself. A run file's length tells a simulation run from
// a Vantor set (and a set's layout), and its head holds the rounds the run played. So a run the
// catalogue holds no entry for (copied into the folder, or ARC.LOG lost) is taken as the kind of
// run it is, every run shows and carries the rounds it holds, and an entry naming another kind of
// run than its archive holds is the catalogue's damage, not the run's.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "base/status.h"
#include "records/archivelog.h"
#include "records/vantorresults.h"

namespace kel {

namespace fs = std::filesystem;

// What a run archive's own file tells, read from the archive without unpacking it whole.
struct ArchiveFacts {
    bool known = false;  // the run file was read, and its length is that of a run or of a Vantor set
    bool vantor = false; // a Vantor set (else a simulation run)
    VantorLayout layout = VantorLayout::Normal;
    // The rounds the run played (results item 4), or a Vantor set's rounds a game (its header's
    // millions); none for an old set, which keeps no count, or a count no entry can hold.
    std::optional<float> rounds;
};
// The facts of the run archive `archive` (sl<N>.SZP); nothing known when it cannot be read.
ArchiveFacts ReadArchiveFacts(const fs::path& archive);

// Gives `rec` the kind of run the file holds ("U", "C" or blank) and, for a Vantor set, the
// extended-range flag of its layout.
void TakeKindOfFile(ArchiveLogRecord& rec, const ArchiveFacts& facts);

// The empty entry of archive `name` (EmptyArchiveLogEntry) with what its file tells: the kind of
// run ("U" for a Vantor set, "C" for an old one, blank for a simulation run), the extended-range
// flag of the set's layout and the rounds.
ArchiveLogRecord EntryTheFileTells(const std::string& name, const ArchiveFacts& facts);

// Holds a sound entry `rec` of archive `name` against its file's facts: the entry takes the rounds
// the run holds; an entry whose kind tells nothing of the file's content (one never dated by a run's
// archiving: the empty entry, or what Notes or an import made of it; and an imported run, "I")
// takes the kind and the layout the file holds. Any other entry naming another kind of run than
// the file holds is damaged: the problem ("its entry for sl5.SZP names a Vantor run, but sl5.SZP
// holds a simulation run"), else "". The kind of code 0 of the oldest Vantor runs is taken as it
// stands.
std::string ReconcileArchiveEntry(ArchiveLogRecord& rec, const ArchiveFacts& facts, const std::string& name);

// The entry of archive `name` from a record of which the catalogue holds the first `held` bytes
// (HeldArchiveLogEntry over EntryTheFileTells), reconciled with the facts: "" or the problem that
// makes it no sound entry (ArchiveLogEntryProblem, ReconcileArchiveEntry).
std::string TakeArchiveEntry(ArchiveLogRecord& rec, size_t held, const ArchiveFacts& facts, const std::string& name);

// The entry Notes writes for an archive the catalogue holds no dated entry for (date 0: none was
// written, or the notes window wrote one before it dated them): the title the run carries (its
// configuration's name) where the entry has none, else the archive's file name; and the time the
// archive file was last written. A run carries no moment of its own. A dated entry stays as it is.
void DateUndatedEntry(const fs::path& archive, ArchiveLogRecord& rec);

// Record n for a command on archive `name` (sl<n>.SZP or sl<n>.REP): ReadArchiveLogEntry with the
// empty entry the file tells, reconciled with the file; an entry that names another kind of run
// than its file holds is refused as the catalogue's damage.
Status ReadArchiveEntry(const fs::path& folder, long n, const std::string& name, ArchiveLogRecord& rec);

} // namespace kel

/*
 * Deletes, annotates, reads, checks and unpacks the archive files of a data folder. A run archive
 * is a zip whose one member is taken out, tested by CheckRunImage and then parsed, while an index
 * report is read directly. Names that come as a key are tested as bare names before they are
 * joined to the folder, and the readers fill their outputs once their checks have passed. The one
 * piece of shared state is the installed Vantor check, which CheckArchiveFile reaches through
 * CheckVantorSet. Unpacking a foreign zip works in stages: test the names, unpack to scratch, ask,
 * then move in with a way back.
 */
#include "archive/operations.h"

#include <algorithm>
#include <span>

#include "archive/archiveentry.h"
#include "archive/catalogue.h"
#include "base/datafolder.h"
#include "base/fieldtable.h"
#include "base/scratchfolder.h"
#include "base/lefield.h"
#include "index/indexreport.h"
#include "platform/zip.h"
#include "records/simarchive.h"

namespace kel {

namespace {

// True just when a file was there and is now gone: a missing file gives false like a failed
// removal, so callers can count real deletions.
bool RemoveQuietly(const fs::path& file)
{
    std::error_code ec;
    return fs::remove(file, ec) && !ec;
}

// The span borrows the string's memory, so the string must outlive it and stay unchanged while the
// span is in use.
std::span<const uint8_t> Bytes(const std::string& s)
{
    return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

} // namespace

// `runsOnly` matters just when `onlyArchives` is set. With both set "sl5.REP" is left alone and
// "sl5.SZP" goes; with `onlyArchives` alone both go; with neither, a bare name of any ending is
// removed. False means that nothing was deleted.
bool DeleteArchiveFile(const fs::path& folder, const std::string& key, bool onlyArchives, bool runsOnly)
{
    if (!IsBareName(key))
        return false;
    if (onlyArchives && !(EndsWithNoCase(key, ".SZP") || (!runsOnly && EndsWithNoCase(key, ".REP"))))
        return false;
    return RemoveQuietly(folder / key);
}

// The value -1 takes every name ending in ".SZP", whatever it starts with; any other value takes
// names such as "sl7.SZZ". Index reports (".REP") match neither form and stay. Files that could
// not be removed are skipped and not counted.
int DeleteAllArchives(const fs::path& folder, int16_t showArchives)
{
    int removed = 0;
    for (const fs::path& f : FolderFiles(folder)) {
        const std::string name = f.filename().string();
        const bool match = showArchives == -1 ? EndsWithNoCase(name, ".SZP")
                                              : name.size() >= 6 && EqualsNoCase(name.substr(0, 2), "sl") &&
                                                    EndsWithNoCase(name, ".SZZ");
        if (match && RemoveQuietly(f))
            ++removed;
    }
    return removed;
}

// Changes the record in memory alone; EditArchiveNotes is what writes it back.
void SetArchiveNotes(ArchiveLogRecord& rec, const std::string& title, const std::string& note)
{
    // A text pasted from a word processor may hold its vertical tabs and form feeds: they are
    // stored as blanks, line breaks and tabs as typed.
    rec.setTitle(ShownText(title));
    rec.setNote(ShownText(note));
}

// Reads the whole entry, changes two fields and writes it back, so the other fields keep their
// values. The archive's name is needed for the read: when sl<N>.REP exists the entry is taken as
// that report's, otherwise as the run's.
Status EditArchiveNotes(const fs::path& folder, int32_t n, const std::string& title, const std::string& note)
{
    // A damaged entry is never written over: the notes would keep what it holds.
    const std::string name = (ExistsInFolder(folder, "sl" + std::to_string(n) + ".REP") ? ArchiveReportPath(folder, n)
                                                                                       : ArchivePath(folder, n))
                                 .filename()
                                 .string();
    ArchiveLogRecord rec;
    if (Status s = ReadArchiveEntry(folder, n, name, rec); !s)
        return s;
    SetArchiveNotes(rec, title, note);
    return WriteArchiveLog(folder, n, rec);
}

// Puts the archive's run into the folder's working run file without looking at its content; a
// reader such as ReadArchivedConfig does the checking afterwards.
Status ExtractRunFile(const fs::path& folder, const std::string& key)
{
    if (!IsBareName(key))
        return Status::Error(std::string(kCompressionErrorText) + "\"" + key + "\" is not an archive of the data folder");
    const fs::path archive = ResolveInFolder(folder, key);
    if (Status s = ExtractZipMember(archive, kSimArchiveMemberName, ResolveInFolder(folder, kRunFileName)); !s)
        return Status::Error(kCompressionErrorText + s.message());
    return Status::Ok();
}

// Goes through the file `scratch`, which the caller names and which is gone again once its bytes
// are in memory.
Status LoadArchivedRun(const fs::path& dataFolder, const std::string& archiveName, const fs::path& scratch,
                       ArchivedRun& out)
{
    // A refusal says why, as the archive's other commands do.
    if (!IsBareName(archiveName))
        return Status::Error(kCompressionErrorText + ("\"" + archiveName + "\" is not an archive of the data folder"));
    const fs::path archive = ResolveInFolder(dataFolder, archiveName);
    if (Status s = ExtractZipMember(archive, kSimArchiveMemberName, scratch); !s)
        return Status::Error(kCompressionErrorText + s.message());

    std::string bytes;
    Status read = ReadWholeFile(scratch, bytes);
    // Removed before the read's result is looked at, so a failed read leaves no working copy
    // either.
    RemoveQuietly(scratch);
    if (!read)
        return read;

    const std::span<const uint8_t> image = Bytes(bytes);
    // Filled apart from `out`, so a run that fails halfway leaves the caller's data as it was.
    ArchivedRun run;
    // The image is tested as a whole before the two parsers below take values from it.
    if (Status s = CheckRunImage(image); !s)
        return Status::Error(ArchivedRunRefusal(archiveName, s));
    if (Status s = ReadSimArchiveConfig(image, run.setup, run.param); !s)
        return Status::Error(ArchivedRunRefusal(archiveName, s));
    if (Status s = ReadSimArchiveResults(image, *run.results); !s)
        return Status::Error(ArchivedRunRefusal(archiveName, s));
    out = std::move(run);
    return Status::Ok();
}

// An empty text from SimArchiveProblem means a sound image. The message is a full sentence because
// ArchivedRunRefusal sets it behind its own: "The archived run sl4.SZP cannot be read. It is
// damaged: ...".
Status CheckRunImage(std::span<const uint8_t> image)
{
    if (std::string why = SimArchiveProblem(image); !why.empty())
        return Status::Error("It is damaged: " + why + ".");
    return Status::Ok();
}

// Takes the setup and parameters but not the results, for callers that don't need the whole run as
// LoadArchivedRun gives it.
Status ReadArchivedConfig(std::span<const uint8_t> image, ArchivedConfig& out)
{
    if (Status s = CheckRunImage(image); !s)
        return s;
    ArchivedConfig read;
    read.marker = image.size() >= kSimArchiveMarkerOffset + 4 ? le::I32(image.data() + kSimArchiveMarkerOffset) : 0;
    // A four-byte value at offset 12 needs an image of at least 16 bytes; a shorter one gives 0
    // instead of a read past its end. The marker above is guarded the same way.
    read.roundsPlayed = image.size() >= 16 ? le::F32(image.data() + 12) : 0.0f;
    if (Status s = ReadSimArchiveConfig(image, read.setup, read.param); !s)
        return s;
    out = read;
    return Status::Ok();
}

Status ReadArchivedConfig(const fs::path& runFile, ArchivedConfig& out)
{
    std::string bytes;
    if (Status s = ReadWholeFile(runFile, bytes); !s)
        return s;
    return ReadArchivedConfig(Bytes(bytes), out);
}

// Works in memory with no scratch file. `config` is set only by a successful parse and `image`
// right after it, so a refusal changes neither.
Status ReadArchivedRunFile(const fs::path& folder, const std::string& key, std::vector<uint8_t>& image,
                           ArchivedConfig& config)
{
    if (!IsBareName(key))
        return Status::Error(std::string(kCompressionErrorText) + "\"" + key + "\" is not an archive of the data folder");
    std::vector<uint8_t> read;
    if (Status s = ReadZipMember(ResolveInFolder(folder, key), kSimArchiveMemberName, read); !s)
        return Status::Error(kCompressionErrorText + s.message());
    if (Status s = ReadArchivedConfig(read, config); !s)
        return Status::Error(ArchivedRunRefusal(key, s));
    image = std::move(read);
    return Status::Ok();
}

Status WriteRunFile(const fs::path& folder, std::span<const uint8_t> image)
{
    return WriteFileAtomic(ResolveInFolder(folder, kRunFileName), image);
}

namespace {

// A reader's message names the file it read, which may be a working copy: `name` takes its place.
std::string Renamed(std::string text, const fs::path& file, const std::string& name)
{
    const std::string own = file.filename().string();
    // The search goes on behind the inserted name. With own "1.REP" and name "sl1.REP", starting
    // again at the same place would find "1.REP" inside the new text and never end. An empty own
    // name would match everywhere, so it stops the loop at once.
    for (size_t at = text.find(own); !own.empty() && at != std::string::npos; at = text.find(own, at + name.size()))
        text.replace(at, own.size(), name);
    return text;
}

} // namespace

Status ReadArchivedReport(const fs::path& file, const std::string& name, std::vector<ind::IndexReportRecord>& lines)
{
    if (Status s = ind::ReadReportFile(file, lines); !s)
        return Status::Error(Renamed(s.message(), file, name));
    // An empty report is an error here because there is nothing to display; CheckArchiveFile
    // accepts the same file.
    if (lines.empty())
        return Status::Error("The index report " + name + " holds no index: there is nothing to show.");
    return Status::Ok();
}

namespace {

// Created at the first call, so a check can be installed even while other static objects are still
// being set up. It starts empty.
VantorSetCheck& InstalledVantorSetCheck()
{
    static VantorSetCheck check;
    return check;
}

} // namespace

// Replaces the check installed before; an empty one takes it out again.
void SetVantorSetCheck(VantorSetCheck check)
{
    InstalledVantorSetCheck() = std::move(check);
}

// With no check installed the answer is Ok, so for a Vantor run CheckArchiveFile has then shown no
// more than that the zip member can be read.
Status CheckVantorSet(std::vector<uint8_t> image, const ArchiveLogRecord& entry, const std::string& name,
                      const std::function<std::string(const std::string& flagProblem)>& blame)
{
    const VantorSetCheck& check = InstalledVantorSetCheck();
    return check ? check(std::move(image), entry, name, blame) : Status::Ok();
}

// The name is asked before the kind: an entry of a Vantor kind under "sl3.REP" still counts as an
// index report.
ArchiveContent ContentOf(const ArchiveLogRecord& entry, const std::string& name)
{
    if (IsReportArchiveName(name))
        return ArchiveContent::IndexReport;
    return IsVantorKind(entry.Kind()) ? ArchiveContent::VantorRun : ArchiveContent::SimRun;
}

// `file` is what gets read and `name` is what messages show; they differ when a working copy is
// checked on behalf of an archive.
Status CheckArchiveFile(const fs::path& file, ArchiveContent content, const ArchiveLogRecord& entry, const std::string& name)
{
    if (content == ArchiveContent::IndexReport) {
        // A window that generated nothing files an empty report: it travels as it is.
        std::vector<ind::IndexReportRecord> lines;
        if (Status s = ind::ReadReportFile(file, lines); !s)
            return Status::Error(Renamed(s.message(), file, name));
        return Status::Ok();
    }
    std::vector<uint8_t> member;
    if (Status s = ReadZipMember(file, kSimArchiveMemberName, member); !s)
        return Status::Error("The archive " + name + " is damaged. " + Renamed(s.message(), file, name) + ".");
    // The lambda holds its own copy of `name`, so it stays valid even if the check keeps it beyond
    // this call.
    if (content == ArchiveContent::VantorRun)
        return CheckVantorSet(std::move(member), entry, name, [name](const std::string& flagProblem) {
            return ArchiveLogDamageText("its entry for " + name + " " + flagProblem);
        });
    if (Status s = CheckRunImage(member); !s)
        return Status::Error(ArchivedRunRefusal(name, s));
    return Status::Ok();
}

std::string ArchivedRunRefusal(const std::string& key, const Status& why)
{
    return "The archived run " + key + " cannot be read. " + why.message();
}

Status CopyFileReporting(const fs::path& from, const fs::path& to)
{
    std::string bytes;
    if (Status s = ReadWholeFile(from, bytes); !s)
        return Status::Error("Cannot copy " + from.string() + ": " + s.message());
    if (Status s = WriteFileAtomic(to, bytes); !s)
        return Status::Error("Cannot copy " + from.string() + " to " + to.string() + ": " + s.message());
    return Status::Ok();
}

Status CopyReportFile(const fs::path& folder, int32_t n)
{
    const fs::path target = ResolveInFolder(folder, kReportFileName);
    // The old report goes first, so a failed copy leaves no report of another archive to be taken
    // for this one.
    RemoveQuietly(target);
    return CopyFileReporting(ArchiveReportPath(folder, n), target);
}

Status UnzipIntoOwnFolder(const fs::path& archive, const UnzipChoices& choices, UnzipOutcome& outcome,
                          const RenameFileFn& renameFn)
{
    outcome = {};
    // The caller's move function, when given, serves the undo steps as well as the forward ones.
    const RenameFileFn move = renameFn ? renameFn : [](const fs::path& from, const fs::path& to, std::error_code& ec) {
        fs::rename(from, to, ec);
    };
    const std::string refused = std::string(kCompressionErrorText) + archive.filename().string() + " holds ";
    std::vector<std::string> names;
    if (Status s = ListZipMembers(archive, names); !s)
        return Status::Error(kCompressionErrorText + s.message());
    for (const std::string& name : names)
        if (!IsBareName(name))
            return Status::Error(refused + "\"" + name + "\", a name with a folder in it; nothing was unpacked.");
    // The folder finds its files in any letter case, so two such members would be one file there.
    for (size_t i = 0; i < names.size(); ++i)
        for (size_t j = i + 1; j < names.size(); ++j)
            if (EqualsNoCase(names[i], names[j]))
                return Status::Error(refused + (names[i] == names[j] ? "\"" + names[i] + "\" twice"
                                                                     : "\"" + names[i] + "\" and \"" + names[j] +
                                                                           "\", names that differ only in letter case") +
                                     "; nothing was unpacked.");
    // Every member is unpacked and checked in a scratch folder beside the targets first, so a
    // damaged member leaves the folder as it was; only then are the members moved in, and a move
    // that fails puts back what the earlier ones replaced.
    const fs::path folder = archive.parent_path();
    ScratchFolder scratch(folder, "unzip-", ".tmp");
    if (scratch.path().empty())
        return Status::Error(std::string(kCompressionErrorText) + "no scratch folder could be made in " +
                             folder.string() + "; nothing was unpacked.");
    // "new" takes the unpacked members and "old" the files they replace, both named by member
    // index, so a member's own name plays no part in the scratch folder.
    const fs::path unpacked = scratch.path() / "new", replaced = scratch.path() / "old";
    std::error_code ec;
    // Errors are not looked at here: without these folders the first write or move into them fails
    // and is reported there.
    fs::create_directory(unpacked, ec);
    fs::create_directory(replaced, ec);
    for (size_t i = 0; i < names.size(); ++i) {
        std::vector<uint8_t> data;
        // Read by position, in the order ListZipMembers gave, so index i stands for the same
        // member in `names`, `skip` and both scratch folders.
        Status s = ReadZipMemberAt(archive, i, data);
        if (s)
            s = WriteFileAtomic(unpacked / std::to_string(i), data);
        if (!s)
            return Status::Error(kCompressionErrorText + s.message() + "; nothing was unpacked.");
    }
    // Only files are replaced: a folder (or anything else) of a member's name stays.
    std::vector<bool> skip(names.size(), false);
    std::vector<std::string> existing;
    for (size_t i = 0; i < names.size(); ++i) {
        // Tested before the target is looked at, so a folder bearing such a name does not stop the
        // unpacking.
        if (std::any_of(choices.never.begin(), choices.never.end(),
                        [&](const std::string& never) { return EqualsNoCase(names[i], never); })) {
            skip[i] = true;
            outcome.never.push_back(names[i]);
            continue;
        }
        const fs::path target = ResolveInFolder(folder, names[i]);
        // The link itself is examined, not what it points to, so a symbolic link is no regular
        // file and is refused below.
        const fs::file_status st = fs::symlink_status(target, ec);
        if (fs::exists(st) && !fs::is_regular_file(st))
            return Status::Error(std::string(kCompressionErrorText) + target.string() +
                                 " is not a file and cannot be replaced; nothing was unpacked.");
        if (fs::exists(st))
            existing.push_back(names[i]);
    }
    // The user's own files are replaced only with a yes.
    if (!existing.empty() && choices.replace && !choices.replace(existing)) {
        // One answer covers the whole list: a no keeps every existing file, while members new to
        // the folder are still unpacked. Without a `replace` function no question is put and the
        // existing files are replaced.
        for (size_t i = 0; i < names.size(); ++i)
            if (!skip[i] && std::find(existing.begin(), existing.end(), names[i]) != existing.end()) {
                skip[i] = true;
                outcome.kept.push_back(names[i]);
            }
    }

    struct Moved {
        fs::path target, backup;
        bool hadOne;
    };
    std::vector<Moved> moved;
    // Goes backwards through the finished moves: the new file is removed first to free the name,
    // then the backup returns. If the third of three members fails, the second is undone, then the
    // first.
    auto undo = [&] {
        for (auto m = moved.rbegin(); m != moved.rend(); ++m) {
            std::error_code ignored;
            fs::remove(m->target, ignored);
            if (m->hadOne)
                move(m->backup, m->target, ignored);
        }
    };
    for (size_t i = 0; i < names.size(); ++i) {
        if (skip[i])
            continue;
        const fs::path target = ResolveInFolder(folder, names[i]);
        std::error_code statusError;
        // Looked up again because the folder may have changed while the question was open.
        Moved m{target, replaced / std::to_string(i), fs::exists(fs::symlink_status(target, statusError))};
        // The status calls above can leave an error for a missing target, and with no old file to
        // move nothing else would reset it before the test below.
        ec.clear();
        if (m.hadOne)
            move(target, m.backup, ec);
        if (!ec) {
            move(unpacked / std::to_string(i), target, ec);
            if (ec && m.hadOne) {
                std::error_code ignored;
                // This member is not in `moved` yet, so undo would miss it; its old file is put
                // back here.
                move(m.backup, target, ignored);
            }
        }
        if (ec) {
            undo();
            return Status::Error(std::string(kCompressionErrorText) + "cannot write " + target.string() + ": " +
                                 ec.message() + "; nothing was unpacked.");
        }
        // Listed only once both moves are done, so undo deals with complete replacements alone.
        moved.push_back(m);
    }
    // Written paths are reported only after every move has succeeded; `never` and `kept` may
    // already be filled when an error is returned.
    for (const Moved& m : moved)
        outcome.written.push_back(m.target);
    return Status::Ok();
}

} // namespace kel

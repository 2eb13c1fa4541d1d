#include "archive/history.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <span>
#include <vector>

#include "archive/archiveentry.h"
#include "archive/catalogue.h"
#include "archive/operations.h"
#include "base/datafolder.h"
#include "base/fieldtable.h"
#include "base/format.h"
#include "base/oledate.h"
#include "base/scratchfolder.h"
#include "base/text1252.h"
#include "base/vbnum.h"
#include "platform/zip.h"
#include "records/simarchive.h"

namespace kel {

namespace {

// A field's stored bytes, exactly as they lie in the record.
std::string RawField(const ArchiveLogRecord& rec, size_t off, size_t width)
{
    const auto raw = rec.raw().subspan(off, width);
    return std::string(raw.begin(), raw.end());
}

// Stores bytes left-justified into a field: cut when longer, padded with blanks when shorter.
void PutRawField(ArchiveLogRecord& rec, size_t off, size_t width, std::string_view bytes)
{
    for (size_t i = 0; i < width; ++i)
        rec.setByte(off, i, i < bytes.size() ? static_cast<uint8_t>(bytes[i]) : uint8_t{' '});
}

// Splits a descriptor into its parts: by the fixed widths when it has their shape, else at "~".
std::vector<std::string_view> DescriptorParts(std::string_view s)
{
    constexpr size_t kT = ArchiveLogRecord::kTitleWidth, kX = ArchiveLogRecord::kSubtitleWidth,
                     kN = ArchiveLogRecord::kNoteWidth;
    if (s.size() > kT + 2 && s[kT] == '~' && s[kT + 2] == '~') {
        const size_t date = kT + 3;
        const size_t p = s.find('~', date);
        if (p != std::string_view::npos && p + kX + 1 < s.size() && s[p + kX + 1] == '~') {
            const size_t q = s.find('~', p + kX + 2);
            if (q != std::string_view::npos && q + kN + 1 < s.size() && s[q + kN + 1] == '~')
                return {s.substr(0, kT),        s.substr(kT + 1, 1),          s.substr(date, p - date),
                        s.substr(p + 1, kX),     s.substr(p + kX + 2, q - (p + kX + 2)), s.substr(q + 1, kN),
                        s.substr(q + kN + 2)};
        }
    }
    std::vector<std::string_view> parts;
    size_t from = 0;
    while (true) {
        const size_t at = s.find('~', from);
        parts.push_back(s.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from));
        if (at == std::string_view::npos)
            break;
        from = at + 1;
    }
    return parts;
}

HistoryFileAccess& AccessSlot()
{
    static HistoryFileAccess access;
    return access;
}

Status ReadFileOf(const fs::path& file, std::string& bytes)
{
    const auto& read = AccessSlot().read;
    return read ? read(file, bytes) : ReadWholeFile(file, bytes);
}

Status WriteFileOf(const fs::path& file, std::span<const uint8_t> bytes)
{
    const auto& write = AccessSlot().write;
    return write ? write(file, bytes) : WriteFileAtomic(file, bytes);
}

Status RemoveFileOf(const fs::path& file)
{
    if (const auto& remove = AccessSlot().remove)
        return remove(file);
    std::error_code ec;
    fs::remove(file, ec);
    return ec ? Status::Error(ec.message()) : Status::Ok();
}

// Removes the history file once it is taken in; `out` says why when it cannot be.
void RemoveTaken(const fs::path& hst, ImportResult& out)
{
    if (Status s = RemoveFileOf(hst); !s)
        out.notRemoved = s.message();
}

Status MoveInto(const fs::path& from, const fs::path& to)
{
    std::error_code ec;
    fs::rename(from, to, ec);
    if (!ec)
        return Status::Ok();
    return CopyFileReporting(from, to);
}

// Whether archive `n` of the catalogue is still there: sl<n>.SZP, or sl<n>.REP for a report.
bool ArchiveFileExists(const fs::path& folder, int32_t n, char kind)
{
    const std::string stem = "sl" + std::to_string(n);
    return ExistsInFolder(folder, stem + ".SZP") || (kind == ArchiveLogRecord::kIndexRun && ExistsInFolder(folder, stem + ".REP"));
}

// Every record of ARC.LOG, read at once (record i at index i - 1). A damaged record reads as an
// empty one, whose date (0) matches no run the purge or the duplicate check looks for: nothing is
// removed or passed over for what it holds.
std::vector<ArchiveLogRecord> WholeCatalogue(const fs::path& folder)
{
    std::vector<ArchiveLogRecord> records;
    std::string bytes;
    if (!ReadWholeFile(ResolveInFolder(folder, kArchiveLogFileName), bytes))
        return records;
    const size_t count = bytes.size() / ArchiveLogRecord::kLength;
    records.resize(count);
    for (size_t i = 0; i < count; ++i) {
        auto raw = records[i].raw();
        std::copy_n(bytes.data() + i * ArchiveLogRecord::kLength, raw.size(), raw.begin());
        if (!ArchiveLogEntryProblem(records[i], true, {}).empty())
            records[i].clear();
    }
    return records;
}

// Whether an archive file of the folder, other than archive `self`, holds the very bytes of `file`
// (an index report's among the reports, a run's among the runs).
bool SameArchiveInFolder(const fs::path& folder, const fs::path& file, bool report, int32_t self)
{
    std::error_code ec;
    const uintmax_t size = fs::file_size(file, ec);
    if (ec)
        return false;
    std::string bytes;
    bool read = false;
    for (const fs::path& other : FolderFiles(folder)) {
        const std::string name = other.filename().string();
        const auto number = ArchiveNumberOf(name);
        if (!number || *number == self || IsReportArchiveName(name) != report)
            continue;
        std::error_code oec;
        if (fs::file_size(other, oec) != size || oec)
            continue;
        if (!read && !ReadWholeFile(file, bytes))
            return false;
        read = true;
        std::string held;
        if (ReadWholeFile(other, held) && held == bytes)
            return true;
    }
    return false;
}

// The user's locale as a descriptor's date is written in: the descriptor is Windows-1252 text, so
// an AM/PM mark of letters the code page lacks is written "AM"/"PM", which every locale reads.
FormatLocale DescriptorLocale()
{
    FormatLocale locale = CurrentFormatLocale();
    const auto fits = [](const std::string& text) { return Cp1252ToUtf8(Utf8ToCp1252(text)) == text; };
    if (!fits(locale.amText) || !fits(locale.pmText)) {
        locale.amText = "AM";
        locale.pmText = "PM";
    }
    return locale;
}

// A number part of a descriptor. The descriptor is written with a point; an earlier build wrote
// its numbers with the decimal sign of the locale it ran under ("1,500000E+08" under a
// decimal-comma locale), so a text that is a number once its one comma is a point is read so.
std::optional<double> DescriptorNumber(std::string_view text)
{
    if (IsNumeric(text))
        return Val(text);
    const size_t comma = text.find(',');
    if (comma == std::string_view::npos || text.find(',', comma + 1) != std::string_view::npos ||
        text.find('.') != std::string_view::npos)
        return std::nullopt;
    std::string pointed(text);
    pointed[comma] = '.';
    if (!IsNumeric(pointed))
        return std::nullopt;
    return Val(pointed);
}

// The refusal of a history file for what it holds.
Status Refused(const std::string& why, ImportResult& out)
{
    out.refused = true;
    return Status::Error(why);
}

// The refusal of a history file that cannot be read as one.
Status Unreadable(const fs::path& hst, const std::string& why, ImportResult& out)
{
    out.compressionFailure = out.refused = true;
    return Status::Error(kCompressionErrorText + ("the history file " + hst.filename().string() + " " + why +
                                                  "; it was not imported."));
}

} // namespace

std::optional<double> ParseGeneralDate(std::string_view text)
{
    return ParseWrittenDate(Cp1252ToUtf8(text));
}

bool SameSecond(double a, double b)
{
    const CivilDateTime x = FromOleDate(a), y = FromOleDate(b);
    return x.year == y.year && x.month == y.month && x.day == y.day && x.hour == y.hour && x.minute == y.minute &&
           x.second == y.second;
}

std::string BuildHistoryDescriptor(const ArchiveLogRecord& rec)
{
    std::string line = RawField(rec, ArchiveLogRecord::kTitle, ArchiveLogRecord::kTitleWidth);
    line += '~';
    line += rec.Kind();
    line += '~' + Utf8ToCp1252(GeneralDateText(rec.Date(), DescriptorLocale()));
    line += '~' + RawField(rec, ArchiveLogRecord::kSubtitle, ArchiveLogRecord::kSubtitleWidth);
    line += '~' + SingleText(rec.Rounds());
    line += '~' + RawField(rec, ArchiveLogRecord::kNote, ArchiveLogRecord::kNoteWidth);
    line += '~' + std::to_string(rec.ExtendedRange());
    // Never-filled texts hold code-0 bytes, pasted ones may hold other control bytes: the line is
    // written out with them replaced by blanks, byte for byte, so its parts keep their widths.
    return ShownText(line);
}

bool ApplyHistoryDescriptor(std::string_view descriptor, ArchiveLogRecord& rec, std::string* unreadDate)
{
    if (unreadDate)
        unreadDate->clear();
    const std::vector<std::string_view> parts = DescriptorParts(descriptor.substr(0, kDescriptorMaxChars));
    bool dateRead = false;
    if (parts.size() > 0)
        PutRawField(rec, ArchiveLogRecord::kTitle, ArchiveLogRecord::kTitleWidth, parts[0]);
    if (parts.size() > 1 && !parts[1].empty()) {
        const char k = parts[1][0];
        rec.setKind(IsVantorKind(k) || k == ArchiveLogRecord::kIndexRun ? k : ArchiveLogRecord::kImported);
    }
    if (parts.size() > 2) {
        if (const auto d = ParseGeneralDate(parts[2])) {
            rec.setDate(*d);
            dateRead = true;
        } else if (unreadDate) {
            *unreadDate = Trim(Cp1252ToUtf8(parts[2]));
        }
    }
    if (parts.size() > 3)
        PutRawField(rec, ArchiveLogRecord::kSubtitle, ArchiveLogRecord::kSubtitleWidth, parts[3]);
    if (parts.size() > 4) {
        // A whole 32-bit count, stored as the catalogue's float; a count outside the 32-bit range
        // (a run of billions of rounds) leaves the default.
        if (const auto number = DescriptorNumber(parts[4]))
            if (const auto rounds = CLng(*number))
                rec.setRounds(static_cast<float>(*rounds));
    }
    if (parts.size() > 5)
        PutRawField(rec, ArchiveLogRecord::kNote, ArchiveLogRecord::kNoteWidth, parts[5]);
    if (parts.size() > 6) {
        if (const auto number = DescriptorNumber(parts[6]))
            if (const auto flag = CInt(*number))
                rec.setExtendedRange(*flag);
    }
    return dateRead;
}

Status CheckHistoryExport(const fs::path& folder, const std::string& key, ArchiveLogRecord& entry)
{
    const auto n = ArchiveNumberOf(key);
    if (!n || !IsBareName(key))
        return Status::Error("\"" + key + "\" is not an archive of the data folder.");
    if (Status s = ReadArchiveEntry(folder, *n, key, entry); !s)
        return s;
    return CheckArchiveFile(ResolveInFolder(folder, key), ContentOf(entry, key), entry, key);
}

Status ExportHistory(const fs::path& folder, const std::string& key, const fs::path& target)
{
    // A damaged entry or archive is refused before anything is written from it.
    ArchiveLogRecord entry;
    if (Status s = CheckHistoryExport(folder, key, entry); !s)
        return s;
    const std::string descriptor = BuildHistoryDescriptor(entry);

    const fs::path arc = ResolveInFolder(folder, kHistoryDescriptorMember);
    std::error_code ec;
    fs::remove(arc, ec);
    if (Status s = WriteFileAtomic(arc, descriptor); !s)
        return Status::Error("Cannot write " + arc.string() + ": " + s.message());
    const fs::path copy = ResolveInFolder(folder, kHistoryArchiveMember);
    if (Status s = CopyFileReporting(ResolveInFolder(folder, key), copy); !s)
        return s;

    const ZipMember members[] = {ZipMember::FromFile(kHistoryArchiveMember, copy),
                                 ZipMember::FromFile(kHistoryDescriptorMember, arc)};
    // The member keeps the descriptor's own bytes; the zip comment, which is only ever shown, is
    // text the zip format takes (letters past ASCII in UTF-8).
    if (Status s = WriteZip(target, members, Cp1252ToUtf8(descriptor)); !s)
        return Status::Error(kCompressionErrorText + s.message());
    return Status::Ok();
}

std::string UnreadDateSentence(const ImportResult& result)
{
    if (result.unreadDate.empty())
        return {};
    return "The date it carries, \"" + result.unreadDate +
           "\", is no date this program can read: the run is dated with the moment of its import.";
}

void SetHistoryFileAccess(HistoryFileAccess access) { AccessSlot() = std::move(access); }

Status ImportHistory(const fs::path& folder, const fs::path& hst, int32_t n, bool skipDuplicates, ImportResult& out)
{
    out = ImportResult{};
    // Inside the data folder, so its files can be moved into place by a rename.
    ScratchFolder scratch(folder, "import-", ".tmp");
    if (scratch.path().empty())
        return Status::Error("Cannot make a scratch folder in " + folder.string() + ".");

    // The file is read from a copy of our own, under a name of our own. A file that cannot be read
    // now (no right to read it, gone) or a copy that cannot be written (a full disk) says nothing
    // of what the file holds: it is no refusal.
    const fs::path copy = scratch.path() / "history.tmp";
    std::string held;
    if (Status s = ReadFileOf(hst, held); !s)
        return Status::Error("The history file " + hst.string() + " cannot be read (" + s.message() + ").");
    if (Status s = WriteFileOf(copy, {reinterpret_cast<const uint8_t*>(held.data()), held.size()}); !s)
        return Status::Error("Cannot copy " + hst.string() + " to " + copy.string() + ": " + s.message());
    held = {};

    std::vector<std::string> names;
    if (!ListZipMembers(copy, names))
        return Unreadable(hst, "is no zip archive, or a damaged one", out);
    bool hasArchive = false, hasDescriptor = false;
    for (const std::string& name : names) {
        if (!IsBareName(name))
            return Refused("The history file " + hst.filename().string() + " holds \"" + name +
                               "\", a name with a folder in it. It was not imported.",
                           out);
        hasArchive = hasArchive || EqualsNoCase(name, kHistoryArchiveMember);
        hasDescriptor = hasDescriptor || EqualsNoCase(name, kHistoryDescriptorMember);
    }

    ArchiveLogRecord& rec = out.record;
    rec.setDate(ToOleDate(NowLocal()));
    rec.setTitle(hst.filename().string());
    rec.setSubtitle("");
    rec.setNote("");
    rec.setRounds(0);
    rec.setKind(ArchiveLogRecord::kImported);
    rec.setExtendedRange(0);
    bool dateRead = false;
    if (hasDescriptor) {
        std::vector<uint8_t> bytes;
        if (!ReadZipMember(copy, kHistoryDescriptorMember, bytes))
            return Unreadable(hst, std::string("holds a damaged ") + kHistoryDescriptorMember, out);
        const std::string text(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(std::min(bytes.size(), kDescriptorMaxChars)));
        dateRead = ApplyHistoryDescriptor(text, rec, &out.unreadDate);
    }
    // An index report is filed as a report only when its report came with it.
    const bool report = rec.Kind() == ArchiveLogRecord::kIndexRun && hasArchive;
    if (rec.Kind() == ArchiveLogRecord::kIndexRun && !report)
        rec.setKind(ArchiveLogRecord::kImported);
    // Every part is taken as it converts (ApplyHistoryDescriptor), so the entry is one the
    // catalogue takes.
    const std::string carried = "The history file " + hst.filename().string();

    fs::path payload = copy;
    if (hasArchive) {
        // Taken out in two steps, so that a member that cannot be read (the file's damage) is told
        // from a scratch file that cannot be written (the disk's).
        payload = scratch.path() / "archive.tmp";
        std::vector<uint8_t> archive;
        if (!ReadZipMember(copy, kHistoryArchiveMember, archive))
            return Unreadable(hst, std::string("holds a damaged ") + kHistoryArchiveMember, out);
        if (Status s = WriteFileOf(payload, archive); !s)
            return Status::Error("Cannot write the archive carried by " + hst.filename().string() + " to " +
                                 payload.string() + ": " + s.message());
    }
    // A Vantor run exported under a kind that is none of the Vantor kinds (one without a catalogue
    // entry, or of the code-0 kind of the oldest runs, which the descriptor writes as a blank) comes
    // back as the Vantor run its archive holds.
    if (!report && rec.Kind() == ArchiveLogRecord::kImported)
        if (const ArchiveFacts facts = ReadArchiveFacts(payload); facts.known && facts.vantor)
            TakeKindOfFile(rec, facts);
    // What becomes the archive file must be one of the kind its entry names: a damaged run or
    // report is not taken in, and neither is a run marked as another kind (a simulation run marked
    // as a Vantor run would be filed with the Vantor runs, which could not show it).
    const std::string archiveName = "carried by " + hst.filename().string();
    if (IsVantorKind(rec.Kind())) {
        std::vector<uint8_t> set;
        bool flagWrong = false;
        Status s = ReadZipMember(payload, kSimArchiveMemberName, set);
        if (s)
            s = CheckVantorSet(std::move(set), rec, "the archive it carries", [&](const std::string& flagProblem) {
                flagWrong = true;
                return carried + " is damaged: the catalogue entry it carries " + flagProblem + ".";
            });
        if (!s && flagWrong)
            return Refused(s.message() + " It was not imported.", out);
        if (!s)
            return Refused(carried + " names a Vantor run (kind \"" + std::string(1, rec.Kind()) +
                               "\"), but the archive it carries holds none of its kind: " + s.message() +
                               ". It was not imported.",
                           out);
    } else if (Status s = CheckArchiveFile(payload, report ? ArchiveContent::IndexReport : ArchiveContent::SimRun, rec,
                                           archiveName);
               !s) {
        return Refused(s.message() + " It was not imported.", out);
    }

    std::error_code ec;
    if (skipDuplicates) {
        // A run is told by the moment it was archived, and else by what it carries, the archive
        // file itself: a descriptor without a date (no date part, one that does not convert, or
        // the date 0 of an empty entry, a run archived without one) tells nothing of which run
        // this is, and one whose date was read otherwise than it was written (a date without a
        // time, written where the day comes first) names a moment no run of the archive has.
        bool duplicate = false;
        if (dateRead && rec.Date() != 0) {
            const std::vector<ArchiveLogRecord> catalogue = WholeCatalogue(folder);
            for (size_t i = 0; i < catalogue.size() && !duplicate; ++i) {
                const int32_t number = static_cast<int32_t>(i + 1);
                duplicate = number != n && SameSecond(catalogue[i].Date(), rec.Date()) &&
                            ArchiveFileExists(folder, number, catalogue[i].Kind());
            }
        }
        duplicate = duplicate || SameArchiveInFolder(folder, payload, report, n);
        if (duplicate) {
            out.duplicate = true;
            RemoveTaken(hst, out);
            return Status::Ok();
        }
    }

    out.archiveFile = report ? ArchiveReportPath(folder, n) : ArchivePath(folder, n);
    if (Status s = MoveInto(payload, out.archiveFile); !s)
        return s;
    if (Status s = WriteArchiveLog(folder, n, rec); !s) {
        fs::remove(out.archiveFile, ec);
        return s;
    }
    RemoveTaken(hst, out);
    return Status::Ok();
}

const std::vector<std::string>& PurgeStamps()
{
    static const std::vector<std::string> kStamps = {
        "10/16/2001 10:09:26 PM", "10/16/2001 8:07:55 PM", "10/16/2001 12:16:50 AM", "10/16/2001 3:27:07 PM",
        "10/16/2001 9:45:51 PM",  "10/8/2001 1:32:13 AM",  "10/9/2001 10:39:20 PM",  "10/10/2001 8:48:04 PM",
    };
    return kStamps;
}

int PurgeStampedArchives(const fs::path& folder)
{
    std::vector<double> stamps;
    for (const std::string& s : PurgeStamps())
        if (const auto d = ParseMonthDayYear(s))
            stamps.push_back(*d);
    const std::vector<ArchiveLogRecord> catalogue = WholeCatalogue(folder);
    int removed = 0;
    for (size_t i = 0; i < catalogue.size(); ++i) {
        const double date = catalogue[i].Date();
        if (std::none_of(stamps.begin(), stamps.end(), [&](double s) { return SameSecond(s, date); }))
            continue;
        std::error_code ec;
        if (fs::remove(ArchivePath(folder, static_cast<int32_t>(i + 1)), ec) && !ec)
            ++removed;
    }
    return removed;
}

std::vector<fs::path> DroppedHistoryFiles(const fs::path& folder)
{
    std::vector<fs::path> files;
    for (const fs::path& f : FolderFiles(ResolveInFolder(folder, kAutoImportFolder)))
        if (ToLowerAscii(f.filename().string()).find(".hst") != std::string::npos)
            files.push_back(f);
    std::sort(files.begin(), files.end());
    return files;
}

fs::path SetAsideHistoryFile(const fs::path& file)
{
    const fs::path aside = file.parent_path() / kNotImportedFolder;
    std::error_code ec;
    fs::create_directory(aside, ec);
    if (!fs::is_directory(aside, ec))
        return {};
    // Never over a file set aside before: "walk.HST", then "walk (2).HST", ...
    const std::string stem = file.stem().string(), ext = file.extension().string();
    fs::path target = aside / file.filename();
    for (int i = 2; fs::exists(fs::symlink_status(target, ec)); ++i) {
        if (i > 9999)
            return {};
        target = aside / (stem + " (" + std::to_string(i) + ")" + ext);
    }
    fs::rename(file, target, ec);
    return ec ? fs::path() : target;
}

namespace {

// When a dropped file was last written, and its size; nothing when it cannot be told.
struct FileStamp {
    fs::file_time_type written{};
    uintmax_t size = 0;
    bool known = false;
    bool operator==(const FileStamp&) const = default;
};

FileStamp StampOf(const fs::path& file)
{
    std::error_code ec, sec;
    FileStamp stamp{fs::last_write_time(file, ec), fs::file_size(file, sec), false};
    stamp.known = !ec && !sec;
    return stamp;
}

// Why a dropped file may still be being written, or "" when nothing tells so.
std::string StillBeingWritten(const fs::path& file, fs::file_time_type importStart, const FileStamp& before)
{
    if (!EndsWithNoCase(file.filename().string(), ".hst"))
        return "its name does not end in \".hst\", as a file still being downloaded is named";
    if (!before.known || StampOf(file) != before)
        return "it changed while it was read";
    if (before.written > importStart - kDroppedFileSettleTime)
        return "it was written less than two minutes ago";
    return {};
}

} // namespace

void AutoImport(const fs::path& folder, UserSettingsRecord& settings, OpenRecordFile& settingsFile,
                const std::function<void(const std::string&)>& showMessage)
{
    PurgeStampedArchives(folder);
    for (const fs::path& file : DroppedHistoryFiles(folder)) {
        int32_t n = 0;
        if (Status s = ClaimArchiveNumber(folder, settings, settingsFile, n); !s) {
            showMessage(s.message());
            return;
        }
        const fs::file_time_type start = fs::file_time_type::clock::now();
        const FileStamp before = StampOf(file);
        ImportResult result;
        Status s = ImportHistory(folder, file, n, true, result);
        const std::string name = file.filename().string(), drop = file.parent_path().string();
        if (s) {
            // A run whose date could not be read carries the moment of its import: the user is told
            // which date that was.
            const std::string date = result.duplicate ? std::string() : UnreadDateSentence(result);
            // Taken in, or found in the archive already: a file left behind would be taken again
            // at every start (and found to be imported already), so the user is told.
            if (!result.notRemoved.empty())
                showMessage("The history file " + name +
                            (result.duplicate ? " holds a run the archive has already" : " was imported") +
                            ", but it cannot be removed from " + drop + " (" + result.notRemoved +
                            "). Remove it by hand." + (date.empty() ? "" : " " + date));
            else if (!date.empty())
                showMessage("The history file " + name + " was imported. " + date);
            continue;
        }
        if (!result.refused) {
            // Nothing wrong with the file: the import cannot go on now (a file that cannot be read,
            // a full disk, a catalogue that cannot be written), and the files wait for the next start.
            std::string why = s.message();
            if (!why.empty() && why.back() != '.')
                why += '.';
            showMessage(why + " The automatic import stops here: " + name + " and the files after it stay in " + drop +
                        " for the next start.");
            return;
        }
        // A file that may still be being written (a copy under way, a download's part) stays as it
        // is, for the next start: what it holds now says nothing of what it will hold.
        if (const std::string why = StillBeingWritten(file, start, before); !why.empty()) {
            showMessage("The history file " + name + " was not imported: it may still be being written (" + why +
                        "). It stays in " + drop + " for the next start.");
            continue;
        }
        // A file that cannot be imported is set aside, so that it neither stops the files after it
        // nor is refused again at every start; nothing of it is lost.
        const fs::path aside = SetAsideHistoryFile(file);
        showMessage(s.message() + (aside.empty() ? " It stays in " + drop + "." : " It was moved to " + aside.parent_path().string() + "."));
    }
}

} // namespace kel

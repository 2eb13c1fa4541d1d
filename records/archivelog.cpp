#include "records/archivelog.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string_view>
#include <utility>
#include <cstdint>
#include <iterator>
#include <system_error>

#include "base/datafolder.h"
#include "base/oledate.h"
#include "base/recordfile.h"

namespace kel {

Status ReadArchiveLog(const fs::path& folder, long n, ArchiveLogRecord& rec)
{
    return ReadRecord(ResolveInFolder(folder, kArchiveLogFileName), n, rec);
}

Status WriteArchiveLog(const fs::path& folder, long n, const ArchiveLogRecord& rec)
{
    const fs::path file = ResolveInFolder(folder, kArchiveLogFileName);
    const long count = RecordCount(file, ArchiveLogRecord::kLength);
    if (n > count + 1) {
        // Archive numbers are 32-bit: one past them has no archive either.
        const std::set<int32_t> used = ArchiveNumbersInFolder(folder);
        const auto first = used.upper_bound(static_cast<int32_t>(std::min<long>(count, INT32_MAX - 1)));
        const auto last = used.lower_bound(static_cast<int32_t>(std::min<long>(n, INT32_MAX)));
        const long between = n - count - 1;
        const long archives = std::distance(first, last);
        if (between - archives > kUnusedCataloguePlaces)
            return Status::Error("Record " + std::to_string(n) + " of the archive catalogue " + file.filename().string() +
                                 " cannot be written: the catalogue ends at record " + std::to_string(count) +
                                 ", and no archive of the data folder holds " + std::to_string(between - archives) +
                                 " of the numbers in between.");
        const ArchiveLogRecord blank;
        for (long k = count + 1; k < n; ++k)
            if (Status s = WriteRecord(file, k, blank); !s)
                return s;
    }
    return WriteRecord(file, n, rec);
}

std::optional<int32_t> ArchiveNumberOf(std::string_view name)
{
    if (const auto n = NumberInName(name, "sl", ".SZP"))
        return n;
    return NumberInName(name, "sl", ".REP");
}

bool IsRunArchiveName(std::string_view name)
{
    return ArchiveNumberOf(name) && EndsWithNoCase(name, ".SZP");
}

bool IsReportArchiveName(std::string_view name)
{
    return ArchiveNumberOf(name) && EndsWithNoCase(name, ".REP");
}

std::set<int32_t> ArchiveNumbersInFolder(const fs::path& folder)
{
    std::set<int32_t> numbers;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code fec;
        if (!it->is_regular_file(fec))
            continue;
        if (const auto n = ArchiveNumberOf(it->path().filename().string()))
            numbers.insert(*n);
    }
    return numbers;
}

fs::path ArchivePath(const fs::path& folder, int32_t n)
{
    return ResolveInFolder(folder, "sl" + std::to_string(n) + ".SZP");
}

fs::path ArchiveReportPath(const fs::path& folder, int32_t n)
{
    return ResolveInFolder(folder, "sl" + std::to_string(n) + ".REP");
}

namespace {

// The last number the catalogue may reach with its next record: past its end stand the archives
// made without a record, and at most kUnusedCataloguePlaces numbers that no archive holds.
long CatalogueReach(long catalogue, const std::set<int32_t>& used)
{
    long reach = catalogue, unused = 0;
    for (auto it = used.upper_bound(static_cast<int32_t>(std::min<long>(catalogue, INT32_MAX))); it != used.end(); ++it) {
        const long before = *it - reach - 1;
        if (unused + before > kUnusedCataloguePlaces)
            break;
        unused += before;
        reach = *it;
    }
    return reach + (kUnusedCataloguePlaces - unused);
}

} // namespace

int32_t NextArchiveNumber(const fs::path& folder, int32_t last)
{
    // The counter is followed only as far as the catalogue can reach: a counter that ran far ahead
    // of it (a damaged settings file) would otherwise name archives and records far past its end.
    const long catalogue = RecordCount(ResolveInFolder(folder, kArchiveLogFileName), ArchiveLogRecord::kLength);
    // Both kinds share one numbering, so a number taken by either must not be reused.
    const std::set<int32_t> used = ArchiveNumbersInFolder(folder);
    int64_t n = std::min<int64_t>(std::max<int32_t>(last, 0), CatalogueReach(catalogue, used)) + 1;
    while (n < INT32_MAX && used.count(static_cast<int32_t>(n)))
        ++n;
    // Numbers stop at the last one the settings record may hold: past it, the first number no
    // archive uses is taken again (0 when every one is used).
    if (n > kLastArchiveNumber)
        for (n = 1; n <= kLastArchiveNumber && used.count(static_cast<int32_t>(n)); ++n) {
        }
    return n > kLastArchiveNumber ? 0 : static_cast<int32_t>(n);
}

Status ClaimArchiveNumber(const fs::path& folder, UserSettingsRecord& settings, OpenRecordFile& settingsFile, int32_t& n)
{
    n = NextArchiveNumber(folder, settings.ArchiveCount());
    if (n == 0)
        return Status::Error("No archive number is free: archives sl1.SZP to sl" + std::to_string(kLastArchiveNumber) +
                             ".SZP are all there.");
    settings.setArchiveCount(n);
    return SaveSettings(settingsFile, settings);
}

bool IsArchiveKind(char kind)
{
    switch (kind) {
    case '\0':
    case ArchiveLogRecord::kBasicRun:
    case ArchiveLogRecord::kBatchRun:
    case ArchiveLogRecord::kMultiSimRun:
    case ArchiveLogRecord::kImported:
    case ArchiveLogRecord::kIndexRun:
    case 'N':
    case 'U':
    case 'C': return true;
    default: return false;
    }
}

const FieldTable& ArchiveLogFields()
{
    using R = ArchiveLogRecord;
    static const FieldTable kFields = {
        {.name = "the title", .type = FieldType::Text, .offset = R::kTitle, .width = R::kTitleWidth},
        {.name = "the description", .type = FieldType::Text, .offset = R::kSubtitle, .width = R::kSubtitleWidth},
        {.name = "the date", .type = FieldType::F64, .offset = R::kDate, .lo = kArchiveLogFirstDate, .hi = kArchiveLogLastDate},
        {.name = "the number of rounds", .type = FieldType::F32, .offset = R::kRounds, .lo = INT32_MIN, .hi = kArchiveLogMaxRounds,
         .whole = true},
        {.name = "the archive kind", .type = FieldType::C1, .offset = R::kKind,
         .codes = {0, ' ', 'B', 'C', 'I', 'M', 'N', 'U', 'X'}},
        {.name = "the note", .type = FieldType::Text, .offset = R::kNote, .width = R::kNoteWidth},
        {.name = "the extended-range flag", .type = FieldType::I16, .offset = R::kExtendedRange, .lo = INT16_MIN, .hi = INT16_MAX},
        {.name = "the reserved bytes", .type = FieldType::Reserved, .offset = R::kExtendedRange + 2,
         .width = R::kLength - R::kExtendedRange - 2},
    };
    return kFields;
}

bool IsUnwrittenArchiveLogEntry(const ArchiveLogRecord& rec, bool held)
{
    const auto raw = rec.raw();
    return !held || std::all_of(raw.begin(), raw.end(), [](uint8_t b) { return b == 0; });
}

size_t HeldArchiveLogBytes(uintmax_t fileBytes, long n)
{
    if (n < 1)
        return 0;
    const uintmax_t start = static_cast<uintmax_t>(n - 1) * ArchiveLogRecord::kLength;
    return fileBytes <= start ? 0 : static_cast<size_t>(std::min<uintmax_t>(fileBytes - start, ArchiveLogRecord::kLength));
}

ArchiveLogRecord HeldArchiveLogEntry(const ArchiveLogRecord& rec, size_t held, const ArchiveLogRecord& empty)
{
    if (IsUnwrittenArchiveLogEntry(rec, held > 0))
        return empty;
    if (held >= ArchiveLogRecord::kLength)
        return rec;
    // A field the cut left in part is taken from the empty entry whole: a part of a number or of a
    // text is nothing the writer wrote.
    ArchiveLogRecord out = empty;
    const auto from = rec.raw();
    auto to = out.raw();
    for (const FileField& f : ArchiveLogFields()) {
        const size_t end = f.offset + f.count * f.ElementWidth();
        if (end <= held)
            std::copy(from.begin() + static_cast<std::ptrdiff_t>(f.offset), from.begin() + static_cast<std::ptrdiff_t>(end),
                      to.begin() + static_cast<std::ptrdiff_t>(f.offset));
    }
    return out;
}

ArchiveLogRecord EmptyArchiveLogEntry(const std::string& archiveName)
{
    ArchiveLogRecord rec;
    rec.setTitle("");
    rec.setSubtitle("");
    rec.setNote("");
    rec.setKind(IsReportArchiveName(archiveName) ? ArchiveLogRecord::kIndexRun : ArchiveLogRecord::kBasicRun);
    return rec;
}

namespace {

// What kind of run an entry names, for a message.
std::string KindName(char kind)
{
    switch (kind) {
    case ArchiveLogRecord::kBatchRun: return "a batch run";
    case ArchiveLogRecord::kMultiSimRun: return "a MultiSim run";
    case ArchiveLogRecord::kImported: return "an imported run";
    case 'N':
    case 'U':
    case 'C': return "a Vantor run";
    default: return "a simulation run";
    }
}

} // namespace

std::string ArchiveLogEntryProblem(const ArchiveLogRecord& rec, bool held, const std::string& archiveName)
{
    if (IsUnwrittenArchiveLogEntry(rec, held))
        return {};
    const std::string entry = "its entry for " + archiveName;
    // The kind and the date in the words the user knows them by; the other fields as the table
    // names them.
    if (const char kind = rec.Kind(); !IsArchiveKind(kind)) {
        const auto code = static_cast<uint8_t>(kind);
        return entry + " has the archive kind " +
               (code > 0x20 && code < 0x7f ? "\"" + std::string(1, kind) + "\"" : "of code " + std::to_string(code)) +
               ", which no archive has";
    }
    if (const double date = rec.Date(); !(date >= kArchiveLogFirstDate && date <= kArchiveLogLastDate))
        return entry + " holds no date";
    if (std::string why = FieldTableProblem(ArchiveLogFields(), rec.raw()); !why.empty())
        return entry + ": " + why;
    // An index report is one by its file: an entry written for a run of another kind is not its own.
    if (IsReportArchiveName(archiveName) && rec.Kind() != ArchiveLogRecord::kIndexRun)
        return entry + " is the entry of " + KindName(rec.Kind()) + ", not of an index report";
    return {};
}

std::string ArchiveLogDamageText(const std::string& problems)
{
    return std::string("The archive catalogue ") + kArchiveLogFileName + " is damaged: " + problems + ".";
}

Status ReadArchiveLogEntry(const fs::path& folder, long n, const std::string& archiveName, ArchiveLogRecord& rec,
                           const ArchiveLogRecord* empty)
{
    rec.clear();
    const fs::path file = ResolveInFolder(folder, kArchiveLogFileName);
    size_t held = 0;
    if (n >= 1 && ExistsInFolder(folder, kArchiveLogFileName)) {
        if (Status s = ReadRecord(file, n, rec); !s)
            return s;
        std::error_code ec;
        const uintmax_t bytes = fs::file_size(file, ec);
        held = ec ? 0 : HeldArchiveLogBytes(bytes, n);
    }
    rec = HeldArchiveLogEntry(rec, held, empty ? *empty : EmptyArchiveLogEntry(archiveName));
    if (std::string problem = ArchiveLogEntryProblem(rec, true, archiveName); !problem.empty()) {
        rec.clear();
        return Status::Error(ArchiveLogDamageText(problem));
    }
    return Status::Ok();
}

} // namespace kel

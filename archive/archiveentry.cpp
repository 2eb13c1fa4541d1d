/*
 * Settles what an archive's catalogue entry says by holding it against the run file packed in the
 * archive. ReadArchiveFacts takes kind, layout and rounds from that file's length and first bytes;
 * EntryTheFileTells turns them into a default entry, and ReconcileArchiveEntry corrects or refuses
 * an entry that disagrees. The trees pass a record they have already read to TakeArchiveEntry,
 * while commands call ReadArchiveEntry, which reads the record itself. Either way the facts come
 * first, since they serve both as the default and as the measure.
 */
#include "archive/archiveentry.h"

#include <chrono>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "archive/catalogue.h"
#include "base/datafolder.h"
#include "base/fieldtable.h"
#include "base/lefield.h"
#include "base/oledate.h"
#include "base/text1252.h"
#include "platform/zip.h"
#include "records/simarchive.h"

namespace kel {

namespace {

// Where results item 4 (the rounds played) lies in a run file.
constexpr size_t kRoundsPlayedOffset = 12;

// The rounds a Vantor set's first header holds, in millions a game; the old layout keeps none.
size_t RoundsMillionsOffset(VantorLayout layout)
{
    switch (layout) {
    case VantorLayout::Normal: return VantorNormalHeaderLayout::kRoundsM;
    case VantorLayout::Extended: return VantorExtendedHeaderLayout::kRoundsM;
    case VantorLayout::Old: break;
    }
    // Offset 0 means there is no count to read; ReadArchiveFacts tests for it before touching the
    // bytes.
    return 0;
}

// A count an entry can hold (ArchiveLogFields), else none.
std::optional<float> EntryRounds(double rounds)
{
    // The range test is negated as a whole so that a NaN from the file fails it too; a fraction
    // such as 2.5 is also refused.
    if (!(rounds >= 0 && rounds <= kArchiveLogMaxRounds) || std::floor(rounds) != rounds)
        return std::nullopt;
    return static_cast<float>(rounds);
}

// Normal and extended sets both give 'U', and only the extended-range flag tells them apart. 'N'
// is never derived from a file.
char KindOfFacts(const ArchiveFacts& facts)
{
    if (!facts.vantor)
        return ArchiveLogRecord::kBasicRun;
    return facts.layout == VantorLayout::Old ? 'C' : 'U';
}

std::string EntryKindName(char kind)
{
    switch (kind) {
    case 'C': return "a Vantor run of the old layout";
    case 'N':
    case 'U': return "a Vantor run";
    case ArchiveLogRecord::kBatchRun: return "a batch run";
    case ArchiveLogRecord::kMultiSimRun: return "a MultiSim run";
    default: return "a simulation run";
    }
}

std::string FileKindName(const ArchiveFacts& facts)
{
    if (!facts.vantor)
        return "a simulation run";
    switch (facts.layout) {
    case VantorLayout::Old: return "a Vantor run of the old layout";
    case VantorLayout::Extended: return "a Vantor run of the extended count range";
    case VantorLayout::Normal: break;
    }
    return "a Vantor run of the normal count range";
}

} // namespace

void TakeKindOfFile(ArchiveLogRecord& rec, const ArchiveFacts& facts)
{
    rec.setKind(KindOfFacts(facts));
    // Writing 0 in the other cases clears a flag left from the entry's earlier kind.
    rec.setExtendedRange(facts.vantor && facts.layout == VantorLayout::Extended ? -1 : 0);
}

ArchiveFacts ReadArchiveFacts(const fs::path& archive)
{
    ArchiveFacts facts;
    // Enough of the run file for its first Vantor header's count; a simulation run's lies at its start.
    const size_t head = VantorExtendedHeaderLayout::kRoundsM + 4;
    std::vector<uint8_t> bytes;
    uint64_t size = 0;
    // The length comes back with the head, so the kind is told without unpacking the rest.
    if (!ReadZipMemberHead(archive, kSimArchiveMemberName, head, bytes, size))
        return facts;
    if (IsSimArchiveLength(size)) {
        facts.known = true;
        facts.rounds = EntryRounds(le::F32(bytes.data() + kRoundsPlayedOffset));
        return facts;
    }
    const std::optional<VantorLayout> layout = VantorLayoutOfLength(size);
    if (!layout)
        return facts;
    facts.known = facts.vantor = true;
    facts.layout = *layout;
    if (const size_t at = RoundsMillionsOffset(*layout); at != 0 && bytes.size() >= at + 4) {
        const int32_t millions = le::I32(bytes.data() + at);
        // The product is formed in double, so a header holding 3000 gives 3,000,000,000 without
        // 32-bit overflow. Zero or a negative count leaves the rounds unset.
        if (millions > 0)
            facts.rounds = EntryRounds(millions * 1e6);
    }
    return facts;
}

ArchiveLogRecord EntryTheFileTells(const std::string& name, const ArchiveFacts& facts)
{
    ArchiveLogRecord rec = EmptyArchiveLogEntry(name);
    if (!facts.known)
        return rec;
    TakeKindOfFile(rec, facts);
    if (facts.rounds)
        rec.setRounds(*facts.rounds);
    return rec;
}

std::string ReconcileArchiveEntry(ArchiveLogRecord& rec, const ArchiveFacts& facts, const std::string& name)
{
    const char kind = rec.Kind();
    if (!facts.known || !IsRunArchiveName(name))
        return {};
    // Code 0 agrees with either kind of file. A Vantor kind must match the layout as well: over an
    // old set, 'C' compares true with true and agrees, while 'U' compares false with true and does
    // not. Other kinds, 'I' included, need a simulation run.
    const bool agree = kind == '\0' || (IsVantorKind(kind) ? facts.vantor && (kind == 'C') == (facts.layout == VantorLayout::Old)
                                                           : !facts.vantor);
    if (!agree) {
        // Only the moment of a run's archiving makes an entry that run's: the empty entry (date 0),
        // and what Notes or an import made of it, tell nothing of the kind, and an imported run
        // ("I") is one whatever it carried.
        if (rec.Date() != 0 && kind != ArchiveLogRecord::kImported)
            return "its entry for " + name + " names " + EntryKindName(kind) + ", but " + name + " holds " +
                   FileKindName(facts);
        TakeKindOfFile(rec, facts);
    }
    if (facts.rounds)
        rec.setRounds(*facts.rounds);
    return {};
}

std::string TakeArchiveEntry(ArchiveLogRecord& rec, size_t held, const ArchiveFacts& facts, const std::string& name)
{
    // The record is completed before it is judged, so `rec` has changed even when a problem is
    // returned.
    rec = HeldArchiveLogEntry(rec, held, EntryTheFileTells(name, facts));
    if (std::string problem = ArchiveLogEntryProblem(rec, true, name); !problem.empty())
        return problem;
    return ReconcileArchiveEntry(rec, facts, name);
}

void DateUndatedEntry(const fs::path& archive, ArchiveLogRecord& rec)
{
    if (rec.Date() != 0)
        return;
    const std::string name = archive.filename().string();
    if (rec.Title().empty()) {
        std::string title;
        std::vector<uint8_t> image;
        // Only a simulation run is searched for a configuration name; a Vantor set or a report
        // falls through to the file name.
        if (IsRunArchiveName(name) && ReadZipMember(archive, kSimArchiveMemberName, image) &&
            IsSimArchiveLength(image.size())) {
            auto config = std::make_unique<std::pair<SimSetupRecord, SimParamRecord>>();
            if (ReadSimArchiveConfig(image, config->first, config->second))
                title = TrimField(ShownText(config->first.ConfigName()));
        }
        rec.setTitle(title.empty() ? name : title);
    }
    std::error_code ec;
    const fs::file_time_type written = fs::last_write_time(archive, ec);
    // If the file's time cannot be read the current time is used, so the entry still gets a date.
    const CivilDateTime when =
        ec ? NowLocal()
           : LocalDateTimeOf(std::chrono::system_clock::to_time_t(std::chrono::file_clock::to_sys(written)));
    rec.setDate(ToOleDate(when));
}

Status ReadArchiveEntry(const fs::path& folder, long n, const std::string& name, ArchiveLogRecord& rec)
{
    // A name failing either check is not opened; its facts stay unknown, and reconciling then
    // leaves the entry alone.
    const ArchiveFacts facts =
        IsRunArchiveName(name) && IsBareName(name) ? ReadArchiveFacts(ResolveInFolder(folder, name)) : ArchiveFacts{};
    const ArchiveLogRecord empty = EntryTheFileTells(name, facts);
    if (Status s = ReadArchiveLogEntry(folder, n, name, rec, &empty); !s)
        return s;
    if (std::string problem = ReconcileArchiveEntry(rec, facts, name); !problem.empty()) {
        // Clearing keeps a caller that overlooks the status from working on the refused entry.
        rec.clear();
        return Status::Error(ArchiveLogDamageText(problem));
    }
    return Status::Ok();
}

} // namespace kel

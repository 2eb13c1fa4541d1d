#include "records/archivelog.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>
#include <utility>

#include "base/datafolder.h"
#include "base/recordfile.h"

namespace kel {

Status ReadArchiveLog(const fs::path& folder, long n, ArchiveLogRecord& rec)
{
    return ReadRecord(ResolveInFolder(folder, kArchiveLogFileName), n, rec);
}

Status WriteArchiveLog(const fs::path& folder, long n, const ArchiveLogRecord& rec)
{
    return WriteRecord(ResolveInFolder(folder, kArchiveLogFileName), n, rec);
}

fs::path ArchivePath(const fs::path& folder, int32_t n)
{
    return ResolveInFolder(folder, "sl" + std::to_string(n) + ".SZP");
}

fs::path ArchiveReportPath(const fs::path& folder, int32_t n)
{
    return ResolveInFolder(folder, "sl" + std::to_string(n) + ".REP");
}

int32_t NextArchiveNumber(const fs::path& folder, int32_t last)
{
    int32_t n = last + 1;
    // Both kinds share one numbering, so a number taken by either must not be reused.
    while (ExistsInFolder(folder, "sl" + std::to_string(n) + ".SZP") ||
           ExistsInFolder(folder, "sl" + std::to_string(n) + ".REP"))
        ++n;
    return n;
}

Status ClaimArchiveNumber(const fs::path& folder, UserSettingsRecord& settings, OpenRecordFile& settingsFile, int32_t& n)
{
    if (settings.ArchiveCount() == std::numeric_limits<int32_t>::max())
        return Status::Error("Overflow: no archive number is left after " + std::to_string(settings.ArchiveCount()) + ".");
    n = NextArchiveNumber(folder, settings.ArchiveCount());
    settings.setArchiveCount(n);
    return SaveSettings(settingsFile, settings);
}

std::string ArchiveLogEntryProblem(const ArchiveLogRecord& rec, bool held, const std::string& archiveName)
{
    const auto raw = rec.raw();
    if (!held || std::all_of(raw.begin(), raw.end(), [](uint8_t b) { return b == 0; }))
        return "it holds no entry for " + archiveName;
    const std::string entry = "its entry for " + archiveName;
    static constexpr std::string_view kKinds{"\0 BMIXNUC", 9};
    if (kKinds.find(rec.Kind()) == std::string_view::npos)
        return entry + " has no archive kind";
    // Days from 1 January 100 to 31 December 9999, the calendar's range.
    const double date = rec.Date();
    if (!std::isfinite(date) || date < -657434.0 || date >= 2958466.0)
        return entry + " has no date";
    const float rounds = rec.Rounds();
    if (!std::isfinite(rounds) || std::trunc(rounds) != rounds)
        return entry + " has no number of rounds";
    const std::pair<size_t, size_t> texts[] = {{ArchiveLogRecord::kTitle, ArchiveLogRecord::kTitleWidth},
                                               {ArchiveLogRecord::kSubtitle, ArchiveLogRecord::kSubtitleWidth},
                                               {ArchiveLogRecord::kNote, ArchiveLogRecord::kNoteWidth}};
    for (const auto& [at, width] : texts)
        for (size_t i = at; i < at + width; ++i) {
            const uint8_t b = raw[i];
            if ((b < 0x20 && b != 0 && b != '\t' && b != '\n' && b != '\r') || b == 0x7f)
                return entry + " holds control characters in its texts";
        }
    return {};
}

std::string ArchiveLogDamageText(const std::string& problems)
{
    return std::string("The archive catalogue ") + kArchiveLogFileName + " is damaged: " + problems + ".";
}

Status ReadArchiveLogEntry(const fs::path& folder, long n, const std::string& archiveName, ArchiveLogRecord& rec)
{
    rec.clear();
    const fs::path file = ResolveInFolder(folder, kArchiveLogFileName);
    if (n >= 1 && ExistsInFolder(folder, kArchiveLogFileName))
        if (Status s = ReadRecord(file, n, rec); !s)
            return s;
    // A record the file ends within is not held whole.
    const bool held = n >= 1 && RecordCount(file, ArchiveLogRecord::kLength) >= n;
    if (std::string problem = ArchiveLogEntryProblem(rec, held, archiveName); !problem.empty()) {
        rec.clear();
        return Status::Error(ArchiveLogDamageText(problem));
    }
    return Status::Ok();
}

} // namespace kel

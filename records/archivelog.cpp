#include "records/archivelog.h"

#include <limits>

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

} // namespace kel

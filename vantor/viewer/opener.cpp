#include "vantor/viewer/opener.h"

#include "records/archivelog.h"
#include "vantor/archiveset.h"

namespace kel {

Status OpenVantorArchiveRun(const fs::path& folder, int32_t n, VantorViewerOpening& out)
{
    ArchiveLogRecord log;
    if (Status s = ReadArchiveLog(folder, n, log); !s)
        return s;
    const char kind = log.Kind();
    if (kind != 'N' && kind != 'U' && kind != 'C')
        return Status::Error("Archive " + std::to_string(n) + " holds no Vantor run.");
    VantorResultsFile file;
    if (Status s = ReadVantorArchive(folder, n, VantorLayoutOf(log), file); !s)
        return Status::Error("Compression error: " + s.message());
    out.file = std::move(file);
    out.run = {log.Title(), kind, log.ExtendedRange()};
    out.archiveName = VantorArchivePath(folder, n).filename().string();
    return Status::Ok();
}

Status OpenVantorLastRun(const fs::path& folder, const std::string& title, bool extended, VantorViewerOpening& out)
{
    const VantorLayout layout = extended ? VantorLayout::Extended : VantorLayout::Normal;
    VantorResultsFile file;
    if (Status s = VantorResultsFile::Load(folder / kVantorResultsFileName, layout, file); !s)
        return s;
    out.file = std::move(file);
    out.run = {title, 'U', static_cast<int16_t>(extended ? -1 : 0)};
    out.archiveName.clear();
    return Status::Ok();
}

} // namespace kel

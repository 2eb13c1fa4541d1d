#include "stats/window/compare.h"

#include <cmath>
#include <cstdio>
#include <system_error>
#include <span>

#include "base/datafolder.h"
#include "base/recordfile.h"
#include "platform/zip.h"
#include "records/simarchive.h"
#include "stats/window/commands.h"

namespace kel {

namespace {

bool isGrey(const Cell& c) { return c.look.back && *c.look.back == colour::Silver; }

} // namespace

Status LoadArchivedRun(const fs::path& dataFolder, const std::string& archiveName, const fs::path& scratch,
                       ArchivedRun& out)
{
    // A refusal says why, as the archive's other commands do.
    if (!IsBareName(archiveName))
        return Status::Error(kCompressionError + ("\"" + archiveName + "\" is not an archive of the data folder"));
    const fs::path archive = ResolveInFolder(dataFolder, archiveName);
    if (Status s = ExtractZipMember(archive, kSimArchiveMemberName, scratch); !s)
        return Status::Error(kCompressionError + s.message());

    std::string bytes;
    Status read = ReadWholeFile(scratch, bytes);
    std::error_code ec;
    fs::remove(scratch, ec);
    if (!read)
        return read;

    const std::span<const uint8_t> image(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    ArchivedRun run;
    if (Status s = ReadSimArchiveConfig(image, run.setup, run.param); !s)
        return s;
    if (Status s = ReadSimArchiveResults(image, *run.results); !s)
        return s;
    out = std::move(run);
    return Status::Ok();
}

TableModel DifferenceTable(const TableModel& onView, TableModel other)
{
    for (int r = 2; r < other.rows() && r < onView.rows(); ++r) {
        for (int c = 1; c < other.cols() && c < onView.cols(); ++c) {
            const Cell& mine = onView.cell(r, c);
            Cell& theirs = other.cell(r, c);
            if (isGrey(theirs))
                continue;
            float captured = isGrey(mine) ? 0.0f : static_cast<float>(CellNumber(mine.text));
            float own = static_cast<float>(CellNumber(theirs.text));
            theirs.text = SingleText(captured - own);
        }
    }
    return other;
}


} // namespace kel

#include "vantor/archiveset.h"

#include <string>
#include <vector>

#include "base/datafolder.h"
#include "platform/zip.h"
#include "records/archivelog.h"

namespace kel {

fs::path VantorArchivePath(const fs::path& folder, int32_t n)
{
    std::error_code ec;
    if (const fs::path sl = ArchivePath(folder, n); fs::is_regular_file(sl, ec))
        return sl;
    if (const fs::path ul = ResolveInFolder(folder, "ul" + std::to_string(n) + ".SZP"); fs::is_regular_file(ul, ec))
        return ul;
    return {};
}

Status ReadVantorArchive(const fs::path& folder, int32_t n, VantorLayout layout, VantorResultsFile& out)
{
    const fs::path archive = VantorArchivePath(folder, n);
    if (archive.empty())
        return Status::Error("The archive sl" + std::to_string(n) + ".SZP was not found.");
    std::vector<uint8_t> image;
    if (Status s = ReadZipMember(archive, kVantorResultsFileName, image); !s)
        return s;
    // A results file damaged inside a sound archive is named by its archive.
    if (Status s = VantorResultsFile::FromImage(std::move(image), layout, out); !s)
        return Status::Error(archive.filename().string() + ": " + s.message());
    return Status::Ok();
}

} // namespace kel

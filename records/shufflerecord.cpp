/*
 * Names, locates, reads and writes shuffle files, each holding a single fixed-length record.
 * Reading checks the file's size before handing over to the shared record reader.
 */
#include "records/shufflerecord.h"

#include <system_error>

#include "base/datafolder.h"
#include "base/recordfile.h"

namespace kel {

std::string ShuffleFileName(long n)
{
    return "USH" + std::to_string(n) + ".dat";
}

fs::path ShufflePath(const fs::path& dataFolder, long n)
{
    return ResolveInFolder(dataFolder, ShuffleFileName(n));
}

Status ReadShuffleFile(const fs::path& file, ShuffleRecord& rec)
{
    std::error_code ec;
    const uintmax_t size = fs::file_size(file, ec);
    // If the size cannot be determined, as for a missing file, the check is skipped and ReadRecord
    // supplies the status.
    if (!ec && size != ShuffleRecord::kLength)
        return Status::Error("The shuffle file " + file.filename().string() + " is damaged: it holds " +
                             std::to_string(size) + " bytes, not the " + std::to_string(ShuffleRecord::kLength) +
                             " of one shuffle.");
    return ReadRecord(file, 1, rec);
}

Status WriteShuffleFile(const fs::path& file, const ShuffleRecord& rec)
{
    return WriteRecord(file, 1, rec);
}

} // namespace kel

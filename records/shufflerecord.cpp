#include "records/shufflerecord.h"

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
    return ReadRecord(file, 1, rec);
}

Status WriteShuffleFile(const fs::path& file, const ShuffleRecord& rec)
{
    return WriteRecord(file, 1, rec);
}

} // namespace kel

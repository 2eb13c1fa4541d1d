#include "records/batchlist.h"

#include "base/recordfile.h"

namespace kel {

bool BatchList::EntryUsed(int i) const
{
    const size_t start = kEntryWidth * static_cast<size_t>(i);
    for (size_t k = 0; k < kEntryWidth; ++k)
        if (byte(start + k) != 0)
            return true;
    return false;
}

Status ReadBatchList(const fs::path& file, BatchList& list)
{
    list.clear();
    return ReadRecord(file, 1, list);
}

Status WriteBatchList(const fs::path& file, const BatchList& list)
{
    return WriteRecord(file, 1, list);
}

} // namespace kel

#include "records/betstrategy.h"

#include <algorithm>
#include <string>

#include "base/datafolder.h"
#include "base/recordfile.h"
#include "records/betramps.h"

namespace kel {

int BetStrategyRecord::CountColumn(int count) const
{
    return std::clamp(count - CountOffset() + 1, 0, kColumns - 1);
}

int16_t BetStrategyRecord::ShuffleCode() const
{
    if (ResetAfterShuffle() != -1)
        return 0;
    return static_cast<int16_t>((ShuffleHands() - 1) * 1000 + ShuffleBet());
}

std::optional<int16_t> MakeBetCode(int hands, int units)
{
    if (hands < 1 || hands > kMaxBetHands || units < 1 || units > kMaxBetUnits || hands * units > kMaxBetUnits)
        return std::nullopt;
    return static_cast<int16_t>((hands - 1) * 1000 + units);
}

fs::path BetStrategyPath(const fs::path& folder, int n)
{
    return ResolveInFolder(folder, "sambet" + std::to_string(n) + ".zr");
}

Status ReadBetStrategy(const fs::path& folder, int n, BetStrategyRecord& rec)
{
    rec.clear();
    if (Status s = ReadRecord(BetStrategyPath(folder, n), 1, rec); !s)
        return s;
    InitBetRamps(rec);
    return Status::Ok();
}

Status WriteBetStrategy(const fs::path& folder, int n, const BetStrategyRecord& rec)
{
    if (n >= BetStrategyRecord::kFirstBuiltIn)
        return Status::Ok();
    return WriteRecord(BetStrategyPath(folder, n), 1, rec);
}

} // namespace kel

#include "records/strategyfile.h"

#include "base/datafolder.h"
#include "base/recordfile.h"

namespace kel {

std::string StrategyFileNumber(int16_t n)
{
    return std::to_string(n >= 8 && n <= 17 ? n + 92 : n);
}

fs::path StrategyPath(const fs::path& folder, int16_t n)
{
    return ResolveInFolder(folder, "RUZ" + StrategyFileNumber(n) + ".dat");
}

Status ReadStrategy(const fs::path& folder, int16_t n, StrategyRecord& strategy)
{
    strategy.clear();
    return ReadRecord(ResolveInFolder(folder, "RUZ" + std::to_string(n) + ".dat"), 1, strategy);
}

Status WriteStrategy(const fs::path& folder, int16_t n, const StrategyRecord& strategy,
                     const MultiParamRecord& multiParam)
{
    const fs::path file = StrategyPath(folder, n);
    if (Status s = WriteRecord(file, 1, strategy); !s)
        return s;
    if (strategy.HasRecord2() != 0)
        return WriteRecord(file, 2, multiParam);
    return Status::Ok();
}

Status LoadStrategy(const fs::path& folder, int16_t n, StrategyRecord& strategy, MultiParamRecord& multiParam)
{
    strategy.clear();
    multiParam.clear();
    const fs::path file = StrategyPath(folder, n);
    if (Status s = ReadRecord(file, 1, strategy); !s)
        return s;
    if (strategy.HasRecord2() != 0)
        return ReadRecord(file, 2, multiParam);
    return Status::Ok();
}

int16_t StrategyLookup(const StrategyRecord& strategy, const MultiParamRecord& multiParam, int v, int j, int k, int t)
{
    if (t <= 9)
        return strategy.IndexTables(v, j, k, t);
    return multiParam.IndexTables2(v, j, k, t - 10);
}

namespace {
// Codes of the special band that the editor shows as they stand, whatever the index range.
bool KeptAsShown(int c)
{
    return c == 1010 || c == 1040 || c == 1041 || (c >= 1043 && c <= 1047);
}
} // namespace

int16_t ClampIndexCode(int16_t code, int16_t upper, int16_t lower)
{
    int c = code;
    switch (c) {
    case 1003: c = 13; break;
    case 1006:
    case 1007: c = 15; break;
    case 1008: c = 2; break;
    case 1009:
    case 10012:
    case 10014: c = 32000; break;
    case 10017: c = -32000; break;
    default:
        if (c >= 1000 && c <= 1199 && !KeptAsShown(c))
            return 32000;
    }
    if (c > upper && c < 32000 && !KeptAsShown(c))
        c = upper;
    if (c < lower && c > -31000)
        c = lower;
    return static_cast<int16_t>(c);
}

} // namespace kel

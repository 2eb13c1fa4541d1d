#include "records/strategyfile.h"

#include "base/datafolder.h"
#include "base/recordfile.h"
#include "records/inference.h"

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

namespace {

// A file of whole records, at least `least` of them; the message names the file and what it holds.
Status CheckWholeRecords(const fs::path& file, size_t length, uintmax_t least, const std::string& what)
{
    const std::string name = file.filename().string();
    std::error_code ec;
    const fs::file_status status = fs::status(file, ec);
    if (!fs::exists(status))
        return Status::Error("File not found: " + name);
    if (!fs::is_regular_file(status))
        return Status::Error(name + " is not a " + what + " file.");
    const uintmax_t size = fs::file_size(file, ec);
    if (ec)
        return Status::Error(name + " cannot be read: " + ec.message());
    if (size == 0)
        return Status::Error("The " + what + " file " + name + " is empty.");
    if (size % length != 0 || size < least * length)
        return Status::Error("The " + what + " file " + name + " is damaged: it holds " + std::to_string(size) +
                             " bytes, not " + (least > 1 ? "two whole records" : "a whole record") + " of " +
                             std::to_string(length) + " bytes.");
    return Status::Ok();
}

} // namespace

Status CheckStrategyFile(const fs::path& folder, int16_t n)
{
    const fs::path file = StrategyPath(folder, n);
    if (Status s = CheckWholeRecords(file, StrategyRecord::kLength, 1, "strategy"); !s)
        return s;
    StrategyRecord rec;
    if (Status s = ReadRecord(file, 1, rec); !s)
        return s;
    if (rec.HasRecord2() != 0)
        return CheckWholeRecords(file, StrategyRecord::kLength, 2, "strategy");
    return Status::Ok();
}

std::string InferenceFileName(int16_t n)
{
    return "USC" + std::to_string(n) + ".dat";
}

Status CheckInferenceFile(const fs::path& folder, int16_t n)
{
    return CheckWholeRecords(ResolveInFolder(folder, InferenceFileName(n)), InferenceRecord::kLength, 1,
                             "counting-by-inference strategy");
}

Status LoadStrategy(const fs::path& folder, int16_t n, StrategyRecord& strategy, MultiParamRecord& multiParam)
{
    strategy.clear();
    multiParam.clear();
    if (Status s = CheckStrategyFile(folder, n); !s)
        return s;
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

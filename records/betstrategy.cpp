#include "records/betstrategy.h"

#include <algorithm>
#include <string>
#include <system_error>

#include "base/datafolder.h"
#include "base/recordfile.h"
#include "records/betramps.h"
#include "records/strategyfile.h"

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

namespace {

constexpr int kComponents = 6;        // multi-betting slots 0..5
constexpr int kLastStartCard = 9999;  // closes the list of start cards
constexpr int kLowestLevel = -50, kHighestLevel = 50;

Status Outside(const std::string& what, long long v, long long lo, long long hi)
{
    return Status::Error(what + " is " + std::to_string(v) + "; it must lie between " + std::to_string(lo) + " and " +
                         std::to_string(hi));
}

bool In(long long v, long long lo, long long hi) { return v >= lo && v <= hi; }

// A cell of a bet table: 0 (no entry) or a bet of 1..7 hands of at most 200 units in all.
bool BetCodeSound(int code)
{
    return code == 0 || (code > 0 && MakeBetCode(BetCodeHands(code), BetCodeUnits(code)) == code);
}

// The value of an entry or exit rule: a hand number of the shoe or a count.
Status PlayValue(const char* what, int mode, int value)
{
    if (mode == 2 && !In(value, 1, 100))
        return Outside(std::string(what) + " hand number", value, 1, 100);
    if ((mode == 3 || mode == 4) && !In(value, -40, 40))
        return Outside(std::string(what) + " count", value, -40, 40);
    return Status::Ok();
}

std::string FileName(int n) { return "sambet" + std::to_string(n) + ".zr"; }

// The file of strategy n holds one whole record, read into `rec` and upgraded.
Status ReadWholeBetStrategy(const fs::path& folder, int n, BetStrategyRecord& rec)
{
    const fs::path file = BetStrategyPath(folder, n);
    const std::string name = file.filename().string();
    std::error_code ec;
    const fs::file_status status = fs::status(file, ec);
    if (!fs::exists(status))
        return Status::Error("File not found: " + FileName(n));
    if (!fs::is_regular_file(status))
        return Status::Error(name + " is not a betting strategy file.");
    const uintmax_t size = fs::file_size(file, ec);
    if (ec)
        return Status::Error(name + " cannot be read: " + ec.message());
    if (size == 0)
        return Status::Error("The betting strategy file " + name + " is empty.");
    if (size % BetStrategyRecord::kLength != 0)
        return Status::Error("The betting strategy file " + name + " is damaged: it holds " + std::to_string(size) +
                             " bytes, not a whole record of " + std::to_string(BetStrategyRecord::kLength) + " bytes.");
    return ReadBetStrategy(folder, n, rec);
}

} // namespace

Status CheckBetStrategy(const BetStrategyRecord& original)
{
    BetStrategyRecord rec = original;
    InitBetRamps(rec);
    using R = BetStrategyRecord;
    if (!In(rec.StartPlayMode(), 0, 4))
        return Outside("the Start Play setting", rec.StartPlayMode(), 0, 4);
    if (!In(rec.StopPlayMode(), 0, 4))
        return Outside("the Stop Play setting", rec.StopPlayMode(), 0, 4);
    if (Status s = PlayValue("the Start Play", rec.StartPlayMode(), rec.StartPlayValue()); !s)
        return s;
    if (Status s = PlayValue("the Stop Play", rec.StopPlayMode(), rec.StopPlayValue()); !s)
        return s;
    if (!In(rec.ResetAfterShuffle(), -1, 0))
        return Outside("the \"Reset after shuffle\" setting", rec.ResetAfterShuffle(), -1, 0);
    if (rec.ResetAfterShuffle() == -1) {
        if (!In(rec.ShuffleHands(), 0, kMaxBetHands))
            return Outside("the hands after a shuffle", rec.ShuffleHands(), 0, kMaxBetHands);
        if (!MakeBetCode(std::max<int>(rec.ShuffleHands(), 1), rec.ShuffleBet()))
            return Outside("the units per hand after a shuffle", rec.ShuffleBet(), 1,
                           kMaxBetUnits / std::max<int>(rec.ShuffleHands(), 1));
    }
    for (int i = 0; i < 8; ++i)
        if (!In(rec.LastHandTable(i), R::kCountAsWon, R::kLastHandStatus))
            return Outside("entry " + std::to_string(i + 1) + " of the last-hand table", rec.LastHandTable(i),
                           R::kCountAsWon, R::kLastHandStatus);
    if (!In(rec.CountOffset(), kLowestLevel + 1, kHighestLevel + 1))
        return Outside("the count offset", rec.CountOffset(), kLowestLevel + 1, kHighestLevel + 1);
    if (!In(rec.LevelBase(), kLowestLevel, kHighestLevel))
        return Outside("the lowest count level", rec.LevelBase(), kLowestLevel, kHighestLevel);
    if (!In(rec.EndLevel(), kLowestLevel, kHighestLevel))
        return Outside("the highest count level", rec.EndLevel(), kLowestLevel, kHighestLevel);
    if (!In(rec.MultiHandIncrement(), -5, 5))
        return Outside("the multi-hand bet increment", rec.MultiHandIncrement(), -5, 5);
    if (!In(rec.MultiDepth(), -1, 0))
        return Outside("the multi-betting setting", rec.MultiDepth(), -1, 0);
    if (rec.MultiDepth() != 0) {
        if (!In(rec.ComponentSwitchKind(), 0, 1))
            return Outside("the switch of the components", rec.ComponentSwitchKind(), 0, 1);
        for (int k = 0; k < kComponents; ++k) {
            const std::string slot = "component " + std::to_string(k + 1);
            if (!In(rec.ComponentNo(k), k == 0 ? 1 : 0, INT16_MAX))
                return Outside("the strategy number of " + slot, rec.ComponentNo(k), k == 0 ? 1 : 0, INT16_MAX);
            if (!In(rec.ComponentStartCard(k), 0, kLastStartCard))
                return Outside("the start card of " + slot, rec.ComponentStartCard(k), 0, kLastStartCard);
            if (rec.ComponentBankroll(k) < 0)
                return Outside("the start bankroll of " + slot, rec.ComponentBankroll(k), 0, INT32_MAX);
        }
    }
    for (int row = 1; row < R::kRows; ++row)
        for (int c = 0; c < R::kColumns; ++c) {
            const bool won = !BetCodeSound(rec.WonTable(row, c));
            if (won || !BetCodeSound(rec.LostTable(row, c)))
                return Status::Error(std::string(won ? "the won" : "the lost") + " table holds " +
                                     std::to_string(won ? rec.WonTable(row, c) : rec.LostTable(row, c)) +
                                     " after a bet of " + std::to_string(row) + " units, which is no bet");
        }
    return Status::Ok();
}

Status CheckBetStrategyFile(const fs::path& folder, int n)
{
    BetStrategyRecord rec;
    if (Status s = ReadWholeBetStrategy(folder, n, rec); !s)
        return s;
    if (Status s = CheckBetStrategy(rec); !s)
        return Status::Error("The betting strategy file " + FileName(n) + " is damaged: " + s.message() + ".");
    if (rec.MultiDepth() == 0)
        return Status::Ok();
    // The components the simulation reads: the first always, the others when their slot holds one.
    for (int k = 0; k < kComponents; ++k) {
        const int c = rec.ComponentNo(k);
        if (c == 0)
            continue;
        BetStrategyRecord part;
        Status s = ReadWholeBetStrategy(folder, c, part);
        if (s)
            if (Status f = CheckBetStrategy(part); !f)
                s = Status::Error("The betting strategy file " + FileName(c) + " is damaged: " + f.message() + ".");
        if (!s) {
            (void)ReadRecord(BetStrategyPath(folder, c), 1, part); // what is left of a damaged file
            return ComponentRefusal(k, "betting strategy", c, part.StratName(), s);
        }
    }
    return Status::Ok();
}

Status WriteBetStrategy(const fs::path& folder, int n, const BetStrategyRecord& rec)
{
    if (n >= BetStrategyRecord::kFirstBuiltIn)
        return Status::Ok();
    return WriteRecord(BetStrategyPath(folder, n), 1, rec);
}

} // namespace kel

#include "strategy/play/library.h"

#include <algorithm>
#include <cctype>
#include <system_error>

#include "base/datafolder.h"
#include "base/recordfile.h"
#include "records/strategyfile.h"

namespace kel::play {

namespace {

std::string_view Prefix(StrategyFileKind kind) { return kind == StrategyFileKind::Playing ? "RUZ" : "USC"; }

std::string FileName(StrategyFileKind kind, int n) { return std::string(Prefix(kind)) + std::to_string(n) + ".dat"; }

bool PlainDecimal(std::string_view digits)
{
    return !digits.empty() && digits.size() <= 5 && (digits.size() == 1 || digits[0] != '0') &&
           std::all_of(digits.begin(), digits.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
}

// The number of "<prefix><n>.dat" in any case, when n is plain decimal within 16 bits.
std::optional<int16_t> FileNumber(std::string_view file, StrategyFileKind kind)
{
    if (file.size() < 8 || !EqualsNoCase(file.substr(0, 3), Prefix(kind)) ||
        !EqualsNoCase(file.substr(file.size() - 4), ".dat"))
        return std::nullopt;
    const std::string_view digits = file.substr(3, file.size() - 7);
    if (!PlainDecimal(digits))
        return std::nullopt;
    const int n = std::stoi(std::string(digits));
    if (n > INT16_MAX)
        return std::nullopt;
    return static_cast<int16_t>(n);
}

// The user strategy a configurator key names: its kind, number and file.
struct KeyedFile {
    StrategyFileKind kind;
    int16_t number;
    fs::path path;
};

Status UserFileOfKey(const fs::path& folder, std::string_view key, KeyedFile& out)
{
    const std::optional<int16_t> k = StrategyKey(key);
    if (!k)
        return Status::Error("Select a strategy from the list first.");
    if (*k >= 0) {
        if (*k < kFirstUserStrategy || *k > kLastUserStrategy)
            return Status::Error("Strategy " + std::to_string(*k) + " is not a user strategy; only user strategies " +
                                 std::to_string(kFirstUserStrategy) + " to " + std::to_string(kLastUserStrategy) +
                                 " can be changed here.");
        out.kind = StrategyFileKind::Playing;
        out.number = *k;
    } else {
        const int n = -*k;
        if (IsIncludedInferenceStrategy(n))
            return Status::Error(kIncludedStrategyRefused);
        out.kind = StrategyFileKind::Inference;
        out.number = static_cast<int16_t>(n);
    }
    const std::string name = FileName(out.kind, out.number);
    // The name is built from digits alone; the test keeps that true should the key rule change.
    if (!IsBareName(name))
        return Status::Error("\"" + name + "\" is not a file name of the data folder.");
    out.path = ResolveInFolder(folder, name);
    return Status::Ok();
}

} // namespace

std::vector<StrategyFileEntry> ListStrategyFiles(const fs::path& folder, StrategyFileKind kind)
{
    std::vector<StrategyFileEntry> out;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec))
            continue;
        const std::string file = it->path().filename().string();
        const std::optional<int16_t> n = FileNumber(file, kind);
        if (!n)
            continue;
        out.push_back({*n, std::to_string(*n), file, it->path()});
    }
    // The spelling the program writes ("RUZ", "USC") sorts first among names of one number, so a
    // duplicate in another case is the one left out.
    std::sort(out.begin(), out.end(), [](const StrategyFileEntry& a, const StrategyFileEntry& b) {
        return a.number != b.number ? a.number < b.number : a.fileName < b.fileName;
    });
    out.erase(std::unique(out.begin(), out.end(),
                          [](const StrategyFileEntry& a, const StrategyFileEntry& b) { return a.number == b.number; }),
              out.end());
    return out;
}

std::optional<int16_t> StrategyKey(std::string_view key)
{
    const bool negative = !key.empty() && key[0] == '-';
    const std::string_view digits = negative ? key.substr(1) : key;
    if (digits.empty() || digits.size() > 5 ||
        !std::all_of(digits.begin(), digits.end(), [](unsigned char c) { return std::isdigit(c) != 0; }))
        return std::nullopt;
    const int n = std::stoi(std::string(digits));
    if (n > INT16_MAX)
        return std::nullopt;
    return static_cast<int16_t>(negative ? -n : n);
}

Status NextUserStrategyNo(const fs::path& folder, int16_t& lastUserNo)
{
    int n = std::max<int>(lastUserNo, kFirstUserStrategy - 1);
    do {
        ++n;
        if (n > kLastUserStrategy)
            return Status::Error("No new strategy can be made: the last user strategy number, " +
                                 std::to_string(kLastUserStrategy) + ", has been given out.");
    } while (ExistsInFolder(folder, FileName(StrategyFileKind::Playing, n)) ||
             ExistsInFolder(folder, FileName(StrategyFileKind::Inference, n)));
    lastUserNo = static_cast<int16_t>(n);
    return Status::Ok();
}

Status ReadPlayingStrategy(const fs::path& folder, int16_t n, StrategyRecord& strategy, MultiParamRecord& multiParam)
{
    const fs::path file = StrategyPath(folder, n);
    std::error_code ec;
    if (!fs::is_regular_file(file, ec))
        return Status::Error("The strategy file " + file.filename().string() + " was not found.");
    return LoadStrategy(folder, n, strategy, multiParam);
}

Status ReadInferenceStrategy(const fs::path& folder, int16_t n, InferenceRecord& inference)
{
    const fs::path file = ResolveInFolder(folder, FileName(StrategyFileKind::Inference, n));
    std::error_code ec;
    if (!fs::is_regular_file(file, ec))
        return Status::Error("The strategy file " + file.filename().string() + " was not found.");
    inference.clear();
    if (Status s = CheckInferenceFile(folder, n); !s)
        return s;
    if (Status s = ReadRecord(file, 1, inference); !s)
        return s;
    inference.BlankNameControls();
    return Status::Ok();
}

Status WriteInferenceStrategy(const fs::path& folder, int16_t n, const InferenceRecord& inference)
{
    return WriteRecord(ResolveInFolder(folder, FileName(StrategyFileKind::Inference, n)), 1, inference);
}

Status DeleteStrategy(const fs::path& folder, std::string_view key)
{
    KeyedFile f;
    if (Status s = UserFileOfKey(folder, key, f); !s)
        return s;
    std::error_code ec;
    const fs::file_status what = fs::symlink_status(f.path, ec);
    if (ec || !fs::exists(what))
        return Status::Ok();
    if (fs::is_directory(what))
        return Status::Error(f.path.filename().string() + " is a folder, not a strategy file; it was left as it is.");
    if (!fs::remove(f.path, ec) && ec)
        return Status::Error(f.path.filename().string() + " could not be deleted: " + ec.message());
    return Status::Ok();
}

Status RenameStrategy(const fs::path& folder, std::string_view key, std::string_view name)
{
    KeyedFile f;
    if (Status s = UserFileOfKey(folder, key, f); !s)
        return s;
    std::error_code ec;
    if (!fs::is_regular_file(f.path, ec))
        return Status::Error("The strategy file " + f.path.filename().string() + " was not found.");
    // A file that holds no whole strategy is left as it is: a name written into it would make a
    // strategy of zeros out of an emptied or damaged file.
    if (Status s = f.kind == StrategyFileKind::Playing ? CheckStrategyFile(folder, f.number)
                                                       : CheckInferenceFile(folder, f.number);
        !s)
        return s;
    if (f.kind == StrategyFileKind::Playing) {
        StrategyRecord rec;
        if (Status s = ReadRecord(f.path, 1, rec); !s)
            return s;
        rec.setStrategyName(name);
        return WriteRecord(f.path, 1, rec);
    }
    InferenceRecord rec;
    if (Status s = ReadRecord(f.path, 1, rec); !s)
        return s;
    rec.setInferenceName(name);
    return WriteRecord(f.path, 1, rec);
}

std::vector<int> SeatsUsingStrategy(const SimSetupRecord& setup, int seats, std::string_view key)
{
    std::vector<int> out;
    const std::optional<int16_t> k = StrategyKey(key);
    if (!k)
        return out;
    for (int s = 0; s < std::clamp(seats, 0, 7); ++s) {
        const size_t i = static_cast<size_t>(s);
        const bool uses = *k >= 0 ? setup.PlayStrat(i) == *k || setup.SideCountStrat(i) == *k
                                  : *k != 0 && setup.InferenceStrat(i) == -*k;
        if (uses)
            out.push_back(s + 1);
    }
    return out;
}

std::string DeleteQuestion(std::string_view text, const std::vector<int>& seats, bool inference)
{
    std::string q = "Are you sure you want to delete strategy " + std::string(text);
    if (seats.empty())
        return q;
    std::string names;
    for (size_t i = 0; i < seats.size(); ++i) {
        if (i > 0)
            names += i + 1 == seats.size() ? " and " : ", ";
        names += "Seat " + std::to_string(seats[i]);
    }
    // Inference tables are read only when the cards are dealt face down.
    q += "?\n\nIt is in use: " + names + " of the open configuration " + (seats.size() == 1 ? "uses" : "use") +
         " it. A run" + (inference ? " with the cards dealt face down" : "") + " will be refused until " +
         (seats.size() == 1 ? "that seat has" : "those seats have") + " another strategy attached.";
    return q;
}

} // namespace kel::play

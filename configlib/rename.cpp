/*
 * Finds the item that a kind and a rename name stand for, reads its present name and stores a new
 * one. CurrentName and RenameItem share ItemNumber and ReadBetting, so both take the same betting
 * and shuffle numbers. RenameItem cleans and checks the new name before it reads or writes an
 * item, and failures come back as a Status for the window to show.
 */
#include "configlib/rename.h"

#include <charconv>
#include <optional>

#include "base/datafolder.h"
#include "base/fieldtable.h"
#include "base/recordfile.h"
#include "base/text1252.h"
#include "configlib/configlibrary.h"
#include "records/inference.h"
#include "records/strategy.h"
#include "shuffle/library.h"
#include "strategy/play/library.h"

namespace kel {

namespace {

// The whole trimmed text must be one decimal number: "12" gives 12, while "12a" stops before the a
// and "99999999999" overflows int32_t, so both give nullopt.
std::optional<int32_t> Number(std::string_view text)
{
    const std::string t = TrimField(text);
    int32_t n = 0;
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), n);
    if (t.empty() || ec != std::errc() || end != t.data() + t.size())
        return std::nullopt;
    return n;
}

Status NotAnItem(std::string_view renameName)
{
    return Status::Error("\"" + std::string(renameName) + "\" does not name an item that can be renamed.");
}

// The item number of a betting strategy or shuffle: 0 or more.
Status ItemNumber(std::string_view renameName, int32_t& n)
{
    const std::optional<int32_t> parsed = Number(renameName);
    if (!parsed || *parsed < 0)
        return NotAnItem(renameName);
    n = *parsed;
    return Status::Ok();
}

// Record 1 of sambet<n>.zr of the data folder; a missing file is refused, never made.
Status ReadBetting(const fs::path& folder, std::string_view renameName, fs::path& file, BetStrategyRecord& rec)
{
    int32_t n = 0;
    if (Status s = ItemNumber(renameName, n); !s)
        return s;
    file = ResolveInFolder(folder, "sambet" + std::to_string(n) + ".zr");
    // With an error_code a failed lookup does not throw; it counts as not found, as does a folder
    // of that name.
    std::error_code ec;
    if (!fs::is_regular_file(file, ec))
        return Status::Error("The betting strategy file " + file.filename().string() + " was not found.");
    return ReadRecord(file, 1, rec);
}

} // namespace

bool IsRenameKind(int kind)
{
    // Relies on the kinds being consecutive, 0 to 3.
    return kind >= RenameKindConfiguration && kind <= RenameKindShuffle;
}

Status CheckNewName(int kind, std::string_view name)
{
    const std::string trimmed = TrimField(name);
    if (trimmed.empty())
        return Status::Error(kMustEnterNewName);
    if (kind == RenameKindConfiguration)
        return CheckNewConfigName(trimmed);
    // Read as unsigned: with a signed char, a byte such as 0xE9 would be negative, hence below
    // 0x20, and an accented letter would be refused.
    for (unsigned char c : trimmed)
        if (c < 0x20 || c == 0x7f)
            return Status::Error("A name may not hold control characters.");
    return Status::Ok();
}

Status CurrentName(const fs::path& dataFolder, int kind, std::string_view renameName, std::string& name)
{
    // Cleared first, so a refused item leaves an empty name and not the caller's old text.
    name.clear();
    switch (kind) {
    case RenameKindConfiguration:
        // No file is looked at here, so a configuration that does not exist is not noticed at this
        // point.
        name = TrimField(renameName);
        return Status::Ok();
    case RenameKindBetting: {
        fs::path file;
        BetStrategyRecord rec;
        if (Status s = ReadBetting(dataFolder, renameName, file, rec); !s)
            return s;
        name = rec.StratName();
        return Status::Ok();
    }
    case RenameKindPlaying: {
        const std::optional<int16_t> key = play::StrategyKey(TrimField(renameName));
        if (!key)
            return NotAnItem(renameName);
        // The sign picks the reader: key 7 reads playing strategy 7, key -7 reads inference table
        // 7. Key 0 is a playing strategy.
        if (*key >= 0) {
            StrategyRecord strategy;
            MultiParamRecord multi;
            if (Status s = play::ReadPlayingStrategy(dataFolder, *key, strategy, multi); !s)
                return s;
            name = strategy.StrategyName();
        } else {
            InferenceRecord inference;
            if (Status s = play::ReadInferenceStrategy(dataFolder, static_cast<int16_t>(-*key), inference); !s)
                return s;
            name = inference.InferenceName();
        }
        return Status::Ok();
    }
    case RenameKindShuffle: {
        int32_t n = 0;
        if (Status s = ItemNumber(renameName, n); !s)
            return s;
        ShuffleRecord rec;
        if (Status s = ReadSoundShuffle(dataFolder, n, rec); !s)
            return s;
        name = rec.Name();
        return Status::Ok();
    }
    default:
        return NotAnItem(renameName);
    }
}

Status RenameItem(const fs::path& dataFolder, int kind, std::string_view renameName, std::string_view newName,
                  SimSetupRecord& setup, UserSettingsRecord& settings, BetStrategyRecord& betStrategy)
{
    // Tested first because the switch below takes any kind without a case of its own for a
    // shuffle; kind 9 would otherwise rename one.
    if (!IsRenameKind(kind))
        return NotAnItem(renameName);
    // The name as a name box stores it: a pasted tab or line break is a blank.
    const std::string name = OneLineName(newName);
    if (Status s = CheckNewName(kind, name); !s)
        return s;
    switch (kind) {
    case RenameKindConfiguration:
        return RenameConfiguration(dataFolder, renameName, name, setup, settings);
    case RenameKindBetting: {
        fs::path file;
        BetStrategyRecord rec;
        if (Status s = ReadBetting(dataFolder, renameName, file, rec); !s)
            return s;
        // The record was read whole and goes back to the path ReadBetting gave, so its other
        // fields keep their values.
        rec.setStratName(name);
        if (Status s = WriteRecord(file, 1, rec); !s)
            return s;
        // Set only after the write succeeded, so a refusal leaves the program's copy as it was.
        betStrategy = rec;
        return Status::Ok();
    }
    case RenameKindPlaying:
        return play::RenameStrategy(dataFolder, TrimField(renameName), name);
    default: {
        int32_t n = 0;
        if (Status s = ItemNumber(renameName, n); !s)
            return s;
        return RenameShuffle(dataFolder, n, name);
    }
    }
}

} // namespace kel

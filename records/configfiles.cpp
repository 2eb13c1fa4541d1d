#include "records/configfiles.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <span>
#include <system_error>
#include <vector>

#include "base/datafolder.h"
#include "base/text1252.h"
#include "base/vbnum.h"
#include "records/configfields.h"

namespace kel {

namespace {

constexpr size_t kPayoffAmounts = 16;

// The configuration name as used in file names, or "" when it cannot name a file of the data
// folder (empty, or holding a path separator or "..").
std::string configBaseName(std::string_view name)
{
    std::string trimmed = TrimField(name);
    return IsBareName(trimmed) ? trimmed : std::string();
}

std::string cutShort(const std::string& file, uintmax_t size, size_t length)
{
    return "its file " + file + " is cut short: " + std::to_string(size) + " of " + std::to_string(length) +
           " bytes";
}

// A configuration refused as damaged: nothing was read.
ConfigReadResult damaged(ConfigReadResult& result, const std::string& name, const std::string& why)
{
    result.opened = false;
    result.damaged = true;
    result.status = Status::Error("The configuration \"" + name + "\" is damaged (" + why + ") and cannot be opened.");
    return result;
}

// Replaces record 1 of `file`, keeping whatever follows it, and swaps the new file in whole.
Status writeRecord1(const fs::path& file, std::span<const uint8_t> record)
{
    std::string content;
    std::error_code ec;
    auto type = fs::status(file, ec).type();
    if (type != fs::file_type::not_found && type != fs::file_type::regular)
        return Status::Error("Cannot write " + file.filename().string() + ": not a file");
    if (type == fs::file_type::regular) {
        if (Status s = ReadWholeFile(file, content); !s)
            return s;
    }
    if (content.size() < record.size())
        content.resize(record.size(), '\0');
    std::copy(record.begin(), record.end(), content.begin());
    return WriteFileAtomic(file, content);
}

} // namespace

bool UpgradePayoffScale(SimParamRecord& param)
{
    if (param.PayScaleDone() == -1)
        return false;
    for (size_t i = 0; i < kPayoffAmounts; ++i) {
        long long v = static_cast<long long>(param.BonusPay(i)) * 5;
        if (FitsInt16(v))
            param.setBonusPay(i, static_cast<int16_t>(v));
    }
    param.setPayScaleDone(-1);
    return true;
}

namespace {

// One file of a configuration as it is read for use: its name (for messages), its size (0 when it
// is missing or empty) and the reading of its record 1.
struct ConfigFileView {
    std::string name;
    bool exists = false;
    uintmax_t size = 0;
    std::function<Status(std::span<uint8_t>)> readFirst;
};

// The common part of ReadConfigRecords: both files' lengths and fields checked before anything is
// taken into the records.
ConfigReadResult takeConfigRecords(const std::string& base, const ConfigFileView& zra, const ConfigFileView& cfa,
                                   SimParamRecord& param, SimSetupRecord& setup)
{
    ConfigReadResult result;
    SimParamRecord newParam;
    if (zra.size > 0 && zra.size < SimParamRecord::kLength)
        return damaged(result, base, cutShort(zra.name, zra.size, SimParamRecord::kLength));

    // No .cfa, or an empty one: the seats in memory stay.
    std::optional<SimSetupRecord> newSetup;
    if (cfa.size > 0 && cfa.size < SimSetupRecord::kLength)
        return damaged(result, base, cutShort(cfa.name, cfa.size, SimSetupRecord::kLength));
    // Both files are written together, so seats without their .zra record are a configuration
    // that lost it, not a new one: opened as zeros it would run and be saved as zeros.
    if (zra.size == 0 && cfa.size > 0)
        return damaged(result, base, "its file " + zra.name + (zra.exists ? " is empty" : " is missing"));
    if (zra.size > 0 && !zra.readFirst(newParam.raw()))
        return result;
    if (cfa.size > 0) {
        newSetup.emplace();
        if (Status s = cfa.readFirst(newSetup->raw()); !s) {
            result.status = s;
            return result;
        }
    }
    // Every field as the files hold it, before anything of them is used.
    if (const std::string why = ConfigFieldDamage(newParam, zra.size > 0, newSetup ? &*newSetup : nullptr); !why.empty())
        return damaged(result, base, why);
    // A configuration is known by its files' name: a pair copied under a new name is that
    // configuration, whatever name its seat file still carries (one that differs in letter case
    // only is the same name, as file names are).
    if (newSetup && !EqualsNoCase(TrimField(newSetup->ConfigName()), base))
        newSetup->setConfigName(base);

    param = newParam;
    UpgradePayoffScale(param);
    if (result.paramRead = zra.size > 0; result.paramRead)
        result.changed = PlayableRangeNotice("The configuration \"" + base + "\"", BringIntoPlayableRange(param));
    if (newSetup)
        setup = *newSetup;
    result.opened = true;
    result.setupRead = newSetup.has_value();
    return result;
}

// A kept file's bytes as one of the configuration's files.
ConfigFileView keptFileView(const std::string& name, const std::optional<std::string>& bytes)
{
    ConfigFileView view{name, bytes.has_value(), bytes ? bytes->size() : 0, {}};
    view.readFirst = [&bytes](std::span<uint8_t> out) {
        std::fill(out.begin(), out.end(), uint8_t{0});
        std::copy_n(bytes->begin(), std::min(out.size(), bytes->size()), out.begin());
        return Status::Ok();
    };
    return view;
}

} // namespace

ConfigReadResult ReadConfigRecords(const fs::path& dataFolder, std::string_view name,
                                   SimParamRecord& param, SimSetupRecord& setup)
{
    ConfigReadResult result;
    std::string base = configBaseName(name);
    if (base.empty())
        return result;

    // A configuration whose .zra is missing opens as a new record of zeros; the file appears at
    // the next save, never as a side effect of reading.
    const fs::path zraPath = ResolveInFolder(dataFolder, base + kConfigParamExt);
    std::error_code ec;
    ConfigFileView zra{zraPath.filename().string(), fs::exists(zraPath, ec), 0, {}};
    if (ec)
        return result;
    zra.size = zra.exists ? fs::file_size(zraPath, ec) : 0;
    if (ec)
        return result;
    zra.readFirst = [&zraPath](std::span<uint8_t> out) { return ReadRecord(zraPath, out.size(), 1, out); };

    const fs::path cfaPath = ResolveInFolder(dataFolder, base + kConfigSetupExt);
    ConfigFileView cfa{cfaPath.filename().string(), fs::exists(cfaPath, ec), 0, {}};
    cfa.size = cfa.exists ? fs::file_size(cfaPath, ec) : 0;
    if (ec) {
        result.status = Status::Error("Cannot read " + cfa.name);
        return result;
    }
    cfa.readFirst = [&cfaPath](std::span<uint8_t> out) { return ReadRecord(cfaPath, out.size(), 1, out); };
    return takeConfigRecords(base, zra, cfa, param, setup);
}

ConfigReadResult ReadConfigRecords(const ConfigFilesCopy& copy, SimParamRecord& param, SimSetupRecord& setup)
{
    const std::string base = configBaseName(copy.name);
    if (base.empty())
        return {};
    return takeConfigRecords(base, keptFileView(base + kConfigParamExt, copy.zra),
                             keptFileView(base + kConfigSetupExt, copy.cfa), param, setup);
}

std::string NumberList(const std::vector<int>& n)
{
    std::vector<std::string> parts;
    for (size_t i = 0; i < n.size();) {
        size_t j = i;
        while (j + 1 < n.size() && n[j + 1] == n[j] + 1)
            ++j;
        if (j >= i + 2) {
            parts.push_back(std::to_string(n[i]) + " to " + std::to_string(n[j]));
        } else {
            for (size_t k = i; k <= j; ++k)
                parts.push_back(std::to_string(n[k]));
        }
        i = j + 1;
    }
    std::string out;
    for (size_t i = 0; i < parts.size(); ++i)
        out += (i == 0 ? "" : i + 1 == parts.size() ? " and " : ", ") + parts[i];
    return out;
}

namespace {

// The rows of each seat a change concerns ("Seats #1 to #7 (rows 1 to 24)", "Seat #2 (row 3) and
// Seat #5 (rows 1 and 2)"): seats next to one another with the same rows are named together.
std::string SeatRows(const std::array<std::vector<int>, 7>& rows)
{
    std::vector<std::string> groups;
    for (size_t s = 0; s < rows.size();) {
        if (rows[s].empty()) {
            ++s;
            continue;
        }
        size_t t = s;
        while (t + 1 < rows.size() && rows[t + 1] == rows[s])
            ++t;
        const std::string seats = t == s ? "Seat #" + std::to_string(s + 1)
                                         : "Seats #" + std::to_string(s + 1) + (t == s + 1 ? " and #" : " to #") +
                                               std::to_string(t + 1);
        groups.push_back(seats + " (" + (rows[s].size() == 1 ? "row " : "rows ") + NumberList(rows[s]) + ")");
        s = t + 1;
    }
    std::string out;
    for (size_t i = 0; i < groups.size(); ++i)
        out += (i == 0 ? "" : i + 1 == groups.size() ? " and " : ", ") + groups[i];
    return out;
}

} // namespace

std::string BringIntoPlayableRange(SimParamRecord& param)
{
    std::vector<std::string> sentences;
    // The burn cards go through every limit below and are told once, from the number the file
    // held, by the limit that decided what they are now.
    const int16_t burnHeld = param.BurnCards();
    std::string burnSentence;
    if (burnHeld < 0) {
        param.setBurnCards(0);
        sentences.push_back("Burn Cards was " + std::to_string(burnHeld) + "; it is now 0.");
    }
    // The shuffle point and the burn cards as the Setup page holds them for the shoe's decks: a
    // shuffle point inside the shoe, and burn cards no more than are dealt before it. Shown on the
    // page as they stand, either would be taken for another number without a word.
    if (const int decks = param.Decks(); decks >= 1 && decks <= 8) {
        const int cards = 52 * decks;
        if (const int16_t point = param.ShufflePoint(); point > cards - 1) {
            param.setShufflePoint(static_cast<int16_t>(cards - 1));
            sentences.push_back("Shuffle Point/Cards was " + std::to_string(point) + ", past the " + std::to_string(cards) +
                                " cards of " + std::to_string(decks) + (decks == 1 ? " deck" : " decks") +
                                "; it is now " + std::to_string(cards - 1) + ".");
        }
        const int dealt = std::max(0, cards - param.ShufflePoint());
        if (param.BurnCards() > dealt) {
            param.setBurnCards(static_cast<int16_t>(dealt));
            burnSentence = "Burn Cards was " + std::to_string(burnHeld) + ", more than the " + std::to_string(dealt) +
                           (dealt == 1 ? " card" : " cards") + " dealt before the shuffle point; it is now " +
                           std::to_string(dealt) + ".";
        }
    }
    if (const int16_t burn = param.BurnCards(),
        under = static_cast<int16_t>(BurnCardsUnderShufflePoint(burn, param.ShufflePoint(), param.RoundsPerShoe()));
        under != burn) {
        param.setBurnCards(under);
        burnSentence = BurnCardsUnderShufflePointText(burnHeld, param.ShufflePoint(), under);
    }
    if (!burnSentence.empty())
        sentences.push_back(burnSentence);
    // A number typed past a float's range was stored as infinity: the largest number of its sign.
    const float most = std::numeric_limits<float>::max();
    if (const float v = param.RiskAversion(); std::isinf(v)) {
        param.setRiskAversion(v > 0 ? most : -most);
        sentences.push_back(std::string("Ratio (Risk Aversion) was ") + (v > 0 ? "infinite" : "minus infinite") +
                            "; it is now " + (v > 0 ? "" : "-") + "3.4E+38.");
    }
    // The custom true-count tables: one sentence for the field, naming the seats and rows it was
    // found in.
    std::array<std::vector<int>, 7> plus, minus;
    for (size_t seat = 0; seat < size_t{7}; ++seat) {
        const int rows = std::clamp<int>(param.CustomTCRows(seat), 0, 24);
        for (size_t r = 0; r < static_cast<size_t>(rows); ++r) {
            const size_t at = 7 * r + seat;
            const float v = param.CustomTCFactor(at);
            if (!std::isinf(v))
                continue;
            param.setCustomTCFactor(at, v > 0 ? most : -most);
            (v > 0 ? plus : minus)[seat].push_back(static_cast<int>(r) + 1);
        }
    }
    auto any = [](const std::array<std::vector<int>, 7>& a) {
        return std::any_of(a.begin(), a.end(), [](const std::vector<int>& r) { return !r.empty(); });
    };
    if (any(plus) || any(minus)) {
        std::string s = "The Multiplier or Divisor of the custom true-count table was ";
        if (any(plus) && any(minus))
            s += "infinite in " + SeatRows(plus) + " and minus infinite in " + SeatRows(minus) +
                 "; it is now 3.4E+38 and -3.4E+38 respectively.";
        else if (any(plus))
            s += "infinite in " + SeatRows(plus) + "; it is now 3.4E+38.";
        else
            s += "minus infinite in " + SeatRows(minus) + "; it is now -3.4E+38.";
        sentences.push_back(s);
    }
    std::string changed;
    for (const std::string& s : sentences)
        changed += (changed.empty() ? "" : " ") + s;
    return changed;
}

int BurnCardsUnderShufflePoint(int burn, int shufflePoint, int roundsPerShoe)
{
    if (shufflePoint <= 0 || roundsPerShoe >= 1 || burn < shufflePoint)
        return burn;
    return shufflePoint - 1;
}

std::string BurnCardsUnderShufflePointText(int was, int shufflePoint, int now)
{
    return "Burn Cards was " + std::to_string(was) + ", not fewer than the " + std::to_string(shufflePoint) +
           (shufflePoint == 1 ? " card" : " cards") + " of Shuffle Point/Cards; it is now " + std::to_string(now) + ".";
}

std::string PlayableRangeNotice(const std::string& what, const std::string& changed)
{
    if (changed.empty())
        return {};
    return what + " held what no run can play, and was changed: " + changed;
}

std::string ConfigFieldDamage(const SimParamRecord& param, const SimSetupRecord* setup)
{
    return ConfigFieldDamage(param, true, setup);
}

std::string ConfigFieldDamage(const SimParamRecord& param, bool paramRead, const SimSetupRecord* setup)
{
    if (paramRead)
        if (std::string why = SimParamFieldProblem(param); !why.empty())
            return why;
    if (setup)
        if (std::string why = SimSetupFieldProblem(*setup); !why.empty())
            return why;
    return {};
}

Status CheckConfiguration(const fs::path& dataFolder, std::string_view name, SimParamRecord* read)
{
    const std::string base = configBaseName(name);
    SimParamRecord own;
    SimParamRecord& param = read ? *read : own;
    SimSetupRecord setup;
    ConfigReadResult r = ReadConfigRecords(dataFolder, name, param, setup);
    if (r.damaged || (r.opened && !r.status))
        return r.status;
    if (!r.opened)
        return Status::Error("The configuration \"" + (base.empty() ? TrimField(name) : base) + "\" cannot be opened.");
    return Status::Ok();
}

ConfigReadResult OpenConfig(const fs::path& dataFolder, UserSettingsRecord& settings,
                            OpenRecordFile& file1, SimParamRecord& param, SimSetupRecord& setup)
{
    if (Status s = SaveSettings(file1, settings); !s)
        return {false, s};
    ConfigReadResult result = ReadConfigRecords(dataFolder, settings.SimName(), param, setup);
    if (!result.opened)
        settings.setSimName("");
    return result;
}

Status WriteConfigRecords(const fs::path& dataFolder, std::string_view name,
                          const SimParamRecord& param, const SimSetupRecord& setup)
{
    std::string base = configBaseName(name);
    if (base.empty())
        return Status::Error("\"" + std::string(TrimField(name)) + "\" is not a valid configuration name.");
    if (Status s = writeRecord1(ResolveInFolder(dataFolder, base + kConfigSetupExt), setup.raw()); !s)
        return s;
    return writeRecord1(ResolveInFolder(dataFolder, base + kConfigParamExt), param.raw());
}

Status KeepConfigFiles(const fs::path& dataFolder, std::string_view name, ConfigFilesCopy& out)
{
    const std::string base = configBaseName(name);
    if (base.empty())
        return Status::Error("\"" + std::string(TrimField(name)) + "\" is not a valid configuration name.");
    ConfigFilesCopy copy;
    copy.name = base;
    for (const char* ext : {kConfigParamExt, kConfigSetupExt}) {
        const fs::path file = ResolveInFolder(dataFolder, base + ext);
        std::error_code ec;
        if (!fs::exists(file, ec) && !ec)
            continue;
        std::string bytes;
        if (Status s = ReadWholeFile(file, bytes); !s)
            return s;
        (std::string(ext) == kConfigParamExt ? copy.zra : copy.cfa) = std::move(bytes);
    }
    out = std::move(copy);
    return Status::Ok();
}

Status PutBackConfigFiles(const fs::path& dataFolder, const ConfigFilesCopy& copy)
{
    const std::string base = configBaseName(copy.name);
    if (base.empty())
        return Status::Error("\"" + TrimField(copy.name) + "\" is not a valid configuration name.");
    // The seat file first, as a save writes them: a .zra is never left beside seats it was not
    // kept with. Each is on the disk before the keeper lets its copy go.
    for (const auto& [ext, bytes] : {std::pair{kConfigSetupExt, &copy.cfa}, std::pair{kConfigParamExt, &copy.zra}}) {
        const fs::path file = ResolveInFolder(dataFolder, base + ext);
        if (*bytes) {
            if (Status s = WriteFileDurable(file, **bytes); !s)
                return s;
            continue;
        }
        std::error_code ec;
        fs::remove(file, ec);
        if (ec)
            return Status::Error("Cannot remove " + file.filename().string() + ": " + ec.message());
    }
    return Status::Ok();
}

Status SaveConfigRecords(const fs::path& dataFolder, const UserSettingsRecord& settings,
                         SimParamRecord& param, const SimSetupRecord& setup)
{
    param.setShuffleNo(settings.ShuffleNo());
    return WriteConfigRecords(dataFolder, settings.SimName(), param, setup);
}

void ApplySeatRulesToSettings(const SimSetupRecord& setup, size_t seat, UserSettingsRecord& settings)
{
    settings.SetFlag(0, setup.RuleDAS(seat));
    settings.SetFlag(6, setup.RuleH17(seat));
    settings.SetFlag(23, setup.RuleNoHole(seat));
    settings.setDeckClass(setup.MultiDeck(seat) != 0 ? 6 : 1);
}

} // namespace kel

#include "records/configfiles.h"

#include <algorithm>
#include <system_error>

#include "base/datafolder.h"
#include "base/text1252.h"
#include "base/vbnum.h"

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

template <typename Rec>
Status readExistingRecord1(const fs::path& file, Rec& rec)
{
    Rec tmp;
    Status s = ReadRecord(file, 1, tmp);
    if (s)
        rec = tmp;
    return s;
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

ConfigReadResult ReadConfigRecords(const fs::path& dataFolder, std::string_view name,
                                   SimParamRecord& param, SimSetupRecord& setup)
{
    ConfigReadResult result;
    std::string base = configBaseName(name);
    if (base.empty())
        return result;

    // A configuration whose .zra is missing opens as a new record of zeros; the file appears at
    // the next save, never as a side effect of reading.
    fs::path zra = ResolveInFolder(dataFolder, base + kConfigParamExt);
    std::error_code ec;
    bool zraExists = fs::exists(zra, ec);
    if (ec)
        return result;
    SimParamRecord newParam;
    if (zraExists && !ReadRecord(zra, 1, newParam))
        return result;
    param = newParam;
    UpgradePayoffScale(param);
    result.opened = true;

    fs::path cfa = ResolveInFolder(dataFolder, base + kConfigSetupExt);
    auto size = fs::file_size(cfa, ec);
    if (ec) {
        if (fs::exists(cfa, ec))
            result.status = Status::Error("Cannot read " + cfa.filename().string());
        return result; // no .cfa: the seats in memory stay
    }
    if (size > 0)
        result.status = readExistingRecord1(cfa, setup);
    return result;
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

#include "configlib/configlibrary.h"

#include <algorithm>
#include <system_error>

#include "ui/helpers.h"
#include "base/datafolder.h"
#include "base/fieldtable.h"
#include "base/recordfile.h"
#include "base/text1252.h"
#include "records/configfiles.h"
#include "records/keptfiles.h"

namespace kel {

namespace {

Status InvalidName(std::string_view name)
{
    return Status::Error("\"" + std::string(name) + "\" is not a valid configuration name.");
}

// The name as the settings record keeps it: cut to the width of its field and trimmed.
std::string FieldName(std::string_view name)
{
    UserSettingsRecord tmp;
    tmp.setSimName(name);
    return tmp.SimName();
}

bool HasCfaExtension(const std::string& file)
{
    return file.size() > 4 && EqualsNoCase(std::string_view(file).substr(file.size() - 4), kConfigSetupExt);
}

} // namespace

bool IsReservedConfigName(std::string_view name)
{
    return name == kSampleConfigName || name == "Complex Sample Configuration" || name == kVantorConfigName;
}

bool IsWorkingConfigName(std::string_view name)
{
    // The index generator's snapshot and engine copies, and the Vantor window's configuration.
    return EqualsNoCase(name, "temp") || EqualsNoCase(name, "temp2") || name == kVantorConfigName;
}

std::string CleanConfigName(std::string_view typed)
{
    // A pasted tab or line break is a blank, as in every name box.
    std::string name = ShownLine(typed);
    for (char& c : name)
        if (std::string_view("/\\:&><").find(c) != std::string_view::npos)
            c = ' ';
    return TrimField(name);
}

Status CheckConfigName(std::string_view name)
{
    if (IsBareName(name) && name.find_first_of("&<>") == std::string_view::npos)
        return Status::Ok();
    // The message names what is wrong with this name: the New page blanks the separators and
    // markup characters before it checks, so there only the other reasons can show.
    std::string why;
    if (name.empty())
        why = "may not be empty";
    else if (name.find_first_of("/\\:&<>") != std::string_view::npos)
        why = "may not hold / \\ : & < >";
    else if (name.find("..") != std::string_view::npos || name == ".")
        why = "may not be a dot alone or hold two dots in a row";
    else
        why = "may not hold control characters";
    return Status::Error("\"" + std::string(name) + "\" is not a valid configuration name: a name " + why + ".");
}

Status CheckNewConfigName(std::string_view name)
{
    if (Status s = CheckConfigName(name); !s)
        return s;
    if (IsWorkingConfigName(name) || EqualsNoCase(name, kVantorConfigName))
        return Status::Error("\"" + std::string(name) +
                             "\" is the name of a working copy the program writes over; choose another name.");
    return Status::Ok();
}

std::vector<std::string> ListUserConfigurations(const fs::path& dataFolder)
{
    return ListConfigurations(dataFolder, false);
}

std::vector<std::string> ListConfigurations(const fs::path& dataFolder, bool withReserved)
{
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(dataFolder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeEc;
        if (!it->is_regular_file(typeEc))
            continue;
        const std::string file = it->path().filename().string();
        if (!HasCfaExtension(file))
            continue;
        const std::string base = file.substr(0, file.size() - 4);
        if ((!withReserved && IsReservedConfigName(base)) || IsWorkingConfigName(base))
            continue;
        std::string shown = TrimField(base);
        if (!shown.empty())
            names.push_back(std::move(shown));
    }
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        const std::string la = ToLowerAscii(a), lb = ToLowerAscii(b);
        return la != lb ? la < lb : a < b;
    });
    return names;
}

Status CreateConfiguration(const fs::path& dataFolder, std::string_view typedName, std::string_view base,
                           UserSettingsRecord& settings, SimParamRecord& param, SimSetupRecord& setup)
{
    const std::string name = TrimField(typedName);
    if (name.empty())
        return Status::Error(kMustEnterName);
    if (Status s = CheckNewConfigName(name); !s)
        return s;
    // The files are written under the name as the records keep it (cut to 50 characters), so
    // that is the name that must be free too: a long name never replaces another configuration.
    const std::string fileName = FieldName(name);
    if (Status s = CheckNewConfigName(fileName); !s)
        return s;
    if (FileExists(ResolveInFolder(dataFolder, name + kConfigParamExt)) ||
        FileExists(ResolveInFolder(dataFolder, fileName + kConfigParamExt)))
        return Status::Error(kConfigExists);

    // The base's records, read before anything changes so a failed read leaves all as it was.
    const std::string from = base.empty() ? std::string(kSampleConfigName) : TrimField(base);
    if (!IsBareName(from))
        return InvalidName(from);
    // A base whose file holds no record has nothing to copy. A base that Open refuses is refused
    // here the same way: its garbage would become the new configuration.
    for (const char* ext : {kConfigParamExt, kConfigSetupExt}) {
        const fs::path file = ResolveInFolder(dataFolder, from + ext);
        std::error_code ec;
        if (fs::is_regular_file(file, ec) && fs::file_size(file, ec) == 0 && !ec)
            return Status::Error("The configuration \"" + from + "\" has nothing to copy: its file " +
                                 file.filename().string() + " is empty.");
    }
    if (Status s = CheckConfiguration(dataFolder, from); !s)
        return s;
    SimParamRecord newParam;
    SimSetupRecord newSetup;
    if (Status s = ReadRecord(ResolveInFolder(dataFolder, from + kConfigParamExt), 1, newParam); !s)
        return s;
    // The included sample is copied as it stands; a chosen base is upgraded as opening it would.
    if (!base.empty())
        UpgradePayoffScale(newParam);
    if (Status s = ReadRecord(ResolveInFolder(dataFolder, from + kConfigSetupExt), 1, newSetup); !s)
        return s;
    newSetup.setConfigName(fileName);

    const fs::path cfa = ResolveInFolder(dataFolder, fileName + kConfigSetupExt);
    std::error_code ec;
    const bool cfaExisted = fs::exists(cfa, ec);
    if (Status s = WriteConfigRecords(dataFolder, fileName, newParam, newSetup); !s) {
        // A .cfa without its .zra would list as a configuration of zeros.
        if (!cfaExisted)
            fs::remove(cfa, ec);
        return s;
    }
    settings.setSimName(fileName);
    param = newParam;
    setup = newSetup;
    return Status::Ok();
}

void DeleteConfiguration(const fs::path& dataFolder, std::string_view name)
{
    const std::string base = TrimField(name);
    if (!IsBareName(base))
        return;
    std::error_code ec;
    fs::remove(ResolveInFolder(dataFolder, base + kConfigSetupExt), ec);
    fs::remove(ResolveInFolder(dataFolder, base + kConfigParamExt), ec);
}

Status RenameConfiguration(const fs::path& dataFolder, std::string_view oldName, std::string_view newName,
                           SimSetupRecord& setup, UserSettingsRecord& settings)
{
    const std::string from = TrimField(oldName);
    const std::string to = FieldName(TrimField(newName));
    if (!IsBareName(from))
        return InvalidName(from);
    if (to.empty())
        return Status::Error(kMustEnterNewName);
    if (Status s = CheckNewConfigName(to); !s)
        return s;

    const fs::path fromCfa = ResolveInFolder(dataFolder, from + kConfigSetupExt);
    const fs::path fromZra = ResolveInFolder(dataFolder, from + kConfigParamExt);
    std::error_code ec;
    if (!fs::is_regular_file(fromCfa, ec))
        return Status::Error("File not found: " + from + kConfigSetupExt);
    // Renaming never replaces another configuration's files (a change of case only is allowed).
    if (!EqualsNoCase(from, to) &&
        (ExistsInFolder(dataFolder, to + kConfigSetupExt) || ExistsInFolder(dataFolder, to + kConfigParamExt)))
        return Status::Error(kConfigExists);

    const fs::path toCfa = dataFolder / (to + kConfigSetupExt);
    const fs::path toZra = dataFolder / (to + kConfigParamExt);
    fs::rename(fromCfa, toCfa, ec);
    if (ec)
        return Status::Error("Cannot rename " + fromCfa.filename().string() + ": " + ec.message());
    if (fs::exists(fromZra, ec)) {
        fs::rename(fromZra, toZra, ec);
        if (ec) {
            const std::string why = ec.message();
            std::error_code undo;
            fs::rename(toCfa, fromCfa, undo);
            return Status::Error("Cannot rename " + fromZra.filename().string() + ": " + why);
        }
    }

    settings.setSimName("");
    SimSetupRecord renamed;
    if (Status s = ReadRecord(toCfa, 1, renamed); !s)
        return s;
    renamed.setConfigName(to);
    setup = renamed;
    if (Status s = WriteRecord(toCfa, 1, setup); !s)
        return s;
    // A copy of it still waiting to be put back goes back under the name the user now works with.
    if (Status s = CarryKeptCopies(dataFolder, from, to); !s)
        return Status::Error("The configuration \"" + from + "\" was renamed \"" + to +
                             "\", but the copy of it kept to be put back could not be given the new name: " + s.message() +
                             " It is put back as \"" + from + "\" when the program starts again.");
    return Status::Ok();
}

} // namespace kel

#include "configlib/export.h"

#include <algorithm>
#include <system_error>

#include "base/datafolder.h"
#include "base/recordfile.h"
#include "base/scratchfolder.h"
#include "base/text1252.h"
#include "configlib/configlibrary.h"
#include "platform/zip.h"
#include "records/configfiles.h"
#include "records/usersettings.h"

namespace kel {

namespace {

constexpr const char* kSettingsFile = "namessim.dat";

Status CompressionError(const std::string& why)
{
    return Status::Error("Compression error: " + why);
}

std::string Blanks(std::string_view name)
{
    std::string out;
    for (char c : name) {
        if (c == ' ')
            out += "XX";
        else
            out += c;
    }
    return out;
}

// The settings file as it is stored (or as `given`), with the password field of its settings
// record blanked.
Status SettingsWithoutPassword(const fs::path& dataFolder, const std::string* given, std::string& bytes)
{
    if (given)
        bytes = *given;
    else if (Status s = ReadWholeFile(ResolveInFolder(dataFolder, kSettingsFile), bytes); !s)
        return s;
    // Only record 1 holds the field; a shorter file is padded the way a record read pads it.
    if (bytes.size() < UserSettingsRecord::kLength)
        bytes.resize(UserSettingsRecord::kLength, '\0');
    UserSettingsRecord rec;
    std::copy_n(bytes.begin(), UserSettingsRecord::kLength, rec.raw().begin());
    rec.clearServicePassword();
    std::copy_n(rec.raw().begin(), UserSettingsRecord::kLength, bytes.begin());
    return Status::Ok();
}

} // namespace

std::vector<std::string> ExportMemberNames(std::string_view configName, int16_t playStrategy, int16_t betStrategy)
{
    const std::string n = "XX" + Blanks(TrimField(configName));
    return {n + kConfigParamExt, n + kConfigSetupExt, "RUZ" + std::to_string(playStrategy) + ".dat",
            "sambet" + std::to_string(betStrategy) + ".zr", kSettingsFile};
}

fs::path ExportZipPath(const fs::path& chosen)
{
    fs::path out = chosen;
    if (!out.has_extension())
        out += ".zip";
    return out;
}

Status ExportConfiguration(const fs::path& dataFolder, std::string_view configName, int16_t playStrategy,
                           int16_t betStrategy, const fs::path& zipFile, const std::string* settings)
{
    // The name comes from the settings record: it must stay a plain name of the data folder.
    const std::string name = TrimField(configName);
    if (name.empty())
        return CompressionError("no configuration is open.");
    if (Status s = CheckConfigName(name); !s)
        return CompressionError(s.message());

    const std::vector<std::string> members = ExportMemberNames(name, playStrategy, betStrategy);
    const std::string sources[] = {name + kConfigParamExt, name + kConfigSetupExt, members[2], members[3]};

    // The staging folder holds a copy of the settings file: only its owner may read it.
    std::error_code tempError;
    const fs::path temp = fs::temp_directory_path(tempError);
    ScratchFolder staging(tempError ? dataFolder : temp, "kelvane-export-", "");
    if (!staging.path().empty())
        fs::permissions(staging.path(), fs::perms::owner_all, tempError);
    if (staging.path().empty())
        return CompressionError("no scratch folder could be made for the export.");
    std::vector<ZipMember> zipMembers;
    for (size_t i = 0; i < members.size(); ++i) {
        std::string bytes;
        Status read = i < 4 ? ReadWholeFile(ResolveInFolder(dataFolder, sources[i]), bytes)
                            : SettingsWithoutPassword(dataFolder, settings, bytes);
        if (!read)
            return CompressionError(read.message());
        const fs::path staged = staging.path() / members[i];
        if (Status s = WriteFileAtomic(staged, bytes); !s)
            return CompressionError(s.message());
        zipMembers.push_back(ZipMember::FromFile(members[i], staged));
    }
    if (Status s = WriteZip(zipFile, zipMembers); !s)
        return CompressionError(s.message());
    return Status::Ok();
}

} // namespace kel

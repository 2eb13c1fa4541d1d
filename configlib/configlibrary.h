#pragma once
// The configuration library without widgets: listing the stored configurations of the data
// folder, creating one as a copy of a base, deleting and renaming one. The library page of the
// start window shows the list and calls these; opening the created or chosen configuration and
// showing it on the set-up pages is the window's part.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "base/status.h"
#include "records/simparam.h"
#include "records/simsetup.h"
#include "records/usersettings.h"

namespace kel {

namespace fs = std::filesystem;

// The included configuration that a new one copies when no base is chosen.
inline constexpr const char* kSampleConfigName = "Simple Sample Configuration";
// The characters a configuration's name keeps in the records (and so in its file names).
inline constexpr int kConfigNameWidth = 50;

inline constexpr const char* kMustSelectConfig = "You must select a Configuration first.";
inline constexpr const char* kMustEnterName = "You must enter a name in the text box above.";
inline constexpr const char* kMustEnterNewName = "You must enter a new name.";
inline constexpr const char* kConfigExists = "A configuration with that name already exists.";
// A file dialog of the library's windows closed without a choice.
inline constexpr const char* kCanceled = "Canceled";
inline constexpr const char* kDeleteConfirmTitle = "Delete Confirm";
inline constexpr const char* kDeleteConfirmText = "Are you sure you want to delete this configuration ";

// True for the three configurations that are never listed as the user's own (exact case).
bool IsReservedConfigName(std::string_view name);
// True for the program's working copies of a configuration, "temp" and "temp2" (in any case, as
// file names are matched), and the Vantor window's own "QVd": never listed, and no name for a
// configuration of the user's, which they would overwrite.
bool IsWorkingConfigName(std::string_view name);

// The name box of the New page as Init cleans it: every / \ : & > and < becomes a blank, and the
// text is trimmed.
std::string CleanConfigName(std::string_view typed);

// The one rule for a configuration name: a bare file name of the data folder (no "/", "\" or
// ":", no "..", no control character) without "&", ">" or "<" either. A name that breaks it is
// refused with the same message wherever it is typed (the New page cleans its name box first).
Status CheckConfigName(std::string_view name);
// The rule for the name of a new or renamed configuration: CheckConfigName, and not the name of
// a working copy (IsWorkingConfigName, "QVd" in any case).
Status CheckNewConfigName(std::string_view name);

// The user configurations of the data folder: the base name of every "*.cfa" file (extension
// in any case) other than the reserved ones and the working copies, trimmed, in ascending order.
std::vector<std::string> ListUserConfigurations(const fs::path& dataFolder);
// The same listing with the reserved names too when `withReserved` (the batch window offers
// every stored configuration), but for the working copies, which are never listed.
std::vector<std::string> ListConfigurations(const fs::path& dataFolder, bool withReserved);
// The Vantor window's own configuration (exact case).
inline constexpr const char* kVantorConfigName = "QVd";

// Creates configuration `typedName` (trimmed here; refused when it breaks the name rule, or when
// a configuration of that name, or of the name cut to its 50-character field, exists) from `base`, or from the included sample
// when `base` is empty: the base is refused as Open refuses a damaged configuration
// (CheckConfiguration), or when a file of it is empty; else the base's records are read (a user
// base gets the one-time payoff upgrade; the sample is copied as it is), the setup record is
// given the new name, and both files are written. On success `settings.SimName` is the new name (cut to its field) and
// `param`/`setup` hold the new configuration. A refusal or failure returns the message to show;
// then nothing in memory has changed and no file was written.
Status CreateConfiguration(const fs::path& dataFolder, std::string_view typedName, std::string_view base,
                           UserSettingsRecord& settings, SimParamRecord& param, SimSetupRecord& setup);

// Deletes `<name>.cfa`, then `<name>.zra`; a file that cannot be deleted is left as it is.
void DeleteConfiguration(const fs::path& dataFolder, std::string_view name);

// Renames configuration `oldName` to `newName`: both files are renamed, the setup record of the
// renamed .cfa is read into `setup`, given the new name and written back, `settings.SimName` is
// cleared, and a copy of it kept on disk to be put back is given the new name (CarryKeptCopies). Refused, with nothing renamed, when the new name is empty, breaks the name rule or a
// file of that name exists already; when the second rename fails the first is undone,
// so the two files always keep one name.
Status RenameConfiguration(const fs::path& dataFolder, std::string_view oldName, std::string_view newName,
                           SimSetupRecord& setup, UserSettingsRecord& settings);

} // namespace kel

#pragma once
// Program start-up without windows: the command line, the folders, the settings file with its
// first-start defaults, the conversion of files of the older program generation, and the tables
// the start window fills once. The start window calls these in its load and does the rest (screen,
// colours, assistant, pages) itself.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "state/programstate.h"
#include "base/status.h"

namespace kel {

// The file whose presence marks a complete program folder.
inline constexpr const char* kProgramFolderMarker = "simhtml3.txt";

// True when the command line holds "/QV" anywhere (exact case).
bool HasVantorSwitch(std::string_view commandLine);

// Sets VantorMode, HelpFileName and AppTitle from the command line.
void SetProgramMode(ProgramState& st, std::string_view commandLine);

// The folder text recorded as "Loc": the current folder with every "PROGRA~1" spelled out.
std::string LocationValue(std::string currentFolder);

// ScreenClass from the screen height in pixels: 1 for exactly 600, 0 below 768 or above 2000,
// else 2.
int16_t ScreenClassFor(int heightPixels);

// Folders, settings file, first-start initialisation and flag defaults. `appFolder` is the
// program's folder. Fails (with the message for the user) when the folder lacks the marker of a
// complete installation or the settings file cannot be opened; nothing is changed on disk then.
// A damaged settings file is set aside under a name not yet used (KeepDamagedSettings) and
// replaced by DefaultSettings; when it cannot be set aside it is left as it is and the session runs
// on DefaultSettings without saving them (ProgramState::SettingsLeftInPlace). `notice` then
// receives the message that says so.
Status StartupInit(ProgramState& st, const fs::path& appFolder, std::string* notice = nullptr);

// Where a damaged settings file is kept when start-up replaces it: namessim.bad, or the first of
// namessim.bad2 .. namessim.bad99 not yet used.
inline constexpr const char* kDamagedSettingsFileName = "namessim.bad";
inline constexpr int kDamagedSettingsCopies = 99;

// Renames `settingsFile` to the first of those names that nothing in its folder uses yet; an
// earlier copy, or a folder of that name, is never written over. Returns the name, or nothing
// (with `fault` saying why) when the file stays where it is.
std::optional<fs::path> KeepDamagedSettings(const fs::path& settingsFile, std::string& fault);

// Why a settings file of `fileSize` bytes whose record 1 reads as `settings` cannot be used
// (empty, cut short, or a field out of range), or nothing.
std::string SettingsFileDamage(uintmax_t fileSize, const UserSettingsRecord& settings);

// The first-start values of the settings record (index range, chart, conversion mark, user
// strategy counter).
void SetFirstStartValues(UserSettingsRecord& settings);

// The settings that replace a damaged file: those of a first start without the conversion of old
// files, with the numbering counters following the numbered files and the archive catalogue of
// `dataFolder`.
UserSettingsRecord DefaultSettings(const fs::path& dataFolder);

// The first-start defaults and the conversion of old strategy and configuration files; runs
// while the settings record's ConvertedOld is 0. Files that cannot be read or written are skipped.
void FirstStartInit(ProgramState& st);

// The upgrade every old playing strategy gets when it is converted.
void UpgradeOldStrategy(StrategyRecord& rec);

// Seats of the configuration in memory: an engine copy field of 0 becomes 1, and a primary
// playing-strategy name never written becomes "Basic Strategy".
void PrepareSeats(SimSetupRecord& setup);

// The statistics table names by table type and the special index code texts.
void FillReportPageNames(std::array<std::string, 211>& names);
void FillSpecialCodeNames(std::array<std::string, 60>& names);

// The steps of the start window's load that need no window: everything after StartupInit that
// only sets state (current tool, results path, seats, batch flag, tables, archive marker).
void CompleteStartupState(ProgramState& st);

// Lists of the set-up pages, filled once at start-up.
struct SetupList {
    const char* control;        // objectName of the combo box
    std::vector<std::string> items;
    int initial;                // item shown first, -1 for none
};
const std::vector<SetupList>& SetupLists();

// The 256-colour warning is shown once per settings file: true when it is due now; marks it shown
// and saves the settings record first.
bool TakeColourWarning(ProgramState& st);
inline constexpr const char* kColourWarning =
    "You are operating in 256 color mode. The screens will be far easier to read if you switch to "
    "16k color mode or higher.";

} // namespace kel

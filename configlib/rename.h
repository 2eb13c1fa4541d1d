#pragma once
// The rename window's work without the window: what it renames by kind, the name it shows first,
// the one rule a new name must keep, and the rename itself. The caller puts the kind and what it
// names into the program state (RenameKind, RenameName) before it shows the window.
//
//   kind 0  a configuration: RenameName is its name; both files are renamed and the setup record
//           is given the new name (see RenameConfiguration);
//   kind 1  a betting strategy: RenameName is its number n; the name field of sambet<n>.zr;
//   kind 2  a playing strategy: RenameName is a configurator key, n for RUZ<n>.dat, -n for the
//           counting-by-inference table USC<n>.dat; its name field;
//   kind 3  a shuffle procedure: RenameName is its number n; the name field of USH<n>.dat.
// Strategies and shuffles keep their number and file: only the name inside changes.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "base/status.h"
#include "records/betstrategy.h"
#include "records/simsetup.h"
#include "records/usersettings.h"

namespace kel {

namespace fs = std::filesystem;

enum RenameKindCode : int16_t {
    RenameKindConfiguration = 0,
    RenameKindBetting = 1,
    RenameKindPlaying = 2,
    RenameKindShuffle = 3,
};

// True for the four kinds above; any other kind makes the window only close.
bool IsRenameKind(int kind);

// The one rule of a new name, for every kind: not empty once the blanks around it are trimmed and
// no control character. A configuration name is also a file name, so it must keep
// CheckNewConfigName as well. Longer names are cut to the width of the record's name field.
Status CheckNewName(int kind, std::string_view name);

// The name the window shows first: the configuration name itself, or the name stored in the
// item's file. Refused when the item cannot be read.
Status CurrentName(const fs::path& dataFolder, int kind, std::string_view renameName, std::string& name);

// Renames the item. `setup` and `settings` are the program's records a configuration rename
// changes (see RenameConfiguration); `betStrategy` receives the renamed betting strategy, as the
// betting window reads it from there. On a refusal nothing has changed and the message says why.
Status RenameItem(const fs::path& dataFolder, int kind, std::string_view renameName, std::string_view newName,
                  SimSetupRecord& setup, UserSettingsRecord& settings, BetStrategyRecord& betStrategy);

} // namespace kel

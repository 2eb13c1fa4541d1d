#pragma once
// What a MultiSim set, a batch or an index generation must put back when it ends (its
// configurations' files as they were before it wrote into them), kept on disk as well while it
// runs: a program that ends before they are put back (a crash, a power cut, a session ended, or
// files that could not be written back at the end) puts them back at its next start. Each keeper
// has one file of its own in the data folder, written whole through a temporary file, synced to
// the disk and renamed, so it is either the last one kept or the one before, after a power cut
// too.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/status.h"
#include "records/configfiles.h"

namespace kel {

namespace fs = std::filesystem;

// Innermost first: a set runs inside a batch entry or an index generation's pre-simulation, so its
// copy is the later one of the same configuration.
enum class Keeper { Set, Generation, Batch };

// The file that holds what `keeper` keeps.
const char* KeptFileName(Keeper keeper);

// Keeps `copies` on disk for `keeper`, in place of what it kept before; an empty list removes its
// file. Fails (nothing changed) when the file cannot be written or removed.
Status KeepOnDisk(const fs::path& dataFolder, Keeper keeper, const std::vector<ConfigFilesCopy>& copies);

// Removes every copy of configuration `name` from what the keepers hold on disk (a keeper's file
// goes once it holds none): for a configuration whose files were written since, by a save of the
// user's that now counts, with no set, batch or generation under way to put it back. A keeper's
// file that cannot be read is left for the next start. Fails when a file cannot be rewritten.
Status DropKeptCopies(const fs::path& dataFolder, std::string_view name);

// Gives every copy of configuration `from` that the keepers hold on disk the name `to`, its seat
// file's configuration name included: for a configuration renamed while a copy of it waits to be
// put back, which then goes back under the name the user works with. A keeper's file that cannot
// be read is left for the next start. Fails when a file cannot be rewritten.
Status CarryKeptCopies(const fs::path& dataFolder, std::string_view from, std::string_view to);

// A copy of configuration `name` that a keeper left on disk (its files could not be written back),
// the one the next start leaves in place (the outermost keeper's): put back now, as that start
// would, before the configuration is opened with no set, batch or generation under way, so that
// what the program saves of it afterwards is what the user had, not a run's values. Once it is
// back no keeper holds a copy of `name` any more. Returns the copy when its files still cannot be
// written (`why` says why; the copy stays kept), nullopt when none was kept or it is back.
std::optional<ConfigFilesCopy> PutBackKeptCopy(const fs::path& dataFolder, std::string_view name, Status& why);

// What is said when configuration `name` could not be written back as it was before the runs of a
// set, a batch or an index generation (`why`): its copy stays kept for the next start. `open`: the
// configuration in memory and on the pages is the one kept.
std::string NotPutBackText(std::string_view name, const std::string& why, bool open);

// What `keeper` left on disk: false with the reason when its file cannot be read as one this
// program wrote. No file is an empty list.
Status ReadKeptOnDisk(const fs::path& dataFolder, Keeper keeper, std::vector<ConfigFilesCopy>& copies);

// At the start of the program: every configuration a keeper left on disk is put back as it was
// kept, the innermost keeper's first, so the earliest copy of a configuration is the one that
// stays; each keeper's file goes once its copies are back. Returns what to tell the user (which
// configurations came back, and why), "" when nothing was left.
std::string PutBackLeftOnDisk(const fs::path& dataFolder);

} // namespace kel

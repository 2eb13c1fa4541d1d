#pragma once
// A configuration on disk: <name>.zra holds the SimParamRecord and <name>.cfa the SimSetupRecord,
// each as record 1, in the data folder. These functions move both records between memory and
// disk; copying them to and from the set-up window's controls is the window's business (it calls
// these around its own getcfg and StoreConfig).
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/recordfile.h"
#include "base/status.h"
#include "records/simparam.h"
#include "records/simsetup.h"
#include "records/usersettings.h"

namespace kel {

namespace fs = std::filesystem;

inline constexpr const char* kConfigParamExt = ".zra";
inline constexpr const char* kConfigSetupExt = ".cfa";

// The one-time move of the 16 payoff amounts at 3640 to tenths of the bet: unless the marker at
// 6225 is already -1, each amount is multiplied by 5 (an amount whose product would not fit 16
// bits stays as it is) and the marker is set to -1. Returns true when it converted.
bool UpgradePayoffScale(SimParamRecord& param);

struct ConfigReadResult {
    // False when the name is not a usable file name, its files cannot be read or they are cut
    // short: then nothing was read and both records are unchanged.
    bool opened = false;
    // A failure to report to the user (a file could not be read or is damaged, or the settings
    // record could not be written back).
    Status status;
    // The files are there but cannot hold a configuration (status names it and why).
    bool damaged = false;
    // Which records the files gave: the .zra's (none for a new configuration) and the .cfa's.
    bool paramRead = false, setupRead = false;
    // The fields brought into the range the engines play (BringIntoPlayableRange), told to the
    // user where the configuration is opened for use: "" when none was changed.
    std::string changed = {};
};

// Values a configuration's files may hold (its field tables take them, as an earlier build of the
// set-up pages wrote them) that no run can play: Burn Cards below 0, which that build's one-deck
// spinner wrote, a Risk Aversion Ratio or a custom true-count factor of infinity, stored for a
// number typed past a float's range, and a shuffle point past the shoe's cards or burn cards past
// those dealt before the shuffle point, which the Setup page cannot show (it would show another
// number and store that), or burn cards not below a shuffle point the shoe is dealt to. Each is
// brought into range in `param` (no burn cards; the largest number of its sign; the last card of
// the shoe; the cards dealt before the shuffle point; BurnCardsUnderShufflePoint), and the fields
// changed are told by the names the windows show, one sentence a field, each capitalised ("Burn
// Cards was -26; it is now 0."), the seats and rows a per-seat field was changed in named in its
// sentence; "" when nothing changed.
std::string BringIntoPlayableRange(SimParamRecord& param);
// Burn cards stay below the shuffle point (the cards left behind the cut card) wherever the shoe
// is dealt to it: `burn` when it is below `shufflePoint`, else the shuffle point - 1. A shuffle
// point of 0 (the shoe dealt to its last card) or a fixed number of rounds per shoe
// (`roundsPerShoe` >= 1, the shuffle point not dealt to) leaves the burn cards as they are.
int BurnCardsUnderShufflePoint(int burn, int shufflePoint, int roundsPerShoe);
// The sentence that tells such a change ("Burn Cards was 100, not fewer than the 78 cards of
// Shuffle Point/Cards; it is now 77.").
std::string BurnCardsUnderShufflePointText(int was, int shufflePoint, int now);
// "1 to 24", "3", "2, 5 and 9 to 11": numbers in rising order, runs of three or more as a range,
// as the notices name seats, rows and runs.
std::string NumberList(const std::vector<int>& n);
// The notice of such a change, `what` naming the configuration ("The configuration \"Walk\""): ""
// when `changed` is "".
std::string PlayableRangeNotice(const std::string& what, const std::string& changed);

// Reads the configuration `name` (blanks around it ignored) into the records: the .zra into
// `param` with the payoff upgrade and what no run can play brought into range (`changed` tells it),
// and the .cfa into `setup` when it exists and is not empty
// (otherwise `setup` keeps what it holds), its configuration name set to the files' name. A missing
// or empty .zra beside a missing or empty .cfa reads as a new record of zeros and is not created.
// A file shorter than its record (but not empty), a missing or empty .zra beside a .cfa that holds
// a record, and a record with a field outside its range (ConfigFieldDamage) are damaged: neither
// record changes.
ConfigReadResult ReadConfigRecords(const fs::path& dataFolder, std::string_view name,
                                   SimParamRecord& param, SimSetupRecord& setup);

// Why the records read from a configuration's files (or from an archived run) cannot be a
// configuration the program wrote ("" when they can): the first field of either record outside
// the values the program writes and its set-up pages and option windows accept (SimParamFields,
// SimSetupFields), named as the user knows it. A record of zeros, which the program itself reads
// for a new configuration, passes. `setup` is nullptr when no seat record was read (a
// configuration without a .cfa, or with an empty one); with `paramRead` false the main record was
// not read from a file and is not examined.
std::string ConfigFieldDamage(const SimParamRecord& param, const SimSetupRecord* setup);
std::string ConfigFieldDamage(const SimParamRecord& param, bool paramRead, const SimSetupRecord* setup);

// Whether the configuration `name` can be opened as it is on disk: its files are read into
// records of its own (nothing in memory changes) and checked for length and field ranges
// (ReadConfigRecords). The
// error names the configuration and the damage; a configuration with no .zra is a new one and
// passes. The simulation record read is left in `param` when it is given.
Status CheckConfiguration(const fs::path& dataFolder, std::string_view name, SimParamRecord* param = nullptr);

// OpenConfig after the window has saved the configuration that was open: writes the settings
// record back to the settings file, then reads the configuration named by settings.SimName.
// When the name cannot be opened it is cleared to "" and the records stay as they are; the
// caller then skips showing them.
ConfigReadResult OpenConfig(const fs::path& dataFolder, UserSettingsRecord& settings,
                            OpenRecordFile& file1, SimParamRecord& param, SimSetupRecord& setup);

// Writes `setup` as record 1 of <name>.cfa, then `param` as record 1 of <name>.zra. Each file is
// replaced whole through a temporary file, so a failed write never leaves a half-written record;
// bytes after record 1 in an existing file are kept. The .zra is not written when the .cfa fails.
Status WriteConfigRecords(const fs::path& dataFolder, std::string_view name,
                          const SimParamRecord& param, const SimSetupRecord& setup);

// A configuration's two files as they stand, byte for byte (or missing), kept so that they can be
// put back exactly: a MultiSim set or a batch writes each run's values into the configuration it
// runs, and leaves it as it found it when it ends.
struct ConfigFilesCopy {
    std::string name;
    std::optional<std::string> zra, cfa; // nullopt: the file was missing
};
// The files of configuration `name` (trimmed) as they are now. Fails when either cannot be read.
Status KeepConfigFiles(const fs::path& dataFolder, std::string_view name, ConfigFilesCopy& out);
// Writes both files back as they were kept, each replaced whole; a file that was missing is
// removed again.
Status PutBackConfigFiles(const fs::path& dataFolder, const ConfigFilesCopy& copy);
// The records a kept copy holds, read as ReadConfigRecords reads the files it was kept from (the
// same checks, upgrade and range), without the files: the configuration as it was kept, when it
// cannot be written back.
ConfigReadResult ReadConfigRecords(const ConfigFilesCopy& copy, SimParamRecord& param, SimSetupRecord& setup);

// The record side of SaveConfig, after the window's StoreConfig and per-seat stores: copies the
// settings' shuffle number into the configuration and writes both files of settings.SimName.
Status SaveConfigRecords(const fs::path& dataFolder, const UserSettingsRecord& settings,
                         SimParamRecord& param, const SimSetupRecord& setup);

// SaveConfig's rule set of a seat that plays its own tables ("Use specified tables even if not
// correct for rules"): option flags 0, 6 and 23 from the seat's rule values and the deck class
// 6 for a shoe strategy, else 1.
void ApplySeatRulesToSettings(const SimSetupRecord& setup, size_t seat, UserSettingsRecord& settings);

} // namespace kel

#pragma once
// A MultiSim set or a batch plays as a chain of ordinary runs:
//   run finished -> statistics window unloaded (ActivatePending) -> set-up window activated ->
//   next configuration read -> job step -> next run through the start of a run.
// The run driver decides at the end of each run whether the chain goes on (it counts
// BatchIndex, moves BatchOn and unloads the statistics window); this file holds the set-up
// window's side: the activation's continuation and the job step itself. The window and the
// program state are reached through the ports and the references handed in, so the chain runs
// without either.
#include <cstdint>
#include <functional>
#include <string>

#include <optional>
#include <vector>

#include "base/status.h"
#include "records/configfiles.h"
#include "records/keptfiles.h"
#include "records/simparam.h"
#include "records/simsetup.h"
#include "records/usersettings.h"

namespace kel::setup {

struct JobChainPorts {
    // Reads <name>.zra and <name>.cfa of the data folder into the configuration records; false
    // when the .zra cannot be read (the chain ends there).
    std::function<bool(const std::string& name)> readConfiguration{};
    // getcfg: the configuration records into every set-up control, and the seat shown on each
    // seat tab noted.
    std::function<void()> getcfg{};
    // Brings the set-up window to its Configuration page.
    std::function<void()> showConfigPage{};
    // Runs of the MultiSim set of the configuration in the records (1 without MultiSim).
    std::function<int()> multiSimCount{};
    // Entry n (1..200) of the batch list being run, "" when empty.
    std::function<std::string(int n)> batchEntry{};
    // Checks or clears a tool of the command bar's band "SBar".
    std::function<void(const std::string& tool, bool checked)> setToolChecked{};
    // The start of a run (RunStarter::cmdsim_click).
    std::function<void()> cmdsim_click{};
    // Puts the files of a configuration whose set or batch entry has ended back as they were kept,
    // and, when it is the configuration in memory, reads it again into the records and the set-up
    // pages. False when the files could not be written (said): the copy then stays on disk for the
    // next start, unless the configuration is saved before then.
    std::function<bool(const ConfigFilesCopy&)> putBack{};
    // Keeps on disk, until the set or the batch has put them back, the copies it puts back when it
    // ends (an empty list: none left to put back), so that a program ended midway puts them back
    // at its next start (KeepOnDisk).
    std::function<Status(Keeper, const std::vector<ConfigFilesCopy>&)> keepOnDisk{};
};

// The records every run of a MultiSim set applies its values to: the configuration as the user
// left it when the set's first run started.
struct SetBase {
    std::string name;
    SimParamRecord param;
    SimSetupRecord setup;
};

// Whether a MultiSim set or a batch is under way: one of its runs is going (`runGoing`) or the
// statistics window of one has closed and the next is about to start (`continuationPending`),
// and a further run follows or is playing. "Start Sim" is refused meanwhile.
bool ChainUnderWay(const UserSettingsRecord& settings, int multiSimRuns, bool runGoing, bool continuationPending);
inline constexpr const char* kChainUnderWay =
    "A MultiSim set or batch is under way. Start Sim is available again when it has ended or been aborted.";
inline constexpr const char* kBatchUnderWay =
    "A MultiSim set or batch is under way. The batch list can be changed again when it has ended or been aborted.";

class JobChain {
public:
    // `activatePending` and `currentPageTool` are the program's flag set when the statistics
    // window unloads and its name of the page tool shown checked.
    JobChain(UserSettingsRecord& settings, int16_t& activatePending, std::string& currentPageTool,
             JobChainPorts ports);

    // The statistics window has unloaded: the next activation of the set-up window continues.
    void StatsWindowUnloaded() { ActivatePending = -1; }
    // The set-up window's activation: continues a MultiSim set or a batch when one is under way.
    // True when the continuation read the configuration again (the activation ends there), false
    // when none was pending or the configuration could not be read.
    bool Form_Activate();
    // The job step: the configuration page, the "Setup" tool marked, and the next run.
    void Timer2_Timer();

    // A MultiSim set is about to write its first run into its configuration: the configuration's
    // files as they stand (`copy`, just saved by the start of the run) are kept, in memory and on
    // disk, to go back when the set has ended. Fails when they cannot be kept on disk: the set
    // must not start then. A copy kept already stays.
    Status KeepFiles(ConfigFilesCopy copy);
    bool FilesKept() const { return kept_.has_value(); }
    // A batch is about to open its first entry: the files of the configurations it runs, as they
    // stand before it opens any, go back when the batch has ended (completed, aborted or refused),
    // after whatever sets its entries ran. Kept on disk too; fails (nothing kept) when they cannot
    // be: the batch must not start then.
    Status BatchStarts(std::vector<ConfigFilesCopy> kept);
    bool BatchFilesKept() const { return !batchKept_.empty(); }
    // The first run of a MultiSim set of configuration `name` is about to apply its values: the
    // records as they stand are what every run of the set applies its own values to.
    void SetStarts(const std::string& name, const SimParamRecord& param, const SimSetupRecord& setup);
    // The records run k of the set of configuration `name` starts from; nullptr when none are kept
    // for it.
    const SetBase* SetBaseOf(const std::string& name) const;
    // The set has ended (completed, aborted or refused): its configuration's files go back as they
    // were kept (nothing when none are), once.
    void PutBack();
    // The batch has ended: every configuration it ran goes back as it was before it, once.
    void PutBackBatch();
    // The start of a run refused (its message already shown): a MultiSim set ends as far as it
    // went, and a batch under way ends too, rather than staying armed for whatever run ends next.
    // True when it ended a batch (the settings record changed and wants saving).
    bool LaunchRefused();

    int16_t& ActivatePending;
    std::string& CurrentPageTool;
    bool Timer2Enabled = false; // never enabled: the activation calls the step directly

private:
    UserSettingsRecord& us_;
    JobChainPorts ports_;
    std::optional<ConfigFilesCopy> kept_;
    std::vector<ConfigFilesCopy> batchKept_;
    std::optional<SetBase> setBase_;
};

} // namespace kel::setup

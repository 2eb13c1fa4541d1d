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

#include "records/usersettings.h"
#include "setup/multisim.h"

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
    // Puts the varied fields of a set that has ended back into its configuration: the records
    // and the set-up pages when it is the configuration in memory, and its files.
    std::function<void(const multisim::SetOrigin&)> putBackSet{};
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

    // The first run of a MultiSim set of configuration `name` is about to apply its values: the
    // varied fields as the records hold them now are kept.
    void SetStarts(const std::string& name, const SimParamRecord& param, const SimSetupRecord& setup);
    // The set has ended: its varied fields go back to the values kept (nothing when none are).
    void SetEnds();
    // The start of a run refused (its message already shown): a MultiSim set ends as far as it
    // went, and a batch under way ends too, rather than staying armed for whatever run ends next.
    // True when it ended a batch (the settings record changed and wants saving).
    bool LaunchRefused();
    bool SetKept() const { return origin_.has_value(); }

    int16_t& ActivatePending;
    std::string& CurrentPageTool;
    bool Timer2Enabled = false; // never enabled: the activation calls the step directly

private:
    UserSettingsRecord& us_;
    JobChainPorts ports_;
    std::optional<multisim::SetOrigin> origin_;
};

} // namespace kel::setup

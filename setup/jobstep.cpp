// The batch and MultiSim job step.
#include "setup/jobstep.h"

#include "base/datafolder.h"
#include "base/text1252.h"

namespace kel::setup {

JobChain::JobChain(UserSettingsRecord& settings, int16_t& activatePending, std::string& currentPageTool,
                   JobChainPorts ports)
    : ActivatePending(activatePending), CurrentPageTool(currentPageTool), us_(settings), ports_(std::move(ports))
{
}

bool JobChain::Form_Activate()
{
    if (ActivatePending != -1)
        return false;
    ActivatePending = 0;

    const std::string name = TrimField(us_.SimName());
    if (!ports_.readConfiguration || !ports_.readConfiguration(name))
        return false;
    if (ports_.getcfg)
        ports_.getcfg();

    const int runs = ports_.multiSimCount ? ports_.multiSimCount() : 1;
    const bool setGoesOn = runs > 1 && us_.BatchIndex() - 1 < runs;
    // A set that has ended leaves its configuration as it found it.
    if (!setGoesOn)
        PutBack();
    if (setGoesOn) {
        Timer2_Timer();
        return true;
    }
    const int entry = us_.BatchOn();
    if (entry < 1 || entry > 200) {
        // No batch goes on: one that ran has ended, and its configurations are as it found them.
        PutBackBatch();
        return true;
    }
    // The name comes from the batch list: it must stay a plain name in the data folder, and a
    // configuration that cannot be read ends the batch rather than re-running the last one.
    const std::string next = ports_.batchEntry ? TrimField(ports_.batchEntry(entry)) : std::string();
    if (next.empty() || !IsBareName(next)) {
        PutBackBatch();
        return true;
    }
    us_.setSimName(next);
    if (!ports_.readConfiguration(next)) {
        PutBackBatch();
        return true;
    }
    // A new entry starts its own MultiSim set from its first run, as the batch start does for
    // the first entry.
    us_.setBatchIndex(1);
    Timer2_Timer();
    return true;
}

void JobChain::Timer2_Timer()
{
    Timer2Enabled = false;
    if (ports_.getcfg)
        ports_.getcfg();
    if (ports_.showConfigPage)
        ports_.showConfigPage();
    if (ports_.setToolChecked) {
        if (!CurrentPageTool.empty())
            ports_.setToolChecked(CurrentPageTool, false);
        ports_.setToolChecked("Setup", true);
    }
    CurrentPageTool = "Setup";
    if (ports_.cmdsim_click)
        ports_.cmdsim_click();
}

Status JobChain::KeepFiles(ConfigFilesCopy copy)
{
    if (kept_)
        return Status::Ok();
    if (ports_.keepOnDisk)
        if (Status s = ports_.keepOnDisk(Keeper::Set, {copy}); !s)
            return s;
    kept_ = std::move(copy);
    return Status::Ok();
}

void JobChain::SetStarts(const std::string& name, const SimParamRecord& param, const SimSetupRecord& setup)
{
    setBase_ = SetBase{name, param, setup};
}

const SetBase* JobChain::SetBaseOf(const std::string& name) const
{
    return setBase_ && setBase_->name == name ? &*setBase_ : nullptr;
}

Status JobChain::BatchStarts(std::vector<ConfigFilesCopy> kept)
{
    if (ports_.keepOnDisk)
        if (Status s = ports_.keepOnDisk(Keeper::Batch, kept); !s)
            return s;
    batchKept_ = std::move(kept);
    return Status::Ok();
}

void JobChain::PutBackBatch()
{
    const std::vector<ConfigFilesCopy> kept = std::move(batchKept_);
    batchKept_.clear();
    if (kept.empty())
        return;
    std::vector<ConfigFilesCopy> notBack;
    for (const ConfigFilesCopy& copy : kept)
        if (ports_.putBack && !ports_.putBack(copy))
            notBack.push_back(copy);
    // What could not be put back stays on disk for the next start to try again, and no more: a
    // configuration that is back may be saved again before then.
    if (ports_.keepOnDisk)
        (void)ports_.keepOnDisk(Keeper::Batch, notBack);
}

void JobChain::PutBack()
{
    setBase_.reset();
    if (!kept_)
        return;
    const ConfigFilesCopy copy = std::move(*kept_);
    kept_.reset();
    const bool back = !ports_.putBack || ports_.putBack(copy);
    if (back && ports_.keepOnDisk)
        (void)ports_.keepOnDisk(Keeper::Set, {});
}

bool JobChain::LaunchRefused()
{
    PutBack();
    if (us_.BatchOn() < 1)
        return false;
    us_.setBatchOn(0);
    us_.setBatchIndex(9999);
    PutBackBatch();
    return true;
}

bool ChainUnderWay(const UserSettingsRecord& settings, int multiSimRuns, bool runGoing, bool continuationPending)
{
    if (!runGoing && !continuationPending)
        return false;
    return settings.BatchOn() >= 1 || (multiSimRuns > 1 && settings.BatchIndex() - 1 < multiSimRuns);
}

} // namespace kel::setup

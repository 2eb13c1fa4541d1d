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
        SetEnds();
    if (setGoesOn) {
        Timer2_Timer();
        return true;
    }
    const int entry = us_.BatchOn();
    if (entry < 1 || entry > 200)
        return true;
    // The name comes from the batch list: it must stay a plain name in the data folder, and a
    // configuration that cannot be read ends the batch rather than re-running the last one.
    const std::string next = ports_.batchEntry ? TrimField(ports_.batchEntry(entry)) : std::string();
    if (next.empty() || !IsBareName(next))
        return true;
    us_.setSimName(next);
    if (!ports_.readConfiguration(next))
        return true;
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

void JobChain::SetStarts(const std::string& name, const SimParamRecord& param, const SimSetupRecord& setup)
{
    origin_ = multisim::KeepVariedFields(name, param, setup);
}

void JobChain::SetEnds()
{
    if (!origin_)
        return;
    const multisim::SetOrigin origin = std::move(*origin_);
    origin_.reset();
    if (ports_.putBackSet)
        ports_.putBackSet(origin);
}

bool JobChain::LaunchRefused()
{
    SetEnds();
    if (us_.BatchOn() < 1)
        return false;
    us_.setBatchOn(0);
    us_.setBatchIndex(9999);
    return true;
}

bool ChainUnderWay(const UserSettingsRecord& settings, int multiSimRuns, bool runGoing, bool continuationPending)
{
    if (!runGoing && !continuationPending)
        return false;
    return settings.BatchOn() >= 1 || (multiSimRuns > 1 && settings.BatchIndex() - 1 < multiSimRuns);
}

} // namespace kel::setup

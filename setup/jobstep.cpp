// The batch and MultiSim job step.
#include "setup/jobstep.h"

#include "base/datafolder.h"
#include "base/text1252.h"

namespace kel::setup {

JobChain::JobChain(SetupForm& form, JobChainPorts ports) : form_(form), ports_(std::move(ports)) {}

void JobChain::Form_Activate()
{
    if (ActivatePending != -1)
        return;
    ActivatePending = 0;
    UserSettingsRecord& us = *form_.context().userSettings;
    SetupModel& m = form_.model();

    std::string name = TrimField(us.SimName());
    if (!ports_.readConfiguration || !ports_.readConfiguration(name))
        return;
    form_.getcfg();
    form_.PlaySeat = m.currentTab("vtab3");
    form_.BetSeat = m.currentTab("vtab5");
    form_.TCSeat = m.currentTab("VTab9");

    const int runs = ports_.multiSimCount ? ports_.multiSimCount() : 1;
    if (runs > 1 && us.BatchIndex() - 1 < runs) {
        Timer2_Timer();
        return;
    }
    const int entry = us.BatchOn();
    if (entry < 1 || entry > 200)
        return;
    std::string next = ports_.batchEntry ? TrimField(ports_.batchEntry(entry)) : std::string();
    if (next.empty() || !IsBareName(next))
        return;
    us.setSimName(next);
    if (!ports_.readConfiguration(next))
        return;
    // A new entry starts its own MultiSim set from its first run, as the batch start does for
    // the first entry.
    us.setBatchIndex(1);
    Timer2_Timer();
}

void JobChain::Timer2_Timer()
{
    Timer2Enabled = false;
    form_.getcfg();
    form_.model().userSelectTab("vtab1", kConfigPage);
    form_.model().notify("vtab1");
    if (ports_.setToolChecked) {
        if (!CurrentPageTool.empty())
            ports_.setToolChecked(CurrentPageTool, false);
        ports_.setToolChecked("Setup", true);
    }
    CurrentPageTool = "Setup";
    if (ports_.cmdsim_click)
        ports_.cmdsim_click();
}

} // namespace kel::setup

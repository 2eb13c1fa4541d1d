#pragma once
// "Start Sim" of the start window: the checks that come before a run is launched, and the hand-
// over either to the set-up window's launch or, for the index-generator simulator type, to the
// index generator's start ("Start Gen"). The window reads its controls into StartSimInput; the
// rest is here so it can be tested without the window.
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "records/results.h"
#include "records/simparam.h"
#include "records/usersettings.h"

namespace kel {

// What "Start Sim" reads of the start window besides the configuration record.
struct StartSimInput {
    int16_t configOpen = 0;               // -1 once a configuration is open or new
    std::array<std::string, 5> teamEntry; // team play grid G10, row 1, columns 1..5 (percent)
    bool teamPlayOn = false;              // "Team Play On" enabled and checked
    bool useTrackingCut = false;          // cut option "Use ST Setup >>>>>" selected
};

enum class StartSimStep {
    Refused,        // a check failed; its message is in `message`
    Simulate,       // launch the run
    IndexGenerator, // start the index generator
};

struct StartSimDecision {
    StartSimStep step = StartSimStep::Refused;
    std::string message;
    bool restorePreviousCommand = false; // no configuration: the command does not count
    bool clearSeatEffectBox = false;     // "Remove seat effect" was switched off
};

// The checks. Stores every team-play entry percentage that is a number in range into the record
// (also when a check then refuses); the cells are checked only with Team Play on. Switches
// "Remove seat effect" off for a Real Shuffle run cut by the tracking set-up.
StartSimDecision CheckStartSim(const StartSimInput& in, SimParamRecord& param);

struct StartSimHooks {
    std::function<void(const std::string&)> showMessage;
    std::function<void()> restorePreviousCommand; // CurrentCommand := PreviousCommand
    std::function<void()> clearSeatEffectBox;     // uncheck the "Remove seat effect" box
    std::function<void()> cmdsim_click;           // the set-up window's launch
    std::function<void()> startIndexGenerator;    // "Start Gen"
};

// The whole command: checks, then the launch (with the MultiSim index back at its first run) or
// the index generator's start.
StartSimStep StartSim(const StartSimInput& in, SimParamRecord& param, UserSettingsRecord& settings,
                      const StartSimHooks& hooks);

// Index-generator start: the first composition-dependent row that cannot be searched, as the
// message "Row <r>: ..." to show, or "" when every row in use is sound.
std::string CheckCompDependentRows(const SimParamRecord& param);

// Index-generator start: the risk-averse tables from a flat-bet pre-simulation (seat 1), for true
// counts up to the maximum-bet count; the advantage table is made non-decreasing from 0.05 %.
void FillRiskAverseTables(const ResultSet& results, SimParamRecord& param);

} // namespace kel

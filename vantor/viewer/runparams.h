#pragma once
// The stored run's parameters ("Simulation Parameters" on the viewer's "Advanced" page): the set-up
// the run was made with, as the parameters window "Parameters for Current Sim" lists it, with the
// viewer's game (deck count, players, rules, shuffle point, hands per hour) laid over it.
//
// The run's configuration records are taken from the run itself into copies, and pushed into a
// set-up form of their own; the program's configuration records and the start window's set-up
// pages are never touched, so nothing of the stored run can reach the user's configuration.
#include <filesystem>
#include <string>

#include "base/status.h"
#include "records/simparam.h"
#include "records/simsetup.h"
#include "records/usersettings.h"
#include "setup/setupmodel.h"
#include "stats/report/reportsections.h"
#include "vantor/viewer/viewer.h"

namespace kel {

namespace fs = std::filesystem;

inline constexpr const char* kVantorOldRunParameters = "Sorry, old sims do not support this feature.";

// The viewer's game as the parameters window takes it over.
struct VantorParmGame {
    int decks = 8;         // from the deck list: 8, 6, 4, 2 or 1
    int players = 1;       // the run's players for that deck count
    int shufflePoint = 0;  // XP(0), cards
    int handsPerHour = 0;  // XP(2)
    int ruleChoice = 0;    // the rule list's index 0..8
};
VantorParmGame VantorParmGameOf(const VantorViewer& viewer);

// The run's configuration records, as the parameters need them: an old-layout run has none
// ("Sorry, old sims do not support this feature."); bonus payoffs not yet converted (conversion
// flag other than -1) have their first 16 entries multiplied by 5 and the flag set.
Status VantorRunConfig(const VantorViewer& viewer, SimSetupRecord& setup, SimParamRecord& param);
void ConvertVantorBonusPayoffs(SimParamRecord& param);

// Lays the viewer's game over the set-up controls: sp(0) decks, sp(9) and sp(82) players,
// optx(7) "Cards dealt face down" for one and two decks, sp(10) shuffle point, sp(1) hands per hour, and for the rule choices
// 0..7 optx(6) dealer hits soft 17, optx(0) double after split, optx(2) late surrender ("H17 D10"
// leaves the rule boxes as the run's set-up has them). A value a control refuses is ignored.
void LayVantorGameOver(setup::SetupModel& model, const VantorParmGame& game);

// Everything the parameters window shows for the run on view.
struct VantorRunParameters {
    SetupSnapshot setup;
    int simType = 0;
    int players = 1;
    bool ruleOfX = false;
};
// The run's records into a set-up form of their own (the set-up window's transfer, with the
// strategy panels of seat 0), the game laid over them, and the copy taken. `settings` is the
// program's settings record, read only (the transfer works on a copy of it).
Status VantorRunParametersOf(const VantorViewer& viewer, const fs::path& dataFolder,
                             const UserSettingsRecord& settings, VantorRunParameters& out);

} // namespace kel

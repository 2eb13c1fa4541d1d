#pragma once
// What the statistics window needs of the rest of the program: a copy of the set-up pages for
// its reports and the current-parameters window.
#include <functional>

#include "stats/report/reportsections.h"
#include "stats/window/frmsimout.h"

namespace kel {

namespace setup {
class SetupModel;
}

// A copy of the set-up pages' controls as they stand.
SetupSnapshot SnapshotOf(const setup::SetupModel& model);

// Fills the statistics window's hooks for the reports and "Parameters"; `model` gives the set-up
// pages (nullptr while there are none).
void FillStatsReportHooks(frmsimout::Hooks& hooks, std::function<const setup::SetupModel*()> model);

} // namespace kel

#pragma once
// The statistics window's printed report: the section on view (the table of StatsTableType, or
// the configuration pages for -1) as the printed simulation report reads it, and its printing.
// The window's report options (which sections, fonts, descriptions) call PrintSimSection for each
// section through the program's entry points, as the statistics window sits below the set-up.
#include "setup/simreport.h"

namespace kel {

namespace setup {
class SetupModel;
}
class frmsimout;

// What the printed report reads of the window for the current section. `setupPages`: the
// set-up pages' controls (the configuration section); `reportFontSize` 8 or 10; `optdoc`:
// "Include descriptions before tables".
rep::SimReportInput SimReportInputOf(const frmsimout& w, const setup::SetupModel* setupPages, int reportFontSize,
                                     bool optdoc);

// Prints the current section (report kind 9): straight to the printer, or into the preview.
void PrintSimSection(frmsimout& w, const setup::SetupModel* setupPages, int reportFontSize, bool optdoc,
                     bool preview);

} // namespace kel

/*
 * Copies the settings, button states and grid tables behind the current statistics section into
 * one report input, and passes the print preview a callback that builds that input and prints from
 * it. The input is built when the callback runs, so it reflects the window at that moment.
 */
#include "setup/statsprint.h"

#include <QToolButton>

#include "print/window/ppv.h"
#include "state/programstate.h"
#include "stats/report/reportsections.h"
#include "stats/widgets/statsgridmodel.h"
#include "stats/window/catalogue.h"
#include "stats/window/frmsimout.h"
#include "stats/window/windowstate.h"

namespace kel {

rep::SimReportInput SimReportInputOf(const frmsimout& w, const setup::SetupModel* setupPages, int reportFontSize,
                                     bool optdoc)
{
    const ProgramState& st = State();
    rep::SimReportInput in;
    in.configName = st.SimSetup.ConfigName();
    in.tableType = st.UserSettings.StatsTableType();
    in.tableShown = StatsShared().StatsTableShown;
    in.reportFontSize = reportFontSize;
    in.optdoc = optdoc;
    // A button that does not exist counts as not pressed.
    for (size_t i = 0; i < in.pressed.size(); ++i)
        in.pressed[i] = w.ppb[i] && w.ppb[i]->isChecked();
    in.title = ReportTableTitle(in.tableShown, st.ReportPageNames);
    in.orientation = st.UserSettings.ReportOrientation() != 0 ? 1 : 0; // the report options' choice
    static const auto kHelp = StatsHelpTexts();
    // A table type of -1 fails this test, so the configuration pages get no help text.
    if (in.tableType >= 0 && in.tableType < static_cast<int>(kHelp.size()))
        in.help = kHelp[static_cast<size_t>(in.tableType)];
    // The input borrows these tables, so it must not outlive the window.
    in.G1 = w.G1 ? &w.G1->table() : nullptr;
    in.G2 = w.G2 ? &w.G2->table() : nullptr;
    in.G2b = w.G2b ? &w.G2b->table() : nullptr;
    in.G4 = w.G4 ? &w.G4->table() : nullptr;
    in.setup = setupPages;
    return in;
}

void PrintSimSection(frmsimout& w, const setup::SetupModel* setupPages, int reportFontSize, bool optdoc,
                     bool preview)
{
    StatsShared().PrintStatsGrid = 0;
    // The callback holds a reference to the window and the bare setupPages pointer; both must live
    // as long as it can be called.
    rep::ShowPrintPreview(&w, rep::kSimReport, preview, [&w, setupPages, reportFontSize, optdoc](rep::ReportDocument& doc) {
        rep::PrintSimReport(doc, SimReportInputOf(w, setupPages, reportFontSize, optdoc), rep::CurrentReportContext());
    });
}

} // namespace kel

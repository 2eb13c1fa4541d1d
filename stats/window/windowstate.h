#pragma once
// The statistics window's state that outlives the window: the table and sort choice and the
// display modes, which only the window uses, and views of the run state the program shares with
// the start of a run and the run driver (the results on view, the run flag, the comparison runs).
// Those views refer to the program state's own fields, so there is one copy of each.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "records/results.h"
#include "records/simparam.h"
#include "records/simsetup.h"

namespace kel {

struct StatsWindowState {
    StatsWindowState(); // the views refer to the program state of this run
    StatsWindowState(const StatsWindowState&) = delete;
    StatsWindowState& operator=(const StatsWindowState&) = delete;

    // Shared with the rest of the program (fields of ProgramState).
    std::unique_ptr<ResultSet>& Results; // the result arrays of the run on view (or in progress)
    int16_t& SimRunning;                 // -1 while a run is requested or going on
    int16_t& SideBySide;                 // 2 while an archived run is shown beside the run on view
    std::string& DozAvadePath;           // archive sl<N>.SZP of the comparison run; empty when none chosen
    std::string& SideBySidePath;         // archive of the run on view when it came from the archive

    // The window's own.
    int16_t HaveResults = 0;
    int16_t TrackingRun = 0;   // -1 while the run uses the tracking engine
    int16_t StatsTableShown = 0;
    std::string ChartKey;      // the table tool chosen last
    int16_t SortKind = 0;      // 0 none, 3 ascending, 4 descending
    int16_t SortColumn = 0;
    int16_t AccumReverse = 0;
    int16_t SpreadLink = 0;    // -1 while the grids are in copy mode
    int16_t SpreadRow = 0;
    int16_t ExcelLinkOn = 0;
    int16_t PrintStatsGrid = 0;
    std::string ReportFolder;  // the folder a report file was last saved in; empty: the data folder
    // The window's caption for the figures in Results and the configuration they are of; empty:
    // not known. FiguresRun tells their run from the other runs of that configuration, as the
    // archive does: "run 12 of 26/12/15 13:20", or "run of 26/12/15 13:20" before it has its
    // archive number; empty: not known.
    std::string FiguresCaption, FiguresName, FiguresRun;
    // The set-up the figures in Results were made with. A run that draws no figures of its own
    // leaves the earlier figures on view while the records in memory are the new configuration's:
    // the window shows them with this set-up. Empty: not known.
    struct FiguresSetUp {
        SimParamRecord param;
        SimSetupRecord setup;
    };
    std::optional<FiguresSetUp> FiguresRecords;
};

StatsWindowState& StatsShared();

} // namespace kel

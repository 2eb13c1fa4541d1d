#pragma once
// The statistics window's state that outlives the window: the results on view, the run flag, the
// table and sort choice, the display modes and the archived runs chosen for comparison. Other
// parts of the program set some of it (the archive page names the comparison runs).
#include <cstdint>
#include <memory>
#include <string>

#include "records/results.h"

namespace kel {

struct StatsWindowState {
    // The result arrays of the run on view (or in progress).
    std::unique_ptr<ResultSet> Results = std::make_unique<ResultSet>();
    int16_t SimRunning = 0;    // -1 while a run is requested or going on
    int16_t HaveResults = 0;
    int16_t TrackingRun = 0;   // -1 while the run uses the tracking engine
    int16_t StatsTableShown = 0;
    std::string ChartKey;      // the table tool chosen last
    int16_t SortKind = 0;      // 0 none, 3 ascending, 4 descending
    int16_t SortColumn = 0;
    int16_t AccumReverse = 0;
    int16_t SideBySide = 0;    // 2 while an archived run is shown beside the run on view
    std::string DozAvadePath;  // archive sl<N>.SZP of the comparison run; empty when none chosen
    std::string SideBySidePath; // archive of the run on view when it came from the archive
    int16_t SpreadLink = 0;    // -1 while the grids are in copy mode
    int16_t SpreadRow = 0;
    int16_t ExcelLinkOn = 0;
    int16_t PrintStatsGrid = 0;
};

StatsWindowState& StatsShared();

} // namespace kel

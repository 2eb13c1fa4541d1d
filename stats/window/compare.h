#pragma once
// The comparison of the run on view with an archived run: loading an archived run for it, and
// the difference view of one table.
//
// The comparison run is extracted to a scratch file of its own and read into its own records
// and results; the run on view is never replaced in memory, so a failure on the way leaves the
// window showing the run on view, and nothing of the comparison run can pass for it.
#include <filesystem>
#include <memory>
#include <string>

#include "base/format.h"
#include "base/status.h"
#include "records/results.h"
#include "records/simparam.h"
#include "records/simsetup.h"
#include "stats/tablemodel.h"

namespace kel {

namespace fs = std::filesystem;

struct ArchivedRun {
    std::unique_ptr<ResultSet> results = std::make_unique<ResultSet>();
    SimSetupRecord setup;
    SimParamRecord param;
};

inline constexpr const char* kNoComparisonFile =
    "You must set the DozAvade/SidebySide file first on the Archives page.";
inline constexpr const char* kNoDifferenceFile = "You must set the DozAvade file first on the Archives page.";
inline constexpr const char* kCompressionError = "Compression error: ";
inline constexpr const char* kNoSummaryDifferences =
    "DozAvade shows the differences of a table; choose a table other than the Summary.";

// Loads the archived run `archiveName` (a bare file name sl<N>.SZP in `dataFolder`): only its
// run file temp.SZZ is extracted, to `scratch`, which is removed again once read. Any failure
// leaves `out` untouched; an archive that cannot be opened or holds no run file reports the
// compression error with its reason after the colon, a run file cut short says so.
Status LoadArchivedRun(const fs::path& dataFolder, const std::string& archiveName, const fs::path& scratch,
                       ArchivedRun& out);

// The difference view: `other` is the same table drawn for the comparison run; each of its
// cells from row 2 and column 1 on that is not grey and lies inside `onView` becomes the number
// on view minus its own number, shown with as many decimals as the two figures show (no
// grouping, no "%"), and coloured by the difference's own sign. Texts that are not numbers count
// as 0; grouped thousands and a trailing "%" are read as the number they show.
TableModel DifferenceTable(const TableModel& onView, TableModel other);

} // namespace kel

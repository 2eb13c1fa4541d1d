#pragma once
// The comparison of the run on view with an archived run: the difference view of one table. The
// archived run is loaded by LoadArchivedRun (archive/operations.h).
//
// The comparison run is extracted to a scratch file of its own and read into its own records
// and results; the run on view is never replaced in memory, so a failure on the way leaves the
// window showing the run on view, and nothing of the comparison run can pass for it.
#include <filesystem>
#include <memory>
#include <string>

#include "archive/operations.h"
#include "base/format.h"
#include "base/status.h"
#include "records/results.h"
#include "records/simparam.h"
#include "records/simsetup.h"
#include "stats/tablemodel.h"

namespace kel {

namespace fs = std::filesystem;

inline constexpr const char* kNoComparisonFile =
    "You must set the DozAvade/SidebySide file first on the Archives page.";
inline constexpr const char* kNoDifferenceFile = "You must set the DozAvade file first on the Archives page.";
inline constexpr const char* kCompressionError = "Compression error: ";
inline constexpr const char* kNoSummaryDifferences =
    "DozAvade shows the differences of a table; choose a table other than the Summary.";

// The difference view: `other` is the same table drawn for the comparison run; each of its
// cells from row 2 and column 1 on that is not grey and lies inside `onView` becomes the number
// on view minus its own number, shown with as many decimals as the two figures show (no
// grouping, no "%"; where neither figure shows its decimals, a blank or a percentage shown whole
// as "100%", with the most decimals of its column), and coloured by the difference's own sign
// (each row keeping its look otherwise, the totals row its own). Texts that are not numbers
// count as 0; grouped thousands and a trailing "%" are read as the number they show.
TableModel DifferenceTable(const TableModel& onView, TableModel other);

} // namespace kel

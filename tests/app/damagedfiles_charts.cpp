// Rows of the damaged-files table: see damagedfiles.h. The field tables of the chart files *.vtc of the chart window.
#include "damagedfiles.h"

namespace kel::apptest {

std::vector<DamagedFileKind> ChartFileKinds()
{
    return {};
}

} // namespace kel::apptest

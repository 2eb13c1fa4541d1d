// Rows of the damaged-files table: see damagedfiles.h. The field tables of the win/loss log KLog.ZR, index reports sl<N>.REP, Vantor results and the HTML report templates.
#include "damagedfiles.h"

namespace kel::apptest {

std::vector<DamagedFileKind> ReportFileKinds()
{
    return {};
}

} // namespace kel::apptest

// Rows of the damaged-files table: see damagedfiles.h. The field tables of playing strategies RUZ<n>.dat, betting strategies sambet<n>.zr and counting-by-inference tables USC<n>.dat.
#include "damagedfiles.h"

namespace kel::apptest {

std::vector<DamagedFileKind> StrategyFileKinds()
{
    return {};
}

} // namespace kel::apptest

// Rows of the damaged-files table: see damagedfiles.h.
#include "damagedfiles.h"

namespace kel::apptest {

std::vector<DamagedFileKind> SettingsFileKinds()
{
    return {};
}

} // namespace kel::apptest

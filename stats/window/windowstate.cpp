#include "stats/window/windowstate.h"

namespace kel {

StatsWindowState& StatsShared()
{
    static StatsWindowState state;
    return state;
}

} // namespace kel

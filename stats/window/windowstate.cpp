/*
 * The first StatsShared call builds the one window state, binding its references to the fields
 * State() returns at that moment.
 */
#include "stats/window/windowstate.h"

#include "state/programstate.h"

namespace kel {

StatsWindowState::StatsWindowState()
    : Results(State().Results), SimRunning(State().SimRunning), SideBySide(State().SideBySide),
      DozAvadePath(State().DozAvadePath), SideBySidePath(State().SideBySidePath)
{
}

StatsWindowState& StatsShared()
{
    static StatsWindowState state;
    return state;
}

} // namespace kel

#pragma once
// The windows the set-up launchers open, as the program has them: each port hands its values to
// the window through the program state, opens the window through its entry point and reads the
// answer back. A window whose entry is empty gets no port, so its buttons are offered as not
// available yet.
#include <functional>

#include "setup/launchers.h"

class QWidget;

namespace kel {
struct ProgramState;
}

namespace kel::setup {

// `owner` is the window the dialogs open over; `doactivate` runs after a window opened from the
// set-up window has closed.
LaunchPorts ProgramLaunchPorts(ProgramState& st, QWidget* owner, std::function<void()> doactivate);

// The multi-index-table window's pick of a component for row `row` on the Playing seat `seat`:
// hands the seat's deck class, index range and limit mode to the attach window and opens it with
// no strategy chosen; for the starting row the pick's deck class, rules, range and limit mode
// become the seat's. Returns the number the window leaves (0 is the composite basic strategy;
// the window has no cancel), -1 when it cannot be shown.
int16_t PickMultiComponent(ProgramState& st, int seat, int row);

} // namespace kel::setup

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

} // namespace kel::setup

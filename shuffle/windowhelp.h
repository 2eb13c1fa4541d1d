#pragma once
// The help page of the shuffle windows.
#include <QString>

class QWidget;

namespace kel {

struct ProgramState;

// Opens the shuffle help page of the program folder, with the hourglass while it opens; a page
// that can't be opened is reported.
void ShowShuffleHelp(QWidget* owner, ProgramState& st);

} // namespace kel

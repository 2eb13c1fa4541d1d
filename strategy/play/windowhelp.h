#pragma once
// The help page of the playing-strategy windows.
class QWidget;

namespace kel {

struct ProgramState;

// Opens the playing-strategy help page of the program folder; a page that can't be opened is
// reported.
void ShowPlayingHelp(QWidget* owner, ProgramState& st);

} // namespace kel

#pragma once
// The help page of the shuffle windows and their title bars.
#include <QString>

class QLabel;
class QWidget;

namespace kel {

struct ProgramState;

// Opens the shuffle help page of the program folder, with the hourglass while it opens; a page
// that can't be opened is reported.
void ShowShuffleHelp(QWidget* owner, ProgramState& st);

// A section title bar: large bold text (the captions start with five blanks).
QLabel* ShuffleTitleBar(const QString& text, const QString& objectName, QWidget* parent);

} // namespace kel

#pragma once
// Small pieces that many windows share: the large section title bars and the balloon-help button.
#include <QString>
#include <string>

class QLabel;
class QPushButton;
class QWidget;

namespace kel {

struct ProgramState;
class Status;

// A section title bar: large bold plain text (the captions start with five blanks). `scale` is the
// font size against the window's own.
QLabel* TitleBar(const QString& text, const QString& objectName, QWidget* parent, double scale = 1.35,
                 int margin = 10);

// Blue with a cyan text while balloons are on, grey with white text while they are off.
void ColourBalloonButton(QPushButton* button, const ProgramState& st);

// Opens a help page of the program folder's help/ (e.g. "shuffle.html"), with the hourglass while it
// opens; a page that can't be opened is reported.
void ShowHelpPage(QWidget* owner, const ProgramState& st, const char* page);

// Opens a web address (http or https; a host and path without a scheme is taken as http) in the
// default browser for `owner`; "Web Page not Opened" when it is no web address or no browser
// could be started. The address is never handed to a command line.
void OpenUrl(const std::string& address, QWidget* owner);

// Switches balloon help on or off (option flag 165 set means off) and saves the settings.
Status ToggleBalloonHelp(ProgramState& st);

} // namespace kel
